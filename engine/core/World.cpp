// SPDX-License-Identifier: MIT
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "engine/audio/AudioDevice.h"
#include "engine/core/FrameLog.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/web/WebClient.h"

namespace engine {
namespace {
World* g_current = nullptr;
// A wait for seconds is over when the clock is within this of its end: the clock adds float
// steps, and a wait of exactly twelve 1/60 s frames must not slip to the thirteenth.
constexpr double kTimeEpsilon = 1e-6;
constexpr double kForever = std::numeric_limits<double>::infinity();
// While the window is hidden, a web transfer under way is moved on this often.
constexpr double kHiddenWebPoll = 0.05;
}  // namespace

// A routine that starts a wait reads the clock without depending on it: not a clock read.
namespace detail {
double CurrentTime() { return g_current ? g_current->time_ : 0.0; }
std::uint64_t CurrentFrame() { return g_current ? g_current->frameCount_ : 0; }
}  // namespace detail

World::World(Backend& backend, WorldConfig config) : backend_(backend), config_(std::move(config)) {
    previous_ = g_current;
    g_current = this;
    storage_ = std::make_unique<Storage>(config_.dataDir);
    prefs_ = std::make_unique<Prefs>(*storage_);
    resources_ = std::make_unique<Resources>(config_.resourceRoot, config_.resourceOverlay);
    web_ = std::make_unique<WebClient>();
    tweens_ = std::make_unique<TweenManager>(*this);
    physics_ = std::make_unique<Physics2D>(*this);
    events_ = std::make_unique<EventSystem>(*this);
    render_ = std::make_unique<RenderSystem>(*this);
}

World::~World() {
    g_current = this;
    // Tear the scene down the way a scene load does, so every OnDisable/OnDestroy runs while the
    // systems they talk to still exist.
    std::vector<GameObject*> roots = Roots();
    for (GameObject* g : roots) Destroy(g);
    FreeRetired();
    for (auto& r : routines_) DestroyRoutineChain(r.root);
    routines_.clear();
    delayed_.clear();
    tweens_->KillAll();
    render_.reset();
    events_.reset();
    physics_.reset();
    tweens_.reset();
    web_.reset();
    resources_.reset();
    prefs_.reset();
    storage_.reset();
    g_current = previous_;
}

World& World::Current() {
    assert(g_current && "no current world");
    return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name), this));
    GameObject* raw = object.get();
    raw->serial_ = nextSerial_++;
    objects_.push_back(std::move(object));
    if (parent) raw->transform_.SetParent(parent, false);
    return raw;
}

GameObject* World::Instantiate(const Template& tmpl, Transform* parent) {
    if (!tmpl) return nullptr;
    return tmpl(parent);
}

void World::ActivateComponent(Component* c) {
    if (c->destroyed_ || !c->gameObject_->activeInHierarchy()) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (!c->IsAlive() || !c->gameObject_->activeInHierarchy()) return;
    }
    if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
    if (!c->started_) pendingStart_.push_back(Ref<Component>(c));
}

void World::DeactivateComponent(Component* c) {
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    if (!c->gameObject_->activeInHierarchy()) {
        StopRoutines(c);
    }
}

void World::Destroy(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    RetireTree(object);
}

