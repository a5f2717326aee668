// SPDX-License-Identifier: MIT
#pragma once

// How the ads stand-in behaves, from the text resource "Settings/AdsStandIn" (beside the game's
// ad settings) so that a test or a person at the desktop can force every path: no fill, slow
// loads, short or long videos, presentations that fail.
//
//   {"FillRate": 1, "InitializeLatency": 0.5, "LoadLatency": 1.5, "VideoLength": 15,
//    "FailToPresent": false, "RewardType": "Reward", "RewardAmount": 1,
//    "PaidCurrency": "USD", "PaidValueMicros": 2500}
//
// A missing file or key keeps the defaults below; a file that does not read logs one line and
// keeps all of them. Values out of range are brought into it (with a log line).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/JsonRecord.h"

namespace engine {
class Resources;
}

namespace platform::ads {

struct AdsStandInSettings {
    // Share of load requests that get an ad (0: none ever, 1: every one).
    float FillRate = 1.0f;
    // Seconds from the start request to its completion callback.
    float InitializeLatency = 0.5f;
    // Seconds from a load request to its completion callback.
    float LoadLatency = 1.5f;
    // Seconds of video: the countdown of a shown full-screen ad.
    float VideoLength = 15.0f;
    // Every presentation fails (the ad is used up all the same).
    bool FailToPresent = false;
    // What a rewarded video grants when its countdown ends.
    std::string RewardType = "Reward";
    double RewardAmount = 1.0;
    // The paid value reported once per impression.
    std::string PaidCurrency = "USD";
    std::int64_t PaidValueMicros = 2500;

    static constexpr std::string_view kResourcePath = "Settings/AdsStandIn";
    // Longest latency or video the stand-in accepts, in seconds.
    static constexpr float kMaxSeconds = 3600.0f;

    // The settings of the resource (defaults where it says nothing or cannot be read).
    static AdsStandInSettings Load(const engine::Resources& resources);
    // Brings every value into its range; logs one line per value changed.
    void Clamp();
};
ENGINE_JSON_RECORD(AdsStandInSettings, FillRate, InitializeLatency, LoadLatency, VideoLength, FailToPresent, RewardType,
                   RewardAmount, PaidCurrency, PaidValueMicros)

}  // namespace platform::ads
