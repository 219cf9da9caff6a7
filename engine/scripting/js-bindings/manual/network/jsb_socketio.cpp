/*
 * Gives scripts the class SocketIO: its static connect makes a script object tied to a native
 * client, and the other functions work on that client. A delegate per connection sits between the
 * two; events from the client look up a script function by the event's name and call it in the
 * host's global realm. The link runs both ways while a connection lasts: the object holds the
 * client in a reserved slot, and the delegate roots the object and holds a reference on the
 * client. Ending the link clears both sides at once, on disconnect, on the client's close or when
 * the script host ends, and later calls on the object raise an error.
 */
#include "engine/scripting/js-bindings/manual/network/jsb_socketio.h"

#include <js/Array.h>
#include <js/ArrayBuffer.h>
#include <js/JSON.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/foundation/Log.h"
#include "engine/network/SocketIO.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"

namespace mosaic {

namespace {

using network::SIOClient;
using network::SocketIO;

// Holds the function last given to `on`, whatever its event; each call of `on` overwrites it.
constexpr unsigned kCallbackSlot = 0;
// Holds the SIOClient as a private pointer while the object is bound, and undefined before and
// after, which sioClient takes as having no connection.
constexpr unsigned kNativeSlot = 1;

// The two slots are the ones numbered above, so a third index needs a larger count here. The class
// has no finalizer: the reference on the client is given back by the delegate's unbind, not by the
// garbage collector.
const JSClass kSocketIOClass = {
    "SocketIO", JSCLASS_HAS_RESERVED_SLOTS(2), nullptr, nullptr, nullptr, nullptr};
// The prototype connect gives to its objects, rooted since native code alone holds this pointer.
// The cleanup hook deletes it, so it is null between two hosts.
JS::PersistentRootedObject* g_socketIOProto = nullptr;

// A placeholder of a binary event: {"_placeholder": true, "num": n}.
bool placeholderIndex(JSContext* cx, JS::HandleObject object, size_t count, size_t* index) {
    // An attachment is taken only when the flag is a true boolean and the number is an integer
    // from 0 to count - 1. With two attachments, num 1 gives index 1, while num 2, num -1 and num
    // 0.5 give false, and the caller then treats the object as ordinary data.
    bool found = false;
    if (!JS_HasOwnProperty(cx, object, "_placeholder", &found) || !found) return false;
    JS::RootedValue flag(cx);
    JS::RootedValue num(cx);
    if (!JS_GetProperty(cx, object, "_placeholder", &flag) || !flag.isTrue()) return false;
    if (!JS_GetProperty(cx, object, "num", &num) || !num.isInt32()) return false;
    // The sign is tested before the cast: as a size_t a negative number would turn into a huge
    // one.
    if (num.toInt32() < 0 || static_cast<size_t>(num.toInt32()) >= count) return false;
    *index = static_cast<size_t>(num.toInt32());
    return true;
}

// Puts the attachments (as ArrayBuffers) in place of their placeholders,
// walking the parsed arguments without recursion: a deep tree from a peer
// cannot overflow the stack.
bool fillPlaceholders(JSContext* cx, JS::HandleObject root, JS::HandleValueVector buffers) {
    // Objects still to be looked through. The vector is rooted, so its entries survive a
    // collection set off by the property calls below. Parsed JSON has no cycles, so each object
    // enters once and the loop ends.
    JS::RootedValueVector pending(cx);
    if (!pending.append(JS::ObjectValue(*root))) return false;
    JS::RootedObject object(cx);
    JS::RootedObject child(cx);
    JS::RootedValue value(cx);
    JS::RootedId id(cx);
    while (!pending.empty()) {
        // Taken out of the vector into a rooted variable before the pop, since the entry no longer
        // protects the object afterwards.
        object = &pending.back().toObject();
        pending.popBack();
        JS::Rooted<JS::IdVector> ids(cx, JS::IdVector(cx));
        if (!JS_Enumerate(cx, object, &ids)) return false;
        for (size_t i = 0; i < ids.length(); ++i) {
            id = ids[i];
            // The same loop serves arrays and plain objects, because an array's elements are
            // enumerated as property ids too. Strings, numbers, booleans and null cannot contain a
            // placeholder and are passed over.
            if (!JS_GetPropertyById(cx, object, id, &value)) return false;
            if (!value.isObject()) continue;
            child = &value.toObject();
            size_t index = 0;
            if (placeholderIndex(cx, child, buffers.length(), &index)) {
                // The buffer replaces the whole placeholder object in its parent and is not put on
                // the pending list, so its contents are not walked. Two placeholders with the same
                // number share one ArrayBuffer.
                value = buffers[index];
                if (!JS_SetPropertyById(cx, object, id, value)) return false;
            } else if (!pending.append(value)) {
                return false;
            }
        }
    }
    return true;
}

class JSB_SocketIODelegate;
// Process-long registries: a client may call its delegate until the client
// itself goes, which can be after the host's end.
std::unordered_set<JSB_SocketIODelegate*>& sioLiveDelegates() {
    // Allocated and not deleted, so the set has no destructor at process exit, and a delegate
    // destroyed late can still erase itself from it.
    static auto* delegates = new std::unordered_set<JSB_SocketIODelegate*>();
    return *delegates;
}

// Holds one client object's callbacks. Lives as long as its client (the
// client calls it until it is gone); it keeps the script object rooted only
// while the client is bound to it.
class JSB_SocketIODelegate : public SocketIO::SIODelegate {
public:
    JSB_SocketIODelegate() { sioLiveDelegates().insert(this); }
    ~JSB_SocketIODelegate() override { sioLiveDelegates().erase(this); }

