#include "engine/json/Json.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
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

namespace {

// Doubles as the shortest text that reads back to the same double (std::to_chars), which
// nlohmann's own printer does not always find; written with a ".0" when they look integral, so
// they read back as floating-point numbers.
void AppendFloat(double value, std::string& out) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    const std::string_view written(text, static_cast<std::size_t>(end - text));
    out += written;
    if (written.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

template <class Number>
void AppendInteger(Number value, std::string& out) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end);
}

// Plain printable ASCII is written as it is; anything that needs escaping (quotes, control
// characters, non-ASCII, invalid UTF-8) goes through nlohmann's escaper.
void AppendString(const std::string& text, std::string& out) {
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x7f && c != '"' && c != '\\';
    });
    if (plain) {
        out += '"';
        out += text;
        out += '"';
    } else {
        out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

void AppendLeaf(const Json& value, std::string& out) {
    switch (value.type()) {
        case Json::value_t::string: AppendString(value.get_ref<const std::string&>(), out); break;
        case Json::value_t::number_integer: AppendInteger(value.get<std::int64_t>(), out); break;
        case Json::value_t::number_unsigned: AppendInteger(value.get<std::uint64_t>(), out); break;
        case Json::value_t::number_float: AppendFloat(value.get<double>(), out); break;
        case Json::value_t::boolean: out += value.get<bool>() ? "true" : "false"; break;
        case Json::value_t::null: out += "null"; break;
        default: out += value.dump(-1, ' ', false, Json::error_handler_t::replace); break;  // binary
    }
}

void Append(const Json& value, bool pretty, int level, std::string& out) {
    const auto newline = [&](int depth) {
        if (!pretty) return;
        out += '\n';
        out.append(static_cast<std::size_t>(depth) * 4, ' ');
    };
    if (value.is_object() || value.is_array()) {
        const bool object = value.is_object();
        if (value.empty()) {
            out += object ? "{}" : "[]";
            return;
        }
        out += object ? '{' : '[';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ',';
            first = false;
            newline(level + 1);
            if (object) {
                AppendString(it.key(), out);
                out += pretty ? ": " : ":";
            }
            Append(*it, pretty, level + 1, out);
        }
        newline(level);
        out += object ? '}' : ']';
    } else {
        AppendLeaf(value, out);
    }
}

}  // namespace

std::string DumpJson(const Json& value, bool pretty) {
    std::string out;
    Append(value, pretty, 0, out);
    return out;
}

Json JsonFloat(float value) {
    if (!std::isfinite(value)) return nullptr;
    // The shortest decimal text that identifies the float, stored as the double nearest to that
    // text; DumpJson prints that double as the same short text (or a shorter one that still
    // identifies it). The check guards the rare case in which rounding twice (text to double to
    // float) would land on a neighbour.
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
