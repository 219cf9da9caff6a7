#include "engine/editor-support/studio/ImageViewReader.h"

#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/editor-support/studio/StudioBinaryLoader.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/ui/ImageView.h"

namespace mosaic {
namespace studio {

static ObjectFactory::TypeEntry imageViewReaderTypeEntry("ImageViewReader",
                                                         &ImageViewReader::createInstance);

void ImageViewReader::setPropsFromJsonDictionary(ui::Widget* widget,
                                                 const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* imageView = static_cast<ui::ImageView*>(widget);
    DictionaryHelper* dic = DictionaryHelper::getInstance();

    const rapidjson::Value& data = dic->getSubDictionary(options, "fileNameData");
    const char* path = dic->getStringValue(data, "path");
    if (path && *path) {
        const Resource texture = jsonResource(options, "fileNameData");
        imageView->loadTexture(texture.path, texture.texType());
    }

    const bool scale9 = dic->getBooleanValue(options, "scale9Enable");
    imageView->setScale9Enabled(scale9);
    if (scale9) {
        imageView->setContentSize(Size(dic->getFloatValue(options, "scale9Width", 80.0f),
                                       dic->getFloatValue(options, "scale9Height", 80.0f)));
        imageView->setCapInsets(jsonCapInsets(options, 1.0f));
    }
    WidgetReader::setColorPropsFromJsonDictionary(widget, options);
}

void ImageViewReader::setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                                         StudioBinaryNode* options) {
    auto* imageView = static_cast<ui::ImageView*>(widget);
    captureBasicProperties(widget);
    Rect capInsets;
    walkOptions(widget, loader, options, kColourGroup,
                [&](StudioBinaryNode* child, const std::string& key, const char* value) {
                    if (key == "scale9Enable") {
                        imageView->setScale9Enabled(valueToBool(value));
                    } else if (key == "fileNameData") {
                        const Resource texture = binaryResource(loader, child);
                        imageView->loadTexture(texture.path, texture.texType());
                    } else if (key == "scale9Width") {
                        imageView->setContentSize(
                            Size(valueToFloat(value), imageView->getContentSize().height));
                    } else if (key == "scale9Height") {
                        imageView->setContentSize(
                            Size(imageView->getContentSize().width, valueToFloat(value)));
                    } else if (readCapInsetKey(key, value, &capInsets)) {
                    }
                });
    if (imageView->isScale9Enabled()) imageView->setCapInsets(capInsets);
    applyBasicProperties(widget);
}

}  // namespace studio
}  // namespace mosaic
