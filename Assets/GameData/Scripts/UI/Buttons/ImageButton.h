// SPDX-License-Identifier: MIT
#pragma once

// A ButtonBase that shows a pressed-state sprite and nudges its icon while held. The sprites are
// picked for the theme at the moment of the press and of the release (light and dark sets); the
// button does not follow theme changes by itself.
//
// Like every component whose fields are wired by a scene builder, set `icon` before the object
// first becomes active (build it inactive, then activate it): the icon's resting position is taken
// when the button is created. If the icon was not wired yet then, it is taken when the button
// starts, which is still before any press can reach it.

#include <memory>

#include "GameData/Scripts/UI/Buttons/ButtonBase.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Lumiq {

class ImageButton : public ButtonBase {
public:
    struct Vector2Int {
        int x = 0;
        int y = 0;
    };

    std::shared_ptr<const engine::Sprite> darkSpr;
    std::shared_ptr<const engine::Sprite> darkPushSpr;
    std::shared_ptr<const engine::Sprite> lightSpr;
    std::shared_ptr<const engine::Sprite> lightPushSpr;
    engine::Ref<engine::Image> image;        // background (may be absent)
    engine::Ref<engine::RectTransform> icon; // moves while pressed (may be absent)
    Vector2Int pushOffset{5, -5};            // UI units: 5 right, 5 down
    engine::Vector2 originPos{};             // the icon's resting anchored position

    std::shared_ptr<const engine::Sprite> GetDefaultSprite() const;
    std::shared_ptr<const engine::Sprite> GetPushSprite() const;

    void Awake() override;
    void Start() override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerClick(const engine::PointerEventData& eventData) override;

private:
    void TakeOriginPos();
    bool originTaken_ = false;
};

}  // namespace Lumiq
