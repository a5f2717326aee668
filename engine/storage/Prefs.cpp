#include "engine/storage/Prefs.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"

namespace engine {
namespace {
// Broken files kept aside per store; past this the newest replaces the last one kept.
constexpr int kMaxKeptAside = 20;
}  // namespace

Prefs::Prefs(Storage& storage, std::string fileName) : storage_(storage), fileName_(std::move(fileName)) {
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
    Load();
}

void Prefs::Load() {
    if (!storage_.Exists(fileName_)) return;  // first run: every key has its default
    const std::optional<std::string> text = storage_.ReadAll(fileName_);
    if (!text) {
        KeepAside("it cannot be read");
        return;
    }
    const int depth = JsonNestingDepth(*text);
    if (depth > kMaxJsonDepth) {
        KeepAside("it is nested too deeply");
        return;
    }
    Json document;
    try {
        document = Json::parse(*text);
    } catch (const Json::exception& e) {
        KeepAside(std::string("it does not parse as JSON (") + e.what() + ")");
        return;
    }
    if (!document.is_object()) {
        KeepAside("it is not a JSON object");
        return;
    }
    std::string skipped;
    for (const auto& [key, value] : document.items()) {
        if (value.is_number_integer() && value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
            value.get<std::int64_t>() <= std::numeric_limits<int>::max()) {
            values_[key] = static_cast<int>(value.get<std::int64_t>());
        } else if (value.is_number_unsigned() && value.get<std::uint64_t>() <= std::numeric_limits<int>::max()) {
            values_[key] = static_cast<int>(value.get<std::uint64_t>());
        } else if (value.is_number_float() &&
                   std::fabs(value.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max())) {
            values_[key] = static_cast<float>(value.get<double>());
        } else if (value.is_string()) {
            values_[key] = value.get<std::string>();
        } else {
            skipped += (skipped.empty() ? "'" : ", '") + key + "'";
        }
    }
    if (!skipped.empty())
        Log("Prefs: " + fileName_ + ": skipped values that are not an integer, float or string: " + skipped);
}

void Prefs::KeepAside(std::string_view why) {
    std::string aside = fileName_ + ".broken";
    for (int n = 2; storage_.Exists(aside) && n <= kMaxKeptAside; ++n) aside = fileName_ + ".broken-" + std::to_string(n);
    if (storage_.Exists(aside)) storage_.Delete(aside);  // all names used: the newest takes the last
    if (storage_.Rename(fileName_, aside)) {
        Log("Prefs: " + fileName_ + " was kept aside as " + aside + " because " + std::string(why) +
            "; starting from defaults");
    } else {
        Log("Prefs: " + fileName_ + " is ignored because " + std::string(why) + "; starting from defaults");
    }
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
    unsaved_ = true;
}

void Prefs::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log("Prefs: refused to store a non-finite float under '" + std::string(key) + "'");
        return;
    }
    values_.insert_or_assign(std::string(key), value);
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

bool Prefs::Save() {
    Json document = Json::object();
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value)) {
            document[key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            document[key] = JsonFloat(*f);
        } else {
            document[key] = std::get<std::string>(value);
        }
    }
    // A write that fails leaves the changes unsaved: the next Save, or closing the store, tries again.
    unsaved_ = !storage_.WriteAtomic(fileName_, DumpJson(document, true) + "\n");
    return !unsaved_;
}

}  // namespace engine
