// SPDX-License-Identifier: MIT
#pragma once

// What the board tests build their scenes from: a tile template of the shape the play scene's
// builder makes, a sound manager whose clips are named after the sounds, and small level
// layouts built through the level loader.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameData/Scripts/InGame/BData.h"
#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/LData.h"
#include "GameData/Scripts/InGame/Layer.h"
#include "GameData/Scripts/InGame/TData.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/InGame/TileBlind.h"
#include "GameData/Scripts/InGame/TileIcon.h"
#include "GameData/Scripts/Managers/AudioManager.h"
#include "GameData/Scripts/Managers/AudioOutputSource.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "GameData/Scripts/Themes/SpriteImage.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavFiles.h"
#include "engine/backends/headless/HeadlessAudio.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestWorld.h"

namespace board_test {

using engine::Vector2;
using engine::Vector3;

// The veil's two theme pictures; the veil shows the other theme's one.
inline const std::shared_ptr<const engine::Sprite>& VeilLight() {
    static const auto sprite = engine::Sprite::FromFile("/art/veil_light.svg");
    return sprite;
}
inline const std::shared_ptr<const engine::Sprite>& VeilDark() {
    static const auto sprite = engine::Sprite::FromFile("/art/veil_dark.svg");
    return sprite;
}

// A tile: face renderer, trigger collider 1 x 1 and Tile; an icon child (renderer + TileIcon)
// and a veil child (renderer + SpriteImage + TileBlind).
inline engine::Template MakeTileTemplate() {
    return [](engine::Transform* parent) {
        auto* go = engine::GameObject::Create("Tile", parent);
        go->AddComponent<engine::SpriteRenderer>();
        auto* collider = go->AddComponent<engine::BoxCollider2D>();
        collider->SetSize({1.0f, 1.0f});
        collider->SetIsTrigger(true);
        auto* tile = go->AddComponent<Lumiq::Tile>();

        auto* icon = engine::GameObject::Create("Icon", go->transform());
        icon->AddComponent<engine::SpriteRenderer>();
        tile->icon = icon->AddComponent<Lumiq::TileIcon>();

        auto* veil = engine::GameObject::Create("Blind", go->transform());
        veil->AddComponent<engine::SpriteRenderer>()->SetColor(engine::Color::Black());
        veil->AddComponent<Lumiq::SpriteImage>(VeilLight(), VeilDark());
        tile->blind = veil->AddComponent<Lumiq::TileBlind>();
        return go;
    };
}

// A sound manager with a few voices; each clip is a short silent file named after its sound.
inline Lumiq::AudioManager* MakeAudio(const engine::testing::TempDir& files) {
    auto* go = engine::GameObject::Create("AudioManager");
    auto* audio = go->AddComponent<Lumiq::AudioManager>();
    auto clip = [&](const std::string& name) {
        return engine::AudioClip::Load(files.Write(name + ".wav", engine::testing::Wav(0.05)));
    };
    audio->pickupClip = clip("Pickup");
    audio->dropClip = clip("Drop");
    audio->shuffleClip = clip("Shuffle");
    for (int i = 0; i < 6; ++i) {
        auto* voice = engine::GameObject::Create("Voice", go->transform());
        voice->AddComponent<engine::AudioSource>();
        voice->AddComponent<Lumiq::AudioOutputSource>(Lumiq::AudioSourceType::Audio);
    }
    audio->Initialize();
    return audio;
}

// The names of the sounds started so far, in order.
inline std::vector<std::string> Sounds(engine::testing::TestWorld& tw) {
    std::vector<std::string> out;
    for (const engine::AudioEvent& e : tw.backend().headlessAudio().Recorded())
        if (e.kind == engine::AudioEvent::Kind::Play) out.push_back(e.clip);
    return out;
}

// A layer record: index, offset and tile positions.
inline Lumiq::LData LayerOf(int index, std::vector<Vector3> tiles, Vector3 offset = {}) {
    Lumiq::LData layer;
    layer.i = index;
    layer.p = offset;
    for (Vector3 p : tiles) layer.t.push_back(Lumiq::TData{p, index, false});
    return layer;
}

// n tiles in one layer on a row, 1.5 apart (none touching).
inline Lumiq::LData RowOf(int index, int n) {
    std::vector<Vector3> tiles;
    for (int i = 0; i < n; ++i) tiles.push_back({1.5f * static_cast<float>(i % 10), 1.5f * static_cast<float>(i / 10), 0});
    return LayerOf(index, tiles);
}

inline Vector2 Screen(Vector3 world) { return engine::Camera::main()->WorldToScreenPoint(world).xy(); }

// A camera and a level loader with the test tile template.
struct BoardScene {
    BoardScene() {
        camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        levels = engine::GameObject::Create("LevelManager")->AddComponent<Lumiq::LevelManager>();
        levels->TileTemplate = MakeTileTemplate();
    }

    // Built and initialized, as a level opens (the layers start hidden), dealing from the
    // setup's pictures.
    Lumiq::Board* Build(std::vector<Lumiq::LData> layers, Lumiq::BoardSetup setup = {}) {
        Lumiq::BData data;
        data.l = std::move(layers);
        Lumiq::Board* board = levels->CreateBoard(data);
        board->Init(std::move(setup));
        return board;
    }

    // The tiles of the board's list, in list order.
    static std::vector<Lumiq::Tile*> Tiles(const Lumiq::Board& board) {
        std::vector<Lumiq::Tile*> out;
        for (const auto& ref : board.TileList()) out.push_back(ref.Get());
        return out;
    }

    engine::Camera* camera = nullptr;
    Lumiq::LevelManager* levels = nullptr;
};

}  // namespace board_test
