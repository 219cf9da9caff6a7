#pragma once

// An HTTP server on 127.0.0.1 in a thread of the test: it answers one
// request with 200 and the given body, then closes. Cheaper than a peer
// process where a test needs a single real response.

#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "tests/support/LoopbackListener.h"

namespace mosaic {
namespace testing {

class OneShotHttpServer {
public:
    explicit OneShotHttpServer(std::string body) : _body(std::move(body)) {
        _listen = listenOnLoopback(1, &_port);
        if (_listen < 0) return;
        _thread = std::thread([this] { serveOne(); });
    }
    ~OneShotHttpServer() {
        // Unblocks an accept that never got its client.
        if (_listen >= 0) shutdown(_listen, SHUT_RDWR);
        if (_thread.joinable()) _thread.join();
        if (_listen >= 0) close(_listen);
    }
    OneShotHttpServer(const OneShotHttpServer&) = delete;
    OneShotHttpServer& operator=(const OneShotHttpServer&) = delete;

    bool ok() const { return _port > 0; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

private:
    void serveOne() {
        const int client = accept(_listen, nullptr, nullptr);
        if (client < 0) return;
        readRequestHead(client);
        const std::string response = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                     std::to_string(_body.size()) + "\r\nConnection: close\r\n\r\n" + _body;
        size_t sent = 0;
        while (sent < response.size()) {
            const ssize_t n = write(client, response.data() + sent, response.size() - sent);
            if (n <= 0) break;
            sent += size_t(n);
        }
        close(client);
    }

    std::string _body;
    int _listen = -1;
    int _port = 0;
    std::thread _thread;
};

}  // namespace testing
}  // namespace mosaic
