// SPDX-License-Identifier: MIT
#include "GameData/Scripts/Managers/SavingNoticeManager.h"

#include <string>

#include "GameData/Scenes/GameScenes.h"
#include "GameData/Scripts/Managers/InstanceLookup.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"
#include "platform/Localization.h"

namespace Lumiq {

// Tells the player, at most once per manager, that progress cannot be saved. Start feeds the
// current state of the preferences and the storage into Consider, then subscribes it to later
// storage changes. Consider only remembers the first problem in pending_; Update shows it once a
// scene and the message box allow.
SavingNoticeManager* SavingNoticeManager::Instance() { return FindInstance(instance); }

const char* SavingNoticeManager::PhraseKey(engine::SaveProblem problem) {
    switch (problem) {
        case engine::SaveProblem::None: return nullptr;
        case engine::SaveProblem::UnreadableFile: return "Comment_SavingOffUnreadable";
        case engine::SaveProblem::ReadOnlyFolder: return "Comment_SavingOffReadOnly";
        case engine::SaveProblem::DiskFull: return "Comment_SavingOffDiskFull";
        case engine::SaveProblem::WriteFailed: return "Comment_SavingOffFailed";
    }
    // Reached only by a value outside the enumeration. With no default case above, compilers can
    // warn when a new problem has no phrase.
    return nullptr;
}

void SavingNoticeManager::Start() {
    engine::World& world = engine::World::Current();
    // The preferences first: a file that cannot be read there is why the game starts afresh.
    Consider(world.prefs().Saving());
    Consider(world.storage().Saving());
    // The callback holds a Ref instead of a bare this, so a call that comes after the component is
    // gone does nothing.
    subscription_ = world.storage().OnSavingChanged().Add([self = engine::Ref<SavingNoticeManager>(this)](
                                                              const engine::SavingStatus& status) {
        if (SavingNoticeManager* notice = self.Get()) notice->Consider(status);
    });
}

void SavingNoticeManager::OnDestroy() {
    // At shutdown the world may be gone before this component, and then there is no subscription
    // left to remove.
    if (engine::World::HasCurrent()) engine::World::Current().storage().OnSavingChanged().Remove(subscription_);
}

void SavingNoticeManager::Consider(const engine::SavingStatus& status) {
    // The first problem wins: if the preferences report UnreadableFile and the storage later
    // DiskFull, the player reads about the unreadable file. A later return to normal does not
    // withdraw a waiting notice.
    if (shown_ || status.IsOn() || !pending_.IsOn()) return;
    pending_ = status;
    // A screen at rest runs no frames: this one brings the notice.
    if (engine::World::HasCurrent()) engine::World::Current().RequestFrame();
}

void SavingNoticeManager::Update() {
    if (shown_ || pending_.IsOn()) return;
    engine::World& world = engine::World::Current();
    // Not under the splash's cover, and not over another question.
    if (world.activeScene() == Scenes::kSplashScene || world.activeScene().empty()) return;
    MessageController* messages = MessageController::Instance();
    // The problem stays in pending_, so a later frame tries again once the open box is closed.
    if (messages == nullptr || messages->IsOpen()) return;
    shown_ = true;
    // Not null here: pending_ holds a status whose saving is off, so its problem has a phrase.
    const char* key = PhraseKey(pending_.problem);
    std::string text = platform::Localization::Get(key);
    // Replaces the three characters of the first "[0]" with the file's name; a phrase without the
    // mark is shown as it is.
    if (const auto at = text.find("[0]"); at != std::string::npos) text.replace(at, 3, pending_.file);
    engine::Log(std::string("Telling the player that progress cannot be saved: ") + key);
    messages->ShowMessage(MessageBoxType::Single, text, nullptr, nullptr);
}

}  // namespace Lumiq
