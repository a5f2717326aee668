// SPDX-License-Identifier: MIT
#pragma once

// The banner's picture of the game on display, with an optional frame around it. A change of
// picture fades the old one out and the new one in. Without an image on its own object it
// ignores every request.

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace Lumiq {

class BannerIcon : public engine::Component {
public:
    static constexpr float kFadeSeconds = 0.3f;

    engine::Ref<engine::Image> content;  // the image on this object, found by Initialize
    engine::Ref<engine::Image> frame;    // set by the scene; may be absent

    void Initialize();
    void Show();
    // Fades the picture and the frame out (at once when init); doneCallback follows the picture.
    void Hide(bool init, std::function<void()> doneCallback = {});
    // Fades out, swaps in `picture` (empty: no picture), fades back in.
    void UpdateContent(std::shared_ptr<const engine::Sprite> picture);
};

}  // namespace Lumiq
