/*
 * Runs the script classes that draw from a texture, and the actions around grids and callbacks,
 * against the real engine. The table rows share one white texture, published to scripts as `tex`,
 * and compare the text of a snippet's completion value. The grid test drives a scene frame by
 * frame on a clock it controls and checks native state and pixels between frames. The last test
 * steps an action manager by hand, without a scene. Tests that need GL create their render harness
 * before anything that touches a texture.
 */
#include <gtest/gtest.h>

#include <sys/time.h>

#include <string>
#include <vector>

#include "engine/actions/GridBase.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/NodeGrid.h"
#include "engine/scene/Scene.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_auto.h"
#include "engine/scripting/js-bindings/manual/jsb_mosaic_manual.h"
#include "tests/scripting/BindingTestSupport.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {
namespace node_texture_binding_test {

void nodeTextureRegister(JSContext* cx, JS::HandleObject global) {
    js_mosaic_register_all(cx, global);
    register_mosaic_js_core(cx, global);
}

// The script classes that draw from a texture, with a real GL context and
// a 160 x 16 texture (ten 16 x 16 cells) handed to scripts as `tex`.
class NodeTextureBinding : public BindingHostTest {
protected:
    void registerMore() override { core->addRegisterCallback(nodeTextureRegister); }

    // Uploads a texture, so a GL context must be current when this is called. The buffer holds 160
    // * 16 * 4 = 10240 bytes, four for each pixel, all 255, which gives opaque white. The
    // reference from new belongs to the fixture and is dropped in TearDown, also when this returns
    // false after a failed init.
    bool makeTexture() {
        std::vector<unsigned char> pixels(160 * 16 * 4, 255);
        texture = new (std::nothrow) Texture2D();
        if (!texture || !texture->initWithData(pixels.data(), ssize_t(pixels.size()), Texture2D::PixelFormat::RGBA8888,
                                               160, 16, Size(160, 16)))
            return false;
        JS::RootedObject global(cx, core->getGlobalObject());
        JSAutoRealm realm(cx, global);
        JS::RootedValue v(cx, native_to_jsval<Texture2D>(cx, texture));
        return v.isObject() && JS_SetProperty(cx, global, "tex", v);
    }
    // The texture goes before the base class ends the host; it is still null in tests that never
    // called makeTexture.
    void TearDown() override {
        safeRelease(texture);
        BindingHostTest::TearDown();
    }

    Texture2D* texture = nullptr;
};

struct NodeTextureCase {
    const char* name;
    const char* script;  // its completion value as text
    const char* expected;
};

// googletest prints a failing row through this operator, so the report shows the name and not raw
// bytes.
std::ostream& operator<<(std::ostream& out, const NodeTextureCase& c) { return out << c.name; }

class NodeTextureCases : public NodeTextureBinding, public ::testing::WithParamInterface<NodeTextureCase> {};

TEST_P(NodeTextureCases, GivesTheExpectedResult) {
    // The harness has to come before makeTexture, which needs its GL context.
    testing::SceneRenderHarness harness(64, 64);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    ASSERT_TRUE(makeTexture());
    EXPECT_EQ(eval(GetParam().script), GetParam().expected);
}

// Ten cells of 16 x 16 fill the 160 x 16 texture, which matches the count of 10 passed to the
// atlas nodes. A refused size or a null texture shows as a false return value, not as an
// exception. The names become test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, NodeTextureCases,
    mosaic_params::Values(
        NodeTextureCase{"AtlasNodeZeroItemWidthIsRefused", "new cc.AtlasNode().initWithTexture(tex, 0, 16, 10)", "false"},
        NodeTextureCase{"AtlasNodeZeroItemHeightIsRefused", "new cc.AtlasNode().initWithTexture(tex, 16, 0, 10)",
                        "false"},
        NodeTextureCase{"AtlasNodeNegativeItemSizeIsRefused", "new cc.AtlasNode().initWithTexture(tex, -16, 16, 10)",
                        "false"},
        NodeTextureCase{"AtlasNodeNullTextureIsRefused", "new cc.AtlasNode().initWithTexture(null, 16, 16, 10)",
                        "false"},
        NodeTextureCase{"AtlasNodeFromTexture",
                        "var a = new cc.AtlasNode(); [a.initWithTexture(tex, 16, 16, 10), a.getQuadsToDraw(), "
                        "a.getTexture() === tex].join()",
                        "true,10,true"},
        NodeTextureCase{"AtlasNodeQuadsToDraw",
                        "var a = new cc.AtlasNode(); a.initWithTexture(tex, 16, 16, 10); a.setQuadsToDraw(4); "
                        "a.getQuadsToDraw()",
                        "4"},
        NodeTextureCase{"LabelAtlasTextureForm",
                        "var l = new cc.LabelAtlas(); [l.initWithString('09', tex, 16, 16, 48), l.getString()].join()",
                        "true,09"},
        NodeTextureCase{"LabelAtlasZeroItemSizeIsRefused", "new cc.LabelAtlas().initWithString('09', tex, 0, 16, 48)",
                        "false"},
        NodeTextureCase{"LabelAtlasSetStringAfterInit",
                        "var l = new cc.LabelAtlas(); l.initWithString('0', tex, 16, 16, 48); l.setString('0123'); "
                        "l.getString()",
                        "0123"},
        NodeTextureCase{"LabelCharMapTextureForm", "new cc.Label().setCharMap(tex, 16, 16, 48)", "true"},
        NodeTextureCase{"LabelCreateWithCharMapTextureForm",
                        "cc.Label.createWithCharMap(tex, 16, 16, 48) instanceof cc.Label", "true"},
        NodeTextureCase{"MotionStreakTextureForm",
                        "cc.MotionStreak.create(0.5, 1, 10, {r: 255, g: 255, b: 255}, tex).getTexture() === tex",
                        "true"},
        NodeTextureCase{"MenuItemAtlasFontWithAMissingImageIsRefused",
                        "var i = new cc.MenuItemAtlasFont(); i.initWithString('0', '', 16, 16, 304, null)", "false"}),
    [](const ::testing::TestParamInfo<NodeTextureCase>& info) { return std::string(info.param.name); });

