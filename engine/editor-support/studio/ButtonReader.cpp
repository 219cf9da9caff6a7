#include "engine/editor-support/studio/ButtonReader.h"

#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/editor-support/studio/StudioBinaryLoader.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/ui/Button.h"

namespace mosaic {
namespace studio {

static ObjectFactory::TypeEntry buttonReaderTypeEntry("ButtonReader",
                                                      &ButtonReader::createInstance);

void ButtonReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* button = static_cast<ui::Button*>(widget);
    DictionaryHelper* dic = DictionaryHelper::getInstance();

    const bool scale9 = dic->getBooleanValue(options, "scale9Enable");
    button->setScale9Enabled(scale9);

    const Resource normal = jsonResource(options, "normalData");
    button->loadTextureNormal(normal.path, normal.texType());
    const Resource pressed = jsonResource(options, "pressedData");
    button->loadTexturePressed(pressed.path, pressed.texType());
    const Resource disabled = jsonResource(options, "disabledData");
    button->loadTextureDisabled(disabled.path, disabled.texType());

    if (scale9) {
        button->setCapInsets(jsonCapInsets(options, 0.0f));
        if (dic->checkObjectExist(options, "scale9Width") &&
            dic->checkObjectExist(options, "scale9Height"))
            button->setContentSize(Size(dic->getFloatValue(options, "scale9Width"),
                                        dic->getFloatValue(options, "scale9Height")));
    }
    if (const char* text = dic->getStringValue(options, "text")) button->setTitleText(text);

    button->setTitleColor(
        Color3B(static_cast<uint8_t>(dic->getIntValue(options, "textColorR", 255)),
                static_cast<uint8_t>(dic->getIntValue(options, "textColorG", 255)),
                static_cast<uint8_t>(dic->getIntValue(options, "textColorB", 255))));
    button->setTitleFontSize(static_cast<float>(dic->getIntValue(options, "fontSize", 14)));
    button->setTitleFontName(dic->getStringValue(options, "fontName", ""));

    WidgetReader::setColorPropsFromJsonDictionary(widget, options);
}

void ButtonReader::setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                                      StudioBinaryNode* options) {
    auto* button = static_cast<ui::Button*>(widget);
    captureBasicProperties(widget);
    Rect capInsets;
    Size scale9Size;
    Color3B titleColor = Color3B::WHITE;

    walkOptions(
        widget, loader, options, kColourGroup,
        [&](StudioBinaryNode* child, const std::string& key, const char* value) {
            if (key == "scale9Enable") {
                button->setScale9Enabled(valueToBool(value));
            } else if (key == "normalData" || key == "pressedData" || key == "disabledData") {
                const Resource texture = binaryResource(loader, child);
                if (key == "normalData")
                    button->loadTextureNormal(texture.path, texture.texType());
                else if (key == "pressedData")
                    button->loadTexturePressed(texture.path, texture.texType());
                else
                    button->loadTextureDisabled(texture.path, texture.texType());
            } else if (key == "text") {
                button->setTitleText(value);
            } else if (readCapInsetKey(key, value, &capInsets)) {
            } else if (key == "scale9Width") {
                scale9Size.width = valueToFloat(value);
            } else if (key == "scale9Height") {
                scale9Size.height = valueToFloat(value);
            } else if (key == "textColorR") {
                titleColor.r = static_cast<uint8_t>(valueToInt(value));
            } else if (key == "textColorG") {
                titleColor.g = static_cast<uint8_t>(valueToInt(value));
            } else if (key == "textColorB") {
                titleColor.b = static_cast<uint8_t>(valueToInt(value));
            } else if (key == "fontSize") {
                button->setTitleFontSize(valueToFloat(value));
            } else if (key == "fontName") {
                button->setTitleFontName(value);
            }
        });
    applyBasicProperties(widget);
    if (button->isScale9Enabled()) {
        button->setCapInsets(capInsets);
        button->setContentSize(scale9Size);
    }
    button->setTitleColor(titleColor);
}

}  // namespace studio
}  // namespace mosaic
