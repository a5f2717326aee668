// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

// Drives the 2D physics through a small test world: point and ray queries, the fixed time step,
// and bodies moved by gravity, forces or their own velocity. Tests build game objects from
// components, then either query at once or let time pass with Step, which counts frames, or
// Advance, which takes seconds, and read transforms and velocities afterwards. GoogleTest makes a
// new fixture for each test, so worlds are not shared between tests. Loops inside a test do share
// one, and therefore destroy their objects at the end of a pass.
class PhysicsTest : public ::testing::Test {
protected:
    Physics2D& physics() { return tw.world().physics(); }

    // A unit tile like the board's: a sprite with a sorting order and a trigger box.
    GameObject* Tile(const std::string& name, Vector2 pos, int sortingOrder, Transform* parent = nullptr) {
        GameObject* g = GameObject::Create(name, parent);
        g->transform()->SetPosition(pos);
        g->AddComponent<SpriteRenderer>()->SetSortingOrder(sortingOrder);
        // The box keeps its default shape, one unit square centred on the object, so a tile at the
        // origin reaches from -0.5 to 0.5. The expected hits below are worked out from that.
        g->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
        return g;
    }

    // Keeps the order of the query result, so comparing name lists also checks the sorting.
    static std::vector<std::string> Names(const std::vector<BoxCollider2D*>& colliders) {
        std::vector<std::string> out;
        for (const BoxCollider2D* c : colliders) out.push_back(c->gameObject()->name());
        return out;
    }
    std::vector<std::string> NamesAt(Vector2 p) { return Names(physics().OverlapPointAll(p)); }

    testing::TestWorld tw;
};

using Strings = std::vector<std::string>;

TEST_F(PhysicsTest, PointQueryReturnsEveryColliderThereTopmostFirst) {
    // The offsets are chosen so that (0.25, 0.25) lies in all the boxes near the origin, while the
    // corner (-0.5, -0.5) is reached only by those centred there: "high", for one, starts at x =
    // -0.2.
    Tile("low", {0.0f, 0.0f}, 1);
    Tile("high", {0.3f, 0.0f}, 5);
    Tile("mid", {0.0f, 0.3f}, 3);
    Tile("high-later", {0.2f, 0.2f}, 5);  // same order as "high", created later: above it
    GameObject* bare = GameObject::Create("no-renderer");  // counts as sorting order 0
    bare->AddComponent<BoxCollider2D>();                   // solid: queries see it too
    Tile("elsewhere", {5.0f, 5.0f}, 9);

    const Strings stacked{"high-later", "high", "mid", "low", "no-renderer"};
    EXPECT_EQ(NamesAt({0.25f, 0.25f}), stacked);
    EXPECT_EQ(NamesAt({-0.5f, -0.5f}), (Strings{"low", "no-renderer"}));  // a corner counts
    EXPECT_TRUE(NamesAt({2.5f, 2.5f}).empty());
    EXPECT_EQ(physics().OverlapPoint({5.0f, 5.0f})->gameObject()->name(), "elsewhere");
    // A point with nothing under it gives a null pointer, so callers have to test the result
    // before using it.
    EXPECT_EQ(physics().OverlapPoint({2.5f, 2.5f}), nullptr);

    // A ray without a direction or without a length is the same point query.
    auto viaRay = [&](Vector2 dir, float dist) {
        Strings out;
        for (BoxCollider2D* c : physics().RaycastAll({0.25f, 0.25f}, dir, dist)) out.push_back(c->gameObject()->name());
        return out;
    };
    EXPECT_EQ(viaRay({0, 0}, 0.0f), stacked);
    // Zero times infinity is NaN, so a ray end computed as direction times distance would be
    // useless here; the query must still answer as a point query.
    EXPECT_EQ(viaRay({0, 0}, std::numeric_limits<float>::infinity()), stacked);
    EXPECT_EQ(viaRay({1, 0}, 0.0f), stacked);

    // A sorting order change is seen by the next query.
    tw.world().Find("low")->GetComponent<SpriteRenderer>()->SetSortingOrder(10);
    // "low" now has order 10, above the 5 of the two high tiles, so it moves from near the end to
    // the front.
    EXPECT_EQ(NamesAt({0.25f, 0.25f}).front(), "low");
}

