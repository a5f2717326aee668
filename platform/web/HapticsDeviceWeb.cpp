// SPDX-License-Identifier: MIT
// The phone's vibration motor in the browser (in place of platform/HapticsDevice.cpp): the
// Vibration API's patterns for the three requests, where the browser has the API and the player
// has touched the page (browsers vibrate only after that); elsewhere nothing is felt.

#include <emscripten/emscripten.h>

#include "platform/HapticsDevice.h"

EM_JS(void, lumiq_vibrate, (int kind), {
    if (typeof navigator === 'undefined' || !navigator.vibrate) return;
    var patterns = [[25, 60, 35], [70, 50, 70, 50, 70], [18]];  // success, failure, medium impact
    try { navigator.vibrate(patterns[kind] || [18]); } catch (e) {}
});

namespace platform {

void PlayHapticOnDevice(HapticKind kind) {
    switch (kind) {
        case HapticKind::Success: lumiq_vibrate(0); break;
        case HapticKind::Failure: lumiq_vibrate(1); break;
        case HapticKind::MediumImpact: lumiq_vibrate(2); break;
    }
}

}  // namespace platform
