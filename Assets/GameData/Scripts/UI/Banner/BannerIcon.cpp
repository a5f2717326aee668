// SPDX-License-Identifier: MIT
#include "GameData/Scripts/UI/Banner/BannerIcon.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Lumiq {

namespace {

// Brings one image to the given alpha, replacing whatever tween runs on it. With init the alpha is
// set and done is called before this returns; otherwise done waits for the fade to end.
void FadeTo(engine::Image* image, float alpha, bool init, std::function<void()> done) {
    engine::tween::Kill(image);
    if (init) {
        engine::Color c = image->color();
        c.a = alpha;
        image->SetColor(c);
        if (done) done();
        return;
    }
    engine::Tween fade = engine::tween::Fade(image, alpha, BannerIcon::kFadeSeconds);
    if (done) fade.OnComplete(std::move(done));
}

}  // namespace

void BannerIcon::Initialize() { content = gameObject()->GetComponent<engine::Image>(); }

void BannerIcon::Show() {
    engine::Image* picture = content.Get();
    if (picture == nullptr) return;
    FadeTo(picture, 1.0f, false, nullptr);
    if (engine::Image* f = frame.Get()) FadeTo(f, 1.0f, false, nullptr);
}

void BannerIcon::Hide(bool init, std::function<void()> doneCallback) {
    engine::Image* picture = content.Get();
    // Returning here also drops doneCallback, so a caller must not count on it when there is no
    // image.
    if (picture == nullptr) return;
    // The frame goes first and without a callback: with init, done runs inside the picture's call,
    // and by then the frame must be hidden too.
    if (engine::Image* f = frame.Get()) FadeTo(f, 0.0f, init, nullptr);
    FadeTo(picture, 0.0f, init, std::move(doneCallback));
}

void BannerIcon::UpdateContent(std::shared_ptr<const engine::Sprite> picture) {
    if (content.Get() == nullptr) return;
    // The new picture goes in once the old one has faded out, then fades in itself.
    Hide(false, [self = engine::Ref<BannerIcon>(this), picture = std::move(picture)]() mutable {
        // The component and its image are looked up again, as either may have been destroyed
        // during the fade.
        BannerIcon* me = self.Get();
        if (me == nullptr) return;
        engine::Image* image = me->content.Get();
        if (image == nullptr) return;
        image->SetSprite(std::move(picture));
        me->Show();
    });
}

}  // namespace Lumiq
