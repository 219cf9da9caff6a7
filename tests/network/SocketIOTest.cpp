#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NetworkTestPeer.h"
#include "engine/foundation/Director.h"
#include "engine/network/SocketIO.h"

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

class SocketIOTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string npm = MOSAIC_NPM_DIR;
        ASSERT_EQ(std::system(("sh '" + network_test_support::peersDir() + "/install_npm.sh' '" + npm + "'").c_str()), 0);
        peer = std::make_unique<LoopbackPeer>(
            std::vector<std::string>{"node", network_test_support::peersDir() + "/sio_peer.js", npm});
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

TEST_F(SocketIOTest, FailedHandshakeReportsTheError) {
    Recorder rec;
    SIOClient* c = SocketIO::getInstance()->connect("http://127.0.0.1:1/", rec);
    ASSERT_NE(c, nullptr);
    c->retain();
    held.push_back(c);
    ASSERT_TRUE(pumpUntil([&] { return rec.hasPrefix("onError:"); }, 30)) << rec.joined();
    EXPECT_NE(rec.events[0], "onError:");
}

}  // namespace socketio_test
