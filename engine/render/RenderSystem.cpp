// SPDX-License-Identifier: MIT
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/CanvasTree.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

template <class E>
bool EntryLess(const E& a, const E& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.serial != b.serial) return a.serial < b.serial;
    return a.seq < b.seq;
}

// The output pixels a quad touches: its rectangle turned about its centre, and a pixel more on
// every side for the filtering at its edges.
struct PixelBox {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    bool empty = true;
    void Add(const Quad& q) {
        float halfW = q.dst.w * 0.5f, halfH = q.dst.h * 0.5f;
        if (q.rotation != 0.0f) {
            const float radians = q.rotation * 3.14159265358979f / 180.0f;
            const float c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
            const float w = halfW * c + halfH * s, h = halfW * s + halfH * c;
            halfW = w;
            halfH = h;
        }
        const float cx = q.dst.x + q.dst.w * 0.5f, cy = q.dst.y + q.dst.h * 0.5f;
        Add(cx - halfW - 1.0f, cy - halfH - 1.0f, cx + halfW + 1.0f, cy + halfH + 1.0f);
    }
    void Add(float l, float t, float r, float b) {
        if (empty) {
            left = l, top = t, right = r, bottom = b;
            empty = false;
            return;
        }
        left = std::min(left, l), top = std::min(top, t), right = std::max(right, r), bottom = std::max(bottom, b);
    }
    bool Overlaps(const Rect& r) const {
        return !empty && left < r.x + r.w && right > r.x && top < r.y + r.h && bottom > r.y;
    }
};

template <class E, class T>
void EraseEntry(std::vector<E>& list, T* item) {
    const Handle h = item->GetHandle();
    std::erase_if(list, [h](const E& e) { return e.ref.GetHandle() == h; });
}

// The fewest quads to take out of `a` and put into `b` to turn one into the other, keeping the
// order of the rest (Myers' difference): their indices in `gone` (of a) and `came` (of b). False,
// with neither filled, when that takes more than `maxEdits`.
bool UnmatchedQuads(const std::vector<Quad>& a, const std::vector<Quad>& b, std::size_t maxEdits,
                    std::vector<std::size_t>& gone, std::vector<std::size_t>& came) {
    gone.clear();
    came.clear();
    // The common beginning and end cost nothing to match.
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    std::size_t aEnd = a.size(), bEnd = b.size();
    while (aEnd > head && bEnd > head && a[aEnd - 1] == b[bEnd - 1]) --aEnd, --bEnd;
    const auto n = static_cast<std::ptrdiff_t>(aEnd - head), m = static_cast<std::ptrdiff_t>(bEnd - head);
    const auto most = static_cast<std::ptrdiff_t>(std::min<std::size_t>(maxEdits, aEnd - head + bEnd - head));
    // far[k + most + 1]: how far into a the furthest path on diagonal k (x - y) reached.
    const auto width = static_cast<std::size_t>(2 * most + 3);
    std::vector<std::ptrdiff_t> far(width, 0);
    std::vector<std::vector<std::ptrdiff_t>> rounds;  // `far` after each number of edits
    const auto at = [&](std::vector<std::ptrdiff_t>& v, std::ptrdiff_t k) -> std::ptrdiff_t& {
        return v[static_cast<std::size_t>(k + most + 1)];
    };
    const auto same = [&](std::ptrdiff_t x, std::ptrdiff_t y) {
        return a[head + static_cast<std::size_t>(x)] == b[head + static_cast<std::size_t>(y)];
    };
    for (std::ptrdiff_t d = 0; d <= most; ++d) {
        for (std::ptrdiff_t k = -d; k <= d; k += 2) {
            const bool down = k == -d || (k != d && at(far, k - 1) < at(far, k + 1));
            std::ptrdiff_t x = down ? at(far, k + 1) : at(far, k - 1) + 1;
            std::ptrdiff_t y = x - k;
            while (x < n && y < m && same(x, y)) ++x, ++y;
            at(far, k) = x;
            if (x < n || y < m) continue;
            // Reached the end with d edits: walk back through the rounds to name them.
            for (std::ptrdiff_t e = d; e > 0; --e) {
                std::vector<std::ptrdiff_t>& before = rounds[static_cast<std::size_t>(e - 1)];
                const std::ptrdiff_t kk = x - y;
                const bool fromAbove = kk == -e || (kk != e && at(before, kk - 1) < at(before, kk + 1));
                const std::ptrdiff_t prevK = fromAbove ? kk + 1 : kk - 1;
                const std::ptrdiff_t prevX = at(before, prevK), prevY = prevX - prevK;
                if (fromAbove) came.push_back(head + static_cast<std::size_t>(prevY));
                else gone.push_back(head + static_cast<std::size_t>(prevX));
                x = prevX;
                y = prevY;
            }
            return true;
        }
        rounds.push_back(far);
    }
    return false;
}
}  // namespace

