// SPDX-License-Identifier: MIT
#include "engine/backends/sdl/SdlGraphics.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <map>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/backends/sdl/SdlAtlas.h"
#include "engine/log/Log.h"
#include "engine/render/SourceProbe.h"

namespace engine {
namespace {

// Turns pictures, emoji and text into SDL textures, hands them out under counted ids, and draws
// quads with them frame by frame. AcquireImage and AcquireText look in a cache first, then decode
// or render a surface and place it in an atlas page or a texture of its own; Release gives a use
// back. A frame runs from BeginFrame, or one or more BeginPartialFrame calls, through Draw to
// EndFrame, which also paces the present when there is no vsync. The state sits in Impl, whose
// lookup maps must stay in step with its entries. Without a renderer there is no atlas either, so
// acquiring and drawing return early.
constexpr int kAtlasPageSize = 1024;
constexpr int kAtlasMaxPages = 8;
constexpr int kEmojiStrikeSize = 109;   // the one bitmap size NotoColorEmoji has
constexpr std::size_t kSpareOwnTextures = 8;  // unused large pictures kept for reuse

// Clamps before scaling, so a colour outside 0..1 cannot wrap around in the byte, and rounds to
// nearest: 0.5 gives 127.5, which becomes 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Takes ownership of `s`: it is either returned as it is or freed after the conversion, even when
// the conversion fails and the result is null. Callers must not touch `s` afterwards. A null from
// a failed loader passes through as null.
SurfacePtr ToArgb(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return SurfacePtr(s);
    SurfacePtr converted(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(s);
    return converted;
}

// Straight alpha <-> premultiplied, in place, on an ARGB8888 surface. Scaling premultiplied
// pixels keeps transparent neighbours from darkening a picture's edge.
void Premultiply(SDL_Surface* s) {
    // Rows are found through the pitch, since a surface may pad its rows beyond w * 4 bytes.
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const Uint32 p = row[x];
            const Uint32 a = p >> 24;
            // The division rounds down: at alpha 128 a channel of 100 becomes 12800 / 255 = 50,
            // and Unpremultiply brings it back as (50 * 255 + 64) / 128 = 100.
            const Uint32 r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
}

void Unpremultiply(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const Uint32 p = row[x];
            const Uint32 a = p >> 24;
            // Alpha 0 would divide by zero and has no colour to recover; at alpha 255 both forms
            // are the same.
            if (a == 0 || a == 255) continue;
            // Adding a / 2 rounds to nearest. The cap matters when a channel ends up above its
            // alpha: 11 at alpha 10 would give 281 and spill into the neighbouring channel's bits.
            const auto un = [a](Uint32 c) { return std::min<Uint32>(255u, (c * 255 + a / 2) / a); };
            row[x] = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
        }
    }
}

SurfacePtr NewArgb(int w, int h) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
}

// A linear resample to exactly w x h; large reductions go by halves so no source pixel is
// skipped.
SurfacePtr Resample(SurfacePtr src, int w, int h) {
    // A picture already at its size is returned untouched, which spares it the rounding of the
    // premultiply round trip.
    if (!src || (src->w == w && src->h == h)) return src;
    Premultiply(src.get());
    // Halving goes on while both sides are at least twice the target. From 1000 x 800 to 100 x 80
    // the steps are 500 x 400, 250 x 200 and 125 x 100, and the last stretch does the rest. If a
    // halving fails, the last stretch starts from the size reached so far.
    while (src->w >= 2 * w && src->h >= 2 * h) {
        SurfacePtr half = NewArgb(std::max(1, src->w / 2), std::max(1, src->h / 2));
        if (!half || SDL_SoftStretchLinear(src.get(), nullptr, half.get(), nullptr) != 0) break;
        src = std::move(half);
    }
    SurfacePtr out = NewArgb(w, h);
    if (!out || SDL_SoftStretchLinear(src.get(), nullptr, out.get(), nullptr) != 0) return nullptr;
    Unpremultiply(out.get());
    return out;
}

}  // namespace

