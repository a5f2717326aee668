// SPDX-License-Identifier: MIT
#pragma once

// A record of when frames were presented, for measuring a real run from outside (the benchmark's
// present intervals and its start-to-first-picture time). Off unless LUMIQ_FRAME_LOG names a
// file; then every presented frame, and the moment the window appeared, is kept in memory with
// the monotonic clock's time and written to that file when the program ends:
//
//   <microseconds of CLOCK_MONOTONIC> present <frame number> <share> [scene]
//        a frame was presented; <share>: the part of the output it drew again (1 for the whole),
//        "scene": it loaded a scene
//   <microseconds> shown                          the window is on screen

#include <cstdint>
#include <string>

namespace engine {

class FrameLog {
public:
    static bool enabled();
    static void Present(std::uint64_t frame, double drawnShare, bool loadedScene);
    static void Shown();
};

}  // namespace engine
