// SPDX-License-Identifier: MIT
#include "engine/tween/TweenTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TweenTarget::TweenTarget(const Object* object) {
    // Leaves the key null, so the result equals "no target".
    if (object == nullptr) return;
    owner_ = object->GetHandle();
    key_ = object;
}

TweenTarget::TweenTarget(const Transform* transform) {
    if (transform == nullptr) return;
    // Without a game object the owner stays null while the key is set, so IsAlive() is false.
    if (const GameObject* owner = transform->gameObject()) owner_ = owner->GetHandle();
    key_ = transform;
}

TweenTarget::TweenTarget(const RectTransform* rect) {
    if (rect == nullptr) return;
    owner_ = rect->GetHandle();  // its anchored position lives in the component
    // The same key as a target made from that Transform, so Kill on either matches both.
    key_ = rect->transform();
}

bool TweenTarget::IsAlive() const {
    if (key_ == nullptr) return true;
    // The key is only compared, never followed; life is judged through the handle.
    return !owner_.IsNull() && ObjectTable::Instance().Resolve(owner_) != nullptr;
}

}  // namespace engine
