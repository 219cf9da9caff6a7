// Requests sent and cancelled at once, by the thousand, as a game's
// `open`, `send`, `abort` in one turn makes them, then one real request to a
// loopback server that answers at once: `next_ms` is that request's time
// to its answer, beside the same with no storm (the 0 row);
// `storm_ns_per_request` the main thread's cost of one send and cancel.
// (What a script's storm leaves charged is XhrStormTest's.)

#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "tests/support/LoopbackListener.h"

namespace {

using mosaic::network::HttpClient;
using mosaic::network::HttpRequest;
using mosaic::network::HttpResponse;

// Answers every connection with "ok" at once, then closes it.
class AnsweringServer {
public:
    AnsweringServer() {
        _listener = mosaic::testing::listenOnLoopback(64, &_port);
        if (_listener < 0) return;
        _thread = std::thread([this] { serve(); });
    }
    ~AnsweringServer() {
        if (_listener < 0) return;
        shutdown(_listener, SHUT_RDWR);
        close(_listener);
        if (_thread.joinable()) _thread.join();
    }
    int port() const { return _port; }

private:
    void serve() {
        for (;;) {
            const int client = accept(_listener, nullptr, nullptr);
            if (client < 0) return;
            mosaic::testing::readRequestHead(client);
            static const char kAnswer[] =
                "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            (void)!write(client, kAnswer, sizeof kAnswer - 1);
            close(client);
        }
    }

    int _listener = -1;
    int _port = 0;
    std::thread _thread;
};

HttpRequest* makeRequest(const std::string& url, std::atomic<bool>* done) {
    auto* request = new HttpRequest();
    request->setRequestType(HttpRequest::Type::GET);
    request->setUrl(url);
    request->setResponseCallback([done](HttpClient*, HttpResponse*) {
        if (done) done->store(true);
    });
    return request;
}

void BM_NextRequestAfterAStorm(benchmark::State& state) {
    static AnsweringServer server;
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/ok";
    mosaic::Scheduler* scheduler = mosaic::Director::getInstance()->getScheduler();
    HttpClient* client = HttpClient::getInstance();
    const int storm = static_cast<int>(state.range(0));
    double nextMs = 0, stormNs = 0;
    for (auto _ : state) {
        const auto stormStart = std::chrono::steady_clock::now();
        for (int i = 0; i < storm; ++i) {
            HttpRequest* request = makeRequest(url, nullptr);
            client->sendImmediate(request);
            client->cancel(request);
            request->release();
        }
        const auto sent = std::chrono::steady_clock::now();
        std::atomic<bool> done{false};
        HttpRequest* next = makeRequest(url, &done);
        client->sendImmediate(next);
        next->release();
        while (!done.load()) {
            scheduler->update(0.016f);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        nextMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                            sent).count();
        if (storm > 0)
            stormNs += std::chrono::duration<double, std::nano>(sent - stormStart).count() / storm;
        // What the storm's cancels answer later is delivered before the
        // next row.
        for (int k = 0; k < 20; ++k) scheduler->update(0.016f);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["next_ms"] = nextMs / runs;
    state.counters["storm_ns_per_request"] = stormNs / runs;
}

BENCHMARK(BM_NextRequestAfterAStorm)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
