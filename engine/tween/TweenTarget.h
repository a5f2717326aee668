// SPDX-License-Identifier: MIT
#pragma once

// What a tween animates: a component, a game object, or a Transform (which lives exactly as long
// as its game object). The target is held by handle, never by pointer, so a tween can tell that
// its target was destroyed and end without touching it.
//
// Kill(target) stops the tweens made for that very target: a Transform's tweens and its game
// object's tweens are told apart. A RectTransform is its object's transform as far as tweens go:
// Kill(rect) also stops the scale and rotation tweens of rect->transform().

#include <cstddef>

#include "engine/core/Object.h"

namespace engine {

class RectTransform;
class Transform;

class TweenTarget {
public:
    // No target: the tween runs until it ends or its handle kills it.
    TweenTarget() = default;
    TweenTarget(std::nullptr_t) {}              // NOLINT: reads like a pointer
    TweenTarget(const Object* object);          // NOLINT: components and game objects convert
    TweenTarget(const Transform* transform);    // NOLINT: transforms convert too
    TweenTarget(const RectTransform* rect);     // NOLINT: and UI rects, as their transform

    bool IsNull() const { return key_ == nullptr; }
    // Whether the target still exists; a tween without a target counts as alive.
    bool IsAlive() const;
    // Whether both name the same thing (for a live target; a dead one matches nothing).
    bool IsSameAs(const TweenTarget& other) const { return key_ != nullptr && key_ == other.key_ && IsAlive(); }

private:
    Handle owner_;               // the object whose life bounds the tween
    const void* key_ = nullptr;  // what Kill matches: the target itself, or a rect's transform
};

}  // namespace engine
