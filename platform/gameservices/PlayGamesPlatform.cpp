// SPDX-License-Identifier: MIT
#include "platform/gameservices/PlayGamesPlatform.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log/Log.h"
#include "engine/text/LogExcerpt.h"
#include "engine/text/Utf8.h"
#include "platform/gameservices/ServicesRuntime.h"
#include "platform/StandInLook.h"
#include "platform/gameservices/ServicesScreen.h"

namespace platform::gameservices {
namespace {

// Turns sign-ins, reports and loads into actions posted to ServicesRuntime, and draws the
// service's screens directly from the kept records. A request captures its arguments, waits out
// its latency, then looks the runtime up again and checks sign-in, identifier and forced failure
// before touching LocalRecords. Sign-in state, player and settings are shared through the runtime,
// so the outcome depends on their values at delivery. The screen methods skip the queue: they need
// a signed-in player at the moment of the call and build their lines from the settings and records
// together.
void DebugLog(const ServicesRuntime& runtime, const std::string& line) {
    if (runtime.debugLogEnabled) engine::Log("Play Games: " + line);
}

// The limit counts bytes, not characters: 256 bytes pass and 257 do not.
bool UsableId(const std::string& id) { return !id.empty() && id.size() <= PlayGamesPlatform::kMaxIdBytes; }

// Rounds down, so 99.9 shows as "99%" and an achievement still locked does not read as 100%.
std::string Percent(double percent) {
    return std::to_string(static_cast<int>(std::floor(std::clamp(percent, 0.0, 100.0)))) + "%";
}

// One leaderboard on the screen: its title, then its scores best first, the local player's marked.
void AddBoard(std::vector<ServicesScreen::Line>& lines, ServicesRuntime& runtime, const std::string& id) {
    lines.push_back({runtime.settings().LeaderboardTitle(id), "", true, false});
    // Ranking already sorts best first, so a line's position in this list is its rank.
    const std::vector<ScoreEntry> ranking = runtime.records().Ranking(id);
    if (ranking.empty()) {
        lines.push_back({StandInText("Services_NoScores", "No scores yet"), "", false, false});
        return;
    }
    // Equal scores do not share a rank: 900, 900 and 700 are numbered 1, 2 and 3.
    int rank = 0;
    for (const ScoreEntry& s : ranking) {
        ++rank;
        // Compared by id because two players may carry the same name.
        const bool own = s.PlayerId == runtime.playerId;
        const std::string& name = s.PlayerName.empty() ? s.PlayerId : s.PlayerName;
        lines.push_back({std::to_string(rank) + ". " +
                             engine::CutToCharacters(name, PlayGamesPlatform::kMaxShownNameCharacters),
                         std::to_string(s.Score), false, own});
    }
}

// Merges two sources without repeats, configured boards first in settings order, then boards known
// only from scores. With A, B, A configured and scores on B and C the result is A, B, C.
// Configured ids that no report could use are left out.
std::vector<std::string> AllLeaderboards(ServicesRuntime& runtime) {
    std::vector<std::string> ids;
    for (const LeaderboardInfo& l : runtime.settings().Leaderboards)
        if (UsableId(l.Id) && std::find(ids.begin(), ids.end(), l.Id) == ids.end()) ids.push_back(l.Id);
    for (const std::string& id : runtime.records().LeaderboardIds())
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    return ids;
}

// The local player's achievements: the configured ones first, then any other with progress.
std::vector<Achievement> PlayerAchievements(ServicesRuntime& runtime) {
    std::vector<Achievement> out;
    const std::vector<ProgressEntry> progress = runtime.records().Progress(runtime.playerId);
    // An achievement without a record counts as 0 percent, so configured ones are listed before
    // any progress is made.
    auto percentOf = [&](const std::string& id) {
        for (const ProgressEntry& p : progress)
            if (p.AchievementId == id) return p.Percent;
        return 0.0;
    };
    for (const AchievementInfo& a : runtime.settings().Achievements) {
        if (!UsableId(a.Id)) continue;
        const double percent = percentOf(a.Id);
        out.push_back({a.Id, percent, percent >= 100.0});
    }
    for (const ProgressEntry& p : progress) {
        // Skips what the first loop has listed. With A and B configured and progress of 40 on B
        // and 100 on C, the result is A at 0, B at 40 and C at 100, completed.
        if (std::any_of(out.begin(), out.end(), [&](const Achievement& a) { return a.id == p.AchievementId; })) continue;
        out.push_back({p.AchievementId, p.Percent, p.Percent >= 100.0});
    }
    return out;
}

// Guards the screens; a refusal leaves a trace only when debug logging is on, and the caller must
// then return without opening anything.
bool CanShow(const ServicesRuntime& runtime, const char* what) {
    if (runtime.authenticated) return true;
    DebugLog(runtime, std::string("sign in to see ") + what);
    return false;
}

}  // namespace

// One object serves the whole process. It holds no fields, so nothing of one world's sign-in
// carries over to the next through it.
PlayGamesPlatform& PlayGamesPlatform::Instance() {
    static PlayGamesPlatform platform;
    return platform;
}

// The flag belongs to the current world's runtime, so a new world starts inactive until this is
// called again. Without a world nothing is marked, yet the returned object is still valid.
PlayGamesPlatform& PlayGamesPlatform::Activate() {
    if (ServicesRuntime* runtime = ServicesRuntime::Get()) {
        runtime->playGamesActive = true;
        DebugLog(*runtime, "active as the social platform");
    }
    return Instance();
}

void PlayGamesPlatform::SetDebugLogEnabled(bool enabled) {
    if (ServicesRuntime* runtime = ServicesRuntime::Get()) runtime->debugLogEnabled = enabled;
}

// Uses Find, so the question does not create a runtime; without one, logging reads as off.
bool PlayGamesPlatform::DebugLogEnabled() {
    const ServicesRuntime* runtime = ServicesRuntime::Find();
    return runtime != nullptr && runtime->debugLogEnabled;
}

// ---- sign-in --------------------------------------------------------------------------------

void PlayGamesPlatform::Authenticate(std::function<void(bool)> callback) {
    ServicesRuntime* runtime = ServicesRuntime::Get();
    // Without a world there is no frame loop to deliver an answer, so the callback is dropped
    // uncalled. The reports and the load below do the same.
    if (runtime == nullptr) return;
    if (runtime->authenticated) {
        // Posted even though the answer is known, so that the callback does not run inside this
        // call; with no delay given it comes in a later frame.
        if (callback) runtime->Post([cb = std::move(callback)] { cb(true); });
        return;
    }
    // Queued before the in-flight check, so a second caller joins the list and one posted action
    // answers both.
    if (callback) runtime->signInWaiters.push_back(std::move(callback));
    if (runtime->authenticating) return;  // answered with the sign-in in flight
    runtime->authenticating = true;
    DebugLog(*runtime, "signing in...");
    runtime->Post(
        [] {
            // Looked up anew instead of capturing the pointer, since the world may have changed or
            // ended by the time this runs.
            ServicesRuntime* r = ServicesRuntime::Find();
            if (r == nullptr) return;
            // Cleared before the callbacks run, so a callback that calls Authenticate after a
            // failure starts a new attempt rather than waiting for one that is over.
            r->authenticating = false;
            const bool success = r->settings().SignInSucceeds;
            if (success) {
                r->authenticated = true;
                // Copied from the settings at delivery; editing the settings afterwards does not
                // change who is signed in.
                r->playerId = r->settings().PlayerId;
                r->playerName = r->settings().PlayerName;
                DebugLog(*r, "signed in as " + engine::LogExcerpt(r->playerName));
            } else {
                DebugLog(*r, "sign-in failed");
            }
            // Takes the list out first, because a callback may add a waiter for its own retry.
            // That waiter must stay for the next answer and must not disturb this loop.
            std::vector<std::function<void(bool)>> waiters = std::move(r->signInWaiters);
            r->signInWaiters.clear();
            for (auto& cb : waiters) cb(success);
        },
        runtime->settings().SignInLatency);
}

bool PlayGamesPlatform::IsAuthenticated() const {
    const ServicesRuntime* runtime = ServicesRuntime::Find();
    return runtime != nullptr && runtime->authenticated;
}

// ---- reports --------------------------------------------------------------------------------

void PlayGamesPlatform::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                    std::function<void(bool)> callback) {
    ServicesRuntime* runtime = ServicesRuntime::Get();
    if (runtime == nullptr) return;
    // All checks run at delivery, not at the call. A score reported while signed out still counts
    // if the sign-in lands first: with sign-in due at 0.5 s and the report at 0.8 s, the report
    // finds a player.
    runtime->Post(
        [score, leaderboardId, cb = std::move(callback)] {
            ServicesRuntime* r = ServicesRuntime::Find();
            if (r == nullptr) return;
            bool success = false;
            // The tests run from sign-in to identifier to forced failure, and the first that
            // applies names the reason in the log. Success stays false unless the records are
            // reached.
            if (!r->authenticated) {
                DebugLog(*r, "score " + std::to_string(score) + " not reported: no player is signed in");
            } else if (!UsableId(leaderboardId)) {
                DebugLog(*r, "score " + std::to_string(score) + " not reported: no such leaderboard");
            } else if (r->settings().ReportsFail) {
                DebugLog(*r, "score " + std::to_string(score) + " not reported: the service is unreachable");
            } else {
                // True also covers a score below the player's best, which is accepted without a
                // change; false here means the new best was not written.
                success = r->records().SubmitScore(leaderboardId, r->playerId, r->playerName, score);
                DebugLog(*r, success ? "score " + std::to_string(score) + " reported to " + leaderboardId
                                     : "score " + std::to_string(score) + " could not be kept");
            }
            if (cb) cb(success);
        },
        runtime->settings().ReportLatency);
}

