#pragma once

#include <string>
#include <vector>

namespace mosaic {

// What the shell hands to, and gets back from, the messaging service's client
// kit (login and sharing). The kit itself is behind MessagingKit, so the shell
// runs with a local stand-in where the real service is not available.

// An authorization request: the scope asked for and a state text that the
// answer must carry back.
struct MessagingAuthRequest {
    std::string scope;
    std::string state;
};

// An encoded picture (JPEG or PNG bytes) with its size in pixels.
struct MessagingImage {
    std::vector<unsigned char> data;
    int width = 0;
    int height = 0;
    bool empty() const { return data.empty(); }
};

// A media message: title, description, thumbnail and one media object,
// an image or a web page.
struct MessagingMediaMessage {
    enum class MediaKind { Image, WebPage };

    std::string title;
    std::string description;
    MessagingImage thumbnail;
    MediaKind mediaKind = MediaKind::Image;
    MessagingImage image;      // MediaKind::Image
    std::string webPageUrl;    // MediaKind::WebPage
};

// A message request: never plain text here, always scene 0.
struct MessagingMessageRequest {
    bool textOnly = false;
    MessagingMediaMessage message;
    int scene = 0;
};

// An answer from the messaging app: a share's answer or an authorization
// answer (which adds the code and the state of the request it answers).
struct MessagingResponse {
    enum class Kind { MessageSent, Authorization, Other };

    Kind kind = Kind::Other;
    int errorCode = 0;  // 0 is success
    std::string code;
    std::string state;
};

// Receives the kit's callbacks, on the main thread.
class MessagingKitDelegate {
public:
    virtual ~MessagingKitDelegate() = default;
    // A request started from the messaging app.
    virtual void onReq() {}
    // An answer to a request the shell sent.
    virtual void onResp(const MessagingResponse& response) = 0;
};

class MessagingKit {
public:
    virtual ~MessagingKit() = default;

    // Registers the application identifier; done once at launch.
    virtual bool registerApp(const std::string& appId) = 0;
    // Offers a URL that reopened the program. Answers whether it was the
    // kit's; when it was, the delegate's callback has run.
    virtual bool handleOpenURL(const std::string& url, MessagingKitDelegate* delegate) = 0;
    virtual bool sendReq(const MessagingAuthRequest& request) = 0;
    virtual bool sendReq(const MessagingMessageRequest& request) = 0;
};

}  // namespace mosaic
