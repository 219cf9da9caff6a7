#include "engine/network/HttpAsynConnection.h"

#include <curl/curl.h>

#include <strings.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "engine/foundation/ContentBudget.h"
#include "engine/network/NetworkTls.h"
#include "engine/network/TransferEngine.h"

namespace mosaic {
namespace network {

HttpAsynConnection::~HttpAsynConnection() {
    if (_headers) curl_slist_free_all(_headers);
    if (_curl) curl_easy_cleanup(_curl);
}

namespace {

std::string trimmed(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r' || text[e - 1] == '\n')) --e;
    return text.substr(b, e - b);
}

}  // namespace

std::string HttpAsynConnection::standardStatusText(long code) {
    switch (code) {
        case 100: return "Continue";
        case 101: return "Switching Protocols";
        case 200: return "OK";
        case 201: return "Created";
        case 202: return "Accepted";
        case 204: return "No Content";
        case 206: return "Partial Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 304: return "Not Modified";
        case 307: return "Temporary Redirect";
        case 308: return "Permanent Redirect";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 410: return "Gone";
        case 413: return "Payload Too Large";
        case 416: return "Range Not Satisfiable";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return "Unknown";
    }
}

size_t HttpAsynConnection::onHeader(char* data, size_t size, size_t count, void* self) {
    // Nothing may be thrown through the library: memory that runs out here
    // ends this exchange.
    try {
        return readHeader(data, size * count, static_cast<HttpAsynConnection*>(self));
    } catch (const std::bad_alloc&) {
        static_cast<HttpAsynConnection*>(self)->outOfMemory = true;
        return 0;  // aborts the transfer
    }
}

size_t HttpAsynConnection::readHeader(char* data, size_t n, HttpAsynConnection* conn) {
    const std::string line = trimmed(std::string(data, n));
    if (line.compare(0, 5, "HTTP/") == 0) {
        // A new response (redirect, 100 Continue, the final one): only the
        // last one's headers and body count.
        conn->responseHeader.clear();
        conn->responseData.clear();
        const size_t sp1 = line.find(' ');
        long code = 0;
        std::string text;
        if (sp1 != std::string::npos) {
            code = std::strtol(line.c_str() + sp1 + 1, nullptr, 10);
            const size_t sp2 = line.find(' ', sp1 + 1);
            if (sp2 != std::string::npos) text = trimmed(line.substr(sp2 + 1));
        }
        conn->responseCode = code;
        conn->statusString = (code == 200 || text.empty()) ? standardStatusText(code) : text;
        conn->responseError = code < 200 || code > 299;
        return n;
    }
    const size_t colon = line.find(':');
    if (colon != std::string::npos && colon > 0) {
        conn->responseHeader.emplace_back(line.substr(0, colon), trimmed(line.substr(colon + 1)));
        // A stated length past the limit is refused before a byte of the
        // body is read. Interim, empty, redirect and not-modified answers
        // state no body of theirs (what arrives is counted all the same).
        const std::string& name = conn->responseHeader.back().first;
        const long code = conn->responseCode;
        const bool bodyFollows = code >= 200 && code != 204 && (code < 300 || code > 399);
        if (conn->_readsBody && bodyFollows && !(conn->_sink && *conn->_sink) &&
            strcasecmp(name.c_str(), "Content-Length") == 0) {
            const char* value = conn->responseHeader.back().second.c_str();
            char* end = nullptr;
            const unsigned long long stated = std::strtoull(value, &end, 10);
            // strtoull gives ULLONG_MAX for a length past its range: too large too.
            if (end != value && value[0] != '-' && stated > conn->bodyLimit()) {
                conn->bodyTooLarge = true;
                conn->_statedBytes = stated;
                return 0;  // aborts the transfer
            }
            // A stated length within the limit is held at once, in one block.
            if (end != value && value[0] != '-' && !conn->responseData.reserve(stated)) {
                conn->outOfMemory = true;
                return 0;
            }
        }
    }
    return n;
}

namespace {
int httpConnectionProgress(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;  // non-zero aborts
}
}  // namespace

size_t HttpAsynConnection::onData(char* data, size_t size, size_t count, void* self) {
    auto* conn = static_cast<HttpAsynConnection*>(self);
    if (conn->_sink && *conn->_sink) {
        bool taken = false;
        try {
            taken = (*conn->_sink)(data, size * count);
        } catch (const std::bad_alloc&) {
            conn->outOfMemory = true;
            return 0;  // aborts the transfer
        }
        if (!taken) {
            conn->sinkRefused = true;
            return 0;  // aborts the transfer
        }
        ++conn->getDataTime;
        return size * count;
    }
    const size_t limit = conn->bodyLimit();
    if (size * count > limit - conn->responseData.size()) {
        conn->bodyTooLarge = true;
        return 0;  // aborts the transfer
    }
    if (!conn->responseData.append(data, size * count, limit)) {
        conn->outOfMemory = true;
        return 0;
    }
    ++conn->getDataTime;
    return size * count;
}

size_t HttpAsynConnection::bodyLimit() {
    if (_bodyLimitFitted) return _bodyLimit;
    // Fitted when the answer comes, not when the request is made: reading
    // the process's room takes ten files of /proc and the control group
    // (about 0.1 ms), which a crowd of hosts that never answer would cost
    // the transfer thread at each of their starts. A body is held whole
    // until the script takes it: no more of it than the content account
    // would let the process's content hold now.
    _bodyLimitFitted = true;
    _bodyLimit = responseBodyLimit();
    _bodyLimitBy = "ContentLimits::kMaxResponseBodyBytes";
    const ProcessRoom room = ProcessRoom::read();
    const size_t fitted = ContentAccount::limitFor(room);
    if (fitted < _bodyLimit) {
        const char* by = nullptr;
        const size_t least = room.least(&by);
        _bodyLimit = fitted;
        _bodyLimitBy = "what the process may still hold: " + describeBytes(least) + " by " + by;
    }
    return _bodyLimit;
}

CURL* HttpAsynConnection::open(const Request& request) {
    finish = false;
    responseData.clear();
    responseHeader.clear();
    getDataTime = 0;
    responseError = false;
    connError = false;
    connErrorText.clear();
    sinkRefused = false;
    bodyTooLarge = false;
    outOfMemory = false;
    _sink = &request.sink;
    _readsBody = request.method != "HEAD";
    _bodyLimitFitted = false;
    _statedBytes = 0;

    static_assert(kErrorTextBytes == CURL_ERROR_SIZE, "curl's error buffer");
    _errorText[0] = '\0';
    CURL* curl = curl_easy_init();
    if (!curl) {
        connError = true;
        connErrorText = "cannot create a transfer";
        return nullptr;
    }
    _curl = curl;
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, _errorText);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    // The time-out bounds the connect and any stretch without progress.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, request.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, request.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &HttpAsynConnection::onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &HttpAsynConnection::onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    NetworkTls::apply(curl, sslFile, request.extraCaFile);
    if (request.totalTimeoutSeconds > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT, request.totalTimeoutSeconds);
    if (request.cancel) {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &httpConnectionProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(request.cancel));
    }

    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
    } else if (request.method == "HEAD") {
        // Asked as a custom method, curl would wait for the body the
        // answer's length states.
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else if (!request.method.empty() && request.method != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    if (request.hasBody) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.empty() ? "" : request.body.data());
    } else if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
    }

    curl_slist*& headers = _headers;
    for (const auto& header : request.headers) {
        // "Name:" alone would remove a header; "Name;" sends it empty.
        const std::string line = header.second.empty() ? header.first + ";" : header.first + ":" + header.second;
        headers = curl_slist_append(headers, line.c_str());
    }
    // Sent bodies go at once, without waiting for a 100 Continue.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    return curl;
}

