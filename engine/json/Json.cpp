#include "engine/json/Json.h"

#include <cstdint>
#include <cmath>

#include "engine/json/JsonWriter.h"
#include "engine/json/NumberText.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr std::size_t kExcerptLength = 48;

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

std::string JsonExcerpt(const Json& value) {
    std::string text = DumpJson(value);
    if (text.size() > kExcerptLength) {
        text.resize(kExcerptLength);
        text += "...";
    }
    return text;
}

}  // namespace engine
