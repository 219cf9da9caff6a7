/*
 * Keeps one texture per key, usually a full file path, and decodes pictures either at once or on a
 * loader thread. An asynchronous request goes from submitAsync through _requestQueue to loadImage,
 * then through _responseQueue to addImageAsyncCallBack, which makes the texture and answers the
 * caller. The two queues are guarded by their own mutexes; _textures and _asyncStructQueue have no
 * lock and are left alone by the loader. Each map entry owns one reference to its texture, so
 * whatever removes an entry must release it or pass that reference on.
 */
#include "engine/renderer/TextureCache.h"

#include <pthread.h>

#include <cstdio>
#include <new>

#include "engine/foundation/Director.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/ReleaseCaches.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/StringUtils.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/NinePatchImageParser.h"

namespace mosaic {

// One asynchronous request, owned by the cache from submission to hand-back.
struct TextureCache::AsyncLoadRequest {
    AsyncLoadRequest(const std::string& path, const std::function<void(Texture2D*)>& cb)
        : filename(path), callback(cb) {}

    std::string filename;
    // The loader never reads this, so the unbind methods can clear it without a lock while the
    // picture is being decoded.
    std::function<void(Texture2D*)> callback;
    // An encoded picture to decode instead of the file; the filename is
    // then the cache key as given.
    std::vector<unsigned char> data;
    // Decides more than the way of decoding: a data request skips the nine-patch reading, is left
    // alone by the unbind methods and is still answered when the cache is destroyed.
    bool fromData = false;
    // Filled on the loader thread and turned into a texture later by addImageAsyncCallBack. It
    // lives inside the request, so deleting the request frees the pixels.
    Image image;
    // Written before the request enters _responseQueue and read after it leaves; the mutex of that
    // queue makes the value visible to the other thread.
    bool loadSuccess = false;
};

TextureCache::TextureCache() {
    _textures.max_load_factor(1.0f);
    // Emptied after what holds textures: a texture still drawn stays with
    // its holders, and the next lookup of its file reads the file again.
    ReleaseCaches::add({"textures",
                        [] {
                            // The cache is looked up when the entry runs instead of capturing
                            // this, so the registered functions hold no pointer that could outlive
                            // this object.
                            Director* director = Director::peekInstance();
                            if (TextureCache* cache =
                                    director ? director->getTextureCache() : nullptr)
                                cache->removeAllTextures();
                        },
                        [] {
                            Director* director = Director::peekInstance();
                            TextureCache* cache = director ? director->getTextureCache() : nullptr;
                            return cache ? cache->getTextureCount() : size_t(0);
                        },
                        1});
}

TextureCache::~TextureCache() {
    // Never leave a loader running against a cache that is gone.
    waitForQuit();
    // Destroying a std::thread that is still joinable ends the program, so the join in waitForQuit
    // has to come first.
    delete _loadingThread;
    _loadingThread = nullptr;

    // The callback is scheduled exactly while requests are outstanding, so a count above 0 means
    // the scheduler still has this object as a target.
    if (_asyncRefCount > 0) {
        if (Director* director = Director::peekInstance())
            if (Scheduler* scheduler = director->getScheduler())
                scheduler->unschedule(scheduleSelector(&TextureCache::addImageAsyncCallBack), this);
    }
    // Requests never handed back: the loader has stopped, so they belong to
    // this thread alone. A data request's owner waits for its one answer
    // (a download holds itself alive until then): it gets null, as bytes
    // that do not decode do. A file request's callback is the caller's to
    // unbind, and goes unanswered.
    std::deque<AsyncLoadRequest*> unanswered;
    // This queue lists each outstanding request, wherever else it is queued, so it is the one to
    // delete from. It is moved to a local first, so that the callbacks run below do not work on
    // the container being walked.
    unanswered.swap(_asyncStructQueue);
    // These hold the same pointers as the list above and own nothing, so they are cleared without
    // deleting.
    _requestQueue.clear();
    _responseQueue.clear();
    for (AsyncLoadRequest* request : unanswered) {
        if (request->fromData && request->callback) request->callback(nullptr);
        delete request;
    }

    for (auto& entry : _textures) entry.second->release();
    _textures.clear();
}

std::string TextureCache::getDescription() const {
    return StringUtils::format("<TextureCache | Number of textures = %d>", static_cast<int>(_textures.size()));
}

// ---------------------------------------------------------------- synchronous

Texture2D* TextureCache::addImage(const std::string& path) {
    // The resolved path is the key, so different spellings of one file share a texture. The
    // pointer returned belongs to the cache; a caller that keeps it must retain it. Null means the
    // path did not resolve, the picture did not decode or the texture could not be made, and none
    // of these leaves an entry behind.
    const std::string fullpath = FileUtils::getInstance()->fullPathForLoading(path);
    if (fullpath.empty()) return nullptr;

    auto it = _textures.find(fullpath);
    if (it != _textures.end()) return it->second;

    MadeRef<Image> image(new (std::nothrow) Image());
    if (!image || !image->initWithImageFile(fullpath)) return nullptr;
    MadeRef<Texture2D> texture(new (std::nothrow) Texture2D());
    if (!texture || !texture->initWithImage(image.get())) return nullptr;
    // The cache's reference is the one made here.
    Texture2D* cached = texture.get();
    _textures.emplace(fullpath, cached);
    texture.release();
    // Comes after the insertion and does not affect success.
    readNinePatchInsets(cached, image.get(), path);
    return cached;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    // The key is used as given, with no path lookup. A cached key wins over the picture passed in,
    // so even a null image succeeds when the key is known.
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second;
    if (image == nullptr) return nullptr;

    MadeRef<Texture2D> texture(new (std::nothrow) Texture2D());
    // A texture whose upload failed would be handed out as a good one by
    // every later lookup of the key.
    if (!texture || !texture->initWithImage(image)) return nullptr;
    // The cache's reference beside the caller's, which the pool takes.
    texture->retain();
    // Guards the second reference until the map has the entry, so an insertion that throws does
    // not leak it. The count goes from 1 to 2 here and falls back to 1, the cache's own, when the
    // pool drains.
    MadeRef<Texture2D> cached(texture.get());
    Texture2D* made = texture.release();
    made->autorelease();
    _textures.emplace(key, made);
    cached.release();
    return made;
}

void TextureCache::readNinePatchInsets(Texture2D* texture, Image* image, const std::string& path) {
    // Ordinary names cost no more than this suffix test. For the others the insets are parsed from
    // the decoded pixels, so the image must still be alive.
    if (!NinePatchImageParser::hasNinePatchSuffix(path)) return;
    NinePatchImageParser parser(image, Rect(0.0f, 0.0f, static_cast<float>(image->getWidth()),
                                            static_cast<float>(image->getHeight())),
                                false);
    texture->setFrameCapInsets(nullptr, parser.parseCapInsets());
}

// ---------------------------------------------------------------- asynchronous

void TextureCache::addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback) {
    // The callback can run before this method returns: at once with the texture if it is cached,
    // or at once with null if the file is missing. Callers must be ready for both. Otherwise it
    // runs later, from the scheduler.
    FileUtils* fileUtils = FileUtils::getInstance();
    const std::string fullpath = fileUtils->fullPathForLoading(path);

    auto it = fullpath.empty() ? _textures.end() : _textures.find(fullpath);
    if (it != _textures.end()) {
        if (callback) callback(it->second);
        return;
    }
    if (fullpath.empty() || !fileUtils->isFileExist(fullpath)) {
        if (callback) callback(nullptr);
        return;
    }

    submitAsync(new AsyncLoadRequest(fullpath, callback));
}

