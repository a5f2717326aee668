// SPDX-License-Identifier: MIT
#include "GameData/Scripts/InGame/ConfettiBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "GameData/Scripts/InGame/EffectRandom.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Lumiq {

namespace {

constexpr float kDrag = 2.2f;      // per second: how quickly the air takes the throw's speed
constexpr float kGravity = 1500.0f;  // canvas units per second squared; falls at most g / drag
constexpr float kFadeTime = 0.5f;  // the last part of a flight, fading out
// The three points the burst comes from, as parts of the canvas's width and height, and when
// each throws its share.
constexpr struct {
    float x, y, delay;
} kOrigins[] = {{0.5f, 0.64f, 0.0f}, {0.18f, 0.52f, 0.12f}, {0.82f, 0.56f, 0.22f}};

}  // namespace

void ConfettiBurst::Awake() { Stop(); }

void ConfettiBurst::Burst() {
    Stop();
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rect != nullptr ? rect->canvas() : nullptr;
    const engine::Vector2 size = canvas != nullptr ? canvas->size() : engine::Vector2{1080.0f, 1920.0f};
    flights_.assign(pieces.size(), Flight{});
    const engine::Ref<ConfettiBurst> self(this);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        engine::Image* piece = pieces[i].Get();
        if (piece == nullptr) continue;
        const auto& origin = kOrigins[i % std::size(kOrigins)];
        Flight& f = flights_[i];
        f.from = {size.x * origin.x, size.y * origin.y};
        // Out in every direction, more of them upwards; the side points throw inwards.
        double angle = EffectRandom::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
        if (EffectRandom::Range(0.0f, 1.0f) < 0.45f) angle = std::numbers::pi / 2.0 + EffectRandom::Range(-0.9f, 0.9f);
        const float speed = EffectRandom::Range(900.0f, 2300.0f);
        f.velocity = {static_cast<float>(std::cos(angle)) * speed, static_cast<float>(std::sin(angle)) * speed};
        if (origin.x < 0.5f) f.velocity.x = std::abs(f.velocity.x) * 0.8f;
        if (origin.x > 0.5f) f.velocity.x = -std::abs(f.velocity.x) * 0.8f;
        f.spin = EffectRandom::Range(180.0f, 720.0f) * (EffectRandom::Range(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f);
        f.turn = EffectRandom::Range(4.0f, 9.0f);
        f.phase = EffectRandom::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
        f.sway = EffectRandom::Range(20.0f, 60.0f);
        f.life = EffectRandom::Range(3.0f, kMaxLife);
        if (!colors.empty()) piece->SetColor(colors[i % colors.size()]);
        f.alpha = piece->color().a > 0.0f ? piece->color().a : 1.0f;
        piece->gameObject()->SetActive(true);
        ShowFlight(i, 0.0f);
        piece->transform()->SetLocalScale(engine::Vector3::Zero());  // unseen until its point throws
        ++flying_;
        engine::tween::To<float>(
            piece, [] { return 0.0f; },
            [self, i](float t) {
                if (ConfettiBurst* burst = self.Get()) burst->ShowFlight(i, t);
            },
            f.life, f.life)
            .From(0.0f)
            .SetDelay(origin.delay)
            .SetEase(engine::Ease::Linear)
            .OnComplete([self, i] {
                if (ConfettiBurst* burst = self.Get()) burst->Land(i);
            });
    }
}

void ConfettiBurst::ShowFlight(std::size_t index, float t) {
    engine::Image* piece = index < pieces.size() ? pieces[index].Get() : nullptr;
    if (piece == nullptr || index >= flights_.size()) return;
    const Flight& f = flights_[index];
    // Thrown against the air: the throw dies away as e^(-drag t), gravity pulls towards a steady
    // fall, and the piece sways more once it falls.
    const float slow = (1.0f - std::exp(-kDrag * t)) / kDrag;
    const float fall = kGravity / kDrag;
    const float swayIn = std::min(1.0f, t / 0.8f);
    const float x = f.from.x + f.velocity.x * slow + f.sway * swayIn * std::sin(f.turn * 0.5f * t + f.phase);
    const float y = f.from.y + (f.velocity.y + fall) * slow - fall * t;
    auto* rect = piece->gameObject()->GetComponent<engine::RectTransform>();
    if (rect != nullptr) rect->SetAnchoredPosition({x, y});
    engine::Transform* tr = piece->transform();
    tr->SetLocalRotation(f.spin * t);
    // Turning over: the width opens and closes.
    const float width = std::max(0.12f, std::abs(std::cos(f.turn * t + f.phase)));
    tr->SetLocalScale({width, 1.0f, 1.0f});
    const float fade = std::clamp((f.life - t) / kFadeTime, 0.0f, 1.0f);
    piece->SetColor(piece->color().WithAlpha(f.alpha * fade));
}

void ConfettiBurst::Land(std::size_t index) {
    // Out of the screen's walk as well as out of sight.
    if (engine::Image* piece = index < pieces.size() ? pieces[index].Get() : nullptr) {
        piece->transform()->SetLocalScale(engine::Vector3::Zero());
        piece->gameObject()->SetActive(false);
    }
    flying_ = std::max(0, flying_ - 1);
}

void ConfettiBurst::Stop() {
    for (const auto& ref : pieces) {
        if (engine::Image* piece = ref.Get()) {
            engine::tween::Kill(piece);
            piece->transform()->SetLocalScale(engine::Vector3::Zero());
            piece->gameObject()->SetActive(false);
        }
    }
    flying_ = 0;
}

int ConfettiBurst::Flying() const { return flying_; }

}  // namespace Lumiq
