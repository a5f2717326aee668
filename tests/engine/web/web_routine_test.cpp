// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/web/WebClient.h"
#include "support/HttpServer.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

// Fetches two addresses one after the other, the way a download task does.
class Fetcher : public Component {
public:
    std::string first, second;
    std::vector<std::string> log;
    // Set as the routine's last step, so once it is true both bodies and both log entries are in
    // place.
    bool finished = false;

    // The addresses are taken by value: the coroutine frame then owns them across suspensions,
    // whereas references to the caller's temporaries would dangle.
    Routine Fetch(std::string a, std::string b) {
        auto request = World::Current().web().Get(a);
        // Awaits the request object itself, while the second fetch goes through WaitFor; both
        // forms hand back the finished request.
        const auto done = co_await *request;
        log.push_back(done->ok() ? "first ok" : "first failed");
        first = done->body();
        auto again = co_await WaitFor(World::Current().web().Get(b));
        // A failed request does not throw into the routine; it resumes normally and has to check
        // ok() itself.
        log.push_back(again->ok() ? "second ok" : "second failed: " + again->error());
        second = again->body();
        finished = true;
    }
};

TEST(WebRoutine, AwaitingRoutineResumesWhenTheRequestIsDone) {
    testing::HttpServer server;
    server.Route("/a", testing::HttpRoute().WithBody("alpha").WithDelay(0.05));
    testing::TestWorld world;
    auto* fetcher = world.world().CreateObject("fetcher")->AddComponent<Fetcher>();
    // "/missing" has no route, so the second fetch ends in a 404 and shows that the routine
    // carries on after a failure.
    world.world().StartRoutine(fetcher, fetcher->Fetch(server.Url("/a"), server.Url("/missing")));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!fetcher->finished && std::chrono::steady_clock::now() < deadline) {
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(fetcher->finished);
    EXPECT_EQ(fetcher->log, (std::vector<std::string>{"first ok", "second failed: HTTP status 404"}));
    EXPECT_EQ(fetcher->first, "alpha");
    // The body of an error answer is kept, even though ok() is false.
    EXPECT_EQ(fetcher->second, "not found");
    EXPECT_EQ(world.world().RunningRoutineCount(), 0u);
}

TEST(WebRoutine, RefusedRequestDoesNotSuspendTheRoutine) {
    LogCapture log;
    testing::TestWorld world;
    auto* fetcher = world.world().CreateObject("fetcher")->AddComponent<Fetcher>();
    world.world().StartRoutine(fetcher, fetcher->Fetch("file:///etc/passwd", "ftp://x/"));
    // One step is enough for both fetches, since each refused request is already done when it is
    // awaited.
    world.Step();
    EXPECT_TRUE(fetcher->finished);
    EXPECT_EQ(fetcher->log, (std::vector<std::string>{"first failed", "second failed: refused address: only http and https addresses are fetched"}));
}

}  // namespace
}  // namespace engine