// A grid effect in a running scene: its node grid gets a grid while the
// effect runs, and StopGrid turns it off at the end of the sequence.
TEST_F(NodeTextureBinding, GridEffectRunsOnANodeGridAndStopGridEndsIt) {
    testing::SceneRenderHarness harness(64, 64);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    // The snippet ends in `undefined` so that eval has a fixed text to compare, whatever runAction
    // returns.
    ASSERT_EQ(eval("var scene = cc.Scene.create();"
                   "var grid = cc.NodeGrid.create();"
                   "grid.addChild(cc.LayerColor.create({r: 255, g: 0, b: 0, a: 255}, 64, 64));"
                   "scene.addChild(grid);"
                   "var effect = cc.Waves3D.create(0.2, {width: 4, height: 4}, 1, 5);"
                   "grid.runAction(cc.Sequence.create(effect, cc.StopGrid.create())); undefined"),
              "undefined");
    Scene* scene = nativeOf<Scene>("scene");
    NodeGrid* grid = nativeOf<NodeGrid>("grid");
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(grid, nullptr);
    // Frames 50 ms apart, whatever the machine's speed.
    struct timeval fake {1000, 0};
    // The lambda holds a reference to the local `fake`, so the director must be given another
    // clock before this function returns.
    harness.director()->setClock([&fake](struct timeval* now) {
        // Each reading moves the time on by 50000 microseconds and carries into the seconds: from
        // 950000 it reaches 1000000, which becomes one more second and 0 microseconds.
        fake.tv_usec += 50000;
        if (fake.tv_usec >= 1000000) {
            fake.tv_sec += 1;
            fake.tv_usec -= 1000000;
        }
        *now = fake;
        return true;
    });
    // Two frames of 50 ms make 0.1 s, half of the effect's 0.2 s, so the grid must still be in
    // use.
    harness.run(scene, 2);
    ASSERT_NE(grid->getGrid(), nullptr) << "the running effect gave the node grid a grid";
    EXPECT_TRUE(grid->getGrid()->isActive());
    EXPECT_EQ(eval("JSON.stringify(effect.getGridRect())"), R"({"x":0,"y":0,"width":64,"height":64})");
    // Drawn through the grid, the layer is still red in the middle.
    EXPECT_EQ(harness.pixel(32, 32), (testing::Rgba{255, 0, 0, 255}));
    // The bound of 30 frames, or 1.5 s on this clock, makes an effect that never ends fail the
    // checks below instead of hanging the test.
    for (int i = 0; i < 30 && grid->getGrid()->isActive(); ++i) harness.step(1);
    EXPECT_EQ(eval("grid.getNumberOfRunningActions()"), "0") << "the sequence finished";
    // StopGrid leaves the grid object on the node and only switches it off, which is why getGrid()
    // can still be dereferenced here.
    EXPECT_FALSE(grid->getGrid()->isActive()) << "StopGrid deactivated the grid";
    // Puts the system time in place of the clock that refers to `fake`. gettimeofday returns 0 on
    // success, which the comparison turns into true.
    harness.director()->setClock([](struct timeval* now) { return gettimeofday(now, nullptr) == 0; });
}

// A call-function callback that throws is reported and the actions after
// it still run.
TEST_F(NodeTextureBinding, ThrowingCallFuncDoesNotStopTheSequence) {
    // The second callback counts instead of setting a flag, so the result 1 shows that it ran
    // exactly once over the two updates.
    EXPECT_EQ(eval("var after = 0;"
                   "var node = new cc.Node();"
                   "var m = new cc.ActionManager();"
                   "m.addAction(cc.Sequence.create(cc.CallFunc.create(function () { throw new Error('boom'); }),"
                   "                               cc.CallFunc.create(function () { after++; })), node, false);"
                   "m.update(0); m.update(0.1); after"),
              "1");
    // The error must have been taken off the context, or it would surface in the next, unrelated
    // script call.
    EXPECT_FALSE(JS_IsExceptionPending(cx));
    EXPECT_EQ(eval("typeof node.getPositionX()"), "number") << "the host goes on after the reported error";
}

}  // namespace node_texture_binding_test
}  // namespace mosaic
