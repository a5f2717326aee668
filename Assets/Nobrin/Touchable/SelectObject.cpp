// SPDX-License-Identifier: MIT
#include "Nobrin/Touchable/SelectObject.h"

namespace Nobrin::Touchable {

// Sets the selected flag and leaves the stored offset as it was; UnSelect clears both flag and
// offset.
void SelectObject::Select() { isSelected_ = true; }

void SelectObject::Select(engine::Vector3 offset) {
    pickupOffset_ = offset;
    isSelected_ = true;
}

void SelectObject::UnSelect() {
    isSelected_ = false;
    pickupOffset_ = {0, 0, 0};
}

}  // namespace Nobrin::Touchable
