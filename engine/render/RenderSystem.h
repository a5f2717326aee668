// SPDX-License-Identifier: MIT
#pragma once

// Draws the frame: world sprites through the main camera, then every UI canvas, into the game
// viewport of the window.
//
// The window is portrait. A window wider than 9:16 is pillar-boxed: the game area is the centred
// 9:16 column at full height and the bars beside it show the main camera's background colour
// (the game sets it to the theme's background). A taller window uses all of it.
//
// Draw order: world sprites by sorting order (higher above; equal orders by the creation order of
// their objects), then the canvases by their sorting order (equal orders by creation order), each
// canvas in tree order depth first with later siblings above. A canvas with a high sorting order
// is therefore an overlay on top of everything.
//
// Renderers, canvases and cameras register here when they are enabled and leave when disabled,
// so a frame never scans the scene for them.
//
// A frame is first collected (the quads every renderer and graphic would submit), then compared
// with the last one drawn: when it is the same picture on an output of the same size that kept
// it, nothing is drawn and nothing presented. So a scene at rest costs the walk, not the
// drawing, and the world can tell that the frame changed nothing. When only a part changed and
// the output keeps its last frame (SDL's software renderer), only the rectangle around what
// changed is drawn again and presented: a popping tile or a fading label costs its own pixels.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Graphics.h"

namespace engine {

class World;
class IGraphics;
class Camera;
class Canvas;
class SpriteRenderer;

class RenderSystem {
public:
    // The game area's width over its height when the window is wider than that.
    static constexpr float kGameAspect = 9.0f / 16.0f;

    explicit RenderSystem(World& world);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // One frame: the world calls it last. Draws and presents only when the picture changed
    // (or the output lost it).
    void Render();
    // Whether the last Render drew and presented a frame.
    bool lastFrameDrawn() const { return lastDrawn_; }
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    // Of those, the frames that drew only the part that changed.
    std::uint64_t partialFramesDrawn() const { return partialFramesDrawn_; }
    // The areas of the output the last frame drew again (one, the whole output, for a whole frame).
    const std::vector<Rect>& lastDrawnAreas() const { return lastAreas_; }
    // Parts that changed covering more than this share of the output are drawn as a whole frame.
    static constexpr float kMaxPartialShare = 0.5f;
    // At most this many separate areas are drawn again; more are merged.
    static constexpr std::size_t kMaxPartialAreas = 4;

    // The game area in window pixels with the origin at the bottom left (as Input reports).
    Rect Viewport() const;
    int OutputHeight() const;

    IGraphics& graphics() const;
    // The first enabled camera, in the creation order of their objects; null when there is none.
    Camera* MainCamera() const;
    // Enabled canvases in draw order (bottom first).
    std::vector<Canvas*> CanvasesInDrawOrder();

    // ---- registration (components call these from OnEnable / OnDisable) ----
    void Register(SpriteRenderer* renderer);
    void Unregister(SpriteRenderer* renderer);
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    void Register(Camera* camera);
    void Unregister(Camera* camera);
    // A renderer's or canvas's sorting order changed.
    void SortingChanged() { spritesDirty_ = canvasesDirty_ = true; }

    std::size_t spriteCount() const { return sprites_.size(); }

private:
    template <class T>
    struct Entry {
        Ref<T> ref;
        int order = 0;
        std::uint64_t serial = 0;  // creation order of the object
        std::uint64_t seq = 0;     // registration order, for two on one object
    };

    class FrameCollector;

    void DrawSprites(IGraphics& g, const Camera& camera, const Rect& viewport, int outputHeight);
    void DrawCanvases(IGraphics& g, const Rect& viewport, int outputHeight);
    void SortSprites();
    void SortCanvases();
    // Rectangles around everything that differs between the last frame drawn and this one.
    std::vector<Rect> ChangedAreas(int outputWidth, int outputHeight) const;

    World& world_;
    std::vector<Entry<SpriteRenderer>> sprites_;
    std::vector<Entry<Canvas>> canvases_;
    std::vector<Entry<Camera>> cameras_;
    bool spritesDirty_ = false;
    bool canvasesDirty_ = false;
    std::uint64_t nextSeq_ = 1;

    // Renderers and texts hold their pictures through the collector (it lives as long as this
    // system), so the pictures they keep stay valid from frame to frame.
    std::unique_ptr<FrameCollector> collector_;
    std::vector<Quad> frame_;  // the frame being collected
    std::vector<Quad> shown_;  // the last frame drawn
    Color shownClear_;
    int shownWidth_ = -1;
    int shownHeight_ = -1;
    bool lastDrawn_ = false;
    std::uint64_t framesDrawn_ = 0;
    std::uint64_t partialFramesDrawn_ = 0;
    std::vector<Rect> lastAreas_;
};

}  // namespace engine
