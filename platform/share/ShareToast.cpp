// SPDX-License-Identifier: MIT
#include "platform/share/ShareToast.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace platform::share {
namespace {

// Shows one toast at a time and uses its life in the frames to deliver the share answer. Show
// replaces any current toast, builds the new one and records it here with its world. Start then
// runs the answer once, and Update counts the hold time, starts the fade and has the object
// destroyed at its end.
engine::Ref<ShareToast> g_current;
// Compared by address only, so that a toast recorded under another world does not count as
// current.
const engine::World* g_currentWorld = nullptr;

}  // namespace

ShareToast* ShareToast::Current() {
    if (!engine::World::HasCurrent() || g_currentWorld != &engine::World::Current()) return nullptr;
    return g_current.Get();
}

ShareToast* ShareToast::Show(const std::string& message, std::function<void()> answer) {
    // Without a world no toast is built, and `answer` is dropped without running.
    if (!engine::World::HasCurrent()) return nullptr;
    if (ShareToast* shown = Current()) {
        // The answer of the toast being replaced is still owed to its caller: it goes first, at
        // the new toast's first frame.
        if (std::function<void()> owed = std::exchange(shown->answer_, nullptr)) {
            // Wrapping nests: if three toasts are shown before any reaches its first frame, the
            // third runs the answers of the first, the second and its own, in that order.
            answer = [owed = std::move(owed), next = std::move(answer)] {
                owed();
                if (next) next();
            };
        }
        engine::Destroy(shown->gameObject());
    }

    engine::GameObject* root = engine::GameObject::Create("ShareToast");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
    root->DontDestroyOnLoad();
    auto* group = root->AddComponent<engine::CanvasGroup>();
    group->SetBlocksRaycasts(false);  // the toast only informs: touches reach the game

    engine::GameObject* pill = engine::GameObject::Create("Pill", root->transform());
    auto* rect = pill->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 170.0f});
    rect->SetSizeDelta({760.0f, 130.0f});
    auto* background = pill->AddComponent<engine::Image>();
    background->SetColor(engine::Color::Hex(0x202633, 0.92f));
    background->SetRaycastTarget(false);

    engine::GameObject* text = engine::GameObject::Create("Label", pill->transform());
    text->AddComponent<engine::RectTransform>()->Stretch();
    auto* label = text->AddComponent<engine::Text>();
    label->SetText(message);
    label->SetFontSize(50.0f);
    label->SetFont(engine::FontStyle::Bold);
    label->SetColor(engine::Color::White());
    label->SetAlignment(engine::TextAlign::MiddleCenter);
    label->SetRaycastTarget(false);

    auto* toast = root->AddComponent<ShareToast>();
    toast->label = label;
    toast->group = group;
    toast->answer_ = std::move(answer);
    g_current = toast;
    g_currentWorld = &engine::World::Current();
    return toast;
}

const std::string& ShareToast::message() const {
    // Static because the function returns a reference, which must stay valid when the label is
    // gone.
    static const std::string none;
    const engine::Text* text = label.Get();
    return text != nullptr ? text->text() : none;
}

// The answer is taken out of the member before it runs, so if it shows another toast, Show finds
// nothing owed here and does not run it a second time.
void ShareToast::Start() {
    // The sheet answers after it has been on screen, never inside the call that opened it.
    if (answer_) std::exchange(answer_, nullptr)();
}

void ShareToast::Update() {
    // Once the fade has begun the tween is in charge; without this each later frame would start
    // another.
    if (fading_) return;
    age_ += engine::Time::deltaTime();
    if (age_ < kHoldSeconds) return;
    fading_ = true;
    engine::CanvasGroup* g = group.Get();
    // With no group there is nothing to fade, so the toast goes at once.
    if (g == nullptr) {
        engine::Destroy(gameObject());
        return;
    }
    // The toast can be replaced and destroyed during the fade, so the completion looks it up
    // through a Ref.
    engine::tween::Fade(g, 0.0f, kFadeSeconds).OnComplete([self = engine::Ref<ShareToast>(this)] {
        if (ShareToast* t = self.Get()) engine::Destroy(t->gameObject());
    });
}

}  // namespace platform::share
