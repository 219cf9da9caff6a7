#include "shell/services/WebTransfer.h"

#include <cctype>

#include "engine/network/HttpAsynConnection.h"

namespace mosaic {

// The engine's HTTP connection carries the shell's transfers too, so they
// share its one TLS policy (verified peers, the system's authorities and
// the extra one, http and https only).
WebResponse performWebRequest(const WebRequest& request, const WebDataSink& sink) {
    network::HttpAsynConnection::Request http;
    http.url = request.url;
    if (request.post) {
        http.method = "POST";
        http.hasBody = true;
        http.body.assign(request.body.begin(), request.body.end());
    }
    for (const std::string& line : request.headers) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) continue;
        size_t value = colon + 1;
        while (value < line.size() && std::isspace(static_cast<unsigned char>(line[value]))) ++value;
        http.headers.emplace_back(line.substr(0, colon), line.substr(value));
    }
    http.timeoutSeconds = 30;
    http.totalTimeoutSeconds = request.timeoutSeconds;
    http.extraCaFile = request.caFile;
    http.cancel = request.cancel;
    // Without a sink of the caller's the body gathers in the connection,
    // within the limit of an answer kept in memory.
    if (sink) http.sink = sink;

    network::HttpAsynConnection connection;
    connection.startRequest(http);
    WebResponse response;
    if (connection.sinkRefused) {
        response.error = "the answer could not be stored";
    } else if (connection.connError) {
        response.error = connection.connErrorText;
    } else {
        response.completed = true;
        response.status = connection.responseCode;
        if (!sink)
            response.body.assign(connection.responseData.begin(), connection.responseData.end());
    }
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
