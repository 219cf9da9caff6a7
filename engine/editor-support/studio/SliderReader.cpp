#include "engine/editor-support/studio/SliderReader.h"

#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/ui/Slider.h"

namespace mosaic {
namespace studio {

static ObjectFactory::TypeEntry sliderReaderTypeEntry("SliderReader",
                                                      &SliderReader::createInstance);

namespace slider_reader {

using Loader = void (ui::Slider::*)(const std::string&, ui::Widget::TextureResType);

struct SliderTexture {
    const char* key;
    Loader load;
};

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
    captureBasicProperties(widget);
    int percent = slider->getPercent();
    float length = 0.0f;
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
                            if (key != texture.key) continue;
                            const Resource resource = binaryResource(loader, child);
                            (slider->*texture.load)(resource.path, resource.texType());
                        }
                    }
                });
    if (slider->isScale9Enabled())
        slider->setContentSize(Size(length, slider->getContentSize().height));
    slider->setPercent(percent);
    applyBasicProperties(widget);
}

}  // namespace studio
}  // namespace mosaic
