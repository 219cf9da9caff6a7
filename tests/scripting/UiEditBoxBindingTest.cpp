/*
 * Runs small scripts against ccui.EditBox and the margin methods of ccui.LayoutParameter and
 * compares the text they give, or the error they raise, with what is expected. The table of cases
 * checks one call at a time. The other tests put a box on a running scene, open its keyboard,
 * inject text at the view and read what the script's delegate pushed into the global `seen` array.
 * A box has to be on the scene first, because the scene is what holds it from frame to frame.
 * Several tests also compare the count of live native delegates before and after a step, to show
 * when one is freed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/foundation/IMEDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scripting/js-bindings/manual/JSScriptHolders.h"
#include "engine/scripting/js-bindings/manual/ui/JSB_EditBoxDelegate.h"
#include "engine/scripting/js-bindings/manual/ui/jsb_mosaic_ui_manual.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/EditBoxImpl.h"
#include "tests/scripting/UiBindingTestSupport.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {
namespace ui_edit_box_binding_test {

// The widget classes and their hand-written methods on a host with a GL
// view, so that backgrounds load.
class UiEditBoxBindings : public UiBindingHostTest {
protected:
    // The order matters: the script host comes up first, then the GL view, then the scene that
    // runs in it. A script that names a background picture needs the view in place, or it has
    // nothing to load the picture with.
    void SetUp() override {
        UiBindingHostTest::SetUp();
        // A fatal failure in the base's SetUp returns from that function alone, so it has to be
        // asked for here before anything builds on the host.
        if (HasFatalFailure()) return;
        harness = std::make_unique<testing::SceneRenderHarness>(200, 200);
        if (!harness->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        // The 16 x 16 picture that the scripts use as background. It is written during set-up so
        // that it is on disk before a test's first eval.
        writeSolidPng("bg.png", 16, 16, 0, 0, 80);
        scene = Scene::create();
        harness->run(scene, 1);
    }
    // Takes things down in the reverse order of SetUp: the keyboard, the view with its scene, then
    // the script host.
    void TearDown() override {
        // Some tests end with the keyboard still open. The dispatcher is shared by the whole
        // process, so a box left attached there would still be registered when the next test
        // starts.
        if (IMEDelegate* attached = IMEDispatcher::sharedDispatcher()->getAttachedDelegate()) attached->detachWithIME();
        // The boxes go while the host still runs.
        harness.reset();
        UiBindingHostTest::TearDown();
    }
    // The base's registrations go in first and the hand-written UI methods after them. Without
    // this callback, scripts would lack the methods that js_mosaic_ui_register_manual brings.
    void registerMore() override {
        UiBindingHostTest::registerMore();
        core->addRegisterCallback(js_mosaic_ui_register_manual);
    }

    // Makes the script's `box` (a 160 x 40 box at the origin) and puts it on stage.
    ui::EditBox* stageBox() {
        // An EXPECT and not an ASSERT, because gtest's ASSERT macros work only in functions that
        // return void. The names `seen` and `box` are script globals, so later evals in the same
        // test can read them. With its anchor at (0, 0) and its position at (20, 80), the box
        // covers x 20 to 180 and y 80 to 120, inside the 200 x 200 view.
        EXPECT_EQ(eval("var seen = []; var box = ccui.EditBox.create({width: 160, height: 40}, 'bg.png'); "
                       "box.setAnchorPoint({x: 0, y: 0}); box.setPosition({x: 20, y: 80}); box._className"),
                  "EditBox");
        // Null when the script made no box. The callers assert on the result before they use it.
        ui::EditBox* box = nativeOf<ui::EditBox>("box");
        // Being a child of the scene keeps the box alive over the frame that the next step runs;
        // the script variable alone would not.
        if (box) scene->addChild(box);
        harness->step(1);
        return box;
    }
    // Text goes in at the view and names no box, so a test opens the keyboard of the box it means
    // first.
    void type(const std::string& text) { harness->view()->injectText(text); }

    // Held by pointer so that TearDown can end the view at a chosen moment, before the base ends
    // the host.
    std::unique_ptr<testing::SceneRenderHarness> harness;
    // A plain pointer that owns nothing. It is null until SetUp has a working view, and must not
    // be used once the harness is reset.
    Scene* scene = nullptr;
};

using UiEditBoxBindingCase = UiScriptCase;

// gtest builds a new fixture for each row, with its own SetUp and TearDown, so rows can reuse
// names such as `b` and `p` without seeing one another's values.
class UiEditBoxBindingCalls : public UiEditBoxBindings, public ::testing::WithParamInterface<UiEditBoxBindingCase> {};

// eval turns the value of the last expression into text, so a null result reads "null". An
// exception comes back as "throws: " and its message, which lets one comparison cover both results
// and errors.
TEST_P(UiEditBoxBindingCalls, GiveTheirResultOrError) {
    EXPECT_EQ(eval(GetParam().script), GetParam().expected) << GetParam().script;
}

// A macro and not a constant, because the script text is put together by joining neighbouring
// string literals, which happens at compile time. It is undefined again after the table.
#define UI_EDIT_BOX_SIZE "{width: 100, height: 30}"

// The background argument decides the outcome. A string is a file name, and 5 is read as the name
// "5", which no file has, so create gives null. A plain {} has no native object and raises an
// error. Margins have two forms with different conversions: four arguments turn '5' into 5, while
// a field of an object that holds '5' counts as 0. In the object form a missing field becomes 0
// and does not keep its old value: after (9, 9, 9, 9), {left: 1, top: true} gives 1, 1, 0, 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiEditBoxBindingCalls,
    mosaic_params::Values(
        // Creation: a box needs a background it can show.
        UiEditBoxBindingCase{"createFromImage",
                             "var b = ccui.EditBox.create(" UI_EDIT_BOX_SIZE ", 'bg.png'); "
                             "[b._className, b instanceof ccui.Widget, b.getString() === ''].join()",
                             "EditBox,true,true"},
        UiEditBoxBindingCase{"createNullSprite", "ccui.EditBox.create(" UI_EDIT_BOX_SIZE ", null)", "null"},
        UiEditBoxBindingCase{"createMissingImage", "ccui.EditBox.create(" UI_EDIT_BOX_SIZE ", 'missing.png')", "null"},
        UiEditBoxBindingCase{"createMissingFrame", "ccui.EditBox.create(" UI_EDIT_BOX_SIZE ", 'bg.png', 1)", "null"},
        UiEditBoxBindingCase{"createNumberIsAName", "ccui.EditBox.create(" UI_EDIT_BOX_SIZE ", 5)", "null"},
        UiEditBoxBindingCase{"createSpriteAndNumber", "ccui.EditBox.create(" UI_EDIT_BOX_SIZE ", null, 5)",
                             "throws: js_mosaic_ui_EditBox_create : wrong number of arguments"},
        UiEditBoxBindingCase{"createOneArgument", "ccui.EditBox.create(" UI_EDIT_BOX_SIZE ")",
                             "throws: js_mosaic_ui_EditBox_create : wrong number of arguments"},
        UiEditBoxBindingCase{"createFiveArguments",
                             "ccui.EditBox.create(" UI_EDIT_BOX_SIZE ", null, null, null, null)",
                             "throws: js_mosaic_ui_EditBox_create : wrong number of arguments"},
        UiEditBoxBindingCase{"createPlainObjectSprite", "ccui.EditBox.create(" UI_EDIT_BOX_SIZE ", {}, null)",
                             "throws: Invalid Native Object"},
        UiEditBoxBindingCase{"newIsUninitialised", "var b = new ccui.EditBox(); b.getString() === ''", "true"},
        UiEditBoxBindingCase{"initWithImage",
                             "new ccui.EditBox().initWithSizeAndBackgroundSprite(" UI_EDIT_BOX_SIZE ", 'bg.png')",
                             "true"},
        UiEditBoxBindingCase{"initWithNull",
                             "new ccui.EditBox().initWithSizeAndBackgroundSprite(" UI_EDIT_BOX_SIZE ", null)",
                             "false"},
        UiEditBoxBindingCase{"initTwiceRefused",
                             "var b = ccui.EditBox.create(" UI_EDIT_BOX_SIZE ", 'bg.png'); "
                             "b.initWithSizeAndBackgroundSprite(" UI_EDIT_BOX_SIZE ", 'bg.png')",
                             "false"},
        UiEditBoxBindingCase{"initOneArgument", "new ccui.EditBox().initWithSizeAndBackgroundSprite(" UI_EDIT_BOX_SIZE ")",
                             "throws: js_mosaic_ui_EditBox_initWithSizeAndBackgroundSprite : wrong number of arguments"},
        UiEditBoxBindingCase{"extendable", "typeof ccui.EditBox.extend + ':' + typeof ccui.EditBox.prototype.ctor",
                             "function:function"},
        // Methods.
        UiEditBoxBindingCase{"stringRoundTrip",
                             "var b = ccui.EditBox.create(" UI_EDIT_BOX_SIZE ", 'bg.png'); b.setString('hi'); "
                             "b.getString()",
                             "hi"},
        UiEditBoxBindingCase{"stringNullRefused",
                             "var seen; var b = ccui.EditBox.create(" UI_EDIT_BOX_SIZE ", 'bg.png'); b.setString('hi'); "
                             "try { b.setString(null); } catch (e) { seen = e.message; } seen + '|' + b.getString()",
                             "js_mosaic_ui_EditBox_setText : Error processing arguments|hi"},
        UiEditBoxBindingCase{"placeHolderRoundTrip",
                             "var b = ccui.EditBox.create(" UI_EDIT_BOX_SIZE ", 'bg.png'); b.setPlaceHolder('name'); "
                             "b.getPlaceHolder()",
                             "name"},
        UiEditBoxBindingCase{"maxLengthTruncates",
                             "var b = ccui.EditBox.create(" UI_EDIT_BOX_SIZE ", 'bg.png'); b.setMaxLength(3.9); "
                             "typeof b.getMaxLength() + b.getMaxLength()",
                             "number3"},
        UiEditBoxBindingCase{"fontColourNumber",
                             "ccui.EditBox.create(" UI_EDIT_BOX_SIZE ", 'bg.png').setFontColor(5)",
                             "throws: js_mosaic_ui_EditBox_setFontColor : wrong number of arguments"},
        UiEditBoxBindingCase{"fontColourObject",
                             "ccui.EditBox.create(" UI_EDIT_BOX_SIZE ", 'bg.png').setFontColor({r: 255, g: 0, b: 0})",
                             "undefined"},
        UiEditBoxBindingCase{"fontSizeCount", "ccui.EditBox.create(" UI_EDIT_BOX_SIZE ", 'bg.png').setFontSize()",
                             "throws: js_mosaic_ui_EditBox_setFontSize : wrong number of arguments: 0, was expecting 1"},
        UiEditBoxBindingCase{"getStringOnPlainObject", "ccui.EditBox.prototype.getString.call({})",
                             "throws: js_mosaic_ui_EditBox_getText : Invalid Native Object"},
        UiEditBoxBindingCase{"getStringOnButton", "ccui.EditBox.prototype.getString.call(ccui.Button.create())",
                             "throws: js_mosaic_ui_EditBox_getText : Invalid Native Object"},
        // The delegate's setter.
        UiEditBoxBindingCase{"delegateCount", "ccui.EditBox.create(" UI_EDIT_BOX_SIZE ", 'bg.png').setDelegate()",
                             "throws: wrong number of arguments: 0, was expecting 1"},
        UiEditBoxBindingCase{"delegateOnButton", "ccui.EditBox.prototype.setDelegate.call(ccui.Button.create(), {})",
                             "throws: Invalid Native Object"},
        UiEditBoxBindingCase{"delegateKeptOnTheObject",
                             "var b = ccui.EditBox.create(" UI_EDIT_BOX_SIZE ", 'bg.png'); var d = {}; "
                             "b.setDelegate(d); b._delegate === d",
                             "true"},
        // Layout margins.
        UiEditBoxBindingCase{"marginStartsAtZero", "JSON.stringify(new ccui.LayoutParameter().getMargin())",
                             R"({"left":0,"top":0,"right":0,"bottom":0})"},
        UiEditBoxBindingCase{"marginFourNumbers",
                             "var p = new ccui.LayoutParameter(); p.setMargin(1, 2, 3, 4); JSON.stringify(p.getMargin())",
                             R"({"left":1,"top":2,"right":3,"bottom":4})"},
        UiEditBoxBindingCase{"marginPartialObject",
                             "var p = new ccui.LayoutParameter(); p.setMargin(9, 9, 9, 9); p.setMargin({left: 1, top: true}); "
                             "JSON.stringify(p.getMargin())",
                             R"({"left":1,"top":1,"right":0,"bottom":0})"},
        UiEditBoxBindingCase{"marginStringConverts",
                             "var p = new ccui.LayoutParameter(); p.setMargin('5', 0, 0, 0); p.getMargin().left", "5"},
        UiEditBoxBindingCase{"marginObjectStringIsZero",
                             "var p = new ccui.LayoutParameter(); p.setMargin({left: '5'}); p.getMargin().left", "0"},
        UiEditBoxBindingCase{"marginTwoNumbers", "new ccui.LayoutParameter().setMargin(1, 2)",
                             "throws: Invalid number of arguments"},
        UiEditBoxBindingCase{"marginGetterArgument", "new ccui.LayoutParameter().getMargin(0)",
                             "throws: Invalid number of arguments"},
        UiEditBoxBindingCase{"marginSubclass",
                             "var p = new ccui.LinearLayoutParameter(); p.setMargin({bottom: 7}); p.getMargin().bottom",
                             "7"},
        UiEditBoxBindingCase{"marginOnWidget", "ccui.LayoutParameter.prototype.getMargin.call(ccui.Widget.create())",
                             "throws: Invalid Native Object"}));

#undef UI_EDIT_BOX_SIZE

// The same text can name a file or a cached frame, and the third argument picks which. The frame
// is registered as "edit-bg", a name no file has, so the two readings cannot both succeed.
TEST_F(UiEditBoxBindings, AThirdArgumentOfOneNamesASpriteFrame) {
    SpriteFrame* frame = SpriteFrame::create(root + "bg.png", Rect(0, 0, 16, 16));
    ASSERT_NE(frame, nullptr);
    // The cache is looked up by this name and not by the picture's path, and it has to hold the
    // frame before the first script runs.
    SpriteFrameCache::getInstance()->addSpriteFrame(frame, "edit-bg");
    EXPECT_EQ(eval("ccui.EditBox.create({width: 100, height: 30}, 'edit-bg', 1)._className"), "EditBox");
    EXPECT_EQ(eval("ccui.EditBox.create({width: 100, height: 30}, 'edit-bg')"), "null") << "kind 0: a file name";
    // The init method reads its third argument the same way as create.
    EXPECT_EQ(eval("new ccui.EditBox().initWithSizeAndBackgroundSprite({width: 100, height: 30}, 'edit-bg', 1)"),
              "true");
}

// One editing session from start to end. The change callback is given the whole text so far and
// not the typed character, so typing "a" and then "b" reports "a" and "ab". Closing the keyboard
// gives the end call first and the return call second.
TEST_F(UiEditBoxBindings, TheDelegateHearsBeginChangesEndThenReturn) {
    ui::EditBox* box = stageBox();
    ASSERT_NE(box, nullptr);
    // The callbacks also check what they are handed: the first argument is the very object the
    // script knows as `box`, and `this` is the delegate. The closing `1` gives eval a fixed
    // result, so a script that throws is noticed here.
    ASSERT_EQ(eval("var d = {"
                   "  editBoxEditingDidBegin: function (b) { seen.push('begin:' + (b === box)); },"
                   "  editBoxTextChanged: function (b, t) { seen.push('changed:' + t); },"
                   "  editBoxEditingDidEnd: function (b) { seen.push('end:' + b.getString()); },"
                   "  editBoxReturn: function (b) { seen.push('return:' + (this === d)); } };"
                   "box.setDelegate(d); 1"),
              "1");
    // The keyboard is opened on the implementation directly, so no touch has to be simulated.
    box->getImpl()->openKeyboard();
    type("a");
    type("b");
    box->getImpl()->closeKeyboard();
    EXPECT_EQ(eval("seen.join()"), "begin:true,changed:a,changed:ab,end:ab,return:true");
}

// A method counts as present only if it can be called. Here begin and end are absent and the
// change method is there but undefined. The session goes through all four moments, yet only the
// return call leaves a mark.
TEST_F(UiEditBoxBindings, OnlyTheMethodsTheDelegateHasAreCalled) {
    ui::EditBox* box = stageBox();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(eval("box.setDelegate({ editBoxReturn: function () { seen.push('return'); }, "
                   "editBoxTextChanged: undefined }); 1"),
              "1");
    box->getImpl()->openKeyboard();
    type("x");
    box->getImpl()->closeKeyboard();
    EXPECT_EQ(eval("seen.join()"), "return");
}

// The count is taken before the box exists, so "before + 1" means exactly one native delegate
// after two calls to setDelegate.
TEST_F(UiEditBoxBindings, ASecondDelegateFreesTheFirstAndTakesTheCalls) {
    const size_t before = JSB_EditBoxDelegate::getLiveCount();
    ui::EditBox* box = stageBox();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(eval("box.setDelegate({ editBoxTextChanged: function (b, t) { seen.push('first:' + t); } }); 1"), "1");
    // Kept for its address alone. The object behind it is freed by the next setDelegate, so it may
    // be compared but not followed.
    ui::EditBoxDelegate* first = box->getDelegate();
    ASSERT_EQ(eval("box.setDelegate({ editBoxTextChanged: function (b, t) { seen.push('second:' + t); } }); 1"), "1");
    EXPECT_NE(box->getDelegate(), first);
    EXPECT_EQ(JSB_EditBoxDelegate::getLiveCount(), before + 1) << "the first delegate is gone";
    // No script variable names the second delegate object. If the box did not keep it reachable,
    // this collection would take it and the typed "q" would reach nothing.
    fullAndShrinkingGC();
    box->getImpl()->openKeyboard();
    type("q");
    EXPECT_EQ(eval("seen.join()"), "second:q");
}

// The user object is a slot that game code may fill and clear as it likes. The delegate's lifetime
// must not hang on it, so the slot is set, then emptied, and the delegate still has to be alive
// and answering.
TEST_F(UiEditBoxBindings, ReplacingTheUserObjectKeepsTheDelegate) {
    ui::EditBox* box = stageBox();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(eval("box.setDelegate({ editBoxTextChanged: function (b, t) { seen.push(t); } }); 1"), "1");
    const size_t live = JSB_EditBoxDelegate::getLiveCount();
    box->setUserObject(Node::create());
    box->setUserObject(nullptr);
    EXPECT_EQ(JSB_EditBoxDelegate::getLiveCount(), live);
    box->getImpl()->openKeyboard();
    type("z");
    EXPECT_EQ(eval("seen.join()"), "z");
}

// Passing 5 still stores it in `_delegate`, but there is no object to call, so the native delegate
// becomes null and the earlier one is freed. The count returns to what it was before the box was
// made.
TEST_F(UiEditBoxBindings, ANonObjectDelegateSilencesTheBox) {
    const size_t before = JSB_EditBoxDelegate::getLiveCount();
    ui::EditBox* box = stageBox();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(eval("box.setDelegate({ editBoxReturn: function () { seen.push('return'); } }); box.setDelegate(5); "
                   "box._delegate"),
              "5");
    EXPECT_EQ(box->getDelegate(), nullptr);
    EXPECT_EQ(JSB_EditBoxDelegate::getLiveCount(), before);
    box->getImpl()->openKeyboard();
    type("z");
    box->getImpl()->closeKeyboard();
    EXPECT_EQ(eval("seen.length"), "0");
    EXPECT_STREQ(box->getText(), "z") << "the box goes on editing";
}

// The change callback throws in the middle of a session. The error must not stop the later
// callbacks or undo the typed text, so "end,return" arrives and the box still holds "a".
TEST_F(UiEditBoxBindings, AThrowingMethodDoesNotStopTheBox) {
    ui::EditBox* box = stageBox();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(eval("box.setDelegate({ editBoxTextChanged: function () { throw new Error('boom'); },"
                   "  editBoxEditingDidEnd: function () { seen.push('end'); },"
                   "  editBoxReturn: function () { seen.push('return'); } }); 1"),
              "1");
    box->getImpl()->openKeyboard();
    type("a");
    box->getImpl()->closeKeyboard();
    EXPECT_EQ(eval("seen.join()"), "end,return");
    EXPECT_STREQ(box->getText(), "a");
}

// Two counts are followed: the native delegates, and the entries held on behalf of an owner. Both
// have to fall back to their starting values once the box is gone.
TEST_F(UiEditBoxBindings, TheDelegateGoesWithTheBox) {
    const size_t before = JSB_EditBoxDelegate::getLiveCount();
    const size_t held = jsb_held_for_owner_count();
    ui::EditBox* box = stageBox();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(eval("box.setDelegate({}); 1"), "1");
    EXPECT_EQ(jsb_held_for_owner_count(), held + 1);
    // Takes away the scene's hold on the box. The box goes when the frame ends, which is why the
    // counts are read after endFrame.
    box->removeFromParent();
    endFrame();
    EXPECT_EQ(JSB_EditBoxDelegate::getLiveCount(), before);
    EXPECT_EQ(jsb_held_for_owner_count(), held);
    // The script object outlives its native, so a later call has to raise an error and not reach
    // freed memory.
    EXPECT_EQ(eval("box.getString()"), "throws: js_mosaic_ui_EditBox_getText : Invalid Native Object");
}

}  // namespace ui_edit_box_binding_test
}  // namespace mosaic
