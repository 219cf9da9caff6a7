#include "engine/editor-support/studio/TextReader.h"

#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/editor-support/studio/FlatBuffersSerialize.h"
#include "engine/editor-support/studio/GUIReader.h"
#include "engine/editor-support/studio/LocalizationManager.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Text.h"

namespace mosaic {
namespace studio {

static ObjectFactory::TypeEntry textReaderTypeEntry("TextReader", &TextReader::createInstance);

namespace text_reader {

// A font file beside the UI file, else the name as a system font.
std::string fontNameBesideUiFile(const std::string& name) {
    if (name.empty()) return name;
    const std::string besideFile =
        FileUtils::getInstance()->referenceName(name, GUIReader::getInstance()->getFilePath());
    // A font named outside the game's folders is refused: the default font.
    if (besideFile.empty()) return besideFile;
    return FileUtils::getInstance()->isFileExist(besideFile) ? besideFile : name;
}

}  // namespace text_reader

using namespace text_reader;

void TextReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* text = static_cast<ui::Text*>(widget);
    DictionaryHelper* dic = DictionaryHelper::getInstance();

    text->setTouchScaleChangeEnabled(dic->getBooleanValue(options, "touchScaleEnable"));
    text->setString(dic->getStringValue(options, "text", "Text Label"));
    text->setFontSize(static_cast<float>(dic->getIntValue(options, "fontSize", 20)));
    text->setFontName(fontNameBesideUiFile(dic->getStringValue(options, "fontName", "")));
    if (dic->checkObjectExist(options, "areaWidth") && dic->checkObjectExist(options, "areaHeight"))
        text->setTextAreaSize(Size(dic->getFloatValue(options, "areaWidth"),
                                   dic->getFloatValue(options, "areaHeight")));
    if (dic->checkObjectExist(options, "hAlignment"))
        text->setTextHorizontalAlignment(
            static_cast<TextHAlignment>(dic->getIntValue(options, "hAlignment")));
    if (dic->checkObjectExist(options, "vAlignment"))
        text->setTextVerticalAlignment(
            static_cast<TextVAlignment>(dic->getIntValue(options, "vAlignment")));

    WidgetReader::setColorPropsFromJsonDictionary(widget, options);
}

void TextReader::setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                                    StudioBinaryNode* options) {
    auto* text = static_cast<ui::Text*>(widget);
    captureBasicProperties(widget);
    walkOptions(
        widget, loader, options, kColourGroup,
        [&](StudioBinaryNode*, const std::string& key, const char* value) {
            if (key == "touchScaleEnable") {
                text->setTouchScaleChangeEnabled(valueToBool(value));
            } else if (key == "text") {
                text->setString(value);
            } else if (key == "fontSize") {
                text->setFontSize(static_cast<float>(valueToInt(value)));
            } else if (key == "fontName") {
                text->setFontName(fontNameBesideUiFile(value));
            } else if (key == "areaWidth") {
                text->setTextAreaSize(Size(valueToFloat(value), text->getTextAreaSize().height));
            } else if (key == "areaHeight") {
                text->setTextAreaSize(Size(text->getTextAreaSize().width, valueToFloat(value)));
            } else if (key == "hAlignment") {
                text->setTextHorizontalAlignment(static_cast<TextHAlignment>(valueToInt(value)));
            } else if (key == "vAlignment") {
                text->setTextVerticalAlignment(static_cast<TextVAlignment>(valueToInt(value)));
            }
        });
    applyBasicProperties(widget);
}

namespace text_reader {
int alignment(const std::string& text, const char* first, const char* second, const char* third) {
    if (text == second) return 1;
    if (text == third) return 2;
    return 0;  // `first` and anything else
}
}  // namespace text_reader

