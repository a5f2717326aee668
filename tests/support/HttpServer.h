// SPDX-License-Identifier: MIT
#pragma once

// A tiny HTTP/1.1 server for tests: binds 127.0.0.1 on a free port, answers GET requests by
// path from a table of routes (404 for any other path), one connection per request. A route can
// delay its answer or send a large body, with or without a Content-Length. Runs on its own
// threads and stops (cutting delayed answers short) in its destructor.

#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace engine::testing {

// What the server answers on one path. Built fluently:
//   HttpRoute().WithStatus(302).WithHeader("Location", "/new")
struct HttpRoute {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    double delaySeconds = 0.0;  // before the answer starts
    bool sendLength = true;     // false: no Content-Length, the body ends when the connection closes
    std::vector<std::pair<std::string, std::string>> headers;  // extra headers, such as Location

    HttpRoute WithStatus(int s) const { return Changed([&](HttpRoute& r) { r.status = s; }); }
    HttpRoute WithBody(std::string b) const { return Changed([&](HttpRoute& r) { r.body = std::move(b); }); }
    HttpRoute WithType(std::string t) const { return Changed([&](HttpRoute& r) { r.contentType = std::move(t); }); }
    HttpRoute WithDelay(double seconds) const { return Changed([&](HttpRoute& r) { r.delaySeconds = seconds; }); }
    HttpRoute WithoutLength() const { return Changed([](HttpRoute& r) { r.sendLength = false; }); }
    HttpRoute WithHeader(std::string name, std::string value) const {
        return Changed([&](HttpRoute& r) { r.headers.emplace_back(std::move(name), std::move(value)); });
    }

private:
    template <class F>
    HttpRoute Changed(F change) const {
        HttpRoute copy = *this;
        change(copy);
        return copy;
    }
};

class HttpServer {
public:
    HttpServer();
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    void Route(const std::string& path, HttpRoute route);
    // "http://127.0.0.1:<port><path>"
    std::string Url(std::string_view path) const;
    int port() const { return port_; }
    // Requests received for a path so far.
    int Hits(const std::string& path) const;

private:
    void AcceptLoop();
    void Serve(int client);
    bool WaitFor(int fd, short events, int timeoutMs) const;  // false when stopping or timed out
    bool SendAll(int client, std::string_view data) const;
    bool Pause(int ms) const;  // true once `ms` passed, false when the server is stopping

    static constexpr int kMaxConnections = 32;

    int listener_ = -1;
    int stopPipe_[2] = {-1, -1};
    int port_ = 0;
    std::thread acceptThread_;
    std::vector<std::thread> connections_;
    std::atomic<int> openConnections_{0};
    mutable std::mutex mutex_;
    std::map<std::string, HttpRoute> routes_;
    std::map<std::string, int> hits_;
};

}  // namespace engine::testing
