#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "NetworkTestPeer.h"
#include "TransferPeerLog.h"
#include "engine/foundation/Director.h"
#include "engine/network/SocketIO.h"
#include "engine/network/WebSocket.h"

namespace socketio_test {

using mosaic::network::SIOClient;
using mosaic::network::SocketIO;
using network_test_support::LoopbackPeer;
using network_test_support::pumpUntil;

struct Recorder : SocketIO::SIODelegate {
    std::vector<std::string> events;  // "name:data"
    void onMessage(SIOClient*, const std::string& data) override { events.push_back("onMessage:" + data); }
    void onClose(SIOClient*) override { events.push_back("onClose"); }
    void onError(SIOClient*, const std::string& data) override { events.push_back("onError:" + data); }
    void fireEventToScript(SIOClient*, const std::string& name, const std::string& data) override {
        events.push_back(name + ":" + data);
    }
    // Named events: recorded with their attachments; answered with `answer`
    // when it is set and the server asks.
    bool onEvent(SIOClient* client, const SocketIO::Event& event,
                 std::vector<std::string>* ackArgs) override {
        fireEventToScript(client, event.name, event.data);
        if (event.binary) binaries.push_back(event);
        if (event.wantsAck) asked.push_back(event.name);
        if (ackArgs && !answer.empty()) ackArgs->push_back(answer);
        return true;
    }
    std::vector<SocketIO::Event> binaries;
    std::vector<std::string> asked;
    std::string answer;
    bool has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
    bool hasPrefix(const std::string& p) const {
        for (const auto& e : events)
            if (e.compare(0, p.size(), p) == 0) return true;
        return false;
    }
    std::string joined() const {
        std::string out;
        for (size_t i = 0; i < events.size() && i < 20; ++i) out += "[" + events[i] + "] ";
        return out;
    }
};

// Narrowed attachment limits for one test.
struct SIOClientImpl_limits {
    SIOClientImpl_limits(size_t count, size_t bytes) {
        mosaic::network::SIOClientImpl::setAttachmentLimitsForTesting(count, bytes);
    }
    ~SIOClientImpl_limits() { mosaic::network::SIOClientImpl::setAttachmentLimitsForTesting(0, 0); }
};

class SocketIOTest : public ::testing::Test {
protected:
    void SetUp() override { startPeer(); }
    // The socket.io 1.7.4 peer, announcing `heartbeat` ("interval,timeout"
    // in ms) when given.
    void startPeer(const std::string& heartbeat = "") {
        const std::string npm = MOSAIC_NPM_DIR;
        const std::string missing = network_test_support::npmPeersMissing(npm);
        if (!missing.empty()) GTEST_SKIP() << missing;
        std::vector<std::string> argv{"node", network_test_support::peersDir() + "/sio_peer.js",
                                      npm};
        if (!heartbeat.empty()) argv.push_back(heartbeat);
        peer = std::make_unique<LoopbackPeer>(argv);
        ASSERT_TRUE(peer->ok());
    }
    void TearDown() override {
        for (SIOClient* c : held) c->release();
        held.clear();
        network_test_support::pumpFor(0.05);
    }
    // Holds its own reference, as the script object does.
    SIOClient* connect(Recorder& rec, const std::string& path = "") {
        SIOClient* c = SocketIO::getInstance()->connect("http://127.0.0.1:" + std::to_string(peer->port()) + path, rec);
        if (c) {
            c->retain();
            held.push_back(c);
        }
        return c;
    }
    // The server ends "/room" (on "bye"), the client leaves "/lobby", and
    // the server says (on "leaves") the leaves it heard: `leaves` alone.
    void checkOnlyTheClientsOwnLeaveIsSent(const std::string& leaves) {
        Recorder main, room, lobby;
        SIOClient* a = connect(main);
        ASSERT_TRUE(pumpUntil([&] { return main.hasPrefix("connect:"); })) << main.joined();
        SIOClient* b = connect(room, "/room");
        ASSERT_TRUE(pumpUntil([&] { return room.hasPrefix("connect:"); })) << room.joined();
        b->emit("bye", "");
        ASSERT_TRUE(pumpUntil([&] { return room.hasPrefix("disconnect:"); })) << room.joined();
        EXPECT_FALSE(b->isConnected());
        SIOClient* c = connect(lobby, "/lobby");
        ASSERT_TRUE(pumpUntil([&] { return lobby.hasPrefix("connect:"); })) << lobby.joined();
        c->disconnect();
        a->emit("leaves", "");
        ASSERT_TRUE(pumpUntil([&] { return main.hasPrefix("leaves:"); })) << main.joined();
        EXPECT_TRUE(main.has("leaves:\"" + leaves + "\"")) << main.joined();
        a->disconnect();
    }
    std::unique_ptr<LoopbackPeer> peer;
    std::vector<SIOClient*> held;
};

TEST_F(SocketIOTest, ConnectsEmitsAndReceivesOnTheDefaultNamespace) {
    Recorder rec;
    SIOClient* c = connect(rec);
    ASSERT_NE(c, nullptr);
    c->emit("echo", "early");
    EXPECT_TRUE(rec.has("onError:Client not yet connected"));
    ASSERT_TRUE(pumpUntil([&] { return rec.hasPrefix("connect:"); })) << rec.joined();
    c->emit("echo", "{\"n\":1}");
    ASSERT_TRUE(pumpUntil([&] { return rec.hasPrefix("echo:"); })) << rec.joined();
    EXPECT_TRUE(rec.has("echo:\"{\\\"n\\\":1}\"")) << rec.joined();
    // A named event also reaches the message road.
    EXPECT_TRUE(rec.has("onMessage:\"{\\\"n\\\":1}\"")) << rec.joined();
    c->send("hi");
    ASSERT_TRUE(pumpUntil([&] { return rec.has("message:\"got hi\""); })) << rec.joined();
    c->disconnect();
    network_test_support::pumpFor(0.1);
    // The last client's own disconnect reports nothing to it.
    EXPECT_FALSE(rec.has("onClose")) << rec.joined();
    // Calls after disconnect reach no connection.
    c->emit("echo", "late");
    c->disconnect();
    EXPECT_TRUE(rec.events.back() == "onError:Client not yet connected") << rec.joined();
}

TEST_F(SocketIOTest, JoinsANamespaceOnTheSameConnection) {
    Recorder main, room;
    SIOClient* a = connect(main);
    ASSERT_TRUE(pumpUntil([&] { return main.hasPrefix("connect:"); })) << main.joined();
    SIOClient* b = connect(room, "/room");
    ASSERT_TRUE(pumpUntil([&] { return room.hasPrefix("connect:"); })) << room.joined();
    b->emit("echo", "in room");
    ASSERT_TRUE(pumpUntil([&] { return room.hasPrefix("echo:"); })) << room.joined();
    EXPECT_TRUE(room.has("echo:\"in room\""));
    EXPECT_FALSE(main.hasPrefix("echo:")) << main.joined();
    a->emit("echo", "main");
    ASSERT_TRUE(pumpUntil([&] { return main.hasPrefix("echo:"); })) << main.joined();
    b->disconnect();
    a->disconnect();
}

// The server connects the default namespace by itself once the transport
// is open: a client of it added while that connect is on its way, and one
// added after it, each hear connect once.
TEST_F(SocketIOTest, TheDefaultNamespaceJoinedBesideAnotherConnectsOnce) {
    for (const bool early : {true, false}) {
        SCOPED_TRACE(early ? "added as the transport opens" : "added once the room is in");
        Recorder room, main;
        SIOClient* b = connect(room, "/room");
        ASSERT_NE(b, nullptr);
        const std::string key = "127.0.0.1:" + std::to_string(peer->port());
        if (early) {
            ASSERT_TRUE(
                pumpUntil([&] { return SocketIO::getInstance()->getSocket(key) != nullptr; }));
        } else {
            ASSERT_TRUE(pumpUntil([&] { return room.hasPrefix("connect:"); })) << room.joined();
        }
        SIOClient* a = connect(main);
        ASSERT_TRUE(pumpUntil(
            [&] { return main.hasPrefix("connect:") && room.hasPrefix("connect:"); }))
            << main.joined() << " / " << room.joined();
        network_test_support::pumpFor(0.3);
        const auto connects = [](const Recorder& r) {
            return std::count_if(r.events.begin(), r.events.end(),
                                 [](const std::string& e) { return e.rfind("connect:", 0) == 0; });
        };
        EXPECT_EQ(connects(main), 1) << main.joined();
        EXPECT_EQ(connects(room), 1) << room.joined();
        b->disconnect();
        a->disconnect();
        network_test_support::pumpFor(0.1);
    }
}

TEST_F(SocketIOTest, TransportCloseReleasesAndUnregisters) {
    Recorder first;
    SIOClient* a = connect(first);
    ASSERT_TRUE(pumpUntil([&] { return first.hasPrefix("connect:"); })) << first.joined();
    const std::string key = "127.0.0.1:" + std::to_string(peer->port());
    EXPECT_NE(SocketIO::getInstance()->getSocket(key), nullptr);
    a->emit("kill", "");
    ASSERT_TRUE(pumpUntil([&] { return first.has("onClose"); })) << first.joined();
    EXPECT_EQ(SocketIO::getInstance()->getSocket(key), nullptr);
    EXPECT_FALSE(a->isConnected());
    a->emit("echo", "after");
    EXPECT_EQ(first.events.back(), "onError:Client not yet connected");
    // A later connect makes a fresh connection that works.
    Recorder second;
    SIOClient* b = connect(second);
    ASSERT_TRUE(pumpUntil([&] { return second.hasPrefix("connect:"); })) << second.joined();
    b->emit("echo", "again");
    ASSERT_TRUE(pumpUntil([&] { return second.has("echo:\"again\""); })) << second.joined();
    b->disconnect();
}

TEST_F(SocketIOTest, EventsAskingForAnAnswerReachTheirNameAndAreAnswered) {
    Recorder main;
    SIOClient* a = connect(main);
    ASSERT_TRUE(pumpUntil([&] { return main.hasPrefix("connect:"); })) << main.joined();
    for (const std::string path : {"/", "/lobby"}) {
        Recorder rec;
        rec.answer = "yes";
        SIOClient* c = path == "/" ? a : connect(rec, path);
        Recorder& heard = path == "/" ? main : rec;
        heard.answer = "yes";
        if (c != a) {
            ASSERT_TRUE(pumpUntil([&] { return rec.hasPrefix("connect:"); })) << rec.joined();
        }
        c->emit("ask", "hi " + path);
        ASSERT_TRUE(pumpUntil([&] { return heard.hasPrefix("answered:"); })) << heard.joined();
        EXPECT_TRUE(heard.has("question:\"hi " + path + "\"")) << heard.joined();
        EXPECT_TRUE(heard.has("onMessage:\"hi " + path + "\"")) << heard.joined();
        EXPECT_EQ(heard.asked, std::vector<std::string>{"question"});
        // The server's callback got the answer.
        EXPECT_TRUE(heard.has(R"(answered:"[\"yes\"]")")) << heard.joined();
        EXPECT_FALSE(heard.hasPrefix("message:")) << heard.joined();
        heard.asked.clear();
        if (c != a) c->disconnect();
    }
    a->disconnect();
}

TEST_F(SocketIOTest, BinaryEventsArriveWithTheirAttachments) {
    Recorder rec;
    SIOClient* c = connect(rec, "/room");
    ASSERT_TRUE(pumpUntil([&] { return rec.hasPrefix("connect:"); })) << rec.joined();
    // Several sizes, up to one past the frame the transport writes at once;
    // as binary messages, then as base64 text (the server told the
    // transport takes no binary: it stays so).
    struct Shape {
        const char* request;
        int first;   // buffers
        int second;  // bytes each
    };
    const Shape shapes[] = {{"blobs", 1, 1},   {"blobs", 3, 5},   {"blobs", 2, 70000},
                            {"blobs64", 1, 1}, {"blobs64", 3, 5}, {"blobs64", 2, 70000}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.request);
        rec.binaries.clear();
        c->emit(shape.request, std::to_string(shape.first) + "," + std::to_string(shape.second));
        ASSERT_TRUE(pumpUntil([&] { return rec.binaries.size() >= 2; })) << rec.joined();
        const SocketIO::Event& named = rec.binaries[0];
        EXPECT_EQ(named.name, "blobs");
        EXPECT_EQ(rec.binaries[1].name, "message");
        // Each buffer in the list, and the first again as the second argument.
        ASSERT_EQ(named.attachments.size(), static_cast<size_t>(shape.first + 1));
        for (int k = 0; k < shape.first; ++k) {
            const std::string& bytes = named.attachments[k];
            ASSERT_EQ(bytes.size(), static_cast<size_t>(shape.second));
            for (int i = 0; i < shape.second; ++i)
                ASSERT_EQ(static_cast<unsigned char>(bytes[i]), (k + i) & 255);
        }
        EXPECT_EQ(named.attachments.back(), named.attachments.front());
        EXPECT_NE(named.data.find(R"({"_placeholder":true,"num":0})"), std::string::npos)
            << named.data;
        EXPECT_EQ(rec.binaries[1].attachments, named.attachments);
    }
    c->disconnect();
}

TEST_F(SocketIOTest, BinaryEventsPastTheLimitsAreRefusedAndTheNextArrives) {
    SIOClientImpl_limits guard(2, 64);
    Recorder rec;
    SIOClient* c = connect(rec);
    ASSERT_TRUE(pumpUntil([&] { return rec.hasPrefix("connect:"); })) << rec.joined();
    struct Row {
        const char* request;
        const char* spec;
        const char* said;
    };
    // Two buffers and the first again make three attachments. "interrupt"
    // sends another event between a binary event and its one attachment.
    const Row rows[] = {{"blobs", "2,1", "3 attachments (at most 2)"},
                        {"blobs", "1,40", "attachments pass 64 bytes"},
                        {"interrupt", "", "another packet came before its 1 attachments (0 came)"}};
    for (const Row& row : rows) {
        rec.events.clear();
        c->emit(row.request, row.spec);
        ASSERT_TRUE(pumpUntil([&] { return rec.hasPrefix("error:"); })) << rec.joined();
        EXPECT_NE(rec.joined().find(row.said), std::string::npos) << rec.joined();
        EXPECT_FALSE(rec.hasPrefix("blobs:")) << rec.joined();
        // What follows the refused event's attachments arrives.
        rec.binaries.clear();
        c->emit("blobs", "1,8");
        ASSERT_TRUE(pumpUntil([&] { return !rec.binaries.empty(); })) << rec.joined();
        EXPECT_EQ(rec.binaries[0].attachments.size(), 2u);
        c->emit("echo", "after");
        ASSERT_TRUE(pumpUntil([&] { return rec.has("echo:\"after\""); })) << rec.joined();
    }
    c->disconnect();
}

TEST_F(SocketIOTest, LeavingANamespaceReachesTheServerAndTheClient) {
    Recorder main, lobby;
    SIOClient* a = connect(main);
    ASSERT_TRUE(pumpUntil([&] { return main.hasPrefix("connect:"); })) << main.joined();
    SIOClient* b = connect(lobby, "/lobby");
    ASSERT_TRUE(pumpUntil([&] { return lobby.hasPrefix("connect:"); })) << lobby.joined();
    a->emit("count", "");
    ASSERT_TRUE(pumpUntil([&] { return main.hasPrefix("count:"); })) << main.joined();
    EXPECT_TRUE(main.has("count:1")) << main.joined();
    b->disconnect();
    EXPECT_TRUE(lobby.has("disconnect:")) << lobby.joined();
    EXPECT_FALSE(lobby.has("onClose")) << lobby.joined();
    // The server saw the lobby's socket go while the default one stays.
    ASSERT_TRUE(pumpUntil([&] { return main.hasPrefix("left:"); })) << main.joined();
    EXPECT_TRUE(main.has("left:\"/lobby:client namespace disconnect\"")) << main.joined();
    main.events.clear();
    a->emit("count", "");
    ASSERT_TRUE(pumpUntil([&] { return main.hasPrefix("count:"); })) << main.joined();
    EXPECT_TRUE(main.has("count:0")) << main.joined();
    // A second disconnect is no second leave.
    const size_t heard = lobby.events.size();
    b->disconnect();
    EXPECT_EQ(lobby.events.size(), heard);
    a->disconnect();
    EXPECT_TRUE(main.has("disconnect:")) << main.joined();
}

// A namespace the server ended is gone on both sides: the client sends no
// leave for it, while its own leave of another namespace reaches the server.
TEST_F(SocketIOTest, ANamespaceTheServerEndsIsNotLeftAgain) {
    checkOnlyTheClientsOwnLeaveIsSent("1/lobby,");
}

TEST_F(SocketIOTest, FailedHandshakeReportsTheError) {
    Recorder rec;
    ::testing::internal::CaptureStdout();
    SIOClient* c = SocketIO::getInstance()->connect("http://127.0.0.1:1/", rec);
    ASSERT_NE(c, nullptr);
    c->retain();
    held.push_back(c);
    const bool told = pumpUntil([&] { return rec.hasPrefix("onError:"); }, 30);
    const std::string log = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(told) << rec.joined();
    ASSERT_NE(rec.events[0], "onError:");
    // The line names the address and says the reason the client was given.
    EXPECT_NE(
        log.find("socket.io: http://127.0.0.1:1 could not connect: " + rec.events[0].substr(8)),
        std::string::npos)
        << log;
}

// A peer whose handshake answer is set, and whose WebSocket upgrade is
// never answered.
class SocketIOOpenPacketTest : public ::testing::Test {
protected:
    void SetUp() override {
        peer = std::make_unique<LoopbackPeer>(network_test_support::httpPeerArgs());
        ASSERT_TRUE(peer->ok());
    }
    void TearDown() override {
        for (SIOClient* c : held) c->release();
        network_test_support::pumpFor(0.05);
    }
    // Connects with the handshake answered by `body`; what the client heard
    // until its error (or `seconds`), and the log meanwhile.
    std::string connectWith(const std::string& body, Recorder& rec, double seconds) {
        std::string query;
        for (const unsigned char c : body) {
            char hex[4];
            snprintf(hex, sizeof hex, "%%%02X", c);
            query += hex;
        }
        EXPECT_EQ(
            network_test_support::fetchFromPeer(peer->port(), "/siomode?m=open&body=" + query),
            "ok");
        ::testing::internal::CaptureStdout();
        SIOClient* c = SocketIO::getInstance()->connect(peer->url(""), rec);
        if (c) {
            c->retain();
            held.push_back(c);
        }
        pumpUntil([&] { return rec.hasPrefix("onError:"); }, seconds);
        network_test_support::pumpFor(0.2);
        return ::testing::internal::GetCapturedStdout();
    }
    size_t upgrades() const {
        return network_test_support::PeerLog::of(peer->port()).with("websocket").size();
    }
    std::unique_ptr<LoopbackPeer> peer;
    std::vector<SIOClient*> held;
};

struct RefusedOpen {
    const char* name;
    const char* interval;  // pingInterval's JSON text
    const char* said;
};

class SocketIORefusedHeartbeatTest : public SocketIOOpenPacketTest,
                                     public ::testing::WithParamInterface<RefusedOpen> {};

// A handshake whose heartbeat no link can keep is refused before any
// transport opens: every client hears its error with the reason, the log
// says it once with the address, and nothing more comes.
TEST_P(SocketIORefusedHeartbeatTest, IsRefusedWithItsReason) {
    const RefusedOpen& row = GetParam();
    Recorder rec;
    const std::string log =
        connectWith(std::string(R"(0{"sid":"s1","upgrades":[],"pingInterval":)") + row.interval +
                        R"(,"pingTimeout":5000})",
                    rec, 10);
    ASSERT_TRUE(rec.hasPrefix("onError:")) << rec.joined();
    EXPECT_NE(rec.events[0].find(row.said), std::string::npos) << rec.joined();
    EXPECT_EQ(rec.events.size(), 1u) << rec.joined();
    const std::string line = "socket.io: " + peer->url("") + " could not connect: ";
    EXPECT_NE(log.find(line + rec.events[0].substr(8)), std::string::npos) << log;
    EXPECT_EQ(log.find(line), log.rfind(line)) << log;
    EXPECT_EQ(upgrades(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Heartbeats, SocketIORefusedHeartbeatTest,
    mosaic_params::Values(RefusedOpen{"zero", "0", "pingInterval 0 is no heartbeat"},
                          RefusedOpen{"negative", "-5000", "pingInterval -5000"},
                          RefusedOpen{"past_a_day", "4294967295", "pingInterval 4294967295"},
                          RefusedOpen{"text", "\"x\"", "pingInterval \"x\""},
                          RefusedOpen{"too_big", "1e400", "no JSON object"}),
    [](const ::testing::TestParamInfo<RefusedOpen>& info) { return info.param.name; });

// A server that is no socket.io server (its handshake answered 404) opens
// no transport: the client hears the status, and no thread or upgrade
// follows.
TEST_F(SocketIOOpenPacketTest, AHandshakeAnsweredWithAnErrorStatusOpensNoTransport) {
    Recorder rec;
    ::testing::internal::CaptureStdout();
    SIOClient* c = SocketIO::getInstance()->connect(peer->url(""), rec);
    ASSERT_NE(c, nullptr);
    c->retain();
    held.push_back(c);
    pumpUntil([&] { return rec.hasPrefix("onError:"); }, 10);
    network_test_support::pumpFor(0.3);
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(rec.joined(), "[onError:its handshake was answered with status 404] ");
    EXPECT_EQ(log.find("WebSocket"), std::string::npos) << log;
    EXPECT_EQ(upgrades(), 0u);
}

constexpr size_t kLeastUpgradeForTesting = 1000;

struct UpgradeBound {
    const char* name;
    const char* open;  // the handshake's answer
    double least;      // seconds before which no error may come
    double most;       // and by which it must
};

class SocketIOUpgradeBoundTest : public SocketIOOpenPacketTest,
                                 public ::testing::WithParamInterface<UpgradeBound> {};

// An upgrade never answered is given up once the session its handshake
// opened has lived unheard at the server (pingInterval + pingTimeout), past
// which none can succeed, not at the socket's 30 s; never before the least
// a busy machine's upgrade is given.
TEST_P(SocketIOUpgradeBoundTest, AnUpgradeIsGivenUpWithItsSession) {
    const UpgradeBound& row = GetParam();
    // The least narrowed to 1 s, so the rows take seconds, not tens.
    mosaic::network::SIOClientImpl::setLeastUpgradeForTesting(kLeastUpgradeForTesting);
    Recorder rec;
    const auto connected = std::chrono::steady_clock::now();
    const std::string log = connectWith(row.open, rec, row.most + 2);
    mosaic::network::SIOClientImpl::setLeastUpgradeForTesting(0);
    const double told =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - connected).count();
    ASSERT_TRUE(rec.hasPrefix("onError:")) << rec.joined();
    EXPECT_GE(told, row.least) << rec.joined();
    EXPECT_LT(told, row.most) << rec.joined();
    EXPECT_EQ(upgrades(), 1u);
    EXPECT_NE(rec.events[0].find("no answer to the opening handshake within"), std::string::npos)
        << rec.joined();
    EXPECT_NE(log.find("could not connect: no answer to the opening handshake"), std::string::npos)
        << log;
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, SocketIOUpgradeBoundTest,
    mosaic_params::Values(
        // 0.6 s of session: the least.
        UpgradeBound{"short_session",
                     R"(0{"sid":"s1","upgrades":[],"pingInterval":400,"pingTimeout":200})",
                     kLeastUpgradeForTesting / 1000.0, 2.5},
        UpgradeBound{"session",
                     R"(0{"sid":"s1","upgrades":[],"pingInterval":1200,"pingTimeout":800})",
                     1.95, 3.5}),
    [](const ::testing::TestParamInfo<UpgradeBound>& info) { return info.param.name; });

// A link whose WebSocket upgrade is never answered fails as a connection
// does: at the socket's handshake bound every client hears its error with
// the reason (no disconnect: it never connected).
TEST_F(SocketIOOpenPacketTest, AnUpgradeNeverAnsweredIsAnError) {
    mosaic::network::WebSocket::setHandshakeTimeoutForTesting(std::chrono::milliseconds(700));
    Recorder rec;
    const auto connected = std::chrono::steady_clock::now();
    const std::string log = connectWith(
        R"(0{"sid":"s1","upgrades":[],"pingInterval":25000,"pingTimeout":60000})", rec, 10);
    mosaic::network::WebSocket::setHandshakeTimeoutForTesting(std::chrono::milliseconds(0));
    const double told =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - connected).count();
    ASSERT_TRUE(rec.hasPrefix("onError:")) << rec.joined();
    EXPECT_LT(told, 3.0);
    EXPECT_EQ(upgrades(), 1u);
    EXPECT_NE(rec.events[0].find("its WebSocket could not connect: no answer to the opening "
                                 "handshake within 700 ms"),
              std::string::npos)
        << rec.joined();
    network_test_support::pumpFor(0.5);
    EXPECT_EQ(rec.events.size(), 1u) << rec.joined();
    EXPECT_NE(log.find("could not connect: no answer to the opening handshake"), std::string::npos)
        << log;
}

// A server that announces a 1,000 ms ping interval and a 500 ms timeout:
// silent past 1,500 ms it is taken for gone.
class SocketIOSilenceTest : public SocketIOTest {
protected:
    static constexpr double kSilenceSeconds = 1.5;
    void SetUp() override { startPeer("1000,500"); }
    double secondsSince(std::chrono::steady_clock::time_point t) const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    }
};

TEST_F(SocketIOSilenceTest, ALiveServerKeepsTheLinkPastItsHeartbeat) {
    Recorder rec;
    SIOClient* c = connect(rec);
    ASSERT_TRUE(pumpUntil([&] { return rec.hasPrefix("connect:"); })) << rec.joined();
    EXPECT_EQ(SocketIO::getInstance()
                  ->getSocket("127.0.0.1:" + std::to_string(peer->port()))
                  ->getSilenceLimitMs(),
              1500);
    EXPECT_EQ(SocketIO::getInstance()
                  ->getSocket("127.0.0.1:" + std::to_string(peer->port()))
                  ->getHeartbeatMs(),
              1000);
    // Nothing but the heartbeat for well past the limit.
    network_test_support::pumpFor(3 * kSilenceSeconds);
    EXPECT_FALSE(rec.has("onClose")) << rec.joined();
    c->emit("echo", "still");
    ASSERT_TRUE(pumpUntil([&] { return rec.has("echo:\"still\""); })) << rec.joined();
    c->disconnect();
}

// A frame that holds the main thread past the silence watch's limit while
// the server answers: what it said waits for the frame, and is read before
// the link is judged silent.
TEST_F(SocketIOTest, ALongFrameWhileTheServerAnswersKeepsTheLink) {
    peer.reset();
    startPeer("400,5000");
    Recorder rec;
    SIOClient* c = connect(rec);
    ASSERT_TRUE(pumpUntil([&] { return rec.hasPrefix("connect:"); })) << rec.joined();
    auto* link = SocketIO::getInstance()->getSocket("127.0.0.1:" + std::to_string(peer->port()));
    ASSERT_NE(link, nullptr);
    // The client pings every 360 ms and hears each pong at once: a watch of
    // 900 ms meets no silence while frames come.
    link->setSilenceLimitForTesting(900);
    network_test_support::pumpFor(1.0);
    ASSERT_FALSE(rec.has("onClose")) << rec.joined();
    c->emit("echo", "held");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    network_test_support::pumpFor(0.5);
    EXPECT_FALSE(rec.has("onClose")) << rec.joined();
    EXPECT_TRUE(rec.has("echo:\"held\"")) << rec.joined();
    c->disconnect();
}

struct PeerEnd {
    const char* name;
    int sig;
    // When the client is told, in seconds after the signal.
    double earliest;
    double latest;
    // The peer runs again after: a new connect reaches it.
    bool resumes;
};

class SocketIOPeerEndTest : public SocketIOSilenceTest,
                            public ::testing::WithParamInterface<PeerEnd> {};

// A stopped server (a network cut) is told after its heartbeat's limit from
// the last it said; a killed one (its socket closed by the system) at once.
// Either way the client hears its close once and the connection leaves the
// registry, so the game's next connect makes a fresh one.
TEST_P(SocketIOPeerEndTest, TheClientIsToldOnceAndCanConnectAgain) {
    const PeerEnd& end = GetParam();
    Recorder rec;
    SIOClient* c = connect(rec, "/lobby");
    ASSERT_TRUE(pumpUntil([&] { return rec.hasPrefix("connect:"); })) << rec.joined();
    const std::string key = "127.0.0.1:" + std::to_string(peer->port());
    const auto signalled = std::chrono::steady_clock::now();
    peer->signal(end.sig);
    ASSERT_TRUE(pumpUntil([&] { return rec.has("onClose"); }, 10)) << rec.joined();
    const double told = secondsSince(signalled);
    EXPECT_GE(told, end.earliest);
    EXPECT_LE(told, end.latest);
    EXPECT_FALSE(c->isConnected());
    EXPECT_EQ(SocketIO::getInstance()->getSocket(key), nullptr);
    network_test_support::pumpFor(0.3);
    EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "onClose"), 1) << rec.joined();
    if (!end.resumes) return;
    peer->signal(SIGCONT);
    Recorder again;
    SIOClient* d = connect(again, "/lobby");
    ASSERT_TRUE(pumpUntil([&] { return again.hasPrefix("connect:"); })) << again.joined();
    d->emit("count", "");
    ASSERT_TRUE(pumpUntil([&] { return again.hasPrefix("count:"); })) << again.joined();
    d->disconnect();
}

INSTANTIATE_TEST_SUITE_P(Ends, SocketIOPeerEndTest,
                         mosaic_params::Values(PeerEnd{"stopped", SIGSTOP, 1.0, 2.0, true},
                                               PeerEnd{"killed", SIGKILL, 0.0, 0.5, false}),
                         [](const ::testing::TestParamInfo<PeerEnd>& info) {
                             return info.param.name;
                         });

// A 0.9 server (the raw peer speaks its protocol) ends a namespace: the
// client leaves it without telling the server, and its own leave of another
// namespace is the one the server hears.
class SocketIO09Test : public SocketIOTest {
protected:
    void SetUp() override {
        peer = std::make_unique<LoopbackPeer>(network_test_support::pythonArgs(
            network_test_support::peersDir() + "/ws_raw_peer.py"));
        ASSERT_TRUE(peer->ok());
    }
};

TEST_F(SocketIO09Test, ANamespaceTheServerEndsIsNotLeftAgain) {
    checkOnlyTheClientsOwnLeaveIsSent("0::/lobby");
}

}  // namespace socketio_test
