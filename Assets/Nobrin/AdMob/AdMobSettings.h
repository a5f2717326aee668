// SPDX-License-Identifier: MIT
#pragma once

// The ad settings: how the ad component loads (once, or in an endless cycle with a pause between
// passes), how requests are configured (child-directed tag, test devices), and the named ad units
// of the five kinds. Kept as the JSON text resource "Settings/AdMobSettings", keys in field order.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Nobrin/AdMob/AppOpenData.h"
#include "Nobrin/AdMob/BannerData.h"
#include "Nobrin/AdMob/InterstitialData.h"
#include "Nobrin/AdMob/RewardInterstitialData.h"
#include "Nobrin/AdMob/RewardVideoData.h"
#include "Nobrin/AdMob/TagForChildType.h"
#include "engine/json/JsonRecord.h"

namespace Nobrin::AdMob {

struct AdMobSettings {
    bool IsAutoLoad = true;
    float AutoLoadDelay = 5.0f;  // seconds between two passes of the load cycle
    TagForChildType ChildTag = TagForChildType::Unspecified;
    bool IsTestMode = false;  // also register this device as a test device
    std::vector<std::string> TestDeviceIds;
    std::vector<AppOpenData> AppOpenList;
    std::vector<BannerData> BannerList;
    std::vector<InterstitialData> InterstitialList;
    std::vector<RewardVideoData> RewardVideoList;
    std::vector<RewardInterstitialData> RewardInterstitialList;

    static constexpr std::string_view kResourcePath = "Settings/AdMobSettings";
    // The shortest pause the load cycle accepts; a shorter one would ask for ads every frame.
    static constexpr float kMinAutoLoadDelay = 0.5f;

    // The settings of a text resource; none (with a log line) when it is missing or does not read.
    // Values the component cannot use are replaced with a log line each: an unknown child tag by
    // Unspecified, an unknown banner position by Bottom, a pause shorter than kMinAutoLoadDelay
    // (or not a number) by the default 5 s.
    static std::shared_ptr<const AdMobSettings> Load(std::string_view resourcePath = kResourcePath);
    static std::shared_ptr<const AdMobSettings> FromText(std::string_view text, std::string_view what);
};
ENGINE_JSON_RECORD(AdMobSettings, IsAutoLoad, AutoLoadDelay, ChildTag, IsTestMode, TestDeviceIds, AppOpenList,
                   BannerList, InterstitialList, RewardVideoList, RewardInterstitialList)

}  // namespace Nobrin::AdMob
