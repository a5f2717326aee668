// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/backends/headless/HeadlessSystem.h"
#include "engine/log/Log.h"
#include "engine/system/OpenURL.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

// Runs accepted and refused addresses through one HeadlessSystem, whose list of opened URLs shows
// what got past the check in OpenURL. An accepted URL must return true and log nothing, a refused
// one must return false and log one line.
TEST(OpenURL, OnlyHttpsHttpAndMailtoReachTheSystem) {
    HeadlessSystem system;
    const std::vector<std::string> allowed = {
        "https://example.com/games",
        "http://example.com",
        "HTTPS://EXAMPLE.COM/",
        "mailto:feedback@example.com?subject=%5BLumiq%5D%20Feedback&body=%0A%0A",
    };
    for (const std::string& url : allowed) {
        LogCapture log;
        EXPECT_TRUE(OpenURL(system, url)) << url;
        EXPECT_TRUE(log.Lines().empty()) << url;
    }
    // Comparing the whole list proves order and content: the upper-case URL arrives as written,
    // not lowered for the scheme check.
    EXPECT_EQ(system.OpenedURLs(), allowed);

    // Besides other schemes, this covers bare paths and options, web addresses with no host, a
    // mailto with no recipient, and allowed schemes spoilt by a space or a line break.
    for (const std::string url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/x",
                                  "intent://scan/#Intent;end", "market://details?id=x", "/usr/bin/xterm",
                                  "--help", "", "https://", "https:///path", "http:/example.com", "mailto:",
                                  "https://example.com/a b", "https://example.com/\nsecond line",
                                  "data:text/html,<b>x</b>"}) {
        SCOPED_TRACE(url);
        LogCapture log;
        EXPECT_FALSE(OpenURL(system, url));
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("OpenURL: refused"));
    }
    EXPECT_EQ(system.OpenedURLs().size(), allowed.size());
}

TEST(OpenURL, SystemFailureIsReportedAndTheFacadeUsesTheWorldsBackend) {
    testing::TestWorld world;
    HeadlessSystem& system = world.backend().headlessSystem();
    // The overload without a system argument reaches the backend of the TestWorld above, so that
    // world must exist before the call.
    EXPECT_TRUE(OpenURL("https://example.com/store"));
    EXPECT_EQ(system.OpenedURLs(), std::vector<std::string>{"https://example.com/store"});

    system.SetOpenURLFails(true);
    LogCapture log;
    EXPECT_FALSE(OpenURL("https://example.com/other"));
    EXPECT_EQ(log.Lines().size(), 1u);
    // The URL that failed is not recorded, so the list still holds just the first one.
    EXPECT_EQ(system.OpenedURLs().size(), 1u);
}

}  // namespace
}  // namespace engine
