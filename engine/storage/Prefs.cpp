// SPDX-License-Identifier: MIT
#include "engine/storage/Prefs.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/json/Json.h"
#include "engine/json/NumberText.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"
#include "engine/text/LogExcerpt.h"

namespace engine {
namespace {

// Files kept aside per store; past this the newest replaces the last one kept.
constexpr int kMaxKeptAside = 20;

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

std::string AsideName(const std::string& fileName, int n) {
    return fileName + (n == 1 ? ".broken" : ".broken-" + std::to_string(n));
}

std::string Shortest(double value) {
    std::string text;
    AppendShortest(text, value);
    return text;
}

}  // namespace

Prefs::Prefs(Storage& storage, std::string fileName, std::size_t maxFileBytes)
    : storage_(storage), fileName_(std::move(fileName)), maxFileBytes_(maxFileBytes) {
    Load();
}

Prefs::~Prefs() {
    if (!unsaved_) return;
    try {
        Save();  // a failure has its log line from the storage
    } catch (...) {
        Log("Prefs: " + fileName_ + ": the last changes could not be written when the store closed");
    }
}

void Prefs::Reload() {
    values_.clear();
    unsaved_ = false;
    blocked_ = {};
    loadedText_.clear();
    loaded_ = false;
    copiedAs_.reset();
    reportedKeys_.clear();
    Load();
}

void Prefs::Load() {
    Storage::FileText file = storage_.Read(fileName_, maxFileBytes_);
    switch (file.outcome) {
        case Storage::ReadOutcome::Read:
            break;
        case Storage::ReadOutcome::Missing:  // first run: every key has its default
        case Storage::ReadOutcome::Refused:  // a bad name: every write is refused as well, with its line
            return;
        case Storage::ReadOutcome::TooLarge:
            KeepAside("it is larger than the limit of " + std::to_string(maxFileBytes_) + " bytes");
            return;
        case Storage::ReadOutcome::Unreadable:
            // Not broken: the player's values are in there. Nothing may write over them.
            blocked_ = storage_.SavingOf(fileName_);
            Log("Prefs: " + fileName_ + " could not be read: it is left as it is, the defaults are used and "
                "nothing is saved until it can be read");
            return;
    }
    std::string problem;
    const std::optional<JsonDocument> document = TryParseJson(file.text, problem);
    if (!document) {
        KeepAside(problem);
        return;
    }
    if (!document->is_object()) {
        KeepAside("it is not a JSON object");
        return;
    }
    loadedText_ = std::move(file.text);
    loaded_ = true;
    for (auto it = document->begin(); it != document->end(); ++it) {
        const JsonDocument& value = it.value();
        if (value.is_number_integer() && value.get<std::int64_t>() >= kIntMin && value.get<std::int64_t>() <= kIntMax) {
            values_.emplace(it.key(), static_cast<int>(value.get<std::int64_t>()));
        } else if (value.is_number_unsigned() && value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kIntMax)) {
            values_.emplace(it.key(), static_cast<int>(value.get<std::uint64_t>()));
        } else if (value.is_number_float()) {  // always finite: the parser refuses 1e400
            values_.emplace(it.key(), value.get<double>());
        } else if (value.is_string()) {
            values_.emplace(it.key(), value.get<std::string>());
        } else {
            values_.emplace(it.key(), Foreign{DumpJson(value)});
        }
    }
}

std::optional<std::string> Prefs::FreeAsideName() const {
    for (int n = 1; n <= kMaxKeptAside; ++n) {
        const std::string aside = AsideName(fileName_, n);
        if (!storage_.IsTaken(aside)) return aside;
    }
    // All names used: the newest takes the last, when that is a file (not a folder or the like).
    const std::string last = AsideName(fileName_, kMaxKeptAside);
    if (storage_.Exists(last) && storage_.Delete(last) && !storage_.IsTaken(last)) return last;
    return std::nullopt;
}

void Prefs::KeepAside(std::string_view why) {
    const std::optional<std::string> aside = FreeAsideName();
    if (aside && storage_.Rename(fileName_, *aside)) {
        Log("Prefs: " + fileName_ + " was kept aside as " + *aside + " because " + std::string(why) +
            "; starting from defaults");
        return;
    }
    // A file that cannot be moved out of the way would be written over by the next save.
    blocked_ = storage_.SavingOf(fileName_);
    if (blocked_.IsOn()) blocked_ = {SaveProblem::WriteFailed, fileName_, "it could not be kept aside"};
    Log("Prefs: " + fileName_ + " is ignored because " + std::string(why) +
        "; it could not be kept aside, so it is left as it is and nothing is saved; starting from defaults");
}

std::optional<double> Prefs::NumberOf(const Value& value) {
    if (const int* i = std::get_if<int>(&value)) return *i;
    if (const double* d = std::get_if<double>(&value)) return *d;
    if (const std::string* s = std::get_if<std::string>(&value)) return ParseNumber(*s);  // "12"
    return ParseNumber(std::get<Foreign>(value).json);  // an integer too large for 32 bits
}

