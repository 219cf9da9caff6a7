/*
 * Runs the sign-in with the messaging app and sends pictures and web links to it. A sign-in is a
 * chain of callbacks: sendAuthRequest keeps a state text, onResp checks the answer against it, and
 * fetch then makes two web requests in turn, one ending in onTokenAnswer and the next in
 * onProfileAnswer. The steps hand the token and openid on through members, so both must be stored
 * before getUserInfo builds its address. Web requests run as jobs of the queue, while their
 * answers go through the poster before they touch the service. Sharing makes no web request: it
 * builds a message and passes it to the kit.
 */
#include "shell/LoginService.h"

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include <rapidjson/document.h>

#include "engine/foundation/Configuration.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "shell/MessagingKitLocal.h"

namespace mosaic {

namespace {

// The environment wins over the configuration, even when the variable is set to an empty text,
// because only an unset variable gives null. A configuration value of another type than string
// counts as absent and yields the fallback.
std::string loginSetting(const char* configKey, const char* envName, const std::string& fallback) {
    if (const char* env = std::getenv(envName)) return env;
    const Value& value = Configuration::getInstance()->getValue(configKey);
    if (value.getType() == Value::Type::STRING) return value.asString();
    return fallback;
}

// 32 hexadecimal digits from the system's random source.
std::string loginNewState() {
    std::random_device device;
    static const char kHex[] = "0123456789abcdef";
    std::string state;
    for (int i = 0; i < 8; ++i) {
        unsigned word = device();
        for (int j = 0; j < 4; ++j) {
            // Takes the low four bits of each byte, lowest byte first: the word 0x1a2b3c4d adds
            // "dcba". Eight words of four digits give the 32.
            state += kHex[(word >> (j * 8)) & 15];
        }
    }
    return state;
}

// The string member of a top-level JSON object, or false.
bool loginJsonString(const rapidjson::Document& doc, const char* key, std::string& out) {
    // FindMember may only be called on an object, so an answer that is an array or a bare value
    // has to be turned away first.
    if (!doc.IsObject()) return false;
    auto it = doc.FindMember(key);
    if (it == doc.MemberEnd() || !it->value.IsString()) return false;
    out.assign(it->value.GetString(), it->value.GetStringLength());
    return true;
}

// RGBA pixels of an image file, or false.
bool loginLoadPixels(const std::string& path, std::vector<unsigned char>& rgba, int& width, int& height) {
    Image* image = new Image();
    bool ok = image->initWithImageFile(path) && image->getWidth() > 0 && image->getHeight() > 0;
    if (ok) {
        width = image->getWidth();
        height = image->getHeight();
        const size_t count = size_t(width) * size_t(height);
        const unsigned char* src = image->getData();
        // The length is checked against the pixel count before copying, so a short buffer is
        // refused instead of being read past its end. Three-byte pixels are widened with an opaque
        // alpha; other formats fail, since loginScale reads four bytes per pixel.
        if (image->getRenderFormat() == PixelFormat::RGBA8888 && size_t(image->getDataLen()) >= count * 4) {
            rgba.assign(src, src + count * 4);
        } else if (image->getRenderFormat() == PixelFormat::RGB888 && size_t(image->getDataLen()) >= count * 3) {
            rgba.resize(count * 4);
            for (size_t i = 0; i < count; ++i) {
                rgba[i * 4] = src[i * 3];
                rgba[i * 4 + 1] = src[i * 3 + 1];
                rgba[i * 4 + 2] = src[i * 3 + 2];
                rgba[i * 4 + 3] = 255;
            }
        } else {
            ok = false;
        }
    }
    image->release();
    return ok;
}

// Bilinear resampling of RGBA pixels so the picture fills the new size.
std::vector<unsigned char> loginScale(const std::vector<unsigned char>& src, int sw, int sh, int dw, int dh) {
    std::vector<unsigned char> dst(size_t(dw) * size_t(dh) * 4);
    for (int y = 0; y < dh; ++y) {
        // Maps the centre of a target row back to the source. Going from 4 rows to 2, row 0 lands
        // on 0.5, halfway between source rows 0 and 1. When enlarging, the first position can fall
        // below zero (2 rows to 4 gives -0.25) and is lifted to 0; y1 stops at the last row in the
        // same way.
        const float fy = std::max(0.0f, (y + 0.5f) * float(sh) / float(dh) - 0.5f);
        const int y0 = std::min(int(fy), sh - 1);
        const int y1 = std::min(y0 + 1, sh - 1);
        const float ty = fy - float(y0);
        for (int x = 0; x < dw; ++x) {
            const float fx = std::max(0.0f, (x + 0.5f) * float(sw) / float(dw) - 0.5f);
            const int x0 = std::min(int(fx), sw - 1);
            const int x1 = std::min(x0 + 1, sw - 1);
            const float tx = fx - float(x0);
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int xx, int yy) { return float(src[(size_t(yy) * sw + xx) * 4 + c]); };
                const float top = at(x0, y0) * (1 - tx) + at(x1, y0) * tx;
                const float bottom = at(x0, y1) * (1 - tx) + at(x1, y1) * tx;
                // Blends the two rows after each was blended across. The weights lie between 0 and
                // 1, so the result stays within the range of a byte.
                dst[(size_t(y) * dw + x) * 4 + c] = (unsigned char)std::lround(top * (1 - ty) + bottom * ty);
            }
        }
    }
    return dst;
}

