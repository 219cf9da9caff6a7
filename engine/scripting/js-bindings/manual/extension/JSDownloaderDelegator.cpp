#include "engine/scripting/js-bindings/manual/extension/JSDownloaderDelegator.h"

#include <new>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"
#include "engine/network/Downloader.h"
#include "engine/network/TransferEngine.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_type_class.h"

namespace mosaic {

namespace {

const char* const kRemoteImageSource = "engine/scripting/js-bindings/manual/extension/jsb_mosaic_extension_manual";

std::unordered_set<__JSDownloaderDelegator*>& remoteImageLive() {
    static std::unordered_set<__JSDownloaderDelegator*> live;
    return live;
}

// Once per host: the hook clears the flag when it runs, so the next host
// (a restart, or a new one after the last was deleted) hooks again.
bool remoteImageHooked = false;

void remoteImageHookReset() {
    if (remoteImageHooked) return;
    remoteImageHooked = true;
    // Downloads still running when the host goes stop there and give their
    // places back; nothing reaches the next run.
    ScriptingCore::getInstance()->addCleanupHook([] {
        remoteImageHooked = false;
        __JSDownloaderDelegator::detachAll();
    });
}

void remoteImageOnMainThread(std::function<void()> function) {
    Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(function));
}

}  // namespace

__JSDownloaderDelegator::__JSDownloaderDelegator(JSContext* cx, const std::string& url, JS::HandleValue callback)
    : _url(url), _cx(cx) {
    remoteImageLive().insert(this);
    if (callback.isObject() && JS::IsCallable(&callback.toObject())) {
        ScriptingCore* core = ScriptingCore::getInstance();
        JS::RootedObject global(cx, core->getGlobalObject());
        JS::RootedObject root(cx);
        JS::RootedValue owner(cx);
        if (get_or_create_js_obj_by_path("jsb._root", &root) && root) owner.setObject(*root);
        _callback = std::make_unique<JSFunctionWrapper>(cx, global, callback, owner);
    }
}

__JSDownloaderDelegator::~__JSDownloaderDelegator() {
    if (_downloader) {
        _downloader->onTaskError = nullptr;
        _downloader->onDataTaskSuccess = nullptr;
    }
    _callback.reset();
    _downloader.reset();
    remoteImageLive().erase(this);
}

size_t __JSDownloaderDelegator::liveCount() {
    return remoteImageLive().size();
}

void __JSDownloaderDelegator::detachAll() {
    std::vector<__JSDownloaderDelegator*> stopped;
    std::vector<std::shared_ptr<network::Downloader>> downloaders;
    for (__JSDownloaderDelegator* d : remoteImageLive()) {
        d->_callback.reset();
        if (!d->_downloading) continue;
        d->_downloading = false;
        stopped.push_back(d);
        downloaders.push_back(std::move(d->_downloader));
    }
    // A downloader's end cancels its transfer and drops what it had posted.
    // All end in one turn of the transfer thread: a waiting one is never
    // given the place a running one leaves.
    network::TransferEngine::shared().runAndWait([&downloaders] { downloaders.clear(); });
    // Their one delivery never comes: its reference goes here.
    for (__JSDownloaderDelegator* d : stopped) d->release();
}

__JSDownloaderDelegator* __JSDownloaderDelegator::create(JSContext* cx, const std::string& url,
                                                         JS::HandleValue callback) {
    auto* d = new (std::nothrow) __JSDownloaderDelegator(cx, url, callback);
    if (d) {
        d->autorelease();
        remoteImageHookReset();
    }
    return d;
}

void __JSDownloaderDelegator::launch() {
    retain();
    startDownload();
}

void __JSDownloaderDelegator::startDownload() {
    // The cache is main-thread state: it is asked here, never from a worker.
    if (Texture2D* cached = Director::getInstance()->getTextureCache()->getTextureForKey(_url)) {
        cached->retain();
        remoteImageOnMainThread([this, cached] {
            deliverTexture(cached);
            cached->release();
        });
        return;
    }
    _downloader = std::make_shared<network::Downloader>();
    _downloader->onTaskError = [this](const network::DownloadTask&, int, int, const std::string&) {
        _downloading = false;
        onError();
    };
    _downloader->onDataTaskSuccess = [this](const network::DownloadTask&,
                                            std::vector<unsigned char>& data) {
        _downloading = false;
        onDataReceived(data);
    };
    _downloading = true;
    _downloader->createDownloadDataTask(_url, "");
}

void __JSDownloaderDelegator::onDataReceived(std::vector<unsigned char>& data) {
    // A picture of several megapixels takes longer than a frame to decode:
    // the texture cache's loader thread decodes it, and the texture is made
    // and the script called back on the main thread. This object lives on
    // the reference launch took until that one answer.
    Director::getInstance()->getTextureCache()->addImageDataAsync(std::move(data), _url, [this](Texture2D* texture) {
        if (texture)
            deliverTexture(texture);
        else
            onError();
    });
}

void __JSDownloaderDelegator::deliverTexture(Texture2D* texture) {
    call(true, texture);
    finish();
}

void __JSDownloaderDelegator::onError() {
    remoteImageOnMainThread([this] {
        call(false, nullptr);
        release();
    });
}

void __JSDownloaderDelegator::call(bool ok, Texture2D* texture) {
    if (!_callback || !_callback->isLiveIn(_cx)) return;
    JSContext* cx = _cx;
    JS::RootedObject global(cx, ScriptingCore::getInstance()->getGlobalObject());
    JSAutoRealm realm(cx, global);
    JS::RootedValue rval(cx);
    if (ok) {
        JS::RootedValueArray<2> args(cx);
        args[0].setBoolean(true);
        args[1].set(JS::ObjectOrNullValue(js_get_or_create_jsobject<Texture2D>(cx, texture)));
        jsbBindingInvokeCallback(cx, *_callback, args, &rval);
    } else {
        JS::RootedValueArray<1> args(cx);
        args[0].setBoolean(false);
        jsbBindingInvokeCallback(cx, *_callback, args, &rval);
    }
}

void __JSDownloaderDelegator::finish() {
    remoteImageOnMainThread([this] { release(); });
}

bool js_load_remote_image(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* const kFunction = "js_load_remote_image";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) return jsb_binding_count_error_short(cx, kFunction);
    std::string url;
    if (!jsval_to_std_string(cx, args[0], &url))
        return jsb_binding_report_suffix(cx, kRemoteImageSource, __LINE__, kFunction, " : Error processing arguments");
    JS::RootedValue callback(cx, args[1]);
    if (__JSDownloaderDelegator* d = __JSDownloaderDelegator::create(cx, url, callback)) d->launch();
    args.rval().setUndefined();
    return true;
}

}  // namespace mosaic
