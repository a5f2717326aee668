// SPDX-License-Identifier: MIT
#pragma once

// The mobile ads SDK's entry points, as this desktop's stand-in offers them: the start with its
// completion callback, and the request configuration applied to every later request.

#include <functional>

#include "engine/core/Event.h"
#include "platform/ads/AdTypes.h"

namespace platform::ads {

class MobileAds {
public:
    MobileAds() = delete;

    // Starts the SDK. `onComplete` is called later, from the frame loop, after the configured
    // start latency (as the real SDK calls it from another thread). Starting again calls the new
    // callback too. Without a running world nothing happens.
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    // True once a start has completed.
    static bool IsInitialized();

    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    static RequestConfiguration GetRequestConfiguration();
};

// Runs work on the main thread at the next frame: where SDK callbacks are brought before they
// touch the game.
class MobileAdsEventExecutor {
public:
    MobileAdsEventExecutor() = delete;
    static void ExecuteInUpdate(std::function<void()> action);
};

// The application's foreground and background changes. The desktop reports them through Notify
// (the window gaining or losing the player; tests call it directly); listeners hear them at once,
// on whatever thread reported them, so they post their work to the main thread themselves.
class AppStateEventNotifier {
public:
    AppStateEventNotifier() = delete;
    static engine::Subscription Subscribe(std::function<void(AppState)> listener);
    static void Unsubscribe(engine::Subscription subscription);
    static void Notify(AppState state);
};

}  // namespace platform::ads
