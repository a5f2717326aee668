// SPDX-License-Identifier: MIT
#pragma once

// The engine's JSON document types and the few safe entry points that every reader of outside
// data goes through: parsing with errors caught and a nesting limit, dumping that never throws, and
// floats written as the shortest text that reads back to the same float.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Documents built to be written: objects keep their keys in insertion order, so records are
// written in field order. Finding a key walks them all, so this is never the type a reader parses.
using Json = nlohmann::ordered_json;

// Documents read from text: objects keep their keys sorted, so that reading an object of n keys
// takes n log n steps and finding one key log n (an insertion-ordered object compares each new
// key with all the keys before it: a file of many keys would take minutes). A key given twice
// keeps its last value. Converts to Json (the order is then the sorted one).
using JsonDocument = nlohmann::json;

// Documents nested deeper than this are refused before anything copies, walks or dumps them.
inline constexpr int kMaxJsonDepth = 32;

// Parses `text`; on failure (syntax, too deep) writes one log line naming `what` and gives none.
std::optional<JsonDocument> ParseJson(std::string_view text, std::string_view what);

// The same without the log line: on failure `problem` says why, for the caller's own line
// ("it does not parse as JSON (syntax error ... at line 3, column 7)", "it is nested 40 levels deep").
std::optional<JsonDocument> TryParseJson(std::string_view text, std::string& problem);

// Deepest nesting of arrays and objects in `text` (strings are skipped, so brackets inside them do
// not count). A cheap scan done before parsing.
int JsonNestingDepth(std::string_view text);

// Compact (pretty = false) or indented by four spaces. Floating-point numbers are written as the
// shortest text that reads back to the same value. Invalid UTF-8 in strings is replaced instead of
// throwing.
std::string DumpJson(const Json& value, bool pretty = false);
std::string DumpJson(const JsonDocument& value, bool pretty = false);

// A float as a JSON number whose text is the shortest that reads back to the same float
// (0.1f is written as 0.1, not 0.100000001490116). Non-finite values have no JSON form: null.
Json JsonFloat(float value);
// The double that a float is stored as for that: the nearest double to its shortest text.
double FloatAsShortestDouble(float value);

// Short text of a value for log lines: its first few dozen characters as compact JSON, escaped
// as LogExcerpt escapes (a huge value is not written out in full first).
std::string JsonExcerpt(const Json& value);
std::string JsonExcerpt(const JsonDocument& value);

}  // namespace engine
