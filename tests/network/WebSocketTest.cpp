#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "NetworkTestPeer.h"
#include "tests/support/LoopbackListener.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/network/NetworkTls.h"
#include "engine/network/WebSocket.h"

namespace websocket_test {

using mosaic::network::WebSocket;
using network_test_support::LoopbackPeer;
using network_test_support::pumpUntil;

struct Recorder : WebSocket::Delegate {
    std::vector<std::string> events;
    std::vector<std::string> texts;
    std::vector<std::vector<char>> binaries;
    bool zeroAfterText = true;
    bool deleteOnClose = false;
    WebSocket* owned = nullptr;
    // The message in whose taking the main thread first asked a socket to
    // read again (counted from 1; 0: not yet).
    size_t resumedAt = 0;
    void onOpen(WebSocket*) override { events.push_back("open"); }
    void onMessage(WebSocket*, const WebSocket::Message& m) override {
        events.push_back(m.isBinary ? "binary" : "text");
        if (m.isBinary) {
            binaries.emplace_back(m.bytes, m.bytes + m.len);
        } else {
            texts.emplace_back(m.bytes, m.bytes + m.len);
            zeroAfterText = zeroAfterText && m.bytes[m.len] == 0;
        }
        if (!resumedAt && WebSocket::takeReadingResumedForTesting())
            resumedAt = texts.size() + binaries.size();
    }
    void onClose(WebSocket* ws) override {
        events.push_back("close");
        if (deleteOnClose && ws == owned) {
            delete owned;
            owned = nullptr;
        }
    }
    void onError(WebSocket*, const WebSocket::ErrorKind& e) override {
        events.push_back("error" + std::to_string(static_cast<int>(e)));
    }
    bool has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
    std::string joined() const {
        std::string out;
        for (const auto& e : events) out += e + " ";
        return out;
    }
};

std::vector<std::string> rawPeerArgs(const std::string& certs = "") {
    std::vector<std::string> argv =
        network_test_support::pythonArgs(network_test_support::peersDir() + "/ws_raw_peer.py");
    if (!certs.empty()) argv.insert(argv.end(), {certs + "/server.pem", certs + "/server.key"});
    return argv;
}

class WebSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        mosaic::Director::getInstance()->getEventDispatcher()->setEnabled(true);
        mosaic::network::NetworkTls::setExtraCaFile("");
        peer = std::make_unique<LoopbackPeer>(rawPeerArgs());
        ASSERT_TRUE(peer->ok());
    }
    void TearDown() override {
        ws.reset();
        network_test_support::pumpFor(0.02);
        mosaic::network::NetworkTls::setExtraCaFile("");
    }
    std::string url(const std::string& path = "/") const {
        return "ws://127.0.0.1:" + std::to_string(peer->port()) + path;
    }
    bool open(const std::vector<std::string>* protocols = nullptr) {
        ws = std::make_unique<WebSocket>();
        ws->init(rec, url("/chat"), protocols);
        return pumpUntil([&] { return rec.has("open") || rec.has("close"); }) && rec.has("open");
    }
    bool waitMessages(size_t n) {
        return pumpUntil([&] { return rec.texts.size() + rec.binaries.size() >= n || rec.has("close"); });
    }
    Recorder rec;
    std::unique_ptr<WebSocket> ws;
    std::unique_ptr<LoopbackPeer> peer;
};

TEST_F(WebSocketTest, OpensExchangesAndClosesInOrder) {
    ASSERT_TRUE(open()) << rec.joined();
    EXPECT_EQ(ws->getReadyState(), WebSocket::ReadyState::OPEN);
    ws->send("echo:hello");
    const unsigned char bytes[] = {0, 1, 2, 255};
    ws->send(bytes, sizeof bytes);
    ws->send(nullptr, 0);
    ASSERT_TRUE(waitMessages(3)) << rec.joined();
    ASSERT_EQ(rec.texts.size(), 1u);
    EXPECT_EQ(rec.texts[0], "hello");
    EXPECT_TRUE(rec.zeroAfterText);
    ASSERT_EQ(rec.binaries.size(), 2u);
    EXPECT_EQ(rec.binaries[0], std::vector<char>({0, 1, 2, static_cast<char>(255)}));
    EXPECT_TRUE(rec.binaries[1].empty());
    ws->close();
    ASSERT_TRUE(pumpUntil([&] { return rec.has("close"); })) << rec.joined();
    network_test_support::pumpFor(0.1);
    EXPECT_EQ(rec.joined(), "open text binary binary close ");
    EXPECT_EQ(ws->getReadyState(), WebSocket::ReadyState::CLOSED);
}

