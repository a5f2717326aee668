// SPDX-License-Identifier: MIT
#pragma once

// The device's vibration motor under the haptics package (platform/Haptics.h): Haptics records a
// request while its switch is on and hands it here to be felt. The desktop has no motor
// (HapticsDevice.cpp); the browser build vibrates through the Vibration API where the phone's
// browser has one (web/HapticsDeviceWeb.cpp; iOS Safari has none, and then nothing is felt).

#include "platform/Haptics.h"

namespace platform {

void PlayHapticOnDevice(HapticKind kind);

}  // namespace platform