void PlayGamesPlatform::ReportProgress(const std::string& achievementId, double percent,
                                       std::function<void(bool)> callback) {
    ServicesRuntime* runtime = ServicesRuntime::Get();
    if (runtime == nullptr) return;
    runtime->Post(
        [achievementId, percent, cb = std::move(callback)] {
            ServicesRuntime* r = ServicesRuntime::Find();
            if (r == nullptr) return;
            bool success = false;
            if (!r->authenticated) {
                DebugLog(*r, "progress of " + achievementId + " not reported: no player is signed in");
            } else if (!UsableId(achievementId) || !std::isfinite(percent)) {
                DebugLog(*r, "progress not reported: no such achievement or no percentage");
            } else if (r->settings().ReportsFail) {
                DebugLog(*r, "progress of " + achievementId + " not reported: the service is unreachable");
            } else {
                success = r->records().ReportProgress(achievementId, r->playerId, percent);
                DebugLog(*r, success ? "progress of " + achievementId + " reported"
                                     : "progress of " + achievementId + " could not be kept");
            }
            if (cb) cb(success);
        },
        runtime->settings().ReportLatency);
}

void PlayGamesPlatform::IncrementAchievement(const std::string& achievementId, int steps,
                                             std::function<void(bool)> callback) {
    ServicesRuntime* runtime = ServicesRuntime::Get();
    if (runtime == nullptr) return;
    runtime->Post(
        [achievementId, steps, cb = std::move(callback)] {
            ServicesRuntime* r = ServicesRuntime::Find();
            if (r == nullptr) return;
            bool success = false;
            // The step total comes from the settings; zero or less marks an achievement that
            // cannot be incremented, and this also keeps a zero divisor away from the percentage.
            const int total = r->settings().AchievementSteps(achievementId);
            if (!r->authenticated) {
                DebugLog(*r, achievementId + " not incremented: no player is signed in");
            } else if (!UsableId(achievementId) || total <= 0) {
                DebugLog(*r, achievementId + " not incremented: not an incremental achievement");
            } else if (steps <= 0) {
                DebugLog(*r, achievementId + " not incremented: steps must be at least 1");
            } else if (r->settings().ReportsFail) {
                DebugLog(*r, achievementId + " not incremented: the service is unreachable");
            } else {
                // With 4 steps kept, 3 added and a total of 10, the record becomes 7 steps and 70
                // percent.
                success = r->records().Increment(achievementId, r->playerId, steps, total);
                DebugLog(*r, success ? achievementId + " incremented by " + std::to_string(steps)
                                     : achievementId + " could not be kept");
            }
            if (cb) cb(success);
        },
        runtime->settings().ReportLatency);
}

