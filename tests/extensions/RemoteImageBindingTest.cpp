#include <gtest/gtest.h>

#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "NetworkTestPeer.h"
#include "ScriptHostFixture.h"
#include "TransferPeerLog.h"
#include "engine/foundation/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/platform/linux/FrameCapture.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_extension_auto.h"
#include "engine/scripting/js-bindings/manual/extension/JSDownloaderDelegator.h"
#include "engine/scripting/js-bindings/manual/extension/jsb_mosaic_extension_manual.h"
#include "engine/scripting/js-bindings/manual/jsb_mosaic_manual.h"
#include "support/SceneRenderHarness.h"

namespace remote_image_binding_test {

using network_test_support::LoopbackPeer;

void registerRemoteImage(JSContext* cx, JS::HandleObject global) {
    mosaic::js_mosaic_register_all(cx, global);
    mosaic::register_mosaic_js_core(cx, global);
    mosaic::js_mosaic_extension_register_all(cx, global);
    mosaic::js_mosaic_extension_register_manual(cx, global);
}

// jsb.loadRemoteImg against a real HTTP server on 127.0.0.1 that serves a
// PNG and answers 404 with a text page for anything missing; textures need
// a GL view.
class RemoteImageBinding : public network_script_support::NetworkScriptTest {
protected:
    void registerClasses() override { core->addRegisterCallback(registerRemoteImage); }
    void SetUp() override {
        gl = std::make_unique<mosaic::testing::SceneRenderHarness>(16, 16);
        MOSAIC_REQUIRE_SCENE_GL(*gl);
        NetworkScriptTest::SetUp();
        std::vector<uint8_t> rgba(8 * 6 * 4, 200);
        std::string error;
        ASSERT_TRUE(mosaic::writePNGFile(root + "image.png", 8, 6, rgba, &error)) << error;
        peer = std::make_unique<LoopbackPeer>(network_test_support::httpPeerArgs(root));
        ASSERT_TRUE(peer->ok());
        defineRecord();
    }
    void defineRecord() {
        eval("var got = [];"
             "function record(ok, tex) {"
             "  got.push({ok: ok, args: arguments.length, tex: tex, global: this === globalThis,"
             "            width: tex ? tex.getPixelsWide() : -1});"
             "}");
    }
    void TearDown() override {
        if (!gl || !gl->ok()) return;
        // Every loader goes once its one delivery has run.
        EXPECT_TRUE(loadersGone(10));
        NetworkScriptTest::TearDown();
        mosaic::Director::getInstance()->getTextureCache()->removeAllTextures();
        gl.reset();
    }
    std::string url(const std::string& path) { return peer->url(path); }
    static bool loadersGone(double seconds) {
        return network_test_support::pumpUntil(
            [] {
                endFrame();
                return mosaic::__JSDownloaderDelegator::liveCount() == 0;
            },
            seconds);
    }
    // The requests the server saw for the path.
    int requestCount(const std::string& path);

