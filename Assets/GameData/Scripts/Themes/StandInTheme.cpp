// SPDX-License-Identifier: MIT
#include "GameData/Scripts/Themes/StandInTheme.h"

#include <string>

#include "GameData/Scripts/Managers/ThemeManager.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"

namespace Lumiq {

namespace {

// The coral of the game's main actions.
constexpr engine::Color kAccent = engine::Color::Hex(0xE8684A);

std::shared_ptr<const engine::Sprite> KitPicture(const std::string& stem) {
    return engine::Sprite::FromFile(engine::World::Current().config().assetRoot + "/Art/" + stem + ".svg");
}

}  // namespace

platform::StandInLook StandInThemeOf(const ThemeManager& theme) {
    platform::StandInLook look;
    look.backdrop = theme.GetDefaultColor(false);
    // As the popups' panels: the contrast colour of the other theme (near white on the light
    // theme, a lighter slate on the dark one).
    look.panel = theme.GetClearColor(true);
    look.text = theme.GetClearColor(false);
    look.muted = look.text.WithAlpha(0.72f);
    look.accent = kAccent;
    look.onAccent = engine::Color::White();
    look.panelSprite = KitPicture("panel_screen");
    look.widePanelSprite = KitPicture("panel_video");
    look.buttonSprite = KitPicture("button_accent");
    // White, tinted with the theme's ink by the screen.
    look.videoGlyph = KitPicture("icon_video_white");
    return look;
}

}  // namespace Lumiq
