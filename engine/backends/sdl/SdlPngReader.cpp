// SPDX-License-Identifier: MIT
#include "engine/backends/sdl/SdlPngReader.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/log/Log.h"
#include "engine/render/SourceProbe.h"

namespace engine {

// Decodes a PNG into one tightly packed array of 32-bit ARGB values and hands out single pixels as
// float colours. Read drops the previous picture first, so after a failure the size is 0 by 0 and
// Pixel answers with the clear colour everywhere. The header probe has to pass before SDL_image
// opens the file.
bool SdlPngReader::Read(const std::string& path) {
    argb_.clear();
    width_ = height_ = 0;
    const SourceProbe::Result probe = SourceProbe::PictureFile(path);
    if (!probe.ok || !probe.png) {
        Log("PNG: cannot read '" + path + "': " + (probe.ok ? std::string("not a PNG") : probe.error));
        return false;
    }
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    SDL_Surface* loaded = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!s) {
        Log("PNG: cannot decode '" + path + "': " + IMG_GetError());
        return false;
    }
    width_ = s->w;
    height_ = s->h;
    argb_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    SDL_LockSurface(s);
    for (int y = 0; y < height_; ++y) {
        // SDL may pad rows, so they are stepped by pitch, in bytes; copying only width_ values
        // drops the padding Pixel's index doesn't expect.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        std::copy(row, row + width_, argb_.begin() + static_cast<std::ptrdiff_t>(y) * width_);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

Color SdlPngReader::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    // Alpha is the top byte: 0x80FF0000 gives red 1, alpha about 0.5.
    const std::uint32_t p = argb_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    return {static_cast<float>((p >> 16) & 0xFF) / 255.0f, static_cast<float>((p >> 8) & 0xFF) / 255.0f,
            static_cast<float>(p & 0xFF) / 255.0f, static_cast<float>(p >> 24) / 255.0f};
}

}  // namespace engine