TEST_F(WebSocketTest, FragmentedTextArrivesOnce) {
    ASSERT_TRUE(open());
    ws->send("fragments");
    ASSERT_TRUE(waitMessages(1));
    network_test_support::pumpFor(0.1);
    ASSERT_EQ(rec.texts.size(), 1u);
    EXPECT_EQ(rec.texts[0], "onetwothree");
    EXPECT_TRUE(rec.zeroAfterText);
}

struct FramingCase {
    size_t length;
    const char* frames;
};

class WebSocketFramingTest : public WebSocketTest, public ::testing::WithParamInterface<FramingCase> {};

TEST_P(WebSocketFramingTest, OutgoingMessagesAreSplitAt64KiB) {
    ASSERT_TRUE(open());
    std::vector<unsigned char> payload(GetParam().length, 'x');
    ws->send(payload.data(), static_cast<unsigned>(payload.size()));
    ASSERT_TRUE(waitMessages(1));
    ws->send("frames");
    ASSERT_TRUE(waitMessages(2));
    ASSERT_EQ(rec.texts.size(), 1u) << rec.joined();
    EXPECT_EQ(rec.texts[0], GetParam().frames);
    ASSERT_EQ(rec.binaries.size(), 1u);
    EXPECT_EQ(rec.binaries[0].size(), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WebSocketFramingTest,
                         mosaic_params::Values(FramingCase{0, "2,1,0"}, FramingCase{65536, "2,1,65536"},
                                           FramingCase{65537, "2,0,65536;0,1,1"},
                                           FramingCase{200000, "2,0,65536;0,0,65536;0,0,65536;0,1,3392"}));

TEST_F(WebSocketTest, OffersTheGivenProtocols) {
    std::vector<std::string> protocols = {"a", "b"};
    ASSERT_TRUE(open(&protocols));
    EXPECT_EQ(ws->getOfferedProtocols(), "a, b");
    ws->send("protocol");
    ASSERT_TRUE(waitMessages(1));
    EXPECT_EQ(rec.texts.at(0), "a, b");
}

TEST_F(WebSocketTest, DefaultProtocolIsOffered) {
    std::vector<std::string> none;
    ASSERT_TRUE(open(&none));
    ws->send("protocol");
    ASSERT_TRUE(waitMessages(1));
    EXPECT_EQ(rec.texts.at(0), "default-protocol");
}

TEST_F(WebSocketTest, ServerCloseGivesOneClose) {
    ASSERT_TRUE(open());
    ws->send("close");
    ASSERT_TRUE(pumpUntil([&] { return rec.has("close"); }));
    network_test_support::pumpFor(0.1);
    EXPECT_EQ(rec.joined(), "open close ");
}

TEST_F(WebSocketTest, RefusedConnectionGivesErrorThenClose) {
    ws = std::make_unique<WebSocket>();
    ws->init(rec, "ws://127.0.0.1:1/");
    ASSERT_TRUE(pumpUntil([&] { return rec.has("close"); }));
    network_test_support::pumpFor(0.1);
    EXPECT_EQ(rec.joined(), "error1 close ");
}

// A peer that takes the TCP connection and never answers the upgrade: at the
// handshake deadline each socket fails as any failed handshake does (error,
// then close with 1006) and says so in a line naming its address; one alone
// and 200 at once. The library's own wakes come in a connection's first
// seconds and then every 30 s: a deadline of 10 s is met only by the
// socket's own.
TEST_F(WebSocketTest, SilentPeerFailsAtTheHandshakeDeadline) {
    sockaddr_in address{};
    // The kernel completes the connections; no one reads.
    const int listener = mosaic::testing::listenOnLoopback(512, &address);
    ASSERT_GE(listener, 0);
    const std::string where = "ws://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/chat";

    EXPECT_EQ(WebSocket::getHandshakeTimeout(), std::chrono::seconds(30));
    struct Row {
        size_t count;
        int milliseconds;
    };
    for (const Row row : {Row{1, 10000}, Row{200, 300}}) {
        const size_t count = row.count;
        WebSocket::setHandshakeTimeoutForTesting(std::chrono::milliseconds(row.milliseconds));
        std::vector<Recorder> recorders(count);
        std::vector<std::unique_ptr<WebSocket>> sockets;
        ::testing::internal::CaptureStdout();
        for (Recorder& each : recorders) {
            sockets.push_back(std::make_unique<WebSocket>());
            sockets.back()->init(each, where);
        }
        EXPECT_EQ(sockets.back()->getReadyState(), WebSocket::ReadyState::CONNECTING);
        const auto start = std::chrono::steady_clock::now();
        const bool closed = pumpUntil(
            [&] {
                return std::all_of(recorders.begin(), recorders.end(),
                                   [](const Recorder& r) { return r.has("close"); });
            },
            25);
        const auto took = std::chrono::steady_clock::now() - start;
        network_test_support::pumpFor(0.1);
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(closed) << count;
        // Two hundred threads start slowly on a busy machine; one alone is
        // ended at its deadline, long before the library's next wake.
        if (count == 1) {
            EXPECT_LT(took, std::chrono::milliseconds(row.milliseconds) + std::chrono::seconds(8));
        }
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(recorders[i].joined(), "error1 close ") << i << " of " << count;
            EXPECT_EQ(sockets[i]->getCloseCode(), WebSocket::kCloseAbnormal);
            EXPECT_EQ(sockets[i]->getReadyState(), WebSocket::ReadyState::CLOSED);
        }
        const std::string line = "WebSocket: " + where +
                                 " could not connect: no answer to the opening handshake within " +
                                 std::to_string(row.milliseconds) + " ms\n";
        size_t lines = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++lines;
        EXPECT_EQ(lines, count) << log.substr(0, 2000);
        sockets.clear();
    }
    WebSocket::setHandshakeTimeoutForTesting(std::chrono::milliseconds(0));
    EXPECT_EQ(WebSocket::getHandshakeTimeout(), std::chrono::seconds(30));
    ::close(listener);
}

