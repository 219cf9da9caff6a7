#include "engine/editor-support/studio/TextBMFontReader.h"

#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/ui/TextBMFont.h"

namespace mosaic {
namespace studio {

static ObjectFactory::TypeEntry textBMFontReaderTypeEntry("TextBMFontReader",
                                                          &TextBMFontReader::createInstance);

void TextBMFontReader::setPropsFromJsonDictionary(ui::Widget* widget,
                                                  const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* label = static_cast<ui::TextBMFont*>(widget);
    const Resource font = jsonResource(options, "fileNameData");
    if (font.type == 0) label->setFntFile(font.path);
    label->setString(
        DictionaryHelper::getInstance()->getStringValue(options, "text", "Text Label"));
    WidgetReader::setColorPropsFromJsonDictionary(widget, options);
}

void TextBMFontReader::setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                                          StudioBinaryNode* options) {
    auto* label = static_cast<ui::TextBMFont*>(widget);
    captureBasicProperties(widget);
    walkOptions(widget, loader, options, kColourGroup,
                [&](StudioBinaryNode* child, const std::string& key, const char* value) {
                    if (key == "fileNameData") {
                        const Resource font = binaryResource(loader, child);
                        if (font.type == 0) label->setFntFile(font.path);
                    } else if (key == "text") {
                        label->setString(value);
                    }
                });
    applyBasicProperties(widget);
}

}  // namespace studio
}  // namespace mosaic
