#include "engine/json/Json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr std::size_t kExcerptLength = 48;

// Reads decimal text the way the JSON parser does (to the nearest double), then narrows.
bool ReadsBackAs(const char* text, float value, double& parsed) {
    parsed = std::strtod(text, nullptr);
    return static_cast<float>(parsed) == value;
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
    return value.dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

Json JsonFloat(float value) {
    if (!std::isfinite(value)) return nullptr;
    // The shortest decimal text that identifies the float. Stored as the double nearest to that
    // text, which the writer prints back as the same short text. The check guards the rare case in
    // which rounding twice (text to double to float) would land on a neighbour.
    char text[64];
    const auto shortest = std::to_chars(text, text + sizeof text - 1, value);
    *shortest.ptr = '\0';
    double parsed = 0.0;
    if (ReadsBackAs(text, value, parsed)) return parsed;
    const auto longer = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::general, 9);
    *longer.ptr = '\0';
    if (ReadsBackAs(text, value, parsed)) return parsed;
    return static_cast<double>(value);  // exact: always reads back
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
