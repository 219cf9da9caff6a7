/*
 * Checks the cookie jar at three levels: matching and Set-Cookie parsing in memory, the
 * tab-separated jar file on disk, and real traffic with curl and the HTTP client. The first two
 * groups are mostly table-driven, each row being one named case, and pass a fixed time so that
 * expiry results do not depend on the clock. The file cases share a fixture that gives them an
 * empty scratch folder. The last two cases start a loopback peer that sets cookies and echoes
 * request headers, so the checks see what was really sent.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "NetworkTestPeer.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpCookie.h"

namespace http_cookie_test {

using mosaic::network::CookieRecord;
using mosaic::network::HttpCookie;

// The "now" of the fixed-time cases. Expiry values in the tables lie on either side of it:
// 1600000000 is already past, 1800000000 is still to come.
constexpr int64_t kNow = 1700000000;

// Builds a record in one expression so that it fits in a table row. The default expiry "0" marks a
// cookie without an end date, not one that ended in 1970: the same_host row uses it and still has
// to match at kNow.
CookieRecord cookie(const std::string& domain, bool subdomains, const std::string& path, bool secure,
                    const std::string& name, const std::string& value, const std::string& expires = "0") {
    CookieRecord r;
    r.domain = domain;
    r.includeSubdomains = subdomains;
    r.path = path;
    r.secure = secure;
    r.name = name;
    r.value = value;
    r.expires = expires;
    return r;
}

struct MatchCase {
    const char* name;
    CookieRecord record;
    std::string url;
    bool matches;
};

class HttpCookieMatchTest : public ::testing::TestWithParam<MatchCase> {};

// Each row gets a fresh jar holding at most its one record, so the match count can only be 0 or 1.
// For the expired row the lookup must come back empty whether the record is refused when added or
// filtered when matched.
TEST_P(HttpCookieMatchTest, MatchesByHostPathSecureAndExpiry) {
    HttpCookie jar;
    jar.updateOrAddCookie(GetParam().record, kNow);
    EXPECT_EQ(jar.getMatchCookies(GetParam().url, kNow).size(), GetParam().matches ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HttpCookieMatchTest,
    mosaic_params::Values(
        MatchCase{"same_host", cookie("example.com", false, "/", false, "a", "1"), "http://example.com/x", true},
        MatchCase{"host_only_not_sub", cookie("example.com", false, "/", false, "a", "1"), "http://www.example.com/",
                  false},
        MatchCase{"subdomain", cookie("example.com", true, "/", false, "a", "1"), "http://www.example.com/", true},
        MatchCase{"suffix_not_label", cookie("example.com", true, "/", false, "a", "1"), "http://badexample.com/",
                  false},
        MatchCase{"domain_in_query", cookie("example.com", true, "/", false, "a", "1"),
                  "http://evil.test/?u=example.com", false},
        MatchCase{"domain_in_path", cookie("example.com", true, "/", false, "a", "1"), "http://evil.test/example.com/",
                  false},
        MatchCase{"path_prefix", cookie("example.com", false, "/app", false, "a", "1"), "http://example.com/app/x",
                  true},
        MatchCase{"path_not_segment", cookie("example.com", false, "/app", false, "a", "1"),
                  "http://example.com/apple", false},
        MatchCase{"secure_over_http", cookie("example.com", false, "/", true, "a", "1"), "http://example.com/", false},
        MatchCase{"secure_over_https", cookie("example.com", false, "/", true, "a", "1"), "https://example.com/",
                  true},
        MatchCase{"expired", cookie("example.com", false, "/", false, "a", "1", "1600000000"), "http://example.com/",
                  false},
        MatchCase{"future", cookie("example.com", false, "/", false, "a", "1", "1800000000"), "http://example.com/",
                  true},
        MatchCase{"port_and_case", cookie("example.com", false, "/", false, "a", "1"), "http://EXAMPLE.com:8080/",
                  true},
        MatchCase{"empty_domain", cookie("", true, "/", false, "a", "1"), "http://example.com/", false}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return info.param.name; });

TEST(HttpCookieJarTest, KeyedByDomainPathAndName) {
    HttpCookie jar;
    jar.updateOrAddCookie(cookie("example.com", false, "/", false, "a", "1"), kNow);
    jar.updateOrAddCookie(cookie("example.com", false, "/", false, "b", "2"), kNow);
    jar.updateOrAddCookie(cookie("example.com", false, "/p", false, "a", "3"), kNow);
    // Same domain, path and name as the first record, so it replaces value "1" instead of adding a
    // fourth entry; the "/p" record above differs in path and stays separate.
    jar.updateOrAddCookie(cookie("example.com", false, "/", false, "a", "4"), kNow);
    ASSERT_EQ(jar.getCookies().size(), 3u);
    // The replacement keeps the old position in the jar.
    EXPECT_EQ(jar.getCookies()[0].value, "4");
    // The longer path "/p" goes first although it was added last; the two "/" cookies follow in
    // jar order.
    EXPECT_EQ(jar.cookieHeaderFor("http://example.com/p", kNow), "a=3; a=4; b=2");
    // An expired record removes its cookie.
    jar.updateOrAddCookie(cookie("example.com", false, "/", false, "b", "", "1"), kNow);
    EXPECT_EQ(jar.getCookies().size(), 2u);
}

// One header with the URL it came from, and the record expected of it. The fields after accepted
// are compared only when the header is accepted, so refused rows fill them with blanks.
struct SetCookieCase {
    const char* name;
    std::string header;
    std::string url;
    bool accepted;
    std::string domain;
    bool subdomains;
    std::string path;
    bool secure;
    std::string expires;
};

class HttpSetCookieTest : public ::testing::TestWithParam<SetCookieCase> {};

TEST_P(HttpSetCookieTest, ParsesAttributes) {
    const SetCookieCase& c = GetParam();
    CookieRecord r;
    // Asserted, not just expected: if the verdict is wrong, the field checks below would compare a
    // record that has no meaning.
    ASSERT_EQ(HttpCookie::parseSetCookie(c.header, c.url, &r, kNow), c.accepted);
    if (!c.accepted) return;
    EXPECT_EQ(r.domain, c.domain);
    EXPECT_EQ(r.includeSubdomains, c.subdomains);
    EXPECT_EQ(r.path, c.path);
    EXPECT_EQ(r.secure, c.secure);
    EXPECT_EQ(r.expires, c.expires);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HttpSetCookieTest,
    mosaic_params::Values(
        SetCookieCase{"plain", "sid=abc", "http://www.example.com/a/b", true, "www.example.com", false, "/a", false,
                      "0"},
        SetCookieCase{"parent_domain", "sid=abc; Domain=.Example.com; Path=/; Secure", "https://www.example.com/",
                      true, "example.com", true, "/", true, "0"},
        SetCookieCase{"foreign_domain", "sid=abc; Domain=other.com", "http://www.example.com/", false, "", false, "",
                      false, ""},
        SetCookieCase{"max_age", "sid=abc; Max-Age=60", "http://example.com/", true, "example.com", false, "/", false,
                      std::to_string(kNow + 60)},
        SetCookieCase{"expires_date", "sid=abc; Expires=Wed, 21 Oct 2015 07:28:00 GMT", "http://example.com/", true,
                      "example.com", false, "/", false, "1445412480"},
        SetCookieCase{"no_name", "=abc", "http://example.com/", false, "", false, "", false, ""},
        SetCookieCase{"no_equals", "garbage", "http://example.com/", false, "", false, "", false, ""},
        SetCookieCase{"tab_in_value", "a=b\tc", "http://example.com/", false, "", false, "", false, ""},
        SetCookieCase{"ip_host", "a=b; Domain=127.0.0.1", "http://127.0.0.1:8/", true, "127.0.0.1", false, "/", false,
                      "0"}),
    [](const ::testing::TestParamInfo<SetCookieCase>& info) { return info.param.name; });

class HttpCookieFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = network_test_support::scratchRoot() + "/cookies-" + std::to_string(getpid());
        // Cleared before use as well, because a folder left by an earlier process with the same id
        // would otherwise leak files into the case.
        std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    std::string dir;
};

TEST_F(HttpCookieFileTest, EmptyJarWritesHeaderAlone) {
    HttpCookie jar;
    jar.setCookieFileName(dir + "/jar.txt");
    ASSERT_TRUE(jar.writeFile());
    std::ifstream in(dir + "/jar.txt");
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "# Netscape HTTP Cookie File");
    std::string line;
    while (std::getline(in, line)) EXPECT_TRUE(line.empty() || line[0] == '#') << line;
}

// The parent folders do not exist, and writeFile must report that rather than create them; reading
// the same absent file fails too.
TEST_F(HttpCookieFileTest, UnwritableFileReportsFalse) {
    HttpCookie jar;
    jar.setCookieFileName(dir + "/missing/folder/jar.txt");
    EXPECT_FALSE(jar.writeFile());
    EXPECT_FALSE(jar.readFile());
}

TEST_F(HttpCookieFileTest, RoundTripAndMalformedLinesSkipped) {
    HttpCookie jar;
    jar.setCookieFileName(dir + "/jar.txt");
    jar.updateOrAddCookie(cookie("example.com", true, "/", true, "a", "1", "1800000000"), kNow);
    jar.updateOrAddCookie(cookie("host.test", false, "/p", false, "b", "x y", "0"), kNow);
    ASSERT_TRUE(jar.writeFile());
    {
        // The inner block closes the stream, which flushes the extra lines before the second jar
        // reads the file. Neither the three-column line nor the blank one may become a cookie or
        // make readFile fail.
        std::ofstream append(dir + "/jar.txt", std::ios::app);
        append << "too\tfew\tcolumns\n" << "\n";
    }
    HttpCookie back;
    back.setCookieFileName(dir + "/jar.txt");
    ASSERT_TRUE(back.readFile());
    const auto cookies = back.getCookies();
    ASSERT_EQ(cookies.size(), 2u);
    EXPECT_EQ(cookies[0].domain, "example.com");
    EXPECT_TRUE(cookies[0].includeSubdomains);
    EXPECT_TRUE(cookies[0].secure);
    EXPECT_EQ(cookies[0].expires, "1800000000");
    // A space inside a value survives, as columns are split at tabs only.
    EXPECT_EQ(cookies[1].value, "x y");
    EXPECT_EQ(cookies[1].path, "/p");
}

// The real curl tool reads the jar we write and sends the cookie; a jar
// written by curl is read back by our reader.
TEST_F(HttpCookieFileTest, InteroperatesWithCurl) {
    network_test_support::LoopbackPeer peer(network_test_support::httpPeerArgs());
    ASSERT_TRUE(peer.ok());
    HttpCookie jar;
    jar.setCookieFileName(dir + "/ours.txt");
    jar.updateOrAddCookie(cookie("127.0.0.1", false, "/", false, "token", "t1"), kNow);
    ASSERT_TRUE(jar.writeFile());
    const std::string out = dir + "/echo.json";
    ASSERT_EQ(std::system(("curl -s -b '" + dir + "/ours.txt' -o '" + out + "' '" + peer.url("/echo") + "'").c_str()),
              0);
    std::ifstream echo(out);
    std::stringstream text;
    text << echo.rdbuf();
    EXPECT_NE(text.str().find("[\"Cookie\", \"token=t1\"]"), std::string::npos) << text.str();

    // Decoded, the query asks for two cookies: "k=v; Path=/" without an end date and "m=n;
    // Max-Age=3600" with one. Both kinds have to survive curl's file and our reader.
    ASSERT_EQ(std::system(("curl -s -c '" + dir + "/theirs.txt' -o /dev/null '" +
                           peer.url("/setcookie?c=k%3Dv%3B+Path%3D%2F&c=m%3Dn%3B+Max-Age%3D3600") + "'")
                              .c_str()),
              0);
    HttpCookie back;
    back.setCookieFileName(dir + "/theirs.txt");
    ASSERT_TRUE(back.readFile());
    const std::string header = back.cookieHeaderFor(peer.url("/any"));
    EXPECT_NE(header.find("k=v"), std::string::npos) << header;
    EXPECT_NE(header.find("m=n"), std::string::npos) << header;
}

// With cookies on, the client keeps what a response sets and sends it back,
// to the same host only.
TEST_F(HttpCookieFileTest, ClientKeepsAndSendsCookies) {
    network_test_support::LoopbackPeer peer(network_test_support::httpPeerArgs());
    ASSERT_TRUE(peer.ok());
    // The client is one shared instance, so the file name set here outlives this case unless it is
    // reset below.
    auto* client = mosaic::network::HttpClient::getInstance();
    client->setCookieFileName(dir + "/client.txt");
    // Sends one GET and pumps the scheduler until its callback has run, then returns the body. The
    // body and flag are held by shared pointers because a callback arriving after the 20 second
    // limit would otherwise write to locals that are gone.
    auto run = [&](const std::string& url) {
        auto body = std::make_shared<std::string>();
        auto done = std::make_shared<bool>(false);
        auto* request = new mosaic::network::HttpRequest();
        request->setRequestType(mosaic::network::HttpRequest::Type::GET);
        request->setUrl(url);
        request->setResponseCallback([body, done](mosaic::network::HttpClient*, mosaic::network::HttpResponse* r) {
            body->assign(r->getResponseData()->begin(), r->getResponseData()->end());
            *done = true;
        });
        client->sendImmediate(request);
        request->release();
        network_test_support::pumpUntil([&] { return *done; }, 20);
        return *body;
    };
    run(peer.url("/setcookie?c=sid%3D42%3B+Path%3D%2F"));
    const std::string echoed = run(peer.url("/echo"));
    const std::string other = run("http://localhost:" + std::to_string(peer.port()) + "/echo");
    // Written while the name still points at client.txt; the name is then cleared so the shared
    // client does not keep a path in a folder that TearDown deletes.
    client->writeCookieFile();
    client->setCookieFileName("");
    EXPECT_NE(echoed.find("[\"Cookie\", \"sid=42\"]"), std::string::npos) << echoed;
    EXPECT_EQ(other.find("sid=42"), std::string::npos) << other;
    std::ifstream in(dir + "/client.txt");
    std::stringstream text;
    text << in.rdbuf();
    // The columns are domain, subdomain flag, path, secure flag, expiry, name and value; the
    // expiry is 0 because the response set no end date.
    EXPECT_NE(text.str().find("127.0.0.1\tFALSE\t/\tFALSE\t0\tsid\t42"), std::string::npos) << text.str();
}

}  // namespace http_cookie_test
