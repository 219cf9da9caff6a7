#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/network/ResponseBody.h"

typedef void CURL;
struct curl_slist;

namespace mosaic {
namespace network {

// Runs one request through libcurl on the calling worker thread and collects
// what comes back: status code and text, the header fields of the last
// response, the body, and the two kinds of error.
class HttpAsynConnection {
public:
    struct Request {
        std::string url;
        std::string method;  // empty: the default (GET); HEAD reads no body
        std::vector<std::pair<std::string, std::string>> headers;
        std::vector<char> body;
        bool hasBody = false;
        long timeoutSeconds = 30;
        // Bounds the whole exchange, in seconds; 0: only the connect and
        // no-progress time-out above.
        long totalTimeoutSeconds = 0;
        // A PEM file of authorities trusted beside the system's for this
        // request; empty: the engine's extra one (NetworkTls).
        std::string extraCaFile;
        // When set, the body goes here in pieces instead of responseData
        // (and is the sink's to bound); returning false aborts the transfer.
        // Without it, responseData holds at most responseBodyLimit() bytes.
        std::function<bool(const char* data, size_t size)> sink;
        // When set and raised, the transfer stops as soon as it can.
        const std::atomic<bool>* cancel = nullptr;
    };

    HttpAsynConnection() = default;
    // A handle opened and never closed is freed with it.
    ~HttpAsynConnection();
    HttpAsynConnection(const HttpAsynConnection&) = delete;
    HttpAsynConnection& operator=(const HttpAsynConnection&) = delete;

    std::string srcURL;
    // PEM file whose certificate is the only trusted anchor; empty: the
    // system's authorities (and the engine's extra one).
    std::string sslFile;
    std::vector<std::pair<std::string, std::string>> responseHeader;
    ResponseBody responseData;
    long getDataTime = 0;
    long responseCode = 0;
    std::string statusString;
    bool responseError = false;  // status outside 200..299
    bool connError = false;
    std::string connErrorText;
    bool sinkRefused = false;  // the request's sink refused the body
    // The body (stated or received) passed responseBodyLimit() on its way
    // into responseData: the exchange failed and nothing of it is kept.
    bool bodyTooLarge = false;
    // Memory ran out on this thread during the exchange (the body, a
    // header): it failed, nothing of it is kept, and the process goes on.
    bool outOfMemory = false;
    bool finish = false;

    // Readies the exchange for the transfer engine: a configured handle,
    // the connection's until close, or null when none could be made (close
    // still tells it). `request` must outlive close.
    CURL* open(const Request& request);
    // The transfer ended with curlCode (begun or not): fills in what came
    // back and frees the handle.
    void close(int curlCode);
    // open, a place on the transfer engine, close: blocks until the
    // exchange has finished or failed. Never on the engine's thread.
    void startRequest(const Request& request);

    // The status text for a code: "OK" for 200, the standard reason phrase
    // otherwise (used when a response carries none, as HTTP/2 ones do).
    static std::string standardStatusText(long code);

private:
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static size_t readHeader(char* data, size_t n, HttpAsynConnection* conn);
    static size_t onData(char* data, size_t size, size_t count, void* self);
    const std::function<bool(const char*, size_t)>* _sink = nullptr;
    bool _readsBody = true;               // false for HEAD: a stated length is no body
    // The smaller of responseBodyLimit() and the share of what the process
    // could still hold that the content account would take, as the answer
    // came; what bounds it, for the text.
    size_t bodyLimit();
    bool _bodyLimitFitted = false;
    size_t _bodyLimit = 0;
    std::string _bodyLimitBy;
    unsigned long long _statedBytes = 0;  // a refused Content-Length, for the text
    CURL* _curl = nullptr;
    curl_slist* _headers = nullptr;
    static constexpr size_t kErrorTextBytes = 256;  // CURL_ERROR_SIZE
    char _errorText[kErrorTextBytes] = {0};
};

}  // namespace network
}  // namespace mosaic
