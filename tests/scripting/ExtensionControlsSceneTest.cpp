#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/platform/linux/GLViewImpl.h"
#include "engine/scene/Scene.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_extension_auto.h"
#include "engine/scripting/js-bindings/manual/extension/jsb_mosaic_extension_manual.h"
#include "tests/scripting/CoreBindingTestSupport.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {
namespace extension_controls_scene_test {

// A scene built by script: a button, a slider, a switch and a table view,
// each answering through script targets and delegates that record what
// they were called with.
const char* const kControlsSceneScript = R"JS(
var hits = [];
var scene = cc.Scene.create();

var button = cc.ControlButton.create("Go", "DejaVu Sans", 20);
button.setPreferredSize(cc.size(80, 40));
button.setPosition(60, 250);
scene.addChild(button);
var buttonTarget = {name: "button target"};
button.addTargetWithActionForControlEvents(buttonTarget, function (c, e) {
    hits.push(["button", e, c === button, this === buttonTarget]);
}, 1 | 32);

var slider = cc.ControlSlider.create("bar.png", "progress.png", "thumb.png");
slider.setMinimumValue(0);
slider.setMaximumValue(100);
slider.setPosition(100, 180);
scene.addChild(slider);
slider.addTargetWithActionForControlEvents(null, function (c, e) {
    hits.push(["slider", e, c === slider, Math.round(c.getValue())]);
}, 256);

var toggle = cc.ControlSwitch.create(new cc.Sprite("mask.png"), new cc.Sprite("on.png"),
                                     new cc.Sprite("off.png"), new cc.Sprite("thumb.png"));
toggle.setPosition(250, 250);
scene.addChild(toggle);
toggle.addTargetWithActionForControlEvents(scene, function (c, e) {
    hits.push(["switch", e, c === toggle, this === scene, c.isOn()]);
}, 256);

var source = {
    numberOfCellsInTableView: function () { return 5; },
    cellSizeForTable: function () { return cc.size(100, 20); },
    tableCellAtIndex: function (t, i) {
        var cell = t.dequeueCell() || new cc.TableViewCell();
        return cell;
    },
};
var table = cc.TableView.create(source, cc.size(100, 100));
table.setPosition(150, 20);
scene.addChild(table);
var tableDelegate = {
    tableCellHighlight: function (t, cell) { hits.push(["highlight", cell.getIdx(), t === table]); },
    tableCellUnhighlight: function (t, cell) { hits.push(["unhighlight", cell.getIdx(), t === table]); },
    tableCellTouched: function (t, cell) { hits.push(["touched", cell.getIdx(), t === table, this === tableDelegate]); },
    scrollViewDidScroll: function (t) { hits.push(["scrolled", t === table]); },
};
table.setDelegate(tableDelegate);
)JS";

class ExtensionControlsScene : public CoreBindingHostTest {
protected:
    void registerMore() override {
        CoreBindingHostTest::registerMore();
        core->addRegisterCallback(js_mosaic_extension_register_all);
        core->addRegisterCallback(js_mosaic_extension_register_manual);
    }

    // A touch at scene coordinates (y from the bottom) through the view's
    // input path, then a frame.
    void touch(testing::SceneRenderHarness& harness, TouchPhase phase, float x, float y) {
        const intptr_t id = 1;
        const float xs[] = {x};
        const float ys[] = {float(harness.height()) - y};
        harness.view()->injectTouches(phase, 1, &id, xs, ys);
        harness.step(1);
    }
    void tap(testing::SceneRenderHarness& harness, float x, float y) {
        touch(harness, TouchPhase::BEGAN, x, y);
        touch(harness, TouchPhase::ENDED, x, y);
    }
    std::string takeLog() {
        std::string out = eval("JSON.stringify(hits)");
        eval("hits = []");
        return out;
    }
};

TEST_F(ExtensionControlsScene, ControlsAndTableAnswerInjectedTouchesThroughScriptDelegates) {
    testing::SceneRenderHarness harness(300, 300);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    writeSolidPng("bar.png", 100, 10, 40, 40, 40);
    writeSolidPng("progress.png", 100, 10, 0, 200, 0);
    writeSolidPng("thumb.png", 10, 10, 255, 255, 255);
    writeSolidPng("mask.png", 60, 20, 255, 255, 255);
    writeSolidPng("on.png", 60, 20, 0, 0, 255);
    writeSolidPng("off.png", 60, 20, 255, 0, 0);

    ASSERT_NO_FATAL_FAILURE(runBoot());
    ASSERT_EQ(eval(kControlsSceneScript), "undefined");
    ASSERT_EQ(eval("[button, slider, toggle, table].every(function (o) { return o !== null; })"), "true");
    Scene* scene = nativeOf<Scene>("scene");
    ASSERT_NE(scene, nullptr);
    harness.run(scene, 2);
    eval("hits = []");

    // The button: touch down, then up inside, each with (control, bit) and
    // the registered target as this.
    tap(harness, 60, 250);
    EXPECT_EQ(takeLog(), R"([["button",1,true,true],["button",32,true,true]])");

    // The slider: a touch on its right part moves the value there.
    touch(harness, TouchPhase::BEGAN, 140, 180);
    std::string slid = takeLog();
    EXPECT_NE(slid.find(R"(["slider",256,true,)"), std::string::npos) << slid;
    EXPECT_EQ(eval("slider.getValue() > 60"), "true") << slid;
    touch(harness, TouchPhase::ENDED, 140, 180);
    takeLog();

    // The switch: a tap turns it off (it starts on), told with the scene as this.
    tap(harness, 250, 250);
    EXPECT_EQ(takeLog(), R"([["switch",256,true,true,false]])");

    // The table: a tap on a cell highlights it, unhighlights it and reports
    // the touch, all with the table and the delegate as this.
    tap(harness, 200, 70);
    std::string tapped = takeLog();
    EXPECT_NE(tapped.find(R"(["highlight",)"), std::string::npos) << tapped;
    EXPECT_NE(tapped.find(R"(["unhighlight",)"), std::string::npos) << tapped;
    EXPECT_NE(tapped.find(R"(["touched",)"), std::string::npos) << tapped;
    EXPECT_EQ(tapped.find("false"), std::string::npos) << tapped;

    // A drag scrolls it: the delegate hears the scroll.
    touch(harness, TouchPhase::BEGAN, 200, 60);
    touch(harness, TouchPhase::MOVED, 200, 80);
    touch(harness, TouchPhase::MOVED, 200, 100);
    touch(harness, TouchPhase::ENDED, 200, 100);
    std::string dragged = takeLog();
    EXPECT_NE(dragged.find(R"(["scrolled",true])"), std::string::npos) << dragged;
}

}  // namespace extension_controls_scene_test
}  // namespace mosaic
