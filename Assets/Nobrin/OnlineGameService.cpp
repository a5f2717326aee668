// SPDX-License-Identifier: MIT
#include "Nobrin/OnlineGameService.h"

#include <string>

#include "engine/log/Log.h"
#include "platform/gameservices/InitializationOptions.h"
#include "platform/gameservices/OnlineServices.h"

namespace Nobrin {

// Requests the start of online services for the fixed environment and returns without using a
// result. The outcome reaches the callback, which captures nothing from the component and so does
// not depend on its lifetime.
void OnlineGameService::Start() {
    platform::gameservices::InitializationOptions options;
    options.SetEnvironmentName(k_Environment);
    platform::gameservices::OnlineServices::InitializeAsync(options, [](bool success, const std::string& error) {
        if (success) {
            engine::Log("Nobr:: Online services initialized.");
        } else {
            engine::Log("Nobr:: Online services initialization failed: " + error + ".");
        }
    });
}

}  // namespace Nobrin
