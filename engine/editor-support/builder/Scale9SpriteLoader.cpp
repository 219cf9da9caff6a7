/*
 * Creates nine-slice sprite nodes and applies their frame, colour, opacity, preferred size and
 * insets. Handlers match a property by node type and name, act on it and return, and hand the rest
 * to NodeLoader. Two known names, "blendFunc" and "contentSize", are taken without any effect on
 * the sprite.
 */
#include "engine/editor-support/builder/Scale9SpriteLoader.h"

#include <cstring>
#include <new>

#include "engine/ui/Scale9Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace mosaic {
namespace builder {

Scale9SpriteLoader* Scale9SpriteLoader::loader() {
    auto* made = new (std::nothrow) Scale9SpriteLoader();
    if (made) made->autorelease();
    return made;
}

Node* Scale9SpriteLoader::createNode(Node* parent, CCBReader* reader) {
    ui::Scale9Sprite* sprite = ui::Scale9Sprite::create();
    // Set at creation so that an anchor point in the record, applied later, can still replace it.
    // The test lets a failed create return null instead of being dereferenced.
    if (sprite) sprite->setAnchorPoint(Vec2(0.0f, 0.0f));
    return sprite;
}

void Scale9SpriteLoader::handleSpriteFrame(Node* node, Node* parent, const char* propertyName, SpriteFrame* spriteFrame,
        CCBReader* reader) {
    auto* n = dynamic_cast<ui::Scale9Sprite*>(node);
    if (n && std::strcmp(propertyName, "spriteFrame") == 0) {
        // A null frame leaves the sprite as it is, yet the property still counts as handled and is
        // not passed to the base.
        if (spriteFrame) n->setSpriteFrame(spriteFrame, Rect::ZERO);
        return;
    }

    NodeLoader::handleSpriteFrame(node, parent, propertyName, spriteFrame, reader);
}

void Scale9SpriteLoader::handleColor3(Node* node, Node* parent, const char* propertyName, const Color3B& color,
        CCBReader* reader) {
    auto* n = dynamic_cast<ui::Scale9Sprite*>(node);
    if (n && std::strcmp(propertyName, "color") == 0) {
        n->setColor(color);
        return;
    }

    NodeLoader::handleColor3(node, parent, propertyName, color, reader);
}

void Scale9SpriteLoader::handleByte(Node* node, Node* parent, const char* propertyName, unsigned char value,
        CCBReader* reader) {
    auto* n = dynamic_cast<ui::Scale9Sprite*>(node);
    if (n && std::strcmp(propertyName, "opacity") == 0) {
        n->setOpacity(value);
        return;
    }

    NodeLoader::handleByte(node, parent, propertyName, value, reader);
}

void Scale9SpriteLoader::handleBlendFunc(Node* node, Node* parent, const char* propertyName, const BlendFunc& blendFunc,
        CCBReader* reader) {
    auto* n = dynamic_cast<ui::Scale9Sprite*>(node);
    if (n && std::strcmp(propertyName, "blendFunc") == 0) {
        (void)n;
        // Returning without a setter call keeps the name away from the base handler, so the
        // sprite's blending stays unchanged.
        return;
    }

    NodeLoader::handleBlendFunc(node, parent, propertyName, blendFunc, reader);
}

void Scale9SpriteLoader::handleSize(Node* node, Node* parent, const char* propertyName, const Size& size,
        CCBReader* reader) {
    auto* n = dynamic_cast<ui::Scale9Sprite*>(node);
    if (n && std::strcmp(propertyName, "contentSize") == 0) {
        (void)n;
        // The size of this node is taken from "preferedSize" instead. Without this return, the
        // base handler would receive "contentSize".
        return;
    }
    // The spelling is the key that is compared with the document's property name, so correcting it
    // here alone would stop the match.
    if (n && std::strcmp(propertyName, "preferedSize") == 0) {
        n->setPreferredSize(size);
        return;
    }

    NodeLoader::handleSize(node, parent, propertyName, size, reader);
}

// Each inset is a property of its own and is passed on unchanged, with no check against the frame
// or the preferred size. Insets a record leaves out keep the sprite's current values.
void Scale9SpriteLoader::handleFloat(Node* node, Node* parent, const char* propertyName, float value,
        CCBReader* reader) {
    auto* n = dynamic_cast<ui::Scale9Sprite*>(node);
    if (n && std::strcmp(propertyName, "insetLeft") == 0) {
        n->setInsetLeft(value);
        return;
    }
    if (n && std::strcmp(propertyName, "insetTop") == 0) {
        n->setInsetTop(value);
        return;
    }
    if (n && std::strcmp(propertyName, "insetRight") == 0) {
        n->setInsetRight(value);
        return;
    }
    if (n && std::strcmp(propertyName, "insetBottom") == 0) {
        n->setInsetBottom(value);
        return;
    }

    NodeLoader::handleFloat(node, parent, propertyName, value, reader);
}


}  // namespace builder
}  // namespace mosaic