TEST_F(PhysicsTest, ColliderFollowsItsTransformAtOnce) {
    GameObject* layer = GameObject::Create("layer");
    // The tile is a child of the layer, so the steps below can move, scale and turn the box either
    // directly or through its parent.
    GameObject* tile = Tile("tile", {0.0f, 0.0f}, 0, layer->transform());
    auto hit = [&](Vector2 p) { return physics().OverlapPoint(p) != nullptr; };
    ASSERT_TRUE(hit({0.4f, 0.4f}));

    tile->transform()->SetPosition({5.0f, 0.0f});  // no frame in between
    EXPECT_FALSE(hit({0.0f, 0.0f}));
    EXPECT_TRUE(hit({5.4f, 0.0f}));
    // Local zero puts the tile back on the layer's origin, so the scaling that follows grows it
    // around that point.
    tile->transform()->SetLocalPosition({0.0f, 0.0f});

    // Doubling the parent turns the half width of 0.5 into 1, so 0.9 is inside and 1.1 outside.
    layer->transform()->SetLocalScale({2.0f, 2.0f, 1.0f});
    EXPECT_TRUE(hit({0.9f, -0.9f}));
    EXPECT_FALSE(hit({1.1f, 0.0f}));
    layer->transform()->SetLocalScale({0.0f, 0.0f, 1.0f});  // a hidden layer, shown from scale 0
    // At scale 0 the box has no area and must not be hit even at its own centre, or a hidden tile
    // could still be picked.
    EXPECT_FALSE(hit({0.0f, 0.0f}));
    layer->transform()->SetLocalScale(Vector3::One());
    EXPECT_TRUE(hit({0.4f, 0.4f}));
    EXPECT_FALSE(hit({0.9f, -0.9f}));

    tile->transform()->SetRotation(45.0f);  // a diamond reaching 0.707 along the axes
    EXPECT_TRUE(hit({0.65f, 0.0f}));
    // In the turned box a point is inside when |x| + |y| is at most 0.707. Here the sum is 0.9,
    // although the same point lies within the box when it is not turned.
    EXPECT_FALSE(hit({0.45f, 0.45f}));
    // bounds() is the upright rectangle around the turned box: as wide as its diagonal, the square
    // root of 2, with x as its left edge.
    const Rect b = tile->GetComponent<BoxCollider2D>()->bounds();
    EXPECT_NEAR(b.w, std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(b.x, -std::sqrt(2.0f) / 2, 1e-4f);
    tile->transform()->SetRotation(0.0f);

    auto* box = tile->GetComponent<BoxCollider2D>();
    box->SetOffset({1.0f, 0.0f});
    box->SetSize({0.5f, 0.5f});
    layer->transform()->SetPosition({0.0f, 3.0f});
    EXPECT_FALSE(hit({0.0f, 3.0f}));
    // Offset 1 and size 0.5 make the box span 0.75 to 1.25 in x, and the layer at y = 3 makes it
    // span 2.75 to 3.25 in y. The tile's own position at (0, 3) is therefore no longer covered.
    EXPECT_TRUE(hit({1.2f, 3.2f}));
    EXPECT_EQ(box->bounds(), (Rect{0.75f, 2.75f, 0.5f, 0.5f}));

    tw.Step(3);  // and the same after frames with physics steps
    EXPECT_TRUE(hit({1.2f, 3.2f}));
}

TEST_F(PhysicsTest, GoneCollidersAreNotHit) {
    GameObject* a = Tile("a", {0.0f, 0.0f}, 1);
    GameObject* b = Tile("b", {0.0f, 0.0f}, 2);
    GameObject* c = Tile("c", {0.0f, 0.0f}, 3);
    ASSERT_EQ(NamesAt({0, 0}), (Strings{"c", "b", "a"}));

    Destroy(c);  // gone for queries in the same frame, before it is freed
    EXPECT_EQ(NamesAt({0, 0}), (Strings{"b", "a"}));
    // Three ways to leave the queries are tried in turn: destroying the object, disabling the
    // collider, and deactivating the object. Each must work without a frame in between.
    b->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(NamesAt({0, 0}), (Strings{"a"}));
    a->SetActive(false);
    EXPECT_TRUE(NamesAt({0, 0}).empty());

    tw.Step(2);
    // After the frames the simulation must have dropped its bodies as well, not just hidden them
    // from queries.
    EXPECT_EQ(physics().bodyCount(), 0u);
    a->SetActive(true);
    b->GetComponent<BoxCollider2D>()->SetEnabled(true);
    // Both come back without a step and in their former order, so switching off must not lose the
    // sorting.
    EXPECT_EQ(NamesAt({0, 0}), (Strings{"b", "a"}));
    // Destroys the component alone; the object "b" stays in the world but can no longer be hit.
    Destroy(b->GetComponent<BoxCollider2D>());
    tw.Step();
    EXPECT_EQ(NamesAt({0, 0}), (Strings{"a"}));
}

TEST_F(PhysicsTest, FixedStepsFollowTheGatheredTime) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float frame = 1.0f / 60.0f;
    struct Case {
        std::vector<float> deltas;
        std::uint64_t steps;
    } cases[] = {
        {{0.01f}, 0},
        {{0.02f}, 1},
        {{0.05f}, 2},
        {{0.05f, 0.01f}, 3},  // the left-over 0.01 s completes a step later
        {{frame, frame, frame, frame, frame, frame}, 5},
        {{1.0f}, 16},  // a long stall counts as a third of a second
        {{0.0f, -1.0f, nan}, 0},
    };
    for (const Case& c : cases) {
        // A separate Physics2D per case starts with no gathered time and a step count of zero, so
        // a remainder cannot carry over into the next case.
        Physics2D p(tw.world());
        for (float d : c.deltas) p.Simulate(d);
        EXPECT_EQ(p.stepCount(), c.steps) << "first delta " << c.deltas.front();
    }
}

