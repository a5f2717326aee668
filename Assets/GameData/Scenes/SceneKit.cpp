// SPDX-License-Identifier: MIT
#include "GameData/Scenes/SceneKit.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

#include "GameData/Scripts/Themes/ImageClearColor.h"
#include "GameData/Scripts/Themes/ImageSprite.h"
#include "GameData/Scripts/Themes/TextClearColor.h"
#include "GameData/Scripts/UI/Buttons/ImageButton.h"
#include "GameData/Scripts/UI/Overlay.h"
#include "GameData/Scripts/UI/Title/TitleBase.h"
#include "GameData/Scripts/UI/Title/TitleTile.h"
#include "Nobrin/DB/JSONHelper.h"
#include "engine/core/World.h"
#include "engine/json/JsonRecord.h"
#include "engine/resources/Resources.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "platform/LocalizedText.h"

namespace Lumiq::Scenes {

// One entry of the pattern list: a name for people and the code points of the picture.
struct PatternEntry {
    // Matched exactly, case included, with PatternColorEntry::name to find the picture's colours;
    // also named in the log messages.
    std::string name;
    std::string codepoints;  // hexadecimal, separated by spaces ("1F34E", "1F1EB 1F1F7")
};
ENGINE_JSON_RECORD(PatternEntry, name, codepoints)

// The colours a picture is made of, by the picture's name: "#rrggbb" each, the main one first.
struct PatternColorEntry {
    std::string name;
    // The order is kept in the palette. An entry that is not "#rrggbb" is dropped, so the next
    // valid one moves up.
    std::vector<std::string> colors;
};
ENGINE_JSON_RECORD(PatternColorEntry, name, colors)

using engine::GameObject;
using engine::Vector2;

// The folder and the extension are added here, so a stem has neither: "tile" becomes
// "<assetRoot>/Art/tile.svg".
std::shared_ptr<const engine::Sprite> Art(const std::string& stem) {
    const std::string path = engine::World::Current().config().assetRoot + "/Art/" + stem + ".svg";
    return engine::Sprite::FromFile(path);
}

std::shared_ptr<engine::AudioClip> Sound(const std::string& stem) {
    // An installed game keeps its generated sounds beside the art; a game run from the build tree
    // finds them where the build wrote them.
    const std::filesystem::path installed =
        std::filesystem::path(engine::World::Current().config().assetRoot) / "Sounds";
    // With an error code, is_directory returns false instead of throwing when the folder is
    // missing or cannot be examined, and the build folder is used.
    std::error_code ec;
    const std::string folder = std::filesystem::is_directory(installed, ec) ? installed.string() : LUMIQ_SOUND_DIR;
    return engine::AudioClip::Load(folder + "/" + stem + ".wav");
}

namespace {

// Appends one code point as one to four bytes. The lead byte tells the length and each following
// byte carries six bits: 0x1F34E becomes F0 9F 8D 8E. It does no range check, so the caller must
// have ruled out surrogates and values above 0x10FFFF.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// "1F1EB 1F1F7" -> its UTF-8 text; empty when a part is not a code point.
std::string CodepointsToUtf8(const std::string& codepoints) {
    std::string out;
    std::size_t i = 0;
    while (i < codepoints.size()) {
        while (i < codepoints.size() && codepoints[i] == ' ') ++i;
        std::size_t j = i;
        while (j < codepoints.size() && codepoints[j] != ' ') ++j;
        // Reached only when nothing but spaces was left, so trailing spaces do no harm. A blank
        // string ends here too and gives an empty result.
        if (j == i) break;
        const std::string part = codepoints.substr(i, j - i);
        // Checked before std::stoul, which would throw on text without digits or on overflow; six
        // hexadecimal digits fit easily. A prefix such as "0x" or "U+" is refused. One bad part
        // discards the whole sequence, since the rest alone could be a different picture.
        if (part.size() > 6 || part.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return {};
        const auto cp = static_cast<std::uint32_t>(std::stoul(part, nullptr, 16));
        // Six digits can still exceed the last code point, and the surrogates D800 to DFFF have no
        // UTF-8 form.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
        AppendUtf8(out, cp);
        i = j;
    }
    return out;
}

}  // namespace

namespace {

// "#rrggbb" as a colour; none when it is not one.
std::optional<engine::Color> ParseHexColor(const std::string& text) {
    // The length check comes first, so text[0] exists and exactly six digits remain for
    // std::stoul. Short forms such as "#fff" and forms with alpha are refused.
    if (text.size() != 7 || text[0] != '#' || text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        return std::nullopt;
    return engine::Color::Hex(static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16)));
}

// A list entry whose code points decoded. The name is kept beside the text so that palettes can be
// looked up for the same entries that give pictures.
struct UsablePattern {
    std::string name;
    std::string utf8;
};

// The entries of the pattern list that give a picture, in list order.
std::vector<UsablePattern> UsablePatterns() {
    std::vector<UsablePattern> usable;
    const auto text = engine::World::Current().resources().LoadText("Patterns");
    if (!text) return usable;  // the resource lookup logged it
    const auto entries = Nobrin::DB::JSONHelper::FromJson<PatternEntry>(*text);
    if (!entries) {
        engine::Log("Patterns: the pattern list does not parse; no pictures");
        return usable;
    }
    for (const PatternEntry& e : *entries) {
        std::string utf8 = CodepointsToUtf8(e.codepoints);
        if (utf8.empty()) {
            engine::Log("Patterns: '" + e.name + "' has no usable code points; skipped");
            // Skipping moves the later entries up by one. Pictures and palettes both start from
            // this filtered list, so their indices still agree.
            continue;
        }
        usable.push_back({e.name, std::move(utf8)});
    }
    return usable;
}

}  // namespace

// Gives one element per usable pattern, whatever FromEmoji returns, so index i here is index i in
// PatternPalettes. Dropping an element here would shift the colours of the pictures after it.
std::vector<std::shared_ptr<const engine::Sprite>> PatternPictures() {
    std::vector<std::shared_ptr<const engine::Sprite>> pictures;
    for (const UsablePattern& p : UsablePatterns()) pictures.push_back(engine::Sprite::FromEmoji(p.utf8));
    return pictures;
}

std::vector<std::vector<engine::Color>> PatternPalettes() {
    const std::vector<UsablePattern> patterns = UsablePatterns();
    // Sized before anything can fail, so even the early returns give one palette per picture. An
    // empty palette means that the picture has no colours of its own.
    std::vector<std::vector<engine::Color>> palettes(patterns.size());
    const auto text = engine::World::Current().resources().LoadText("PatternColors");
    if (!text) return palettes;  // the resource lookup logged it; the effects use their own colours
    const auto entries = Nobrin::DB::JSONHelper::FromJson<PatternColorEntry>(*text);
    if (!entries) {
        engine::Log("PatternColors: the colour list does not parse; the effects use their own colours");
        return palettes;
    }
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        // The first entry with the name wins; a later duplicate is ignored.
        const auto it = std::find_if(entries->begin(), entries->end(),
                                     [&](const PatternColorEntry& e) { return e.name == patterns[i].name; });
        if (it == entries->end()) {
            engine::Log("PatternColors: no colours for '" + patterns[i].name + "'");
            continue;
        }
        for (const std::string& c : it->colors) {
            if (const auto colour = ParseHexColor(c)) {
                // Only valid colours are added, so a palette can be shorter than its entry: "red"
                // followed by "#3FA7A0" leaves a single colour, which then counts as the main one.
                palettes[i].push_back(*colour);
            } else {
                engine::Log("PatternColors: '" + patterns[i].name + "' has a colour that is not #rrggbb: " + c);
            }
        }
    }
    return palettes;
}