void PlayGamesPlatform::LoadAchievements(std::function<void(std::vector<Achievement>)> callback) {
    ServicesRuntime* runtime = ServicesRuntime::Get();
    if (runtime == nullptr) return;
    runtime->Post(
        [cb = std::move(callback)] {
            ServicesRuntime* r = ServicesRuntime::Find();
            if (r == nullptr) return;
            std::vector<Achievement> achievements;
            // The callback receives no error flag: signed out or with ReportsFail set it gets an
            // empty list, the same as when there are no achievements.
            if (r->authenticated && !r->settings().ReportsFail) achievements = PlayerAchievements(*r);
            if (cb) cb(std::move(achievements));
        },
        runtime->settings().ReportLatency);
}

// ---- screens --------------------------------------------------------------------------------

void PlayGamesPlatform::ShowLeaderboardUI() {
    // Reads the records directly, so neither ReportLatency nor ReportsFail affects what the
    // screens show.
    ServicesRuntime* runtime = ServicesRuntime::Get();
    if (runtime == nullptr || !CanShow(*runtime, "the leaderboards")) return;
    std::vector<ServicesScreen::Line> lines;
    for (const std::string& id : AllLeaderboards(*runtime)) AddBoard(lines, *runtime, id);
    // Reached only when neither settings nor scores name a board; a configured board without
    // scores still adds its title and a "No scores yet" line.
    if (lines.empty()) lines.push_back({StandInText("Services_NoLeaderboards", "No leaderboards yet"), "", false, false});
    ServicesScreen::Open(StandInText("Services_Leaderboards", "Leaderboards"), lines);
}