// Holds the renderer, the caches and the frame's state. An entry in `entries` owns its texture or
// names its atlas region, while `images` and `texts` only map a request to an entry's id. Whoever
// erases an entry must erase its key too, because a cache hit looks the id up with at(), which
// throws when the entry is gone.
struct SdlGraphics::Impl {
    using ImageKey = std::tuple<int, std::string, const void*, int, int>;
    enum class Kind { AtlasImage, OwnImage, Text };
    struct Entry {
        Kind kind = Kind::AtlasImage;
        SDL_Texture* texture = nullptr;  // OwnImage and Text
        SdlAtlas::Region region;         // AtlasImage
        int width = 0;
        int height = 0;
        // Acquisitions not yet released. At 0 a text is freed at once, while a picture stays
        // cached until its page is reclaimed or it is trimmed.
        int uses = 0;
        ImageKey imageKey;
        std::string textKey;
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;  // keeps a PngBytes key's address valid
        // Value of useClock when the picture was last acquired; drawing does not change it.
        std::uint64_t lastUse = 0;
    };

    SDL_Renderer* renderer = nullptr;
    bool software = false;
    std::string name;
    int outputWidth = 0;
    int outputHeight = 0;
    std::unique_ptr<SdlAtlas> atlas;
    std::map<std::uint32_t, Entry> entries;
    std::map<ImageKey, std::uint32_t> images;
    std::map<std::string, std::uint32_t> texts;
    // Keys of failures already logged. For fonts and picture sources it also stops further
    // attempts, and nothing removes a key again, so a file that is repaired while the program runs
    // is not picked up.
    std::set<std::string> failed;
    std::map<std::string, TTF_Font*> fonts;  // one per file; the size is set per request
    TTF_Font* emoji = nullptr;
    bool emojiTried = false;
    bool ttfReady = false;
    std::uint32_t nextId = 1;
    std::uint64_t useClock = 0;
    GraphicsStats stats;
    std::uint64_t quads = 0;
    std::uint64_t textureChanges = 0;
    SDL_Texture* lastTexture = nullptr;
    // Atlas page of the last picture drawn, -1 before the first. WhiteTexture takes its block from
    // this page.
    int currentPage = -1;
    bool vsync = false;
    bool contentLost = false;
    double presentInterval = 0.0;  // seconds between presents without vsync
    std::uint64_t lastPresent = 0; // performance counter at the last present
    bool partial = false;          // the frame under way redraws `areas` only
    std::vector<SDL_Rect> areas;
    bool keepPixels = false;
    // The last frame read back, one 0x00RRGGBB value per pixel, top row first; empty when none is
    // kept.
    std::vector<Uint32> framePixels;
    int frameWidth = 0;
    int frameHeight = 0;

    // The order matters: textures, including those of the atlas, go while their renderer still
    // exists, and fonts are closed before TTF_Quit shuts their library down.
    ~Impl() {
        for (auto& [id, e] : entries)
            if (e.texture) SDL_DestroyTexture(e.texture);
        entries.clear();
        atlas.reset();
        for (auto& [path, font] : fonts)
            if (font) TTF_CloseFont(font);
        if (emoji) TTF_CloseFont(emoji);
        if (ttfReady) TTF_Quit();
        if (renderer) SDL_DestroyRenderer(renderer);
    }

    void LogOnce(const std::string& key, const std::string& line) {
        if (failed.insert(key).second) Log(line);
    }

