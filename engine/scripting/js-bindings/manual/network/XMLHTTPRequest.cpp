#include "engine/scripting/js-bindings/manual/network/XMLHTTPRequest.h"

#include <js/ArrayBuffer.h>
#include <js/CallAndConstruct.h>
#include <js/Conversions.h>
#include <js/JSON.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/experimental/TypedData.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_set>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Scheduler.h"
#include "engine/network/HttpClient.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"

namespace mosaic {

namespace {

using Handler = MinXmlHttpRequest::Handler;

std::unordered_set<MinXmlHttpRequest*>& xhrLiveNatives() {
    static std::unordered_set<MinXmlHttpRequest*> natives;
    return natives;
}

void xhrFinalize(JS::GCContext*, JSObject* obj) {
    auto* native = JS::GetMaybePtrFromReservedSlot<MinXmlHttpRequest>(obj, 0);
    if (native) native->release();
}

void xhrTrace(JSTracer* tracer, JSObject* obj) {
    auto* native = JS::GetMaybePtrFromReservedSlot<MinXmlHttpRequest>(obj, 0);
    if (native) native->trace(tracer);
}

const JSClassOps kXhrClassOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, xhrFinalize, nullptr, nullptr,
                                 xhrTrace};
const JSClass kXhrClass = {"XMLHttpRequest", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
                           &kXhrClassOps, nullptr, nullptr, nullptr};

MinXmlHttpRequest* xhrNative(JSContext* cx, const JS::CallArgs& args, const char* kind, const char* name) {
    if (args.thisv().isObject()) {
        JS::RootedObject self(cx, &args.thisv().toObject());
        if (JS::GetClass(self) == &kXhrClass) {
            if (auto* native = JS::GetMaybePtrFromReservedSlot<MinXmlHttpRequest>(self, 0)) return native;
        }
    }
    JS_ReportErrorUTF8(cx, kind, name);
    return nullptr;
}

constexpr const char* kInvalidGetter = "Invalid getter call for property %s";
constexpr const char* kInvalidSetter = "Invalid setter call for property %s";
constexpr const char* kInvalidCall = "Invalid object call for function %s";

// What the account refused (its line said), for the script to catch.
bool xhrRefused(JSContext* cx, const char* function) {
    JS_ReportErrorUTF8(cx, "XMLHttpRequest.%s: %s", function, ContentAccount::kRefusedText);
    return false;
}

std::string xhrLower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool xhrString(JSContext* cx, const char* bytes, size_t length, JS::MutableHandleValue out) {
    JS::RootedString s(cx, jsb_utf8_to_string(cx, bytes, length));
    if (!s) {
        // A text the process has no room for is the engine's own "out of
        // memory", which the script catches; bytes that are no text say so.
        if (JS_IsExceptionPending(cx)) return false;
        JS_ReportErrorUTF8(cx, "Error trying to create JSString from data");
        return false;
    }
    out.setString(s);
    return true;
}

bool xhrString(JSContext* cx, const std::string& text, JS::MutableHandleValue out) {
    return xhrString(cx, text.data(), text.size(), out);
}

template <Handler H>
bool xhrGetHandler(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    static const char* kNames[] = {"onloadstart", "onabort", "onerror", "onload",
                                   "onloadend", "ontimeout", "onreadystatechange"};
    MinXmlHttpRequest* native = xhrNative(cx, args, kInvalidGetter, kNames[static_cast<int>(H)]);
    if (!native) return false;
    JSObject* handler = native->_handlers[static_cast<int>(H)];
    args.rval().set(handler ? JS::ObjectValue(*handler) : JS::NullValue());
    return true;
}

template <Handler H>
bool xhrSetHandler(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    static const char* kNames[] = {"onloadstart", "onabort", "onerror", "onload",
                                   "onloadend", "ontimeout", "onreadystatechange"};
    MinXmlHttpRequest* native = xhrNative(cx, args, kInvalidSetter, kNames[static_cast<int>(H)]);
    if (!native) return false;
    args.rval().setUndefined();
    // Undefined and null keep the handler; a slot holds objects only.
    if (args.length() < 1 || !args[0].isObject()) return true;
    native->_handlers[static_cast<int>(H)] = &args[0].toObject();
    return true;
}

#define XHR_GETTER(fn, name)                                                 \
    bool fn(JSContext* cx, unsigned argc, JS::Value* vp) {                   \
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);                    \
        MinXmlHttpRequest* native = xhrNative(cx, args, kInvalidGetter, name); \
        if (!native) return false;
#define XHR_SETTER(fn, name)                                                 \
    bool fn(JSContext* cx, unsigned argc, JS::Value* vp) {                   \
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);                    \
        MinXmlHttpRequest* native = xhrNative(cx, args, kInvalidSetter, name); \
        if (!native) return false;                                           \
        args.rval().setUndefined();
#define XHR_FUNCTION(fn, name)                                              \
    bool fn(JSContext* cx, unsigned argc, JS::Value* vp) {                  \
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);                   \
        MinXmlHttpRequest* native = xhrNative(cx, args, kInvalidCall, name); \
        if (!native) return false;                                          \
        args.rval().setUndefined();

XHR_GETTER(xhrGetResponseType, "responseType")
    (void)native;
    args.rval().setString(JS_GetEmptyString(cx));
    return true;
}

