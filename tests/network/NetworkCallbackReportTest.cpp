#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ScriptHostFixture.h"
#include "engine/scripting/js-bindings/manual/network/XMLHTTPRequest.h"
#include "engine/scripting/js-bindings/manual/network/jsb_socketio.h"
#include "engine/scripting/js-bindings/manual/network/jsb_websocket.h"
#include "tests/support/ScriptReportText.h"

namespace network_callback_report_test {

// A network handler that throws on the line marked "// throws here" of its
// game file; a later handler of the same object counts in `after`, and
// `done` says the traffic is over.
struct NetworkCallbackCase {
    const char* name;
    const char* script;
    const char* message;
};

void PrintTo(const NetworkCallbackCase& c, std::ostream* os) { *os << c.name; }

const NetworkCallbackCase kNetworkCallbackCases[] = {
    {"XMLHttpRequestHandler",
     "var calls = 0, after = 0, done = false;\n"
     "var x = new XMLHttpRequest();\n"
     "x.onerror = function () {\n"
     "    calls += 1;\n"
     "    throw new Error('xhr handler broke');  // throws here\n"
     "};\n"
     "x.onloadend = function () { after += 1; done = true; };\n"
     "x.open('GET', 'http://127.0.0.1:1/');\n"
     "x.send();\n",
     "xhr handler broke"},
    {"WebSocketHandler",
     "var calls = 0, after = 0, done = false;\n"
     "var w = new WebSocket('ws://127.0.0.1:1/');\n"
     "w.onerror = function () {\n"
     "    calls += 1;\n"
     "    throw new Error('socket handler broke');  // throws here\n"
     "};\n"
     "w.onclose = function () { after += 1; done = true; };\n",
     "socket handler broke"},
    {"SocketIOHandler",
     "var calls = 0, after = 0, done = false;\n"
     "var s = SocketIO.connect('ws://127.0.0.1:1/');\n"
     // The next event of the same socket, the refused handshake's error,
     // still reaches the script after the handler threw.
     "s.on('error', function () {\n"
     "    if (calls > 0) { after += 1; done = true; return; }\n"
     "    calls += 1;\n"
     "    throw new Error('socket.io handler broke');  // throws here\n"
     "});\n"
     // Sent before any connection: the client answers at once with its error event.
     "s.send('too early');\n",
     "socket.io handler broke"},
};

using mosaic::script_report_text::markedLine;
using mosaic::script_report_text::occurrences;

class NetworkCallbackReport : public network_script_support::NetworkScriptTest,
                              public ::testing::WithParamInterface<NetworkCallbackCase> {
protected:
    void registerClasses() override {
        core->addRegisterCallback(mosaic::js_register_XMLHttpRequest);
        core->addRegisterCallback(mosaic::js_register_WebSocket);
        core->addRegisterCallback(mosaic::js_register_SocketIO);
    }
};

// The report names the game file and the line that threw, with the message,
// once; the handler after it still ran.
TEST_P(NetworkCallbackReport, ReportsFileLineAndMessageOnceAndGoesOn) {
    const NetworkCallbackCase& c = GetParam();
    const std::string text = c.script;
    const int line = markedLine(text);
    ASSERT_GT(line, 0);
    const std::string file = root + c.name + ".js";
    std::ofstream(file) << text;
    mosaic::FileUtils::getInstance()->purgeCachedEntries();

    ::testing::internal::CaptureStdout();
    const bool ran = core->runScript(std::string(c.name) + ".js");
    const bool finished = ran && pumpUntilTrue("done");
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ran) << out;
    ASSERT_TRUE(finished) << out;
    EXPECT_FALSE(JS_IsExceptionPending(cx));

    EXPECT_EQ(eval("calls"), "1") << out;
    const std::string report = file + ":" + std::to_string(line) + ":" + c.message + "\n";
    EXPECT_EQ(occurrences(out, report), 1u) << out;
    const size_t at = out.find(report);
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.find("stack:\n", at), at + report.size()) << out;
    EXPECT_EQ(eval("after"), "1") << out;
    core->clearLastError();
}

INSTANTIATE_TEST_SUITE_P(Handlers, NetworkCallbackReport, mosaic_params::ValuesIn(kNetworkCallbackCases),
                         [](const ::testing::TestParamInfo<NetworkCallbackCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace network_callback_report_test