void PlayGamesPlatform::ShowLeaderboardUI(const std::string& leaderboardId) {
    ServicesRuntime* runtime = ServicesRuntime::Get();
    if (runtime == nullptr || !CanShow(*runtime, "the leaderboard")) return;
    if (!UsableId(leaderboardId)) {
        DebugLog(*runtime, "no such leaderboard to show");
        return;
    }
    std::vector<ServicesScreen::Line> lines;
    // The id needs only a usable length, not an entry in the settings; a board without scores
    // opens with its title and the empty notice.
    AddBoard(lines, *runtime, leaderboardId);
    ServicesScreen::Open(runtime->settings().LeaderboardTitle(leaderboardId), lines);
}

void PlayGamesPlatform::ShowAchievementsUI() {
    ServicesRuntime* runtime = ServicesRuntime::Get();
    if (runtime == nullptr || !CanShow(*runtime, "the achievements")) return;
    std::vector<ServicesScreen::Line> lines;
    // Fetched separately because the Achievement list carries percentages but no step counts.
    const std::vector<ProgressEntry> progress = runtime->records().Progress(runtime->playerId);
    for (const Achievement& a : PlayerAchievements(*runtime)) {
        const int total = runtime->settings().AchievementSteps(a.id);
        std::string value = a.completed ? StandInText("Services_Unlocked", "Unlocked") : Percent(a.percentCompleted);
        // A locked incremental achievement shows its count instead of a percentage, such as
        // "7/10", or "0/10" when it has no record yet. A completed one keeps "Unlocked" whatever
        // its steps.
        if (!a.completed && total > 0) {
            std::int64_t steps = 0;
            for (const ProgressEntry& p : progress)
                if (p.AchievementId == a.id) steps = p.Steps;
            value = std::to_string(steps) + "/" + std::to_string(total);
        }
        lines.push_back({runtime->settings().AchievementTitle(a.id), value, false, a.completed});
    }
    if (lines.empty()) lines.push_back({StandInText("Services_NoAchievements", "No achievements yet"), "", false, false});
    ServicesScreen::Open(StandInText("Services_Achievements", "Achievements"), lines);
}

}  // namespace platform::gameservices