std::string Prefs::Shown(const Value& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const double* d = std::get_if<double>(&value)) return Shortest(*d);
    if (const std::string* s = std::get_if<std::string>(&value)) return "\"" + LogExcerpt(*s) + "\"";
    return LogExcerpt(std::get<Foreign>(value).json);
}

void Prefs::ReportUnreadable(std::string_view key, const std::string& problem) const {
    if (!reportedKeys_.insert(std::string(key)).second) return;
    std::string line = "Prefs: '" + LogExcerpt(key) + "' in " + fileName_ + " " + problem;
    // The file as it was read keeps the player's value, whatever is saved later. A copy that
    // another run already made is used again.
    if (!copiedAs_ && loaded_) {
        for (int n = 1; n <= kMaxKeptAside && !copiedAs_; ++n) {
            const std::string aside = AsideName(fileName_, n);
            if (!storage_.IsTaken(aside)) {
                if (storage_.WriteAtomic(aside, loadedText_)) copiedAs_ = aside;
                break;
            }
            if (!storage_.Exists(aside)) continue;  // a folder or the like: not a copy
            const Storage::FileText kept = storage_.Read(aside, maxFileBytes_);
            if (kept.outcome == Storage::ReadOutcome::Read && kept.text == loadedText_) copiedAs_ = aside;
        }
        if (!copiedAs_) line += "; the file could not be kept aside";
    }
    if (copiedAs_) line += "; " + fileName_ + " as it was read is kept as " + *copiedAs_;
    Log(line);
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const Value& value = it->second;
    if (const int* i = std::get_if<int>(&value)) return *i;
    const std::optional<double> number = NumberOf(value);
    if (number && *number == std::floor(*number) && *number >= kIntMin && *number <= kIntMax)
        return static_cast<int>(*number);
    ReportUnreadable(key, "holds " + Shown(value) + ", which is no whole number from " + std::to_string(kIntMin) +
                              " to " + std::to_string(kIntMax) + "; it reads as " + std::to_string(defaultValue));
    return defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const Value& value = it->second;
    if (const std::optional<double> number = NumberOf(value))
        if (const std::optional<float> narrowed = NarrowToFloat(*number)) return *narrowed;
    ReportUnreadable(key, "holds " + Shown(value) + ", which is no number in the range of a float; it reads as " +
                              Shortest(static_cast<double>(defaultValue)));
    return defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
    ReportUnreadable(key, "holds " + Shown(it->second) + ", which is no string; it reads as \"" +
                              LogExcerpt(defaultValue) + "\"");
    return std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
    unsaved_ = true;
}

void Prefs::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log("Prefs: refused to store a non-finite float under '" + LogExcerpt(key) + "'");
        return;
    }
    // As the double nearest to the float's shortest text: written as that text, read back as it.
    values_.insert_or_assign(std::string(key), FloatAsShortestDouble(value));
    unsaved_ = true;
}

void Prefs::SetString(std::string_view key, std::string value) {
    values_.insert_or_assign(std::string(key), std::move(value));
    unsaved_ = true;
}

bool Prefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::DeleteKey(std::string_view key) {
    if (const auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        unsaved_ = true;
    }
}

void Prefs::DeleteAll() {
    unsaved_ = unsaved_ || !values_.empty();
    values_.clear();
}

SavingStatus Prefs::Saving() const { return blocked_.IsOn() ? storage_.SavingOf(fileName_) : blocked_; }

bool Prefs::Save() {
    if (!blocked_.IsOn()) return false;  // said when the file was read
    Json document = Json::object();
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value)) {
            document[key] = *i;
        } else if (const double* d = std::get_if<double>(&value)) {
            document[key] = *d;
        } else if (const std::string* s = std::get_if<std::string>(&value)) {
            document[key] = *s;
        } else {
            document[key] = Json::parse(std::get<Foreign>(value).json);  // our own dump: it parses
        }
    }
    // Never a file that the next start would refuse to read: indented while that fits the limit,
    // else compact, else not at all (the file on the disk stays as it was).
    std::string text = DumpJson(document, true) + "\n";
    if (text.size() > maxFileBytes_) text = DumpJson(document) + "\n";
    if (text.size() > maxFileBytes_) {
        Log("Prefs: " + fileName_ + " is not written: its " + std::to_string(text.size()) +
            " bytes would be more than the limit of " + std::to_string(maxFileBytes_) + " for reading it again");
        unsaved_ = true;
        return false;
    }
    // A write that fails leaves the changes unsaved: the next Save, or closing the store, tries again.
    unsaved_ = !storage_.WriteAtomic(fileName_, text);
    return !unsaved_;
}

}  // namespace engine
