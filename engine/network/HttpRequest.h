#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Ref.h"

namespace mosaic {
namespace network {

class HttpClient;
class HttpResponse;

using HttpResponseCallback = std::function<void(HttpClient*, HttpResponse*)>;
using HttpResponseSelector = void (Ref::*)(HttpClient*, HttpResponse*);

// One HTTP exchange handed to the HTTP client. The sender leaves it alone
// between handing it over and the call of its callback. One a script makes
// (an XMLHttpRequest's exchange, in a script's call) is charged to the
// account where it is made, and so is the body it is given: thousands wait
// their turn, each holding both.
class HttpRequest : public Ref {
public:
    MOSAIC_CHARGED_ALLOCATION(ContentCosts::kSentRequestBytes, "requests sent")

    enum class Type : int32_t { GET = 0, POST = 1, PUT = 2, DELETE = 3, UNKNOWN = 4 };

    HttpRequest() = default;
    ~HttpRequest() override {
        if (_pTarget) _pTarget->release();
    }

    // The method by its type; UNKNOWN sends the default (GET) unless
    // setMethod names another. Clears a method set earlier.
    void setRequestType(Type type) {
        _requestType = type;
        _method.clear();
        _hasMethod = false;
    }
    Type getRequestType() const { return _requestType; }

    // Any method by name (PATCH, HEAD, OPTIONS, a WebDAV verb): DELETE, GET,
    // HEAD, OPTIONS, POST and PUT in any case become upper case, as browsers
    // send them; other names go out as given. A name that is no HTTP token
    // is kept, and the client refuses the request without sending it.
    void setMethod(const std::string& method);
    // What goes out: the name set (even ""), else the type's name; "" for
    // UNKNOWN, which the client sends as its default.
    std::string getMethod() const;
    bool hasMethod() const { return _hasMethod; }
    // Whether text is an HTTP token (RFC 9110 tchar, at least one).
    static bool isToken(const std::string& text);

    void setUrl(const std::string& url) { _url = url; }
    const char* getUrl() const { return _url.c_str(); }

    void setRequestData(const char* buffer, size_t len) {
        _requestData.assign(buffer, buffer + (buffer ? len : 0));
    }
    // The same, the bytes charged to the account while the request holds
    // them when a script's call makes it: false (nothing kept, the line
    // said) past the account.
    bool setChargedRequestData(const char* buffer, size_t len) {
        _requestDataCharge.reset();
        _requestData.clear();
        if (ScriptMaking::active() &&
            !_requestDataCharge.charge(len, "the game's requests", "a request's body"))
            return false;
        setRequestData(buffer, len);
        return true;
    }
    char* getRequestData() { return _requestData.empty() ? nullptr : _requestData.data(); }
    ssize_t getRequestDataSize() const { return static_cast<ssize_t>(_requestData.size()); }

    void setTag(const std::string& tag) { _tag = tag; }
    const char* getTag() const { return _tag.c_str(); }

    void setResponseCallback(Ref* target, HttpResponseSelector selector) {
        if (target) target->retain();
        if (_pTarget) _pTarget->release();
        _pTarget = target;
        _pSelector = selector;
    }
    void setResponseCallback(const HttpResponseCallback& callback) { _pCallback = callback; }
    Ref* getTarget() const { return _pTarget; }
    HttpResponseSelector getSelector() const { return _pSelector; }
    const HttpResponseCallback& getCallback() const { return _pCallback; }

    void setUserData(void* data) { _pUserData = data; }
    void* getUserData() const { return _pUserData; }

    void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
    const std::vector<std::string>& getHeaders() const { return _headers; }

private:
    Type _requestType = Type::UNKNOWN;
    std::string _method;
    bool _hasMethod = false;
    std::string _url;
    std::vector<char> _requestData;
    ContentCharge _requestDataCharge;
    std::string _tag;
    Ref* _pTarget = nullptr;
    HttpResponseSelector _pSelector = nullptr;
    HttpResponseCallback _pCallback;
    void* _pUserData = nullptr;
    std::vector<std::string> _headers;
};

}  // namespace network
}  // namespace mosaic
