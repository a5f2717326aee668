#include "engine/json/Json.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <system_error>

#include "engine/json/JsonWriter.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr std::size_t kExcerptLength = 48;

// Reads decimal text the way the JSON parser does (to the nearest double), then narrows.
// from_chars, unlike strtod, ignores the process locale.
bool ReadsBackAs(std::string_view text, float value, double& parsed) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    return result.ec == std::errc() && static_cast<float>(parsed) == value;
}

void Write(const Json& value, JsonWriter& w) {
    switch (value.type()) {
        case Json::value_t::object:
            w.BeginObject();
            for (auto it = value.begin(); it != value.end(); ++it) {
                w.Key(it.key());
                Write(*it, w);
            }
            w.EndObject();
            break;
        case Json::value_t::array:
            w.BeginArray();
            for (const Json& item : value) Write(item, w);
            w.EndArray();
            break;
        case Json::value_t::string: w.String(value.get_ref<const std::string&>()); break;
        case Json::value_t::number_integer: w.Integer(value.get<std::int64_t>()); break;
        case Json::value_t::number_unsigned: w.Unsigned(value.get<std::uint64_t>()); break;
        case Json::value_t::number_float: w.Double(value.get<double>()); break;
        case Json::value_t::boolean: w.Bool(value.get<bool>()); break;
        default: w.Null(); break;  // null; binary values never come from text
    }
}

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

std::optional<Json> ParseJson(std::string_view text, std::string_view what) {
    const int depth = JsonNestingDepth(text);
    if (depth > kMaxJsonDepth) {
        Log("JSON: cannot read " + std::string(what) + ": nested " + std::to_string(depth) +
            " levels deep, more than the limit of " + std::to_string(kMaxJsonDepth));
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        Log("JSON: cannot read " + std::string(what) + ": " + e.what());
        return std::nullopt;
    }
}

std::string DumpJson(const Json& value, bool pretty) {
    JsonWriter writer(pretty);
    Write(value, writer);
    return writer.Take();
}

double FloatAsShortestDouble(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    // The shortest decimal text that identifies the float, as the double nearest to that text;
    // the writer prints that double as the same short text (or a shorter one that still
    // identifies it). The check guards the rare case in which rounding twice (text to double to
    // float) would land on a neighbour.
    char text[64];
    const auto shortest = std::to_chars(text, text + sizeof text, value).ptr;
    double parsed = 0.0;
    if (ReadsBackAs(std::string_view(text, static_cast<std::size_t>(shortest - text)), value, parsed)) return parsed;
    const auto longer = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 9).ptr;
    if (ReadsBackAs(std::string_view(text, static_cast<std::size_t>(longer - text)), value, parsed)) return parsed;
    return static_cast<double>(value);  // exact: always reads back
}

Json JsonFloat(float value) {
    if (!std::isfinite(value)) return nullptr;
    return FloatAsShortestDouble(value);
}

std::string JsonExcerpt(const Json& value) {
    std::string text = DumpJson(value);
    if (text.size() > kExcerptLength) {
        text.resize(kExcerptLength);
        text += "...";
    }
    return text;
}

}  // namespace engine
