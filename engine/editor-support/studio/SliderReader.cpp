/*
 * Loads a slider's textures, length, percent and state from JSON, from the binary tree or from a
 * flat-buffer table, and also writes that table from the editor's XML. One table of keys and
 * loader methods serves all three reading routes: two look textures up by key, while the
 * flat-buffer route goes by position. The slot numbers used for writing and for reading must
 * therefore stay in step with each other and with the order of that table.
 */
#include "engine/editor-support/studio/SliderReader.h"

#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/editor-support/studio/FlatBuffersSerialize.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/ui/Slider.h"

namespace mosaic {
namespace studio {

static ObjectFactory::TypeEntry sliderReaderTypeEntry("SliderReader",
                                                      &SliderReader::createInstance);

namespace slider_reader {

using Loader = void (ui::Slider::*)(const std::string&, ui::Widget::TextureResType);

// Pairs an option key with the slider method that loads its texture, so the readers can loop
// instead of repeating four calls.
struct SliderTexture {
    const char* key;
    Loader load;
};

// The order matters: setPropsWithFlatBuffers matches entry i with slot 2 + i, so moving a row
// would load textures into the wrong part.
const SliderTexture kBallAndProgress[] = {
    {"ballNormalData", &ui::Slider::loadSlidBallTextureNormal},
    {"ballPressedData", &ui::Slider::loadSlidBallTexturePressed},
    {"ballDisabledData", &ui::Slider::loadSlidBallTextureDisabled},
    {"progressBarData", &ui::Slider::loadProgressBarTexture},
};

}  // namespace slider_reader

using namespace slider_reader;

void SliderReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* slider = static_cast<ui::Slider*>(widget);
    DictionaryHelper* dic = DictionaryHelper::getInstance();

    const bool scale9 = dic->getBooleanValue(options, "scale9Enable");
    slider->setScale9Enabled(scale9);
    slider->setPercent(dic->getIntValue(options, "percent"));
    const float length = dic->getFloatValue(options, "length", 290.0f);

    const Resource bar = jsonResource(options, "barFileNameData");
    slider->loadBarTexture(bar.path, bar.texType());
    // The length only counts in nine-slice mode. The height is read after the bar has been loaded
    // and is passed back unchanged.
    if (scale9) slider->setContentSize(Size(length, slider->getContentSize().height));

    for (const SliderTexture& texture : kBallAndProgress) {
        const Resource resource = jsonResource(options, texture.key);
        (slider->*texture.load)(resource.path, resource.texType());
    }
    WidgetReader::setColorPropsFromJsonDictionary(widget, options);
}

void SliderReader::setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                                      StudioBinaryNode* options) {
    auto* slider = static_cast<ui::Slider*>(widget);
    // Pairs with applyBasicProperties at the end: the basic properties are captured before the
    // walk and applied once all keys have been seen.
    captureBasicProperties(widget);
    // Starts from the slider's present value, so options without a percent key leave it as it was.
    int percent = slider->getPercent();
    float length = 0.0f;
    // The shared keys are left to walkOptions, and the lambda deals with the slider's own. Percent
    // and length are only noted during the walk, because keys may come in any order and both are
    // applied after the textures.
    walkOptions(widget, loader, options, kColourGroup,
                [&](StudioBinaryNode* child, const std::string& key, const char* value) {
                    if (key == "scale9Enable") {
                        slider->setScale9Enabled(valueToBool(value));
                    } else if (key == "percent") {
                        percent = valueToInt(value);
                    } else if (key == "length") {
                        length = valueToFloat(value);
                    } else if (key == "barFileNameData") {
                        const Resource bar = binaryResource(loader, child);
                        slider->loadBarTexture(bar.path, bar.texType());
                    } else {
                        for (const SliderTexture& texture : kBallAndProgress) {
                            // Compares the text, not the pointers, since key is a std::string. A
                            // key that matches no row is ignored.
                            if (key != texture.key) continue;
                            const Resource resource = binaryResource(loader, child);
                            (slider->*texture.load)(resource.path, resource.texType());
                        }
                    }
                });
    // Checked after the walk, when the nine-slice flag has its final value wherever its key stood
    // in the tree.
    if (slider->isScale9Enabled())
        slider->setContentSize(Size(length, slider->getContentSize().height));
    slider->setPercent(percent);
    applyBasicProperties(widget);
}

flatbuffers::Offset<flatbuffers::Table> SliderReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) {
    using namespace flat;
    // The widget table and the five resources must be complete before StartTable, since a
    // FlatBufferBuilder cannot nest tables; the slots then take just their offsets.
    auto widgetOptions = WidgetReader::createOptionsWithFlatBuffers(objectData, builder);
    auto bar = resource(builder, child(objectData, "BackGroundData"));
    auto ballNormal = resource(builder, child(objectData, "BallNormalData"));
    auto ballPressed = resource(builder, child(objectData, "BallPressedData"));
    auto ballDisabled = resource(builder, child(objectData, "BallDisabledData"));
    auto progress = resource(builder, child(objectData, "ProgressBarData"));
    const flatbuffers::uoffset_t start = builder->StartTable();
    builder->AddOffset(slot(0), widgetOptions);
    builder->AddOffset(slot(1), bar);
    builder->AddOffset(slot(2), ballNormal);
    builder->AddOffset(slot(3), ballPressed);
    builder->AddOffset(slot(4), ballDisabled);
    builder->AddOffset(slot(5), progress);
    // A value equal to the default of 50 is normally left out of the table, and the reader fills
    // in the same 50. A missing PercentInfo counts as 0, which differs from 50 and is therefore
    // stored. Both defaults have to change together, as do those of DisplayState.
    builder->AddElement<int32_t>(slot(6), integer(objectData, "PercentInfo", 0), 50);
    builder->AddElement<uint8_t>(slot(7), isTrue(objectData, "DisplayState", true), 1);
    return flatbuffers::Offset<flatbuffers::Table>(builder->EndTable(start));
}

void SliderReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) {
    auto* slider = dynamic_cast<ui::Slider*>(node);
    // A node of another class is left untouched.
    if (!slider) return;
    using namespace flat;
    const flat::Resource bar = resourceOf(options, 1);
    // A resource that is not available keeps the texture the slider already has.
    if (bar.available())
        slider->loadBarTexture(bar.path, static_cast<ui::Widget::TextureResType>(bar.type));
    // Walks slots 2 to 5 alongside the table: i = 0 loads the normal ball from slot 2, and i = 3
    // the progress bar from slot 5.
    for (int i = 0; i < 4; ++i) {
        const flat::Resource texture = resourceOf(options, 2 + i);
        if (texture.available())
            (slider->*kBallAndProgress[i].load)(
                texture.path, static_cast<ui::Widget::TextureResType>(texture.type));
    }
    // One stored flag drives both the bright look and the enabled state; when absent it counts as
    // on.
    const bool displayState = scalar<uint8_t>(options, 7, 1) != 0;
    slider->setBright(displayState);
    slider->setEnabled(displayState);
    // The call must stay qualified: without the class name it would come back to this method and
    // recurse without end.
    WidgetReader::setPropsWithFlatBuffers(slider, table(options, 0));
    slider->setPercent(scalar<int32_t>(options, 6, 50));
}

Node* SliderReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    ui::Slider* slider = ui::Slider::create();
    if (slider) setPropsWithFlatBuffers(slider, options);
    return slider;
}

}  // namespace studio
}  // namespace mosaic
