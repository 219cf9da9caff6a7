/*
 * Feeds small option texts to the widget readers and checks the properties they leave on the
 * widget, through the JSON path, the binary path or both. Property checks are rows of one table:
 * the test makes the widget by class name, runs the reader registered for it and hands the widget
 * to the row's check function. A second table covers how a resource description becomes a path.
 * The tests after each table deal with what does not fit a row, above all state that outlives one
 * reading: a reader is one shared instance, and GUIReader remembers the folder of the last file
 * asked for.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiFileTestSupport.h"
#include "engine/editor-support/studio/ButtonReader.h"
#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/editor-support/studio/ImageViewReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"

using namespace mosaic;
using namespace mosaic::ui;
using namespace mosaic::ui_file_test;

namespace widget_reader_test {

// The path a row takes. Json hands the parsed text to setPropsFromJsonDictionary; Binary first
// turns the same text into a binary tree and hands its root to setPropsFromBinary.
enum class Form { Json, Binary };

// One row of the reader table. The name ends up in the test's name, so it must be unique within
// the table and hold only letters, digits and underscores.
struct ReaderCase {
    const char* name;
    Form form;
    const char* className;
    const char* options;
    // A plain function pointer, so the lambdas in the table cannot capture anything. It returns
    // void, which is what lets a check use ASSERT macros.
    void (*check)(Widget* widget);
};

// GoogleTest prints a parameter through this operator; without it a failing row would be shown as
// raw bytes. It must stay in the namespace of ReaderCase to be found.
std::ostream& operator<<(std::ostream& out, const ReaderCase& c) { return out << c.name; }

// Compares channel by channel, so a failure tells which one differs.
void expectColor(const Color3B& actual, int r, int g, int b) {
    EXPECT_EQ(actual.r, r);
    EXPECT_EQ(actual.g, g);
    EXPECT_EQ(actual.b, b);
}

// What every widget gets from binary options that name nothing: the
// pending values start afresh, the rest stays as the widget was made.
void expectBinaryCommonDefaults(Widget* w) {
    EXPECT_EQ(w->getPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(w->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(w->getRotation(), 0.0f);
    EXPECT_EQ(w->getOpacity(), 255);
    expectColor(w->getColor(), 255, 255, 255);
}

// What every widget gets from JSON options that name nothing.
void expectCommonDefaults(Widget* w) {
    expectBinaryCommonDefaults(w);
    EXPECT_EQ(w->getContentSize(), Size(0, 0));
    EXPECT_FLOAT_EQ(w->getScaleY(), 1.0f);
    EXPECT_EQ(w->getTag(), 0);
    EXPECT_EQ(w->getActionTag(), 0);
    EXPECT_FALSE(w->isTouchEnabled());
    EXPECT_EQ(w->getLocalZOrder(), 0);
}

// Casts to the class the row expects. ASSERT cannot be used in a function that returns a value, so
// a mismatch is recorded and null is returned; callers use the result at once, which means a row's
// className must really make a T.
template <class T>
T* as(Widget* w) {
    auto* typed = dynamic_cast<T*>(w);
    EXPECT_NE(typed, nullptr);
    return typed;
}

// The colours are given in the order plain fill, gradient start, gradient end.
void expectLayoutBackground(Widget* w, Color3B color, Color3B start, Color3B end) {
    auto* layout = as<Layout>(w);
    expectColor(layout->getBackGroundColor(), color.r, color.g, color.b);
    expectColor(layout->getBackGroundStartColor(), start.r, start.g, start.b);
    expectColor(layout->getBackGroundEndColor(), end.r, end.g, end.b);
}

// Rows start with the defaults of each form, then take single keys and pairs of keys class by
// class. Several rows pin how a number is cut down: an opacity of 300 keeps its low eight bits and
// gives 44 (300 - 256), a direction of 1.7 reads as 1, and a percent of "37.9" as 37. Wherever a
// row needs a real picture it writes @PNG@, which the test replaces with a path before reading.
const ReaderCase kCases[] = {
    // Options that name nothing: the JSON defaults of each reader...
    {"ButtonJsonDefaults", Form::Json, "Button", "{}",
     [](Widget* w) {
         expectCommonDefaults(w);
         // A missing name key gives "default" here, while a row further down shows that an empty
         // name given in JSON stays empty. The binary form turns an empty name into "default" too.
         EXPECT_EQ(w->getName(), "default");
         auto* b = as<Button>(w);
         EXPECT_FLOAT_EQ(b->getTitleFontSize(), 14.0f);
         EXPECT_EQ(b->getTitleFontName(), "");
         expectColor(b->getTitleColor(), 255, 255, 255);
         EXPECT_FALSE(b->isScale9Enabled());
         EXPECT_EQ(w->getLayoutParameter(), nullptr);
     }},
    {"ImageViewJsonDefaults", Form::Json, "ImageView", "{}",
     [](Widget* w) {
         expectCommonDefaults(w);
         EXPECT_FALSE(as<ImageView>(w)->isScale9Enabled());
     }},
    {"CheckBoxJsonDefaults", Form::Json, "CheckBox", "{}", [](Widget* w) { expectCommonDefaults(w); }},
    {"LoadingBarJsonDefaults", Form::Json, "LoadingBar", "{}",
     [](Widget* w) {
         expectCommonDefaults(w);
         auto* bar = as<LoadingBar>(w);
         // JSON without a percent sets 100. The binary form leaves the percent alone, so its row
         // compares with a newly made bar.
         EXPECT_FLOAT_EQ(bar->getPercent(), 100.0f);
         EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::LEFT);
     }},
    {"SliderJsonDefaults", Form::Json, "Slider", "{}",
     [](Widget* w) {
         expectCommonDefaults(w);
         EXPECT_EQ(as<Slider>(w)->getPercent(), 0);
     }},
    {"TextJsonDefaults", Form::Json, "Text", "{}",
     [](Widget* w) {
         // The default string can give the widget a size of its own, so the common checks, which
         // ask for 0 × 0, are not used here.
         auto* t = as<Text>(w);
         EXPECT_EQ(t->getString(), "Text Label");
         EXPECT_FLOAT_EQ(t->getFontSize(), 20.0f);
         EXPECT_FALSE(t->isTouchScaleChangeEnabled());
         expectColor(w->getColor(), 255, 255, 255);
     }},
    {"TextBMFontJsonDefaults", Form::Json, "TextBMFont", "{}",
     [](Widget* w) { EXPECT_EQ(as<TextBMFont>(w)->getString(), "Text Label"); }},
    {"TextFieldJsonDefaults", Form::Json, "TextField", "{}",
     [](Widget* w) {
         auto* f = as<TextField>(w);
         // The string is compared exactly as it stands, so this row and the reader's default have
         // to change together.
         EXPECT_EQ(f->getString(), "Text Tield");
         EXPECT_EQ(f->getFontSize(), 20);
         EXPECT_FALSE(f->isMaxLengthEnabled());
         EXPECT_FALSE(f->isPasswordEnabled());
     }},
    {"LayoutJsonDefaults", Form::Json, "Layout", "{}",
     [](Widget* w) {
         expectCommonDefaults(w);
         // Each container reader has its own fallback colours. Here, as for the scroll view and
         // the list view, the gradient ends in the fill colour; the page view's row expects a fill
         // and an end that differ.
         expectLayoutBackground(w, {150, 200, 255}, {255, 255, 255}, {150, 200, 255});
         auto* l = as<Layout>(w);
         EXPECT_EQ(l->getBackGroundColorVector(), Vec2(0.0f, -0.5f));
         EXPECT_EQ(l->getBackGroundColorOpacity(), 100);
         EXPECT_EQ(l->getBackGroundColorType(), Layout::BackGroundColorType::SOLID);
         EXPECT_FALSE(l->isClippingEnabled());
     }},
    {"ScrollViewJsonDefaults", Form::Json, "ScrollView", "{}",
     [](Widget* w) {
         expectLayoutBackground(w, {255, 150, 100}, {255, 255, 255}, {255, 150, 100});
         auto* s = as<ScrollView>(w);
         // The inner size comes from the JSON fallback, as no inner width or height is given. The
         // binary row for the same empty options expects 0 × 0.
         EXPECT_EQ(s->getInnerContainerSize(), Size(200, 200));
         EXPECT_EQ(s->getDirection(), ScrollView::Direction::VERTICAL);
         EXPECT_FALSE(s->isBounceEnabled());
     }},
    {"ListViewJsonDefaults", Form::Json, "ListView", "{}",
     [](Widget* w) {
         expectLayoutBackground(w, {150, 150, 255}, {255, 255, 255}, {150, 150, 255});
         auto* l = as<ListView>(w);
         EXPECT_EQ(l->getDirection(), ScrollView::Direction::HORIZONTAL);
         // The layout type has to agree with the direction, since it decides how the items are
         // arranged.
         EXPECT_EQ(l->getLayoutType(), Layout::Type::HORIZONTAL);
         EXPECT_FLOAT_EQ(l->getItemsMargin(), 0.0f);
     }},
    {"PageViewJsonDefaults", Form::Json, "PageView", "{}",
     [](Widget* w) { expectLayoutBackground(w, {150, 150, 100}, {255, 255, 255}, {255, 150, 100}); }},

    // ...and the binary ones, which differ where the forms differ.
    {"ButtonBinaryDefaults", Form::Binary, "Button", "{}",
     [](Widget* w) {
         expectBinaryCommonDefaults(w);
         expectColor(as<Button>(w)->getTitleColor(), 255, 255, 255);
     }},
    {"LoadingBarBinaryKeepsItsPercent", Form::Binary, "LoadingBar", "{}",
     [](Widget* w) { EXPECT_FLOAT_EQ(as<LoadingBar>(w)->getPercent(), LoadingBar::create()->getPercent()); }},
    {"SliderBinaryKeepsItsPercent", Form::Binary, "Slider", "{}",
     [](Widget* w) { EXPECT_EQ(as<Slider>(w)->getPercent(), Slider::create()->getPercent()); }},
    {"TextBinaryKeepsItsString", Form::Binary, "Text", "{}",
     [](Widget* w) { EXPECT_EQ(as<Text>(w)->getString(), Text::create()->getString()); }},
    {"TextFieldBinaryHasNoDefaults", Form::Binary, "TextField", "{}",
     [](Widget* w) {
         // Compared with a newly made field and not with literals: the binary reader should leave
         // these alone, whatever the class itself starts with.
         EXPECT_EQ(as<TextField>(w)->getString(), TextField::create()->getString());
         EXPECT_EQ(as<TextField>(w)->getFontSize(), TextField::create()->getFontSize());
     }},
    {"ScrollViewBinaryInnerSizeZero", Form::Binary, "ScrollView", "{}",
     [](Widget* w) { EXPECT_EQ(as<ScrollView>(w)->getInnerContainerSize(), Size(0, 0)); }},
    {"ListViewBinaryHasNoSecondDirection", Form::Binary, "ListView", "{}",
     [](Widget* w) { EXPECT_EQ(as<ListView>(w)->getDirection(), ListView::create()->getDirection()); }},
    {"LayoutBinaryColoursZero", Form::Binary, "Layout", "{}",
     [](Widget* w) {
         expectBinaryCommonDefaults(w);
         EXPECT_EQ(w->getContentSize(), Size(0, 0));
         // The binary form starts its colours from zero instead of the blue and white of the JSON
         // row, so a layout that names none of them gets black for all three.
         expectLayoutBackground(w, {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
         EXPECT_EQ(as<Layout>(w)->getBackGroundColorVector(), Vec2(0, 0));
     }},

    // Base keys.
    {"JsonAdaptScreenTakesTheWindow", Form::Json, "Button", R"({"ignoreSize": false, "adaptScreen": true, "width": 100})",
     [](Widget* w) { EXPECT_EQ(w->getContentSize(), Size(200, 200)); }},
    {"JsonAdaptScreenFalseTakesWidth", Form::Json, "Button", R"({"ignoreSize": false, "adaptScreen": false, "width": 100})",
     [](Widget* w) { EXPECT_EQ(w->getContentSize(), Size(100, 0)); }},
    {"JsonLayoutParameterType3IsNone", Form::Json, "Button",
     R"({"layoutParameter": {"type": 3, "marginLeft": 4}})",
     [](Widget* w) { EXPECT_EQ(w->getLayoutParameter(), nullptr); }},
    {"JsonRelativeParameterWithoutName", Form::Json, "Button",
     R"({"layoutParameter": {"type": 2, "align": 3, "marginTop": 5}})",
     [](Widget* w) {
         // Only type 2 makes this class; type 1 makes the linear one, and type 3 in the row above
         // makes none, even with a margin given.
         auto* p = dynamic_cast<RelativeLayoutParameter*>(w->getLayoutParameter());
         ASSERT_NE(p, nullptr);
         EXPECT_EQ(p->getRelativeName(), "");
         // The number in the file is the enumerator's own value, so reordering the enum would
         // change what existing files mean.
         EXPECT_EQ(static_cast<int>(p->getAlign()), 3);
         EXPECT_FLOAT_EQ(p->getMargin().top, 5.0f);
     }},
    {"JsonLinearParameter", Form::Json, "Button",
     R"({"layoutParameter": {"type": 1, "gravity": 2, "marginDown": 7}})",
     [](Widget* w) {
         auto* p = dynamic_cast<LinearLayoutParameter*>(w->getLayoutParameter());
         ASSERT_NE(p, nullptr);
         EXPECT_EQ(static_cast<int>(p->getGravity()), 2);
         // The file's key is marginDown, but the value lands in the margin's bottom.
         EXPECT_FLOAT_EQ(p->getMargin().bottom, 7.0f);
     }},
    {"BinaryParameterWithoutTypeIsNone", Form::Binary, "Button", R"({"layoutParameter": {"gravity": 2}})",
     [](Widget* w) { EXPECT_EQ(w->getLayoutParameter(), nullptr); }},
    {"BinaryRelativeParameter", Form::Binary, "Button",
     R"({"layoutParameter": {"type": 2, "relativeName": "r", "relativeToName": "t", "marginLeft": 3}})",
     [](Widget* w) {
         auto* p = dynamic_cast<RelativeLayoutParameter*>(w->getLayoutParameter());
         ASSERT_NE(p, nullptr);
         EXPECT_EQ(p->getRelativeName(), "r");
         EXPECT_EQ(p->getRelativeToWidgetName(), "t");
         EXPECT_FLOAT_EQ(p->getMargin().left, 3.0f);
     }},
    {"JsonOpacityKeepsLowBits", Form::Json, "Button", R"({"opacity": 300})",
     [](Widget* w) { EXPECT_EQ(w->getOpacity(), 44); }},
    {"JsonOneColourComponent", Form::Json, "Button", R"({"colorR": 10})",
     [](Widget* w) { expectColor(w->getColor(), 10, 255, 255); }},
    {"JsonOneAnchorCoordinate", Form::Json, "Button", R"({"anchorPointX": 0})",
     [](Widget* w) { EXPECT_EQ(w->getAnchorPoint(), Vec2(0.0f, 0.5f)); }},
    {"JsonNoAnchorKeepsTheAnchor", Form::Json, "Button", "{}",
     [](Widget* w) { EXPECT_EQ(w->getAnchorPoint(), Vec2(0.5f, 0.5f)); }},
    {"JsonEmptyNameStaysEmpty", Form::Json, "Button", R"({"name": ""})",
     [](Widget* w) { EXPECT_EQ(w->getName(), ""); }},
    {"BinaryEmptyNameIsDefault", Form::Binary, "Button", R"({"name": ""})",
     [](Widget* w) { EXPECT_EQ(w->getName(), "default"); }},
    {"BinaryTouchTextTrueIsFalse", Form::Binary, "Button", R"({"touchAble": "true"})",
     [](Widget* w) { EXPECT_FALSE(w->isTouchEnabled()); }},
    {"BinaryTouchOneIsTrue", Form::Binary, "Button", R"({"touchAble": 1})",
     [](Widget* w) { EXPECT_TRUE(w->isTouchEnabled()); }},
    {"BinaryPendingValuesApplied", Form::Binary, "Button",
     R"({"ignoreSize": 0, "x": 12, "y": 7, "width": 30, "height": 20, "opacity": 128, "colorG": 64, "anchorPointX": 0,
         "sizePercentX": 0.5, "positionPercentY": 0.25})",
     [](Widget* w) {
         EXPECT_EQ(w->getPosition(), Vec2(12, 7));
         // Width and height count because ignoreSize is 0. The size stays 30 × 20 although
         // sizePercentX is 0.5: the percent is stored without being turned into a size here.
         EXPECT_EQ(w->getContentSize(), Size(30, 20));
         EXPECT_EQ(w->getOpacity(), 128);
         expectColor(w->getColor(), 255, 64, 255);
         // Only the x coordinate is given, so y keeps 0.5. The colour above works the same way:
         // green alone changes and the other two stay at 255.
         EXPECT_EQ(w->getAnchorPoint(), Vec2(0.0f, 0.5f));
         EXPECT_FLOAT_EQ(w->getSizePercent().x, 0.5f);
         EXPECT_FLOAT_EQ(w->getPositionPercent().y, 0.25f);
     }},

    // Button.
    {"ButtonJsonScale9WithoutHeightKeepsSize", Form::Json, "Button",
     R"({"ignoreSize": false, "width": 40, "height": 30, "scale9Enable": true, "capInsetsX": 2, "capInsetsWidth": 6,
         "scale9Width": 90, "normalData": {"path": "@PNG@", "resourceType": 0}})",
     [](Widget* w) {
         // scale9Width comes without scale9Height, and one without the other is not used: the size
         // stays at 40 × 30 from width and height, not 90 wide.
         EXPECT_EQ(w->getContentSize(), Size(40, 30));
         // The two insets that are not named become 0. That differs from the image view and the
         // loading bar, whose JSON fallback is a width and height of 1.
         EXPECT_EQ(as<Button>(w)->getCapInsetsNormalRenderer(), Rect(2, 0, 6, 0));
     }},
    {"ButtonJsonNumberTextIsNotATitle", Form::Json, "Button", R"({"text": 12})",
     [](Widget* w) { EXPECT_EQ(as<Button>(w)->getTitleText(), ""); }},
    {"ButtonBinaryScale9WithoutSizeIsZero", Form::Binary, "Button",
     R"({"ignoreSize": 0, "width": 40, "height": 30, "scale9Enable": 1})",
     [](Widget* w) { EXPECT_EQ(w->getContentSize(), Size(0, 0)); }},
    {"ButtonBinaryOneTitleComponent", Form::Binary, "Button", R"({"textColorG": 128})",
     [](Widget* w) { expectColor(as<Button>(w)->getTitleColor(), 255, 128, 255); }},
    {"ButtonBinaryTitle", Form::Binary, "Button", R"({"fontSize": "24", "text": "go"})",
     [](Widget* w) {
         // The size is written as text in the options and still arrives as a number.
         EXPECT_FLOAT_EQ(as<Button>(w)->getTitleFontSize(), 24.0f);
         EXPECT_EQ(as<Button>(w)->getTitleText(), "go");
     }},

    // Image view.
    {"ImageViewJsonScale9Defaults", Form::Json, "ImageView", R"({"ignoreSize": false, "scale9Enable": true, "fileNameData": {"path": "@PNG@", "resourceType": 0}})",
     [](Widget* w) {
         // Neither a size nor insets are given. The picture is 40 × 40, so 80 × 80 can only be the
         // reader's fallback and not the picture's own size.
         EXPECT_EQ(w->getContentSize(), Size(80, 80));
         EXPECT_EQ(as<ImageView>(w)->getCapInsets(), Rect(0, 0, 1, 1));
     }},
    {"ImageViewBinaryScale9WithoutInsets", Form::Binary, "ImageView", R"({"ignoreSize": 0, "scale9Enable": 1, "width": 5})",
     [](Widget* w) {
         EXPECT_EQ(as<ImageView>(w)->getCapInsets(), Rect(0, 0, 0, 0));
         // The binary form has no 80 × 80 fallback: the width given is used and the missing height
         // is 0.
         EXPECT_EQ(w->getContentSize(), Size(5, 0));
     }},

    // Loading bar and slider.
    {"LoadingBarJsonScale9InsetDefaults", Form::Json, "LoadingBar", R"({"ignoreSize": false, "scale9Enable": true, "width": 50,
         "textureData": {"path": "@PNG@", "resourceType": 0}})",
     [](Widget* w) {
         // Insets fall back to 1 × 1 in JSON, while the binary row below expects them all to be 0.
         EXPECT_EQ(as<LoadingBar>(w)->getCapInsets(), Rect(0, 0, 1, 1));
         EXPECT_EQ(w->getContentSize(), Size(50, 0));
     }},
    {"LoadingBarBinaryScale9InsetDefaults", Form::Binary, "LoadingBar", R"({"scale9Enable": 1, "percent": 30})",
     [](Widget* w) {
         EXPECT_EQ(as<LoadingBar>(w)->getCapInsets(), Rect(0, 0, 0, 0));
         EXPECT_FLOAT_EQ(as<LoadingBar>(w)->getPercent(), 30.0f);
     }},
    {"SliderJsonScale9LengthDefault", Form::Json, "Slider", R"({"ignoreSize": false, "scale9Enable": true, "height": 12})",
     [](Widget* w) { EXPECT_FLOAT_EQ(w->getContentSize().width, 290.0f); }},
    {"SliderJsonLengthIgnoredWithoutScale9", Form::Json, "Slider", R"({"ignoreSize": false, "length": 70, "width": 10})",
     [](Widget* w) { EXPECT_FLOAT_EQ(w->getContentSize().width, 10.0f); }},
    {"SliderBinaryPercentIsAnInt", Form::Binary, "Slider", R"({"percent": "37.9"})",
     [](Widget* w) { EXPECT_EQ(as<Slider>(w)->getPercent(), 37); }},

    // List view, scroll view.
    {"ListViewJsonDirectionTruncated", Form::Json, "ListView", R"({"direction": 1.7})",
     [](Widget* w) { EXPECT_EQ(as<ListView>(w)->getDirection(), ScrollView::Direction::VERTICAL); }},
    {"ListViewJsonDirectionAboveThreeIgnored", Form::Json, "ListView", R"({"direction": 5})",
     [](Widget* w) { EXPECT_EQ(as<ListView>(w)->getDirection(), ListView::create()->getDirection()); }},
    {"ListViewBinaryMargin", Form::Binary, "ListView", R"({"itemMargin": "12.5"})",
     [](Widget* w) { EXPECT_FLOAT_EQ(as<ListView>(w)->getItemsMargin(), 12.5f); }},
    {"ScrollViewJsonDirectionTruncated", Form::Json, "ScrollView", R"({"direction": 2.7})",
     [](Widget* w) { EXPECT_EQ(as<ScrollView>(w)->getDirection(), ScrollView::Direction::HORIZONTAL); }},
    {"ScrollViewBinaryInnerSize", Form::Binary, "ScrollView", R"({"innerWidth": 300, "innerHeight": 120})",
     [](Widget* w) { EXPECT_EQ(as<ScrollView>(w)->getInnerContainerSize(), Size(300, 120)); }},

    // Text.
    {"TextJsonAreaNeedsBothKeys", Form::Json, "Text", R"({"areaWidth": 100})",
     [](Widget* w) { EXPECT_EQ(as<Text>(w)->getTextAreaSize(), Text::create()->getTextAreaSize()); }},
    {"TextBinaryAreaWidthAlone", Form::Binary, "Text", R"({"areaWidth": 100})",
     [](Widget* w) {
         // One key is enough in the binary form: the width becomes 100 and the height stays that
         // of a new text. The JSON row above needs both keys and otherwise leaves the area alone.
         EXPECT_FLOAT_EQ(as<Text>(w)->getTextAreaSize().width, 100.0f);
         EXPECT_FLOAT_EQ(as<Text>(w)->getTextAreaSize().height, Text::create()->getTextAreaSize().height);
     }},
    {"TextJsonFontNameWithoutFileIsAName", Form::Json, "Text", R"({"fontName": "Sans"})",
     [](Widget* w) { EXPECT_EQ(as<Text>(w)->getFontName(), "Sans"); }},

    // Text field.
    {"TextFieldJsonLimits", Form::Json, "TextField",
     R"({"maxLengthEnable": true, "passwordEnable": true, "placeHolder": null})",
     [](Widget* w) {
         auto* f = as<TextField>(w);
         // Each switch is on without its value, so the reader supplies one: a length of 10 and "*"
         // as the password text. The placeholder is null, which is not text, and falls back as if
         // the key were missing.
         EXPECT_EQ(f->getMaxLength(), 10);
         EXPECT_STREQ(f->getPasswordStyleText(), "*");
         EXPECT_EQ(f->getPlaceHolder(), "input words here");
     }},
    {"TextFieldBinaryTouchSizeInOrder", Form::Binary, "TextField",
     R"({"touchSizeWidth": 100, "touchSizeHeight": 40})",
     [](Widget* w) { EXPECT_EQ(as<TextField>(w)->getTouchSize(), Size(100, 40)); }},
    {"TextFieldBinaryAdaptScreen", Form::Binary, "TextField", R"({"ignoreSize": 0, "adaptScreen": 1, "width": 3})",
     [](Widget* w) { EXPECT_EQ(w->getContentSize(), Size(200, 200)); }},

    // Layout.
    {"LayoutBinaryScale9OffIgnoresInsets", Form::Binary, "Layout",
     R"({"backGroundScale9Enable": 0, "capInsetsX": 3, "bgColorR": 9, "layoutType": 1})",
     [](Widget* w) {
         auto* l = as<Layout>(w);
         EXPECT_FALSE(l->isBackGroundImageScale9Enabled());
         // Only red is given. Green and blue come from the binary form's zero start, not from the
         // layout's JSON colour, which would give 9, 200, 255.
         expectColor(l->getBackGroundColor(), 9, 0, 0);
         EXPECT_EQ(l->getLayoutType(), Layout::Type::VERTICAL);
     }},
    {"LayoutJsonAdaptScreen", Form::Json, "Layout", R"({"adaptScreen": true})",
     [](Widget* w) { EXPECT_EQ(w->getContentSize(), Size(200, 200)); }},
};

// The running scene matters to the adaptScreen rows, which expect the 200 × 200 window size.
// Set-up runs again for each row, so no folder set by an earlier test is put before a row's names.
class WidgetReaderCases : public StudioUiTest, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(WidgetReaderCases, OptionsGiveTheseProperties) {
    const ReaderCase& c = GetParam();
    // Cap insets are kept only within a texture: the rows that check them
    // name this one.
    std::string options = c.options;
    // At 40 × 40 the picture is large enough for the insets the rows use, such as x 2 with width
    // 6.
    const std::string png = uitest::uiTestPng("studio-reader.png", 40, 40, {255, 0, 0, 255});
    // Replaces each marker, searching from the start again every time. This ends because the path
    // put in does not contain the marker; 5 is the marker's length.
    for (size_t at = options.find("@PNG@"); at != std::string::npos; at = options.find("@PNG@"))
        options.replace(at, 5, png);
    Widget* widget = c.form == Form::Json ? readJson(c.className, options) : readBinary(c.className, options);
    // Must stop the test here, because the checks use the widget without asking whether it is
    // null.
    ASSERT_NE(widget, nullptr) << c.className;
    c.check(widget);
}

// The row's name becomes the last part of the test's name, as in
// Readers/WidgetReaderCases.OptionsGiveTheseProperties/ButtonJsonDefaults, so a single row can be
// picked with a filter.
INSTANTIATE_TEST_SUITE_P(Readers, WidgetReaderCases, mosaic_params::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

// The base reader, used for plain widgets, and the registered names.
TEST_F(StudioUiTest, BaseReaderJsonDefaultsOnAPlainWidget) {
    Widget* widget = Widget::create();
    // Both properties are set before the reading, so that a reader writing a default for a missing
    // key would change what is checked at the end.
    widget->setVisible(false);
    widget->ignoreContentAdaptWithSize(true);
    auto options = jsonOptions("{}");
    // Calls the base reader directly, so what a class's own reader adds plays no part.
    studio::WidgetReader::getInstance()->setPropsFromJsonDictionary(widget, *options);
    EXPECT_EQ(widget->getName(), "default");
    EXPECT_EQ(widget->getPosition(), Vec2(0, 0));
    EXPECT_FALSE(widget->isVisible());  // "visible" and "ignoreSize" only when present
    EXPECT_TRUE(widget->isIgnoreContentAdaptWithSize());
}

TEST_F(StudioUiTest, EveryReaderIsOneInstanceFoundByItsName) {
    const char* names[] = {"WidgetReader",     "ButtonReader",   "ImageViewReader",  "CheckBoxReader",
                           "LoadingBarReader", "SliderReader",   "ListViewReader",   "TextReader",
                           "TextAtlasReader",  "TextBMFontReader", "LayoutReader",   "ScrollViewReader",
                           "PageViewReader",   "TextFieldReader"};
    studio::GUIReader::getInstance();
    for (const char* name : names) {
        Ref* first = ObjectFactory::getInstance()->createObject(name);
        ASSERT_NE(first, nullptr) << name;
        // Asking twice must give the same pointer: createObject hands out the shared reader here,
        // not a new object for the caller to own.
        EXPECT_EQ(ObjectFactory::getInstance()->createObject(name), first) << name;
        // The UI file code works with readers through this interface, so an object registered
        // under the right name but of another type would be of no use.
        EXPECT_NE(dynamic_cast<studio::WidgetReaderProtocol*>(first), nullptr) << name;
    }
}

// The reader is shared by all widgets of its class: a widget whose options
// omit a key must not get the value of the widget read before it.
TEST_F(StudioUiTest, BinaryPassStartsEveryPendingValueAfresh) {
    for (const char* className : {"Button", "ImageView", "Text", "Layout", "TextField"}) {
        // Fills the shared reader with values that are all different from their starting ones, for
        // the second reading to trip over if they were kept.
        Widget* first = readBinary(className,
                                   R"({"ignoreSize": 0, "width": 120, "height": 80, "sizePercentX": 0.5, "sizePercentY": 0.5,
                                       "positionPercentX": 0.3, "positionPercentY": 0.4, "adaptScreen": 1})");
        ASSERT_NE(first, nullptr);
        Widget* second = readBinary(className, R"({"ignoreSize": 0, "tag": 2})");
        ASSERT_NE(second, nullptr);
        // A value left from the first widget would show here: 120 × 80 from its width and height,
        // or 200 × 200 from its adaptScreen.
        EXPECT_EQ(second->getContentSize(), Size(0, 0)) << className;
        EXPECT_EQ(second->getSizePercent(), Vec2(0, 0)) << className;
        EXPECT_EQ(second->getPositionPercent(), Vec2(0, 0)) << className;
    }
}

// One row of the path table. The resource is the whole option text here, not an object nested
// under a key such as normalData.
struct PathCase {
    const char* name;
    Form form;
    const char* resource;  // a resource description, JSON or (same keys) binary
    const char* expected;
};

std::ostream& operator<<(std::ostream& out, const PathCase& c) { return out << c.name; }

// Runs each row in a fresh scene; the folder is set in the test body, after set-up has cleared it.
class ResourcePathRule : public StudioUiTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ResourcePathRule, TypeAndLengthDecideThePath) {
    // Reading a (missing) file sets the folder the readers put before local names.
    EXPECT_EQ(studio::GUIReader::getInstance()->widgetFromJsonFile("ui/main.json"), nullptr);
    // The folder is the given path up to and including its last slash, and it is kept although the
    // load itself failed. The expected paths such as "ui/a.png" depend on it, so the test stops if
    // it is wrong.
    ASSERT_EQ(studio::GUIReader::getInstance()->getFilePath(), "ui/");
    studio::WidgetReader* reader = studio::WidgetReader::getInstance();
    const PathCase& c = GetParam();
    std::string path;
    if (c.form == Form::Json) {
        auto document = jsonOptions(c.resource);
        // In JSON the caller reads the type and passes it in. In the binary branch below, the
        // reader finds the type in the node itself through resourceTypeOf.
        const int type = studio::DictionaryHelper::getInstance()->getIntValue(*document, "resourceType");
        path = reader->resolveResourcePath(*document, "path", type);
    } else {
        BinaryOptions binary(c.resource);
        ASSERT_TRUE(binary.ok);
        path = reader->resolveResourcePath(binary.loader(), binary.root(),
                                           reader->resourceTypeOf(binary.loader(), binary.root()));
    }
    EXPECT_EQ(path, c.expected);
}

// Type 0 is a file and gets the folder in front, type 1 is a frame name and stays as written, and
// type 2 gives an empty path. The last row is the length rule of the binary form: "ab" has a type
// that would keep it, but comes back empty.
INSTANTIATE_TEST_SUITE_P(
    Readers, ResourcePathRule,
    mosaic_params::Values(
        PathCase{"JsonLocal", Form::Json, R"({"path": "a.png", "plistFile": "", "resourceType": 0})", "ui/a.png"},
        PathCase{"JsonFrame", Form::Json, R"({"path": "a.png", "plistFile": "", "resourceType": 1})", "a.png"},
        PathCase{"JsonOtherType", Form::Json, R"({"path": "a.png", "plistFile": "", "resourceType": 2})", ""},
        PathCase{"JsonNoPathIsNoPath", Form::Json, R"({"resourceType": 0})", ""},
        PathCase{"BinaryLocal", Form::Binary, R"({"path": "a.png", "plistFile": "", "resourceType": 0})",
                 "ui/a.png"},
        PathCase{"BinaryFrame", Form::Binary, R"({"path": "a.png", "plistFile": "", "resourceType": 1})", "a.png"},
        PathCase{"BinaryOtherType", Form::Binary, R"({"path": "a.png", "plistFile": "", "resourceType": 2})", ""},
        PathCase{"BinaryTwoCharacters", Form::Binary, R"({"path": "ab", "plistFile": "", "resourceType": 1})",
                 ""}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; });

// A char map image of 240 × 32 pixels.
std::string charMapPng() { return uitest::uiTestPng("studio-charmap.png", 240, 32, {255, 255, 255, 255}); }

TEST_F(StudioUiTest, TextAtlasCellSizeDefaultsAreTheSameInBothForms) {
    // The raw string is closed and reopened around the path, so the picture's real location ends
    // up between the JSON quotes.
    const std::string resource = R"({"path": ")" + charMapPng() + R"(", "plistFile": "", "resourceType": 0})";
    auto* json = dynamic_cast<TextAtlas*>(
        readJson("TextAtlas", R"({"charMapFileData": )" + resource + R"(, "startCharMap": "0"})"));
    auto* binary = dynamic_cast<TextAtlas*>(readBinary(
        "TextAtlas", R"({"charMapFileData": )" + resource + R"(, "stringValue": "12345678", "startCharMap": "0"})"));
    ASSERT_NE(json, nullptr);
    ASSERT_NE(binary, nullptr);
    // The JSON options leave out stringValue, so this is the reader's default. The binary options
    // name the same text, which makes the two sizes below comparable.
    EXPECT_EQ(json->getString(), "12345678");
    EXPECT_EQ(binary->getString(), "12345678");
    // Eight 24 × 32 cells in both forms.
    EXPECT_EQ(json->getVirtualRendererSize(), Size(192, 32));
    // 8 characters × 24 gives 192. The map is 240 wide, so it holds ten such cells, starting from
    // the character "0".
    EXPECT_EQ(binary->getVirtualRendererSize(), Size(192, 32));
}

TEST_F(StudioUiTest, TextAtlasOfAnotherResourceTypeIsLeftAlone) {
    auto* atlas = dynamic_cast<TextAtlas*>(
        readJson("TextAtlas", R"({"charMapFileData": {"path": "x.png", "resourceType": 1}, "stringValue": "77"})"));
    ASSERT_NE(atlas, nullptr);
    // The description has type 1, so the atlas is not set up at all; even the "77" given beside it
    // is not applied.
    EXPECT_EQ(atlas->getString(), "");
}

TEST_F(StudioUiTest, BinaryTextAtlasCellSizesAreTruncated) {
    const std::string resource = R"({"path": ")" + charMapPng() + R"(", "plistFile": "", "resourceType": 0})";
    auto* atlas = dynamic_cast<TextAtlas*>(readBinary(
        "TextAtlas", R"({"charMapFileData": )" + resource +
                         R"(, "stringValue": "12", "itemWidth": "10.9", "itemHeight": "16", "startCharMap": "0"})"));
    ASSERT_NE(atlas, nullptr);
    // "10.9" is cut to 10, so two characters are 20 wide. Rounding to 11 would give 22.
    EXPECT_EQ(atlas->getVirtualRendererSize(), Size(20, 16));
}

TEST_F(StudioUiTest, TextFontFileBesideTheUiFile) {
    const std::string dir = armature_test::scratchDir("ui_font");
    // Copies a real font under a new name, so the test needs DejaVu Sans installed at this system
    // path.
    armature_test::writeWhole(dir + "face.ttf", armature_test::readWhole("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    // Nothing is loaded. The call is made to set the folder to the scratch directory, where the
    // reader then looks for the font.
    EXPECT_EQ(studio::GUIReader::getInstance()->widgetFromJsonFile((dir + "absent.json").c_str()), nullptr);
    auto* text = dynamic_cast<Text*>(readJson("Text", R"({"fontName": "face.ttf"})"));
    ASSERT_NE(text, nullptr);
    // The name becomes a full path because such a file exists in the folder. The "Sans" row in the
    // table has no such file and keeps its bare name.
    EXPECT_EQ(text->getFontName(), dir + "face.ttf");
}

}  // namespace widget_reader_test
