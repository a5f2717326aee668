// SPDX-License-Identifier: MIT
#pragma once

// Web requests driven from the frame loop: no threads of our own, the world calls Poll() once per
// frame. On the desktop over libcurl's multi interface (WebClientCurl.cpp), in the browser over
// the page's fetch (WebClientFetch.cpp), with the same rules: only http and https addresses are
// fetched (checked before the request, and again for every redirect); redirects are limited, the
// time limit aborts the transfer and the size limit holds while the body arrives.

#include <cstddef>
#include <memory>
#include <string_view>

#include "engine/web/WebRequest.h"
#include "engine/web/WebRequestOptions.h"

namespace engine {

class WebClient {
public:
    WebClient();
    ~WebClient();  // unfinished requests complete as cancelled
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    std::shared_ptr<WebRequest> Get(std::string_view url, WebRequestOptions options = {});

    // Moves the transfers on and completes the finished ones. Never blocks.
    void Poll();

    std::size_t ActiveCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
