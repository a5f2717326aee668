// SPDX-License-Identifier: MIT
#pragma once

// The look of a matched set leaving, on the break effect where the set met: the set's picture
// pops (it springs up from the squashed set and fades), a warm flash touched with the picture's
// colour and a ring in its main colour spread out, and sparkles in the picture's colours burst away and fall
// under physics, shrinking as they go. About a third of a second in all; the break effect removes
// itself later. A set that leaves within a second of the one before (a streak) bursts wider,
// with golden stars among the sparkles.
//
// The template sets the parts; any of them may be absent.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace Lumiq {

class MatchBurst : public engine::Component {
public:
    // The picture springs from the set's squash to this size (of a tray tile) while fading.
    static constexpr float kPopTime = 0.2f;
    static constexpr float kPopScale = 1.45f;
    static constexpr float kFlashTime = 0.2f;
    static constexpr float kRingTime = 0.25f;
    // A sparkle lives this long at most (it has shrunk away by then).
    static constexpr float kSparkleLife = 0.3f;
    // Sparkles of an ordinary set; a streak shows every sparkle of the template.
    static constexpr std::size_t kOrdinarySparkles = 16;
    // The squash the set ends its collapse in (x, y), where the pop starts from.
    static constexpr engine::Vector2 kSquash{1.15f, 0.78f};

    // A tile face with the picture as its child, the flash, the ring, the sparkles.
    engine::Ref<engine::SpriteRenderer> pop;
    engine::Ref<engine::SpriteRenderer> popIcon;
    engine::Ref<engine::SpriteRenderer> flash;
    engine::Ref<engine::SpriteRenderer> ring;
    std::vector<engine::Ref<engine::Rigidbody2D>> sparkles;
    // Sparkles of a streak after the first kOrdinarySparkles: golden.
    engine::Color streakColor = engine::Color::Hex(0xFFC83D);

    // `size`: the world size of one tile of the set (the tray's slot size); `colors`: the
    // picture's colours, main first (none: warm gold and white); `streak`: how many sets in a
    // row left within a second of each other, this one included.
    void Play(std::shared_ptr<const engine::Sprite> picture, const std::vector<engine::Color>& colors, float size,
              int streak);
};

}  // namespace Lumiq