// Passes picture requests to the backend and keeps the quads of the frame being collected.
class RenderSystem::FrameCollector final : public IGraphics {
public:
    FrameCollector(World& world, std::vector<Quad>& quads) : world_(world), quads_(quads) {}

    int OutputWidth() const override { return out().OutputWidth(); }
    int OutputHeight() const override { return out().OutputHeight(); }
    TextureId AcquireImage(const ImageSource& source, int width, int height) override {
        return out().AcquireImage(source, width, height);
    }
    TextureId AcquireText(const TextRequest& request) override { return out().AcquireText(request); }
    void Release(TextureId id) override { out().Release(id); }
    TextureInfo Info(TextureId id) const override { return out().Info(id); }
    void BeginFrame(Color /*clear*/) override {}
    void FillRect(const Rect& dst, Color color) override {
        Quad q;
        q.dst = dst;
        q.tint = color;
        quads_.push_back(q);
    }
    void Draw(const Quad& quad) override { quads_.push_back(quad); }
    void EndFrame() override {}
    bool SaveScreenshot(const std::string& path) override { return out().SaveScreenshot(path); }
    GraphicsStats Stats() const override { return out().Stats(); }

private:
    IGraphics& out() const { return world_.backend().graphics(); }
    World& world_;
    std::vector<Quad>& quads_;
};

RenderSystem::RenderSystem(World& world)
    : world_(world), collector_(std::make_unique<FrameCollector>(world, frame_)) {}

RenderSystem::~RenderSystem() {
    // Components that outlive the system (they should not) must not call back into it.
    for (auto& e : sprites_)
        if (SpriteRenderer* r = e.ref.Get()) r->system_ = nullptr;
    for (auto& e : cameras_)
        if (Camera* c = e.ref.Get()) c->system_ = nullptr;
    for (auto& e : canvases_)
        if (Canvas* c = e.ref.Get()) c->system_ = nullptr;
}

IGraphics& RenderSystem::graphics() const { return world_.backend().graphics(); }

int RenderSystem::OutputHeight() const { return graphics().OutputHeight(); }

