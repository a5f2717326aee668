// SPDX-License-Identifier: MIT
// The header check of pictures from the network (the banner's game pictures): the PNG signature
// and header, with the size held to the banner's limit, and the fitted size the picture is then
// decoded at. Whatever it lets through has a size within the limit.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/render/SourceProbe.h"

namespace {

constexpr int kMaxSide = 1024;  // the banner's default limit

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "==fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::SourceProbe::Result probe = engine::SourceProbe::Png(data, size, kMaxSide);
    if (!probe.ok) {
        Require(!probe.error.empty(), "a refused picture has no reason for the log line");
        return 0;
    }
    Require(probe.png && probe.width >= 1 && probe.width <= kMaxSide && probe.height >= 1 && probe.height <= kMaxSide,
            "a picture outside the size limit was let through");
    int w = 0;
    int h = 0;
    engine::SourceProbe::FitInside(probe.width, probe.height, 64, 64, w, h);
    Require(w >= 1 && w <= 64 && h >= 1 && h <= 64, "the fitted size is outside the box");
    return 0;
}
