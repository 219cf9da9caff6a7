/*
 * Exercises the engine's script bindings by evaluating script text and comparing the text that
 * comes back, with nativeOf reaching the native object behind a script variable where its state
 * matters. Variables made by one eval remain script globals for the later ones in the same test.
 * The ownership cases depend on order: counts are read first, fullAndShrinkingGC then collects
 * script objects, and endFrame finally lets go of natives that were only queued. Cases that need a
 * view build a headless scene harness and are skipped without GL.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/EventKeyboard.h"
#include "engine/platform/linux/GLViewImpl.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "tests/scripting/CoreBindingTestSupport.h"
#include "tests/support/SceneRenderHarness.h"
#include "tests/support/FreedNativeText.h"

namespace mosaic {
namespace core_bindings_test {

class CoreBindings : public CoreBindingHostTest {};

// The collection of a hook lets go of its owner's native: autoreleased when
// it is the last reference (deleted at the end of the frame, never inside the
// collection), released once otherwise.
TEST_F(CoreBindings, FinalizeHookReleasesTheOwnerAfterTheCollection) {
    // The hooks are made inside a function, so nothing refers to them once it returns and the
    // collection can take them. The two nodes stay reachable as globals.
    ASSERT_EQ(eval("var owner = new cc.Node(); owner.retain(); owner.setTag(7);"
                   "var kept = new cc.Node(); kept.retain(); kept.retain();"
                   "(function () { new jsb.FinalizeHook(owner); new jsb.FinalizeHook(kept); })();"),
              "undefined");
    // Ending the frame drops the references held by the pool, leaving just the explicit retains:
    // one for owner, two for kept.
    endFrame();
    Node* keptNative = nativeOf<Node>("kept");
    ASSERT_NE(keptNative, nullptr);
    ASSERT_EQ(keptNative->getReferenceCount(), 2u);
    ASSERT_EQ(nativeOf<Node>("owner")->getReferenceCount(), 1u);

    fullAndShrinkingGC();
    // Still alive right after the collection: only queued in the pool.
    EXPECT_EQ(eval("owner.getTag()"), "7");
    // With another reference left, the release happens at once and the count goes from 2 to 1.
    EXPECT_EQ(keptNative->getReferenceCount(), 1u);

    endFrame();
    // The script object outlives its native, and a call through it throws instead of touching
    // freed memory.
    EXPECT_EQ(eval("owner.getTag()"), "throws: " + testing::freedNativeText("js_mosaic_Node_getTag", "cc.Node"));
    // -1 is the tag of a node that was never given one; the point is that the call still works.
    EXPECT_EQ(eval("kept.getTag()"), "-1");
    EXPECT_EQ(nativeOf<Node>("kept"), keptNative);
    // Gives back the last retain, which the test itself took.
    EXPECT_EQ(eval("kept.release()"), "undefined");
}

// generatePolygon's result belongs to its script object: not rooted, and
// gone with it.
TEST_F(CoreBindings, GeneratedPolygonIsOwnedByItsScriptObject) {
    // A fully transparent 32 x 32 image with an opaque white square from 8 to 23 on both axes, so
    // there is an outline to trace. Pixel (8, 8) starts at byte (8 * 32 + 8) * 4 = 1056.
    std::vector<uint8_t> rgba(32 * 32 * 4, 0);
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x)
            for (int c = 0; c < 4; ++c) rgba[size_t(y * 32 + x) * 4 + size_t(c)] = 255;
    ASSERT_TRUE(writePNGFile(root + "shape.png", 32, 32, rgba));
    FileUtils::getInstance()->purgeCachedEntries();

    const size_t rootedBefore = jsb_rooted_proxy_count();
    const size_t before = jsb_proxy_count();
    ASSERT_EQ(eval("var poly = jsb.AutoPolygon.generatePolygon('shape.png'); poly.getVertCount() > 0"), "true");
    EXPECT_EQ(eval("poly instanceof jsb.PolygonInfo"), "true");
    EXPECT_EQ(eval("poly.filename.indexOf('shape.png') >= 0"), "true");
    EXPECT_EQ(eval("poly.getTrianglesCount() > 0 && poly.getArea() > 0"), "true");
    // An unchanged rooted count means only the script variable keeps the result alive; the total
    // rises by one for its proxy.
    EXPECT_EQ(jsb_rooted_proxy_count(), rootedBefore);
    EXPECT_EQ(jsb_proxy_count(), before + 1);

    // Made repeatedly and dropped: nothing accumulates.
    ASSERT_EQ(eval("poly = null; for (var i = 0; i < 20; ++i) jsb.AutoPolygon.generatePolygon('shape.png'); undefined"),
              "undefined");
    // The first polygon and the 20 dropped ones must all go, bringing the count back to before and
    // not just to before + 1.
    fullAndShrinkingGC();
    EXPECT_EQ(jsb_proxy_count(), before);
    EXPECT_EQ(jsb_rooted_proxy_count(), rootedBefore);
}

TEST_F(CoreBindings, KeyboardEventTakesItsCodeFromTheScriptsAndPressedFromTheSecondArgument) {
    runBoot();
    // up leaves out the second argument, which counts as not pressed.
    ASSERT_EQ(eval("var down = new cc.EventKeyboard('a', true); var up = new cc.EventKeyboard('a');"), "undefined");
    auto* down = nativeOf<EventKeyboard>("down");
    auto* up = nativeOf<EventKeyboard>("up");
    ASSERT_NE(down, nullptr);
    ASSERT_NE(up, nullptr);
    EXPECT_TRUE(down->isPressed());
    EXPECT_FALSE(up->isPressed());
    EXPECT_EQ(down->getKeyCode(), EventKeyboard::KeyCode::KEY_A);
    // Gives the event type only when the instanceof test holds; otherwise the text would be false.
    EXPECT_EQ(eval("down instanceof cc.Event && down.getType()"), "1");
}

// The shared refusing constructor raises a TypeError the script can catch,
// naming the class.
TEST_F(CoreBindings, RefusedConstructorsThrowACatchableTypeError) {
    // Each try block yields 'made' if construction succeeds, so a constructor that stops refusing
    // shows up as a mismatch.
    for (const char* cls : {"ComponentContainer", "Director", "GLView", "SpriteFrameCache", "ComponentJS"}) {
        const std::string name = std::string("cc.") + cls;
        EXPECT_EQ(eval("try { new " + name + "('x.js'); 'made' } catch (e) { (e instanceof TypeError) + ' ' + "
                       "e.message }"),
                  "true " + name + " cannot be constructed with new");
    }
}

// new X(args) tries the class's initialisers in turn: one that refuses the
// arguments before another takes them leaves no error in the log.
TEST_F(CoreBindings, AnInitialiserTriedBeforeTheOneThatTakesTheArgumentsLogsNothing) {
    ::testing::internal::CaptureStdout();
    // The first 3 counts the frames and the second is the loop argument, which shows that the
    // array form of the initialiser ran.
    const std::string made = eval(
        "var f = new cc.SpriteFrame(); var a = new cc.Animation([f, f, f], 0.2, 3);"
        "a.getFrames().length + ' ' + a.getLoops()");
    // The capture ends before the checks, so their failure messages still reach the real output.
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(made, "3 3");
    EXPECT_EQ(out.find("jsb: ERROR"), std::string::npos) << out;
    ::testing::internal::CaptureStdout();
    // When no initialiser takes the arguments, the script does get an error. Anything logged on
    // this path is captured and discarded, since only the error's type is checked.
    const std::string refused = eval("try { new cc.Animation(1, 2, 3); 'made' } catch (e) { e.name }");
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(refused, "TypeError");
}

// A callback setter given null clears the stored callback.
TEST_F(CoreBindings, NodeCallbacksRunAndNullClearsThem) {
    // The calls go to the parent p and reach n as its child. In the second round only the exit
    // callback has been cleared, so enter is recorded again and exit is not.
    ASSERT_EQ(eval("var seen = []; var n = new cc.Node(); var p = new cc.Node(); p.addChild(n);"
                   "n.setOnEnterCallback(function () { seen.push('enter'); });"
                   "n.setOnExitCallback(function () { seen.push('exit'); });"
                   "p.onEnter(); p.onExit(); n.setOnExitCallback(null); p.onEnter(); p.onExit();"
                   "seen.join(' ')"),
              "enter exit enter");
    EXPECT_EQ(eval("n.getOnExitCallback()"), "null");
}

// The GL view and director through cc.director with a real headless view.
TEST_F(CoreBindings, DirectorAndViewReachTheEngineObjects) {
    testing::SceneRenderHarness harness(64, 48);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    ASSERT_EQ(eval("var view = cc.director.getOpenGLView(); view instanceof cc.GLView"), "true");
    // The same native view must give the same script object each time, or identity tests in
    // scripts would fail.
    EXPECT_EQ(eval("view === cc.director.getOpenGLView()"), "true");
    EXPECT_EQ(eval("view.getViewName()"), "scene-test");
    EXPECT_EQ(eval("view.getFrameSize().width + 'x' + view.getFrameSize().height"), "64x48");
    EXPECT_EQ(eval("typeof view.setContentScaleFactor(1)"), "boolean");
    // The design size is deliberately unlike the 64 x 48 frame, so the window size of 960 read
    // below can only come from it.
    EXPECT_EQ(eval("view.setDesignResolutionSize(960, 640, 2); view.getResolutionPolicy()"), "2");
    EXPECT_EQ(eval("view.getDesignResolutionSize().width"), "960");
    EXPECT_EQ(eval("cc.director.getWinSize().width"), "960");
    EXPECT_EQ(eval("view.isOpenGLReady()"), "true");
    EXPECT_EQ(eval("cc.director.getRunningScene()"), "null");

    ASSERT_EQ(eval("var scene = cc.Scene.create(); cc.director.runWithScene(scene);"), "undefined");
    // The scene is looked up after frames have run, and two steps also give the frame counter
    // something to show.
    harness.step(2);
    EXPECT_EQ(eval("cc.director.getRunningScene() === scene"), "true");
    EXPECT_EQ(eval("cc.director.getTotalFrames() >= 2"), "true");
    EXPECT_EQ(eval("cc.director.getInstance"), "undefined") << "getInstance is static only";
}

}  // namespace core_bindings_test
}  // namespace mosaic
