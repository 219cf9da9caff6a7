#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mosaic {

// One HTTP(S) exchange through the engine's HTTP connection (its one TLS
// policy). TLS peers and host names are always verified: against the
// system's trust store, plus caFile when it is set (else the engine's extra
// authority).
struct WebRequest {
    std::string url;
    bool post = false;
    std::vector<std::string> headers;  // "Name: value" lines
    std::string body;                  // sent when post is set
    long timeoutSeconds = 60;
    std::string caFile;  // a PEM bundle of extra trust anchors, or empty
    // When set and raised, the transfer stops as soon as it can.
    const std::atomic<bool>* cancel = nullptr;
};

struct WebResponse {
    bool completed = false;  // an HTTP answer arrived (whatever its status)
    long status = 0;
    std::string body;   // empty when the data went to a sink
    std::string error;  // why the exchange did not complete, or the sink's refusal
    bool succeeded() const { return completed && status >= 200 && status < 300 && error.empty(); }
};

// Receives the answer's body in pieces; returning false aborts the transfer.
using WebDataSink = std::function<bool(const char* data, size_t size)>;

// Blocks until the exchange ends. Only http and https URLs are fetched, and
// redirects are followed to http and https only. Never logs the URL (login
// requests carry codes and tokens in their queries).
WebResponse performWebRequest(const WebRequest& request, const WebDataSink& sink = WebDataSink());

// Percent-encodes a query value (RFC 3986 unreserved characters stay).
std::string percentEncode(const std::string& text);

// A small pool of worker threads for blocking transfers. The destructor
// drops work that has not started, cancels the transfers that watch
// cancelFlag and waits for running work to end.
class WebTransferQueue {
public:
    explicit WebTransferQueue(unsigned workers = 4);
    ~WebTransferQueue();
    WebTransferQueue(const WebTransferQueue&) = delete;
    WebTransferQueue& operator=(const WebTransferQueue&) = delete;

    void post(std::function<void()> work);
    // Raised when the queue shuts down: running transfers that watch it stop.
    const std::atomic<bool>* cancelFlag() const { return &_cancel; }

private:
    void workerLoop();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _work;
    std::vector<std::thread> _threads;
    unsigned _workerCount;
    size_t _idle = 0;
    bool _stopping = false;
    std::atomic<bool> _cancel{false};
};

}  // namespace mosaic