Rect RenderSystem::Viewport() const {
    const IGraphics& g = graphics();
    const float w = static_cast<float>(g.OutputWidth());
    const float h = static_cast<float>(g.OutputHeight());
    if (w <= 0.0f || h <= 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
    if (w * 16.0f > h * 9.0f) {  // wider than 9:16: a centred column, bars left and right
        const float columnWidth = std::round(h * kGameAspect);
        return {std::floor((w - columnWidth) * 0.5f), 0.0f, columnWidth, h};
    }
    return {0.0f, 0.0f, w, h};
}

// ---------------------------------------------------------------- registration

void RenderSystem::Register(SpriteRenderer* renderer) {
    EraseEntry(sprites_, renderer);
    sprites_.push_back({renderer, renderer->sortingOrder(), renderer->gameObject()->serial(), nextSeq_++});
    spritesDirty_ = true;
}

void RenderSystem::Unregister(SpriteRenderer* renderer) { EraseEntry(sprites_, renderer); }

void RenderSystem::Register(Canvas* canvas) {
    EraseEntry(canvases_, canvas);
    canvases_.push_back({canvas, canvas->sortingOrder(), canvas->gameObject()->serial(), nextSeq_++});
    canvasesDirty_ = true;
}

void RenderSystem::Unregister(Canvas* canvas) { EraseEntry(canvases_, canvas); }

void RenderSystem::Register(Camera* camera) {
    EraseEntry(cameras_, camera);
    cameras_.push_back({camera, 0, camera->gameObject()->serial(), nextSeq_++});
    std::sort(cameras_.begin(), cameras_.end(), EntryLess<Entry<Camera>>);
}

void RenderSystem::Unregister(Camera* camera) { EraseEntry(cameras_, camera); }

Camera* RenderSystem::MainCamera() const {
    for (const auto& e : cameras_)
        if (Camera* c = e.ref.Get()) return c;
    return nullptr;
}

void RenderSystem::SortSprites() {
    if (!spritesDirty_) return;
    for (auto& e : sprites_)
        if (SpriteRenderer* r = e.ref.Get()) e.order = r->sortingOrder();
    std::sort(sprites_.begin(), sprites_.end(), EntryLess<Entry<SpriteRenderer>>);
    spritesDirty_ = false;
}

void RenderSystem::SortCanvases() {
    if (!canvasesDirty_) return;
    for (auto& e : canvases_)
        if (Canvas* c = e.ref.Get()) e.order = c->sortingOrder();
    std::sort(canvases_.begin(), canvases_.end(), EntryLess<Entry<Canvas>>);
    canvasesDirty_ = false;
}

std::vector<Canvas*> RenderSystem::CanvasesInDrawOrder() {
    SortCanvases();
    std::vector<Canvas*> out;
    out.reserve(canvases_.size());
    for (const auto& e : canvases_)
        if (Canvas* c = e.ref.Get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

// ---------------------------------------------------------------- drawing

void RenderSystem::Render() {
    IGraphics& out = graphics();
    IGraphics& g = *collector_;
    const Rect viewport = Viewport();
    const int outputWidth = out.OutputWidth();
    const int outputHeight = out.OutputHeight();
    const Camera* camera = MainCamera();
    const Color background = camera ? camera->backgroundColor() : Color::Black();

    frame_.clear();
    if (viewport.w > 0.0f && viewport.h > 0.0f) {
        if (camera) DrawSprites(g, *camera, viewport, outputHeight);
        DrawCanvases(g, viewport, outputHeight);
        // The bars go on last, so nothing drawn past the game area shows in them.
        const float width = static_cast<float>(outputWidth);
        if (viewport.x > 0.0f) g.FillRect({0.0f, 0.0f, viewport.x, viewport.h}, background);
        const float right = viewport.x + viewport.w;
        if (right < width) g.FillRect({right, 0.0f, width - right, viewport.h}, background);
    }

    const bool sameOutput = framesDrawn_ > 0 && !out.NeedsRedraw() && background == shownClear_ &&
                            outputWidth == shownWidth_ && outputHeight == shownHeight_;
    lastDrawn_ = !sameOutput || frame_ != shown_;
    if (!lastDrawn_) return;
    const Rect whole{0.0f, 0.0f, static_cast<float>(outputWidth), static_cast<float>(outputHeight)};
    lastAreas_.assign(1, whole);
    bool partial = false;
    if (sameOutput && out.KeepsLastFrame()) {
        std::vector<Rect> changed = ChangedAreas(outputWidth, outputHeight);
        float area = 0.0f;
        for (const Rect& r : changed) area += r.w * r.h;
        partial = area <= kMaxPartialShare * whole.w * whole.h;
        if (partial) lastAreas_ = std::move(changed);
    }
    if (partial && lastAreas_.empty()) {
        // What changed lies off the output: nothing to draw, nothing to present.
        lastDrawn_ = false;
        std::swap(shown_, frame_);
        return;
    }
    if (partial) {
        for (const Rect& area : lastAreas_) {
            out.BeginPartialFrame(background, area);
            for (const Quad& q : frame_) {
                PixelBox box;
                box.Add(q);
                if (box.Overlaps(area)) out.Draw(q);
            }
        }
        ++partialFramesDrawn_;
    } else {
        out.BeginFrame(background);
        for (const Quad& q : frame_) out.Draw(q);
    }
    out.EndFrame();
    ++framesDrawn_;
    std::swap(shown_, frame_);
    shownClear_ = background;
    shownWidth_ = outputWidth;
    shownHeight_ = outputHeight;
}

std::vector<Rect> RenderSystem::ChangedAreas(int outputWidth, int outputHeight) const {
    // Many changes at once (a theme, a scene) are one area; a few are kept apart.
    constexpr std::size_t kMaxBoxes = 64;
    std::vector<PixelBox> boxes;
    PixelBox all;
    const auto add = [&](const Quad& q) {
        PixelBox box;
        box.Add(q);
        all.Add(box.left, box.top, box.right, box.bottom);
        if (boxes.size() <= kMaxBoxes) boxes.push_back(box);
    };
    // The quads that a match keeping the drawing order leaves out changed: where none of them
    // lies, the same quads cover every pixel in the same order, so a quad that came, went or
    // moved in the order costs its own places, not everything drawn between them. Past a few
    // hundred edits (a scene, a theme) the search costs more than it saves.
    constexpr std::size_t kMaxEdits = 256;
    // With as many quads as before, the ones that differ from the quad drawn in their place are
    // an answer already (two places each): the search need only look for a shorter one, which
    // keeps it cheap while everything moves (confetti, a fade).
    std::size_t maxEdits = kMaxEdits;
    if (frame_.size() == shown_.size()) {
        std::size_t differing = 0;
        for (std::size_t i = 0; i < frame_.size(); ++i) differing += frame_[i] == shown_[i] ? 0 : 1;
        maxEdits = std::min(maxEdits, 2 * differing);
    }
    std::vector<std::size_t> gone, came;
    if (UnmatchedQuads(shown_, frame_, maxEdits, gone, came)) {
        for (std::size_t i : gone) add(shown_[i]);
        for (std::size_t i : came) add(frame_[i]);
    } else if (frame_.size() == shown_.size()) {
        // No shorter answer, or too many to tell apart: the quads that differ from the one drawn
        // in their place.
        for (std::size_t i = 0; i < frame_.size(); ++i) {
            if (frame_[i] == shown_[i]) continue;
            add(frame_[i]);
            add(shown_[i]);
        }
    } else {
        // Too many to tell apart: what lies between the common beginning and the common end.
        std::size_t head = 0;
        const std::size_t shorter = std::min(frame_.size(), shown_.size());
        while (head < shorter && frame_[head] == shown_[head]) ++head;
        std::size_t tail = 0;
        while (tail < shorter - head && frame_[frame_.size() - 1 - tail] == shown_[shown_.size() - 1 - tail]) ++tail;
        for (std::size_t i = head; i < frame_.size() - tail; ++i) add(frame_[i]);
        for (std::size_t i = head; i < shown_.size() - tail; ++i) add(shown_[i]);
    }
    if (all.empty) return {};
    if (boxes.size() > kMaxBoxes) boxes.assign(1, all);
    // Merge boxes that overlap or whose union costs no more than the two apart; then, while there
    // are too many, the pair whose union adds the least.
    const auto area = [](const PixelBox& b) { return (b.right - b.left) * (b.bottom - b.top); };
    const auto merged = [](PixelBox a, const PixelBox& b) {
        a.Add(b.left, b.top, b.right, b.bottom);
        return a;
    };
    for (bool again = true; again && boxes.size() > 1;) {
        again = false;
        std::size_t bestI = 0, bestJ = 0;
        float bestCost = std::numeric_limits<float>::infinity();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const float cost = area(merged(boxes[i], boxes[j])) - area(boxes[i]) - area(boxes[j]);
                if (cost < bestCost) bestCost = cost, bestI = i, bestJ = j;
            }
        if (bestCost <= 0.0f || boxes.size() > kMaxPartialAreas) {
            boxes[bestI] = merged(boxes[bestI], boxes[bestJ]);
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bestJ));
            again = true;
        }
    }
    std::vector<Rect> out;
    for (const PixelBox& box : boxes) {
        const float left = std::max(0.0f, std::floor(box.left)), top = std::max(0.0f, std::floor(box.top));
        const float right = std::min(static_cast<float>(outputWidth), std::ceil(box.right));
        const float bottom = std::min(static_cast<float>(outputHeight), std::ceil(box.bottom));
        if (right > left && bottom > top) out.push_back({left, top, right - left, bottom - top});
    }
    return out;
}

