#include "engine/editor-support/studio/TextAtlasReader.h"

#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/ui/TextAtlas.h"

namespace mosaic {
namespace studio {

static ObjectFactory::TypeEntry textAtlasReaderTypeEntry("TextAtlasReader",
                                                         &TextAtlasReader::createInstance);

namespace text_atlas_reader {
// The cell size a char map has when the file names none.
constexpr int kDefaultItemWidth = 24;
constexpr int kDefaultItemHeight = 32;
}  // namespace text_atlas_reader

using namespace text_atlas_reader;

void TextAtlasReader::setPropsFromJsonDictionary(ui::Widget* widget,
                                                 const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* atlas = static_cast<ui::TextAtlas*>(widget);
    DictionaryHelper* dic = DictionaryHelper::getInstance();

    const Resource charMap = jsonResource(options, "charMapFileData");
    if (charMap.type == 0) {
        atlas->setProperty(dic->getStringValue(options, "stringValue", "12345678"), charMap.path,
                           dic->getIntValue(options, "itemWidth", kDefaultItemWidth),
                           dic->getIntValue(options, "itemHeight", kDefaultItemHeight),
                           dic->getStringValue(options, "startCharMap", ""));
    }
    WidgetReader::setColorPropsFromJsonDictionary(widget, options);
}

// A file without a char map, or without cell sizes, gets the defaults of
// the JSON form: a local file and a 24 × 32 cell.
void TextAtlasReader::setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                                         StudioBinaryNode* options) {
    auto* atlas = static_cast<ui::TextAtlas*>(widget);
    captureBasicProperties(widget);
    std::string stringValue;
    std::string startCharMap;
    Resource charMap;
    float itemWidth = kDefaultItemWidth;
    float itemHeight = kDefaultItemHeight;
    walkOptions(widget, loader, options, kColourGroup,
                [&](StudioBinaryNode* child, const std::string& key, const char* value) {
                    if (key == "stringValue") {
                        stringValue = value;
                    } else if (key == "startCharMap") {
                        startCharMap = value;
                    } else if (key == "charMapFileData") {
                        charMap = binaryResource(loader, child);
                    } else if (key == "itemWidth") {
                        itemWidth = valueToFloat(value);
                    } else if (key == "itemHeight") {
                        itemHeight = valueToFloat(value);
                    }
                });
    if (charMap.type == 0)
        atlas->setProperty(stringValue, charMap.path, truncated(itemWidth), truncated(itemHeight),
                           startCharMap);
    applyBasicProperties(widget);
}

}  // namespace studio
}  // namespace mosaic
