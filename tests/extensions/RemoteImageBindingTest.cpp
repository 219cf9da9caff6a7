#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "NetworkTestPeer.h"
#include "ScriptHostFixture.h"
#include "engine/foundation/Director.h"
#include "engine/platform/linux/FrameCapture.h"
#include "engine/renderer/TextureCache.h"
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
    ::testing::Values(
        RemoteImageErrorCase{"jsb.loadRemoteImg('http://127.0.0.1/x.png')",
                             "throws: js_load_remote_image : wrong number of arguments"},
        RemoteImageErrorCase{"jsb.loadRemoteImg('a', null, 3)",
                             "throws: js_load_remote_image : wrong number of arguments"},
        RemoteImageErrorCase{"jsb.loadRemoteImg({}, null)", "throws: js_load_remote_image : Error processing arguments"}));

}  // namespace remote_image_binding_test
