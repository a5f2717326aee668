// SPDX-License-Identifier: MIT
#include "platform/gameservices/Social.h"

#include <utility>

#include "engine/log/Log.h"
#include "platform/gameservices/PlayGamesPlatform.h"
#include "platform/gameservices/ServicesRuntime.h"

namespace platform::gameservices {
namespace {

// Without an active platform a request still answers, later, as a failure.
template <class Callback, class... Args>
void AnswerLater(Callback callback, const char* what, Args... args) {
    // Passes social requests to Play Games while it is active and otherwise lets them fail in an
    // orderly way. Each request asks Active() afresh, so a change of the runtime's flag counts
    // from the next call. With no platform, requests that carry a callback go through AnswerLater,
    // and the two screen requests only log.
    ServicesRuntime* runtime = ServicesRuntime::Get();
    // With no runtime there is no queue to post to: the callback is dropped and nothing is logged.
    if (runtime == nullptr) return;
    engine::Log(std::string("Social: no social platform is active; ") + what + " fails");
    // The callback and its arguments are stored in the posted closure, so they outlive this call.
    // An empty callback posts nothing.
    if (callback) runtime->Post([cb = std::move(callback), args...] { cb(args...); });
}

}  // namespace

const LocalUser& Social::localUser() {
    // Built on the first call; later calls return the same object.
    static const LocalUser user;
    return user;
}

PlayGamesPlatform* Social::Active() {
    ServicesRuntime* runtime = ServicesRuntime::Find();
    // The flag lives on the runtime, so no runtime also means no active platform.
    return runtime != nullptr && runtime->playGamesActive ? &PlayGamesPlatform::Instance() : nullptr;
}

void Social::ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> callback) {
    if (PlayGamesPlatform* platform = Active()) {
        platform->ReportScore(score, leaderboardId, std::move(callback));
        // The callback has been moved away by now; falling through would hand an empty one to
        // AnswerLater.
        return;
    }
    AnswerLater(std::move(callback), "the score report", false);
}

void Social::ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> callback) {
    if (PlayGamesPlatform* platform = Active()) {
        platform->ReportProgress(achievementId, percent, std::move(callback));
        return;
    }
    AnswerLater(std::move(callback), "the progress report", false);
}

void Social::LoadAchievements(std::function<void(std::vector<Achievement>)> callback) {
    if (PlayGamesPlatform* platform = Active()) {
        platform->LoadAchievements(std::move(callback));
        return;
    }
    // The failure arrives as an empty list, which a caller cannot tell from a player without
    // achievements.
    AnswerLater(std::move(callback), "loading achievements", std::vector<Achievement>{});
}

void Social::ShowLeaderboardUI() {
    if (PlayGamesPlatform* platform = Active()) {
        platform->ShowLeaderboardUI();
        return;
    }
    engine::Log("Social: no social platform is active; no leaderboard to show");
}

void Social::ShowAchievementsUI() {
    if (PlayGamesPlatform* platform = Active()) {
        platform->ShowAchievementsUI();
        return;
    }
    engine::Log("Social: no social platform is active; no achievements to show");
}

}  // namespace platform::gameservices
