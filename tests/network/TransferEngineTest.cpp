#include <arpa/inet.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "NetworkTestPeer.h"
#include "ScriptHostFixture.h"
#include "TransferPeerLog.h"
#include "tests/support/LoopbackListener.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/network/Downloader.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/network/SocketIO.h"
#include "engine/network/TransferEngine.h"
#include "engine/scripting/js-bindings/manual/network/XMLHTTPRequest.h"

#include <curl/curl.h>

namespace transfer_engine_test {

using mosaic::ContentLimits;
using mosaic::network::Downloader;
using mosaic::network::DownloadTask;
using mosaic::network::HttpClient;
using mosaic::network::HttpRequest;
using mosaic::network::HttpResponse;
using mosaic::network::TransferEngine;
using network_test_support::LoopbackPeer;
using network_test_support::PeerLog;
using network_test_support::pumpFor;
using network_test_support::pumpUntil;

using Clock = std::chrono::steady_clock;

// Polls `done` (no frame runs) until it holds or `seconds` pass.
bool waitUntil(const std::function<bool()>& done, double seconds = 10) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

size_t processThreads() {
    size_t n = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir)) n += entry->d_name[0] != '.';
        closedir(dir);
    }
    return n;
}

struct Answer {
    int calls = 0;
    bool succeeded = false;
    int64_t code = 0;
    Clock::time_point when;
};

enum class Road { Immediate, Queued };

// One request on a road, its answer counted; held until released.
HttpRequest* sendOn(Road road, const std::string& url, std::shared_ptr<Answer> answer) {
    auto* request = new HttpRequest();
    request->setRequestType(HttpRequest::Type::GET);
    request->setUrl(url);
    request->setResponseCallback([answer](HttpClient*, HttpResponse* response) {
        ++answer->calls;
        answer->succeeded = response->isSucceeded();
        answer->code = response->getResponseCode();
        answer->when = Clock::now();
    });
    if (road == Road::Immediate) {
        HttpClient::getInstance()->sendImmediate(request);
    } else {
        HttpClient::getInstance()->send(request);
    }
    return request;
}

TransferEngine::Lane laneOf(Road road) {
    return road == Road::Immediate ? TransferEngine::Lane::Requests : TransferEngine::Lane::Links;
}

Road otherRoad(Road road) {
    return road == Road::Immediate ? Road::Queued : Road::Immediate;
}

// The peer's log shows each of `entries` closed within `seconds` of `since`
// (peer time); waits up to three times that for it.
::testing::AssertionResult closedWithin(const LoopbackPeer& peer, const std::string& part,
                                        double since, double seconds) {
    PeerLog log;
    waitUntil(
        [&] {
            log = PeerLog::of(peer.port());
            for (const auto& e : log.with(part))
                if (e.end < 0) return false;
            return log.read;
        },
        seconds * 3);
    for (const auto& e : log.with(part)) {
        if (e.end < 0)
            return ::testing::AssertionFailure() << e.path << " is still open at the peer";
        if (e.end - since > seconds)
            return ::testing::AssertionFailure()
                   << e.path << " closed " << e.end - since << " s after";
    }
    return ::testing::AssertionSuccess();
}

// One request object sent again while its first exchange runs: the first's
// end leaves the second's transfer with the client, so cancelling stops the
// second, closed at its peer within a second.
TEST(HttpClientResendTest, ARequestSentAgainIsCancelledByItsSecondTransfer) {
    LoopbackPeer peer(network_test_support::httpPeerArgs());
    ASSERT_TRUE(peer.ok());
    auto answer = std::make_shared<Answer>();
    HttpRequest* request = sendOn(Road::Immediate, peer.url("/slow?ms=300&first=1"), answer);
    // The record is read when its transfer begins: changed only after that.
    ASSERT_TRUE(waitUntil([&] { return PeerLog::of(peer.port()).with("first=").size() == 1; }));
    request->setUrl(peer.url("/silent?second=1"));
    HttpClient::getInstance()->sendImmediate(request);
    ASSERT_TRUE(pumpUntil([&] { return answer->calls == 1; }, 10));
    EXPECT_EQ(answer->code, 200);
    ASSERT_TRUE(waitUntil([&] { return PeerLog::of(peer.port()).with("second=").size() == 1; }));
    const double stopped = PeerLog::of(peer.port()).now;
    HttpClient::getInstance()->cancel(request);
    EXPECT_TRUE(closedWithin(peer, "second=", stopped, 1.0));
    ASSERT_TRUE(pumpUntil([&] { return answer->calls == 2; }, 10));
    EXPECT_FALSE(answer->succeeded);
    request->release();
}

class TransferRoadTest : public ::testing::TestWithParam<Road> {
protected:
    void SetUp() override {
        silent = std::make_unique<LoopbackPeer>(network_test_support::httpPeerArgs());
        fast = std::make_unique<LoopbackPeer>(network_test_support::httpPeerArgs());
        ASSERT_TRUE(silent->ok() && fast->ok());
    }
    std::unique_ptr<LoopbackPeer> silent, fast;
};

