/*
 * Runs ccui widget code as script in the host and compares the text that comes back, whether a
 * value or a raised error, with the expected text. A table of one-line scripts covers argument
 * checks, conversions, object identity and construction, with a separate fixture for every row.
 * The tests after it cover what one expression can't: lifetime across a frame, the link between a
 * native object and its script object, and taps sent through the view to script listeners. Several
 * eval calls within one test share their script variables, so the later steps there depend on the
 * earlier ones having run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/foundation/Log.h"
#include "engine/platform/linux/GLViewImpl.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Slider.h"
#include "tests/scripting/UiBindingTestSupport.h"
#include "tests/support/SceneRenderHarness.h"
#include "tests/support/FreedNativeText.h"

namespace mosaic {
namespace ui_bindings_test {

// Adds touch input to the widget host. The base class registers the ccui classes through
// registerMore and clears the sprite frame and GL program caches in TearDown, so a test here
// starts with eval and needs no setup of its own. The touch helpers need a SceneRenderHarness that
// the test has built itself; the table rows and the lifetime test run without one.
class UiBindings : public UiBindingHostTest {
protected:
    // The setting belongs to the Widget class and not to one widget, so a script that turned it on
    // would otherwise change how later tests in the same process behave. The base TearDown calls
    // this after the host is down and before it destroys the caches.
    void afterHostTearDown() override { ui::Widget::enableDpadNavigation(false); }

    // A tap at scene coordinates (y from the bottom) through the view's
    // input path.
    void tap(testing::SceneRenderHarness& harness, float x, float y) {
        // Both phases use the same point with no move in between, so a listener is told of a begin
        // and an end and of nothing else. That is why the pad test expects the touch types 0 and 2
        // with no 1 between them.
        touch(harness, TouchPhase::BEGAN, x, y);
        // The end has to follow in the same call: a touch left open would still be down when the
        // next tap begins with the same id.
        touch(harness, TouchPhase::ENDED, x, y);
    }
    // Sends one phase of a single finger to the view of the harness. Nothing here calls a widget
    // or a listener directly, so hit testing and dispatch are part of what a tap tests. The scene
    // must already be running when this is called.
    void touch(testing::SceneRenderHarness& harness, TouchPhase phase, float x, float y) {
        // The id is the same for every call, which ties an ENDED to the BEGAN before it. It also
        // means that these helpers can play one finger at a time; a test with two fingers would
        // need distinct ids.
        const intptr_t id = 1;
        // The view takes parallel arrays with a count, so the single touch is passed as arrays of
        // one element, matching the count of 1 below.
        const float xs[] = {x};
        // Scene y grows upwards from the bottom while the view counts from the top, so y is
        // flipped here once for all callers. In a harness 200 high, a tap at scene y 20 is sent as
        // 200 - 20 = 180. Callers must pass scene coordinates and not flip them again.
        const float ys[] = {float(harness.height()) - y};
        harness.view()->injectTouches(phase, 1, &id, xs, ys);
    }
};

// One script expression and the text it must give (or raise).
using UiBindingCase = UiScriptCase;

// Joins the fixture with the table. gtest builds a new fixture object for each row and runs
// TearDown after it, so rows can reuse variable names such as w, l or b, and no row can rely on
// what another one created.
class UiBindingCalls : public UiBindings, public ::testing::WithParamInterface<UiBindingCase> {};

// A raised error comes back from eval as text starting with "throws: ", so one comparison serves
// both kinds of row. Rows with several results join them into one string, and join writes null as
// nothing. In radioByIndexOutside the two lookups outside the group give null, which join to ",",
// and the button count 1 is appended, hence ",1". In the same way listIndexMisses ends in two bare
// commas for its two null items.
TEST_P(UiBindingCalls, GiveTheirResultOrError) {
    // The script is added to the failure message because PrintTo writes just the name of the row,
    // which alone would not show what was run.
    EXPECT_EQ(eval(GetParam().script), GetParam().expected) << GetParam().script;
}

// The lambda at the end makes the row name the suffix of the test name, so names must be unique
// and hold only letters, digits and underscores. Byte conversions keep the low eight bits: 300
// gives 300 - 256 = 44, 298 gives 42, 256 gives 0 and -1 gives 255. Integer percents drop the
// fraction, so 42.9 reads back as 42. Error texts are compared whole, including the function name
// and the counts, so a change to the wording of a binding's message must be made here too.
// thisBeforeCount is wrong in both receiver and count on purpose, to pin which check comes first.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiBindingCalls,
    mosaic_params::Values(
        // The receiver's native must be of the method's class.
        UiBindingCase{"buttonMethodOnSprite", "ccui.Button.prototype.setTitleText.call(new cc.Sprite(), 'x')",
                      "throws: js_mosaic_ui_Button_setTitleText : Invalid Native Object"},
        UiBindingCase{"sliderMethodOnButton", "ccui.Slider.prototype.setPercent.call(ccui.Button.create(), 5)",
                      "throws: js_mosaic_ui_Slider_setPercent : Invalid Native Object"},
        UiBindingCase{"layoutMethodOnWidget", "ccui.Layout.prototype.setLayoutType.call(ccui.Widget.create(), 1)",
                      "throws: js_mosaic_ui_Layout_setLayoutType : Invalid Native Object"},
        UiBindingCase{"checkButtonMethodOnSlider",
                      "ccui.AbstractCheckButton.prototype.setSelected.call(ccui.Slider.create(), true)",
                      "throws: js_mosaic_ui_AbstractCheckButton_setSelected : Invalid Native Object"},
        UiBindingCase{"parameterMethodOnWidget",
                      "ccui.LinearLayoutParameter.prototype.setGravity.call(ccui.Widget.create(), 1)",
                      "throws: js_mosaic_ui_LinearLayoutParameter_setGravity : Invalid Native Object"},
        UiBindingCase{"widgetMethodOnPlainObject", "ccui.Widget.prototype.setSizePercent.call({}, {x: 1, y: 1})",
                      "throws: js_mosaic_ui_Widget_setSizePercent : Invalid Native Object"},
        UiBindingCase{"subclassReceiverPasses",
                      "var b = ccui.Button.create(); ccui.Widget.prototype.setEnabled.call(b, false); b.isEnabled()",
                      "false"},
        // Object arguments: of the parameter's class, or refused.
        UiBindingCase{"radioGroupGetsCheckBox", "ccui.RadioButtonGroup.create().addRadioButton(ccui.CheckBox.create())",
                      "throws: js_mosaic_ui_RadioButtonGroup_addRadioButton : Error processing arguments"},
        UiBindingCase{"layoutParameterGetsWidget", "ccui.Widget.create().setLayoutParameter(ccui.Button.create())",
                      "throws: js_mosaic_ui_Widget_setLayoutParameter : Error processing arguments"},
        UiBindingCase{"layoutParameterNull", "var w = ccui.Widget.create(); w.setLayoutParameter(null); "
                                             "w.getLayoutParameter()",
                      "null"},
        UiBindingCase{"copyPropertiesFromNull",
                      "var p = new ccui.RelativeLayoutParameter(); p.setAlign(3); p.copyProperties(null); p.getAlign()",
                      "3"},
        UiBindingCase{"pointerPlainObject", "ccui.Widget.create().setLayoutParameter({})",
                      "throws: Invalid Native Object"},
        // The hit point slot takes no object at all.
        UiBindingCase{"hitTestNullPoint", "typeof ccui.Widget.create().hitTest({x: 0, y: 0}, null, null)", "boolean"},
        UiBindingCase{"hitTestUndefinedPoint", "ccui.Widget.create().hitTest({x: 0, y: 0}, null, undefined)",
                      "false"},
        UiBindingCase{"hitTestBoundObjectPoint", "ccui.Widget.create().hitTest({x: 0, y: 0}, null, new cc.Sprite())",
                      "throws: js_mosaic_ui_Widget_hitTest : Error processing arguments"},
        UiBindingCase{"hitTestWidgetPoint",
                      "var w = ccui.Widget.create(); w.hitTest({x: 0, y: 0}, null, ccui.Widget.create())",
                      "throws: js_mosaic_ui_Widget_hitTest : Error processing arguments"},
        UiBindingCase{"hitTestPlainObjectPoint", "ccui.Widget.create().hitTest({x: 0, y: 0}, null, {})",
                      "throws: Invalid Native Object"},
        UiBindingCase{"hitTestNumberPoint", "ccui.Widget.create().hitTest({x: 0, y: 0}, null, 8)",
                      "throws: js_mosaic_ui_Widget_hitTest : Error processing arguments"},
        UiBindingCase{"hitTestPointAlone", "ccui.Widget.create().hitTest({x: 0, y: 0})",
                      "throws: js_mosaic_ui_Widget_hitTest : wrong number of arguments: 1, was expecting 3"},
        // Counts: the this check first, then the count.
        UiBindingCase{"countNone", "ccui.Widget.create().setSizePercent()",
                      "throws: js_mosaic_ui_Widget_setSizePercent : wrong number of arguments: 0, was expecting 1"},
        UiBindingCase{"countExtra", "ccui.Widget.create().setSizePercent({x: 1, y: 1}, 2)",
                      "throws: js_mosaic_ui_Widget_setSizePercent : wrong number of arguments: 2, was expecting 1"},
        UiBindingCase{"thisBeforeCount", "ccui.Widget.prototype.setSizePercent.call({})",
                      "throws: js_mosaic_ui_Widget_setSizePercent : Invalid Native Object"},
        UiBindingCase{"staticCount", "ccui.Widget.enableDpadNavigation()",
                      "throws: js_mosaic_ui_Widget_enableDpadNavigation : wrong number of arguments"},
        UiBindingCase{"createWithArgument", "ccui.Layout.create(1)",
                      "throws: js_mosaic_ui_Layout_create : wrong number of arguments"},
        UiBindingCase{"defaultsCountNamesRequired", "ccui.Slider.create().loadSlidBallTextures('a', 'b', 'c', 0, 1)",
                      "throws: js_mosaic_ui_Slider_loadSlidBallTextures : wrong number of arguments: 5, was expecting 1"},
        UiBindingCase{"shadowTooMany", "ccui.Text.create().enableShadow({r: 0, g: 0, b: 0, a: 255}, "
                                       "{width: 1, height: 1}, 0, 1)",
                      "throws: js_mosaic_ui_Text_enableShadow : wrong number of arguments: 4, was expecting 0"},
        // Overloads: a wrong type is reported as a wrong count.
        UiBindingCase{"overloadWrongType", "ccui.Widget.create().updateSizeAndPosition('x')",
                      "throws: js_mosaic_ui_Widget_updateSizeAndPosition : wrong number of arguments"},
        UiBindingCase{"overloadThreeColours", "var c = {r: 1, g: 2, b: 3}; ccui.Layout.create().setBackGroundColor(c, c, c)",
                      "throws: js_mosaic_ui_Layout_setBackGroundColor : wrong number of arguments"},
        UiBindingCase{"alignmentText", "ccui.Button.create().setTitleAlignment('x')",
                      "throws: js_mosaic_ui_Button_setTitleAlignment : wrong number of arguments"},
        UiBindingCase{"disableEffectText", "ccui.Text.create().disableEffect('x')",
                      "throws: js_mosaic_ui_Text_disableEffect : wrong number of arguments"},
        UiBindingCase{"buttonCreateFive", "ccui.Button.create('a', 'b', 'c', 0, 1)",
                      "throws: js_mosaic_ui_Button_create : wrong number of arguments"},
        UiBindingCase{"buttonCreateObjectName", "ccui.Button.create({})",
                      "throws: js_mosaic_ui_Button_create : wrong number of arguments"},
        UiBindingCase{"checkBoxCreateOne", "ccui.CheckBox.create('a')",
                      "throws: js_mosaic_ui_CheckBox_create : wrong number of arguments"},
        UiBindingCase{"sliderCreateOne", "ccui.Slider.create('a')",
                      "throws: js_mosaic_ui_Slider_create : wrong number of arguments"},
        UiBindingCase{"selectedButtonText", "ccui.RadioButtonGroup.create().setSelectedButton('abc')",
                      "throws: js_mosaic_ui_RadioButtonGroup_setSelectedButton : wrong number of arguments"},
        UiBindingCase{"selectedButtonPlainObject", "ccui.RadioButtonGroup.create().setSelectedButton({})",
                      "throws: Invalid Native Object"},
        // Conversions.
        UiBindingCase{"opacityLowByte", "var l = ccui.Layout.create(); l.setBackGroundImageOpacity(300); "
                                        "l.getBackGroundImageOpacity()",
                      "44"},
        UiBindingCase{"opacityMinusOne", "var l = ccui.Layout.create(); l.setBackGroundColorOpacity(-1); "
                                         "l.getBackGroundColorOpacity()",
                      "255"},
        UiBindingCase{"percentTruncates", "var s = ccui.Slider.create(); s.setPercent(42.9); s.getPercent()", "42"},
        UiBindingCase{"gravityFromText", "var p = new ccui.LinearLayoutParameter(); p.setGravity('2'); p.getGravity()",
                      "2"},
        UiBindingCase{"boolTruthyText", "var w = ccui.Widget.create(); w.setEnabled('0'); w.isEnabled()", "true"},
        UiBindingCase{"boolZero", "var w = ccui.Widget.create(); w.setEnabled(0); w.isEnabled()", "false"},
        UiBindingCase{"stringFromNumber", "var w = ccui.Widget.create(); w.setCallbackName(5); w.getCallbackName() === '5'",
                      "true"},
        UiBindingCase{"stringNull", "ccui.Widget.create().setCallbackName(null)",
                      "throws: js_mosaic_ui_Widget_setCallbackName : Error processing arguments"},
        UiBindingCase{"floatText", "var b = ccui.Button.create(); b.setZoomScale('12'); b.getZoomScale()", "12"},
        UiBindingCase{"floatNonNumber", "ccui.Button.create().setTitleFontSize('abc')",
                      "throws: js_mosaic_ui_Button_setTitleFontSize : Error processing arguments"},
        UiBindingCase{"colourLowByte", "var l = ccui.Layout.create(); l.setBackGroundColor({r: 300, g: 256, b: 298}); "
                                       "JSON.stringify(l.getBackGroundColor())",
                      R"({"r":44,"g":0,"b":42})"},
        UiBindingCase{"gradientColours", "var l = ccui.Layout.create(); "
                                         "l.setBackGroundColor({r: 1, g: 2, b: 3}, {r: 4, g: 5, b: 6}); "
                                         "JSON.stringify([l.getBackGroundStartColor(), l.getBackGroundEndColor()])",
                      R"([{"r":1,"g":2,"b":3},{"r":4,"g":5,"b":6}])"},
        UiBindingCase{"numberOfButtonsIsNumber", "typeof ccui.RadioButtonGroup.create().getNumberOfRadioButtons()",
                      "number"},
        // Results.
        UiBindingCase{"cloneKeepsClass", "ccui.Button.create().clone()._className", "Button"},
        UiBindingCase{"cloneParameterClass", "var p = new ccui.RelativeLayoutParameter(); p.setAlign(3); "
                                             "p.setRelativeName('a'); p.setRelativeToWidgetName('b'); var c = p.clone(); "
                                             "c.setAlign(1); [c instanceof ccui.RelativeLayoutParameter, p.getAlign(), "
                                             "c.getRelativeName(), c.getRelativeToWidgetName()].join()",
                      "true,3,a,b"},
        UiBindingCase{"cloneInstanceDefaults", "var p = new ccui.LinearLayoutParameter(); p.setGravity(5); "
                                               "var c = p.createCloneInstance(); "
                                               "[c._className, c.getGravity()].join()",
                      "LinearLayoutParameter,0"},
        UiBindingCase{"layoutTypes", "[new ccui.LayoutParameter(), new ccui.LinearLayoutParameter(), "
                                     "new ccui.RelativeLayoutParameter()].map(function (p) { "
                                     "return p.getLayoutType(); }).join()",
                      "0,1,2"},
        UiBindingCase{"parameterIdentity", "var w = ccui.Widget.create(); var p = ccui.LinearLayoutParameter.create(); "
                                           "w.setLayoutParameter(p); w.getLayoutParameter() === p",
                      "true"},
        UiBindingCase{"renderFileFresh", "var i = ccui.ImageView.create(); var a = i.getRenderFile(); a.file = 'x'; "
                                         "var b = i.getRenderFile(); [a === b, b.file, b.plist, typeof b.type].join()",
                      "false,,,number"},
        UiBindingCase{"colourFresh", "var l = ccui.Layout.create(); var c = l.getBackGroundColor(); c.r = 9; "
                                     "l.getBackGroundColor().r === 9",
                      "false"},
        UiBindingCase{"noTitleRenderer", "ccui.Button.create().getTitleRenderer()", "null"},
        UiBindingCase{"titleRendererSame", "var b = ccui.Button.create(); b.setTitleText('Go'); "
                                           "var r = b.getTitleRenderer(); [r instanceof cc.Label, "
                                           "r === b.getTitleRenderer(), b.getTitleText()].join()",
                      "true,true,Go"},
        UiBindingCase{"buttonCreateOneName", "var b = ccui.Button.create('n.png'); "
                                             "[b.getNormalFile().file, b.getPressedFile().file, "
                                             "b.getDisabledFile().file, b.getNormalFile().type].join('|')",
                      "n.png|||0"},
        UiBindingCase{"loadingBarSecondIsPercent", "var l = ccui.LoadingBar.create('bar.png', 1); "
                                                   "[l.getPercent(), l.getRenderFile().type].join()",
                      "1,0"},
        UiBindingCase{"loadingBarThreeArgs", "var l = ccui.LoadingBar.create('bar.png', 1, 30); "
                                             "[l.getPercent(), l.getRenderFile().type].join()",
                      "30,1"},
        UiBindingCase{"shadowDefaults", "var t = ccui.Text.create('a', 'DejaVu Sans', 12); t.enableShadow(); "
                                        "[t.isShadowEnabled(), JSON.stringify(t.getShadowColor()), "
                                        "JSON.stringify(t.getShadowOffset()), t.getShadowBlurRadius()].join('|')",
                      R"(true|{"r":0,"g":0,"b":0,"a":255}|{"width":2,"height":-2}|0)"},
        UiBindingCase{"outlineDefaultSize", "var t = ccui.Text.create('a', 'DejaVu Sans', 12); "
                                            "t.enableOutline({r: 255, g: 0, b: 0, a: 255}); t.getOutlineSize()",
                      "1"},
        UiBindingCase{"radioByIndexOutside", "var g = ccui.RadioButtonGroup.create(); "
                                             "g.addRadioButton(ccui.RadioButton.create()); "
                                             "[g.getRadioButtonByIndex(-1), g.getRadioButtonByIndex(1)].join() + "
                                             "g.getNumberOfRadioButtons()",
                      ",1"},
        UiBindingCase{"radioSelectForms", "var g = ccui.RadioButtonGroup.create(); var a = ccui.RadioButton.create(); "
                                          "var b = ccui.RadioButton.create(); g.addRadioButton(a); g.addRadioButton(b); "
                                          "g.setSelectedButton(1); var i = g.getSelectedButtonIndex(); "
                                          "g.setSelectedButtonWithoutEvent(a); [i, g.getSelectedButtonIndex(), "
                                          "g.getRadioButtonByIndex(1) === b].join()",
                      "1,0,true"},
        UiBindingCase{"widgetsAnswerWidgetRows", "var l = ccui.Layout.create(); l.setSizePercent({x: 0.5, y: 0.25}); "
                                                 "JSON.stringify(l.getSizePercent())",
                      R"({"x":0.5,"y":0.25})"},
        UiBindingCase{"checkBoxAnswersCheckButtonRows", "var c = ccui.CheckBox.create(); c.setSelected(true); "
                                                        "c.isSelected()",
                      "true"},
        UiBindingCase{"initRowsRun", "var w = new ccui.Widget(); w._init()", "true"},
        UiBindingCase{"imageViewInit", "var i = new ccui.ImageView(); typeof i._init('x.png')", "boolean"},
        UiBindingCase{"noFocusedWidget", "ccui.Widget.getCurrentFocusedWidget()", "null"},
        // Scroll and list views.
        UiBindingCase{"scrollToTopNeedsFlag", "ccui.ScrollView.create().scrollToTop(1)",
                      "throws: js_mosaic_ui_ScrollView_scrollToTop : wrong number of arguments: 1, was expecting 2"},
        UiBindingCase{"scrollPercentNaN", "ccui.ScrollView.create().scrollToPercentBothDirection({x: NaN, y: 0}, 1, true)",
                      "throws: js_mosaic_ui_ScrollView_scrollToPercentBothDirection : Error processing arguments"},
        UiBindingCase{"scrollBarColourNotObject", "ccui.ScrollView.create().setScrollBarColor(3)",
                      "throws: js_mosaic_ui_ScrollView_setScrollBarColor : Error processing arguments"},
        UiBindingCase{"innerContainerSame", "var s = ccui.ScrollView.create(); var c = s.getInnerContainer(); "
                                            "[c === s.getInnerContainer(), c instanceof ccui.Layout].join()",
                      "true,true"},
        UiBindingCase{"scrollListener", "var got = []; var s = ccui.ScrollView.create(); "
                                        "s.addEventListener(function (sender, type) { got.push((sender === s) + ':' + type); }); "
                                        "s.setInnerContainerPosition({x: 0, y: -10}); s.addEventListener(7); "
                                        "s.setInnerContainerPosition({x: 0, y: -20}); got.join()",
                      "true:9"},
        UiBindingCase{"listScrollAndItemListenersApart",
                      "var got = []; var l = ccui.ListView.create(); "
                      "ccui.ScrollView.prototype.addEventListener.call(l, function (s, t) { got.push('scroll:' + t); }); "
                      "l.addEventListener(function () { got.push('item'); }); "
                      "l.setInnerContainerPosition({x: 0, y: -10}); got.join()",
                      "scroll:9"},
        UiBindingCase{"listItemsEmpty", "var i = ccui.ListView.create().getItems(); [Array.isArray(i), i.length].join()",
                      "true,0"},
        UiBindingCase{"listItemsSameObjects", "var l = ccui.ListView.create(); var t = ccui.Text.create(); "
                                              "var b = ccui.Button.create(); l.pushBackCustomItem(t); "
                                              "l.pushBackCustomItem(b); var i = l.getItems(); "
                                              "[i[0] === t, i[1] === b, i[1]._className, l.getIndex(b), "
                                              "l.getItem(1) === b].join()",
                      "true,true,Button,1,true"},
        UiBindingCase{"listIndexMisses", "var l = ccui.ListView.create(); l.pushBackCustomItem(ccui.Text.create()); "
                                         "[l.getIndex(null), l.getIndex(ccui.Widget.create()), l.getItem(-1), "
                                         "l.getItem(1)].join()",
                      "-1,-1,,"},
        UiBindingCase{"listScrollToItemTwo", "ccui.ListView.create().scrollToItem(0, {x: 0, y: 0})",
                      "throws: js_mosaic_ui_ListView_scrollToItem : wrong number of arguments"},
        UiBindingCase{"listItemNumber", "ccui.ListView.create().pushBackCustomItem(5)",
                      "throws: js_mosaic_ui_ListView_pushBackCustomItem : Error processing arguments"},
        UiBindingCase{"listInsertIndexText", "ccui.ListView.create().insertCustomItem(ccui.Text.create(), 'x')",
                      "throws: js_mosaic_ui_ListView_insertCustomItem : Error processing arguments"},
        UiBindingCase{"listItemIsNotParameter", "ccui.ListView.create().pushBackCustomItem(new ccui.LayoutParameter())",
                      "throws: js_mosaic_ui_ListView_pushBackCustomItem : Error processing arguments"},
        // Construction.
        UiBindingCase{"abstractCheckButtonRefuses", "new ccui.AbstractCheckButton()",
                      "throws: ccui.AbstractCheckButton cannot be constructed with new"},
        UiBindingCase{"newPassesArgumentsToCtorHook",
                      "var seen; var P = ccui.Button.extend({_ctor: function (a, b, c) { seen = [a, b, c]; }}); "
                      "var p = new P(1, 'two', 3); [seen.join(), p instanceof ccui.Button, "
                      "typeof p.setTitleText].join('|')",
                      "1,two,3|true|function"},
        UiBindingCase{"subclassMethodsReachNative",
                      "var S = ccui.Slider.extend({ctor: function () { this._super(); }}); var s = new S(); "
                      "s.setMaxPercent(50); s.getMaxPercent()",
                      "50"},
        UiBindingCase{"noExtendOnParameters", "typeof ccui.LayoutParameter.extend", "undefined"}),
    [](const ::testing::TestParamInfo<UiBindingCase>& info) { return std::string(info.param.name); });

// Sets two widgets side by side that differ in one point: kept is retained and lost is not. Both
// stay reachable as script variables, so the test shows that a script reference alone does not
// keep the native widget alive past the end of the frame.
TEST_F(UiBindings, AnUnkeptWidgetIsGoneAfterTheFrame) {
    // Asking for the percent here proves that the slider still answers before the frame ends.
    // Without that, the error expected further down could come from a slider that never worked. It
    // is an ASSERT because the remaining steps need both variables.
    ASSERT_EQ(eval("var kept = ccui.Button.create(); kept.retain(); var lost = ccui.Slider.create(); "
                   "lost.getPercent()"),
              "0");
    // Objects that nobody has retained are let go here, so the two checks below have to come after
    // this call.
    endFrame();
    // The script object outlives its native, and calling a method on it must end in an error that
    // the script can see. The expected text is built from the method and the class, so both must
    // match the call made in the script.
    EXPECT_EQ(eval("lost.getPercent()"), "throws: " + testing::freedNativeText("js_mosaic_ui_Slider_getPercent", "ccui.Slider"));
    // The retained button went through the same frame end, so an answer here shows that the slider
    // was lost for want of a retain and not because everything was dropped.
    EXPECT_EQ(eval("kept.getZoomScale() > 0"), "true");
    // Balances the retain in the first script, so the button isn't left with a reference that
    // nobody gives back. The trailing 1 gives the script a fixed result to compare.
    EXPECT_EQ(eval("kept.release(); 1"), "1");
}

// The bars are drawn nodes, so they exist only with GL.
TEST_F(UiBindings, ScrollBarOpacityKeepsTheLowByte) {
    // The harness has to exist before the script creates the scroll view, since the view makes its
    // bars while it is being set up.
    testing::SceneRenderHarness harness(50, 50);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    // 256 is the first value that no longer fits in a byte and comes back as 256 - 256 = 0; 300
    // comes back as 300 - 256 = 44. Both go through the same view, so the second value also shows
    // that the first result was not simply a setter that did nothing.
    EXPECT_EQ(eval("var s = ccui.ScrollView.create(); s.setDirection(1); s.setScrollBarOpacity(256); "
                   "var a = s.getScrollBarOpacity(); s.setScrollBarOpacity(300); [a, s.getScrollBarOpacity()].join()"),
              "0,44");
}

// Checks that a native object has one script object for as long as both live, and that the class
// seen by script follows the real class of the native. Scripts depend on this when they compare
// widgets with === or call button methods on a child they looked up.
TEST_F(UiBindings, SameNativeGivesTheSameObjectAndTheDynamicClass) {
    // The variables l and b are declared at the top level of this script, which is what lets the
    // later eval calls and nativeOf find them by name.
    ASSERT_EQ(eval("var l = ccui.Layout.create(); var b = ccui.Button.create(); l.addChild(b); 1"), "1");
    // Fetches the native behind the script variable named b. The check that follows proves that
    // the variable is tied to a live native button before its identity is compared.
    ui::Button* native = nativeOf<ui::Button>("b");
    ASSERT_NE(native, nullptr);
    // A button reached through a Widget-typed result is a ccui.Button.
    EXPECT_EQ(eval("var c = l.getChildren()[0]; [c === b, c._className].join()"), "true,Button");
    // A clone is a second native, so it must get a script object of its own and not the one of b,
    // while still being a Button. The table's cloneKeepsClass row checks the class name; this one
    // checks the prototype chain and the identity.
    EXPECT_EQ(eval("var d = b.clone(); [d === b, d instanceof ccui.Button].join()"), "false,true");
}

// The widget screen of a game menu, built by script: taps reach the script
// listeners with the widget and the event types.
const char* const kUiScreenScript = R"JS(
var events = [];
var scene = cc.Scene.create();
var root = ccui.Layout.create();
root.setContentSize({width: 200, height: 200});
scene.addChild(root);

var pad = ccui.Widget.create();
pad.setContentSize({width: 60, height: 40});
pad.setPosition({x: 50, y: 50});
pad.setTouchEnabled(true);
pad.addTouchEventListener(function (sender, type) {
    events.push("touch:" + (sender === pad) + ":" + (this === pad) + ":" + type);
});
pad.addClickEventListener(function (sender) { events.push("click:" + (sender === pad)); });
root.addChild(pad);

var box = ccui.CheckBox.create("bg.png", "cross.png");
box.setPosition({x: 150, y: 150});
box.addEventListener(function (sender, type) {
    events.push("box:" + (sender === box) + ":" + type + ":" + sender.isSelected());
});
root.addChild(box);

var slider = ccui.Slider.create("bar.png", "ball.png");
slider.setPosition({x: 100, y: 20});
slider.addEventListener(function (sender, type) {
    events.push("slider:" + (sender === slider) + ":" + type);
});
root.addChild(slider);

var list = ccui.ListView.create();
list.setDirection(1);
list.setContentSize({width: 70, height: 50});
list.setPosition({x: 120, y: 60});
var row = ccui.Widget.create();
row.setContentSize({width: 70, height: 20});
row.setTouchEnabled(true);
list.pushBackCustomItem(row);
list.addEventListener(function (sender, type) {
    events.push("list:" + (sender === list) + ":" + type + ":" + list.getCurSelectedIndex());
});
root.addChild(list);
)JS";

// Plays one session on the screen built above, and the steps build on each other: the box stays
// selected and the pad keeps its listeners from step to step. The events array is emptied before
// each group of taps, so an expected list holds just what that group caused. Inserting or
// reordering taps can change later results.
TEST_F(UiBindings, TapsReachTheScriptListeners) {
    // 200 by 200 is also the size of the root layout in the script, so positions written there can
    // be used directly as tap coordinates.
    testing::SceneRenderHarness harness(200, 200);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    // The images must be written before the script runs, because the check box and the slider load
    // them by name when they are created. Their sizes matter as well: the 100 pixel bar sets the
    // range for the slider tap below, and the 20 pixel box is the target of the box taps.
    writeSolidPng("bg.png", 20, 20, 0, 0, 255);
    writeSolidPng("cross.png", 20, 20, 255, 0, 0);
    writeSolidPng("bar.png", 100, 10, 0, 255, 0);
    writeSolidPng("ball.png", 10, 10, 255, 255, 255);

    // The last statement of the script is an addChild call, which returns nothing, so "undefined"
    // means that it ran to its end. An error on the way would give a "throws: " text and stop the
    // test here, before taps go to a half-built screen.
    ASSERT_EQ(eval(kUiScreenScript), "undefined");
    Scene* scene = nativeOf<Scene>("scene");
    ASSERT_NE(scene, nullptr);
    // Taps come only after this, since widgets can take touches once their scene is running, and
    // the list has to place its row before it can be hit.
    harness.run(scene, 2);

    tap(harness, 50, 50);
    // The order is part of the check: on release the touch listener hears type 2 first, and the
    // click listener follows. The two "true" fields of a touch entry say that the sender and this
    // are both the script's own pad object.
    EXPECT_EQ(eval("events.join()"), "touch:true:true:0,touch:true:true:2,click:true");

    // The check box: selected by the tap, then reported with its state.
    EXPECT_EQ(eval("events = []; 1"), "1");
    tap(harness, 150, 150);
    // The last field is read with isSelected inside the listener, so "true" shows that the box
    // changes its state before it reports, and a listener can rely on the new value.
    EXPECT_EQ(eval("events.join()"), "box:true:0:true");

    // The slider: the tap sets the percent from where it lands.
    EXPECT_EQ(eval("events = []; 1"), "1");
    // The bar is 100 wide and centred on x = 100, so it spans 50 to 150. A tap at 125 lands (125 -
    // 50) / 100 of the way along, which is about 75 percent.
    tap(harness, 125, 20);
    // Only the first entry is compared, so further events from the same tap neither pass nor fail
    // the test.
    EXPECT_EQ(eval("events[0]"), "slider:true:1");
    // The range around 75 leaves room for rounding and for how the ball is measured, yet excludes
    // the percent of 0 that a new slider starts with. The actual value is printed on failure.
    EXPECT_EQ(eval("slider.getPercent() > 60 && slider.getPercent() < 90"), "true") << eval("slider.getPercent()");

    // The list's item listener: start and end of a selection, with the index.
    EXPECT_EQ(eval("events = []; 1"), "1");
    // The list is placed by its lower left corner at (120, 60) and is 70 by 50, so it covers x 120
    // to 190 and y 60 to 110. Its one row is 20 high and sits at the top, from y 90 to 110, so
    // (150, 100) is in the middle of the row. The index in both events is therefore 0.
    tap(harness, 150, 100);
    EXPECT_EQ(eval("events.join()"), "list:true:0:0,list:true:1:0");

    // A throwing listener is reported and the widget goes on answering.
    EXPECT_EQ(eval("events = []; pad.addClickEventListener(function () { events.push('threw'); "
                   "throw new Error('boom'); }); 1"),
              "1");
    // The listener records 'threw' before it throws, so two taps must leave two entries. The
    // second tap is the real check: it shows that an error in the first call left the pad able to
    // take touches and call its listener again. The count is filtered because the pad's touch
    // listener is still set and adds its own entries.
    tap(harness, 50, 50);
    tap(harness, 50, 50);
    EXPECT_EQ(eval("events.filter(function (e) { return e === 'threw'; }).length"), "2");

    // Null removes a listener; the other listeners stay.
    EXPECT_EQ(eval("events = []; pad.addClickEventListener(null); pad.addTouchEventListener(undefined); "
                   "box.addEventListener(null); 1"),
              "1");
    // The pad had a click and a touch listener, cleared with null and undefined in turn, so an
    // empty list after this tap shows that both values remove one.
    tap(harness, 50, 50);
    tap(harness, 150, 150);
    EXPECT_EQ(eval("events.length"), "0");
    // The box was selected by its first tap earlier in this test, so this tap turns it back to
    // false even though no listener is left to hear of it. One more tap on the box anywhere above
    // would reverse this result.
    EXPECT_EQ(eval("box.isSelected()"), "false") << "the second tap still unselects the box";
}

}  // namespace ui_bindings_test
}  // namespace mosaic
