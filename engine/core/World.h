// SPDX-License-Identifier: MIT
#pragma once

// The World runs the game: it owns every object, the scenes, the clock and the engine systems,
// and it runs the frame loop (see World::Step for the order of a frame and why).
//
// Exactly one world is current at a time; component code reaches it through the static facades
// (Time, Input, SceneManager, Destroy, FindObjectOfType ...). Tests make a fresh world each.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/input/Input.h"

namespace engine {

class TweenManager;
class Physics2D;
class EventSystem;
class RenderSystem;
class WebClient;
class Storage;
class Prefs;
class Resources;

struct WorldConfig {
    std::string dataDir;        // persistent data folder (created if missing)
    std::string resourceRoot;   // shipped resources (Assets/GameData/Resources)
    std::string resourceOverlay;  // --resources DIR, searched first; may be empty
    std::string assetRoot;      // Assets/GameData (art lives under Art/)
};

// An object template: builds a fresh object tree and returns its root.
using Template = std::function<GameObject*(Transform* parent)>;

class World {
public:
    World(Backend& backend, WorldConfig config);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    Backend& backend() { return backend_; }
    const WorldConfig& config() const { return config_; }

    // ---- objects ----
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Takes the object and its children out at once; their memory is freed at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);

    template <class T>
    T* FindObjectOfType() const {
        for (GameObject* g : Roots())
            if (T* t = g->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (GameObject* g : Roots())
            for (T* t : g->GetComponentsInChildren<T>()) out.push_back(t);
        return out;
    }
    GameObject* Find(const std::string& name) const;  // active objects, depth first
    // Root objects: the persistent ones first, then the current scene's, in creation order.
    std::vector<GameObject*> Roots() const;
    std::size_t ObjectCount() const { return objects_.size(); }

    // ---- scenes ----
    void RegisterScene(const std::string& name, std::function<void()> builder);
    // Happens at the end of the current frame (or of the next Step when called between frames).
    void LoadScene(const std::string& name);
    const std::string& activeScene() const { return activeScene_; }
    bool HasScene(const std::string& name) const { return scenes_.count(name) != 0; }

    // ---- time ----
    // Read by game code during a frame, each of these also tells the world that the frame
    // depends on time passing (see "idle" below).
    double time() const {
        NoteClockRead();
        return time_;
    }
    float deltaTime() const {
        NoteClockRead();
        return deltaTime_;
    }
    float unscaledDeltaTime() const { return deltaTime(); }
    std::uint64_t frameCount() const {
        NoteClockRead();
        return frameCount_;
    }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // ---- the loop ----
    // One frame. Returns false once the game should stop (window closed or Quit called). When
    // the last frame left the world idle, it first waits in the backend for an outside event or
    // the next timer; while the backend's window cannot be seen it waits until it can.
    bool Step();
    // Frames until Step returns false.
    void Run();
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // ---- routines and delayed calls ----
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutines(Component* owner);
    void InvokeLater(Component* owner, std::function<void()> action, float seconds);
    void CancelInvokes(Component* owner);
    std::size_t RunningRoutineCount() const {
        std::size_t n = 0;
        for (const auto& r : routines_) n += (r.root && !r.stopped) ? 1 : 0;
        return n;
    }

    // ---- idle ----
    // A frame is drawn only when its picture differs from the last one drawn (RenderSystem), and
    // the world knows when nothing will change before an outside event (input, a window event)
    // or its next timer: it is idle. Step then waits in the backend (WaitForEvent) instead of
    // running empty frames, and counts the time waited as passed, so every timer keeps its
    // time. A backend that calls frames itself (a browser's animation frame) asks IsIdle and
    // SecondsToNextTimer after each Step to know when it needs the next one.
    //
    // The next frame is needed when a tween moves, a routine waits for the next frame, a
    // component waits to start, a scene to load, a physics body is awake, a web transfer is
    // under way or input waits to be shown; and after every frame that changed something: it
    // drew a new picture, showed new input, started a component, resumed a routine, ran a
    // delayed call, loaded a scene, or its game code read the clock (Time::deltaTime, time(),
    // frameCount(): code that counts time in Update needs the frames to keep coming). Timers
    // are a routine's WaitForSeconds, InvokeLater, a tween's delay and WakeAt. A routine
    // waiting on WaitUntil is checked in every frame that runs but brings none on its own: a
    // condition on the game's state is checked again in the frame after any change, and one
    // that reads the clock keeps the frames coming by reading it.
    bool IsIdle() const { return idle_ && !NeedsNextFrame(); }
    // Game-time seconds from the last frame to the earliest timer: 0 when something moves or
    // is due, infinity when there is no timer.
    double SecondsToNextTimer() const;
    // Whether the last frame drew and presented a picture (false: it showed what the last did).
    bool lastFrameDrawn() const;
    // A timer without an action: the loop runs a frame no later than game time `time`, for code
    // that checks the clock between frames (a run that stops after so many seconds).
    void WakeAt(double time);
    // Something the world does not watch changed what the next frame does or shows: it runs.
    void RequestFrame() {
        idle_ = false;
        frameChanged_ = true;
    }
    // The longest an idle world waits before it runs a frame anyway: a look once a second,
    // for code outside the frame that watches the clock without a WakeAt.
    static constexpr double kMaxIdleWait = 1.0;

    // ---- systems ----
    InputState& input() { return input_; }
    TweenManager& tweens() { return *tweens_; }
    Physics2D& physics() { return *physics_; }
    EventSystem& events() { return *events_; }
    RenderSystem& render() { return *render_; }
    WebClient& web() { return *web_; }
    Storage& storage() { return *storage_; }
    Prefs& prefs() { return *prefs_; }
    Resources& resources() { return *resources_; }

private:
    friend class GameObject;
    friend class Component;

    struct RoutineEntry {
        std::uint64_t id = 0;
        Ref<Component> owner;
        Routine::Handle root;  // empty once finished
        bool stopped = false;  // freed at the next sweep, never resumed again
    };
    struct DelayedCall {
        Ref<Component> owner;
        double dueAt = 0.0;
        std::uint64_t fromFrame = 0;  // never due in the frame it was made
        std::uint64_t order = 0;
        std::function<void()> action;
    };

    // Awake (once), OnEnable and the Start queue for a component that became active and enabled.
    void ActivateComponent(Component* c);
    // OnDisable, and its routines stop, for a component that stopped being active and enabled.
    void DeactivateComponent(Component* c);
    void RegisterNew(GameObject* object);
    void RetireTree(GameObject* object);   // out of lookups now, freed at the end of the frame
    void RetireComponent(Component* component);
    void StartPending();
    void UpdateComponents();
    void RunRoutines();
    void RunDelayedCalls();
    void FreeRetired();
    void DoSceneLoad();
    bool ResumeRoutine(RoutineEntry& entry);  // false once the routine has ended
    bool WaitOver(const RoutineWait& wait) const;
    bool IsStopped(std::uint64_t id) const;
    void NoteClockRead() const {
        if (inFrame_) clockRead_ = true;
    }
    void WaitWhileHidden();
    // Waits in the backend when idle; returns the seconds that passed without a frame.
    double WaitWhileIdle();
    bool NeedsNextFrame() const;
    friend double detail::CurrentTime();
    friend std::uint64_t detail::CurrentFrame();
    static void DestroyRoutineChain(Routine::Handle root);

    Backend& backend_;
    WorldConfig config_;
    World* previous_ = nullptr;

    std::vector<std::unique_ptr<GameObject>> objects_;   // every live object, any depth
    std::vector<std::unique_ptr<GameObject>> retiredObjects_;
    std::vector<std::unique_ptr<Component>> retiredComponents_;
    std::vector<Ref<Component>> pendingStart_;
    std::uint64_t nextSerial_ = 1;

    std::map<std::string, std::function<void()>> scenes_;
    std::string activeScene_;
    std::string pendingScene_;

    double time_ = 0.0;
    float deltaTime_ = 0.0f;
    std::uint64_t frameCount_ = 0;
    int targetFrameRate_ = 60;
    bool quitRequested_ = false;

    bool inFrame_ = false;            // game code of a frame is running (clock reads count)
    mutable bool clockRead_ = false;  // game code read the clock this frame
    bool frameChanged_ = false;       // this frame did something (see "idle")
    bool idle_ = false;               // the last frame left nothing to do before a timer or an event
    std::vector<double> wakeAt_;

    std::vector<RoutineEntry> routines_;
    std::uint64_t nextRoutineId_ = 1;
    std::vector<DelayedCall> delayed_;
    std::uint64_t nextDelayedOrder_ = 1;

    InputState input_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Physics2D> physics_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<WebClient> web_;
    std::unique_ptr<Storage> storage_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Resources> resources_;
};

// ---- facades, named as component code expects ----
struct Time {
    static float deltaTime();
    static float time();
    static double timeAsDouble();
    static std::uint64_t frameCount();
};

struct SceneManager {
    static void LoadScene(const std::string& name);
    static const std::string& ActiveSceneName();
};

struct Application {
    static void SetTargetFrameRate(int fps);
    static int targetFrameRate();
    static void Quit();
};

void Destroy(GameObject* object);
void Destroy(Component* component);
GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);

template <class T>
T* FindObjectOfType() {
    return World::Current().FindObjectOfType<T>();
}

}  // namespace engine
