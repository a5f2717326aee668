// SPDX-License-Identifier: MIT
#pragma once

// JSON arrays kept as an object whose single key "items" holds the array ({"items": [...]}),
// for element types declared with ENGINE_JSON_RECORD (or plain values).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonItems.h"

namespace Nobrin::DB {

class JSONHelper {
public:
    JSONHelper() = delete;

    // The "items" of the document; none (with a log line naming `what`) when the text does not
    // parse or an element does not fit T. A document without "items" gives an empty list.
    template <class T>
    static std::optional<std::vector<T>> FromJson(std::string_view json, std::string_view what = {}) {
        return engine::FromJsonItems<T>(json, what);
    }

    // The array wrapped as {"items": [...]}: compact, or indented when prettyPrint.
    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        return engine::ToJsonItems(array, prettyPrint);
    }
};

}  // namespace Nobrin::DB
