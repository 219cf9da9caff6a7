/*
 * Turns elements of the editor's XML into FlatBuffers options tables and reads such tables back
 * onto nodes. The XML helpers supply a default for whatever is absent, the builder functions write
 * the values into numbered fields, and the reading functions fetch them by the same numbers.
 * Writer and reader share no schema here, so a field number or default changed on one side must be
 * changed on the other. Strings and nested tables are made before the table that refers to them is
 * started, because FlatBuffers does not allow building one inside another. The singleton carries
 * the sheet list and the sub-image setting between calls.
 */
#include "engine/editor-support/studio/FlatBuffersSerialize.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/editor-support/studio/ButtonReader.h"
#include "engine/editor-support/studio/CheckBoxReader.h"
#include "engine/editor-support/studio/ComExtensionData.h"
#include "engine/editor-support/studio/GameMapReader.h"
#include "engine/editor-support/studio/ImageViewReader.h"
#include "engine/editor-support/studio/LayoutReader.h"
#include "engine/editor-support/studio/ListViewReader.h"
#include "engine/editor-support/studio/LoadingBarReader.h"
#include "engine/editor-support/studio/NodeReader.h"
#include "engine/editor-support/studio/PageViewReader.h"
#include "engine/editor-support/studio/ParticleReader.h"
#include "engine/editor-support/studio/ScrollViewReader.h"
#include "engine/editor-support/studio/SingleNodeReader.h"
#include "engine/editor-support/studio/SliderReader.h"
#include "engine/editor-support/studio/SpriteReader.h"
#include "engine/editor-support/studio/TextAtlasReader.h"
#include "engine/editor-support/studio/TextBMFontReader.h"
#include "engine/editor-support/studio/TextFieldReader.h"
#include "engine/editor-support/studio/TextReader.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/LayoutComponent.h"

