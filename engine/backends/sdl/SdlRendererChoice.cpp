// SPDX-License-Identifier: MIT
#include "engine/backends/sdl/SdlRendererChoice.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

// Picks OpenGL or SDL's software renderer and gathers facts for that choice from the environment,
// the X server and a trial OpenGL context. The trial runs in a forked child, which sends the
// GL_RENDERER string back through a pipe, so a driver that hangs or crashes there leaves this
// process running. NeedsOpenGlAnswer says whether that string can affect the outcome, and
// ChooseRenderer turns the facts into a choice with a log line giving the reason. A probe is
// started first, then ended by Result, Cancel or its destructor, each of which reaps the child.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The child: make an OpenGL context on a hidden window, write GL_RENDERER to `fd`, leave.
[[noreturn]] void RunProbe(int fd) {
    // Whatever the drivers print is not ours to show.
    const int devnull = ::open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
        ::dup2(devnull, STDOUT_FILENO);
        ::dup2(devnull, STDERR_FILENO);
    }
    std::string renderer;
    // Otherwise SDL would turn SIGINT and SIGTERM into quit events, which nothing in this child
    // reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
        using GetString = const unsigned char* (*)(unsigned int);
        auto getString = context ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
        constexpr unsigned int kGlRenderer = 0x1F01;
        const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
        if (name) renderer = reinterpret_cast<const char*>(name);
    }
    // The newline marks a whole answer. A line with nothing before it says no renderer name could
    // be had; a pipe that closes without one says the child died early.
    renderer += '\n';
    const char* p = renderer.data();
    std::size_t left = renderer.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0) break;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    ::_exit(0);  // no destructors, no atexit handlers of the parent's copy
}

}  // namespace

bool IsCpuRasteriser(const std::string& glRenderer) {
    // Matches by substring because drivers add details to the name: "llvmpipe (256 bits)" still
    // counts.
    const std::string name = Lower(glRenderer);
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (name.find(cpu) != std::string::npos) return true;
    return false;
}

RendererFacts RendererFactsFromEnvironment() {
    RendererFacts facts;
    facts.requested = Env("LUMIQ_RENDERER");
    const std::string always = Env("LIBGL_ALWAYS_SOFTWARE");
    const std::string gallium = Lower(Env("GALLIUM_DRIVER"));
    // Unset, empty, "0" and "false" in any case all mean off; another value such as "1" means on,
    // and then GALLIUM_DRIVER isn't considered.
    if (!always.empty() && always != "0" && Lower(always) != "false") {
        facts.forcedSoftwareGl = "LIBGL_ALWAYS_SOFTWARE";
    } else if (gallium == "llvmpipe" || gallium == "softpipe" || gallium == "swrast") {
        facts.forcedSoftwareGl = "GALLIUM_DRIVER=" + gallium;
    }
    return facts;
}

bool NeedsOpenGlAnswer(const RendererFacts& facts) {
    const std::string requested = Lower(facts.requested);
    // Mirrors the early returns of ChooseRenderer: true only when that function would get as far
    // as reading glRenderer. An unknown directRendering still needs the answer. Change the two
    // together.
    return requested != "gl" && requested != "opengl" && requested != "software" && !facts.offscreen &&
           facts.forcedSoftwareGl.empty() && facts.directRendering != false;
}