    // Ties the script object, this delegate and the client together; unbind undoes each of these
    // steps. Until this runs `_object` is null, so an event that arrives earlier is dropped.
    void bind(JSContext* cx, JS::HandleObject object, SIOClient* client) {
        _object = std::make_unique<JS::PersistentRootedObject>(cx, object);
        _client = client;
        _client->retain();  // the script object's own reference
        JS::SetReservedSlot(object, kNativeSlot, JS::PrivateValue(client));
    }
    // The script object stops reaching the client.
    void unbind() {
        // The slot is cleared while the root still gives access to the object, so this comes
        // before the reset below.
        if (_object) JS::SetReservedSlot(*_object, kNativeSlot, JS::UndefinedValue());
        _events.clear();
        _object.reset();
        if (_client) {
            // The member is cleared first and the release comes last, so nothing of the delegate
            // is touched after a release that may end the client, and a nested call cannot release
            // twice.
            SIOClient* client = _client;
            _client = nullptr;
            client->release();
        }
    }

    // Connect and close carry no data, so their functions get null as the argument.
    void onConnect(SIOClient* client) override { fireEventToScript(client, "connect", ""); }
    void onMessage(SIOClient* client, const std::string& data) override { fireEventToScript(client, "message", data); }
    void onClose(SIOClient* client) override {
        // The function for "disconnect" runs while the object is still bound; unbind then drops
        // the functions, so the other order would lose this event.
        fireEventToScript(client, "disconnect", "");
        unbind();
    }
    void onError(SIOClient* client, const std::string& data) override { fireEventToScript(client, "error", data); }
    // Calls the one function registered under `name` with a single argument: the data as a string,
    // or null when it is empty. Without a binding or a function of that name the event is dropped.
    // The client goes unnamed because the delegate serves a single one.
    void fireEventToScript(SIOClient*, const std::string& name, const std::string& data) override {
        if (!_object) return;
        auto found = _events.find(name);
        if (found == _events.end()) return;
        // This shared reference also keeps the wrapper alive when the callback disconnects, as
        // unbind clears `_events` during the call.
        std::shared_ptr<JSFunctionWrapper> wrapper = found->second;  // the callback may replace itself
        JSContext* cx = ScriptingCore::getInstance()->getGlobalContext();
        JS::RootedObject global(cx, ScriptingCore::getInstance()->getGlobalObject());
        // Events come from native code with no script calling, so the realm of the host's global
        // has to be entered before values are made.
        JSAutoRealm realm(cx, global);
        JS::RootedValue arg(cx, JS::NullValue());
        if (!data.empty()) arg = std_string_to_jsval(cx, data);
        JS::RootedValue rval(cx);
        JS::Value argv[] = {arg};
        wrapper->invoke(1, argv, &rval);
    }
    // A named event reaches its function with its data as text; a binary
    // event with each argument as a value, its attachments as ArrayBuffers
    // where the server put the binary data. What the function returns (a
    // string or a number) answers an event that asks for an answer.
    bool onEvent(SIOClient* client, const SocketIO::Event& event,
                 std::vector<std::string>* ackArgs) override {
        // Returning false means no function received the event: the object is unbound, the name
        // has no function, or the arguments could not be built. True means the function was
        // called, even if the call failed.
        if (!_object) return false;
        auto found = _events.find(event.name);
        if (found == _events.end()) return false;
        std::shared_ptr<JSFunctionWrapper> wrapper =
            found->second;  // the callback may replace itself
        JSContext* cx = ScriptingCore::getInstance()->getGlobalContext();
        JS::RootedObject global(cx, ScriptingCore::getInstance()->getGlobalObject());
        JSAutoRealm realm(cx, global);
        JS::RootedValueVector argv(cx);
        if (!event.binary) {
            if (!argv.append(event.data.empty() ? JS::NullValue()
                                                : std_string_to_jsval(cx, event.data)))
                return false;
        } else if (!binaryArguments(cx, client, event, &argv)) {
            return false;
        }
        JS::RootedValue rval(cx);
        // A call that failed leaves `ackArgs` as it was, so no answer is added.
        if (!wrapper->invoke(static_cast<unsigned>(argv.length()), argv.begin(), &rval))
            return true;
        std::string answer;
        // `ackArgs` may be null, in which case the returned value is dropped. A number is turned
        // into text; undefined, booleans and objects add nothing.
        if (ackArgs && (rval.isString() || rval.isNumber()) &&
            jsval_to_std_string(cx, rval, &answer)) {
            ackArgs->push_back(answer);
        }
        return true;
    }

