// SPDX-License-Identifier: MIT
#pragma once

// The window as the player left it: its size in window points (while it was an ordinary window)
// and whether it was fullscreen. Kept in the data folder as a small JSON file of its own,
// "window.json", written atomically when the game ends and read before the window opens.
//
// A file that does not parse, has fields of the wrong type or a size out of range is ignored with
// one log line: the window opens at its default size, and the next run writes a good file. A size
// the screens of this machine cannot show (a file from another machine, or a hand edit) is fitted
// to the largest display when the window opens (FitTo).

#include <cstddef>
#include <optional>

#include "engine/json/JsonRecord.h"

namespace engine {

class Storage;

struct WindowState {
    static constexpr const char* kFileName = "window.json";
    // Sizes outside this range are a broken file, not a window anyone had.
    static constexpr int kMinSize = 64;
    static constexpr int kMaxSize = 16384;
    // The file holds three small fields; anything larger is not one the game wrote.
    static constexpr std::size_t kMaxFileBytes = 4u << 10;

    int width = 540;
    int height = 960;
    bool fullscreen = false;

    bool IsValid() const;

    // This size made to fit within `maxWidth` x `maxHeight` points (the largest display), keeping
    // its shape; never under kMinSize either way. Unchanged when it already fits.
    WindowState FitTo(int maxWidth, int maxHeight) const;

    // The remembered state, or none: no file yet (silently), or a broken one (one log line).
    static std::optional<WindowState> Load(const Storage& storage);
    // False (with the storage's log line) when the file could not be written.
    bool Save(Storage& storage) const;
};

ENGINE_JSON_RECORD(WindowState, width, height, fullscreen)

}  // namespace engine
