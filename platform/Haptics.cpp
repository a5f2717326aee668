// SPDX-License-Identifier: MIT
#include "platform/Haptics.h"
#include "platform/HapticsDevice.h"

#include <cstdint>
#include <string>

#include "engine/core/World.h"

namespace platform {
namespace {

// The package's state for one running world. A world is told apart from the one before it by
// its address, its folders and its clock (a new world at a reused address starts its frames
// from 0 again).
struct State {
    const engine::World* world = nullptr;
    std::string dataDir;
    std::string resourceOverlay;
    std::uint64_t lastFrame = 0;
    bool enabled = true;
    std::vector<HapticRequest> requests;
};

State& CurrentState() {
    static State state;
    if (!engine::World::HasCurrent()) return state;
    const engine::World& world = engine::World::Current();
    const bool same = state.world == &world && state.dataDir == world.config().dataDir &&
                      state.resourceOverlay == world.config().resourceOverlay &&
                      world.frameCount() >= state.lastFrame;
    if (!same) {
        state = State{};
        state.world = &world;
        state.dataDir = world.config().dataDir;
        state.resourceOverlay = world.config().resourceOverlay;
    }
    state.lastFrame = world.frameCount();
    return state;
}

void Request(HapticKind kind) {
    State& state = CurrentState();
    if (!state.enabled) return;
    // Nothing to play on this desktop: the request is only recorded.
    const double time = engine::World::HasCurrent() ? engine::World::Current().time() : 0.0;
    // Only the latest requests are kept, so a long session does not grow the record for good.
    if (state.requests.size() >= Haptics::kRecordLimit)
        state.requests.erase(state.requests.begin(),
                             state.requests.begin() + static_cast<std::ptrdiff_t>(Haptics::kRecordLimit / 2));
    state.requests.push_back({kind, time});
    PlayHapticOnDevice(kind);
}

}  // namespace

std::string_view ToString(HapticKind kind) {
    switch (kind) {
        case HapticKind::Success: return "Success";
        case HapticKind::Failure: return "Failure";
        case HapticKind::MediumImpact: return "MediumImpact";
    }
    return "Unknown";
}

void Haptics::SetEnabled(bool enabled) { CurrentState().enabled = enabled; }
bool Haptics::IsEnabled() { return CurrentState().enabled; }

void Haptics::Success() { Request(HapticKind::Success); }
void Haptics::Failure() { Request(HapticKind::Failure); }
void Haptics::MediumImpact() { Request(HapticKind::MediumImpact); }

const std::vector<HapticRequest>& Haptics::Requests() { return CurrentState().requests; }
void Haptics::ClearRequests() { CurrentState().requests.clear(); }

}  // namespace platform
