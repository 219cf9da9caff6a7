#include "engine/editor-support/studio/TextFieldReader.h"

#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/editor-support/studio/GUIReader.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/TextField.h"

namespace mosaic {
namespace studio {

static ObjectFactory::TypeEntry textFieldReaderTypeEntry("TextFieldReader",
                                                         &TextFieldReader::createInstance);

void TextFieldReader::setPropsFromJsonDictionary(ui::Widget* widget,
                                                 const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* field = static_cast<ui::TextField*>(widget);
    DictionaryHelper* dic = DictionaryHelper::getInstance();

    if (dic->checkObjectExist(options, "placeHolder"))
        field->setPlaceHolder(dic->getStringValue(options, "placeHolder", "input words here"));
    field->setString(dic->getStringValue(options, "text", "Text Tield"));
    field->setFontSize(dic->getIntValue(options, "fontSize", 20));

    const std::string name = dic->getStringValue(options, "fontName", "");
    const std::string besideFile =
        FileUtils::getInstance()->referenceName(name, GUIReader::getInstance()->getFilePath());
    // A font named outside the game's folders is refused: the default font.
    if (!name.empty() && besideFile.empty())
        field->setFontName(besideFile);
    else
        field->setFontName(
            !name.empty() && FileUtils::getInstance()->isFileExist(besideFile) ? besideFile : name);

    if (dic->checkObjectExist(options, "touchSizeWidth") &&
        dic->checkObjectExist(options, "touchSizeHeight"))
        field->setTouchSize(Size(dic->getFloatValue(options, "touchSizeWidth"),
                                 dic->getFloatValue(options, "touchSizeHeight")));

    const bool maxLengthEnabled = dic->getBooleanValue(options, "maxLengthEnable");
    field->setMaxLengthEnabled(maxLengthEnabled);
    if (maxLengthEnabled) field->setMaxLength(dic->getIntValue(options, "maxLength", 10));

    const bool passwordEnabled = dic->getBooleanValue(options, "passwordEnable");
    field->setPasswordEnabled(passwordEnabled);
    if (passwordEnabled)
        field->setPasswordStyleText(dic->getStringValue(options, "passwordStyleText", "*"));

    WidgetReader::setColorPropsFromJsonDictionary(widget, options);
}

void TextFieldReader::setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                                         StudioBinaryNode* options) {
    auto* field = static_cast<ui::TextField*>(widget);
    beginSetBasicProperties(widget);
    walkOptions(
        widget, loader, options, kColourGroup | kAdaptScreen,
        [&](StudioBinaryNode*, const std::string& key, const char* value) {
            if (key == "placeHolder") {
                field->setPlaceHolder(value);
            } else if (key == "text") {
                field->setString(value);
            } else if (key == "fontSize") {
                field->setFontSize(valueToInt(value));
            } else if (key == "fontName") {
                field->setFontName(value);
            } else if (key == "touchSizeWidth") {
                field->setTouchSize(Size(valueToFloat(value), field->getTouchSize().height));
            } else if (key == "touchSizeHeight") {
                field->setTouchSize(Size(field->getTouchSize().width, valueToFloat(value)));
            } else if (key == "maxLengthEnable") {
                field->setMaxLengthEnabled(valueToBool(value));
            } else if (key == "maxLength") {
                field->setMaxLength(valueToInt(value));
            } else if (key == "passwordEnable") {
                field->setPasswordEnabled(valueToBool(value));
            } else if (key == "passwordStyleText") {
                field->setPasswordStyleText(value);
            }
        });
    endSetBasicProperties(widget);
}

Node* TextFieldReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    ui::TextField* widget = ui::TextField::create();
    if (widget) WidgetReader::setPropsWithFlatBuffers(widget, options);
    return widget;
}

}  // namespace studio
}  // namespace mosaic
