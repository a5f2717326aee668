// SPDX-License-Identifier: MIT
#pragma once

// One of the banner's texts of the game on display (its title, its description). A change of text
// fades the old one out and the new one in. Without a text on its own object it ignores every
// request.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Lumiq {

class BannerText : public engine::Component {
public:
    static constexpr float kFadeSeconds = 0.3f;

    engine::Ref<engine::Text> content;  // the text on this object, found by Initialize

    void Initialize();
    void Show();
    // Fades the text out (at once when init), then doneCallback.
    void Hide(bool init, std::function<void()> doneCallback = {});
    // Fades out, swaps in `text`, fades back in.
    void UpdateContent(std::string text);
};

}  // namespace Lumiq
