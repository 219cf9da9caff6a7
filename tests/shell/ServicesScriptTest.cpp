#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "scripting/BindingTestSupport.h"
#include "shell/JavaScriptObjCBridge.h"
#include "shell/LoginService.h"
#include "shell/MessagingKitLocal.h"
#include "shell/VoiceRecorder.h"
#include "shell/services/AppControllerServices.h"
#include "shell/services/DeviceServices.h"
#include "shell/services/ScriptEvent.h"
#include "tests/shell/ServicesTestSupport.h"

namespace mosaic {
namespace services_script_test {

using testing::servicesScratchDir;
using testing::servicesWriteFile;

// The real script host with a recording cc.eventManager.dispatchCustomEvent
// and the shell's services registered with the bridge.
class ServicesScriptTest : public BindingHostTest {
protected:
    void registerMore() override { core->addRegisterCallback(register_javascript_objc_bridge); }
    void SetUp() override {
        BindingHostTest::SetUp();
        ASSERT_EQ(eval("var seen = [];"
                       "cc.eventManager = { dispatchCustomEvent: function (name, data) {"
                       "  seen.push({ self: this === cc.eventManager, name: name, data: data }); } };"
                       "'ok'"),
                  "ok");
        device = std::make_unique<DeviceServices>();
        login = std::make_unique<LoginService>(std::make_shared<LocalMessagingKit>(), MessagingSettings());
        recorder = std::make_unique<VoiceRecorder>();
        registerAppControllerServices(device.get(), login.get(), recorder.get());
    }
    void TearDown() override {
        JavaScriptObjCBridge::unregisterClass("AppController");
        JavaScriptObjCBridge::unregisterClass("UserRecord");
        recorder.reset();
        login.reset();
        device.reset();
        BindingHostTest::TearDown();
    }
    std::string call(const std::string& args) {
        return eval("var r = new JavaScriptObjCBridge().callStaticMethod(" + args + "); String(r)");
    }

