// SPDX-License-Identifier: MIT
#pragma once

// The localization package: phrase key -> text of the player's language.
//
// One phrase table per language, the text resource "Localization/<code>" (Localization/en.json:
// a JSON object of key -> text). The language is the first of the system's preferred languages
// that has a table ("pt-BR" finds "pt"), unless one is forced with SetLanguage (the --lang
// option); a language without a table falls back to English.
//
// Get turns a key into text. The package's own tokens, written "{Name}" in a text and given with
// SetToken, are replaced; anything else, such as the "[0]" markers the game fills in itself, is
// left as it stands. A key missing from the current table gives an empty text and one log line
// per key and language.
//
// Tables are read once per running world; the forced language and the tokens belong to the
// process (the command line sets them before the first world runs).

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace platform {

class Localization {
public:
    Localization() = delete;

    // The table used when no preferred or forced language has one.
    static constexpr std::string_view kFallbackLanguage = "en";

    // A phrase table larger than this is refused (one log line naming it) and the language falls
    // back to English: the largest shipped table is under 7 KiB, and one in a language of wider
    // characters would be a few times that.
    static constexpr std::size_t kMaxTableBytes = 32u << 10;

    // The text of `key` in the current language, tokens replaced; empty when the key is missing.
    static std::string Get(std::string_view key);
    // The code of the table in use ("en", "de", "pt", ...).
    static std::string CurrentLanguage();

    // Forces a language (letters, digits, '-' and '_' only; anything else is refused with a log
    // line). An empty code goes back to the system's preferred languages. Raises
    // OnLanguageChanged when the table in use changes.
    static void SetLanguage(std::string_view code);
    static const std::string& ForcedLanguage();

    // "{name}" in a text is replaced by `value` (one pass: a value is never searched for tokens).
    static void SetToken(std::string_view name, std::string value);
    static void ClearTokens();

    // Raised after the language in use changed.
    static engine::Event<>& OnLanguageChanged();

    // Forgets the forced language, the tokens, the tables read and the keys already reported.
    static void Reset();
};

}  // namespace platform
