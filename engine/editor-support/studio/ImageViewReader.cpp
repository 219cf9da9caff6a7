#include "engine/editor-support/studio/ImageViewReader.h"

#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/editor-support/studio/FlatBuffersSerialize.h"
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

flatbuffers::Offset<flatbuffers::Table> ImageViewReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) {
    using namespace flat;
    auto widgetOptions = WidgetReader::createOptionsWithFlatBuffers(objectData, builder);
    auto file = resource(builder, child(objectData, "FileData"));
    const bool scale9 = isTrue(objectData, "Scale9Enable");
    const Rectangle capInsets{
        number(objectData, "Scale9OriginX"), number(objectData, "Scale9OriginY"),
        number(objectData, "Scale9Width"), number(objectData, "Scale9Height")};
    const tinyxml2::XMLElement* size = scale9 ? child(objectData, "Size") : nullptr;
    const Pair scale9Size{number(size, "X"), number(size, "Y")};
    const flatbuffers::uoffset_t start = builder->StartTable();
    builder->AddOffset(slot(0), widgetOptions);
    builder->AddOffset(slot(1), file);
    builder->AddStruct(slot(2), &capInsets);
    if (scale9) builder->AddStruct(slot(3), &scale9Size);
    builder->AddElement<uint8_t>(slot(4), scale9, 0);
    return flatbuffers::Offset<flatbuffers::Table>(builder->EndTable(start));
}

void ImageViewReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) {
    auto* imageView = dynamic_cast<ui::ImageView*>(node);
    if (!imageView) return;
    using namespace flat;
    const flat::Resource file = resourceOf(options, 1);
    if (file.available())
        imageView->loadTexture(file.path, static_cast<ui::Widget::TextureResType>(file.type));
    const bool scale9 = scalar<uint8_t>(options, 4, 0) != 0;
    imageView->setScale9Enabled(scale9);
    const flatbuffers::Table* widgetOptions = table(options, 0);
    WidgetReader::setPropsWithFlatBuffers(imageView, widgetOptions);
    if (scale9) {
        imageView->setUnifySizeEnabled(false);
        imageView->ignoreContentAdaptWithSize(false);
        const Pair* size = structure<Pair>(options, 3);
        imageView->setContentSize(size ? Size(size->x, size->y) : Size::ZERO);
        if (const Rectangle* insets = structure<Rectangle>(options, 2))
            imageView->setCapInsets(Rect(insets->x, insets->y, insets->width, insets->height));
    } else {
        const Pair* size = structure<Pair>(widgetOptions, 11);
        imageView->setContentSize(size ? Size(size->x, size->y) : Size::ZERO);
    }
}

Node* ImageViewReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    ui::ImageView* imageView = ui::ImageView::create();
    if (imageView) setPropsWithFlatBuffers(imageView, options);
    return imageView;
}

}  // namespace studio
}  // namespace mosaic