XHR_SETTER(xhrSetResponseType, "responseType")
    if (args.length() < 1 || !args[0].isString()) {
        JS_ReportErrorUTF8(cx, "Invalid response type");
        return false;
    }
    std::string type;
    if (!jsval_to_std_string(cx, args[0], &type)) return false;
    if (type == "text") native->_responseType = MinXmlHttpRequest::ResponseType::TEXT;
    else if (type == "arraybuffer") native->_responseType = MinXmlHttpRequest::ResponseType::ARRAY_BUFFER;
    else if (type == "json") native->_responseType = MinXmlHttpRequest::ResponseType::JSON;
    return true;
}

XHR_GETTER(xhrGetWithCredentials, "withCredentials")
    args.rval().setBoolean(native->_withCredentialsValue);
    return true;
}

XHR_SETTER(xhrSetWithCredentials, "withCredentials")
    if (args.length() >= 1 && args[0].isBoolean()) native->_withCredentialsValue = args[0].toBoolean();
    return true;
}

XHR_GETTER(xhrGetTimeout, "timeout")
    char text[32];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(native->_timeout));
    return xhrString(cx, text, args.rval());
}

XHR_SETTER(xhrSetTimeout, "timeout")
    long long value = 0;
    JS::RootedValue v(cx, args.length() > 0 ? args[0] : JS::UndefinedValue());
    // A failed conversion reports itself; the assignment still stands.
    if (jsval_to_long_long(cx, v, &value)) {
        native->_timeout = value < 0 ? 0 : static_cast<uint64_t>(value);
    } else {
        ScriptingCore::getInstance()->reportPendingException(cx);
    }
    return true;
}

XHR_GETTER(xhrGetReadyState, "readyState")
    args.rval().setInt32(native->_readyState);
    return true;
}

XHR_GETTER(xhrGetStatus, "status")
    args.rval().setInt32(static_cast<int32_t>(native->_status));
    return true;
}

XHR_GETTER(xhrGetStatusText, "statusText")
    return xhrString(cx, native->_statusText, args.rval());
}

XHR_GETTER(xhrGetResponseText, "responseText")
return xhrString(cx, native->_data.data(), native->_data.size(), args.rval());
}

XHR_GETTER(xhrGetResponseXML, "responseXML")
    (void)native;
    args.rval().setNull();
    return true;
}

}  // namespace

size_t jsb_json_parse_room(JSContext* cx) {
    const size_t limit = JS_GetGCParameter(cx, JSGC_MAX_BYTES);
    const size_t held = JS_GetGCParameter(cx, JSGC_BYTES);
    const size_t heap =
        limit > held ? (limit - held) / 100 * ContentLimits::kJsonParseShareOfHeapRoomPercent : 0;
    return std::min(heap, ContentAccount::limitFor(ProcessRoom::read()));
}