    // Keeps one function per name: a second `on` for the same name replaces the first.
    void addEvent(const std::string& name, std::shared_ptr<JSFunctionWrapper> callback) {
        _events[name] = std::move(callback);
    }

private:
    // The event's arguments parsed, with the attachments in place; an event
    // whose text is no JSON is refused with a line and an "error".
    bool binaryArguments(JSContext* cx, SIOClient* client, const SocketIO::Event& event,
                         JS::MutableHandleValueVector argv) {
        // Filled in the order of the attachments, so a placeholder's num is directly an index into
        // it.
        JS::RootedValueVector buffers(cx);
        for (const std::string& bytes : event.attachments) {
            JS::RootedObject buffer(cx, JS::NewArrayBuffer(cx, bytes.size()));
            if (!buffer || !buffers.append(JS::ObjectValue(*buffer))) {
                JS_ClearPendingException(cx);
                return refuse(client, event, "its attachments do not fit in memory");
            }
            bool shared = false;
            // The data pointer holds only as long as no collection runs. The guard ends with each
            // pass of the loop, before the next buffer is allocated.
            JS::AutoCheckCannotGC nogc;
            uint8_t* data = JS::GetArrayBufferData(buffer, &shared, nogc);
            if (data && !bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
        }
        // The data is a list of arguments without its brackets. For example
        // `"pic",{"_placeholder":true,"num":0}` becomes an array of two, and the function is
        // called with "pic" and the first attachment's ArrayBuffer. Empty data becomes `[]`, a
        // call without arguments.
        const std::string json = "[" + event.data + "]";
        JS::RootedValue parsed(cx);
        JS::RootedString text(cx, jsb_utf8_to_string(cx, json.data(), json.size()));
        bool isArray = false;
        if (!text || !JS_ParseJSON(cx, text, &parsed) || !parsed.isObject() ||
            !JS::IsArrayObject(cx, parsed, &isArray) || !isArray) {
            // The parser's exception is cleared, since the failure is told through the "error"
            // event and there is no script call to throw it into.
            JS_ClearPendingException(cx);
            return refuse(client, event, "its arguments are no JSON");
        }
        JS::RootedObject array(cx, &parsed.toObject());
        if (!fillPlaceholders(cx, array, buffers)) {
            JS_ClearPendingException(cx);
            return refuse(client, event, "its arguments could not be read");
        }
        uint32_t length = 0;
        if (!JS::GetArrayLength(cx, array, &length)) return false;
        JS::RootedValue element(cx);
        // Runs after the placeholders are filled, so an attachment that is itself an argument is
        // passed as an ArrayBuffer and not as its placeholder.
        for (uint32_t i = 0; i < length; ++i) {
            if (!JS_GetElement(cx, array, i, &element) || !argv.append(element)) return false;
        }
        return true;
    }

    // Writes the reason to the log, passes it to the script's "error" function and returns false
    // for the caller to hand on. A refused event named "message" is logged only.
    bool refuse(SIOClient* client, const SocketIO::Event& event, const char* why) {
        const std::string text = "binary event \"" + event.name + "\" refused: " + why;
        log("socket.io: %s", text.c_str());
        if (event.name != "message") fireEventToScript(client, "error", text);
        return false;
    }

    // Null before bind and after unbind; the event methods test it to see whether a script object
    // is still there.
    std::unique_ptr<JS::PersistentRootedObject> _object;
    SIOClient* _client = nullptr;
    std::unordered_map<std::string, std::shared_ptr<JSFunctionWrapper>> _events;
};

// Leads from the client in an object's slot to its delegate, for the script functions that need
// the delegate. Only clients that sioClient returned, and so are bound, are looked up.
std::unordered_map<SIOClient*, JSB_SocketIODelegate*>& sioDelegates() {
    static auto* delegates = new std::unordered_map<SIOClient*, JSB_SocketIODelegate*>();
    return *delegates;
}

// Gives the client behind `this`, or null with an exception already set, so callers just return
// false. The class is compared before the slot is read, because the slots of another class mean
// something else.
SIOClient* sioClient(JSContext* cx, const JS::CallArgs& args, const char* function) {
    if (args.thisv().isObject()) {
        JSObject* self = &args.thisv().toObject();
        if (JS::GetClass(self) == &kSocketIOClass) {
            if (auto* client = JS::GetMaybePtrFromReservedSlot<SIOClient>(self, kNativeSlot)) return client;
        }
    }
    log("SocketIO.%s: the object has no connection (it was disconnected, or its connection ended)",
        function);
    JS_ReportErrorUTF8(cx, "Invalid Native Object");
    return nullptr;
}

// What a script gave where a string or a number goes, as its developer
// would name it.
const char* sioValueKind(JSContext* cx, JS::HandleValue v) {
    if (v.isUndefined()) return "undefined";
    if (v.isNull()) return "null";
    if (v.isBoolean()) return "a boolean";
    if (v.isSymbol()) return "a symbol";
    if (v.isBigInt()) return "a BigInt";
    if (!v.isObject()) return "a value of another kind";
    JS::RootedObject object(cx, &v.toObject());
    if (JS_ObjectIsFunction(object)) return "a function";
    if (JS::IsArrayBufferObject(object)) return "an ArrayBuffer";
    if (JS_IsArrayBufferViewObject(object)) return "a typed array";
    bool isArray = false;
    // The test itself can fail with an exception; that is cleared below and the value is named "an
    // object", so the caller's own message is the one reported.
    if (JS::IsArrayObject(cx, object, &isArray) && isArray) return "an array";
    JS_ClearPendingException(cx);
    return "an object";
}

// The wire carries text: an argument that is neither a string nor a number
// is refused by name; where it is what is sent, with what to send instead.
bool sioStringArgument(JSContext* cx, const char* function, const char* what, JS::HandleValue v,
                       std::string* out, bool sent = false) {
    // Numbers are taken as their text. For the script's `emit("move", {})` the error reads
    // "SocketIO.emit: the event's data must be a string or a number, not an object", followed by
    // the hint about JSON.stringify. Null and undefined get no hint, as they are no objects.
    if ((v.isString() || v.isNumber()) && jsval_to_std_string(cx, v, out)) return true;
    // A conversion that threw has set its own exception, which is kept instead of being replaced
    // by the message below.
    if (JS_IsExceptionPending(cx)) return false;
    JS_ReportErrorUTF8(
        cx, "SocketIO.%s: %s must be a string or a number, not %s%s", function, what,
        sioValueKind(cx, v),
        sent && v.isObject() ? " (send an object as its JSON text: JSON.stringify)" : "");
    return false;
}

// Clients come from SocketIO.connect only.
bool sioConstructor(JSContext* cx, unsigned, JS::Value*) { return jsb_refuse_construction(cx, "SocketIO"); }

// Makes the delegate first because the client needs it at connect, then the script object, then
// binds the two. A second argument is accepted but not read.
bool sioConnect(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1 && argc != 2) {
        JS_ReportErrorUTF8(cx, "JSB SocketIO.connect: Wrong number of arguments");
        return false;
    }
    std::string uri;
    if (!sioStringArgument(cx, "connect", "the address", args[0], &uri)) return false;
    auto* delegate = new (std::nothrow) JSB_SocketIODelegate();
    if (!delegate) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    SIOClient* client = SocketIO::getInstance()->connect(uri, *delegate);
    // A connection that could not be started gives null to the script, not an exception.
    if (!client) {
        args.rval().setNull();
        return true;
    }
    JS::RootedObject proto(cx, g_socketIOProto ? g_socketIOProto->get() : nullptr);
    JS::RootedObject object(cx, JS_NewObjectWithGivenProto(cx, &kSocketIOClass, proto));
    if (!object) return false;
    delegate->bind(cx, object, client);
    // Assigns rather than inserts, so an entry left by an earlier client at the same address is
    // replaced.
    sioDelegates()[client] = delegate;
    args.rval().setObject(*object);
    return true;
}

// Leaves all connections as they are; a client ends through its own disconnect.
bool sioClose(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "JSB SocketIO.close: Wrong number of arguments");
        return false;
    }
    args.rval().setUndefined();
    return true;
}

