#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "support/AddressSpaceLeft.h"
#include "NetworkTestPeer.h"
#include "ScriptHostFixture.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/network/HttpClient.h"
#include "engine/network/NetworkThreads.h"
#include "engine/network/NetworkTls.h"
#include "engine/network/ResponseBody.h"
#include "engine/scripting/js-bindings/manual/network/XMLHTTPRequest.h"

namespace xhr_script_test {

using network_test_support::LoopbackPeer;

class XMLHttpRequestScriptTest : public network_script_support::NetworkScriptTest {
protected:
    void SetUp() override {
        certs = network_test_support::testCertificates();
        ASSERT_FALSE(certs.empty());
        https = std::make_unique<LoopbackPeer>(network_test_support::httpPeerArgs(".", certs));
        ASSERT_TRUE(https->ok());
        mosaic::network::NetworkTls::setExtraCaFile(certs + "/ca.pem");
        NetworkScriptTest::SetUp();
        eval("var seen = []; var finished = false;"
             "function watch(x) {"
             "  ['onloadstart','onabort','onerror','onload','onloadend','ontimeout','onreadystatechange']"
             "    .forEach(function (n) { x[n] = function () { seen.push(n.substring(2)); if (n == 'onloadend' ||"
             "      n == 'ontimeout' || n == 'onabort') finished = true; }; });"
             "  return x; }");
    }
    void TearDown() override {
        NetworkScriptTest::TearDown();
        mosaic::network::NetworkTls::setExtraCaFile("");
    }
    void registerClasses() override { core->addRegisterCallback(mosaic::js_register_XMLHttpRequest); }
    std::string url(const std::string& path) { return https->url(path, "https"); }
    // Sends `body` (a script expression) to the mirror as `x`, its answer
    // of `type`, and waits for the answer.
    ::testing::AssertionResult mirrored(const std::string& type, const std::string& body) {
        eval("var x = watch(new XMLHttpRequest()); x.open('POST', '" + url("/mirror") +
             "'); x.responseType = '" + type + "'; x.send(" + body + ");");
        if (pumpUntilTrue("finished")) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << eval("seen.join()");
    }

