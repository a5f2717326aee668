// SPDX-License-Identifier: MIT
#pragma once

// Options for starting the online services core: the environment the game talks to.

#include <string>
#include <utility>

namespace platform::gameservices {

class InitializationOptions {
public:
    InitializationOptions& SetEnvironmentName(std::string name) {
        environmentName_ = std::move(name);
        return *this;
    }
    const std::string& EnvironmentName() const { return environmentName_; }

private:
    std::string environmentName_ = "production";
};

}  // namespace platform::gameservices
