#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/platform/linux/GLViewImpl.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_auto.h"
#include "engine/scripting/js-bindings/manual/jsb_mosaic_manual.h"
#include "tests/scripting/BindingTestSupport.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {
namespace menu_scene_binding_test {

// A menu built entirely by script: a colour layer, a title label, a frame
// drawn by a draw node, and three items (label, sprite, toggle) whose
// callbacks record what they were called with.
const char* const kMenuSceneScript = R"JS(
var hits = [];
var scene = cc.Scene.create();
var layer = cc.LayerColor.create({r: 0, g: 0, b: 255, a: 255}, 200, 200);
scene.addChild(layer);

var frame = cc.DrawNode.create();
frame.drawSolidRect({x: 0, y: 0}, {x: 200, y: 8}, {r: 255, g: 255, b: 0, a: 255});
layer.addChild(frame);

var title = cc.Label.createWithSystemFont("Menu", "DejaVu Sans", 20);
title.setPositionX(100);
title.setPositionY(180);
layer.addChild(title);

var labelItem = new cc.MenuItemLabel();
labelItem.initWithLabel(cc.Label.createWithSystemFont("Go", "DejaVu Sans", 24), function (sender) {
    hits.push({item: "label", sender: sender === labelItem, self: this === labelItem});
});
labelItem.setPositionX(40);
labelItem.setPositionY(60);

var spriteItem = new cc.MenuItemSprite();
spriteItem.initWithNormalSprite(cc.LayerColor.create({r: 255, g: 0, b: 0, a: 255}, 40, 40),
                                cc.LayerColor.create({r: 0, g: 255, b: 0, a: 255}, 40, 40), null,
                                function (sender) {
    hits.push({item: "sprite", sender: sender === spriteItem, self: this === spriteItem});
});
spriteItem.setPositionX(100);
spriteItem.setPositionY(60);

var on = new cc.MenuItemLabel();
on.initWithLabel(cc.Label.createWithSystemFont("On", "DejaVu Sans", 24), null);
var off = new cc.MenuItemLabel();
off.initWithLabel(cc.Label.createWithSystemFont("Off", "DejaVu Sans", 24), null);
var toggle = cc.MenuItemToggle._create(on, off);
toggle.setCallback(function (sender) {
    hits.push({item: "toggle", sender: sender === toggle, self: this === toggle, index: sender.getSelectedIndex()});
});
toggle.setPositionX(160);
toggle.setPositionY(60);

var menu = cc.Menu._create(labelItem, spriteItem, toggle);
menu.setPositionX(0);
menu.setPositionY(0);
layer.addChild(menu);
)JS";

void menuSceneRegister(JSContext* cx, JS::HandleObject global) {
    js_mosaic_register_all(cx, global);
    register_mosaic_js_core(cx, global);
}

class MenuSceneBinding : public BindingHostTest {
protected:
    void registerMore() override { core->addRegisterCallback(menuSceneRegister); }

    // A tap at scene coordinates (y from the bottom) through the view's
    // input path.
    void tap(testing::SceneRenderHarness& harness, float x, float y) {
        const intptr_t id = 1;
        const float xs[] = {x};
        const float ys[] = {float(harness.height()) - y};
        harness.view()->injectTouches(TouchPhase::BEGAN, 1, &id, xs, ys);
        harness.view()->injectTouches(TouchPhase::ENDED, 1, &id, xs, ys);
    }
};

TEST_F(MenuSceneBinding, ScriptMenuDrawsAndATapRunsTheCallbackWithTheItem) {
    testing::SceneRenderHarness harness(200, 200);
    MOSAIC_REQUIRE_SCENE_GL(harness);

    ASSERT_EQ(eval(kMenuSceneScript), "undefined");
    Scene* scene = nativeOf<Scene>("scene");
    ASSERT_NE(scene, nullptr);
    harness.run(scene, 3);

    // What a person sees: the blue layer, the yellow frame bar, the red
    // sprite item, and a title that has text.
    EXPECT_EQ(harness.pixel(100, 150), (testing::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(harness.pixel(100, 3), (testing::Rgba{255, 255, 0, 255}));
    EXPECT_EQ(harness.pixel(100, 60), (testing::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(eval("title.getContentSize().width > 0"), "true");
    EXPECT_EQ(eval("labelItem.getContentSize().width > 0"), "true");

    Menu* menu = nativeOf<Menu>("menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getChildrenCount(), 3);

    // The sprite item: its own callback, with the item as argument and this.
    tap(harness, 100, 60);
    EXPECT_EQ(eval("JSON.stringify(hits)"), R"([{"item":"sprite","sender":true,"self":true}])");

    // The toggle: shows its next sub-item first, then calls back with itself.
    tap(harness, 160, 60);
    EXPECT_EQ(eval("JSON.stringify(hits[1])"), R"({"item":"toggle","sender":true,"self":true,"index":1})");

    // The label item.
    tap(harness, 40, 60);
    EXPECT_EQ(eval("JSON.stringify(hits[2])"), R"({"item":"label","sender":true,"self":true})");

    // Outside every item: nothing more.
    tap(harness, 100, 150);
    EXPECT_EQ(eval("hits.length"), "3");

    // A disabled menu claims no touch.
    menu->setEnabled(false);
    tap(harness, 100, 60);
    EXPECT_EQ(eval("hits.length"), "3");

    // The sprite item shows its normal image again after the tap.
    harness.step(1);
    EXPECT_EQ(harness.pixel(100, 60), (testing::Rgba{255, 0, 0, 255}));
}

}  // namespace menu_scene_binding_test
}  // namespace mosaic