TEST_F(PhysicsTest, DynamicBodyFallsByItsGravityScale) {
    for (const float scale : {1.0f, 2.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        GameObject* g = Tile("faller", {0.0f, 0.0f}, 0);
        g->GetComponent<BoxCollider2D>()->SetIsTrigger(false);
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(scale);
        tw.Advance(1.0);
        const Vector3 p = g->transform()->position();
        // Free fall for one second: 4.9 units at scale 1 (the stepped integration adds a bit).
        EXPECT_NEAR(p.y, -4.905f * scale, 0.15f * scale);
        // The small constant keeps the tolerance above zero when the scale is 0.
        EXPECT_NEAR(rb->velocity().y, -9.81f * scale, 0.1f * scale + 1e-6f);
        EXPECT_FLOAT_EQ(p.x, 0.0f);
        if (scale == 0.0f) {
            EXPECT_EQ(p.y, 0.0f);
        }
        Destroy(g);
    }
}

TEST_F(PhysicsTest, ForceTorqueAndImpulseMoveAndTurnTheBody) {
    struct Case {
        ForceMode2D mode;
        float mass;
        float expectedSpeed;  // after the push
    } cases[] = {
        {ForceMode2D::Force, 1.0f, 2.0f},  // 100 N for one 0.02 s step
        {ForceMode2D::Force, 2.0f, 1.0f},
        {ForceMode2D::Impulse, 4.0f, 25.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mass);
        GameObject* g = GameObject::Create("piece");
        g->AddComponent<BoxCollider2D>();
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0.0f);
        rb->SetMass(c.mass);
        rb->AddForce({100.0f, 0.0f}, c.mode);
        // Picked so both modes give the same turning impulse: -1 over one 0.02 s step equals an
        // impulse of -0.02. One formula for the spin then serves all cases.
        rb->AddTorque(c.mode == ForceMode2D::Force ? -1.0f : -0.02f, c.mode);
        tw.Advance(1.0);  // 50 steps
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f);
        EXPECT_NEAR(g->transform()->position().x, c.expectedSpeed * 1.0f, 0.05f * c.expectedSpeed);
        EXPECT_FLOAT_EQ(rb->velocity().y, 0.0f);
        // A unit box of mass m has inertia m/6: -0.02 N m s gives -0.12/m rad/s, slowed a little
        // by the default angular drag.
        const float spin = -0.12f / c.mass * 180.0f / kPi;
        // The factor 0.953 is the share of the spin left after one second of drag, with two
        // percent of tolerance around it.
        EXPECT_NEAR(rb->angularVelocity(), spin * 0.953f, 0.02f * std::abs(spin));
        EXPECT_LT(g->transform()->rotation(), 0.0f);
        // The body and the transform each report an angle, and the two must agree after the steps.
        EXPECT_NEAR(rb->rotation(), g->transform()->rotation(), 1e-3f);
        Destroy(g);
    }
}