// The pixels at the given width (height keeps the aspect), as a JPEG of the
// highest quality.
bool loginEncodeScaled(const std::vector<unsigned char>& rgba, int w, int h, int targetWidth, MessagingImage& out) {
    // An 800 by 600 picture at width 120 becomes 120 by 90. A very flat one, such as 2000 by 5,
    // would round to height 0 and is kept at 1 so that there is something to encode.
    const int targetHeight = std::max(1, int(std::lround(double(targetWidth) * h / w)));
    std::vector<unsigned char> scaled = loginScale(rgba, w, h, targetWidth, targetHeight);
    char path[] = "/tmp/tessaro-share-XXXXXX.jpg";
    // The 4 is the length of ".jpg", which has to stay behind the replaced X characters. The call
    // creates the file and writes its name into path; the descriptor is closed at once because
    // saving and reading back go by name.
    const int fd = mkstemps(path, 4);
    if (fd < 0) return false;
    close(fd);
    Image* image = new Image();
    bool ok = image->initWithRawData(scaled.data(), ssize_t(scaled.size()), targetWidth, targetHeight, 8) &&
              image->saveToFile(path, true);
    image->release();
    if (ok) {
        Data data = FileUtils::getInstance()->getDataFromFile(path);
        ok = !data.isNull();
        if (ok) out.data.assign(data.getBytes(), data.getBytes() + data.getSize());
        out.width = targetWidth;
        out.height = targetHeight;
    }
    // Reached after a failed save or read as well, so the temporary file is removed on every path
    // that created it.
    std::remove(path);
    return ok;
}

}  // namespace

MessagingSettings MessagingSettings::fromEnvironment() {
    MessagingSettings settings;
    settings.appId = loginSetting("tessaro.messaging.app_id", "TESSARO_MESSAGING_APP_ID", "");
    settings.apiBase = loginSetting("tessaro.messaging.api_base", "TESSARO_MESSAGING_API_BASE", settings.apiBase);
    settings.tokenEndpoint =
        loginSetting("tessaro.messaging.token_endpoint", "TESSARO_MESSAGING_TOKEN_ENDPOINT", "");
    if (const char* secret = std::getenv("TESSARO_MESSAGING_SECRET")) settings.secret = secret;
    if (const char* ca = std::getenv("TESSARO_CA_FILE")) settings.caFile = ca;
    return settings;
}

LoginService* LoginService::getInstance() {
    static LoginService* instance = [] {
        auto kit = std::make_shared<LocalMessagingKit>();
        auto* service = new LoginService(kit, MessagingSettings::fromEnvironment());
        // The handler can only be set once the service exists, as it needs its pointer. The
        // service is never deleted, so the captured raw pointer stays valid for the life of the
        // process.
        kit->setReopenHandler([service](const std::string& url) { service->handleOpenURL(url); });
        return service;
    }();
    return instance;
}

// Trailing slashes are stripped from the API base because the request paths begin with one:
// "host//" becomes "host".
LoginService::LoginService(std::shared_ptr<MessagingKit> kit, MessagingSettings settings)
    : _kit(std::move(kit)),
      _settings(std::move(settings)),
      _poster(defaultMainThreadPoster()),
      _sink(dispatchScriptEvent),
      _alive(std::make_shared<bool>(true)),
      _queue(std::make_unique<WebTransferQueue>(2)) {
    while (!_settings.apiBase.empty() && _settings.apiBase.back() == '/') _settings.apiBase.pop_back();
}