    // Returns the one shared font of this file, set to `pixelSize`. The next call for the same
    // file resizes that same object, so the caller must render before asking again. A file that
    // cannot be opened is remembered as failed; a size that cannot be set only fails this request.
    TTF_Font* Font(const std::string& path, int pixelSize) {
        if (!ttfReady) return nullptr;
        if (failed.count("font:" + path)) return nullptr;
        auto it = fonts.find(path);
        if (it == fonts.end()) {
            const SourceProbe::Result probe = SourceProbe::FontFile(path);
            TTF_Font* f = probe.ok ? TTF_OpenFont(path.c_str(), pixelSize) : nullptr;
            if (!f) {
                LogOnce("font:" + path, "Graphics: cannot read font '" + path + "': " +
                                            (probe.ok ? std::string(TTF_GetError()) : probe.error));
                return nullptr;
            }
            it = fonts.emplace(path, f).first;
        }
        if (TTF_SetFontSize(it->second, pixelSize) != 0) return nullptr;
        return it->second;
    }

    TTF_Font* EmojiFont() {
        if (!emojiTried && ttfReady) {
            // Set before the attempt, so a missing emoji font is looked for and logged once and
            // not again for each emoji.
            emojiTried = true;
            const std::string path = std::string(LUMIQ_FONT_DIR) + "/NotoColorEmoji.ttf";
            const SourceProbe::Result probe = SourceProbe::FontFile(path);
            emoji = probe.ok ? TTF_OpenFont(path.c_str(), kEmojiStrikeSize) : nullptr;
            if (!emoji)
                Log("Graphics: cannot read font '" + path + "': " + (probe.ok ? std::string(TTF_GetError()) : probe.error));
        }
        return emoji;
    }

    // Decodes a source into an ARGB surface fitted inside w x h; null with `error` set.
    SurfacePtr Rasterize(const ImageSource& source, int w, int h, std::string& error) {
        SurfacePtr decoded;
        switch (source.kind) {
            case ImageSource::Kind::File: {
                const SourceProbe::Result probe = SourceProbe::PictureFile(source.key);
                if (!probe.ok) {
                    error = probe.error;
                    return nullptr;
                }
                SDL_RWops* rw = SDL_RWFromFile(source.key.c_str(), "rb");
                if (!rw) {
                    error = SDL_GetError();
                    return nullptr;
                }
                // The PNG loader for PNG files; SVG is rasterized at the size it is drawn.
                SDL_Surface* s = probe.png ? IMG_LoadPNG_RW(rw) : IMG_LoadSizedSVG_RW(rw, w, h);
                // The image loaders used here leave the stream open, so it is closed by hand
                // whether or not the decoding worked.
                SDL_RWclose(rw);
                decoded = ToArgb(s);
                break;
            }
            case ImageSource::Kind::PngBytes: {
                if (!source.bytes) {
                    error = "no bytes";
                    return nullptr;
                }
                const SourceProbe::Result probe = SourceProbe::Png(source.bytes->data(), source.bytes->size());
                if (!probe.ok) {
                    error = probe.error;
                    return nullptr;
                }
                // The stream reads straight from the source's own bytes without a copy, so they
                // have to stay alive until the decoding is done.
                SDL_RWops* rw = SDL_RWFromConstMem(source.bytes->data(), static_cast<int>(source.bytes->size()));
                decoded = ToArgb(rw ? IMG_LoadPNG_RW(rw) : nullptr);
                if (rw) SDL_RWclose(rw);
                break;
            }
            case ImageSource::Kind::Emoji: {
                TTF_Font* font = EmojiFont();
                if (!font) {
                    error = "no emoji font";
                    return nullptr;
                }
                if (source.key.empty()) {
                    error = "empty emoji text";
                    return nullptr;
                }
                // The font stays at its one strike size whatever size was asked for; the fitting
                // below scales the result.
                decoded = ToArgb(TTF_RenderUTF8_Blended(font, source.key.c_str(), SDL_Color{255, 255, 255, 255}));
                break;
            }
            case ImageSource::Kind::None:
                error = "no source";
                return nullptr;
        }
        if (!decoded) {
            // SDL, SDL_image and SDL_ttf share one error text, so this also covers a failed emoji
            // rendering or a failed conversion.
            if (error.empty()) error = IMG_GetError();
            return nullptr;
        }
        int fw = 0, fh = 0;
        SourceProbe::FitInside(decoded->w, decoded->h, w, h, fw, fh);
        SurfacePtr out = Resample(std::move(decoded), fw, fh);
        if (!out) error = "cannot scale the picture";
        return out;
    }