void TextureCache::addImageDataAsync(std::vector<unsigned char> data, const std::string& key,
                                     const std::function<void(Texture2D*)>& callback) {
    // On a known key the data is dropped undecoded and the callback is answered before returning.
    auto it = _textures.find(key);
    if (it != _textures.end()) {
        if (callback) callback(it->second);
        return;
    }
    auto* request = new AsyncLoadRequest(key, callback);
    request->data = std::move(data);
    request->fromData = true;
    submitAsync(request);
}

// Takes ownership of the request. The bookkeeping on this side is finished before the request
// enters _requestQueue, because from then on the loader may pick it up.
void TextureCache::submitAsync(AsyncLoadRequest* request) {
    // A loader stopped by waitForQuit is started again rather than leaving
    // the request unanswered for ever.
    if (_loadingThread == nullptr || !_loadingThread->joinable()) {
        delete _loadingThread;
        _loadingThread = nullptr;
        {
            std::lock_guard<std::mutex> lock(_requestMutex);
            // Cleared before the thread starts; a new loader that found it still true would leave
            // at its first wait.
            _needQuit = false;
        }
        _loadingThread = new std::thread(&TextureCache::loadImage, this);
    }

    // One scheduled callback serves all requests, so it is registered when the count leaves 0 and
    // removed when it returns to 0.
    if (_asyncRefCount == 0) {
        Director::getInstance()->getScheduler()->schedule(scheduleSelector(&TextureCache::addImageAsyncCallBack),
                                                          this, 0.0f, false);
    }
    ++_asyncRefCount;

    _asyncStructQueue.push_back(request);
    {
        std::lock_guard<std::mutex> lock(_requestMutex);
        _requestQueue.push_back(request);
    }
    // A loader busy with another picture may miss this signal, but it tests the queue before
    // sleeping and finds the request then.
    _sleepCondition.notify_one();
}

