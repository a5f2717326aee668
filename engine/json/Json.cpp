// SPDX-License-Identifier: MIT
#include "engine/json/Json.h"

#include <cstdint>
#include <cmath>

#include "engine/json/JsonWriter.h"
#include "engine/json/NumberText.h"
#include "engine/log/Log.h"
#include "engine/text/LogExcerpt.h"

namespace engine {
namespace {

// Writes `value`; once the text is longer than `limit`, stops (the text is then cut, for excerpts).
template <class Document>
void Write(const Document& value, JsonWriter& w, std::size_t limit) {
    if (w.size() > limit) return;
    switch (value.type()) {
        case Document::value_t::object:
            w.BeginObject();
            for (auto it = value.begin(); it != value.end() && w.size() <= limit; ++it) {
                w.Key(it.key());
                Write(*it, w, limit);
            }
            w.EndObject();
            break;
        case Document::value_t::array:
            w.BeginArray();
            for (auto it = value.begin(); it != value.end() && w.size() <= limit; ++it) Write(*it, w, limit);
            w.EndArray();
            break;
        case Document::value_t::string: w.String(value.template get_ref<const std::string&>()); break;
        case Document::value_t::number_integer: w.Integer(value.template get<std::int64_t>()); break;
        case Document::value_t::number_unsigned: w.Unsigned(value.template get<std::uint64_t>()); break;
        case Document::value_t::number_float: w.Double(value.template get<double>()); break;
        case Document::value_t::boolean: w.Bool(value.template get<bool>()); break;
        default: w.Null(); break;  // null; binary values never come from text
    }
}

constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

template <class Document>
std::string Dump(const Document& value, bool pretty) {
    JsonWriter writer(pretty);
    Write(value, writer, kNoLimit);
    return writer.Take();
}

template <class Document>
std::string Excerpt(const Document& value) {
    JsonWriter writer(false);
    // Escaped characters take a few bytes each: write a little more than the excerpt shows.
    Write(value, writer, 4 * kLogExcerptCharacters);
    return LogExcerpt(writer.Take());
}

// What the parser's messages may show of the text they quote (a whole token, however long).
constexpr std::size_t kParseMessageCharacters = 200;

}  // namespace

int JsonNestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                ++depth;
                if (depth > deepest) deepest = depth;
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

std::optional<JsonDocument> TryParseJson(std::string_view text, std::string& problem) {
    const int depth = JsonNestingDepth(text);
    if (depth > kMaxJsonDepth) {
        problem = "it is nested " + std::to_string(depth) + " levels deep, more than the limit of " +
                  std::to_string(kMaxJsonDepth);
        return std::nullopt;
    }
    try {
        return JsonDocument::parse(text.begin(), text.end());
    } catch (const JsonDocument::exception& e) {
        problem = "it does not parse as JSON (" + LogExcerpt(e.what(), kParseMessageCharacters) + ")";
        return std::nullopt;
    }
}

std::optional<JsonDocument> ParseJson(std::string_view text, std::string_view what) {
    std::string problem;
    std::optional<JsonDocument> document = TryParseJson(text, problem);
    if (!document) Log("JSON: cannot read " + std::string(what) + ": " + problem);
    return document;
}

std::string DumpJson(const Json& value, bool pretty) { return Dump(value, pretty); }
std::string DumpJson(const JsonDocument& value, bool pretty) { return Dump(value, pretty); }

double FloatAsShortestDouble(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    // The shortest text of the float, read back as the JSON parser reads it: to the nearest
    // double (which narrows to the float again: the text is chosen so). The writer prints that
    // double as the same short text.
    char text[kNumberTextCapacity];
    const char* end = WriteShortest(text, value);
    return ParseNumber(std::string_view(text, static_cast<std::size_t>(end - text))).value_or(static_cast<double>(value));
}

Json JsonFloat(float value) {
    if (!std::isfinite(value)) return nullptr;
    return FloatAsShortestDouble(value);
}

std::string JsonExcerpt(const Json& value) { return Excerpt(value); }
std::string JsonExcerpt(const JsonDocument& value) { return Excerpt(value); }

}  // namespace engine
