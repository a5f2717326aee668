// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace engine {

struct WebRequestOptions {
    double timeoutSeconds = 10.0;     // the whole transfer, connection included
    std::size_t maxBytes = 1u << 20;  // a larger response body is cut off and fails
    int maxRedirects = 5;
};

}  // namespace engine
