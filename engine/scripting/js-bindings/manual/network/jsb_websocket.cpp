/*
 * Gives scripts a WebSocket class over the native socket. The constructor makes the script object,
 * a socket and a delegate, stores the delegate in the object's slot 0 and starts the connection
 * last. Socket events go to the delegate, which builds a plain event object and calls the script
 * object's onopen, onmessage, onerror or onclose; script calls take the way back through the slot.
 * The delegate roots the script object and owns the socket, so all three stay until the close
 * event or the end of the script host, after which calls on the object raise an error.
 */
#include "engine/scripting/js-bindings/manual/network/jsb_websocket.h"

#include <js/Array.h>
#include <js/ArrayBuffer.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/experimental/TypedData.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/foundation/Log.h"
#include "engine/network/WebSocket.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"

namespace mosaic {

namespace {

using network::WebSocket;

class JSB_WebSocketDelegate;

// The delegates not yet released, kept up by their constructor and destructor, so the cleanup hook
// can find sockets that are still open.
std::unordered_set<JSB_WebSocketDelegate*>& wsLiveDelegates() {
    static std::unordered_set<JSB_WebSocketDelegate*> delegates;
    return delegates;
}

// Slot 0 holds the JSB_WebSocketDelegate. There is no finalizer: the delegate roots the object, so
// it cannot be collected before release has cleared the slot and freed the native side.
const JSClass kWebSocketClass = {
    "WebSocket", JSCLASS_HAS_RESERVED_SLOTS(2), nullptr, nullptr, nullptr, nullptr};

// Turns the socket's events into calls of the script object's functions.
// Made per socket; deletes itself and the socket at the close event.
class JSB_WebSocketDelegate : public WebSocket::Delegate {
public:
    JSB_WebSocketDelegate(JSContext* cx, JS::HandleObject object) : _object(cx, object) {
        wsLiveDelegates().insert(this);
    }
    ~JSB_WebSocketDelegate() override { wsLiveDelegates().erase(this); }

    // Set by the constructor right after the delegate is made, and owned by the delegate until
    // release.
    WebSocket* socket = nullptr;
    // Whether the open event reached the script: its socket's thread may be
    // connected a while before.
    bool opened = false;

    void onOpen(WebSocket*) override {
        // Set before the script's function runs, so readyState already reads as open inside
        // onopen.
        opened = true;
        deliver("open", "onopen", JS::UndefinedHandleValue, false);
    }
    // The script gets an event with just its type; the kind of error is not passed on.
    void onError(WebSocket*, const WebSocket::ErrorKind&) override { deliver("error", "onerror", JS::UndefinedHandleValue, false); }
    // Hands a binary message to the script as a new ArrayBuffer and a text message as a string, in
    // the event's `data`. An empty binary message arrives as an ArrayBuffer of length 0. When the
    // buffer cannot be allocated, the message is not delivered.
    void onMessage(WebSocket* ws, const WebSocket::Message& message) override {
        JSContext* cx = ScriptingCore::getInstance()->getGlobalContext();
        JS::RootedObject global(cx, ScriptingCore::getInstance()->getGlobalObject());
        JSAutoRealm realm(cx, global);
        JS::RootedValue data(cx);
        if (message.isBinary) {
            JS::RootedObject buffer(cx, JS::NewArrayBuffer(cx, static_cast<size_t>(message.len)));
            if (!buffer) return;
            bool shared = false;
            // The data pointer is good only while no collection can run. The guard ends with this
            // branch, before deliver allocates the event.
            JS::AutoCheckCannotGC nogc;
            uint8_t* bytes = JS::GetArrayBufferData(buffer, &shared, nogc);
            if (bytes && message.len > 0) std::memcpy(bytes, message.bytes, static_cast<size_t>(message.len));
            data.setObject(*buffer);
        } else {
            JSString* text =
                jsb_utf8_to_string(cx, message.bytes, static_cast<size_t>(message.len));
            if (!text) {
                // Not a text: the connection ends, nothing is delivered.
                JS_ClearPendingException(cx);
                ws->close();
                return;
            }
            data.setString(text);
        }
        deliver("message", "onmessage", data, true);
    }
    void onClose(WebSocket* ws) override {
        // The script is told first, while the slot and the socket still stand, so onclose can
        // still use the object. Once release has run the delegate no longer exists, and nothing
        // may follow it here.
        deliver("close", "onclose", JS::UndefinedHandleValue, false, ws->getCloseCode());
        release();
    }