void TextureCache::loadImage() {
    // Named so that a profiler (or a test) tells the decoding apart.
    pthread_setname_np(pthread_self(), "mosaic-textures");
    for (;;) {
        AsyncLoadRequest* request = nullptr;
        {
            std::unique_lock<std::mutex> lock(_requestMutex);
            // The predicate covers wake-ups without a signal as well as requests queued before the
            // wait began. The lock is given up while waiting and held again afterwards.
            _sleepCondition.wait(lock, [this] { return _needQuit || !_requestQueue.empty(); });
            // Quitting comes before waiting work. Requests still queued stay there: a loader
            // started by a later submitAsync continues with them, or the destructor disposes of
            // them.
            if (_needQuit) break;
            request = _requestQueue.front();
            _requestQueue.pop_front();
        }
        // Only the request's image and flag are touched while it is out of
        // both queues.
        if (request->fromData) {
            request->loadSuccess =
                request->image.initWithImageData(request->data.data(), static_cast<ssize_t>(request->data.size()));
            // Assigning an empty vector by swap gives the memory back now; clear() would keep it
            // allocated until the request is deleted.
            std::vector<unsigned char>().swap(request->data);
        } else {
            request->loadSuccess = request->image.initWithImageFileThreadSafe(request->filename);
        }
        {
            // The lock is taken after the decoding, so the receiving side never waits for a
            // picture to be decoded.
            std::lock_guard<std::mutex> lock(_responseMutex);
            _responseQueue.push_back(request);
        }
    }
}

// Answers all finished requests in one run. The lock covers just the removal from the queue, so
// the callbacks run unlocked and may submit further requests or remove textures.
void TextureCache::addImageAsyncCallBack(float /*dt*/) {
    for (;;) {
        AsyncLoadRequest* request = nullptr;
        {
            std::lock_guard<std::mutex> lock(_responseMutex);
            if (_responseQueue.empty()) break;
            request = _responseQueue.front();
            _responseQueue.pop_front();
        }
        // Responses come in submission order: this is the oldest request.
        if (!_asyncStructQueue.empty() && _asyncStructQueue.front() == request)
            _asyncStructQueue.pop_front();
        else
            for (auto it = _asyncStructQueue.begin(); it != _asyncStructQueue.end(); ++it)
                if (*it == request) {
                    _asyncStructQueue.erase(it);
                    break;
                }

        Texture2D* texture = nullptr;
        // Looked up again because the entry may have appeared since submission. Two requests for
        // one file are both decoded, but the second finds the first one's texture here and its own
        // picture is discarded. A failed decode is also answered with the texture if the key is
        // cached by now.
        auto it = _textures.find(request->filename);
        if (it != _textures.end()) {
            texture = it->second;
        } else if (request->loadSuccess) {
            texture = new (std::nothrow) Texture2D();
            if (texture && texture->initWithImage(&request->image)) {
                if (!request->fromData) readNinePatchInsets(texture, &request->image, request->filename);
                // The map takes over the reference that came from new.
                _textures.emplace(request->filename, texture);
                // The extra reference, given to the pool, keeps the texture valid for the callback
                // even if that callback removes it from the cache.
                texture->retain();
                texture->autorelease();
            } else {
                // The failed texture was never inserted, so its only reference is dropped and the
                // callback receives null.
                if (texture) texture->release();
                texture = nullptr;
            }
        }

        if (request->callback) request->callback(texture);
        delete request;
        // Counted down after the callback, so a callback that submits again sees at least 1 and
        // does not schedule a second time.
        --_asyncRefCount;
    }

    if (_asyncRefCount == 0) {
        Director::getInstance()->getScheduler()->unschedule(scheduleSelector(&TextureCache::addImageAsyncCallBack),
                                                            this);
    }
}

