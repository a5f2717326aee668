// SPDX-License-Identifier: MIT
#include "engine/web/WebRequest.h"

namespace engine {

bool WebRequestAwaiter::await_ready() const noexcept { return !request || request->done(); }

// The routine waits like WaitUntil on done(), so it follows the scheduler's rules for conditions.
void WebRequestAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> routine) const {
    WaitUntil{[r = request] { return r->done(); }}.await_suspend(routine);
}

void WebRequest::Complete(bool ok, int status, std::string error) {
    done_ = true;
    ok_ = ok;
    status_ = status;
    error_ = std::move(error);
}

}  // namespace engine
