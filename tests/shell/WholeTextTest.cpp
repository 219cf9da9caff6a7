/*
 * Sends strings with zero characters and multi-byte text along each way between scripts and the
 * outside, and checks that they return unchanged. The suite pairs each entry of kRoads with each
 * of kShapes. Three loopback peers are started once and shared by the cases, and SetUp() hands
 * their addresses to the script as globals. ComesBackWhole runs the road's function and pumps
 * until its callback has set got. The comparison is made in JavaScript, so the verdict does not
 * depend on converting the string once more.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include "NetworkTestPeer.h"
#include "ScriptHostFixture.h"
#include "engine/scripting/js-bindings/auto/FileUtilsBindings.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/localstorage/js_bindings_system_functions.h"
#include "engine/scripting/js-bindings/manual/network/XMLHTTPRequest.h"
#include "engine/scripting/js-bindings/manual/network/jsb_socketio.h"
#include "engine/scripting/js-bindings/manual/network/jsb_websocket.h"
#include "shell/JavaScriptObjCBridge.h"
#include "support/PythonTool.h"

// Every road by which text from outside (a peer, a file, the store, a
// platform service) reaches a script, and by which a script's text leaves,
// gives back the very string it was given: a zero character in the middle,
// first, last, and a string of a million characters with zeros and
// characters of every UTF-8 length throughout.
namespace whole_text_test {

using network_test_support::LoopbackPeer;

struct Road {
    const char* name;
    // function (s, done): sends s along the road and calls done with what
    // came back.
    const char* script;
};

// The network roads, except Socket.IO, also report an error or a close through done, so those
// failures reach the comparison at once instead of running out the wait.
const Road kRoads[] = {
    {"xhr_response_text",
     "function (s, done) { var x = new XMLHttpRequest(); x.open('POST', HTTP + '/mirror');"
     "  x.onload = function () { done(x.responseText); };"
     "  x.onerror = function () { done('error'); }; x.send(s); }"},
    {"xhr_response",
     "function (s, done) { var x = new XMLHttpRequest(); x.open('PUT', HTTP + '/mirror');"
     "  x.onload = function () { done(x.response); };"
     "  x.onerror = function () { done('error'); }; x.send(s); }"},
    {"websocket_text",
     "function (s, done) { var w = new WebSocket(WS);"
     "  w.onopen = function () { w.send('echo:' + s); };"
     "  w.onmessage = function (e) { done(e.data); w.close(); };"
     "  w.onclose = function () { done('closed'); }; }"},
    {"socketio_event",
     "function (s, done) { var c = SocketIO.connect(SIO);"
     "  c.on('connect', function () { c.emit('echo', s); });"
     "  c.on('echo', function (d) { done(JSON.parse(d)); c.disconnect(); }); }"},
    {"local_storage_value",
     "function (s, done) { sys.localStorage.setItem('k', s);"
     "  done(sys.localStorage.getItem('k')); }"},
    // A key cut at its zero would meet the other key's value.
    {"local_storage_key",
     "function (s, done) { var store = sys.localStorage;"
     "  var cut = s.substring(0, s.indexOf('\\u0000'));"
     "  store.setItem(s, 'whole'); store.setItem(cut, 'cut');"
     "  var v = store.getItem(s); store.removeItem(s);"
     "  done(v === 'whole' && store.getItem(s) === null ? s : 'the key read ' + v); }"},
    {"file_utils",
     "function (s, done) { var fu = cc.FileUtils.getInstance();"
     "  fu.writeStringToFile(s, ROOT + 'text.txt');"
     "  done(fu.getStringFromFile(ROOT + 'text.txt')); }"},
    {"native_bridge",
     "function (s, done) { var b = new JavaScriptObjCBridge();"
     "  done(b.callStaticMethod('WholeTextProbe', 'echo:', s)); }"},
};

struct Shape {
    const char* name;
    const char* script;  // an expression making the string
};

// The zeros are written as escapes for the JavaScript parser; a real zero in these C strings would
// end the script there. The long shape repeats 7 UTF-16 units 149797 times, which is 1048579
// units, three more than 2^20. Each repeat takes 1+1+1+2+3+4 = 12 bytes in UTF-8.
const Shape kShapes[] = {
    {"zero_in_the_middle", "'x\\u0000y'"},
    {"zero_first", "'\\u0000xy'"},
    {"zero_last", "'xy\\u0000'"},
    {"a_million_characters", "'ab\\u0000\\u00e9\\u20ac\\ud83d\\ude00'.repeat(149797)"},
};

// googletest finds these overloads by argument type and prints the name; without them it would
// dump the struct's bytes for a failing parameter.
void PrintTo(const Road& road, std::ostream* os) {
    *os << road.name;
}
void PrintTo(const Shape& shape, std::ostream* os) {
    *os << shape.name;
}

// Adapts the generated registration, which takes a BindingContext, to the context and global that
// a register callback receives.
void wholeTextRegisterFileUtils(JSContext* cx, JS::HandleObject global) {
    mosaic::BindingContext ctx(cx, global);
    mosaic::js_mosaic_FileUtils_register(ctx);
}

class WholeTextTest : public network_script_support::NetworkScriptTest,
                      public ::testing::WithParamInterface<std::tuple<Road, Shape>> {
protected:
    static void SetUpTestSuite() {
        const std::string npm = MOSAIC_NPM_DIR;
        npmMissing = network_test_support::npmPeersMissing(npm);
        http = new LoopbackPeer(network_test_support::httpPeerArgs());
        ws =
            new LoopbackPeer({MOSAIC_PYTHON, test_python::kNoSite, network_test_support::peersDir() + "/ws_raw_peer.py"});
        sio = new LoopbackPeer({"node", network_test_support::peersDir() + "/sio_peer.js", npm});
    }
    static void TearDownTestSuite() {
        delete http;
        delete ws;
        delete sio;
        // Reset because the same process can set the suite up again when tests are repeated.
        http = ws = sio = nullptr;
    }
    void SetUp() override {
        // Comes before the check of the peers: without its npm packages the Socket.IO peer cannot
        // run, and that should count as a skip, not a failure.
        if (!npmMissing.empty()) GTEST_SKIP() << npmMissing;
        ASSERT_TRUE(http->ok() && ws->ok() && sio->ok());
        // The probe returns its argument as it got it, so any change to the text was made by the
        // bridge. The registration is static and outlasts the case, which is why TearDown()
        // removes it.
        mosaic::JavaScriptObjCBridge::registerStaticMethod(
            "WholeTextProbe", "echo:", "@", [](const mosaic::BridgeArguments& a) { return a[0]; });
        NetworkScriptTest::SetUp();
        // Only possible after the base SetUp(), which provides the engine that eval() runs in. The
        // names set here are the ones the road scripts use.
        eval("var HTTP = '" + http->url("") +
             "', WS = 'ws://127.0.0.1:" + std::to_string(ws->port()) + "/', SIO = '" +
             sio->url("") + "', ROOT = '" + root + "';");
    }
    void TearDown() override {
        NetworkScriptTest::TearDown();
        mosaic::JavaScriptObjCBridge::unregisterClass("WholeTextProbe");
    }
    void registerClasses() override {
        core->addRegisterCallback(mosaic::js_register_XMLHttpRequest);
        core->addRegisterCallback(mosaic::js_register_WebSocket);
        core->addRegisterCallback(mosaic::js_register_SocketIO);
        core->addRegisterCallback(mosaic::jsb_register_system);
        core->addRegisterCallback(wholeTextRegisterFileUtils);
        core->addRegisterCallback(mosaic::register_javascript_objc_bridge);
    }

    static std::string npmMissing;
    static LoopbackPeer* http;
    static LoopbackPeer* ws;
    static LoopbackPeer* sio;
};

std::string WholeTextTest::npmMissing;
LoopbackPeer* WholeTextTest::http = nullptr;
LoopbackPeer* WholeTextTest::ws = nullptr;
LoopbackPeer* WholeTextTest::sio = nullptr;

TEST_P(WholeTextTest, ComesBackWhole) {
    const Road& road = std::get<0>(GetParam());
    const Shape& shape = std::get<1>(GetParam());
    // Only the first answer is kept. On the websocket road done is called again with 'closed'
    // after the message, and that must not replace the result; a socket that closes without a
    // message does yield 'closed' and fails the comparison.
    ASSERT_EQ(eval(std::string("var s = ") + shape.script + "; var got; (" + road.script +
                   ")(s, function (r) { if (got === undefined) got = r; }); 'sent'"),
              "sent");
    // The storage, file and bridge roads have called back by now; the network roads need the loop
    // to turn.
    ASSERT_TRUE(pumpUntilTrue("got !== undefined")) << road.name;
    EXPECT_EQ(eval("got === s"), "true")
        << road.name << ": "
        << eval(
               "var at = 0; if (typeof got == 'string')"
               "  while (at < got.length && got[at] === s[at]) ++at;"
               "typeof got + ' of length ' + (got && got.length) + ' for ' + s.length +"
               "  ', first difference at ' + at");
}

INSTANTIATE_TEST_SUITE_P(Roads, WholeTextTest,
                         ::testing::Combine(mosaic_params::ValuesIn(kRoads),
                                            mosaic_params::ValuesIn(kShapes)),
                         [](const ::testing::TestParamInfo<std::tuple<Road, Shape>>& info) {
                             // Test names must be unique and hold only letters, digits and
                             // underscores; the pair gives, for example,
                             // websocket_text_zero_first.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace whole_text_test
