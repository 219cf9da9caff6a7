#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/Ref.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/ResponseBody.h"

namespace mosaic {
namespace network {

// The outcome of one HTTP exchange. The code is the HTTP status, or -1 when
// no HTTP answer came; an HTTP error status still counts as succeeded.
class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request) : _pHttpRequest(request) {
        if (_pHttpRequest) _pHttpRequest->retain();
    }
    ~HttpResponse() override {
        if (_pHttpRequest) _pHttpRequest->release();
    }

    HttpRequest* getHttpRequest() const { return _pHttpRequest; }

    bool isSucceeded() const { return _succeed; }
    void setSucceeded(bool value) { _succeed = value; }

    ResponseBody* getResponseData() { return &_responseData; }
    std::vector<char>* getResponseHeader() { return &_responseHeader; }

    int64_t getResponseCode() const { return _responseCode; }
    void setResponseCode(int64_t value) { _responseCode = value; }

    const char* getErrorBuffer() const { return _errorBuffer.c_str(); }
    void setErrorBuffer(const char* value) {
        _errorBuffer.clear();
        if (value) _errorBuffer = value;
    }

private:
    HttpRequest* _pHttpRequest;
    bool _succeed = false;
    ResponseBody _responseData;
    std::vector<char> _responseHeader;
    int64_t _responseCode = -1;
    std::string _errorBuffer;
};

}  // namespace network
}  // namespace mosaic
