#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentContainer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "engine/scripting/js-bindings/manual/js_type_class.h"
#include "tests/scripting/CoreBindingTestSupport.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {
namespace sprite_texture_binding_test {

// One 8x8 frame "a.png" at the left of a 16x8 sheet (red left, green right).
const char* const kSheetPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>a.png</key><dict>
    <key>frame</key><string>{{0,0},{8,8}}</string>
    <key>offset</key><string>{0,0}</string>
    <key>rotated</key><false/>
    <key>sourceColorRect</key><string>{{0,0},{8,8}}</string>
    <key>sourceSize</key><string>{8,8}</string>
  </dict>
</dict>
<key>metadata</key><dict>
  <key>format</key><integer>2</integer>
  <key>textureFileName</key><string>sheet.png</string>
</dict>
</dict></plist>
)";

class SpriteTextureBinding : public CoreBindingHostTest {
protected:
    void writeSheet() {
        std::vector<uint8_t> rgba(16 * 8 * 4, 0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                uint8_t* p = &rgba[size_t(y * 16 + x) * 4];
                p[x < 8 ? 0 : 1] = 255;
                p[3] = 255;
            }
        ASSERT_TRUE(writePNGFile(root + "sheet.png", 16, 8, rgba));
        std::ofstream(root + "sheet.plist") << kSheetPlist;
        FileUtils::getInstance()->purgeCachedEntries();
    }
};

// The container has no script constructor; a native one is bound here to
// check its forms.
TEST_F(SpriteTextureBinding, ComponentContainerRemovesByNameOrObject) {
    Node* owner = Node::create();
    ASSERT_NE(owner, nullptr);
    owner->retain();
    {
        ComponentContainer container(owner);
        JS::RootedObject global(cx, core->getGlobalObject());
        JS::RootedValue v(cx, JS::ObjectOrNullValue(js_get_or_create_jsobject<ComponentContainer>(cx, &container)));
        ASSERT_TRUE(v.isObject());
        ASSERT_TRUE(JS_SetProperty(cx, global, "box", v));
        EXPECT_EQ(eval("box.__is_ref"), "false");
        EXPECT_EQ(eval("box.isEmpty()"), "true");
        EXPECT_EQ(eval("var c1 = cc.Component.create(); c1.setName('one'); box.add(c1)"), "true");
        EXPECT_EQ(eval("var c2 = cc.Component.create(); c2.setName('7'); box.add(c2)"), "true");
        EXPECT_EQ(eval("box.getComponent('one') === c1"), "true");
        EXPECT_EQ(eval("box.remove(true)"), "throws: js_mosaic_ComponentContainer_remove : wrong number of arguments");
        EXPECT_EQ(eval("box.remove({})"), "throws: Invalid Native Object");
        EXPECT_EQ(eval("box.remove(7)"), "true") << "a number is a name";
        EXPECT_EQ(eval("box.remove(c1)"), "true");
        EXPECT_EQ(eval("box.isEmpty()"), "true");
        EXPECT_EQ(eval("box.getComponent()"),
                  "throws: js_mosaic_ComponentContainer_get : wrong number of arguments: 0, was expecting 1");
        // The container goes with this scope: its script object lets go.
        jsb_remove_proxy(jsb_get_native_proxy(&container));
    }
    EXPECT_EQ(eval("box.isEmpty()"), "throws: js_mosaic_ComponentContainer_isEmpty : Invalid Native Object");
    owner->release();
}

// A sheet loaded by script feeds sprites by frame name.
TEST_F(SpriteTextureBinding, SpriteSheetFramesReachSprites) {
    testing::SceneRenderHarness harness(32, 32);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    writeSheet();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    ASSERT_EQ(eval("var cache = cc.SpriteFrameCache.getInstance(); cache.addSpriteFrames('sheet.plist');"
                   "cache.isSpriteFramesWithFileLoaded('sheet.plist')"),
              "true");
    EXPECT_EQ(eval("var f = cache.getSpriteFrame('a.png'); f instanceof cc.SpriteFrame"), "true");
    EXPECT_EQ(eval("f.getRect().width + 'x' + f.getRect().height"), "8x8");
    EXPECT_EQ(eval("f.getTexture() instanceof cc.Texture2D && f.getTexture().getPixelsWide()"), "16");
    EXPECT_EQ(eval("cache.getSpriteFrame('a.png') === f"), "true");

    ASSERT_EQ(eval("var scene = cc.Scene.create(); var s = new cc.Sprite(); s.setSpriteFrame('a.png');"
                   "s.setPosition(16, 16); scene.addChild(s); s.getTextureRect().width"),
              "8");
    EXPECT_EQ(eval("s.isFrameDisplayed(f)"), "true");
    EXPECT_EQ(eval("s.getTextureAtlas()"), "null");
    harness.run(nativeOf<Scene>("scene"), 2);
    EXPECT_EQ(harness.pixel(16, 16), (testing::Rgba{255, 0, 0, 255})) << "the red half of the sheet";
    EXPECT_EQ(harness.pixel(4, 4), (testing::Rgba{0, 0, 0, 255}));

    // The texture form: null loads the sheet with no texture; true is neither form.
    EXPECT_EQ(eval("cache.removeSpriteFrames(); cache.getSpriteFrame('a.png')"), "null");
    EXPECT_EQ(eval("cache.addSpriteFrames('sheet.plist', true)"),
              "throws: js_mosaic_SpriteFrameCache_addSpriteFramesWithFile : wrong number of arguments");
    EXPECT_EQ(eval("cache.addSpriteFrames('sheet.plist', 'sheet.png'); cache.getSpriteFrame('a.png') !== null"), "true");

    // A texture from the cache frame builds a sprite and a frame too.
    EXPECT_EQ(eval("var t = f.getTexture(); var s2 = new cc.Sprite(); s2.initWithTexture(t, {x: 8, y: 0, width: 8, height: 8})"),
              "true");
    EXPECT_EQ(eval("s2.getTexture() === t"), "true");
    EXPECT_EQ(eval("var g = cc.SpriteFrame.createWithTexture(t, {x: 8, y: 0, width: 8, height: 8}); g.getRect().x"), "8");
    EXPECT_EQ(eval("new cc.Texture2D().initWithImage(new cc.Image())"), "false");
    SpriteFrameCache::getInstance()->removeSpriteFrames();
}

}  // namespace sprite_texture_binding_test
}  // namespace mosaic
