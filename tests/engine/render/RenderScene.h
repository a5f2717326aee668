// SPDX-License-Identifier: MIT
#pragma once

// Small scene helpers for the drawing tests: picture files in a temporary folder, a camera, a
// sprite, and what the last frame showed, bottom first, by picture name.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessGraphics.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestWorld.h"

namespace engine::testing {

// A square SVG filled with one colour (#rrggbb).
inline std::string WriteSvg(const TempDir& dir, const std::string& name, const std::string& fill = "#ff0000") {
    return dir.Write(name + ".svg",
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">"
                     "<rect width=\"64\" height=\"64\" fill=\"" + fill + "\"/></svg>\n");
}

inline Camera* MakeCamera(Vector3 position = {0, 0, -10}, float orthographicSize = 5.0f, Color background = Color::Black()) {
    GameObject* g = GameObject::Create("Main Camera");
    g->transform()->SetPosition(position);
    auto* camera = g->AddComponent<Camera>();
    camera->SetOrthographicSize(orthographicSize);
    camera->SetBackgroundColor(background);
    return camera;
}

inline SpriteRenderer* MakeSprite(const std::string& path, int order = 0, Vector3 position = {}) {
    GameObject* g = GameObject::Create(std::filesystem::path(path).stem().string());
    g->transform()->SetPosition(position);
    auto* r = g->AddComponent<SpriteRenderer>();
    r->SetSprite(Sprite::FromFile(path));
    r->SetSortingOrder(order);
    return r;
}

// The last frame, bottom first: a picture by its file stem (or emoji), a text by its string,
// a solid fill as "fill".
inline std::vector<std::string> DrawnNames(const HeadlessGraphics& g) {
    std::vector<std::string> out;
    for (const Quad& q : g.LastFrame()) {
        const auto* rec = g.Texture(q.texture);
        if (!rec) {
            out.push_back("fill");
        } else if (rec->kind == HeadlessGraphics::TextureRecord::Kind::Text) {
            out.push_back(rec->text.text);
        } else if (rec->source.kind == ImageSource::Kind::File) {
            out.push_back(std::filesystem::path(rec->source.key).stem().string());
        } else {
            out.push_back(rec->source.key);
        }
    }
    return out;
}

}  // namespace engine::testing
