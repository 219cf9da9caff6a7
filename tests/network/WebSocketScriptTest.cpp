/*
 * Drives the script binding of WebSocket from JavaScript snippets against a Python peer on the
 * loopback, and checks the binding's UTF-8 validator directly. Script handlers append what they
 * receive to the global array "seen" and set "closed"; the C++ side pumps until an expression over
 * those globals holds, then compares evaluated results as strings. Events reach the script only
 * while frames run, so handlers may be attached after the constructor returns. A script exception
 * comes back from eval as text starting with "throws: ".
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "NetworkTestPeer.h"
#include "ScriptHostFixture.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/network/jsb_websocket.h"

namespace websocket_script_test {

using network_test_support::LoopbackPeer;

class WebSocketScriptTest : public network_script_support::NetworkScriptTest {
protected:
    // The peer must be listening before a test calls url(), which reads its port. A failed ASSERT
    // here returns at once, so neither the base set-up nor the test body runs.
    void SetUp() override {
        peer = std::make_unique<LoopbackPeer>(
            network_test_support::pythonArgs(network_test_support::peersDir() + "/ws_raw_peer.py"));
        ASSERT_TRUE(peer->ok());
        NetworkScriptTest::SetUp();
        // These helpers are globals because later eval calls share them. watch() returns its
        // socket so that it can wrap a constructor call, and it records a binary message by length
        // only, for example "binary:3".
        eval("var seen = []; var closed = false;"
             "function watch(w) { w.onopen = function (e) { seen.push(e.type); };"
             "  w.onmessage = function (e) { seen.push(typeof e.data == 'string' ? 'text:' + e.data :"
             "    'binary:' + new Uint8Array(e.data).length); };"
             "  w.onerror = function (e) { seen.push(e.type); };"
             "  w.onclose = function (e) { seen.push(e.type); closed = true; }; return w; }");
    }
    void registerClasses() override { core->addRegisterCallback(mosaic::js_register_WebSocket); }
    std::string url() { return "ws://127.0.0.1:" + std::to_string(peer->port()) + "/"; }
    std::unique_ptr<LoopbackPeer> peer;
};

TEST_F(WebSocketScriptTest, ExchangesTextAndBinaryThenCloses) {
    eval("var w = watch(new WebSocket('" + url() + "'));");
    EXPECT_EQ(eval("w.readyState"), "0");
    // Until its open event reaches the script the socket is connecting to
    // it, however soon its thread connects: no frame runs meanwhile.
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(eval("w.readyState"), "0") << "after " << (i + 1) * 10 << " ms";
    }
    EXPECT_EQ(eval("w.URL"), url());
    EXPECT_EQ(eval("w.protocol"), "");
    ASSERT_TRUE(pumpUntilTrue("seen.length > 0"));
    EXPECT_EQ(eval("w.readyState"), "1");
    // Six sends give six replies, which with "open" make the seven entries awaited below. The
    // Uint16Array holds two elements of two bytes and so arrives as binary:4; the plain object
    // arrives as an empty binary message.
    eval("w.send('echo:hi'); w.send(new Uint8Array([1,2,3]).buffer); w.send(new Uint16Array([1,2]));"
         "w.send('fragments'); w.send(new Uint8Array(70000)); w.send({});");
    ASSERT_TRUE(pumpUntilTrue("seen.length >= 7")) << eval("seen.join()");
    EXPECT_EQ(eval("seen.join()"), "open,text:hi,binary:3,binary:4,text:onetwothree,binary:70000,binary:0");
    eval("w.close();");
    ASSERT_TRUE(pumpUntilTrue("closed"));
    EXPECT_EQ(eval("seen[seen.length - 1]"), "close");
    // After the close event the script object no longer has a native socket behind it, so even
    // reading readyState throws instead of giving 3.
    EXPECT_EQ(eval("w.send('x')"), "throws: Invalid Native Object");
    EXPECT_EQ(eval("w.readyState"), "throws: Invalid Native Object");
}

TEST_F(WebSocketScriptTest, InvalidUtf8ClosesWithoutAMessage) {
    eval("var w = watch(new WebSocket('" + url() + "'));");
    ASSERT_TRUE(pumpUntilTrue("seen.length > 0"));
    eval("w.send('badutf8');");
    ASSERT_TRUE(pumpUntilTrue("closed"));
    // The exact list matters: the bad text yields neither a message nor an error event.
    EXPECT_EQ(eval("seen.join()"), "open,close");
}

TEST_F(WebSocketScriptTest, RefusedConnectionGivesErrorThenClose) {
    eval("var w = watch(new WebSocket('ws://127.0.0.1:1/'));");
    ASSERT_TRUE(pumpUntilTrue("closed"));
    EXPECT_EQ(eval("seen.join()"), "error,close");
}

TEST_F(WebSocketScriptTest, TheCloseEventCarriesItsCode) {
    // One way for a connection to end, and the code the script must see. With both pointers null,
    // the script itself closes the peer's connection once open.
    struct Row {
        const char* sent;  // null: the script closes
        const char* url;   // null: the peer
        const char* code;
    };
    const Row rows[] = {{"statehuge", nullptr, "1009"},
                        {"close", nullptr, "1000"},
                        {nullptr, nullptr, "1000"},
                        {nullptr, "ws://127.0.0.1:1/", "1006"}};
    for (const Row& row : rows) {
        // Resetting code to null for each row keeps the previous row's value from ending the wait
        // early. In the refused row onopen never runs, so its w.close() has no effect on the
        // result.
        eval(std::string("var code = null; var w = new WebSocket('") + (row.url ? row.url : url()) +
             "');"
             "w.onclose = function (e) { code = e.code; };"
             "w.onopen = function () { " +
             (row.sent ? "w.send('" + std::string(row.sent) + "');" : "w.close();") + " };");
        ASSERT_TRUE(pumpUntilTrue("code !== null", 30)) << (row.sent ? row.sent : "close()");
        EXPECT_EQ(eval("String(code)"), row.code) << (row.sent ? row.sent : "close()");
    }
}

TEST_F(WebSocketScriptTest, DroppedObjectStillGetsItsEvents) {
    // w is local to the function, so once it returns no global refers to the socket. The new
    // onopen replaces the one from watch(), hence "open" is not recorded here.
    eval("(function () { var w = watch(new WebSocket('" + url() +
         "')); w.onopen = function () { w.send('echo:alive'); }; })();");
    // Ending the frame and collecting before any pumping gives the collector its chance while the
    // connection is still pending; the reply then shows that the object and its handlers survived.
    endFrame();
    gc();
    ASSERT_TRUE(pumpUntilTrue("seen.indexOf('text:alive') >= 0"));
}

struct ProtocolCase {
    const char* name;
    // JavaScript source pasted in as the constructor's second argument, so a string carries its
    // own quotes: 'chat'. Empty means that no second argument is passed.
    const char* argument;
    const char* offered;
};

// WithParamInterface adds the parameter to the existing fixture, which keeps its peer and script
// helpers.
class WebSocketScriptProtocolTest : public WebSocketScriptTest, public ::testing::WithParamInterface<ProtocolCase> {};

TEST_P(WebSocketScriptProtocolTest, OffersProtocols) {
    const std::string arg = GetParam().argument;
    eval("var w = watch(new WebSocket('" + url() + "'" + (arg.empty() ? "" : ", " + arg) +
         ")); w.onopen = function () { w.send('protocol'); };");
    ASSERT_TRUE(pumpUntilTrue("seen.length > 0"));
    // The replaced onopen records nothing, so the first entry is the peer's reply. For ['a', 'b']
    // that is "text:a, b".
    EXPECT_EQ(eval("seen[0]"), std::string("text:") + GetParam().offered);
    eval("w.close()");
    ASSERT_TRUE(pumpUntilTrue("closed"));
}

INSTANTIATE_TEST_SUITE_P(Arguments, WebSocketScriptProtocolTest,
                         mosaic_params::Values(ProtocolCase{"none", "", "default-protocol"},
                                           ProtocolCase{"string", "'chat'", "chat"},
                                           ProtocolCase{"array", "['a', 'b']", "a, b"},
                                           ProtocolCase{"number", "5", "default-protocol"}),
                         [](const ::testing::TestParamInfo<ProtocolCase>& info) { return info.param.name; });

TEST_F(WebSocketScriptTest, ArgumentErrorsAndConstants) {
    EXPECT_EQ(eval("new WebSocket()"), "throws: wrong number of arguments: 0, was expecting 1");
    // An object that is not an array is refused, while the number 5 in the protocol cases above is
    // accepted and leaves the default protocol on offer.
    EXPECT_EQ(eval("new WebSocket('ws://h/', {})"), "throws: Object must be an array");
    EXPECT_EQ(eval("new WebSocket({})"), "throws: Error processing arguments");
    EXPECT_EQ(eval("[WebSocket.CONNECTING, WebSocket.OPEN, WebSocket.CLOSING, WebSocket.CLOSED].join()"), "0,1,2,3");
    eval("var w = watch(new WebSocket('" + url() + "'));");
    // No frame has run since the constructor, so the socket is still connecting: argument checks
    // come before any question of its state. The refused close(1) leaves it usable for the real
    // close() below.
    EXPECT_EQ(eval("w.send(1)"), "throws: data type to be sent is unsupported.");
    EXPECT_EQ(eval("w.send()"), "throws: wrong number of arguments: 0, was expecting 1");
    EXPECT_EQ(eval("w.close(1)"), "throws: wrong number of arguments: 1, was expecting 0");
    eval("w.close()");
    ASSERT_TRUE(pumpUntilTrue("closed"));
}

struct Utf8Case {
    const char* name;
    // A std::string rather than a C string, so that a text may contain a zero byte.
    std::string bytes;
    bool valid;
};

class JsbUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(JsbUtf8Test, Validates) {
    const std::string& bytes = GetParam().bytes;
    EXPECT_EQ(mosaic::jsb_is_valid_utf8(bytes.data(), bytes.size()), GetParam().valid);
}

// The zero case passes its length, 3, because construction from the literal alone would stop after
// "a". Among the refused texts, c0 af spells "/" in two bytes instead of one, ed a0 80 is the
// surrogate U+D800, and f4 90 80 80 is U+110000, one past the last code point.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsbUtf8Test,
    mosaic_params::Values(Utf8Case{"ascii", "hello", true}, Utf8Case{"two", "\xc3\xa9", true},
                      Utf8Case{"zero", std::string("a\0b", 3), true},
                      Utf8Case{"four", "\xf0\x9f\x98\x80", true},
                      Utf8Case{"truncated", "\xe2\x82", false},
                      Utf8Case{"overlong", "\xc0\xaf", false},
                      Utf8Case{"surrogate", "\xed\xa0\x80", false},
                      Utf8Case{"too_big", "\xf4\x90\x80\x80", false},
                      Utf8Case{"stray", "\x80", false}, Utf8Case{"ff", "\xff", false}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) { return info.param.name; });

}  // namespace websocket_script_test
