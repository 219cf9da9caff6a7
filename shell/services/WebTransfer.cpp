#include "shell/services/WebTransfer.h"

#include <curl/curl.h>

#include <mutex>

namespace mosaic {

namespace {

struct WebTransferWriteState {
    const WebDataSink* sink;
    std::string* body;
    bool refused = false;
};

size_t webTransferWrite(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<WebTransferWriteState*>(user);
    const size_t bytes = size * count;
    if (*state->sink) {
        if (!(*state->sink)(data, bytes)) {
            state->refused = true;
            return 0;  // aborts the transfer
        }
    } else {
        state->body->append(data, bytes);
    }
    return bytes;
}

int webTransferProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel->load() ? 1 : 0;  // non-zero aborts
}

void webTransferGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

WebResponse performWebRequest(const WebRequest& request, const WebDataSink& sink) {
    webTransferGlobalInit();
    WebResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "could not create a transfer";
        return response;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    WebTransferWriteState state{&sink, &response.body};
    curl_slist* headers = nullptr;
    for (const std::string& line : request.headers) headers = curl_slist_append(headers, line.c_str());

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str());
    if (request.timeoutSeconds > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT, request.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, webTransferWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    if (request.post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    }
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.cancel) {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, webTransferProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(request.cancel));
    }

    const CURLcode code = curl_easy_perform(curl);
    if (state.refused) {
        response.error = "the answer could not be stored";
    } else if (code != CURLE_OK) {
        response.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    } else {
        response.completed = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

std::string percentEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

WebTransferQueue::WebTransferQueue(unsigned workers) : _workerCount(workers ? workers : 1) {}

WebTransferQueue::~WebTransferQueue() {
    _cancel = true;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        _work.clear();
    }
    _wake.notify_all();
    for (std::thread& thread : _threads) thread.join();
}

void WebTransferQueue::post(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_stopping) return;
        _work.push_back(std::move(work));
        // Threads start when no worker is free, so an idle shell has none.
        if (_idle < _work.size() && _threads.size() < _workerCount) {
            _threads.emplace_back([this] { workerLoop(); });
        }
    }
    _wake.notify_one();
}

void WebTransferQueue::workerLoop() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            ++_idle;
            _wake.wait(lock, [this] { return _stopping || !_work.empty(); });
            --_idle;
            if (_stopping) return;
            work = std::move(_work.front());
            _work.pop_front();
        }
        work();
    }
}

}  // namespace mosaic
