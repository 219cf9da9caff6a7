#include "engine/ui/RichElement.h"

#include <new>

#include "engine/scene/Node.h"

namespace mosaic {
namespace ui {

bool RichElement::init(int tag, const Color3B& color, uint8_t opacity) {
    _tag = tag;
    _color = color;
    _opacity = opacity;
    return true;
}

RichElementText* RichElementText::create(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                         const std::string& fontName, float fontSize, uint32_t flags,
                                         const std::string& url) {
    auto* element = new (std::nothrow) RichElementText();
    if (element && element->init(tag, color, opacity, text, fontName, fontSize, flags, url)) {
        element->autorelease();
        return element;
    }
    delete element;
    return nullptr;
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
    auto* element = new (std::nothrow) RichElementImage();
    if (element && element->init(tag, color, opacity, filePath)) {
        element->autorelease();
        return element;
    }
    delete element;
    return nullptr;
}

bool RichElementImage::init(int tag, const Color3B& color, uint8_t opacity, const std::string& filePath) {
    if (!RichElement::init(tag, color, opacity)) return false;
    _filePath = filePath;
    return true;
}

RichElementCustomNode::~RichElementCustomNode() {
    if (_customNode) _customNode->release();
}

RichElementCustomNode* RichElementCustomNode::create(int tag, const Color3B& color, uint8_t opacity,
                                                     Node* customNode) {
    auto* element = new (std::nothrow) RichElementCustomNode();
    if (element && element->init(tag, color, opacity, customNode)) {
        element->autorelease();
        return element;
    }
    delete element;
    return nullptr;
}

bool RichElementCustomNode::init(int tag, const Color3B& color, uint8_t opacity, Node* customNode) {
    if (!RichElement::init(tag, color, opacity)) return false;
    // Retain first: the new node may be the one already held.
    if (customNode) customNode->retain();
    if (_customNode) _customNode->release();
    _customNode = customNode;
    return true;
}

RichElementNewLine* RichElementNewLine::create(int tag, const Color3B& color, uint8_t opacity) {
    auto* element = new (std::nothrow) RichElementNewLine();
    if (element && element->init(tag, color, opacity)) {
        element->autorelease();
        return element;
    }
    delete element;
    return nullptr;
}

}  // namespace ui
}  // namespace mosaic
