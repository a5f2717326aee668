// SPDX-License-Identifier: MIT
#include "platform/gameservices/LocalRecords.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/json/JsonItems.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"

namespace platform::gameservices {
namespace {

// Moves a file that does not read out of the way, so that the next write does not destroy what
// a person may still want to look at.
void KeepAside(engine::Storage& storage, std::string_view file, const std::string& why) {
    const std::string name(file);
    std::string aside = name + ".broken";
    // Takes the first free name of ".broken", ".broken-2" and so on up to ".broken-5". When all
    // five exist the loop ends on ".broken-5", which is then deleted to make way: the earlier
    // copies stay and the last one is replaced.
    for (int n = 2; storage.Exists(aside) && n <= 5; ++n) aside = name + ".broken-" + std::to_string(n);
    if (storage.Exists(aside)) storage.Delete(aside);
    if (storage.Rename(name, aside)) {
        engine::Log("Game services stand-in: " + name + " was kept aside as " + aside + " because " + why +
                    "; its records start empty");
    } else {
        engine::Log("Game services stand-in: " + name + " " + why + " and could not be kept aside; its records start empty");
    }
}

// Every failure gives an empty list, but the file fares differently: a missing or refused one is
// passed over silently, one that is too large or does not parse is moved aside, and an unreadable
// one stays where it is.
template <class T>
std::vector<T> ReadFile(engine::Storage& storage, std::string_view file) {
    engine::Storage::FileText read = storage.Read(file, LocalRecords::kMaxFileBytes);
    switch (read.outcome) {
        case engine::Storage::ReadOutcome::Read:
            break;
        case engine::Storage::ReadOutcome::Missing:
        case engine::Storage::ReadOutcome::Refused:
            return {};
        case engine::Storage::ReadOutcome::TooLarge:
            KeepAside(storage, file, "it is larger than the limit of " + std::to_string(LocalRecords::kMaxFileBytes) +
                                         " bytes");
            return {};
        case engine::Storage::ReadOutcome::Unreadable:
            // Not broken: the records are in there. The storage writes nothing over it.
            engine::Log("Game services stand-in: " + std::string(file) +
                        " could not be read: it is left as it is and its records are not shown");
            return {};
    }
    const std::optional<std::string> text = std::move(read.text);
    std::optional<std::vector<T>> items = engine::FromJsonItems<T>(*text, file);
    if (!items) {
        KeepAside(storage, file, "does not read");
        return {};
    }
    // The first kMaxRecords entries in file order are kept. The others are then only in the file,
    // and the next successful write drops them there too.
    if (items->size() > LocalRecords::kMaxRecords) {
        engine::Log("Game services stand-in: " + std::string(file) + " holds more than " +
                    std::to_string(LocalRecords::kMaxRecords) + " records; the rest are left out");
        items->resize(LocalRecords::kMaxRecords);
    }
    return std::move(*items);
}

// Makes room for one more record: the oldest record of another player goes. False when every
// record is the player's own.
template <class T>
bool MakeRoom(std::vector<T>& records, const std::string& playerId) {
    if (records.size() < LocalRecords::kMaxRecords) return true;
    // New records are appended, so the first match from the front is the one added longest ago. An
    // update does not move a record, so a recently improved one can still be the one to go.
    const auto other = std::find_if(records.begin(), records.end(), [&](const T& r) { return r.PlayerId != playerId; });
    if (other == records.end()) return false;
    records.erase(other);
    return true;
}

// The finite test comes first because std::clamp would let NaN through. Thus 130 becomes 100 and
// -5 becomes 0, but NaN and both infinities become 0.
double ClampPercent(double percent) { return std::isfinite(percent) ? std::clamp(percent, 0.0, 100.0) : 0.0; }

}  // namespace

// Entries without both identifiers are skipped, since the lookups match on that pair, and progress
// values are forced into range before other methods compare or add to them. The files are not
// rewritten here; the corrections reach them with the next write of each list.
LocalRecords::LocalRecords(engine::Storage& storage) : storage_(storage) {
    for (ScoreEntry& s : ReadFile<ScoreEntry>(storage_, kLeaderboardFile))
        if (!s.LeaderboardId.empty() && !s.PlayerId.empty()) scores_.push_back(std::move(s));
    for (ProgressEntry& p : ReadFile<ProgressEntry>(storage_, kAchievementFile)) {
        if (p.AchievementId.empty() || p.PlayerId.empty()) continue;
        p.Percent = ClampPercent(p.Percent);
        p.Steps = std::clamp<std::int64_t>(p.Steps, 0, kMaxSteps);
        progress_.push_back(std::move(p));
    }
}

// Each write replaces the whole file with the full list, so whatever is not in memory is lost from
// it.
bool LocalRecords::WriteScores() { return storage_.WriteAtomic(kLeaderboardFile, engine::ToJsonItems(scores_, true)); }

bool LocalRecords::WriteProgress() {
    return storage_.WriteAtomic(kAchievementFile, engine::ToJsonItems(progress_, true));
}

// True means the player's best is at least this score, whether or not anything was written. False
// means that there was no room or that the write failed, and the records in memory are then as
// they were before.
bool LocalRecords::SubmitScore(const std::string& leaderboardId, const std::string& playerId,
                               const std::string& playerName, std::int64_t score) {
    // Copied before MakeRoom, which may erase another player's record: putting the copy back after
    // a failed write restores that record as well.
    const std::vector<ScoreEntry> before = scores_;
    auto it = std::find_if(scores_.begin(), scores_.end(), [&](const ScoreEntry& s) {
        return s.LeaderboardId == leaderboardId && s.PlayerId == playerId;
    });
    if (it != scores_.end()) {
        // With 500 stored, another 500 changes nothing, not even the player's name, and causes no
        // write; 501 replaces both.
        if (score <= it->Score) return true;  // not a new best: kept as it was
        it->Score = score;
        it->PlayerName = playerName;
    } else {
        if (!MakeRoom(scores_, playerId)) return false;
        scores_.push_back({leaderboardId, playerId, playerName, score});
    }
    if (WriteScores()) return true;
    scores_ = before;
    return false;
}

std::optional<ScoreEntry> LocalRecords::Best(const std::string& leaderboardId, const std::string& playerId) const {
    for (const ScoreEntry& s : scores_)
        if (s.LeaderboardId == leaderboardId && s.PlayerId == playerId) return s;
    return std::nullopt;
}

std::vector<ScoreEntry> LocalRecords::Ranking(const std::string& leaderboardId) const {
    std::vector<ScoreEntry> out;
    for (const ScoreEntry& s : scores_)
        if (s.LeaderboardId == leaderboardId) out.push_back(s);
    // The stable sort leaves equal scores in stored order, so of two players tied at 500 the one
    // whose record was added first ranks higher.
    std::stable_sort(out.begin(), out.end(), [](const ScoreEntry& a, const ScoreEntry& b) { return a.Score > b.Score; });
    return out;
}

// Gives each identifier once, in the order of its first appearance in the stored scores.
std::vector<std::string> LocalRecords::LeaderboardIds() const {
    std::vector<std::string> out;
    for (const ScoreEntry& s : scores_)
        if (std::find(out.begin(), out.end(), s.LeaderboardId) == out.end()) out.push_back(s.LeaderboardId);
    return out;
}

// Progress only rises: a value equal to or below the stored one counts as success without a write.
// A first report makes a record even at 0 per cent. The step count is left to Increment.
bool LocalRecords::ReportProgress(const std::string& achievementId, const std::string& playerId, double percent) {
    const double value = ClampPercent(percent);
    const std::vector<ProgressEntry> before = progress_;
    auto it = std::find_if(progress_.begin(), progress_.end(), [&](const ProgressEntry& p) {
        return p.AchievementId == achievementId && p.PlayerId == playerId;
    });
    if (it != progress_.end()) {
        if (value <= it->Percent) return true;
        it->Percent = value;
    } else {
        if (!MakeRoom(progress_, playerId)) return false;
        progress_.push_back({achievementId, playerId, value, 0});
    }
    if (WriteProgress()) return true;
    progress_ = before;
    return false;
}

// Adds to the step count and, when the total is known, derives the percentage from it. Zero or
// negative steps are refused before anything is touched, so a call cannot take progress away.
bool LocalRecords::Increment(const std::string& achievementId, const std::string& playerId, int steps, int totalSteps) {
    if (steps <= 0) return false;
    const std::vector<ProgressEntry> before = progress_;
    auto it = std::find_if(progress_.begin(), progress_.end(), [&](const ProgressEntry& p) {
        return p.AchievementId == achievementId && p.PlayerId == playerId;
    });
    if (it == progress_.end()) {
        if (!MakeRoom(progress_, playerId)) return false;
        progress_.push_back({achievementId, playerId, 0.0, 0});
        // The iterator must be set again: it pointed at the end, and both the erase in MakeRoom
        // and push_back invalidate it.
        it = progress_.end() - 1;
    }
    if (totalSteps > 0) {
        // Steps past the total change nothing more: the achievement is unlocked.
        it->Steps = std::min<std::int64_t>(it->Steps + steps, totalSteps);
        // Taking the larger value protects a percentage set by ReportProgress: a stored 80 stays
        // 80 when the steps only reach 7 of 10.
        it->Percent = std::max(it->Percent, 100.0 * static_cast<double>(it->Steps) / totalSteps);
    } else {
        // Without a total there is nothing to work a percentage out from, so only the count grows,
        // up to kMaxSteps.
        it->Steps = std::min<std::int64_t>(it->Steps + steps, kMaxSteps);
    }
    if (WriteProgress()) return true;
    progress_ = before;
    return false;
}

// Returns copies in stored order, including records that have counted steps but still stand at 0
// per cent.
std::vector<ProgressEntry> LocalRecords::Progress(const std::string& playerId) const {
    std::vector<ProgressEntry> out;
    for (const ProgressEntry& p : progress_)
        if (p.PlayerId == playerId) out.push_back(p);
    return out;
}

}  // namespace platform::gameservices
