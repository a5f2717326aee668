// SPDX-License-Identifier: MIT
#include "GameData/Scripts/UI/MessageBox/MessageController.h"

#include <utility>

#include "GameData/Scripts/Managers/AudioManager.h"
#include "GameData/Scripts/Managers/AudioSourceClip.h"
#include "GameData/Scripts/Managers/HapticManager.h"
#include "GameData/Scripts/Managers/HapticType.h"
#include "GameData/Scripts/Managers/InstanceLookup.h"
#include "GameData/Scripts/UI/MessageBox/MessageDialog.h"
#include "GameData/Scripts/UI/Overlay.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace Lumiq {

MessageController* MessageController::Instance() { return FindInstance(instance, true); }

void MessageController::Initialize() {
    // When no Overlay is found, the field keeps the value it had, and the host also works without
    // a backdrop.
    if (Overlay* o = gameObject()->GetComponentInChildren<Overlay>()) {
        overlay = o;
        o->Init();
    }
    if (engine::RectTransform* w = window.Get()) w->SetAnchoredPosition({0.0f, 0.0f});
}

// An entry with an empty template is passed over, so a later entry of the same kind can serve. The
// Video fallback calls itself once at most, since Double has no fallback. The result points into
// dialogTemplates and must not be kept across a change to that list.
const engine::Template* MessageController::GetTemplate(MessageBoxType type) const {
    for (const auto& [kind, tmpl] : dialogTemplates)
        if (kind == type && tmpl) return &tmpl;
    // A video offer is a two-button dialog that marks its first button.
    if (type == MessageBoxType::Video) return GetTemplate(MessageBoxType::Double);
    return nullptr;
}

void MessageController::ShowMessage(MessageBoxType type, const std::string& message, std::function<void()> callback1,
                                    std::function<void()> callback2) {
    // The old dialog is closed before the new template is looked up, so a call that fails below
    // leaves neither a dialog nor a shown backdrop: the backdrop returns only once a new dialog
    // has been made.
    if (currentMessage_) CloseMessage(nullptr);

    const engine::Template* tmpl = GetTemplate(type);
    if (tmpl == nullptr) {
        engine::Log("MessageController: no dialog template for " + std::string(ToString(type)));
        return;
    }
    // Without a padding area the dialog goes directly under the host.
    engine::Transform* parent = paddingArea ? paddingArea->transform() : transform();
    engine::GameObject* made = engine::Instantiate(*tmpl, parent);
    MessageDialog* dialog = made != nullptr ? made->GetComponent<MessageDialog>() : nullptr;
    if (dialog == nullptr) {
        engine::Log("MessageController: the " + std::string(ToString(type)) + " template made no dialog");
        // An object without a MessageDialog could not be closed later, so it is removed at once.
        if (made != nullptr) engine::Destroy(made);
        return;
    }

    if (Overlay* o = overlay.Get()) o->Show(false, nullptr);

    // Under the padding area, keeping the template's own layout, centred on it.
    made->transform()->SetParent(parent, false);
    made->transform()->SetLocalPosition(engine::Vector3::Zero());

    // Init has to precede Show: it finds the dialog's rect and shrinks it to zero scale, from
    // which Show grows it.
    dialog->Init(message, std::move(callback1), std::move(callback2));
    // The mark follows the requested type, not the template used, so a two-button template serves
    // both kinds.
    dialog->ShowVideoMark(type == MessageBoxType::Video);
    dialog->Show();

    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioSourceClip::Notification);
    if (HapticManager* haptic = HapticManager::Instance()) haptic->PlayHaptic(HapticType::UIPOPUP);

    currentMessage_ = dialog;
}

// The dialog takes over doneCallback, runs it when its shrinking ends and then destroys its own
// object. The host forgets the dialog right away, so IsOpen is already false during the animation
// and a new dialog can be shown meanwhile.
void MessageController::CloseMessage(std::function<void()> doneCallback) {
    if (Overlay* o = overlay.Get()) o->Hide(false, nullptr);
    if (MessageDialog* dialog = currentMessage_.Get()) dialog->Hide(false, std::move(doneCallback));
    currentMessage_.Reset();
}

bool MessageController::IsOpen() const { return static_cast<bool>(currentMessage_); }

MessageDialog* MessageController::CurrentMessage() const { return currentMessage_.Get(); }

}  // namespace Lumiq
