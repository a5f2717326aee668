// SPDX-License-Identifier: MIT
// The web client in the browser: the page's fetch, with the same rules as the desktop's libcurl
// client (WebClientCurl.cpp). Only http and https addresses are fetched, checked before the
// request with the browser's own URL parser (the one fetch uses); the time limit aborts the
// transfer; the size limit holds while the body arrives. Redirects are followed by the browser
// (only to http and https, and at most 20) unless the limit is 0, which refuses any. A response
// that the browser does not hand to the page (another site that allows no cross-origin reads, no
// network) fails like a refused connection. Completions are collected once per frame in Poll().

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/json/NumberText.h"
#include "engine/log/Log.h"
#include "engine/web/WebClient.h"

extern "C" {
// 1 when `url` is a well-formed http or https address; its normal form goes to `normal`, else
// the reason to `why`. `shown` gets what a log line may show of it (no user, password or query).
int lumiq_fetch_check(const char* url, char* normal, int normalSize, char* why, int whySize, char* shown,
                      int shownSize);
void lumiq_fetch_start(int id, const char* url, double timeoutMs, double maxBytes, int followRedirects);
void lumiq_fetch_cancel(int id);
// The next finished transfer: its id, and kind 0 ok (any status), 1 timed out, 2 too large, 3
// failed (reason in `error`); 0 when none has finished.
int lumiq_fetch_next(int* id, int* kind, int* status, int* bodyBytes, char* error, int errorSize);
void lumiq_fetch_body(int id, char* out);
}

namespace engine {
namespace {

constexpr int kShownSize = 200;

std::string Seconds(double seconds) {
    std::string text;
    AppendShortest(text, seconds);
    return text + " s";
}

}  // namespace

struct WebClient::Impl {
    struct Transfer {
        std::shared_ptr<WebRequest> request;
        std::string shown;
    };
    std::map<int, Transfer> transfers;
    int nextId = 1;
};

WebClient::WebClient() : impl_(std::make_unique<Impl>()) {}

WebClient::~WebClient() {
    for (auto& [id, transfer] : impl_->transfers) {
        lumiq_fetch_cancel(id);
        transfer.request->body_.clear();
        transfer.request->Complete(false, 0, "cancelled");
    }
}

std::shared_ptr<WebRequest> WebClient::Get(std::string_view url, WebRequestOptions options) {
    auto request = std::shared_ptr<WebRequest>(new WebRequest(std::string(url), options));
    const std::string text(url);
    std::vector<char> normal(text.size() * 3 + 64), why(160), shown(kShownSize);
    const bool ok = lumiq_fetch_check(text.c_str(), normal.data(), static_cast<int>(normal.size()), why.data(),
                                      static_cast<int>(why.size()), shown.data(), static_cast<int>(shown.size()));
    if (!ok) {
        request->Complete(false, 0, std::string("refused address: ") + why.data());
        Log(std::string("Web: GET ") + shown.data() + " refused: " + why.data());
        return request;
    }
    const int id = impl_->nextId++;
    const double timeoutMs = std::max(1.0, std::ceil(options.timeoutSeconds * 1000.0));
    lumiq_fetch_start(id, normal.data(), timeoutMs, static_cast<double>(options.maxBytes),
                      options.maxRedirects > 0 ? 1 : 0);
    impl_->transfers.emplace(id, Impl::Transfer{request, shown.data()});
    return request;
}

void WebClient::Poll() {
    int id = 0, kind = 0, status = 0, bytes = 0;
    char error[256];
    while (lumiq_fetch_next(&id, &kind, &status, &bytes, error, sizeof error) != 0) {
        auto it = impl_->transfers.find(id);
        if (it == impl_->transfers.end()) continue;
        // Out of the list before completing: a routine resumed by it may start new requests.
        Impl::Transfer transfer = std::move(it->second);
        impl_->transfers.erase(it);
        WebRequest& request = *transfer.request;
        std::string why;
        if (kind == 0) {
            request.body_.resize(static_cast<std::size_t>(std::max(0, bytes)));
            lumiq_fetch_body(id, request.body_.data());
            if (status < 200 || status > 299) why = "HTTP status " + std::to_string(status);
        } else if (kind == 1) {
            why = "timed out after " + Seconds(request.options().timeoutSeconds);
        } else if (kind == 2) {
            why = "the response is larger than the limit of " + std::to_string(request.options().maxBytes) + " bytes";
        } else {
            why = error;
        }
        if (kind != 0) request.body_.clear();
        request.Complete(why.empty(), status, why);
        if (!why.empty()) Log("Web: GET " + transfer.shown + " failed: " + why);
    }
}

std::size_t WebClient::ActiveCount() const { return impl_->transfers.size(); }

}  // namespace engine