    // Frees an atlas page whose pictures are all unused, for a new picture; -1 when none is.
    int ReclaimPage() {
        for (int page = 0; page < atlas->pageCount(); ++page) {
            bool inUse = false;
            for (const auto& [id, e] : entries)
                if (e.kind == Kind::AtlasImage && e.region.page == page && e.uses > 0) inUse = true;
            if (inUse) continue;
            for (auto it = entries.begin(); it != entries.end();) {
                if (it->second.kind == Kind::AtlasImage && it->second.region.page == page) {
                    images.erase(it->second.imageKey);
                    it = entries.erase(it);
                } else {
                    ++it;
                }
            }
            atlas->ResetPage(page);
            return page;
        }
        return -1;
    }

    // Keeps at most a few unused large pictures, dropping the least recently used.
    void TrimOwnTextures() {
        std::vector<std::pair<std::uint64_t, std::uint32_t>> spare;
        for (const auto& [id, e] : entries)
            if (e.kind == Kind::OwnImage && e.uses == 0) spare.emplace_back(e.lastUse, id);
        if (spare.size() <= kSpareOwnTextures) return;
        // Sorts by last acquisition, oldest first, with the id breaking ties.
        std::sort(spare.begin(), spare.end());
        // Leaves the newest kSpareOwnTextures alone: with 11 spare pictures, i runs over 0, 1 and
        // 2, and the three oldest go.
        for (std::size_t i = 0; i + kSpareOwnTextures < spare.size(); ++i) {
            Entry& e = entries.at(spare[i].second);
            SDL_DestroyTexture(e.texture);
            images.erase(e.imageKey);
            entries.erase(spare[i].second);
        }
    }

    // Solid quads are drawn as a tinted white block. Taking it from the page drawn last means a
    // solid quad between two pictures of one page needs no texture change. The first page is
    // created here if no picture has done so yet.
    SDL_Texture* WhiteTexture(SDL_Rect& src) {
        if (atlas->pageCount() == 0 && atlas->AddPage() < 0) return nullptr;
        const int page = currentPage >= 0 ? currentPage : 0;
        src = SdlAtlas::WhiteRect();
        return atlas->texture(page);
    }
};

SdlGraphics::SdlGraphics(SDL_Window* window, bool software) : impl_(std::make_unique<Impl>()) {
    // Both hints have to be set before the calls they steer: SDL reads the batching hint when it
    // creates a renderer and the scale quality when it creates a texture.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (window && !software) {
        impl_->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!impl_->renderer) Log(std::string("Graphics: no hardware renderer (") + SDL_GetError() + "), using software");
    }
    // Reached when software was asked for and also when the hardware renderer could not be
    // created.
    if (window && !impl_->renderer) {
        // The software renderer draws into the window surface; keep that surface in plain memory
        // instead of a GPU-backed framebuffer, which would load a software OpenGL stack (and
        // about 80 MB) for nothing.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        impl_->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!impl_->renderer) {
        if (window) Log(std::string("Graphics: cannot create a renderer: ") + SDL_GetError());
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl_->renderer, &info);
    impl_->name = info.name ? info.name : "";
    // Taken from the renderer that was really created, since the request may have fallen back to
    // software.
    impl_->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // The software renderer has no vertical blank to wait for; SDL would imitate one with a
    // millisecond sleep in every present, which the frame cap does better.
    if (impl_->software) SDL_RenderSetVSync(impl_->renderer, 0);
    // `info` was read before vsync was switched off above, so its flag alone is not enough for a
    // software renderer. When this is false, EndFrame waits out the present interval itself.
    impl_->vsync = !impl_->software && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
    impl_->atlas = std::make_unique<SdlAtlas>(impl_->renderer, kAtlasPageSize, kAtlasMaxPages);
    // A failure here is not fatal: pictures from files and bytes still work, while text and emoji
    // requests return a null id.
    if (TTF_Init() == 0) {
        impl_->ttfReady = true;
    } else {
        Log(std::string("Graphics: cannot start the font library: ") + TTF_GetError());
    }
    RefreshOutputSize();
}

