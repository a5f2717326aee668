// SPDX-License-Identifier: MIT
#pragma once

// The game's identity: the values the banner, the share text, the feedback mail and the
// more-games links need. Constants of the build; the component only makes them reachable the way
// the other managers are.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumiq {

class GameManager : public engine::Component {
public:
    static GameManager* Instance();

    // The game's identifier in the maker's list of games.
    static const std::string& SKU();
    // Product name and tag line, for the share text and the feedback mail subject.
    static const std::string& GameTitle();
    // The maker's page listing all its games.
    static const std::string& StoreURL();
    // This game's own landing page.
    static const std::string& GameURL();
    // Where feedback mail goes, and the maker's contact page.
    static const std::string& FeedbackMail();
    static const std::string& ContactURL();

    // Nothing to set up: start-up only looks the manager up.
    void Initialize();

    static inline engine::Ref<GameManager> instance;
};

}  // namespace Lumiq