bool sioSend(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The client is looked up before the arguments are counted, so an object without a connection
    // reports that first, whatever it was called with.
    SIOClient* client = sioClient(cx, args, "send");
    if (!client) return false;
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "Wrong number of arguments");
        return false;
    }
    std::string text;
    if (!sioStringArgument(cx, "send", "the message", args[0], &text, true)) return false;
    client->send(text);
    args.rval().setUndefined();
    return true;
}

bool sioEmit(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SIOClient* client = sioClient(cx, args, "emit");
    if (!client) return false;
    if (argc == 3 && args[2].isObject() && JS_ObjectIsFunction(&args[2].toObject())) {
        // The server's answer to an emit has no road back to the script.
        JS_ReportErrorUTF8(cx,
                           "SocketIO.emit: takes an event's name and one string or number; an "
                           "acknowledgement function is not taken");
        return false;
    }
    if (argc != 2) {
        JS_ReportErrorUTF8(cx, "JSB SocketIO.emit: Wrong number of arguments");
        return false;
    }
    std::string name, data;
    if (!sioStringArgument(cx, "emit", "the event's name", args[0], &name) ||
        !sioStringArgument(cx, "emit", "the event's data", args[1], &data, true))
        return false;
    client->emit(name, data);
    args.rval().setUndefined();
    return true;
}