// A connection the peer's full backlog never completes: the deadline ends it
// and the library, its context going, reports the connection failed too. The
// script hears one error and one close.
TEST_F(WebSocketTest, AConnectionNeverCompletedIsToldOnceAtTheDeadline) {
    sockaddr_in address{};
    const int listener = mosaic::testing::listenOnLoopback(0, &address);
    ASSERT_GE(listener, 0);
    // Fill the backlog no one accepts from: the kernel drops the next SYNs.
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ASSERT_GE(filler, 0);
        (void)::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(filler);
    }
    network_test_support::pumpFor(0.1);
    WebSocket::setHandshakeTimeoutForTesting(std::chrono::milliseconds(300));
    Recorder failed;
    WebSocket socket;
    socket.init(failed, "ws://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/chat");
    const bool closed = pumpUntil([&] { return failed.has("close"); }, 10);
    WebSocket::setHandshakeTimeoutForTesting(std::chrono::milliseconds(0));
    network_test_support::pumpFor(0.2);
    for (int filler : fillers) ::close(filler);
    ::close(listener);
    ASSERT_TRUE(closed) << failed.joined();
    EXPECT_EQ(failed.joined(), "error1 close ");
}

TEST_F(WebSocketTest, DirectorResetClosesSynchronouslyOnce) {
    ASSERT_TRUE(open());
    mosaic::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("director_reset");
    EXPECT_EQ(rec.joined(), "open close ");
    EXPECT_EQ(ws->getReadyState(), WebSocket::ReadyState::CLOSED);
    network_test_support::pumpFor(0.2);
    EXPECT_EQ(rec.joined(), "open close ");
    ws->closeAndWait();
    EXPECT_EQ(rec.joined(), "open close ");
}

TEST_F(WebSocketTest, DeletingInsideOnCloseIsSafe) {
    rec.owned = new WebSocket();
    rec.deleteOnClose = true;
    rec.owned->init(rec, url());
    ASSERT_TRUE(pumpUntil([&] { return rec.has("open"); }));
    rec.owned->send("echo:a");
    rec.owned->send("close");
    ASSERT_TRUE(pumpUntil([&] { return rec.owned == nullptr; }));
    network_test_support::pumpFor(0.2);
    EXPECT_EQ(rec.events.back(), "close");
}

