#include "engine/editor-support/studio/CheckBoxReader.h"

#include <cstring>

#include "engine/editor-support/studio/FlatBuffersSerialize.h"
#include "engine/editor-support/studio/StudioBinaryLoader.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/ui/CheckBox.h"

namespace mosaic {
namespace studio {

static ObjectFactory::TypeEntry checkBoxReaderTypeEntry("CheckBoxReader",
                                                        &CheckBoxReader::createInstance);

namespace check_box_reader {

using Loader = void (ui::AbstractCheckButton::*)(const std::string&, ui::Widget::TextureResType);

struct CheckBoxTexture {
    const char* key;
    Loader load;
};

// In the order the textures are loaded.
const CheckBoxTexture kTextures[] = {
    {"backGroundBoxData", &ui::AbstractCheckButton::loadTextureBackGround},
    {"backGroundBoxSelectedData", &ui::AbstractCheckButton::loadTextureBackGroundSelected},
    {"frontCrossData", &ui::AbstractCheckButton::loadTextureFrontCross},
    {"backGroundBoxDisabledData", &ui::AbstractCheckButton::loadTextureBackGroundDisabled},
    {"frontCrossDisabledData", &ui::AbstractCheckButton::loadTextureFrontCrossDisabled},
};

}  // namespace check_box_reader

using namespace check_box_reader;

void CheckBoxReader::setPropsFromJsonDictionary(ui::Widget* widget,
                                                const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* checkBox = static_cast<ui::CheckBox*>(widget);
    for (const CheckBoxTexture& texture : kTextures) {
        const Resource resource = jsonResource(options, texture.key);
        (checkBox->*texture.load)(resource.path, resource.texType());
    }
    WidgetReader::setColorPropsFromJsonDictionary(widget, options);
}

void CheckBoxReader::setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                                        StudioBinaryNode* options) {
    auto* checkBox = static_cast<ui::CheckBox*>(widget);
    captureBasicProperties(widget);
    walkOptions(widget, loader, options, kColourGroup,
                [&](StudioBinaryNode* child, const std::string& key, const char* value) {
                    for (const CheckBoxTexture& texture : kTextures) {
                        if (key != texture.key) continue;
                        const Resource resource = binaryResource(loader, child);
                        (checkBox->*texture.load)(resource.path, resource.texType());
                    }
                });
    applyBasicProperties(widget);
}

namespace check_box_reader {
// The editor's element names of the five textures, in table order.
const char* const kTextureElements[] = {"NormalBackFileData", "PressedBackFileData",
                                        "NodeNormalFileData", "DisableBackFileData",
                                        "NodeDisableFileData"};
}  // namespace check_box_reader

flatbuffers::Offset<flatbuffers::Table> CheckBoxReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) {
    using namespace flat;
    auto widgetOptions = WidgetReader::createOptionsWithFlatBuffers(objectData, builder);
    flatbuffers::Offset<flatbuffers::Table> textures[5];
    for (int i = 0; i < 5; ++i)
        textures[i] = resource(builder, child(objectData, check_box_reader::kTextureElements[i]));
    const flatbuffers::uoffset_t start = builder->StartTable();
    builder->AddOffset(slot(0), widgetOptions);
    for (int i = 0; i < 5; ++i) builder->AddOffset(slot(1 + i), textures[i]);
    // Always written: an element without "CheckedState" is not selected,
    // while a table without the field reads as selected.
    builder->AddElement<uint8_t>(slot(6), isTrue(objectData, "CheckedState"));
    builder->AddElement<uint8_t>(slot(7), isTrue(objectData, "DisplayState", true), 1);
    return flatbuffers::Offset<flatbuffers::Table>(builder->EndTable(start));
}

int CheckBoxReader::resourceTypeFromText(const std::string& text) {
    return FlatBuffersSerialize::getInstance()->resourceTypeFromText(text);
}

void CheckBoxReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) {
    auto* checkBox = dynamic_cast<ui::CheckBox*>(node);
    if (!checkBox) return;
    for (int i = 0; i < 5; ++i) {
        const flat::Resource texture = flat::resourceOf(options, 1 + i);
        if (texture.available())
            (checkBox->*kTextures[i].load)(texture.path,
                                           static_cast<ui::Widget::TextureResType>(texture.type));
    }
    checkBox->setSelected(flat::scalar<uint8_t>(options, 6, 1) != 0);
    const bool displayState = flat::scalar<uint8_t>(options, 7, 1) != 0;
    checkBox->setBright(displayState);
    checkBox->setEnabled(displayState);
    WidgetReader::setPropsWithFlatBuffers(checkBox, flat::table(options, 0));
}

Node* CheckBoxReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    ui::CheckBox* checkBox = ui::CheckBox::create();
    if (checkBox) setPropsWithFlatBuffers(checkBox, options);
    return checkBox;
}

}  // namespace studio
}  // namespace mosaic
