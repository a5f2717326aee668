// SPDX-License-Identifier: MIT
#include "Nobrin/AdMob/AdMobSettings.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace Nobrin::AdMob {
namespace {

// Turns JSON text into ad settings that the component can use without checking them again. Load
// gets the text from the current world's resources and passes it to FromText, which parses it,
// repairs bad values in place and freezes the result in a shared const object. Callers must expect
// null from both.
bool KnownTag(TagForChildType tag) {
    return tag == TagForChildType::Unspecified || tag == TagForChildType::False || tag == TagForChildType::True;
}

// Accepts the whole range of codes from Top to Center, so it relies on those two being the lowest
// and highest positions. A position numbered after Center would be turned into Bottom.
bool KnownPosition(BannerPosition position) {
    const int code = static_cast<int>(position);
    return code >= static_cast<int>(BannerPosition::Top) && code <= static_cast<int>(BannerPosition::Center);
}

}  // namespace

std::shared_ptr<const AdMobSettings> AdMobSettings::FromText(std::string_view text, std::string_view what) {
    std::optional<AdMobSettings> read = engine::FromJson<AdMobSettings>(text, what);
    if (!read) {
        engine::Log("Nobr:: AdMob settings " + std::string(what) + " unreadable; no ad units");
        return nullptr;
    }
    AdMobSettings& s = *read;
    if (!KnownTag(s.ChildTag)) {
        engine::Log("Nobr:: AdMob settings: unknown ChildTag " + std::to_string(static_cast<int>(s.ChildTag)) +
                    "; using Unspecified");
        s.ChildTag = TagForChildType::Unspecified;
    }
    // NaN compares false with everything, so the range test alone would let it through. A delay of
    // 0.2 becomes 5, while exactly 0.5 is kept.
    if (!std::isfinite(s.AutoLoadDelay) || s.AutoLoadDelay < kMinAutoLoadDelay) {
        engine::Log("Nobr:: AdMob settings: AutoLoadDelay " + std::to_string(s.AutoLoadDelay) +
                    " is too short; using 5");
        s.AutoLoadDelay = 5.0f;
    }
    for (BannerData& banner : s.BannerList) {
        if (KnownPosition(banner.AdPosition)) continue;
        engine::Log("Nobr:: AdMob settings: banner " + banner.Name + " has unknown position " +
                    std::to_string(static_cast<int>(banner.AdPosition)) + "; using Bottom");
        banner.AdPosition = BannerPosition::Bottom;
    }
    return std::make_shared<const AdMobSettings>(std::move(s));
}

std::shared_ptr<const AdMobSettings> AdMobSettings::Load(std::string_view resourcePath) {
    // Having no current world gives null without a log line, unlike a missing resource.
    if (!engine::World::HasCurrent()) return nullptr;
    const std::optional<std::string> text = engine::World::Current().resources().LoadText(resourcePath);
    if (!text) {
        engine::Log("Nobr:: AdMob settings " + std::string(resourcePath) + " missing; no ad units");
        return nullptr;
    }
    return FromText(*text, resourcePath);
}

}  // namespace Nobrin::AdMob
