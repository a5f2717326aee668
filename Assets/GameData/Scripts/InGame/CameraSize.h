// SPDX-License-Identifier: MIT
#pragma once

// On the play scene's camera: sets its zoom so that the board fits. Only the size is changed,
// never the camera's position.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Lumiq {

class CameraSize : public engine::Component {
public:
    // Narrow boards count as this wide, and this much is added around the board.
    static constexpr float kMinWidth = 7.0f;
    static constexpr float kMargin = 2.5f;

    // The orthographic size (half the visible height) of the camera on this object.
    void UpdateSize(float size);
    // From a board's measured size: max(width, 7) + 2.5.
    void UpdateSize(engine::Vector3 boundSize);
};

}  // namespace Lumiq