SdlGraphics::~SdlGraphics() = default;

bool SdlGraphics::ok() const { return impl_->renderer != nullptr; }
bool SdlGraphics::isSoftware() const { return impl_->software; }
std::string SdlGraphics::rendererName() const { return impl_->name; }
bool SdlGraphics::vsync() const { return impl_->vsync; }
void SdlGraphics::MarkContentLost() { impl_->contentLost = true; }
// Zero, a negative value or NaN all end up as 0, which means no wait in EndFrame.
void SdlGraphics::SetPresentInterval(double seconds) { impl_->presentInterval = seconds > 0.0 ? seconds : 0.0; }
bool SdlGraphics::NeedsRedraw() const { return impl_->contentLost; }

void SdlGraphics::SetKeepFramePixels(bool keep) {
    impl_->keepPixels = keep;
    if (!keep) impl_->framePixels.clear();
}

// When SDL cannot tell the size, the last known one stays in force.
void SdlGraphics::RefreshOutputSize() {
    if (!impl_->renderer) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(impl_->renderer, &w, &h) == 0) {
        impl_->outputWidth = w;
        impl_->outputHeight = h;
    }
}

int SdlGraphics::OutputWidth() const { return impl_->outputWidth; }
int SdlGraphics::OutputHeight() const { return impl_->outputHeight; }

Color SdlGraphics::FramePixel(int x, int y) const {
    const Impl& m = *impl_;
    // The pixels can be empty while the frame size still holds its old values, so checking the
    // range alone would not do.
    if (x < 0 || y < 0 || x >= m.frameWidth || y >= m.frameHeight || m.framePixels.empty()) return Color::Clear();
    const Uint32 p = m.framePixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m.frameWidth) + static_cast<std::size_t>(x)];
    return {static_cast<float>((p >> 16) & 0xFF) / 255.0f, static_cast<float>((p >> 8) & 0xFF) / 255.0f,
            static_cast<float>(p & 0xFF) / 255.0f, 1.0f};  // the frame is opaque
}

