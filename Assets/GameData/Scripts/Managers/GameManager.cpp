// SPDX-License-Identifier: MIT
#include "GameData/Scripts/Managers/GameManager.h"

#include "GameData/Scripts/Managers/InstanceLookup.h"

namespace Lumiq {

// Hands out the game's fixed names, links and addresses. Each string is a function-local static,
// built on the first call and kept for the rest of the run, so a caller may hold on to the
// returned reference. The getters are static and work without a GameManager in the scene.
GameManager* GameManager::Instance() { return FindInstance(instance); }

const std::string& GameManager::SKU() {
    static const std::string value = "LUMIQGAME";
    return value;
}

const std::string& GameManager::GameTitle() {
    static const std::string value = "Lumiq - Tile Matching Puzzle";
    return value;
}

const std::string& GameManager::StoreURL() {
    static const std::string value = "https://nobrin.games/apps";
    return value;
}

const std::string& GameManager::GameURL() {
    static const std::string value = "https://nobrin.games/lumiq";
    return value;
}

const std::string& GameManager::FeedbackMail() {
    static const std::string value = "support@nobrin.games";
    return value;
}

const std::string& GameManager::ContactURL() {
    static const std::string value = "https://nobrin.games/contact";
    return value;
}

void GameManager::Initialize() {}

}  // namespace Lumiq
