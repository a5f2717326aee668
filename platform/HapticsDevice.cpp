// SPDX-License-Identifier: MIT
#include "platform/HapticsDevice.h"

namespace platform {

// This desktop has no vibration motor: Haptics' record is all there is.
void PlayHapticOnDevice(HapticKind /*kind*/) {}

}  // namespace platform