// A successful call adds one use, which the caller gives back with Release. Failure gives a null
// id: no renderer, an empty box, a source that failed before, or one that fails now.
TextureId SdlGraphics::AcquireImage(const ImageSource& source, int width, int height) {
    Impl& m = *impl_;
    if (!m.renderer || width <= 0 || height <= 0) return {};
    // The limit is applied before the key is built, so requests beyond it share one entry.
    width = std::min(width, SourceProbe::kMaxPictureSide);
    height = std::min(height, SourceProbe::kMaxPictureSide);
    const Impl::ImageKey key{static_cast<int>(source.kind), source.key, source.bytes.get(), width, height};
    if (auto it = m.images.find(key); it != m.images.end()) {
        Impl::Entry& e = m.entries.at(it->second);
        ++e.uses;
        e.lastUse = ++m.useClock;
        return TextureId{it->second};
    }
    // The fail key is made from the source alone, so after one failure the source is not tried
    // again at another size either.
    const std::string failKey = ImageSourceFailKey(source);
    if (m.failed.count(failKey)) return {};
    std::string error;
    SurfacePtr surface = m.Rasterize(source, width, height, error);
    if (!surface) {
        m.LogOnce(failKey, "Graphics: cannot read " + ImageSourceName(source) + ": " + error);
        return {};
    }
    Impl::Entry e;
    e.imageKey = key;
    // While the entry lives, no other byte vector can take this address and match the key by
    // accident.
    e.bytes = source.bytes;
    e.width = surface->w;
    e.height = surface->h;
    e.uses = 1;
    e.lastUse = ++m.useClock;
    bool placed = false;
    // Places are tried from cheapest to dearest: a free spot in the atlas, then a page whose
    // pictures are all unused, then a texture of its own. A picture too large for the atlas goes
    // straight to the last.
    if (m.atlas->Fits(surface->w, surface->h)) {
        placed = m.atlas->Insert(surface.get(), e.region);
        if (!placed) {
            const int page = m.ReclaimPage();
            placed = page >= 0 && m.atlas->InsertInto(page, surface.get(), e.region);
        }
        e.kind = Impl::Kind::AtlasImage;
    }
    if (!placed) {
        e.kind = Impl::Kind::OwnImage;
        e.texture = SDL_CreateTextureFromSurface(m.renderer, surface.get());
        if (!e.texture) {
            m.LogOnce(failKey, "Graphics: cannot make a texture for " + ImageSourceName(source) + ": " + SDL_GetError());
            return {};
        }
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    ++m.stats.imageRasterizations;
    const std::uint32_t id = m.nextId++;
    m.entries.emplace(id, std::move(e));
    m.images.emplace(key, id);
    return TextureId{id};
}

// The colour is rendered into the texture, and a text is cached only while someone holds it. An
// identical request in that time shares the texture and adds a use.
TextureId SdlGraphics::AcquireText(const TextRequest& request) {
    Impl& m = *impl_;
    if (!m.renderer || request.text.empty() || request.pixelSize <= 0) return {};
    const std::string key = TextRequestKey(request);
    if (auto it = m.texts.find(key); it != m.texts.end()) {
        ++m.entries.at(it->second).uses;
        return TextureId{it->second};
    }
    TTF_Font* font = m.Font(request.fontPath, request.pixelSize);
    if (!font) return {};
    // Only the horizontal part of the alignment counts here, as the remainder by 3: value 4 gives
    // 1, centred, and value 5 gives 2, right.
    const int column = static_cast<int>(request.align) % 3;
    // The alignment is stored in the shared font, so it is set before each rendering; otherwise
    // the previous request's would still apply.
    TTF_SetFontWrappedAlign(font, column == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                  : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                : TTF_WRAPPED_ALIGN_RIGHT);
    const SDL_Color color{ToByte(request.color.r), ToByte(request.color.g), ToByte(request.color.b), ToByte(request.color.a)};
    SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(font, request.text.c_str(), color,
                                                      static_cast<Uint32>(std::max(0, request.wrapWidth))));
    if (!surface) {
        m.LogOnce("text:" + key, std::string("Graphics: cannot render text: ") + TTF_GetError());
        return {};
    }
    Impl::Entry e;
    e.kind = Impl::Kind::Text;
    e.texture = SDL_CreateTextureFromSurface(m.renderer, surface.get());
    if (!e.texture) {
        m.LogOnce("text:" + key, std::string("Graphics: cannot make a text texture: ") + SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    e.width = surface->w;
    e.height = surface->h;
    e.uses = 1;
    e.textKey = key;
    ++m.stats.textRasterizations;
    const std::uint32_t id = m.nextId++;
    m.entries.emplace(id, std::move(e));
    m.texts.emplace(key, id);
    return TextureId{id};
}

// Unknown ids and pictures already at zero uses are ignored, so the count cannot go negative. An
// atlas picture stays in its page at zero, ready to be acquired again without decoding.
void SdlGraphics::Release(TextureId id) {
    Impl& m = *impl_;
    auto it = m.entries.find(id.value);
    if (it == m.entries.end() || it->second.uses <= 0) return;
    Impl::Entry& e = it->second;
    if (--e.uses > 0) return;
    if (e.kind == Impl::Kind::Text) {
        SDL_DestroyTexture(e.texture);
        m.texts.erase(e.textKey);
        m.entries.erase(it);
    } else if (e.kind == Impl::Kind::OwnImage) {
        // This may erase the entry just released, so `e` and `it` must not be used after it.
        m.TrimOwnTextures();
    }
}

// Gives the fitted size, which can be smaller than the box asked for when the picture has another
// shape.
TextureInfo SdlGraphics::Info(TextureId id) const {
    auto it = impl_->entries.find(id.value);
    if (it == impl_->entries.end()) return {};
    return {it->second.width, it->second.height, true};
}

bool SdlGraphics::KeepsLastFrame() const { return impl_->renderer && impl_->software; }

// May be called several times in one frame, once per area; drawing after a call is clipped to that
// call's area. With a hardware renderer the previous picture is not kept, so it becomes a full
// BeginFrame that clears everything.
void SdlGraphics::BeginPartialFrame(Color clear, const Rect& area) {
    Impl& m = *impl_;
    if (!m.renderer || !m.software) return BeginFrame(clear);
    if (!m.partial) {  // the frame's first area
        RefreshOutputSize();
        m.partial = true;
        m.areas.clear();
        m.quads = 0;
        m.textureChanges = 0;
        m.lastTexture = nullptr;
    }
    const SDL_Rect rect{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.w),
                        static_cast<int>(area.h)};
    m.areas.push_back(rect);
    SDL_RenderSetClipRect(m.renderer, &rect);
    SDL_SetRenderDrawColor(m.renderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), 255);
    // The clear colour replaces the old pixels instead of blending with them. Blending is switched
    // back on afterwards because Draw's direct fill relies on it for translucent colours.
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(m.renderer, &rect);
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
}

