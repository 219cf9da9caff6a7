#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/scene/AutoPolygon.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/scripting/CoreBindingTestSupport.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {
namespace sprite_polygon_binding_test {

class SpritePolygonBinding : public CoreBindingHostTest {
protected:
    void SetUp() override {
        CoreBindingHostTest::SetUp();
        writeSolidPng("poly.png", 8, 8, 0, 0, 255);
    }
};

struct PolygonCase {
    const char* code;
    const char* expected;
};
void PrintTo(const PolygonCase& c, std::ostream* os) { *os << c.code; }

class SpritePolygonCases : public SpritePolygonBinding, public ::testing::WithParamInterface<PolygonCase> {};

TEST_P(SpritePolygonCases, Call) {
    testing::SceneRenderHarness harness(16, 16);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    ASSERT_EQ(eval("var info = jsb.AutoPolygon.generatePolygon('poly.png'); var s = new cc.Sprite(); true"), "true");
    EXPECT_EQ(eval(GetParam().code), GetParam().expected) << GetParam().code;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpritePolygonCases,
    mosaic_params::Values(
        PolygonCase{"s.initWithPolygon(info)", "true"},
        PolygonCase{"s.setPolygonInfo(info)", "undefined"},
        PolygonCase{"s.initWithPolygon()",
                    "throws: js_mosaic_Sprite_initWithPolygon : wrong number of arguments: 0, was expecting 1"},
        PolygonCase{"s.setPolygonInfo(info, 1)",
                    "throws: js_mosaic_Sprite_setPolygonInfo : wrong number of arguments: 2, was expecting 1"},
        PolygonCase{"s.initWithPolygon(null)", "throws: js_mosaic_Sprite_initWithPolygon : Error processing arguments"},
        PolygonCase{"s.setPolygonInfo(3)", "throws: js_mosaic_Sprite_setPolygonInfo : Error processing arguments"},
        PolygonCase{"s.initWithPolygon(new cc.Node())",
                    "throws: js_mosaic_Sprite_initWithPolygon : Error processing arguments"},
        PolygonCase{"s.initWithPolygon({})", "throws: Invalid Native Object"},
        PolygonCase{"cc.Sprite.prototype.setPolygonInfo.call({}, info)",
                    "throws: js_mosaic_Sprite_setPolygonInfo : Invalid Native Object"}));

// The sprite draws the polygon it was given, and keeps its own copy.
TEST_F(SpritePolygonBinding, TheSpriteDrawsItsCopyOfThePolygon) {
    testing::SceneRenderHarness harness(16, 16);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    ASSERT_EQ(eval("var scene = cc.Scene.create(); var s = new cc.Sprite();"
                   "var info = jsb.AutoPolygon.generatePolygon('poly.png');"
                   "var n = info.getTrianglesCount(); s.initWithPolygon(info) && n > 0"),
              "true");
    ASSERT_EQ(eval("s.setPosition(8, 8); scene.addChild(s); info = null; true"), "true");
    fullAndShrinkingGC();
    Sprite* sprite = nativeOf<Sprite>("s");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(std::to_string(sprite->getPolygonInfo().getTrianglesCount()), eval("n"));
    harness.run(nativeOf<Scene>("scene"), 2);
    EXPECT_EQ(harness.pixel(8, 8), (testing::Rgba{0, 0, 255, 255})) << "the polygon's texture at its centre";
    EXPECT_EQ(harness.pixel(1, 1), (testing::Rgba{0, 0, 0, 255})) << "nothing outside the 8x8 polygon";
}

}  // namespace sprite_polygon_binding_test
}  // namespace mosaic
