// SPDX-License-Identifier: MIT
#pragma once

// Writes JSON text as it goes, without building a document first: the fast path for records
// (a snapshot is written after every move). Compact, or indented by four spaces as nlohmann
// indents. Floating-point numbers are written as the shortest text that reads back to the same
// value; strings are escaped, invalid UTF-8 replaced.
//
//   JsonWriter w(false);
//   w.BeginObject(); w.Key("Level"); w.Integer(3); w.EndObject();
//   std::string text = w.Take();   // {"Level":3}

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonWriter {
public:
    explicit JsonWriter(bool pretty = false) : pretty_(pretty) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view key);  // inside an object, before each value

    void Null();
    void Bool(bool value);
    void Integer(std::int64_t value);
    void Unsigned(std::uint64_t value);
    void Float(float value);     // shortest text for the float; null when not finite
    void Double(double value);   // shortest text for the double; null when not finite
    void String(std::string_view value);

    std::size_t size() const { return out_.size(); }  // of the text so far
    std::string Take() { return std::move(out_); }

private:
    void BeforeValue();
    void Newline(std::size_t depth);
    void AppendQuoted(std::string_view text);

    bool pretty_;
    std::string out_;
    std::vector<bool> empty_;  // per open container: nothing written into it yet
    bool afterKey_ = false;
};

}  // namespace engine
