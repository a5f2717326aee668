// SPDX-License-Identifier: MIT
#include "GameData/Scripts/InGame/ClearEvent.h"

#include "engine/core/GameObject.h"

namespace Lumiq {

namespace {
// Staggers the celebration's pieces. Init must run before Show, which walks the list it collected:
// piece 0 starts at once, piece 3 after 0.6 s.
constexpr float kPieceInterval = 0.2f;
}

void ClearEvent::Init() {
    elements.clear();
    for (ClearElement* piece : gameObject()->GetComponentsInChildren<ClearElement>(true)) {
        elements.emplace_back(piece);
        piece->Init();
    }
}

void ClearEvent::Show() {
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (ClearElement* piece = elements[i].Get()) piece->Show(static_cast<float>(i) * kPieceInterval);
}

}  // namespace Lumiq
