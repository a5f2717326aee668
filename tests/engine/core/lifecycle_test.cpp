// SPDX-License-Identifier: MIT
// Object model: lifecycle order, activation, destroy with weak references, lookups, scenes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

// Checks the object model by recording callbacks: each Recorder appends its tag and the callback's
// name to one shared list, and the tests compare that list with the order they expect. The fixture
// empties the list before each test and owns the world whose frames tw.Step runs. Some effects
// come inside the call that causes them and others only at the end of the frame, so several tests
// act from a Recorder's onUpdate hook and look at the state both there and after the step.
std::vector<std::string> g_calls;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag = "r") : tag_(std::move(tag)) {}
    void Awake() override { g_calls.push_back(tag_ + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag_ + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag_ + ".Start"); }
    void Update() override {
        ++updates;
        g_calls.push_back(tag_ + ".Update");
        // The hook runs last, so objects it adds or destroys are logged after this component's own
        // Update entry.
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { g_calls.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag_ + ".OnDestroy"); }
    int updates = 0;
    std::function<void()> onUpdate;

private:
    std::string tag_;
};

class Other : public Component {};

class LifecycleTest : public ::testing::Test {
protected:
    // The list is global and outlives each test, so leftover entries would break the exact
    // comparisons below.
    void SetUp() override { g_calls.clear(); }
    testing::TestWorld tw;
};

TEST_F(LifecycleTest, CallbacksRunInOrderFromAddToDestroy) {
    auto* go = GameObject::Create("A");
    go->AddComponent<Recorder>("a");
    // Awake and OnEnable have run inside AddComponent, before any step; Start waits for the first
    // frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    tw.Step(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
    g_calls.clear();
    Destroy(go);
    // Destroy runs both callbacks before it returns, so no step is needed between the call and
    // this check.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
    tw.Step();
    EXPECT_EQ(g_calls.size(), 2u) << "a destroyed component never updates";
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    auto* go = GameObject::Create("A");
    // The object must be inactive before the component is added, or Awake would run inside
    // AddComponent.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>("a");
    tw.Step();
    EXPECT_TRUE(g_calls.empty());
    go->SetActive(true);
    tw.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
    g_calls.clear();
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"})) << "Awake and Start run once";
    r->SetEnabled(false);
    tw.Step();
    // The single update comes from the step after the first activation; the step just above adds
    // none because the component is disabled.
    EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, ParentActivationReachesChildren) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", parent->transform());
    child->AddComponent<Recorder>("c");
    g_calls.clear();
    parent->SetActive(false);
    // activeSelf is the object's own flag, while activeInHierarchy also depends on its ancestors,
    // so only the second one changes here.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
    // The child's component is already disabled through its parent, so clearing the child's own
    // flag logs nothing more and the count stays at one.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(g_calls.size(), 1u) << "a child that is inactive itself stays asleep";
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    auto* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>("a");
    Recorder* added = nullptr;
    r->onUpdate = [&] {
        // The hook runs in each frame, so the check on added keeps it from creating a second B.
        if (!added) added = GameObject::Create("B")->AddComponent<Recorder>("b");
    };
    tw.Step();
    EXPECT_EQ(added->updates, 0);
    tw.Step();
    EXPECT_EQ(added->updates, 1);
    // The first step only logs b.Awake and b.OnEnable, from within a's update. The second step
    // then begins with b.Start, which has to come right before a's second Update.
    auto it = std::find(g_calls.begin(), g_calls.end(), "b.Start");
    ASSERT_NE(it, g_calls.end());
    EXPECT_EQ(*(it + 1), "a.Update") << "Start of a new component comes before the frame's updates";
}

TEST_F(LifecycleTest, DestroyTakesTreeOutAtOnceAndFreesAtFrameEnd) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", parent->transform());
    Ref<Recorder> childRec = child->AddComponent<Recorder>("c");
    Ref<GameObject> childRef = child;
    auto* watcher = GameObject::Create("W")->AddComponent<Recorder>("w");
    // Counted while everything is still alive, as the baseline for what the step frees.
    const std::size_t liveBefore = ObjectTable::Instance().LiveCount();

    // Starts at -1 so that a hook that never ran differs from an empty reference (0) and a live
    // one (1).
    int seenAfterDestroy = -1;
    watcher->onUpdate = [&] {
        if (parent) {
            Destroy(parent);
            // A raw pointer is not cleared by Destroy. Setting it to null here, through the
            // capture by reference, keeps later frames from destroying the parent again.
            parent = nullptr;
            seenAfterDestroy = childRec ? 1 : 0;
        }
    };
    tw.Step();
    EXPECT_EQ(seenAfterDestroy, 0) << "a reference reads empty the moment its object is destroyed";
    EXPECT_FALSE(childRef);
    EXPECT_EQ(tw.world().FindObjectOfType<Recorder>(), watcher);
    EXPECT_EQ(tw.world().Find("C"), nullptr);
    EXPECT_EQ(ObjectTable::Instance().LiveCount(), liveBefore - 3) << "parent, child and its component are freed";
}