// Drops the answer, not the work: the file is still decoded and its texture cached, but nobody is
// told. Requests keep the full path, so the name is resolved before comparing. All pending
// requests for the file are affected, whoever made them.
void TextureCache::unbindImageAsync(const std::string& filename) {
    if (_asyncStructQueue.empty()) return;
    const std::string fullpath = FileUtils::getInstance()->fullPathForFilename(filename);
    for (AsyncLoadRequest* request : _asyncStructQueue)
        if (!request->fromData && request->filename == fullpath) request->callback = nullptr;
}

void TextureCache::unbindAllImageAsync() {
    for (AsyncLoadRequest* request : _asyncStructQueue)
        if (!request->fromData) request->callback = nullptr;
}

// Blocks until the loader has finished the picture it is decoding, then leaves it joined. A second
// call finds nothing to join and returns. Requests not yet started remain queued and unanswered.
void TextureCache::waitForQuit() {
    {
        std::lock_guard<std::mutex> lock(_requestMutex);
        // Set under the mutex so that the change cannot fall between the loader's test and its
        // sleep, which would lose the signal and make the join wait for ever.
        _needQuit = true;
    }
    _sleepCondition.notify_one();
    if (_loadingThread && _loadingThread->joinable()) _loadingThread->join();
}

// True from the moment quitting is asked for, and false again once submitAsync starts a new
// loader.
bool TextureCache::hasQuit() const { return _needQuit; }

// ---------------------------------------------------------------- lookups

std::unordered_map<std::string, Texture2D*>::iterator TextureCache::findEntry(const std::string& key) {
    // The exact key is tried first, which finds pictures stored under a free-form key without a
    // path lookup. The resolved path comes second, so a short file name finds the entry stored
    // under its full path.
    auto it = _textures.find(key);
    if (it == _textures.end()) {
        const std::string fullpath = FileUtils::getInstance()->fullPathForFilename(key);
        if (!fullpath.empty()) it = _textures.find(fullpath);
    }
    return it;
}

// The cast is needed because findEntry returns an iterator that allows changes; this method only
// reads through it.
Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = const_cast<TextureCache*>(this)->findEntry(key);
    return it == _textures.end() ? nullptr : it->second;
}

// Walks the whole map comparing pointers, so the cost grows with the number of textures. A texture
// stored under a free-form key yields that key, not a path, and one that is not cached yields an
// empty string.
std::string TextureCache::getTextureFilePath(Texture2D* texture) const {
    for (const auto& entry : _textures)
        if (entry.second == texture) return entry.first;
    return "";
}

bool TextureCache::reloadTexture(const std::string& fileName) {
    const std::string fullpath = FileUtils::getInstance()->fullPathForLoading(fileName);
    if (fullpath.empty()) return false;

    auto it = _textures.find(fullpath);
    // A file that is not cached yet is simply loaded.
    if (it == _textures.end()) return addImage(fullpath) != nullptr;

    Image* image = new (std::nothrow) Image();
    if (!image) return false;
    bool ok = false;
    // The new picture goes into the existing Texture2D, so objects already holding it show the
    // change without being told. If the file does not decode, the texture is not touched.
    if (image->initWithImageFile(fullpath)) ok = it->second->initWithImage(image);
    image->release();
    return ok;
}

