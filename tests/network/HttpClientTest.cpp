/*
 * Drives HttpClient end to end against a loopback peer and checks what the requester gets back and
 * what the server saw. A request's callback copies the response into a shared Outcome; the helper
 * sends the request on the immediate or the queued road, drops its own reference and pumps until
 * the Outcome is done. The peer's /echo and /stats answers serve as the record of what really went
 * out. CA settings, body limits, memory failures and thread refusals are set through singletons or
 * static hooks, so they outlast the object that set them and have to be put back before other
 * cases run.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "support/AddressSpaceLeft.h"
#include "support/DirectorTeardown.h"
#include "NetworkTestPeer.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpCookie.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/network/NetworkThreads.h"
#include "engine/network/NetworkTls.h"
#include "engine/network/ResponseBody.h"

namespace http_client_test {

using mosaic::network::HttpClient;
using mosaic::network::HttpRequest;
using mosaic::network::HttpResponse;
using network_test_support::LoopbackPeer;
using network_test_support::pumpUntil;

// What one exchange left behind, copied out of the response so that it can be read after the
// callback has returned. The defaults matter: when no answer comes, done stays false and code
// stays 0, which differs both from a real status such as 404 and from the -1 of a failed request.
struct Outcome {
    bool done = false;
    bool succeeded = false;
    int64_t code = 0;
    std::string header;
    std::string body;
    std::string error;
    std::chrono::steady_clock::time_point when;
};

// The caller gets the reference that new made and must release it after sending. The callback
// holds a shared_ptr to the Outcome, so an answer that comes after the test has stopped waiting
// still writes to live memory.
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
        // The moment of delivery, not of sending; cases about order compare these times between
        // two outcomes.
        out->when = std::chrono::steady_clock::now();
    });
    return request;
}

// Sends one request and pumps until it is answered or the wait gives up. A wait that gives up is
// not reported here: the Outcome comes back with done false, which is why callers assert done or
// check a code that the default 0 cannot match.
std::shared_ptr<Outcome> exchange(HttpRequest::Type type, const std::string& url, bool immediate = true,
                                  const std::string& body = "", std::vector<std::string> headers = {}) {
    auto out = std::make_shared<Outcome>();
    HttpRequest* request = makeRequest(type, url, out);
    // An empty body makes no setRequestData call at all, so the cases for empty bodies test a
    // request whose data was never set.
    if (!body.empty()) request->setRequestData(body.data(), body.size());
    request->setHeaders(headers);
    if (immediate) {
        HttpClient::getInstance()->sendImmediate(request);
    } else {
        HttpClient::getInstance()->send(request);
    }
    // This ends the caller's reference while the exchange may still be running; the client has to
    // hold its own until the callback has been made.
    request->release();
    // The answer is delivered while this pumps. Waiting without pumping would never see done turn
    // true.
    pumpUntil([&] { return out->done; }, 30);
    return out;
}

// Base for the cases that need a plain HTTP peer. It clears the pinned and the extra certificate
// authority on both sides of a case, since they belong to the client singleton and to NetworkTls
// and not to the fixture.
class HttpClientTest : public network_test_support::WithHttpPeer<::testing::Test> {
protected:
    void SetUp() override {
        HttpClient::getInstance()->setSSLVerification("");
        mosaic::network::NetworkTls::setExtraCaFile("");
        WithHttpPeer::SetUp();
    }
    void TearDown() override {
        HttpClient::getInstance()->setSSLVerification("");
        mosaic::network::NetworkTls::setExtraCaFile("");
    }
};

TEST_F(HttpClientTest, OkAnswerHasStatusLineAndNoTrailingNewline) {
    auto out = exchange(HttpRequest::Type::GET, peer->url("/hello"));
    ASSERT_TRUE(out->done);
    EXPECT_TRUE(out->succeeded);
    EXPECT_EQ(out->code, 200);
    EXPECT_EQ(out->body, "hello");
    // The 16 characters are the whole status line with its end: 15 for "HTTP/1.1 200 OK" and one
    // newline. A carriage return kept before the newline would fail the comparison.
    EXPECT_EQ(out->header.compare(0, 16, "HTTP/1.1 200 OK\n"), 0) << out->header;
    EXPECT_NE(out->header.find("X-Peer: one"), std::string::npos) << out->header;
    ASSERT_FALSE(out->header.empty());
    EXPECT_NE(out->header.back(), '\n');
    EXPECT_TRUE(out->error.empty());
}

// A restarted game runs a director with a scheduler of its own; the client,
// made before, must answer through the new one.
TEST_F(HttpClientTest, AnswersReachTheSchedulerOfTheDirectorOfTheMoment) {
    // This first exchange makes sure the client exists, and has delivered an answer, while the old
    // scheduler is still in place. Without it the client might first be made under the new
    // scheduler and the case would prove nothing.
    ASSERT_TRUE(exchange(HttpRequest::Type::GET, peer->url("/hello"))->done);
    mosaic::Director* director = mosaic::Director::getInstance();
    mosaic::Scheduler* before = director->getScheduler();
    // The extra reference keeps the old scheduler alive while the director holds another one, so
    // that it can be put back below.
    before->retain();
    auto* fresh = new mosaic::Scheduler();
    director->setScheduler(fresh);
    // Gives up the reference from new; from here the director's own reference keeps the scheduler
    // alive.
    fresh->release();
    auto queued = exchange(HttpRequest::Type::GET, peer->url("/hello"), false);
    auto alone = exchange(HttpRequest::Type::GET, peer->url("/hello"), true);
    director->setScheduler(before);
    before->release();
    EXPECT_TRUE(queued->done && queued->code == 200) << "the queued request's answer went to the old scheduler";
    EXPECT_TRUE(alone->done && alone->code == 200) << "the immediate request's answer went to the old scheduler";
}

// The client outlives the director a case (or a game's restart) ended: a
// request sent before the next one runs still has its answer.
TEST_F(HttpClientTest, ARequestSentWhileNoDirectorRunsIsAnswered) {
    ASSERT_TRUE(exchange(HttpRequest::Type::GET, peer->url("/hello"))->done);
    for (const bool immediate : {false, true}) {
        // Ended inside the loop, so that both roads start with no director. The pumping in
        // exchange comes after the send, which is the order this case is about.
        mosaic::testing::endSharedDirector();
        auto out = exchange(HttpRequest::Type::GET, peer->url("/hello"), immediate);
        EXPECT_TRUE(out->done && out->code == 200) << (immediate ? "immediate" : "queued");
    }
}

// An answer posted to a scheduler that does not run (a director that ended
// before it came) is not handed to the requester of the next one.
TEST_F(HttpClientTest, AnAnswerThatWaitsDoesNotTakeTheNextRequestsPlace) {
    ASSERT_TRUE(exchange(HttpRequest::Type::GET, peer->url("/hello"))->done);
    mosaic::Director* director = mosaic::Director::getInstance();
    mosaic::Scheduler* waiting = director->getScheduler();
    waiting->retain();
    auto first = std::make_shared<Outcome>();
    // The two requests ask for different pages, 404 for the waiting one and 200 with "hello" for
    // the next, so an answer handed to the wrong requester shows in the code and the body.
    HttpRequest* request = makeRequest(HttpRequest::Type::GET, peer->url("/missing"), first);
    HttpClient::getInstance()->send(request);
    request->release();
    // Time for the loopback answer to be posted to the scheduler that waits
    // (not a measure: a slower answer goes to the fresh one, and the case
    // shows less).
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto* fresh = new mosaic::Scheduler();
    director->setScheduler(fresh);
    fresh->release();
    auto next = exchange(HttpRequest::Type::GET, peer->url("/hello"), false);
    EXPECT_TRUE(next->done && next->code == 200 && next->body == "hello")
        << "the next request's answer delivered the waiting one: code " << next->code << ", "
        << next->body;
    // With the first scheduler back, pumping can run what was posted to it. The late answer must
    // still reach its own callback: it was delayed, not lost.
    director->setScheduler(waiting);
    waiting->release();
    pumpUntil([&] { return first->done; }, 30);
    EXPECT_TRUE(first->done && first->code == 404) << "code " << first->code;
}

// Success here means that a response arrived, whatever its status. A 404 therefore has succeeded
// true, its real code and its body; the code -1 is kept for exchanges that ended without an
// answer.
TEST_F(HttpClientTest, ErrorStatusIsAnAnswer) {
    auto out = exchange(HttpRequest::Type::GET, peer->url("/missing"));
    ASSERT_TRUE(out->done);
    EXPECT_TRUE(out->succeeded);
    EXPECT_EQ(out->code, 404);
    EXPECT_EQ(out->body, "no such page");
    EXPECT_EQ(out->header.compare(0, 22, "HTTP/1.1 404 Not Found"), 0) << out->header;
}

// The client follows the redirect by itself. A Location line in the header would mean that the
// header of the first response was kept in front of the final one.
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

// Needs no peer, because none of its addresses leads to a server that answers. It therefore
// derives from TestWithParam directly and not from the fixture above.
class HttpClientFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HttpClientFailureTest, NoAnswerGivesMinusOneAndAText) {
    const auto start = std::chrono::steady_clock::now();
    auto out = exchange(HttpRequest::Type::GET, GetParam().url);
    ASSERT_TRUE(out->done);
    EXPECT_FALSE(out->succeeded);
    EXPECT_EQ(out->code, -1);
    EXPECT_FALSE(out->error.empty());
    // The text must stay strictly below the size of the message buffer. The long_host case strains
    // this: its host name alone is 608 characters, 600 letters and ".invalid", and an error text
    // may quote it.
    EXPECT_LT(out->error.size(), HttpClient::kResponseMessageSize);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// The file address must fail like the others: the client speaks HTTP and must not hand out a local
// file as an answer. The names become the ends of the test names, so they have to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Urls, HttpClientFailureTest,
    mosaic_params::Values(FailureCase{"refused", "http://127.0.0.1:1/"}, FailureCase{"malformed", "http://[::1/x"},
                      FailureCase{"no_scheme", "not a url at all"}, FailureCase{"other_scheme", "file:///etc/passwd"},
                      FailureCase{"long_host", "http://" + std::string(600, 'a') + ".invalid/"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// The socket.io handshake's road: a server slow to answer one handshake
// does not hold the next one back.
TEST_F(HttpClientTest, AQueuedRequestIsNotHeldBehindASlowOne) {
    auto first = std::make_shared<Outcome>();
    auto second = std::make_shared<Outcome>();
    HttpRequest* a = makeRequest(HttpRequest::Type::GET, peer->url("/slow?ms=3000"), first);
    HttpRequest* b = makeRequest(HttpRequest::Type::GET, peer->url("/slow?ms=0"), second);
    // The slow request goes first on purpose. If the queue ran one at a time, the second answer
    // could not come before the 3000 ms of the first had passed, and the comparison of the
    // delivery times below would fail.
    HttpClient::getInstance()->send(a);
    HttpClient::getInstance()->send(b);
    a->release();
    b->release();
    ASSERT_TRUE(pumpUntil([&] { return first->done && second->done; }, 30));
    EXPECT_EQ(first->body, "/slow?ms=3000");
    EXPECT_LT(second->when, first->when);
}

// Requests sent at once run on at most ContentLimits::kMostTransfersPerHost
// threads; the rest wait their turn and every one is answered.
TEST_F(HttpClientTest, ImmediateRequestsRunOnABoundedPoolAndAllAreAnswered) {
    // For a limit of n this sends 2n + 3 requests: enough to fill the pool twice and leave three
    // more, so that requests must wait for a thread and threads must be used again.
    const size_t count = mosaic::ContentLimits::kMostTransfersPerHost * 2 + 3;
    std::vector<std::shared_ptr<Outcome>> outcomes;
    for (size_t i = 0; i < count; ++i) {
        outcomes.push_back(std::make_shared<Outcome>());
        // The index in the address makes each answer's body different, so the check below also
        // finds answers that were swapped between requests.
        HttpRequest* request = makeRequest(
            HttpRequest::Type::GET, peer->url("/slow?ms=300&i=" + std::to_string(i)), outcomes.back());
        HttpClient::getInstance()->sendImmediate(request);
        request->release();
    }
    ASSERT_TRUE(pumpUntil(
        [&] {
            return std::all_of(outcomes.begin(), outcomes.end(),
                               [](const std::shared_ptr<Outcome>& o) { return o->done; });
        },
        30));
    for (size_t i = 0; i < count; ++i) {
        EXPECT_TRUE(outcomes[i]->succeeded) << i << ": " << outcomes[i]->error;
        EXPECT_EQ(outcomes[i]->body, "/slow?ms=300&i=" + std::to_string(i));
    }
    const std::string stats = exchange(HttpRequest::Type::GET, peer->url("/stats"))->body;
    // The peer's highest count of requests at one time must equal the limit: more breaks the
    // bound, fewer means the pool was not used in full. The comma after the number ends it, so
    // that a limit of 6 would not match a count of 60.
    EXPECT_NE(stats.find("\"max_inflight\": " +
                         std::to_string(mosaic::ContentLimits::kMostTransfersPerHost) + ","),
              std::string::npos)
        << stats;
}

// A request no thread can be made for fails as one that found no server
// does, on the main thread, with the reason; each road, then each works.
TEST_F(HttpClientTest, ARequestWithoutAThreadFailsWithTheReason) {
    for (const bool immediate : {true, false}) {
        // Threads are renewed before the refusal is switched on, so that the request needs a new
        // one. A thread left over from an earlier exchange could serve it and the refusal would
        // not be met.
        HttpClient::renewThreadsForTesting();
        mosaic::network::refuseNetworkThreadsForTesting(true);
        auto out = std::make_shared<Outcome>();
        HttpRequest* request = makeRequest(HttpRequest::Type::GET, peer->url("/hello"), out);
        if (immediate) {
            HttpClient::getInstance()->sendImmediate(request);
        } else {
            HttpClient::getInstance()->send(request);
        }
        request->release();
        mosaic::network::refuseNetworkThreadsForTesting(false);
        // Checked before any pumping: the failure must not call back from inside send or
        // sendImmediate, where the caller may not be ready for it. It arrives through the pump
        // like any other answer.
        EXPECT_FALSE(out->done);
        ASSERT_TRUE(pumpUntil([&] { return out->done; }));
        EXPECT_FALSE(out->succeeded);
        EXPECT_EQ(out->code, -1);
        // The part in brackets is the system's text for EAGAIN, the error that thread creation
        // gives when resources are short. The comparison is exact, so a change of the wording has
        // to be made here too.
        EXPECT_EQ(out->error, "no thread could be made for it (Resource temporarily unavailable)");
        EXPECT_EQ(exchange(HttpRequest::Type::GET, peer->url("/hello"), immediate)->body, "hello");
    }
}

TEST_F(HttpClientTest, SendNullIsIgnored) {
    HttpClient::getInstance()->send(nullptr);
    HttpClient::getInstance()->sendImmediate(nullptr);
    // A null that had been queued would be met by the network side before this request, so a
    // normal answer shows that the queue still works.
    auto out = exchange(HttpRequest::Type::GET, peer->url("/hello"), false);
    EXPECT_EQ(out->code, 200);
}

// PUT replaces the caller's Content-Type instead of adding a second one, hence the check that
// "text/json" is gone. The peer reports the body in hex: "k=v" is 6b, 3d, 76.
TEST_F(HttpClientTest, PutForcesFormContentType) {
    auto out = exchange(HttpRequest::Type::PUT, peer->url("/echo"), true, "k=v", {"Content-Type: text/json"});
    ASSERT_EQ(out->code, 200);
    EXPECT_NE(out->body.find("\"PUT\""), std::string::npos);
    EXPECT_NE(out->body.find("[\"Content-Type\", \"application/x-www-form-urlencoded\"]"), std::string::npos)
        << out->body;
    EXPECT_EQ(out->body.find("text/json"), std::string::npos);
    EXPECT_NE(out->body.find("\"body\": \"6b3d76\""), std::string::npos) << out->body;
}

// Data set on a GET is left out without an error, while the caller's headers are still sent.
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

// With no callback there is nothing to wait for. The second exchange only shows that the client
// goes on working after such a request.
TEST_F(HttpClientTest, RequestWithoutCallbackIsDroppedSilently) {
    auto* request = new HttpRequest();
    request->setRequestType(HttpRequest::Type::GET);
    request->setUrl(peer->url("/hello"));
    HttpClient::getInstance()->sendImmediate(request);
    request->release();
    auto out = exchange(HttpRequest::Type::GET, peer->url("/hello"));
    EXPECT_EQ(out->code, 200);
}

// An exchange with its method given by name.
std::shared_ptr<Outcome> exchangeMethod(const std::string& method, const std::string& url,
                                        const std::string& body) {
    auto out = std::make_shared<Outcome>();
    HttpRequest* request = makeRequest(HttpRequest::Type::UNKNOWN, url, out);
    // Has to come after makeRequest, which sets the type: of setRequestType and setMethod, the
    // later call decides the method.
    request->setMethod(method);
    if (!body.empty()) request->setRequestData(body.data(), body.size());
    HttpClient::getInstance()->sendImmediate(request);
    request->release();
    pumpUntil([&] { return out->done; }, 30);
    return out;
}

// Writes bytes as the peer writes bodies, in lower-case hex with two digits a byte: 'k' is 0x6b,
// so c >> 4 gives '6' and c & 15 gives 'b'. The loop variable is unsigned because a signed char
// above 0x7f would give a negative index into kHex.
std::string hexOf(const std::string& bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

struct MethodCase {
    const char* name;
    std::string method;  // as the caller names it
    std::string body;
    std::string sent;  // what the server saw
    // False where the method takes no body even though the caller gave one; the expected record
    // then has an empty body.
    bool bodySent;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one HttpClientTest already has.
class HttpClientMethodTest : public HttpClientTest,
                             public ::testing::WithParamInterface<MethodCase> {};

// The server's record of each request (method, path, body) shows what went out.
TEST_P(HttpClientMethodTest, GoesOutAsAsked) {
    const MethodCase& c = GetParam();
    auto out = exchangeMethod(c.method, peer->url("/echo"), c.body);
    ASSERT_TRUE(out->done);
    EXPECT_TRUE(out->succeeded) << out->error;
    EXPECT_EQ(out->code, 200);
    // Builds the peer's record word for word, key order and spaces included. For "Delete" with
    // "id=1" it is {"method": "DELETE", "path": "/echo", "body": "69643d31"}.
    const std::string record = "{\"method\": \"" + c.sent +
                               "\", \"path\": \"/echo\", \"body\": \"" +
                               (c.bodySent ? hexOf(c.body) : std::string()) + "\"}";
    const std::string stats = exchange(HttpRequest::Type::GET, peer->url("/stats"))->body;
    EXPECT_NE(stats.find(record), std::string::npos) << record << " in " << stats;
    // HEAD answers have no body; the others the peer's JSON.
    EXPECT_EQ(out->body.empty(), c.sent == "HEAD") << out->body;
}

// The table fixes two rules. GET, HEAD, POST, PUT, DELETE and OPTIONS are recognised in any case
// and sent in capitals, while another name goes out as written, so "Patch" stays "Patch". A body
// is dropped for GET and HEAD and sent for the rest when there is one. The last row holds the
// punctuation that HTTP allows in a token.
INSTANTIATE_TEST_SUITE_P(
    Methods, HttpClientMethodTest,
    mosaic_params::Values(MethodCase{"patch_with_body", "PATCH", "k=v", "PATCH", true},
                      MethodCase{"head_reads_no_body", "HEAD", "", "HEAD", false},
                      MethodCase{"head_sends_no_body", "head", "x", "HEAD", false},
                      MethodCase{"options", "OPTIONS", "", "OPTIONS", false},
                      MethodCase{"options_with_body", "options", "q", "OPTIONS", true},
                      MethodCase{"delete_mixed_case_with_body", "Delete", "id=1", "DELETE", true},
                      MethodCase{"get_lower_case_sends_no_body", "get", "dropped", "GET", false},
                      MethodCase{"post_lower_case", "post", "b", "POST", true},
                      MethodCase{"put_mixed_case", "pUt", "u", "PUT", true},
                      MethodCase{"webdav_verb", "PROPFIND", "<x/>", "PROPFIND", true},
                      MethodCase{"other_tokens_keep_their_case", "Patch", "p", "Patch", true},
                      MethodCase{"every_tchar", "!#$%&'*+-.^_`|~09azAZ", "t",
                                 "!#$%&'*+-.^_`|~09azAZ", true}),
    [](const ::testing::TestParamInfo<MethodCase>& info) { return info.param.name; });

struct RefusedMethodCase {
    const char* name;
    std::string method;
};

class HttpClientRefusedMethodTest : public HttpClientTest,
                                    public ::testing::WithParamInterface<RefusedMethodCase> {};

// The refusal comes through the callback as an ordinary failure with code -1. That /stats does not
// mention /echo proves that nothing was sent, and this needs a peer that has seen no other /echo
// request in the case.
TEST_P(HttpClientRefusedMethodTest, IsRefusedWithoutSending) {
    auto out = exchangeMethod(GetParam().method, peer->url("/echo"), "body");
    ASSERT_TRUE(out->done);
    EXPECT_FALSE(out->succeeded);
    EXPECT_EQ(out->code, -1);
    EXPECT_NE(out->error.find("not an HTTP token"), std::string::npos) << out->error;
    const std::string stats = exchange(HttpRequest::Type::GET, peer->url("/stats"))->body;
    EXPECT_EQ(stats.find("/echo"), std::string::npos) << stats;
}

// Each name has a character that a token may not hold, or no character at all. The line_break row
// would otherwise start a header line of its own. The zero_byte row gives its length, 4, because a
// plain literal would end at the zero and test "GE".
INSTANTIATE_TEST_SUITE_P(Methods, HttpClientRefusedMethodTest,
                         mosaic_params::Values(RefusedMethodCase{"space", "BAD METHOD"},
                                           RefusedMethodCase{"line_break", "GET\r\nX-In: 1"},
                                           RefusedMethodCase{"empty", ""},
                                           RefusedMethodCase{"zero_byte", std::string("GE\0T", 4)},
                                           RefusedMethodCase{"separator", "GET/"},
                                           RefusedMethodCase{"parentheses", "(get)"},
                                           RefusedMethodCase{"non_ascii", "G\xc3\x89T"},
                                           RefusedMethodCase{"tab", "GET\t"},
                                           RefusedMethodCase{"delete_character", "GET\x7f"}),
                         [](const ::testing::TestParamInfo<RefusedMethodCase>& info) {
                             return info.param.name;
                         });

TEST_F(HttpClientTest, ATypeSetAfterANameSendsTheType) {
    auto out = std::make_shared<Outcome>();
    HttpRequest* request = makeRequest(HttpRequest::Type::UNKNOWN, peer->url("/echo"), out);
    // A bad name is not refused here but only at sending, so the type set next can replace it and
    // the request is still good.
    request->setMethod("BAD METHOD");
    request->setRequestType(HttpRequest::Type::DELETE);
    EXPECT_EQ(request->getMethod(), "DELETE");
    request->setMethod("put");
    EXPECT_EQ(request->getRequestType(), HttpRequest::Type::PUT);
    request->setRequestType(HttpRequest::Type::UNKNOWN);
    HttpClient::getInstance()->sendImmediate(request);
    request->release();
    ASSERT_TRUE(pumpUntil([&] { return out->done; }, 30));
    // UNKNOWN keeps the default method.
    EXPECT_NE(out->body.find("\"method\": \"GET\""), std::string::npos) << out->body;
}

// Bodies past the limit of an answer held in memory, at a narrowed limit.
class HttpClientBodyLimitTest : public ::testing::Test {
protected:
    // The error texts in the table below spell this limit out as 65536, and the memory sizes there
    // are chosen around it, so they have to change together.
    static constexpr size_t kLimit = 64 * 1024;
    void SetUp() override {
        files = network_test_support::scratchRoot() + "/limit_" + std::to_string(getpid()) + "/";
        std::system(("mkdir -p '" + files + "'").c_str());
        // The two files differ by one byte, 65536 and 65537, to show on which side of the limit a
        // body of exactly that size falls. Both streams are temporaries, closed at the end of
        // their statements, so the files are complete before the peer starts.
        std::ofstream(files + "at_limit.bin", std::ios::binary) << std::string(kLimit, 'a');
        std::ofstream(files + "past_limit.bin", std::ios::binary) << std::string(kLimit + 1, 'b');
        peer = std::make_unique<LoopbackPeer>(network_test_support::httpPeerArgs(files));
        ASSERT_TRUE(peer->ok());
        mosaic::setResponseBodyLimitForTesting(kLimit);
    }
    void TearDown() override {
        // Zero takes both hooks back to normal. googletest runs TearDown even when an assertion in
        // SetUp has failed, so this does not depend on how far SetUp came.
        mosaic::setResponseBodyLimitForTesting(0);
        mosaic::network::ResponseBody::failPastForTesting(0);
        std::system(("rm -rf '" + files + "'").c_str());
    }
    std::string files;
    std::unique_ptr<LoopbackPeer> peer;
};

struct BodyLimitCase {
    const char* name;
    const char* method;
    const char* path;
    int64_t code;
    size_t bodyBytes;
    const char* error;  // part of the failure text; "" for an answer
    size_t memory = 0;  // when set, a body's block past it fails as a full process's does
};

class HttpClientBodyLimitCaseTest : public HttpClientBodyLimitTest,
                                    public ::testing::WithParamInterface<BodyLimitCase> {};

TEST_P(HttpClientBodyLimitCaseTest, EndsPastTheLimitKeepingNothing) {
    const BodyLimitCase& c = GetParam();
    // Set for every row, since 0, the default of memory, means no simulated failure.
    mosaic::network::ResponseBody::failPastForTesting(c.memory);
    const auto start = std::chrono::steady_clock::now();
    auto out = exchangeMethod(c.method, peer->url(c.path), "");
    ASSERT_TRUE(out->done);
    // The peer holds a huge stated body's connection for 30 s: refused at
    // its headers, the exchange ends long before.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(out->code, c.code);
    // A refused body must leave nothing behind, not even the part that had arrived, so the failing
    // rows expect 0 bytes.
    EXPECT_EQ(out->body.size(), c.bodyBytes);
    if (*c.error) {
        EXPECT_FALSE(out->succeeded);
        EXPECT_NE(out->error.find(c.error), std::string::npos) << out->error;
    } else {
        EXPECT_TRUE(out->succeeded) << out->error;
    }
}

// A stated length is refused from the headers ("states a body"), an unstated one when the bytes
// pass the limit ("passes the limit"). 4294967296 is 2 to the 32nd and would wrap to 0 in 32 bits;
// the longer number does not fit 64 bits either. HEAD and 304 answers may state a length but carry
// no body, so they succeed. In the memory rows 16384 is reached well before the limit, and 65535
// is one byte short of the file's stated size.
INSTANTIATE_TEST_SUITE_P(
    Bodies, HttpClientBodyLimitCaseTest,
    mosaic_params::Values(
        BodyLimitCase{"endless_chunked", "GET", "/endless", -1, 0,
                      "the answer's body passes the limit of 65536 bytes "
                      "(ContentLimits::kMaxResponseBodyBytes)"},
        BodyLimitCase{"stated_length", "GET", "/huge", -1, 0,
                      "states a body of 4294967296 bytes, past the limit of 65536 bytes"},
        BodyLimitCase{"stated_past_every_number", "GET", "/huge?n=99999999999999999999999", -1, 0,
                      "past the limit"},
        BodyLimitCase{"stated_length_of_a_head_answer", "HEAD", "/huge", 200, 0, ""},
        BodyLimitCase{"stated_length_of_a_not_modified_answer", "GET", "/huge?code=304", 304, 0,
                      ""},
        BodyLimitCase{"file_at_the_limit", "GET", "/files/at_limit.bin", 200, 64 * 1024, ""},
        BodyLimitCase{"file_past_the_limit", "GET", "/files/past_limit.bin", -1, 0,
                      "past the limit"},
        BodyLimitCase{"unstated_past_the_limit", "GET", "/as/flood1/at_limit.bin", -1, 0,
                      "passes the limit"},
        // Memory that runs out on the network thread ends the exchange alone.
        BodyLimitCase{"endless_when_memory_runs_out", "GET", "/endless", -1, 0,
                      "memory ran out while the answer arrived", 16 * 1024},
        BodyLimitCase{"stated_when_memory_runs_out", "GET", "/files/at_limit.bin", -1, 0,
                      "memory ran out while the answer arrived", 64 * 1024 - 1}),
    [](const ::testing::TestParamInfo<BodyLimitCase>& info) { return info.param.name; });

// A body is gathered in one block: reserved whole from a stated length, and
// without one grown by bounded steps, never to twice its size.
TEST(HttpClientBodyGrowthTest, HoldsABodyWithinItsSizeAndOneStep) {
    const std::string files =
        network_test_support::scratchRoot() + "/growth_" + std::to_string(getpid()) + "/";
    std::system(("mkdir -p '" + files + "'").c_str());
    const size_t size = size_t(40) << 20;  // a doubling buffer holds 64 MiB for it
    std::ofstream(files + "forty.bin", std::ios::binary) << std::string(size, 'f');
    LoopbackPeer peer(network_test_support::httpPeerArgs(files));
    ASSERT_TRUE(peer.ok());
    struct Row {
        const char* path;
        size_t most;  // the block may grow to this, no further
    };
    for (const Row row :
         {Row{"/files/forty.bin", size},
          Row{"/as/nolength/forty.bin", size + mosaic::ContentLimits::kResponseBodyStepBytes}}) {
        // Makes the size of the block itself the test: growth past row.most fails the exchange.
        // With a stated length the room is exactly 41943040 bytes, so reserving even one byte more
        // would show.
        mosaic::network::ResponseBody::failPastForTesting(row.most);
        auto out = exchange(HttpRequest::Type::GET, peer.url(row.path));
        // Reset before the assertions, because ASSERT_TRUE leaves the function when it fails and
        // the hook would then act on later tests.
        mosaic::network::ResponseBody::failPastForTesting(0);
        ASSERT_TRUE(out->done) << row.path;
        EXPECT_TRUE(out->succeeded) << row.path << ": " << out->error;
        EXPECT_EQ(out->body.size(), size) << row.path;
    }
    std::system(("rm -rf '" + files + "'").c_str());
}

// The body limit is fitted to the process as the content account's is: under
// an address-space limit a stated body the constant allows is refused when
// the process could not hold it.
TEST(HttpClientBodyRoomTest, AStatedBodyPastWhatTheProcessMayHoldIsRefused) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit such a limit";
#endif
    // Started before the address space is narrowed, so its start does not have to fit into the
    // room left below.
    LoopbackPeer peer(network_test_support::httpPeerArgs());
    ASSERT_TRUE(peer.ok());
    const auto start = std::chrono::steady_clock::now();
    // Room for 1 GiB more: the account would take 40% of it, 410 MiB.
    auto out = mosaic::testing::withAddressSpaceLeft(size_t(1) << 30, [&] {
        // 450 << 20 is 471859200 bytes: less than the 1 GiB left, yet more than 40% of it, about
        // 429496729 bytes. The refusal thus comes from the share a body may take and not from a
        // failed allocation. The whole exchange, pumping included, runs under the limit.
        return exchange(HttpRequest::Type::GET, peer.url("/huge?n=" + std::to_string(450 << 20)));
    });
    ASSERT_TRUE(out->done);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(out->succeeded);
    // The stated size is checked in full, but the limit's own number is left out, since it depends
    // on what the process holds at that moment.
    EXPECT_NE(out->error.find("the answer states a body of 471859200 bytes, past the limit of "),
              std::string::npos)
        << out->error;
    EXPECT_NE(out->error.find("(what the process may still hold: "), std::string::npos)
        << out->error;
    EXPECT_NE(out->error.find("by its address-space limit)"), std::string::npos) << out->error;
}

// Runs the peer over TLS with the test certificates. Both authority settings are cleared first, so
// a case starts with neither a pinned nor an extra authority and sets what it needs.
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

// With nothing added, the authority behind the peer's certificate is unknown. The request must end
// like one that found no server, with -1 and a text, and not with the page.
TEST_F(HttpClientTlsTest, UntrustedAuthorityFails) {
    auto out = exchange(HttpRequest::Type::GET, peer->url("/hello", "https"));
    ASSERT_TRUE(out->done);
    EXPECT_EQ(out->code, -1);
    EXPECT_FALSE(out->error.empty());
}

// The extra file takes effect for a request sent after it is set, although the client may have
// been made long before.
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
    // The extra file now names the right authority and the pin a wrong one. If the pin merely
    // added to the trusted authorities, this exchange would give 200 as the first did; -1 shows
    // that it replaces them.
    HttpClient::getInstance()->setSSLVerification(certs + "/other.pem");
    auto pinnedWrong = exchange(HttpRequest::Type::GET, peer->url("/hello", "https"));
    EXPECT_EQ(pinnedWrong->code, -1);
}

}  // namespace http_client_test
