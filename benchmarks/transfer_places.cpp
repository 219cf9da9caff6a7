// What other hosts cost a request to a server that answers at once: N
// hosts given six requests each (slow: a byte of the answer every 0.5 s;
// dead: the connection taken, never answered; failing: a closed port), then
// one request to the answering server, on the transfer engine as every XHR
// runs: in the same moment as the others ("after_ms" 0: behind them in the
// engine's queue) or 400 ms later (they hold their places by then).
// "started_ms" is from its start() to its place, the time itself (and
// "loaded_ms") to its end; the row fails when it did not load. One row has
// ten thousand failing hosts, past the hosts' bound.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/network/TransferEngine.h"
#include "tests/support/LoopbackListener.h"

namespace {

using mosaic::network::TransferEngine;
using Clock = std::chrono::steady_clock;

enum Kind { kSlow, kDead, kFailing };

// How long a row waits for its request (ten thousand failing hosts take
// 5 to 6 s of it on two cores).
constexpr std::chrono::duration<double> kLongestWait{60};

// A peer that went is no matter here.
bool sendText(int fd, const char* text) {
    return write(fd, text, strlen(text)) > 0;
}

// Loopback hosts on one thread: the answering one and N of a kind.
class Hosts {
public:
    Hosts(Kind kind, size_t count) : _kind(kind) {
        _answering = mosaic::testing::listenOnLoopback(64, &_answeringPort, SOCK_NONBLOCK);
        for (size_t i = 0; i < count; ++i) {
            int port = 0;
            const int fd = mosaic::testing::listenOnLoopback(16, &port, SOCK_NONBLOCK);
            if (fd < 0) continue;
            _ports.push_back(port);
            _listeners.push_back(fd);
        }
        // A closed port refuses at once; each is closed once all are chosen,
        // so no two hosts are given one port.
        if (kind == kFailing) {
            for (const int fd : _listeners) close(fd);
            _listeners.clear();
        }
        _thread = std::thread([this] { serve(); });
    }
    ~Hosts() {
        _stop = true;
        _thread.join();
        for (const int fd : _listeners) close(fd);
        for (const auto& c : _connections) close(c.fd);
        if (_answering >= 0) close(_answering);
    }
    // Every host made (ten thousand need as many descriptors at once).
    bool ok(size_t count) const { return _answering >= 0 && _ports.size() == count; }
    const std::vector<int>& ports() const { return _ports; }
    int answeringPort() const { return _answeringPort; }

private:
    struct Connection {
        int fd;
        bool answering;
        bool headed = false;
    };

    void serve() {
        const char* answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        const char* head = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n";
        auto trickled = Clock::now();
        while (!_stop) {
            std::vector<pollfd> polled;
            polled.push_back({_answering, POLLIN, 0});
            // A dead host's connections stay in its backlog, never taken.
            if (_kind == kSlow)
                for (const int fd : _listeners) polled.push_back({fd, POLLIN, 0});
            const size_t first = polled.size();
            for (const auto& c : _connections) polled.push_back({c.fd, POLLIN, 0});
            poll(polled.data(), polled.size(), 20);
            for (size_t i = 0; i < first; ++i) {
                if (!(polled[i].revents & POLLIN)) continue;
                for (int fd; (fd = accept4(polled[i].fd, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;)
                    _connections.push_back({fd, i == 0});
            }
            char buffer[4096];
            std::vector<Connection> kept;
            for (size_t i = first; i < polled.size(); ++i) {
                Connection c = _connections[i - first];
                if (polled[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                    const ssize_t got = read(c.fd, buffer, sizeof buffer);
                    if (got <= 0 || c.answering) {
                        if (got > 0) sendText(c.fd, answer);
                        close(c.fd);
                        continue;
                    }
                    if (!c.headed) c.headed = sendText(c.fd, head);
                }
                kept.push_back(c);
            }
            for (size_t i = _connections.size(); i-- > polled.size() - first;)
                kept.push_back(_connections[i]);
            _connections.swap(kept);
            if (Clock::now() - trickled > std::chrono::milliseconds(500)) {
                trickled = Clock::now();
                for (const auto& c : _connections)
                    if (c.headed) sendText(c.fd, "x");
            }
        }
    }

    Kind _kind;
    int _answering = -1;
    int _answeringPort = 0;
    std::vector<int> _ports;
    std::vector<int> _listeners;
    std::vector<Connection> _connections;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

struct Timed : TransferEngine::Job {
    explicit Timed(std::string to) : url(std::move(to)) {}
    CURL* begin() override {
        began = Clock::now();
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discard);
        return easy;
    }
    void end(int code) override {
        ended = Clock::now();
        result = code;
        done = true;
    }
    std::string url;
    Clock::time_point began, ended;
    std::atomic<bool> done{false};
    int result = -1;
};

void BM_AnsweringHostBesideOthers(benchmark::State& state) {
    const auto kind = static_cast<Kind>(state.range(0));
    const auto count = static_cast<size_t>(state.range(1));
    const auto after = std::chrono::milliseconds(state.range(2));
    TransferEngine& engine = TransferEngine::shared();
    for (auto _ : state) {
        Hosts hosts(kind, count);
        if (!hosts.ok(count)) {
            state.SkipWithError("the loopback hosts could not all be made (open files limit?)");
            return;
        }
        std::vector<TransferEngine::Id> others;
        for (const int port : hosts.ports()) {
            for (int i = 0; i < 6; ++i) {
                others.push_back(engine.newId());
                engine.start(others.back(),
                             std::make_shared<Timed>("http://127.0.0.1:" + std::to_string(port) +
                                                     "/held?" + std::to_string(i)),
                             "http://127.0.0.1:" + std::to_string(port) + "/",
                             TransferEngine::Lane::Requests);
            }
        }
        const std::string url = "http://127.0.0.1:" + std::to_string(hosts.answeringPort()) + "/ok";
        auto job = std::make_shared<Timed>(url);
        std::this_thread::sleep_for(after);
        const auto sent = Clock::now();
        engine.start(engine.newId(), job, url, TransferEngine::Lane::Requests);
        while (!job->done && Clock::now() - sent < kLongestWait)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const double loaded = std::chrono::duration<double>(job->ended - sent).count();
        state.SetIterationTime(job->done ? loaded : kLongestWait.count());
        if (!job->done || job->result != CURLE_OK) state.SkipWithError("the request did not load");
        state.counters["started_ms"] =
            std::chrono::duration<double, std::milli>(job->began - sent).count();
        state.counters["loaded_ms"] = loaded * 1000;
        for (const auto id : others) engine.cancel(id);
        engine.runAndWait([] {});
    }
}

BENCHMARK(BM_AnsweringHostBesideOthers)
    ->ArgNames({"kind", "hosts", "after_ms"})
    ->ArgsProduct({{kSlow, kDead, kFailing}, {10, 100, 1000}, {0, 400}})
    // Ten thousand failing hosts, past the hosts' bound: the request waits
    // its host's turn behind their 60,000 refusals.
    ->Args({kFailing, 10000, 400})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