TEST_F(WebSocketTest, OversizedIncomingMessageClosesTheConnection) {
    ASSERT_TRUE(open());
    ws->send("big:" + std::to_string(WebSocket::kMaxIncomingMessageSize + 1));
    ASSERT_TRUE(pumpUntil([&] { return rec.has("close"); }, 30));
    EXPECT_TRUE(rec.binaries.empty());
}

TEST_F(WebSocketTest, SendWhileNotOpenIsDropped) {
    ws = std::make_unique<WebSocket>();
    ws->send("echo:early");
    ws->init(rec, url());
    ws->send("echo:early");
    ASSERT_TRUE(pumpUntil([&] { return rec.has("open"); }));
    ws->send("echo:late");
    ASSERT_TRUE(waitMessages(1));
    network_test_support::pumpFor(0.1);
    ASSERT_EQ(rec.texts.size(), 1u);
    EXPECT_EQ(rec.texts[0], "late");
}

// A peer's frame or message past the limit closes the connection with 1009
// (the library reading no further), whatever its header states; within the
// limit it arrives. The peer reads that code in the close frame it gets.
struct HostileCase {
    const char* name;
    std::string command;
    size_t limit;  // 0: the socket's own
    int code;
    const char* delivered;  // the text that arrives, if any
    bool peerHearsCode;     // the close is the client's, so the peer reads `code`
    size_t frames = 0;      // the frames a message may arrive in; 0: the socket's own
    size_t messages = 1;    // how many times `delivered` arrives
};

class WebSocketHostileTest : public WebSocketTest,
                             public ::testing::WithParamInterface<HostileCase> {
protected:
    void TearDown() override {
        WebSocket::setMessageLimitForTesting(0);
        WebSocket::setFragmentLimitForTesting(0);
        WebSocketTest::TearDown();
    }
};

TEST_P(WebSocketHostileTest, ClosesWithTheRightCode) {
    const HostileCase& c = GetParam();
    WebSocket::setMessageLimitForTesting(c.limit);
    WebSocket::setFragmentLimitForTesting(c.frames);
    ASSERT_TRUE(open()) << rec.joined();
    ws->send(c.command);
    ASSERT_TRUE(
        pumpUntil([&] { return rec.has("close") || (c.delivered && rec.texts.size() >= c.messages); }, 30))
        << rec.joined();
    if (c.delivered) {
        ASSERT_EQ(rec.texts.size(), c.messages) << rec.joined();
        for (const std::string& text : rec.texts) EXPECT_EQ(text, c.delivered);
        ws->close();
        ASSERT_TRUE(pumpUntil([&] { return rec.has("close"); })) << rec.joined();
    } else {
        EXPECT_TRUE(rec.binaries.empty());
        EXPECT_TRUE(rec.texts.empty());
    }
    EXPECT_EQ(ws->getCloseCode(), c.code) << rec.joined();
    if (!c.peerHearsCode) return;
    // A second connection asks the peer what the first one's close frame said.
    Recorder asker;
    WebSocket::setMessageLimitForTesting(0);
    WebSocket second;
    second.init(asker, url("/chat"));
    ASSERT_TRUE(pumpUntil([&] { return asker.has("open") || asker.has("close"); }));
    second.send("lastclose");
    ASSERT_TRUE(pumpUntil([&] { return !asker.texts.empty() || asker.has("close"); }, 15))
        << asker.joined();
    ASSERT_EQ(asker.texts.size(), 1u) << asker.joined();
    EXPECT_EQ(asker.texts[0], std::to_string(c.code));
    second.close();
    ASSERT_TRUE(pumpUntil([&] { return asker.has("close"); })) << asker.joined();
}