bool sioDisconnect(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SIOClient* client = sioClient(cx, args, "disconnect");
    if (!client) return false;
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "JSB SocketIO.disconnect: Wrong number of arguments");
        return false;
    }
    // Disconnecting may reach onClose, whose unbind gives back the script object's reference. This
    // extra one keeps the client, and with it the delegate, alive until the lookup and unbind
    // below are done.
    client->retain();
    client->disconnect();
    auto found = sioDelegates().find(client);
    if (found != sioDelegates().end()) found->second->unbind();
    client->release();
    args.rval().setUndefined();
    return true;
}

bool sioOn(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SIOClient* client = sioClient(cx, args, "on");
    if (!client) return false;
    if (argc != 2) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", argc, 2);
        return false;
    }
    std::string name;
    if (!sioStringArgument(cx, "on", "the event's name", args[0], &name)) return false;
    JS::RootedObject self(cx, &args.thisv().toObject());
    JS::RootedValue owner(cx, JS::ObjectValue(*self));
    auto wrapper = std::make_shared<JSFunctionWrapper>(cx, self, args[1], owner);
    auto found = sioDelegates().find(client);
    if (found != sioDelegates().end()) found->second->addEvent(name, wrapper);
    // The object is the result, so calls can be chained: client.on("a", f).on("b", g).
    JS::SetReservedSlot(self, kCallbackSlot, args[1]);
    args.rval().setObject(*self);
    return true;
}

