// SPDX-License-Identifier: MIT
#include "platform/gameservices/OnlineServices.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/log/Log.h"

namespace platform::gameservices {
namespace {

// Starts the online services core as a small state machine whose state, environment and waiting
// callbacks live in ServicesRuntime. InitializeAsync queues the callback, moves to Initializing
// and posts one action. That action checks the name, settles the state and hands the result to
// Answer, which empties the queue.
constexpr std::size_t kMaxEnvironmentBytes = 64;

bool ValidEnvironment(const std::string& name) {
    return !name.empty() && name.size() <= kMaxEnvironmentBytes &&
           std::all_of(name.begin(), name.end(), [](char c) {
               // isalnum is undefined for negative values, which a plain char can hold, hence the
               // cast.
               return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
           });
}

// The list is moved out before any callback runs, because a callback may call InitializeAsync
// again and grow servicesWaiters during the loop.
void Answer(ServicesRuntime& runtime, bool success, const std::string& error) {
    std::vector<OnlineServices::Callback> waiters = std::move(runtime.servicesWaiters);
    runtime.servicesWaiters.clear();
    for (auto& cb : waiters) cb(success, error);
}

}  // namespace

void OnlineServices::InitializeAsync(const InitializationOptions& options, Callback callback) {
    ServicesRuntime* runtime = ServicesRuntime::Get();
    if (runtime == nullptr) return;
    if (runtime->servicesState == ServicesInitializationState::Initialized) {
        if (callback) runtime->Post([cb = std::move(callback)] { cb(true, std::string()); });
        return;
    }
    if (callback) runtime->servicesWaiters.push_back(std::move(callback));
    // The caller is already queued and shares the coming answer; its own environment name is
    // ignored in favour of the first caller's.
    if (runtime->servicesState == ServicesInitializationState::Initializing) return;
    runtime->servicesState = ServicesInitializationState::Initializing;
    const std::string environment = options.EnvironmentName();
    runtime->Post(
        [environment] {
            ServicesRuntime* r = ServicesRuntime::Find();
            if (r == nullptr) return;
            std::string error;
            // Checked at delivery, so a bad name also fails after the latency, and its message
            // wins over OnlineServicesFail.
            if (!ValidEnvironment(environment)) {
                error = "The environment name is not valid: use 1 to 64 letters, digits, '-' or '_'";
            } else if (r->settings().OnlineServicesFail) {
                error = "The online services could not be reached";
            }
            if (error.empty()) {
                r->servicesState = ServicesInitializationState::Initialized;
                r->servicesEnvironment = environment;
            } else {
                r->servicesState = ServicesInitializationState::Uninitialized;
            }
            // The state is settled first, so a callback sees the final State() and can retry at
            // once after a failure.
            Answer(*r, error.empty(), error);
        },
        runtime->settings().OnlineServicesLatency);
}

ServicesInitializationState OnlineServices::State() {
    const ServicesRuntime* runtime = ServicesRuntime::Find();
    return runtime != nullptr ? runtime->servicesState : ServicesInitializationState::Uninitialized;
}

std::string OnlineServices::EnvironmentName() {
    const ServicesRuntime* runtime = ServicesRuntime::Find();
    return runtime != nullptr ? runtime->servicesEnvironment : std::string();
}

}  // namespace platform::gameservices
