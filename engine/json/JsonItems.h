// SPDX-License-Identifier: MIT
#pragma once

// A JSON array kept as an object whose single key "items" holds it: {"items": [ ... ]}.
// The level list and downloaded lists use this shape. A document without "items" reads as an
// empty list; anything else follows the record rules of JsonRecord.h.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonRecord.h"

namespace engine {

template <class T>
std::string ToJsonItems(const std::vector<T>& items, bool pretty = false) {
    JsonWriter writer(pretty);
    writer.BeginObject();
    writer.Key("items");
    json_detail::WriteText(items, writer);
    writer.EndObject();
    return writer.Take();
}

template <class T>
std::optional<std::vector<T>> FromJsonItems(std::string_view text, std::string_view what = {}) {
    const std::string name = what.empty() ? "items of " + json_detail::TypeName<T>() : std::string(what);
    const std::optional<JsonDocument> document = ParseJson(text, name);
    if (!document) return std::nullopt;
    if (!document->is_object()) {
        Log("JSON: cannot read " + name + ": the document must be an object with \"items\"" +
            json_detail::Got(*document));
        return std::nullopt;
    }
    const auto it = document->find("items");
    if (it == document->end()) return std::vector<T>{};
    json_detail::ReadState state;
    state.path = "items";
    std::vector<T> out;
    if (json_detail::Read(*it, out, state)) return out;
    Log("JSON: cannot read " + name + ": field '" + state.path + "' " + state.problem);
    return std::nullopt;
}

}  // namespace engine
