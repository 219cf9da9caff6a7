#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "shell/MessagingKit.h"
#include "shell/services/DeviceServices.h"
#include "shell/services/MainThreadPoster.h"
#include "shell/services/WebTransfer.h"

namespace mosaic {

// Where the login talks to. None of these is a constant of the program.
struct MessagingSettings {
    // The application identifier the service issued.
    std::string appId;
    // Base address of the service's web API (HTTPS), without a trailing "/".
    std::string apiBase = "https://api.weixin.qq.com";
    // The game server's code-for-token exchange (it holds the secret). Gets
    // the query appid, code and grant_type and answers like the service's
    // token request.
    std::string tokenEndpoint;
    // Only for running without a game server: the secret, which then goes to
    // the service directly. Taken from the environment only; never logged
    // or written.
    std::string secret;
    // Extra trust anchors (PEM) for the HTTPS peers; always verified.
    std::string caFile;

    // Configuration keys "tessaro.messaging.app_id", ".api_base" and
    // ".token_endpoint", overridden by the environment variables
    // TESSARO_MESSAGING_APP_ID, TESSARO_MESSAGING_API_BASE and
    // TESSARO_MESSAGING_TOKEN_ENDPOINT; the secret from
    // TESSARO_MESSAGING_SECRET; caFile from TESSARO_CA_FILE.
    static MessagingSettings fromEnvironment();
};

// The login and sharing services, reached by the scripts as class methods of
// "AppController" (sendAuthRequest, wxShareTexture:, wxShareUrl:AndText:AndUrl:)
// and the delegate of the messaging kit.
//
// Login: an authorization request with scope "snsapi_userinfo" and a fresh
// state; an answer with an error code, or without the kept state, ends the
// login silently; otherwise the code is exchanged for a token, the profile is
// fetched, its nickname written to "nickname.txt" in the writable folder and
// "WX_USER_LOGIN" sent with the profile as an object. Codes, tokens, the
// secret and the request addresses that hold them are never logged.
class LoginService : public MessagingKitDelegate {
public:
    // The process-wide service: settings from the environment and a local
    // messaging kit whose answers come back through handleOpenURL.
    static LoginService* getInstance();

    LoginService(std::shared_ptr<MessagingKit> kit, MessagingSettings settings);
    ~LoginService() override;
    LoginService(const LoginService&) = delete;
    LoginService& operator=(const LoginService&) = delete;

    void setMainThreadPoster(MainThreadPoster poster);
    void setScriptEventSink(ScriptEventSink sink);
    const MessagingSettings& getSettings() const { return _settings; }
    MessagingKit* getKit() const { return _kit.get(); }

    // Registers the application identifier with the kit (at launch).
    bool registerApp();
    // A URL that reopened the program: offered to the kit with this service
    // as delegate. Answers whether it was the kit's.
    bool handleOpenURL(const std::string& url);

    void sendAuthRequest();
    void wxShareTexture(const std::string& imagePath);
    void wxShareUrl(const std::string& title, const std::string& description, const std::string& url);

    // MessagingKitDelegate
    void onReq() override {}
    void onResp(const MessagingResponse& response) override;

    // Starts the profile request from the stored token and openid.
    void getUserInfo();

    const std::string& getPendingState() const { return _pendingState; }
    // True while a web request of a login runs or its answer waits for the
    // main thread.
    bool isBusy() const { return _inFlightShared->load() > 0; }

private:
    void fetch(const std::string& url, void (LoginService::*then)(const std::string& answer));
    void onTokenAnswer(const std::string& answer);
    void onProfileAnswer(const std::string& answer);
    std::string tokenRequestUrl(const std::string& code) const;

    std::shared_ptr<MessagingKit> _kit;
    MessagingSettings _settings;
    MainThreadPoster _poster;
    ScriptEventSink _sink;
    std::string _pendingState;
    std::string access_token;
    std::string openid;
    // Main-thread callbacks check it, so none runs after destruction.
    std::shared_ptr<bool> _alive;
    std::shared_ptr<std::atomic<int>> _inFlightShared = std::make_shared<std::atomic<int>>(0);
    std::unique_ptr<WebTransferQueue> _queue;
};

}  // namespace mosaic