namespace {

XHR_GETTER(xhrGetResponse, "response")
    if (native->_responseType == MinXmlHttpRequest::ResponseType::TEXT) {
        return xhrString(cx, native->_data.data(), native->_data.size(), args.rval());
    }
    if (native->_readyState != 4 || native->_errorFlag) {
        args.rval().setNull();
        return true;
    }
    if (native->_responseType == MinXmlHttpRequest::ResponseType::ARRAY_BUFFER) {
        JS::RootedObject buffer(cx, JS::NewArrayBuffer(cx, native->_data.size()));
        if (!buffer) return false;
        bool shared = false;
        JS::AutoCheckCannotGC nogc;
        uint8_t* bytes = JS::GetArrayBufferData(buffer, &shared, nogc);
        if (bytes && !native->_data.empty())
            std::memcpy(bytes, native->_data.data(), native->_data.size());
        args.rval().setObject(*buffer);
        return true;
    }
    JS::RootedValue text(cx);
    if (!xhrString(cx, native->_data.data(), native->_data.size(), &text)) return false;
    JS::RootedString source(cx, text.toString());
    // What the parse would make is weighed first, against what the heap has
    // left once the text is a script string: the parser recurses once a
    // level and holds every value at once. The weighing stops where the
    // text passes either, so a refusal costs a part of the text's read.
    const size_t room = jsb_json_parse_room(cx);
    const size_t size = native->_data.size();
    const network::JsonWeight weight = network::weighJson(
        native->_data.data(), size, room, ContentLimits::kMaxJsonResponseDepth);
    if (weight.depth > ContentLimits::kMaxJsonResponseDepth) {
        native->sayJsonAsText("it nests more than " +
                              std::to_string(ContentLimits::kMaxJsonResponseDepth) +
                              " deep (ContentLimits::kMaxJsonResponseDepth)");
        args.rval().setString(source);
        return true;
    }
    if (weight.bytes() > room) {
        const bool part = weight.weighedBytes < size;
        native->sayJsonAsText(
            (part ? "its first " + describeBytes(weight.weighedBytes) + " of " +
                        describeBytes(size) + " already make "
                  : std::string("its ")) +
            std::to_string(weight.containers) + " arrays and objects and " +
            std::to_string(weight.values) + " values" +
            // Said where the objects' key orders are a good part of it.
            (weight.shapes * ContentCosts::kScriptJsonShapeBytes > weight.bytes() / 4
                 ? " (" + std::to_string(weight.shapes) + " key orders' shapes among them)"
                 : std::string()) +
            (part ? ", which" : "") + " would take " + describeBytes(weight.bytes()) +
            ", past the " + describeBytes(room) +
            " the script heap and the process may give its parse");
        args.rval().setString(source);
        return true;
    }
    JS::RootedValue parsed(cx);
    if (JS_ParseJSON(cx, source, &parsed)) {
        args.rval().set(parsed);
    } else {
        // Not JSON: the text itself, and the parser's reason in the line.
        std::string why = "it is not JSON";
        JS::RootedValue error(cx);
        if (JS_GetPendingException(cx, &error)) {
            JS_ClearPendingException(cx);
            JS::RootedString message(
                cx, error.isObject() || error.isString() ? JS::ToString(cx, error) : nullptr);
            std::string said;
            if (message && jsb_string_to_utf8(cx, message, &said) && !said.empty())
                why += " (" + said + ")";
        }
        JS_ClearPendingException(cx);
        native->sayJsonAsText(why);
        args.rval().setString(source);
    }
    return true;
    }

XHR_FUNCTION(xhrOpen, "open")
    if (args.length() < 2) {
        JS_ReportErrorUTF8(cx, "invalid call: %s", "open");
        return false;
    }
    std::string method, url;
    JS::RootedString m(cx, JS::ToString(cx, args[0]));
    JS::RootedString u(cx, m ? JS::ToString(cx, args[1]) : nullptr);
    if (!m || !u) return false;
    // Whole texts: a method with a zero byte in it is no token, not a
    // shorter one.
    if (!jsb_string_to_utf8(cx, m, &method) || !jsb_string_to_utf8(cx, u, &url)) return false;
    if (args.length() > 2) (void)JS::ToBoolean(args[2]);
    if (!native->open(method, url)) return xhrRefused(cx, "open");
    return true;
}

XHR_FUNCTION(xhrAbort, "abort")
    native->abort(cx);
    return true;
}

