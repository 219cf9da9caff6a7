#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/MessagingKit.h"
#include "shell/services/MainThreadPoster.h"

namespace mosaic {

// How the local stand-in for the messaging app answers.
struct LocalMessagingKitSettings {
    // The authorization code it grants (when authErrorCode is 0).
    std::string authCode = "local-auth-code";
    // Non-zero: the login is cancelled or refused with this code.
    int authErrorCode = 0;
    // Error code of every share's answer.
    int shareErrorCode = 0;
    // Answer requests at all (off: the "messaging app" never returns).
    bool answerRequests = true;
};

// A messaging kit that answers from settings instead of a messaging app.
// Each request is answered, like the real app does, by reopening the program
// with a URL "<appId>://oauth?code=..&state=..&errcode=.." or
// "<appId>://share?errcode=..", posted to the main thread and handed to the
// reopen handler (the application's URL entry, which gives it back to
// handleOpenURL with its delegate).
class LocalMessagingKit : public MessagingKit {
public:
    explicit LocalMessagingKit(LocalMessagingKitSettings settings = LocalMessagingKitSettings());

    void setSettings(const LocalMessagingKitSettings& settings) { _settings = settings; }
    const LocalMessagingKitSettings& getSettings() const { return _settings; }
    void setMainThreadPoster(MainThreadPoster poster) { _poster = std::move(poster); }
    void setReopenHandler(std::function<void(const std::string& url)> handler) { _reopen = std::move(handler); }

    bool registerApp(const std::string& appId) override;
    bool handleOpenURL(const std::string& url, MessagingKitDelegate* delegate) override;
    bool sendReq(const MessagingAuthRequest& request) override;
    bool sendReq(const MessagingMessageRequest& request) override;

    // What was sent, for inspection.
    const std::string& getRegisteredAppId() const { return _appId; }
    const std::vector<MessagingAuthRequest>& getSentAuthRequests() const { return _authRequests; }
    const std::vector<MessagingMessageRequest>& getSentMessages() const { return _messages; }

private:
    void reopenWith(const std::string& url);

    LocalMessagingKitSettings _settings;
    MainThreadPoster _poster;
    std::function<void(const std::string&)> _reopen;
    std::string _appId;
    std::vector<MessagingAuthRequest> _authRequests;
    std::vector<MessagingMessageRequest> _messages;
};

}  // namespace mosaic