void SdlGraphics::BeginFrame(Color clear) {
    Impl& m = *impl_;
    if (!m.renderer) return;
    m.partial = false;
    RefreshOutputSize();
    SDL_SetRenderDrawColor(m.renderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), 255);
    SDL_RenderClear(m.renderer);
    m.quads = 0;
    m.textureChanges = 0;
    // Forgetting the last texture makes the first textured quad of a frame count as a change.
    m.lastTexture = nullptr;
}

void SdlGraphics::FillRect(const Rect& dst, Color color) {
    Quad q;
    q.dst = dst;
    q.tint = color;
    Draw(q);
}

// Fully transparent quads and unknown ids are skipped and not counted. A null texture stands for a
// solid rectangle in the tint colour.
void SdlGraphics::Draw(const Quad& quad) {
    Impl& m = *impl_;
    if (!m.renderer || quad.tint.a <= 0.0f) return;
    const SDL_FRect dst{quad.dst.x, quad.dst.y, quad.dst.w, quad.dst.h};
    if (quad.texture.IsNull() && quad.rotation == 0.0f && m.software && dst.w >= 1.0f && dst.h >= 1.0f) {
        // The software renderer fills a rectangle in one pass, to the same pixels as stretching
        // the white block over it, which costs four times as much (a fading full-window dimmer).
        SDL_SetRenderDrawColor(m.renderer, ToByte(quad.tint.r), ToByte(quad.tint.g), ToByte(quad.tint.b),
                               ToByte(quad.tint.a));
        SDL_RenderFillRectF(m.renderer, &dst);
        ++m.quads;
        return;
    }
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    if (quad.texture.IsNull()) {
        texture = m.WhiteTexture(src);
    } else {
        auto it = m.entries.find(quad.texture.value);
        if (it == m.entries.end()) return;
        const Impl::Entry& e = it->second;
        if (e.kind == Impl::Kind::AtlasImage) {
            texture = m.atlas->texture(e.region.page);
            src = e.region.rect;
            m.currentPage = e.region.page;
        } else {
            texture = e.texture;
            src = {0, 0, e.width, e.height};
        }
    }
    if (!texture) return;
    if (texture != m.lastTexture) {
        ++m.textureChanges;
        m.lastTexture = texture;
    }
    // Colour and alpha are stored in the texture, and pictures on one atlas page share it, so they
    // are set for each quad; otherwise the previous quad's tint would carry over.
    SDL_SetTextureColorMod(texture, ToByte(quad.tint.r), ToByte(quad.tint.g), ToByte(quad.tint.b));
    SDL_SetTextureAlphaMod(texture, ToByte(quad.tint.a));
    if (quad.rotation == 0.0f) {
        SDL_RenderCopyF(m.renderer, texture, &src, &dst);
    } else {
        // The angle is in degrees, clockwise, and the null centre turns the quad about its middle.
        SDL_RenderCopyExF(m.renderer, texture, &src, &dst, quad.rotation, nullptr, SDL_FLIP_NONE);
    }
    ++m.quads;
}

