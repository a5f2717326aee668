// SPDX-License-Identifier: MIT
#pragma once

// Tells the player once a run, in their language, when the game cannot save their progress and
// why: a file of the data folder it cannot read (it is left as it is and never written over), a
// data folder it cannot write, a full disk, a write the disk refused. The engine's storage and
// preference store say so (Storage::Saving, Prefs::Saving); the notice waits for the first
// screen past the splash and for no other dialog to be open.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/storage/SavingStatus.h"

namespace Lumiq {

class SavingNoticeManager : public engine::Component {
public:
    static SavingNoticeManager* Instance();
    static inline engine::Ref<SavingNoticeManager> instance;

    // The phrase key that tells the player of this problem (none for saving that works).
    static const char* PhraseKey(engine::SaveProblem problem);

    void Start() override;
    void OnDestroy() override;
    // Shows the notice once it is due and the screen is free for it.
    void Update() override;

    bool Shown() const { return shown_; }

private:
    void Consider(const engine::SavingStatus& status);

    engine::SavingStatus pending_;
    bool shown_ = false;
    engine::Subscription subscription_;
};

}  // namespace Lumiq
