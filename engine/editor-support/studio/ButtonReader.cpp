#include "engine/editor-support/studio/ButtonReader.h"

#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/editor-support/studio/FlatBuffersSerialize.h"
#include "engine/editor-support/studio/LocalizationManager.h"
#include "engine/editor-support/studio/StudioBinaryLoader.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"

namespace mosaic {
namespace studio {

static ObjectFactory::TypeEntry buttonReaderTypeEntry("ButtonReader",
                                                      &ButtonReader::createInstance);

void ButtonReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* button = static_cast<ui::Button*>(widget);
    DictionaryHelper* dic = DictionaryHelper::getInstance();

    const bool scale9 = dic->getBooleanValue(options, "scale9Enable");
    button->setScale9Enabled(scale9);

    const Resource normal = jsonResource(options, "normalData");
    button->loadTextureNormal(normal.path, normal.texType());
    const Resource pressed = jsonResource(options, "pressedData");
    button->loadTexturePressed(pressed.path, pressed.texType());
    const Resource disabled = jsonResource(options, "disabledData");
    button->loadTextureDisabled(disabled.path, disabled.texType());

    if (scale9) {
        button->setCapInsets(jsonCapInsets(options, 0.0f));
        if (dic->checkObjectExist(options, "scale9Width") &&
            dic->checkObjectExist(options, "scale9Height"))
            button->setContentSize(Size(dic->getFloatValue(options, "scale9Width"),
                                        dic->getFloatValue(options, "scale9Height")));
    }
    if (const char* text = dic->getStringValue(options, "text")) button->setTitleText(text);

    button->setTitleColor(
        Color3B(static_cast<uint8_t>(dic->getIntValue(options, "textColorR", 255)),
                static_cast<uint8_t>(dic->getIntValue(options, "textColorG", 255)),
                static_cast<uint8_t>(dic->getIntValue(options, "textColorB", 255))));
    button->setTitleFontSize(static_cast<float>(dic->getIntValue(options, "fontSize", 14)));
    button->setTitleFontName(dic->getStringValue(options, "fontName", ""));

    WidgetReader::setColorPropsFromJsonDictionary(widget, options);
}

void ButtonReader::setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                                      StudioBinaryNode* options) {
    auto* button = static_cast<ui::Button*>(widget);
    captureBasicProperties(widget);
    Rect capInsets;
    Size scale9Size;
    Color3B titleColor = Color3B::WHITE;

    walkOptions(
        widget, loader, options, kColourGroup,
        [&](StudioBinaryNode* child, const std::string& key, const char* value) {
            if (key == "scale9Enable") {
                button->setScale9Enabled(valueToBool(value));
            } else if (key == "normalData" || key == "pressedData" || key == "disabledData") {
                const Resource texture = binaryResource(loader, child);
                if (key == "normalData")
                    button->loadTextureNormal(texture.path, texture.texType());
                else if (key == "pressedData")
                    button->loadTexturePressed(texture.path, texture.texType());
                else
                    button->loadTextureDisabled(texture.path, texture.texType());
            } else if (key == "text") {
                button->setTitleText(value);
            } else if (readCapInsetKey(key, value, &capInsets)) {
            } else if (key == "scale9Width") {
                scale9Size.width = valueToFloat(value);
            } else if (key == "scale9Height") {
                scale9Size.height = valueToFloat(value);
            } else if (key == "textColorR") {
                titleColor.r = static_cast<uint8_t>(valueToInt(value));
            } else if (key == "textColorG") {
                titleColor.g = static_cast<uint8_t>(valueToInt(value));
            } else if (key == "textColorB") {
                titleColor.b = static_cast<uint8_t>(valueToInt(value));
            } else if (key == "fontSize") {
                button->setTitleFontSize(valueToFloat(value));
            } else if (key == "fontName") {
                button->setTitleFontName(value);
            }
        });
    applyBasicProperties(widget);
    if (button->isScale9Enabled()) {
        button->setCapInsets(capInsets);
        button->setContentSize(scale9Size);
    }
    button->setTitleColor(titleColor);
}

