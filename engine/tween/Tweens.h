// SPDX-License-Identifier: MIT
#pragma once

// Tween shortcuts for game code, on the current world's TweenManager:
//
//   engine::tween::Scale(transform, {1.2f, 1.2f, 1.0f}, 0.1f).SetEase(engine::Ease::OutBack);
//   engine::tween::Kill(transform);  // stops every tween of that transform
//
// Each shortcut tweens from the target's value when its delay ends to the value given. A null
// target, or no running world, makes no tween: one log line and an empty handle.
// The target of a shortcut is the object passed in: Kill(transform) stops the moves, scales and
// rotations of that transform, Kill(image) the colour and fade tweens of that image, and
// Kill(rect) the anchored moves of a UI rect together with the tweens of its transform.

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

class AudioSource;
class CanvasGroup;
class Graphic;
class RectTransform;
class SpriteRenderer;
class Transform;

namespace tween {

// The current world's tween manager, or null (with a log line) when no world runs.
TweenManager* CurrentManager();

// Sets the defaults of tweens made from now on (the default ease is OutQuad).
void Init(TweenSettings settings = {});

// Position in world space, position relative to the parent.
Tween Move(Transform* transform, Vector3 position, float duration);
Tween LocalMove(Transform* transform, Vector3 position, float duration);
// Anchored position of a UI element (its target is the rect, the same as its transform).
Tween AnchorMove(RectTransform* rect, Vector2 anchoredPosition, float duration);
// Local scale; a single number scales all three axes alike.
Tween Scale(Transform* transform, Vector3 scale, float duration);
Tween Scale(Transform* transform, float scale, float duration);
// Rotation about z in degrees, in world space or relative to the parent. The angle runs
// straight from the current value to the given one (from 350 to 10 turns back 340 degrees).
Tween Rotate(Transform* transform, float degrees, float duration);
Tween LocalRotate(Transform* transform, float degrees, float duration);

// Colour (all four channels) of a sprite or a UI graphic (Image, Text); fade animates only the
// alpha, leaving red, green and blue free to change meanwhile.
Tween Recolor(SpriteRenderer* renderer, Color color, float duration);
Tween Recolor(Graphic* graphic, Color color, float duration);
Tween Fade(SpriteRenderer* renderer, float alpha, float duration);
Tween Fade(Graphic* graphic, float alpha, float duration);
// The alpha of a UI subtree.
Tween Fade(CanvasGroup* group, float alpha, float duration);

// The volume of an audio source (0 to 1), e.g. fading music out before stopping it.
Tween Volume(AudioSource* source, float volume, float duration);

// A tween of any value reached through a getter and a setter.
template <TweenValueType T>
Tween To(TweenTarget target, std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    TweenManager* manager = CurrentManager();
    if (manager == nullptr) return {};
    return manager->To<T>(target, std::move(getter), std::move(setter), end, duration);
}

int Kill(TweenTarget target, bool complete = false);
bool IsTweening(TweenTarget target);
void KillAll();

}  // namespace tween
}  // namespace engine
