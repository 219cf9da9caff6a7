/*
 * Keeps a request's method as a type and an optional name. Setting a name also derives the type,
 * and reading the method back prefers the name. The token check stands apart: setMethod stores a
 * name without consulting it.
 */
#include "engine/network/HttpRequest.h"

#include <cstring>

namespace mosaic {
namespace network {

namespace {

const char* httpRequestTypeName(HttpRequest::Type type) {
    switch (type) {
        case HttpRequest::Type::GET:
            return "GET";
        case HttpRequest::Type::POST:
            return "POST";
        case HttpRequest::Type::PUT:
            return "PUT";
        case HttpRequest::Type::DELETE:
            return "DELETE";
        default:
            return "";
    }
}

bool httpRequestSameLetters(const std::string& text, const char* upper) {
    if (text.size() != std::strlen(upper)) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Folds ASCII letters only, whatever the locale, so `upper` must already be in upper case.
        if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != upper[i]) return false;
    }
    return true;
}

}  // namespace

bool HttpRequest::isToken(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text) {
        const bool alnum =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // strchr would find the terminator for a zero byte.
        if (!alnum && (c == '\0' || !std::strchr("!#$%&'*+-.^_`|~", c))) return false;
    }
    return true;
}

void HttpRequest::setMethod(const std::string& method) {
    static const char* const kStandard[] = {"DELETE", "GET", "HEAD", "OPTIONS", "POST", "PUT"};
    _method = method;
    _hasMethod = true;
    for (const char* standard : kStandard) {
        // "post" is stored as "POST", while "patch" matches no entry and keeps its lower case.
        if (httpRequestSameLetters(method, standard)) _method = standard;
    }
    // HEAD, OPTIONS and custom names have no type of their own: they stay UNKNOWN, and only the
    // stored name tells them apart.
    _requestType = Type::UNKNOWN;
    for (const Type type : {Type::GET, Type::POST, Type::PUT, Type::DELETE}) {
        if (_method == httpRequestTypeName(type)) _requestType = type;
    }
}

std::string HttpRequest::getMethod() const {
    return _hasMethod ? _method : httpRequestTypeName(_requestType);
}

}  // namespace network
}  // namespace mosaic
