// SPDX-License-Identifier: MIT
#include "Nobrin/GameService/GameServiceManager.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <typeinfo>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/json/NumberText.h"
#include "engine/log/Log.h"
#include "platform/gameservices/Social.h"

namespace Nobrin::GameService {
namespace {

using platform::gameservices::Social;

// Steps as a log line shows them: whole numbers without a fraction ("3"), others as the shortest
// text that reads back the same ("2.5").
std::string FormatSteps(double steps) {
    // Finiteness is tested first because casting an infinity or NaN to an integer is undefined.
    // Below 1e15 every whole double is exact and fits a long long, so 3.0 gives "3" and 2.5 falls
    // through.
    if (std::isfinite(steps) && steps == std::floor(steps) && std::fabs(steps) < 1e15)
        return std::to_string(static_cast<long long>(steps));
    // Only finite values may go on to the shortest-text routine; infinities and NaN take the
    // standard library's wording.
    if (!std::isfinite(steps)) return std::to_string(steps);
    std::string text;
    engine::AppendShortest(text, steps);
    return text;
}

// Play Games counts steps in whole numbers: the fraction is dropped; a value beyond the range of
// an int (or not a number) would make the conversion undefined, so it is held to the range.
int WholeSteps(double steps) {
    // NaN compares false with both limits below and would reach the cast, so it has to be caught
    // first.
    if (std::isnan(steps)) return 0;
    if (steps >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (steps <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    // The cast truncates toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    return static_cast<int>(steps);
}

}  // namespace

// Returns the remembered component while its reference still resolves, otherwise searches the
// current world again. A failed search is not remembered, so a later call can still succeed;
// callers must be ready for null.
GameServiceManager* GameServiceManager::Instance() {
    if (GameServiceManager* known = instance.Get()) return known;
    if (!engine::World::HasCurrent()) return nullptr;
    for (GameServiceManager* candidate : engine::World::Current().FindObjectsOfType<GameServiceManager>()) {
        // The exact type is required: an object of a derived class is passed over.
        if (typeid(*candidate) != typeid(GameServiceManager)) continue;
        instance = candidate;
        return candidate;
    }
    return nullptr;
}

// The order matters: the Play Games handler must make its platform the active one before SignIn
// asks the social layer to authenticate. Until this has run, both handler pointers are null.
void GameServiceManager::Initialize() {
    gpgs = std::make_unique<PlayGameHandler>();
    gpgs->Init();
    gc = std::make_unique<GameCenterHandler>();
    SignIn();
}

void GameServiceManager::SignIn() {
    // The answer may come after this component is gone, so the callback holds a checked reference
    // instead of a bare pointer and drops the answer if it no longer resolves. The other requests
    // below do the same.
    Social::localUser().Authenticate([self = engine::Ref<GameServiceManager>(this)](bool success) {
        GameServiceManager* manager = self.Get();
        if (manager == nullptr) return;
        if (success) {
            manager->OnSignInSuccess();
        } else {
            manager->OnSignInFailed();
        }
    });
}

// Asks the social layer each time; no sign-in state is kept here.
bool GameServiceManager::IsSignedIn() const { return Social::localUser().authenticated(); }

// ---- scores ---------------------------------------------------------------------------------

void GameServiceManager::SubmitScore(const std::string& name, std::int64_t score) {
    const std::string id = GetLeaderboardIDbyName(name);
    if (id.empty()) return;
    ReportScore(id, score);
}

// Takes a platform identifier, not a game name, and does not look it up. The callback copies id
// and score, since the caller's string may no longer exist when the answer arrives.
void GameServiceManager::ReportScore(const std::string& id, std::int64_t score) {
    Social::ReportScore(score, id, [self = engine::Ref<GameServiceManager>(this), id, score](bool success) {
        GameServiceManager* manager = self.Get();
        if (manager == nullptr) return;
        if (success) {
            manager->OnSubmitScoreSuccess(id, score);
        } else {
            manager->OnSubmitScoreFailed(id, score);
        }
    });
}

// ---- screens --------------------------------------------------------------------------------

void GameServiceManager::ShowLeaderboardUI() {
    // The request is not remembered: after a successful sign-in no screen opens until the caller
    // asks again.
    if (!IsSignedIn()) {
        SignIn();
        return;
    }
    Social::ShowLeaderboardUI();
}

// The name is resolved before the sign-in check, so an unknown name does not even start a sign-in.
void GameServiceManager::ShowLeaderBoard(const std::string& name) {
    const std::string id = GetLeaderboardIDbyName(name);
    if (id.empty()) return;
    ShowLeaderboardUI(id);
}

void GameServiceManager::ShowLeaderboardUI(const std::string& id) {
    if (!IsSignedIn()) {
        SignIn();
        return;
    }
    // Before Initialize there is no handler, and the call ends without a screen.
    if (gpgs) gpgs->ShowLeaderboardUI(id);
}

void GameServiceManager::ShowArchievementUI() {
    if (!IsSignedIn()) {
        SignIn();
        return;
    }
    Social::ShowAchievementsUI();
}

// ---- achievements ---------------------------------------------------------------------------

void GameServiceManager::UnlockArchievement(const std::string& name, bool status) {
    const std::string id = GetArchievementIDbyName(name);
    if (id.empty()) return;
    // The conditional yields a double, which selects the overload taking an identifier. Passing
    // the bool itself would call this same method again without end. True reports 100.0 and false
    // 0.0.
    UnlockArchievement(id, status ? 100.0 : 0.0);
}

// The progress value is passed on unchanged, without a range check. The outcome lines say "UnLock"
// whatever progress was reported.
void GameServiceManager::UnlockArchievement(const std::string& id, double process) {
    Social::ReportProgress(id, process, [self = engine::Ref<GameServiceManager>(this), id](bool success) {
        GameServiceManager* manager = self.Get();
        if (manager == nullptr) return;
        if (success) {
            manager->OnUnlockArchievementSuccess(id);
        } else {
            manager->OnUnlockArchievementFailed(id);
        }
    });
}

void GameServiceManager::IncreaseArchievement(const std::string& name, int steps) {
    const std::string id = GetArchievementIDbyName(name);
    if (id.empty()) return;
    // The cast chooses the identifier overload; a plain int would match this method again and
    // recurse.
    IncreaseArchievement(id, static_cast<double>(steps));
}

void GameServiceManager::IncreaseArchievement(const std::string& id, double steps) {
    // Without a handler nothing is sent, and no outcome is logged either.
    if (!gpgs) return;
    // The service gets whole steps while the callback keeps the original number for the log: 2.5
    // sends 2 but logs "2.5".
    gpgs->IncreaseArchievement(id, WholeSteps(steps), [self = engine::Ref<GameServiceManager>(this), id, steps](bool success) {
        GameServiceManager* manager = self.Get();
        if (manager == nullptr) return;
        if (success) {
            manager->OnIncreaseArchievementSuccess(id, steps);
        } else {
            manager->OnIncreaseArchievementFailed(id, steps);
        }
    });
}

// ---- lookups: the whole list, the last match wins -------------------------------------------

std::string GameServiceManager::GetLeaderboardIDbyName(const std::string& name) const {
    // There is no early exit, so a later duplicate overwrites an earlier one. If the last match
    // has an empty Android identifier the result is empty, which callers treat as an unknown name.
    std::string id;
    if (settings)
        for (const Leaderboard& entry : settings->LeaderboardList)
            if (entry.Name == name) id = entry.Id.Android;
    return id;
}

// The reverse lookup, used for log text. When two names share an identifier, the later name is
// reported, which may not be the one the caller used.
std::string GameServiceManager::GetLeaderboardNamebyId(const std::string& id) const {
    std::string name;
    if (settings)
        for (const Leaderboard& entry : settings->LeaderboardList)
            if (entry.Id.Android == id) name = entry.Name;
    return name;
}

std::string GameServiceManager::GetArchievementIDbyName(const std::string& name) const {
    std::string id;
    if (settings)
        for (const Archievement& entry : settings->ArchievementList)
            if (entry.Name == name) id = entry.Id.Android;
    return id;
}

std::string GameServiceManager::GetArchievementNamebyId(const std::string& id) const {
    std::string name;
    if (settings)
        for (const Archievement& entry : settings->ArchievementList)
            if (entry.Id.Android == id) name = entry.Name;
    return name;
}

// ---- answers --------------------------------------------------------------------------------

void GameServiceManager::OnSignInSuccess() {
    engine::Log("Nobr:: Sign-In Success.");
    // With no achievements configured, the service is not asked for its list.
    if (!settings || settings->ArchievementList.empty()) return;
    Social::LoadAchievements(
        [self = engine::Ref<GameServiceManager>(this)](std::vector<platform::gameservices::Achievement> achievements) {
            if (GameServiceManager* manager = self.Get()) manager->OnLoadArchievements(achievements);
        });
}

void GameServiceManager::OnSignInFailed() { engine::Log("Nobr:: Sign-In Failed."); }

// The loaded list is only counted; nothing from it is stored.
void GameServiceManager::OnLoadArchievements(const std::vector<platform::gameservices::Achievement>& achievements) {
    engine::Log("Nobr:: Loaded Archievements(" + std::to_string(achievements.size()) + ").");
}

// Turns the identifier back into the game's name for the log; one missing from the settings leaves
// the parentheses empty.
void GameServiceManager::OnUnlockArchievementSuccess(const std::string& id) {
    engine::Log("Nobr:: UnLock Archievement(" + GetArchievementNamebyId(id) + ") Success.");
}

void GameServiceManager::OnUnlockArchievementFailed(const std::string& id) {
    engine::Log("Nobr:: UnLock Archievement(" + GetArchievementNamebyId(id) + ") Failed.");
}

void GameServiceManager::OnIncreaseArchievementSuccess(const std::string& id, double steps) {
    engine::Log("Nobr:: Increase(" + FormatSteps(steps) + ") Archievement(" + GetArchievementNamebyId(id) +
                ") Success.");
}

void GameServiceManager::OnIncreaseArchievementFailed(const std::string& id, double steps) {
    engine::Log("Nobr:: Increase(" + FormatSteps(steps) + ") Archievement(" + GetArchievementNamebyId(id) +
                ") Failed.");
}

void GameServiceManager::OnSubmitScoreSuccess(const std::string& id, std::int64_t score) {
    engine::Log("Nobr:: Submit Score(" + std::to_string(score) + ") to Leaderboard(" + GetLeaderboardNamebyId(id) +
                ") Success.");
}

void GameServiceManager::OnSubmitScoreFailed(const std::string& id, std::int64_t score) {
    engine::Log("Nobr:: Submit Score(" + std::to_string(score) + ") to Leaderboard(" + GetLeaderboardNamebyId(id) +
                ") Failed.");
}

}  // namespace Nobrin::GameService
