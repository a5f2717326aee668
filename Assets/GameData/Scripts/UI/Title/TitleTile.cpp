// SPDX-License-Identifier: MIT
#include "GameData/Scripts/UI/Title/TitleTile.h"

#include "GameData/Scripts/InGame/EffectRandom.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Lumiq {

namespace {
constexpr float kTilt = 30.0f;
constexpr float kShowDelay = 0.3f;
constexpr float kShowTime = 0.3f;
constexpr float kHoldTime = 1.0f;
constexpr float kHideTime = 0.2f;
}  // namespace

void TitleTile::Awake() {
    OriginScale = transform()->localScale();
    Hide(true);
}

void TitleTile::Show() {
    appearancesLeft_ = kAppearances;
    // A tile at rest goes on as its cycle would: it shrinks away after its hold, then appears.
    if (resting_) {
        Hide(false);
    } else {
        Appear();
    }
}

void TitleTile::Appear() {
    resting_ = false;
    if (appearancesLeft_ > 0) --appearancesLeft_;
    transform()->SetLocalRotation(_left ? kTilt : -kTilt);
    _left = !_left;

    if (engine::Image* image = icon.Get(); image != nullptr && !patterns.empty()) {
        // Decoration, not part of a deal: drawn from the effects' source.
        image->SetSprite(patterns[EffectRandom::Index(patterns.size())]);
    }

    engine::tween::Kill(transform());
    engine::tween::Scale(transform(), OriginScale, kShowTime)
        .SetDelay(kShowDelay)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([this] {
            if (appearancesLeft_ > 0) {
                Hide(false);
            } else {
                resting_ = true;
            }
        });
}

void TitleTile::Hide(bool init) {
    engine::tween::Kill(transform());
    resting_ = false;
    if (init) {
        transform()->SetLocalScale(engine::Vector3::Zero());
        return;
    }
    engine::tween::Scale(transform(), 0.0f, kHideTime)
        .SetDelay(kHoldTime)
        .SetEase(engine::Ease::InBack)
        .OnComplete([this] { Appear(); });
}

}  // namespace Lumiq
