// SPDX-License-Identifier: MIT
#include "GameData/Scripts/Credits/Credits.h"

#include <array>
#include <vector>

#include "GameData/Scripts/Controllers/BannerController.h"
#include "Nobrin/Common/Common.h"
#include "platform/Localization.h"

namespace Lumiq::Credits {
namespace {

// The fonts and the emoji pictures are read from the system's font folder at run time; the
// libraries are linked in (JSON for Modern C++ is compiled in).
constexpr std::array kWorks = {
    Work{"Noto Sans", "Credits_Role_Font", "The Noto Project Authors", "SIL Open Font License 1.1", false},
    Work{"Noto Color Emoji", "Credits_Role_Emoji", "Google LLC",
         "Apache License 2.0 (pictures) / SIL Open Font License 1.1 (font)", false},
    Work{"SDL 2, SDL_image, SDL_ttf, SDL_mixer", "Credits_Role_SDL", "Sam Lantinga and the SDL contributors",
         "zlib License", false},
    Work{"Ogg, Vorbis", "Credits_Role_Vorbis", "Xiph.Org Foundation", "BSD 3-Clause License", false},
    Work{"Box2D", "Credits_Role_Box2D", "Erin Catto", "MIT License", false},
    Work{"JSON for Modern C++", "Credits_Role_Json", "Niels Lohmann", "MIT License", false},
    Work{"libcurl", "Credits_Role_Curl", "Daniel Stenberg and the curl contributors", "curl License", true},
};

// "[0]" in a phrase replaced by `value`.
std::string With(std::string phrase, const std::string& value) {
    if (const auto at = phrase.find("[0]"); at != std::string::npos) phrase.replace(at, 3, value);
    return phrase;
}

}  // namespace

std::span<const Work> Works() {
    static const auto works = [] {
        std::vector<Work> kept;
        for (const Work& w : kWorks)
            if (LUMIQ_NETWORK || !w.networkOnly) kept.push_back(w);
        return kept;
    }();
    return works;
}

std::string Text() {
    using platform::Localization;
    // "·" between the parts of a line, "—" between a work and what it does.
    const std::string dot = " \xC2\xB7 ";
    std::string text = "Lumiq " + Nobrin::Common::ApplicationVersion() + dot + "\xC2\xA9 2026 Nobrin" + dot + "MIT License\n";
    text += Localization::Get("Credits_Licence") + "\n\n";
    text += Localization::Get("Credits_Works") + "\n";
    for (const Work& w : Works()) {
        text += "\n" + std::string(w.name) + " \xE2\x80\x94 " + Localization::Get(w.roleKey) + "\n";
        text += "\xC2\xA9 " + std::string(w.holders) + dot + w.licence + "\n";
    }
    text += "\n" + Localization::Get("Credits_Network") + "\n";
    text += LUMIQ_NETWORK ? With(Localization::Get("Credits_NetworkBanner"), BannerController::ListAddress())
                          : Localization::Get("Credits_NoNetwork");
    text += "\n";
    return text;
}

}  // namespace Lumiq::Credits
