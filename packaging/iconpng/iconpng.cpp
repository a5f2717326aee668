// SPDX-License-Identifier: MIT
// iconpng: renders the application icon's SVG as square PNGs for the desktop's icon theme.
//
//     lumiq_iconpng ICON.svg OUT_DIR NAME SIZE...
//
// writes OUT_DIR/SIZExSIZE/apps/NAME.png for every SIZE, with the same nanosvg rasterizer the game
// draws its art with. Exits 1, naming the file, when the SVG cannot be read or rendered, when the
// picture comes out fully transparent, or when a PNG cannot be written.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

bool ParseSize(const char* text, int& size) {
    const std::string s(text);
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), size);
    return ec == std::errc() && ptr == s.data() + s.size() && size >= 16 && size <= 1024;
}

// True when some pixel is not fully transparent (nanosvg gives an empty picture for SVG it cannot draw).
bool HasVisiblePixels(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    bool visible = false;
    const auto* pixels = static_cast<const Uint8*>(rgba->pixels);
    for (int y = 0; y < rgba->h && !visible; ++y)
        for (int x = 0; x < rgba->w && !visible; ++x) visible = pixels[y * rgba->pitch + x * 4 + 3] != 0;
    SDL_FreeSurface(rgba);
    return visible;
}

bool RenderOne(const std::string& svg, const std::filesystem::path& outDir, const std::string& name, int size) {
    SDL_RWops* file = SDL_RWFromFile(svg.c_str(), "rb");
    if (!file) {
        std::fprintf(stderr, "iconpng: cannot read %s: %s\n", svg.c_str(), SDL_GetError());
        return false;
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(file, size, size);
    SDL_RWclose(file);
    if (!surface || surface->w != size || surface->h != size || !HasVisiblePixels(surface)) {
        std::fprintf(stderr, "iconpng: %s does not render at %d x %d: %s\n", svg.c_str(), size, size,
                     surface ? "empty or wrongly sized picture" : IMG_GetError());
        if (surface) SDL_FreeSurface(surface);
        return false;
    }
    const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = outDir / sizeName / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string png = (dir / (name + ".png")).string();
    const bool written = !ec && IMG_SavePNG(surface, png.c_str()) == 0;
    if (!written)
        std::fprintf(stderr, "iconpng: cannot write %s: %s\n", png.c_str(), ec ? ec.message().c_str() : IMG_GetError());
    SDL_FreeSurface(surface);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: lumiq_iconpng ICON.svg OUT_DIR NAME SIZE...\n");
        return 2;
    }
    for (int i = 4; i < argc; ++i) {
        int size = 0;
        if (!ParseSize(argv[i], size)) {
            std::fprintf(stderr, "iconpng: a size is a number of pixels from 16 to 1024, not %s\n", argv[i]);
            return 2;
        }
        if (!RenderOne(argv[1], argv[2], argv[3], size)) return 1;
    }
    return 0;
}
