#pragma once

// One jsb.loadRemoteImg call: looks the URL up in the texture cache, else
// downloads it, decodes it into a texture cached under the URL, and calls
// the script with (true, texture) or (false).
//
// The cache lookup, the texture and the script calls happen on the main
// thread, where the cache and the script host live. The downloader's worker
// moves the bytes and the texture cache's loader thread decodes them, so a
// large picture does not stall frames. Every outcome reaches the script from
// the main thread, and the object's last reference goes from the
// scheduler's main-thread queue, after the downloader's callback has
// returned: the downloader is never destroyed inside its own callback.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <jsapi.h>

#include "engine/foundation/Ref.h"

namespace mosaic {

class JSFunctionWrapper;
class Texture2D;

namespace network {
class Downloader;
}

class __JSDownloaderDelegator : public Ref {
public:
    // A callback that is not a function gives none: the image is still
    // loaded and cached.
    static __JSDownloaderDelegator* create(JSContext* cx, const std::string& url, JS::HandleValue callback);
    // Takes the reference that the one delivery gives up, then starts.
    void launch();

    // Live objects, for the tests of their lifetime.
    static size_t liveCount();
    // The script host goes (a reset, the end of the game): every download
    // still running or waiting stops and gives its place back, and no
    // outcome reaches a script. An answer already on its way still ends its
    // object.
    static void detachAll();

    ~__JSDownloaderDelegator() override;

private:
    __JSDownloaderDelegator(JSContext* cx, const std::string& url, JS::HandleValue callback);

    void startDownload();
    void onDataReceived(std::vector<unsigned char>& data);
    void deliverTexture(Texture2D* texture);
    void onError();
    void call(bool ok, Texture2D* texture);
    // The final release, from the main-thread queue.
    void finish();

    std::shared_ptr<network::Downloader> _downloader;
    std::string _url;
    JSContext* _cx = nullptr;
    std::unique_ptr<JSFunctionWrapper> _callback;
    // Between the download's start and its one report.
    bool _downloading = false;
};

bool js_load_remote_image(JSContext* cx, unsigned argc, JS::Value* vp);

}  // namespace mosaic