TEST_F(PhysicsTest, SolidCollidersStopBodiesAndTriggersLetThemThrough) {
    for (const bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger floor" : "solid floor");
        GameObject* floor = GameObject::Create("floor");
        floor->transform()->SetPosition({0.0f, -2.0f});
        auto* floorBox = floor->AddComponent<BoxCollider2D>();
        floorBox->SetSize({10.0f, 1.0f});
        floorBox->SetIsTrigger(trigger);
        GameObject* box = GameObject::Create("box");
        box->AddComponent<BoxCollider2D>();
        box->AddComponent<Rigidbody2D>();
        tw.Advance(2.0);
        const float y = box->transform()->position().y;
        if (trigger) {
            // Two seconds of free fall cover almost 20 units, so a box that is not stopped is well
            // below -10 by now.
            EXPECT_LT(y, -10.0f);
        } else {
            // The unit box rests with its centre half a unit above the floor's top: -1.5 + 0.5 =
            // -1.
            EXPECT_NEAR(y, -1.0f, 0.05f);  // resting on the floor's top at -1.5
            box->transform()->SetLocalScale({2.0f, 2.0f, 1.0f});  // grows into the floor
            tw.Advance(1.0);
            // At scale 2 the half height is 1, so the centre must be pushed up to -1.5 + 1 = -0.5.
            // This shows that a scale change reaches the simulated shape and not only the queries.
            EXPECT_NEAR(box->transform()->position().y, -0.5f, 0.05f);
        }
        Destroy(floor);
        Destroy(box);
        // Runs a frame so the destroyed floor and box are gone before the next pass builds new
        // ones in the same place.
        tw.Step();
    }
}

TEST_F(PhysicsTest, TileThrownOnGameOverFliesUpSpinsAndFalls) {
    GameObject* board = GameObject::Create("board");
    GameObject* tile = Tile("tile", {1.0f, 2.0f}, 4, board->transform());
    tw.Step(5);  // a static trigger so far
    ASSERT_EQ(physics().OverlapPoint({1.0f, 2.0f})->gameObject(), tile);

    // The collider has already existed for some frames as a static trigger. Making it solid and
    // adding a body must convert it in place, with no need to create the tile again.
    tile->GetComponent<BoxCollider2D>()->SetIsTrigger(false);
    auto* rb = tile->AddComponent<Rigidbody2D>();
    rb->AddForce({-150.0f, 500.0f});
    rb->AddTorque(360.0f);
    rb->SetGravityScale(2.0f);
    // The collider must know its new body at once, before a step has run.
    EXPECT_EQ(tile->GetComponent<BoxCollider2D>()->attachedRigidbody(), rb);

    tw.Advance(0.2);
    const Vector3 up = tile->transform()->position();
    EXPECT_GT(up.y, 2.5f);
    EXPECT_LT(up.x, 0.5f);
    EXPECT_GT(tile->transform()->rotation(), 90.0f);
    tw.Advance(1.5);
    EXPECT_LT(tile->transform()->position().y, 0.0f);
    // Queries find it where it is now.
    const Vector3 now = tile->transform()->position();
    // Queries the tile's centre, which lies inside the box at whatever angle the spin has left it.
    EXPECT_EQ(physics().OverlapPoint(now.xy()), tile->GetComponent<BoxCollider2D>());
}