INSTANTIATE_TEST_SUITE_P(
    Frames, WebSocketHostileTest,
    mosaic_params::Values(
        HostileCase{"frame_stating_2_63", "statehuge", 0, WebSocket::kCloseTooLarge, nullptr, true},
        // Refused on its header once the library hands over a
        // first piece: the peer sends no more.
        HostileCase{"frame_stating_2_63_then_idle", "statehugeidle", 0, WebSocket::kCloseTooLarge,
                    nullptr, true},
        HostileCase{"gibibyte_streamed", "stream:1073741824", 1 << 20, WebSocket::kCloseTooLarge,
                    nullptr, true},
        HostileCase{"one_past_the_limit", "stream:1025", 1024, WebSocket::kCloseTooLarge, nullptr,
                    true},
        HostileCase{"fragments_past_the_limit", "fragments", 10, WebSocket::kCloseTooLarge, nullptr,
                    true},
        HostileCase{"fragments_at_the_limit", "fragments", 11, WebSocket::kCloseNormal,
                    "onetwothree", true},
        HostileCase{"peer_closes", "close", 0, WebSocket::kCloseNormal, nullptr, false},
        // An unfinished message is bounded in its frames too, however empty.
        HostileCase{"three_frames_past_a_limit_of_two", "fragments", 0, WebSocket::kCloseTooLarge,
                    nullptr, true, 2},
        HostileCase{"three_frames_at_a_limit_of_three", "fragments", 0, WebSocket::kCloseNormal,
                    "onetwothree", true, 3},
        // The count is a message's own: many messages of three frames each
        // arrive at that limit.
        HostileCase{"many_messages_of_three_frames_at_a_limit_of_three", "fragments:40", 0,
                    WebSocket::kCloseNormal, "onetwothree", true, 3, 40},
        // The peer writes without reading: it never takes the close in.
        HostileCase{"empty_fragments_without_end", "fragflood", 0, WebSocket::kCloseTooLarge,
                    nullptr, false}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// A flood of small frames waits for the main thread within a bound: the
// socket stops reading while the main thread is behind, reads again once the
// main thread has taken half of what waited (not only all of it), and every
// message arrives, in order.
TEST_F(WebSocketTest, AFloodWaitsWithinItsBoundAndArrivesWhole) {
    struct Row {
        size_t messages;
        size_t bytes;
    };
    for (const Row row : {Row{256, 0}, Row{0, 4096}}) {
        WebSocket::setWaitingLimitsForTesting(row.messages, row.bytes);
        rec = Recorder();
        ASSERT_TRUE(open()) << rec.joined();
        WebSocket::takeReadingPausedForTesting();
        WebSocket::takeReadingResumedForTesting();
        WebSocket::takeWaitingHighWaterForTesting();
        const size_t count = 50000;
        ws->send("flood:" + std::to_string(count));
        // The main thread is away: what waits for it stays bounded.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(WebSocket::takeReadingPausedForTesting());
        const size_t highWater = WebSocket::takeWaitingHighWaterForTesting();
        // The library hands over nothing more once the socket stops reading.
        EXPECT_LE(highWater, row.messages ? row.messages : 4096 / 4);
        // Each "tick" is 4 bytes: half the bound is this many messages.
        const size_t half = row.messages ? row.messages / 2 : 4096 / 2 / 4;
        ASSERT_GT(highWater, half);
        ASSERT_TRUE(pumpUntil([&] { return rec.texts.size() >= count || rec.has("close"); }, 60))
            << rec.joined();
        EXPECT_EQ(rec.texts.size(), count);
        // All that waited was taken in one go: reading resumed as the
        // messages left came down to half the bound.
        EXPECT_EQ(rec.resumedAt, highWater - half) << "of " << highWater << " waiting";
        EXPECT_TRUE(std::all_of(rec.texts.begin(), rec.texts.end(),
                                [](const std::string& t) { return t == "tick"; }));
        EXPECT_FALSE(rec.has("close"));
        WebSocket::setWaitingLimitsForTesting(0, 0);
        ws->close();
        ASSERT_TRUE(pumpUntil([&] { return rec.has("close"); })) << rec.joined();
        ws.reset();
    }
}

// A socket whose thread the system refuses says so: an error, then a close.
TEST_F(WebSocketTest, ASocketWithoutAThreadReportsAnErrorAndACloseEach) {
    const size_t before = WebSocket::openForTesting();
    WebSocket::setThreadStackForTesting(size_t(1) << 50);
    std::vector<std::unique_ptr<WebSocket>> sockets;
    std::vector<Recorder> recorders(8);
    for (Recorder& r : recorders) {
        sockets.push_back(std::make_unique<WebSocket>());
        sockets.back()->init(r, url());
    }
    WebSocket::setThreadStackForTesting(0);
    ASSERT_TRUE(pumpUntil([&] {
        return std::all_of(recorders.begin(), recorders.end(),
                           [](const Recorder& r) { return r.has("close"); });
    }));
    for (const Recorder& r : recorders) EXPECT_EQ(r.joined(), "error1 close ");
    EXPECT_EQ(WebSocket::openForTesting(), before) << "their places are given back before they go";
    // The next socket gets its thread.
    ASSERT_TRUE(open()) << rec.joined();
}

// Sockets past the most open at once each report an error and a close, with
// one line for them all; a socket that closes gives its place to the next.
TEST_F(WebSocketTest, SocketsPastTheMostOpenReportAnErrorAndACloseEach) {
    // Counted beside any socket another case left closing.
    const size_t before = WebSocket::openForTesting();
    const size_t most = before + 3;
    WebSocket::setOpenLimitForTesting(most);
    std::vector<std::unique_ptr<WebSocket>> sockets;
    std::vector<Recorder> recorders(6);
    ::testing::internal::CaptureStdout();
    for (Recorder& r : recorders) {
        sockets.push_back(std::make_unique<WebSocket>());
        sockets.back()->init(r, url("/chat"));
    }
    const bool settled = pumpUntil([&] {
        return std::all_of(recorders.begin(), recorders.end(),
                           [](const Recorder& r) { return r.has("open") || r.has("close"); });
    });
    const std::string log = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(settled);
    for (size_t i = 0; i < recorders.size(); ++i)
        EXPECT_EQ(recorders[i].joined(), i < 3 ? "open " : "error1 close ") << i;
    EXPECT_EQ(WebSocket::openForTesting(), most);
    const std::string line = "WebSocket: " + url("/chat") + " is not opened: " +
                             std::to_string(most) +
                             " sockets are open or opening, the most a game may have at once "
                             "(ContentLimits::kMostOpenWebSockets)";
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find("is not opened", log.find(line) + line.size()), std::string::npos) << log;
    // One closes: the next socket opens in its place.
    sockets[0]->close();
    ASSERT_TRUE(pumpUntil([&] { return recorders[0].has("close"); }));
    ASSERT_TRUE(open()) << rec.joined();
    EXPECT_EQ(WebSocket::openForTesting(), most);
    WebSocket::setOpenLimitForTesting(0);
    ws.reset();
    sockets.clear();
    EXPECT_EQ(WebSocket::openForTesting(), before);
}

// The line of sockets past the most is said once while the game stays near
// the most, and again once half of them have closed.
TEST_F(WebSocketTest, TheMostOpenLineIsSaidAgainOnceHalfHaveClosed) {
    const size_t before = WebSocket::openForTesting();
    const size_t most = 2 * before + 4;
    WebSocket::setOpenLimitForTesting(most);
    std::vector<std::unique_ptr<WebSocket>> sockets;
    std::vector<std::unique_ptr<Recorder>> recorders;
    // Opens sockets until one is refused; answers whether every other opened.
    auto fill = [&] {
        const size_t first = sockets.size();
        for (size_t i = WebSocket::openForTesting(); i <= most; ++i) {
            recorders.push_back(std::make_unique<Recorder>());
            sockets.push_back(std::make_unique<WebSocket>());
            sockets.back()->init(*recorders.back(), url("/chat"));
        }
        if (!pumpUntil([&] {
                return std::all_of(recorders.begin() + long(first), recorders.end(),
                                   [](const auto& r) { return r->has("open") || r->has("close"); });
            }))
            return false;
        for (size_t i = first; i + 1 < recorders.size(); ++i)
            if (!recorders[i]->has("open")) return false;
        return recorders.back()->joined() == "error1 close ";
    };
    auto linesIn = [](const std::string& log) {
        size_t lines = 0;
        for (size_t at = log.find("is not opened"); at != std::string::npos;
             at = log.find("is not opened", at + 1))
            ++lines;
        return lines;
    };
    ::testing::internal::CaptureStdout();
    const bool first = fill();
    // Closed down to one past half: the line is not said again.
    size_t closed = 0;
    auto closeDownTo = [&](size_t open) {
        while (WebSocket::openForTesting() > open && closed < sockets.size()) {
            if (recorders[closed]->has("open")) {
                sockets[closed]->close();
                pumpUntil([&] { return recorders[closed]->has("close"); });
            }
            ++closed;
        }
    };
    closeDownTo(most / 2 + 1);
    const bool second = fill();
    closeDownTo(most / 2);
    const bool third = fill();
    const std::string log = ::testing::internal::GetCapturedStdout();
    WebSocket::setOpenLimitForTesting(0);
    sockets.clear();
    EXPECT_TRUE(first && second && third) << log;
    EXPECT_EQ(linesIn(log), 2u) << "said at first and once half had closed: " << log;
    EXPECT_EQ(WebSocket::openForTesting(), before);
}

// A socket whose connection failed counts among the open ones until its
// close is told (its thread joined), so thousands failing within one frame
// never hold thousands of threads.
TEST_F(WebSocketTest, AFailedSocketCountsUntilItsCloseIsTold) {
    const size_t before = WebSocket::openForTesting();
    WebSocket::setOpenLimitForTesting(before + 2);
    std::vector<std::unique_ptr<WebSocket>> sockets;
    std::vector<Recorder> recorders(3);
    ::testing::internal::CaptureStdout();
    for (size_t i = 0; i < 2; ++i) {
        sockets.push_back(std::make_unique<WebSocket>());
        sockets.back()->init(recorders[i], "ws://127.0.0.1:1/");
    }
    // Refused at once on their threads; the main thread has not taken it in.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sockets.push_back(std::make_unique<WebSocket>());
    sockets.back()->init(recorders[2], "ws://127.0.0.1:1/");
    const bool closed = pumpUntil([&] {
        return std::all_of(recorders.begin(), recorders.end(),
                           [](const Recorder& r) { return r.has("close"); });
    });
    const std::string log = ::testing::internal::GetCapturedStdout();
    WebSocket::setOpenLimitForTesting(0);
    ASSERT_TRUE(closed);
    for (const Recorder& r : recorders) EXPECT_EQ(r.joined(), "error1 close ");
    EXPECT_NE(log.find("WebSocket: ws://127.0.0.1:1/ is not opened: " + std::to_string(before + 2) +
                       " sockets are open or opening"),
              std::string::npos)
        << log;
    EXPECT_EQ(WebSocket::openForTesting(), before);
}

// Memory that runs out on the socket's thread (its handshake timer) ends
// that socket, told as an error and a close with a line; the process and the
// next socket go on.
TEST_F(WebSocketTest, MemoryRunningOutOnTheSocketsThreadIsItsError) {
    WebSocket::failHandshakeTimerForTesting(true);
    Recorder failed;
    WebSocket socket;
    ::testing::internal::CaptureStdout();
    socket.init(failed, url("/chat"));
    const bool closed = pumpUntil([&] { return failed.has("close"); });
    WebSocket::failHandshakeTimerForTesting(false);
    network_test_support::pumpFor(0.1);
    const std::string log = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(closed) << failed.joined();
    EXPECT_EQ(failed.joined(), "error1 close ");
    EXPECT_NE(log.find("WebSocket: " + url("/chat") +
                       ": memory ran out on the socket's thread; the connection ends"),
              std::string::npos)
        << log;
    ASSERT_TRUE(open()) << rec.joined();
}

class WebSocketTlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        certs = network_test_support::testCertificates();
        ASSERT_FALSE(certs.empty());
        const std::string npm = MOSAIC_NPM_DIR;
        const std::string missing = network_test_support::npmPeersMissing(npm);
        if (!missing.empty()) GTEST_SKIP() << missing;
        peer = std::make_unique<LoopbackPeer>(std::vector<std::string>{
            "node", network_test_support::peersDir() + "/ws_node_peer.js", npm, certs + "/server.pem",
            certs + "/server.key"});
        ASSERT_TRUE(peer->ok());
    }
    void TearDown() override {
        ws.reset();
        mosaic::network::NetworkTls::setExtraCaFile("");
    }
    std::string certs;
    Recorder rec;
    std::unique_ptr<WebSocket> ws;
    std::unique_ptr<LoopbackPeer> peer;
};

