// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/log/Log.h"
#include "engine/web/WebClient.h"
#include "support/HttpServer.h"

namespace engine {
namespace {

using testing::HttpRoute;
using testing::HttpServer;

// Drives the client as the frame loop would, for at most a few seconds of real time.
bool PollUntilDone(WebClient& client, const WebRequest& request) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!request.done() && std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks again instead of returning false after the deadline, so a request finished by the last
    // Poll still counts as done.
    return request.done();
}

class WebClientTest : public ::testing::Test {
protected:
    // Declared before the client, so it is destroyed after it and is still there while the client
    // shuts down.
    HttpServer server;
    WebClient client;
};

TEST_F(WebClientTest, GetReturnsTheBody) {
    const std::string big(700 * 1024, 'b');  // under the default limit of 1 MiB
    server.Route("/list.json", HttpRoute().WithBody(R"({"items":[]})").WithType("application/json"));
    server.Route("/big", HttpRoute().WithBody(big).WithoutLength());
    server.Route("/old", HttpRoute().WithStatus(302).WithHeader("Location", "/list.json"));
    // One client serves all three rows. "/old" answers 302 towards "/list.json", yet status 200
    // and the list's body are expected: the request reports where the redirect ends, not the
    // redirect itself.
    for (const auto& [path, expected] : std::vector<std::pair<std::string, std::string>>{
             {"/list.json", R"({"items":[]})"}, {"/big", big}, {"/old", R"({"items":[]})"}}) {
        SCOPED_TRACE(path);
        LogCapture log;
        auto request = client.Get(server.Url(path) + "?v=1");
        // Nothing has polled the client yet, so the request must still be open.
        EXPECT_FALSE(request->done());
        ASSERT_TRUE(PollUntilDone(client, *request));
        EXPECT_TRUE(request->ok()) << request->error();
        EXPECT_EQ(request->status(), 200);
        EXPECT_EQ(request->body(), expected);
        EXPECT_EQ(request->error(), "");
        EXPECT_TRUE(log.Lines().empty());
    }
    EXPECT_EQ(client.ActiveCount(), 0u);
}

// One row of the failure table: `status` must match exactly, while `error` need only occur
// somewhere in the request's message.
struct Failure {
    const char* label;
    HttpRoute route;
    WebRequestOptions options;
    int status;
    const char* error;
    // GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw
    // bytes of the struct.
    friend void PrintTo(const Failure& f, std::ostream* os) { *os << f.label; }
};

class WebClientFailureTest : public ::testing::TestWithParam<Failure> {};

TEST_P(WebClientFailureTest, CompletesNotOkWithOneLogLine) {
    HttpServer server;
    WebClient client;
    server.Route("/r", GetParam().route);
    // Registered for every row but reached only by RedirectLoop, whose "/r" redirects here; from
    // then on the route points to itself.
    server.Route("/loop", HttpRoute().WithStatus(302).WithHeader("Location", "/loop"));
    LogCapture log;
    auto request = client.Get(server.Url("/r") + "?token=secret", GetParam().options);
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_FALSE(request->ok());
    EXPECT_EQ(request->status(), GetParam().status);
    EXPECT_NE(request->error().find(GetParam().error), std::string::npos) << request->error();
    // Must stop the test on failure, because the message of the next check reads the first line.
    ASSERT_EQ(log.Lines().size(), 1u);
    // " failed: " has to follow the path directly, so the query string sent with the request may
    // not appear in the logged address.
    EXPECT_TRUE(log.Contains("Web: GET " + server.Url("/r") + " failed: " + request->error())) << log.Lines()[0];
    EXPECT_FALSE(log.Contains("secret"));
}

WebRequestOptions Options(double timeoutSeconds, std::size_t maxBytes, int maxRedirects) {
    WebRequestOptions options;
    options.timeoutSeconds = timeoutSeconds;
    options.maxBytes = maxBytes;
    options.maxRedirects = maxRedirects;
    return options;
}
const WebRequestOptions kDefaults;

// A status is kept once headers have arrived: 5000 bytes against a limit of 4096 fail with 200,
// and the loop stops after 3 redirects with 302. In TimeOut the server waits 3 s against a limit
// of 0.2 s, so no status was received and 0 is expected. The label becomes part of the test name,
// so it must be unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, WebClientFailureTest,
    ::testing::Values(
        Failure{"NotFound", HttpRoute().WithStatus(404).WithBody("missing"), kDefaults, 404, "HTTP status 404"},
        Failure{"ServerError", HttpRoute().WithStatus(500), kDefaults, 500, "HTTP status 500"},
        Failure{"TimeOut", HttpRoute().WithBody("late").WithDelay(3.0), Options(0.2, 1024, 5), 0,
                "timed out after 0.2 s"},
        Failure{"OverSizeDeclared", HttpRoute().WithBody(std::string(5000, 'x')), Options(10, 4096, 5), 200,
                "larger than the limit of 4096 bytes"},
        Failure{"OverSizeStreamed", HttpRoute().WithBody(std::string(300000, 'x')).WithoutLength(),
                Options(10, 4096, 5), 200, "larger than the limit of 4096 bytes"},
        Failure{"RedirectToFtp", HttpRoute().WithStatus(302).WithHeader("Location", "ftp://127.0.0.1/x"), kDefaults,
                302, "ftp"},
        Failure{"RedirectLoop", HttpRoute().WithStatus(302).WithHeader("Location", "/loop"), Options(10, 1024, 3), 302,
                "redirect"}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(WebClientTest, RefusedAddressesCompleteAtOnceWithoutAConnection) {
    // Covers other schemes, upper case, a missing scheme or host, an empty address, and a space or
    // line break inside an address.
    for (const std::string url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "FILE:///etc/passwd", "gopher://a/b",
                                  "127.0.0.1/x", "", "http://", "http://a b/", "https://x/\r\nHost: y",
                                  "javascript:alert(1)"}) {
        SCOPED_TRACE(url);
        LogCapture log;
        auto request = client.Get(url);
        // Done without a single Poll, so callers must be ready for a request that is already
        // complete when Get returns.
        EXPECT_TRUE(request->done());
        EXPECT_FALSE(request->ok());
        // rfind with position 0 can only match at the start, so this checks the prefix of the
        // message.
        EXPECT_EQ(request->error().rfind("refused address", 0), 0u) << request->error();
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(client.ActiveCount(), 0u);
    }
}

TEST_F(WebClientTest, ConnectionRefusedFails) {
    int closedPort = 0;
    {
        HttpServer gone;
        // Keeps the number of a port that was just in use; the server goes away at the end of the
        // block, before the request is made.
        closedPort = gone.port();
    }
    LogCapture log;
    auto request = client.Get("http://127.0.0.1:" + std::to_string(closedPort) + "/x");
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_FALSE(request->ok());
    EXPECT_FALSE(request->error().empty());
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(WebClient, UnfinishedRequestsAreCancelledWithTheClient) {
    HttpServer server;
    server.Route("/slow", HttpRoute().WithBody("late").WithDelay(5.0));
    // Lives outside the block so that the result can be read after the client is destroyed.
    std::shared_ptr<WebRequest> request;
    {
        WebClient client;
        request = client.Get(server.Url("/slow"));
        // A single Poll gets the transfer going; with an answer delayed by 5 s it is still
        // unfinished when the client's destructor runs.
        client.Poll();
    }
    EXPECT_TRUE(request->done());
    EXPECT_FALSE(request->ok());
    EXPECT_EQ(request->error(), "cancelled");
}

}  // namespace
}  // namespace engine
