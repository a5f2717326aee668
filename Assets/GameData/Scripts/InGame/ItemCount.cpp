// SPDX-License-Identifier: MIT
#include "GameData/Scripts/InGame/ItemCount.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"

namespace Lumiq {

// Turns a number of remaining uses into the badge's short text, with Init and later updates going
// through the same path.
void ItemCount::Init(int count) { UpdateCount(count); }

void ItemCount::UpdateCount(int count) {
    auto* text = gameObject()->GetComponentInChildren<engine::Text>(true);
    if (text == nullptr) {
        engine::Log("ItemCount: no text under " + gameObject()->name() + " to show the count on");
        return;
    }
    if (count <= 0) {
        text->SetText("x");
    } else if (count > kMostShown) {
        // The limit itself still prints in full: 99 shows as "99", while 100 becomes "99+".
        text->SetText(std::to_string(kMostShown) + "+");
    } else {
        text->SetText(std::to_string(count));
    }
}

}  // namespace Lumiq