TEST_F(WebSocketTlsTest, UntrustedCertificateFailsAndTheLogSaysWhy) {
    mosaic::network::NetworkTls::setExtraCaFile("");
    ::testing::internal::CaptureStdout();
    ws = std::make_unique<WebSocket>();
    const std::string url = "wss://127.0.0.1:" + std::to_string(peer->port()) + "/";
    ws->init(rec, url);
    const bool closed = pumpUntil([&] { return rec.has("close"); });
    const std::string printed = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(closed);
    EXPECT_FALSE(rec.has("open"));
    EXPECT_TRUE(rec.has("error1"));
    // onerror carries no text: the one line names the address and the
    // library's reason, which speaks of the certificate.
    const size_t line = printed.find("WebSocket: " + url + " could not connect: ");
    ASSERT_NE(line, std::string::npos) << printed;
    const std::string said = printed.substr(line, printed.find('\n', line) - line);
    EXPECT_NE(said.find("certificate"), std::string::npos) << said;
}

TEST_F(WebSocketTlsTest, TrustedAuthorityWorksWithNpmWs) {
    mosaic::network::NetworkTls::setExtraCaFile(certs + "/ca.pem");
    ws = std::make_unique<WebSocket>();
    ws->init(rec, "wss://127.0.0.1:" + std::to_string(peer->port()) + "/");
    ASSERT_TRUE(pumpUntil([&] { return rec.has("open") || rec.has("close"); })) << rec.joined();
    ASSERT_TRUE(rec.has("open")) << rec.joined();
    ws->send("secure");
    std::vector<unsigned char> big(70000, 7);
    ws->send(big.data(), static_cast<unsigned>(big.size()));
    ASSERT_TRUE(pumpUntil([&] { return rec.texts.size() + rec.binaries.size() >= 2; })) << rec.joined();
    EXPECT_EQ(rec.texts.at(0), "secure");
    EXPECT_EQ(rec.binaries.at(0).size(), 70000u);
    ws->close();
    ASSERT_TRUE(pumpUntil([&] { return rec.has("close"); }));
}

