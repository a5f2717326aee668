// SPDX-License-Identifier: MIT
#pragma once

// Plain records to JSON and back.
//
//   struct TileInfo { int UniqueID = -1; engine::Vector3 OriginPos; int PatternIndex = 0; };
//   ENGINE_JSON_RECORD(TileInfo, UniqueID, OriginPos, PatternIndex)   // at namespace scope
//
//   std::string text = engine::ToJson(info);                 // keys in field order
//   std::optional<TileInfo> back = engine::FromJson<TileInfo>(text);
//
// Fields may be bool, any integer or enum type, float, double, std::string, another record,
// engine::Vector2 / Vector3 (written as {"x", "y"[, "z"]}) and std::vector of any of these.
// Reading is strict about what is there and lenient about what is not: a missing key keeps the
// field's default, unknown keys are ignored, and a value of the wrong type, an integer out of
// range or not integral, or text that does not parse makes the whole read give none, with one log
// line that names the field.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/json/Json.h"
#include "engine/json/JsonWriter.h"
#include "engine/json/NumberText.h"
#include "engine/log/Log.h"

namespace engine {

template <class Record, class Member>
struct JsonField {
    const char* key;
    Member Record::*member;
};

// ---- the declaration macro -------------------------------------------------------------------

#define ENGINE_JSON_PARENS ()
#define ENGINE_JSON_EXPAND(...) ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(__VA_ARGS__)))
#define ENGINE_JSON_EXPAND3(...) ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(__VA_ARGS__)))
#define ENGINE_JSON_EXPAND2(...) ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(__VA_ARGS__)))
#define ENGINE_JSON_EXPAND1(...) __VA_ARGS__
#define ENGINE_JSON_FOR_EACH(macro, Type, ...) \
    __VA_OPT__(ENGINE_JSON_EXPAND(ENGINE_JSON_FOR_EACH_STEP(macro, Type, __VA_ARGS__)))
#define ENGINE_JSON_FOR_EACH_STEP(macro, Type, field, ...) \
    macro(Type, field) __VA_OPT__(, ENGINE_JSON_FOR_EACH_AGAIN ENGINE_JSON_PARENS(macro, Type, __VA_ARGS__))
#define ENGINE_JSON_FOR_EACH_AGAIN() ENGINE_JSON_FOR_EACH_STEP
#define ENGINE_JSON_FIELD_ENTRY(Type, field) \
    ::engine::JsonField<Type, decltype(Type::field)> { #field, &Type::field }

// Declares the JSON fields of `Type`, in order. Use it at namespace scope, in the namespace of
// `Type` (the functions it defines are found by argument-dependent lookup).
#define ENGINE_JSON_RECORD(Type, ...)                                                           \
    [[maybe_unused]] inline auto EngineJsonRecordFields(const Type*) {                          \
        return std::make_tuple(ENGINE_JSON_FOR_EACH(ENGINE_JSON_FIELD_ENTRY, Type, __VA_ARGS__)); \
    }                                                                                           \
    [[maybe_unused]] inline constexpr const char* EngineJsonRecordName(const Type*) { return #Type; }

template <class T>
concept JsonRecordType = requires(const T* p) {
    EngineJsonRecordFields(p);
    { EngineJsonRecordName(p) } -> std::convertible_to<const char*>;
};

ENGINE_JSON_RECORD(Vector2, x, y)
ENGINE_JSON_RECORD(Vector3, x, y, z)

namespace json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// The name of a type as log lines show it.
template <class T>
std::string TypeName() {
    if constexpr (std::is_same_v<T, bool>) {
        return "boolean";
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        return "integer";
    } else if constexpr (std::is_floating_point_v<T>) {
        return "number";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "string";
    } else if constexpr (IsVector<T>::value) {
        return "array of " + TypeName<typename T::value_type>();
    } else {
        static_assert(JsonRecordType<T>, "not a JSON field type: declare it with ENGINE_JSON_RECORD");
        return EngineJsonRecordName(static_cast<const T*>(nullptr));
    }
}

// Where a read went wrong: the dotted path of the field ("TileInfoList[2].UniqueID") and why.
struct ReadState {
    std::string path;
    std::string problem;
};

inline bool Fail(ReadState& state, std::string problem) {
    state.problem = std::move(problem);
    return false;
}

inline std::string Got(const JsonDocument& j) { return ", got " + JsonExcerpt(j); }

template <class I>
bool ReadInteger(const JsonDocument& j, I& out, ReadState& state) {
    using Limits = std::numeric_limits<I>;
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(Limits::max())) return Fail(state, "is out of range" + Got(j));
        out = static_cast<I>(v);
        return true;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<I>) {
            if (v < 0) return Fail(state, "must not be negative" + Got(j));
            if (static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(Limits::max()))
                return Fail(state, "is out of range" + Got(j));
        } else {
            if (v < static_cast<std::int64_t>(Limits::min()) || v > static_cast<std::int64_t>(Limits::max()))
                return Fail(state, "is out of range" + Got(j));
        }
        out = static_cast<I>(v);
        return true;
    }
    if (j.is_number_float()) {
        // JSON has one number type: 3.0 is an integer, 1.5 is not, 1e30 does not fit.
        const double v = j.get<double>();
        if (!std::isfinite(v) || v != std::floor(v)) return Fail(state, "must be an integer" + Got(j));
        if (v < static_cast<double>(Limits::min()) || v >= std::ldexp(1.0, Limits::digits))
            return Fail(state, "is out of range" + Got(j));
        out = static_cast<I>(v);
        return true;
    }
    return Fail(state, "must be an integer" + Got(j));
}

