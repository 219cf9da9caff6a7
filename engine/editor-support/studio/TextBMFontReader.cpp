#include "engine/editor-support/studio/TextBMFontReader.h"

#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/editor-support/studio/FlatBuffersSerialize.h"
#include "engine/editor-support/studio/LocalizationManager.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/platform/FileUtils.h"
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

flatbuffers::Offset<flatbuffers::Table> TextBMFontReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) {
    using namespace flat;
    auto widgetOptions = WidgetReader::createOptionsWithFlatBuffers(objectData, builder);
    auto font = resource(builder, child(objectData, "LabelBMFontFile_CNB"), false);
    auto text = builder->CreateString(flat::text(objectData, "LabelText", "Fnt Text Label"));
    const flatbuffers::uoffset_t start = builder->StartTable();
    builder->AddOffset(slot(0), widgetOptions);
    builder->AddOffset(slot(1), font);
    builder->AddOffset(slot(2), text);
    builder->AddElement<uint8_t>(slot(3), isTrue(objectData, "IsLocalized"), 0);
    return flatbuffers::Offset<flatbuffers::Table>(builder->EndTable(start));
}

void TextBMFontReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) {
    auto* label = dynamic_cast<ui::TextBMFont*>(node);
    if (!label) return;
    using namespace flat;
    const flat::Resource font = resourceOf(options, 1);
    if (font.type == 0 && !font.path.empty() && FileUtils::getInstance()->isFileExist(font.path))
        label->setFntFile(font.path);
    const std::string text = string(options, 2);
    label->setString(scalar<uint8_t>(options, 3, 0)
                         ? LocalizationHelper::getCurrentManager()->getLocalizationString(text)
                         : text);
    WidgetReader::setPropsWithFlatBuffers(label, table(options, 0));
    label->ignoreContentAdaptWithSize(true);
}

Node* TextBMFontReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    ui::TextBMFont* label = ui::TextBMFont::create();
    if (label) setPropsWithFlatBuffers(label, options);
    return label;
}

}  // namespace studio
}  // namespace mosaic
