// SPDX-License-Identifier: MIT
#include "GameData/Scripts/InGame/MatchBurst.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "GameData/Scripts/InGame/EffectRandom.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace Lumiq {

namespace {

// Plays a short burst by setting each part to its starting look and handing it to tweens, which
// run on after Play returns. The picture, flash and ring only scale and fade, while the sparkles
// get a velocity, spin and gravity and are then moved by physics as they shrink. A streak widens
// the flash and ring, speeds up the sparkles and shows more of them. Each part is checked on its
// own, so an absent one leaves the others playing.
constexpr float kSparkleSpeedMin = 5.0f;   // world units per second
constexpr float kSparkleSpeedMax = 9.0f;
constexpr float kSparkleLift = 1.5f;       // a little upwards, so that they arc before falling
constexpr float kSparkleSpin = 720.0f;     // degrees per second, either way
constexpr float kSparkleGravity = 1.6f;
constexpr float kStreakSpread = 1.35f;     // a streak's sparkles fly this much faster, its ring wider

// The starting scale is set outright, so the growth does not depend on the size the part had
// before.
void Grow(engine::Transform* t, float from, float to, float seconds) {
    t->SetLocalScale(engine::Vector3::One() * from);
    engine::tween::Scale(t, to, seconds).SetEase(engine::Ease::OutQuad);
}

}  // namespace

void MatchBurst::Play(std::shared_ptr<const engine::Sprite> picture, const std::vector<engine::Color>& colors,
                      float size, int streak) {
    // The count includes the present set, so 1 is an ordinary set and 2 is the first streak.
    const bool isStreak = streak >= 2;
    // Never empty, which the front() and modulo lookups below rely on.
    const std::vector<engine::Color> palette =
        colors.empty() ? std::vector<engine::Color>{engine::Color::Hex(0xFFC83D), engine::Color::White()} : colors;

    if (engine::SpriteRenderer* face = pop.Get()) {
        engine::Transform* t = face->transform();
        t->SetLocalScale({kSquash.x * size, kSquash.y * size, 1.0f});
        engine::tween::Scale(t, kPopScale * size, kPopTime).SetEase(engine::Ease::OutBack);
        // Full alpha comes before the fade, which runs from the colour the face has at that time.
        face->SetColor(face->color().WithAlpha(1.0f));
        engine::tween::Fade(face, 0.0f, kPopTime).SetEase(engine::Ease::InQuad);
    }
    if (engine::SpriteRenderer* icon = popIcon.Get()) {
        icon->SetSprite(std::move(picture));
        icon->SetColor(icon->color().WithAlpha(1.0f));
        engine::tween::Fade(icon, 0.0f, kPopTime).SetEase(engine::Ease::InQuad);
    }
    if (engine::SpriteRenderer* light = flash.Get()) {
        Grow(light->transform(), 0.5f * size, (isStreak ? 2.6f : 2.1f) * size, kFlashTime);
        // A warm glow touched with the picture's colour: white would vanish on the light theme's
        // cream.
        const engine::Color glow = isStreak ? streakColor : engine::Color::Lerp(streakColor, palette.front(), 0.3f);
        light->SetColor(glow.WithAlpha(1.0f));
        engine::tween::Fade(light, 0.0f, kFlashTime).SetEase(engine::Ease::InQuad);
    }
    if (engine::SpriteRenderer* wave = ring.Get()) {
        // For size 1 the ring ends at scale 2.3, or about 3.1 in a streak.
        Grow(wave->transform(), 0.7f * size, (isStreak ? 2.3f * kStreakSpread : 2.3f) * size, kRingTime);
        wave->SetColor((isStreak ? streakColor : palette.front()).WithAlpha(1.0f));
        engine::tween::Fade(wave, 0.0f, kRingTime).SetEase(engine::Ease::InQuad);
    }

    // A template with fewer than 16 sparkles shows all it has.
    const std::size_t shown = isStreak ? sparkles.size() : std::min(sparkles.size(), kOrdinarySparkles);
    const float speedScale = isStreak ? kStreakSpread : 1.0f;
    for (std::size_t i = 0; i < sparkles.size(); ++i) {
        engine::Rigidbody2D* body = sparkles[i].Get();
        if (body == nullptr) continue;
        if (i >= shown) {
            body->gameObject()->SetActive(false);
            continue;
        }
        if (auto* renderer = body->gameObject()->GetComponent<engine::SpriteRenderer>()) {
            // Every fourth one gold, the rest in the picture's colours; a streak's extra ones gold.
            const engine::Color c =
                i >= kOrdinarySparkles || i % 4 == 3 ? streakColor : palette[i % palette.size()];
            renderer->SetColor(c);
        }
        // Each sparkle gets its own slice of the circle and strays over at most 0.8 of it. With 16
        // shown, a slice is 22.5 degrees and the stray up to 18, so neighbours stay at least 4.5
        // degrees apart.
        const double turn = 2.0 * std::numbers::pi * (static_cast<double>(i) + EffectRandom::Range(0.0f, 0.8f)) /
                            static_cast<double>(shown);
        const float speed = EffectRandom::Range(kSparkleSpeedMin, kSparkleSpeedMax) * speedScale;
        // The lift is added after scaling, so a streak does not increase it.
        body->SetVelocity({static_cast<float>(std::cos(turn)) * speed,
                           static_cast<float>(std::sin(turn)) * speed + kSparkleLift});
        body->SetAngularVelocity(EffectRandom::Range(-kSparkleSpin, kSparkleSpin));
        body->SetGravityScale(kSparkleGravity);
        engine::Transform* t = body->transform();
        // Between 0.24 and 0.3 s, so the sparkles do not all vanish together.
        const float life = EffectRandom::Range(0.8f, 1.0f) * kSparkleLife;
        engine::tween::Scale(t, 0.0f, life).SetEase(engine::Ease::InQuad).OnComplete(
            [ref = engine::Ref<engine::Rigidbody2D>(body)] {
                // Gone from sight: the body stops falling (and asking for frames).
                if (engine::Rigidbody2D* b = ref.Get()) b->gameObject()->SetActive(false);
            });
    }
}

}  // namespace Lumiq
