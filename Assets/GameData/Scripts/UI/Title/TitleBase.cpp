// SPDX-License-Identifier: MIT
#include "GameData/Scripts/UI/Title/TitleBase.h"

#include "GameData/Scripts/UI/Title/TitleTile.h"
#include "engine/tween/Tweens.h"

namespace Lumiq {

namespace {
constexpr float kFadeInTime = 0.5f;
}

void TitleBase::Awake() { HideMain(); }

void TitleBase::ShowMain() {
    engine::Image* image = main.Get();
    if (image == nullptr) return;
    engine::tween::Kill(image);
    engine::tween::Fade(image, 1.0f, kFadeInTime).OnComplete([self = engine::Ref<TitleBase>(this)] {
        if (TitleBase* title = self.Get())
            if (TitleTile* t = title->tile.Get()) t->Show();
    });
}

void TitleBase::HideMain() {
    engine::Image* image = main.Get();
    if (image == nullptr) return;
    // Transparent at once; the tile goes on cycling behind it until the next ShowMain.
    engine::tween::Kill(image);
    image->SetColor(image->color().WithAlpha(0.0f));
}

}  // namespace Lumiq