    std::string certs;
    std::unique_ptr<LoopbackPeer> https;
};

TEST_F(XMLHttpRequestScriptTest, GetOverTrustedHttps) {
    eval("var x = watch(new XMLHttpRequest()); x.open('GET', '" + url("/hello") + "'); x.send();");
    EXPECT_EQ(eval("seen.join()"), "loadstart");
    EXPECT_EQ(eval("x.readyState"), "1");
    ASSERT_TRUE(pumpUntilTrue("finished")) << eval("seen.join()");
    EXPECT_EQ(eval("seen.join()"), "loadstart,readystatechange,load,loadend");
    EXPECT_EQ(eval("x.readyState"), "4");
    EXPECT_EQ(eval("x.status"), "200");
    EXPECT_EQ(eval("x.statusText"), "200 OK");
    EXPECT_EQ(eval("x.responseText"), "hello");
    EXPECT_EQ(eval("x.response"), "hello");
    EXPECT_EQ(eval("x.getResponseHeader('x-PEER')"), "one");
    EXPECT_EQ(eval("x.getResponseHeader('nope') === undefined"), "true");
    EXPECT_EQ(eval("x.getAllResponseHeaders().indexOf('x-peer: one\\n') >= 0"), "true");
    EXPECT_EQ(eval("x.getResponseHeader(5)"), "throws: XMLHttpRequest.getResponseHeader: failed (check the arguments)");
}

TEST_F(XMLHttpRequestScriptTest, UntrustedCertificateIsAnError) {
    mosaic::network::NetworkTls::setExtraCaFile("");
    eval("var x = watch(new XMLHttpRequest()); x.open('GET', '" + url("/hello") + "'); x.send();");
    ASSERT_TRUE(pumpUntilTrue("finished"));
    EXPECT_EQ(eval("seen.join()"), "loadstart,error,loadend");
    EXPECT_EQ(eval("x.status"), "0");
    EXPECT_EQ(eval("x.statusText"), "");
    EXPECT_EQ(eval("x.readyState"), "1");
    EXPECT_EQ(eval("String(x.response)"), "");
}

// A request is not logged: its URL may carry a token. One that gets no
// answer gives one line, with neither the query nor the credentials.
TEST_F(XMLHttpRequestScriptTest, OnlyFailuresAreLoggedAndWithoutSecrets) {
    const std::string secretUrl = "https://user:pa55word@" + url("/hello?token=s3cret#frag").substr(8);
    ::testing::internal::CaptureStdout();
    eval("var x = watch(new XMLHttpRequest()); x.open('GET', '" + url("/hello?token=s3cret") + "'); x.send();");
    const bool answered = pumpUntilTrue("finished");
    const std::string quiet = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(answered);
    EXPECT_EQ(eval("x.status"), "200");
    EXPECT_EQ(quiet.find("127.0.0.1"), std::string::npos) << quiet;

    mosaic::network::NetworkTls::setExtraCaFile("");
    ::testing::internal::CaptureStdout();
    eval("finished = false; var y = watch(new XMLHttpRequest()); y.open('GET', '" + secretUrl + "'); y.send();");
    const bool failed = pumpUntilTrue("finished");
    const std::string log = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(failed);
    EXPECT_EQ(eval("y.status"), "0");
    EXPECT_EQ(log.find("s3cret"), std::string::npos) << log;
    EXPECT_EQ(log.find("pa55word"), std::string::npos) << log;
    EXPECT_EQ(log.find("user"), std::string::npos) << log;
    EXPECT_NE(log.find("XMLHttpRequest: GET " + url("/hello") + " failed: "), std::string::npos) << log;
}

struct UrlForLogCase {
    const char* url;
    const char* logged;
};

class XMLHttpRequestUrlForLogTest : public ::testing::TestWithParam<UrlForLogCase> {};

TEST_P(XMLHttpRequestUrlForLogTest, DropsQueryFragmentAndCredentials) {
    EXPECT_EQ(mosaic::MinXmlHttpRequest::urlForLog(GetParam().url), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, XMLHttpRequestUrlForLogTest,
    mosaic_params::Values(UrlForLogCase{"https://h.example/a/b", "https://h.example/a/b"},
                      UrlForLogCase{"https://h.example/a?token=x&b=2", "https://h.example/a"},
                      UrlForLogCase{"https://h.example/a#key=x", "https://h.example/a"},
                      UrlForLogCase{"https://h.example?k=v", "https://h.example"},
                      UrlForLogCase{"https://u:p@h.example:8443/a?k=v", "https://h.example:8443/a"},
                      UrlForLogCase{"https://u@h.example/a", "https://h.example/a"},
                      UrlForLogCase{"http://u:p@ss@h.example/a", "http://h.example/a"},
                      UrlForLogCase{"https://h.example/mail@x/y", "https://h.example/mail@x/y"},
                      UrlForLogCase{"https://u:p@h.example?q=@", "https://h.example"},
                      UrlForLogCase{"", ""}));

TEST_F(XMLHttpRequestScriptTest, PostSendsBodyAndJoinedHeaders) {
    eval("var x = watch(new XMLHttpRequest()); x.open('POST', '" + url("/echo") + "');"
         "x.setRequestHeader('X-A', '1'); x.setRequestHeader('X-A', '2'); x.responseType = 'json';"
         "x.send('k=v');");
    ASSERT_TRUE(pumpUntilTrue("finished"));
    EXPECT_EQ(eval("x.response.method"), "POST");
    EXPECT_EQ(eval("x.response.body"), "6b3d76");
    EXPECT_EQ(eval("JSON.stringify(x.response.headers).indexOf('[\"X-A\",\"1,2\"]') >= 0"), "true")
        << eval("JSON.stringify(x.response.headers)");
    EXPECT_EQ(eval("x.responseType"), "");
}

TEST_F(XMLHttpRequestScriptTest, BinaryBodiesAndArrayBufferResponses) {
    eval("var x = watch(new XMLHttpRequest()); x.open('post', '" + url("/echo") + "');"
         "x.send(new Uint8Array([1, 2, 255]));");
    ASSERT_TRUE(pumpUntilTrue("finished"));
    EXPECT_EQ(eval("JSON.parse(x.responseText).body"), "0102ff");
    eval("finished = false; var y = watch(new XMLHttpRequest()); y.responseType = 'arraybuffer';"
         "y.open('GET', '" + url("/hello") + "'); y.send();");
    EXPECT_EQ(eval("y.response"), "null");
    ASSERT_TRUE(pumpUntilTrue("finished"));
    EXPECT_EQ(eval("var a = new Uint8Array(y.response); a.length + ':' + a[0]"), "5:104");
}

TEST_F(XMLHttpRequestScriptTest, ErrorStatusIsAnAnswer) {
    eval("var x = watch(new XMLHttpRequest()); x.open('GET', '" + url("/missing") + "'); x.send();");
    ASSERT_TRUE(pumpUntilTrue("finished"));
    EXPECT_EQ(eval("seen.join()"), "loadstart,readystatechange,load,loadend");
    EXPECT_EQ(eval("x.status"), "404");
    EXPECT_EQ(eval("x.statusText"), "404 Not");
    EXPECT_EQ(eval("x.responseText"), "no such page");
}

TEST_F(XMLHttpRequestScriptTest, JsonTypeAndDotJsonUrls) {
    eval("var x = watch(new XMLHttpRequest()); x.responseType = 'json'; x.open('GET', '" + url("/hello") +
         "'); x.send();");
    ASSERT_TRUE(pumpUntilTrue("finished"));
    // Not JSON: the text itself.
    EXPECT_EQ(eval("x.response"), "hello");
    eval("var y = new XMLHttpRequest(); y.open('GET', 'http://h/a.json'); var z = new XMLHttpRequest();"
         "z.open('GET', '.json');");
    EXPECT_EQ(eval("y.response"), "null");
    EXPECT_EQ(eval("typeof z.response"), "string");
}

TEST_F(XMLHttpRequestScriptTest, TimeoutEndsOnceEvenWhenTheAnswerComesLater) {
    eval("var x = watch(new XMLHttpRequest()); x.timeout = 200; x.open('GET', '" + url("/slow?ms=800") +
         "'); x.send();");
    EXPECT_EQ(eval("x.timeout"), "200");
    EXPECT_EQ(eval("typeof x.timeout"), "string");
    ASSERT_TRUE(pumpUntilTrue("finished"));
    network_test_support::pumpFor(1.2);
    EXPECT_EQ(eval("seen.join()"), "loadstart,timeout,loadend");
    EXPECT_EQ(eval("x.readyState"), "0");
}

TEST_F(XMLHttpRequestScriptTest, AbortEndsOnceAndIgnoresTheAnswer) {
    eval("var x = watch(new XMLHttpRequest()); x.open('GET', '" + url("/slow?ms=200") + "'); x.send(); x.abort();");
    EXPECT_EQ(eval("seen.join()"), "loadstart,abort,loadend");
    network_test_support::pumpFor(0.8);
    EXPECT_EQ(eval("seen.join()"), "loadstart,abort,loadend");
    EXPECT_EQ(eval("x.readyState"), "0");
}

TEST_F(XMLHttpRequestScriptTest, ArgumentErrors) {
    EXPECT_EQ(eval("var x = new XMLHttpRequest(); x.open('GET')"), "throws: invalid call: open");
    EXPECT_EQ(eval("x.responseType = 5"), "throws: Invalid response type");
    EXPECT_EQ(eval("x.open('GET', 'http://127.0.0.1:1/'); x.send(null)"),
              "throws: XMLHttpRequest.send: failed (check the arguments)");
    EXPECT_EQ(eval("x.readyState"), "1");
    EXPECT_EQ(eval("x.setRequestHeader('a')"), "throws: XMLHttpRequest.setRequestHeader: failed (check the arguments)");
    EXPECT_EQ(eval("XMLHttpRequest.prototype.open.call({}, 'a', 'b')"),
              "throws: Invalid object call for function open");
    EXPECT_EQ(eval("Object.getOwnPropertyDescriptor(XMLHttpRequest.prototype, 'status').get.call({})"),
              "throws: Invalid getter call for property status");
    EXPECT_EQ(eval("x.withCredentials"), "true");
    EXPECT_EQ(eval("x.withCredentials = false; x.withCredentials"), "false");
    EXPECT_EQ(eval("x.responseXML"), "null");
}

// The object outlives the frame it was made in: open and send may come later.
TEST_F(XMLHttpRequestScriptTest, LaterFramesAndSecondExchanges) {
    eval("var x = watch(new XMLHttpRequest());");
    endFrame();
    gc();
    endFrame();
    eval("x.open('GET', '" + url("/hello") + "');");
    endFrame();
    gc();
    eval("x.send();");
    ASSERT_TRUE(pumpUntilTrue("finished"));
    EXPECT_EQ(eval("x.responseText"), "hello");
    // A second exchange on the same object, started from its own handler.
    eval("finished = false; seen = []; x.onloadend = function () { x.onloadend = function () { finished = true; };"
         "x.open('GET', '" + url("/missing") + "'); x.send(); };"
         "x.open('GET', '" + url("/hello") + "'); x.send();");
    ASSERT_TRUE(pumpUntilTrue("finished"));
    EXPECT_EQ(eval("x.status"), "404");
}

// A sent request whose script object is no longer referenced still answers.
TEST_F(XMLHttpRequestScriptTest, DroppedObjectStillDelivers) {
    eval("(function () { var x = new XMLHttpRequest(); x.onload = function () { finished = x.responseText; };"
         "x.open('GET', '" + url("/hello") + "'); x.send(); })();");
    endFrame();
    gc();
    ASSERT_TRUE(pumpUntilTrue("finished === 'hello'"));
}

TEST_F(XMLHttpRequestScriptTest, MixedCaseStandardMethodGoesOutInUpperCase) {
    eval("var x = watch(new XMLHttpRequest()); x.open('Post', '" + url("/echo") + "'); x.send('body');");
    ASSERT_TRUE(pumpUntilTrue("finished"));
    EXPECT_EQ(eval("JSON.parse(x.responseText).method"), "POST");
    EXPECT_EQ(eval("JSON.parse(x.responseText).body"), "626f6479");
}

struct XhrMethodCase {
    const char* name;
    const char* method;  // as the script names it
    const char* body;    // the argument of send, a script expression
    const char* record;  // the peer's record of what went out
};

class XMLHttpRequestMethodTest : public XMLHttpRequestScriptTest,
                                 public ::testing::WithParamInterface<XhrMethodCase> {};

TEST_P(XMLHttpRequestMethodTest, GoesOutAsAskedAndLoads) {
    const XhrMethodCase& c = GetParam();
    eval(std::string("var x = watch(new XMLHttpRequest()); x.open('") + c.method + "', '" +
         url("/echo") + "'); x.send(" + c.body + ");");
    ASSERT_TRUE(pumpUntilTrue("finished")) << eval("seen.join()");
    EXPECT_EQ(eval("seen.join()"), "loadstart,readystatechange,load,loadend");
    EXPECT_EQ(eval("x.status"), "200");
    const bool head = std::string(c.record).find("\"HEAD\"") != std::string::npos;
    EXPECT_EQ(eval("x.responseText.length > 0"), head ? "false" : "true");
    eval(
        "finished = false; var s = new XMLHttpRequest(); s.onloadend = function () { finished = "
        "true; };"
        "s.open('GET', '" +
        url("/stats") + "'); s.send();");
    ASSERT_TRUE(pumpUntilTrue("finished"));
    EXPECT_EQ(eval(std::string("s.responseText.indexOf('") + c.record + "') >= 0"), "true")
        << c.record << " in " << eval("s.responseText");
}

INSTANTIATE_TEST_SUITE_P(
    Methods, XMLHttpRequestMethodTest,
    mosaic_params::Values(
        XhrMethodCase{"patch_with_body", "PATCH", "'k=v'",
                      R"({"method": "PATCH", "path": "/echo", "body": "6b3d76"})"},
        XhrMethodCase{"head", "HEAD", "", R"({"method": "HEAD", "path": "/echo", "body": ""})"},
        XhrMethodCase{"head_drops_the_body", "head", "'x'",
                      R"({"method": "HEAD", "path": "/echo", "body": ""})"},
        XhrMethodCase{"options", "OPTIONS", "",
                      R"({"method": "OPTIONS", "path": "/echo", "body": ""})"},
        XhrMethodCase{"delete_mixed_case_with_body", "Delete", "'id=1'",
                      R"({"method": "DELETE", "path": "/echo", "body": "69643d31"})"},
        XhrMethodCase{"get_drops_the_body", "get", "'x'",
                      R"({"method": "GET", "path": "/echo", "body": ""})"},
        XhrMethodCase{"binary_body_of_a_webdav_verb", "MKCOL", "new Uint8Array([0, 1, 255])",
                      R"({"method": "MKCOL", "path": "/echo", "body": "0001ff"})"},
        XhrMethodCase{"other_tokens_keep_their_case", "patch", "'p'",
                      R"({"method": "patch", "path": "/echo", "body": "70"})"}),
    [](const ::testing::TestParamInfo<XhrMethodCase>& info) { return info.param.name; });

struct XhrRefusedMethodCase {
    const char* name;
    const char* method;  // a script string literal's content
    const char* logged;  // the method as the line shows it
};

class XMLHttpRequestRefusedMethodTest : public XMLHttpRequestScriptTest,
                                        public ::testing::WithParamInterface<XhrRefusedMethodCase> {
};

TEST_P(XMLHttpRequestRefusedMethodTest, FiresErrorWithALineAndSendsNothing) {
    ::testing::internal::CaptureStdout();
    eval(std::string("var x = watch(new XMLHttpRequest()); x.open('") + GetParam().method + "', '" +
         url("/echo") + "'); x.send('body');");
    const bool done = pumpUntilTrue("finished");
    const std::string log = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(done);
    EXPECT_EQ(eval("seen.join()"), "loadstart,error,loadend");
    EXPECT_EQ(eval("x.status"), "0");
    EXPECT_NE(log.find(std::string("XMLHttpRequest: ") + GetParam().logged + " " + url("/echo") +
                       " failed: the method is not an HTTP token"),
              std::string::npos)
        << log;
    eval(
        "finished = false; var s = new XMLHttpRequest(); s.onloadend = function () { finished = "
        "true; };"
        "s.open('GET', '" +
        url("/stats") + "'); s.send();");
    ASSERT_TRUE(pumpUntilTrue("finished"));
    EXPECT_EQ(eval("s.responseText.indexOf('/echo')"), "-1") << eval("s.responseText");
}

INSTANTIATE_TEST_SUITE_P(
    Methods, XMLHttpRequestRefusedMethodTest,
    mosaic_params::Values(XhrRefusedMethodCase{"space", "BAD METHOD", "BAD METHOD"},
                      XhrRefusedMethodCase{"line_break", "GET\\r\\nX-In: 1",
                                           "GET\\x0d\\x0aX-In: 1"},
                      XhrRefusedMethodCase{"zero_byte", "GE\\u0000T", "GE\\x00T"},
                      XhrRefusedMethodCase{"empty", "", ""}),
    [](const ::testing::TestParamInfo<XhrRefusedMethodCase>& info) { return info.param.name; });

// An answer whose body passes the limit (narrowed here) ends in onerror with
// a line naming the limit; nothing of the body is kept.
TEST_F(XMLHttpRequestScriptTest, EndlessBodyEndsInErrorNamingTheLimit) {
    mosaic::setResponseBodyLimitForTesting(256 * 1024);
    ::testing::internal::CaptureStdout();
    eval("var x = watch(new XMLHttpRequest()); x.open('GET', '" + url("/endless") +
         "'); x.send();");
    const bool done = pumpUntilTrue("finished");
    const std::string log = ::testing::internal::GetCapturedStdout();
    mosaic::setResponseBodyLimitForTesting(0);
    ASSERT_TRUE(done);
    EXPECT_EQ(eval("seen.join()"), "loadstart,error,loadend");
    EXPECT_EQ(eval("x.responseText"), "");
    EXPECT_NE(log.find("XMLHttpRequest: GET " + url("/endless") +
                       " failed: the answer's body passes the limit of 262144 bytes"
                       " (ContentLimits::kMaxResponseBodyBytes)"),
              std::string::npos)
        << log;
}

TEST_F(XMLHttpRequestScriptTest, StatedHugeBodyIsRefusedBeforeReading) {
    mosaic::setResponseBodyLimitForTesting(256 * 1024);
    const auto start = std::chrono::steady_clock::now();
    eval("var x = watch(new XMLHttpRequest()); x.open('GET', '" + url("/huge") + "'); x.send();");
    const bool done = pumpUntilTrue("finished");
    mosaic::setResponseBodyLimitForTesting(0);
    ASSERT_TRUE(done);
    // The peer sends no byte of the body and holds the connection for 30 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(eval("seen.join()"), "loadstart,error,loadend");
}

// Memory that runs out on the network thread while a body arrives ends that
// exchange in onerror with a line; the game goes on.
TEST_F(XMLHttpRequestScriptTest, MemoryRunningOutEndsTheExchangeInError) {
    mosaic::network::ResponseBody::failPastForTesting(1 << 20);
    ::testing::internal::CaptureStdout();
    eval("var x = watch(new XMLHttpRequest()); x.open('GET', '" + url("/endless") +
         "'); x.send();");
    const bool done = pumpUntilTrue("finished");
    const std::string log = ::testing::internal::GetCapturedStdout();
    mosaic::network::ResponseBody::failPastForTesting(0);
    ASSERT_TRUE(done);
    EXPECT_EQ(eval("seen.join()"), "loadstart,error,loadend");
    EXPECT_NE(log.find("XMLHttpRequest: GET " + url("/endless") +
                       " failed: memory ran out while the answer arrived"),
              std::string::npos)
        << log;
    eval("finished = false; x.open('GET', '" + url("/hello") + "'); x.send();");
    ASSERT_TRUE(pumpUntilTrue("finished"));
    EXPECT_EQ(eval("x.responseText"), "hello");
}

// A request no thread can be made for is its onerror, with a line; the
// game goes on and the next request is carried out.
TEST_F(XMLHttpRequestScriptTest, ARequestWithoutAThreadIsItsError) {
    mosaic::network::HttpClient::renewThreadsForTesting();
    mosaic::network::refuseNetworkThreadsForTesting(true);
    ::testing::internal::CaptureStdout();
    eval("var x = watch(new XMLHttpRequest()); x.open('GET', '" + url("/hello") + "'); x.send();");
    mosaic::network::refuseNetworkThreadsForTesting(false);
    const bool done = pumpUntilTrue("finished");
    const std::string log = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(done);
    EXPECT_EQ(eval("seen.join()"), "loadstart,error,loadend");
    EXPECT_NE(log.find("XMLHttpRequest: GET " + url("/hello") +
                       " failed: no thread could be made for it (Resource temporarily unavailable)"),
              std::string::npos)
        << log;
    eval("finished = false; seen = []; x.open('GET', '" + url("/hello") + "'); x.send();");
    ASSERT_TRUE(pumpUntilTrue("finished"));
    EXPECT_EQ(eval("x.responseText"), "hello");
}

// What a JSON answer parses into is weighed in one pass before it is parsed:
// past the nesting limit, or past what the process may give, `response` is
// the text, as for an answer that is not JSON; each says so in one line.
struct JsonCase {
    const char* name;
    const char* body;      // a script expression
    const char* response;  // what `typeof x.response` and a glance at it give
    const char* line;      // part of the one line said; "" for none
};

class XMLHttpRequestJsonTest : public XMLHttpRequestScriptTest,
                               public ::testing::WithParamInterface<JsonCase> {};

TEST_P(XMLHttpRequestJsonTest, ParsesWhatItMayAndSaysWhatItDoesNot) {
    const JsonCase& c = GetParam();
    ASSERT_TRUE(mirrored("json", c.body));
    ::testing::internal::CaptureStdout();
    const std::string response = eval(
        "var r = x.response; var s = x.response; typeof r + ':' + (typeof r == 'string' ? "
        "r.length : Array.isArray(r) ? 'array' : r)");
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(response, c.response);
    if (*c.line) {
        EXPECT_NE(log.find("XMLHttpRequest: POST " + url("/mirror") +
                           ": the JSON answer is not parsed, " + c.line),
                  std::string::npos)
            << log;
        // Once, however often the script reads it.
        EXPECT_EQ(log.find("XMLHttpRequest", log.find("XMLHttpRequest") + 1), std::string::npos)
            << log;
    } else {
        EXPECT_EQ(log.find("XMLHttpRequest"), std::string::npos) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, XMLHttpRequestJsonTest,
    mosaic_params::Values(
        JsonCase{"nested_at_the_limit", "'['.repeat(1000) + ']'.repeat(1000)", "object:array", ""},
        JsonCase{"nested_past_the_limit", "'['.repeat(1001) + ']'.repeat(1001)", "string:2002",
                 "it nests more than 1000 deep (ContentLimits::kMaxJsonResponseDepth)"},
        JsonCase{"nested_ten_million_deep", "'['.repeat(10000000)", "string:10000000",
                 "it nests more than 1000 deep"},
        JsonCase{"brackets_inside_a_text", "'\"' + '[{'.repeat(5000) + '\\\\\\\"' + '\"'",
                 "string:10001", ""},
        JsonCase{"not_json", "'{\"a\": 1,'", "string:8", "it is not JSON (SyntaxError: "}),
    [](const ::testing::TestParamInfo<JsonCase>& info) { return info.param.name; });

// A body read as script values the process has no room for (four copies
// of 160 MiB beside 128 MiB left) throws the script's catchable "out of
// memory", and the game goes on: read again with room, it is whole.
struct ReadCase {
    const char* name;
    const char* type;  // responseType
    const char* read;  // a script expression of the body as a value
    const char* length;  // the value's length property
};

class XMLHttpRequestReadRoomTest : public XMLHttpRequestScriptTest,
                                   public ::testing::WithParamInterface<ReadCase> {};

TEST_P(XMLHttpRequestReadRoomTest, AReadPastTheRoomIsCaughtAsOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit such a limit";
#endif
    const ReadCase& c = GetParam();
    ASSERT_TRUE(mirrored(c.type, "'a'.repeat(160 << 20)"));
    gc();
    const std::string read = std::string("(function () { try { var kept = [];") +
                             " for (var i = 0; i < 4; ++i) kept.push(" + c.read + ");" +
                             " return String(kept[3]." + c.length + ");" +
                             " } catch (e) { return 'caught ' + e; } })()";
    // Room for the heap's collector (32 MiB), not for a copy of the body.
    const std::string underLimit =
        mosaic::testing::withAddressSpaceLeft(size_t(128) << 20, [&] { return eval(read); });
    EXPECT_EQ(underLimit, "caught out of memory");
    EXPECT_EQ(eval(read), std::to_string(160 << 20));
}

INSTANTIATE_TEST_SUITE_P(
    Reads, XMLHttpRequestReadRoomTest,
    mosaic_params::Values(ReadCase{"response_text", "", "x.responseText", "length"},
                          ReadCase{"text_response", "text", "x.response", "length"},
                          ReadCase{"array_buffer", "arraybuffer", "x.response", "byteLength"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// Under an address-space limit, a JSON answer whose values would take more
// than the process may give content (what is left once its text is a script
// string) is not parsed: many arrays, many distinct names, long strings,
// each refused once the part of it read weighs past that.
// The line a JSON answer's refusal says, with `words` in it.
bool saysNotParsed(const std::string& log, const std::string& words) {
    const size_t line = log.find("the JSON answer is not parsed, ");
    return line != std::string::npos && log.find(words, line) < log.find('\n', line);
}

struct JsonRoomCase {
    const char* name;
    const char* body;  // a script expression
    size_t roomMiB;    // the address space left
    const char* line;
};

class XMLHttpRequestJsonRoomTest : public XMLHttpRequestScriptTest,
                                   public ::testing::WithParamInterface<JsonRoomCase> {};

TEST_P(XMLHttpRequestJsonRoomTest, JsonPastWhatTheProcessMayHoldIsItsText) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit such a limit";
#endif
    const JsonRoomCase& c = GetParam();
    ASSERT_TRUE(mirrored("json", c.body));
    std::string log;
    const std::string underLimit = mosaic::testing::withAddressSpaceLeft(c.roomMiB << 20, [&] {
        ::testing::internal::CaptureStdout();
        const std::string type = eval("typeof x.response");
        log = ::testing::internal::GetCapturedStdout();
        return type;
    });
    EXPECT_EQ(underLimit, "string");
    EXPECT_TRUE(saysNotParsed(log, c.line)) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, XMLHttpRequestJsonRoomTest,
    mosaic_params::Values(
        // 9 MB of text, 240 MB of script values; content may have 154 MiB.
        // The weighing stops where it passes the line, near half the text.
        JsonRoomCase{"three_million_empty_arrays", "'[' + '[],'.repeat(3000000) + '0]'", 384,
                     "of 8.6 MiB already make "},
        // 24 MB of text; each name's atom and property take 66 bytes beside it.
        JsonRoomCase{"two_million_distinct_names",
                     "'{' + Array.from({length: 2000000}, (_, i) => '\"k' + i + '\":0').join() + '}'",
                     384, "of 23.7 MiB already make 1 arrays and objects and "},
        // 40 MB of letters, held again as the parse's strings: more than
        // content may have of 64 MiB even before the text takes its part.
        JsonRoomCase{"long_strings",
                     "'[' + Array.from({length: 40000}, (_, i) => '\"' + i + 'a'.repeat(994) + "
                     "'\"').join() + ']'",
                     64, "of 38.2 MiB already make 1 arrays and objects and "}),
    [](const ::testing::TestParamInfo<JsonRoomCase>& info) { return std::string(info.param.name); });

// The parse is held to half of what the script heap has left below its
// limit, whatever the process has: the heap narrowed here to the room a row
// states. Objects whose keys come in their own orders weigh the shapes the
// script engine makes for them; records of one order share theirs.
struct JsonHeapCase {
    const char* name;
    const char* body;  // a script expression
    size_t heapRoomMiB;
    const char* type;  // of the response
    const char* line;  // of the refusal, "" for none
};

class XMLHttpRequestJsonHeapTest : public XMLHttpRequestScriptTest,
                                   public ::testing::WithParamInterface<JsonHeapCase> {};

TEST_P(XMLHttpRequestJsonHeapTest, JsonPastWhatTheHeapMayHoldIsItsText) {
    const JsonHeapCase& c = GetParam();
    // 16 of 64 names a record, in one order or each in its own.
    eval(
        "function records(n, own) {"
        "  var out = [];"
        "  for (var i = 0; i < n; ++i) {"
        "    var names = [], s = i + 1, keys = [];"
        "    for (var k = 0; k < 64; ++k) names.push(k);"
        "    for (var k = 0; k < 16; ++k) {"
        "      s = (Math.imul(s, 1103515245) + 12345) >>> 0;"
        "      var j = own ? k + s % (64 - k) : k, t = names[k];"
        "      names[k] = names[j]; names[j] = t;"
        "      keys.push('\"name' + names[k] + '\":' + k);"
        "    }"
        "    out.push('{' + keys.join() + '}');"
        "  }"
        "  return '[' + out.join() + ']';"
        "}");
    ASSERT_TRUE(mirrored("json", c.body));
    gc();
    const uint32_t limit = JS_GetGCParameter(cx, JSGC_MAX_BYTES);
    JS_SetGCParameter(
        cx, JSGC_MAX_BYTES,
        static_cast<uint32_t>(JS_GetGCParameter(cx, JSGC_BYTES) + (c.heapRoomMiB << 20)));
    ::testing::internal::CaptureStdout();
    const std::string type = eval("typeof (r = x.response)");
    const std::string log = ::testing::internal::GetCapturedStdout();
    eval("r = null;");
    gc();
    JS_SetGCParameter(cx, JSGC_MAX_BYTES, limit);
    EXPECT_EQ(type, c.type) << log;
    if (*c.line) {
        EXPECT_TRUE(saysNotParsed(log, c.line)) << log;
    } else {
        EXPECT_EQ(log.find("is not parsed"), std::string::npos) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Heaps, XMLHttpRequestJsonHeapTest,
    mosaic_params::Values(
        // 60,000 records: 18 MB of objects and values in either order, and
        // 14 shapes more a record in their own orders (28 MB): the parse
        // may hold 32 MiB of a heap with 64 MiB left.
        JsonHeapCase{"records_in_one_order", "records(60000, false)", 64, "object", ""},
        JsonHeapCase{"records_each_in_its_own_order", "records(60000, true)", 64, "string",
                     "key orders' shapes among them), which would take "},
        // 2,000,000 small records (153 MiB of objects and values) are
        // refused by the heap's room, not the process's.
        JsonHeapCase{"two_million_small_records",
                     "'[' + '{\"a\":1,\"b\":2},'.repeat(2000000) + '0]'", 256, "string",
                     "of 26.7 MiB already make "}),
    [](const ::testing::TestParamInfo<JsonHeapCase>& info) {
        return std::string(info.param.name);
    });

}  // namespace xhr_script_test
