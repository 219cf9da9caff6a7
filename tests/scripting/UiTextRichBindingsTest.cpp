/*
 * Checks how the script classes for text fields, bitmap-font text, page views, the helper, boxes,
 * rich text and nine-slice sprites treat receivers, arguments, counts and lifetimes. The tables
 * run one script per row and compare its result or error text. Where the script's own view is not
 * enough, a test takes the native object behind a script variable and reads its fields. Events are
 * delivered by calling the widget's update by hand after the script has caused them. Objects the
 * script neither retains nor attaches to something that is kept last until endFrame, so tests that
 * look past a frame hold on to what they need.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"
#include "engine/ui/Helper.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RichElement.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UICCTextField.h"
#include "engine/ui/Widget.h"
#include "tests/scripting/UiBindingTestSupport.h"
#include "tests/support/SceneRenderHarness.h"
#include "tests/support/FreedNativeText.h"

namespace mosaic {
namespace ui_text_rich_bindings_test {

// The text field, bitmap-font text, page view, helper, box, rich text and
// nine-slice sprite classes of "ccui" in a real host.
class UiTextRichBindings : public UiBindingHostTest {
protected:
    // The switch is static and so outlives a test. One row turns layout off and on again in a
    // script; if that script stopped half-way, later tests would run with layout off.
    void afterHostTearDown() override { ui::Helper::changeLayoutSystemActiveState(true); }
};

// One script and the text it must give (or raise).
using UiTextRichCase = UiScriptCase;

// The receiver's native must be of the method's class; a subclass passes.
class UiTextRichThisCheck : public UiTextRichBindings, public ::testing::WithParamInterface<UiTextRichCase> {};

// The methods are taken from the prototype and called on a foreign object, since a normal call
// could not give them the wrong receiver.
TEST_P(UiTextRichThisCheck, RefusesAReceiverOfAnotherClass) {
    EXPECT_EQ(eval(GetParam().script), GetParam().expected) << GetParam().script;
}

// Refusal depends on the class and not on likeness: HBox and VBox are both boxes, yet neither
// stands in for the other. A base method does take a subclass, as the last three rows show: a page
// view answers getItems of the list view, the renderer answers getCharCount of cc.TextFieldTTF,
// and an HBox answers getLayoutType. The row thisBeforeCount is wrong twice, in its receiver and
// in its missing argument, and the error must name the receiver, so that check runs first.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiTextRichThisCheck,
    mosaic_params::Values(
        UiTextRichCase{"textFieldOnText", "ccui.TextField.prototype.setString.call(ccui.Text.create(), 'x')",
                       "throws: js_mosaic_ui_TextField_setString : Invalid Native Object"},
        UiTextRichCase{"rendererOnPlainTextFieldTTF",
                       "ccui.UICCTextField.prototype.insertText.call(new cc.TextFieldTTF(), 'a', 1)",
                       "throws: js_mosaic_ui_UICCTextField_insertText : Invalid Native Object"},
        UiTextRichCase{"bmFontOnAtlas", "ccui.TextBMFont.prototype.setString.call(ccui.TextAtlas.create(), 'x')",
                       "throws: js_mosaic_ui_TextBMFont_setString : Invalid Native Object"},
        UiTextRichCase{"pageViewOnListView", "ccui.PageView.prototype.addPage.call(ccui.ListView.create(), null)",
                       "throws: js_mosaic_ui_PageView_addPage : Invalid Native Object"},
        UiTextRichCase{"hBoxOnVBox",
                       "ccui.HBox.prototype.initWithSize.call(ccui.VBox.create(), {width: 1, height: 1})",
                       "throws: js_mosaic_ui_HBox_initWithSize : Invalid Native Object"},
        UiTextRichCase{"richTextOnWidget", "ccui.RichText.prototype.formatText.call(ccui.Widget.create())",
                       "throws: js_mosaic_ui_RichText_formatText : Invalid Native Object"},
        UiTextRichCase{"imageElementOnTextElement",
                       "ccui.RichElementImage.prototype.setWidth.call(new ccui.RichElementText(), 1)",
                       "throws: js_mosaic_ui_RichElementImage_setWidth : Invalid Native Object"},
        UiTextRichCase{"elementOnNode", "ccui.RichElement.prototype.init.call(new cc.Node(), 1, {r: 0, g: 0, b: 0}, 1)",
                       "throws: js_mosaic_ui_RichElement_init : Invalid Native Object"},
        UiTextRichCase{"scale9OnSprite", "ccui.Scale9Sprite.prototype.setInsetTop.call(new cc.Sprite(), 1)",
                       "throws: js_mosaic_ui_Scale9Sprite_setInsetTop : Invalid Native Object"},
        UiTextRichCase{"overloadOnPlainObject", "ccui.Scale9Sprite.prototype.initWithFile.call({}, 'a.png')",
                       "throws: js_mosaic_ui_Scale9Sprite_initWithFile : Invalid Native Object"},
        UiTextRichCase{"thisBeforeCount", "ccui.RichText.prototype.removeElement.call({})",
                       "throws: js_mosaic_ui_RichText_removeElement : Invalid Native Object"},
        UiTextRichCase{"listRowOnPageView",
                       "var p = ccui.PageView.create(); p.addPage(ccui.Widget.create()); "
                       "ccui.ListView.prototype.getItems.call(p).length",
                       "1"},
        UiTextRichCase{"textFieldTTFRowOnRenderer",
                       "var f = ccui.UICCTextField.create('p', 'Arial', 12); f.insertText('ab', 2); "
                       "cc.TextFieldTTF.prototype.getCharCount.call(f)",
                       "2"},
        UiTextRichCase{"layoutRowOnBox", "var b = ccui.HBox.create(); ccui.Layout.prototype.getLayoutType.call(b)",
                       "2"}),
    uiScriptCaseName);

// Object arguments: null passes, a native of another class is a failed
// conversion, an object without a native stops the call.
class UiTextRichObjectArguments : public UiTextRichBindings, public ::testing::WithParamInterface<UiTextRichCase> {};

// The message tells the cases apart, so rows compare the full text and not just the fact that
// something was thrown.
TEST_P(UiTextRichObjectArguments, TakeOnlyTheirClass) {
    EXPECT_EQ(eval(GetParam().script), GetParam().expected) << GetParam().script;
}

// A method with one form reports a wrong class as "Error processing arguments". A method with
// several forms tries each, finds none that fits and reports "wrong number of arguments", even
// when the count was right: init with three arguments and a Scale9Sprite in place of the sprite
// ends that way, and so does removeElement with a widget. Null fits an object parameter in both
// kinds, and what follows is up to the method: createWithSpriteFrame(null) gives null, while
// init(null, r, r) gives true. A subclass fits too, so a button passes as the custom node.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiTextRichObjectArguments,
    mosaic_params::Values(
        UiTextRichCase{"pageIsSprite", "ccui.PageView.create().addPage(new cc.Sprite())",
                       "throws: js_mosaic_ui_PageView_addPage : Error processing arguments"},
        UiTextRichCase{"pageIsNumber", "ccui.PageView.create().removePage(3)",
                       "throws: js_mosaic_ui_PageView_removePage : Error processing arguments"},
        UiTextRichCase{"pagePlainObject", "ccui.PageView.create().insertPage({}, 0)", "throws: Invalid Native Object"},
        UiTextRichCase{"elementIsWidget", "ccui.RichText.create().pushBackElement(ccui.Widget.create())",
                       "throws: js_mosaic_ui_RichText_pushBackElement : Error processing arguments"},
        UiTextRichCase{"customNodeIsElement",
                       "ccui.RichElementCustomNode.create(1, {r: 1, g: 2, b: 3}, 255, new ccui.RichElementText())",
                       "throws: js_mosaic_ui_RichElementCustomNode_create : Error processing arguments"},
        UiTextRichCase{"customNodeAnyNode",
                       "ccui.RichElementCustomNode.create(1, {r: 1, g: 2, b: 3}, 255, ccui.Button.create())._className",
                       "RichElementCustomNode"},
        UiTextRichCase{"seekRootIsSprite", "ccui.Helper.seekWidgetByTag(new cc.Sprite(), 1)",
                       "throws: js_mosaic_ui_Helper_seekWidgetByTag : Error processing arguments"},
        UiTextRichCase{"seekRootPlainObject", "ccui.Helper.seekWidgetByName({}, 'a')", "throws: Invalid Native Object"},
        UiTextRichCase{"boundingBoxOfElement", "ccui.Helper.convertBoundingBoxToScreen(new ccui.RichElement())",
                       "throws: js_mosaic_ui_Helper_convertBoundingBoxToScreen : Error processing arguments"},
        UiTextRichCase{"senderIsSprite",
                       "ccui.UICCTextField.create('p', 'Arial', 12).onTextFieldAttachWithIME(new cc.Sprite())",
                       "throws: js_mosaic_ui_UICCTextField_onTextFieldAttachWithIME : Error processing arguments"},
        UiTextRichCase{"senderPlainObject",
                       "ccui.UICCTextField.create('p', 'Arial', 12).onTextFieldDetachWithIME({})",
                       "throws: Invalid Native Object"},
        UiTextRichCase{"senderNull", "ccui.UICCTextField.create('p', 'Arial', 12).onTextFieldAttachWithIME(null)",
                       "false"},
        UiTextRichCase{"cameraIsSprite", "ccui.TextField.create().setCursorFromPoint({x: 0, y: 0}, new cc.Sprite())",
                       "throws: js_mosaic_ui_TextField_setCursorFromPoint : Error processing arguments"},
        UiTextRichCase{"cameraNull", "ccui.TextField.create().setCursorFromPoint({x: 0, y: 0}, null)", "undefined"},
        UiTextRichCase{"initSpriteIsScale9",
                       "var r = {x: 0, y: 0, width: 1, height: 1}; "
                       "ccui.Scale9Sprite.create().init(ccui.Scale9Sprite.create(), r, r)",
                       "throws: js_mosaic_ui_Scale9Sprite_init : wrong number of arguments"},
        UiTextRichCase{"initSpriteNumber", "var r = {x: 0, y: 0, width: 1, height: 1}; "
                                           "ccui.Scale9Sprite.create().init(5, r, r)",
                       "throws: js_mosaic_ui_Scale9Sprite_init : wrong number of arguments"},
        UiTextRichCase{"initSpriteNull", "var r = {x: 0, y: 0, width: 1, height: 1}; "
                                         "ccui.Scale9Sprite.create().init(null, r, r)",
                       "true"},
        UiTextRichCase{"frameCreatePlainObject", "ccui.Scale9Sprite.createWithSpriteFrame({})",
                       "throws: Invalid Native Object"},
        UiTextRichCase{"frameCreateNull", "ccui.Scale9Sprite.createWithSpriteFrame(null)", "null"},
        UiTextRichCase{"spriteFrameNumber", "ccui.Scale9Sprite.create().setSpriteFrame(5)",
                       "throws: js_mosaic_ui_Scale9Sprite_setSpriteFrame : Error processing arguments"},
        UiTextRichCase{"spriteFrameNull", "ccui.Scale9Sprite.create().setSpriteFrame(null)", "undefined"},
        UiTextRichCase{"removeElementPlainObject", "ccui.RichText.create().removeElement({})",
                       "throws: Invalid Native Object"},
        UiTextRichCase{"removeElementWidget", "ccui.RichText.create().removeElement(ccui.Widget.create())",
                       "throws: js_mosaic_ui_RichText_removeElement : wrong number of arguments"}),
    uiScriptCaseName);

// Counts: single forms name the count given and expected; overloads and
// statics give the short text.
class UiTextRichCounts : public UiTextRichBindings, public ::testing::WithParamInterface<UiTextRichCase> {};

// Whole messages are compared, including the native function's name and any numbers, since scripts
// and logs may show them as they are.
TEST_P(UiTextRichCounts, GiveTheExactText) {
    EXPECT_EQ(eval(GetParam().script), GetParam().expected) << GetParam().script;
}

// Static functions such as create use the short text even with one form. A bad value can end in
// either message: the renderer's create with the size 'x' reports an argument error, while
// TextField.create with the same size matches no form and reports a count error. setSpriteFrame
// can be called with one argument or two, and its text names the one. An undefined argument adds
// its position and the method's script name to the message, as the vertical space row shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiTextRichCounts,
    mosaic_params::Values(
        UiTextRichCase{"rendererCreateTwo", "ccui.UICCTextField.create('a', 'b')",
                       "throws: js_mosaic_ui_UICCTextField_create : wrong number of arguments"},
        UiTextRichCase{"rendererCreateNaNSize", "ccui.UICCTextField.create('a', 'b', 'x')",
                       "throws: js_mosaic_ui_UICCTextField_create : Error processing arguments"},
        UiTextRichCase{"textFieldCreateTwo", "ccui.TextField.create('a', 'b')",
                       "throws: js_mosaic_ui_TextField_create : wrong number of arguments"},
        UiTextRichCase{"textFieldCreateTextSize", "ccui.TextField.create('a', 'b', 'x')",
                       "throws: js_mosaic_ui_TextField_create : wrong number of arguments"},
        UiTextRichCase{"insertTextOne", "ccui.UICCTextField.create('a', 'Arial', 12).insertText('a')",
                       "throws: js_mosaic_ui_UICCTextField_insertText : wrong number of arguments: 1, was expecting 2"},
        UiTextRichCase{"deleteBackwardTwo",
                       "ccui.UICCTextField.create('a', 'Arial', 12).onTextFieldDeleteBackward(null, 'a')",
                       "throws: js_mosaic_ui_UICCTextField_onTextFieldDeleteBackward : wrong number of arguments: 2, "
                       "was expecting 3"},
        UiTextRichCase{"getterWithArgument", "ccui.TextBMFont.create().getString(1)",
                       "throws: js_mosaic_ui_TextBMFont_getString : wrong number of arguments: 1, was expecting 0"},
        UiTextRichCase{"bmFontCreateOne", "ccui.TextBMFont.create('a')",
                       "throws: js_mosaic_ui_TextBMFont_create : wrong number of arguments"},
        UiTextRichCase{"bmFontCreateNullFont", "ccui.TextBMFont.create('a', null)",
                       "throws: js_mosaic_ui_TextBMFont_create : wrong number of arguments"},
        UiTextRichCase{"pageViewCreateOne", "ccui.PageView.create(1)",
                       "throws: js_mosaic_ui_PageView_create : wrong number of arguments"},
        UiTextRichCase{"insertPageOne", "ccui.PageView.create().insertPage(null)",
                       "throws: js_mosaic_ui_PageView_insertPage : wrong number of arguments: 1, was expecting 2"},
        UiTextRichCase{"subStringTwo", "ccui.Helper.getSubStringOfUTF8String('abc', 1)",
                       "throws: js_mosaic_ui_Helper_getSubStringOfUTF8String : wrong number of arguments"},
        UiTextRichCase{"subStringNullText", "ccui.Helper.getSubStringOfUTF8String(null, 0, 1)",
                       "throws: js_mosaic_ui_Helper_getSubStringOfUTF8String : Error processing arguments"},
        UiTextRichCase{"restrictOne", "ccui.Helper.restrictCapInsetRect({x: 0, y: 0, width: 1, height: 1})",
                       "throws: js_mosaic_ui_Helper_restrictCapInsetRect : wrong number of arguments"},
        UiTextRichCase{"seekByNameNullName", "ccui.Helper.seekWidgetByName(null, null)",
                       "throws: js_mosaic_ui_Helper_seekWidgetByName : Error processing arguments"},
        UiTextRichCase{"hBoxCreateTwo", "ccui.HBox.create({width: 1, height: 1}, 2)",
                       "throws: js_mosaic_ui_HBox_create : wrong number of arguments"},
        UiTextRichCase{"vBoxCreateNumber", "ccui.VBox.create(5)",
                       "throws: js_mosaic_ui_VBox_create : wrong number of arguments"},
        UiTextRichCase{"relativeBoxInitNone", "ccui.RelativeBox.create().initWithSize()",
                       "throws: js_mosaic_ui_RelativeBox_initWithSize : wrong number of arguments: 0, was expecting 1"},
        UiTextRichCase{"textElementCreateFive", "ccui.RichElementText.create(1, {r: 0, g: 0, b: 0}, 255, 't', 'Arial')",
                       "throws: js_mosaic_ui_RichElementText_create : wrong number of arguments"},
        UiTextRichCase{"textElementCreateNine",
                       "ccui.RichElementText.create(1, {r: 0, g: 0, b: 0}, 255, 't', 'Arial', 12, 0, '', 9)",
                       "throws: js_mosaic_ui_RichElementText_create : wrong number of arguments"},
        UiTextRichCase{"textElementCreateNaNSize",
                       "ccui.RichElementText.create(1, {r: 0, g: 0, b: 0}, 255, 't', 'Arial', 'big')",
                       "throws: js_mosaic_ui_RichElementText_create : Error processing arguments"},
        UiTextRichCase{"textElementInitSeven",
                       "new ccui.RichElementText().init(1, {r: 0, g: 0, b: 0}, 255, 't', 'Arial', 12, 0)",
                       "throws: js_mosaic_ui_RichElementText_init : wrong number of arguments: 7, was expecting 8"},
        UiTextRichCase{"imageElementCreateThree", "ccui.RichElementImage.create(1, {r: 0, g: 0, b: 0}, 255)",
                       "throws: js_mosaic_ui_RichElementImage_create : wrong number of arguments"},
        UiTextRichCase{"removeElementNone", "ccui.RichText.create().removeElement()",
                       "throws: js_mosaic_ui_RichText_removeElement : wrong number of arguments"},
        UiTextRichCase{"removeElementText", "ccui.RichText.create().removeElement('abc')",
                       "throws: js_mosaic_ui_RichText_removeElement : wrong number of arguments"},
        UiTextRichCase{"verticalSpaceUndefined", "ccui.RichText.create().setVerticalSpace(undefined)",
                       "throws: js_mosaic_ui_RichText_setVerticalSpace : Error processing arguments: argument 1 of "
                       "ccui.RichText.setVerticalSpace is undefined"},
        UiTextRichCase{"scale9CreateTwoStrings", "ccui.Scale9Sprite.create('a', 'b')",
                       "throws: js_mosaic_ui_Scale9Sprite_create : wrong number of arguments"},
        UiTextRichCase{"scale9InitFive", "ccui.Scale9Sprite.create().init(1, 2, 3, 4, 5)",
                       "throws: js_mosaic_ui_Scale9Sprite_init : wrong number of arguments"},
        UiTextRichCase{"scale9InitWithFileTwoRects",
                       "var r = {x: 0, y: 0, width: 1, height: 1}; ccui.Scale9Sprite.create().initWithFile(r, r)",
                       "throws: js_mosaic_ui_Scale9Sprite_initWithFile : wrong number of arguments"},
        UiTextRichCase{"setSpriteFrameNone", "ccui.Scale9Sprite.create().setSpriteFrame()",
                       "throws: js_mosaic_ui_Scale9Sprite_setSpriteFrame : wrong number of arguments: 0, was expecting 1"},
        UiTextRichCase{"setSpriteFrameThree", "ccui.Scale9Sprite.create().setSpriteFrame(null, {}, 1)",
                       "throws: js_mosaic_ui_Scale9Sprite_setSpriteFrame : wrong number of arguments: 3, was expecting 1"},
        UiTextRichCase{"resizableNone", "ccui.Scale9Sprite.create().resizableSpriteWithCapInsets()",
                       "throws: js_mosaic_ui_Scale9Sprite_resizableSpriteWithCapInsets : wrong number of arguments: 0, "
                       "was expecting 1"},
        UiTextRichCase{"frameNameCreateNone", "ccui.Scale9Sprite.createWithSpriteFrameName()",
                       "throws: js_mosaic_ui_Scale9Sprite_createWithSpriteFrameName : wrong number of arguments"},
        UiTextRichCase{"placeHolderColorNumber", "ccui.TextField.create().setPlaceHolderColor(3)",
                       "throws: js_mosaic_ui_TextField_setPlaceHolderColor : wrong number of arguments"},
        UiTextRichCase{"insetNonNumber", "ccui.Scale9Sprite.create().setInsetTop('abc')",
                       "throws: js_mosaic_ui_Scale9Sprite_setInsetTop : Error processing arguments"},
        UiTextRichCase{"spaceNonNumber", "ccui.PageView.create().setIndicatorSpaceBetweenIndexNodes('abc')",
                       "throws: js_mosaic_ui_PageView_setIndicatorSpaceBetweenIndexNodes : Error processing arguments"}),
    uiScriptCaseName);

// Conversions and results as scripts see them.
class UiTextRichConversions : public UiTextRichBindings, public ::testing::WithParamInterface<UiTextRichCase> {};

// Values go in through one script method and come back through its getter, so a row covers both
// directions of a conversion.
TEST_P(UiTextRichConversions, ConvertArgumentsAndResults) {
    EXPECT_EQ(eval(GetParam().script), GetParam().expected) << GetParam().script;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiTextRichConversions,
    mosaic_params::Values(
        UiTextRichCase{"charCountIsText", "var f = ccui.UICCTextField.create('p', 'Arial', 12); var a = f.getCharCount(); "
                                          "f.insertText('a\u00e9b', 4); var b = f.getCharCount(); "
                                          "[typeof a, a, typeof b, b].join()",
                       "string,0,string,3"},
        UiTextRichCase{"boolFalseText", "var f = ccui.TextField.create(); f.setMaxLengthEnabled('false'); "
                                        "f.isMaxLengthEnabled()",
                       "true"},
        UiTextRichCase{"boolEmptyText", "var f = ccui.TextField.create(); f.setMaxLengthEnabled(true); "
                                        "f.setMaxLengthEnabled(''); f.isMaxLengthEnabled()",
                       "false"},
        UiTextRichCase{"intFromText", "var f = ccui.TextField.create(); f.setMaxLength('12'); f.getMaxLength()", "12"},
        UiTextRichCase{"intTruncates", "var f = ccui.TextField.create(); f.setFontSize(13.9); f.getFontSize()", "13"},
        UiTextRichCase{"insetFromText", "var s = ccui.Scale9Sprite.create(); s.setInsetLeft('12'); s.getInsetLeft()",
                       "12"},
        UiTextRichCase{"stringFromNumber", "var t = ccui.TextBMFont.create(); t.setString(5); t.getString() === '5'",
                       "true"},
        UiTextRichCase{"stringNull", "ccui.TextBMFont.create().setString(null)",
                       "throws: js_mosaic_ui_TextBMFont_setString : Error processing arguments"},
        UiTextRichCase{"createFontSizeText", "ccui.TextField.create('p', 'Arial', '12').getFontSize()", "12"},
        UiTextRichCase{"textColourLowBytes", "var f = ccui.TextField.create(); f.setString('typed'); "
                                             "f.setTextColor({r: 300, g: 256, b: 298, a: 511}); "
                                             "JSON.stringify(f.getTextColor())",
                       R"({"r":44,"g":0,"b":42,"a":255})"},
        UiTextRichCase{"placeHolderColourWithAlpha", "var f = ccui.TextField.create(); "
                                                     "f.setPlaceHolderColor({r: 1, g: 2, b: 3, a: 4}); "
                                                     "JSON.stringify(f.getPlaceHolderColor())",
                       R"({"r":1,"g":2,"b":3,"a":4})"},
        // Without an alpha the colour is opaque, never invisible.
        UiTextRichCase{"placeHolderColourWithoutAlpha", "var f = ccui.TextField.create(); "
                                                        "f.setPlaceHolderColor({r: 1, g: 2, b: 3, a: 90}); "
                                                        "f.setPlaceHolderColor({r: 5, g: 6, b: 7}); "
                                                        "JSON.stringify(f.getPlaceHolderColor())",
                       R"({"r":5,"g":6,"b":7,"a":255})"},
        UiTextRichCase{"passwordStyleText", "var f = ccui.TextField.create(); f.setPasswordStyleText('#'); "
                                            "f.getPasswordStyleText()",
                       "#"},
        UiTextRichCase{"stringLengthInCharacters", "var t = ccui.TextBMFont.create(); t.setString('a\u00e9\u4e2d'); "
                                                   "t.getStringLength()",
                       "3"},
        UiTextRichCase{"renderFile", "var t = ccui.TextBMFont.create(); t.setFntFile('fonts/a.fnt'); "
                                     "var r = t.getRenderFile(); [r.type, r.file, r.plist === ''].join()",
                       "0,fonts/a.fnt,true"},
        UiTextRichCase{"touchSize", "var f = ccui.TextField.create(); f.setTouchSize({width: 30.5, height: 7}); "
                                    "JSON.stringify(f.getTouchSize())",
                       R"({"width":30.5,"height":7})"},
        UiTextRichCase{"subString", "ccui.Helper.getSubStringOfUTF8String('a\u00e9\u4e2db', 1, 2) === '\u00e9\u4e2d'",
                       "true"},
        UiTextRichCase{"subStringLengthFromText", "ccui.Helper.getSubStringOfUTF8String('hello', '1', '3')", "ell"},
        UiTextRichCase{"subStringMinusOneToTheEnd", "ccui.Helper.getSubStringOfUTF8String('hello', 2, -1)", "llo"},
        UiTextRichCase{"restrictWide", "JSON.stringify(ccui.Helper.restrictCapInsetRect("
                                       "{x: 10, y: 10, width: 50, height: 20}, {width: 30, height: 40}))",
                       R"({"x":15,"y":10,"width":1,"height":20})"},
        UiTextRichCase{"restrictZeroTexture", "JSON.stringify(ccui.Helper.restrictCapInsetRect("
                                              "{x: 10, y: 10, width: 50, height: 20}, {width: 0, height: 40}))",
                       R"({"x":0,"y":10,"width":0,"height":20})"},
        UiTextRichCase{"wrapMode", "var r = ccui.RichText.create(); r.setWrapMode('1'); r.getWrapMode()", "1"},
        UiTextRichCase{"pageIndexLowBits", "ccui.PageView.create().getCurrentPageIndex()", "-1"},
        UiTextRichCase{"boxLayoutTypes", "[ccui.HBox.create(), ccui.VBox.create(), ccui.RelativeBox.create()]"
                                         ".map(function (b) { return b.getLayoutType(); }).join()",
                       "2,1,3"},
        UiTextRichCase{"boxCreateWithSize", "var b = ccui.VBox.create({width: 40, height: 20}); "
                                            "[b._className, JSON.stringify(b.getContentSize())].join()",
                       R"(VBox,{"width":40,"height":20})"},
        UiTextRichCase{"boxInitWithSize", "var b = new ccui.HBox(); [b.initWithSize({width: 3, height: 4}), "
                                          "b.getLayoutType(), b.getContentSize().width].join()",
                       "true,2,3"},
        UiTextRichCase{"badMarkupInit", "new ccui.RichText().initWithXML('<b>open')", "false"},
        UiTextRichCase{"badMarkupCreate", "ccui.RichText.createWithXML('<b>open')", "null"},
        UiTextRichCase{"markupCreate", "var r = ccui.RichText.createWithXML('<b>bold</b> text'); "
                                       "[r._className, r instanceof ccui.Widget].join()",
                       "RichText,true"},
        UiTextRichCase{"scale9Defaults", "var s = ccui.Scale9Sprite.create(); [s.isScale9Enabled(), s.getState(), "
                                         "s.getRenderingType(), s.getSprite()].join()",
                       "true,0,1,"},
        UiTextRichCase{"scale9Flags", "var s = ccui.Scale9Sprite.create(); s.setFlippedX(1); s.setState(1); "
                                      "s.setRenderingType(0); [s.isFlippedX(), s.isFlippedY(), s.getState(), "
                                      "s.getRenderingType()].join()",
                       "true,false,1,0"},
        UiTextRichCase{"scale9Blend", "var s = ccui.Scale9Sprite.create(); s.setBlendFunc({src: 1, dst: 771}); "
                                      "JSON.stringify(s.getBlendFunc())",
                       R"({"src":1,"dst":771})"},
        UiTextRichCase{"scale9PreferredSize", "var s = ccui.Scale9Sprite.create(); "
                                              "s.setPreferredSize({width: 12, height: 5}); "
                                              "JSON.stringify(s.getPreferredSize())",
                       R"({"width":12,"height":5})"},
        UiTextRichCase{"scale9IsANode", "var s = new ccui.Scale9Sprite(); [s instanceof cc.Node, "
                                        "s instanceof ccui.Widget, typeof s.addChild].join()",
                       "true,false,function"}),
    uiScriptCaseName);

// Null and out-of-range input reaches the natives and is ignored there.
class UiTextRichRefusals : public UiTextRichBindings, public ::testing::WithParamInterface<UiTextRichCase> {};

// These calls return normally. What shows that the input was ignored is the state afterwards, most
// often the number of pages.
TEST_P(UiTextRichRefusals, IgnoreNullAndOutOfRange) {
    EXPECT_EQ(eval(GetParam().script), GetParam().expected) << GetParam().script;
}

// An insert index may be at most the current size, so index 1 on an empty page view adds nothing,
// while inserting twice at 0 puts the second page first. Removing a widget that is no page, or an
// index past the end, leaves the one page in place. In the rows that join an array, a null element
// is written as empty text by join: three failed lookups read "||", and a failed create next to a
// failed init reads ",false".
INSTANTIATE_TEST_SUITE_P(
    Cases, UiTextRichRefusals,
    mosaic_params::Values(
        UiTextRichCase{"insertNullPage", "var p = ccui.PageView.create(); p.insertPage(null, 0); p.addPage(null); "
                                         "p.getItems().length",
                       "0"},
        UiTextRichCase{"insertPageOutOfRange", "var p = ccui.PageView.create(); p.insertPage(ccui.Widget.create(), 1); "
                                               "p.insertPage(ccui.Widget.create(), -1); p.getItems().length",
                       "0"},
        UiTextRichCase{"insertPageInRange", "var p = ccui.PageView.create(); var a = ccui.Widget.create(); "
                                            "var b = ccui.Button.create(); p.insertPage(a, 0); p.insertPage(b, 0); "
                                            "var i = p.getItems(); [i.length, i[0] === b, i[1] === a].join()",
                       "2,true,true"},
        UiTextRichCase{"removePagesOutOfRange",
                       "var p = ccui.PageView.create(); p.addPage(ccui.Widget.create()); p.removePage(null); "
                       "p.removePage(ccui.Widget.create()); p.removePageAtIndex(1); p.removePageAtIndex(-1); "
                       "p.scrollToPage(7); p.setCurrentPageIndex(-3); p.scrollToItem(9); p.getItems().length",
                       "1"},
        UiTextRichCase{"removePageAtIndex", "var p = ccui.PageView.create(); var a = ccui.Widget.create(); "
                                            "p.addPage(a); p.addPage(ccui.Widget.create()); p.removePageAtIndex(1); "
                                            "p.removePage(a); p.addPage(ccui.Text.create()); p.removeAllPages(); "
                                            "p.getItems().length",
                       "0"},
        UiTextRichCase{"seekNullRoot", "[ccui.Helper.seekWidgetByTag(null, 1), ccui.Helper.seekWidgetByName(null, 'a'), "
                                       "ccui.Helper.seekActionWidgetByActionTag(null, 2)].join('|')",
                       "||"},
        UiTextRichCase{"seekMisses", "var w = ccui.Widget.create(); [ccui.Helper.seekWidgetByTag(w, 77), "
                                     "ccui.Helper.seekWidgetByName(w, 'nobody')].join('|')",
                       "|"},
        UiTextRichCase{"boundingBoxOfNull", "JSON.stringify(ccui.Helper.convertBoundingBoxToScreen(null))",
                       R"({"x":0,"y":0,"width":0,"height":0})"},
        UiTextRichCase{"doLayoutOfNull", "ccui.Helper.changeLayoutSystemActiveState(false); "
                                         "ccui.Helper.doLayout(null); ccui.Helper.changeLayoutSystemActiveState(true); "
                                         "ccui.Helper.doLayout(null)",
                       "undefined"},
        UiTextRichCase{"customNodeNull", "var e = ccui.RichElementCustomNode.create(1, {r: 0, g: 0, b: 0}, 255, null); "
                                         "var r = ccui.RichText.create(); r.pushBackElement(e); r.formatText(); "
                                         "e._className",
                       "RichElementCustomNode"},
        UiTextRichCase{"frameNameMissing", "ccui.Scale9Sprite.createWithSpriteFrameName('nowhere.png')", "null"},
        UiTextRichCase{"fileMissing", "[ccui.Scale9Sprite.create('nowhere.png'), "
                                      "new ccui.Scale9Sprite().initWithFile('nowhere.png')].join()",
                       ",false"},
        UiTextRichCase{"updateWithNullSprite", "var r = {x: 0, y: 0, width: 4, height: 4}; "
                                               "typeof ccui.Scale9Sprite.create().updateWithSprite(null, r, false, r)",
                       "boolean"}),
    uiScriptCaseName);

// Rich-text elements reach the natives with their converted arguments.
struct UiRichElementCase {
    // Also becomes part of the gtest name, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    // Must be a single expression, because the test pastes it after "var e = ".
    const char* script;  // leaves the element in `e`
    // The colour expected in the native after conversion, not the numbers written in the script.
    Color3B color;
    // Expected after the cut to one byte, so it stays in 0 to 255 whatever the script passed.
    int opacity;
    // Passed on unchanged; 0 in the rows whose script leaves the argument out.
    uint32_t flags;
    // Empty when the script gives no address argument.
    const char* url;
    // Not cut to a whole number, unlike the font size of a text field: 2.5 stays 2.5.
    float fontSize;
};

// gtest finds this by argument lookup, so it has to be in the namespace of the type. Without it a
// failing row would be printed as raw bytes.
void PrintTo(const UiRichElementCase& c, std::ostream* os) { *os << c.name; }

class UiTextRichElementArguments : public UiTextRichBindings,
                                   public ::testing::WithParamInterface<UiRichElementCase> {};

// Looks at the native fields directly, so a wrong conversion cannot be hidden by a getter that
// makes the opposite mistake.
TEST_P(UiTextRichElementArguments, ReachTheNativeElement) {
    const UiRichElementCase& c = GetParam();
    // The class name check comes first, so a script that threw shows its message here and the test
    // ends before a native is looked up.
    ASSERT_EQ(eval(std::string("var e = ") + c.script + "; e._className"), "RichElementText") << c.script;
    auto* element = nativeOf<ui::RichElementText>("e");
    ASSERT_NE(element, nullptr);
    // The parts are widened to int so that a failure prints numbers; byte-sized values would be
    // printed as characters.
    EXPECT_EQ(int(element->_color.r), int(c.color.r));
    EXPECT_EQ(int(element->_color.g), int(c.color.g));
    EXPECT_EQ(int(element->_color.b), int(c.color.b));
    EXPECT_EQ(int(element->_opacity), c.opacity);
    EXPECT_EQ(element->_flags, c.flags);
    EXPECT_EQ(element->_url, c.url);
    EXPECT_FLOAT_EQ(element->_fontSize, c.fontSize);
    // The tag is fixed at 7 for the whole table. One row passes it as the text '7', which must
    // convert to the same number.
    EXPECT_EQ(element->_tag, 7);
}

// Rows differ in how many arguments they give and in how far those are from the native types. An
// opacity of 300 keeps its low byte, 300 - 256 = 44; 256 becomes 0, fully transparent; 511 becomes
// 255. In the row missingComponents, r and b are absent and g is the text 'x', and all three end
// up 0, while the opacity '9' is read as 9. The last row goes through init and not create; its
// function wrapper makes several statements into the one expression that the test needs.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiTextRichElementArguments,
    mosaic_params::Values(
        UiRichElementCase{"sixArguments", "ccui.RichElementText.create(7, {r: 1, g: 2, b: 3}, 255, 't', 'Arial', 12)",
                          Color3B(1, 2, 3), 255, 0u, "", 12.0f},
        UiRichElementCase{"sevenArguments",
                          "ccui.RichElementText.create(7, {r: 1, g: 2, b: 3}, 255, 't', 'Arial', 12, 6)",
                          Color3B(1, 2, 3), 255, 6u, "", 12.0f},
        UiRichElementCase{"eightArguments",
                          "ccui.RichElementText.create(7, {r: 1, g: 2, b: 3}, 255, 't', 'Arial', 12, 16, 'http://a.b')",
                          Color3B(1, 2, 3), 255, 16u, "http://a.b", 12.0f},
        UiRichElementCase{"lowBytes",
                          "ccui.RichElementText.create(7, {r: 300, g: 256, b: 298}, 300, 't', 'Arial', '12')",
                          Color3B(44, 0, 42), 44, 0u, "", 12.0f},
        UiRichElementCase{"opacity256", "ccui.RichElementText.create(7, {r: 0, g: 0, b: 0}, 256, 't', 'Arial', 1)",
                          Color3B(0, 0, 0), 0, 0u, "", 1.0f},
        UiRichElementCase{"opacity511", "ccui.RichElementText.create(7, {r: 0, g: 0, b: 0}, 511, 't', 'Arial', 1)",
                          Color3B(0, 0, 0), 255, 0u, "", 1.0f},
        UiRichElementCase{"missingComponents",
                          "ccui.RichElementText.create('7', {g: 'x'}, '9', 't', 'Arial', 2.5)", Color3B(0, 0, 0), 9,
                          0u, "", 2.5f},
        UiRichElementCase{"initRow",
                          "(function () { var x = new ccui.RichElementText(); "
                          "x.init(7, {r: 4, g: 5, b: 6}, 128, 'u', 'Arial', 3, 2, 'mailto:a@b'); return x; })()",
                          Color3B(4, 5, 6), 128, 2u, "mailto:a@b", 3.0f}),
    [](const ::testing::TestParamInfo<UiRichElementCase>& info) { return std::string(info.param.name); });

// A script-given length never reaches past the text's bytes and never cuts
// a character in two.
struct UiInsertLengthCase {
    // Used as the gtest name of the row, so it must be unique in the table.
    const char* name;
    const char* text;  // a script string literal
    // Script text and not a number, so a row can pass a value no C++ integer type would hold, or a
    // quoted number.
    const char* length;
    // Compared byte by byte with the native string.
    const char* want;  // the field's text afterwards, as UTF-8
};

// Prints the row's name in place of the struct's bytes when a test fails.
void PrintTo(const UiInsertLengthCase& c, std::ostream* os) { *os << c.name; }

class UiTextRichInsertLength : public UiTextRichBindings, public ::testing::WithParamInterface<UiInsertLengthCase> {};

// The length counts bytes of the UTF-8 text, while the script thinks in characters. The two differ
// as soon as the text leaves ASCII, so the result is read from the native field, where the bytes
// can be seen.
TEST_P(UiTextRichInsertLength, StaysInsideTheText) {
    const UiInsertLengthCase& c = GetParam();
    ASSERT_EQ(eval(std::string("var f = ccui.UICCTextField.create('p', 'Arial', 12); f.insertText(") + c.text +
                   ", " + c.length + "); 1"),
              "1");
    // The native is needed because a cut character would already have been converted by the time a
    // script string is compared.
    auto* field = nativeOf<ui::UICCTextField>("f");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getString(), c.want);
    // Even where nothing was inserted, the script gets a string back and not null.
    EXPECT_EQ(eval("f.getString() === null"), "false");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiTextRichInsertLength,
    mosaic_params::Values(UiInsertLengthCase{"exact", "'abc'", "3", "abc"},
                      UiInsertLengthCase{"shorter", "'abc'", "2", "ab"},
                      UiInsertLengthCase{"longer", "'abc'", "1000000", "abc"},
                      UiInsertLengthCase{"minusOne", "'abc'", "-1", "abc"},
                      UiInsertLengthCase{"hugeText", "'abc'", "'99999999999999999999'", "abc"},
                      UiInsertLengthCase{"zero", "'abc'", "0", ""},
                      UiInsertLengthCase{"inCharacter", "'a\\u00e9'", "2", "a"},
                      UiInsertLengthCase{"afterCharacter", "'a\\u00e9'", "3", "a\xC3\xA9"},
                      UiInsertLengthCase{"insideThreeBytes", "'\\u4e2dx'", "2", ""}),
    [](const ::testing::TestParamInfo<UiInsertLengthCase>& info) { return std::string(info.param.name); });

// A length with no numeric reading is refused, not read as 0.
TEST_F(UiTextRichBindings, ANonNumericInsertLengthIsRefused) {
    // The field gets some text first, so the refused call can be seen to leave it as it was.
    ASSERT_EQ(eval("var f = ccui.UICCTextField.create('p', 'Arial', 12); f.insertText('ab', 2); 1"), "1");
    // Reading 'x' as 0 would look like a successful call that inserts nothing, so the script has
    // to be told.
    EXPECT_EQ(eval("f.insertText('abc', 'x')"),
              "throws: js_mosaic_ui_UICCTextField_insertText : Error processing arguments");
    auto* field = nativeOf<ui::UICCTextField>("f");
    ASSERT_NE(field, nullptr);
    // Neither emptied nor extended by the call that threw.
    EXPECT_EQ(field->getString(), "ab");
}

// The handlers that a text field calls on its delegate can be called from a script too, with any
// length. They return true to refuse a change and false to allow it, and the flag read next to the
// result shows whether the event was noted. In the last step the maximum is 2, so 'abcd' is cut to
// "ab", and one more character is refused with true.
TEST_F(UiTextRichBindings, DelegateRowsClampTheirLength) {
    ASSERT_EQ(eval("var f = ccui.UICCTextField.create('p', 'Arial', 12); 1"), "1");
    // A newline alone is no insertion, however long the script says it is.
    EXPECT_EQ(eval("[f.onTextFieldInsertText(null, '\\n', 1000000), f.getInsertText()].join()"), "false,false");
    // A length of -1 stands for the whole text, here two bytes, so the insertion is noted.
    EXPECT_EQ(eval("[f.onTextFieldInsertText(f, 'ab', -1), f.getInsertText()].join()"), "false,true");
    // 4294967296 is 2 to the power of 32, whose low 32 bits are all zero. The call must still
    // count as a deletion, so the flag has to be set.
    EXPECT_EQ(eval("[f.onTextFieldDeleteBackward(null, 'x', 4294967296), f.getDeleteBackward()].join()"),
              "false,true");
    // Over the maximum length the insertion is refused.
    EXPECT_EQ(eval("f.setMaxLengthEnabled(true); f.setMaxLength(2); f.insertText('abcd', 4); "
                   "[f.getString(), f.onTextFieldInsertText(f, 'z', 1)].join()"),
              "ab,true");
}

// The cursor is a single char in the native, while a script can pass a larger number. 298 keeps
// its low byte, 298 - 256 = 42, which is '*' in ASCII.
TEST_F(UiTextRichBindings, CursorCharKeepsTheLowByte) {
    ASSERT_EQ(eval("var t = ccui.TextField.create(); t.setCursorChar(298); 1"), "1");
    auto* field = nativeOf<ui::TextField>("t");
    ASSERT_NE(field, nullptr);
    // The widget hands out its renderer as a general node type, so the cast also proves which
    // class the field really draws with.
    auto* renderer = dynamic_cast<ui::UICCTextField*>(field->getVirtualRenderer());
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->getCursorChar(), char(42));
    // The script sees the renderer by its real class as well, so the renderer's own methods can be
    // called on it.
    EXPECT_EQ(eval("t.getVirtualRenderer() instanceof ccui.UICCTextField"), "true");
}

// Follows the list through each kind of change. Pushing a gives [a], inserting b at 0 gives [b,
// a], and inserting n at 2, which equals the size, appends it: [b, a, n], with tags 2, 1, 3. Null
// elements and the indexes 9 and -1 are then ignored. Tags identify the elements on the native
// side, because the three are of different classes.
TEST_F(UiTextRichBindings, RichTextElementsGoInAndOutByIndexAndObject) {
    ASSERT_EQ(eval("var r = ccui.RichText.create(); var c = {r: 0, g: 0, b: 0}; "
                   "var a = ccui.RichElementText.create(1, c, 255, 'a', 'Arial', 12); "
                   "var b = ccui.RichElementImage.create(2, c, 255, 'b.png'); "
                   "var n = ccui.RichElementCustomNode.create(3, c, 255, new cc.Node()); "
                   "r.pushBackElement(a); r.insertElement(b, 0); r.insertElement(n, 2); "
                   "r.insertElement(null, 0); r.insertElement(a, 9); r.insertElement(a, -1); r.pushBackElement(null); 1"),
              "1");
    auto* rich = nativeOf<ui::RichText>("r");
    ASSERT_NE(rich, nullptr);
    // An ASSERT, since the lines below index into the list and would read past its end if an
    // element were missing.
    ASSERT_EQ(rich->getElements().size(), 3u);
    EXPECT_EQ(rich->getElements().at(0)->_tag, 2);
    EXPECT_EQ(rich->getElements().at(1)->_tag, 1);
    EXPECT_EQ(rich->getElements().at(2)->_tag, 3);

    // Out of range and null change nothing.
    EXPECT_EQ(eval("r.removeElement(3); r.removeElement(-1); r.removeElement(null); 1"), "1");
    // The indexes 3 and -1 lie just outside the valid range of 0 to 2.
    EXPECT_EQ(rich->getElements().size(), 3u);
    // An index, a text index, then an element.
    EXPECT_EQ(eval("r.removeElement(0); 1"), "1");
    // Removing index 0 took the image element, so the text element with tag 1 moves up to the
    // front.
    ASSERT_EQ(rich->getElements().size(), 2u);
    EXPECT_EQ(rich->getElements().at(0)->_tag, 1);
    // An element passed as an object is found by identity. It is the last of the two, which shows
    // that the call does not simply drop the first.
    EXPECT_EQ(eval("r.removeElement(n); 1"), "1");
    ASSERT_EQ(rich->getElements().size(), 1u);
    EXPECT_EQ(rich->getElements().at(0)->_tag, 1);
    // The text '0' is read as an index and not refused as the text 'abc' is, so the last element
    // goes and the list is empty.
    EXPECT_EQ(eval("r.removeElement('0'); 1"), "1");
    EXPECT_EQ(rich->getElements().size(), 0u);
}

// The first half compares the converted values with the native fields; the second half checks who
// keeps whom alive. The chain runs from the retained rich text to its element and on to the
// element's node, so one retain by the script has to be enough for all three.
TEST_F(UiTextRichBindings, ImageAndNodeElementsKeepWhatTheyWereGiven) {
    // The result "true" comes from the last expression, plain.init. The earlier statements are
    // proved by the fields read below.
    ASSERT_EQ(eval("var img = ccui.RichElementImage.create(5, {r: 9, g: 8, b: 7}, 300, 'pics/a.png'); "
                   "img.setWidth(10.9); img.setHeight('-1'); var node = new cc.Node(); "
                   "var custom = ccui.RichElementCustomNode.create(6, {r: 0, g: 0, b: 0}, 255, node); "
                   "var plain = new ccui.RichElement(); plain.init(3, {r: 1, g: 1, b: 1}, 256)"),
              "true");
    auto* image = nativeOf<ui::RichElementImage>("img");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->_filePath, "pics/a.png");
    // 10.9 loses its fraction, and the text '-1' keeps its sign.
    EXPECT_EQ(image->_width, 10);
    EXPECT_EQ(image->_height, -1);
    // 300 was passed, and its low byte is 300 - 256 = 44.
    EXPECT_EQ(int(image->_opacity), 44);
    EXPECT_EQ(int(image->_color.r), 9);
    auto* custom = nativeOf<ui::RichElementCustomNode>("custom");
    ASSERT_NE(custom, nullptr);
    // The same native object, not a copy made from it.
    EXPECT_EQ(custom->_customNode, nativeOf<Node>("node"));
    EXPECT_EQ(custom->_tag, 6);
    auto* plain = nativeOf<ui::RichElement>("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->_tag, 3);
    // 256 has a low byte of 0, so this opacity turns into fully transparent.
    EXPECT_EQ(int(plain->_opacity), 0);
    // A kept rich text keeps its element, and the element its node, past the frame.
    ASSERT_EQ(eval("var rich = ccui.RichText.create(); rich.retain(); rich.pushBackElement(custom); 1"), "1");
    // Ends the life of whatever nobody holds. Of the objects made above, `custom` and `node` are
    // held through the rich text, while `img` is held by nothing.
    endFrame();
    // The point is that the call answers at all: the node is alive, though nothing has placed it
    // in a parent.
    EXPECT_EQ(eval("node.getParent()"), "null");
    // The counterpart: the image element was not kept, so its script object is left without a
    // native and says so.
    EXPECT_EQ(eval("img.setWidth(1)"),
              "throws: " + testing::freedNativeText("js_mosaic_ui_RichElementImage_setWidth", "ccui.RichElementImage"));
    // Gives back the retain from above. Without it the rich text, its element and the node would
    // outlive the test.
    EXPECT_EQ(eval("rich.release(); 1"), "1");
}

// Objects come back from the helper as a plain widget pointer, so the binding has to find both the
// script object that already exists and the right script class for one that does not.
TEST_F(UiTextRichBindings, LookupsGiveTheSameObjectOfTheDynamicClass) {
    ASSERT_EQ(eval("var root = ccui.Layout.create(); var b = ccui.Button.create(); b.setName('go'); b.setTag(4); "
                   "b.setActionTag(9); root.addChild(b); 1"),
              "1");
    // The identity check shows that no second wrapper was made, so properties a script sets on `b`
    // are still there after a lookup.
    EXPECT_EQ(eval("var f = ccui.Helper.seekWidgetByName(root, 'go'); [f === b, f._className].join()"), "true,Button");
    // The tag and the action tag are separate numbers, 4 and 9, so a lookup that mixed them up
    // would find nothing.
    EXPECT_EQ(eval("[ccui.Helper.seekWidgetByTag(root, 4) === b, "
                   "ccui.Helper.seekActionWidgetByActionTag(root, 9) === b].join()"),
              "true,true");
    // A button made natively and reached first through the helper is a ccui.Button too.
    auto* root = nativeOf<ui::Widget>("root");
    // Checked before use, because the next steps call through this pointer.
    ASSERT_NE(root, nullptr);
    // Held as a plain Widget on purpose: the script class must follow from the object itself and
    // not from the type of the pointer it was passed through.
    ui::Widget* native = ui::TextField::create();
    native->setName("typed");
    // Also gives the new field an owner, since no script object exists for it yet.
    root->addChild(native);
    // The first lookup creates the script object and the second has to return the same one.
    EXPECT_EQ(eval("var t = ccui.Helper.seekWidgetByName(root, 'typed'); "
                   "[t instanceof ccui.TextField, t._className, t === ccui.Helper.seekWidgetByName(root, 'typed')]"
                   ".join()"),
              "true,TextField,true");
}

// Covers the ways a script can make an object: plain `new`, a subclass that overrides `_ctor`, and
// a subclass that overrides `ctor`.
TEST_F(UiTextRichBindings, ConstructionAndScriptSubclasses) {
    // The helper is a set of static functions, so there is no object to make.
    EXPECT_EQ(eval("new ccui.Helper()"), "throws: ccui.Helper cannot be constructed with new");
    // The renderer can be made with `new` and starts without characters. Its prototype has no
    // `ctor` of its own, unlike the widget classes that scripts are meant to extend.
    EXPECT_EQ(eval("var u = new ccui.UICCTextField(); [u._className, u.getCharCount(), "
                   "Object.prototype.hasOwnProperty.call(ccui.UICCTextField.prototype, 'ctor')].join()"),
              "UICCTextField,0,false");
    // `_ctor` receives the arguments of `new` as they were given, with their types. The native
    // init is a separate call, and it still works on an object whose `_ctor` did not call it.
    EXPECT_EQ(eval("var seen; var T = ccui.RichElementText.extend({_ctor: function (a, b, c) { seen = [a, b, c]; }}); "
                   "var t = new T(1, 'two', 3); [seen.join(), t instanceof ccui.RichElement, "
                   "t.init(1, {r: 0, g: 0, b: 0}, 255, 'x', 'Arial', 12, 0, '')].join('|')"),
              "1,two,3|true|true");
    // Here the subclass calls `_super` and then `_init` itself. The native has to be ready when
    // the constructor ends, so that a page can be added right away, and the object still counts as
    // a list view.
    EXPECT_EQ(eval("var P = ccui.PageView.extend({ctor: function () { this._super(); this.made = this._init(); }}); "
                   "var p = new P(); p.addPage(ccui.Widget.create()); [p.made, p.getItems().length, "
                   "p instanceof ccui.ListView].join()"),
              "true,1,true");
    // A box made by a script subclass is a real box.
    EXPECT_EQ(eval("var B = ccui.VBox.extend({}); var b = new B(); b.initWithSize({width: 5, height: 6}); "
                   "[b.getLayoutType(), b.getContentSize().height].join()"),
              "1,6");
}

// Two objects are made in the same script and only one is retained, so the frame's end is the
// single cause of the difference between them.
TEST_F(UiTextRichBindings, AnUnkeptTextFieldIsGoneAfterTheFrame) {
    ASSERT_EQ(eval("var lost = ccui.TextField.create(); var kept = ccui.RichText.create(); kept.retain(); "
                   "lost.getString()"),
              "");
    // Releases objects that were handed to the script without an owner. Up to this point `lost`
    // worked as well as `kept`.
    endFrame();
    // The message names the native function and the script class, which tells a script author
    // which object was not kept.
    EXPECT_EQ(eval("lost.getString()"),
              "throws: " + testing::freedNativeText("js_mosaic_ui_TextField_getString", "ccui.TextField"));
    // A call on the retained object still works, and the release then gives back the script's
    // hold.
    EXPECT_EQ(eval("kept.getWrapMode(); kept.release(); 1"), "1");
}

// Events take two steps. The calls on the renderer only raise flags; the field's update reads them
// and calls the listener. Two flags are raised before the first update, so that one update gives
// two events, 0 and 2. The text "ab" comes from insertText alone, as onTextFieldInsertText just
// reports an insertion.
TEST_F(UiTextRichBindings, TextFieldEventsReachTheScriptListener) {
    ASSERT_EQ(eval("var got = []; var t = ccui.TextField.create('name', 'Arial', 12); "
                   "t.addEventListener(function (sender, type) { got.push((sender === t) + ':' + (this === t) + ':' + "
                   "type); }); var r = t.getVirtualRenderer(); r.insertText('ab', 2); r.onTextFieldInsertText(r, 'ab', 2); "
                   "r.onTextFieldAttachWithIME(r); 1"),
              "1");
    auto* field = nativeOf<ui::TextField>("t");
    ASSERT_NE(field, nullptr);
    // Called by hand, since the field is on no scene that would update it. The time step is 0
    // because the flags do not depend on time.
    field->update(0.0f);
    EXPECT_EQ(eval("[got.join(), t.getString()].join('|')"), "true:true:0,true:true:2|ab");

    // A throwing listener is reported; the field keeps reporting.
    EXPECT_EQ(eval("got = []; t.addEventListener(function () { got.push('threw'); throw new Error('boom'); }); "
                   "r.onTextFieldDetachWithIME(r); 1"),
              "1");
    // The listener throws inside this call. The update has to return normally, or the test would
    // end here.
    field->update(0.0f);
    // This eval also shows that the error from the listener is not still pending in the script
    // engine; if it were, the result would not be "1".
    EXPECT_EQ(eval("r.onTextFieldDeleteBackward(r, 'b', 1); 1"), "1");
    // The second event reaches the same listener, so throwing once did not remove it.
    field->update(0.0f);
    EXPECT_EQ(eval("got.join()"), "threw,threw");

    // Anything but a function removes the listener.
    EXPECT_EQ(eval("got = []; t.addEventListener(null); r.onTextFieldAttachWithIME(r); 1"), "1");
    // The attach flag was raised as before, so this update has an event but nobody to give it to.
    field->update(0.0f);
    EXPECT_EQ(eval("got.length"), "0");
}

// Three pages of 50 x 50 in a view of the same size, so that one page fills the view and a turn is
// a real scroll. The listener is set, cleared with 5 and set again; since the two functions write
// different text, the result shows which of them was called. doLayout has to run before
// scrollToPage, because a scroll needs the pages in their final places.
TEST_F(UiTextRichBindings, PageTurnsReachTheScriptListener) {
    ASSERT_EQ(eval("var got = []; var p = ccui.PageView.create(); p.setContentSize({width: 50, height: 50}); "
                   "p.setDirection(2); for (var i = 0; i < 3; ++i) { var w = ccui.Widget.create(); "
                   "w.setContentSize({width: 50, height: 50}); p.addPage(w); } "
                   "p.addEventListener(function (sender, type) { got.push((sender === p) + ':' + type); }); "
                   "p.addEventListener(5); p.addEventListener(function (sender, type) { "
                   "got.push((sender === p) + ':' + type + ':' + p.getCurrentPageIndex()); }); "
                   "p.doLayout(); p.scrollToPage(2); 1"),
              "1");
    // Fetched so that the test can drive the scroll; the view is on no scene and nothing else
    // updates it.
    auto* view = nativeOf<ui::PageView>("p");
    ASSERT_NE(view, nullptr);
    // Drive the page view's own update until the scroll has ended.
    for (int i = 0; i < 120 && eval("got.length") == "0"; ++i) view->update(1.0f / 60.0f);
    // One entry only, and it has the third part that just the last listener writes. It also shows
    // that the current page is already 2 when the listener runs.
    EXPECT_EQ(eval("got.join()"), "true:0:2");

    // A number removes the listener: the next turn reaches no script.
    ASSERT_EQ(eval("got = []; p.addEventListener(5); p.scrollToPage(0); 1"), "1");
    // This loop watches the page index, as there is no event left to wait for. The limit of 120
    // steps, two seconds of scrolling, keeps a stuck scroll from hanging the test.
    for (int i = 0; i < 120 && eval("p.getCurrentPageIndex()") != "0"; ++i) view->update(1.0f / 60.0f);
    // Ten more steps give a late event the chance to arrive. Stopping as soon as the index changed
    // could miss one sent at the very end.
    for (int i = 0; i < 10; ++i) view->update(1.0f / 60.0f);
    EXPECT_EQ(eval("[p.getCurrentPageIndex(), got.length].join()"), "0,0");
}

// The page indicator is a drawn node, so it exists only with GL.
TEST_F(UiTextRichBindings, PageIndicatorRowsReachTheIndicator) {
    // Made inside the test and so destroyed when its body ends, before the fixture's tear-down
    // takes the script host away.
    testing::SceneRenderHarness harness(40, 40);
    // Comes before the first script, because enabling the indicator creates drawn nodes.
    MOSAIC_REQUIRE_SCENE_GL(harness);
    // The indicator is off in a new page view. It is turned on here because the rows below set
    // values on it.
    EXPECT_EQ(eval("var p = ccui.PageView.create(); var a = p.getIndicatorEnabled(); p.setIndicatorEnabled(true); "
                   "[a, p.getIndicatorEnabled()].join()"),
              "false,true");
    // The text '12' is converted to a number on the way in.
    EXPECT_EQ(eval("p.setIndicatorSpaceBetweenIndexNodes('12'); p.getIndicatorSpaceBetweenIndexNodes()"), "12");
    // The low bytes are kept as for other colours: 300 gives 44, 256 gives 0 and 298 gives 42. The
    // result has no `a`, as this colour has three parts.
    EXPECT_EQ(eval("p.setIndicatorSelectedIndexColor({r: 300, g: 256, b: 298}); "
                   "JSON.stringify(p.getIndicatorSelectedIndexColor())"),
              R"({"r":44,"g":0,"b":42})");
    // The getter returns a new object with the values. Changing q.x to 9 must not move the
    // indicator, so the second read still gives 0.25.
    EXPECT_EQ(eval("p.setIndicatorPositionAsAnchorPoint({x: 0.25, y: 0.75}); "
                   "var q = p.getIndicatorPositionAsAnchorPoint(); q.x = 9; "
                   "JSON.stringify(p.getIndicatorPositionAsAnchorPoint())"),
              R"({"x":0.25,"y":0.75})");
    // Turning it off has to work after the values were set, and the getter must follow.
    EXPECT_EQ(eval("p.setIndicatorEnabled(false); p.getIndicatorEnabled()"), "false");
}

// The nine-slice creation forms tell a file from a rectangle.
TEST_F(UiTextRichBindings, Scale9CreationFormsPickByArgumentTypes) {
    // The sprites below load a real picture, which needs a GL view. It goes at the end of the test
    // body, while the script host still runs.
    testing::SceneRenderHarness harness(40, 40);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    // 20 wide and 10 high, so that swapped width and height, or a rectangle taken for the full
    // size, would show in the results.
    writeSolidPng("nine.png", 20, 10, 0, 128, 255);
    // With the file name first, the rectangle is the part of the picture to use: the original size
    // is 8 x 6 and not 20 x 10.
    EXPECT_EQ(eval("var a = ccui.Scale9Sprite.create('nine.png', {x: 0, y: 0, width: 8, height: 6}); "
                   "JSON.stringify(a.getOriginalSize())"),
              R"({"width":8,"height":6})");
    // With the rectangle first, it gives the cap insets, and the whole 20 x 10 picture is used.
    // The order of the two arguments is the only difference between the forms.
    EXPECT_EQ(eval("var b = ccui.Scale9Sprite.create({x: 2, y: 3, width: 4, height: 5}, 'nine.png'); "
                   "[JSON.stringify(b.getOriginalSize()), JSON.stringify(b.getCapInsets())].join('|')"),
              R"({"width":20,"height":10}|{"x":2,"y":3,"width":4,"height":5})");
    // Asking twice gives the same script object, so a script can compare inner sprites or keep
    // properties on them.
    EXPECT_EQ(eval("var s = b.getSprite(); [s instanceof cc.Sprite, s === b.getSprite()].join()"), "true,true");
    // The result is a new nine-slice sprite with an inner sprite of its own and the insets passed
    // here. `b` is not turned into it, so the two can be changed apart.
    EXPECT_EQ(eval("var c = b.resizableSpriteWithCapInsets({x: 1, y: 1, width: 2, height: 2}); "
                   "[c instanceof ccui.Scale9Sprite, c === b, c.getSprite() === b.getSprite(), "
                   "JSON.stringify(c.getCapInsets())].join('|')"),
              R"(true|false|false|{"x":1,"y":1,"width":2,"height":2})");
    // The init method picks its form by the same rule: the name comes first, so the rectangle is a
    // part of the picture and the width is 5.
    EXPECT_EQ(eval("var d = new ccui.Scale9Sprite(); [d.initWithFile('nine.png', {x: 0, y: 0, width: 5, height: 5}), "
                   "d.getOriginalSize().width].join()"),
              "true,5");
    // A frame alone brings zero cap insets; with insets they are taken.
    EXPECT_EQ(eval("var frame = cc.SpriteFrame.create('nine.png', {x: 0, y: 0, width: 12, height: 8}); "
                   "var e = ccui.Scale9Sprite.create(); e.setSpriteFrame(frame); "
                   "[JSON.stringify(e.getOriginalSize()), JSON.stringify(e.getCapInsets()), e.getInsetLeft(), "
                   "e.getInsetRight()].join('|')"),
              R"({"width":12,"height":8}|{"x":0,"y":0,"width":0,"height":0}|0|12)");
    // The far insets follow from the size and the rectangle. With a frame of 12 x 8, the right
    // inset is 12 - 3 - 6 = 3 and the bottom inset is 8 - 2 - 4 = 2. In the step before, zero
    // insets left the right one at the full 12.
    EXPECT_EQ(eval("e.setSpriteFrame(frame, {x: 3, y: 2, width: 6, height: 4}); "
                   "[JSON.stringify(e.getCapInsets()), e.getInsetLeft(), e.getInsetRight(), e.getInsetBottom()]"
                   ".join('|')"),
              R"({"x":3,"y":2,"width":6,"height":4}|3|3|2)");
    // The frame is still alive for another use, because no frame has ended since it was made. The
    // last value is from init with the frame alone, which shows that the insets are optional there
    // as well.
    EXPECT_EQ(eval("var g = ccui.Scale9Sprite.createWithSpriteFrame(frame, {x: 1, y: 1, width: 2, height: 2}); "
                   "[g._className, JSON.stringify(g.getOriginalSize()), new ccui.Scale9Sprite().initWithSpriteFrame(frame)]"
                   ".join('|')"),
              R"(Scale9Sprite|{"width":12,"height":8}|true)");
}

}  // namespace ui_text_rich_bindings_test
}  // namespace mosaic
