// SPDX-License-Identifier: MIT
#include "GameData/Scripts/UI/Buttons/ButtonBase.h"

#include "GameData/Scripts/Managers/AudioManager.h"
#include "GameData/Scripts/Managers/AudioSourceClip.h"

namespace Lumiq {

void ButtonBase::OnPointerUp(const engine::PointerEventData& /*eventData*/) {}

void ButtonBase::OnPointerDown(const engine::PointerEventData& /*eventData*/) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioSourceClip::Button);
}

void ButtonBase::OnPointerClick(const engine::PointerEventData& /*eventData*/) {
    m_OnClick();  // a listener may destroy the button: nothing of it is touched afterwards
}

}  // namespace Lumiq