// The order matters: _alive is dropped first, so an answer already handed to the poster finds it
// expired and leaves the service alone. The queue goes next, while the other members still exist.
LoginService::~LoginService() {
    _alive.reset();
    _queue.reset();
}

// An empty poster restores the default. fetch copies the poster when it starts, so a change
// affects later requests only.
void LoginService::setMainThreadPoster(MainThreadPoster poster) {
    _poster = poster ? std::move(poster) : defaultMainThreadPoster();
}

void LoginService::setScriptEventSink(ScriptEventSink sink) {
    _sink = sink ? std::move(sink) : ScriptEventSink(dispatchScriptEvent);
}

// A missing identifier is logged but still passed on, and the kit decides the result;
// LocalMessagingKit answers false to an empty one.
bool LoginService::registerApp() {
    if (_settings.appId.empty()) {
        log("messaging: no application identifier is configured (tessaro.messaging.app_id); login is off");
    }
    return _kit && _kit->registerApp(_settings.appId);
}

bool LoginService::handleOpenURL(const std::string& url) { return _kit && _kit->handleOpenURL(url, this); }

void LoginService::sendAuthRequest() {
    if (!_kit) return;
    MessagingAuthRequest request;
    request.scope = "snsapi_userinfo";
    request.state = loginNewState();
    // Stored before sending, so that even an answer arriving during sendReq can be matched. A
    // second request replaces the state, and the answer to the first is then ignored.
    _pendingState = request.state;
    _kit->sendReq(request);
}

void LoginService::onResp(const MessagingResponse& response) {
    log("weixinonResp");
    if (response.kind == MessagingResponse::Kind::MessageSent) return;
    if (response.errorCode != 0) {
        log("false");
        return;
    }
    // Only the answer to the request we sent last may log in.
    if (response.kind != MessagingResponse::Kind::Authorization || _pendingState.empty() ||
        response.state != _pendingState) {
        return;
    }
    // Each state is good for one answer: a repeat of the same URL finds it empty and is dropped.
    // The test for an empty state above also stops an answer without a state from matching when no
    // request is pending.
    _pendingState.clear();
    log("weixincode");
    const std::string url = tokenRequestUrl(response.code);
    if (url.empty()) {
        log("login: no token endpoint or secret is configured");
        return;
    }
    fetch(url, &LoginService::onTokenAnswer);
}

// A token endpoint takes precedence over the secret, which is then left out of the address. With
// neither configured the result is empty, and onResp ends the login there.
std::string LoginService::tokenRequestUrl(const std::string& code) const {
    const std::string common = "appid=" + percentEncode(_settings.appId);
    const std::string tail = "code=" + percentEncode(code) + "&grant_type=authorization_code";
    if (!_settings.tokenEndpoint.empty()) {
        // An endpoint may already carry a query: "/token" is continued with "?", "/token?zone=2"
        // with "&".
        const char joint = _settings.tokenEndpoint.find('?') == std::string::npos ? '?' : '&';
        return _settings.tokenEndpoint + joint + common + "&" + tail;
    }
    if (!_settings.secret.empty()) {
        return _settings.apiBase + "/sns/oauth2/access_token?" + common + "&secret=" + percentEncode(_settings.secret) +
               "&" + tail;
    }
    return std::string();
}

void LoginService::fetch(const std::string& url, void (LoginService::*then)(const std::string& answer)) {
    WebRequest request;
    request.url = url;
    request.caFile = _settings.caFile;
    request.cancel = _queue->cancelFlag();
    // The job gets its own copies of the poster, the alive mark and the counter, so it reads no
    // member of the service while running. The counter is shared and can still be lowered after
    // the service is gone.
    MainThreadPoster poster = _poster;
    std::weak_ptr<bool> alive = _alive;
    std::shared_ptr<std::atomic<int>> inFlight = _inFlightShared;
    // Counted before posting, so isBusy is true as soon as fetch returns.
    ++*inFlight;
    _queue->post([this, request, poster, alive, then, inFlight] {
        WebResponse response = performWebRequest(request);
        if (!response.succeeded()) {
            // The error text and status only: the address holds the code or token.
            if (response.completed)
                log("login: the web request answered HTTP %ld", response.status);
            else
                log("login: the web request failed: %s", response.error.c_str());
            // Busy until the failure is told, so whoever waits for the
            // service to settle sees it.
            --*inFlight;
            return;
        }
        poster([this, alive, then, inFlight, body = std::move(response.body)] {
            if (!alive.expired()) (this->*then)(body);
            // After the continuation, which may have started the next request.
            --*inFlight;
        });
    });
}

