// SPDX-License-Identifier: MIT
#include "platform/ads/AdsStandInSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace platform::ads {
namespace {

// Reads the ads settings from JSON text and brings their numbers into range before returning them.
// Load starts from the defaults, replaces them if the text parses, and then calls Clamp. Clamp
// sends the three durations through ClampSeconds, where a negative or non-finite value becomes 0
// and 5000 becomes 3600.
void ClampSeconds(float& value, const char* name) {
    const float fixed = std::isfinite(value) ? std::clamp(value, 0.0f, AdsStandInSettings::kMaxSeconds) : 0.0f;
    if (fixed == value) return;
    engine::Log(std::string("Ads stand-in: ") + name + " " + std::to_string(value) + " is out of range; using " +
                std::to_string(fixed));
    value = fixed;
}

}  // namespace

void AdsStandInSettings::Clamp() {
    const float fill = std::isfinite(FillRate) ? std::clamp(FillRate, 0.0f, 1.0f) : 1.0f;
    // NaN differs from any number, so this test catches it too and the rate becomes 1. A rate of
    // 1.5 also becomes 1, and -0.2 becomes 0.
    if (fill != FillRate) {
        engine::Log("Ads stand-in: FillRate " + std::to_string(FillRate) + " is out of range; using " +
                    std::to_string(fill));
        FillRate = fill;
    }
    ClampSeconds(InitializeLatency, "InitializeLatency");
    ClampSeconds(LoadLatency, "LoadLatency");
    ClampSeconds(VideoLength, "VideoLength");
    if (PaidValueMicros < 0) {
        engine::Log("Ads stand-in: PaidValueMicros " + std::to_string(PaidValueMicros) + " is negative; using 0");
        PaidValueMicros = 0;
    }
}

AdsStandInSettings AdsStandInSettings::Load(const engine::Resources& resources) {
    AdsStandInSettings settings;
    const std::optional<std::string> text = resources.LoadText(kResourcePath);
    if (!text) {
        engine::Log("Ads stand-in: no " + std::string(kResourcePath) + "; every ad fills and plays 15 s");
        // The defaults already lie within their ranges, so this path can skip Clamp.
        return settings;
    }
    if (std::optional<AdsStandInSettings> read = engine::FromJson<AdsStandInSettings>(*text, kResourcePath)) {
        settings = *read;
    } else {
        engine::Log("Ads stand-in: " + std::string(kResourcePath) + " is unreadable; using the defaults");
    }
    settings.Clamp();
    return settings;
}

}  // namespace platform::ads
