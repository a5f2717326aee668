// SPDX-License-Identifier: MIT
#pragma once

// Sits on a dialog's video mark and fits the first button's label to it while the mark is shown:
// the label says the button plays a video ("Watch", where a plain question says "Yes") and stands
// a little to the right, clear of the glyph. The mark is built hidden; MessageDialog::ShowVideoMark
// shows it for an offer only, and hiding it gives the label back its own key and place.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumiq {

class ImageButton;

class VideoOfferLabel : public engine::Component {
public:
    engine::Ref<ImageButton> button;  // the first button; its icon is the label
    std::string offerKey = "Button_WatchVideo";
    float shift = 0.0f;  // UI units to the right, taken off the label's width on both sides

    void OnEnable() override;
    void OnDisable() override;

private:
    void Place(float by);

    std::string plainKey_;  // the label's own key while the mark is shown
    bool fitted_ = false;
};

}  // namespace Lumiq
