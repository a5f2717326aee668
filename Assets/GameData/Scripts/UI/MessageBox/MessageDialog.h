// SPDX-License-Identifier: MIT
#pragma once

// One message dialog on screen: a text and up to two buttons, made from a template by the
// MessageController, grown in when shown, shrunk away and destroyed when closed. A button press
// closes the dialog at once and runs that button's action in the same frame, while the dialog is
// still shrinking; a dialog that is already closing takes no further presses.

#include <functional>
#include <string>

#include "GameData/Scripts/UI/MessageBox/MessageBoxType.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Lumiq {

class ButtonBase;

class MessageDialog : public engine::Component {
public:
    MessageBoxType Type = MessageBoxType::Single;  // the kind this template serves
    engine::Ref<engine::Text> comment;              // where the message goes (may be absent)
    engine::Ref<ButtonBase> button1;                // may be absent
    engine::Ref<ButtonBase> button2;                // may be absent; a Single dialog has none
    engine::Ref<engine::RectTransform> rect;        // the dialog's own rectangle, taken by Init
    // The video mark on the first button, shown for a video offer only (may be absent).
    engine::Ref<engine::GameObject> videoMark;
    std::function<void()> exeCallback1;
    std::function<void()> exeCallback2;

    void Init(const std::string& message, std::function<void()> callback1, std::function<void()> callback2);
    void Show();
    void Hide(bool init, std::function<void()> doneCallback);
    void HideDone(std::function<void()> callback);
    void UpdateMessage(const std::string& msg);
    void ShowVideoMark(bool shown);
    void PerformClick1();
    void PerformClick2();

    bool IsClosing() const { return closing_; }

private:
    void PerformClick(std::function<void()>& action);
    bool closing_ = false;
};

}  // namespace Lumiq