XHR_FUNCTION(xhrSend, "send")
    native->_httpHeader.clear();
    native->_errorFlag = false;
    if (args.length() == 1) {
        if (args[0].isString()) {
            std::string body;
            if (!jsval_to_std_string(cx, args[0], &body)) return false;
            if (!native->setRequestBody(body.data(), body.size())) return xhrRefused(cx, "send");
        } else if (args[0].isObject() && JS::IsArrayBufferObject(&args[0].toObject())) {
            JS::RootedObject buffer(cx, &args[0].toObject());
            bool shared = false;
            JS::AutoCheckCannotGC nogc;
            const uint8_t* bytes = JS::GetArrayBufferData(buffer, &shared, nogc);
            if (!native->setRequestBody(reinterpret_cast<const char*>(bytes),
                                        JS::GetArrayBufferByteLength(buffer)))
                return xhrRefused(cx, "send");
        } else if (args[0].isObject() && JS_IsArrayBufferViewObject(&args[0].toObject())) {
            JS::RootedObject view(cx, &args[0].toObject());
            bool shared = false;
            JS::AutoCheckCannotGC nogc;
            const uint8_t* bytes = static_cast<const uint8_t*>(JS_GetArrayBufferViewData(view, &shared, nogc));
            if (!native->setRequestBody(reinterpret_cast<const char*>(bytes),
                                        JS_GetArrayBufferViewByteLength(view)))
                return xhrRefused(cx, "send");
        } else {
            // An unusable body stops the script without sending.
            return false;
        }
    }
    JS::RootedObject self(cx, &args.thisv().toObject());
    if (!native->sendRequest(cx, self)) return true;
    // Its time-out already watched: a handler that opens and sends again
    // starts an exchange with a watch of its own.
    native->fireEvent(Handler::LOADSTART);
    return true;
}

XHR_FUNCTION(xhrSetRequestHeader, "setRequestHeader")
    if (args.length() < 2) return false;
    std::string name, value;
    JS::RootedString n(cx, JS::ToString(cx, args[0]));
    JS::RootedString v(cx, n ? JS::ToString(cx, args[1]) : nullptr);
    if (!n || !v) return false;
    JS::UniqueChars nc = JS_EncodeStringToUTF8(cx, n);
    JS::UniqueChars vc = JS_EncodeStringToUTF8(cx, v);
    if (!nc || !vc) return false;
    native->addRequestHeader(nc.get(), vc.get());
    return true;
}

XHR_FUNCTION(xhrGetAllResponseHeaders, "getAllResponseHeaders")
    std::string text;
    for (const auto& [name, value] : native->_httpHeader) text += name + ": " + value + "\n";
    return xhrString(cx, text, args.rval());
}

XHR_FUNCTION(xhrGetResponseHeader, "getResponseHeader")
    if (args.length() < 1 || !args[0].isString()) return false;
    std::string name;
    if (!jsval_to_std_string(cx, args[0], &name)) return false;
    auto found = native->_httpHeader.find(xhrLower(name));
    if (found == native->_httpHeader.end()) return true;
    return xhrString(cx, found->second, args.rval());
}

XHR_FUNCTION(xhrOverrideMimeType, "overrideMimeType")
    (void)native;
    return true;
}

#undef XHR_GETTER
#undef XHR_SETTER
#undef XHR_FUNCTION

constexpr unsigned kXhrAttrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;

const JSPropertySpec kXhrProperties[] = {
    JS_PSGS("onloadstart", xhrGetHandler<Handler::LOADSTART>, xhrSetHandler<Handler::LOADSTART>, kXhrAttrs),
    JS_PSGS("onabort", xhrGetHandler<Handler::ABORT>, xhrSetHandler<Handler::ABORT>, kXhrAttrs),
    JS_PSGS("onerror", xhrGetHandler<Handler::ERROR>, xhrSetHandler<Handler::ERROR>, kXhrAttrs),
    JS_PSGS("onload", xhrGetHandler<Handler::LOAD>, xhrSetHandler<Handler::LOAD>, kXhrAttrs),
    JS_PSGS("onloadend", xhrGetHandler<Handler::LOADEND>, xhrSetHandler<Handler::LOADEND>, kXhrAttrs),
    JS_PSGS("ontimeout", xhrGetHandler<Handler::TIMEOUT>, xhrSetHandler<Handler::TIMEOUT>, kXhrAttrs),
    JS_PSGS("onreadystatechange", xhrGetHandler<Handler::READYSTATECHANGE>,
            xhrSetHandler<Handler::READYSTATECHANGE>, kXhrAttrs),
    JS_PSGS("responseType", xhrGetResponseType, xhrSetResponseType, kXhrAttrs),
    JS_PSGS("withCredentials", xhrGetWithCredentials, xhrSetWithCredentials, kXhrAttrs),
    JS_PSGS("timeout", xhrGetTimeout, xhrSetTimeout, kXhrAttrs),
    JS_PSG("readyState", xhrGetReadyState, kXhrAttrs),
    JS_PSG("status", xhrGetStatus, kXhrAttrs),
    JS_PSG("statusText", xhrGetStatusText, kXhrAttrs),
    JS_PSG("responseText", xhrGetResponseText, kXhrAttrs),
    JS_PSG("responseXML", xhrGetResponseXML, kXhrAttrs),
    JS_PSG("response", xhrGetResponse, kXhrAttrs),
    JS_PS_END};

