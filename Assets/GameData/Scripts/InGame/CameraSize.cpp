// SPDX-License-Identifier: MIT
#include "GameData/Scripts/InGame/CameraSize.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace Lumiq {

// Turns a board's measured width into the camera's zoom: a width of 5 counts as 7 and gives 9.5,
// one of 10 gives 12.5.
void CameraSize::UpdateSize(float size) {
    if (auto* camera = gameObject()->GetComponent<engine::Camera>()) camera->SetOrthographicSize(size);
}

void CameraSize::UpdateSize(engine::Vector3 boundSize) { UpdateSize(std::max(boundSize.x, kMinWidth) + kMargin); }

}  // namespace Lumiq
