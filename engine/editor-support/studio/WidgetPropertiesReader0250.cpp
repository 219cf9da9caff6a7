// Files before version 250: every kind reads its own keys, resources are
// plain names (files beside the UI file unless the widget uses merged
// textures, whose names are sprite frames).
#include <string>

#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/editor-support/studio/GUIReader.h"
#include "engine/editor-support/studio/WidgetPropertiesReader.h"
#include "engine/editor-support/studio/WidgetReader.h"
#include "engine/foundation/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"

namespace mosaic {
namespace studio {

namespace reader0250 {

using Options = rapidjson::Value;
using TexType = ui::Widget::TextureResType;
using KindSetter = void (WidgetPropertiesReader0250::*)(ui::Widget*, const Options&);

DictionaryHelper* dic() {
    return DictionaryHelper::getInstance();
}

// Lets a setter tell an absent key from one that holds zero or false; setters use it where the
// widget should keep its own value when the file is silent.
bool has(const Options& options, const char* key) {
    return dic()->checkObjectExist(options, key);
}

// An absent key reads as an empty string, so callers can build a std::string from the result
// without a null check.
std::string text(const Options& options, const char* key) {
    return dic()->getStringValue(options, key, "");
}

// Each component is narrowed to eight bits, so values outside 0 to 255 wrap instead of clamping:
// 300 becomes 44.
Color3B colorOf(const Options& options, const char* r, const char* g, const char* b) {
    return Color3B(static_cast<uint8_t>(dic()->getIntValue(options, r)),
                   static_cast<uint8_t>(dic()->getIntValue(options, g)),
                   static_cast<uint8_t>(dic()->getIntValue(options, b)));
}

// A resource name of a widget: a sprite frame when the widget uses merged
// textures, else a file beside the UI file.
struct Names {
    bool merged;
    std::string folder;