// A host that never answers holds exactly its own places on a road: the
// rest of its requests wait and never reach it, while a request to another
// host, or to it on the other road, is answered at once. Stopped, each is
// answered once as a failure, closed at the peer within a second.
TEST_P(TransferRoadTest, AHostThatDoesNotAnswerHoldsOnlyItsOwnPlaces) {
    const Road road = GetParam();
    const size_t bound = ContentLimits::kMostTransfersPerHost;
    const size_t count = bound * 2 + 3;
    std::vector<std::shared_ptr<Answer>> answers;
    std::vector<HttpRequest*> requests;
    for (size_t i = 0; i < count; ++i) {
        answers.push_back(std::make_shared<Answer>());
        requests.push_back(
            sendOn(road, silent->url("/silent?i=" + std::to_string(i)), answers.back()));
    }
    const std::string host = TransferEngine::hostOf(silent->url("/"));
    const auto counts = TransferEngine::shared().countsForTesting(laneOf(road), host);
    EXPECT_EQ(counts.runningForHost, bound);
    ASSERT_TRUE(
        waitUntil([&] { return PeerLog::of(silent->port()).with("/silent").size() >= bound; }));

    for (const Road other : {road, otherRoad(road)}) {
        const std::string url = other == road ? fast->url("/slow?ms=0") : silent->url("/slow?ms=0");
        auto answer = std::make_shared<Answer>();
        const auto sent = Clock::now();
        sendOn(other, url, answer)->release();
        ASSERT_TRUE(pumpUntil([&] { return answer->calls == 1; }, 10)) << url;
        EXPECT_EQ(answer->code, 200) << url;
        EXPECT_LT(answer->when - sent, std::chrono::seconds(1)) << url;
    }
    EXPECT_EQ(PeerLog::of(silent->port()).with("/silent").size(), bound);

    const double stopped = PeerLog::of(silent->port()).now;
    // The waiting ones first: each stop frees no place another could take.
    for (size_t i = count; i-- > 0;) HttpClient::getInstance()->cancel(requests[i]);
    EXPECT_TRUE(closedWithin(*silent, "/silent", stopped, 1.0));
    ASSERT_TRUE(pumpUntil(
        [&] {
            for (const auto& a : answers)
                if (a->calls == 0) return false;
            return true;
        },
        10));
    pumpFor(0.2);
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(answers[i]->calls, 1) << i;
        EXPECT_EQ(answers[i]->code, -1) << i;
        requests[i]->release();
    }
    EXPECT_EQ(PeerLog::of(silent->port()).with("/silent").size(), bound)
        << "a waiting request was sent";
    EXPECT_EQ(TransferEngine::shared().countsForTesting(laneOf(road), host).runningForHost, 0u);
}

INSTANTIATE_TEST_SUITE_P(Roads, TransferRoadTest,
                         mosaic_params::Values(Road::Immediate, Road::Queued),
                         [](const ::testing::TestParamInfo<Road>& info) {
                             return std::string(info.param == Road::Immediate ? "immediate"
                                                                              : "queued");
                         });

// A host that takes connections and never answers: the kernel accepts
// into the backlog, so a request is sent and then held.
class HoldingHost {
public:
    HoldingHost() { _fd = mosaic::testing::listenOnLoopback(64, &_port); }
    ~HoldingHost() {
        if (_fd >= 0) close(_fd);
    }
    HoldingHost(const HoldingHost&) = delete;
    HoldingHost& operator=(const HoldingHost&) = delete;
    bool ok() const { return _port > 0; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

private:
    int _fd = -1;
    int _port = 0;
};

// Eleven holding hosts sent one request more than each one's places: past
// the total of all, each holds what is left of it.
struct HoldersOfEveryPlace {
    const size_t hosts = ContentLimits::kMostTransfers / ContentLimits::kMostTransfersPerHost + 1;
    std::vector<std::unique_ptr<HoldingHost>> holders;
    std::vector<HttpRequest*> requests;
    std::shared_ptr<Answer> ignored = std::make_shared<Answer>();

