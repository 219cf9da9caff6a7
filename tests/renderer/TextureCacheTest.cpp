// The texture cache: sharing by full path, failures that must not be cached,
// the real loader thread with its main-thread hand-back, removal and the
// report.

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Configuration.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "renderer/TexturesTestSupport.h"

namespace mosaic {
namespace texture_cache_test {

using testing::TexturesGLTest;

// Each test gets its own TextureCache on top of the headless GL context, separate from the one the
// director owns, with the scratch folder on the search path so that bare file names resolve.
// Asynchronous tests depend on frames: the loader thread decodes, but callbacks run only when a
// test updates the director's scheduler.
class CacheTest : public TexturesGLTest {
protected:
    void SetUp() override {
        TexturesGLTest::SetUp();
        // A skip in the base set-up returns only from that function, so this one has to stop as
        // well. The cache then stays null and TearDown passes over it.
        if (IsSkipped()) return;
        FileUtils* files = FileUtils::getInstance();
        // Taken before the scratch folder is added, so that TearDown can put back exactly what was
        // there.
        savedSearchPaths = files->getSearchPaths();
        files->addSearchPath(std::string(MOSAIC_TEST_TMP_DIR) + "/", true);
        files->purgeCachedEntries();
        cache = new TextureCache();
    }
    void TearDown() override {
        // Null when set-up stopped early or when a test released the cache itself, which keeps it
        // from being released twice. The loader is stopped and the cache let go here because the
        // base TearDown destroys the GL context.
        if (cache) {
            cache->waitForQuit();
            cache->release();
            cache = nullptr;
        }
        // Without a working context SetUp never filled savedSearchPaths, and restoring the empty
        // list would wipe the real search paths.
        if (gl && gl->ok()) {
            FileUtils::getInstance()->setFilenameLookupDictionary(ValueMap());
            FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        }
        TexturesGLTest::TearDown();
    }

    // A solid 2x2 RGBA PNG named in the scratch folder; returns its full path.
    std::string png(const std::string& name, int size = 2, unsigned char red = 255) {
        // Colour type 6 makes the writer read four bytes per pixel, which matches the RGBA buffer.
        // Writing a name a second time replaces the file, and the reload test relies on that.
        return testing::texturesWritePng(name, size, size, 6, testing::texturesSolidRGBA(size, size, red, 0, 0, 255));
    }

    // Runs frames until the cache has handed everything back (bounded, so a
    // lost request fails instead of hanging).
    void pumpUntilHandedBack() {
        // The hand-back is scheduled on the director's scheduler, so updating that one is what
        // delivers finished requests.
        Scheduler* scheduler = Director::getInstance()->getScheduler();
        // At most 2000 rounds of 5 ms, so a lost request costs a little over ten seconds before
        // the check below fails.
        for (int i = 0; i < 2000 && cache->getPendingCount() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            scheduler->update(0.016f);
        }
        // A fatal assertion in a helper leaves only the helper. The calling test carries on with
        // its own checks.
        ASSERT_EQ(cache->getPendingCount(), 0) << "requests never came back";
    }

    bool handBackScheduled() const {
        // The schedule is looked up by selector and target together, so a hand-back belonging to
        // another cache does not count.
        return Director::getInstance()->getScheduler()->isScheduled(
            scheduleSelector(&TextureCache::addImageAsyncCallBack), cache);
    }

