// SPDX-License-Identifier: MIT
#include "engine/web/WebClient.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "engine/json/NumberText.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// Runs GET transfers on one libcurl multi handle that moves only when Poll is called. Get checks
// the address and passes it to Start, which sets up an easy handle and stores it in the transfers
// list. During Poll, OnData appends the body to the request; when libcurl reports a transfer done,
// Poll takes it off the list and Finish completes the request. Refused addresses and failed starts
// complete inside Get and never enter the list.
constexpr std::size_t kMaxShownUrl = 160;

// libcurl's global setup runs once per process however many clients are made; a failure is
// remembered and not retried.
bool CurlReady() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

std::string Seconds(double seconds) {
    std::string text;
    AppendShortest(text, seconds);
    return text + " s";
}

// What a log line may show of an address: printable characters only, no user name or password,
// no query (either may carry secrets), cut to a sane length.
std::string ShownUrl(std::string_view url) {
    std::string shown;
    if (CURLU* parsed = curl_url()) {
        // The flag lets curl parse schemes it does not support, so the parts below can be removed
        // from such addresses too.
        if (curl_url_set(parsed, CURLUPART_URL, std::string(url).c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
            // Setting a part to null removes it from the parsed address.
            for (CURLUPart part : {CURLUPART_QUERY, CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_FRAGMENT})
                curl_url_set(parsed, part, nullptr, 0);
            char* text = nullptr;
            if (curl_url_get(parsed, CURLUPART_URL, &text, 0) == CURLUE_OK) shown = text;
            curl_free(text);
        }
        curl_url_cleanup(parsed);
    }
    if (shown.empty()) shown = url.substr(0, url.find_first_of("?#"));
    std::string clean;
    // The cast keeps bytes from 0x80 up from comparing as negative where char is signed, so UTF-8
    // passes unchanged.
    for (char c : shown) clean += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    // Counted in bytes: 200 become the first 160 plus the dots, 163 in all.
    if (clean.size() > kMaxShownUrl) clean = clean.substr(0, kMaxShownUrl) + "...";
    return clean;
}

// The address in curl's normal form when it is a well-formed http or https address; otherwise
// none, and `why` says what is wrong with it.
std::optional<std::string> CheckedUrl(std::string_view url, std::string& why) {
    for (char c : url) {
        // This also catches a zero byte, at which the c_str() handed to curl below would end
        // early.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            why = "the address contains spaces or control characters";
            return std::nullopt;
        }
    }
    CURLU* parsed = curl_url();
    if (!parsed) {
        why = "out of memory";
        return std::nullopt;
    }
    std::optional<std::string> result;
    const std::string text(url);
    // No scheme guessing: an address without "http://" or "https://" is refused, not completed.
    const CURLUcode code = curl_url_set(parsed, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME);
    // Both stay null unless curl fills them, and curl_free accepts null, so one cleanup serves
    // every branch.
    char* scheme = nullptr;
    char* normal = nullptr;
    if (code != CURLUE_OK) {
        why = std::string("not a valid address (") + curl_url_strerror(code) + ")";
    } else if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
               (std::string_view(scheme) != "http" && std::string_view(scheme) != "https")) {
        why = "only http and https addresses are fetched";
    } else if (curl_url_get(parsed, CURLUPART_URL, &normal, 0) != CURLUE_OK) {
        why = "not a valid address";
    } else {
        result = normal;
    }
    curl_free(scheme);
    curl_free(normal);
    curl_url_cleanup(parsed);
    return result;
}

}  // namespace

// The list holds Transfers by pointer because libcurl keeps the address of errorText, which must
// not move when the list grows or shrinks. A Transfer does not free its easy handle itself;
// whoever takes it off the list must do so.
struct WebClient::Impl {
    struct Transfer {
        CURL* easy = nullptr;
        // Keeps the request alive while libcurl writes to it through a raw pointer, even if the
        // caller has dropped theirs.
        std::shared_ptr<WebRequest> request;
        char errorText[CURL_ERROR_SIZE] = {};
    };

    // Null when libcurl could not start; Get then fails requests before reaching Start.
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;

    static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user);
    void Start(const std::shared_ptr<WebRequest>& request, const std::string& url);
    void Finish(Transfer& transfer, CURLcode result);
};

// The size limit holds while the body arrives: returning less than was given aborts the transfer.
std::size_t WebClient::Impl::OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* request = static_cast<WebRequest*>(user);
    const std::size_t bytes = size * count;
    // The limit is inclusive: with maxBytes 1000 and 900 held, 100 more bytes pass and 101 abort.
    if (request->body_.size() + bytes > request->options_.maxBytes) {
        // Tells Finish that the write error which follows means the size limit and not some other
        // failure.
        request->tooLarge_ = true;
        return 0;
    }
    request->body_.append(data, bytes);
    return bytes;
}

