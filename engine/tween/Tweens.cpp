// SPDX-License-Identifier: MIT
#include "engine/tween/Tweens.h"

#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::tween {
namespace {

// The manager to make a tween of `what` on, or null (with a log line) when there is none or
// the target is missing.
template <class Target>
TweenManager* ManagerFor(const Target* target, std::string_view what) {
    // Checked before the world is looked up, so the log names the kind of tween that lacked its
    // target.
    if (target == nullptr) {
        Log("Tween: " + std::string(what) + " without a target, ignored");
        return nullptr;
    }
    return CurrentManager();
}

// Colour and alpha tweens for anything with color() and SetColor(Color).
template <class Tinted>
Tween RecolorOf(Tinted* target, Color color, float duration) {
    // With no manager the caller gets an empty handle, on which the usual chain of settings does
    // nothing.
    TweenManager* manager = ManagerFor(target, "colour");
    if (manager == nullptr) return {};
    // The lambdas hold the bare pointer. The target passed beside them is what lets the manager
    // notice a destroyed object and end the tween before calling them.
    return manager->To<Color>(
        target, [target] { return target->color(); }, [target](Color c) { target->SetColor(c); }, color,
        duration);
}

// Animates alpha alone. Each write starts from the colour as it is at that moment, so other
// changes to the colour carry on during a fade. A Recolor running on the same target writes alpha
// as well; while both write, the tween made later runs last and its alpha stays.
template <class Tinted>
Tween FadeOf(Tinted* target, float alpha, float duration) {
    TweenManager* manager = ManagerFor(target, "fade");
    if (manager == nullptr) return {};
    return manager->To<float>(
        target, [target] { return target->color().a; },
        [target](float a) { target->SetColor(target->color().WithAlpha(a)); }, alpha, duration);
}

}  // namespace

// Looks the world up anew on each call, so the pointer belongs to the world current now and should
// not be kept beyond it. HasCurrent() is asked first so that Current() is reached only when there
// is a world.
TweenManager* CurrentManager() {
    if (!World::HasCurrent()) {
        Log("Tween: no world is running; nothing is animated");
        return nullptr;
    }
    return &World::Current().tweens();
}

// Needs a running world: without one the settings are not stored for later, only a log line is
// written. They belong to that world's manager, so another world starts from its own defaults.
void Init(TweenSettings settings) {
    if (TweenManager* manager = CurrentManager()) manager->Init(settings);
}

// Reads and writes through position(), where LocalMove uses localPosition(). The start is read
// when the delay ends, not at this call, so a move made in between shifts the starting point.
Tween Move(Transform* transform, Vector3 position, float duration) {
    TweenManager* manager = ManagerFor(transform, "move");
    if (manager == nullptr) return {};
    return manager->To<Vector3>(
        transform, [transform] { return transform->position(); },
        [transform](Vector3 p) { transform->SetPosition(p); }, position, duration);
}

Tween LocalMove(Transform* transform, Vector3 position, float duration) {
    TweenManager* manager = ManagerFor(transform, "local move");
    if (manager == nullptr) return {};
    return manager->To<Vector3>(
        transform, [transform] { return transform->localPosition(); },
        [transform](Vector3 p) { transform->SetLocalPosition(p); }, position, duration);
}

// The rect itself is the target, so the tween ends with that component, while its key is the
// rect's transform: Kill with the rect or with the transform stops it.
Tween AnchorMove(RectTransform* rect, Vector2 anchoredPosition, float duration) {
    TweenManager* manager = ManagerFor(rect, "anchored move");
    if (manager == nullptr) return {};
    return manager->To<Vector2>(
        rect, [rect] { return rect->anchoredPosition(); },
        [rect](Vector2 p) { rect->SetAnchoredPosition(p); }, anchoredPosition, duration);
}

Tween Scale(Transform* transform, Vector3 scale, float duration) {
    TweenManager* manager = ManagerFor(transform, "scale");
    if (manager == nullptr) return {};
    return manager->To<Vector3>(
        transform, [transform] { return transform->localScale(); },
        [transform](Vector3 s) { transform->SetLocalScale(s); }, scale, duration);
}

// Sets all three axes, z included: 1.5 becomes {1.5, 1.5, 1.5}.
Tween Scale(Transform* transform, float scale, float duration) {
    return Scale(transform, Vector3{scale, scale, scale}, duration);
}

// The angle is animated as a plain number, with no search for the shorter way round. If rotation()
// reads 350 and the goal is 10, the tween runs down through 180; a goal of 370 turns 20 degrees
// forward instead.
Tween Rotate(Transform* transform, float degrees, float duration) {
    TweenManager* manager = ManagerFor(transform, "rotation");
    if (manager == nullptr) return {};
    return manager->To<float>(
        transform, [transform] { return transform->rotation(); },
        [transform](float d) { transform->SetRotation(d); }, degrees, duration);
}

// Takes no shorter way round either; it differs from Rotate in working on localRotation().
Tween LocalRotate(Transform* transform, float degrees, float duration) {
    TweenManager* manager = ManagerFor(transform, "local rotation");
    if (manager == nullptr) return {};
    return manager->To<float>(
        transform, [transform] { return transform->localRotation(); },
        [transform](float d) { transform->SetLocalRotation(d); }, degrees, duration);
}

// The target is the renderer, not its transform, so Kill with the transform leaves this tween
// running; pass the renderer to stop it.
Tween Recolor(SpriteRenderer* renderer, Color color, float duration) {
    return RecolorOf(renderer, color, duration);
}

Tween Recolor(Graphic* graphic, Color color, float duration) { return RecolorOf(graphic, color, duration); }

Tween Fade(SpriteRenderer* renderer, float alpha, float duration) { return FadeOf(renderer, alpha, duration); }

Tween Fade(Graphic* graphic, float alpha, float duration) { return FadeOf(graphic, alpha, duration); }

// A group has an alpha of its own and is read and written directly, without the colour round trip
// of FadeOf.
Tween Fade(CanvasGroup* group, float alpha, float duration) {
    TweenManager* manager = ManagerFor(group, "fade");
    if (manager == nullptr) return {};
    return manager->To<float>(
        group, [group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, alpha, duration);
}

// The volume is not clamped on its way to SetVolume. With a Back curve, a tween from 0 to 1 passes
// about 1.1 before it settles.
Tween Volume(AudioSource* source, float volume, float duration) {
    TweenManager* manager = ManagerFor(source, "volume");
    if (manager == nullptr) return {};
    return manager->To<float>(
        source, [source] { return source->volume(); }, [source](float v) { source->SetVolume(v); }, volume,
        duration);
}

// 0 means either that no tween matched or that no world is running; the second case also logs.
int Kill(TweenTarget target, bool complete) {
    TweenManager* manager = CurrentManager();
    return manager == nullptr ? 0 : manager->Kill(target, complete);
}

// Asking without a running world gives false but still writes CurrentManager's log line.
bool IsTweening(TweenTarget target) {
    TweenManager* manager = CurrentManager();
    return manager != nullptr && manager->IsTweening(target);
}

// Ends the tweens where they stand: no jump to the final value and no completions.
void KillAll() {
    if (TweenManager* manager = CurrentManager()) manager->KillAll();
}

}  // namespace engine::tween
