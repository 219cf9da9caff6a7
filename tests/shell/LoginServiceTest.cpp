/*
 * Plays a whole login and the sharing calls without the real messaging app. A local kit answers
 * each request by handing a URL back to the service, and a loopback HTTPS server answers the web
 * API from JSON files. A login sends a random state, gets a code back with that state, trades the
 * code for a token, fetches the profile, then writes the nickname and sends one event. Tests
 * change the settings or the answer files, rebuild the service where needed, run it until it is
 * idle, and compare requests, log, file and events. The last test replaces the kit with a mock to
 * pin down the interface between the two.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/foundation/Configuration.h"
#include "engine/foundation/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "shell/LoginService.h"
#include "shell/MessagingKitLocal.h"
#include "tests/shell/ServicesTestSupport.h"
#include "support/SharedState.h"

namespace mosaic {
namespace login_service_test {

using testing::ServicesEventRecorder;
using testing::ServicesLocalServer;
using testing::ServicesMainThread;
using testing::servicesCertificates;
using testing::servicesFileExists;
using testing::servicesReadFile;
using testing::servicesScratchDir;
using testing::servicesWriteFile;

// Values with characters that must be percent-encoded in a query.
const char* const kLoginCode = "c0de+/=&x y";
// In a query this must appear as tok%2Fen%2B1%26: a bare "&" would start a new parameter and a
// bare "+" may be read as a space.
const char* const kLoginToken = "tok/en+1&";
const char* const kLoginOpenId = "o p=1";
// Encoded as s3cr3t%21%26. The part before the "!" is the same in both forms, so one search finds
// either of them in a log.
const char* const kLoginSecret = "s3cr3t!&";

// Writes an RGBA PNG of the given size (a colour gradient).
void loginWritePng(const std::string& path, int w, int h) {
    // The cast comes first so the product is computed as size_t and not as int.
    std::vector<unsigned char> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(size_t(y) * w + x) * 4];
            // The largest x is w - 1, so the result stays below 255: for a width of 100 it is 99 *
            // 255 / 100 = 252.
            p[0] = (unsigned char)(x * 255 / w);
            p[1] = (unsigned char)(y * 255 / h);
            p[2] = 128;
            p[3] = 255;
        }
    Image* image = new Image();
    // ASSERT needs a function that returns void, and it leaves only this helper; the calling test
    // carries on.
    ASSERT_TRUE(image->initWithRawData(px.data(), ssize_t(px.size()), w, h, 8));
    ASSERT_TRUE(image->saveToFile(path, false));
    // Image is reference counted: the reference from new is given back with release, not delete.
    image->release();
}

// The size of an encoded picture, decoded again.
std::pair<int, int> loginDecodedSize(const MessagingImage& picture) {
    Image* image = new Image();
    // Stays at -1 by -1 when the bytes cannot be decoded, which matches no expected size and so
    // fails the caller's comparison.
    std::pair<int, int> size{-1, -1};
    if (image->initWithImageData(picture.data.data(), ssize_t(picture.data.size())))
        size = {image->getWidth(), image->getHeight()};
    image->release();
    return size;
}

// A login against a fake web API on loopback HTTPS, signed by a test CA.
class LoginServiceTest : public ::testing::Test {
protected:
    // Gives back the search paths and writable path the case sets.
    ::mosaic::testing::SharedStateReset sharedStateReset;
    // The order matters: the answer files need apiDir, the settings need the URL of a running
    // server, and the service is built last from the finished settings.
    void SetUp() override {
        const auto& certs = servicesCertificates();
        ASSERT_TRUE(certs.ok) << certs.log;
        apiDir = servicesScratchDir("api");
        // mkdir makes one level at a time, so parents are listed before their children. The server
        // maps "/sns/userinfo" to "api/sns/userinfo.json" below apiDir.
        for (const char* sub : {"api", "api/sns", "api/sns/oauth2", "api/game"})
            mkdir((apiDir + sub).c_str(), 0755);
        tokenAnswer(std::string("{\"access_token\":\"") + kLoginToken + "\",\"openid\":\"" + kLoginOpenId +
                    "\",\"expires_in\":7200}");
        profileAnswer("{\"openid\":\"o p=1\",\"nickname\":\"Ann\",\"sex\":1,\"city\":\"Lyon\"}");
        server = std::make_unique<ServicesLocalServer>(apiDir, certs.serverCert, certs.serverKey);
        ASSERT_TRUE(server->ok());

        writable = servicesScratchDir("writable");
        // The nickname file is written below this path, so each test gets a fresh folder and can
        // tell whether a login wrote one.
        FileUtils::getInstance()->setWritablePath(writable);

        settings.appId = "wxTEST123";
        settings.apiBase = server->url("", "https");
        settings.tokenEndpoint = server->url("/game/token", "https");
        settings.caFile = certs.caCert;
        makeService();
    }
    // Ends the service and the kit while the server, the recorder and the main thread queue still
    // exist.
    void TearDown() override {
        service.reset();
        kit.reset();
    }

    // Builds a new kit and service from the current settings. SetUp has already built one pair, so
    // a test that changes settings or kitSettings must call this again for the change to count.
    void makeService() {
        service.reset();
        kit = std::make_shared<LocalMessagingKit>(kitSettings);
        kit->setMainThreadPoster(mainThread.poster());
        service = std::make_unique<LoginService>(kit, settings);
        service->setMainThreadPoster(mainThread.poster());
        service->setScriptEventSink(recorder.sink());
        LoginService* s = service.get();
        // Closes the loop that the system closes on a device: the kit's answer arrives as a URL
        // that reopens the app. The handler holds a plain pointer, so kit and service are always
        // replaced together.
        kit->setReopenHandler([s](const std::string& url) { s->handleOpenURL(url); });
        ASSERT_TRUE(service->registerApp());
    }
    // Writes the same answer for the game server and for the web API, so a test can switch between
    // the two routes without preparing anything else.
    void tokenAnswer(const std::string& json) {
        servicesWriteFile(apiDir + "api/game/token.json", json);
        servicesWriteFile(apiDir + "api/sns/oauth2/access_token.json", json);
    }
    void profileAnswer(const std::string& json) { servicesWriteFile(apiDir + "api/sns/userinfo.json", json); }

    // Runs the main thread until the kit's answer and every web request of
    // the login are through.
    void settle() {
        ASSERT_TRUE(mainThread.pumpUntil([&] { return !service->isBusy(); }));
        // Waits three more times, so that a step which makes the service busy again just after an
        // idle moment is still seen through to its end.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(mainThread.pumpUntil([&] { return !service->isBusy(); }));
    }
    std::string nicknameFile() const { return writable + "nickname.txt"; }

    ServicesMainThread mainThread;
    ServicesEventRecorder recorder;
    std::string apiDir, writable;
    std::unique_ptr<ServicesLocalServer> server;
    MessagingSettings settings;
    // By default the kit grants the code above and answers on its own; the failure cases change
    // these fields before they rebuild the service.
    LocalMessagingKitSettings kitSettings{kLoginCode, 0, 0, true};
    std::shared_ptr<LocalMessagingKit> kit;
    std::unique_ptr<LoginService> service;
};

TEST_F(LoginServiceTest, SuccessfulLoginWritesTheNicknameAndSendsTheProfile) {
    ::testing::internal::CaptureStdout();
    service->sendAuthRequest();
    settle();
    const std::string out = ::testing::internal::GetCapturedStdout();

    ASSERT_EQ(kit->getSentAuthRequests().size(), 1u);
    EXPECT_EQ(kit->getSentAuthRequests()[0].scope, "snsapi_userinfo");
    // The state ties an answer to its request and must be 32 lowercase hex digits, a form that
    // needs no encoding in a URL.
    EXPECT_TRUE(std::regex_match(kit->getSentAuthRequests()[0].state, std::regex("[0-9a-f]{32}")));

    // The code exchange goes to the game server: no secret leaves the client.
    EXPECT_THAT(server->requests(),
                ::testing::ElementsAre("/game/token?appid=wxTEST123&code=c0de%2B%2F%3D%26x%20y"
                                       "&grant_type=authorization_code",
                                       "/sns/userinfo?access_token=tok%2Fen%2B1%26&openid=o%20p%3D1"));
    EXPECT_EQ(servicesReadFile(nicknameFile()), "Ann");
    ASSERT_EQ(recorder.count(), 1u);
    const auto event = recorder.events()[0];
    EXPECT_EQ(event.name, "WX_USER_LOGIN");
    EXPECT_EQ(event.payload.kind, ScriptEventPayload::Kind::Json);
    // The event carries the server's profile text byte for byte, not a version parsed and written
    // again.
    EXPECT_EQ(event.payload.text, servicesReadFile(apiDir + "api/sns/userinfo.json"));

    // Each label is followed directly by a newline: the log shows which step was reached but not
    // the value.
    for (const char* marker : {"weixinonResp\n", "weixincode\n", "access_token:\n", "openid:\n", "url:\n"})
        EXPECT_THAT(out, ::testing::HasSubstr(marker));
    // Looks for the values both raw and percent-encoded, since a logged URL would hold only the
    // encoded form.
    for (const char* secret : {kLoginCode, kLoginToken, kLoginOpenId, "c0de", "tok%2F", "o%20p"})
        EXPECT_EQ(out.find(secret), std::string::npos) << secret << " was logged";
}

TEST_F(LoginServiceTest, SecretFromTheEnvironmentGoesToTheServiceAndIsNeverLogged) {
    // Without an endpoint of the game server the service trades the code itself, and only then
    // does it need the secret.
    settings.tokenEndpoint.clear();
    settings.secret = kLoginSecret;
    makeService();
    ::testing::internal::CaptureStdout();
    service->sendAuthRequest();
    settle();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Must be fatal, because the next line reads the first request.
    ASSERT_FALSE(server->requests().empty());
    EXPECT_EQ(server->requests()[0],
              "/sns/oauth2/access_token?appid=wxTEST123&secret=s3cr3t%21%26&code=c0de%2B%2F%3D%26x%20y"
              "&grant_type=authorization_code");
    EXPECT_EQ(recorder.count(), 1u);
    EXPECT_EQ(out.find("s3cr3t"), std::string::npos);
}

TEST_F(LoginServiceTest, NicknameWithQuoteAndBackslashReachesTheEventUnchanged) {
    const std::string profile = "{\"nickname\":\"A\\\"n\\\\n\\u00e9\",\"openid\":\"x\"}";
    profileAnswer(profile);
    service->sendAuthRequest();
    settle();
    ASSERT_EQ(recorder.count(), 1u);
    EXPECT_EQ(recorder.events()[0].payload.text, profile);
    EXPECT_EQ(servicesReadFile(nicknameFile()), "A\"n\\n\xc3\xa9");
}

TEST_F(LoginServiceTest, ReplayedAnswerDoesNotLogInTwice) {
    service->sendAuthRequest();
    settle();
    // The state was right once but has been used up by the first login, so an answer that repeats
    // it must not start another.
    const std::string state = kit->getSentAuthRequests()[0].state;
    // True only means that the URL was the kit's own. The two requests counted below are the token
    // and profile calls of the first login.
    EXPECT_TRUE(service->handleOpenURL("wxTEST123://oauth?code=again&state=" + state + "&errcode=0"));
    settle();
    EXPECT_EQ(server->requests().size(), 2u);
    EXPECT_EQ(recorder.count(), 1u);
}

TEST_F(LoginServiceTest, UrlsOfOtherAppsAreNotTheKits) {
    // Both parts have to fit: the scheme must be the app id and the rest an answer the kit knows.
    // The second URL has the right scheme but an unknown action.
    EXPECT_FALSE(service->handleOpenURL("otherapp://oauth?code=x&state=y"));
    EXPECT_FALSE(service->handleOpenURL("wxTEST123://unknown?x=1"));
    EXPECT_FALSE(service->handleOpenURL(""));
}

// Each of these ends the login without any event and without a nickname file.
struct LoginSilentCase {
    const char* label;
    int authErrorCode;          // the kit's answer
    bool forgeState;            // answer with another state than the one sent
    const char* tokenJson;      // null: the default answer
    const char* profileJson;    // null: the default answer
    bool untrustedServer;       // the client does not trust the test CA
    // Shows how far the login got: 0 for no request at all, 1 for the token only, 2 for the token
    // and the profile.
    size_t expectedRequests;
    const char* expectedLog;    // a line the case must log, or null
};

class LoginSilentFailureTest : public LoginServiceTest, public ::testing::WithParamInterface<LoginSilentCase> {};

TEST_P(LoginSilentFailureTest, EndsWithoutEvent) {
    const LoginSilentCase& c = GetParam();
    // All changes are made before makeService(), which is what puts them into effect.
    kitSettings.authErrorCode = c.authErrorCode;
    // For a forged state the kit is kept silent, because its own correct answer would complete the
    // login and hide the result.
    kitSettings.answerRequests = !c.forgeState;
    if (c.untrustedServer) settings.caFile.clear();
    if (c.tokenJson) tokenAnswer(c.tokenJson);
    if (c.profileJson) profileAnswer(c.profileJson);
    makeService();

    ::testing::internal::CaptureStdout();
    service->sendAuthRequest();
    if (c.forgeState) {
        // The URL is accepted as the kit's, although the answer inside it is turned down for its
        // state.
        EXPECT_TRUE(service->handleOpenURL("wxTEST123://oauth?code=x&state=forged&errcode=0"));
    }
    settle();
    const std::string out = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ(server->requests().size(), c.expectedRequests);
    EXPECT_EQ(recorder.count(), 0u);
    EXPECT_FALSE(servicesFileExists(nicknameFile()));
    // Logged in every case, which proves that the answer did arrive and the login ended
    // afterwards, not before.
    EXPECT_THAT(out, ::testing::HasSubstr("weixinonResp\n"));
    if (c.expectedLog) {
        EXPECT_THAT(out, ::testing::HasSubstr(c.expectedLog));
    }
    EXPECT_EQ(out.find("c0de"), std::string::npos);
}

// The cases follow the steps of a login: the kit's answer, the state, the token, the profile. The
// untrusted certificate gives 0 requests although a code was granted, because the handshake fails
// before the HTTP request is sent.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, LoginSilentFailureTest,
    mosaic_params::Values(
        LoginSilentCase{"cancelled", -2, false, nullptr, nullptr, false, 0, "false\n"},
        LoginSilentCase{"refused", -4, false, nullptr, nullptr, false, 0, "false\n"},
        LoginSilentCase{"state_mismatch", 0, true, nullptr, nullptr, false, 0, nullptr},
        LoginSilentCase{"token_error_answer", 0, false, "{\"errcode\":40029,\"errmsg\":\"invalid code\"}", nullptr,
                        false, 1, "no access_token and openid"},
        LoginSilentCase{"token_not_json", 0, false, "<html>busy</html>", nullptr, false, 1, "no access_token and openid"},
        LoginSilentCase{"profile_without_nickname", 0, false, nullptr, "{\"errcode\":40003}", false, 2, "no nickname"},
        LoginSilentCase{"profile_not_json", 0, false, nullptr, "nick", false, 2, "no nickname"},
        LoginSilentCase{"untrusted_certificate", 0, false, nullptr, nullptr, true, 0, "the web request failed"}),
    [](const ::testing::TestParamInfo<LoginSilentCase>& info) { return std::string(info.param.label); });

TEST_F(LoginServiceTest, TokenEndpointErrorStatusEndsTheLogin) {
    // No answer file exists for this path. The single request counted below shows that the service
    // neither tries another route nor goes on to the profile.
    settings.tokenEndpoint = server->url("/game/missing", "https");
    makeService();
    service->sendAuthRequest();
    settle();
    EXPECT_EQ(server->requests().size(), 1u);
    EXPECT_EQ(recorder.count(), 0u);
    EXPECT_FALSE(servicesFileExists(nicknameFile()));
}

// With neither route open, the code cannot be traded, so the login stops before it reaches the
// network.
TEST_F(LoginServiceTest, WithoutEndpointOrSecretNoRequestIsMade) {
    settings.tokenEndpoint.clear();
    settings.secret.clear();
    makeService();
    service->sendAuthRequest();
    settle();
    EXPECT_TRUE(server->requests().empty());
    EXPECT_EQ(recorder.count(), 0u);
}

TEST_F(LoginServiceTest, ShareAnswerIsIgnored) {
    const std::string res = servicesScratchDir("res");
    loginWritePng(res + "Icon-100.png", 100, 100);
    FileUtils::getInstance()->setSearchPaths({res});
    // Drops remembered lookups, so the icon is searched for in the new path and not taken from an
    // earlier result.
    FileUtils::getInstance()->purgeCachedEntries();

    ::testing::internal::CaptureStdout();
    service->wxShareUrl("Tessaro", "Play with me", "https://example.invalid/join?room=7");
    settle();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The search paths belong to a shared object, so they are put back before any check can end
    // the test.
    FileUtils::getInstance()->setSearchPaths({});

    ASSERT_EQ(kit->getSentMessages().size(), 1u);
    const MessagingMessageRequest& sent = kit->getSentMessages()[0];
    EXPECT_FALSE(sent.textOnly);
    EXPECT_EQ(sent.scene, 0);
    EXPECT_EQ(sent.message.title, "Tessaro");
    EXPECT_EQ(sent.message.description, "Play with me");
    EXPECT_EQ(sent.message.mediaKind, MessagingMediaMessage::MediaKind::WebPage);
    EXPECT_EQ(sent.message.webPageUrl, "https://example.invalid/join?room=7");
    // The same size as the file on disk: an icon that already measures 100 by 100 is not shrunk or
    // encoded again to another length.
    EXPECT_EQ(sent.message.thumbnail.data.size(), servicesReadFile(res + "Icon-100.png").size());
    EXPECT_EQ(loginDecodedSize(sent.message.thumbnail), std::make_pair(100, 100));
    EXPECT_THAT(out, ::testing::HasSubstr("weixinshareurl:https://example.invalid/join?room=7\n"));
    EXPECT_THAT(out, ::testing::HasSubstr("weixinonResp\n"));
    // This is the line a refused login logs. A share answer comes through the same callback but
    // must not be treated as a login, so there is no request and no event either.
    EXPECT_EQ(out.find("false\n"), std::string::npos);
    EXPECT_TRUE(server->requests().empty());
    EXPECT_EQ(recorder.count(), 0u);
}

TEST_F(LoginServiceTest, SharedImageIsScaledToThumbnailAndPicture) {
    const std::string dir = servicesScratchDir("share");
    loginWritePng(dir + "shot.png", 240, 160);
    service->wxShareTexture(dir + "shot.png");
    settle();
    ASSERT_EQ(kit->getSentMessages().size(), 1u);
    const MessagingMediaMessage& m = kit->getSentMessages()[0].message;
    EXPECT_EQ(m.mediaKind, MessagingMediaMessage::MediaKind::Image);
    // Both pictures keep the 3:2 shape of the source: 240 by 160 is halved to 120 wide for the
    // thumbnail and enlarged to 400 wide for the picture.
    EXPECT_EQ(loginDecodedSize(m.thumbnail), std::make_pair(120, 80));
    // 400 × 266.67, rounded to whole pixels.
    EXPECT_EQ(loginDecodedSize(m.image), std::make_pair(400, 267));
    EXPECT_EQ(Image::detectFormat(m.image.data.data(), ssize_t(m.image.data.size())), Image::Format::JPG);
    EXPECT_EQ(recorder.count(), 0u);
}

TEST_F(LoginServiceTest, UnreadableImageSharesNothing) {
    const std::string dir = servicesScratchDir("share");
    // One file that exists but cannot be decoded and one that does not exist; neither may lead to
    // a message without a picture.
    servicesWriteFile(dir + "broken.png", "not an image");
    service->wxShareTexture(dir + "broken.png");
    service->wxShareTexture(dir + "missing.png");
    settle();
    EXPECT_TRUE(kit->getSentMessages().empty());
}

TEST(MessagingSettingsTest, ComeFromTheConfigurationAndTheEnvironment) {
    // Variables set in the developer's own shell would override the configuration and break the
    // first half of the test.
    for (const char* name : {"TESSARO_MESSAGING_APP_ID", "TESSARO_MESSAGING_API_BASE",
                             "TESSARO_MESSAGING_TOKEN_ENDPOINT", "TESSARO_MESSAGING_SECRET", "TESSARO_CA_FILE"})
        unsetenv(name);
    Configuration* config = Configuration::getInstance();
    config->setValue("tessaro.messaging.app_id", Value("wxCONF"));
    config->setValue("tessaro.messaging.token_endpoint", Value("https://game.example/token"));
    // A secret in the configuration (a file) is not taken.
    config->setValue("tessaro.messaging.secret", Value("from-a-file"));

    MessagingSettings s = MessagingSettings::fromEnvironment();
    EXPECT_EQ(s.appId, "wxCONF");
    // Neither source names a base address at this point, so this is the built-in default.
    EXPECT_EQ(s.apiBase, "https://api.weixin.qq.com");
    EXPECT_EQ(s.tokenEndpoint, "https://game.example/token");
    EXPECT_EQ(s.secret, "");

    setenv("TESSARO_MESSAGING_APP_ID", "wxENV", 1);
    setenv("TESSARO_MESSAGING_API_BASE", "https://127.0.0.1:9", 1);
    setenv("TESSARO_MESSAGING_SECRET", "env-secret", 1);
    setenv("TESSARO_CA_FILE", "/tmp/ca.pem", 1);
    // A second call sees the new values, so nothing is remembered from the first. The environment
    // wins over the configuration: wxENV replaces wxCONF, which is still set.
    s = MessagingSettings::fromEnvironment();
    EXPECT_EQ(s.appId, "wxENV");
    EXPECT_EQ(s.apiBase, "https://127.0.0.1:9");
    EXPECT_EQ(s.secret, "env-secret");
    EXPECT_EQ(s.caFile, "/tmp/ca.pem");
    for (const char* name : {"TESSARO_MESSAGING_APP_ID", "TESSARO_MESSAGING_API_BASE", "TESSARO_MESSAGING_SECRET",
                             "TESSARO_CA_FILE"})
        unsetenv(name);
    // The configuration is one object for the whole process, so empty values are stored to keep
    // later tests from picking these up.
    for (const char* key : {"tessaro.messaging.app_id", "tessaro.messaging.token_endpoint", "tessaro.messaging.secret"})
        config->setValue(key, Value());
}

// The service against the kit interface alone: what it sends and how it
// hands reopening URLs over.
class LoginMockKit : public MessagingKit {
public:
    MOCK_METHOD(bool, registerApp, (const std::string& appId), (override));
    MOCK_METHOD(bool, handleOpenURL, (const std::string& url, MessagingKitDelegate* delegate), (override));
    // sendReq has two overloads that differ only in the request type, so each expectation has to
    // name the type it means.
    MOCK_METHOD(bool, sendReq, (const MessagingAuthRequest& request), (override));
    MOCK_METHOD(bool, sendReq, (const MessagingMessageRequest& request), (override));
};

TEST(LoginServiceKitTest, UsesTheKitInterfaceAsTheServiceExpects) {
    // With a strict mock any call without an expectation fails the test, so each expectation is
    // set before the call that meets it.
    auto kit = std::make_shared<::testing::StrictMock<LoginMockKit>>();
    MessagingSettings settings;
    settings.appId = "wxMOCK";
    LoginService service(kit, settings);
    ServicesEventRecorder recorder;
    service.setScriptEventSink(recorder.sink());

    EXPECT_CALL(*kit, registerApp("wxMOCK")).WillOnce(::testing::Return(true));
    EXPECT_TRUE(service.registerApp());

    MessagingAuthRequest sent;
    EXPECT_CALL(*kit, sendReq(::testing::An<const MessagingAuthRequest&>()))
        .Times(2)
        .WillRepeatedly(::testing::DoAll(::testing::SaveArg<0>(&sent), ::testing::Return(true)));
    service.sendAuthRequest();
    const std::string first = sent.state;
    service.sendAuthRequest();
    // Every request gets a new state; only the last one is kept.
    EXPECT_NE(sent.state, first);
    EXPECT_EQ(service.getPendingState(), sent.state);

    // The reopening URL goes to the kit with the service as its delegate;
    // an answer to the earlier request no longer logs in.
    EXPECT_CALL(*kit, handleOpenURL("wxMOCK://oauth?x", &service))
        .WillOnce([&](const std::string&, MessagingKitDelegate* delegate) {
            // Plays a late answer: the kind and code are fine, but the state belongs to the first
            // request, which the second has replaced.
            MessagingResponse stale;
            stale.kind = MessagingResponse::Kind::Authorization;
            stale.code = "code";
            stale.state = first;
            delegate->onResp(stale);
            return true;
        });
    EXPECT_TRUE(service.handleOpenURL("wxMOCK://oauth?x"));
    // Not busy means that no token request was started for the old answer.
    EXPECT_FALSE(service.isBusy());
    // The old answer must not use up the pending state either, or the real answer to the second
    // request would be refused.
    EXPECT_EQ(service.getPendingState(), sent.state);

    EXPECT_CALL(*kit, sendReq(::testing::An<const MessagingMessageRequest&>()))
        .WillOnce([](const MessagingMessageRequest& request) {
            EXPECT_EQ(request.message.mediaKind, MessagingMediaMessage::MediaKind::WebPage);
            EXPECT_EQ(request.message.webPageUrl, "https://example.invalid/");
            return true;
        });
    // The call goes out through the message overload only; the strict mock would report a login
    // request made along the way.
    service.wxShareUrl("t", "d", "https://example.invalid/");
    EXPECT_EQ(recorder.count(), 0u);
}

}  // namespace login_service_test
}  // namespace mosaic
