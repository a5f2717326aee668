// SPDX-License-Identifier: MIT
#pragma once

// Which of SDL's renderers draws the game. OpenGL where it runs on a GPU; SDL's own software
// renderer where the only OpenGL is a CPU rasteriser (Mesa's llvmpipe, softpipe or swrast: Xvfb,
// virtual machines, a laptop without its GPU driver). Such an OpenGL costs more CPU than SDL's
// blitter and loads LLVM with its threads and some 90 MB for nothing. LUMIQ_RENDERER=gl or
// LUMIQ_RENDERER=software decides instead. One log line says which and why.
//
// Which OpenGL a machine has is only known by making a context, and that loads the driver into
// the process for good. So a child process makes the context and names the renderer; it is
// started before SDL's video (it must not share the parent's display connection) and read once
// the window exists. On an X server without direct rendering (DRI) OpenGL is a CPU rasteriser
// whatever the machine has, and the child is not waited for.

#include <optional>
#include <string>

namespace engine {

struct RendererFacts {
    std::string requested;            // LUMIQ_RENDERER as set ("" when not)
    bool offscreen = false;           // no display: SDL's offscreen video driver
    std::string forcedSoftwareGl;     // the environment variable that forces Mesa onto the CPU
    std::optional<bool> directRendering;  // the X server offers DRI (unknown off X11)
    std::optional<std::string> glRenderer;  // GL_RENDERER; empty: no OpenGL context could be made
};

struct RendererChoice {
    bool software = true;
    std::string why;  // the log line ("Graphics: ...")
};

// The decision from what is known (no SDL involved; the probe and the environment give the facts).
RendererChoice ChooseRenderer(const RendererFacts& facts);
// Whether the decision waits for what OpenGL says (nothing else settles it).
bool NeedsOpenGlAnswer(const RendererFacts& facts);

// Whether an OpenGL renderer string names one of Mesa's CPU rasterisers.
bool IsCpuRasteriser(const std::string& glRenderer);

// The facts the environment gives: LUMIQ_RENDERER and Mesa's own switches.
RendererFacts RendererFactsFromEnvironment();

// Whether the X server SDL talks to offers direct rendering (DRI2 or DRI3); nullopt when it
// cannot be asked (not X11, or no Xlib).
std::optional<bool> XServerOffersDirectRendering();

// The child process that names the OpenGL renderer.
class GlRendererProbe {
public:
    GlRendererProbe() = default;
    ~GlRendererProbe();
    GlRendererProbe(const GlRendererProbe&) = delete;
    GlRendererProbe& operator=(const GlRendererProbe&) = delete;

    // Starts the child. Call before SDL's video subsystem is started.
    void Start();
    bool started() const { return pid_ > 0; }
    // The GL_RENDERER string (empty: no context could be made); nullopt when the child did not
    // answer within `timeoutSeconds` or was never started. The child is gone afterwards.
    std::optional<std::string> Result(double timeoutSeconds);
    // Ends the child without waiting for its answer.
    void Cancel();

private:
    void Reap(bool kill);
    int pid_ = -1;
    int fd_ = -1;
};

}  // namespace engine