namespace mosaic {
namespace studio {

namespace {
// Made on the first getInstance call. If that allocation fails the pointer stays null and the next
// call tries again.
FlatBuffersSerialize* s_serialize = nullptr;
}

FlatBuffersSerialize* FlatBuffersSerialize::getInstance() {
    if (!s_serialize) s_serialize = new (std::nothrow) FlatBuffersSerialize();
    return s_serialize;
}

// Registers the reader classes under their names, so that the object factory can make a reader
// from a string. The constructor is private and runs through getInstance, so these registrations
// do not exist before the first call to it.
FlatBuffersSerialize::FlatBuffersSerialize() {
    ObjectFactory* factory = ObjectFactory::getInstance();
    const ObjectFactory::TypeEntry entries[] = {
        {"NodeReader", &NodeReader::createInstance},
        {"SingleNodeReader", &SingleNodeReader::createInstance},
        {"SpriteReader", &SpriteReader::createInstance},
        {"ParticleReader", &ParticleReader::createInstance},
        {"GameMapReader", &GameMapReader::createInstance},
        {"ButtonReader", &ButtonReader::createInstance},
        {"CheckBoxReader", &CheckBoxReader::createInstance},
        {"ImageViewReader", &ImageViewReader::createInstance},
        {"TextBMFontReader", &TextBMFontReader::createInstance},
        {"TextReader", &TextReader::createInstance},
        {"TextFieldReader", &TextFieldReader::createInstance},
        {"TextAtlasReader", &TextAtlasReader::createInstance},
        {"LoadingBarReader", &LoadingBarReader::createInstance},
        {"SliderReader", &SliderReader::createInstance},
        {"LayoutReader", &LayoutReader::createInstance},
        {"ScrollViewReader", &ScrollViewReader::createInstance},
        {"PageViewReader", &PageViewReader::createInstance},
        {"ListViewReader", &ListViewReader::createInstance},
    };
    for (const auto& entry : entries) factory->registerType(entry);
}

int FlatBuffersSerialize::resourceTypeFromText(const std::string& text) const {
    // The comparisons are exact and case-sensitive: "normal" is not "Normal" and gives 1.
    if (text == "Normal" || text == "Default") return 0;
    if (text == "MarkedSubImage") return _markedSubImageIsLocal ? 0 : 1;
    return 1;
}

namespace flat {

// Accepting a null element here lets the readers below be called on the result of child() without
// a check, so a missing child element reads as its defaults.
const char* attribute(const tinyxml2::XMLElement* element, const char* name) {
    return element ? element->Attribute(name) : nullptr;
}

// def must not be null, since it becomes a std::string when the attribute is absent.
std::string text(const tinyxml2::XMLElement* element, const char* name, const char* def) {
    const char* value = attribute(element, name);
    return value ? value : def;
}

// The default covers an absent attribute alone. A present "true" or "1" gives false, even when def
// is true.
bool isTrue(const tinyxml2::XMLElement* element, const char* name, bool def) {
    const char* value = attribute(element, name);
    return value ? std::strcmp(value, "True") == 0 : def;
}

// Text that is present but not a number gives 0, not def, and trailing text is dropped: "12px"
// gives 12.
int integer(const tinyxml2::XMLElement* element, const char* name, int def) {
    const char* value = attribute(element, name);
    return value ? std::atoi(value) : def;
}

float number(const tinyxml2::XMLElement* element, const char* name, float def) {
    const char* value = attribute(element, name);
    return value ? static_cast<float>(std::atof(value)) : def;
}

// Finds the first child of that name; later ones with the same name are not looked at.
const tinyxml2::XMLElement* child(const tinyxml2::XMLElement* element, const char* name) {
    return element ? element->FirstChildElement(name) : nullptr;
}

// The default applies to each channel separately, so an element with just "R" keeps the other
// three from def. The casts keep the low eight bits: 300 becomes 44.
Colour colour(const tinyxml2::XMLElement* element, Colour def) {
    if (!element) return def;
    return Colour{static_cast<uint8_t>(integer(element, "A", def.a)),
                  static_cast<uint8_t>(integer(element, "R", def.r)),
                  static_cast<uint8_t>(integer(element, "G", def.g)),
                  static_cast<uint8_t>(integer(element, "B", def.b))};
}

flatbuffers::Offset<flatbuffers::Table> resource(flatbuffers::FlatBufferBuilder* builder,
                                                 const tinyxml2::XMLElement* element,
                                                 bool readType) {
    FlatBuffersSerialize* serialize = FlatBuffersSerialize::getInstance();
    // Without an element, or with readType false, the type is 0 and no sheet is recorded below.
    const int type =
        readType && element ? serialize->resourceTypeFromText(text(element, "Type")) : 0;
    const std::string plist = text(element, "Plist");
    auto path = builder->CreateString(text(element, "Path"));
    auto plistOffset = builder->CreateString(plist);
    // The list gets a string of its own, separate from the one the table refers to. Nothing here
    // looks for duplicates, so two resources that name the same sheet add two entries. The offsets
    // have meaning only within this builder, so the list must not be carried over to another one.
    if (type == 1) serialize->textures().push_back(builder->CreateString(plist));
    const flatbuffers::uoffset_t start = builder->StartTable();
    builder->AddOffset(slot(0), path);
    builder->AddOffset(slot(1), plistOffset);
    // FlatBuffers leaves out a value equal to the given default, so type 0 is normally not stored.
    // resourceOf passes the same 0 when it reads the field.
    builder->AddElement<int32_t>(slot(2), type, 0);
    return flatbuffers::Offset<flatbuffers::Table>(builder->EndTable(start));
}

// An absent field and a null table both give null, so lookups can be chained through nested tables
// without checks between them.
const flatbuffers::Table* table(const flatbuffers::Table* table, int n) {
    return table ? table->GetPointer<const flatbuffers::Table*>(slot(n)) : nullptr;
}

// def stands in for an absent field; a stored string is returned even when it has no characters.
std::string string(const flatbuffers::Table* table, int n, const char* def) {
    const auto* value = table ? table->GetPointer<const flatbuffers::String*>(slot(n)) : nullptr;
    return value ? value->str() : def;
}

// Colour holds alpha first, so the channels are passed by name and not by position. Alpha is
// dropped here and kept in rgba below. A null pointer, as structure() gives for an absent field,
// selects def.
Color3B rgb(const Colour* c, const Color3B& def) {
    return c ? Color3B(c->r, c->g, c->b) : def;
}

Color4B rgba(const Colour* c, const Color4B& def) {
    return c ? Color4B(c->r, c->g, c->b, c->a) : def;
}

// For type 1 the path is a frame name, not a file. The frame must already be in the cache, as
// nothing here loads the sheet named by plist. Types other than 0 and 1 are never available.
bool Resource::available() const {
    if (path.empty()) return false;
    if (type == 0) return FileUtils::getInstance()->isFileExist(path);
    if (type == 1) return SpriteFrameCache::getInstance()->getSpriteFrameByName(path) != nullptr;
    return false;
}

// Mirrors the field order that resource() writes: path, sheet, type. If field n is absent, the
// three values come out as their defaults.
Resource resourceOf(const flatbuffers::Table* options, int n) {
    const flatbuffers::Table* data = table(options, n);
    Resource out;
    out.path = string(data, 0);
    out.plist = string(data, 1);
    out.type = scalar<int32_t>(data, 2, 0);
    return out;
}

namespace {

// Writes the layout table that applyLayoutComponent reads; the field numbers of the two must
// agree. A null element still gives a valid table with default values.
flatbuffers::Offset<flatbuffers::Table> layoutOptions(flatbuffers::FlatBufferBuilder* builder,
                                                      const tinyxml2::XMLElement* element) {
    const tinyxml2::XMLElement* prePosition = child(element, "PrePosition");
    const tinyxml2::XMLElement* preSize = child(element, "PreSize");
    // Both strings are finished before StartTable, and their offsets are added to the table
    // further down.
    auto horizontal = builder->CreateString(text(element, "HorizontalEdge"));
    auto vertical = builder->CreateString(text(element, "VerticalEdge"));
    const flatbuffers::uoffset_t start = builder->StartTable();
    builder->AddElement<uint8_t>(slot(0), isTrue(element, "PositionPercentXEnabled"), 0);
    builder->AddElement<uint8_t>(slot(1), isTrue(element, "PositionPercentYEnabled"), 0);
    builder->AddElement<float>(slot(2), number(prePosition, "X"), 0.0f);
    builder->AddElement<float>(slot(3), number(prePosition, "Y"), 0.0f);
    builder->AddElement<uint8_t>(slot(4), isTrue(element, "PercentWidthEnabled"), 0);
    builder->AddElement<uint8_t>(slot(5), isTrue(element, "PercentHeightEnabled"), 0);
    // The two coordinates of "PreSize" are the width and height percentages that go with the flags
    // in fields 4 and 5.
    builder->AddElement<float>(slot(6), number(preSize, "X"), 0.0f);
    builder->AddElement<float>(slot(7), number(preSize, "Y"), 0.0f);
    builder->AddElement<uint8_t>(slot(8), isTrue(element, "StretchWidthEnable"), 0);
    builder->AddElement<uint8_t>(slot(9), isTrue(element, "StretchHeightEnable"), 0);
    builder->AddOffset(slot(10), horizontal);
    builder->AddOffset(slot(11), vertical);
    builder->AddElement<float>(slot(12), number(element, "LeftMargin"), 0.0f);
    builder->AddElement<float>(slot(13), number(element, "RightMargin"), 0.0f);
    builder->AddElement<float>(slot(14), number(element, "TopMargin"), 0.0f);
    builder->AddElement<float>(slot(15), number(element, "BottomMargin"), 0.0f);
    return flatbuffers::Offset<flatbuffers::Table>(builder->EndTable(start));
}

// Each coordinate falls back on its own, so a "Scale" element with just "ScaleX" set to 2 gives 2
// and 1.
Pair pairOf(const tinyxml2::XMLElement* element, const char* x, const char* y, Pair def) {
    return Pair{number(element, x, def.x), number(element, y, def.y)};
}

}  // namespace

flatbuffers::Offset<flatbuffers::Table> nodeOptions(flatbuffers::FlatBufferBuilder* builder,
                                                    const tinyxml2::XMLElement* element,
                                                    bool withCallBacks) {
    auto name = builder->CreateString(text(element, "Name"));
    auto frameEvent = builder->CreateString(text(element, "FrameEvent"));
    auto userData = builder->CreateString(text(element, "UserData"));
    // Without callbacks both strings are still written, but empty, so fields 18 and 19 are present
    // in either case.
    auto callBackType =
        builder->CreateString(withCallBacks ? text(element, "CallBackType") : std::string());
    auto callBackName =
        builder->CreateString(withCallBacks ? text(element, "CallBackName") : std::string());
    // The nested layout table has to be complete before this table is started.
    auto layout = layoutOptions(builder, element);

    // The skew values are attributes of the element itself, while position, scale, anchor, colour
    // and size come from child elements.
    const Pair skew = pairOf(element, "RotationSkewX", "RotationSkewY", Pair{0, 0});
    const Pair position = pairOf(child(element, "Position"), "X", "Y", Pair{0, 0});
    const Pair scale = pairOf(child(element, "Scale"), "ScaleX", "ScaleY", Pair{1, 1});
    // The anchor is read from attributes called "ScaleX" and "ScaleY", as the scale is, but it
    // defaults to 0 and not 1.
    const Pair anchor = pairOf(child(element, "AnchorPoint"), "ScaleX", "ScaleY", Pair{0, 0});
    const Colour color = colour(child(element, "CColor"), Colour{255, 255, 255, 255});
    const Pair size = pairOf(child(element, "Size"), "X", "Y", Pair{0, 0});

    const flatbuffers::uoffset_t start = builder->StartTable();
    builder->AddOffset(slot(0), name);
    builder->AddElement<int32_t>(slot(1), integer(element, "ActionTag"), 0);
    // Structs are copied into the table itself, so they can be locals and need no offset made
    // beforehand. They have no default to compare with and are stored even when zero.
    builder->AddStruct(slot(2), &skew);
    builder->AddElement<int32_t>(slot(3), integer(element, "ZOrder"), 0);
    // The stored default is 1, so an absent field means visible. A reader has to pass 1 as its
    // default, and 255 for the alpha in field 5.
    builder->AddElement<uint8_t>(slot(4), isTrue(element, "VisibleForFrame", true), 1);
    // The cast keeps the low eight bits, so an alpha of 256 would be stored as 0.
    builder->AddElement<uint8_t>(slot(5), static_cast<uint8_t>(integer(element, "Alpha", 255)),
                                 255);
    builder->AddElement<int32_t>(slot(6), integer(element, "Tag"), 0);
    builder->AddStruct(slot(7), &position);
    builder->AddStruct(slot(8), &scale);
    builder->AddStruct(slot(9), &anchor);
    builder->AddStruct(slot(10), &color);
    builder->AddStruct(slot(11), &size);
    builder->AddElement<uint8_t>(slot(12), isTrue(element, "FlipX"), 0);
    builder->AddElement<uint8_t>(slot(13), isTrue(element, "FlipY"), 0);
    // Field 14 is not written, so the numbering goes from 13 to 15. Slots follow from the number,
    // 4 + 2 * 15 = 34 here, so closing the gap would move this field and those after it for every
    // reader.
    builder->AddElement<uint8_t>(slot(15), isTrue(element, "TouchEnable"), 0);
    builder->AddOffset(slot(16), frameEvent);
    builder->AddOffset(slot(17), userData);
    builder->AddOffset(slot(18), callBackType);
    builder->AddOffset(slot(19), callBackName);
    builder->AddOffset(slot(20), layout);
    return flatbuffers::Offset<flatbuffers::Table>(builder->EndTable(start));
}

flatbuffers::Offset<flatbuffers::Table> fileAndBlendOptions(flatbuffers::FlatBufferBuilder* builder,
                                                            const tinyxml2::XMLElement* element,
                                                            bool readType) {
    // The node table comes from NodeReader and becomes field 0. It and the file table are both
    // finished before StartTable below.
    auto nodeTable = NodeReader::getInstance()->createOptionsWithFlatBuffers(element, builder);
    // A missing "FileData" child still gives a resource table, of type 0.
    auto file = resource(builder, child(element, "FileData"), readType);
    const tinyxml2::XMLElement* blend = child(element, "BlendFunc");
    // Source and destination fall back separately, so an element that gives just one of them keeps
    // the default of the other.
    const Blend blendFunc{integer(blend, "Src", 1), integer(blend, "Dst", 771)};
    const flatbuffers::uoffset_t start = builder->StartTable();
    builder->AddOffset(slot(0), nodeTable);
    builder->AddOffset(slot(1), file);
    builder->AddStruct(slot(2), &blendFunc);
    return flatbuffers::Offset<flatbuffers::Table>(builder->EndTable(start));
}

// Reads back what layoutOptions wrote. A null layout is not skipped: it sets the percentages and
// margins to 0, the flags to false and the edges to None.
void applyLayoutComponent(Node* node, const flatbuffers::Table* layout) {
    ui::LayoutComponent* component = ui::LayoutComponent::bindLayoutComponent(node);
    if (!component) return;
    component->setPositionPercentXEnabled(scalar<uint8_t>(layout, 0, 0) != 0);
    component->setPositionPercentYEnabled(scalar<uint8_t>(layout, 1, 0) != 0);
    component->setPositionPercentX(scalar<float>(layout, 2, 0.0f));
    component->setPositionPercentY(scalar<float>(layout, 3, 0.0f));
    component->setPercentWidthEnabled(scalar<uint8_t>(layout, 4, 0) != 0);
    component->setPercentHeightEnabled(scalar<uint8_t>(layout, 5, 0) != 0);
    component->setPercentWidth(scalar<float>(layout, 6, 0.0f));
    component->setPercentHeight(scalar<float>(layout, 7, 0.0f));
    component->setStretchWidthEnabled(scalar<uint8_t>(layout, 8, 0) != 0);
    component->setStretchHeightEnabled(scalar<uint8_t>(layout, 9, 0) != 0);
    const std::string horizontal = string(layout, 10);
    using H = ui::LayoutComponent::HorizontalEdge;
    // "BothEdge" maps to Center, and text that matches none of the names gives None.
    component->setHorizontalEdge(horizontal == "LeftEdge"    ? H::Left
                                 : horizontal == "RightEdge" ? H::Right
                                 : horizontal == "BothEdge"  ? H::Center
                                                             : H::None);
    const std::string vertical = string(layout, 11);
    using V = ui::LayoutComponent::VerticalEdge;
    component->setVerticalEdge(vertical == "TopEdge"      ? V::Top
                               : vertical == "BottomEdge" ? V::Bottom
                               : vertical == "BothEdge"   ? V::Center
                                                          : V::None);
    // The margins are set in another order than they are stored: fields 12 to 15 hold left, right,
    // top and bottom.
    component->setTopMargin(scalar<float>(layout, 14, 0.0f));
    component->setBottomMargin(scalar<float>(layout, 15, 0.0f));
    component->setLeftMargin(scalar<float>(layout, 12, 0.0f));
    component->setRightMargin(scalar<float>(layout, 13, 0.0f));
}

// Reads the fields nodeOptions wrote as "UserData" (17) and "ActionTag" (1), so options must be
// such a node table or null. The node itself must not be null.
void applyExtensionData(Node* node, const flatbuffers::Table* options) {
    ComExtensionData* data = ComExtensionData::create();
    if (!data) return;
    data->setCustomProperty(string(options, 17));
    data->setActionTag(scalar<int32_t>(options, 1, 0));
    // An earlier component of this name is removed first, so applying options again replaces the
    // data. If the new component could not be made, the return above has already left the earlier
    // one in place.
    if (node->getComponent(ComExtensionData::COMPONENT_NAME))
        node->removeComponent(ComExtensionData::COMPONENT_NAME);
    node->addComponent(data);
}

}  // namespace flat
}  // namespace studio
}  // namespace mosaic