const JSFunctionSpec kXhrFunctions[] = {JS_FN("open", xhrOpen, 0, kXhrAttrs),
                                        JS_FN("abort", xhrAbort, 0, kXhrAttrs),
                                        JS_FN("send", xhrSend, 0, kXhrAttrs),
                                        JS_FN("setRequestHeader", xhrSetRequestHeader, 0, kXhrAttrs),
                                        JS_FN("getAllResponseHeaders", xhrGetAllResponseHeaders, 0, kXhrAttrs),
                                        JS_FN("getResponseHeader", xhrGetResponseHeader, 0, kXhrAttrs),
                                        JS_FN("overrideMimeType", xhrOverrideMimeType, 0, kXhrAttrs),
                                        JS_FS_END};

}  // namespace

MinXmlHttpRequest::MinXmlHttpRequest() {
    if (Director* director = Director::getInstance()) _scheduler = director->getScheduler();
    if (_scheduler) _scheduler->retain();
    xhrLiveNatives().insert(this);
}

MinXmlHttpRequest::~MinXmlHttpRequest() {
    xhrLiveNatives().erase(this);
    if (_scheduler) {
        _scheduler->unscheduleAllForTarget(this);
        _scheduler->release();
    }
    if (_httpRequest) _httpRequest->release();
    if (_sent) _sent->release();
}

void MinXmlHttpRequest::trace(JSTracer* tracer) {
    for (auto& handler : _handlers) JS::TraceEdge(tracer, &handler, "XMLHttpRequest handler");
}

void MinXmlHttpRequest::detach() {
    _detached = true;
    _running = false;
    stopTransfer();
    _inFlight.reset();
    for (auto& handler : _handlers) handler = nullptr;
    if (_scheduler) _scheduler->unscheduleAllForTarget(this);
}

std::string MinXmlHttpRequest::urlForLog(const std::string& url) {
    std::string out = url.substr(0, url.find_first_of("?#"));
    const size_t scheme = out.find("://");
    const size_t authorityStart = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t authorityEnd = std::min(out.find('/', authorityStart), out.size());
    const size_t at = out.rfind('@', authorityEnd == 0 ? 0 : authorityEnd - 1);
    if (at != std::string::npos && at >= authorityStart && at < authorityEnd)
        out.erase(authorityStart, at + 1 - authorityStart);
    return out;
}

std::string MinXmlHttpRequest::methodForLog(const std::string& method) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : method) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

bool MinXmlHttpRequest::open(const std::string& method, const std::string& url) {
    // Made first: refused, it leaves the request as it was.
    auto* made = new (std::nothrow) network::HttpRequest();
    if (!made) return false;
    // A new exchange: what runs of the one before stops unheard, its
    // time-out with it.
    _running = false;
    stopTransfer();
    endTimeoutWatch();
    _inFlight.reset();
    _url = url;
    _meth = method;
    _readyState = 1;
    if (url.size() > 5 && url.compare(url.size() - 5, 5, ".json") == 0) _responseType = ResponseType::JSON;
    // Each exchange gets a record of its own; an earlier one may still be
    // with the HTTP client.
    if (_httpRequest) _httpRequest->release();
    _httpRequest = made;
    // Sent as asked: a token goes out as it is (the standard six in upper
    // case), one that is not is refused by the client with onerror.
    _httpRequest->setMethod(method);
    _meth = _httpRequest->getMethod();
    _httpRequest->setUrl(url);
    _status = 0;
    _isAborted = false;
    ++_exchange;
    return true;
}

