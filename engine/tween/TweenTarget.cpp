#include "engine/tween/TweenTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

TweenTarget::TweenTarget(const Object* object) {
    if (object == nullptr) return;
    owner_ = object->GetHandle();
    key_ = object;
}

TweenTarget::TweenTarget(const Transform* transform) {
    if (transform == nullptr) return;
    if (const GameObject* owner = transform->gameObject()) owner_ = owner->GetHandle();
    key_ = transform;
}

bool TweenTarget::IsAlive() const {
    if (key_ == nullptr) return true;
    return !owner_.IsNull() && ObjectTable::Instance().Resolve(owner_) != nullptr;
}

}  // namespace engine
