// SPDX-License-Identifier: MIT
#include "support/HttpServer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace engine::testing {
namespace {

// Serves canned HTTP answers to tests over loopback. One thread accepts connections and gives each
// its own thread, which reads the request head, looks up the route, waits out its delay and sends
// the answer. The routes and hit counts are shared with the test's thread under mutex_. The polls
// for connections, data and delays also watch a stop pipe, through which the destructor ends them.
constexpr std::size_t kMaxRequestBytes = 16 * 1024;
constexpr int kIoTimeoutMs = 5000;
constexpr std::size_t kSendChunk = 64 * 1024;

// Codes not listed get a filler phrase, such as "503 Status"; clients go by the number.
std::string Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

}  // namespace

HttpServer::HttpServer() {
    if (::pipe2(stopPipe_, O_CLOEXEC) != 0) throw std::runtime_error("HttpServer: pipe failed");
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) throw std::runtime_error("HttpServer: socket failed");
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below.
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0)
        throw std::runtime_error(std::string("HttpServer: bind failed: ") + std::strerror(errno));
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, since the loop uses the pipe and the listener at once, and members declared
    // after acceptThread_ must exist by then.
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

HttpServer::~HttpServer() {
    const char stop = 'x';
    // The byte is never read back, so the pipe stays readable for all threads that poll it.
    [[maybe_unused]] const ssize_t n = ::write(stopPipe_[1], &stop, 1);  // wakes every wait
    // Joined before the connections, because this thread is the one that adds to connections_. The
    // descriptors close after all joins, as the threads still use them.
    acceptThread_.join();
    for (std::thread& t : connections_) t.join();
    ::close(listener_);
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
}

void HttpServer::Route(const std::string& path, HttpRoute route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
}

std::string HttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

int HttpServer::Hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

// Stopping wins even when fd is ready. An error or hangup on fd also returns true, and the recv or
// send that follows reports it.
bool HttpServer::WaitFor(int fd, short events, int timeoutMs) const {
    pollfd fds[2] = {{stopPipe_[0], POLLIN, 0}, {fd, events, 0}};
    for (;;) {
        const int ready = ::poll(fds, 2, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || (fds[0].revents & POLLIN)) return false;
        return true;
    }
}

bool HttpServer::Pause(int ms) const {
    pollfd stop{stopPipe_[0], POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&stop, 1, ms);
        if (ready < 0 && errno == EINTR) continue;
        return ready == 0;
    }
}

void HttpServer::AcceptLoop() {
    for (;;) {
        if (!WaitFor(listener_, POLLIN, -1)) return;
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        const int client = ::accept4(listener_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
        if (client < 0) continue;
        const bool loopback = (ntohl(peer.sin_addr.s_addr) >> 24) == 127;
        if (!loopback || openConnections_.load() >= kMaxConnections) {
            ::close(client);
            continue;
        }
        // Counted here and not in the new thread, so the next pass of the loop already sees it.
        // Finished threads stay in connections_ until the destructor joins them.
        ++openConnections_;
        connections_.emplace_back([this, client] {
            Serve(client);
            ::close(client);
            --openConnections_;
        });
    }
}

bool HttpServer::SendAll(int client, std::string_view data) const {
    while (!data.empty()) {
        if (!WaitFor(client, POLLOUT, kIoTimeoutMs)) return false;
        // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE could
        // end the test program. A send may take less than offered, so the loop drops just what was
        // taken.
        const ssize_t n = ::send(client, data.data(), std::min(data.size(), kSendChunk), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return false;  // the client went away (for example, it hit its size limit)
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void HttpServer::Serve(int client) {
    std::string request;
    char buffer[4096];
    // The head can arrive in pieces, so reading goes on until its closing blank line.
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (request.size() > kMaxRequestBytes || !WaitFor(client, POLLIN, kIoTimeoutMs)) return;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    // "GET /path?query HTTP/1.1"
    const std::size_t methodEnd = request.find(' ');
    const std::size_t targetEnd = request.find(' ', methodEnd + 1);
    if (methodEnd == std::string::npos || targetEnd == std::string::npos) return;
    // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, giving "/a?x=1" and then "/a" without
    // the query.
    std::string path = request.substr(methodEnd + 1, targetEnd - methodEnd - 1);
    path = path.substr(0, path.find('?'));

    HttpRoute route;
    {
        std::lock_guard lock(mutex_);
        // Counted before the delay and for unknown paths too, so a test can see a request that is
        // still waiting.
        ++hits_[path];
        const auto it = routes_.find(path);
        if (it != routes_.end()) {
            // Copied, so the lock is not held during the delay and the sending.
            route = it->second;
        } else {
            route.status = 404;
            route.body = "not found";
        }
    }
    if (route.delaySeconds > 0 && !Pause(static_cast<int>(std::lround(route.delaySeconds * 1000.0)))) return;
    std::string head = "HTTP/1.1 " + std::to_string(route.status) + " " + Reason(route.status) + "\r\n";
    head += "Content-Type: " + route.contentType + "\r\n";
    if (route.sendLength) head += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
    for (const auto& [name, value] : route.headers) head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (SendAll(client, head)) SendAll(client, route.body);
    ::shutdown(client, SHUT_WR);
}

}  // namespace engine::testing