void MinXmlHttpRequest::addRequestHeader(const std::string& name, const std::string& value) {
    auto found = _requestHeader.find(name);
    if (found != _requestHeader.end()) {
        found->second += "," + value;
    } else {
        _requestHeader.emplace(name, value);
    }
}

bool MinXmlHttpRequest::setRequestBody(const char* data, size_t length) {
    if (!_httpRequest || !data || length == 0) return true;
    if (_meth == "GET" || _meth == "HEAD") return true;
    return _httpRequest->setChargedRequestData(data, length);
}

bool MinXmlHttpRequest::sendRequest(JSContext* cx, JS::HandleObject self) {
    if (!_httpRequest) return false;  // never opened
    if (!_requestHeader.empty()) {
        std::vector<std::string> headers;
        for (const auto& [name, value] : _requestHeader) headers.push_back(name + ": " + value);
        _httpRequest->setHeaders(headers);
    }
    _cx = cx;
    _inFlight = std::make_unique<JS::PersistentRootedObject>(cx, self);
    _running = true;
    retain();  // released when the response has been handled
    const int exchange = _exchange;
    _httpRequest->setResponseCallback(
        [this, exchange](network::HttpClient* client, network::HttpResponse* response) {
            if (response->getHttpRequest() == _sent) {
                _sent->release();
                _sent = nullptr;
            }
            if (exchange == _exchange) onResponse(client, response);
            release();
        });
    if (_sent) _sent->release();
    _sent = _httpRequest;
    _sent->retain();
    network::HttpClient::getInstance()->sendImmediate(_httpRequest);
    _httpRequest->release();
    _httpRequest = nullptr;
    watchTimeout();
    return true;
}

void MinXmlHttpRequest::watchTimeout() {
    _sentAt = std::chrono::steady_clock::now();
    if (_timeout == 0 || !_scheduler) return;
    _scheduler->schedulePerFrame([this](float dt) { update(dt); }, this, 0, false);
}

void MinXmlHttpRequest::endTimeoutWatch() {
    if (_scheduler) _scheduler->unscheduleUpdate(this);
}

void MinXmlHttpRequest::fireEnd(int exchange, std::initializer_list<Handler> events) {
    for (const Handler event : events) {
        if (exchange != _exchange) return;
        fireEvent(event);
    }
}

void MinXmlHttpRequest::stopTransfer() {
    if (_sent) network::HttpClient::getInstance()->cancel(_sent);
}

// Each end sets the state first, then fires: a handler that opens and
// sends again finds nothing of this exchange left to undo its own.
void MinXmlHttpRequest::abort(JSContext*) {
    const bool running = _running;
    _running = false;
    stopTransfer();
    endTimeoutWatch();
    _isAborted = true;
    _readyState = 0;
    // Only an exchange that runs ends by it: one that ended, or was never
    // sent, hears nothing.
    if (!running) return;
    const auto held = std::move(_inFlight);
    fireEnd(_exchange, {Handler::ABORT, Handler::LOADEND});
}

void MinXmlHttpRequest::update(float dt) {
    if (!_running) {
        endTimeoutWatch();
        return;
    }
    (void)dt;
    if (std::chrono::steady_clock::now() - _sentAt < std::chrono::milliseconds(_timeout)) return;
    _running = false;
    stopTransfer();
    endTimeoutWatch();
    _readyState = 0;
    const auto held = std::move(_inFlight);
    fireEnd(_exchange, {Handler::TIMEOUT, Handler::LOADEND});
}

