#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/foundation/Ref.h"

namespace mosaic {

class Image;
class Texture2D;

// One texture per image file, keyed by the file's full path, so every user of
// a file shares one GL texture. Loads synchronously, or asynchronously: one
// loader thread decodes files while the main thread turns the decoded images
// into textures once per frame and calls the requesters back. Everything but
// the decoding runs on the main thread. The loader thread is named
// "mosaic-textures". Owned by the director.
class TextureCache : public Ref {
public:
    TextureCache();
    ~TextureCache() override;

    virtual std::string getDescription() const;

    // The cached texture of the file, loading it on first use; null when the
    // file is missing or cannot be decoded or uploaded. The cache owns the
    // texture; a caller that keeps it retains it.
    Texture2D* addImage(const std::string& path);
    // A texture for a decoded image under the key exactly as given; null
    // when the texture cannot be made (nothing is cached then).
    Texture2D* addImage(Image* image, const std::string& key);

    // Decodes the file on the loader thread and calls back on the main thread
    // with the texture (null when it cannot be made). A cached or missing file
    // is answered at once, before the call returns.
    virtual void addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback);
    // The same for an encoded picture in memory (a download), cached under
    // the key exactly as given, like addImage(Image*, key). A key already
    // cached is answered at once. Unbinding never drops these callbacks:
    // their requesters wait for their one answer.
    void addImageDataAsync(std::vector<unsigned char> data, const std::string& key,
                           const std::function<void(Texture2D*)>& callback);
    // Drops the callbacks of pending requests for the file; the loads still
    // complete and are cached.
    virtual void unbindImageAsync(const std::string& filename);
    virtual void unbindAllImageAsync();

    // Under the key, else under the key's full path; null when absent.
    Texture2D* getTextureForKey(const std::string& key) const;
    // The key of the first entry holding the texture, or "".
    std::string getTextureFilePath(Texture2D* texture) const;

    // Re-decodes the file into the cached texture in place (or loads it).
    bool reloadTexture(const std::string& fileName);

    void removeAllTextures();
    // Drops every texture that only the cache still holds.
    void removeUnusedTextures();
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);

    void renameTextureWithKey(const std::string& srcName, const std::string& dstName);

    // One line per texture and a summary line.
    std::string getCachedTextureInfo() const;

    // Stops the loader thread and waits for it; the director calls it before
    // releasing the cache. Requests still queued are not decoded.
    void waitForQuit();
    bool hasQuit() const;

    // Asynchronous requests submitted and not yet handed back.
    int getPendingCount() const { return _asyncRefCount; }
    bool hasLoaderThread() const { return _loadingThread != nullptr; }
    size_t getTextureCount() const { return _textures.size(); }

    // The main-thread hand-back: the scheduler runs it every frame while
    // requests are pending.
    void addImageAsyncCallBack(float dt);

    struct AsyncLoadRequest;

private:
    void loadImage();
    // Starts the loader if needed and queues the request.
    void submitAsync(AsyncLoadRequest* request);
    void readNinePatchInsets(Texture2D* texture, Image* image, const std::string& path);
    // The key under which the texture (or, failing that, the key's full
    // path) is cached; end() when none.
    std::unordered_map<std::string, Texture2D*>::iterator findEntry(const std::string& key);

    std::thread* _loadingThread = nullptr;
    std::deque<AsyncLoadRequest*> _requestQueue;   // loader's work, under _requestMutex
    std::deque<AsyncLoadRequest*> _responseQueue;  // decoded, under _responseMutex
    std::deque<AsyncLoadRequest*> _asyncStructQueue;  // submission order, main thread
    std::mutex _requestMutex;
    std::mutex _responseMutex;
    std::condition_variable _sleepCondition;
    bool _needQuit = false;
    int _asyncRefCount = 0;
    std::unordered_map<std::string, Texture2D*> _textures;
};

}  // namespace mosaic