TEST_F(PhysicsTest, KinematicBodyMovesByItsVelocityAndTransformTeleports) {
    GameObject* g = GameObject::Create("mover");
    // A body must be simulated even when it has no shape to collide with.
    auto* rb = g->AddComponent<Rigidbody2D>();  // no collider at all
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    rb->SetVelocity({1.0f, 0.0f});
    tw.Advance(1.0);
    EXPECT_NEAR(g->transform()->position().x, 1.0f, 1e-3f);
    // Gravity does not act on a kinematic body, so y stays at 0 while x advances by its velocity.
    EXPECT_FLOAT_EQ(g->transform()->position().y, 0.0f);

    g->transform()->SetPosition({10.0f, 10.0f});  // moved by hand: the body follows
    tw.Advance(0.5);
    // The velocity outlives the teleport: half a second at 1 unit per second leads from 10 to
    // 10.5. Had the body kept its old place, it would have pulled the transform back towards x =
    // 1.
    EXPECT_NEAR(g->transform()->position().x, 10.5f, 1e-3f);
    EXPECT_FLOAT_EQ(g->transform()->position().y, 10.0f);

    rb->SetBodyType(RigidbodyType2D::Dynamic);  // keeps its motion, now falls too
    tw.Advance(0.5);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-3f);
    // Half a second of fall is 0.5 * 9.81 * 0.25, about 1.23 units, which leaves y near 8.77.
    EXPECT_NEAR(g->transform()->position().y, 10.0f - 0.5f * 9.81f * 0.25f, 0.1f);
}

TEST_F(PhysicsTest, RayHitsNearestFirst) {
    GameObject* inside = Tile("origin-box", {0.0f, 0.0f}, 0);
    Tile("near", {3.0f, 0.0f}, 0);
    Tile("far", {6.0f, 0.0f}, 7);
    auto ray = [&](float dist) {
        Strings names;
        std::vector<float> distances;
        // The direction is 2 units long on purpose. Distances must come out in world units all the
        // same, so the first edge is at 2.5 and not at 1.25.
        for (const RaycastHit2D& h : physics().RaycastAll({0.0f, 0.0f}, {2.0f, 0.0f}, dist)) {
            names.push_back(h.gameObject()->name());
            distances.push_back(h.distance);
        }
        return std::make_pair(names, distances);
    };
    auto [names, distances] = ray(10.0f);
    // Along a ray the distance decides: "far" has the highest sorting order and still comes last.
    EXPECT_EQ(names, (Strings{"origin-box", "near", "far"}));
    ASSERT_EQ(distances.size(), 3u);
    // The ray starts inside this box, which counts as a hit at distance 0.
    EXPECT_FLOAT_EQ(distances[0], 0.0f);
    // Distances run to the edge that is entered, not to the centre: 3 - 0.5 = 2.5, and 6 - 0.5 =
    // 5.5 for the next.
    EXPECT_NEAR(distances[1], 2.5f, 1e-4f);
    EXPECT_NEAR(distances[2], 5.5f, 1e-4f);
    EXPECT_EQ(ray(4.0f).first, (Strings{"origin-box", "near"}));
    Destroy(inside);
    // With a real direction an infinite length is allowed and means no limit; the box destroyed
    // just before is already left out.
    EXPECT_EQ(ray(std::numeric_limits<float>::infinity()).first, (Strings{"near", "far"}));
}

}  // namespace
}  // namespace engine
