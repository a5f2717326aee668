// SPDX-License-Identifier: MIT
#include "engine/json/JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/json/Json.h"
#include "engine/json/NumberText.h"

namespace engine {
namespace {

// Builds JSON text by appending to one string, with a stack of flags, one per open container,
// deciding where commas and line breaks go. Keys and values first pass through BeforeValue, which
// updates that stack, then append their own text. The caller must match each Begin with its End
// and write a key before each object member's value.
template <class Integer>
void AppendInteger(Integer value, std::string& out) {
    // A 64-bit integer takes at most 20 characters, sign included, so the conversion cannot run
    // out of room.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end);
}

// An integral value keeps a ".0", so that it reads back as a floating-point number.
template <class Float>
void AppendFloatingPoint(Float value, std::string& out) {
    // The search starts here because earlier text may already hold a '.' or an 'e'. 3 becomes
    // "3.0", while 1e+30 stays as it is.
    const std::size_t start = out.size();
    AppendShortest(out, value);
    if (out.find_first_of(".eE", start) == std::string::npos) out += ".0";
}

}  // namespace

void JsonWriter::Newline(std::size_t depth) {
    if (!pretty_) return;
    out_ += '\n';
    out_.append(depth * 4, ' ');
}

void JsonWriter::BeforeValue() {
    if (afterKey_) {  // the key already placed the comma and the indentation
        afterKey_ = false;
        return;
    }
    if (empty_.empty()) return;  // the top-level value
    if (!empty_.back()) out_ += ',';
    // In [1,2] the 1 finds true and gets no comma; the 2 finds false and gets one.
    empty_.back() = false;
    Newline(empty_.size());
}

void JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    empty_.push_back(true);
}

void JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    empty_.push_back(true);
}

void JsonWriter::EndObject() {
    // Needs an open container. The flag is read before the pop, and the depth after it, so the
    // brace lines up with the line that opened the object; an empty object stays "{}".
    const bool wasEmpty = empty_.back();
    empty_.pop_back();
    if (!wasEmpty) Newline(empty_.size());
    out_ += '}';
}

void JsonWriter::EndArray() {
    const bool wasEmpty = empty_.back();
    empty_.pop_back();
    if (!wasEmpty) Newline(empty_.size());
    out_ += ']';
}

void JsonWriter::Key(std::string_view key) {
    BeforeValue();
    AppendQuoted(key);
    out_ += pretty_ ? ": " : ":";
    afterKey_ = true;
}

void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::Integer(std::int64_t value) {
    BeforeValue();
    AppendInteger(value, out_);
}

void JsonWriter::Unsigned(std::uint64_t value) {
    BeforeValue();
    AppendInteger(value, out_);
}

void JsonWriter::Float(float value) {
    // Tested before BeforeValue because Null calls it too: after a key, a second call would put a
    // comma between key and value.
    if (!std::isfinite(value)) return Null();
    BeforeValue();
    AppendFloatingPoint(value, out_);
}

void JsonWriter::Double(double value) {
    if (!std::isfinite(value)) return Null();
    BeforeValue();
    AppendFloatingPoint(value, out_);
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendQuoted(value);
}

void JsonWriter::AppendQuoted(std::string_view value) {
    // Plain printable ASCII goes out as it is; anything that needs escaping (quotes, control
    // characters, non-ASCII, invalid UTF-8) goes through nlohmann's escaper.
    const bool plain = std::all_of(value.begin(), value.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x7f && c != '"' && c != '\\';
    });
    if (plain) {
        out_ += '"';
        out_ += value;
        out_ += '"';
    } else {
        // dump adds the quotes itself. The false keeps valid UTF-8 unescaped, and replace
        // substitutes invalid bytes instead of throwing.
        out_ += Json(std::string(value)).dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

}  // namespace engine
