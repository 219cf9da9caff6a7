/*
 * Holds the content of a rich text as plain records that draw nothing themselves. The constructor
 * of each derived type stamps _type, and RichText switches on that tag before it casts an element
 * down and reads its fields. Labels and sprites are made anew from these fields at every layout,
 * while a custom element hands over its own node.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/Color.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Ref.h"

namespace mosaic {

class Node;

namespace ui {

// One piece of a rich text: a styled text run, an image, any node, or a
// forced line break.
class RichElement : public Ref {
public:
    // The layout trusts this value for its static_cast, so it must match the real class of the
    // object.
    enum class Type : int { TEXT = 0, IMAGE = 1, CUSTOM = 2, NEWLINE = 3 };

    RichElement() = default;
    ~RichElement() override = default;

    bool init(int tag, const Color3B& color, uint8_t opacity);

    Type _type = Type::TEXT;
    int _tag = 0;
    Color3B _color;
    uint8_t _opacity = 0;
};

class RichElementText : public RichElement {
public:
    // Bits to be joined with |: 3 is bold italics. URL_FLAG alone makes no link, because
    // RichText::isOpenableLinkURL must also accept _url.
    enum : uint32_t {
        ITALICS_FLAG = 1 << 0,
        BOLD_FLAG = 1 << 1,
        UNDERLINE_FLAG = 1 << 2,
        STRIKETHROUGH_FLAG = 1 << 3,
        URL_FLAG = 1 << 4,
    };

    RichElementText() { _type = Type::TEXT; }

    static RichElementText* create(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                   const std::string& fontName, float fontSize, uint32_t flags = 0,
                                   const std::string& url = "");
    bool init(int tag, const Color3B& color, uint8_t opacity, const std::string& text, const std::string& fontName,
              float fontSize, uint32_t flags, const std::string& url);

    std::string _text;
    std::string _fontName;
    float _fontSize = 0.0f;
    uint32_t _flags = 0;
    std::string _url;
};

class RichElementImage : public RichElement {
public:
    RichElementImage() { _type = Type::IMAGE; }

    static RichElementImage* create(int tag, const Color3B& color, uint8_t opacity, const std::string& filePath);
    bool init(int tag, const Color3B& color, uint8_t opacity, const std::string& filePath);

    // -1 keeps the image's own size on that axis.
    void setWidth(int width) { _width = width; }
    void setHeight(int height) { _height = height; }

    std::string _filePath;
    Rect _textureRect;
    int _textureType = 0;
    // Only -1 means unset; 0 is taken as a real size and scales that axis to nothing.
    int _width = -1;
    int _height = -1;
};

class RichElementCustomNode : public RichElement {
public:
    RichElementCustomNode() { _type = Type::CUSTOM; }
    ~RichElementCustomNode() override;

    static RichElementCustomNode* create(int tag, const Color3B& color, uint8_t opacity, Node* customNode);
    bool init(int tag, const Color3B& color, uint8_t opacity, Node* customNode);

    // Placed as it is, not copied, so one node can't serve two elements. Null is skipped by the
    // layout.
    Node* _customNode = nullptr;
};

class RichElementNewLine : public RichElement {
public:
    RichElementNewLine() { _type = Type::NEWLINE; }

    static RichElementNewLine* create(int tag, const Color3B& color, uint8_t opacity);
};

}  // namespace ui
}  // namespace mosaic
