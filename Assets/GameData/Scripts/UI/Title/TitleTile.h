#pragma once

// The tile of the animated title: it pops in with a random pattern picture, tilted alternately
// -30 and +30 degrees, stays a second, shrinks away and pops in again, for as long as it exists.
// One cycle: 0.3 s wait, 0.3 s pop in, 1 s hold, 0.2 s shrink = 1.8 s.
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

    void Awake() override;
    void Show();
    void Hide(bool init);
};

}  // namespace Lumiq
