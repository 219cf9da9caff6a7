#pragma once

#include <flatbuffers/flatbuffers.h>
#include <tinyxml2.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/Color.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Vec2.h"

namespace mosaic {

class Node;

namespace studio {

// What the readers' FlatBuffers operations share: the sprite sheets the
// options of one builder name, and how resource types are read.
class FlatBuffersSerialize {
public:
    static FlatBuffersSerialize* getInstance();

    // "Normal" and "Default" are local files; "MarkedSubImage" is one only
    // when marked sub-images are taken as local; anything else a sprite frame.
    int resourceTypeFromText(const std::string& text) const;
    void setMarkedSubImageIsLocal(bool local) { _markedSubImageIsLocal = local; }

    // The sheets that resources of sprite-frame type name, as strings of the
    // builder the options are made in.
    std::vector<flatbuffers::Offset<flatbuffers::String>>& textures() { return _textures; }

private:
    FlatBuffersSerialize();

    std::vector<flatbuffers::Offset<flatbuffers::String>> _textures;
    bool _markedSubImageIsLocal = false;
};

// The pieces the options tables are made of.
namespace flat {

struct Pair {
    float x;
    float y;
};
struct Colour {
    uint8_t a;
    uint8_t r;
    uint8_t g;
    uint8_t b;
};
struct Rectangle {
    float x;
    float y;
    float width;
    float height;
};
struct Blend {
    int32_t src;
    int32_t dst;
};
static_assert(sizeof(Pair) == 8 && sizeof(Colour) == 4 && sizeof(Rectangle) == 16 &&
                  sizeof(Blend) == 8,
              "the option structs have no padding");

// The vtable slot of table field n.
constexpr flatbuffers::voffset_t slot(int n) {
    return static_cast<flatbuffers::voffset_t>(4 + 2 * n);
}

// Reading the editor's XML: absent attributes give the default; numbers as
// the C library reads them; a boolean is true only for "True".
const char* attribute(const tinyxml2::XMLElement* element, const char* name);
std::string text(const tinyxml2::XMLElement* element, const char* name, const char* def = "");
bool isTrue(const tinyxml2::XMLElement* element, const char* name, bool def = false);
int integer(const tinyxml2::XMLElement* element, const char* name, int def = 0);
float number(const tinyxml2::XMLElement* element, const char* name, float def = 0.0f);
const tinyxml2::XMLElement* child(const tinyxml2::XMLElement* element, const char* name);
Colour colour(const tinyxml2::XMLElement* element, Colour def);

// A resource table (path, sprite-sheet file, type) of a child element with
// "Path", "Type" and "Plist"; `readType` false stores type 0.
flatbuffers::Offset<flatbuffers::Table> resource(flatbuffers::FlatBufferBuilder* builder,
                                                 const tinyxml2::XMLElement* element,
                                                 bool readType = true);

// Reading an options table; a null table reads as all defaults.
template <class T>
T scalar(const flatbuffers::Table* table, int n, T def) {
    return table ? table->GetField<T>(slot(n), def) : def;
}
const flatbuffers::Table* table(const flatbuffers::Table* table, int n);
std::string string(const flatbuffers::Table* table, int n, const char* def = "");
template <class S>
const S* structure(const flatbuffers::Table* table, int n) {
    return table ? table->GetStruct<const S*>(slot(n)) : nullptr;
}
Color3B rgb(const Colour* c, const Color3B& def);
Color4B rgba(const Colour* c, const Color4B& def);

struct Resource {
    std::string path;
    std::string plist;
    int type = 0;
    // Whether the texture can be loaded: the file exists (type 0) or the
    // sprite-frame cache has the frame (type 1).
    bool available() const;
};
Resource resourceOf(const flatbuffers::Table* table, int n);

// The widget table (also the node table of the node readers) of an element.
flatbuffers::Offset<flatbuffers::Table> nodeOptions(flatbuffers::FlatBufferBuilder* builder,
                                                    const tinyxml2::XMLElement* element,
                                                    bool withCallBacks);
// A node table, a file ("FileData") and a blend function ("BlendFunc"): the
// options of sprites and particle systems.
flatbuffers::Offset<flatbuffers::Table> fileAndBlendOptions(flatbuffers::FlatBufferBuilder* builder,
                                                            const tinyxml2::XMLElement* element,
                                                            bool readType);
// The layout component of a node from its options.
void applyLayoutComponent(Node* node, const flatbuffers::Table* layout);
// The extension data (custom property and action tag) of a node.
void applyExtensionData(Node* node, const flatbuffers::Table* options);

}  // namespace flat
}  // namespace studio
}  // namespace mosaic
