#pragma once

// The engine's JSON document type and the few safe entry points that every reader of outside data
// goes through: parsing with errors caught and a nesting limit, dumping that never throws, and
// floats written as the shortest text that reads back to the same float.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Objects keep their keys in insertion order, so records are written in field order.
using Json = nlohmann::ordered_json;

// Documents nested deeper than this are refused before anything copies, walks or dumps them.
inline constexpr int kMaxJsonDepth = 32;

// Parses `text`; on failure (syntax, too deep) writes one log line naming `what` and gives none.
std::optional<Json> ParseJson(std::string_view text, std::string_view what);

// Deepest nesting of arrays and objects in `text` (strings are skipped, so brackets inside them do
// not count). A cheap scan done before parsing.
int JsonNestingDepth(std::string_view text);

// Compact (pretty = false) or indented by four spaces. Floating-point numbers are written as the
// shortest text that reads back to the same value. Invalid UTF-8 in strings is replaced instead of
// throwing.
std::string DumpJson(const Json& value, bool pretty = false);

// A float as a JSON number whose text is the shortest that reads back to the same float
// (0.1f is written as 0.1, not 0.100000001490116). Non-finite values have no JSON form: null.
Json JsonFloat(float value);
// The double that a float is stored as for that: the nearest double to its shortest text.
double FloatAsShortestDouble(float value);

// Short text of a value for log lines (cut after a few dozen characters).
std::string JsonExcerpt(const Json& value);

}  // namespace engine
