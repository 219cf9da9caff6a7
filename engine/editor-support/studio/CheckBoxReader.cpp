#include "engine/editor-support/studio/CheckBoxReader.h"

#include <cstring>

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

}  // namespace studio
}  // namespace mosaic