    // An empty name stays empty rather than being joined to the folder, so an absent texture key
    // doesn't turn into a path. A merged name is returned unchanged because it is looked up among
    // the sprite frames; any other name is resolved against the folder.
    std::string operator()(const Options& options, const char* key) const {
        const std::string name = text(options, key);
        return merged || name.empty() ? name
                                      : FileUtils::getInstance()->referenceName(name, folder);
    }
    // Has to be passed along with the names made by the same object: a frame name loaded as LOCAL
    // would be looked for as a file, and a path loaded as PLIST as a frame.
    TexType type() const { return merged ? TexType::PLIST : TexType::LOCAL; }
};

// The merged flag is read once per widget, so all textures of one widget come from the same kind
// of source.
Names namesOf(const Options& options, const std::string& folder) {
    return Names{dic()->getBooleanValue(options, "useMergedTexture"), folder};
}

// Gives every widget class a creator of one common signature, converting the result to
// ui::Widget*, so that the creators can sit in a plain table of function pointers.
template <class T>
ui::Widget* make() {
    return T::create();
}

// Ties a class name of the file to the creator and the setter used for it. The setter downcasts
// with static_cast, so the created type must be the one the setter expects, or derive from it; a
// wrong pair compiles but is undefined behaviour at run time.
struct Kind {
    const char* className;
    ui::Widget* (*create)();
    KindSetter setter;
};

// Several names share one widget type: Label and TextArea both make a Text, Button and TextButton
// a Button, ScrollView and DragPanel a ScrollView. The setters are virtual, so a call through
// these member pointers still reaches an override in a subclass. To support a further class name,
// add a row here.
const Kind kKinds[] = {
    {"Button", &make<ui::Button>, &WidgetPropertiesReader0250::setPropsForButtonFromJsonDictionary},
    {"CheckBox", &make<ui::CheckBox>,
     &WidgetPropertiesReader0250::setPropsForCheckBoxFromJsonDictionary},
    {"Label", &make<ui::Text>, &WidgetPropertiesReader0250::setPropsForLabelFromJsonDictionary},
    {"LabelAtlas", &make<ui::TextAtlas>,
     &WidgetPropertiesReader0250::setPropsForLabelAtlasFromJsonDictionary},
    {"LoadingBar", &make<ui::LoadingBar>,
     &WidgetPropertiesReader0250::setPropsForLoadingBarFromJsonDictionary},
    {"ScrollView", &make<ui::ScrollView>,
     &WidgetPropertiesReader0250::setPropsForScrollViewFromJsonDictionary},
    {"TextArea", &make<ui::Text>, &WidgetPropertiesReader0250::setPropsForLabelFromJsonDictionary},
    {"TextButton", &make<ui::Button>,
     &WidgetPropertiesReader0250::setPropsForButtonFromJsonDictionary},
    {"TextField", &make<ui::TextField>,
     &WidgetPropertiesReader0250::setPropsForTextFieldFromJsonDictionary},
    {"ImageView", &make<ui::ImageView>,
     &WidgetPropertiesReader0250::setPropsForImageViewFromJsonDictionary},
    {"Panel", &make<ui::Layout>, &WidgetPropertiesReader0250::setPropsForLayoutFromJsonDictionary},
    {"Slider", &make<ui::Slider>, &WidgetPropertiesReader0250::setPropsForSliderFromJsonDictionary},
    {"LabelBMFont", &make<ui::TextBMFont>,
     &WidgetPropertiesReader0250::setPropsForLabelBMFontFromJsonDictionary},
    {"DragPanel", &make<ui::ScrollView>,
     &WidgetPropertiesReader0250::setPropsForScrollViewFromJsonDictionary},
};

}  // namespace reader0250

using namespace reader0250;

ui::Widget* WidgetPropertiesReader0250::createWidget(const rapidjson::Value& document,
                                                     const std::string& folder,
                                                     const char* fileName) {
    return createWidgetFromDocument(document, folder, fileName);
}

// Starts a walk at depth 0. The widget count and the refusal are not reset, so several calls on
// one reader share the same budget.
ui::Widget* WidgetPropertiesReader0250::widgetFromJsonDictionary(const rapidjson::Value& element) {
    return widgetFromElement(element, 0);
}

// Builds the element's widget, applies its options, then recurses into its children in file order
// and attaches each one. The result is null for a refused element and for a class name that isn't
// in the table.
ui::Widget* WidgetPropertiesReader0250::widgetFromElement(const rapidjson::Value& element,
                                                          int depth) {
    // Has to come before anything is read or created, as this check is what ends the recursion on
    // a deeply nested document.
    if (!enter(depth)) return nullptr;
    const char* className = dic()->getStringValue(element, "classname");
    const Options& options = dic()->getSubDictionary(element, "options");
    ui::Widget* widget = nullptr;
    if (className) {
        for (const Kind& kind : kKinds) {
            // Wrapping the name in a std::string compares the characters; comparing the two const
            // char* values would compare addresses. The match is exact and case-sensitive.
            if (std::string(className) != kind.className) continue;
            widget = kind.create();
            // Options are applied before the children are read, so a container already has its
            // size, and a scroll view its inner size, when the first child is added.
            if (widget) (this->*kind.setter)(widget, options);
            break;
        }
    }
    // The children are walked even when this element gave no widget. They still count toward the
    // limits, but have no parent to be attached to, so an unknown class drops its whole subtree
    // from the result.
    const int children = dic()->getArrayCount(element, "children");
    // A refusal anywhere below stops the loop at every level on the way up. The widgets built so
    // far are still returned, so a caller has to ask isRefused() and not rely on a null result.
    for (int i = 0; i < children && !isRefused(); ++i) {
        ui::Widget* child =
            widgetFromElement(dic()->getDictionaryFromArray(element, "children", i), depth + 1);
        if (child && widget) widget->addChild(child);
    }
    return widget;
}

// Applies the options common to all kinds. Every kind's setter runs it first, directly or through
// the layout setter, so that later steps can override it, such as a scale-9 size replacing the
// width and height set here. Keys tested with has() leave the widget's value alone when absent;
// the others are written every time.
void WidgetPropertiesReader0250::setPropsForWidgetFromJsonDictionary(ui::Widget* widget,
                                                                     const Options& options) {
    if (has(options, "ignoreSize"))
        widget->ignoreContentAdaptWithSize(dic()->getBooleanValue(options, "ignoreSize"));
    widget->setContentSize(
        Size(dic()->getFloatValue(options, "width"), dic()->getFloatValue(options, "height")));
    widget->setTag(dic()->getIntValue(options, "tag"));
    widget->setActionTag(dic()->getIntValue(options, "actiontag"));
    widget->setTouchEnabled(dic()->getBooleanValue(options, "touchAble"));
    widget->setName(dic()->getStringValue(options, "name", "default"));
    widget->setPosition(
        Vec2(dic()->getFloatValue(options, "x"), dic()->getFloatValue(options, "y")));
    if (has(options, "scaleX")) widget->setScaleX(dic()->getFloatValue(options, "scaleX", 1.0f));
    if (has(options, "scaleY")) widget->setScaleY(dic()->getFloatValue(options, "scaleY", 1.0f));
    if (has(options, "rotation")) widget->setRotation(dic()->getFloatValue(options, "rotation"));
    if (has(options, "visible")) widget->setVisible(dic()->getBooleanValue(options, "visible"));
    widget->setLocalZOrder(dic()->getIntValue(options, "ZOrder"));
}

// Second half of the common options, run after the kind's own properties, once its textures or
// text are in place. Opacity is left alone when its key is absent, while the colour is always
// written.
void WidgetPropertiesReader0250::setColorPropsForWidgetFromJsonDictionary(ui::Widget* widget,
                                                                          const Options& options) {
    if (has(options, "opacity"))
        widget->setOpacity(static_cast<uint8_t>(dic()->getIntValue(options, "opacity")));
    // An absent component counts as 255, so a file without colour keys gives white, which leaves a
    // texture untinted. With only colorR set to 128 the colour is (128, 255, 255).
    const auto component = [&](const char* key) {
        return static_cast<uint8_t>(has(options, key) ? dic()->getIntValue(options, key) : 255);
    };
    widget->setColor(Color3B(component("colorR"), component("colorG"), component("colorB")));
    GUIReader::getInstance()->setAnchorPointForWidget(widget, options);
    widget->setFlippedX(dic()->getBooleanValue(options, "flipX"));
    widget->setFlippedY(dic()->getBooleanValue(options, "flipY"));
}

// The common options come first and the colour options last, with the button's textures, scale-9
// data and title in between.
void WidgetPropertiesReader0250::setPropsForButtonFromJsonDictionary(ui::Widget* widget,
                                                                     const Options& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* button = static_cast<ui::Button*>(widget);
    const Names names = namesOf(options, _filePath);
    const bool scale9 = dic()->getBooleanValue(options, "scale9Enable");
    button->setScale9Enabled(scale9);
    // One type covers all three states, so they can't mix sprite frames with files. An absent
    // state is passed as an empty name.
    button->loadTextures(names(options, "normal"), names(options, "pressed"),
                         names(options, "disabled"), names.type());
    if (scale9) {
        button->setCapInsets(WidgetReader::jsonCapInsets(options, 0.0f));
        // Both keys are needed; with only one of them the button keeps the size it already has.
        // Setting it here, after the common options and the textures, lets the scale-9 size win
        // over width and height.
        if (has(options, "scale9Width") && has(options, "scale9Height"))
            button->setContentSize(Size(dic()->getFloatValue(options, "scale9Width"),
                                        dic()->getFloatValue(options, "scale9Height")));
    }
    if (has(options, "text")) button->setTitleText(text(options, "text"));
    // Written even when the file names no text colour: each absent component defaults to 255,
    // giving a white title.
    button->setTitleColor(
        Color3B(static_cast<uint8_t>(dic()->getIntValue(options, "textColorR", 255)),
                static_cast<uint8_t>(dic()->getIntValue(options, "textColorG", 255)),
                static_cast<uint8_t>(dic()->getIntValue(options, "textColorB", 255))));
    if (has(options, "fontSize"))
        button->setTitleFontSize(static_cast<float>(dic()->getIntValue(options, "fontSize")));
    if (has(options, "fontName")) button->setTitleFontName(text(options, "fontName"));
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

// The box and the cross are separate textures, each with its own disabled variant, and all five
// share one resource type. The selected state is written on every read.
void WidgetPropertiesReader0250::setPropsForCheckBoxFromJsonDictionary(ui::Widget* widget,
                                                                       const Options& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* checkBox = static_cast<ui::CheckBox*>(widget);
    const Names names = namesOf(options, _filePath);
    checkBox->loadTextures(names(options, "backGroundBox"), names(options, "backGroundBoxSelected"),
                           names(options, "frontCross"), names(options, "backGroundBoxDisabled"),
                           names(options, "frontCrossDisabled"), names.type());
    checkBox->setSelected(dic()->getBooleanValue(options, "selectedState"));
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

// Follows the button's pattern: the scale-9 mode is chosen before the texture is loaded, and the
// insets and the scale-9 size are applied only in that mode. Otherwise the size from the common
// options is not touched here.
void WidgetPropertiesReader0250::setPropsForImageViewFromJsonDictionary(ui::Widget* widget,
                                                                        const Options& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* imageView = static_cast<ui::ImageView*>(widget);
    const Names names = namesOf(options, _filePath);
    const bool scale9 = dic()->getBooleanValue(options, "scale9Enable");
    imageView->setScale9Enabled(scale9);
    imageView->loadTexture(names(options, "fileName"), names.type());
    if (scale9) {
        if (has(options, "scale9Width") && has(options, "scale9Height"))
            imageView->setContentSize(Size(dic()->getFloatValue(options, "scale9Width"),
                                           dic()->getFloatValue(options, "scale9Height")));
        imageView->setCapInsets(WidgetReader::jsonCapInsets(options, 0.0f));
    }
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

// Serves both Label and TextArea elements. What sets a text area apart is only its keys: the area
// size is applied when both areaWidth and areaHeight are present, whatever the class name says.
void WidgetPropertiesReader0250::setPropsForLabelFromJsonDictionary(ui::Widget* widget,
                                                                    const Options& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* label = static_cast<ui::Text*>(widget);
    label->setTouchScaleChangeEnabled(dic()->getBooleanValue(options, "touchScaleEnable"));
    label->setString(text(options, "text"));
    if (has(options, "fontSize"))
        label->setFontSize(static_cast<float>(dic()->getIntValue(options, "fontSize")));
    if (has(options, "fontName")) label->setFontName(text(options, "fontName"));
    if (has(options, "areaWidth") && has(options, "areaHeight"))
        label->setTextAreaSize(Size(dic()->getFloatValue(options, "areaWidth"),
                                    dic()->getFloatValue(options, "areaHeight")));
    // The file's number is used directly as the enum value, so the numbering of TextHAlignment,
    // and of TextVAlignment below, is part of the file format; reordering the enumerators would
    // change how existing files look.
    if (has(options, "hAlignment"))
        label->setTextHorizontalAlignment(
            static_cast<TextHAlignment>(dic()->getIntValue(options, "hAlignment")));
    if (has(options, "vAlignment"))
        label->setTextVerticalAlignment(
            static_cast<TextVAlignment>(dic()->getIntValue(options, "vAlignment")));
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

// The font image is always resolved as a file beside the UI file; useMergedTexture has no effect
// for this kind.
void WidgetPropertiesReader0250::setPropsForLabelAtlasFromJsonDictionary(ui::Widget* widget,
                                                                         const Options& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* atlas = static_cast<ui::TextAtlas*>(widget);
    const char* charMap = dic()->getStringValue(options, "charMapFile");
    // All five values are needed together because setProperty takes them in one call. If one is
    // absent the call is skipped and the atlas stays as created, with only the common options
    // applied. The null test on charMap must precede the dereference.
    if (has(options, "stringValue") && charMap && *charMap && has(options, "itemWidth") &&
        has(options, "itemHeight") && has(options, "startCharMap")) {
        const float scale = Director::getInstance()->getContentScaleFactor();
        // Item sizes in the file are divided by the content scale: an itemWidth of 48 at a scale
        // of 2 is passed as 24. A scale of zero or less is replaced by 1, which avoids a division
        // by zero.
        const float factor = scale > 0.0f ? scale : 1.0f;
        atlas->setProperty(
            text(options, "stringValue"),
            FileUtils::getInstance()->referenceName(charMap, _filePath),
            WidgetReader::truncated(static_cast<float>(dic()->getIntValue(options, "itemWidth")) /
                                    factor),
            WidgetReader::truncated(static_cast<float>(dic()->getIntValue(options, "itemHeight")) /
                                    factor),
            text(options, "startCharMap"));
    }
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

// Like the atlas, the font is always a file, never a sprite frame. Without a fileName the font is
// left unset, but the text is still written.
void WidgetPropertiesReader0250::setPropsForLabelBMFontFromJsonDictionary(ui::Widget* widget,
                                                                          const Options& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* label = static_cast<ui::TextBMFont*>(widget);
    const std::string font = text(options, "fileName");
    if (!font.empty()) label->setFntFile(FileUtils::getInstance()->referenceName(font, _filePath));
    label->setString(text(options, "text"));
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

// The direction is stored in the file as the number of the enum value, so
// ui::LoadingBar::Direction must keep its numbering. The percentage is read as an integer and
// widened to float.
void WidgetPropertiesReader0250::setPropsForLoadingBarFromJsonDictionary(ui::Widget* widget,
                                                                         const Options& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* bar = static_cast<ui::LoadingBar*>(widget);
    const Names names = namesOf(options, _filePath);
    bar->loadTexture(names(options, "texture"), names.type());
    bar->setDirection(
        static_cast<ui::LoadingBar::Direction>(dic()->getIntValue(options, "direction")));
    bar->setPercent(static_cast<float>(dic()->getIntValue(options, "percent")));
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

// Loads three groups of textures, for the bar, the ball and the progress bar, all with the same
// resource type. Only the bar is skipped when its key is absent; the other names are passed on
// even when empty.
void WidgetPropertiesReader0250::setPropsForSliderFromJsonDictionary(ui::Widget* widget,
                                                                     const Options& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* slider = static_cast<ui::Slider*>(widget);
    const Names names = namesOf(options, _filePath);
    const bool scale9 = dic()->getBooleanValue(options, "barTextureScale9Enable");
    slider->setScale9Enabled(scale9);
    if (has(options, "barFileName")) {
        slider->loadBarTexture(names(options, "barFileName"), names.type());
        // Only the length comes from the file; the height is whatever the slider reports once the
        // bar is loaded. A length of 200 on a slider 14 high gives 200 by 14. Without barFileName
        // the length is ignored, even in scale-9 mode.
        if (scale9)
            slider->setContentSize(
                Size(dic()->getFloatValue(options, "length"), slider->getContentSize().height));
    }
    slider->loadSlidBallTextures(names(options, "ballNormal"), names(options, "ballPressed"),
                                 names(options, "ballDisabled"), names.type());
    slider->setPercent(dic()->getIntValue(options, "percent"));
    slider->loadProgressBarTexture(names(options, "progressBarFileName"), names.type());
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

// The placeholder, font and touch size are changed only when their keys are present, but the text
// is always written, so an absent key clears it.
void WidgetPropertiesReader0250::setPropsForTextFieldFromJsonDictionary(ui::Widget* widget,
                                                                        const Options& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* field = static_cast<ui::TextField*>(widget);
    if (has(options, "placeHolder")) field->setPlaceHolder(text(options, "placeHolder"));
    field->setString(text(options, "text"));
    if (has(options, "fontSize")) field->setFontSize(dic()->getIntValue(options, "fontSize"));
    if (has(options, "fontName")) field->setFontName(text(options, "fontName"));
    if (has(options, "touchSizeWidth") && has(options, "touchSizeHeight"))
        field->setTouchSize(Size(dic()->getFloatValue(options, "touchSizeWidth"),
                                 dic()->getFloatValue(options, "touchSizeHeight")));
    // The flag is always written, the limit only when it is on; a maxLength in a file that doesn't
    // enable it is ignored. The password style below follows the same rule.
    const bool maxLengthEnabled = dic()->getBooleanValue(options, "maxLengthEnable");
    field->setMaxLengthEnabled(maxLengthEnabled);
    if (maxLengthEnabled) field->setMaxLength(dic()->getIntValue(options, "maxLength"));
    const bool passwordEnabled = dic()->getBooleanValue(options, "passwordEnable");
    field->setPasswordEnabled(passwordEnabled);
    // The temporary string lives until the end of this statement, so the pointer from c_str() is
    // valid for the duration of the call.
    if (passwordEnabled) field->setPasswordStyleText(text(options, "passwordStyleText").c_str());
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

// Used for Panel elements and, through the scroll view setter, for ScrollView and DragPanel as
// well, so code added here affects all three.
void WidgetPropertiesReader0250::setPropsForLayoutFromJsonDictionary(ui::Widget* widget,
                                                                     const Options& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* layout = static_cast<ui::Layout*>(widget);
    const Names names = namesOf(options, _filePath);
    // A scroll view keeps its own clipping setting; clipAble is honoured only for plain layouts.
    // The cast is made on the real object because this setter also receives scroll views.
    if (!dynamic_cast<ui::ScrollView*>(widget))
        layout->setClippingEnabled(dic()->getBooleanValue(options, "clipAble"));
    const bool scale9 = dic()->getBooleanValue(options, "backGroundScale9Enable");
    layout->setBackGroundImageScale9Enabled(scale9);
    // Both the two-colour gradient and the single colour are stored, through two overloads of the
    // same name. The colorType read further down selects which kind of background applies, so the
    // file may carry values for both.
    layout->setBackGroundColor(colorOf(options, "bgStartColorR", "bgStartColorG", "bgStartColorB"),
                               colorOf(options, "bgEndColorR", "bgEndColorG", "bgEndColorB"));
    layout->setBackGroundColor(colorOf(options, "bgColorR", "bgColorG", "bgColorB"));
    layout->setBackGroundColorVector(
        Vec2(dic()->getFloatValue(options, "vectorX"), dic()->getFloatValue(options, "vectorY")));
    layout->setBackGroundColorOpacity(
        static_cast<uint8_t>(dic()->getIntValue(options, "bgColorOpacity")));
    layout->setBackGroundColorType(
        static_cast<ui::Layout::BackGroundColorType>(dic()->getIntValue(options, "colorType")));
    // The image is set even when the key is absent, with an empty name. The cap insets follow only
    // in scale-9 mode, which was switched on above.
    layout->setBackGroundImage(names(options, "backGroundImage"), names.type());
    if (scale9) layout->setBackGroundImageCapInsets(WidgetReader::jsonCapInsets(options, 0.0f));
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

// Reuses the layout setter, which already applies the common and colour options, so neither is
// called again here. The cast below relies on the table pairing this setter with ScrollView alone.
void WidgetPropertiesReader0250::setPropsForScrollViewFromJsonDictionary(ui::Widget* widget,
                                                                         const Options& options) {
    setPropsForLayoutFromJsonDictionary(widget, options);
    auto* scrollView = static_cast<ui::ScrollView*>(widget);
    // Sets the size of the scrolled content, which is separate from the visible size given by
    // width and height. For example, a view 200 high with an innerHeight of 600 has content three
    // times its height.
    scrollView->setInnerContainerSize(Size(dic()->getFloatValue(options, "innerWidth"),
                                           dic()->getFloatValue(options, "innerHeight")));
    // The direction is read as a float and converted to an integer before the enum cast, so a file
    // that stores 1.0 selects the enumerator with value 1.
    scrollView->setDirection(static_cast<ui::ScrollView::Direction>(
        WidgetReader::truncated(dic()->getFloatValue(options, "direction"))));
    scrollView->setBounceEnabled(dic()->getBooleanValue(options, "bounceEnable"));
}

}  // namespace studio
}  // namespace mosaic