    void send(Road road) {
        for (size_t h = 0; h < hosts; ++h) {
            holders.push_back(std::make_unique<HoldingHost>());
            ASSERT_TRUE(holders.back()->ok());
            for (size_t i = 0; i < ContentLimits::kMostTransfersPerHost + 1; ++i)
                requests.push_back(sendOn(road, holders.back()->url("/held"), ignored));
        }
    }
    // Cancels every request sent with `ignored`, and waits for their ends.
    void cancelAll(Road road) {
        for (HttpRequest* request : requests) {
            HttpClient::getInstance()->cancel(request);
            request->release();
        }
        ASSERT_TRUE(pumpUntil([&] { return ignored->calls == int(requests.size()); }, 10));
        EXPECT_EQ(TransferEngine::shared().countsForTesting(laneOf(road)).running, 0u);
    }
};

// Hosts that hold every place of a road between them (eleven of six are
// past the total) hold only their own: a request to a host that has
// nothing in flight is answered at once, on either road.
TEST_P(TransferRoadTest, HostsThatHoldEveryPlaceDoNotStarveANewHost) {
    const Road road = GetParam();
    const size_t bound = ContentLimits::kMostTransfersPerHost;
    HoldersOfEveryPlace held;
    held.send(road);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const size_t hosts = held.hosts;
    // The total holds: the last host has what was left of it.
    EXPECT_EQ(TransferEngine::shared().countsForTesting(laneOf(road)).running,
              ContentLimits::kMostTransfers);
    for (size_t h = 0; h < hosts; ++h) {
        const std::string host = TransferEngine::hostOf(held.holders[h]->url("/"));
        EXPECT_EQ(TransferEngine::shared().countsForTesting(laneOf(road), host).runningForHost,
                  std::min(bound, ContentLimits::kMostTransfers - h * bound))
            << h;
    }
    auto answer = std::make_shared<Answer>();
    const auto sent = Clock::now();
    sendOn(road, fast->url("/slow?ms=0"), answer)->release();
    ASSERT_TRUE(pumpUntil([&] { return answer->calls == 1; }, 10));
    EXPECT_EQ(answer->code, 200);
    EXPECT_LT(answer->when - sent, std::chrono::seconds(1));
    held.cancelAll(road);
}

// Beside hosts that hold every place of all, a host that has answered
// keeps its places: its requests all run at once and reach it within a
// second, while a host that never answered runs only its first, and the
// holders' waiting requests stay waiting.
TEST_P(TransferRoadTest, AHostThatAnsweredKeepsItsPlacesBesideHostsThatHoldAll) {
    const Road road = GetParam();
    const size_t bound = ContentLimits::kMostTransfersPerHost;
    HoldersOfEveryPlace held;
    held.send(road);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const size_t hosts = held.hosts;
    std::vector<HttpRequest*>& requests = held.requests;
    const std::shared_ptr<Answer>& ignored = held.ignored;
    const auto lane = laneOf(road);
    ASSERT_EQ(TransferEngine::shared().countsForTesting(lane).running,
              ContentLimits::kMostTransfers);
    auto greeted = std::make_shared<Answer>();
    sendOn(road, fast->url("/slow?ms=0"), greeted)->release();
    ASSERT_TRUE(pumpUntil([&] { return greeted->calls == 1; }, 10));
    ASSERT_EQ(greeted->code, 200);

    const double sent = PeerLog::of(fast->port()).now;
    for (size_t i = 0; i < bound + 1; ++i) {
        requests.push_back(
            sendOn(road, fast->url("/slow?ms=3000&kept=" + std::to_string(i)), ignored));
        requests.push_back(
            sendOn(road, silent->url("/silent?never=" + std::to_string(i)), ignored));
    }
    const std::string own = TransferEngine::hostOf(fast->url("/"));
    const std::string never = TransferEngine::hostOf(silent->url("/"));
    EXPECT_EQ(TransferEngine::shared().countsForTesting(lane, own).runningForHost, bound);
    EXPECT_EQ(TransferEngine::shared().countsForTesting(lane, never).runningForHost, 1u);
    const auto counts = TransferEngine::shared().countsForTesting(lane);
    EXPECT_EQ(counts.running, ContentLimits::kMostTransfers + bound + 1);
    EXPECT_EQ(counts.waiting, hosts * (bound + 1) - ContentLimits::kMostTransfers + 1 + bound);
    PeerLog log;
    EXPECT_TRUE(waitUntil(
        [&] {
            log = PeerLog::of(fast->port());
            return log.with("kept=").size() >= bound;
        },
        1.0));
    for (const auto& e : log.with("kept=")) EXPECT_LT(e.start - sent, 1.0) << e.path;
    EXPECT_EQ(log.with("kept=").size(), bound);

    held.cancelAll(road);
}

// A request a redirect took to another host is counted under that host
// from then on: the host it left is free for its next request, and the
// one it reached takes no more than its places.
TEST_P(TransferRoadTest, ATransferIsCountedUnderTheHostARedirectTookItTo) {
    const Road road = GetParam();
    const size_t bound = ContentLimits::kMostTransfersPerHost;
    std::vector<HttpRequest*> requests;
    auto ignored = std::make_shared<Answer>();
    for (size_t i = 0; i < bound; ++i) {
        const std::string target = silent->url("/silent?moved=" + std::to_string(i));
        requests.push_back(sendOn(road, fast->url("/redirect?to=" + target), ignored));
    }
    ASSERT_TRUE(
        waitUntil([&] { return PeerLog::of(silent->port()).with("moved=").size() == bound; }));
    const std::string from = TransferEngine::hostOf(fast->url("/"));
    const std::string to = TransferEngine::hostOf(silent->url("/"));
    EXPECT_EQ(TransferEngine::shared().countsForTesting(laneOf(road), from).runningForHost, 0u);
    EXPECT_EQ(TransferEngine::shared().countsForTesting(laneOf(road), to).runningForHost, bound);
    requests.push_back(sendOn(road, silent->url("/silent?direct=1"), ignored));
    auto answer = std::make_shared<Answer>();
    const auto sent = Clock::now();
    sendOn(road, fast->url("/slow?ms=0"), answer)->release();
    ASSERT_TRUE(pumpUntil([&] { return answer->calls == 1; }, 10));
    EXPECT_EQ(answer->code, 200);
    EXPECT_LT(answer->when - sent, std::chrono::seconds(1));
    EXPECT_TRUE(PeerLog::of(silent->port()).with("direct=").empty())
        << "the redirected host was given a seventh request";
    for (HttpRequest* request : requests) {
        HttpClient::getInstance()->cancel(request);
        request->release();
    }
    ASSERT_TRUE(pumpUntil([&] { return ignored->calls == int(requests.size()); }, 10));
}

// A request sent while a socket libcurl names cannot be watched (the
// system has no room for another watch) fails alone, within a second:
// what else runs goes on, and the next request loads.
TEST_P(TransferRoadTest, ASocketThatCannotBeWatchedFailsItsTransferAlone) {
    const Road road = GetParam();
    auto held = std::make_shared<Answer>();
    HttpRequest* holding = sendOn(road, silent->url("/silent?held=1"), held);
    ASSERT_TRUE(waitUntil([&] { return PeerLog::of(silent->port()).with("held=").size() == 1; }));
    TransferEngine::shared().refuseSocketWatchesForTesting(1);
    auto refused = std::make_shared<Answer>();
    const auto sent = Clock::now();
    sendOn(road, fast->url("/slow?ms=0&refused=1"), refused)->release();
    ASSERT_TRUE(pumpUntil([&] { return refused->calls == 1; }, 10));
    EXPECT_FALSE(refused->succeeded);
    EXPECT_LT(refused->when - sent, std::chrono::seconds(1));
    auto next = std::make_shared<Answer>();
    sendOn(road, fast->url("/slow?ms=0&next=1"), next)->release();
    ASSERT_TRUE(pumpUntil([&] { return next->calls == 1; }, 10));
    EXPECT_EQ(next->code, 200);
    const std::string host = TransferEngine::hostOf(silent->url("/"));
    EXPECT_EQ(TransferEngine::shared().countsForTesting(laneOf(road), host).runningForHost, 1u);
    EXPECT_EQ(held->calls, 0);
    HttpClient::getInstance()->cancel(holding);
    ASSERT_TRUE(pumpUntil([&] { return held->calls == 1; }, 10));
    holding->release();
}

// A host whose listening queue is full: its SYNs are dropped, so a connect
// to it waits with no socket ready until the client gives up.
class DroppingHost {
public:
    DroppingHost() {
        _fd = mosaic::testing::listenOnLoopback(0, &_port);
        if (_fd < 0) return;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(_port));
        // The first fills the queue of one; the rest wait for their SYN's answer.
        for (int i = 0; i < 3; ++i) {
            const int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (filler < 0) continue;
            connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
            _fillers.push_back(filler);
        }
    }
    ~DroppingHost() {
        for (const int filler : _fillers) close(filler);
        if (_fd >= 0) close(_fd);
    }
    DroppingHost(const DroppingHost&) = delete;
    DroppingHost& operator=(const DroppingHost&) = delete;
    bool ok() const { return _port > 0 && _fillers.size() == 3; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

private:
    int _fd = -1;
    int _port = 0;
    std::vector<int> _fillers;
};

// A transfer given its own time limit, its end timed.
class TimedJob : public TransferEngine::Job {
public:
    TimedJob(std::string url, CURLoption limit, long milliseconds)
        : _url(std::move(url)), _limit(limit), _milliseconds(milliseconds) {}
    CURL* begin() override {
        _easy = curl_easy_init();
        if (!_easy) return nullptr;
        curl_easy_setopt(_easy, CURLOPT_URL, _url.c_str());
        curl_easy_setopt(_easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(_easy, _limit, _milliseconds);
        return _easy;
    }
    void end(int curlCode) override {
        _endedAfter = Clock::now();
        if (_easy) curl_easy_cleanup(_easy);
        _easy = nullptr;
        _code = curlCode;
    }
    bool ended() const { return _code.load() >= 0; }
    int code() const { return _code.load(); }
    Clock::time_point endedAt() const { return _endedAfter; }
    long milliseconds() const { return _milliseconds; }

private:
    std::string _url;
    CURLoption _limit;
    long _milliseconds;
    CURL* _easy = nullptr;
    Clock::time_point _endedAfter;
    std::atomic<int> _code{-1};
};

struct TimerCase {
    const char* name;
    CURLoption limit;
    bool dropsConnects;  // else the host takes the request and never answers
};

class TransferTimerTest : public ::testing::TestWithParam<TimerCase> {};

// Transfers whose only progress is libcurl's timer (a connect whose SYNs
// are dropped, an answer that never comes) end when their limit passes:
// the thread wakes for the timer libcurl set, not at its idle poll or the
// next socket that is ready. Several limits, so that each timer libcurl
// sets after acting on the one before is waited for too.
TEST_P(TransferTimerTest, ATransferWhoseOnlyProgressIsItsTimerEndsOnTime) {
    const TimerCase& c = GetParam();
    DroppingHost dropping;
    HoldingHost holding;
    ASSERT_TRUE(dropping.ok() && holding.ok());
    const std::string url = c.dropsConnects ? dropping.url("/t") : holding.url("/t");
    TransferEngine& engine = TransferEngine::shared();
    ASSERT_EQ(engine.ensureThread(), 0);
    std::vector<std::shared_ptr<TimedJob>> jobs;
    const auto started = Clock::now();
    for (const long milliseconds : {100L, 180L, 260L}) {
        jobs.push_back(std::make_shared<TimedJob>(url, c.limit, milliseconds));
        ASSERT_EQ(engine.start(engine.newId(), jobs.back(), url, TransferEngine::Lane::Requests),
                  0);
    }
    ASSERT_TRUE(waitUntil(
        [&] { return std::all_of(jobs.begin(), jobs.end(), [](auto& j) { return j->ended(); }); },
        10));
    for (const auto& job : jobs) {
        const double after = std::chrono::duration<double>(job->endedAt() - started).count();
        const double limit = job->milliseconds() / 1000.0;
        EXPECT_EQ(job->code(), CURLE_OPERATION_TIMEDOUT) << job->milliseconds();
        EXPECT_GE(after, limit) << job->milliseconds() << " ms limit";
        // The idle poll is a second: a timer left to it ends past this.
        EXPECT_LT(after, limit + 0.5) << job->milliseconds() << " ms limit";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, TransferTimerTest,
    mosaic_params::Values(TimerCase{"connect_to_a_host_that_drops_it", CURLOPT_CONNECTTIMEOUT_MS,
                                    true},
                          TimerCase{"answer_that_never_comes", CURLOPT_TIMEOUT_MS, false}),
    [](const ::testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.name); });

// What a turn of the transfer thread costs follows what moved, not what it
// holds: beside hundreds of held transfers, every socket idle, a run of
// requests to an answering peer costs the thread about what it costs beside
// none. A loop that walked every transfer each turn paid for each held one
// on each of a request's turns (tens of times as much here).
TEST(TransferTurnTest, HeldTransfersCostTheThreadNothingATurn) {
    constexpr size_t kHeld = 400;
    constexpr int kRequests = 30;
    LoopbackPeer fast(network_test_support::httpPeerArgs());
    ASSERT_TRUE(fast.ok());
    TransferEngine& engine = TransferEngine::shared();
    // The engine thread's CPU seconds for `count` requests one after another,
    // or -1 when one did not load.
    auto run = [&](int count) -> double {
        const int64_t before = engine.threadCpuNanosecondsForTesting();
        for (int i = 0; i < count; ++i) {
            auto answer = std::make_shared<Answer>();
            sendOn(Road::Immediate, fast.url("/slow?ms=0"), answer)->release();
            if (!pumpUntil([&] { return answer->calls == 1; }, 10) || answer->code != 200)
                return -1;
        }
        return double(engine.threadCpuNanosecondsForTesting() - before) / 1e9;
    };
    ASSERT_GE(run(3), 0);
    const double alone = run(kRequests);
    ASSERT_GT(alone, 0);

    std::vector<std::unique_ptr<HoldingHost>> holders;
    std::vector<HttpRequest*> held;
    auto ignored = std::make_shared<Answer>();
    for (size_t h = 0; h < kHeld; ++h) {
        holders.push_back(std::make_unique<HoldingHost>());
        ASSERT_TRUE(holders.back()->ok()) << h;
        held.push_back(sendOn(Road::Immediate, holders.back()->url("/held"), ignored));
    }
    const auto lane = TransferEngine::Lane::Requests;
    ASSERT_EQ(engine.countsForTesting(lane).running, kHeld);
    // Each connected and sent, so each socket waits for an answer.
    pumpFor(0.3);
    const double beside = run(kRequests);
    for (HttpRequest* request : held) {
        HttpClient::getInstance()->cancel(request);
        request->release();
    }
    ASSERT_TRUE(pumpUntil([&] { return ignored->calls == int(held.size()); }, 10));
    EXPECT_EQ(engine.countsForTesting(lane).running, 0u);
    ASSERT_GT(beside, 0) << "a request beside the held ones did not load";
    EXPECT_LT(beside, 3 * alone + 0.005)
        << kRequests << " requests cost the transfer thread " << beside * 1000 << " ms beside "
        << kHeld << " held transfers, " << alone * 1000 << " ms alone";
}

// URLs that name one host share its places; ones that name another do not.
TEST(TransferHostKeyTest, OneHostOneKey) {
    struct Pair {
        const char* a;
        const char* b;
        bool same;
    };
    const Pair pairs[] = {
        {"http://h/x", "http://h:80/y", true},
        {"https://h/x", "https://h:443", true},
        {"http://H.Example/x", "http://h.example/y", true},
        {"HTTP://h/x", "http://h/y", true},
        {"http://user:secret@h/x", "http://h/y", true},
        {"http://a@b@h:8080/x", "http://h:8080?q", true},
        {"http://[::1]/x", "http://[::1]:80/y", true},
        {"http://h:8080#f", "http://h:8080/", true},
        {"http://h/x", "https://h/x", false},
        {"http://h/x", "http://h:81/x", false},
        {"https://h/x", "https://h:80/x", false},
        {"http://h/x", "http://g/x", false},
        {"http://[::1]/x", "http://[::2]/x", false},
        {"http://h/user@g", "http://g/x", false},
    };
    for (const Pair& pair : pairs) {
        EXPECT_EQ(TransferEngine::hostOf(pair.a) == TransferEngine::hostOf(pair.b), pair.same)
            << pair.a << " " << TransferEngine::hostOf(pair.a) << " / " << pair.b << " "
            << TransferEngine::hostOf(pair.b);
    }
}

// What a downloader's tasks saw.
struct Record {
    std::vector<std::string> successes;
    std::vector<std::string> errors;
    size_t finished() const { return successes.size() + errors.size(); }
};

std::unique_ptr<Downloader> makeDownloader(Record& r, uint32_t most = 6) {
    mosaic::network::DownloaderHints hints;
    hints.countOfMaxProcessingTasks = most;
    auto d = std::make_unique<Downloader>(hints);
    d->onDataTaskSuccess = [&r](const DownloadTask& t, std::vector<unsigned char>&) {
        r.successes.push_back(t.identifier);
    };
    d->onTaskError = [&r](const DownloadTask& t, int, int, const std::string&) {
        r.errors.push_back(t.identifier);
    };
    return d;
}

using TransferDownloadTest = network_test_support::WithHttpPeer<::testing::Test>;

// As the update's cancel on a full disk: the tasks waiting for one of the
// downloader's places never start, then or later.
TEST_F(TransferDownloadTest, CancelAllLeavesNoWaitingTransfer) {
    Record r;
    auto d = makeDownloader(r, 1);
    d->createDownloadDataTask(peer->url("/silent?task=held"), "held");
    d->createDownloadDataTask(peer->url("/slow?ms=0&task=waiting1"), "waiting1");
    d->createDownloadDataTask(peer->url("/slow?ms=0&task=waiting2"), "waiting2");
    ASSERT_TRUE(waitUntil([&] { return PeerLog::of(peer->port()).with("task=held").size() == 1; }));
    d->cancelAll();
    d->createDownloadDataTask(peer->url("/slow?ms=0&task=next"), "next");
    ASSERT_TRUE(pumpUntil([&] { return r.finished() >= 1; }));
    pumpFor(0.3);
    EXPECT_EQ(r.successes, std::vector<std::string>{"next"});
    EXPECT_TRUE(r.errors.empty());
    EXPECT_TRUE(PeerLog::of(peer->port()).with("task=waiting").empty());
}

// A completion the engine had already posted to the main thread when
// cancelAll came is not reported.
TEST_F(TransferDownloadTest, CancelAllDropsACompletionAlreadyPosted) {
    Record r;
    auto d = makeDownloader(r);
    d->createDownloadDataTask(peer->url("/slow?ms=0&task=done"), "done");
    const std::string host = TransferEngine::hostOf(peer->url("/"));
    // Served, and ended on the engine (its report posted): no frame has run.
    ASSERT_TRUE(waitUntil([&] {
        const auto served = PeerLog::of(peer->port()).with("task=done");
        return served.size() == 1 && served[0].end >= 0 &&
               TransferEngine::shared()
                       .countsForTesting(TransferEngine::Lane::Requests, host)
                       .runningForHost == 0;
    }));
    d->cancelAll();
    pumpFor(0.3);
    EXPECT_EQ(r.finished(), 0u);
}

// Downloads by the hundred (as jsb.loadRemoteImg makes them, a downloader
// each) to a peer that holds them make no thread: the engine's one runs
// them, six at a time; dropping the downloaders closes what ran.
TEST_F(TransferDownloadTest, ManyDownloadersToAHoldingPeerMakeNoThread) {
    Record warm;
    auto first = makeDownloader(warm);
    first->createDownloadDataTask(peer->url("/slow?ms=0"), "warm");
    ASSERT_TRUE(pumpUntil([&] { return warm.finished() == 1; }));
    const size_t before = processThreads();
    Record r;
    std::vector<std::unique_ptr<Downloader>> many;
    for (int i = 0; i < 300; ++i) {
        many.push_back(makeDownloader(r));
        many.back()->createDownloadDataTask(peer->url("/silent?image=" + std::to_string(i)),
                                            std::to_string(i));
    }
    const std::string host = TransferEngine::hostOf(peer->url("/"));
    const auto counts =
        TransferEngine::shared().countsForTesting(TransferEngine::Lane::Requests, host);
    EXPECT_EQ(counts.runningForHost, ContentLimits::kMostTransfersPerHost);
    EXPECT_EQ(processThreads(), before);
    EXPECT_EQ(TransferEngine::shared().threadsForTesting(), 1u);
    ASSERT_TRUE(waitUntil([&] {
        return PeerLog::of(peer->port()).with("image=").size() ==
               ContentLimits::kMostTransfersPerHost;
    }));
    const double dropped = PeerLog::of(peer->port()).now;
    // The waiting ones first: each drop frees no place another could take.
    while (!many.empty()) many.pop_back();
    EXPECT_TRUE(closedWithin(*peer, "image=", dropped, 1.0));
    EXPECT_EQ(PeerLog::of(peer->port()).with("image=").size(),
              ContentLimits::kMostTransfersPerHost);
    EXPECT_EQ(r.finished(), 0u);
}

// Records what a socket.io connection hears.
struct SioHeard : mosaic::network::SocketIO::SIODelegate {
    std::vector<std::string> events;
    void fireEventToScript(mosaic::network::SIOClient*, const std::string& name,
                           const std::string&) override {
        events.push_back(name);
    }
    void onClose(mosaic::network::SIOClient*) override { events.push_back("close"); }
    void onError(mosaic::network::SIOClient*, const std::string&) override {
        events.push_back("error");
    }
};

// A socket.io server whose handshake answer trickles does not hold the
// handshake of another connection back: that one connects at once.
TEST(TransferSocketIOTest, AHandshakeIsNotHeldBehindATrickledOne) {
    const std::string npm = MOSAIC_NPM_DIR;
    ASSERT_EQ(
        std::system(
            ("sh '" + network_test_support::peersDir() + "/install_npm.sh' '" + npm + "'").c_str()),
        0);
    LoopbackPeer sio({"node", network_test_support::peersDir() + "/sio_peer.js", npm});
    auto slow = std::make_unique<LoopbackPeer>(network_test_support::httpPeerArgs());
    ASSERT_TRUE(sio.ok() && slow->ok());
    ASSERT_EQ(network_test_support::fetchFromPeer(slow->port(), "/siomode?m=trickle"), "ok");
    // The connections may outlive the case's frame: their delegates do too.
    static SioHeard trickled, working;
    trickled.events.clear();
    working.events.clear();
    auto* first = mosaic::network::SocketIO::getInstance()->connect(slow->url(""), trickled);
    ASSERT_TRUE(
        waitUntil([&] { return PeerLog::of(slow->port()).with("/socket.io/").size() == 1; }));
    const auto connected = Clock::now();
    auto* second = mosaic::network::SocketIO::getInstance()->connect(sio.url(""), working);
    ASSERT_TRUE(first && second);
    first->retain();
    second->retain();
    EXPECT_TRUE(pumpUntil([&] { return !working.events.empty(); }, 10));
    EXPECT_EQ(working.events, std::vector<std::string>{"connect"});
    EXPECT_LT(Clock::now() - connected, std::chrono::seconds(2));
    EXPECT_TRUE(trickled.events.empty());
    second->disconnect();
    // The trickling server goes: its handshake fails, once.
    slow.reset();
    EXPECT_TRUE(pumpUntil([&] { return !trickled.events.empty(); }, 10));
    pumpFor(0.2);
    EXPECT_EQ(trickled.events, std::vector<std::string>{"error"});
    first->release();
    second->release();
}

// How a script gives up on its requests.
enum class GiveUp { Abort, Timeout, Reset };

struct GiveUpCase {
    const char* name;
    GiveUp how;
    const char* heard;  // what each given-up request heard
};

// Scripts' XHRs to a loopback peer, each logging the events it hears.
class XhrPeerScriptTest
    : public network_test_support::WithHttpPeer<network_script_support::NetworkScriptTest> {
protected:
    void SetUp() override {
        WithHttpPeer::SetUp();
        if (HasFatalFailure()) return;
        defineHelpers();
    }
    void registerClasses() override {
        core->addRegisterCallback(mosaic::js_register_XMLHttpRequest);
    }
    void defineHelpers() {
        eval(
            "var logs = {};"
            "function make(k, url, timeout) {"
            "  var x = new XMLHttpRequest(); logs[k] = [];"
            "  "
            "['onloadstart','onabort','onerror','onload','onloadend','ontimeout'].forEach(function "
            "(n) {"
            "    x[n] = function () { logs[k].push(n.substring(2)); }; });"
            "  x.open('GET', url); if (timeout) x.timeout = timeout; x.send(); return x; }");
    }
    std::string heard(const std::string& key) { return eval("logs['" + key + "'].join()"); }
};

class XhrGiveUpTest : public XhrPeerScriptTest, public ::testing::WithParamInterface<GiveUpCase> {};

// Six requests to a server that trickles its answer hold the host's
// places. Given up (aborted, timed out, or the script reset), each is
// closed at the peer within a second and heard once; the request that
// waited goes within a second of it, and one aborted before it was sent
// never reaches the peer.
TEST_P(XhrGiveUpTest, ARequestGivenUpEndsItsTransferAndGivesItsPlace) {
    const GiveUpCase& c = GetParam();
    const size_t bound = ContentLimits::kMostTransfersPerHost;
    const std::string timeout = c.how == GiveUp::Timeout ? "1500" : "0";
    eval("var held = []; for (var i = 0; i < " + std::to_string(bound) +
         "; ++i) held.push(make('held' + i, '" + peer->url("/trickle?ms=300&held=") + "' + i, " +
         timeout + "));");
    eval("var never = make('never', '" + peer->url("/slow?ms=0&never=1") + "'); never.abort();");
    if (c.how != GiveUp::Reset)
        eval("var next = make('next', '" + peer->url("/slow?ms=0&next=1") + "');");
    ASSERT_TRUE(waitUntil([&] { return PeerLog::of(peer->port()).with("held=").size() == bound; }));
    // The held ones trickle on past the moment they are given up.
    pumpFor(0.5);
    double givenUp = 0;
    if (c.how == GiveUp::Abort) {
        givenUp = PeerLog::of(peer->port()).now;
        eval("held.forEach(function (x) { x.abort(); })");
    } else if (c.how == GiveUp::Timeout) {
        ASSERT_TRUE(pumpUntilTrue("logs.held0.length > 1", 10));
        givenUp = PeerLog::of(peer->port()).now;
        // Sent over more than a frame (a slow build), the rest time out in
        // the frames after: frames run until each has.
        ASSERT_TRUE(pumpUntilTrue(
            "held.every(function (x, i) { return logs['held' + i].length > 1; })", 10));
    } else {
        givenUp = PeerLog::of(peer->port()).now;
        core->cleanup();
        core->initRegister();
        registerClasses();
        core->start();
        cx = core->getGlobalContext();
        defineHelpers();
        eval("var next = make('next', '" + peer->url("/slow?ms=0&next=1") + "');");
    }
    // The time-out fires on the frame after its time: a frame of margin.
    EXPECT_TRUE(closedWithin(*peer, "held=", givenUp, c.how == GiveUp::Timeout ? 1.1 : 1.0));
    ASSERT_TRUE(pumpUntilTrue("logs.next.length == 3", 10)) << heard("next");
    const auto next = PeerLog::of(peer->port()).with("next=");
    ASSERT_EQ(next.size(), 1u);
    EXPECT_LT(next[0].start - givenUp, c.how == GiveUp::Timeout ? 1.1 : 1.0);
    pumpFor(0.3);
    EXPECT_EQ(heard("next"), "loadstart,load,loadend");
    if (c.how != GiveUp::Reset) {
        for (size_t i = 0; i < bound; ++i)
            EXPECT_EQ(heard("held" + std::to_string(i)), c.heard) << i;
        EXPECT_EQ(heard("never"), "loadstart,abort,loadend");
    }
    EXPECT_TRUE(PeerLog::of(peer->port()).with("never=").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, XhrGiveUpTest,
    mosaic_params::Values(GiveUpCase{"abort", GiveUp::Abort, "loadstart,abort,loadend"},
                          GiveUpCase{"timeout", GiveUp::Timeout, "loadstart,timeout,loadend"},
                          GiveUpCase{"reset", GiveUp::Reset, ""}),
    [](const ::testing::TestParamInfo<GiveUpCase>& info) { return std::string(info.param.name); });

// A storm of open, send and abort in one turn (every third aborted twice),
// to a host that answers or to one whose places are held: what each the
// engine had not begun held is given back within its abort (no frame run),
// and the request sent next (to another host) loads within a second. To the
// held host none can begin, and none reaches the peer; to the one that
// answers the engine may begin a few before their abort, as sent.
struct StormCase {
    const char* name;
    bool hostHeld;
};

class XhrStormTest : public XhrPeerScriptTest, public ::testing::WithParamInterface<StormCase> {};

TEST_P(XhrStormTest, RequestsAbortedBeforeTheyWereSentCostNothingAfter) {
    const StormCase& c = GetParam();
    const size_t bound = ContentLimits::kMostTransfersPerHost;
    if (c.hostHeld) {
        eval("var held = []; for (var i = 0; i < " + std::to_string(bound) +
             "; ++i) held.push(make('held' + i, '" + peer->url("/silent?held=") + "' + i));");
        ASSERT_TRUE(
            waitUntil([&] { return PeerLog::of(peer->port()).with("held=").size() == bound; }));
    }
    constexpr int kStorm = 20000;
    eval("var x = new XMLHttpRequest();");
    const size_t before = mosaic::ContentAccount::process().bytes();
    eval("for (var i = 0; i < " + std::to_string(kStorm) + "; ++i) {"
         "  x.open('GET', '" + peer->url("/slow?ms=0&storm=") + "' + i); x.send(); x.abort();"
         "  if (i % 3 == 0) x.abort(); }");
    const size_t after = mosaic::ContentAccount::process().bytes();
    // Two requests' records at most are left to the held host's: the last
    // aborted one's answer may be on its way.
    const size_t left = c.hostHeld ? 2 : kStorm / 20;
    EXPECT_LE(after, before + left * mosaic::ContentCosts::kSentRequestBytes)
        << "the storm left " << after - before << " bytes charged";
    const double sent = PeerLog::of(peer->port()).now;
    // The same peer by another name: a host of its own.
    std::string other = peer->url("/slow?ms=0&next=1");
    other.replace(other.find("127.0.0.1"), 9, "localhost");
    eval("var next = make('next', '" + other + "');");
    ASSERT_TRUE(pumpUntilTrue("logs.next.length == 3", 10)) << heard("next");
    const auto next = PeerLog::of(peer->port()).with("next=");
    ASSERT_EQ(next.size(), 1u);
    EXPECT_LT(next[0].start - sent, 1.0);
    // None to the held host; to the one that answers, those the engine began
    // and drove before their abort came (80 to 150 of 20,000 measured; 572
    // once under the sanitizers, whose engine thread runs ahead of the
    // slowed script less).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr size_t kReachedAtMost = kStorm / 20u;
#else
    constexpr size_t kReachedAtMost = kStorm / 50u;
#endif
    EXPECT_LE(PeerLog::of(peer->port()).with("storm=").size(), c.hostHeld ? 0u : kReachedAtMost);
    if (c.hostHeld) eval("held.forEach(function (h) { h.abort(); })");
}

INSTANTIATE_TEST_SUITE_P(Storms, XhrStormTest,
                         mosaic_params::Values(StormCase{"to_a_host_that_answers", false},
                                               StormCase{"to_a_host_whose_places_are_held",
                                                         true}),
                         [](const ::testing::TestParamInfo<StormCase>& info) {
                             return std::string(info.param.name);
                         });

// A request ends once, however its ends meet: an abort in the frame its
// time-out passes, or after its time-out or its answer, is not heard as a
// second end, and an aborted request's time-out never fires.
struct EndsOnceCase {
    const char* name;
    const char* path;
    int timeoutMs;
    const char* abortWhen;  // script condition on logs.a after which it is aborted
    const char* heard;
};

class XhrEndsOnceTest : public XhrPeerScriptTest,
                        public ::testing::WithParamInterface<EndsOnceCase> {};

TEST_P(XhrEndsOnceTest, ARequestIsHeardToEndOnce) {
    const EndsOnceCase& c = GetParam();
    eval("var a = make('a', '" + peer->url(c.path) + "', " + std::to_string(c.timeoutMs) + ");");
    ASSERT_TRUE(pumpUntilTrue(c.abortWhen, 10)) << heard("a");
    eval("a.abort();");
    // Frames past the time-out: a time-out left running fires in them.
    pumpFor(c.timeoutMs / 1000.0 + 0.3);
    EXPECT_EQ(heard("a"), c.heard);
}

// A time-out is the network's time from the send: frames that claim more
// time than passes (a fixed step drawn fast, as the test's pump claims 16 ms
// a frame every 5 ms) do not bring it sooner, and it is heard once past it.
TEST_F(XhrPeerScriptTest, ATimeOutIsTheNetworksTimeNotTheFrames) {
    constexpr int kTimeoutMs = 300;
    // Taken before the send that the script makes: its time-out is counted
    // from there, a little after this.
    const auto sent = std::chrono::steady_clock::now();
    eval("var a = make('a', '" + peer->url("/slow?ms=5000&t=1") + "', " +
         std::to_string(kTimeoutMs) + ");");
    ASSERT_TRUE(pumpUntilTrue("logs.a.length == 3", 10)) << heard("a");
    const double heardAfter =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
    EXPECT_EQ(heard("a"), "loadstart,timeout,loadend");
    EXPECT_GE(heardAfter, kTimeoutMs / 1000.0) << "heard before its time";
    EXPECT_LT(heardAfter, kTimeoutMs / 1000.0 + 1.0) << "heard long after its time";
}

INSTANTIATE_TEST_SUITE_P(
    Ends, XhrEndsOnceTest,
    mosaic_params::Values(EndsOnceCase{"abort_before_its_timeout", "/slow?ms=5000&a=1", 400,
                                       "logs.a.length == 1", "loadstart,abort,loadend"},
                          EndsOnceCase{"abort_after_its_timeout", "/slow?ms=5000&a=2", 100,
                                       "logs.a.length == 3", "loadstart,timeout,loadend"},
                          EndsOnceCase{"abort_after_its_answer", "/slow?ms=0&a=3", 0,
                                       "logs.a.length == 3", "loadstart,load,loadend"}),
    [](const ::testing::TestParamInfo<EndsOnceCase>& info) {
        return std::string(info.param.name);
    });

}  // namespace transfer_engine_test