// Needs a non-null multi. It either stores the transfer or completes the request as failed.
void WebClient::Impl::Start(const std::shared_ptr<WebRequest>& request, const std::string& url) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->easy = curl_easy_init();
    if (!transfer->easy) {
        request->Complete(false, 0, "cannot start the transfer");
        Log("Web: GET " + ShownUrl(url) + " failed: " + request->error());
        return;
    }
    CURL* easy = transfer->easy;
    const WebRequestOptions& options = request->options();
    // Rounded up and at least 1, because libcurl takes 0 as a limit of its own choosing or none:
    // 1.2345 s becomes 1235 ms.
    const long timeoutMs = std::max(1L, static_cast<long>(std::ceil(options.timeoutSeconds * 1000.0)));
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    // Negative values become 0, no redirects, because libcurl reads -1 as unlimited.
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, options.maxRedirects)));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Stops a response early when its declared length is too large; OnData covers bodies that
    // declare none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    // Keeps libcurl from using signals for timeouts, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "engine-web/1");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        // The multi handle did not take it, so it is freed here without being removed first.
        curl_easy_cleanup(easy);
        request->Complete(false, 0, "cannot start the transfer");
        Log("Web: GET " + ShownUrl(url) + " failed: " + request->error());
        return;
    }
    // Stored only once the multi handle has accepted it, so each entry has a handle to remove and
    // clean up.
    transfers.push_back(std::move(transfer));
}

// Must run before curl_easy_cleanup, because the status is read from the easy handle.
void WebClient::Impl::Finish(Transfer& transfer, CURLcode result) {
    WebRequest& request = *transfer.request;
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    const WebRequestOptions& options = request.options();
    std::string error;
    if (result == CURLE_OK) {
        // libcurl counts a 404 as a successful transfer, so the status is checked separately.
        if (status < 200 || status > 299) error = "HTTP status " + std::to_string(status);
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
        error = "timed out after " + Seconds(options.timeoutSeconds);
    } else if (result == CURLE_FILESIZE_EXCEEDED || (result == CURLE_WRITE_ERROR && request.tooLarge_)) {
        error = "the response is larger than the limit of " + std::to_string(options.maxBytes) + " bytes";
    } else {
        // errorText stays empty when libcurl has no details; the general text for the code then
        // stands in.
        error = transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(result);
    }
    // A partial body is dropped, but one that arrived whole with an HTTP error status stays
    // readable.
    if (result != CURLE_OK) request.body_.clear();
    request.Complete(error.empty(), static_cast<int>(status), error);
    if (!error.empty()) Log("Web: GET " + ShownUrl(request.url()) + " failed: " + error);
}

WebClient::WebClient() : impl_(std::make_unique<Impl>()) {
    if (CurlReady()) impl_->multi = curl_multi_init();
    if (!impl_->multi) Log("Web: cannot start libcurl; web requests will fail");
}

WebClient::~WebClient() {
    for (auto& transfer : impl_->transfers) {
        // An entry exists only if multi does, so no null check is needed here. libcurl wants the
        // handle removed before its cleanup.
        curl_multi_remove_handle(impl_->multi, transfer->easy);
        curl_easy_cleanup(transfer->easy);
        transfer->request->body_.clear();
        transfer->request->Complete(false, 0, "cancelled");
    }
    impl_->transfers.clear();
    // Goes last, after its easy handles have been removed.
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

// Never returns null: a refused or failed start gives back a request already completed with its
// error.
std::shared_ptr<WebRequest> WebClient::Get(std::string_view url, WebRequestOptions options) {
    auto request = std::shared_ptr<WebRequest>(new WebRequest(std::string(url), options));
    std::string why;
    const std::optional<std::string> checked = CheckedUrl(url, why);
    if (!checked) {
        request->Complete(false, 0, "refused address: " + why);
        Log("Web: GET " + ShownUrl(url) + " refused: " + why);
        return request;
    }
    if (!impl_->multi) {
        request->Complete(false, 0, "libcurl is not available");
        Log("Web: GET " + ShownUrl(url) + " failed: " + request->error());
        return request;
    }
    // The transfer uses curl's normal form of the address, while the request was built with the
    // caller's text.
    impl_->Start(request, *checked);
    return request;
}

void WebClient::Poll() {
    if (!impl_->multi || impl_->transfers.empty()) return;
    int running = 0;
    const CURLMcode code = curl_multi_perform(impl_->multi, &running);
    // An error is only logged; transfers that have already finished are still collected below.
    if (code != CURLM_OK) Log(std::string("Web: transfers stalled: ") + curl_multi_strerror(code));
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(impl_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The handle and result are copied out first, because removing the handle invalidates the
        // message.
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        auto it = std::find_if(impl_->transfers.begin(), impl_->transfers.end(),
                               [easy](const auto& t) { return t->easy == easy; });
        curl_multi_remove_handle(impl_->multi, easy);
        if (it != impl_->transfers.end()) {
            // Completed after the handle left the multi stack: a routine resumed by it may start
            // new requests in the same frame without disturbing this loop.
            std::unique_ptr<Impl::Transfer> transfer = std::move(*it);
            impl_->transfers.erase(it);
            impl_->Finish(*transfer, result);
            curl_easy_cleanup(transfer->easy);
        } else {
            curl_easy_cleanup(easy);
        }
    }
}

// A transfer leaves the count just before its request completes, so code resumed by Finish no
// longer sees it counted.
std::size_t WebClient::ActiveCount() const { return impl_->transfers.size(); }

}  // namespace engine
