// SPDX-License-Identifier: MIT
#include "platform/ads/AdsRuntime.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/DeviceIdentity.h"
#include "platform/ads/FullScreenAd.h"

namespace platform::ads {
namespace {

// The world the remembered runtime belongs to: a runtime never serves another world.
const engine::World* g_runtimeWorld = nullptr;

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

AdsRuntime* AdsRuntime::Find() {
    // The world is compared before current_ is read, so a runtime remembered from an earlier world
    // counts as none.
    if (!engine::World::HasCurrent() || g_runtimeWorld != &engine::World::Current()) return nullptr;
    return current_.Get();
}

AdsRuntime* AdsRuntime::Get() {
    if (AdsRuntime* running = Find()) return running;
    if (!engine::World::HasCurrent()) return nullptr;
    engine::GameObject* object = engine::GameObject::Create("AdsRuntime");
    object->DontDestroyOnLoad();
    AdsRuntime* runtime = object->AddComponent<AdsRuntime>();
    // Find needs both of these to be set; with either left out, the next Get would create a second
    // runtime.
    current_ = runtime;
    g_runtimeWorld = &engine::World::Current();
    return runtime;
}

void AdsRuntime::Awake() { settings_ = AdsStandInSettings::Load(engine::World::Current().resources()); }

void AdsRuntime::Post(std::function<void()> action, float seconds) {
    if (!action) return;
    const engine::World& world = engine::World::Current();
    // Posted at time 10 with 1.5 seconds, an action is due at 11.5; a negative delay counts as
    // zero. The order number is shared by both queues.
    sdkQueue_.push_back({world.time() + std::max(0.0f, seconds), world.frameCount(), nextOrder_++, std::move(action)});
}

void AdsRuntime::PostToMainThread(std::function<void()> action) {
    if (!action) return;
    const engine::World& world = engine::World::Current();
    mainQueue_.push_back({world.time(), world.frameCount(), nextOrder_++, std::move(action)});
}

void AdsRuntime::RunDue(std::vector<Pending>& queue) {
    const engine::World& world = engine::World::Current();
    std::vector<Pending> due;
    for (auto it = queue.begin(); it != queue.end();) {
        // The strict frame comparison holds back an action without delay until a later frame. The
        // small tolerance absorbs rounding in the summed times.
        if (world.frameCount() > it->fromFrame && world.time() + 1e-9 >= it->dueAt) {
            due.push_back(std::move(*it));
            it = queue.erase(it);
        } else {
            ++it;
        }
    }
    // Due time comes before posting order: after a slow frame, an action due at 0.7 runs ahead of
    // one due at 1.5 that was posted earlier.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.dueAt != b.dueAt ? a.dueAt < b.dueAt : a.order < b.order;
    });
    // Actions may post more; those wait for a later frame.
    for (Pending& p : due) p.action();
}

void AdsRuntime::Update() {
    // SDK answers go first. Work they hand to PostToMainThread carries the current frame number,
    // so the second call leaves it for a later frame.
    RunDue(sdkQueue_);
    RunDue(mainQueue_);
    // An ad destroyed while on screen leaves it.
    if (AdOverlay* overlay = overlay_.Get(); overlay && (!overlay->ad() || overlay->ad()->IsDestroyed()))
        CloseOverlay();
}

bool AdsRuntime::DrawFill() {
    const float rate = settings_.FillRate;
    // Rates of 0 and 1 are decided without a draw, so forced outcomes never depend on chance.
    if (rate >= 1.0f) return true;
    if (rate <= 0.0f) return false;
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(fillRandom_) < rate;
}

bool AdsRuntime::IsTestDevice() {
    // Only a list that names real devices needs this device's identifier (made on first use).
    const auto& ids = requestConfiguration.testDeviceIds;
    if (std::none_of(ids.begin(), ids.end(), [](const std::string& id) { return id != "SIMULATOR"; })) return false;
    const std::string self = Upper(DeviceIdentity::UniqueIdentifier());
    // The list entries are compared as written with the upper-cased identifier, so an entry must
    // be in upper case to match.
    return !self.empty() && std::find(ids.begin(), ids.end(), self) != ids.end();
}

AdOverlay* AdsRuntime::Overlay() const { return overlay_.Get(); }

bool AdsRuntime::IsShowingFullScreenAd() const { return static_cast<bool>(overlay_); }

void AdsRuntime::OpenOverlay(const std::shared_ptr<FullScreenAd>& ad, const std::string& title, bool rewarded) {
    // Removing the previous overlay first keeps at most one on screen.
    CloseOverlay();
    // The well-known sample units of the real SDK serve test ads on every device.
    const bool sampleUnit = ad->adUnitId().rfind("ca-app-pub-3940256099942544/", 0) == 0;
    // A sample unit settles the test flag by itself, and the device identifier is then not asked
    // for.
    overlay_ = AdOverlay::Create(ad, title, rewarded, settings_.VideoLength, sampleUnit || IsTestDevice());
}

void AdsRuntime::CloseOverlay() {
    if (AdOverlay* overlay = overlay_.Get()) engine::Destroy(overlay->gameObject());
    // Resetting here makes IsShowingFullScreenAd answer false at once, whenever the object itself
    // goes.
    overlay_.Reset();
}

}  // namespace platform::ads
