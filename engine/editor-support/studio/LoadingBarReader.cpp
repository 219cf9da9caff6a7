/*
 * Sets up a ui::LoadingBar from JSON, binary or FlatBuffers data, and builds the FlatBuffers table
 * from editor XML. Each path reads the texture, direction and percentage itself and leaves the
 * shared widget properties to WidgetReader and its helpers. JSON and binary data also carry
 * nine-slice settings, which the FlatBuffers table does not.
 */
#include "engine/editor-support/studio/LoadingBarReader.h"

#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/editor-support/studio/FlatBuffersSerialize.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/ui/LoadingBar.h"

namespace mosaic {
namespace studio {

static ObjectFactory::TypeEntry loadingBarReaderTypeEntry("LoadingBarReader",
                                                          &LoadingBarReader::createInstance);

void LoadingBarReader::setPropsFromJsonDictionary(ui::Widget* widget,
                                                  const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* bar = static_cast<ui::LoadingBar*>(widget);
    DictionaryHelper* dic = DictionaryHelper::getInstance();

    const Resource texture = jsonResource(options, "textureData");
    bar->loadTexture(texture.path, texture.texType());

    const bool scale9 = dic->getBooleanValue(options, "scale9Enable");
    bar->setScale9Enabled(scale9);
    const Rect capInsets = jsonCapInsets(options, 1.0f);
    // The insets are read in any case but reach the bar only when nine-slice drawing is on.
    if (scale9) bar->setCapInsets(capInsets);

    bar->setContentSize(
        Size(dic->getFloatValue(options, "width"), dic->getFloatValue(options, "height")));
    bar->setDirection(
        static_cast<ui::LoadingBar::Direction>(dic->getIntValue(options, "direction")));
    // A missing percentage means a full bar here, while the FlatBuffers path falls back to 80.
    bar->setPercent(static_cast<float>(dic->getIntValue(options, "percent", 100)));

    // Colour properties are a separate step from the common ones applied at the top, and come
    // after the texture is loaded.
    WidgetReader::setColorPropsFromJsonDictionary(widget, options);
}

void LoadingBarReader::setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                                          StudioBinaryNode* options) {
    auto* bar = static_cast<ui::LoadingBar*>(widget);
    captureBasicProperties(widget);
    // Starts from the bar's present value so that data without a "percent" key keeps it, less any
    // fraction: 42.7 becomes 42.
    int percent = static_cast<int>(bar->getPercent());
    // Collected one key at a time by readCapInsetKey during the walk. Insets and percentage are
    // applied only afterwards, so the result does not depend on whether "scale9Enable" comes
    // before or after them.
    Rect capInsets;
    walkOptions(
        widget, loader, options, kColourGroup,
        [&](StudioBinaryNode* child, const std::string& key, const char* value) {
            if (key == "scale9Enable") {
                bar->setScale9Enabled(valueToBool(value));
            } else if (key == "textureData") {
                const Resource texture = binaryResource(loader, child);
                bar->loadTexture(texture.path, texture.texType());
            } else if (readCapInsetKey(key, value, &capInsets)) {
            } else if (key == "direction") {
                bar->setDirection(static_cast<ui::LoadingBar::Direction>(valueToInt(value)));
            } else if (key == "percent") {
                percent = valueToInt(value);
            }
        });
    // Asks the bar rather than the data, so nine-slice drawing that was already on counts even
    // when the key is absent.
    if (bar->isScale9Enabled()) bar->setCapInsets(capInsets);
    bar->setPercent(static_cast<float>(percent));
    applyBasicProperties(widget);
}

flatbuffers::Offset<flatbuffers::Table> LoadingBarReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) {
    using namespace flat;
    auto widgetOptions = WidgetReader::createOptionsWithFlatBuffers(objectData, builder);
    auto texture = resource(builder, child(objectData, "ImageFileData"));
    const char* progressType = attribute(objectData, "ProgressType");
    // A missing attribute or "Left_To_Right" gives 0; any other text gives 1.
    const int direction = !progressType || std::string(progressType) == "Left_To_Right" ? 0 : 1;
    const flatbuffers::uoffset_t start = builder->StartTable();
    builder->AddOffset(slot(0), widgetOptions);
    builder->AddOffset(slot(1), texture);
    // The 80 appears here as fallback and as table default, and again in the setter. A value of 80
    // is normally not stored, so changing just one of them would alter what such a bar shows.
    builder->AddElement<int32_t>(slot(2), integer(objectData, "ProgressInfo", 80), 80);
    builder->AddElement<int32_t>(slot(3), direction, 0);
    return flatbuffers::Offset<flatbuffers::Table>(builder->EndTable(start));
}

void LoadingBarReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) {
    auto* bar = dynamic_cast<ui::LoadingBar*>(node);
    if (!bar) return;
    using namespace flat;
    const flat::Resource texture = resourceOf(options, 1);
    // An unavailable texture is skipped, yet direction, percentage and common properties are still
    // applied.
    if (texture.available())
        bar->loadTexture(texture.path, static_cast<ui::Widget::TextureResType>(texture.type));
    bar->setDirection(static_cast<ui::LoadingBar::Direction>(scalar<int32_t>(options, 3, 0)));
    bar->setPercent(static_cast<float>(scalar<int32_t>(options, 2, 80)));
    WidgetReader::setPropsWithFlatBuffers(bar, table(options, 0));
}

Node* LoadingBarReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    ui::LoadingBar* bar = ui::LoadingBar::create();
    if (bar) setPropsWithFlatBuffers(bar, options);
    return bar;
}

}  // namespace studio
}  // namespace mosaic
