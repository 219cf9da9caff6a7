/*
 * Runs short scripts against the ccui classes and checks argument conversion, results, error texts
 * and their log lines, class layout, object identity, listeners and margins. Most tests are
 * tables: eval runs a script and gives its value as text, or the raised error behind "throws: ",
 * and that text is compared whole. The fixtures build on UiClassBindings, which can also publish a
 * native made in C++ as a script global. Script globals outlive a single eval, so later steps of a
 * test use variables that earlier steps declared, until a host restart drops them. Listener tests
 * install script functions first and then fire the events, from C++ or from the script itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto.h"
#include "engine/scripting/js-bindings/manual/ui/jsb_mosaic_ui_manual.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/ScrollViewBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TabControl.h"
#include "engine/ui/Widget.h"
#include "tests/scripting/UiBindingTestSupport.h"
#include "tests/support/SceneRenderHarness.h"
#include "tests/support/FreedNativeText.h"

namespace mosaic {
namespace ui_class_bindings_test {

// Widgets whose event reporting the tests call directly, as the touch and
// input handling would. They have no script class of their own, so their
// script objects are of the nearest bound class.
template <class Self, class Base>
class FakeMaker : public Base {
public:
    // Self is the concrete fake, passed in by the fake itself, so `new Self()` builds the full
    // type and callers get it without a cast. The result is autoreleased: it lives until the
    // autorelease pool is next drained, and a test that needs it beyond that must retain it, as
    // the reset test does.
    static Self* make() {
        auto* w = new Self();
        // Construction has two phases; the constructor alone leaves a widget without the state
        // that init() sets up, so this must run before the fake is bound or fired.
        w->init();
        w->autorelease();
        return w;
    }
};

// The using declarations make the two handlers public, so a test can report a release or a cancel
// without building touches and sending them through a scene. Nothing is overridden: the code that
// runs is that of ui::Widget.
class FakeWidget : public FakeMaker<FakeWidget, ui::Widget> {
public:
    using ui::Widget::cancelUpEvent;
    using ui::Widget::releaseUpEvent;
};

// notifySelectChanged takes the new state, true for selected and false for unselected. Calling it
// reports the change to the listeners directly, without a tap on the box.
class FakeCheckBox : public FakeMaker<FakeCheckBox, ui::CheckBox> {
public:
    using ui::CheckBox::notifySelectChanged;
};

// percentChangedEvent is given the kind of event to report, so the tests choose the sequence of a
// drag themselves instead of moving the ball.
class FakeSlider : public FakeMaker<FakeSlider, ui::Slider> {
public:
    using ui::Slider::percentChangedEvent;
};

// Common base of the fixtures here. The context cx, the core, eval and nativeOf come from the base
// classes; this level adds the manual registration and bindGlobal.
class UiClassBindings : public UiBindingHostTest {
protected:
    // Callbacks are queued here for the start of the host. The base class goes first so that the
    // manual registration is queued behind whatever the base queues; the margin methods tested
    // below are attached to ccui.LayoutParameter.prototype by the manual bindings, which therefore
    // need that class to exist already.
    void registerMore() override {
        UiBindingHostTest::registerMore();
        core->addRegisterCallback(js_mosaic_ui_register_manual);
    }

    // Binds a native made here to a script global of that name.
    template <class Declared>
    void bindGlobal(const char* name, Declared* native) {
        // The global is held in a rooted handle because the calls below may allocate, and a
        // collection can then move or free objects that are known only through a raw pointer.
        JS::RootedObject g(cx, core->getGlobalObject());
        // The test body runs outside any realm. Objects can only be created and properties set
        // once the realm of the global has been entered, and the guard leaves it again at the end
        // of the function.
        JSAutoRealm realm(cx, g);
        // Declared is spelled out at the call, as in bindGlobal<ui::Widget>("w", w) for a
        // FakeWidget. That makes the lookup use a class with bindings; letting the compiler deduce
        // FakeWidget would ask for a class that has none. A null result turns into the script
        // value null, which the next check catches, since isObject() is false for null.
        JS::RootedValue v(cx, JS::ObjectOrNullValue(js_get_or_create_jsobject<Declared>(cx, native)));
        // ASSERT macros return from the enclosing function only. When one fails here the test is
        // marked as failed, but the calling test body carries on with its next statement.
        ASSERT_TRUE(v.isObject());
        ASSERT_TRUE(JS_SetProperty(cx, g, name, v));
    }
};

// ---------------------------------------------------------------------------
// One script and the text it gives (or raises).

using UiClassCase = UiScriptCase;

// Argument conversions, seen through the values the natives keep.
class UiClassConversions : public UiClassBindings, public ::testing::WithParamInterface<UiClassCase> {};

// Conversions cannot be observed directly, so each script passes a value in through a setter and
// reads it back through the matching getter, or shows the error raised instead. The script is
// appended to the failure message because the compared texts alone, such as "true" against
// "false", would not tell what was run.
TEST_P(UiClassConversions, ReachTheNativeAsConverted) {
    EXPECT_EQ(eval(GetParam().script), GetParam().expected) << GetParam().script;
}

// Because eval gives text, a result of 5 and one of '5' look alike; stringFromNumber compares with
// === inside the script to tell them apart. For floats null and undefined differ: setTopMargin(4)
// then setTopMargin(null) reads back 0, while undefined raises an error that also names the
// argument. In sizeFresh the script writes 99 into the returned size, and the next getSize() is
// another object that still says 30, so results are copies and not views of the native.
// colourMissingComponent leaves out the fourth component and is still accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiClassConversions,
    mosaic_params::Values(
        // Integers (the edges) truncate toward zero; NaN and text fail.
        UiClassCase{"edgeTruncates", "var c = ccui.LayoutComponent.create(); c.setHorizontalEdge(3.9); "
                                     "c.setVerticalEdge(-1.7); [c.getHorizontalEdge(), c.getVerticalEdge()].join()",
                    "3,-1"},
        UiClassCase{"edgeFromNumericText", "var c = ccui.LayoutComponent.create(); c.setVerticalEdge('2'); "
                                           "c.getVerticalEdge()",
                    "2"},
        UiClassCase{"edgeNaN", "ccui.LayoutComponent.create().setHorizontalEdge(NaN)",
                    "throws: js_mosaic_ui_LayoutComponent_setHorizontalEdge : Error processing arguments"},
        UiClassCase{"edgeText", "ccui.LayoutComponent.create().setVerticalEdge('top')",
                    "throws: js_mosaic_ui_LayoutComponent_setVerticalEdge : Error processing arguments"},
        // Floats: numbers and numeric texts; NaN and other texts fail.
        UiClassCase{"floatFromText", "var c = ccui.LayoutComponent.create(); c.setPercentWidth('0.5'); "
                                     "c.getPercentWidth()",
                    "0.5"},
        UiClassCase{"floatKeepsFraction", "var c = ccui.LayoutComponent.create(); c.setLeftMargin(3.25); "
                                          "c.getLeftMargin()",
                    "3.25"},
        UiClassCase{"floatNaN", "ccui.LayoutComponent.create().setPercentWidth(NaN)",
                    "throws: js_mosaic_ui_LayoutComponent_setPercentWidth : Error processing arguments"},
        UiClassCase{"floatWord", "ccui.LayoutComponent.create().setPercentWidth('half')",
                    "throws: js_mosaic_ui_LayoutComponent_setPercentWidth : Error processing arguments"},
        UiClassCase{"floatUndefined", "ccui.LayoutComponent.create().setTopMargin(undefined)",
                    "throws: js_mosaic_ui_LayoutComponent_setTopMargin : Error processing arguments: argument 1 of "
                    "ccui.LayoutComponent.setTopMargin is undefined"},
        UiClassCase{"floatNullIsZero", "var c = ccui.LayoutComponent.create(); c.setTopMargin(4); "
                                       "c.setTopMargin(null); c.getTopMargin()",
                    "0"},
        // Flags take any value's truthiness.
        UiClassCase{"flagZero", "var c = ccui.LayoutComponent.create(); c.setStretchWidthEnabled(1); "
                                "c.setStretchWidthEnabled(0); c.isStretchWidthEnabled()",
                    "false"},
        UiClassCase{"flagText", "var c = ccui.LayoutComponent.create(); c.setStretchWidthEnabled('no'); "
                                "c.isStretchWidthEnabled()",
                    "true"},
        UiClassCase{"flagObject", "var c = ccui.LayoutComponent.create(); c.setPercentHeightEnabled({}); "
                                  "c.isPercentHeightEnabled()",
                    "true"},
        // Points: positions keep NaN, percent sizes refuse it.
        UiClassCase{"positionKeepsNaN", "var n = new cc.Node(); var c = ccui.LayoutComponent.bindLayoutComponent(n); "
                                        "c.setPosition({x: NaN, y: 1}); var p = c.getPosition(); "
                                        "[isNaN(p.x), p.y].join()",
                    "true,1"},
        UiClassCase{"percentSizeRefusesNaN", "ccui.LayoutComponent.create().setPercentContentSize({x: NaN, y: 1})",
                    "throws: js_mosaic_ui_LayoutComponent_setPercentContentSize : Error processing arguments"},
        UiClassCase{"percentSizeRoundTrip", "var c = ccui.LayoutComponent.create(); "
                                            "c.setPercentContentSize({x: 0.25, y: '0.75'}); "
                                            "JSON.stringify(c.getPercentContentSize())",
                    R"({"x":0.25,"y":0.75})"},
        UiClassCase{"pointNotObject", "ccui.LayoutComponent.create().setAnchorPosition(5)",
                    "throws: js_mosaic_ui_LayoutComponent_setAnchorPosition : Error processing arguments"},
        UiClassCase{"sizeFresh", "var n = new cc.Node(); var c = ccui.LayoutComponent.bindLayoutComponent(n); "
                                 "c.setSize({width: 30, height: 20}); var s = c.getSize(); s.width = 99; "
                                 "[s === c.getSize(), c.getSize().width, n.getContentSize().height].join()",
                    "false,30,20"},
        // Strings: numbers give their text; other values fail.
        UiClassCase{"stringFromNumber", "var h = ccui.TabHeader.create(); h.setTitleText(5); "
                                        "h.getTitleText() === '5'",
                    "true"},
        UiClassCase{"stringNull", "ccui.TabHeader.create().setTitleText(null)",
                    "throws: js_mosaic_ui_TabHeader_setTitleText : Error processing arguments"},
        UiClassCase{"stringUndefined", "ccui.TabHeader.create().setTitleFontName(undefined)",
                    "throws: js_mosaic_ui_TabHeader_setTitleFontName : Error processing arguments: argument 1 of "
                    "ccui.TabHeader.setTitleFontName is undefined"},
        UiClassCase{"stringBool", "ccui.TabHeader.create().setTitleText(true)",
                    "throws: js_mosaic_ui_TabHeader_setTitleText : Error processing arguments"},
        UiClassCase{"stringObject", "ccui.TabHeader.create().setTitleText({})",
                    "throws: js_mosaic_ui_TabHeader_setTitleText : Error processing arguments"},
        // Pointers: null passes, a number fails, an object without a native
        // stops the call, a native of another class fails.
        UiClassCase{"pointerNull", "ccui.LayoutComponent.bindLayoutComponent(null)", "null"},
        UiClassCase{"pointerNumber", "ccui.LayoutComponent.bindLayoutComponent(5)",
                    "throws: js_mosaic_ui_LayoutComponent_bindLayoutComponent : Error processing arguments"},
        UiClassCase{"pointerUnbound", "ccui.LayoutComponent.bindLayoutComponent({})",
                    "throws: Invalid Native Object"},
        UiClassCase{"pointerUnboundPrototype", "ccui.LayoutComponent.bindLayoutComponent(cc.Node.prototype)",
                    "throws: Invalid Native Object"},
        UiClassCase{"pointerOtherClass", "ccui.TabControl.create().indexOfTabHeader(ccui.Button.create())",
                    "throws: js_mosaic_ui_TabControl_indexOfTabHeader : Error processing arguments"},
        UiClassCase{"pointerNullHeaderIndex", "ccui.TabControl.create().indexOfTabHeader(null)", "-1"},
        // Colours and counts.
        UiClassCase{"colourMissingComponent", "var h = ccui.TabHeader.create(); "
                                              "h.setTitleColor({r: 10, g: 20, b: 30}); "
                                              "var c = h.getTitleColor(); [c.r, c.g, c.b].join()",
                    "10,20,30"},
        UiClassCase{"colourNotObject", "ccui.TabHeader.create().setTitleColor('red')",
                    "throws: js_mosaic_ui_TabHeader_setTitleColor : Error processing arguments"},
        UiClassCase{"fontSizeRoundTrip", "var h = ccui.TabHeader.create(); h.setTitleFontSize('18'); "
                                         "h.getTitleFontSize()",
                    "18"},
        UiClassCase{"autoHideTime", "var b = new ccui.ScrollViewBar(null, 1); b.setAutoHideTime(0.5); "
                                    "b.getAutoHideTime()",
                    "0.5"},
        UiClassCase{"cornerRoundTrip", "var b = new ccui.ScrollViewBar(null, 1); "
                                       "b.setPositionFromCorner({x: 1, y: 2}); "
                                       "JSON.stringify(b.getPositionFromCorner())",
                    R"({"x":1,"y":2})"},
        UiClassCase{"cornerRefusesNaN", "new ccui.ScrollViewBar(null, 1).setPositionFromCorner({x: NaN, y: 2})",
                    "throws: js_mosaic_ui_ScrollViewBar_setPositionFromCorner : Error processing arguments"},
        UiClassCase{"autoHideFlag", "var b = new ccui.ScrollViewBar(null, 2); b.setAutoHideEnabled(''); "
                                    "b.isAutoHideEnabled()",
                    "false"}),
    uiScriptCaseName);

// What the makers build and what the getters hand back.
class UiClassResults : public UiClassBindings, public ::testing::WithParamInterface<UiClassCase> {};

// Here the input is ordinary and the interest lies in the output: which fields the create
// overloads fill, and which defaults and types the getters give back.
TEST_P(UiClassResults, AreWhatTheNativeHolds) {
    EXPECT_EQ(eval(GetParam().script), GetParam().expected) << GetParam().script;
}

// join() writes null and undefined as empty text, so headerPlain's ",-1,true" starts with an empty
// title, and emptyLookups maps through String first to make the nulls visible. headerOfSixNames
// pins the argument order: after the title come back normal, back pressed, cross normal, back
// disabled, cross disabled. componentLaysOutItsOwner can be worked out by hand: the parent is 200
// wide, so a percent width of 0.5 gives the child 100 and a percent x of 0.25 puts it at 50. The
// layout is applied by refreshLayout(), so the setters come before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiClassResults,
    mosaic_params::Values(
        UiClassCase{"headerOfThreeNames", "var h = ccui.TabHeader.create('Hands', 'bg.png', 'x.png'); "
                                          "[h.getTitleText(), h.getBackNormalFile().file, h.getCrossNormalFile().file, "
                                          "h.getBackNormalFile().type, h._className].join()",
                    "Hands,bg.png,x.png,0,TabHeader"},
        UiClassCase{"headerOfThreeNamesAndKind", "var h = ccui.TabHeader.create('t', 'bg', 'x', 1); "
                                                 "[h.getBackNormalFile().type, h.getCrossNormalFile().type].join()",
                    "1,1"},
        UiClassCase{"headerOfSixNames", "var h = ccui.TabHeader.create('t', 'a.png', 'b.png', 'c.png', 'd.png', "
                                        "'e.png'); [h.getBackNormalFile().file, h.getBackPressedFile().file, "
                                        "h.getCrossNormalFile().file, h.getBackDisabledFile().file, "
                                        "h.getCrossDisabledFile().file, h.getBackNormalFile().type].join()",
                    "a.png,b.png,c.png,d.png,e.png,0"},
        UiClassCase{"headerOfSixNamesAndKind", "ccui.TabHeader.create('t', 'a', 'b', 'c', 'd', 'e', 1)"
                                               ".getCrossDisabledFile().type",
                    "1"},
        UiClassCase{"headerPlain", "var h = ccui.TabHeader.create(); [h.getTitleText(), h.getIndexInTabControl(), "
                                   "h.getTitleRenderer() === null || h.getTitleRenderer() instanceof cc.Label].join()",
                    ",-1,true"},
        UiClassCase{"headerFont", "var h = ccui.TabHeader.create(); h.setTitleFontName('Arial'); "
                                  "[h.getTitleFontName(), typeof h.getTitleFontSize()].join()",
                    "Arial,number"},
        UiClassCase{"headerWidthIsWhole", "var c = ccui.TabControl.create(); c.setHeaderWidth(10.7); "
                                          "c.setHeaderHeight(30.2); [c.getHeaderWidth(), c.getHeaderHeight()].join()",
                    "10,30"},
        UiClassCase{"dockAndZoom", "var c = ccui.TabControl.create(); c.setHeaderDockPlace(2); "
                                   "c.setHeaderSelectedZoom(0.25); c.ignoreHeadersTextureSize(0); "
                                   "[c.getHeaderDockPlace(), c.getHeaderSelectedZoom(), "
                                   "c.isIgnoreHeadersTextureSize()].join()",
                    "2,0.25,false"},
        UiClassCase{"controlCreateIsNew", "var a = ccui.TabControl.create(); var b = ccui.TabControl.create(); "
                                          "[a === b, a._className, a.getTabCount(), a.getSelectedTabIndex()].join()",
                    "false,TabControl,0,-1"},
        UiClassCase{"emptyLookups", "var c = ccui.TabControl.create(); [c.getTabHeader(0), c.getTabContainer(0)]"
                                    ".map(String).join()",
                    "null,null"},
        UiClassCase{"componentDefaults", "var c = ccui.LayoutComponent.create(); [c.getHorizontalEdge(), "
                                         "c.getVerticalEdge(), c.isPercentWidthEnabled(), "
                                         "c.getUsingPercentContentSize(), JSON.stringify(c.getSize()), "
                                         "JSON.stringify(c.getPosition())].join('|')",
                    R"(0|0|false|false|{"width":0,"height":0}|{"x":0,"y":0})"},
        UiClassCase{"componentLaysOutItsOwner",
                    "var parent = new cc.Node(); parent.setContentSize({width: 200, height: 100}); "
                    "var child = new cc.Node(); parent.addChild(child); "
                    "var c = ccui.LayoutComponent.bindLayoutComponent(child); c.setPercentWidthEnabled(true); "
                    "c.setPercentWidth(0.5); c.setPositionPercentXEnabled(true); c.setPositionPercentX(0.25); "
                    "c.refreshLayout(); [child.getContentSize().width, child.getPositionX()].join()",
                    "100,50"}),
    uiScriptCaseName);

// Error texts and the refusals of input the natives cannot use.
class UiClassErrors : public UiClassBindings, public ::testing::WithParamInterface<UiClassCase> {};

// The whole message is compared, function name included, so renaming a bound function or rewording
// its error shows up here.
TEST_P(UiClassErrors, RaiseTheirText) { EXPECT_EQ(eval(GetParam().script), GetParam().expected) << GetParam().script; }

// The table fixes the order of the checks. `this` comes first: getTitleText called on {} with two
// surplus arguments reports the native, not the count. The count comes before the values:
// insertTab(0, null) reports 2 arguments, not the null header. Overload sets give the short count
// text even when only a type is wrong, as in setSelectTab('x'). insertTab accepts indices from 0
// to the current count, so 1 is refused on an empty control, but in insertTabSameHeaderTwice index
// 1 is in range and it is the repeated header that is refused. tabLookupsOutOfRange joins four
// nulls and one false into ",,,,false".
INSTANTIATE_TEST_SUITE_P(
    Cases, UiClassErrors,
    mosaic_params::Values(
        // `this` without a native, or with a native of another class.
        UiClassCase{"prototypeCall", "ccui.LayoutComponent.prototype.getSize()",
                    "throws: js_mosaic_ui_LayoutComponent_getSize : Invalid Native Object"},
        UiClassCase{"componentMethodOnWidget",
                    "ccui.LayoutComponent.prototype.setPercentWidth.call(ccui.Widget.create(), 1)",
                    "throws: js_mosaic_ui_LayoutComponent_setPercentWidth : Invalid Native Object"},
        UiClassCase{"componentMethodOnOtherComponent",
                    "ccui.LayoutComponent.prototype.refreshLayout.call(cc.Component.create())",
                    "throws: js_mosaic_ui_LayoutComponent_refreshLayout : Invalid Native Object"},
        UiClassCase{"controlMethodOnHeader", "ccui.TabControl.prototype.getTabCount.call(ccui.TabHeader.create())",
                    "throws: js_mosaic_ui_TabControl_getTabCount : Invalid Native Object"},
        UiClassCase{"headerMethodOnCheckBox",
                    "ccui.TabHeader.prototype.setTitleText.call(ccui.CheckBox.create(), 'x')",
                    "throws: js_mosaic_ui_TabHeader_setTitleText : Invalid Native Object"},
        UiClassCase{"barMethodOnNode", "ccui.ScrollViewBar.prototype.setWidth.call(new cc.Node(), 1)",
                    "throws: js_mosaic_ui_ScrollViewBar_setWidth : Invalid Native Object"},
        UiClassCase{"barMethodOnScrollView", "ccui.ScrollViewBar.prototype.onScrolled.call(ccui.ScrollView.create(), "
                                             "{x: 0, y: 0})",
                    "throws: js_mosaic_ui_ScrollViewBar_onScrolled : Invalid Native Object"},
        UiClassCase{"thisBeforeCount", "ccui.TabHeader.prototype.getTitleText.call({}, 1, 2)",
                    "throws: js_mosaic_ui_TabHeader_getTitleText : Invalid Native Object"},
        UiClassCase{"inheritedMethodOnHeader", "var h = ccui.TabHeader.create(); h.setSelected(true); h.isSelected()",
                    "true"},
        // Counts of one-form methods.
        UiClassCase{"getterWithArgument", "ccui.LayoutComponent.create().getRightMargin(1)",
                    "throws: js_mosaic_ui_LayoutComponent_getRightMargin : wrong number of arguments: 1, was "
                    "expecting 0"},
        UiClassCase{"setterWithout", "ccui.LayoutComponent.create().setSize()",
                    "throws: js_mosaic_ui_LayoutComponent_setSize : wrong number of arguments: 0, was expecting 1"},
        UiClassCase{"setterWithTwo", "ccui.TabControl.create().setHeaderWidth(1, 2)",
                    "throws: js_mosaic_ui_TabControl_setHeaderWidth : wrong number of arguments: 2, was expecting 1"},
        UiClassCase{"insertTabTwo", "ccui.TabControl.create().insertTab(0, null)",
                    "throws: js_mosaic_ui_TabControl_insertTab : wrong number of arguments: 2, was expecting 3"},
        UiClassCase{"onScrolledWithout", "new ccui.ScrollViewBar(null, 1).onScrolled()",
                    "throws: js_mosaic_ui_ScrollViewBar_onScrolled : wrong number of arguments: 0, was expecting 1"},
        UiClassCase{"listenerWithout", "ccui.TabControl.create().setTabChangedEventListener()",
                    "throws: js_mosaic_ui_TabControl_setTabChangedEventListener : wrong number of arguments: 0, was "
                    "expecting 1"},
        // Statics and overload sets: the short text.
        UiClassCase{"createWithArgument", "ccui.LayoutComponent.create(1)",
                    "throws: js_mosaic_ui_LayoutComponent_create : wrong number of arguments"},
        UiClassCase{"bindWithout", "ccui.LayoutComponent.bindLayoutComponent()",
                    "throws: js_mosaic_ui_LayoutComponent_bindLayoutComponent : wrong number of arguments"},
        UiClassCase{"controlCreateWithArgument", "ccui.TabControl.create(0)",
                    "throws: js_mosaic_ui_TabControl_create : wrong number of arguments"},
        UiClassCase{"headerCreateFive", "ccui.TabHeader.create('t', 'a', 'b', 0, 1)",
                    "throws: js_mosaic_ui_TabHeader_create : wrong number of arguments"},
        UiClassCase{"headerCreateOne", "ccui.TabHeader.create('t')",
                    "throws: js_mosaic_ui_TabHeader_create : wrong number of arguments"},
        UiClassCase{"headerCreateBadKind", "ccui.TabHeader.create('t', 'a', 'b', 'kind')",
                    "throws: js_mosaic_ui_TabHeader_create : wrong number of arguments"},
        UiClassCase{"selectTabText", "ccui.TabControl.create().setSelectTab('x')",
                    "throws: js_mosaic_ui_TabControl_setSelectTab : wrong number of arguments"},
        UiClassCase{"selectTabTwo", "ccui.TabControl.create().setSelectTab(0, 1)",
                    "throws: js_mosaic_ui_TabControl_setSelectTab : wrong number of arguments"},
        UiClassCase{"selectTabUnbound", "ccui.TabControl.create().setSelectTab({})", "throws: Invalid Native Object"},
        UiClassCase{"barCreateOne", "ccui.ScrollViewBar.create(ccui.ScrollView.create())",
                    "throws: js_mosaic_ui_ScrollViewBar_create : wrong number of arguments"},
        // Construction.
        UiClassCase{"newTabHeader", "new ccui.TabHeader()", "throws: ccui.TabHeader cannot be constructed with new"},
        UiClassCase{"newTabControl", "new ccui.TabControl()", "throws: ccui.TabControl cannot be constructed with new"},
        UiClassCase{"newBarWithout", "new ccui.ScrollViewBar()",
                    "throws: js_mosaic_ui_ScrollViewBar_constructor : Error processing arguments"},
        UiClassCase{"newBarNumberParent", "new ccui.ScrollViewBar(3, 1)",
                    "throws: js_mosaic_ui_ScrollViewBar_constructor : Error processing arguments"},
        UiClassCase{"newBarUnboundParent", "new ccui.ScrollViewBar({}, 1)", "throws: Invalid Native Object"},
        UiClassCase{"newBarBadDirection", "new ccui.ScrollViewBar(null, 'up')",
                    "throws: js_mosaic_ui_ScrollViewBar_constructor : Error processing arguments"},
        UiClassCase{"subclassStringParent",
                    "var B = ccui.ScrollViewBar.extend({ctor: function () { this._super('view', 1); }}); new B()",
                    "throws: js_mosaic_ui_ScrollViewBar_ctor : Error processing arguments"},
        // Input the natives cannot use is refused, not dropped.
        UiClassCase{"insertTabNullHeader", "ccui.TabControl.create().insertTab(0, null, ccui.Layout.create())",
                    "throws: js_mosaic_ui_TabControl_insertTab : Error processing arguments"},
        UiClassCase{"insertTabNullContainer", "ccui.TabControl.create().insertTab(0, ccui.TabHeader.create(), null)",
                    "throws: js_mosaic_ui_TabControl_insertTab : Error processing arguments"},
        UiClassCase{"insertTabNegative",
                    "ccui.TabControl.create().insertTab(-1, ccui.TabHeader.create(), ccui.Layout.create())",
                    "throws: js_mosaic_ui_TabControl_insertTab : Error processing arguments"},
        UiClassCase{"insertTabPastEnd",
                    "ccui.TabControl.create().insertTab(1, ccui.TabHeader.create(), ccui.Layout.create())",
                    "throws: js_mosaic_ui_TabControl_insertTab : Error processing arguments"},
        UiClassCase{"insertTabHeaderNumber", "ccui.TabControl.create().insertTab(0, 4, ccui.Layout.create())",
                    "throws: js_mosaic_ui_TabControl_insertTab : Error processing arguments"},
        UiClassCase{"insertTabContainerOfOtherClass",
                    "ccui.TabControl.create().insertTab(0, ccui.TabHeader.create(), ccui.Button.create())",
                    "throws: js_mosaic_ui_TabControl_insertTab : Error processing arguments"},
        UiClassCase{"insertTabHeaderOfAnotherControl",
                    "var h = ccui.TabHeader.create(); ccui.TabControl.create().insertTab(0, h, ccui.Layout.create()); "
                    "ccui.TabControl.create().insertTab(0, h, ccui.Layout.create())",
                    "throws: js_mosaic_ui_TabControl_insertTab : Error processing arguments"},
        UiClassCase{"insertTabSameHeaderTwice",
                    "var c = ccui.TabControl.create(); var h = ccui.TabHeader.create(); "
                    "c.insertTab(0, h, ccui.Layout.create()); c.insertTab(1, h, ccui.Layout.create())",
                    "throws: js_mosaic_ui_TabControl_insertTab : Error processing arguments"},
        UiClassCase{"insertTabPlacedContainer",
                    "var l = ccui.Layout.create(); new cc.Node().addChild(l); "
                    "ccui.TabControl.create().insertTab(0, ccui.TabHeader.create(), l)",
                    "throws: js_mosaic_ui_TabControl_insertTab : Error processing arguments"},
        UiClassCase{"refusedInsertLeavesNoTab", "var c = ccui.TabControl.create(); "
                                                "try { c.insertTab(0, null, ccui.Layout.create()); } catch (e) {} "
                                                "c.getTabCount()",
                    "0"},
        UiClassCase{"tabLookupsOutOfRange", "var c = ccui.TabControl.create(); "
                                            "c.insertTab(0, ccui.TabHeader.create(), ccui.Layout.create()); "
                                            "[c.getTabHeader(-1), c.getTabContainer(-1), c.getTabHeader(1), "
                                            "c.getTabContainer(1), c.getTabHeader(0) === null].join()",
                    ",,,,false"},
        UiClassCase{"barCreateNullParent", "ccui.ScrollViewBar.create(null, 1)",
                    "throws: js_mosaic_ui_ScrollViewBar_create : Error processing arguments"},
        UiClassCase{"barCreateNumberParent", "ccui.ScrollViewBar.create(5, 1)",
                    "throws: js_mosaic_ui_ScrollViewBar_create : Error processing arguments"},
        UiClassCase{"barCreateLayoutParent", "ccui.ScrollViewBar.create(ccui.Layout.create(), 1)",
                    "throws: js_mosaic_ui_ScrollViewBar_create : Error processing arguments"},
        UiClassCase{"barCreateUnboundParent", "ccui.ScrollViewBar.create({}, 1)", "throws: Invalid Native Object"},
        UiClassCase{"unreadyBarSetWidth", "new ccui.ScrollViewBar(null, 1).setWidth(4)",
                    "throws: js_mosaic_ui_ScrollViewBar_setWidth : Error processing arguments"},
        UiClassCase{"unreadyBarOnScrolled", "new ccui.ScrollViewBar(ccui.ScrollView.create(), 1).onScrolled({x: 0, y: 0})",
                    "throws: js_mosaic_ui_ScrollViewBar_onScrolled : Error processing arguments"},
        UiClassCase{"unreadyBarWidth", "new ccui.ScrollViewBar(null, 1).getWidth()", "0"},
        UiClassCase{"onScrolledNaN", "new ccui.ScrollViewBar(null, 1).onScrolled({x: 0, y: NaN})",
                    "throws: js_mosaic_ui_ScrollViewBar_onScrolled : Error processing arguments"}),
    uiScriptCaseName);

// What the errors write to the log besides raising: the logged kinds give
// the source line and the text, the count kinds nothing.
struct UiClassLogCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold
    // letters, digits and underscores only.
    const char* name;
    // Has to raise an error; the test has no branch for a script that returns normally.
    const char* script;
    // The message without its "throws: " prefix, which the test puts in front before comparing.
    const char* raised;
    // Empty text demands that nothing at all was printed. Otherwise each line, the last one
    // included, ends with a newline.
    const char* logged;  // lines joined by '\n', line numbers as "N"
};

// googletest finds this overload through the parameter's namespace when it describes a case.
// Without it the struct would be printed as raw bytes, which here are pointer values that change
// from run to run.
void PrintTo(const UiClassLogCase& c, std::ostream* os) { *os << c.name; }

// Turns "Line: 412, Function" into "Line: N, Function", so expected logs stay valid when code in
// the binding sources moves up or down. The digits are replaced only behind "Line: "; numbers
// elsewhere in a message, such as argument counts, remain and are compared. The pattern is static
// and so is compiled once, on the first call.
std::string uiClassWithoutLineNumbers(const std::string& text) {
    static const std::regex line("Line: [0-9]+");
    return std::regex_replace(text, line, "Line: N");
}

// A fixture of its own is needed because a parameterised fixture has one parameter type, and these
// cases carry the logged text as well.
class UiClassErrorLog : public UiClassBindings, public ::testing::WithParamInterface<UiClassLogCase> {};

// Checks both channels of one failure: the exception that the script sees and the lines that reach
// standard output. Everything printed between the start and the end of the capture counts, so a
// stray print inside eval would fail the cases that expect silence.
TEST_P(UiClassErrorLog, WritesOnlyTheLoggedKinds) {
    const UiClassLogCase& c = GetParam();
    ::testing::internal::CaptureStdout();
    // The result is kept and compared later, so that the capture encloses the evaluation and
    // nothing else.
    const std::string result = eval(c.script);
    // Ends the capture and restores standard output before the first EXPECT. A failure report
    // printed while the capture was still running would be swallowed along with the log.
    const std::string log = ::testing::internal::GetCapturedStdout();
    // An error raised by something other than the binding, such as a syntax error in the script,
    // fails here because its text differs.
    EXPECT_EQ(result, std::string("throws: ") + c.raised);
    EXPECT_EQ(uiClassWithoutLineNumbers(log), c.logged);
}

// Builds the two lines that a logged error prints: a header with file, line and function, then the
// message. fn and text must be string literals, since the pieces are joined by literal
// concatenation at compile time. The file is fixed to the generated bindings, which is why the
// margins case at the end of the table writes its header out by hand. The macro is undefined again
// right after the table.
#define UI_CLASS_LOGGED(fn, text)                                                                          \
    "jsb: ERROR: File engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto: Line: N, Function: " fn "\n" \
    text "\n"

// The cases with an empty last field are the silent kinds: a wrong count on a method with one
// form, an overload set in which no form matched, a constructor that refuses, and a wrong count in
// the margin methods. The others are logged under the function that raised them.
// objectWithoutNative shows that the header names the function even when the message itself,
// "Invalid Native Object", does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiClassErrorLog,
    mosaic_params::Values(
        UiClassLogCase{"prototypeCall", "ccui.LayoutComponent.prototype.getSize()",
                       "js_mosaic_ui_LayoutComponent_getSize : Invalid Native Object",
                       UI_CLASS_LOGGED("js_mosaic_ui_LayoutComponent_getSize",
                                       "js_mosaic_ui_LayoutComponent_getSize : Invalid Native Object")},
        UiClassLogCase{"argumentError", "ccui.TabControl.create().setHeaderWidth(NaN)",
                       "js_mosaic_ui_TabControl_setHeaderWidth : Error processing arguments",
                       UI_CLASS_LOGGED("js_mosaic_ui_TabControl_setHeaderWidth",
                                       "js_mosaic_ui_TabControl_setHeaderWidth : Error processing arguments")},
        UiClassLogCase{"objectWithoutNative", "ccui.LayoutComponent.bindLayoutComponent({})", "Invalid Native Object",
                       UI_CLASS_LOGGED("js_mosaic_ui_LayoutComponent_bindLayoutComponent", "Invalid Native Object")},
        UiClassLogCase{"refusedInsert", "ccui.TabControl.create().insertTab(0, null, null)",
                       "js_mosaic_ui_TabControl_insertTab : Error processing arguments",
                       UI_CLASS_LOGGED("js_mosaic_ui_TabControl_insertTab",
                                       "js_mosaic_ui_TabControl_insertTab : Error processing arguments")},
        UiClassLogCase{"ctorArguments",
                       "var B = ccui.ScrollViewBar.extend({ctor: function () { this._super(7, 1); }}); new B()",
                       "js_mosaic_ui_ScrollViewBar_ctor : Error processing arguments",
                       UI_CLASS_LOGGED("js_mosaic_ui_ScrollViewBar_ctor",
                                       "js_mosaic_ui_ScrollViewBar_ctor : Error processing arguments")},
        UiClassLogCase{"getterCount", "ccui.LayoutComponent.create().getRightMargin(1)",
                       "js_mosaic_ui_LayoutComponent_getRightMargin : wrong number of arguments: 1, was expecting 0", ""},
        UiClassLogCase{"overloadMiss", "ccui.TabControl.create().setSelectTab('x')",
                       "js_mosaic_ui_TabControl_setSelectTab : wrong number of arguments", ""},
        UiClassLogCase{"refusingConstructor", "new ccui.TabControl()", "ccui.TabControl cannot be constructed with new",
                       ""},
        UiClassLogCase{"marginsWithoutNative", "ccui.LayoutParameter.prototype.setMargin(1, 2, 3, 4)",
                       "Invalid Native Object",
                       "jsb: ERROR: File engine/scripting/js-bindings/manual/ui/jsb_mosaic_ui_manual: Line: N, "
                       "Function: js_mosaic_LayoutParameter_setMargin\nInvalid Native Object\n"},
        UiClassLogCase{"marginsCount", "new ccui.LayoutParameter().getMargin(1)", "Invalid number of arguments", ""}),
    [](const ::testing::TestParamInfo<UiClassLogCase>& info) { return std::string(info.param.name); });

#undef UI_CLASS_LOGGED

// ---------------------------------------------------------------------------
// The namespace: every class of the fixed table, in its order.

enum class UiCtorKind { Builds, Refused };

// One class of the ccui namespace and what a script can observe of it. The registration test turns
// each row into scripts, so the text fields are pasted into script source as they stand.
struct UiClassRow {
    // Serves three ends: the property name under ccui, the expected _className, and the name of
    // the test case.
    const char* name;
    const char* parent;  // script expression of the parent class, "" for none
    // Builds means that `new` yields an instance; Refused means that it raises the "cannot be
    // constructed with new" error, as for the classes made through create() alone.
    UiCtorKind ctor;
    // True when the class carries cc.Class.extend, so that scripts can subclass it. This is
    // independent of ctor: TabControl and TabHeader refuse `new` but still have extend.
    bool extend;
    // Pasted between the parentheses of the `new` expression. Empty for the rows whose constructor
    // takes no arguments.
    const char* ctorArgs;  // what `new` needs
};

void PrintTo(const UiClassRow& r, std::ostream* os) { *os << r.name; }

// The order is part of the expectation, because ClassesAreDefinedInTheTableOrder compares it with
// the order in which the properties were created. Each parent from ccui stands above its children,
// since a prototype must exist before another can be chained to it; a new row has to keep to that
// and sit where the registration defines the class.
const UiClassRow kUiClassRows[] = {
    {"Widget", "cc.ProtectedNode", UiCtorKind::Builds, true, ""},
    {"Layout", "ccui.Widget", UiCtorKind::Builds, true, ""},
    {"RelativeBox", "ccui.Layout", UiCtorKind::Builds, true, ""},
    {"AbstractCheckButton", "ccui.Widget", UiCtorKind::Refused, false, ""},
    {"CheckBox", "ccui.AbstractCheckButton", UiCtorKind::Builds, true, ""},
    {"TextAtlas", "ccui.Widget", UiCtorKind::Builds, true, ""},
    {"TextBMFont", "ccui.Widget", UiCtorKind::Builds, true, ""},
    {"LoadingBar", "ccui.Widget", UiCtorKind::Builds, true, ""},
    {"TextField", "ccui.Widget", UiCtorKind::Builds, true, ""},
    {"RichText", "ccui.Widget", UiCtorKind::Builds, true, ""},
    {"Scale9Sprite", "cc.Node", UiCtorKind::Builds, true, ""},
    {"RichElement", "", UiCtorKind::Builds, true, ""},
    {"RichElementCustomNode", "ccui.RichElement", UiCtorKind::Builds, true, ""},
    {"VBox", "ccui.Layout", UiCtorKind::Builds, true, ""},
    {"Slider", "ccui.Widget", UiCtorKind::Builds, true, ""},
    {"RadioButtonGroup", "ccui.Widget", UiCtorKind::Builds, true, ""},
    {"TabControl", "ccui.Widget", UiCtorKind::Refused, true, ""},
    {"ScrollView", "ccui.Layout", UiCtorKind::Builds, true, ""},
    {"ListView", "ccui.ScrollView", UiCtorKind::Builds, true, ""},
    {"TabHeader", "ccui.AbstractCheckButton", UiCtorKind::Refused, true, ""},
    {"LayoutComponent", "cc.Component", UiCtorKind::Builds, true, ""},
    {"Button", "ccui.Widget", UiCtorKind::Builds, true, ""},
    {"LayoutParameter", "", UiCtorKind::Builds, false, ""},
    {"LinearLayoutParameter", "ccui.LayoutParameter", UiCtorKind::Builds, false, ""},
    {"RadioButton", "ccui.AbstractCheckButton", UiCtorKind::Builds, true, ""},
    {"ImageView", "ccui.Widget", UiCtorKind::Builds, true, ""},
    {"ScrollViewBar", "cc.ProtectedNode", UiCtorKind::Builds, true, "null, 1"},
    {"HBox", "ccui.Layout", UiCtorKind::Builds, true, ""},
    {"RichElementText", "ccui.RichElement", UiCtorKind::Builds, true, ""},
    {"PageView", "ccui.ListView", UiCtorKind::Builds, true, ""},
    {"Helper", "", UiCtorKind::Refused, false, ""},
    {"EditBox", "ccui.Widget", UiCtorKind::Builds, true, ""},
    {"Text", "ccui.Widget", UiCtorKind::Builds, true, ""},
    {"RichElementImage", "ccui.RichElement", UiCtorKind::Builds, true, ""},
    {"RelativeLayoutParameter", "ccui.LayoutParameter", UiCtorKind::Builds, false, ""},
    {"UICCTextField", "cc.TextFieldTTF", UiCtorKind::Builds, false, ""},
};

// Rows whose classes are bound on other branches; emptied as they merge.
class UiClassRegistration : public UiClassBindings, public ::testing::WithParamInterface<UiClassRow> {};

// Goes from the class itself to its prototype, its parent, its extend function and finally `new`,
// so the first failing line shows which part of the definition is off.
TEST_P(UiClassRegistration, DefinesTheClassAsTheTableSays) {
    const UiClassRow& row = GetParam();
    const std::string cls = std::string("ccui.") + row.name;
    // ASSERT and not EXPECT: with the class absent, each script below would raise an unrelated
    // error and bury the cause.
    ASSERT_EQ(eval("typeof " + cls), "function");
    EXPECT_EQ(eval(cls + ".prototype._className"), row.name);
    // Reads the marker from the prototype, not from an instance, so it can be checked for classes
    // that refuse construction too.
    EXPECT_EQ(eval(cls + ".prototype.__nativeObj"), "true");
    // Helper is the one row that must not be marked as reference counted. The name is wrapped in
    // std::string because == on two char pointers would compare addresses, not letters.
    EXPECT_EQ(eval(cls + ".prototype.__is_ref"), std::string(row.name) == "Helper" ? "false" : "true");
    // For Layout this gives "ccui.Widget.prototype". An empty parent stands for a root class,
    // whose prototype hangs directly from Object.prototype.
    const std::string parentProto = *row.parent ? std::string(row.parent) + ".prototype" : "Object.prototype";
    // Compares the direct prototype link, which is stricter than instanceof: a class chained to
    // its grandparent by mistake would fail here.
    EXPECT_EQ(eval("Object.getPrototypeOf(" + cls + ".prototype) === " + parentProto), "true");
    // Identity matters: the classes share the single function of cc.Class and do not hold copies
    // of it.
    EXPECT_EQ(eval(cls + ".extend === cc.Class.extend"), row.extend ? "true" : "false");
    // A false comparison above could also mean that some other extend is present, so these rows
    // must show that the property is missing altogether, inherited ones included.
    if (!row.extend) {
        EXPECT_EQ(eval("typeof " + cls + ".extend"), "undefined");
    }

    // For the ScrollViewBar row this reads "new ccui.ScrollViewBar(null, 1)"; for Widget it is
    // "new ccui.Widget()".
    const std::string made = "new " + cls + "(" + row.ctorArgs + ")";
    switch (row.ctor) {
        case UiCtorKind::Builds:
            // Rows without a parent put the literal true in the third place, so a single expected
            // text fits both kinds. For Widget it is "true,Widget,true". The variable o is a
            // script global that the line sets afresh.
            EXPECT_EQ(eval("var o = " + made + "; [o instanceof " + cls + ", o._className, " +
                           (*row.parent ? "o instanceof " + std::string(row.parent) : std::string("true")) +
                           "].join()"),
                      std::string("true,") + row.name + ",true");
            break;
        case UiCtorKind::Refused:
            // The refusal must be this exact text; a plain "is not a constructor" error from the
            // engine would not match.
            EXPECT_EQ(eval(made), "throws: " + cls + " cannot be constructed with new");
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, UiClassRegistration, mosaic_params::ValuesIn(kUiClassRows),
                         [](const ::testing::TestParamInfo<UiClassRow>& info) {
                             // Names each case after its class, so a failing row can be found and
                             // run alone by name instead of by its position in the table.
                             return std::string(info.param.name);
                         });

// Complements the per-class test: that one cannot notice a class missing from the table, while
// this one fails for an extra class, a lacking one or a changed order. Whoever adds a class to the
// registration must add its row as well.
TEST_F(UiClassBindings, ClassesAreDefinedInTheTableOrder) {
    std::string expected;
    for (const UiClassRow& row : kUiClassRows) {
        if (!expected.empty()) expected += ",";
        expected += row.name;
    }
    // getOwnPropertyNames lists ordinary string keys in the order of their creation, which makes
    // the registration order visible. The filter drops properties of ccui that are not functions.
    EXPECT_EQ(eval("Object.getOwnPropertyNames(ccui).filter(function (n) { return typeof ccui[n] === 'function'; })"
                   ".join()"),
              expected);
}

// The table test checks one link at a time; this one walks whole chains, and also checks classes
// that must not be on them.
TEST_F(UiClassBindings, DerivedClassesAreInstancesOfEveryAncestor) {
    EXPECT_EQ(eval("var l = ccui.ListView.create(); [l instanceof ccui.ScrollView, l instanceof ccui.Layout, "
                   "l instanceof ccui.Widget, l instanceof cc.ProtectedNode, l instanceof cc.Node].join()"),
              "true,true,true,true,true");
    // A bar is a sibling of the widgets under cc.ProtectedNode and not a widget itself, although
    // it lives in ccui. Scripts must not expect Widget methods on it.
    EXPECT_EQ(eval("var b = new ccui.ScrollViewBar(null, 1); [b instanceof ccui.Widget, b instanceof cc.ProtectedNode]"
                   ".join()"),
              "false,true");
    // TabHeader and CheckBox share AbstractCheckButton as parent, so a header has the selection
    // methods of that parent but is no CheckBox.
    EXPECT_EQ(eval("var h = ccui.TabHeader.create(); [h instanceof ccui.AbstractCheckButton, "
                   "h instanceof ccui.CheckBox, h instanceof ccui.Widget].join()"),
              "true,false,true");
    EXPECT_EQ(eval("var c = ccui.LayoutComponent.create(); [c instanceof cc.Component, c instanceof cc.Node].join()"),
              "true,false");
}

// A ccui value that a script set before the registration is kept and filled.
void uiClassPresetNamespace(JSContext* cx, JS::HandleObject global) {
    // The evaluation needs a rooted place for its result, even though the result is not used.
    JS::RootedValue ignored(cx);
    // A `var` at the top level of a script creates a property on the global object, which is where
    // a later registration looks for the namespace. The value 7 is only a mark to recognise the
    // object by.
    jsb_evaluate_string(cx, global, "var ccui = {setBefore: 7};", &ignored);
}

// Starts the host with the preset script placed between the core bindings and the ui registration,
// which the ordinary fixture leaves no room for.
class UiClassPresetNamespace : public UiClassBindings {
protected:
    // The qualified call goes straight to CoreBindingHostTest and so skips the registerMore of
    // both UiClassBindings and UiBindingHostTest. Through them, the ui classes could be registered
    // before the preset script had run.
    void registerMore() override {
        CoreBindingHostTest::registerMore();
        // Has to be queued ahead of js_mosaic_ui_register_all. In the opposite order the script's
        // assignment would replace the filled namespace, and the test would no longer show what it
        // is meant to.
        core->addRegisterCallback(uiClassPresetNamespace);
        core->addRegisterCallback(js_mosaic_ui_register_all);
    }
};

// If the registration made a new object, setBefore would be undefined, which join() writes as
// empty text, and the result would be ",function,function".
TEST_F(UiClassPresetNamespace, ReusesTheExistingObject) {
    EXPECT_EQ(eval("[ccui.setBefore, typeof ccui.Widget, typeof ccui.TabControl.create].join()"),
              "7,function,function");
}

// Runs the registration a second time in a living runtime. There are then two prototypes for each
// class: the ones a script reaches through ccui, and the first ones, which the bindings go on
// using for the objects they hand out.
TEST_F(UiClassBindings, RegisteringAgainKeepsTheFirstTypeRecords) {
    // Keeps the first prototypes in script globals, since after the second run ccui no longer
    // leads to them. The closing 1 gives the ASSERT a simple value to compare.
    ASSERT_EQ(eval("var firstButton = ccui.Button.prototype; var firstBar = ccui.ScrollViewBar.prototype; 1"), "1");
    {
        // The registration creates objects, so it needs the realm of the global. The surrounding
        // braces end the realm guard before the next eval.
        JS::RootedObject g(cx, core->getGlobalObject());
        JSAutoRealm realm(cx, g);
        js_mosaic_ui_register_all(cx, g);
    }
    // Fresh classes, but objects handed out still take the first prototypes.
    EXPECT_EQ(eval("[ccui.Button.prototype === firstButton, ccui.ScrollViewBar.prototype === firstBar].join()"),
              "false,false");
    // The false in the middle follows from the split: ccui.Widget now names a new function, whose
    // prototype is not on the chain of a button made with the first prototypes.
    EXPECT_EQ(eval("var b = ccui.Button.create(); [Object.getPrototypeOf(b) === firstButton, "
                   "b instanceof ccui.Widget, b._className].join()"),
              "true,false,Button");
    // Argument checks go by the recorded type and not by the prototype in ccui, so a header and a
    // layout made after the second run still pass as insertTab arguments.
    EXPECT_EQ(eval("var t = ccui.TabControl.create(); t.insertTab(0, ccui.TabHeader.create(), ccui.Layout.create()); "
                   "t.getTabCount()"),
              "1");
}

// ---------------------------------------------------------------------------
// Objects: identity, dynamic classes, subclasses.

TEST_F(UiClassBindings, BindLayoutComponentGivesTheNodesOneComponent) {
    // Both calls must lead to one native component and one script object. If a second component
    // were made for the node, a === b would be false.
    ASSERT_EQ(eval("var n = new cc.Node(); var a = ccui.LayoutComponent.bindLayoutComponent(n); "
                   "var b = ccui.LayoutComponent.bindLayoutComponent(n); a === b"),
              "true");
    // nativeOf fetches the C++ object behind a script global, which lets the checks below compare
    // pointers instead of trusting what the script reports.
    Node* node = nativeOf<Node>("n");
    // A null here ends the test before the pointer is dereferenced further down.
    ASSERT_NE(node, nullptr);
    auto* component = nativeOf<ui::LayoutComponent>("a");
    ASSERT_NE(component, nullptr);
    // The component is stored on the node under its constant name, and that is how a second bind
    // can find it again. The script sees the same name through getName() below.
    EXPECT_EQ(node->getComponent(ui::LayoutComponent::COMPONENT_NAME), component);
    // The link runs both ways: the node holds the component, and the component knows the node as
    // its owner.
    EXPECT_EQ(component->getOwner(), node);
    EXPECT_EQ(eval("a.getName()"), "__ui_layout");
    // The component follows its owner: sizes set on it reach the node.
    EXPECT_EQ(eval("a.setSize({width: 40, height: 10}); [n.getContentSize().width, a.getSizeHeight()].join()"),
              "40,10");
}

// The counterpart of the bind test: create() attaches to no node, so there is nothing through
// which an earlier component could be found again.
TEST_F(UiClassBindings, CreateGivesADistinctComponentEachTime) {
    // Different margins on the two objects show that they do not share a native. The expected text
    // ends in a comma because getOwner() is null for a component that was never attached, and
    // join() writes null as nothing.
    EXPECT_EQ(eval("var a = ccui.LayoutComponent.create(); var b = ccui.LayoutComponent.create(); "
                   "a.setLeftMargin(1); b.setLeftMargin(2); [a === b, a.getLeftMargin(), b.getLeftMargin(), "
                   "a._className, a.getOwner()].join()"),
              "false,1,2,LayoutComponent,");
    // Confirms on the native side what a === b being false says only about the script objects.
    EXPECT_NE(nativeOf<ui::LayoutComponent>("a"), nativeOf<ui::LayoutComponent>("b"));
}

// A getter declared to return a base class must still hand out the most derived bound class, or a
// script would lose methods such as those of ScrollView. Identity matters as well: properties that
// a script put on the object must be there when it comes back through a getter.
TEST_F(UiClassBindings, ResultsTakeTheClassOfTheirDynamicType) {
    // Declared as Layout and TabHeader, the natives are a ScrollView and a
    // TabHeader: each comes back with its own prototype, and as the same object.
    EXPECT_EQ(eval("var c = ccui.TabControl.create(); var h = ccui.TabHeader.create('one', 'bg.png', 'x.png'); "
                   "var s = ccui.ScrollView.create(); c.insertTab(0, h, s); "
                   "var got = c.getTabContainer(0); [got === s, got._className, c.getTabHeader(0) === h, "
                   "c.indexOfTabHeader(h), h.getIndexInTabControl(), h.getTitleText()].join()"),
              "true,ScrollView,true,0,0,one");
    // A Button reached through a Widget-typed result.
    EXPECT_EQ(eval("var l = ccui.Layout.create(); var b = ccui.Button.create(); l.addChild(b); "
                   "var w = l.getChildren()[0]; [w === b, Object.getPrototypeOf(w) === ccui.Button.prototype].join()"),
              "true,true");
    // The text is set first because the renderer of a plain header may be null, as headerPlain
    // allows. Asking twice must give one wrapper for the one label.
    EXPECT_EQ(eval("var r = ccui.TabHeader.create(); r.setTitleText('x'); var t = r.getTitleRenderer(); "
                   "[t === r.getTitleRenderer(), t instanceof cc.Label].join()"),
              "true,true");
}

// The count is a string, unlike the indices, and scripts must expect that: with two tabs,
// getTabCount() + 1 gives "21" and not 3.
TEST_F(UiClassBindings, TabCountComesAsDecimalText) {
    EXPECT_EQ(eval("var c = ccui.TabControl.create(); c.insertTab(0, ccui.TabHeader.create(), ccui.Layout.create()); "
                   "c.insertTab(1, ccui.TabHeader.create(), ccui.Layout.create()); var n = c.getTabCount(); "
                   "[typeof n, n].join()"),
              "string,2");
    // Goes through the three forms of setSelectTab on the control from the eval above: index 1
    // selects tab 1, the header of tab 0 selects tab 0, and null clears the selection, which reads
    // as -1. The typeof shows that the dock place, unlike the count, is a number.
    EXPECT_EQ(eval("c.setSelectTab(1); var a = c.getSelectedTabIndex(); c.setSelectTab(c.getTabHeader(0)); "
                   "var b = c.getSelectedTabIndex(); c.setSelectTab(null); "
                   "[a, b, c.getSelectedTabIndex(), typeof c.getHeaderDockPlace()].join()"),
              "1,0,-1,number");
    // Removing tab 0 moves the remaining tab down to index 0, so the count is 1 and a lookup at
    // index 1 gives null, seen as the empty text after the comma.
    EXPECT_EQ(eval("c.removeTab(0); [c.getTabCount(), c.getTabHeader(1)].join()"), "1,");
}

// A script constructor reaches the native through this._super, which creates and binds the native
// object and then calls _ctor with the arguments it was given. That is why seen holds 4 and 'five'
// after a single `new`, and why setPercentWidth works right afterwards.
TEST_F(UiClassBindings, ScriptSubclassesBindTheirNativeThroughCtor) {
    EXPECT_EQ(eval("var seen = []; var C = ccui.LayoutComponent.extend({_ctor: function (a, b) { "
                   "seen.push(a, b); }, ctor: function (a, b) { this._super(a, b); }}); "
                   "var c = new C(4, 'five'); c.setPercentWidth(0.5); "
                   "[seen.join(), c.getPercentWidth(), c instanceof ccui.LayoutComponent].join('|')"),
              "4,five|0.5|true");
    // The methods answered above, but this pins that the subclass instance itself is tied to a
    // native of the expected type.
    ASSERT_NE(nativeOf<ui::LayoutComponent>("c"), nullptr);
    // Same path for a constructor whose arguments the native does use: null for the parent and 2
    // for the direction reach both the native and _ctor. got[0] goes through String because join()
    // would write null as empty text.
    EXPECT_EQ(eval("var got; var B = ccui.ScrollViewBar.extend({_ctor: function (p, d) { got = [p, d]; }, "
                   "ctor: function (p, d) { this._super(p, d); }}); var bar = new B(null, 2); "
                   "bar.setAutoHideTime(2); [String(got[0]), got[1], bar.getAutoHideTime()].join()"),
              "null,2,2");
    // Setting the hide time already needs a native; here its type is checked as well.
    EXPECT_NE(nativeOf<ui::ScrollViewBar>("bar"), nullptr);
    // `new` itself hands its arguments to a _ctor on the prototype chain.
    EXPECT_EQ(eval("var args; ccui.ScrollViewBar.prototype._ctor = function (p, d) { args = [p, d]; }; "
                   "var plain = new ccui.ScrollViewBar(null, 1); delete ccui.ScrollViewBar.prototype._ctor; "
                   "[String(args[0]), args[1], plain instanceof ccui.ScrollViewBar].join()"),
              "null,1,true");
}

// An initialised bar follows its scroll view; a bar made with `new` and
// init()ed without one stays still instead of reading a missing view.
TEST_F(UiClassBindings, ScrollBarsFollowTheirViewOnceInitialised) {
    testing::SceneRenderHarness harness(64, 64);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    // The inner container is four times as high as the view, 400 against 100, so there is a range
    // to scroll. The width is rounded because it comes back as a float and need not be exactly 6.
    EXPECT_EQ(eval("var v = ccui.ScrollView.create(); v.setContentSize({width: 100, height: 100}); "
                   "v.setInnerContainerSize({width: 100, height: 400}); var bar = ccui.ScrollViewBar.create(v, 1); "
                   "bar.setWidth(6); bar.onScrolled({x: 0, y: 0}); "
                   "[bar instanceof ccui.ScrollViewBar, Math.round(bar.getWidth())].join()"),
              "true,6");
    // create() makes a new bar at each call, even for a view that already has one, unlike
    // bindLayoutComponent, which gives back the existing component.
    EXPECT_EQ(eval("var other = ccui.ScrollViewBar.create(v, 2); [other === bar, other._className].join()"),
              "false,ScrollViewBar");
    // A bar kept past the frame that took its view away stops following it.
    EXPECT_EQ(eval("bar.retain(); var before = bar.getPositionX(); 1"), "1");
    // Nothing retains the view, so the end of the frame frees its native. The bar survives because
    // the script retained it just before, and its position was read while the view was still
    // alive.
    endFrame();
    // Proves that the view is really gone; without this, the next check could pass simply because
    // the view still existed. The script variable v remains, but a call on it raises the text for
    // a freed native.
    EXPECT_EQ(eval("v.getContentSize()"),
              "throws: " + testing::freedNativeText("js_mosaic_Node_getContentSize", "ccui.ScrollView"));
    // With its view gone the bar must stay where it was, hence after === before. The position is
    // read ahead of release(), which balances the retain() and may free the bar.
    EXPECT_EQ(eval("bar.onScrolled({x: 0, y: 3}); var after = bar.getPositionX(); bar.release(); after === before"),
              "true");
    // The constructor alone leaves a bar on which setWidth is refused, as unreadyBarSetWidth
    // shows; init() is what makes it usable. With no view at all, scrolling has to do nothing
    // instead of failing.
    EXPECT_EQ(eval("var lone = new ccui.ScrollViewBar(null, 1); var ok = lone.init(); lone.setWidth(3); "
                   "lone.onScrolled({x: 0, y: 5}); [ok, Math.round(lone.getWidth())].join()"),
              "true,3");
}

// ---------------------------------------------------------------------------
// Listeners: what each widget event hands the script function.

enum class UiFake { None, Widget, CheckBox, Slider };

// Describes one event from set-up to result: which native to bind, which script installs the
// listeners, what triggers the event, and what the listeners must have recorded in got.
struct UiListenerCase {
    const char* name;
    UiFake fake;  // bound to the global `w` before the setup runs
    // Runs after `var got = [];` and is followed by "; 1", so it needs no semicolon at its end.
    const char* setup;
    // Null for the cases whose set-up script causes the event itself, for example by selecting a
    // tab after installing the listener.
    void (*fire)(Ref* fake);
    const char* expected;  // got.join() after firing
};

void PrintTo(const UiListenerCase& c, std::ostream* os) { *os << c.name; }

// The cast is not checked at run time, so a case must pair this function with a fake of kind
// Widget; another kind would be undefined behaviour. The same holds for each function below and
// its own fake.
void uiFireReleaseUp(Ref* w) { static_cast<FakeWidget*>(w)->releaseUpEvent(); }
// A cancelled touch is reported to the touch listener but never becomes a click.
void uiFireCancel(Ref* w) { static_cast<FakeWidget*>(w)->cancelUpEvent(); }
// Reports both states in turn. In the expected text selecting shows as 0 and unselecting as 1, the
// reverse of the bool passed in.
void uiFireSelectAndUnselect(Ref* b) {
    static_cast<FakeCheckBox*>(b)->notifySelectChanged(true);
    static_cast<FakeCheckBox*>(b)->notifySelectChanged(false);
}
// Plays a whole drag in its natural order: ball down, value changed, ball up. The scripts receive
// 1, 0 and 2, since the numbers are the enumerator values and not the order of the events.
void uiFireSliderDrag(Ref* s) {
    auto* slider = static_cast<FakeSlider*>(s);
    slider->percentChangedEvent(ui::Slider::EventType::BALL_DOWN);
    slider->percentChangedEvent(ui::Slider::EventType::PERCENT_CHANGED);
    slider->percentChangedEvent(ui::Slider::EventType::BALL_UP);
}

class UiClassListeners : public UiClassBindings, public ::testing::WithParamInterface<UiListenerCase> {};

// The steps depend on their order: the fake must be the global w before the set-up mentions it,
// and got must exist before a listener can push into it, because some set-ups fire at once.
TEST_P(UiClassListeners, CallTheScriptWithTheEventsArguments) {
    const UiListenerCase& c = GetParam();
    // Stays null for cases without a fake; their fire is null too, so it is never dereferenced.
    Ref* fake = nullptr;
    switch (c.fake) {
        case UiFake::None: break;
        case UiFake::Widget: {
            FakeWidget* w = FakeWidget::make();
            // Bound as ui::Widget, so the script sees a plain ccui.Widget. The fake is only
            // autoreleased, and no frame ends in this test, so it is still alive when the event
            // fires.
            bindGlobal<ui::Widget>("w", w);
            fake = w;
            break;
        }
        case UiFake::CheckBox: {
            FakeCheckBox* b = FakeCheckBox::make();
            bindGlobal<ui::CheckBox>("w", b);
            fake = b;
            break;
        }
        case UiFake::Slider: {
            FakeSlider* s = FakeSlider::make();
            bindGlobal<ui::Slider>("w", s);
            fake = s;
            break;
        }
    }
    // The trailing 1 replaces whatever the last statement returns, so the comparison fails only if
    // the set-up raised an error.
    ASSERT_EQ(eval(std::string("var got = []; ") + c.setup + "; 1"), "1");
    // Only the widget keeps the functions; a moving collection must not lose them.
    fullAndShrinkingGC();
    // Called from C++ with no script running, as real input would be, so the binding has to enter
    // the runtime by itself.
    if (c.fire) c.fire(fake);
    // Order counts as well as content: the listeners append to one shared array, so the text shows
    // which ran first.
    EXPECT_EQ(eval("got.join()"), c.expected);
}

// touchThenClick shows that a release reports touch kind 2 first and the click after it; the click
// listener gets the sender alone, so its arguments.length is 1. In each case that tests `this`, it
// is the object that owns the listener, even for a function borrowed from another object.
// radioGroupSelection yields the button, its index 1 and the kind 0. A tab change passes no
// sender, just index and kind: selecting tab 1 gives "1:0:2:true", and clearing the selection
// reports index -1. Passing null, or an object that is no function, removes the listener.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UiClassListeners,
    mosaic_params::Values(
        UiListenerCase{"touchThenClick", UiFake::Widget,
                       "w.addTouchEventListener(function (s, t) { got.push([s === w, this === w, t].join(':')); }); "
                       "w.addClickEventListener(function (s) { got.push('click:' + (s === w) + ':' + (this === w) + "
                       "':' + arguments.length); })",
                       uiFireReleaseUp, "true:true:2,click:true:true:1"},
        UiListenerCase{"cancelHasNoClick", UiFake::Widget,
                       "w.addTouchEventListener(function (s, t) { got.push(t); }); "
                       "w.addClickEventListener(function () { got.push('click'); })",
                       uiFireCancel, "3"},
        UiListenerCase{"thisIsTheWidgetForABorrowedFunction", UiFake::Widget,
                       "var o = {h: function (s, t) { got.push((this === w) + ':' + (this === o)); }}; "
                       "w.addTouchEventListener(o.h)",
                       uiFireReleaseUp, "true:false"},
        UiListenerCase{"nullRemovesOnlyThatListener", UiFake::Widget,
                       "w.addTouchEventListener(function () { got.push('touch'); }); "
                       "w.addClickEventListener(function () { got.push('click'); }); w.addTouchEventListener(null)",
                       uiFireReleaseUp, "click"},
        UiListenerCase{"nonFunctionRemoves", UiFake::Widget,
                       "w.addClickEventListener(function () { got.push('click'); }); w.addClickEventListener({})",
                       uiFireReleaseUp, ""},
        UiListenerCase{"replacementCallsTheNewOne", UiFake::Widget,
                       "w.addTouchEventListener(function () { got.push('old'); }); "
                       "w.addTouchEventListener(function (s, t) { got.push('new:' + t); })",
                       uiFireReleaseUp, "new:2"},
        UiListenerCase{"checkBoxAndCodeListener", UiFake::CheckBox,
                       "w.addEventListener(function (s, t) { got.push('box:' + (s === w) + ':' + t); }); "
                       "w.addCCSEventListener(function (s, t) { got.push('code:' + (this === w) + ':' + t); })",
                       uiFireSelectAndUnselect, "box:true:0,code:true:0,box:true:1,code:true:1"},
        UiListenerCase{"sliderDrag", UiFake::Slider,
                       "w.addEventListener(function (s, t) { got.push((s === w) + ':' + t); })", uiFireSliderDrag,
                       "true:1,true:0,true:2"},
        UiListenerCase{"radioGroupSelection", UiFake::None,
                       "var g = ccui.RadioButtonGroup.create(); var r0 = ccui.RadioButton.create(); "
                       "var r1 = ccui.RadioButton.create(); g.addRadioButton(r0); g.addRadioButton(r1); "
                       "g.addEventListener(function (b, i, t) { got.push([b === r1, b._className, i, t, "
                       "this === g].join(':')); }); g.setSelectedButton(r1)",
                       nullptr, "true:RadioButton:1:0:true"},
        // Selected through its group, a button reports only its deselection.
        UiListenerCase{"radioButtonOwnListenerOnDeselect", UiFake::None,
                       "var g = ccui.RadioButtonGroup.create(); var r0 = ccui.RadioButton.create(); "
                       "var r1 = ccui.RadioButton.create(); g.addRadioButton(r0); g.addRadioButton(r1); "
                       "r1.addEventListener(function (b, t) { got.push((b === r1) + ':' + t); }); "
                       "g.setSelectedButton(r1); g.setSelectedButton(r0)",
                       nullptr, "true:1"},
        UiListenerCase{"scrollViewMoved", UiFake::None,
                       "var v = ccui.ScrollView.create(); v.addEventListener(function (s, t) { "
                       "got.push((s === v) + ':' + t); }); v.setInnerContainerPosition({x: 0, y: -10})",
                       nullptr, "true:9"},
        UiListenerCase{"tabChangedHasNoSender", UiFake::None,
                       "var c = ccui.TabControl.create(); c.insertTab(0, ccui.TabHeader.create(), ccui.Layout.create()); "
                       "c.insertTab(1, ccui.TabHeader.create(), ccui.Layout.create()); "
                       "c.setTabChangedEventListener(function (i, t) { got.push([i, t, arguments.length, "
                       "this === c].join(':')); }); c.setSelectTab(1); c.setSelectTab(null)",
                       nullptr, "1:0:2:true,-1:0:2:true"},
        UiListenerCase{"tabListenerNullRemoves", UiFake::None,
                       "var c = ccui.TabControl.create(); c.insertTab(0, ccui.TabHeader.create(), ccui.Layout.create()); "
                       "c.setTabChangedEventListener(function () { got.push('x'); }); "
                       "c.setTabChangedEventListener(null); c.setSelectTab(0)",
                       nullptr, ""}),
    [](const ::testing::TestParamInfo<UiListenerCase>& info) { return std::string(info.param.name); });

// A listener's error must stop neither the other listener nor later events, and must not leak into
// the next script call. One counter serves both listeners, so its value tells how many calls have
// been made in total.
TEST_F(UiClassBindings, AThrowingListenerIsReportedAndStillCalled) {
    FakeWidget* w = FakeWidget::make();
    bindGlobal<ui::Widget>("w", w);
    ASSERT_EQ(eval("var calls = 0; w.addClickEventListener(function () { ++calls; throw new Error('boom' + calls); }); "
                   "w.addTouchEventListener(function (s, t) { if (t === 2) ++calls; }); 1"),
              "1");
    // Empties the record so that the text found below can only stem from this event.
    core->clearLastError();
    w->releaseUpEvent();
    // An exception left pending on the context would surface in the next, unrelated call into the
    // engine.
    EXPECT_FALSE(JS_IsExceptionPending(cx));
    // The touch listener runs first and raises calls to 1, then the click listener raises it to 2
    // and throws, hence "boom2" and not "boom1".
    EXPECT_NE(core->getLastError().find("boom2"), std::string::npos) << core->getLastError();
    // Cleared again so that the second event has to produce its own report.
    core->clearLastError();
    w->releaseUpEvent();
    // The second event adds two more calls, 3 in the touch listener and 4 in the click listener,
    // which shows that throwing did not remove the listener.
    EXPECT_NE(core->getLastError().find("boom4"), std::string::npos) << core->getLastError();
    EXPECT_EQ(eval("calls"), "4") << "both listeners ran on both events";
}

// A widget can outlive the script runtime that its listeners came from. Its stored functions then
// belong to a runtime that no longer exists, so an event must not call them.
TEST_F(UiClassBindings, AResetLeavesKeptWidgetsWithSilentListeners) {
    FakeWidget* w = FakeWidget::make();
    // The fake is only autoreleased; this extra reference, given back on the last line, keeps it
    // alive across the restart.
    w->retain();
    bindGlobal<ui::Widget>("w", w);
    ASSERT_EQ(eval("var calls = 0; w.addClickEventListener(function () { ++calls; }); "
                   "w.addTouchEventListener(function () { ++calls; }); 1"),
              "1");
    // Shows that both listeners work before the reset, since otherwise the silence afterwards
    // would prove nothing.
    w->releaseUpEvent();
    ASSERT_EQ(eval("calls"), "2");
    // The reset path: the host is cleaned up and started again.
    ASSERT_NO_FATAL_FAILURE(restartHost());
    // Drops anything recorded while the host restarted, so an error found below must come from the
    // event.
    core->clearLastError();
    // The old runtime's functions are gone: the widget calls nothing.
    w->releaseUpEvent();
    // Silence alone could also mean that a call failed and was reported; the empty error text
    // rules that out.
    EXPECT_EQ(core->getLastError(), "");
    // The global from before the restart is gone, which confirms that this is a new runtime and
    // not the old one cleaned up.
    EXPECT_EQ(eval("typeof calls"), "undefined");
    // The same widget takes listeners of the new runtime.
    bindGlobal<ui::Widget>("w", w);
    // The script object from before the restart is gone too, so the widget has just been bound
    // again. The sum encodes the check: 1 for a call with the right sender, 10 for a wrong one,
    // and more than 1 if the listener ran twice.
    EXPECT_EQ(eval("var later = 0; w.addClickEventListener(function (s) { later += (s === w) ? 1 : 10; }); 1"), "1");
    w->releaseUpEvent();
    EXPECT_EQ(eval("later"), "1");
    w->release();
}

// ---------------------------------------------------------------------------
// Margins of layout parameters.

class UiClassMargins : public UiClassBindings, public ::testing::WithParamInterface<UiClassCase> {};

// The margin is exposed as a plain object with left, top, right and bottom, in that order;
// JSON.stringify keeps the order of creation, so the expected texts pin it as well.
TEST_P(UiClassMargins, ReadAndWriteTheMarginRecord) {
    EXPECT_EQ(eval(GetParam().script), GetParam().expected) << GetParam().script;
}

// setMargin takes either four values or one object, and other counts are refused. The object form
// writes the whole record: after (1, 2, 3, 4), passing {left: 1} leaves left at 1 and the other
// three at 0, not at their old values. The two forms convert differently: '5' as a separate
// argument becomes 5, but right: '7' inside an object counts as 0, while true counts as 1. An
// error thrown by a script's own valueOf reaches the caller with its own text, "no", and is not
// replaced by the argument error.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiClassMargins,
    mosaic_params::Values(
        UiClassCase{"freshIsZero", "JSON.stringify(new ccui.LayoutParameter().getMargin())",
                    R"({"left":0,"top":0,"right":0,"bottom":0})"},
        UiClassCase{"fourNumbers", "var p = new ccui.LinearLayoutParameter(); p.setMargin(1, 2, 3, 4.5); "
                                   "JSON.stringify(p.getMargin())",
                    R"({"left":1,"top":2,"right":3,"bottom":4.5})"},
        UiClassCase{"numericText", "var p = new ccui.LayoutParameter(); p.setMargin('5', 0, 0, 0); p.getMargin().left",
                    "5"},
        UiClassCase{"partialObject", "var p = new ccui.LayoutParameter(); p.setMargin(1, 2, 3, 4); "
                                     "p.setMargin({left: 1}); JSON.stringify(p.getMargin())",
                    R"({"left":1,"top":0,"right":0,"bottom":0})"},
        UiClassCase{"objectValuesAsTheyStand", "var p = new ccui.LayoutParameter(); "
                                               "p.setMargin({left: true, top: null, right: '7', bottom: false}); "
                                               "JSON.stringify(p.getMargin())",
                    R"({"left":1,"top":0,"right":0,"bottom":0})"},
        UiClassCase{"resultIsUndefined", "typeof new ccui.LayoutParameter().setMargin(1, 1, 1, 1)", "undefined"},
        UiClassCase{"freshObjectEachTime", "var p = new ccui.LayoutParameter(); var m = p.getMargin(); m.left = 9; "
                                           "[m === p.getMargin(), p.getMargin().left].join()",
                    "false,0"},
        UiClassCase{"relativeParameterToo", "var p = new ccui.RelativeLayoutParameter(); p.setMargin({top: 6}); "
                                            "p.getMargin().top",
                    "6"},
        UiClassCase{"reachesTheWidgetLayout", "var w = ccui.Widget.create(); var p = ccui.LinearLayoutParameter.create(); "
                                              "p.setMargin(2, 3, 4, 5); w.setLayoutParameter(p); "
                                              "w.getLayoutParameter().getMargin().bottom",
                    "5"},
        UiClassCase{"twoArguments", "new ccui.LayoutParameter().setMargin(1, 2)",
                    "throws: Invalid number of arguments"},
        UiClassCase{"noArguments", "new ccui.LayoutParameter().setMargin()", "throws: Invalid number of arguments"},
        UiClassCase{"getWithArgument", "new ccui.LayoutParameter().getMargin(0)",
                    "throws: Invalid number of arguments"},
        UiClassCase{"oneNonObject", "new ccui.LayoutParameter().setMargin(5)",
                    "throws: js_mosaic_LayoutParameter_setMargin : Error processing arguments"},
        UiClassCase{"throwingValueOf", "new ccui.LayoutParameter().setMargin({valueOf: function () { "
                                       "throw new Error('no'); }}, 0, 0, 0)",
                    "throws: no"},
        UiClassCase{"onPrototype", "ccui.LayoutParameter.prototype.getMargin()", "throws: Invalid Native Object"},
        UiClassCase{"onAWidget", "ccui.LayoutParameter.prototype.setMargin.call(ccui.Widget.create(), 1, 2, 3, 4)",
                    "throws: Invalid Native Object"},
        UiClassCase{"declaredLengths", "[ccui.LayoutParameter.prototype.setMargin.length, "
                                       "ccui.LayoutParameter.prototype.getMargin.length].join()",
                    "1,0"}),
    uiScriptCaseName);

// `new` with no "_ctor" in reach initialises the widget, so its methods work
// (they crashed on the missing renderers); a "_ctor" keeps that to itself.
class UiClassMadeWithNew : public UiClassBindings, public ::testing::WithParamInterface<UiClassCase> {};

// Each script makes its widget with `new`, not create(), and then uses something that depends on
// the native having been initialised.
TEST_P(UiClassMadeWithNew, IsReadyToUse) { EXPECT_EQ(eval(GetParam().script), GetParam().expected); }

// The two anchor cases form a pair. A plain new Widget has an anchor x of 0.5, which init() sets;
// with a _ctor that does nothing the value stays at 0, which shows that init() was left to the
// hook. SubclassCtorInitialises covers the path in between: a script ctor that calls _super but
// defines no _ctor still gets an initialised button, so setTitleText works on it.
INSTANTIATE_TEST_SUITE_P(
    Table, UiClassMadeWithNew,
    mosaic_params::Values(
        UiClassCase{"TextField", "var t = new ccui.TextField(); t.setString('x'); t.getString()", "x"},
        UiClassCase{"TextBMFont", "var f = new ccui.TextBMFont(); f.setString('ab'); f.getString()", "ab"},
        UiClassCase{"Button", "var b = new ccui.Button(); b.setTitleText('ok'); b.getTitleText()", "ok"},
        UiClassCase{"ListView",
                    "var l = new ccui.ListView(); l.pushBackCustomItem(new ccui.Button()); l.getItems().length", "1"},
        UiClassCase{"PageView", "var p = new ccui.PageView(); p.addPage(new ccui.Layout()); p.getItems().length",
                    "1"},
        UiClassCase{"WidgetAnchor", "new ccui.Widget().getAnchorPoint().x", "0.5"},
        UiClassCase{"SubclassCtorInitialises",
                    "var S = ccui.Button.extend({ctor: function () { this._super(); }}); var s = new S(); "
                    "s.setTitleText('sub'); s.getTitleText()",
                    "sub"},
        UiClassCase{"HookTakesOver",
                    "var H = ccui.Widget.extend({_ctor: function () {}}); new H().getAnchorPoint().x", "0"}),
    uiScriptCaseName);

}  // namespace ui_class_bindings_test
}  // namespace mosaic