    std::vector<std::string> savedSearchPaths;
    // Holds the fixture's one reference. A test that releases the cache must set this to null.
    TextureCache* cache = nullptr;
};

// --- synchronous ---

TEST_F(CacheTest, NamesResolvingToOneFullPathShareOneTexture) {
    const std::string full = png("cache_shared.png");
    ValueMap lookup;
    // The alias resolves in two steps: the dictionary turns it into cache_shared.png, then the
    // search path turns that into the full path. All three spellings therefore end at one key.
    lookup["alias_of_shared.png"] = Value("cache_shared.png");
    FileUtils::getInstance()->setFilenameLookupDictionary(lookup);

    Texture2D* byName = cache->addImage("cache_shared.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(cache->addImage(full), byName);
    EXPECT_EQ(cache->addImage("alias_of_shared.png"), byName);
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_EQ(byName->getReferenceCount(), 1u) << "the cache holds the one reference";
    EXPECT_EQ(cache->getTextureForKey("cache_shared.png"), byName);
    EXPECT_EQ(cache->getTextureForKey(full), byName);
    EXPECT_EQ(cache->getTextureFilePath(byName), full);
    EXPECT_EQ(byName->getPath(), full);
    EXPECT_EQ(cache->getDescription(), "<TextureCache | Number of textures = 1>");
}

TEST_F(CacheTest, MissingAndUndecodableFilesGiveNullAndCacheNothing) {
    EXPECT_EQ(cache->addImage("cache_no_such_file.png"), nullptr);
    const std::string garbage = std::string(MOSAIC_TEST_TMP_DIR) + "/cache_garbage.png";
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // addImage opens the file.
    std::ofstream(garbage, std::ios::binary) << "this is not an image at all";
    EXPECT_EQ(cache->addImage(garbage), nullptr);
    EXPECT_EQ(cache->getTextureCount(), 0u);
    EXPECT_EQ(cache->getTextureForKey("cache_no_such_file.png"), nullptr);
}

TEST_F(CacheTest, ADecodedImageIsCachedUnderItsKeyAsGiven) {
    Image* image = new Image();
    std::vector<unsigned char> pixels = testing::texturesSolidRGBA(2, 2, 1, 2, 3, 4);
    // The buffer is 2 x 2 x 4 = 16 bytes, at 8 bits per channel.
    ASSERT_TRUE(image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 2, 2, 8, false));
    Texture2D* texture = cache->addImage(image, "some key");
    ASSERT_NE(texture, nullptr);
    // The second call finds the key and returns the existing texture instead of building another
    // from the same image.
    EXPECT_EQ(cache->addImage(image, "some key"), texture);
    EXPECT_EQ(cache->getTextureForKey("some key"), texture);
    // Drops any autoreleased references left by the load, so that the count below shows only what
    // the cache itself holds.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    image->release();
}

TEST_F(CacheTest, ATextureWhoseUploadFailedIsNotCached) {
    GLint driverMax = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &driverMax);
    // The upper bound keeps the test buffer small: at 32768 the row is 32769 x 4 = 131076 bytes.
    if (driverMax <= 0 || driverMax > 32768) GTEST_SKIP() << "driver limit unsuitable: " << driverMax;
    Configuration::GPUInfo info;
    // Lifts the limit the engine believes in, so that the refusal comes from the driver and not
    // from the configuration. The base TearDown destroys the configuration, so the value does not
    // reach later tests.
    info.maxTextureSize = INT_MAX;
    Configuration::getInstance()->applyGPUInfo(info);
    // One texel more than the driver accepts. With a limit of 16384 the image is 16385 x 1 and
    // takes 65540 bytes.
    const int width = driverMax + 1;
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * 4, 0xFF);
    Image* image = new Image();
    if (!image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), width, 1, 8, false)) {
        // The skip returns from the test at once, so the image has to be released before it.
        image->release();
        GTEST_SKIP() << "the image refuses a width of " << width;
    }
    EXPECT_EQ(cache->addImage(image, "too wide"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("too wide"), nullptr);
    EXPECT_EQ(cache->getTextureCount(), 0u);
    image->release();
}

TEST_F(CacheTest, RemoveUnusedKeepsTexturesSomeoneElseRetains) {
    Texture2D* kept = cache->addImage(png("cache_kept.png"));
    Texture2D* dropped = cache->addImage(png("cache_dropped.png"));
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(dropped, nullptr);
    // Two references now hold this texture, the cache's and the test's, while the other has the
    // cache's alone. That difference decides which one stays.
    kept->retain();  // as a sprite would
    // The dropped texture may be destroyed here, so from now on it is looked up by key and its
    // pointer is not used.
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_EQ(cache->getTextureForKey("cache_kept.png"), kept);
    EXPECT_EQ(cache->getTextureForKey("cache_dropped.png"), nullptr);
    // Still 2, which shows that the cache kept its own reference and did not merely leave the
    // entry in place.
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    kept->release();
}

