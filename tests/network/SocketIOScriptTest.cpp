#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "NetworkTestPeer.h"
#include "ScriptHostFixture.h"
#include "engine/scripting/js-bindings/manual/network/jsb_socketio.h"

namespace socketio_script_test {

using network_test_support::LoopbackPeer;

class SocketIOScriptTest : public network_script_support::NetworkScriptTest {
protected:
    void SetUp() override {
        const std::string npm = MOSAIC_NPM_DIR;
        ASSERT_EQ(std::system(("sh '" + network_test_support::peersDir() + "/install_npm.sh' '" + npm + "'").c_str()), 0);
        peer = std::make_unique<LoopbackPeer>(
            std::vector<std::string>{"node", network_test_support::peersDir() + "/sio_peer.js", npm});
        ASSERT_TRUE(peer->ok());
        NetworkScriptTest::SetUp();
        eval("var seen = [];");
    }
    void registerClasses() override { core->addRegisterCallback(mosaic::js_register_SocketIO); }
    std::string uri(const std::string& path = "") {
        return "http://127.0.0.1:" + std::to_string(peer->port()) + path;
    }
    std::unique_ptr<LoopbackPeer> peer;
};

TEST_F(SocketIOScriptTest, SessionWithEventsAndANamespace) {
    eval("var s = SocketIO.connect('" + uri() + "');"
         "s.on('connect', function (d) { seen.push('connect:' + d); })"
         " .on('echo', function (d) { seen.push('echo:' + d + ':' + (this === s)); })"
         " .on('message', function (d) { seen.push('message:' + d); })"
         " .on('error', function (d) { seen.push('error:' + d); });"
         "s.emit('echo', 'early');");
    EXPECT_EQ(eval("seen.join()"), "error:Client not yet connected");
    ASSERT_TRUE(pumpUntilTrue("seen.indexOf('connect:null') >= 0")) << eval("seen.join()");
    eval("seen = []; s.emit('echo', '{\"a\":1}');");
    ASSERT_TRUE(pumpUntilTrue("seen.length >= 2")) << eval("seen.join()");
    // The named event first, then the same data as a message.
    EXPECT_EQ(eval("seen.join('|')"), "echo:\"{\\\"a\\\":1}\":true|message:\"{\\\"a\\\":1}\"");
    eval("var r = SocketIO.connect('" + uri("/room") + "'); r.on('connect', function () { r.emit('echo', 7); })"
         ".on('echo', function (d) { seen.push('room:' + d); });");
    ASSERT_TRUE(pumpUntilTrue("seen.indexOf('room:\"7\"') >= 0")) << eval("seen.join()");
    EXPECT_EQ(eval("s.emit('x', {})"), "throws: Error processing arguments");
    EXPECT_EQ(eval("s.emit('x')"), "throws: JSB SocketIO.emit: Wrong number of arguments");
    eval("r.disconnect(); s.disconnect();");
    EXPECT_EQ(eval("s.emit('echo', 'late')"), "throws: Invalid Native Object");
    EXPECT_EQ(eval("s.tag"), "throws: Invalid Native Object");
    EXPECT_EQ(eval("r.disconnect()"), "throws: Invalid Native Object");
    endFrame();
    gc();
}

TEST_F(SocketIOScriptTest, ServerDisconnectReachesTheScriptAndUnbinds) {
    eval("var s = SocketIO.connect('" + uri() + "');"
         "s.on('connect', function () { s.emit('kill', ''); })"
         " .on('disconnect', function (d) { seen.push('disconnect:' + d); });");
    ASSERT_TRUE(pumpUntilTrue("seen.length > 0")) << eval("seen.join()");
    EXPECT_EQ(eval("seen.join()"), "disconnect:null");
    EXPECT_EQ(eval("s.send('x')"), "throws: Invalid Native Object");
}

TEST_F(SocketIOScriptTest, ClassRulesAndTag) {
    EXPECT_EQ(eval("try { new SocketIO(); } catch (e) { e.name + ': ' + e.message }"),
              "TypeError: SocketIO cannot be constructed with new");
    EXPECT_EQ(eval("SocketIO.connect()"), "throws: JSB SocketIO.connect: Wrong number of arguments");
    EXPECT_EQ(eval("SocketIO.connect(1, 2, 3)"), "throws: JSB SocketIO.connect: Wrong number of arguments");
    EXPECT_EQ(eval("SocketIO.close(1)"), "throws: JSB SocketIO.close: Wrong number of arguments");
    EXPECT_EQ(eval("String(SocketIO.close())"), "undefined");
    eval("var s = SocketIO.connect('" + uri() + "'); var calls = 0;"
         "s.on('error', function () { calls += 1; }); s.on('error', function () { calls += 10; });");
    EXPECT_EQ(eval("s.tag"), "");
    EXPECT_EQ(eval("s.tag = 'lobby'; s.tag"), "lobby");
    eval("s.send('too early');");
    EXPECT_EQ(eval("calls"), "10");
    ASSERT_TRUE(pumpUntilTrue("true"));
    eval("s.disconnect();");
}

}  // namespace socketio_script_test