    // The host is going away: the socket stops without further events.
    void release() {
        // Clearing the slot makes later script calls fail in wsDelegate instead of reaching a
        // deleted delegate.
        if (_object) JS::SetReservedSlot(_object, 0, JS::UndefinedValue());
        // Copied to a local because the member is gone once `delete this` has run. The delegate's
        // destructor also takes it out of wsLiveDelegates and drops the root, so the script object
        // may then be collected.
        WebSocket* ws = socket;
        socket = nullptr;
        delete this;
        delete ws;
    }

private:
    // `code`: a close event's code (0: not a close).
    void deliver(const char* type, const char* function, JS::HandleValue data, bool hasData,
                 int code = 0) {
        ScriptingCore* core = ScriptingCore::getInstance();
        JSContext* cx = core->getGlobalContext();
        // Without a context or a script object there is nobody to tell, and the event is dropped.
        if (!cx || !_object) return;
        JS::RootedObject global(cx, core->getGlobalObject());
        JSAutoRealm realm(cx, global);
        JS::RootedObject event(cx, JS_NewPlainObject(cx));
        if (!event) return;
        JS::RootedValue typeValue(cx, JS::StringValue(JS_NewStringCopyZ(cx, type)));
        JS_SetProperty(cx, event, "type", typeValue);
        // Only message events get a `data` property, and only a close with a code other than 0
        // gets `code`. A close with code 1000 gives {type: "close", code: 1000}.
        if (hasData) JS_SetProperty(cx, event, "data", data);
        if (code != 0) {
            JS::RootedValue codeValue(cx, JS::Int32Value(code));
            JS_SetProperty(cx, event, "code", codeValue);
        }
        JS::RootedValue owner(cx, JS::ObjectValue(*_object));
        JS::RootedValue arg(cx, JS::ObjectValue(*event));
        // The function is named, not stored, so a script may set or change onmessage and the
        // others at any time after construction.
        core->executeFunctionWithOwner(owner, function, JS::HandleValueArray(arg));
    }

