// SPDX-License-Identifier: MIT
#pragma once

// Something that can be picked by a touch (a tile). Selected means taken: for a tile, that it
// stands in the tray.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Nobrin::Touchable {

class SelectObject : public engine::Component {
public:
    bool IsSelected() const { return isSelected_; }
    // An offset kept with the selection; (0, 0, 0) when not selected.
    engine::Vector3 PickupOffset() const { return pickupOffset_; }

    virtual void Select();
    virtual void Select(engine::Vector3 offset);
    virtual void UnSelect();

private:
    bool isSelected_ = false;
    engine::Vector3 pickupOffset_;
};

}  // namespace Nobrin::Touchable
