#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace mosaic {
namespace network {

// One cookie, as kept in the jar and in the Netscape cookie file.
struct CookieRecord {
    std::string domain;  // lower case, without a leading "."
    bool includeSubdomains = false;
    std::string path;
    bool secure = false;
    std::string name;
    std::string value;
    std::string expires;  // whole seconds since 1970, "0" for a session cookie
};

// The HTTP client's cookie jar, kept in the Netscape cookie-file format.
// Cookies are matched by host (RFC 6265 domain match), path, the secure flag
// and expiry, and are keyed by (domain, path, name). All operations lock the
// jar: the HTTP client's workers share it.
class HttpCookie {
public:
    void setCookieFileName(const std::string& fileName);
    const std::string& getCookieFileName() const { return _cookieFileName; }

    // Fills the jar from the cookie file; malformed lines are skipped.
    // Returns false when the file cannot be read.
    bool readFile();
    // Writes the jar whole; false when the file cannot be opened.
    bool writeFile();

    // The first cookie, in jar order, that a request to url would carry;
    // null when none. The pointer stays valid until the jar changes.
    const CookieRecord* getMatchCookie(const std::string& url);
    // Every cookie a request to url carries, at the time now (seconds since
    // 1970; negative: the clock).
    std::vector<CookieRecord> getMatchCookies(const std::string& url, int64_t now = -1);
    // The value of a Cookie header for url ("a=1; b=2"), empty when none.
    std::string cookieHeaderFor(const std::string& url, int64_t now = -1);

    // Replaces the cookie of the same domain, path and name, or appends it; an
    // already expired record removes that cookie instead.
    void updateOrAddCookie(const CookieRecord& record, int64_t now = -1);
    std::vector<CookieRecord> getCookies();

    // Reads one Set-Cookie header value received from url. False for a
    // cookie the URL may not set (foreign domain, no name) or bad text.
    static bool parseSetCookie(const std::string& header, const std::string& url, CookieRecord* record,
                               int64_t now = -1);

    struct UrlParts {
        std::string scheme;  // lower case
        std::string host;    // lower case, IPv6 without brackets
        std::string path;    // "/" when absent
    };
    static bool splitUrl(const std::string& url, UrlParts* parts);
    static bool domainMatches(const std::string& host, const CookieRecord& record);
    static bool pathMatches(const std::string& requestPath, const std::string& cookiePath);

private:
    bool matches(const CookieRecord& record, const UrlParts& parts, int64_t now) const;

    std::mutex _mutex;
    std::string _cookieFileName;
    std::vector<CookieRecord> _cookies;
};

}  // namespace network
}  // namespace mosaic
