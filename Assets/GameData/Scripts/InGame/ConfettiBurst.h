// SPDX-License-Identifier: MIT
#pragma once

// The confetti of a cleared level: a burst of paper pieces thrown out over the whole screen from
// three points in its upper half, slowed by the air, then falling, spinning and fluttering (each
// piece turns over as it falls) until they fade near the end of their fall, about three and a
// half seconds later. It lives on a canvas of its own above the level-cleared popup, so the
// confetti keeps falling while the popup opens. The pieces are the children the scene gives it;
// they take no touches.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace Lumiq {

class ConfettiBurst : public engine::Component {
public:
    // The longest a piece flies (it has faded by then).
    static constexpr float kMaxLife = 3.8f;

    // The pieces, each an Image whose rectangle is anchored at the canvas's lower left corner.
    std::vector<engine::Ref<engine::Image>> pieces;
    // The colours the pieces are thrown in, one after another.
    std::vector<engine::Color> colors;

    void Awake() override;
    // Throws every piece.
    void Burst();
    // Every piece gone at once.
    void Stop();
    // Pieces in the air.
    int Flying() const;

private:
    struct Flight {
        engine::Vector2 from;
        engine::Vector2 velocity;  // canvas units per second
        float spin = 0.0f;         // degrees per second
        float turn = 0.0f;         // radians per second of its flutter (turning over)
        float phase = 0.0f;
        float sway = 0.0f;         // canvas units either side as it falls
        float life = 0.0f;
        float alpha = 1.0f;
    };
    void ShowFlight(std::size_t index, float t);
    void Land(std::size_t index);

    std::vector<Flight> flights_;
    int flying_ = 0;
};

}  // namespace Lumiq