    // Keeps the script object alive even when the script has dropped it, so its functions go on
    // hearing events until release.
    JS::PersistentRootedObject _object;
};

// Gives the delegate behind `this`, or null with an exception already set, so callers just return
// false. The class is compared before slot 0 is read, since another class may keep something else
// there.
JSB_WebSocketDelegate* wsDelegate(JSContext* cx, const JS::CallArgs& args) {
    if (args.thisv().isObject()) {
        JSObject* self = &args.thisv().toObject();
        if (JS::GetClass(self) == &kWebSocketClass) {
            auto* delegate = JS::GetMaybePtrFromReservedSlot<JSB_WebSocketDelegate>(self, 0);
            if (delegate && delegate->socket) return delegate;
        }
    }
    log("jsb: ERROR: File %s: Line: %d, Function: %s", __FILE__, __LINE__, "WebSocket");
    JS_ReportErrorUTF8(cx, "Invalid Native Object");
    return nullptr;
}

bool wsConstructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1 && argc != 2) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", argc, 1);
        return false;
    }
    // All arguments are read before any native object is made, so the error returns up to there
    // have nothing to free.
    std::string url;
    if (!(args[0].isString() || args[0].isNumber()) || !jsval_to_std_string(cx, args[0], &url)) {
        JS_ReportErrorUTF8(cx, "Error processing arguments");
        return false;
    }
    std::vector<std::string> protocols;
    bool haveProtocols = false;
    if (argc == 2) {
        // Any second argument counts: an empty array passes init a pointer to an empty list, while
        // leaving the argument out passes null.
        haveProtocols = true;
        if (args[1].isString()) {
            std::string one;
            if (!jsval_to_std_string(cx, args[1], &one)) {
                JS_ReportErrorUTF8(cx, "Error processing arguments");
                return false;
            }
            // A single string is a list of one: "chat" and ["chat"] give the same protocols.
            protocols.push_back(one);
        } else if (args[1].isObject()) {
            JS::RootedObject list(cx, &args[1].toObject());
            bool isArray = false;
            if (!JS::IsArrayObject(cx, list, &isArray) || !isArray) {
                JS_ReportErrorUTF8(cx, "Object must be an array");
                return false;
            }
            uint32_t length = 0;
            if (!JS::GetArrayLength(cx, list, &length)) return false;
            for (uint32_t i = 0; i < length; ++i) {
                JS::RootedValue element(cx);
                std::string name;
                // One element that is neither a string nor a number refuses the whole
                // construction; none is skipped.
                if (!JS_GetElement(cx, list, i, &element) ||
                    !(element.isString() || element.isNumber()) || !jsval_to_std_string(cx, element, &name)) {
                    JS_ReportErrorUTF8(cx, "Error processing arguments");
                    return false;
                }
                protocols.push_back(name);
            }
        }
    }
    JS::RootedObject object(cx, JS_NewObjectForConstructor(cx, &kWebSocketClass, args));
    if (!object) return false;
    auto* socket = new (std::nothrow) WebSocket();
    auto* delegate = socket ? new (std::nothrow) JSB_WebSocketDelegate(cx, object) : nullptr;
    // Reached when either allocation failed. If it was the delegate's, the socket exists and is
    // freed here; if it was the socket's, deleting null does nothing.
    if (!delegate) {
        delete socket;
        JS_ReportOutOfMemory(cx);
        return false;
    }
    delegate->socket = socket;
    JS::SetReservedSlot(object, 0, JS::PrivateValue(delegate));
    // `URL` keeps the value just as the script gave it, so a number stays a number there, while
    // the socket receives its text.
    JS::RootedValue urlValue(cx, args[0]);
    JS::RootedValue empty(cx, JS::StringValue(JS_GetEmptyString(cx)));
    const unsigned attrs = JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT;
    JS_DefineProperty(cx, object, "URL", urlValue, attrs);
    JS_DefineProperty(cx, object, "protocol", empty, attrs);
    // Comes last: from here on events may arrive, and the delegate, its socket pointer and the
    // slot have to be in place for them.
    socket->init(*delegate, url, haveProtocols ? &protocols : nullptr);
    args.rval().setObject(*object);
    return true;
}

bool wsSend(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_WebSocketDelegate* delegate = wsDelegate(cx, args);
    if (!delegate) return false;
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", argc, 1);
        return false;
    }
    args.rval().setUndefined();
    // The type of the argument picks the kind of message: a string goes out as text, an
    // ArrayBuffer or a view on one as binary. Numbers, null and undefined are refused below, not
    // converted.
    if (args[0].isString()) {
        std::string text;
        if (!jsval_to_std_string(cx, args[0], &text)) return false;
        delegate->socket->send(text);
        return true;
    }
    if (!args[0].isObject()) {
        JS_ReportErrorUTF8(cx, "data type to be sent is unsupported.");
        return false;
    }
    JS::RootedObject data(cx, &args[0].toObject());
    // The bytes are copied while the guard forbids a collection, so the call of send after the
    // block does not depend on memory the collector could move or free.
    std::vector<unsigned char> bytes;
    {
        bool shared = false;
        JS::AutoCheckCannotGC nogc;
        if (JS::IsArrayBufferObject(data)) {
            const uint8_t* p = JS::GetArrayBufferData(data, &shared, nogc);
            bytes.assign(p, p + JS::GetArrayBufferByteLength(data));
        } else if (JS_IsArrayBufferViewObject(data)) {
            const auto* p = static_cast<const uint8_t*>(JS_GetArrayBufferViewData(data, &shared, nogc));
            // A view sends its own range only: a Uint8Array of 4 bytes at offset 2 of a 16-byte
            // buffer sends those 4.
            bytes.assign(p, p + JS_GetArrayBufferViewByteLength(data));
        }
    }
    delegate->socket->send(bytes.data(), static_cast<unsigned>(bytes.size()));
    return true;
}