TEST_F(LifecycleTest, ReusedSlotDoesNotReviveAnOldReference) {
    auto* a = GameObject::Create("A");
    Ref<GameObject> ref = a;
    Destroy(a);
    // Objects are freed at the end of a frame, so this step has to come before B is created for
    // the slot to be open to reuse.
    tw.Step();
    auto* b = GameObject::Create("B");  // likely takes the freed slot
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<GameObject>(b));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    auto* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>("a");
    go->AddComponent<Other>();
    Destroy(r);
    // The lookup misses the component right after Destroy, before the step that frees it.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(go->GetComponent<Other>(), nullptr);
    tw.Step();
    EXPECT_TRUE(go->IsAlive());
}

TEST_F(LifecycleTest, LookupsSeeActiveObjectsPersistentOnesIncluded) {
    auto* keep = GameObject::Create("Keep");
    keep->AddComponent<Other>();
    keep->DontDestroyOnLoad();
    auto* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<Recorder>();
    hidden->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Other>(), keep->GetComponent<Other>());
    // The only Recorder so far sits on an inactive object, so the lookup finds none. The one added
    // below, two levels deep, is then the single result.
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    auto* deep = GameObject::Create("Deep", GameObject::Create("Root")->transform());
    auto* rec = deep->AddComponent<Recorder>();
    EXPECT_EQ(FindObjectOfType<Recorder>(), rec);
    EXPECT_EQ(tw.world().FindObjectsOfType<Recorder>().size(), 1u);
}

TEST_F(LifecycleTest, SceneLoadAtFrameEndKeepsPersistentObjects) {
    int built = 0;
    // The builder runs when the load is carried out, not at registration; built counts its runs.
    tw.world().RegisterScene("Next", [&] {
        ++built;
        GameObject::Create("NextRoot")->AddComponent<Recorder>("n");
    });
    auto* keep = GameObject::Create("Keep");
    keep->AddComponent<Recorder>("k");
    keep->DontDestroyOnLoad();
    // Only the parent was marked persistent. The child, created afterwards, is expected to share
    // that through its parent.
    auto* child = GameObject::Create("KeepChild", keep->transform());
    auto* gone = GameObject::Create("Gone");
    Ref<GameObject> goneRef = gone;
    auto* loader = gone->AddComponent<Recorder>("g");
    // The loader sits on an object that the load will destroy, so the old scene must stay alive
    // until this update has returned.
    loader->onUpdate = [&] {
        SceneManager::LoadScene("Next");
        EXPECT_TRUE(goneRef) << "the load waits for the end of the frame";
    };
    // One step covers it all: the update asks for the scene, then the end of the frame removes
    // Gone and builds NextRoot.
    tw.Step();
    EXPECT_EQ(built, 1);
    EXPECT_EQ(tw.world().activeScene(), "Next");
    EXPECT_FALSE(goneRef);
    EXPECT_TRUE(keep->IsAlive());
    EXPECT_TRUE(child->IsAlive());
    EXPECT_TRUE(child->IsPersistent());
    EXPECT_NE(tw.world().Find("NextRoot"), nullptr);
}

TEST_F(LifecycleTest, UnknownSceneIsRefusedWithALogLine) {
    LogCapture log;
    SceneManager::LoadScene("Nowhere");
    tw.Step();
    EXPECT_TRUE(log.HasLine("Scene not found: Nowhere"));
}

TEST_F(LifecycleTest, InstantiateRunsTheTemplate) {
    // A template is a function that builds a tree under the given parent and returns its root.
    // Each Instantiate call runs it again, which gives separate trees.
    Template tmpl = [](Transform* parent) {
        auto* root = GameObject::Create("Tile", parent);
        root->AddComponent<Other>();
        GameObject::Create("Face", root->transform());
        return root;
    };
    auto* board = GameObject::Create("Board");
    auto* a = Instantiate(tmpl, board->transform());
    auto* b = Instantiate(tmpl, board->transform());
    EXPECT_NE(a, b);
    // childCount counts direct children only: the two tiles, not the Face under each.
    EXPECT_EQ(board->transform()->childCount(), 2);
    EXPECT_NE(a->transform()->Find("Face"), nullptr);
    EXPECT_EQ(board->GetComponentsInChildren<Other>().size(), 2u);
}

}  // namespace
}  // namespace engine
