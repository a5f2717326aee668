// SPDX-License-Identifier: MIT
#pragma once

// The local player of the active social platform (Social::localUser()).

#include <functional>
#include <string>

namespace platform::gameservices {

class LocalUser {
public:
    // Asks the active platform to sign the player in; `callback(success)` runs later on the main
    // thread. Without an active platform the answer is a failure. Asking while a sign-in is in
    // flight waits for that one.
    void Authenticate(std::function<void(bool)> callback) const;
    bool authenticated() const;
    // Empty while signed out.
    std::string userName() const;
    std::string id() const;
};

}  // namespace platform::gameservices
