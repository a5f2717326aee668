// SPDX-License-Identifier: MIT
#pragma once

// The dialog host: shows one modal message dialog at a time over a fading backdrop. It lives
// with the persistent objects of the splash scene and serves every scene.
//
//   MessageController::Instance()->ShowMessage(MessageBoxType::Double,
//       platform::Localization::Get("Comment_Restart"), [] { /* yes */ }, nullptr);
//
// A new dialog replaces the one on screen (the old one shrinks away while the new one grows in).
// The dialogs are made from templates, one per kind, set by the scene builder.
//
// Being persistent, the host's object is a root object: give it a Canvas of its own (marking an
// object persistent moves it to the root, off any canvas above it).

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "GameData/Scripts/UI/MessageBox/MessageBoxType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace Lumiq {

class MessageDialog;
class Overlay;

class MessageController : public engine::Component {
public:
    // The single host; the first lookup marks it persistent across scene loads.
    static MessageController* Instance();
    static inline engine::Ref<MessageController> instance;

    engine::Ref<engine::RectTransform> window;       // anchored at (0, 0) by Initialize
    engine::Ref<engine::RectTransform> paddingArea;  // the parent of the dialogs
    // One template per kind; the first entry of a kind is the one used.
    std::vector<std::pair<MessageBoxType, engine::Template>> dialogTemplates;
    engine::Ref<Overlay> overlay;  // the backdrop, found among the children by Initialize

    void Initialize();
    void ShowMessage(MessageBoxType type, const std::string& message, std::function<void()> callback1 = {},
                     std::function<void()> callback2 = {});
    // doneCallback runs when the closing animation has ended; never when no dialog is open.
    void CloseMessage(std::function<void()> doneCallback = {});

    bool IsOpen() const;
    MessageDialog* CurrentMessage() const;

    // The template of a kind, or null (a video offer without a template of its own takes the
    // two-button one).
    const engine::Template* GetTemplate(MessageBoxType type) const;

private:
    engine::Ref<MessageDialog> currentMessage_;
};

}  // namespace Lumiq
