// SPDX-License-Identifier: MIT
#include "platform/ads/MobileAds.h"

#include <utility>

#include "engine/log/Log.h"
#include "platform/ads/AdsRuntime.h"

namespace platform::ads {

// Forwards the SDK's calls to the shared ads runtime, which holds the start flags, the status, the
// request configuration and the app state listeners. Initialize marks the start as requested at
// once, but IsInitialized turns true only when the posted task has run. Without a runtime, actions
// do nothing and queries answer with defaults.
void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    AdsRuntime* runtime = AdsRuntime::Get();
    if (runtime == nullptr) {
        engine::Log("Ads stand-in: no running world; the start is dropped");
        return;
    }
    runtime->startRequested = true;
    runtime->Post(
        [callback = std::move(onComplete)] {
            // Looked up afresh so that the task does not rely on a pointer kept across the
            // latency.
            AdsRuntime* rt = AdsRuntime::Find();
            if (rt == nullptr) return;
            // The state is updated before the callback runs, so IsInitialized already answers true
            // inside it.
            rt->started = true;
            rt->status.adapters["StandIn"] = {AdapterStatus::State::Ready, "Desktop stand-in"};
            if (callback) callback(rt->status);
        },
        runtime->settings().InitializeLatency);
}

bool MobileAds::IsInitialized() {
    const AdsRuntime* runtime = AdsRuntime::Find();
    return runtime != nullptr && runtime->started;
}

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
    if (AdsRuntime* runtime = AdsRuntime::Get()) runtime->requestConfiguration = configuration;
}

RequestConfiguration MobileAds::GetRequestConfiguration() {
    const AdsRuntime* runtime = AdsRuntime::Find();
    return runtime != nullptr ? runtime->requestConfiguration : RequestConfiguration{};
}

void MobileAdsEventExecutor::ExecuteInUpdate(std::function<void()> action) {
    if (AdsRuntime* runtime = AdsRuntime::Get()) runtime->PostToMainThread(std::move(action));
}

engine::Subscription AppStateEventNotifier::Subscribe(std::function<void(AppState)> listener) {
    AdsRuntime* runtime = AdsRuntime::Get();
    // Without a runtime the listener is dropped and the caller gets a default Subscription.
    return runtime != nullptr ? runtime->appStateChanged.Add(std::move(listener)) : engine::Subscription{};
}

void AppStateEventNotifier::Unsubscribe(engine::Subscription subscription) {
    if (AdsRuntime* runtime = AdsRuntime::Find()) runtime->appStateChanged.Remove(subscription);
}

void AppStateEventNotifier::Notify(AppState state) {
    if (AdsRuntime* runtime = AdsRuntime::Find()) runtime->appStateChanged(state);
}

}  // namespace platform::ads