void RenderSystem::DrawSprites(IGraphics& g, const Camera& camera, const Rect& viewport, int outputHeight) {
    SortSprites();
    const float ppu = camera.PixelsPerUnit(viewport);
    if (ppu <= 0.0f) return;
    const Vector2 centre = camera.transform()->position().xy();
    const float originX = viewport.x + viewport.w * 0.5f;
    const float originY = static_cast<float>(outputHeight) - (viewport.y + viewport.h * 0.5f);  // top-left space
    const float right = viewport.x + viewport.w;
    const float top = static_cast<float>(outputHeight) - viewport.y - viewport.h;
    const float bottom = static_cast<float>(outputHeight) - viewport.y;

    for (const auto& e : sprites_) {
        SpriteRenderer* r = e.ref.Get();
        if (!r || !r->sprite_) continue;
        const Color tint = r->color_;
        if (tint.a <= 0.0f) continue;
        const Transform* t = r->transform();
        const Vector3 scale = t->lossyScale();
        const float w = std::fabs(r->size_.x * scale.x) * ppu;
        const float h = std::fabs(r->size_.y * scale.y) * ppu;
        if (w <= 0.0f || h <= 0.0f) continue;
        const Vector3 p = t->position();
        const float cx = originX + (p.x - centre.x) * ppu;
        const float cy = originY - (p.y - centre.y) * ppu;
        // Off the game area (with room for any rotation): not drawn, not rasterized.
        const float reach = 0.5f * (w + h);
        if (cx + reach < viewport.x || cx - reach > right || cy + reach < top || cy - reach > bottom) continue;
        const TextureId id = r->texture_.Acquire(g, r->sprite_, w, h);
        if (id.IsNull()) continue;
        Quad q;
        q.texture = id;
        q.dst = {cx - w * 0.5f, cy - h * 0.5f, w, h};
        q.rotation = -t->rotation();  // counter-clockwise in the world is clockwise on screen
        q.tint = tint;
        g.Draw(q);
    }
}

void RenderSystem::DrawCanvases(IGraphics& g, const Rect& viewport, int outputHeight) {
    const CanvasSpace space = CanvasSpace::ForViewport(viewport, outputHeight);
    const Rect canvasRect = space.CanvasRect();
    for (Canvas* canvas : CanvasesInDrawOrder()) {
        CanvasTree::Walk(*canvas, canvasRect, [&](const UIElement& e) {
            for (const auto& c : e.object->components()) {
                auto* graphic = dynamic_cast<Graphic*>(c.get());
                if (graphic && graphic->IsAlive() && graphic->enabled()) graphic->Draw(g, space, e);
            }
        });
    }
}

}  // namespace engine
