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
    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return deltaTime_; }
    std::uint64_t frameCount() const { return frameCount_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // ---- the loop ----
    // One frame. Returns false once the game should stop (window closed or Quit called).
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
