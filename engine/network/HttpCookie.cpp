/*
 * Keeps a jar of cookies in memory, loads and saves it as a tab-separated text file, and picks the
 * ones that belong to a given URL. A Set-Cookie header becomes a record in parseSetCookie, which
 * leaves the jar alone; updateOrAddCookie then stores, replaces or removes it. On the way out,
 * getMatchCookies filters the jar by domain, path, scheme and expiry, and cookieHeaderFor joins
 * the result into one header value. The code that touches the jar does so under _mutex, and the
 * file name has to be set before reading or writing. Expiry is kept as text in Unix seconds, where
 * empty or "0" means the cookie has no end date.
 */
#include "engine/network/HttpCookie.h"
#include "engine/platform/FileUtils.h"

#include <curl/curl.h>

#include <cstdlib>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

namespace mosaic {
namespace network {

namespace {

std::string lowerAscii(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 127 may be.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trimBlank(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

// A negative time asks for the clock; zero and above are taken as given, so a caller can fix the
// moment of comparison.
int64_t nowOr(int64_t now) { return now >= 0 ? now : static_cast<int64_t>(std::time(nullptr)); }

// Addresses have no parent domains, so callers use this to rule out subdomain matching. The test
// is loose: a colon, or nothing but digits and dots, is enough. A URL's port must be cut off
// before asking, or its colon would make a name look like IPv6.
bool isIpAddress(const std::string& host) {
    if (host.find(':') != std::string::npos) return true;  // IPv6
    return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == '.';
    });
}

// The end second itself counts as expired: "1000" is gone when now is 1000. Text that is no number
// reads as 0 in strtoll and is therefore expired too.
bool isExpired(const CookieRecord& record, int64_t now) {
    if (record.expires.empty() || record.expires == "0") return false;
    return std::strtoll(record.expires.c_str(), nullptr, 10) <= now;
}

// Empty columns are kept, so a cookie with an empty value still yields its seven columns; an empty
// line yields one empty column.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> columns;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        columns.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return columns;
}

}  // namespace

bool HttpCookie::splitUrl(const std::string& url, UrlParts* parts) {
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos || schemeEnd == 0) return false;
    parts->scheme = lowerAscii(url.substr(0, schemeEnd));
    const size_t authorityStart = schemeEnd + 3;
    size_t authorityEnd = url.find_first_of("/?#", authorityStart);
    if (authorityEnd == std::string::npos) authorityEnd = url.size();
    std::string authority = url.substr(authorityStart, authorityEnd - authorityStart);
    const size_t at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);
    std::string host;
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        // The brackets go but the colons stay, which is how isIpAddress later recognises the host
        // as IPv6.
        host = authority.substr(1, close - 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    if (host.empty()) return false;
    parts->host = lowerAscii(host);
    std::string path = "/";
    if (authorityEnd < url.size() && url[authorityEnd] == '/') {
        const size_t pathEnd = url.find_first_of("?#", authorityEnd);
        path = url.substr(authorityEnd, pathEnd == std::string::npos ? std::string::npos : pathEnd - authorityEnd);
    }
    parts->path = path;
    return true;
}

bool HttpCookie::domainMatches(const std::string& host, const CookieRecord& record) {
    const std::string domain = lowerAscii(record.domain);
    if (domain.empty()) return false;
    if (host == domain) return true;
    if (!record.includeSubdomains || isIpAddress(host)) return false;
    // The character before the suffix must be a dot. For domain "example.com" (11 characters),
    // "a.example.com" (13) has a dot at index 1 and matches, while "badexample.com" (14) has "d"
    // at index 2 and does not.
    return host.size() > domain.size() && host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
           host[host.size() - domain.size() - 1] == '.';
}

// A prefix counts only at a segment border: "/docs" covers "/docs" and "/docs/a" but not "/docsa".
// A cookie path ending in "/" already carries that border.
bool HttpCookie::pathMatches(const std::string& requestPath, const std::string& cookiePath) {
    if (cookiePath.empty() || requestPath == cookiePath) return true;
    if (requestPath.compare(0, cookiePath.size(), cookiePath) != 0) return false;
    return cookiePath.back() == '/' || (requestPath.size() > cookiePath.size() && requestPath[cookiePath.size()] == '/');
}

bool HttpCookie::matches(const CookieRecord& record, const UrlParts& parts, int64_t now) const {
    if (!domainMatches(parts.host, record)) return false;
    if (!pathMatches(parts.path, record.path)) return false;
    if (record.secure && parts.scheme != "https") return false;
    return !isExpired(record, now);
}

