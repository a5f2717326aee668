// SPDX-License-Identifier: MIT
#pragma once

// The engine's online services core. InitializeAsync starts it; the answer comes later, on the
// main thread: success, or failure with an error message. An environment name must be 1 to 64
// letters, digits, '-' or '_'; any other fails. A start while one is in flight waits for it; a
// start once started succeeds at once (at the next frame). A failed start may be tried again.
// OnlineServicesFail and OnlineServicesLatency in the stand-in's settings force the paths.

#include <functional>
#include <string>

#include "platform/gameservices/InitializationOptions.h"
#include "platform/gameservices/ServicesRuntime.h"

namespace platform::gameservices {

class OnlineServices {
public:
    OnlineServices() = delete;

    using Callback = std::function<void(bool success, const std::string& error)>;

    static void InitializeAsync(const InitializationOptions& options, Callback callback);
    static ServicesInitializationState State();
    // The environment of the started core; empty before.
    static std::string EnvironmentName();
};

}  // namespace platform::gameservices
