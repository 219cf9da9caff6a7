#include "shell/services/ScriptEvent.h"

#include <jsapi.h>
#include <js/CallAndConstruct.h>
#include <js/JSON.h>
#include <js/PropertyAndElement.h>
#include <js/String.h>

#include "engine/foundation/Log.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"

namespace mosaic {

namespace {

JSString* scriptEventNewString(JSContext* cx, const std::string& text) {
    JSString* str = jsb_utf8_to_string(cx, text.data(), text.size());
    if (!str && !JS_IsExceptionPending(cx)) JS_ReportErrorUTF8(cx, "the event's text is not UTF-8");
    return str;
}

}  // namespace

bool dispatchScriptEvent(const std::string& eventName, const ScriptEventPayload& payload) {
    ScriptingCore* core = ScriptingCore::getInstance();
    if (!core->isRunning()) {
        log("dispatchScriptEvent: no running script host for event \"%s\"", eventName.c_str());
        return false;
    }
    JSContext* cx = core->getGlobalContext();
    JS::RootedObject global(cx, core->getGlobalObject());

    JS::RootedValue value(cx);
    JS::RootedObject manager(cx);
    bool found = JS_GetProperty(cx, global, "cc", &value) && value.isObject();
    if (found) {
        JS::RootedObject cc(cx, &value.toObject());
        found = JS_GetProperty(cx, cc, "eventManager", &value) && value.isObject();
        if (found) manager = &value.toObject();
    }
    JS::RootedValue fn(cx);
    if (found) found = JS_GetProperty(cx, manager, "dispatchCustomEvent", &fn) && fn.isObject() &&
                       JS::IsCallable(&fn.toObject());
    if (!found) {
        core->reportPendingException(cx);
        log("dispatchScriptEvent: cc.eventManager.dispatchCustomEvent is not defined (event \"%s\")",
            eventName.c_str());
        return false;
    }

    JS::RootedValueArray<2> args(cx);
    JS::RootedString name(cx, scriptEventNewString(cx, eventName));
    if (!name) {
        core->reportPendingException(cx);
        return false;
    }
    args[0].setString(name);
    switch (payload.kind) {
        case ScriptEventPayload::Kind::String: {
            JS::RootedString text(cx, scriptEventNewString(cx, payload.text));
            if (!text) {
                core->reportPendingException(cx);
                return false;
            }
            args[1].setString(text);
            break;
        }
        case ScriptEventPayload::Kind::Integer:
            args[1].setInt32(payload.number);
            break;
        case ScriptEventPayload::Kind::Json: {
            JS::RootedString text(cx, scriptEventNewString(cx, payload.text));
            if (!text || !JS_ParseJSON(cx, text, args[1])) {
                core->reportPendingException(cx);
                log("dispatchScriptEvent: the payload of event \"%s\" is not JSON", eventName.c_str());
                return false;
            }
            break;
        }
    }

    JS::RootedValue self(cx, JS::ObjectValue(*manager));
    return core->callScriptFunction(cx, self, fn, args);
}

}  // namespace mosaic