TEST_F(CacheTest, RemovalByTextureAndByKey) {
    Texture2D* a = cache->addImage(png("cache_rm_a.png"));
    Texture2D* b = cache->addImage(png("cache_rm_b.png"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Null is accepted and removes nothing, so both textures are still counted.
    cache->removeTexture(nullptr);
    EXPECT_EQ(cache->getTextureCount(), 2u);
    cache->removeTexture(a);
    EXPECT_EQ(cache->getTextureForKey("cache_rm_a.png"), nullptr);
    cache->removeTextureForKey("cache_rm_b.png");  // relative: found by its full path
    EXPECT_EQ(cache->getTextureCount(), 0u);
    // The cache is empty by now, so a fresh entry gives removeAllTextures something to remove.
    cache->addImage(png("cache_rm_c.png"));
    cache->removeAllTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(CacheTest, ReloadKeepsTheSameObjectWithTheNewContents) {
    const std::string path = png("cache_reload.png", 2);
    Texture2D* texture = cache->addImage(path);
    ASSERT_NE(texture, nullptr);
    // Overwrites the same path with a 4x4 image. The change from 2 to 4 in width is how the test
    // sees that the file was read again.
    png("cache_reload.png", 4);
    EXPECT_TRUE(cache->reloadTexture("cache_reload.png"));
    // The object must be the same one, so that whoever already holds the pointer gets the new
    // contents.
    EXPECT_EQ(cache->getTextureForKey(path), texture);
    EXPECT_EQ(texture->getPixelsWide(), 4);
    EXPECT_FALSE(cache->reloadTexture("cache_reload_missing.png"));
    // Not cached yet: loaded as by addImage.
    png("cache_reload_new.png");
    EXPECT_TRUE(cache->reloadTexture("cache_reload_new.png"));
    EXPECT_NE(cache->getTextureForKey("cache_reload_new.png"), nullptr);
}

TEST_F(CacheTest, RenameMovesTheTextureToTheNewFilesKey) {
    Texture2D* texture = cache->addImage(png("cache_rename_src.png", 2));
    ASSERT_NE(texture, nullptr);
    const std::string dst = png("cache_rename_dst.png", 4);
    // The texture takes over the contents of the new file as well as its key: it was loaded 2 wide
    // and is 4 wide afterwards.
    cache->renameTextureWithKey("cache_rename_src.png", dst);
    // The old file is still on disk, but getTextureForKey only looks in the cache and does not
    // load.
    EXPECT_EQ(cache->getTextureForKey("cache_rename_src.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey(dst), texture);
    EXPECT_EQ(texture->getPixelsWide(), 4);
    EXPECT_EQ(cache->getTextureCount(), 1u);
}

TEST_F(CacheTest, ReportGivesSizesPerTextureAndTheTotal) {
    Image* image = new Image();
    std::vector<unsigned char> pixels = testing::texturesSolidRGBA(256, 256, 9, 9, 9, 255);
    ASSERT_TRUE(image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 256, 256, 8, false));
    Texture2D* texture = cache->addImage(image, "big");
    ASSERT_NE(texture, nullptr);
    PoolManager::getInstance()->getCurrentPool()->clear();
    // 256 x 256 pixels at 4 bytes are 262144 bytes, that is 256 KB or 0.25 MB. The GL name is
    // given out by the driver, so it is read from the texture and not written into the text.
    const std::string expected = "\"big\" rc=1 id=" + std::to_string(texture->getName()) +
                                 " 256 x 256 @ 32 bpp => 256 KB\n"
                                 "TextureCache dumpDebugInfo: 1 textures, for 256 KB (0.25 MB)\n";
    EXPECT_EQ(cache->getCachedTextureInfo(), expected);
    image->release();
}

TEST_F(CacheTest, NinePatchFilesCarryTheirCapInsets) {
    // 10x10: top row opaque at x 3..5, left column opaque at y 2..7.
    std::vector<unsigned char> pixels(10 * 10 * 4, 0);
    // The alpha byte of pixel (x, y) is at (y * 10 + x) * 4 + 3, so the first one set here, (3,
    // 0), is at index 15.
    for (int x = 3; x <= 5; ++x) pixels[(0 * 10 + x) * 4 + 3] = 255;
    for (int y = 2; y <= 7; ++y) pixels[(y * 10 + 0) * 4 + 3] = 255;
    testing::texturesWritePng("cache_button.9.png", 10, 10, 6, pixels);
    // The same pixels under a name without ".9", to show that the name decides whether the markers
    // are read.
    testing::texturesWritePng("cache_button.png", 10, 10, 6, pixels);

    Texture2D* nine = cache->addImage("cache_button.9.png");
    ASSERT_NE(nine, nullptr);
    ASSERT_TRUE(nine->hasNinePatchInfo());
    // The top row gives x = 3 and width 5 - 3 + 1 = 3; the left column gives y = 2 and height 7 -
    // 2 + 1 = 6.
    EXPECT_TRUE(nine->getFrameCapInsets(nullptr).equals(Rect(3, 2, 3, 6)))
        << nine->getFrameCapInsets(nullptr).origin.x << "," << nine->getFrameCapInsets(nullptr).origin.y << " "
        << nine->getFrameCapInsets(nullptr).size.width << "x" << nine->getFrameCapInsets(nullptr).size.height;
    Texture2D* plain = cache->addImage("cache_button.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->hasNinePatchInfo());
}

// --- asynchronous, with the real loader thread ---

TEST_F(CacheTest, AsyncForACachedFileAnswersBeforeReturning) {
    Texture2D* texture = cache->addImage(png("cache_async_cached.png"));
    ASSERT_NE(texture, nullptr);
    Texture2D* answered = nullptr;
    bool called = false;
    cache->addImageAsync("cache_async_cached.png", [&](Texture2D* t) {
        called = true;
        answered = t;
    });
    // No frame has run since the request, so the callback can only have been called from inside
    // addImageAsync.
    EXPECT_TRUE(called);
    EXPECT_EQ(answered, texture);
    EXPECT_FALSE(cache->hasLoaderThread());
    EXPECT_EQ(cache->getPendingCount(), 0);
}

TEST_F(CacheTest, AsyncForAMissingFileAnswersNullAtOnceWithoutAThread) {
    bool called = false;
    // A non-null marker, so that a null answer can be told from no answer at all. It is only
    // compared and must not be dereferenced.
    Texture2D* answered = reinterpret_cast<Texture2D*>(1);
    cache->addImageAsync("cache_async_missing.png", [&](Texture2D* t) {
        called = true;
        answered = t;
    });
    EXPECT_TRUE(called);
    EXPECT_EQ(answered, nullptr);
    EXPECT_FALSE(cache->hasLoaderThread());
    EXPECT_FALSE(handBackScheduled());
}

TEST_F(CacheTest, AsyncRequestsComeBackInSubmissionOrderAndThenUnschedule) {
    const std::vector<std::string> names = {"cache_async_1.png", "cache_async_2.png", "cache_async_3.png"};
    // The sizes are 2, 4 and 8, so the width of each answer tells which file it came from.
    for (size_t i = 0; i < names.size(); ++i) png(names[i], 2 << i);
    std::vector<std::string> order;
    std::vector<Texture2D*> textures;
    for (const std::string& name : names)
        cache->addImageAsync(name, [&order, &textures, name](Texture2D* t) {
            order.push_back(name);
            textures.push_back(t);
        });
    EXPECT_TRUE(cache->hasLoaderThread());
    // The count drops at the hand-back, not when decoding ends. It is still 3 here however fast
    // the loader is, because no frame has run.
    EXPECT_EQ(cache->getPendingCount(), 3);
    EXPECT_TRUE(handBackScheduled());
    EXPECT_TRUE(order.empty()) << "callbacks run on the main thread's frames only";

    // Frames while requests remain keep the hand-back scheduled.
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // Written out instead of calling pumpUntilHandedBack so that the schedule can be checked
    // before every frame.
    for (int i = 0; i < 2000 && cache->getPendingCount() > 0; ++i) {
        EXPECT_TRUE(handBackScheduled());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        scheduler->update(0.016f);
    }
    EXPECT_EQ(order, names);
    ASSERT_EQ(textures.size(), 3u);
    for (size_t i = 0; i < textures.size(); ++i) {
        ASSERT_NE(textures[i], nullptr);
        EXPECT_EQ(textures[i]->getPixelsWide(), 2 << i);
        EXPECT_EQ(cache->getTextureForKey(names[i]), textures[i]);
    }
    EXPECT_FALSE(handBackScheduled());
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(textures[0]->getReferenceCount(), 1u) << "the cache keeps exactly one reference";
}

TEST_F(CacheTest, TwoAsyncRequestsForOneFileShareTheTexture) {
    png("cache_async_twice.png");
    std::vector<Texture2D*> answers;
    cache->addImageAsync("cache_async_twice.png", [&](Texture2D* t) { answers.push_back(t); });
    cache->addImageAsync("cache_async_twice.png", [&](Texture2D* t) { answers.push_back(t); });
    // The second request is counted on its own although it names the same file, since nothing is
    // cached yet. The sharing happens when the two are handed back.
    EXPECT_EQ(cache->getPendingCount(), 2);
    pumpUntilHandedBack();
    ASSERT_EQ(answers.size(), 2u);
    ASSERT_NE(answers[0], nullptr);
    EXPECT_EQ(answers[0], answers[1]);
    EXPECT_EQ(cache->getTextureCount(), 1u);
}

TEST_F(CacheTest, UnboundRequestsStillLoadButCallNobody) {
    png("cache_async_unbound.png");
    png("cache_async_bound.png");
    int unboundCalls = 0;
    int boundCalls = 0;
    cache->addImageAsync("cache_async_unbound.png", [&](Texture2D*) { ++unboundCalls; });
    cache->addImageAsync("cache_async_bound.png", [&](Texture2D*) { ++boundCalls; });
    // No frame has run yet, so neither callback can have fired before one of them is unbound.
    cache->unbindImageAsync("cache_async_unbound.png");
    pumpUntilHandedBack();
    EXPECT_EQ(unboundCalls, 0);
    EXPECT_EQ(boundCalls, 1);
    EXPECT_NE(cache->getTextureForKey("cache_async_unbound.png"), nullptr);
    EXPECT_FALSE(handBackScheduled());

    png("cache_async_all.png");
    cache->addImageAsync("cache_async_all.png", [&](Texture2D*) { ++boundCalls; });
    cache->unbindAllImageAsync();
    pumpUntilHandedBack();
    // The counter still stands at 1 from the first half, so a 2 would mean that the second
    // callback had survived the unbinding.
    EXPECT_EQ(boundCalls, 1);
    EXPECT_NE(cache->getTextureForKey("cache_async_all.png"), nullptr);
}

// Encoded bytes decode on the loader and are cached under the key as
// given; bad bytes answer null and cache nothing; a cached key answers at
// once; unbinding leaves these requests' callbacks alone.
TEST_F(CacheTest, AsyncDataIsCachedUnderItsKeyAndKeepsItsCallback) {
    const std::string path = png("cache_async_data.png", 4);
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    std::vector<Texture2D*> answers;
    // Only a key: the bytes are passed in directly, and the query part stays in it unchanged.
    const std::string key = "http://127.0.0.1/any.png?x=1";
    cache->addImageDataAsync(bytes, key, [&](Texture2D* t) { answers.push_back(t); });
    cache->addImageDataAsync(std::vector<unsigned char>{'n', 'o', 'p', 'e'}, "garbage",
                             [&](Texture2D* t) { answers.push_back(t); });
    cache->unbindAllImageAsync();
    cache->unbindImageAsync(key);
    EXPECT_TRUE(answers.empty()) << "nothing answers before the loader has decoded";
    pumpUntilHandedBack();
    ASSERT_EQ(answers.size(), 2u);
    ASSERT_NE(answers[0], nullptr);
    EXPECT_EQ(answers[0]->getPixelsWide(), 4);
    EXPECT_EQ(answers[1], nullptr);
    EXPECT_EQ(cache->getTextureForKey(key), answers[0]);
    EXPECT_EQ(cache->getTextureForKey("garbage"), nullptr);
    EXPECT_EQ(cache->getTextureCount(), 1u);

    Texture2D* again = nullptr;
    cache->addImageDataAsync(bytes, key, [&](Texture2D* t) { again = t; });
    EXPECT_EQ(again, answers[0]) << "a cached key answers before the call returns";
    EXPECT_EQ(cache->getPendingCount(), 0);
}

TEST_F(CacheTest, AnUndecodableAsyncFileAnswersNull) {
    const std::string garbage = std::string(MOSAIC_TEST_TMP_DIR) + "/cache_async_garbage.png";
    std::ofstream(garbage, std::ios::binary) << "not an image";
    bool called = false;
    Texture2D* answered = reinterpret_cast<Texture2D*>(1);
    cache->addImageAsync(garbage, [&](Texture2D* t) {
        called = true;
        answered = t;
    });
    // Unlike a missing file, this one exists, so the request goes to the loader and its null
    // answer arrives with a frame.
    pumpUntilHandedBack();
    EXPECT_TRUE(called);
    EXPECT_EQ(answered, nullptr);
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(CacheTest, WaitForQuitStopsAnIdleLoader) {
    png("cache_async_quit.png");
    // A null callback is allowed. The file is still loaded and the request still counted until it
    // is handed back.
    cache->addImageAsync("cache_async_quit.png", nullptr);
    pumpUntilHandedBack();
    // The loader outlives its last request and idles, which is the state waitForQuit has to end.
    ASSERT_TRUE(cache->hasLoaderThread());
    cache->waitForQuit();
    EXPECT_TRUE(cache->hasQuit());

    // A later request starts a loader again instead of waiting for ever.
    png("cache_async_after_quit.png");
    Texture2D* answered = nullptr;
    cache->addImageAsync("cache_async_after_quit.png", [&](Texture2D* t) { answered = t; });
    pumpUntilHandedBack();
    EXPECT_NE(answered, nullptr);
}

TEST_F(CacheTest, ReleasingWithRequestsInFlightLosesNothingAndLeavesNoSchedule) {
    // A cache released while requests are pending stops its loader, frees
    // the requests and takes its hand-back off the scheduler.
    for (int i = 0; i < 4; ++i) png("cache_async_inflight_" + std::to_string(i) + ".png");
    int calls = 0;
    for (int i = 0; i < 4; ++i)
        cache->addImageAsync("cache_async_inflight_" + std::to_string(i) + ".png", [&](Texture2D*) { ++calls; });
    // Kept only as a value to look up in the scheduler. The cache may be gone after release(), so
    // nothing may be called through it.
    TextureCache* released = cache;
    cache = nullptr;
    released->release();
    EXPECT_FALSE(Director::getInstance()->getScheduler()->isScheduled(
        scheduleSelector(&TextureCache::addImageAsyncCallBack), released));
    // One more frame, which would run a hand-back left behind on the released cache.
    Director::getInstance()->getScheduler()->update(0.016f);
    EXPECT_EQ(calls, 0);
}

// A data request's owner (a download) lives until its one answer: a cache
// released with the request still queued answers it null, once, before it
// goes; file requests beside it still call nobody.
TEST_F(CacheTest, ReleasingAnswersQueuedDataRequestsWithNull) {
    const std::string path = png("cache_async_data_released.png", 4);
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    std::vector<Texture2D*> answers;
    int fileCalls = 0;
    for (int i = 0; i < 3; ++i)
        cache->addImageDataAsync(bytes, "http://127.0.0.1/released-" + std::to_string(i) + ".png",
                                 [&](Texture2D* t) { answers.push_back(t); });
    // A file request beside the data requests, to show that release treats the two kinds
    // differently.
    cache->addImageAsync(path, [&](Texture2D*) { ++fileCalls; });
    EXPECT_TRUE(answers.empty());
    TextureCache* released = cache;
    cache = nullptr;
    released->release();
    // The three nulls must be there as soon as release() returns, because no frame has run in
    // between. This holds even for bytes the loader had already decoded.
    EXPECT_EQ(answers, std::vector<Texture2D*>(3, nullptr));
    Director::getInstance()->getScheduler()->update(0.016f);
    EXPECT_EQ(answers.size(), 3u) << "answered once only";
    EXPECT_EQ(fileCalls, 0);
}

}  // namespace texture_cache_test
}  // namespace mosaic