    std::unique_ptr<DeviceServices> device;
    std::unique_ptr<LoginService> login;
    std::unique_ptr<VoiceRecorder> recorder;
};

struct PayloadCase {
    const char* label;
    ScriptEventPayload payload;
    const char* check;  // a script expression over the delivered data `d`
};

class ScriptEventPayloadTest : public ServicesScriptTest, public ::testing::WithParamInterface<PayloadCase> {};

TEST_P(ScriptEventPayloadTest, ArrivesAsTheRightValue) {
    ASSERT_TRUE(dispatchScriptEvent("ev \"quoted\"\n", GetParam().payload));
    EXPECT_EQ(eval("seen.length"), "1");
    EXPECT_EQ(eval("seen[0].self"), "true");
    EXPECT_EQ(eval("seen[0].name === 'ev \"quoted\"\\n'"), "true");
    EXPECT_EQ(eval(std::string("var d = seen[0].data; ") + GetParam().check), "true") << eval("JSON.stringify(d)");
}

INSTANTIATE_TEST_SUITE_P(
    Payloads, ScriptEventPayloadTest,
    mosaic_params::Values(
        PayloadCase{"string_with_quotes_and_breaks", ScriptEventPayload::string("a\"b'c\\d\ne</script>"),
                    "d === 'a\"b\\'c\\\\d\\ne</script>'"},
        PayloadCase{"utf8_string", ScriptEventPayload::string("caf\xc3\xa9 \xe2\x82\xac"),
                    "d === 'caf\\u00e9 \\u20ac'"},
        PayloadCase{"integer", ScriptEventPayload::integer(85), "d === 85"},
        PayloadCase{"negative_integer", ScriptEventPayload::integer(-100), "d === -100"},
        PayloadCase{"json_object", ScriptEventPayload::json("{\"nickname\":\"A\\\"n\\\\n\",\"sex\":1}"),
                    "typeof d === 'object' && d.nickname === 'A\"n\\\\n' && d.sex === 1"},
        PayloadCase{"json_array", ScriptEventPayload::json("[1,\"two\"]"), "Array.isArray(d) && d[1] === 'two'"}),
    [](const ::testing::TestParamInfo<PayloadCase>& info) { return std::string(info.param.label); });

TEST_F(ServicesScriptTest, BadJsonOrMissingFunctionIsReportedNotDelivered) {
    EXPECT_FALSE(dispatchScriptEvent("e", ScriptEventPayload::json("{not json")));
    EXPECT_EQ(eval("seen.length"), "0");
    EXPECT_EQ(eval("cc.eventManager.dispatchCustomEvent = function () { throw new Error('listener broke'); }; 1"),
              "1");
    EXPECT_FALSE(dispatchScriptEvent("e", ScriptEventPayload::string("x")));
    EXPECT_EQ(eval("delete cc.eventManager; 1"), "1");
    EXPECT_FALSE(dispatchScriptEvent("e", ScriptEventPayload::string("x")));
    // The host is still usable afterwards.
    EXPECT_EQ(eval("1 + 1"), "2");
}

// A shell event whose script handler throws is reported where the game's
// file threw, once, and nothing stays pending.
TEST_F(ServicesScriptTest, ThrowingHandlerIsReportedWithItsFileAndLine) {
    const std::string file = root + "events.js";
    std::ofstream(file) << "cc.eventManager.dispatchCustomEvent = function (name) {\n"
                           "    throw new Error('handler broke on ' + name);\n"
                           "};\n";
    FileUtils::getInstance()->purgeCachedEntries();
    ASSERT_TRUE(core->runScript("events.js"));
    ::testing::internal::CaptureStdout();
    const bool delivered = dispatchScriptEvent("battery", ScriptEventPayload::integer(5));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(delivered);
    EXPECT_FALSE(JS_IsExceptionPending(cx));
    const std::string report = file + ":2:handler broke on battery\n";
    const size_t at = out.find(report);
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.find(report, at + 1), std::string::npos) << "reported once\n" << out;
    EXPECT_EQ(out.find("stack:\n", at), at + report.size()) << out;
    core->clearLastError();
}

TEST_F(ServicesScriptTest, NativeBatteryEventArrivesBeforeTheCallReturns) {
    const std::string root = servicesScratchDir("battery");
    mkdir((root + "BAT0").c_str(), 0755);
    servicesWriteFile(root + "BAT0/capacity", "85\n");
    device->getBatteryMonitor().setRoot(root);
    EXPECT_EQ(eval("var b = new JavaScriptObjCBridge();"
                   "var r = b.callStaticMethod('AppController', 'NativeBattery');"
                   "r === null && seen.length === 1 && seen[0].name === 'nativePower' && seen[0].data === 85"),
              "true");
}

TEST_F(ServicesScriptTest, RunJsDeliversTheTextUnchanged) {
    EXPECT_EQ(call("'AppController', 'runJs:lajioc:', 'myEvent', 'he said \"hi\"\\nbye'"), "null");
    EXPECT_EQ(eval("seen.length === 1 && seen[0].name === 'myEvent' && seen[0].data === 'he said \"hi\"\\nbye'"),
              "true");
}

TEST_F(ServicesScriptTest, ValueServicesAnswerThroughTheBridge) {
    EXPECT_EQ(call("'AppController', 'GetContentType:', 'clip.mp3'"), "audio/mp3");
    EXPECT_EQ(call("'AppController', 'GetContentType:', 'photo.JPG'"), "null");
    EXPECT_EQ(call("'AppController', 'getVersion'"), DeviceServices::getVersion());
    EXPECT_EQ(call("'AppController', 'getBuildVersion'"), DeviceServices::getBuildVersion());
    EXPECT_THAT(call("'AppController', 'initRecorder'"), ::testing::StartsWith("<UserRecord: "));
    // The method needs a mutable body no script can pass: a platform exception.
    EXPECT_THAT(call("'AppController', 'setParamsKey:value:body:', 'a', 'b', 'c'"),
                ::testing::HasSubstr("call result code: -4"));
    EXPECT_EQ(call("'UserRecord', 'changeSpearker'"), "null");
}

TEST_F(ServicesScriptTest, EndRecordWithoutRecordingSendsNothing) {
    EXPECT_EQ(call("'AppController', 'endRecord:', 'recorded'"), "null");
    EXPECT_EQ(eval("seen.length"), "0");
}

TEST_F(ServicesScriptTest, EveryServiceIsRegistered) {
    for (const char* selector :
         {"sendAuthRequest", "wxShareTexture:", "wxShareUrl:AndText:AndUrl:", "NativeBattery", "NativeVibrato",
          "getVersion", "getBuildVersion", "HelloOC:", "runJs:lajioc:", "downloadFile:fileName:url:eventName:",
          "uploadFile:url:eventName:", "GetContentType:", "setParamsKey:value:body:", "initRecorder",
          "startRecord:lajioc:", "endRecord:"})
        EXPECT_TRUE(JavaScriptObjCBridge::hasStaticMethod("AppController", selector)) << selector;
}

}  // namespace services_script_test
}  // namespace mosaic
