/*
 * Turns paths and base URLs into the forms a web view back end can load. A base goes through
 * fixBaseUrl first and may then go to webViewBaseUri, which uses webViewUrlScheme to tell URLs
 * from plain paths.
 */
#include "engine/ui/WebViewUrls.h"

#include <cctype>

#include "engine/platform/FileUtils.h"

namespace mosaic {
namespace experimental {
namespace ui {

std::string webViewUrlScheme(const std::string& url) {
    // The cast matters: passing a negative char to isalpha is undefined behaviour.
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return std::string();
    for (size_t i = 1; i < url.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (c == ':') return url.substr(0, i);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::string();
    }
    return std::string();
}

std::string webViewFileUrl(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    url.reserve(url.size() + path.size());
    for (unsigned char c : path) {
        const bool plain = std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~' ||
                           c == '!' || c == '$' || c == '&' || c == '\'' || c == '(' || c == ')' || c == '*' ||
                           c == '+' || c == ',' || c == ';' || c == '=' || c == ':' || c == '@';
        if (plain) {
            url += static_cast<char>(c);
            continue;
        }
        // Works byte by byte, so a space becomes "%20" and a two-byte UTF-8 character becomes two
        // escapes.
        url += '%';
        url += kHex[c >> 4];
        url += kHex[c & 0xF];
    }
    return url;
}

std::string fixBaseUrl(const std::string& base, const std::string& resourceRoot) {
    std::string fixed;
    if (base.empty() || base[0] != '/') {
        // Trailing slashes are dropped so that the join has exactly one: root "/res/" and base
        // "www" give "/res/www", and "/res/www/" in the end.
        std::string root = resourceRoot;
        while (!root.empty() && root.back() == '/') root.pop_back();
        fixed = root + "/" + base;
    } else {
        fixed = base;
    }
    std::string escaped;
    escaped.reserve(fixed.size() + 8);
    // Only spaces are escaped, so a base that already holds "%20" is not encoded twice.
    for (char c : fixed) {
        if (c == ' ') {
            escaped += "%20";
        } else {
            escaped += c;
        }
    }
    if (escaped.empty() || escaped.back() != '/') escaped += '/';
    return escaped;
}

std::string fixBaseUrl(const std::string& base) {
    return fixBaseUrl(base, FileUtils::getInstance()->getDefaultResourceRootPath());
}

std::string webViewBaseUri(const std::string& fixedBase) {
    if (!webViewUrlScheme(fixedBase).empty()) return fixedBase;
    if (!fixedBase.empty() && fixedBase[0] == '/') return "file://" + fixedBase;
    return fixedBase;
}

}  // namespace ui
}  // namespace experimental
}  // namespace mosaic
