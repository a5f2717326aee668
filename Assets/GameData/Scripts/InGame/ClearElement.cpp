// SPDX-License-Identifier: MIT
#include "GameData/Scripts/InGame/ClearElement.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Lumiq {

namespace {
// Runs one piece's growth from hidden to full size. Init stops the tween and sets scale 0; Show
// replaces any running tween and ends by calling Init again, through a Ref in case the piece is
// gone.
constexpr float kGrowDuration = 3.0f;
}

void ClearElement::Awake() { Init(); }

void ClearElement::Init() {
    engine::tween::Kill(transform());
    transform()->SetLocalScale(engine::Vector3::Zero());
}

void ClearElement::Show(float delay) {
    engine::tween::Kill(transform());
    const engine::Ref<ClearElement> self(this);
    engine::tween::Scale(transform(), 1.0f, kGrowDuration).SetDelay(delay).OnComplete([self] {
        if (ClearElement* piece = self.Get()) piece->Init();
    });
}

}  // namespace Lumiq
