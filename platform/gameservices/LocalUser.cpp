// SPDX-License-Identifier: MIT
#include "platform/gameservices/LocalUser.h"

#include <utility>

#include "engine/log/Log.h"
#include "platform/gameservices/PlayGamesPlatform.h"
#include "platform/gameservices/ServicesRuntime.h"
#include "platform/gameservices/Social.h"

namespace platform::gameservices {

// Passes sign-in on to the active platform or posts a failure itself, while the queries read the
// player from the shared ServicesRuntime through Find, so asking about the player does not create
// the runtime.
void LocalUser::Authenticate(std::function<void(bool)> callback) const {
    if (PlayGamesPlatform* platform = Social::Active()) {
        platform->Authenticate(std::move(callback));
        return;
    }
    ServicesRuntime* runtime = ServicesRuntime::Get();
    if (runtime == nullptr) return;
    engine::Log("Social: no social platform is active; sign-in fails");
    if (callback) runtime->Post([cb = std::move(callback)] { cb(false); });
}

// Counts as signed in only while Play Games is active; a sign-in made without Activate still reads
// as signed out here.
bool LocalUser::authenticated() const {
    ServicesRuntime* runtime = ServicesRuntime::Find();
    return runtime != nullptr && runtime->playGamesActive && runtime->authenticated;
}

std::string LocalUser::userName() const {
    // authenticated() has just found the runtime, so this second Find() is not null.
    return authenticated() ? ServicesRuntime::Find()->playerName : std::string();
}

std::string LocalUser::id() const { return authenticated() ? ServicesRuntime::Find()->playerId : std::string(); }

}  // namespace platform::gameservices