void MinXmlHttpRequest::onResponse(network::HttpClient*, network::HttpResponse* response) {
    if (_detached || !_running) return;
    _running = false;
    endTimeoutWatch();
    // The object stays rooted while its handlers run.
    const auto held = std::move(_inFlight);
    const int exchange = _exchange;
    if (!response->isSucceeded() && (response->getResponseCode() == 0 || response->getResponseCode() == -1)) {
        _errorFlag = true;
        _status = 0;
        _statusText.clear();
        // Requests themselves are not logged; one that got no answer is, and
        // without what a URL may carry that is nobody else's business.
        mosaic::log("XMLHttpRequest: %s %s failed: %s", methodForLog(_meth).c_str(),
                    urlForLog(_url).c_str(), response->getErrorBuffer());
        fireEnd(exchange, {Handler::ERROR, Handler::LOADEND});
        return;
    }
    const std::vector<char>& header = *response->getResponseHeader();
    std::string text(header.begin(), header.end());
    size_t start = 0;
    for (;;) {
        const size_t newline = text.find('\n', start);
        parseHeaderLine(text.substr(start, newline == std::string::npos ? std::string::npos : newline - start));
        if (newline == std::string::npos) break;
        start = newline + 1;
    }
    _status = response->getResponseCode();
    _readyState = 4;
    // Taken, not copied: a body may be as large as the client allows.
    _data = std::move(*response->getResponseData());
    _jsonSaid = false;
    fireEnd(exchange, {Handler::READYSTATECHANGE, Handler::LOAD, Handler::LOADEND});
}

void MinXmlHttpRequest::sayJsonAsText(const std::string& why) {
    // Once an answer: a script may read `response` again and again.
    if (_jsonSaid) return;
    _jsonSaid = true;
    mosaic::log("XMLHttpRequest: %s %s: the JSON answer is not parsed, %s; response gives its text",
                methodForLog(_meth).c_str(), urlForLog(_url).c_str(), why.c_str());
}

void MinXmlHttpRequest::parseHeaderLine(const std::string& line) {
    const size_t colon = line.find(':');
    if (colon != std::string::npos) {
        const std::string name = xhrLower(line.substr(0, colon));
        std::string value = line.substr(colon + 1);
        if (!value.empty() && value.back() == '\n') value.pop_back();
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
        _httpHeader[name] = value;
        return;
    }
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t blank = line.find(' ', start);
        pieces.push_back(line.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].find("HTTP") == std::string::npos) continue;
        const std::string code = i + 1 < pieces.size() ? pieces[i + 1] : "";
        const std::string word = i + 2 < pieces.size() ? pieces[i + 2] : "";
        _statusText = code + " " + word;
        i += 2;
    }
}

void MinXmlHttpRequest::fireEvent(Handler which) {
    if (_detached || !_cx) return;
    JSObject* raw = _handlers[static_cast<int>(which)];
    if (!raw) return;
    JSContext* cx = _cx;
    JS::RootedObject handler(cx, raw);
    JSAutoRealm realm(cx, handler);
    JS::RootedValue fn(cx, JS::ObjectValue(*handler));
    ScriptingCore::getInstance()->callScriptFunction(cx, JS::UndefinedHandleValue, fn, JS::HandleValueArray::empty());
}

bool MinXmlHttpRequest::scriptConstructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* native = new (std::nothrow) MinXmlHttpRequest();
    if (!native) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    JS::RootedObject obj(cx, JS_NewObjectForConstructor(cx, &kXhrClass, args));
    if (!obj) {
        native->release();
        return false;
    }
    native->_cx = cx;
    JS::SetReservedSlot(obj, 0, JS::PrivateValue(native));
    args.rval().setObject(*obj);
    return true;
}

void MinXmlHttpRequest::registerScriptClass(JSContext* cx, JS::HandleObject global) {
    jsb_init_guarded_class(cx, global, nullptr, &kXhrClass, jsb_guarded_constructor<scriptConstructor>, 0,
                           kXhrProperties, kXhrFunctions, nullptr, "XMLHttpRequest");
    if (JS_IsExceptionPending(cx)) ScriptingCore::getInstance()->reportPendingException(cx);
    // Once per host: the hook clears the flag when it runs, so the next host
    // (a restart, or a new one after the last was deleted) hooks again.
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    // Exchanges still running when the host goes deliver nothing.
    ScriptingCore::getInstance()->addCleanupHook([] {
        hooked = false;
        // A copy: a detach that ends an exchange may release its native.
        const std::vector<MinXmlHttpRequest*> natives(xhrLiveNatives().begin(),
                                                       xhrLiveNatives().end());
        for (MinXmlHttpRequest* native : natives) native->retain();
        for (MinXmlHttpRequest* native : natives) native->detach();
        for (MinXmlHttpRequest* native : natives) native->release();
    });
}

void js_register_XMLHttpRequest(JSContext* cx, JS::HandleObject global) {
    MinXmlHttpRequest::registerScriptClass(cx, global);
}

}  // namespace mosaic