void World::RetireTree(GameObject* object) {
    // Children first go out with their parent; callbacks run parent first, as a scene is built.
    object->transform_.DetachFromParent();
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        tree.push_back(g);
        const auto& kids = g->transform_.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    for (GameObject* g : tree) {
        for (auto& c : g->components_) {
            if (c->destroyed_) continue;
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
    }
    for (GameObject* g : tree) {
        for (std::size_t i = 0; i < g->components_.size(); ++i) {  // OnDestroy may add components
            Component* c = g->components_[i].get();
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            if (c->awoken_) c->OnDestroy();
        }
    }
    for (GameObject* g : tree) {
        for (auto& c : g->components_) {
            StopRoutines(c.get());
            ObjectTable::Instance().Retire(c.get());
        }
        ObjectTable::Instance().Retire(g);
    }
    // Move the objects out of the live list; they are freed at the end of the frame.
    for (GameObject* g : tree) {
        auto it = std::find_if(objects_.begin(), objects_.end(),
                               [g](const std::unique_ptr<GameObject>& p) { return p.get() == g; });
        if (it != objects_.end()) {
            retiredObjects_.push_back(std::move(*it));
            objects_.erase(it);
        }
    }
}

void World::Destroy(Component* component) {
    if (!component || !component->IsAlive() || component->destroyed_) return;
    RetireComponent(component);
}

void World::RetireComponent(Component* c) {
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    c->destroyed_ = true;
    if (c->awoken_) c->OnDestroy();
    StopRoutines(c);
    ObjectTable::Instance().Retire(c);
    GameObject* owner = c->gameObject_;
    auto& list = owner->components_;
    auto it = std::find_if(list.begin(), list.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it != list.end()) {
        retiredComponents_.push_back(std::move(*it));
        list.erase(it);
    }
}

void World::FreeRetired() {
    // Freeing may not run callbacks, so a plain clear is enough; loop in case a destructor of a
    // component retired something else (it should not, but then it is still freed this frame).
    while (!retiredObjects_.empty() || !retiredComponents_.empty()) {
        auto objects = std::move(retiredObjects_);
        auto components = std::move(retiredComponents_);
        retiredObjects_.clear();
        retiredComponents_.clear();
        components.clear();
        // Free deepest objects last is not needed: a retired object's children are retired too,
        // and GameObject's destructor only frees its own components.
        objects.clear();
    }
}

GameObject* World::Find(const std::string& name) const {
    for (GameObject* root : Roots()) {
        GameObject* found = nullptr;
        root->VisitTree(false, [&](GameObject* g) {
            if (g->name() == name) found = g;
            return found == nullptr;
        });
        if (found) return found;
    }
    return nullptr;
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> persistent, scene;
    for (const auto& o : objects_) {
        if (o->transform_.parent()) continue;
        (o->persistent_ ? persistent : scene).push_back(o.get());
    }
    persistent.insert(persistent.end(), scene.begin(), scene.end());
    return persistent;
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(const std::string& name, std::function<void()> builder) {
    scenes_[name] = std::move(builder);
}

void World::LoadScene(const std::string& name) {
    if (!scenes_.count(name)) {
        Log("Scene not found: " + name);
        return;
    }
    pendingScene_ = name;
}

void World::DoSceneLoad() {
    if (pendingScene_.empty()) return;
    const std::string name = std::exchange(pendingScene_, {});
    for (GameObject* g : Roots())
        if (!g->persistent_) Destroy(g);
    FreeRetired();
    activeScene_ = name;
    scenes_.at(name)();
}

// ---------------------------------------------------------------- the frame

bool World::Step() {
    g_current = this;

    // 0. While nothing can be seen the game pauses where it is. When the last frame left the
    //    world idle, wait for an outside event or the next timer: the time waited passes as if
    //    frames that changed nothing had run (their time counts, their frames do not).
    WaitWhileHidden();
    const double skipped = WaitWhileIdle();

    // 1. Wait for the frame, then read input and window events, so that everything this frame
    //    sees one consistent picture of the pointer.
    const double delta = backend_.NextFrameDelta(targetFrameRate_);
    if (!backend_.PollEvents(input_)) quitRequested_ = true;
    input_.EndPoll();

    // 2. Advance time before anything reads it.
    deltaTime_ = static_cast<float>(delta);
    time_ += skipped + delta;
    tweens_->Skip(skipped);
    ++frameCount_;
    std::erase_if(wakeAt_, [this](double t) { return t <= time_ + kTimeEpsilon; });
    backend_.audio().Tick(time_);  // sounds started this frame are stamped with this frame's time
    frameChanged_ = input_.changedThisFrame();
    clockRead_ = false;
    inFrame_ = true;

    // 3. Start components created since the last frame, before their first Update.
    StartPending();

    // 4. The UI event system: buttons react before game code reads the same press in Update.
    events_->Process();

    // 5. Update every enabled component (over a snapshot of the list, so that objects added or
    //    destroyed during the frame are handled cleanly).
    UpdateComponents();

    // 6. Finished web transfers first, so a routine awaiting one resumes this frame; then the
    //    routines and delayed calls that are due.
    web_->Poll();
    RunRoutines();
    RunDelayedCalls();

    // 7. Tweens, after the game logic that starts them; a tween that ends passes its leftover
    //    time to the one its completion starts.
    tweens_->Update(deltaTime_);

    // 8. Fixed physics steps, after tweens moved kinematic objects.
    physics_->Simulate(deltaTime_);

    // 9. Free what was destroyed during the frame, then load a requested scene, so that code
    //    that destroyed something earlier in the frame finds it gone.
    FreeRetired();
    const bool loadsScene = !pendingScene_.empty();
    if (loadsScene) frameChanged_ = true;
    DoSceneLoad();
    inFrame_ = false;

    // 10. Draw what the frame produced, if it differs from what is on screen.
    render_->Render();
    if (render_->lastFrameDrawn()) {
        frameChanged_ = true;
        if (FrameLog::enabled()) {
            const IGraphics& out = backend_.graphics();
            const double whole = static_cast<double>(out.OutputWidth()) * out.OutputHeight();
            double drawn = 0.0;
            for (const Rect& r : render_->lastDrawnAreas()) drawn += static_cast<double>(r.w) * r.h;
            FrameLog::Present(frameCount_, whole > 0.0 ? drawn / whole : 1.0, loadsScene);
        }
    }

    idle_ = !frameChanged_ && !clockRead_ && !NeedsNextFrame();
    return !quitRequested_;
}

void World::WaitWhileHidden() {
    if (backend_.IsVisible()) return;
    while (!backend_.IsVisible() && !quitRequested_) {
        const double waited = backend_.WaitForEvent(web_->ActiveCount() > 0 ? kHiddenWebPoll : kForever);
        web_->Poll();  // transfers go on; what awaits them resumes with the game
        if (!backend_.PollEvents(input_)) quitRequested_ = true;
        if (!(waited > 0.0)) break;  // a backend that cannot wait must not be spun on
    }
    idle_ = false;  // what is on screen now must be drawn again
}

double World::WaitWhileIdle() {
    if (!IsIdle()) return 0.0;
    const double period = targetFrameRate_ > 0 ? 1.0 / targetFrameRate_ : 0.0;
    // Wake one frame early: the frame that follows the wait takes one step of its own.
    const double wait = std::min(SecondsToNextTimer(), kMaxIdleWait) - period;
    if (!(wait > 0.0)) return 0.0;
    return std::max(0.0, backend_.WaitForEvent(wait));
}

bool World::NeedsNextFrame() const {
    if (quitRequested_ || !pendingScene_.empty() || input_.HasPendingChanges()) return true;
    for (const auto& ref : pendingStart_) {
        const Component* c = ref.Get();
        if (c && !c->started_ && !c->destroyed_ && c->isActiveAndEnabled()) return true;
    }
    if (web_->ActiveCount() > 0 || physics_->HasMovingBodies() || backend_.graphics().NeedsRedraw()) return true;
    return SecondsToNextTimer() <= 0.0;
}

double World::SecondsToNextTimer() const {
    double soonest = tweens_->SecondsUntilMotion();
    const auto until = [this, &soonest](double at) { soonest = std::min(soonest, at - time_); };
    for (const auto& r : routines_) {
        if (r.stopped || !r.root) continue;
        Routine::Handle leaf = r.root;
        while (leaf.promise().child) leaf = leaf.promise().child;
        const RoutineWait& w = leaf.promise().wait;
        switch (w.kind) {
            case RoutineWait::Kind::Seconds: until(w.resumeAt); break;
            case RoutineWait::Kind::Until: break;  // checked in every frame that runs
            case RoutineWait::Kind::None:
            case RoutineWait::Kind::Frame: return 0.0;
        }
    }
    for (const auto& d : delayed_)
        if (d.action) until(d.dueAt);
    for (double t : wakeAt_) until(t);
    return soonest <= kTimeEpsilon ? 0.0 : soonest;  // within the clock's tolerance: due now
}

bool World::lastFrameDrawn() const { return render_->lastFrameDrawn(); }

void World::WakeAt(double time) {
    if (time <= time_ + kTimeEpsilon) {
        RequestFrame();
        return;
    }
    wakeAt_.push_back(time);
}

void World::Run() {
    while (Step()) {
    }
}

void World::StartPending() {
    // Start may create components that must also start this frame only if they were queued
    // before the phase began; later ones wait for the next frame, as their Update would.
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (!c || c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            pendingStart_.push_back(ref);  // starts when it becomes active
            continue;
        }
        c->started_ = true;
        frameChanged_ = true;
        c->Start();
    }
}

void World::UpdateComponents() {
    std::vector<Component*> snapshot;
    snapshot.reserve(objects_.size() * 2);
    for (const auto& o : objects_)
        for (const auto& c : o->components_)
            if (c->started_) snapshot.push_back(c.get());
    for (Component* c : snapshot) {
        // Destroyed components stay in memory until the end of the frame, so this is safe.
        if (c->destroyed_ || !c->isActiveAndEnabled()) continue;
        c->Update();
    }
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
    if (!owner || !owner->IsAlive() || !owner->gameObject()->activeInHierarchy() || !routine.Valid()) {
        if (owner && owner->IsAlive())
            Log("Routine not started: " + owner->name() + " is inactive");
        return {};
    }
    RoutineEntry entry;
    entry.id = nextRoutineId_++;
    entry.owner = Ref<Component>(owner);
    entry.root = routine.Release();
    routines_.push_back(std::move(entry));
    const std::uint64_t id = routines_.back().id;
    // Run at once up to the first wait. Look the entry up again afterwards: the routine may
    // have started others, which can move the vector.
    RoutineEntry copy = routines_.back();
    if (!ResumeRoutine(copy)) {
        auto it = std::find_if(routines_.begin(), routines_.end(),
                               [id](const RoutineEntry& r) { return r.id == id; });
        if (it != routines_.end()) it->root = {};  // finished; its frame is already freed
    }
    return RoutineHandle{id};
}

bool World::WaitOver(const RoutineWait& w) const {
    switch (w.kind) {
        case RoutineWait::Kind::None:
            return true;
        case RoutineWait::Kind::Frame:
            return frameCount_ >= w.resumeFrame;
        case RoutineWait::Kind::Seconds:
            return frameCount_ > w.fromFrame && time_ + kTimeEpsilon >= w.resumeAt;
        case RoutineWait::Kind::Until:
            return frameCount_ > w.fromFrame && (!w.condition || w.condition());
    }
    return true;
}

bool World::ResumeRoutine(RoutineEntry& entry) {
    const std::uint64_t id = entry.id;
    for (;;) {
        if (IsStopped(id)) return true;  // the sweep frees it
        Routine::Handle leaf = entry.root;
        while (leaf.promise().child) leaf = leaf.promise().child;
        if (!WaitOver(leaf.promise().wait)) return true;
        leaf.promise().wait = {};
        frameChanged_ = true;
        leaf.resume();
        if (IsStopped(id)) return true;
        if (!leaf.done()) continue;  // waiting again, or it started a nested routine
        Routine::Handle parent = leaf.promise().parent;
        if (!parent) {
            leaf.destroy();
            return false;
        }
        parent.promise().child = {};
        leaf.destroy();
    }
}

bool World::IsStopped(std::uint64_t id) const {
    for (const auto& r : routines_)
        if (r.id == id) return r.stopped;
    return true;
}

void World::RunRoutines() {
    // New routines started during this pass already ran up to their first wait.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
        if (routines_[i].stopped || !routines_[i].root) continue;
        Component* owner = routines_[i].owner.Get();
        if (!owner || !owner->gameObject()->activeInHierarchy()) {
            routines_[i].stopped = true;
            continue;
        }
        RoutineEntry copy = routines_[i];
        const std::uint64_t id = copy.id;
        const bool running = ResumeRoutine(copy);
        if (!running) {
            auto it = std::find_if(routines_.begin(), routines_.end(),
                                   [id](const RoutineEntry& r) { return r.id == id; });
            if (it != routines_.end()) it->root = {};
        }
    }
    // Sweep: free stopped routines (never while one of them is on the stack: we are between
    // resumes here) and forget finished ones.
    for (auto& r : routines_)
        if (r.stopped && r.root) {
            DestroyRoutineChain(r.root);
            r.root = {};
        }
    std::erase_if(routines_, [](const RoutineEntry& r) { return !r.root; });
}