flatbuffers::Offset<flatbuffers::Table> TextReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) {
    using namespace flat;
    auto widgetOptions = WidgetReader::createOptionsWithFlatBuffers(objectData, builder);
    auto font = resource(builder, child(objectData, "FontResource"), false);
    auto fontName = builder->CreateString(text(objectData, "FontName"));
    auto label = builder->CreateString(text(objectData, "LabelText", "Text Label"));
    const Colour outline = colour(child(objectData, "OutlineColor"), Colour{255, 0, 0, 0});
    const Colour shadow = colour(child(objectData, "ShadowColor"), Colour{255, 0, 0, 0});
    const int hAlignment = text_reader::alignment(text(objectData, "HorizontalAlignmentType"),
                                                  "HT_Left", "HT_Center", "HT_Right");
    const int vAlignment = text_reader::alignment(text(objectData, "VerticalAlignmentType"),
                                                  "VT_Top", "VT_Center", "VT_Bottom");
    const flatbuffers::uoffset_t start = builder->StartTable();
    builder->AddOffset(slot(0), widgetOptions);
    builder->AddOffset(slot(1), font);
    builder->AddOffset(slot(2), fontName);
    builder->AddElement<int32_t>(slot(3), integer(objectData, "FontSize", 20), 0);
    builder->AddOffset(slot(4), label);
    builder->AddElement<float>(slot(5), number(objectData, "AreaWidth"), 0.0f);
    builder->AddElement<float>(slot(6), number(objectData, "AreaHeight"), 0.0f);
    builder->AddElement<int32_t>(slot(7), hAlignment, 0);
    builder->AddElement<int32_t>(slot(8), vAlignment, 0);
    builder->AddElement<uint8_t>(slot(9), isTrue(objectData, "TouchScaleChangeAble"), 0);
    builder->AddElement<uint8_t>(slot(10), isTrue(objectData, "IsCustomSize"), 0);
    builder->AddElement<uint8_t>(slot(11), isTrue(objectData, "OutlineEnabled"), 0);
    builder->AddStruct(slot(12), &outline);
    builder->AddElement<int32_t>(slot(13), integer(objectData, "OutlineSize", 1), 1);
    builder->AddElement<uint8_t>(slot(14), isTrue(objectData, "ShadowEnabled"), 0);
    builder->AddStruct(slot(15), &shadow);
    builder->AddElement<float>(slot(16), number(objectData, "ShadowOffsetX", 2.0f), 2.0f);
    builder->AddElement<float>(slot(17), number(objectData, "ShadowOffsetY", -2.0f), -2.0f);
    builder->AddElement<int32_t>(slot(18), integer(objectData, "ShadowBlurRadius"), 0);
    builder->AddElement<uint8_t>(slot(19), isTrue(objectData, "IsLocalized"), 0);
    return flatbuffers::Offset<flatbuffers::Table>(builder->EndTable(start));
}

void TextReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) {
    auto* label = dynamic_cast<ui::Text*>(node);
    if (!label) return;
    using namespace flat;
    label->setTouchScaleChangeEnabled(scalar<uint8_t>(options, 9, 0) != 0);
    label->setFontSize(static_cast<float>(scalar<int32_t>(options, 3, 0)));
    const Size area(scalar<float>(options, 5, 0.0f), scalar<float>(options, 6, 0.0f));
    if (!area.equals(Size::ZERO)) label->setTextAreaSize(area);
    const flat::Resource font = resourceOf(options, 1);
    label->setFontName(!font.path.empty() && FileUtils::getInstance()->isFileExist(font.path)
                           ? font.path
                           : string(options, 2));
    label->setTextHorizontalAlignment(static_cast<TextHAlignment>(scalar<int32_t>(options, 7, 0)));
    label->setTextVerticalAlignment(static_cast<TextVAlignment>(scalar<int32_t>(options, 8, 0)));
    if (scalar<uint8_t>(options, 11, 0))
        label->enableOutline(rgba(structure<Colour>(options, 12), Color4B::BLACK),
                             scalar<int32_t>(options, 13, 1));
    if (scalar<uint8_t>(options, 14, 0))
        label->enableShadow(
            rgba(structure<Colour>(options, 15), Color4B::BLACK),
            Size(scalar<float>(options, 16, 2.0f), scalar<float>(options, 17, -2.0f)),
            scalar<int32_t>(options, 18, 0));
    const std::string text = string(options, 4);
    label->setString(scalar<uint8_t>(options, 19, 0)
                         ? LocalizationHelper::getCurrentManager()->getLocalizationString(text)
                         : text);

    // The widget colour of the options is the text's colour, not a tint.
    const flatbuffers::Table* widgetOptions = table(options, 0);
    const Color3B before = label->getColor();
    WidgetReader::setPropsWithFlatBuffers(label, widgetOptions);
    label->setColor(before);
    const Colour* colour = structure<Colour>(widgetOptions, 10);
    label->setTextColor(colour ? Color4B(colour->r, colour->g, colour->b, colour->a)
                               : Color4B::WHITE);

    label->setUnifySizeEnabled(false);
    label->ignoreContentAdaptWithSize(scalar<uint8_t>(options, 10, 0) == 0);
    if (!label->isIgnoreContentAdaptWithSize()) {
        const Pair* size = structure<Pair>(widgetOptions, 11);
        label->setContentSize(size ? Size(size->x, size->y) : Size::ZERO);
    }
}

Node* TextReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    ui::Text* label = ui::Text::create();
    if (label) setPropsWithFlatBuffers(label, options);
    return label;
}

}  // namespace studio
}  // namespace mosaic
