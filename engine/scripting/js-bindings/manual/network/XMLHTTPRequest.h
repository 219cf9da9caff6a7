#pragma once

#include <jsapi.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Ref.h"
#include "engine/network/ResponseBody.h"

namespace mosaic {
class Scheduler;
namespace network {
class HttpClient;
class HttpRequest;
class HttpResponse;
}  // namespace network

// What a JSON answer's parse may hold (its JsonWeight's bytes) in the
// script host of `cx`: the smaller of the content account's share of what
// the process may still hold and the share of the heap's room below its
// limit (ContentLimits::kJsonParseShareOfHeapRoomPercent).
size_t jsb_json_parse_room(JSContext* cx);

// The native side of a script "XMLHttpRequest": one exchange per open/send
// on the HTTP client's immediate road, its response turned into the
// script-visible state, and the seven event handlers. The script object owns
// the native (released by the class finalizer) and is kept alive while an
// exchange runs, so handlers fire even when the script dropped the object.
class MinXmlHttpRequest : public Ref {
public:
    MOSAIC_CHARGED_ALLOCATION(ContentCosts::kXmlHttpRequestBytes, "XMLHttpRequests")

    enum class ResponseType : int { TEXT = 0, ARRAY_BUFFER = 1, JSON = 4 };
    enum class Handler : int { LOADSTART, ABORT, ERROR, LOAD, LOADEND, TIMEOUT, READYSTATECHANGE, COUNT };

    MinXmlHttpRequest();
    ~MinXmlHttpRequest() override;

    static void registerScriptClass(JSContext* cx, JS::HandleObject global);
    static bool scriptConstructor(JSContext* cx, unsigned argc, JS::Value* vp);
    // A URL as a log line may show it: no query, fragment or user:password@.
    static std::string urlForLog(const std::string& url);
    // A method as a log line may show it: a backslash and bytes outside
    // printable ASCII (a line break, a zero byte) as \xNN.
    static std::string methodForLog(const std::string& method);

    // Called by the script class (main thread).
    // False when the exchange's record could not be made (the account
    // refused it); the earlier state is kept.
    bool open(const std::string& method, const std::string& url);
    bool sendRequest(JSContext* cx, JS::HandleObject self);
    void abort(JSContext* cx);
    void onResponse(network::HttpClient* client, network::HttpResponse* response);
    void parseHeaderLine(const std::string& line);
    void addRequestHeader(const std::string& name, const std::string& value);
    // False when the account refused the body (nothing kept).
    bool setRequestBody(const char* data, size_t length);
    void fireEvent(Handler handler);
    void update(float dt);
    void trace(JSTracer* tracer);
    // The host is going away: drop script values, deliver nothing more.
    void detach();
    // Says once for this answer why `response` gives the text of a JSON
    // answer instead of what it parses into.
    void sayJsonAsText(const std::string& why);

    std::string _url;
    std::string _meth;
    network::ResponseBody _data;  // the body once delivered
    JS::Heap<JSObject*> _handlers[static_cast<int>(Handler::COUNT)];
    int _readyState = 0;
    int64_t _status = 0;
    std::string _statusText;
    ResponseType _responseType = ResponseType::TEXT;
    uint64_t _timeout = 0;
    // When the running exchange was sent: its time-out is the network's
    // time, not the frames' (a fixed step's frames come faster or slower).
    std::chrono::steady_clock::time_point _sentAt;
    network::HttpRequest* _httpRequest = nullptr;
    bool _withCredentialsValue = true;
    bool _errorFlag = false;
    std::unordered_map<std::string, std::string> _httpHeader;
    std::unordered_map<std::string, std::string> _requestHeader;
    bool _isAborted = false;
    // An exchange was sent and has not ended (its answer, its error, its
    // time-out, an abort): a script hears one end of each.
    bool _running = false;
    Scheduler* _scheduler = nullptr;

private:
    // Stops the exchange sent last, when it still runs: its place goes to
    // the next waiting request, and one not yet sent never is.
    void stopTransfer();
    // The time-out's watch of the exchange that runs: started by send, ended
    // with the exchange.
    void watchTimeout();
    void endTimeoutWatch();
    // Fires the end events of exchange `exchange` in order. A handler that
    // opens the object again starts an exchange of its own: what is left of
    // these belongs to none, and is not fired.
    void fireEnd(int exchange, std::initializer_list<Handler> events);

    // The record sent last, held until its answer, for stopTransfer.
    network::HttpRequest* _sent = nullptr;
    // The script object while an exchange or its time-out runs.
    std::unique_ptr<JS::PersistentRootedObject> _inFlight;
    JSContext* _cx = nullptr;
    bool _detached = false;
    bool _jsonSaid = false;
    int _exchange = 0;  // counts open() calls: a stale response is ignored
};

void js_register_XMLHttpRequest(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
