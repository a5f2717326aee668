// SPDX-License-Identifier: MIT
// Which of SDL's renderers draws: OpenGL on a GPU, the software renderer where OpenGL would be a
// CPU rasteriser, and what LUMIQ_RENDERER says above all; the log line says why.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/backends/sdl/SdlRendererChoice.h"

namespace engine {
namespace {

// Runs a table of hand-built machine facts through ChooseRenderer and checks, for each, whether
// the software renderer is picked and what the reason text says. The facts are built first, so
// that a case can pit one fact against another that points the other way. Some of the same facts
// then go to NeedsOpenGlAnswer, which tells whether the choice still depends on the probe's
// result.
TEST(RendererChoice, OpenGlOnlyWhereItRunsOnAGpu) {
    struct Case {
        const char* what;
        RendererFacts facts;
        bool software;
        const char* says;
    };
    const auto gl = [](const char* renderer) {
        RendererFacts f;
        f.directRendering = true;
        f.glRenderer = renderer;
        return f;
    };
    RendererFacts offscreen;
    offscreen.offscreen = true;
    RendererFacts noDri;
    noDri.directRendering = false;
    // The renderer string names a GPU, so the expected software choice can come only from
    // forcedSoftwareGl.
    RendererFacts forced = gl("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)");
    forced.forcedSoftwareGl = "LIBGL_ALWAYS_SOFTWARE";
    // Starts from noDri, which by itself gives software, so an OpenGL result shows that the
    // request outranks missing direct rendering.
    RendererFacts askedGl = noDri;
    askedGl.requested = "gl";
    RendererFacts askedSoftware = gl("Mesa Intel(R) UHD Graphics 620 (KBL GT2)");
    askedSoftware.requested = "software";
    RendererFacts silent;
    silent.directRendering = true;  // the probe did not answer
    // An unknown value must not decide anything: the GPU string still leads to OpenGL, and the
    // reason names the bad value.
    RendererFacts typo = gl("Mesa Intel(R) UHD Graphics 620 (KBL GT2)");
    typo.requested = "vulkan";

    const std::vector<Case> cases = {
        {"a GPU", gl("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"), false, "OpenGL renderer on Mesa Intel"},
        {"llvmpipe", gl("llvmpipe (LLVM 15.0.6, 256 bits)"), true, "llvmpipe (LLVM 15.0.6, 256 bits), a CPU rasteriser"},
        {"softpipe", gl("softpipe"), true, "a CPU rasteriser"},
        {"classic swrast", gl("Software Rasterizer"), true, "a CPU rasteriser"},
        {"no context", gl(""), true, "no OpenGL context could be made"},
        {"no answer", silent, true, "did not answer"},
        {"X server without DRI", noDri, true, "no direct rendering"},
        {"no display", offscreen, true, "no display"},
        {"Mesa told to use the CPU", forced, true, "LIBGL_ALWAYS_SOFTWARE"},
        {"LUMIQ_RENDERER=gl", askedGl, false, "as LUMIQ_RENDERER asks"},
        {"LUMIQ_RENDERER=software", askedSoftware, true, "as LUMIQ_RENDERER asks"},
        {"LUMIQ_RENDERER misspelt", typo, false, "LUMIQ_RENDERER=vulkan is neither gl nor software"},
    };
    for (const Case& c : cases) {
        const RendererChoice choice = ChooseRenderer(c.facts);
        EXPECT_EQ(choice.software, c.software) << c.what;
        // With a start position of 0, rfind can match only at index 0, which makes this a prefix
        // test.
        EXPECT_EQ(choice.why.rfind("Graphics: ", 0), 0u) << c.what;
        EXPECT_NE(choice.why.find(c.says), std::string::npos) << c.what << ": " << choice.why;
    }
    // Only an unsettled choice waits for the OpenGL probe.
    EXPECT_TRUE(NeedsOpenGlAnswer(silent));
    for (const RendererFacts& settled : {offscreen, noDri, forced, askedGl, askedSoftware})
        EXPECT_FALSE(NeedsOpenGlAnswer(settled));
}

}  // namespace
}  // namespace engine
