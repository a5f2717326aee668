// SPDX-License-Identifier: MIT
#pragma once

namespace Lumiq {

// The kinds of sound effect the game asks AudioManager::PlayAudio for; the manager picks the clip.
enum class AudioSourceClip {
    Pickup = 0,        // a free tile is lifted
    Drop = 1,          // a lifted tile is put down
    Match = 2,         // a triple is matched (one of the match variants)
    Combo = 3,         // a triple is matched in a combo (one of the combo variants)
    Warn = 4,          // the tray is full while the extra slot is still locked
    Item = 5,          // an Undo or a Shuffle is used
    Clear = 6,         // a level is cleared
    Notification = 7,  // a dialog or the options popup opens
    Button = 8,        // a game button is pressed down
    Refill = 9,        // a reward recharges an item or unlocks the slot
    Begin = 10,
    GameOver = 11,     // the game is lost
    Shuffle = 12,      // a layer of a new board pops in
};

}  // namespace Lumiq
