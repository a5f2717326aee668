// SPDX-License-Identifier: MIT
#include "engine/backends/sdl/SdlAtlas.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"

namespace engine {
namespace {
constexpr int kWhiteBlock = 4;  // pixels; its centre 2 x 2 is sampled
}  // namespace

SdlAtlas::SdlAtlas(SDL_Renderer* renderer, int pageSize, int maxPages)
    : renderer_(renderer), pageSize_(pageSize), maxPages_(maxPages) {}

SdlAtlas::~SdlAtlas() {
    for (Page& p : pages_)
        if (p.texture) SDL_DestroyTexture(p.texture);
}

int SdlAtlas::AddPage() {
    if (pageCount() >= maxPages_) return -1;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pageSize_, pageSize_);
    if (!t) {
        Log(std::string("Graphics: cannot create an atlas page: ") + SDL_GetError());
        return -1;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Clear the page to transparent, with the white block at its top left.
    std::vector<Uint32> pixels(static_cast<std::size_t>(pageSize_) * static_cast<std::size_t>(pageSize_), 0u);
    for (int y = 0; y < kWhiteBlock; ++y)
        for (int x = 0; x < kWhiteBlock; ++x) pixels[static_cast<std::size_t>(y * pageSize_ + x)] = 0xFFFFFFFFu;
    SDL_UpdateTexture(t, nullptr, pixels.data(), pageSize_ * 4);
    Page page{t, ShelfPacker(pageSize_, pageSize_, 2)};
    page.packer.ReserveTop(kWhiteBlock + 2);
    pages_.push_back(std::move(page));
    return pageCount() - 1;
}

void SdlAtlas::ResetPage(int page) {
    Page& p = pages_[static_cast<std::size_t>(page)];
    p.packer.Reset();
    // Old pixels stay until overwritten; nothing refers to them any more.
}

bool SdlAtlas::InsertInto(int page, SDL_Surface* argb, Region& out) {
    Page& p = pages_[static_cast<std::size_t>(page)];
    int x = 0, y = 0;
    if (!p.packer.Insert(argb->w, argb->h, x, y)) return false;
    // Clear the padding around the region too: a reset page may hold older pixels there.
    const int pw = std::min(argb->w + 2, pageSize_ - x);
    const int ph = std::min(argb->h + 2, pageSize_ - y);
    std::vector<Uint32> clear(static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph), 0u);
    const SDL_Rect padded{x, y, pw, ph};
    SDL_UpdateTexture(p.texture, &padded, clear.data(), pw * 4);
    out.page = page;
    out.rect = {x, y, argb->w, argb->h};
    SDL_LockSurface(argb);
    SDL_UpdateTexture(p.texture, &out.rect, argb->pixels, argb->pitch);
    SDL_UnlockSurface(argb);
    return true;
}

bool SdlAtlas::Insert(SDL_Surface* argb, Region& out) {
    if (!argb || !Fits(argb->w, argb->h)) return false;
    for (int i = 0; i < pageCount(); ++i)
        if (InsertInto(i, argb, out)) return true;
    const int page = AddPage();
    return page >= 0 && InsertInto(page, argb, out);
}

}  // namespace engine
