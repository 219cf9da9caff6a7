/*
 * Stands in for the messaging app inside the process. Each sendReq records the request and
 * composes the URL with which the app would reopen the program, and reopenWith posts it to the
 * reopen handler. When that handler passes the URL to handleOpenURL, it is parsed back into a
 * response for the delegate. The identifier from registerApp is the scheme of these URLs, so it
 * must be set before a request is sent.
 */
#include "shell/MessagingKitLocal.h"

#include <cstdlib>
#include <map>

#include "engine/foundation/Log.h"
#include "shell/services/WebTransfer.h"

namespace mosaic {

namespace {

// The -1 lets the decoder tell a broken escape from a digit of value 0.
int localKitHexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// An escape needs two hexadecimal digits: "%41" becomes "A", while "%4G" or a "%" at the end stays
// as written. A bare "+" turns into a space, so a real plus has to arrive as "%2B".
std::string localKitPercentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && localKitHexValue(text[i + 1]) >= 0 &&
            localKitHexValue(text[i + 2]) >= 0) {
            out += char(localKitHexValue(text[i + 1]) * 16 + localKitHexValue(text[i + 2]));
            i += 2;
        } else if (text[i] == '+') {
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

std::map<std::string, std::string> localKitParseQuery(const std::string& query) {
    std::map<std::string, std::string> values;
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(start, end - start);
        const size_t eq = pair.find('=');
        if (!pair.empty()) {
            // Decoded only after splitting, so "a%26b" stays one value, "a&b". A name without "="
            // gets an empty value, and the last of several equal names wins.
            values[localKitPercentDecode(pair.substr(0, eq))] =
                eq == std::string::npos ? std::string() : localKitPercentDecode(pair.substr(eq + 1));
        }
        start = end + 1;
    }
    return values;
}

}  // namespace

LocalMessagingKit::LocalMessagingKit(LocalMessagingKitSettings settings) : _settings(std::move(settings)) {}

bool LocalMessagingKit::registerApp(const std::string& appId) {
    _appId = appId;
    return !appId.empty();
}

bool LocalMessagingKit::handleOpenURL(const std::string& url, MessagingKitDelegate* delegate) {
    const std::string prefix = _appId + "://";
    if (_appId.empty() || url.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string rest = url.substr(prefix.size());
    const size_t question = rest.find('?');
    const std::string host = rest.substr(0, question);
    const auto query = localKitParseQuery(question == std::string::npos ? std::string() : rest.substr(question + 1));

    MessagingResponse response;
    if (host == "oauth") {
        response.kind = MessagingResponse::Kind::Authorization;
        auto it = query.find("code");
        if (it != query.end()) response.code = it->second;
        it = query.find("state");
        if (it != query.end()) response.state = it->second;
    } else if (host == "share") {
        response.kind = MessagingResponse::Kind::MessageSent;
    } else {
        return false;
    }
    auto err = query.find("errcode");
    if (err != query.end()) response.errorCode = std::atoi(err->second.c_str());
    if (delegate) delegate->onResp(response);
    return true;
}

void LocalMessagingKit::reopenWith(const std::string& url) {
    if (!_settings.answerRequests) return;
    MainThreadPoster poster = _poster ? _poster : defaultMainThreadPoster();
    auto handler = _reopen;
    if (!handler) {
        log("LocalMessagingKit: no reopen handler; the answer is dropped");
        return;
    }
    // The task holds copies of the handler and the URL, so it does not depend on the kit when it
    // runs.
    poster([handler, url] { handler(url); });
}

bool LocalMessagingKit::sendReq(const MessagingAuthRequest& request) {
    _authRequests.push_back(request);
    std::string url = _appId + "://oauth?";
    // A refused request gets no code, only its state and the error. Values are encoded so that a
    // "&" inside them cannot split the query.
    if (_settings.authErrorCode == 0) url += "code=" + percentEncode(_settings.authCode) + "&";
    url += "state=" + percentEncode(request.state) + "&errcode=" + std::to_string(_settings.authErrorCode);
    reopenWith(url);
    return true;
}

bool LocalMessagingKit::sendReq(const MessagingMessageRequest& request) {
    _messages.push_back(request);
    reopenWith(_appId + "://share?errcode=" + std::to_string(_settings.shareErrorCode));
    return true;
}

}  // namespace mosaic
