/*
 * Builds the pieces of a rich text: styled text, an image, an embedded node or a line break. Each
 * create() makes an empty object and passes its arguments to the matching init(), which stores the
 * shared tag, colour and opacity through the base class before its own data. The elements only
 * hold this data and do no drawing here. The custom node element is the one that manages a
 * reference count by hand.
 */
#include "engine/ui/RichElement.h"

#include <new>

#include "engine/scene/Node.h"

namespace mosaic {
namespace ui {

// Cannot fail itself, but the derived versions check the result and store nothing of their own if
// it is false.
bool RichElement::init(int tag, const Color3B& color, uint8_t opacity) {
    _tag = tag;
    _color = color;
    _opacity = opacity;
    return true;
}

RichElementText* RichElementText::create(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                         const std::string& fontName, float fontSize, uint32_t flags,
                                         const std::string& url) {
    return initAutoreleased(new (std::nothrow) RichElementText(), [&](RichElementText& element) {
        return element.init(tag, color, opacity, text, fontName, fontSize, flags, url);
    });
}

bool RichElementText::init(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                           const std::string& fontName, float fontSize, uint32_t flags, const std::string& url) {
    if (!RichElement::init(tag, color, opacity)) return false;
    _text = text;
    _fontName = fontName;
    _fontSize = fontSize;
    _flags = flags;
    _url = url;
    return true;
}

RichElementImage* RichElementImage::create(int tag, const Color3B& color, uint8_t opacity,
                                           const std::string& filePath) {
    return initAutoreleased(new (std::nothrow) RichElementImage(),
                            [&](RichElementImage& element) { return element.init(tag, color, opacity, filePath); });
}

bool RichElementImage::init(int tag, const Color3B& color, uint8_t opacity, const std::string& filePath) {
    if (!RichElement::init(tag, color, opacity)) return false;
    _filePath = filePath;
    return true;
}

RichElementCustomNode::~RichElementCustomNode() {
    // Gives back the reference taken in init(); the pointer is null if no node was ever set.
    if (_customNode) _customNode->release();
}

RichElementCustomNode* RichElementCustomNode::create(int tag, const Color3B& color, uint8_t opacity,
                                                     Node* customNode) {
    return initAutoreleased(new (std::nothrow) RichElementCustomNode(), [&](RichElementCustomNode& element) {
        return element.init(tag, color, opacity, customNode);
    });
}

bool RichElementCustomNode::init(int tag, const Color3B& color, uint8_t opacity, Node* customNode) {
    if (!RichElement::init(tag, color, opacity)) return false;
    // Retain first: the new node may be the one already held.
    if (customNode) customNode->retain();
    // Calling init() again swaps the nodes without leaking a reference. For the node already held,
    // a count of 2 goes to 3 and back to 2.
    if (_customNode) _customNode->release();
    _customNode = customNode;
    return true;
}

RichElementNewLine* RichElementNewLine::create(int tag, const Color3B& color, uint8_t opacity) {
    // A line break has no data of its own, so the base init() is enough.
    return initAutoreleased(new (std::nothrow) RichElementNewLine(),
                            [&](RichElementNewLine& element) { return element.init(tag, color, opacity); });
}

}  // namespace ui
}  // namespace mosaic
