// SPDX-License-Identifier: MIT
#include "GameData/Scripts/InGame/SelectQueueLock.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Lumiq {

namespace {
// Shows and hides the overlay through its scale alone, either snapped or tweened over this many
// seconds.
constexpr float kLockDuration = 0.3f;
}

void SelectQueueLock::Lock(bool init) {
    // A tween still running from an earlier call would go on writing the scale and fight the value
    // set here.
    engine::tween::Kill(transform());
    if (init) {
        transform()->SetLocalScale(engine::Vector3::One());
        return;
    }
    engine::tween::Scale(transform(), 1.0f, kLockDuration).SetEase(engine::Ease::OutBack);
}

void SelectQueueLock::UnLock(bool init) {
    engine::tween::Kill(transform());
    if (init) {
        transform()->SetLocalScale(engine::Vector3::Zero());
        return;
    }
    engine::tween::Scale(transform(), 0.0f, kLockDuration).SetEase(engine::Ease::InBack);
}

}  // namespace Lumiq
