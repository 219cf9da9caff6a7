/*
 * Checks that an error thrown inside a script callback is reported once in full, with its file and
 * line, and that the engine carries on afterwards. A table row gives the script, the expected
 * message and a function that makes the engine run the callback. The test writes the script under
 * the fixture's root, runs it, drives the harness while standard output is captured, then compares
 * the output with the script's own `calls` and `after` counters. Files must be in place before the
 * file cache is purged and the script is run, and the error repeats must be flushed before the
 * capture ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventKeyboard.h"
#include "engine/platform/linux/GLViewImpl.h"
#include "engine/scene/Scene.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_builder_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_extension_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_skeletal_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_studio_auto.h"
#include "engine/scripting/js-bindings/manual/builder/js_bindings_ccbreader.h"
#include "engine/scripting/js-bindings/manual/extension/jsb_mosaic_extension_manual.h"
#include "engine/scripting/js-bindings/manual/opengl/jsb_opengl_registration.h"
#include "engine/scripting/js-bindings/manual/skeletal/jsb_mosaic_skeletal_manual.h"
#include "engine/scripting/js-bindings/manual/studio/jsb_mosaic_studio_manual.h"
#include "tests/scripting/CoreBindingSceneSupport.h"
#include "tests/support/SceneRenderHarness.h"
#include "tests/support/ScriptReportText.h"

namespace mosaic {
namespace script_callback_report_test {

// One kind of callback the engine calls into a script. The script (a game
// file of its own) arms the callback with a function that throws on the line
// marked "// throws here", and arms a second callback of the same kind that
// runs after it and counts in `after`; `calls` counts the thrower's calls.
// `drive` is what the engine does for the callbacks to run. `part`, when
// set, is a second game file ("game/<name>Part.js") the script loads, which
// holds the marked line instead.
struct CallbackCase {
    // Also the file stem: the script is written as "game/<name>.js" and its part as
    // "game/<name>Part.js". A row with a part spells that path inside its script as well, as
    // ComponentUpdate does, so the two have to be renamed together.
    const char* name;
    // Written to the file after kPreamble, which takes three lines and declares the counters used
    // here. Line numbers in the report therefore run three ahead of the lines in the row.
    const char* script;
    // The message alone, with no "Error: " before it. It is compared with all that stands between
    // "file:line:" and the end of that line, so a part of the message would not match.
    const char* message;
    // Called after the script has returned and while output is still captured, so that throws made
    // here land in the text that is checked.
    void (*drive)(testing::SceneRenderHarness& harness);
    // Null in rows that leave it out. The part gets no preamble, so its lines count from 1, and it
    // raises the `calls` that the main script declared.
    const char* part = nullptr;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace.
// Without it a failing row would be printed as the raw bytes of its pointers.
void PrintTo(const CallbackCase& c, std::ostream* os) { *os << c.name; }

// Everything the rows share: a running scene, and the counters.
const char* const kPreamble =
    "var calls = 0, after = 0;\n"
    "var scene = new cc.Scene();\n"
    "cc.director.runWithScene(scene);\n";

// Several steps rather than one, so that a callback due on each frame can throw again and the
// count of repeats is tested along with the first report.
void driveFrames(testing::SceneRenderHarness& harness) { harness.step(4); }

// Two seconds on the fixed 60 Hz clock: animations that last a second.
void driveSeconds(testing::SceneRenderHarness& harness) { harness.step(120); }

// The first steps let the script's scene start running, since a node that has not entered has no
// exit to make. The new scene is made natively and holds none of the script's nodes, so replacing
// the old one takes the thrower and the counter out together.
void driveReplaceScene(testing::SceneRenderHarness& harness) {
    harness.step(2);
    harness.director()->replaceScene(Scene::create());
    harness.step(2);
}

// The event name has to match the 'probe' that the rows listen for. In NativeRefRegistry the throw
// comes earlier, while the script adds its listener; there the event shows that the listener works
// all the same.
void driveCustomEvent(testing::SceneRenderHarness& harness) {
    harness.step(1);
    harness.director()->getEventDispatcher()->dispatchCustomEvent("probe");
    harness.step(1);
}

void driveTouch(testing::SceneRenderHarness& harness) {
    harness.step(1);
    // One touch with the same id in both calls, so that ENDED closes the touch that BEGAN opened
    // and none is left down.
    const intptr_t id = 1;
    const float xs[] = {10.0f};
    const float ys[] = {10.0f};
    // The rows' listeners have just an onTouchBegan, so this is the call that reaches the script.
    // The counting one returns false and does not claim the touch.
    harness.view()->injectTouches(TouchPhase::BEGAN, 1, &id, xs, ys);
    harness.view()->injectTouches(TouchPhase::ENDED, 1, &id, xs, ys);
    harness.step(1);
}

void driveKey(testing::SceneRenderHarness& harness) {
    harness.step(1);
    // True means the key is pressed, which is what the rows' onKeyPressed waits for. The event
    // lives on the stack, which is enough because it is dispatched before this function returns.
    EventKeyboard event(EventKeyboard::KeyCode::KEY_SPACE, true);
    harness.director()->getEventDispatcher()->dispatchEvent(&event);
    harness.step(1);
}

// The table view rows' common parts: the rest of the data source and the
// view on the scene; then the scroll that makes the view ask its source on
// every step, and a later schedule that counts.
#define TABLE_VIEW_SOURCE_END                                                                  \
    "    cellSizeForTable: function () { return cc.size(10, 10); },\n"                          \
    "    tableCellAtIndex: function (t) { return t.dequeueCell() || new cc.TableViewCell(); },\n" \
    "};\n"                                                                                      \
    "var table = cc.TableView.create(source, cc.size(10, 10)); scene.addChild(table);\n"
// At 60 frames a second the scroll lasts about 6 frames and the count comes at about frame 30,
// well inside the 120 that driveSeconds runs. `after` then shows that frames and timers go on once
// the scrolling, and the throwing with it, is over.
#define TABLE_VIEW_SCROLL                                         \
    "table.setContentOffsetInDuration(cc.p(0, -20), 0.1);\n" \
    "scene.scheduleOnce(function () { after += 1; }, 0.5);\n"

// The counter must come due after the thrower, or `after` would prove nothing. Rows get this by
// priority (1 before 2, or an update at the default 0 before one at 1), by the order of adding, or
// by time: in TimelineFrameEvent the event sits on frame 5 and the last-frame callback on 30. The
// error is created on the same line that throws it, because a script error carries the place where
// it was made. The marker must stay on that line when a row is edited.
const CallbackCase kCallbackCases[] = {
    {"ScheduledUpdate",
     "var n = new cc.Node(); scene.addChild(n);\n"
     "n.update = function () {\n"
     "    calls += 1;\n"
     "    throw new Error('update broke');  // throws here\n"
     "};\n"
     "n.scheduleUpdate();\n"
     "var m = new cc.Node(); scene.addChild(m);\n"
     "m.update = function () { after += 1; };\n"
     "m.scheduleUpdateWithPriority(1);\n",
     "update broke", driveFrames},
    {"Schedule",
     "var n = new cc.Node(); scene.addChild(n);\n"
     "n.schedule(function () {\n"
     "    calls += 1;\n"
     "    throw new Error('timer broke');  // throws here\n"
     "}, 0);\n"
     "n.schedule(function () { after += 1; }, 0);\n",
     "timer broke", driveFrames},
    {"ScheduleOnce",
     "var n = new cc.Node(); scene.addChild(n);\n"
     "n.scheduleOnce(function () {\n"
     "    calls += 1;\n"
     "    throw new Error('once broke');  // throws here\n"
     "}, 0);\n"
     "n.schedule(function () { after += 1; }, 0);\n",
     "once broke", driveFrames},
    {"CallFunc",
     "var n = new cc.Node(); scene.addChild(n);\n"
     "n.runAction(cc.sequence(cc.callFunc(function () {\n"
     "    calls += 1;\n"
     "    throw new Error('action callback broke');  // throws here\n"
     "}), cc.callFunc(function () { after += 1; })));\n",
     "action callback broke", driveFrames},
    {"OnEnter",
     "var Thrower = cc.Node.extend({onEnter: function () {\n"
     "    this._super();\n"
     "    calls += 1;\n"
     "    throw new Error('onEnter broke');  // throws here\n"
     "}});\n"
     "var Counter = cc.Node.extend({onEnter: function () { this._super(); after += 1; }});\n"
     "var next = new cc.Scene(); next.addChild(new Thrower()); next.addChild(new Counter());\n"
     "cc.director.replaceScene(next);\n",
     "onEnter broke", driveFrames},
    {"OnExit",
     "var Thrower = cc.Node.extend({onExit: function () {\n"
     "    this._super();\n"
     "    calls += 1;\n"
     "    throw new Error('onExit broke');  // throws here\n"
     "}});\n"
     "var Counter = cc.Node.extend({onExit: function () { this._super(); after += 1; }});\n"
     "scene.addChild(new Thrower()); scene.addChild(new Counter());\n",
     "onExit broke", driveReplaceScene},
    {"CustomEventListener",
     "cc.eventManager.addCustomListener('probe', function () {\n"
     "    calls += 1;\n"
     "    throw new Error('listener broke');  // throws here\n"
     "});\n"
     "cc.eventManager.addCustomListener('probe', function () { after += 1; });\n",
     "listener broke", driveCustomEvent},
    {"TouchListener",
     "var first = cc.EventListener.create({event: cc.EventListener.TOUCH_ONE_BY_ONE,\n"
     "    onTouchBegan: function () {\n"
     "        calls += 1;\n"
     "        throw new Error('touch broke');  // throws here\n"
     "    }});\n"
     "var second = cc.EventListener.create({event: cc.EventListener.TOUCH_ONE_BY_ONE,\n"
     "    onTouchBegan: function () { after += 1; return false; }});\n"
     "cc.eventManager.addListener(first, 1);\n"
     "cc.eventManager.addListener(second, 2);\n",
     "touch broke", driveTouch},
    {"KeyboardListener",
     "var first = cc.EventListener.create({event: cc.EventListener.KEYBOARD,\n"
     "    onKeyPressed: function () {\n"
     "        calls += 1;\n"
     "        throw new Error('key broke');  // throws here\n"
     "    }});\n"
     "var second = cc.EventListener.create({event: cc.EventListener.KEYBOARD,\n"
     "    onKeyPressed: function () { after += 1; }});\n"
     "cc.eventManager.addListener(first, 1);\n"
     "cc.eventManager.addListener(second, 2);\n",
     "key broke", driveKey},
    {"TouchDelegate",
     "cc.registerTargetedDelegate(1, false, {onTouchBegan: function () {\n"
     "    calls += 1;\n"
     "    throw new Error('delegate broke');  // throws here\n"
     "}});\n"
     "cc.registerTargetedDelegate(2, false, {onTouchBegan: function () { after += 1; return false; }});\n",
     "delegate broke", driveTouch},
    {"ComponentUpdate",
     "var n = new cc.Node(); scene.addChild(n);\n"
     "n.addComponent(cc.ComponentJS.create('game/ComponentUpdatePart.js'));\n"
     "var m = new cc.Node(); scene.addChild(m);\n"
     "m.update = function () { after += 1; };\n"
     "m.scheduleUpdateWithPriority(1);\n",
     "component broke", driveFrames,
     "function Part() {}\n"
     "Part.prototype.update = function () {\n"
     "    calls += 1;\n"
     "    throw new Error('component broke');  // throws here\n"
     "};\n"
     "Part;\n"},
    {"TimelineFrameEvent",
     "var root = new cc.Node(); scene.addChild(root);\n"
     "var child = new cc.Node(); root.addChild(child);\n"
     "var tag = ccs.ComExtensionData.create(); tag.setActionTag(5); child.addComponent(tag);\n"
     "var player = ccs.ActionTimeline.create(); player.setDuration(30);\n"
     "var track = ccs.Timeline.create(); track.setActionTag(5);\n"
     "var hit = ccs.EventFrame.create(); hit.setFrameIndex(5); hit.setEvent('hit'); track.addFrame(hit);\n"
     "player.addTimeline(track);\n"
     "player.setFrameEventCallFunc(function () {\n"
     "    calls += 1;\n"
     "    throw new Error('timeline callback broke');  // throws here\n"
     "});\n"
     "player.setLastFrameCallFunc(function () { after += 1; });\n"
     "root.runAction(player);\n"
     "player.gotoFrameAndPlay(0, 30, false);\n",
     "timeline callback broke", driveSeconds},
    {"SkeletonListener",
     "var anim = sp.SkeletonAnimation.create('skeletal/arm.json', 'skeletal/arm.atlas');\n"
     "scene.addChild(anim);\n"
     // The events of "wave" sit at half its second; it completes at its end.
     "anim.setEventListener(function () {\n"
     "    calls += 1;\n"
     "    throw new Error('skeleton listener broke');  // throws here\n"
     "});\n"
     "anim.setCompleteListener(function () { after += 1; });\n"
     "anim.setAnimation(0, 'wave', false);\n",
     "skeleton listener broke", driveSeconds},
    {"BuilderCompletion",
     "var reader = cc._Reader.create();\n"
     "var root = reader.load('builder/controlled.ccbi'); scene.addChild(root);\n"
     "var manager = reader.getAnimationManager();\n"
     "manager.setCompletedAnimationCallback({}, function () {\n"
     "    calls += 1;\n"
     "    throw new Error('builder completion broke');  // throws here\n"
     "});\n"
     "manager.runAnimationsForSequenceNamed('intro');\n"
     // A later schedule still runs once the sequence has completed.
     "root.scheduleOnce(function () { after += 1; }, 1.5);\n",
     "builder completion broke", driveSeconds},
    {"TableViewDataSource",
     "var armed = false;\n"
     "var source = {\n"
     "    numberOfCellsInTableView: function () {\n"
     "        if (!armed) return 3;\n"
     "        calls += 1;\n"
     "        throw new Error('data source broke');  // throws here\n"
     "    },\n"
     TABLE_VIEW_SOURCE_END
     "armed = true;\n"
     TABLE_VIEW_SCROLL,
     "data source broke", driveSeconds},
    {"TableViewCellCount",
     "var armed = false;\n"
     "var source = {\n"
     "    numberOfCellsInTableView: function () {\n"
     "        if (!armed) return 3;\n"
     // Not a number: the table converts it, which runs the script's valueOf.
     "        return {valueOf: function () {\n"
     "            calls += 1;\n"
     "            throw new Error('cell count broke');  // throws here\n"
     "        }};\n"
     "    },\n"
     TABLE_VIEW_SOURCE_END
     "armed = true;\n"
     TABLE_VIEW_SCROLL,
     "cell count broke", driveSeconds},
    {"TableViewDataSourceGetter",
     "var source = {\n"
     "    numberOfCellsInTableView: function () { return 3; },\n"
     TABLE_VIEW_SOURCE_END
     "Object.defineProperty(table, '_dataSource', {configurable: true, get: function () {\n"
     "    calls += 1;\n"
     "    throw new Error('data source getter broke');  // throws here\n"
     "}});\n"
     TABLE_VIEW_SCROLL,
     "data source getter broke", driveSeconds},
    {"GLNodeDrawLookup",
     "var g = new cc.GLNode(); scene.addChild(g);\n"
     // Asking whether the node has a draw runs the proxy's trap.
     "Object.setPrototypeOf(g, new Proxy(Object.getPrototypeOf(g), {has: function () {\n"
     "    calls += 1;\n"
     "    throw new Error('draw lookup broke');  // throws here\n"
     "}}));\n"
     "var h = new cc.GLNode(); scene.addChild(h);\n"
     "h.draw = function () { after += 1; };\n",
     "draw lookup broke", driveFrames},
    {"NativeRefRegistry",
     // A bound function keeping a script callback tells the start-up
     // scripts' registry, through a getter here.
     "Object.defineProperty(jsb, 'registerNativeRef', {configurable: true, get: function () {\n"
     "    calls += 1;\n"
     "    throw new Error('registry broke');  // throws here\n"
     "}});\n"
     "var listener = cc.EventListenerCustom.create('probe', function () { after += 1; });\n"
     "cc.eventManager.addListener(listener, 1);\n",
     "registry broke", driveCustomEvent},
    {"ArmatureMovementEvent",
     "ccs.ArmatureDataManager.getInstance().addArmatureFileInfo('studio/hero.json');\n"
     "var hero = ccs.Armature.create('hero'); scene.addChild(hero);\n"
     "hero.getAnimation().setMovementEventCallFunc(function () {\n"
     "    calls += 1;\n"
     "    throw new Error('armature movement broke');  // throws here\n"
     "});\n"
     "hero.getAnimation().setFrameEventCallFunc(function () { after += 1; });\n"
     "hero.getAnimation().play('walk');\n",
     "armature movement broke", driveSeconds},
    {"ArmatureFrameEvent",
     "ccs.ArmatureDataManager.getInstance().addArmatureFileInfo('studio/hero.json');\n"
     "var hero = ccs.Armature.create('hero'); scene.addChild(hero);\n"
     "hero.getAnimation().setFrameEventCallFunc(function () {\n"
     "    calls += 1;\n"
     "    throw new Error('armature frame broke');  // throws here\n"
     "});\n"
     "hero.getAnimation().setMovementEventCallFunc(function () { after += 1; });\n"
     "hero.getAnimation().play('walk');\n",
     "armature frame broke", driveSeconds},
    {"BuilderKeyframe",
     "var reader = cc._Reader.create();\n"
     "var root = reader.load('builder/controlled.ccbi'); scene.addChild(root);\n"
     "var manager = reader.getAnimationManager();\n"
     "manager.setCallFunc(cc.CallFunc.create(function () {\n"
     "    calls += 1;\n"
     "    throw new Error('builder keyframe broke');  // throws here\n"
     "}), '1:onHit');\n"
     "manager.setCallFunc(cc.CallFunc.create(function () { after += 1; }), '2:onOwnerHit');\n"
     "manager.runAnimationsForSequenceNamed('intro');\n",
     "builder keyframe broke", driveSeconds},
    {"GLNodeDraw",
     "var g = new cc.GLNode(); scene.addChild(g);\n"
     "g.draw = function () {\n"
     "    calls += 1;\n"
     "    throw new Error('draw broke');  // throws here\n"
     "};\n"
     "var h = new cc.GLNode(); scene.addChild(h);\n"
     "h.draw = function () { after += 1; };\n",
     "draw broke", driveFrames},
};

using mosaic::script_report_text::markedLine;
using mosaic::script_report_text::occurrences;
using mosaic::script_report_text::timesReported;

// Adds the modules that the rows need beyond the core bindings, such as skeletal for
// SkeletonListener, studio for the armature and timeline rows and builder for the two Builder
// rows. The generated bindings of a module are registered before its manual ones; keep that order
// when adding another.
void reportTestRegister(JSContext* cx, JS::HandleObject global) {
    JSB_gl_register_all(cx, global);
    js_mosaic_extension_register_all(cx, global);
    js_mosaic_extension_register_manual(cx, global);
    js_mosaic_studio_register_all(cx, global);
    js_mosaic_studio_register_manual(cx, global);
    js_mosaic_skeletal_register_all(cx, global);
    js_mosaic_skeletal_register_manual(cx, global);
    js_mosaic_builder_register_all(cx, global);
    js_mosaic_builder_register_manual(cx, global);
}

// The skeleton and builder documents the script tests use.
void copyAsset(const std::string& root, const std::string& relative) {
    // The assets are found relative to the fixtures directory and keep their relative path under
    // the root, because the scripts load them by it: "skeletal/arm.json" is read from
    // "js/assets/skeletal/arm.json" beside the fixtures.
    const std::string from = std::string(MOSAIC_FIXTURES_DIR) + "/../js/assets/" + relative;
    // There is no separator between the two, so the root has to end in a slash.
    const std::string to = root + relative;
    // mkdir makes a single level, so an asset may sit one directory deep and no deeper. For the
    // second file of "skeletal" the directory exists already; the call then fails without effect,
    // and its result is not looked at.
    mkdir(to.substr(0, to.rfind('/')).c_str(), 0755);
    // Binary on both sides, since the .ccbi document is not text and has to arrive byte for byte.
    std::ifstream in(from, std::ios::binary);
    std::ofstream(to, std::ios::binary) << in.rdbuf();
}

// GoogleTest builds a new fixture object for each row, so the set-up and the copying of assets are
// repeated and one row's script does not see what another left behind.
class ScriptCallbackReport : public CoreBindingSceneTest, public ::testing::WithParamInterface<CallbackCase> {
protected:
    void registerMore() override {
        // The base adds its own registrations first, so that the extra modules come after the core
        // ones.
        CoreBindingSceneTest::registerMore();
        core->addRegisterCallback(reportTestRegister);
    }
    void SetUp() override {
        CoreBindingSceneTest::SetUp();
        // A skip or a fatal failure in the base's SetUp returns from that function alone, and
        // control comes back here. Without this check the copying would go on with a root that may
        // not have been set up.
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* asset :
             {"skeletal/arm.json", "skeletal/arm.atlas", "builder/controlled.ccbi", "studio/hero.json"})
            copyAsset(root, asset);
        // File lookups are cached, so an answer from before the copying could still say that an
        // asset is not there.
        FileUtils::getInstance()->purgeCachedEntries();
    }
};

// The report names the game file and the line that threw, with the message,
// once per throw, then the stack through the same place; nothing stays
// pending, and the callback after the thrower still ran.
TEST_P(ScriptCallbackReport, ReportsFileLineAndMessageOnceAndTheFrameGoesOn) {
    const CallbackCase& c = GetParam();
    const std::string text = std::string(kPreamble) + c.script;
    mkdir((root + "game").c_str(), 0755);
    std::string file = root + "game/" + c.name + ".js";
    std::ofstream(file) << text;
    int line = markedLine(text);
    if (c.part) {
        file = root + "game/" + c.name + "Part.js";
        std::ofstream(file) << c.part;
        line = markedLine(c.part);
    }
    // Stops a row whose marker was forgotten, which would otherwise look for a place that no
    // report can name.
    ASSERT_GT(line, 0);
    // The game files were written after the purge in SetUp, so the cache is emptied once more
    // before the script is looked up.
    FileUtils::getInstance()->purgeCachedEntries();

    ::testing::internal::CaptureStdout();
    // The script is named by its path below the root, while the report is expected to give the
    // full path held in `file`. The capture is already on because some rows, such as
    // NativeRefRegistry, throw while the script itself runs.
    const bool ran = core->runScript("game/" + std::string(c.name) + ".js");
    c.drive(*harness);
    // Repeats of an error are held back as a count. Flushing prints that count, and it must happen
    // before the capture ends or the total below would come out short.
    core->flushErrorRepeats();
    // The capture ends before the first assertion: an ASSERT that fails returns at once, and would
    // leave standard output redirected.
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ran) << out;
    // Asked before the evals below, which use the same engine: an exception left pending would
    // surface in whichever call came next and blame the wrong code.
    EXPECT_FALSE(JS_IsExceptionPending(cx));

    const int calls = std::stoi(eval("calls"));
    // With no throw there would be no report either, and the checks below would fail with a less
    // useful message.
    ASSERT_GE(calls, 1) << "the throwing callback never ran\n" << out;
    // "file:line:message" in full once, every throw after it counted.
    const std::string where = file + ":" + std::to_string(line) + ":";
    // The newline at the end makes the match cover the whole line, so text added after the message
    // fails the test.
    const std::string report = where + c.message + "\n";
    EXPECT_EQ(occurrences(out, report), 1u) << out;
    // With three throws, for example, the output has one full report and a count for the other
    // two, and timesReported has to come to 3, the value of `calls`.
    EXPECT_EQ(timesReported(out, where + c.message), size_t(calls)) << out;
    const size_t at = out.find(report);
    ASSERT_NE(at, std::string::npos) << out;
    // The stack follows the report and names the same place (file:line:column).
    const size_t stack = out.find("stack:\n", at);
    // The stack has to begin at the very character where the report ends, so nothing may be
    // printed between them. A search that found nothing fails here too, which keeps the offsets
    // below valid.
    ASSERT_EQ(stack, at + report.size()) << out;
    // 7 is the length of "stack:\n". The text taken runs from there up to the next newline; if
    // there is none, the length comes out huge and substr stops at the end of the output.
    const std::string firstFrame = out.substr(stack + 7, out.find('\n', stack + 7) - stack - 7);
    EXPECT_NE(firstFrame.find("@" + where), std::string::npos) << out.substr(stack);
    // At least once, not an exact number, since a counter that runs on each frame goes up with the
    // number of steps driven.
    EXPECT_GE(std::stoi(eval("after")), 1) << "the callback after the thrower did not run\n" << out;
    // The error was expected, so it is not left on record for the tear-down.
    core->clearLastError();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ScriptCallbackReport, mosaic_params::ValuesIn(kCallbackCases),
                         [](const ::testing::TestParamInfo<CallbackCase>& info) {
                             // The name becomes the end of the test's name, so it must be unique
                             // in the table and made of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

#undef TABLE_VIEW_SOURCE_END
#undef TABLE_VIEW_SCROLL

}  // namespace script_callback_report_test
}  // namespace mosaic