// For objects that must be wired before they wake: add components and references first, then call
// SetActive(true) on the result.
GameObject* InactiveRoot(const std::string& name) {
    GameObject* root = GameObject::Create(name);
    root->SetActive(false);
    return root;
}

// The canvas object is left active. A caller that still has to fill it, such as BuildResultPopup,
// deactivates it first.
GameObject* MakeCanvas(const std::string& name, int sortingOrder, engine::Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<engine::RectTransform>()->Stretch();
    go->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
    return go;
}

// Both anchors are the same point, so the size does not follow the parent's, and the position is
// the offset of the rectangle's centre from that point. Anchored at {0.5, 1} with y = -115 and
// height 130, it covers 50 to 180 units below the parent's top edge. A caller that needs another
// pivot sets it afterwards, as the banner's panel does.
engine::RectTransform* MakeRect(engine::Transform* parent, const std::string& name, Vector2 anchor, Vector2 position,
                                Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

engine::RectTransform* MakeStretched(engine::Transform* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->Stretch();
    return rect;
}

// The sprite may be null for a picture that is filled in later, like the title tile's icon.
// Raycasting is left as the component sets it, so purely decorative images have to turn it off
// themselves.
engine::Image* MakeImage(engine::Transform* parent, const std::string& name, std::shared_ptr<const engine::Sprite> sprite,
                         Vector2 anchor, Vector2 position, Vector2 size, engine::Color color) {
    auto* rect = MakeRect(parent, name, anchor, position, size);
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->SetSprite(std::move(sprite));
    image->SetColor(color);
    return image;
}

engine::Text* MakeLabel(engine::Transform* parent, const std::string& name, const std::string& key,
                        const std::string& text, float fontSize, Vector2 anchor, Vector2 position, Vector2 size,
                        engine::FontStyle style, engine::TextAlign align, bool themed) {
    auto* rect = MakeRect(parent, name, anchor, position, size);
    GameObject* go = rect->gameObject();
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetFont(style);
    label->SetAlignment(align);
    // Labels lie on top of buttons; the touch has to reach the button behind the text.
    label->SetRaycastTarget(false);
    // Callers that set a colour of their own pass themed = false, so that no theme component is
    // there to compete with it.
    if (themed) go->AddComponent<TextClearColor>(false);
    // Without a key the label keeps the text given above until code changes it, as for level
    // numbers and counts.
    if (!key.empty()) go->AddComponent<platform::LocalizedText>(key);
    return label;
}

namespace {

// Expects four pictures for each art stem: _light, _light_pressed, _dark and _dark_pressed. The
// background is both the button's object and its touch area, so its raycasting is not turned off
// here.
ImageButton* MakeThemedButton(engine::Transform* parent, const std::string& name, const std::string& art, Vector2 anchor,
                              Vector2 position, Vector2 size) {
    auto* background = MakeImage(parent, name, Art(art + "_light"), anchor, position, size);
    GameObject* go = background->gameObject();
    go->AddComponent<ImageSprite>(Art(art + "_light"), Art(art + "_dark"), false);
    auto* button = go->AddComponent<ImageButton>();
    button->lightSpr = Art(art + "_light");
    button->lightPushSpr = Art(art + "_light_pressed");
    button->darkSpr = Art(art + "_dark");
    button->darkPushSpr = Art(art + "_dark_pressed");
    button->image = background;
    return button;
}

}  // namespace

ImageButton* MakeIconButton(engine::Transform* parent, const std::string& name, const std::string& glyph,
                            Vector2 anchor, Vector2 position, float diameter) {
    ImageButton* button = MakeThemedButton(parent, name, "button_round", anchor, position, {diameter, diameter});
    auto* icon = MakeImage(button->transform(), "Icon", Art("icon_" + glyph + "_dark"), {0.5f, 0.5f}, {0.0f, 6.0f},
                           {diameter * 0.5f, diameter * 0.5f});
    // The glyph covers the middle of the button and must not take its touches.
    icon->SetRaycastTarget(false);
    // Dark glyphs on the light buttons, white ones on the dark buttons.
    icon->gameObject()->AddComponent<ImageSprite>(Art("icon_" + glyph + "_dark"), Art("icon_" + glyph + "_white"), false);
    // The content of the face is handed over as a plain rectangle: the glyph here, the label in
    // MakePillButton.
    button->icon = icon->gameObject()->GetComponent<engine::RectTransform>();
    return button;
}

// The label scales with the button's height: at 540 x 180 the font size is 66.6, the text stands
// 7.2 above the middle, and its box is 486 wide, leaving 27 free at either side.
ImageButton* MakePillButton(engine::Transform* parent, const std::string& name, const std::string& labelKey,
                            Vector2 anchor, Vector2 position, Vector2 size, bool accent) {
    ImageButton* button = nullptr;
    if (accent) {
        auto* background = MakeImage(parent, name, Art("button_accent"), anchor, position, size);
        button = background->gameObject()->AddComponent<ImageButton>();
        // The accent look is the same in both themes, so light and dark share their sprites and no
        // ImageSprite is added to swap them.
        button->lightSpr = button->darkSpr = Art("button_accent");
        button->lightPushSpr = button->darkPushSpr = Art("button_accent_pressed");
        button->image = background;
    } else {
        button = MakeThemedButton(parent, name, "button_pill", anchor, position, size);
    }
    // The label sits on the raised face, a little above the middle, like the round buttons' glyphs.
    engine::Text* label = MakeLabel(button->transform(), "Label", labelKey, "", size.y * 0.37f, {0.5f, 0.5f},
                                    {0.0f, size.y * 0.04f}, {size.x - size.y * 0.3f, size.y}, engine::FontStyle::Bold,
                                    engine::TextAlign::MiddleCenter, !accent);
    if (accent) label->SetColor(engine::Color::White());
    button->icon = label->gameObject()->GetComponent<engine::RectTransform>();
    return button;
}

// Starts fully transparent and lets touches through; the image is handed to the Overlay component
// through Base.
Overlay* MakeOverlay(engine::Transform* parent, const std::string& name) {
    engine::RectTransform* rect = MakeStretched(parent, name);
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->SetColor(engine::Color::Clear());
    image->SetRaycastTarget(false);
    auto* overlay = rect->gameObject()->AddComponent<Overlay>();
    overlay->Base = image;
    return overlay;
}

engine::Image* MakePanel(engine::Transform* parent, const std::string& name, const std::string& art, Vector2 anchor,
                         Vector2 position, Vector2 size) {
    // A white panel tinted with the theme's contrast colour: near white on the light theme, a
    // lighter slate on the dark one.
    auto* panel = MakeImage(parent, name, Art(art), anchor, position, size);
    panel->gameObject()->AddComponent<ImageClearColor>(true);
    return panel;
}

engine::Image* MakePanel(engine::Transform* parent, const std::string& name, Vector2 anchor, Vector2 position,
                         Vector2 size) {
    return MakePanel(parent, name, "panel", anchor, position, size);
}

// The title used by the menu and the result popups: the logotype, and one tile beside it that
// keeps popping in with a random picture.
TitleBase* MakeTitle(engine::Transform* parent, Vector2 anchor, Vector2 position, float width) {
    // BuildResultPopup works out the title's height with the same 0.42 to centre title and panel
    // as one block, so the two factors have to change together.
    engine::RectTransform* area = MakeRect(parent, "Title", anchor, position, {width, width * 0.42f});
    auto* title = area->gameObject()->AddComponent<TitleBase>();
    // The logotype (582 x 240) on the left, the tile on the right: tilted by 30 degrees the tile
    // reaches 0.68 of its size to either side of its centre, which keeps it clear of the "q".
    const float logoWidth = width * 0.68f;
    engine::Image* logo = MakeImage(area->transform(), "Logo", Art("title_light"), {0.5f, 0.5f},
                                    {-width * 0.15f, -width * 0.01f}, {logoWidth, logoWidth * 240.0f / 582.0f});
    logo->SetRaycastTarget(false);
    logo->gameObject()->AddComponent<ImageSprite>(Art("title_light"), Art("title_dark"), false);
    title->main = logo;

    // At width 900 the logotype spans -441 to 171 and the 198 wide tile is centred at 310.5.
    // Tilted, it reaches 134.6 to either side, from 175.9 to 445.1, so it clears the logotype by
    // about 5 units and stays inside the area's edge at 450. Check both ends when changing a
    // factor.
    const float tileSize = width * 0.22f;
    engine::Image* tileFace = MakeImage(area->transform(), "TitleTile", Art("tile"), {0.5f, 0.5f},
                                        {width * 0.345f, width * 0.06f}, {tileSize, tileSize});
    tileFace->SetRaycastTarget(false);
    auto* tile = tileFace->gameObject()->AddComponent<TitleTile>();
    engine::Image* icon = MakeImage(tileFace->transform(), "Icon", nullptr, {0.5f, 0.5f}, {0.0f, tileSize * 0.05f},
                                    {tileSize * 0.64f, tileSize * 0.64f});
    icon->SetRaycastTarget(false);
    tile->icon = icon;
    // Loads and parses the pattern list again for each title. The result is empty when the list is
    // missing or does not parse.
    tile->patterns = PatternPictures();
    title->tile = tile;
    return title;
}

}  // namespace Lumiq::Scenes