void World::StopRoutine(RoutineHandle handle) {
    for (auto& r : routines_)
        if (r.id == handle.id) r.stopped = true;
}

void World::StopRoutines(Component* owner) {
    const Handle h = owner->GetHandle();
    for (auto& r : routines_)
        if (r.owner.GetHandle() == h) r.stopped = true;
}

void World::DestroyRoutineChain(Routine::Handle root) {
    // Free from the innermost routine outwards.
    std::vector<Routine::Handle> chain;
    for (Routine::Handle h = root; h; h = h.promise().child) chain.push_back(h);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
}

// ---------------------------------------------------------------- delayed calls

void World::InvokeLater(Component* owner, std::function<void()> action, float seconds) {
    if (!owner || !owner->IsAlive() || !action) return;
    delayed_.push_back({Ref<Component>(owner), time_ + std::max(0.0f, seconds), frameCount_,
                        nextDelayedOrder_++, std::move(action)});
}

void World::CancelInvokes(Component* owner) {
    const Handle h = owner->GetHandle();
    for (auto& d : delayed_)
        if (d.owner.GetHandle() == h) d.action = nullptr;
}

void World::RunDelayedCalls() {
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < delayed_.size(); ++i) {
        const DelayedCall& d = delayed_[i];
        if (d.action && frameCount_ > d.fromFrame && time_ + kTimeEpsilon >= d.dueAt) due.push_back(i);
    }
    std::sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
        if (delayed_[a].dueAt != delayed_[b].dueAt) return delayed_[a].dueAt < delayed_[b].dueAt;
        return delayed_[a].order < delayed_[b].order;
    });
    std::vector<std::pair<Ref<Component>, std::function<void()>>> calls;
    for (std::size_t i : due) {
        calls.emplace_back(delayed_[i].owner, std::move(delayed_[i].action));
        delayed_[i].action = nullptr;
    }
    std::erase_if(delayed_, [](const DelayedCall& d) { return !d.action; });
    if (!calls.empty()) frameChanged_ = true;
    for (auto& [owner, action] : calls) {
        Component* c = owner.Get();
        if (!c || c->destroyed_) continue;  // cancelled with its component
        action();
    }
}

// ---------------------------------------------------------------- facades

float Time::deltaTime() { return World::Current().deltaTime(); }
float Time::time() { return static_cast<float>(World::Current().time()); }
double Time::timeAsDouble() { return World::Current().time(); }
std::uint64_t Time::frameCount() { return World::Current().frameCount(); }

void SceneManager::LoadScene(const std::string& name) { World::Current().LoadScene(name); }
const std::string& SceneManager::ActiveSceneName() { return World::Current().activeScene(); }

void Application::SetTargetFrameRate(int fps) { World::Current().SetTargetFrameRate(fps); }
int Application::targetFrameRate() { return World::Current().targetFrameRate(); }
void Application::Quit() { World::Current().Quit(); }

void Destroy(GameObject* object) { World::Current().Destroy(object); }
void Destroy(Component* component) { World::Current().Destroy(component); }
GameObject* Instantiate(const Template& tmpl, Transform* parent) {
    return World::Current().Instantiate(tmpl, parent);
}

}  // namespace engine
