// SPDX-License-Identifier: MIT
#include "platform/gameservices/StandInSettings.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace platform::gameservices {
namespace {

void ClampSeconds(float& value, const char* name) {
    // Finiteness is tested first because std::clamp would let a NaN through. So 900 becomes 600,
    // -1 becomes 0, and infinity becomes 0, not 600.
    const float fixed = std::isfinite(value) ? std::clamp(value, 0.0f, StandInSettings::kMaxSeconds) : 0.0f;
    if (fixed == value) return;
    engine::Log(std::string("Game services stand-in: ") + name + " " + std::to_string(value) +
                " is out of range; using " + std::to_string(fixed));
    value = fixed;
}

// Cuts `text` to at most `limit` bytes without splitting a UTF-8 character.
void CutText(std::string& text, const char* name) {
    if (text.size() <= StandInSettings::kMaxNameBytes) return;
    // text[end] is the first byte to drop. While it is a continuation byte the cut moves back, so
    // a character across the limit goes entirely: one in bytes 62 to 64 leaves 62 bytes.
    std::size_t end = StandInSettings::kMaxNameBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
    text.resize(end);
    engine::Log(std::string("Game services stand-in: ") + name + " is too long; cut to " + std::to_string(end) +
                " bytes");
}

}  // namespace

void StandInSettings::Clamp() {
    ClampSeconds(SignInLatency, "SignInLatency");
    ClampSeconds(ReportLatency, "ReportLatency");
    ClampSeconds(OnlineServicesLatency, "OnlineServicesLatency");
    CutText(PlayerId, "PlayerId");
    CutText(PlayerName, "PlayerName");
    // Checked after the cut, which can itself leave nothing if the identifier holds only
    // continuation bytes.
    if (PlayerId.empty()) {
        engine::Log("Game services stand-in: PlayerId is empty; using local-player");
        PlayerId = "local-player";
    }
    for (AchievementInfo& a : Achievements) {
        if (a.TotalSteps >= 0) continue;
        engine::Log("Game services stand-in: achievement " + a.Id + " has negative TotalSteps; using 0");
        a.TotalSteps = 0;
    }
}

StandInSettings StandInSettings::Load(const engine::Resources& resources) {
    StandInSettings settings;
    const std::optional<std::string> text = resources.LoadText(kResourcePath);
    if (!text) {
        engine::Log("Game services stand-in: no " + std::string(kResourcePath) + "; sign-in succeeds as 'Player'");
        return settings;
    }
    // Parsing yields a separate object, so a failed read leaves the defaults in `settings`
    // untouched.
    if (std::optional<StandInSettings> read = engine::FromJson<StandInSettings>(*text, kResourcePath)) {
        settings = std::move(*read);
    } else {
        engine::Log("Game services stand-in: " + std::string(kResourcePath) + " is unreadable; using the defaults");
    }
    settings.Clamp();
    return settings;
}

// An entry with a matching identifier but an empty title is passed over, and the search goes on.
std::string StandInSettings::LeaderboardTitle(const std::string& id) const {
    for (const LeaderboardInfo& l : Leaderboards)
        if (l.Id == id && !l.Title.empty()) return l.Title;
    return id;
}

std::string StandInSettings::AchievementTitle(const std::string& id) const {
    for (const AchievementInfo& a : Achievements)
        if (a.Id == id && !a.Title.empty()) return a.Title;
    return id;
}

// Here the first matching entry decides, even when its steps are 0.
int StandInSettings::AchievementSteps(const std::string& id) const {
    for (const AchievementInfo& a : Achievements)
        if (a.Id == id) return a.TotalSteps;
    return 0;
}

}  // namespace platform::gameservices