    std::unique_ptr<mosaic::testing::SceneRenderHarness> gl;
    std::unique_ptr<LoopbackPeer> peer;
};

int RemoteImageBinding::requestCount(const std::string& path) {
    // The peer's own record of what it was asked, fetched with curl's
    // command line so the count does not depend on the code under test.
    const std::string command = "curl -s '" + url("/stats") + "'";
    FILE* p = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (p && fgets(buffer, sizeof buffer, p)) out += buffer;
    if (p) pclose(p);
    int count = 0;
    const std::string needle = "\"path\": \"" + path + "\"";
    for (size_t at = out.find(needle); at != std::string::npos; at = out.find(needle, at + 1)) ++count;
    return count;
}

TEST_F(RemoteImageBinding, APngGivesTrueAndATextureCachedUnderTheUrl) {
    const std::string u = url("/files/image.png");
    EXPECT_EQ(eval("jsb.loadRemoteImg('" + u + "', record); got.length"), "0") << "nothing is called at once";
    ASSERT_TRUE(pumpUntilTrue("got.length === 1"));
    EXPECT_EQ(eval("JSON.stringify([got[0].ok, got[0].args, got[0].global, got[0].width])"), "[true,2,true,8]");
    EXPECT_EQ(eval("got[0].tex instanceof cc.Texture2D"), "true");
    EXPECT_NE(mosaic::Director::getInstance()->getTextureCache()->getTextureForKey(u), nullptr);
    EXPECT_EQ(requestCount("/files/image.png"), 1);

    // A cached URL is answered from the cache, with the same texture, and
    // makes no request.
    eval("jsb.loadRemoteImg('" + u + "', record)");
    ASSERT_TRUE(pumpUntilTrue("got.length === 2"));
    EXPECT_EQ(eval("got[1].ok && got[1].tex === got[0].tex"), "true");
    EXPECT_EQ(requestCount("/files/image.png"), 1);
}

TEST_F(RemoteImageBinding, FailuresGiveFalseOnTheMainThread) {
    for (const std::string& path : {std::string("/files/absent.png"), std::string("/hello")}) {
        eval("got = []; jsb.loadRemoteImg('" + url(path) + "', record)");
        ASSERT_TRUE(pumpUntilTrue("got.length === 1")) << path;
        EXPECT_EQ(eval("JSON.stringify([got[0].ok, got[0].args, got[0].global])"), "[false,1,true]") << path;
    }
    eval("got = []; jsb.loadRemoteImg('', record)");
    EXPECT_EQ(eval("got.length"), "0") << "an empty URL is answered later, not inside the call";
    ASSERT_TRUE(pumpUntilTrue("got.length === 1"));
    EXPECT_EQ(eval("got[0].ok"), "false");
}

TEST_F(RemoteImageBinding, TwoCallsForOneNewUrlInAFrameGetTheSameTexture) {
    const std::string u = url("/files/image.png?twice");
    eval("jsb.loadRemoteImg('" + u + "', record); jsb.loadRemoteImg('" + u + "', record)");
    ASSERT_TRUE(pumpUntilTrue("got.length === 2"));
    EXPECT_EQ(eval("got[0].ok && got[1].ok && got[0].tex === got[1].tex"), "true");
}

TEST_F(RemoteImageBinding, EveryLoaderIsDestroyedOnceItsOneDeliveryHasRun) {
    // No callback, a callback that is no function, and one that throws:
    // the image is still loaded and every loader goes.
    const std::string u = url("/files/image.png?nocallback");
    eval("jsb.loadRemoteImg('" + u + "', null);"
         "jsb.loadRemoteImg('" + url("/files/image.png?object") + "', {});"
         "jsb.loadRemoteImg('" + url("/files/absent.png") + "', function () { throw new Error('boom'); });");
    EXPECT_EQ(mosaic::__JSDownloaderDelegator::liveCount(), 3u);
    ASSERT_TRUE(loadersGone(20));
    EXPECT_NE(mosaic::Director::getInstance()->getTextureCache()->getTextureForKey(u), nullptr);
}

TEST_F(RemoteImageBinding, TheHostsEndStopsHeldDownloadsAndTheNextHostGetsTheirPlaces) {
    // Ten to a server that never answers: six take the host's places, four wait.
    eval("for (var i = 0; i < 10; ++i) jsb.loadRemoteImg('" + url("/silent?id=held") +
         "' + i, record)");
    using network_test_support::PeerLog;
    ASSERT_TRUE(network_test_support::pumpUntil(
        [&] { return PeerLog::of(peer->port()).with("id=held").size() == 6; }, 10));
    core->cleanup();
    endFrame();
    EXPECT_EQ(mosaic::__JSDownloaderDelegator::liveCount(), 0u)
        << "every loader goes with its host";
    const double stopped = PeerLog::of(peer->port()).now;
    ASSERT_TRUE(network_test_support::pumpUntil(
        [&] {
            const PeerLog log = PeerLog::of(peer->port());
            return log.read && log.open() == 0;
        },
        5));
    for (const PeerLog::Entry& entry : PeerLog::of(peer->port()).with("id=held"))
        EXPECT_LT(entry.end - stopped, 1.0) << entry.path << " was closed late";

    ASSERT_NO_FATAL_FAILURE(startHost());
    defineRecord();
    eval("jsb.loadRemoteImg('" + url("/files/image.png?after") + "', record)");
    ASSERT_TRUE(pumpUntilTrue("got.length >= 1", 5))
        << "the new host's download waits behind the old ones";
    network_test_support::pumpFor(0.3);
    EXPECT_EQ(eval("JSON.stringify(got.map(function (g) { return g.ok; }))"), "[true]")
        << "only the new host's own answer reaches it";
    EXPECT_EQ(PeerLog::of(peer->port()).with("id=held").size(), 6u)
        << "a waiting download was sent after its host went";
}

TEST_F(RemoteImageBinding, AnAnswerOnItsWayWhenTheHostGoesReachesNoScript) {
    const std::string u = url("/files/image.png?cached");
    eval("jsb.loadRemoteImg('" + u + "', record)");
    ASSERT_TRUE(pumpUntilTrue("got.length === 1"));
    // Cached: its answer is queued for the next frame, and the host goes first.
    eval("jsb.loadRemoteImg('" + u + "', record)");
    ASSERT_NO_FATAL_FAILURE(startHost());
    defineRecord();
    ASSERT_TRUE(loadersGone(5));
    EXPECT_EQ(eval("got.length"), "0");
}

// The task folders (/proc/self/task/<tid>) of this process's threads with
// the name.
std::vector<std::filesystem::path> remoteImageThreads(const std::string& name) {
    std::vector<std::filesystem::path> found;
    std::error_code ignored;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ignored)) {
        std::ifstream comm(task.path() / "comm");
        std::string taskName;
        std::getline(comm, taskName);
        if (taskName == name) found.push_back(task.path());
    }
    return found;
}