bool sioGetTag(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SIOClient* client = sioClient(cx, args, "tag");
    if (!client) return false;
    args.rval().set(std_string_to_jsval(cx, client->getTag()));
    return true;
}

bool sioSetTag(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SIOClient* client = sioClient(cx, args, "tag");
    if (!client) return false;
    // A call of the setter without an argument is treated as setting undefined.
    JS::RootedValue v(cx, argc > 0 ? args[0] : JS::UndefinedValue());
    std::string tag;
    if (!jsval_to_std_string(cx, v, &tag)) {
        // A value that cannot be turned into text sets an empty tag, and the assignment in the
        // script does not throw.
        JS_ClearPendingException(cx);
        tag.clear();
    }
    client->setTag(tag.c_str());
    args.rval().setUndefined();
    return true;
}

// JSPROP_PERMANENT keeps scripts from deleting or redefining the members; they show up in
// enumeration.
constexpr unsigned kSioAttrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
const JSPropertySpec kSioProperties[] = {JS_PSGS("tag", sioGetTag, sioSetTag, kSioAttrs), JS_PS_END};
const JSFunctionSpec kSioFunctions[] = {JS_FN("send", sioSend, 1, kSioAttrs), JS_FN("emit", sioEmit, 2, kSioAttrs),
                                        JS_FN("disconnect", sioDisconnect, 0, kSioAttrs),
                                        JS_FN("on", sioOn, 2, kSioAttrs), JS_FS_END};
// These sit on the constructor, as SocketIO.connect, while the two tables above belong to the
// prototype that clients share.
const JSFunctionSpec kSioStatics[] = {JS_FN("connect", sioConnect, 1, kSioAttrs),
                                      JS_FN("close", sioClose, 0, kSioAttrs), JS_FS_END};

}  // namespace

void js_register_SocketIO(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject proto(cx, jsb_init_guarded_class(cx, global, nullptr, &kSocketIOClass,
                                                      jsb_guarded_constructor<sioConstructor>, 0, kSioProperties,
                                                      kSioFunctions, kSioStatics, "SocketIO"));
    if (!proto) return;
    // Registering again replaces the root of the earlier prototype; on the first run this deletes
    // null, which does nothing.
    delete g_socketIOProto;
    g_socketIOProto = new JS::PersistentRootedObject(cx, proto);
    // Once per host: the hook clears the flag when it runs, so the next host
    // (a restart, or a new one after the last was deleted) hooks again.
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    ScriptingCore::getInstance()->addCleanupHook([] {
        hooked = false;
        // Clients live on in the registry; their script objects do not.
        for (JSB_SocketIODelegate* d : sioLiveDelegates()) d->unbind();
        // A persistent root must be gone before its JavaScript runtime is, hence its end in the
        // hook. The null lets the next registration start afresh.
        delete g_socketIOProto;
        g_socketIOProto = nullptr;
    });
}

}  // namespace mosaic