flatbuffers::Offset<flatbuffers::Table> ButtonReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) {
    using namespace flat;
    auto widgetOptions = WidgetReader::createOptionsWithFlatBuffers(objectData, builder);
    auto normal = resource(builder, child(objectData, "NormalFileData"));
    auto pressed = resource(builder, child(objectData, "PressedFileData"));
    auto disabled = resource(builder, child(objectData, "DisabledFileData"));
    auto font = resource(builder, child(objectData, "FontResource"));
    auto text = builder->CreateString(flat::text(objectData, "ButtonText"));
    auto fontName = builder->CreateString(flat::text(objectData, "FontName"));
    const bool scale9 = isTrue(objectData, "Scale9Enable");
    const Colour textColor = colour(child(objectData, "TextColor"), Colour{255, 255, 255, 255});
    const Rectangle capInsets{
        number(objectData, "Scale9OriginX"), number(objectData, "Scale9OriginY"),
        number(objectData, "Scale9Width"), number(objectData, "Scale9Height")};
    const tinyxml2::XMLElement* size = scale9 ? child(objectData, "Size") : nullptr;
    const Pair scale9Size{number(size, "X"), number(size, "Y")};
    const Colour outline = colour(child(objectData, "OutlineColor"), Colour{255, 0, 0, 0});
    const Colour shadow = colour(child(objectData, "ShadowColor"), Colour{255, 0, 0, 0});

    const flatbuffers::uoffset_t start = builder->StartTable();
    builder->AddOffset(slot(0), widgetOptions);
    builder->AddOffset(slot(1), normal);
    builder->AddOffset(slot(2), pressed);
    builder->AddOffset(slot(3), disabled);
    builder->AddOffset(slot(4), font);
    builder->AddOffset(slot(5), text);
    builder->AddOffset(slot(6), fontName);
    builder->AddElement<int32_t>(slot(7), integer(objectData, "FontSize", 14), 0);
    builder->AddStruct(slot(8), &textColor);
    builder->AddStruct(slot(9), &capInsets);
    if (scale9) builder->AddStruct(slot(10), &scale9Size);
    builder->AddElement<uint8_t>(slot(11), scale9, 0);
    builder->AddElement<uint8_t>(slot(12), isTrue(objectData, "DisplayState", true), 1);
    builder->AddElement<uint8_t>(slot(13), isTrue(objectData, "OutlineEnabled"), 0);
    builder->AddStruct(slot(14), &outline);
    builder->AddElement<int32_t>(slot(15), integer(objectData, "OutlineSize", 1), 1);
    builder->AddElement<uint8_t>(slot(16), isTrue(objectData, "ShadowEnabled"), 0);
    builder->AddStruct(slot(17), &shadow);
    builder->AddElement<float>(slot(18), number(objectData, "ShadowOffsetX", 2.0f), 2.0f);
    builder->AddElement<float>(slot(19), number(objectData, "ShadowOffsetY", -2.0f), -2.0f);
    builder->AddElement<int32_t>(slot(20), integer(objectData, "ShadowBlurRadius"), 0);
    builder->AddElement<uint8_t>(slot(21), isTrue(objectData, "IsLocalized"), 0);
    return flatbuffers::Offset<flatbuffers::Table>(builder->EndTable(start));
}

void ButtonReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) {
    auto* button = dynamic_cast<ui::Button*>(node);
    if (!button) return;
    using namespace flat;
    const bool scale9 = scalar<uint8_t>(options, 11, 0) != 0;
    button->setScale9Enabled(scale9);
    const flat::Resource normal = resourceOf(options, 1);
    if (normal.available())
        button->loadTextureNormal(normal.path,
                                  static_cast<ui::Widget::TextureResType>(normal.type));
    const flat::Resource pressed = resourceOf(options, 2);
    if (pressed.available())
        button->loadTexturePressed(pressed.path,
                                   static_cast<ui::Widget::TextureResType>(pressed.type));
    const flat::Resource disabled = resourceOf(options, 3);
    if (disabled.available())
        button->loadTextureDisabled(disabled.path,
                                    static_cast<ui::Widget::TextureResType>(disabled.type));

    const std::string title = string(options, 5);
    button->setTitleText(scalar<uint8_t>(options, 21, 0)
                             ? LocalizationHelper::getCurrentManager()->getLocalizationString(title)
                             : title);
    button->setTitleColor(rgb(structure<Colour>(options, 8), Color3B::WHITE));
    button->setTitleFontSize(static_cast<float>(scalar<int32_t>(options, 7, 0)));
    button->setTitleFontName(string(options, 6));
    const flat::Resource font = resourceOf(options, 4);
    if (!font.path.empty() && FileUtils::getInstance()->isFileExist(font.path))
        button->setTitleFontName(font.path);

    const bool displayState = scalar<uint8_t>(options, 12, 1) != 0;
    button->setBright(displayState);
    button->setEnabled(displayState);
    Label* label = button->getTitleRenderer();
    const Colour* outline = structure<Colour>(options, 14);
    if (label && scalar<uint8_t>(options, 13, 0) && outline)
        label->enableOutline(rgba(outline, Color4B::BLACK), scalar<int32_t>(options, 15, 1));
    const Colour* shadow = structure<Colour>(options, 17);
    if (label && scalar<uint8_t>(options, 16, 0) && shadow)
        label->enableShadow(
            rgba(shadow, Color4B::BLACK),
            Size(scalar<float>(options, 18, 2.0f), scalar<float>(options, 19, -2.0f)),
            scalar<int32_t>(options, 20, 0));

    const flatbuffers::Table* widgetOptions = table(options, 0);
    WidgetReader::setPropsWithFlatBuffers(button, widgetOptions);
    if (scale9) {
        button->setUnifySizeEnabled(false);
        button->ignoreContentAdaptWithSize(false);
        if (const Rectangle* insets = structure<Rectangle>(options, 9))
            button->setCapInsets(Rect(insets->x, insets->y, insets->width, insets->height));
        const Pair* size = structure<Pair>(options, 10);
        button->setContentSize(size ? Size(size->x, size->y) : Size::ZERO);
    } else {
        const Pair* size = structure<Pair>(widgetOptions, 11);
        button->setContentSize(size ? Size(size->x, size->y) : Size::ZERO);
    }
    button->setBright(displayState);
}

Node* ButtonReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    ui::Button* button = ui::Button::create();
    if (button) setPropsWithFlatBuffers(button, options);
    return button;
}

}  // namespace studio
}  // namespace mosaic