void SdlGraphics::EndFrame() {
    Impl& m = *impl_;
    if (!m.renderer) return;
    // SDL queues the quads and would only draw them in the present, after the wait below: draw
    // them now, so that the wait ends where the frame reaches the screen and a frame that costs
    // more to draw is not shown later than one that costs less.
    if (m.partial) SDL_RenderSetClipRect(m.renderer, nullptr);
    SDL_RenderFlush(m.renderer);
    if (m.keepPixels) {
        // Read before presenting: after the swap the back buffer's content is undefined. The
        // frame is opaque, so it is kept without alpha (and written as an RGB PNG).
        m.frameWidth = m.outputWidth;
        m.frameHeight = m.outputHeight;
        m.framePixels.resize(static_cast<std::size_t>(m.frameWidth) * static_cast<std::size_t>(m.frameHeight));
        if (SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGB888, m.framePixels.data(),
                                 m.frameWidth * 4) != 0) {
            // An empty buffer makes SaveScreenshot report that there is no frame, instead of
            // writing a half-read one.
            m.framePixels.clear();
            m.LogOnce("readpixels", std::string("Graphics: cannot read the frame back: ") + SDL_GetError());
        }
    }
    if (!m.vsync && m.presentInterval > 0.0 && m.lastPresent != 0) {
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        // At 60 frames a second and a counter of 1,000,000,000 ticks, the next present is due
        // 16,666,666 ticks after the last. A frame that is already late does not wait, and the
        // interval then runs from its real present, so no burst of short frames follows to catch
        // up.
        const auto due = m.lastPresent + static_cast<std::uint64_t>(m.presentInterval * frequency);
        const std::uint64_t now = SDL_GetPerformanceCounter();
        if (now < due)
            std::this_thread::sleep_for(std::chrono::duration<double>(static_cast<double>(due - now) / frequency));
    }
    m.lastPresent = SDL_GetPerformanceCounter();  // the interval runs from the present's start
    if (m.partial) {
        // Only the area that was drawn again goes to the screen.
        if (SDL_Window* window = SDL_RenderGetWindow(m.renderer))
            SDL_UpdateWindowSurfaceRects(window, m.areas.data(), static_cast<int>(m.areas.size()));
        m.partial = false;
    } else {
        SDL_RenderPresent(m.renderer);
    }
    m.contentLost = false;
    m.stats.quadsLastFrame = m.quads;
    m.stats.textureChangesLastFrame = m.textureChanges;
    // SdlBackend::NextFrameDelta compares this count with the one it saw before to tell whether a
    // frame presented, and shows the hidden window once it is above 0.
    ++m.stats.framesPresented;
}

// Writes the frame kept by the last EndFrame, so SetKeepFramePixels(true) has to come before that
// frame ends.
bool SdlGraphics::SaveScreenshot(const std::string& path) {
    Impl& m = *impl_;
    if (m.framePixels.empty()) {
        Log("Graphics: no frame kept for a screenshot (" + path + ")");
        return false;
    }
    // The surface borrows framePixels without copying, so the buffer must not be resized or
    // cleared while the surface exists.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(m.framePixels.data(), m.frameWidth, m.frameHeight, 32,
                                                          m.frameWidth * 4, SDL_PIXELFORMAT_RGB888));
    if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        Log("Graphics: cannot write the screenshot '" + path + "': " + IMG_GetError());
        return false;
    }
    return true;
}

GraphicsStats SdlGraphics::Stats() const { return impl_->stats; }

}  // namespace engine
