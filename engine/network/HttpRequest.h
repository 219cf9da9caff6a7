#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/Ref.h"

namespace mosaic {
namespace network {

class HttpClient;
class HttpResponse;

using HttpResponseCallback = std::function<void(HttpClient*, HttpResponse*)>;
using HttpResponseSelector = void (Ref::*)(HttpClient*, HttpResponse*);

// One HTTP exchange handed to the HTTP client. The sender leaves it alone
// between handing it over and the call of its callback.
class HttpRequest : public Ref {
public:
    enum class Type : int32_t { GET = 0, POST = 1, PUT = 2, DELETE = 3, UNKNOWN = 4 };

    HttpRequest() = default;
    ~HttpRequest() override {
        if (_pTarget) _pTarget->release();
    }

    void setRequestType(Type type) { _requestType = type; }
    Type getRequestType() const { return _requestType; }

    void setUrl(const std::string& url) { _url = url; }
    const char* getUrl() const { return _url.c_str(); }

    void setRequestData(const char* buffer, size_t len) {
        _requestData.assign(buffer, buffer + (buffer ? len : 0));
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
    std::string _url;
    std::vector<char> _requestData;
    std::string _tag;
    Ref* _pTarget = nullptr;
    HttpResponseSelector _pSelector = nullptr;
    HttpResponseCallback _pCallback;
    void* _pUserData = nullptr;
    std::vector<std::string> _headers;
};

}  // namespace network
}  // namespace mosaic