void LoginService::onTokenAnswer(const std::string& answer) {
    rapidjson::Document doc;
    doc.Parse(answer.data(), answer.size());
    std::string token, id;
    if (doc.HasParseError() || !loginJsonString(doc, "access_token", token) || !loginJsonString(doc, "openid", id)) {
        log("login: the token answer has no access_token and openid");
        return;
    }
    // Both members change only when the answer holds both values, so a token is never paired with
    // the openid of another answer.
    access_token = token;
    openid = id;
    log("access_token:");
    log("openid:");
    getUserInfo();
}

// The profile always comes from the API base, even when the token came from a separate token
// endpoint.
void LoginService::getUserInfo() {
    const std::string url = _settings.apiBase + "/sns/userinfo?access_token=" + percentEncode(access_token) +
                            "&openid=" + percentEncode(openid);
    log("url:");
    fetch(url, &LoginService::onProfileAnswer);
}

void LoginService::onProfileAnswer(const std::string& answer) {
    rapidjson::Document doc;
    doc.Parse(answer.data(), answer.size());
    std::string nickname;
    if (doc.HasParseError() || !loginJsonString(doc, "nickname", nickname)) {
        log("login: the profile answer has no nickname");
        return;
    }
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->getWritablePath();
    if (!path.empty() && path.back() != '/') path += '/';
    // Written before the event is sent, so a script handling the event can already look for the
    // file.
    files->writeStringToFile(nickname, path + "nickname.txt");
    _sink("WX_USER_LOGIN", ScriptEventPayload::json(answer));
}

void LoginService::wxShareTexture(const std::string& imagePath) {
    log("filepath11:%s", imagePath.c_str());
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    MessagingMessageRequest request;
    request.message.mediaKind = MessagingMediaMessage::MediaKind::Image;
    // Both sizes must succeed before anything is sent. An 800 by 600 picture gives a thumbnail of
    // 120 by 90 and an image of 400 by 300; a picture narrower than 400 is enlarged.
    if (!loginLoadPixels(imagePath, rgba, w, h) || !loginEncodeScaled(rgba, w, h, 120, request.message.thumbnail) ||
        !loginEncodeScaled(rgba, w, h, 400, request.message.image)) {
        log("wxShareTexture: %s holds no readable image; nothing is shared", imagePath.c_str());
        return;
    }
    if (_kit) _kit->sendReq(request);
    log("filepath12:%s", imagePath.c_str());
}

void LoginService::wxShareUrl(const std::string& title, const std::string& description, const std::string& url) {
    log("weixinshareurl:%s", url.c_str());
    MessagingMessageRequest request;
    request.message.title = title;
    request.message.description = description;
    request.message.mediaKind = MessagingMediaMessage::MediaKind::WebPage;
    request.message.webPageUrl = url;
    FileUtils* files = FileUtils::getInstance();
    const std::string iconPath = files->fullPathForFilename("Icon-100.png");
    Data icon = iconPath.empty() ? Data() : files->getDataFromFile(iconPath);
    // A missing icon costs only the thumbnail; the link is still sent.
    if (icon.isNull()) {
        log("wxShareUrl: the thumbnail Icon-100.png is missing");
    } else {
        // The file's bytes are sent as they are; decoding serves only to learn the size, which
        // stays 0 by 0 if it fails.
        request.message.thumbnail.data.assign(icon.getBytes(), icon.getBytes() + icon.getSize());
        Image* image = new Image();
        if (image->initWithImageData(icon.getBytes(), icon.getSize())) {
            request.message.thumbnail.width = image->getWidth();
            request.message.thumbnail.height = image->getHeight();
        }
        image->release();
    }
    if (_kit) _kit->sendReq(request);
}

}  // namespace mosaic
