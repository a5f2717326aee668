// SPDX-License-Identifier: MIT
#pragma once

// Atlas pages for the SDL renderer: square ARGB textures into which rasterized pictures are
// packed by a shelf packer. Each page keeps a small white block at its top left, so a solid
// colour quad can be drawn from whatever page is in use and does not break a run of draws from
// one texture. Internal to the SDL backend.

#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/render/ShelfPacker.h"

namespace engine {

class SdlAtlas {
public:
    struct Region {
        int page = -1;
        SDL_Rect rect{0, 0, 0, 0};
    };

    SdlAtlas(SDL_Renderer* renderer, int pageSize, int maxPages);
    ~SdlAtlas();
    SdlAtlas(const SdlAtlas&) = delete;
    SdlAtlas& operator=(const SdlAtlas&) = delete;

    // Copies an ARGB8888 surface into some page; false when every page is full (or the surface is
    // larger than half a page: such pictures get a texture of their own).
    bool Insert(SDL_Surface* argb, Region& out);
    // Opens a new page if the limit allows; its index, or -1.
    int AddPage();
    // Empties a page (its regions become free; what was drawn from them is gone).
    void ResetPage(int page);
    // Copies into a given page only.
    bool InsertInto(int page, SDL_Surface* argb, Region& out);

    bool Fits(int w, int h) const { return w <= pageSize_ / 2 && h <= pageSize_ / 2; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    int maxPages() const { return maxPages_; }
    SDL_Texture* texture(int page) const { return pages_[static_cast<std::size_t>(page)].texture; }
    // The inside of the white block (away from its filtered edge).
    static SDL_Rect WhiteRect() { return {1, 1, 2, 2}; }

private:
    struct Page {
        SDL_Texture* texture = nullptr;
        ShelfPacker packer;
    };

    SDL_Renderer* renderer_;
    int pageSize_;
    int maxPages_;
    std::vector<Page> pages_;
};

}  // namespace engine
