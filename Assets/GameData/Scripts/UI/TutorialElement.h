// SPDX-License-Identifier: MIT
#pragma once

// One page of the tutorial: a text on the page's own object, visible through its alpha.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Lumiq {

class TutorialElement : public engine::Component {
public:
    engine::Ref<engine::Text> text;  // taken at Init

    void Init();
    void Show();
    void Hide(bool init);
};

}  // namespace Lumiq
