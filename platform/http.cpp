// Asynchronous HTTP requests on worker threads, completed on the main thread by the per-frame poll.
#include "platform/http.hpp"

#include <curl/curl.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/async.hpp"

namespace platform {
namespace {

// Replies beyond this are no reply of the score server; the transfer is abandoned.
constexpr size_t kMaxReplyBytes = 1 << 20;

// State shared by the main thread and every worker: `running` counts live workers under `lock`,
// `idle` wakes HttpShutdown as each one ends, `abort` is read by transports without the lock, and
// `transport` holds any replacement set by SetHttpTransport.
struct Workers {
    std::mutex lock;
    std::condition_variable idle;
    int running = 0;
    std::atomic<bool> abort{false};
    std::shared_ptr<HttpTransport> transport;
};

// Created once on first use and never deleted, so its mutex and condition variable outlive static
// destruction.
Workers& W() {
    static Workers* workers = new Workers;  // detached workers may still finish after exit begins
    return *workers;
}

struct Received {
    std::string text;
    bool tooLarge = false;
};

// This is libcurl's write callback. Returning 0 instead of `n` makes libcurl end the transfer with
// an error, and the flag tells Send why. For example, with 1,048,000 bytes held, another 1,000
// would make 1,049,000, which is over 1,048,576, so the reply is refused.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* received = static_cast<Received*>(user);
    const size_t n = size * count;
    if (received->text.size() + n > kMaxReplyBytes) {
        received->tooLarge = true;
        return 0;
    }
    received->text.append(data, n);
    return n;
}

// A nonzero return makes libcurl abort the transfer, so HttpShutdown's flag ends
// `curl_easy_perform` with an error instead of waiting for the timeouts.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

class CurlTransport : public HttpTransport {
public:
    HttpReply Send(const std::string& method, const std::string& url, const std::string& body,
                   const std::string& contentType, const std::atomic<bool>& abort) override {
        HttpReply reply;
        if (url.empty()) {
            reply.failure = "no address";
            return reply;
        }
        CURL* curl = curl_easy_init();
        if (!curl) {
            reply.failure = "the transfer could not be set up";
            return reply;
        }
        Received received;
        // The error buffer must live until `curl_easy_perform` returns. Zeroing it lets the code
        // tell whether libcurl wrote anything.
        char said[CURL_ERROR_SIZE] = {};
        const std::string typeHeader = "Content-Type: " + contentType;
        curl_slist* headers = curl_slist_append(nullptr, typeHeader.c_str());
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        // The size is given explicitly, so the body is not read up to a zero byte. libcurl reads
        // `body` in place, and it outlives the perform call.
        if (method == "POST") {
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        } else if (method != "GET") {
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
        }
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "QRVN/1.0");
#if LIBCURL_VERSION_NUM >= 0x075500
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
#endif
        // Workers must not let libcurl use signals, because timeouts would otherwise deliver them
        // to whichever thread is running.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, said);
        // The progress callback is only called while NOPROGRESS is 0.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&abort));
        const CURLcode result = curl_easy_perform(curl);
        // Any completed exchange counts here, including 404 or 500; `failure` stays empty and
        // `status` carries the code.
        if (result == CURLE_OK) {
            long code = 0;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
            reply.status = static_cast<int>(code);
            reply.text = std::move(received.text);
        } else if (received.tooLarge) {
            reply.failure =
                "the reply passed " + std::to_string(kMaxReplyBytes >> 20) + " MB and was cut off";
        } else {
            reply.failure = said[0] ? said : curl_easy_strerror(result);
        }
        // Both are freed on every path once `curl_easy_init` has succeeded.
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        return reply;
    }
};

// A transport set by SetHttpTransport takes precedence; otherwise one libcurl transport is made on
// the first call and reused.
std::shared_ptr<HttpTransport> CurrentTransport() {
    std::lock_guard<std::mutex> guard(W().lock);
    if (W().transport) return W().transport;
    // libcurl's global set-up is not safe against other threads using it; it runs here, on the
    // main thread, before the first worker starts.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)ready;
    static const std::shared_ptr<HttpTransport> curl = std::make_shared<CurlTransport>();
    return curl;
}

}  // namespace

// What a worker may still reach once the request is gone: nothing but the fact that it is gone.
struct HttpRequest::Shared {
    // Only the request holds the Shared, so once the request is destroyed a worker's weak_ptr no
    // longer locks.
    HttpRequest* owner;
};

void SetHttpTransport(std::shared_ptr<HttpTransport> transport) {
    std::lock_guard<std::mutex> guard(W().lock);
    W().transport = std::move(transport);
}

HttpRequest::HttpRequest(const std::string& method, const std::string& url, IOnHttpRequestComplete* listener)
    : method_(method), url_(url), listener_(listener), shared_(std::make_shared<Shared>(Shared{this})) {}

HttpRequest::~HttpRequest() = default;

void HttpRequest::Send(const std::string& data, const std::string& mimeType, const std::string& /*encoding*/) {
    // A second call returns without doing anything.
    if (sent_) return;
    sent_ = true;
    // This is taken once on the main thread, so a later SetHttpTransport does not affect a
    // transfer that has already started.
    std::shared_ptr<HttpTransport> transport = CurrentTransport();
    std::weak_ptr<Shared> weak = shared_;
    {
        std::lock_guard<std::mutex> guard(W().lock);
        // The count is raised before the thread exists, so an HttpShutdown right after this still
        // waits for it.
        ++W().running;
    }
    // Everything is captured by value. The worker never touches the request itself, only the weak
    // handle.
    std::thread([transport, method = method_, url = url_, data, mimeType, weak] {
        Workers& w = W();
        HttpReply reply = transport->Send(method, url, data, mimeType, w.abort);
        // After an abort nothing is posted, and the request never completes.
        if (!w.abort.load()) {
            PostAsyncCompletion([weak, reply = std::move(reply)] {
                // Delivered on the main thread, where requests are also destroyed: the request
                // is either still there or never will be again.
                std::shared_ptr<Shared> shared = weak.lock();
                if (!shared) return;
                HttpRequest* request = shared->owner;
                request->response_ = reply;
                request->done_ = true;
                // The listener may drop the request; nothing of it is touched afterwards.
                if (request->listener_) request->listener_->OnHttpRequestComplete(request);
            });
        }
        // The count drops only after the completion is posted, so HttpShutdown returns once no
        // worker can post any more.
        std::lock_guard<std::mutex> guard(w.lock);
        --w.running;
        w.idle.notify_all();
    }).detach();
}

void HttpShutdown() {
    Workers& w = W();
    std::unique_lock<std::mutex> guard(w.lock);
    // Setting the flag ends the running transfers; clearing it again afterwards lets later
    // requests run.
    w.abort = true;
    w.idle.wait(guard, [&] { return w.running == 0; });
    w.abort = false;
}

}  // namespace platform
