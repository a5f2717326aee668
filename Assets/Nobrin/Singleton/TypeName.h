// SPDX-License-Identifier: MIT
#pragma once

// The unqualified name of a class, as written in its declaration ("AudioManager" for
// Game::AudioManager), known at compile time. Single-instance objects are named after it.

#include <string>
#include <string_view>

namespace Nobrin::Singleton {

namespace detail {
template <class T>
constexpr std::string_view RawTypeName() {
    // GCC and Clang spell the template argument inside the function's pretty name:
    //   "... RawTypeName() [with T = Game::AudioManager; ...]"  /  "... [T = Game::AudioManager]"
    std::string_view pretty = __PRETTY_FUNCTION__;
    const auto start = pretty.find("T = ") + 4;
    auto end = pretty.find_first_of(";]", start);
    return pretty.substr(start, end - start);
}
}  // namespace detail

template <class T>
std::string TypeName() {
    std::string_view full = detail::RawTypeName<T>();
    if (const auto angle = full.find('<'); angle != std::string_view::npos) full = full.substr(0, angle);
    if (const auto colons = full.rfind("::"); colons != std::string_view::npos) full = full.substr(colons + 2);
    return std::string(full);
}

}  // namespace Nobrin::Singleton