RendererChoice ChooseRenderer(const RendererFacts& facts) {
    // The first fact that matches decides, so an explicit request beats everything below. An
    // unrecognised request only adds a note to the reason.
    const std::string requested = Lower(facts.requested);
    if (requested == "gl" || requested == "opengl") return {false, "Graphics: OpenGL renderer, as LUMIQ_RENDERER asks"};
    if (requested == "software") return {true, "Graphics: software renderer, as LUMIQ_RENDERER asks"};
    const std::string ignored =
        requested.empty() ? "" : " (LUMIQ_RENDERER=" + facts.requested + " is neither gl nor software)";
    if (facts.offscreen) return {true, "Graphics: software renderer: no display, drawing off screen" + ignored};
    if (!facts.forcedSoftwareGl.empty())
        return {true, "Graphics: software renderer: " + facts.forcedSoftwareGl +
                          " puts OpenGL on the CPU, and SDL's blitter is cheaper there" + ignored};
    if (facts.directRendering == false)
        return {true, "Graphics: software renderer: the X server offers no direct rendering, so OpenGL would "
                      "rasterise on the CPU" + ignored};
    // No value means no whole answer arrived; an empty string, tested next, means the child
    // answered without a name.
    if (!facts.glRenderer)
        return {true, "Graphics: software renderer: OpenGL did not answer in time" + ignored};
    if (facts.glRenderer->empty())
        return {true, "Graphics: software renderer: no OpenGL context could be made" + ignored};
    if (IsCpuRasteriser(*facts.glRenderer))
        return {true, "Graphics: software renderer: OpenGL here is " + *facts.glRenderer +
                          ", a CPU rasteriser" + ignored};
    return {false, "Graphics: OpenGL renderer on " + *facts.glRenderer + ignored};
}

// Empty means unknown: SDL isn't on X11, or Xlib, its functions or the display can't be had. False
// is kept for a server that was asked and has neither extension.
std::optional<bool> XServerOffersDirectRendering() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return std::nullopt;
    // SDL has Xlib loaded already; ask it through a connection of our own.
    void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!xlib) return std::nullopt;
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using QueryExtension = int (*)(void*, const char*, int*, int*, int*);
    auto open = reinterpret_cast<OpenDisplay>(::dlsym(xlib, "XOpenDisplay"));
    auto close = reinterpret_cast<CloseDisplay>(::dlsym(xlib, "XCloseDisplay"));
    auto query = reinterpret_cast<QueryExtension>(::dlsym(xlib, "XQueryExtension"));
    std::optional<bool> offers;
    if (open && close && query) {
        if (void* display = open(nullptr)) {
            int opcode = 0, event = 0, error = 0;
            offers = query(display, "DRI3", &opcode, &event, &error) != 0 ||
                     query(display, "DRI2", &opcode, &event, &error) != 0;
            close(display);
        }
    }
    ::dlclose(xlib);
    return offers;
}

// ---------------------------------------------------------------- the probe

GlRendererProbe::~GlRendererProbe() { Reap(true); }

void GlRendererProbe::Start() {
    if (started()) return;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    // Each side closes the pipe end it doesn't use. If the parent kept its write end, read would
    // never see end of file when the child dies.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        RunProbe(fds[1]);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return;
    }
    // Set only once the fork has succeeded, so a failed pipe or fork leaves no child to reap.
    pid_ = pid;
    fd_ = fds[0];
}

std::optional<std::string> GlRendererProbe::Result(double timeoutSeconds) {
    if (!started()) return std::nullopt;
    std::string text;
    bool complete = false;
    // Fixed once, so interrupted calls and partial reads share one time budget instead of
    // restarting it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!complete) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The remainder is cut to whole milliseconds, so less than one counts as expired, and a
        // timeout of 0 returns without reading.
        if (left.count() <= 0) break;
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[256];
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the child ended without a whole answer
        text.append(buffer, static_cast<std::size_t>(n));
        // A pipe may deliver the line in pieces, so reading goes on until the newline shows up.
        complete = text.find('\n') != std::string::npos;
    }
    // After a whole answer the child is about to exit and is just waited for; otherwise it is
    // killed first, as it may be stuck in a driver.
    Reap(!complete);
    if (!complete) return std::nullopt;
    text.resize(text.find('\n'));
    return text;
}

void GlRendererProbe::Cancel() { Reap(true); }

// Both members are reset, so a repeated call, such as the destructor's after Result, does nothing.
void GlRendererProbe::Reap(bool kill) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (pid_ <= 0) return;
    if (kill) ::kill(pid_, SIGKILL);
    // Waiting collects the exit status, without which the child would stay a zombie; a signal may
    // interrupt the wait, so it is retried.
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

}  // namespace engine
