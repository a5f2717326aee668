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
        .OnComplete([this] { Hide(false); });
}

void TitleTile::Hide(bool init) {
    engine::tween::Kill(transform());
    if (init) {
        transform()->SetLocalScale(engine::Vector3::Zero());
        return;
    }
    engine::tween::Scale(transform(), 0.0f, kHideTime)
        .SetDelay(kHoldTime)
        .SetEase(engine::Ease::InBack)
        .OnComplete([this] { Show(); });
}

}  // namespace Lumiq
