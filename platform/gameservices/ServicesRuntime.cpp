// SPDX-License-Identifier: MIT
#include "platform/gameservices/ServicesRuntime.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "platform/gameservices/ServicesScreen.h"

namespace platform::gameservices {
namespace {

// The world the remembered runtime belongs to: a runtime never serves another world.
const engine::World* g_runtimeWorld = nullptr;

}  // namespace

// HasCurrent must be tested before Current is used. The address comparison then turns away a
// runtime remembered from another world.
ServicesRuntime* ServicesRuntime::Find() {
    if (!engine::World::HasCurrent() || g_runtimeWorld != &engine::World::Current()) return nullptr;
    return current_.Get();
}

ServicesRuntime* ServicesRuntime::Get() {
    if (ServicesRuntime* running = Find()) return running;
    if (!engine::World::HasCurrent()) return nullptr;
    engine::GameObject* object = engine::GameObject::Create("GameServicesRuntime");
    object->DontDestroyOnLoad();
    ServicesRuntime* runtime = object->AddComponent<ServicesRuntime>();
    // Both values are set together because Find needs both; with either one stale, the next Get
    // would create a second runtime.
    current_ = runtime;
    g_runtimeWorld = &engine::World::Current();
    return runtime;
}

// records() dereferences records_, so it must not be called before this has run.
void ServicesRuntime::Awake() {
    engine::World& world = engine::World::Current();
    settings_ = StandInSettings::Load(world.resources());
    records_ = std::make_unique<LocalRecords>(world.storage());
}

ServicesScreen* ServicesRuntime::Screen() const { return screen_.Get(); }

void ServicesRuntime::SetScreen(ServicesScreen* screen) { screen_ = screen; }

void ServicesRuntime::Post(std::function<void()> action, float seconds) {
    if (!action) return;
    const engine::World& world = engine::World::Current();
    // A negative delay counts as zero. Posted at 10.0 s in frame 600 with 0.5 s, the action is due
    // at 10.5 s and in frame 601 at the earliest.
    queue_.push_back({world.time() + std::max(0.0f, seconds), world.frameCount(), nextOrder_++, std::move(action)});
}

void ServicesRuntime::Update() {
    const engine::World& world = engine::World::Current();
    // Due entries leave queue_ before any runs, since an action may call Post and reallocate the
    // vector.
    std::vector<Pending> due;
    for (auto it = queue_.begin(); it != queue_.end();) {
        // The small tolerance keeps floating-point rounding from delaying an action by a frame.
        if (world.frameCount() > it->fromFrame && world.time() + 1e-9 >= it->dueAt) {
            due.push_back(std::move(*it));
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        // std::sort is not stable, so the posting number decides between equal due times.
        return a.dueAt != b.dueAt ? a.dueAt < b.dueAt : a.order < b.order;
    });
    // Answers may post more; those wait for a later frame.
    for (Pending& p : due) p.action();
}

}  // namespace platform::gameservices