void HttpCookie::setCookieFileName(const std::string& fileName) {
    std::lock_guard<std::mutex> lock(_mutex);
    _cookieFileName = fileName;
}

bool HttpCookie::readFile() {
    std::lock_guard<std::mutex> lock(_mutex);
    // Through the files' door: a regular file within the account.
    size_t size = 0;
    unsigned char* bytes = FileUtils::readRegularFile(_cookieFileName, false, &size);
    if (bytes == nullptr) return false;
    std::istringstream in(std::string(reinterpret_cast<const char*>(bytes), size));
    // The string stream holds its own copy by now, so the buffer can go before parsing starts.
    std::free(bytes);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // curl marks HTTP-only cookies by a prefix on an otherwise normal line.
        static const std::string kHttpOnly = "#HttpOnly_";
        // This must come before the test for "#" below, which would otherwise drop these lines as
        // comments.
        if (line.compare(0, kHttpOnly.size(), kHttpOnly) == 0) line.erase(0, kHttpOnly.size());
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> columns = splitTabs(line);
        if (columns.size() != 7) continue;
        CookieRecord record;
        record.domain = lowerAscii(columns[0]);
        // Domains are held without the leading dot, since domainMatches checks for the dot itself;
        // the subdomain flag comes from the second column.
        if (!record.domain.empty() && record.domain[0] == '.') record.domain.erase(0, 1);
        record.includeSubdomains = columns[1] == "TRUE";
        record.path = columns[2];
        record.secure = columns[3] == "TRUE";
        record.expires = columns[4];
        record.name = columns[5];
        record.value = columns[6];
        if (record.domain.empty() || record.name.empty()) continue;
        _cookies.push_back(record);
    }
    return true;
}

bool HttpCookie::writeFile() {
    std::lock_guard<std::mutex> lock(_mutex);
    FILE* out = std::fopen(_cookieFileName.c_str(), "w");
    if (!out) return false;
    std::fputs("# Netscape HTTP Cookie File\n"
               "# https://curl.se/docs/http-cookies.html\n"
               "# This file was generated by the Mosaic engine.\n"
               "# Edit at your own risk.\n\n",
               out);
    for (const CookieRecord& c : _cookies) {
        // The column order must stay the one readFile expects. An empty expiry is written as "0",
        // which isExpired treats alike.
        std::fprintf(out, "%s\t%s\t%s\t%s\t%s\t%s\t%s\n", c.domain.c_str(), c.includeSubdomains ? "TRUE" : "FALSE",
                     c.path.c_str(), c.secure ? "TRUE" : "FALSE", c.expires.empty() ? "0" : c.expires.c_str(),
                     c.name.c_str(), c.value.c_str());
    }
    // Closing flushes what is still buffered, so a write that fails only then is reported as
    // false.
    return std::fclose(out) == 0;
}

const CookieRecord* HttpCookie::getMatchCookie(const std::string& url) {
    std::lock_guard<std::mutex> lock(_mutex);
    UrlParts parts;
    if (!splitUrl(url, &parts)) return nullptr;
    const int64_t now = nowOr(-1);
    for (const CookieRecord& record : _cookies) {
        if (matches(record, parts, now)) return &record;
    }
    return nullptr;
}

std::vector<CookieRecord> HttpCookie::getMatchCookies(const std::string& url, int64_t now) {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<CookieRecord> result;
    UrlParts parts;
    if (!splitUrl(url, &parts)) return result;
    // Read once, so that all records are judged against the same moment.
    now = nowOr(now);
    for (const CookieRecord& record : _cookies) {
        if (matches(record, parts, now)) result.push_back(record);
    }
    // Longer paths first, as user agents send them.
    std::stable_sort(result.begin(), result.end(),
                     [](const CookieRecord& a, const CookieRecord& b) { return a.path.size() > b.path.size(); });
    return result;
}

std::string HttpCookie::cookieHeaderFor(const std::string& url, int64_t now) {
    std::string header;
    // No lock is taken here: getMatchCookies takes _mutex itself, and a std::mutex locked twice by
    // one thread would deadlock. It returns copies, so the loop needs no lock. Without a match the
    // header stays empty.
    for (const CookieRecord& record : getMatchCookies(url, now)) {
        if (!header.empty()) header += "; ";
        header += record.name + "=" + record.value;
    }
    return header;
}

