// SPDX-License-Identifier: MIT
#include "GameData/Scripts/Managers/OptionManager.h"

#include "GameData/Scripts/Managers/AudioManager.h"
#include "GameData/Scripts/Managers/HapticManager.h"
#include "GameData/Scripts/Managers/InstanceLookup.h"
#include "GameData/Scripts/Managers/ThemeManager.h"
#include "Nobrin/Save/SaveData.h"

namespace Lumiq {

using Nobrin::Save::SaveData;

// Maps each option to one key of the preference store and keeps no copy, so a getter shows
// whatever was stored last. Setters write first and only then pass the change on to the audio,
// haptics or theme manager, so whoever reads the option during that call finds the new value. If
// that manager is absent the value is stored all the same.
OptionManager* OptionManager::Instance() { return FindInstance(instance); }

void OptionManager::Initialize() {}

bool OptionManager::IsMusicOn() const { return SaveData::GetBool(kMusicKey, true); }

void OptionManager::SetIsMusicOn(bool value) {
    SaveData::SetBool(kMusicKey, value);
    if (AudioManager* audio = AudioManager::Instance()) {
        if (value)
            audio->PlayMusic();
        else
            audio->StopMusic();
    }
}

bool OptionManager::IsSoundOn() const { return SaveData::GetBool(kSoundKey, true); }

// Nothing is told of the change: playing sounds are left alone, and the next effect reads the new
// value.
void OptionManager::SetIsSoundOn(bool value) { SaveData::SetBool(kSoundKey, value); }

bool OptionManager::IsHapticOn() const { return SaveData::GetBool(kHapticKey, true); }

void OptionManager::SetIsHapticOn(bool value) {
    SaveData::SetBool(kHapticKey, value);
    // The switch follows what the store now holds, not what was asked for.
    if (HapticManager* haptics = HapticManager::Instance()) haptics->ToggleHaptic(IsHapticOn());
}

bool OptionManager::IsDarkModeOn() const { return SaveData::GetBool(kDarkKey, false); }

void OptionManager::SetIsDarkModeOn(bool value) {
    SaveData::SetBool(kDarkKey, value);
    if (ThemeManager* theme = ThemeManager::Instance())
        if (!theme->OnUpdateTheme.Empty()) theme->OnUpdateTheme();
}

// The default is only a fallback and is not written by reading. With DefaultUndoCount at 5, a new
// player reads 5 until the first SetUndoCount; a stored 0 stays 0 and does not bring the default
// back.
int OptionManager::UndoCount() const { return SaveData::GetInt(kUndoCountKey, DefaultUndoCount); }

void OptionManager::SetUndoCount(int value) { SaveData::SetInt(kUndoCountKey, value); }

int OptionManager::ShuffleCount() const { return SaveData::GetInt(kShuffleCountKey, DefaultShuffleCount); }

void OptionManager::SetShuffleCount(int value) { SaveData::SetInt(kShuffleCountKey, value); }

}  // namespace Lumiq
