#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "NetworkTestPeer.h"
#include "ScriptHostFixture.h"
#include "engine/network/NetworkTls.h"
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
    ::testing::Values(UrlForLogCase{"https://h.example/a/b", "https://h.example/a/b"},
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

TEST_F(XMLHttpRequestScriptTest, TimeoutFiresAloneEvenWhenTheAnswerComesLater) {
    eval("var x = watch(new XMLHttpRequest()); x.timeout = 200; x.open('GET', '" + url("/slow?ms=800") +
         "'); x.send();");
    EXPECT_EQ(eval("x.timeout"), "200");
    EXPECT_EQ(eval("typeof x.timeout"), "string");
    ASSERT_TRUE(pumpUntilTrue("finished"));
    network_test_support::pumpFor(1.2);
    EXPECT_EQ(eval("seen.join()"), "loadstart,timeout");
    EXPECT_EQ(eval("x.readyState"), "0");
}

TEST_F(XMLHttpRequestScriptTest, AbortFiresAloneAndIgnoresTheAnswer) {
    eval("var x = watch(new XMLHttpRequest()); x.open('GET', '" + url("/slow?ms=200") + "'); x.send(); x.abort();");
    EXPECT_EQ(eval("seen.join()"), "loadstart,abort");
    network_test_support::pumpFor(0.8);
    EXPECT_EQ(eval("seen.join()"), "loadstart,abort");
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

TEST_F(XMLHttpRequestScriptTest, MixedCaseMethodIsUnknown) {
    eval("var x = watch(new XMLHttpRequest()); x.open('Post', '" + url("/echo") + "'); x.send('body');");
    ASSERT_TRUE(pumpUntilTrue("finished"));
    // No method is set: the default, without the body.
    EXPECT_EQ(eval("JSON.parse(x.responseText).method"), "GET");
    EXPECT_EQ(eval("JSON.parse(x.responseText).body"), "");
}

}  // namespace xhr_script_test
