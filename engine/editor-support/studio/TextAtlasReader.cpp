#include "engine/editor-support/studio/TextAtlasReader.h"

#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/editor-support/studio/FlatBuffersSerialize.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/platform/FileUtils.h"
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

flatbuffers::Offset<flatbuffers::Table> TextAtlasReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) {
    using namespace flat;
    auto widgetOptions = WidgetReader::createOptionsWithFlatBuffers(objectData, builder);
    auto charMap = resource(builder, child(objectData, "LabelAtlasFileImage_CNB"), false);
    auto string = builder->CreateString(text(objectData, "LabelText", "0123456789"));
    auto startChar = builder->CreateString(text(objectData, "StartChar"));
    const flatbuffers::uoffset_t start = builder->StartTable();
    builder->AddOffset(slot(0), widgetOptions);
    builder->AddOffset(slot(1), charMap);
    builder->AddOffset(slot(2), string);
    builder->AddOffset(slot(3), startChar);
    builder->AddElement<int32_t>(slot(4), integer(objectData, "CharWidth"), 0);
    builder->AddElement<int32_t>(slot(5), integer(objectData, "CharHeight"), 0);
    return flatbuffers::Offset<flatbuffers::Table>(builder->EndTable(start));
}

void TextAtlasReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) {
    auto* atlas = dynamic_cast<ui::TextAtlas*>(node);
    if (!atlas) return;
    using namespace flat;
    const flat::Resource charMap = resourceOf(options, 1);
    if (charMap.type == 0 && !charMap.path.empty() &&
        FileUtils::getInstance()->isFileExist(charMap.path))
        atlas->setProperty(string(options, 2), charMap.path, scalar<int32_t>(options, 4, 0),
                           scalar<int32_t>(options, 5, 0), string(options, 3));
    WidgetReader::setPropsWithFlatBuffers(atlas, table(options, 0));
    atlas->ignoreContentAdaptWithSize(true);
}

Node* TextAtlasReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    ui::TextAtlas* atlas = ui::TextAtlas::create();
    if (atlas) setPropsWithFlatBuffers(atlas, options);
    return atlas;
}

}  // namespace studio
}  // namespace mosaic