void HttpCookie::updateOrAddCookie(const CookieRecord& record, int64_t now) {
    std::lock_guard<std::mutex> lock(_mutex);
    now = nowOr(now);
    // Domain, path and name together identify a cookie. The comparison is exact, so records must
    // arrive with lower-case domains, as parseSetCookie and readFile make them.
    auto same = std::find_if(_cookies.begin(), _cookies.end(), [&](const CookieRecord& c) {
        return c.domain == record.domain && c.path == record.path && c.name == record.name;
    });
    // An already expired record is how a server deletes a cookie: the stored one is removed, and
    // nothing is added if there was none.
    if (isExpired(record, now)) {
        if (same != _cookies.end()) _cookies.erase(same);
        return;
    }
    if (same != _cookies.end()) {
        *same = record;
    } else {
        _cookies.push_back(record);
    }
}

std::vector<CookieRecord> HttpCookie::getCookies() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _cookies;
}

// The record is written only on success; on false it is untouched. The URL is that of the request
// answered, and supplies the default domain and path.
bool HttpCookie::parseSetCookie(const std::string& header, const std::string& url, CookieRecord* record,
                                int64_t now) {
    UrlParts parts;
    if (!splitUrl(url, &parts)) return false;
    now = nowOr(now);
    std::vector<std::string> pieces;
    std::stringstream stream(header);
    std::string piece;
    while (std::getline(stream, piece, ';')) pieces.push_back(piece);
    if (pieces.empty()) return false;
    // Only the first "=" separates, so "a=b=c" gives name "a" and value "b=c".
    const size_t eq = pieces[0].find('=');
    if (eq == std::string::npos) return false;
    CookieRecord result;
    result.name = trimBlank(pieces[0].substr(0, eq));
    result.value = trimBlank(pieces[0].substr(eq + 1));
    if (result.name.empty()) return false;
    // Tabs and line breaks would break the file's columns.
    for (const std::string* text : {&result.name, &result.value}) {
        if (text->find_first_of("\t\r\n") != std::string::npos) return false;
    }
    result.domain = parts.host;
    // Without a Domain attribute the cookie goes back to this exact host only.
    result.includeSubdomains = false;
    // Default path: the request path up to its last "/".
    const size_t lastSlash = parts.path.rfind('/');
    // "/a/b" gives "/a", and "/a" gives "/".
    result.path = lastSlash == 0 || lastSlash == std::string::npos ? "/" : parts.path.substr(0, lastSlash);
    result.expires = "0";
    bool haveMaxAge = false;
    for (size_t i = 1; i < pieces.size(); ++i) {
        const std::string attribute = trimBlank(pieces[i]);
        const size_t aeq = attribute.find('=');
        // For an attribute without "=", such as Secure, aeq is npos and substr takes the whole
        // text as the key.
        const std::string key = lowerAscii(trimBlank(attribute.substr(0, aeq)));
        const std::string value = aeq == std::string::npos ? std::string() : trimBlank(attribute.substr(aeq + 1));
        if (key == "domain" && !value.empty()) {
            std::string domain = lowerAscii(value);
            if (domain[0] == '.') domain.erase(0, 1);
            CookieRecord probe;
            probe.domain = domain;
            probe.includeSubdomains = true;
            // A response may set cookies only for its own host or a parent
            // domain of it, never for an unrelated host.
            if (domain.empty() || !domainMatches(parts.host, probe)) return false;
            if (isIpAddress(parts.host) && domain != parts.host) return false;
            result.domain = domain;
            result.includeSubdomains = !isIpAddress(domain);
        } else if (key == "path" && !value.empty() && value[0] == '/') {
            result.path = value;
        } else if (key == "secure") {
            result.secure = true;
        } else if (key == "max-age" && !value.empty()) {
            haveMaxAge = true;
            const long long seconds = std::strtoll(value.c_str(), nullptr, 10);
            // With now at 1000, "60" gives "1060". Zero or less gives "1", a moment long past,
            // because "0" would mean no end date.
            result.expires = std::to_string(seconds <= 0 ? 1 : now + seconds);
        } else if (key == "expires" && !haveMaxAge && !value.empty()) {
            // Max-Age wins whichever comes first: haveMaxAge blocks a later Expires, and a later
            // Max-Age overwrites an earlier one. curl_getdate returns -1 for a date it cannot
            // parse, and the expiry then stays as it was.
            const time_t when = curl_getdate(value.c_str(), nullptr);
            if (when > 0) result.expires = std::to_string(static_cast<long long>(when));
            else if (when == 0) result.expires = "1";
        }
    }
    *record = result;
    return true;
}

}  // namespace network
}  // namespace mosaic