void HttpAsynConnection::close(int curlCode) {
    const auto result = static_cast<CURLcode>(curlCode);
    CURL* curl = _curl;
    if (!curl) {
        // Never begun (stopped while it waited), or no handle could be made.
        if (!connError) {
            connError = true;
            connErrorText = result == CURLE_ABORTED_BY_CALLBACK
                                ? "the request was stopped before it was sent"
                                : curl_easy_strerror(result);
        }
        _sink = nullptr;
        finish = true;
        return;
    }
    if (outOfMemory) {
        connError = true;
        connErrorText = "memory ran out while the answer arrived (" +
                        std::to_string(responseData.size()) +
                        " bytes of its body held); "
                        "nothing of it is kept";
        responseData.clear();
    } else if (bodyTooLarge) {
        connError = true;
        const std::string limit = std::to_string(bodyLimit()) + " bytes (" + _bodyLimitBy + ")";
        connErrorText = _statedBytes > 0
                            ? "the answer states a body of " + std::to_string(_statedBytes) +
                                  " bytes, past the limit of " + limit
                            : "the answer's body passes the limit of " + limit;
        responseData.clear();
    } else if (result != CURLE_OK) {
        connError = true;
        connErrorText = _errorText[0] ? _errorText : curl_easy_strerror(result);
    } else {
        long code = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
        if (code != responseCode) {
            responseCode = code;
            statusString = standardStatusText(code);
            responseError = code < 200 || code > 299;
        }
    }
    curl_slist_free_all(_headers);
    _headers = nullptr;
    curl_easy_cleanup(curl);
    _curl = nullptr;
    _sink = nullptr;
    finish = true;
}

void HttpAsynConnection::startRequest(const Request& request) {
    // The caller's thread waits; the transfer runs on the engine's.
    struct Blocking : TransferEngine::Job {
        HttpAsynConnection* connection = nullptr;
        const Request* request = nullptr;
        std::mutex mutex;
        std::condition_variable signal;
        bool done = false;
        CURL* begin() override { return connection->open(*request); }
        void end(int curlCode) override {
            connection->close(curlCode);
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
            signal.notify_all();
        }
    };
    auto job = std::make_shared<Blocking>();
    job->connection = this;
    job->request = &request;
    TransferEngine& engine = TransferEngine::shared();
    const int failed =
        engine.start(engine.newId(), job, request.url, TransferEngine::Lane::Requests);
    if (failed != 0) {
        connError = true;
        connErrorText =
            std::string("no thread could be made for it (") + std::strerror(failed) + ")";
        finish = true;
        return;
    }
    std::unique_lock<std::mutex> lock(job->mutex);
    job->signal.wait(lock, [&] { return job->done; });
}

}  // namespace network
}  // namespace mosaic