// ---------------------------------------------------------------- removal

void TextureCache::removeAllTextures() {
    // Gives up the cache's references alone. A texture retained elsewhere lives on, but a later
    // load of the same file creates a second texture beside it.
    for (auto& entry : _textures) entry.second->release();
    _textures.clear();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 means that nobody but the cache holds the texture. One that still waits in
        // the autorelease pool counts 2 and stays until a later pass.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            // Erasing invalidates the current iterator, so the loop goes on from the one erase
            // returns.
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            // May destroy the texture, so a caller without its own reference must not use the
            // pointer afterwards.
            texture->release();
            _textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    // Accepts a short name or a full key, as findEntry does; an unknown one changes nothing.
    auto it = findEntry(key);
    if (it == _textures.end()) return;
    it->second->release();
    _textures.erase(it);
}

// More than a change of key: the destination file is decoded into the existing texture, so its
// holders see the new picture. If that file cannot be decoded or uploaded, the entry stays under
// its old key.
void TextureCache::renameTextureWithKey(const std::string& srcName, const std::string& dstName) {
    auto it = findEntry(srcName);
    if (it == _textures.end()) return;

    Image* image = new (std::nothrow) Image();
    if (!image) return;
    if (image->initWithImageFile(dstName)) {
        // Copied out of the entry because the iterator is invalid after the erase below.
        Texture2D* texture = it->second;
        if (texture->initWithImage(image)) {
            const std::string dstPath = FileUtils::getInstance()->fullPathForFilename(dstName);
            // When both names resolve to the same key, the entry is already in the right place and
            // the call amounts to a reload.
            if (dstPath != it->first) {
                // The entry's reference moves to the new key; an entry already
                // there keeps its own texture, so ours is dropped.
                _textures.erase(it);
                auto inserted = _textures.emplace(dstPath, texture);
                if (!inserted.second) texture->release();
            }
        }
    }
    image->release();
}

// ---------------------------------------------------------------- report

std::string TextureCache::getCachedTextureInfo() const {
    std::string buffer;
    unsigned int count = 0;
    unsigned int totalBytes = 0;
    for (const auto& entry : _textures) {
        Texture2D* texture = entry.second;
        const unsigned int bpp = texture->getBitsPerPixelForFormat();
        // Bits divided by 8 give bytes: 512 x 256 pixels at 16 bits make 262144 bytes, reported as
        // 256 KB.
        const unsigned int bytes = static_cast<unsigned int>(texture->getPixelsWide()) *
                                   static_cast<unsigned int>(texture->getPixelsHigh()) * bpp / 8u;
        totalBytes += bytes;
        ++count;
        char line[4096];
        // snprintf stops at the size of the buffer and still ends the string, so a very long key
        // shortens its line instead of overrunning it.
        std::snprintf(line, sizeof(line), "\"%s\" rc=%lu id=%lu %lu x %lu @ %ld bpp => %lu KB\n",
                      entry.first.c_str(), static_cast<unsigned long>(texture->getReferenceCount()),
                      static_cast<unsigned long>(texture->getName()),
                      static_cast<unsigned long>(texture->getPixelsWide()),
                      static_cast<unsigned long>(texture->getPixelsHigh()), static_cast<long>(bpp),
                      static_cast<unsigned long>(bytes / 1024u));
        buffer += line;
    }
    char summary[4096];
    // The total is divided after summing, so it can be larger than the sum of the rounded-down KB
    // figures above it.
    std::snprintf(summary, sizeof(summary), "TextureCache dumpDebugInfo: %ld textures, for %lu KB (%.2f MB)\n",
                  static_cast<long>(count), static_cast<unsigned long>(totalBytes / 1024u),
                  static_cast<double>(totalBytes) / (1024.0 * 1024.0));
    buffer += summary;
    return buffer;
}

}  // namespace mosaic
