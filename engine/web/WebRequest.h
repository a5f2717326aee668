// SPDX-License-Identifier: MIT
#pragma once

// One GET made by the WebClient. It completes in a later frame (or at once when the address is
// refused); until then done() is false. A routine can wait for it:
//
//   auto request = World::Current().web().Get(url);
//   co_await *request;                       // or: co_await engine::WaitFor(request);
//   if (request->ok()) Use(request->body());
//
// Both waits give the request back as a shared pointer: auto done = co_await WaitFor(web.Get(url)).
//
// ok() means the transfer finished and the server answered with a 2xx status. Every other end
// (a refused address, a failed connection, a time-out, a body over the size limit, an HTTP
// error status) has ok() false, error() saying why, and wrote one log line.

#include <coroutine>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/web/WebRequestOptions.h"

namespace engine {

class WebRequest;

// The wait on a request: resumes in the routine phase of the frame in which it is done, and gives
// the request back. It holds the request, so the request outlives the wait.
struct WebRequestAwaiter {
    std::shared_ptr<WebRequest> request;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<Routine::promise_type> routine) const;
    std::shared_ptr<WebRequest> await_resume() const noexcept { return request; }
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    const WebRequestOptions& options() const { return options_; }

    bool done() const { return done_; }
    bool ok() const { return ok_; }
    int status() const { return status_; }               // HTTP status; 0 when none arrived
    const std::string& body() const { return body_; }    // the response bytes
    const std::string& error() const { return error_; }  // empty when ok()

    // co_await *request (the awaiter is a separate object: a routine frame never copies the request).
    WebRequestAwaiter operator co_await() { return {shared_from_this()}; }

private:
    friend class WebClient;
    WebRequest(std::string url, WebRequestOptions options) : url_(std::move(url)), options_(options) {}
    void Complete(bool ok, int status, std::string error);

    std::string url_;
    WebRequestOptions options_;
    bool done_ = false;
    bool ok_ = false;
    bool tooLarge_ = false;
    int status_ = 0;
    std::string body_;
    std::string error_;
};

// co_await engine::WaitFor(request): the same wait as co_await *request.
inline WebRequestAwaiter WaitFor(std::shared_ptr<WebRequest> request) { return {std::move(request)}; }

}  // namespace engine