template <class T>
bool Read(const JsonDocument& j, T& out, ReadState& state);

template <JsonRecordType R>
bool ReadRecord(const JsonDocument& j, R& out, ReadState& state) {
    if (!j.is_object()) return Fail(state, "must be an object" + Got(j));
    const auto fields = EngineJsonRecordFields(static_cast<const R*>(nullptr));
    return std::apply(
        [&](const auto&... field) {
            auto readField = [&](const auto& f) {
                const auto it = j.find(f.key);
                if (it == j.end()) return true;  // missing: keep the default
                const std::size_t mark = state.path.size();
                if (!state.path.empty()) state.path += '.';
                state.path += f.key;
                if (!Read(*it, out.*(f.member), state)) return false;
                state.path.resize(mark);
                return true;
            };
            return (readField(field) && ...);
        },
        fields);
}

template <class T>
bool Read(const JsonDocument& j, T& out, ReadState& state) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return Fail(state, "must be true or false" + Got(j));
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadInteger(j, raw, state)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(j, out, state);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return Fail(state, "must be a number" + Got(j));
        const double v = j.get<double>();
        if constexpr (std::is_same_v<T, float>) {
            const std::optional<float> narrowed = NarrowToFloat(v);
            if (!narrowed) return Fail(state, "is out of range" + Got(j));
            out = *narrowed;
        } else {
            if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
                return Fail(state, "is out of range" + Got(j));
            out = static_cast<T>(v);
        }
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return Fail(state, "must be a string" + Got(j));
        out = j.get_ref<const std::string&>();
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return Fail(state, "must be an array" + Got(j));
        T items;
        items.reserve(j.size());
        const std::size_t mark = state.path.size();
        for (std::size_t i = 0; i < j.size(); ++i) {
            state.path += '[' + std::to_string(i) + ']';
            typename T::value_type item{};
            if (!Read(j[i], item, state)) return false;
            items.push_back(std::move(item));
            state.path.resize(mark);
        }
        out = std::move(items);
        return true;
    } else {
        return ReadRecord(j, out, state);
    }
}

template <class T>
Json Write(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_integral_v<T>) {
        return value;
    } else if constexpr (std::is_same_v<T, float>) {
        return JsonFloat(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return nullptr;
        return static_cast<double>(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (IsVector<T>::value) {
        Json array = Json::array();
        for (const auto& item : value) array.push_back(Write(item));
        return array;
    } else {
        static_assert(JsonRecordType<T>, "not a JSON field type: declare it with ENGINE_JSON_RECORD");
        Json object = Json::object();
        const auto fields = EngineJsonRecordFields(static_cast<const T*>(nullptr));
        std::apply([&](const auto&... f) { ((object[f.key] = Write(value.*(f.member))), ...); }, fields);
        return object;
    }
}

// The same values straight to text, without a document in between (see JsonWriter.h).
template <class T>
void WriteText(const T& value, JsonWriter& w) {
    if constexpr (std::is_same_v<T, bool>) {
        w.Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        WriteText(static_cast<std::underlying_type_t<T>>(value), w);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        w.Integer(value);
    } else if constexpr (std::is_integral_v<T>) {
        w.Unsigned(value);
    } else if constexpr (std::is_same_v<T, float>) {
        w.Float(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        w.Double(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.String(value);
    } else if constexpr (IsVector<T>::value) {
        w.BeginArray();
        for (const auto& item : value) WriteText(item, w);
        w.EndArray();
    } else {
        static_assert(JsonRecordType<T>, "not a JSON field type: declare it with ENGINE_JSON_RECORD");
        w.BeginObject();
        const auto fields = EngineJsonRecordFields(static_cast<const T*>(nullptr));
        std::apply([&](const auto&... f) { ((w.Key(f.key), WriteText(value.*(f.member), w)), ...); }, fields);
        w.EndObject();
    }
}

}  // namespace json_detail

// ---- the public calls ----------------------------------------------------------------------

// A value (record, vector or plain value) as a JSON document.
template <class T>
Json ToJsonValue(const T& value) {
    return json_detail::Write(value);
}

// Compact text without whitespace, or indented by four spaces.
template <class T>
std::string ToJson(const T& value, bool pretty = false) {
    JsonWriter writer(pretty);
    json_detail::WriteText(value, writer);
    return writer.Take();
}

// Reads a parsed document; `what` names it in the log line (the type's name when empty).
template <class T>
std::optional<T> FromJsonValue(const JsonDocument& document, std::string_view what = {}) {
    json_detail::ReadState state;
    T out{};
    if (json_detail::Read(document, out, state)) return out;
    const std::string name = what.empty() ? json_detail::TypeName<T>() : std::string(what);
    if (state.path.empty()) {
        Log("JSON: cannot read " + name + ": the document " + state.problem);
    } else {
        Log("JSON: cannot read " + name + ": field '" + state.path + "' " + state.problem);
    }
    return std::nullopt;
}

template <class T>
std::optional<T> FromJson(std::string_view text, std::string_view what = {}) {
    const std::string name = what.empty() ? json_detail::TypeName<T>() : std::string(what);
    const std::optional<JsonDocument> document = ParseJson(text, name);
    if (!document) return std::nullopt;
    return FromJsonValue<T>(*document, name);
}

}  // namespace engine
