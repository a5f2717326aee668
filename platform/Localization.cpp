// SPDX-License-Identifier: MIT
#include "platform/Localization.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/system/SystemServices.h"
#include "engine/text/LogExcerpt.h"

namespace platform {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

// Counted in bytes, and a code of exactly 16 passes. The same limit shortens a refused code in the
// log line of SetLanguage.
constexpr std::size_t kMaxCodeLength = 16;

// A language code names a resource file, so it may only hold letters, digits, '-' and '_'.
bool IsValidCode(std::string_view code) {
    // An empty code fails here, so SetLanguage has to test for it first: there it means that no
    // language is forced.
    if (code.empty() || code.size() > kMaxCodeLength) return false;
    for (char c : code) {
        // Neither '/' nor '.' is in these ranges, so a code such as "../en" cannot lead out of the
        // Localization folder.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_';
        if (!ok) return false;
    }
    return true;
}

// Process-wide: set from the command line before any world runs.
struct Settings {
    // Empty while no language is forced; ResolveLanguage then goes by the system's preferred
    // languages.
    std::string forced;
    std::map<std::string, std::string, std::less<>> tokens;
    // Kept here and not in Session, so listeners stay subscribed when another world takes over.
    // Reset leaves them in place too.
    engine::Event<> changed;
};

Settings& settings() {
    static Settings s;
    return s;
}

// What was read for one running world. A world is told apart from the one before it by its
// address, its folders and its clock (a new world at a reused address starts from frame 0).
struct Session {
    const engine::World* world = nullptr;
    std::string resourceRoot;
    std::string resourceOverlay;
    std::string dataDir;
    std::uint64_t lastFrame = 0;
    // A failed read is stored as well, so the file is not tried again, nor its problem logged
    // again, in the same world.
    std::map<std::string, std::optional<Table>, std::less<>> tables;  // none: no usable table
    std::set<std::string> reportedMissing;                            // "language/key"
    std::set<std::string> reportedFallback;                           // forced codes without a table
};

// Returns the one Session, emptied first when another world has taken over. Without a current
// world it comes back as it was last left.
Session& session() {
    static Session s;
    if (!engine::World::HasCurrent()) return s;
    const engine::World& world = engine::World::Current();
    const engine::WorldConfig& config = world.config();
    // An equal frame count still means the same world, since many calls fall within one frame. A
    // last frame of 500 followed by 0 at the same address means a new one.
    const bool same = s.world == &world && s.resourceRoot == config.resourceRoot &&
                      s.resourceOverlay == config.resourceOverlay && s.dataDir == config.dataDir &&
                      world.frameCount() >= s.lastFrame;
    if (!same) {
        s = Session{};
        s.world = &world;
        s.resourceRoot = config.resourceRoot;
        s.resourceOverlay = config.resourceOverlay;
        s.dataDir = config.dataDir;
    }
    s.lastFrame = world.frameCount();
    return s;
}

// Whether a table file exists, looked up quietly: asking the resources for a language that has
// no table would write a "not found" line for every preferred language the game lacks.
bool TableFileExists(const engine::Resources& resources, const std::string& code) {
    for (const std::string* folder : {&resources.overlay(), &resources.root()}) {
        if (folder->empty()) continue;
        // With an error code, a folder that cannot be examined counts as having no file instead of
        // throwing.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::path(*folder) / "Localization";
        if (std::filesystem::is_regular_file(base / (code + ".json"), ec)) return true;
    }
    return false;
}

// Every failure ends in nullopt, which FindTable remembers and TableCodeFor takes as a reason to
// try the next code.
std::optional<Table> ReadTable(const std::string& code) {
    if (!engine::World::HasCurrent()) return std::nullopt;
    engine::Resources& resources = engine::World::Current().resources();
    if (!TableFileExists(resources, code)) return std::nullopt;
    const std::string path = "Localization/" + code;
    const std::optional<std::string> text = resources.LoadText(path, Localization::kMaxTableBytes);
    if (!text) return std::nullopt;
    const std::optional<engine::JsonDocument> doc = engine::ParseJson(*text, "phrase table " + path);
    if (!doc) return std::nullopt;
    if (!doc->is_object()) {
        engine::Log("Localization: the phrase table " + path + " is not a JSON object; it is not used");
        return std::nullopt;
    }
    Table table;
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        // One bad entry costs only itself: {"A": "x", "B": 3} still gives a table with "A".
        if (!it.value().is_string()) {
            engine::Log("Localization: the phrase \"" + engine::LogExcerpt(it.key()) + "\" in " + path +
                        " is not a text; it is left out");
            continue;
        }
        // The hint makes inserting cheap when keys arrive in ascending order; in another order the
        // map still sorts them, only more slowly.
        table.emplace_hint(table.end(), it.key(), it.value().get<std::string>());
    }
    return table;
}

