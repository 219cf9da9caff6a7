/*
 * Fills a ui::ListView from a JSON dictionary, a binary node tree or a FlatBuffers options table,
 * and writes that table from editor XML. The JSON and binary paths let ScrollViewReader apply its
 * keys first, then set direction, gravity and item margin. The FlatBuffers pair builds on
 * WidgetReader directly and handles the background, inner size and bounce itself. Its writer and
 * its setter share nothing but slot numbers, so a slot's number, type and default must be changed
 * in both together.
 */
#include "engine/editor-support/studio/ListViewReader.h"

#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/editor-support/studio/FlatBuffersSerialize.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/ListView.h"

namespace mosaic {
namespace studio {

static ObjectFactory::TypeEntry listViewReaderTypeEntry("ListViewReader",
                                                        &ListViewReader::createInstance);

void ListViewReader::setPropsFromJsonDictionary(ui::Widget* widget,
                                                const rapidjson::Value& options) {
    ScrollViewReader::setPropsFromJsonDictionary(widget, options);
    // The cast is unchecked, so the caller has to pass a ui::ListView; the FlatBuffers setter
    // tests the type instead.
    auto* listView = static_cast<ui::ListView*>(widget);
    DictionaryHelper* dic = DictionaryHelper::getInstance();
    // The direction is read as a float and cut to a whole number before the enum cast, so an
    // absent key gives 2.0 and then direction 2.
    listView->setDirection(static_cast<ui::ScrollView::Direction>(
        truncated(dic->getFloatValue(options, "direction", 2.0f))));
    listView->setGravity(
        static_cast<ui::ListView::Gravity>(dic->getIntValue(options, "gravity", 3)));
    listView->setItemsMargin(dic->getFloatValue(options, "itemMargin"));
}

void ListViewReader::setPropsFromBinary(ui::Widget* widget, StudioBinaryLoader* loader,
                                        StudioBinaryNode* options) {
    ScrollViewReader::setPropsFromBinary(widget, loader, options);
    auto* listView = static_cast<ui::ListView*>(widget);
    // There are no fallbacks here: a key that does not turn up leaves the list view's current
    // value, whereas the JSON path turns a missing direction into 2 and a missing gravity into 3.
    eachOption(loader, options, [&](StudioBinaryNode*, const std::string& key, const char* value) {
        if (key == "direction")
            listView->setDirection(static_cast<ui::ScrollView::Direction>(valueToInt(value)));
        else if (key == "gravity")
            listView->setGravity(static_cast<ui::ListView::Gravity>(valueToInt(value)));
        else if (key == "itemMargin")
            listView->setItemsMargin(valueToFloat(value));
    });
}

flatbuffers::Offset<flatbuffers::Table> ListViewReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) {
    using namespace flat;
    // The nested tables and strings are finished before StartTable, because a FlatBuffers builder
    // cannot create another object while a table is open. A new string or sub-table belongs up
    // here, with only its offset added below.
    auto widgetOptions = WidgetReader::createOptionsWithFlatBuffers(objectData, builder);
    auto image = resource(builder, child(objectData, "FileData"));
    auto directionType = builder->CreateString(text(objectData, "DirectionType"));
    auto horizontalType = builder->CreateString(text(objectData, "HorizontalType"));
    auto verticalType = builder->CreateString(text(objectData, "VerticalType"));
    const bool scale9 = isTrue(objectData, "Scale9Enable");
    const tinyxml2::XMLElement* inner = child(objectData, "InnerNodeSize");
    const Pair innerSize{number(inner, "Width", 200.0f), number(inner, "Height", 300.0f)};
    // The editor's Size element matters only for a nine-slice background; the setter reads the
    // resulting slot 10 only when slot 11 is set.
    const tinyxml2::XMLElement* size = scale9 ? child(objectData, "Size") : nullptr;
    const Pair scale9Size{number(size, "X"), number(size, "Y")};
    const Colour single = colour(child(objectData, "SingleColor"), Colour{255, 255, 255, 255});
    const Colour first = colour(child(objectData, "FirstColor"), Colour{255, 255, 255, 255});
    const Colour end = colour(child(objectData, "EndColor"), Colour{255, 255, 255, 255});
    const tinyxml2::XMLElement* vector = child(objectData, "ColorVector");
    // The fallback (0, -0.5) is the same vector the setter uses when slot 8 is absent.
    const Pair colorVector{number(vector, "ScaleX", 0.0f), number(vector, "ScaleY", -0.5f)};
    const Rectangle capInsets{
        number(objectData, "Scale9OriginX"), number(objectData, "Scale9OriginY"),
        number(objectData, "Scale9Width"), number(objectData, "Scale9Height")};

    const flatbuffers::uoffset_t start = builder->StartTable();
    // Slot n here is index n in setPropsWithFlatBuffers. By default the builder leaves out a
    // scalar equal to the default passed with it, so the setter must name the same default: an
    // alpha of 255 is not stored in slot 7, and the setter gets 255 back from its own fallback.
    builder->AddOffset(slot(0), widgetOptions);
    builder->AddOffset(slot(1), image);
    builder->AddElement<uint8_t>(slot(2), isTrue(objectData, "ClipAble"), 0);
    builder->AddStruct(slot(3), &single);
    builder->AddStruct(slot(4), &first);
    builder->AddStruct(slot(5), &end);
    builder->AddElement<int32_t>(slot(6), integer(objectData, "ComboBoxIndex"), 0);
    builder->AddElement<uint8_t>(
        slot(7), static_cast<uint8_t>(integer(objectData, "BackColorAlpha", 255)), 255);
    builder->AddStruct(slot(8), &colorVector);
    builder->AddStruct(slot(9), &capInsets);
    builder->AddStruct(slot(10), &scale9Size);
    builder->AddElement<uint8_t>(slot(11), scale9, 0);
    builder->AddStruct(slot(12), &innerSize);
    builder->AddElement<int32_t>(slot(13), 0, 0);
    builder->AddElement<uint8_t>(slot(14), isTrue(objectData, "IsBounceEnabled"), 0);
    // The margin is stored as a whole number, and the setter converts it back to float.
    builder->AddElement<int32_t>(slot(15), integer(objectData, "ItemMargin"), 0);
    builder->AddOffset(slot(16), directionType);
    builder->AddOffset(slot(17), horizontalType);
    builder->AddOffset(slot(18), verticalType);
    return flatbuffers::Offset<flatbuffers::Table>(builder->EndTable(start));
}

// Applies an options table in a fixed order: background, colour and opacity, inner size and
// bounce, direction and gravity, then the common widget properties, and the content size last.
void ListViewReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) {
    auto* listView = dynamic_cast<ui::ListView*>(node);
    // A null node or one of another class is left untouched.
    if (!listView) return;
    using namespace flat;
    listView->setClippingEnabled(scalar<uint8_t>(options, 2, 0) != 0);
    const bool scale9 = scalar<uint8_t>(options, 11, 0) != 0;
    listView->setBackGroundImageScale9Enabled(scale9);
    const Pair* vector = structure<Pair>(options, 8);
    listView->setBackGroundColorVector(vector ? Vec2(vector->x, vector->y) : Vec2(0.0f, -0.5f));
    listView->setBackGroundColorType(
        static_cast<ui::Layout::BackGroundColorType>(scalar<int32_t>(options, 6, 0)));
    // The gradient pair and the single colour are both handed over, whatever background colour
    // type slot 6 holds; each missing colour becomes white.
    listView->setBackGroundColor(rgb(structure<Colour>(options, 4), Color3B::WHITE),
                                 rgb(structure<Colour>(options, 5), Color3B::WHITE));
    listView->setBackGroundColor(rgb(structure<Colour>(options, 3), Color3B::WHITE));
    listView->setBackGroundColorOpacity(scalar<uint8_t>(options, 7, 255));

    const flat::Resource image = resourceOf(options, 1);
    // With an empty path or an unavailable resource the list view keeps the background image it
    // has.
    if (!image.path.empty() && image.available())
        listView->setBackGroundImage(image.path,
                                     static_cast<ui::Widget::TextureResType>(image.type));

    const flatbuffers::Table* widgetOptions = table(options, 0);
    // Colour and opacity live in the nested widget table, not in the list view's own, so these
    // slot numbers belong to the layout WidgetReader writes.
    listView->setColor(rgb(structure<Colour>(widgetOptions, 10), Color3B::WHITE));
    listView->setOpacity(scalar<uint8_t>(widgetOptions, 5, 255));
    const Pair* inner = structure<Pair>(options, 12);
    if (inner) listView->setInnerContainerSize(Size(inner->x, inner->y));
    listView->setBounceEnabled(scalar<uint8_t>(options, 14, 0) != 0);

    const std::string direction = string(options, 16);
    const std::string horizontal = string(options, 17);
    const std::string vertical = string(options, 18);
    using Gravity = ui::ListView::Gravity;
    // An empty string stands for the horizontal direction and "Vertical" for the other; different
    // text changes neither direction nor gravity. A horizontal list takes its gravity from the
    // vertical alignment: direction "" with "Align_Bottom" gives HORIZONTAL and BOTTOM. An empty
    // alignment means TOP, and an unlisted one keeps the current gravity.
    if (direction.empty()) {
        listView->setDirection(ui::ScrollView::Direction::HORIZONTAL);
        if (vertical.empty())
            listView->setGravity(Gravity::TOP);
        else if (vertical == "Align_Bottom")
            listView->setGravity(Gravity::BOTTOM);
        else if (vertical == "Align_VerticalCenter")
            listView->setGravity(Gravity::CENTER_VERTICAL);
    } else if (direction == "Vertical") {
        listView->setDirection(ui::ScrollView::Direction::VERTICAL);
        // The axes swap for a vertical list: the horizontal alignment decides, and empty means
        // LEFT.
        if (horizontal.empty())
            listView->setGravity(Gravity::LEFT);
        else if (horizontal == "Align_Right")
            listView->setGravity(Gravity::RIGHT);
        else if (horizontal == "Align_HorizontalCenter")
            listView->setGravity(Gravity::CENTER_HORIZONTAL);
    }
    listView->setItemsMargin(static_cast<float>(scalar<int32_t>(options, 15, 0)));

    WidgetReader::setPropsWithFlatBuffers(listView, widgetOptions);
    // This follows the common widget properties so that the content size set here is the one that
    // remains. A nine-slice background takes its size from slot 10 of this table; otherwise the
    // size comes from slot 11 of the widget table, and only if the widget does not ignore it. A
    // missing pair gives a zero size.
    if (scale9) {
        if (const Rectangle* insets = structure<Rectangle>(options, 9))
            listView->setBackGroundImageCapInsets(
                Rect(insets->x, insets->y, insets->width, insets->height));
        const Pair* size = structure<Pair>(options, 10);
        listView->setContentSize(size ? Size(size->x, size->y) : Size::ZERO);
    } else if (!listView->isIgnoreContentAdaptWithSize()) {
        const Pair* size = structure<Pair>(widgetOptions, 11);
        listView->setContentSize(size ? Size(size->x, size->y) : Size::ZERO);
    }
}

Node* ListViewReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    ui::ListView* listView = ui::ListView::create();
    // A failed create skips the properties and is passed on to the caller as null.
    if (listView) setPropsWithFlatBuffers(listView, options);
    return listView;
}

}  // namespace studio
}  // namespace mosaic
