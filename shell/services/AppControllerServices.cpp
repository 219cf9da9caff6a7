/*
 * Connects method names that scripts call to the native services behind them. Each registered
 * lambda turns its bridge arguments into text, forwards them to a service and, where the entry is
 * registered with "@", wraps the result as a bridge value. The lambdas hold plain pointers to the
 * services, so an instance passed in must outlive its registrations.
 */
#include "shell/services/AppControllerServices.h"

#include <cstdio>
#include <stdexcept>

#include "shell/JavaScriptObjCBridge.h"
#include "shell/LoginService.h"
#include "shell/VoiceRecorder.h"
#include "shell/services/DeviceServices.h"

namespace mosaic {

namespace {

// The text of an argument: scripts pass strings; a number or boolean is
// written out as the platform would describe it, nil is "".
std::string appControllerText(const BridgeArguments& args, size_t i) {
    // A missing argument reads as "", so the lambdas can ask for any index without checking the
    // count.
    if (i >= args.size()) return std::string();
    const BridgeValue& v = args[i];
    switch (v.kind()) {
        case BridgeValue::Kind::String:
        case BridgeValue::Kind::Object:
            return v.stringValue();
        case BridgeValue::Kind::Boolean:
            return v.boolValue() ? "1" : "0";
        case BridgeValue::Kind::Number: {
            // In Objective-C type encodings 'c' and 'B' are the two forms of a boolean, so such a
            // number gives "1" or "0".
            if (v.encoding() == 'c' || v.encoding() == 'B') return v.boolValue() ? "1" : "0";
            char text[32];
            // %g keeps six significant digits: 3 gives "3", 0.5 gives "0.5", and 1234567 gives
            // "1.23457e+06". A longer number has to arrive as a string to keep its digits.
            std::snprintf(text, sizeof(text), "%g", v.doubleValue());
            return text;
        }
        default:
            return std::string();
    }
}

}  // namespace

void registerAppControllerServices(DeviceServices* device, LoginService* login, VoiceRecorder* recorder) {
    DeviceServices* d = device ? device : DeviceServices::getInstance();
    LoginService* l = login ? login : LoginService::getInstance();
    VoiceRecorder* r = recorder ? recorder : VoiceRecorder::getInstance();
    const std::string app = "AppController";
    using Args = const BridgeArguments&;

    // Device and network services.
    JavaScriptObjCBridge::registerStaticMethod(app, "NativeBattery", [d](Args) { d->NativeBattery(); });
    JavaScriptObjCBridge::registerStaticMethod(app, "NativeVibrato", [d](Args) { d->NativeVibrato(); });
    JavaScriptObjCBridge::registerStaticMethod(app, "getVersion", "@", [](Args) {
        return BridgeValue::string(DeviceServices::getVersion());
    });
    JavaScriptObjCBridge::registerStaticMethod(app, "getBuildVersion", "@", [](Args) {
        return BridgeValue::string(DeviceServices::getBuildVersion());
    });
    // In these names each colon stands for one argument, and the index passed to appControllerText
    // follows that order. A changed name needs its indexes changed too.
    JavaScriptObjCBridge::registerStaticMethod(app, "HelloOC:", [d](Args a) { d->HelloOC(appControllerText(a, 0)); });
    JavaScriptObjCBridge::registerStaticMethod(app, "runJs:lajioc:", [d](Args a) {
        d->runJs(appControllerText(a, 0), appControllerText(a, 1));
    });
    JavaScriptObjCBridge::registerStaticMethod(app, "downloadFile:fileName:url:eventName:", [d](Args a) {
        d->downloadFile(appControllerText(a, 0), appControllerText(a, 1), appControllerText(a, 2),
                        appControllerText(a, 3));
    });
    JavaScriptObjCBridge::registerStaticMethod(app, "uploadFile:url:eventName:", [d](Args a) {
        d->uploadFile(appControllerText(a, 0), appControllerText(a, 1), appControllerText(a, 2));
    });
    JavaScriptObjCBridge::registerStaticMethod(app, "GetContentType:", "@", [](Args a) {
        const auto type = DeviceServices::GetContentType(appControllerText(a, 0));
        // With no content type the script receives nil, not an empty string.
        return type ? BridgeValue::string(*type) : BridgeValue::nil();
    });
    // Needs a mutable body, which a script cannot pass: a platform exception,
    // as when a script hands an immutable string to the platform method.
    JavaScriptObjCBridge::registerStaticMethod(app, "setParamsKey:value:body:", "@", [](Args) -> BridgeValue {
        throw std::invalid_argument("setParamsKey:value:body: needs a mutable multipart body");
    });

    // Login and sharing.
    JavaScriptObjCBridge::registerStaticMethod(app, "sendAuthRequest", [l](Args) { l->sendAuthRequest(); });
    JavaScriptObjCBridge::registerStaticMethod(app, "wxShareTexture:", [l](Args a) {
        l->wxShareTexture(appControllerText(a, 0));
    });
    JavaScriptObjCBridge::registerStaticMethod(app, "wxShareUrl:AndText:AndUrl:", [l](Args a) {
        l->wxShareUrl(appControllerText(a, 0), appControllerText(a, 1), appControllerText(a, 2));
    });

    // The voice recorder.
    JavaScriptObjCBridge::registerStaticMethod(app, "initRecorder", "@", [r](Args) {
        // The script gets only descriptive text holding the object's address; VoiceRecorder keeps
        // ownership. The call also creates the recording object if there is none yet.
        return BridgeValue::object(r->initRecorder()->description());
    });
    JavaScriptObjCBridge::registerStaticMethod(app, "startRecord:lajioc:", "@", [r](Args a) {
        // A path here does not prove that the microphone opened: beginRecord returns it either
        // way, and the failure shows as an empty path in the event sent by endRecord:.
        const std::string mp3 = r->startRecord(appControllerText(a, 0), appControllerText(a, 1));
        // A file location describes itself as its path; "" is the refusal.
        return mp3.empty() ? BridgeValue::string("") : BridgeValue::object(mp3);
    });
    // Returns only after the conversion is done and the event has been sent, so a long recording
    // holds up the caller. While idle, no event is sent.
    JavaScriptObjCBridge::registerStaticMethod(app, "endRecord:", [r](Args a) { r->endRecord(appControllerText(a, 0)); });
    // Registered under its own class name; the method is static, so no recorder needs to exist.
    JavaScriptObjCBridge::registerStaticMethod("UserRecord", "changeSpearker", [](Args) { UserRecord::changeSpearker(); });
}

}  // namespace mosaic