// CPU time of the threads of this process with the name, in seconds, from
// the scheduler's own record; 0 when there is none.
double remoteImageThreadCpu(const std::string& name) {
    double seconds = 0.0;
    for (const auto& task : remoteImageThreads(name)) {
        std::ifstream schedstat(task / "schedstat");
        unsigned long long nanoseconds = 0;
        if (schedstat >> nanoseconds) seconds += static_cast<double>(nanoseconds) * 1e-9;
    }
    return seconds;
}

double remoteImageMainCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Holds a thread of this process where it stands (in a signal handler that
// waits on a pipe) until released: the test then knows, without timing, that
// the thread does nothing meanwhile.
class RemoteImageThreadHold {
public:
    // False when no thread has the name or it did not stop.
    bool hold(const std::string& name) {
        const auto threads = remoteImageThreads(name);
        if (threads.size() != 1) return false;
        const auto tid = static_cast<pid_t>(std::stol(threads[0].filename().string()));
        if ( pipe(gate()) != 0 || pipe(entered()) != 0) return false;
        struct sigaction action {};
        action.sa_handler = [](int) {
            char byte = 1;
            if (write(entered()[1], &byte, 1) < 0) return;
            while (read(gate()[0], &byte, 1) < 0 && errno == EINTR) {
            }
        };
        sigemptyset(&action.sa_mask);
        if (sigaction(SIGUSR2, &action, &_previous) != 0) return false;
        _installed = true;
        if (syscall(SYS_tgkill, getpid(), tid, SIGUSR2) != 0) return false;
        char byte = 0;
        _held = read(entered()[0], &byte, 1) == 1;
        return _held;
    }
    void release() {
        if (_held) {
            char byte = 1;
            _held = write(gate()[1], &byte, 1) != 1;
        }
    }
    ~RemoteImageThreadHold() {
        release();
        if (_installed) sigaction(SIGUSR2, &_previous, nullptr);
        for (int* fds : {gate(), entered()})
            for (int i = 0; i < 2; ++i)
                if (fds[i] >= 0) close(std::exchange(fds[i], -1));
    }

private:
    static int* gate() {
        static int fds[2] = {-1, -1};
        return fds;
    }
    static int* entered() {
        static int fds[2] = {-1, -1};
        return fds;
    }
    struct sigaction _previous {};
    bool _installed = false;
    bool _held = false;
};

// A picture of several megapixels. While the texture cache's loader thread
// is held, its download arrives and frames go on being drawn, and no answer
// comes: the main thread does not decode it. Released, the loader thread
// does the decode's work (its CPU time grows by about what the decode
// costs) and the answer follows on the main thread.
TEST_F(RemoteImageBinding, ALargePictureIsDecodedOffTheMainThreadWhileFramesAreDrawn) {
    const int width = 2600;
    const int height = 2000;
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
            p[0] = uint8_t(x * 7 + y * 3);
            p[1] = uint8_t((x ^ y) * 5);
            p[2] = uint8_t(y * 11 + (x >> 3));
            p[3] = 255;
        }
    std::string error;
    ASSERT_TRUE(mosaic::writePNGFile(root + "large.png", width, height, rgba, &error)) << error;
    // What the decode of these bytes costs on this thread.
    const mosaic::Data bytes = mosaic::FileUtils::getInstance()->getDataFromFile(root + "large.png");
    auto* image = new mosaic::Image();
    const double before = remoteImageMainCpu();
    ASSERT_TRUE(image->initWithImageData(bytes.getBytes(), bytes.getSize()));
    const double decode = remoteImageMainCpu() - before;
    image->release();

    mosaic::Director* director = mosaic::Director::getInstance();
    director->runWithScene(mosaic::Scene::create());
    mosaic::TextureCache* cache = director->getTextureCache();
    // The loader thread, started by a small picture and idle again.
    bool small = false;
    cache->addImageAsync(root + "image.png", [&small](mosaic::Texture2D* t) { small = t != nullptr; });
    ASSERT_TRUE(network_test_support::pumpUntil([&] { return small; }, 20));
    RemoteImageThreadHold loader;
    ASSERT_TRUE(loader.hold("mosaic-textures"));
    const double loaderBefore = remoteImageThreadCpu("mosaic-textures");

    eval("got = []; jsb.loadRemoteImg('" + url("/files/large.png") + "', record)");
    // The download done, the bytes wait for the held loader.
    ASSERT_TRUE(network_test_support::pumpUntil(
        [&] {
            director->mainLoop();
            return cache->getPendingCount() > 0;
        },
        30));
    for (int frame = 0; frame < 10; ++frame) director->mainLoop();
    EXPECT_EQ(eval("got.length"), "0") << "answered while the loader was held";

    loader.release();
    ASSERT_TRUE(network_test_support::pumpUntil(
        [&] {
            director->mainLoop();
            return eval("got.length") != "0";
        },
        30))
        << "no answer within 30 s";
    EXPECT_EQ(eval("JSON.stringify([got.length, got[0].ok, got[0].tex.getPixelsWide(), got[0].tex.getPixelsHigh()])"),
              "[1,true," + std::to_string(width) + "," + std::to_string(height) + "]");
    const double loaderTime = remoteImageThreadCpu("mosaic-textures") - loaderBefore;
    EXPECT_GT(loaderTime, decode / 2) << "the loader thread worked " << loaderTime << " s; the decode takes "
                                      << decode << " s";
}

struct RemoteImageErrorCase {
    const char* call;
    const char* expected;
};

class RemoteImageErrors : public RemoteImageBinding, public ::testing::WithParamInterface<RemoteImageErrorCase> {};

TEST_P(RemoteImageErrors, RaiseTheirText) {
    EXPECT_EQ(eval(GetParam().call), GetParam().expected);
    EXPECT_EQ(mosaic::__JSDownloaderDelegator::liveCount(), 0u) << "no loader is made";
}

INSTANTIATE_TEST_SUITE_P(
    Table, RemoteImageErrors,
    mosaic_params::Values(
        RemoteImageErrorCase{"jsb.loadRemoteImg('http://127.0.0.1/x.png')",
                             "throws: js_load_remote_image : wrong number of arguments"},
        RemoteImageErrorCase{"jsb.loadRemoteImg('a', null, 3)",
                             "throws: js_load_remote_image : wrong number of arguments"},
        RemoteImageErrorCase{"jsb.loadRemoteImg({}, null)", "throws: js_load_remote_image : Error processing arguments"}));

}  // namespace remote_image_binding_test