// Reads a table on its first use and answers from the session afterwards. The pointer leads into
// the session's map: adding other tables does not move it, but a change of world or Reset ends it.
const Table* FindTable(const std::string& code) {
    Session& s = session();
    auto it = s.tables.find(code);
    if (it == s.tables.end()) it = s.tables.emplace(code, ReadTable(code)).first;
    return it->second ? &*it->second : nullptr;
}

// The code of the table to use for a wanted language: the code itself, or its base language
// ("pt-BR" and "pt_BR" find "pt"); empty when neither has a table.
std::string TableCodeFor(const std::string& wanted) {
    if (!IsValidCode(wanted)) return {};
    // The exact code goes first, so a "pt-BR" table wins over "pt" when both exist.
    if (FindTable(wanted)) return wanted;
    const auto cut = wanted.find_first_of("-_");
    // Only the part before the first separator is tried: "zh-Hant-TW" falls back to "zh", not to
    // "zh-Hant". A code starting with a separator has no base.
    if (cut != std::string::npos && cut > 0) {
        const std::string base = wanted.substr(0, cut);
        if (FindTable(base)) return base;
    }
    return {};
}

// Worked out anew on every call and stored nowhere, so a change of language takes effect at once;
// the cached tables spare the repeated file reads.
std::string ResolveLanguage() {
    const std::string& forced = settings().forced;
    if (!forced.empty()) {
        if (std::string code = TableCodeFor(forced); !code.empty()) return code;
        if (session().reportedFallback.insert(forced).second)
            engine::Log("Localization: no phrase table for the language \"" + forced + "\"; using English");
        // The system's preferences are not consulted here: forcing a language without a table on a
        // German system gives "en", not "de".
        return std::string(Localization::kFallbackLanguage);
    }
    if (engine::World::HasCurrent()) {
        // The system's order decides: with tables for "de" and "pt", the list "ja", "pt-BR", "de"
        // gives "pt".
        for (const std::string& wanted : engine::World::Current().backend().system().PreferredLanguages())
            if (std::string code = TableCodeFor(wanted); !code.empty()) return code;
    }
    return std::string(Localization::kFallbackLanguage);
}

std::string ReplaceTokens(const std::string& text) {
    const auto& tokens = settings().tokens;
    if (tokens.empty() || text.find('{') == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '{') {
            // An unknown name costs only its opening brace, and the search goes on right behind
            // it. In "{A {Name}" the name "A {Name" is not found, yet "{Name}" is still replaced.
            const auto close = text.find('}', i + 1);
            if (close != std::string::npos) {
                const std::string_view name(text.data() + i + 1, close - i - 1);
                if (auto it = tokens.find(name); it != tokens.end()) {
                    out += it->second;
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace

std::string Localization::Get(std::string_view key) {
    const std::string language = ResolveLanguage();
    const Table* table = FindTable(language);
    if (table) {
        // A phrase that is present but empty returns here too, without a log line.
        if (auto it = table->find(key); it != table->end()) return ReplaceTokens(it->second);
    }
    // A language without any table also ends up here. Codes cannot contain '/', so the joined text
    // cannot stand for two different pairs.
    if (session().reportedMissing.insert(language + "/" + std::string(key)).second)
        engine::Log("Localization: no phrase \"" + engine::LogExcerpt(key) + "\" for the language \"" + language + "\"");
    return {};
}

std::string Localization::CurrentLanguage() { return ResolveLanguage(); }

void Localization::SetLanguage(std::string_view code) {
    if (!code.empty() && !IsValidCode(code)) {
        engine::Log("Localization: refused the language code \"" + engine::LogExcerpt(code, kMaxCodeLength) +
                    "\": only letters, digits, '-' and '_' are allowed");
        return;
    }
    const bool worldRuns = engine::World::HasCurrent();
    // Must be taken before the new code is stored, or there would be nothing to compare with.
    const std::string before = worldRuns ? ResolveLanguage() : std::string();
    settings().forced = std::string(code);
    // Without a world the table in use cannot be determined, so listeners are told in any case.
    // With one, going from "pt" to "pt-BR" raises nothing if both resolve to "pt".
    if (!worldRuns || ResolveLanguage() != before) settings().changed();
}

const std::string& Localization::ForcedLanguage() { return settings().forced; }

void Localization::SetToken(std::string_view name, std::string value) {
    // Replaces an earlier value of the same name. No event is raised, so texts already on screen
    // keep the old value until they are applied again.
    settings().tokens[std::string(name)] = std::move(value);
}

void Localization::ClearTokens() { settings().tokens.clear(); }

engine::Event<>& Localization::OnLanguageChanged() { return settings().changed; }

void Localization::Reset() {
    settings().forced.clear();
    settings().tokens.clear();
    session() = Session{};
}

}  // namespace platform
