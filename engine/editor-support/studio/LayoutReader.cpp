#include "engine/editor-support/studio/LayoutReader.h"

#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"

namespace mosaic {
namespace studio {

static ObjectFactory::TypeEntry layoutReaderTypeEntry("LayoutReader",
                                                      &LayoutReader::createInstance);

namespace layout_reader {

struct BackgroundDefaults {
    Color3B color;
    Color3B start;
    Color3B end;
};

// The background colours a layout gets when its file names none, by kind
// (a page view is also a list view, a list view also a scroll view).
BackgroundDefaults backgroundDefaultsOf(ui::Widget* widget) {
    if (dynamic_cast<ui::PageView*>(widget))
        return {Color3B(150, 150, 100), Color3B(255, 255, 255), Color3B(255, 150, 100)};
    if (dynamic_cast<ui::ListView*>(widget))
        return {Color3B(150, 150, 255), Color3B(255, 255, 255), Color3B(150, 150, 255)};
    if (dynamic_cast<ui::ScrollView*>(widget))
        return {Color3B(255, 150, 100), Color3B(255, 255, 255), Color3B(255, 150, 100)};
    return {Color3B(150, 200, 255), Color3B(255, 255, 255), Color3B(150, 200, 255)};
}

Color3B colorOf(const rapidjson::Value& options, const char* r, const char* g, const char* b,
                const Color3B& def) {
    DictionaryHelper* dic = DictionaryHelper::getInstance();
    return Color3B(static_cast<uint8_t>(dic->getIntValue(options, r, def.r)),
                   static_cast<uint8_t>(dic->getIntValue(options, g, def.g)),
                   static_cast<uint8_t>(dic->getIntValue(options, b, def.b)));
}

}  // namespace layout_reader

using namespace layout_reader;

void LayoutReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* layout = static_cast<ui::Layout*>(widget);
    DictionaryHelper* dic = DictionaryHelper::getInstance();

    if (dic->checkObjectExist(options, "adaptScreen") &&
        dic->getBooleanValue(options, "adaptScreen"))
        layout->setContentSize(Director::getInstance()->getWinSize());
    else
        layout->setContentSize(
            Size(dic->getFloatValue(options, "width"), dic->getFloatValue(options, "height")));

    layout->setClippingEnabled(dic->getBooleanValue(options, "clipAble"));
    const bool scale9 = dic->getBooleanValue(options, "backGroundScale9Enable");
    layout->setBackGroundImageScale9Enabled(scale9);

    const BackgroundDefaults defaults = backgroundDefaultsOf(widget);
    const Color3B color = colorOf(options, "bgColorR", "bgColorG", "bgColorB", defaults.color);
    const Color3B start =
        colorOf(options, "bgStartColorR", "bgStartColorG", "bgStartColorB", defaults.start);
    const Color3B end = colorOf(options, "bgEndColorR", "bgEndColorG", "bgEndColorB", defaults.end);
    layout->setBackGroundColorVector(Vec2(dic->getFloatValue(options, "vectorX"),
                                          dic->getFloatValue(options, "vectorY", -0.5f)));
    const int opacity = dic->getIntValue(options, "bgColorOpacity", 100);
    layout->setBackGroundColorType(
        static_cast<ui::Layout::BackGroundColorType>(dic->getIntValue(options, "colorType", 1)));
    layout->setBackGroundColor(start, end);
    layout->setBackGroundColor(color);
    layout->setBackGroundColorOpacity(static_cast<uint8_t>(opacity));

    const Resource image = jsonResource(options, "backGroundImageData");
    layout->setBackGroundImage(image.path, image.texType());
    if (scale9) {
        layout->setBackGroundImageCapInsets(jsonCapInsets(options, 1.0f));
    }
    if (dic->checkObjectExist(options, "layoutType"))
        layout->setLayoutType(
            static_cast<ui::Layout::Type>(dic->getIntValue(options, "layoutType")));

    layout->setBackGroundImageColor(colorOf(options, "colorR", "colorG", "colorB", Color3B::WHITE));
    layout->setBackGroundImageOpacity(
        static_cast<uint8_t>(dic->getIntValue(options, "opacity", 255)));

    WidgetReader::setColorPropsFromJsonDictionary(widget, options);
}

void LayoutReader::setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                                      StudioBinaryNode* options) {
    WidgetReader::setPropsFromBinary(widget, loader, options);
    auto* layout = static_cast<ui::Layout*>(widget);
    beginSetBasicProperties(widget);

    Color3B color;
    Color3B start;
    Color3B end;
    Vec2 vector;
    Rect capInsets;
    int layoutType = 0;
    int opacity = layout->getBackGroundColorOpacity();
    const auto component = [this](const char* value) {
        return static_cast<uint8_t>(valueToInt(value));
    };

    walkOptions(widget, loader, options, kColourGroup | kAdaptScreen,
                [&](StudioBinaryNode* child, const std::string& key, const char* value) {
                    if (key == "clipAble") {
                        layout->setClippingEnabled(valueToBool(value));
                    } else if (key == "backGroundScale9Enable") {
                        layout->setBackGroundImageScale9Enabled(valueToBool(value));
                    } else if (key == "bgColorR") {
                        color.r = component(value);
                    } else if (key == "bgColorG") {
                        color.g = component(value);
                    } else if (key == "bgColorB") {
                        color.b = component(value);
                    } else if (key == "bgStartColorR") {
                        start.r = component(value);
                    } else if (key == "bgStartColorG") {
                        start.g = component(value);
                    } else if (key == "bgStartColorB") {
                        start.b = component(value);
                    } else if (key == "bgEndColorR") {
                        end.r = component(value);
                    } else if (key == "bgEndColorG") {
                        end.g = component(value);
                    } else if (key == "bgEndColorB") {
                        end.b = component(value);
                    } else if (key == "vectorX") {
                        vector.x = valueToFloat(value);
                    } else if (key == "vectorY") {
                        vector.y = valueToFloat(value);
                    } else if (key == "bgColorOpacity") {
                        opacity = valueToInt(value);
                    } else if (key == "colorType") {
                        layout->setBackGroundColorType(
                            static_cast<ui::Layout::BackGroundColorType>(valueToInt(value)));
                    } else if (key == "backGroundImageData") {
                        const Resource image = binaryResource(loader, child);
                        layout->setBackGroundImage(image.path, image.texType());
                    } else if (readCapInsetKey(key, value, &capInsets)) {
                    } else if (key == "layoutType") {
                        layoutType = valueToInt(value);
                    }
                });

    layout->setBackGroundColor(start, end);
    layout->setBackGroundColor(color);
    layout->setBackGroundColorVector(vector);
    layout->setBackGroundColorOpacity(static_cast<uint8_t>(opacity));
    layout->setBackGroundImageColor(_color);
    layout->setBackGroundImageOpacity(_opacity);
    if (layout->isBackGroundImageScale9Enabled()) layout->setBackGroundImageCapInsets(capInsets);
    layout->setLayoutType(static_cast<ui::Layout::Type>(layoutType));
    endSetBasicProperties(widget);
}

Node* LayoutReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    ui::Layout* widget = ui::Layout::create();
    if (widget) WidgetReader::setPropsWithFlatBuffers(widget, options);
    return widget;
}

}  // namespace studio
}  // namespace mosaic