struct UrlCase {
    const char* name;
    const char* url;
    bool ok;
    const char* host;
    int port;
    const char* path;
    bool secure;
};

class WebSocketUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(WebSocketUrlTest, ParsesAuthorityAndPath) {
    WebSocket::UrlParts parts;
    ASSERT_EQ(WebSocket::parseUrl(GetParam().url, &parts), GetParam().ok);
    if (!GetParam().ok) return;
    EXPECT_EQ(parts.host, GetParam().host);
    EXPECT_EQ(parts.port, GetParam().port);
    EXPECT_EQ(parts.path, GetParam().path);
    EXPECT_EQ(parts.secure, GetParam().secure);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, WebSocketUrlTest,
    mosaic_params::Values(UrlCase{"host_only", "ws://example.com", true, "example.com", 80, "/", false},
                      UrlCase{"no_scheme", "example.com:81", true, "example.com", 81, "/", false},
                      UrlCase{"wss_default", "wss://example.com/x", true, "example.com", 443, "/x", true},
                      UrlCase{"wss_port", "wss://example.com:443", true, "example.com", 443, "/", true},
                      UrlCase{"colon_in_path", "ws://example.com/a:b/c", true, "example.com", 80, "/a:b/c", false},
                      UrlCase{"query", "ws://h:9/p?q=1:2", true, "h", 9, "/p?q=1:2", false},
                      UrlCase{"ipv6", "ws://[::1]:8080/s", true, "::1", 8080, "/s", false},
                      UrlCase{"ipv6_default", "wss://[::1]", true, "::1", 443, "/", true},
                      UrlCase{"socketio_style", "127.0.0.1:3000/socket.io/1/websocket/abc", true, "127.0.0.1", 3000,
                              "/socket.io/1/websocket/abc", false},
                      UrlCase{"bad_port", "ws://h:abc/", false, "", 0, "", false},
                      UrlCase{"port_range", "ws://h:70000/", false, "", 0, "", false},
                      UrlCase{"empty_host", "ws:///x", false, "", 0, "", false},
                      UrlCase{"other_scheme", "http://h/", false, "", 0, "", false}),
    [](const ::testing::TestParamInfo<UrlCase>& info) { return info.param.name; });

}  // namespace websocket_test