bool wsClose(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_WebSocketDelegate* delegate = wsDelegate(cx, args);
    if (!delegate) return false;
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", argc, 0);
        return false;
    }
    // Asks the socket to close and frees nothing here; the delegate and the socket are released by
    // onClose.
    delegate->socket->close();
    args.rval().setUndefined();
    return true;
}

bool wsReadyState(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_WebSocketDelegate* delegate = wsDelegate(cx, args);
    if (!delegate) return false;
    // Open from its open event on, as the script is told: a socket that
    // connected before the event came is still connecting to the script.
    WebSocket::ReadyState state = delegate->socket->getReadyState();
    // Only OPEN is held back; the closing and closed states pass through even if the open event
    // never came.
    if (state == WebSocket::ReadyState::OPEN && !delegate->opened)
        state = WebSocket::ReadyState::CONNECTING;
    // The enum's value goes to the script as a plain number, so it has to agree with the
    // CONNECTING to CLOSED constants, 0 to 3, set in js_register_WebSocket.
    args.rval().setInt32(static_cast<int32_t>(state));
    return true;
}

constexpr unsigned kWsAttrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
// A getter without a setter: scripts can read readyState but not assign it.
const JSPropertySpec kWsProperties[] = {JS_PSG("readyState", wsReadyState, kWsAttrs), JS_PS_END};
const JSFunctionSpec kWsFunctions[] = {JS_FN("send", wsSend, 1, kWsAttrs), JS_FN("close", wsClose, 0, kWsAttrs),
                                       JS_FS_END};

}  // namespace

void js_register_WebSocket(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject proto(cx, jsb_init_guarded_class(cx, global, nullptr, &kWebSocketClass,
                                                      jsb_guarded_constructor<wsConstructor>, 0, kWsProperties,
                                                      kWsFunctions, nullptr, "WebSocket"));
    if (!proto) return;
    JS::RootedValue ctorValue(cx);
    // The constants belong on the constructor, while the call above gave the prototype, so the
    // constructor is read back from the global. Scripts reach them as WebSocket.OPEN; they are not
    // defined on the single sockets.
    if (!JS_GetProperty(cx, global, "WebSocket", &ctorValue) || !ctorValue.isObject()) return;
    JS::RootedObject ctor(cx, &ctorValue.toObject());
    const unsigned attrs = JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT;
    JS_DefineProperty(cx, ctor, "CONNECTING", 0, attrs);
    JS_DefineProperty(cx, ctor, "OPEN", 1, attrs);
    JS_DefineProperty(cx, ctor, "CLOSING", 2, attrs);
    JS_DefineProperty(cx, ctor, "CLOSED", 3, attrs);
    // Once per host: the hook clears the flag when it runs, so the next host
    // (a restart, or a new one after the last was deleted) hooks again.
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    // Sockets still open when the host goes end without events.
    ScriptingCore::getInstance()->addCleanupHook([] {
        hooked = false;
        // Works on a copy because release deletes the delegate, whose destructor erases it from
        // the set; going over the set itself would leave the loop with an invalid iterator.
        std::vector<JSB_WebSocketDelegate*> live(wsLiveDelegates().begin(), wsLiveDelegates().end());
        for (JSB_WebSocketDelegate* d : live) d->release();
    });
}

}  // namespace mosaic
