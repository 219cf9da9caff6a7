#include "engine/editor-support/studio/TextReader.h"

#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/editor-support/studio/GUIReader.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Text.h"

namespace mosaic {
namespace studio {

static ObjectFactory::TypeEntry textReaderTypeEntry("TextReader", &TextReader::createInstance);

namespace text_reader {

// A font file beside the UI file, else the name as a system font.
std::string fontNameBesideUiFile(const std::string& name) {
    if (name.empty()) return name;
    const std::string besideFile = GUIReader::getInstance()->getFilePath() + name;
    return FileUtils::getInstance()->isFileExist(besideFile) ? besideFile : name;
}

}  // namespace text_reader

using namespace text_reader;

void TextReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* text = static_cast<ui::Text*>(widget);
    DictionaryHelper* dic = DictionaryHelper::getInstance();

    text->setTouchScaleChangeEnabled(dic->getBooleanValue(options, "touchScaleEnable"));
    text->setString(dic->getStringValue(options, "text", "Text Label"));
    text->setFontSize(static_cast<float>(dic->getIntValue(options, "fontSize", 20)));
    text->setFontName(fontNameBesideUiFile(dic->getStringValue(options, "fontName", "")));
    if (dic->checkObjectExist(options, "areaWidth") && dic->checkObjectExist(options, "areaHeight"))
        text->setTextAreaSize(Size(dic->getFloatValue(options, "areaWidth"),
                                   dic->getFloatValue(options, "areaHeight")));
    if (dic->checkObjectExist(options, "hAlignment"))
        text->setTextHorizontalAlignment(
            static_cast<TextHAlignment>(dic->getIntValue(options, "hAlignment")));
    if (dic->checkObjectExist(options, "vAlignment"))
        text->setTextVerticalAlignment(
            static_cast<TextVAlignment>(dic->getIntValue(options, "vAlignment")));

    WidgetReader::setColorPropsFromJsonDictionary(widget, options);
}

void TextReader::setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                                    StudioBinaryNode* options) {
    auto* text = static_cast<ui::Text*>(widget);
    captureBasicProperties(widget);
    walkOptions(
        widget, loader, options, kColourGroup,
        [&](StudioBinaryNode*, const std::string& key, const char* value) {
            if (key == "touchScaleEnable") {
                text->setTouchScaleChangeEnabled(valueToBool(value));
            } else if (key == "text") {
                text->setString(value);
            } else if (key == "fontSize") {
                text->setFontSize(static_cast<float>(valueToInt(value)));
            } else if (key == "fontName") {
                text->setFontName(fontNameBesideUiFile(value));
            } else if (key == "areaWidth") {
                text->setTextAreaSize(Size(valueToFloat(value), text->getTextAreaSize().height));
            } else if (key == "areaHeight") {
                text->setTextAreaSize(Size(text->getTextAreaSize().width, valueToFloat(value)));
            } else if (key == "hAlignment") {
                text->setTextHorizontalAlignment(static_cast<TextHAlignment>(valueToInt(value)));
            } else if (key == "vAlignment") {
                text->setTextVerticalAlignment(static_cast<TextVAlignment>(valueToInt(value)));
            }
        });
    applyBasicProperties(widget);
}

}  // namespace studio
}  // namespace mosaic
