#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "NetworkTestPeer.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpCookie.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/network/NetworkTls.h"

namespace http_client_test {

using mosaic::network::HttpClient;
using mosaic::network::HttpRequest;
using mosaic::network::HttpResponse;
using network_test_support::LoopbackPeer;
using network_test_support::pumpUntil;

struct Outcome {
    bool done = false;
    bool succeeded = false;
    int64_t code = 0;
    std::string header;
    std::string body;
    std::string error;
    std::chrono::steady_clock::time_point when;
};

HttpRequest* makeRequest(HttpRequest::Type type, const std::string& url, std::shared_ptr<Outcome> out) {
    auto* request = new HttpRequest();
    request->setRequestType(type);
    request->setUrl(url);
    request->setResponseCallback([out](HttpClient*, HttpResponse* response) {
        out->done = true;
        out->succeeded = response->isSucceeded();
        out->code = response->getResponseCode();
        out->header.assign(response->getResponseHeader()->begin(), response->getResponseHeader()->end());
        out->body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
        out->error = response->getErrorBuffer();
        out->when = std::chrono::steady_clock::now();
    });
    return request;
}

std::shared_ptr<Outcome> exchange(HttpRequest::Type type, const std::string& url, bool immediate = true,
                                  const std::string& body = "", std::vector<std::string> headers = {}) {
    auto out = std::make_shared<Outcome>();
    HttpRequest* request = makeRequest(type, url, out);
    if (!body.empty()) request->setRequestData(body.data(), body.size());
    request->setHeaders(headers);
    if (immediate) {
        HttpClient::getInstance()->sendImmediate(request);
    } else {
        HttpClient::getInstance()->send(request);
    }
    request->release();
    pumpUntil([&] { return out->done; }, 30);
    return out;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        HttpClient::getInstance()->setSSLVerification("");
        mosaic::network::NetworkTls::setExtraCaFile("");
        peer = std::make_unique<LoopbackPeer>(network_test_support::httpPeerArgs());
        ASSERT_TRUE(peer->ok());
    }
    void TearDown() override {
        HttpClient::getInstance()->setSSLVerification("");
        mosaic::network::NetworkTls::setExtraCaFile("");
    }
    std::unique_ptr<LoopbackPeer> peer;
};

TEST_F(HttpClientTest, OkAnswerHasStatusLineAndNoTrailingNewline) {
    auto out = exchange(HttpRequest::Type::GET, peer->url("/hello"));
    ASSERT_TRUE(out->done);
    EXPECT_TRUE(out->succeeded);
    EXPECT_EQ(out->code, 200);
    EXPECT_EQ(out->body, "hello");
    EXPECT_EQ(out->header.compare(0, 16, "HTTP/1.1 200 OK\n"), 0) << out->header;
    EXPECT_NE(out->header.find("X-Peer: one"), std::string::npos) << out->header;
    ASSERT_FALSE(out->header.empty());
    EXPECT_NE(out->header.back(), '\n');
    EXPECT_TRUE(out->error.empty());
}

// A restarted game runs a director with a scheduler of its own; the client,
// made before, must answer through the new one.
TEST_F(HttpClientTest, AnswersReachTheSchedulerOfTheDirectorOfTheMoment) {
    ASSERT_TRUE(exchange(HttpRequest::Type::GET, peer->url("/hello"))->done);
    mosaic::Director* director = mosaic::Director::getInstance();
    mosaic::Scheduler* before = director->getScheduler();
    before->retain();
    auto* fresh = new mosaic::Scheduler();
    director->setScheduler(fresh);
    fresh->release();
    auto queued = exchange(HttpRequest::Type::GET, peer->url("/hello"), false);
    auto alone = exchange(HttpRequest::Type::GET, peer->url("/hello"), true);
    director->setScheduler(before);
    before->release();
    EXPECT_TRUE(queued->done && queued->code == 200) << "the queued request's answer went to the old scheduler";
    EXPECT_TRUE(alone->done && alone->code == 200) << "the immediate request's answer went to the old scheduler";
}

TEST_F(HttpClientTest, ErrorStatusIsAnAnswer) {
    auto out = exchange(HttpRequest::Type::GET, peer->url("/missing"));
    ASSERT_TRUE(out->done);
    EXPECT_TRUE(out->succeeded);
    EXPECT_EQ(out->code, 404);
    EXPECT_EQ(out->body, "no such page");
    EXPECT_EQ(out->header.compare(0, 22, "HTTP/1.1 404 Not Found"), 0) << out->header;
}

TEST_F(HttpClientTest, RedirectGivesTheLastResponseOnly) {
    auto out = exchange(HttpRequest::Type::GET, peer->url("/redirect"));
    ASSERT_TRUE(out->done);
    EXPECT_EQ(out->code, 200);
    EXPECT_EQ(out->body, "hello");
    EXPECT_EQ(out->header.find("Location"), std::string::npos) << out->header;
}

struct FailureCase {
    const char* name;
    std::string url;
};

class HttpClientFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HttpClientFailureTest, NoAnswerGivesMinusOneAndAText) {
    const auto start = std::chrono::steady_clock::now();
    auto out = exchange(HttpRequest::Type::GET, GetParam().url);
    ASSERT_TRUE(out->done);
    EXPECT_FALSE(out->succeeded);
    EXPECT_EQ(out->code, -1);
    EXPECT_FALSE(out->error.empty());
    EXPECT_LT(out->error.size(), HttpClient::kResponseMessageSize);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

INSTANTIATE_TEST_SUITE_P(
    Urls, HttpClientFailureTest,
    ::testing::Values(FailureCase{"refused", "http://127.0.0.1:1/"}, FailureCase{"malformed", "http://[::1/x"},
                      FailureCase{"no_scheme", "not a url at all"}, FailureCase{"other_scheme", "file:///etc/passwd"},
                      FailureCase{"long_host", "http://" + std::string(600, 'a') + ".invalid/"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(HttpClientTest, QueuedRequestsRunStrictlyInOrder) {
    auto first = std::make_shared<Outcome>();
    auto second = std::make_shared<Outcome>();
    HttpRequest* a = makeRequest(HttpRequest::Type::GET, peer->url("/slow?ms=400"), first);
    HttpRequest* b = makeRequest(HttpRequest::Type::GET, peer->url("/slow?ms=0"), second);
    HttpClient::getInstance()->send(a);
    HttpClient::getInstance()->send(b);
    a->release();
    b->release();
    ASSERT_TRUE(pumpUntil([&] { return first->done && second->done; }, 30));
    EXPECT_EQ(first->body, "/slow?ms=400");
    EXPECT_LE(first->when, second->when);
}

TEST_F(HttpClientTest, SendNullIsIgnored) {
    HttpClient::getInstance()->send(nullptr);
    HttpClient::getInstance()->sendImmediate(nullptr);
    auto out = exchange(HttpRequest::Type::GET, peer->url("/hello"), false);
    EXPECT_EQ(out->code, 200);
}

TEST_F(HttpClientTest, PutForcesFormContentType) {
    auto out = exchange(HttpRequest::Type::PUT, peer->url("/echo"), true, "k=v", {"Content-Type: text/json"});
    ASSERT_EQ(out->code, 200);
    EXPECT_NE(out->body.find("\"PUT\""), std::string::npos);
    EXPECT_NE(out->body.find("[\"Content-Type\", \"application/x-www-form-urlencoded\"]"), std::string::npos)
        << out->body;
    EXPECT_EQ(out->body.find("text/json"), std::string::npos);
    EXPECT_NE(out->body.find("\"body\": \"6b3d76\""), std::string::npos) << out->body;
}

TEST_F(HttpClientTest, GetSendsNoBodyAndHeadersGoOut) {
    auto out = exchange(HttpRequest::Type::GET, peer->url("/echo"), true, "ignored", {"X-Token: abc"});
    ASSERT_EQ(out->code, 200);
    EXPECT_NE(out->body.find("\"body\": \"\""), std::string::npos) << out->body;
    EXPECT_NE(out->body.find("[\"X-Token\", \"abc\"]"), std::string::npos) << out->body;
}

TEST_F(HttpClientTest, PostWithoutBodySendsEmptyBody) {
    auto out = exchange(HttpRequest::Type::POST, peer->url("/echo"));
    ASSERT_EQ(out->code, 200);
    EXPECT_NE(out->body.find("\"method\": \"POST\""), std::string::npos);
    EXPECT_NE(out->body.find("\"body\": \"\""), std::string::npos);
}

TEST_F(HttpClientTest, RequestWithoutCallbackIsDroppedSilently) {
    auto* request = new HttpRequest();
    request->setRequestType(HttpRequest::Type::GET);
    request->setUrl(peer->url("/hello"));
    HttpClient::getInstance()->sendImmediate(request);
    request->release();
    auto out = exchange(HttpRequest::Type::GET, peer->url("/hello"));
    EXPECT_EQ(out->code, 200);
}

class HttpClientTlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        certs = network_test_support::testCertificates();
        ASSERT_FALSE(certs.empty());
        peer = std::make_unique<LoopbackPeer>(network_test_support::httpPeerArgs(".", certs));
        ASSERT_TRUE(peer->ok());
        HttpClient::getInstance()->setSSLVerification("");
        mosaic::network::NetworkTls::setExtraCaFile("");
    }
    void TearDown() override {
        HttpClient::getInstance()->setSSLVerification("");
        mosaic::network::NetworkTls::setExtraCaFile("");
    }
    std::string certs;
    std::unique_ptr<LoopbackPeer> peer;
};

TEST_F(HttpClientTlsTest, UntrustedAuthorityFails) {
    auto out = exchange(HttpRequest::Type::GET, peer->url("/hello", "https"));
    ASSERT_TRUE(out->done);
    EXPECT_EQ(out->code, -1);
    EXPECT_FALSE(out->error.empty());
}

TEST_F(HttpClientTlsTest, ExtraAuthorityIsTrusted) {
    mosaic::network::NetworkTls::setExtraCaFile(certs + "/ca.pem");
    auto out = exchange(HttpRequest::Type::GET, peer->url("/hello", "https"));
    EXPECT_EQ(out->code, 200);
    EXPECT_EQ(out->body, "hello");
}

TEST_F(HttpClientTlsTest, PinnedAnchorIsTheOnlyOne) {
    HttpClient::getInstance()->setSSLVerification(certs + "/ca.pem");
    auto out = exchange(HttpRequest::Type::GET, peer->url("/hello", "https"));
    EXPECT_EQ(out->code, 200);
    // Pinned to an unrelated authority, the system's and the extra one do not count.
    mosaic::network::NetworkTls::setExtraCaFile(certs + "/ca.pem");
    HttpClient::getInstance()->setSSLVerification(certs + "/other.pem");
    auto pinnedWrong = exchange(HttpRequest::Type::GET, peer->url("/hello", "https"));
    EXPECT_EQ(pinnedWrong->code, -1);
}

}  // namespace http_client_test
