// SPDX-License-Identifier: MIT
#pragma once

// The small value types of the mobile ads stand-in: errors, rewards, paid values, requests,
// banner sizes and positions, the request configuration and the application states.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform::ads {

// Why a load or a presentation failed. The message is the text the game logs as the reason.
struct AdError {
    int code = 0;
    std::string message;

    const std::string& GetMessage() const { return message; }
    int GetCode() const { return code; }
};

// Error codes the stand-in reports.
inline constexpr int kErrorInternal = 0;
inline constexpr int kErrorInvalidRequest = 1;
inline constexpr int kErrorNoFill = 3;
inline constexpr int kErrorAlreadyShown = 19;
inline constexpr int kErrorAnotherAdShowing = 20;
inline constexpr int kErrorPresentation = 21;

// What a rewarded ad grants once its video has played to the end.
struct Reward {
    std::string type;
    double amount = 0.0;
};

// Revenue of one impression: the value in micros of the currency.
struct AdValue {
    enum class Precision { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
    std::string currencyCode;
    std::int64_t value = 0;
    Precision precision = Precision::Unknown;
};

// An ad request. The game sends empty ones; keywords are passed on unchanged.
struct AdRequest {
    std::vector<std::string> keywords;
};

// Where a banner stands on the screen (numbered as the game's settings number them).
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

// A banner size in density-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;
    bool adaptive = false;

    bool operator==(const AdSize&) const = default;

    // Width of a phone screen in density-independent pixels (the portrait window is 360 wide).
    static constexpr int kScreenWidth = 360;
    // Stands for the whole screen width.
    static constexpr int FullWidth = -1;

    static AdSize Banner() { return {320, 50, false}; }
    static AdSize MediumRectangle() { return {300, 250, false}; }
    static AdSize IABBanner() { return {468, 60, false}; }
    static AdSize Leaderboard() { return {728, 90, false}; }
    // A banner as wide as `width` (FullWidth: the screen) whose height suits that width on the
    // current orientation: 15 % of the width, at least 50 and at most 90.
    static AdSize AnchoredAdaptive(int width);
};

enum class TagForChildDirectedTreatment { Unspecified = -1, False = 0, True = 1 };

// How every later request is made: the child-directed tag and the devices that receive test ads.
struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    std::vector<std::string> testDeviceIds;
};

// What the start reports per ad network adapter.
struct AdapterStatus {
    enum class State { NotReady = 0, Ready = 1 };
    State state = State::NotReady;
    std::string description;
};
struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapters;
};

// The application's state as the operating system reports it.
enum class AppState { Background = 0, Foreground = 1 };

}  // namespace platform::ads
