// SPDX-License-Identifier: MIT
#pragma once

// The tile of the animated title: it pops in with a random pattern picture, tilted alternately
// -30 and +30 degrees, stays a second, shrinks away and pops in again. One cycle: 0.3 s wait,
// 0.3 s pop in, 1 s hold, 0.2 s shrink = 1.8 s. After kAppearances appearances (about 7 s) the
// last one stays: a menu nobody touches comes to rest and draws nothing more, until the title is
// shown again (Show).
//
// Its full scale is its own scale when it is created: give the object its scale before it first
// becomes active.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace Lumiq {

class TitleTile : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    std::vector<std::shared_ptr<const engine::Sprite>> patterns;
    engine::Vector3 OriginScale{1.0f, 1.0f, 1.0f};  // taken from its own scale when created
    bool _left = false;                              // the next appearance leans left (+30)
    static constexpr int kAppearances = 4;

    void Awake() override;
    // Starts the cycle afresh: kAppearances appearances, the last one staying.
    void Show();
    void Hide(bool init);
    // The tile has come to rest, shown.
    bool AtRest() const { return resting_; }

private:
    void Appear();

    int appearancesLeft_ = 0;
    bool resting_ = false;
};

}  // namespace Lumiq
