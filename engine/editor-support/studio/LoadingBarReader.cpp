#include "engine/editor-support/studio/LoadingBarReader.h"

#include "engine/editor-support/studio/DictionaryHelper.h"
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
    if (scale9) bar->setCapInsets(capInsets);

    bar->setContentSize(
        Size(dic->getFloatValue(options, "width"), dic->getFloatValue(options, "height")));
    bar->setDirection(
        static_cast<ui::LoadingBar::Direction>(dic->getIntValue(options, "direction")));
    bar->setPercent(static_cast<float>(dic->getIntValue(options, "percent", 100)));

    WidgetReader::setColorPropsFromJsonDictionary(widget, options);
}

void LoadingBarReader::setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                                          StudioBinaryNode* options) {
    auto* bar = static_cast<ui::LoadingBar*>(widget);
    captureBasicProperties(widget);
    int percent = static_cast<int>(bar->getPercent());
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
    if (bar->isScale9Enabled()) bar->setCapInsets(capInsets);
    bar->setPercent(static_cast<float>(percent));
    applyBasicProperties(widget);
}

}  // namespace studio
}  // namespace mosaic
