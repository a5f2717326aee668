// SPDX-License-Identifier: MIT
#include "platform/gameservices/ServicesScreen.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/OverlayLayout.h"
#include "platform/StandInLook.h"
#include "platform/gameservices/ServicesRuntime.h"

namespace platform::gameservices {
namespace {

using engine::Color;
using engine::GameObject;

// Builds a game service's screen from a title and a list of lines, and takes it down again. Open
// closes the screen on display, creates a root object with canvas, backdrop and panel, lays out a
// row of two texts per line and registers the result with ServicesRuntime. Close, reached from the
// button or from the next Open, undoes that registration and destroys the root with all it holds.
constexpr float kPanelWidth = 920.0f;
// Both the height of a row's text boxes and the step from one row to the next.
constexpr float kLineHeight = 96.0f;
constexpr float kTop = -260.0f;  // the first line, from the panel's top
constexpr float kContentWidth = 840.0f;  // the lines, within the panel's margins
constexpr float kValueWidth = 300.0f;    // the value column on the right ("Unlocked", a score)
constexpr float kColumnGap = 20.0f;


}  // namespace

ServicesScreen* ServicesScreen::Open(const std::string& title, const std::vector<Line>& lines) {
    ServicesRuntime* runtime = ServicesRuntime::Get();
    if (runtime == nullptr) return nullptr;
    if (ServicesScreen* shown = runtime->Screen()) shown->Close();

    const StandInLook look = CurrentStandInLook();
    GameObject* root = GameObject::Create("GameServicesScreen");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->SetSortingOrder(ServicesRuntime::kScreenSortingOrder);
    root->DontDestroyOnLoad();

    // The backdrop takes every touch: the game below does not react while the screen is up.
    MakeStandInBackdrop(root, look);
    GameObject* p = MakeStandInPanel(root, look, look.panelSprite, "Panel", {0.5f, 0.5f}, {0.0f, 0.0f}, {kPanelWidth, 1500.0f})
                        ->gameObject();

    auto* screen = root->AddComponent<ServicesScreen>();
    screen->title_ = title;
    // Copies at most kMaxLines entries. The rows below are built from this copy, so lines(),
    // lineTexts and valueTexts agree index by index.
    screen->lines_.assign(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), kMaxLines)));

    screen->titleText = MakeText(p, "Title", title, 76.0f, {0.5f, 1.0f}, {0.0f, -120.0f}, {kPanelWidth - 160.0f, 120.0f},
                                 look.text, engine::FontStyle::Bold, engine::TextAlign::MiddleCenter);
    float y = kTop;
    int index = 0;
    for (const Line& line : screen->lines_) {
        // Highlight wins over heading for the colour, while the font size below looks at heading
        // alone: a line with both flags is accented, bold and 58 high.
        const Color color = line.highlight ? look.accent : (line.heading ? look.text : look.muted);
        const engine::FontStyle style = line.heading || line.highlight ? engine::FontStyle::Bold : engine::FontStyle::Regular;
        const std::string n = std::to_string(index++);
        // The line's text takes the whole width when it has no value beside it.
        const float lineWidth = line.value.empty() ? kContentWidth : kContentWidth - kValueWidth - kColumnGap;
        // Centre of a box whose left edge stays at -420. With a value the text is 840 - 300 - 20 =
        // 520 wide and centred at -160, so it ends at 100; the value column starts at 120. Without
        // one it is 840 wide, centred at 0.
        const float lineX = -kContentWidth / 2.0f + lineWidth / 2.0f;
        screen->lineTexts.push_back(MakeText(p, "Line" + n, line.text, line.heading ? 58.0f : 52.0f, {0.5f, 1.0f},
                                             {lineX, y}, {lineWidth, kLineHeight}, color, style,
                                             engine::TextAlign::MiddleLeft));
        // Made even when the value is empty, which keeps valueTexts parallel to lineTexts.
        screen->valueTexts.push_back(MakeText(p, "Value" + n, line.value, 52.0f, {0.5f, 1.0f},
                                              {kContentWidth / 2.0f - kValueWidth / 2.0f, y},
                                              {kValueWidth, kLineHeight}, color, style, engine::TextAlign::MiddleRight));
        y -= kLineHeight;
    }

    engine::Button* closeButton = MakeStandInButton(p, look, "Close", StandInText("Button_Close", "Close"),
                                                    {0.5f, 0.0f}, {0.0f, 140.0f}, {480.0f, 160.0f});
    screen->closeButton = closeButton;
    // Holds a Ref instead of the raw pointer, and looks it up at each click, so the handler does
    // nothing once the screen is gone.
    closeButton->onClick.Add([self = engine::Ref<ServicesScreen>(screen)] {
        if (ServicesScreen* s = self.Get()) s->Close();
    });

    runtime->SetScreen(screen);
    return screen;
}

void ServicesScreen::Close() {
    // Only the registered screen clears the slot; closing one that has already been replaced must
    // not unregister its successor.
    if (ServicesRuntime* runtime = ServicesRuntime::Find(); runtime != nullptr && runtime->Screen() == this)
        runtime->SetScreen(nullptr);
    engine::Destroy(gameObject());
}

}  // namespace platform::gameservices
