#include "engine/editor-support/builder/ControlButtonLoader.h"

#include <cstring>
#include <new>

#include "extensions/GUI/ControlButton.h"
#include "engine/scene/SpriteFrame.h"

namespace mosaic {
namespace builder {

ControlButtonLoader* ControlButtonLoader::loader() {
    auto* made = new (std::nothrow) ControlButtonLoader();
    if (made) made->autorelease();
    return made;
}

Node* ControlButtonLoader::createNode(Node* parent, CCBReader* reader) {
    return extension::ControlButton::create();
}

void ControlButtonLoader::handleBoolean(Node* node, Node* parent, const char* propertyName, bool check,
        CCBReader* reader) {
    auto* n = dynamic_cast<extension::ControlButton*>(node);
    if (n && std::strcmp(propertyName, "zoomOnTouchDown") == 0) {
        n->setZoomOnTouchDown(check);
        return;
    }

    ControlLoader::handleBoolean(node, parent, propertyName, check, reader);
}

void ControlButtonLoader::handleString(Node* node, Node* parent, const char* propertyName, const char* text,
        CCBReader* reader) {
    auto* n = dynamic_cast<extension::ControlButton*>(node);
    if (n && std::strcmp(propertyName, "title|1") == 0) {
        n->setTitleForState(text, extension::Control::State::NORMAL);
        return;
    }
    if (n && std::strcmp(propertyName, "title|2") == 0) {
        n->setTitleForState(text, extension::Control::State::HIGHLIGHTED);
        return;
    }
    if (n && std::strcmp(propertyName, "title|3") == 0) {
        n->setTitleForState(text, extension::Control::State::DISABLED);
        return;
    }

    ControlLoader::handleString(node, parent, propertyName, text, reader);
}

void ControlButtonLoader::handleFontTTF(Node* node, Node* parent, const char* propertyName, const char* fontTTF,
        CCBReader* reader) {
    auto* n = dynamic_cast<extension::ControlButton*>(node);
    if (n && std::strcmp(propertyName, "titleTTF|1") == 0) {
        n->setTitleTTFForState(fontTTF, extension::Control::State::NORMAL);
        return;
    }
    if (n && std::strcmp(propertyName, "titleTTF|2") == 0) {
        n->setTitleTTFForState(fontTTF, extension::Control::State::HIGHLIGHTED);
        return;
    }
    if (n && std::strcmp(propertyName, "titleTTF|3") == 0) {
        n->setTitleTTFForState(fontTTF, extension::Control::State::DISABLED);
        return;
    }

    ControlLoader::handleFontTTF(node, parent, propertyName, fontTTF, reader);
}

void ControlButtonLoader::handleScaledFloat(Node* node, Node* parent, const char* propertyName, float value,
        CCBReader* reader) {
    auto* n = dynamic_cast<extension::ControlButton*>(node);
    if (n && std::strcmp(propertyName, "titleTTFSize|1") == 0) {
        n->setTitleTTFSizeForState(value, extension::Control::State::NORMAL);
        return;
    }
    if (n && std::strcmp(propertyName, "titleTTFSize|2") == 0) {
        n->setTitleTTFSizeForState(value, extension::Control::State::HIGHLIGHTED);
        return;
    }
    if (n && std::strcmp(propertyName, "titleTTFSize|3") == 0) {
        n->setTitleTTFSizeForState(value, extension::Control::State::DISABLED);
        return;
    }

    ControlLoader::handleScaledFloat(node, parent, propertyName, value, reader);
}

void ControlButtonLoader::handlePoint(Node* node, Node* parent, const char* propertyName, const Vec2& point,
        CCBReader* reader) {
    auto* n = dynamic_cast<extension::ControlButton*>(node);
    if (n && std::strcmp(propertyName, "labelAnchorPoint") == 0) {
        n->setLabelAnchorPoint(point);
        return;
    }

    ControlLoader::handlePoint(node, parent, propertyName, point, reader);
}

void ControlButtonLoader::handleSize(Node* node, Node* parent, const char* propertyName, const Size& size,
        CCBReader* reader) {
    auto* n = dynamic_cast<extension::ControlButton*>(node);
    if (n && std::strcmp(propertyName, "preferedSize") == 0) {
        n->setPreferredSize(size);
        return;
    }

    ControlLoader::handleSize(node, parent, propertyName, size, reader);
}

void ControlButtonLoader::handleSpriteFrame(Node* node, Node* parent, const char* propertyName, SpriteFrame* spriteFrame,
        CCBReader* reader) {
    auto* n = dynamic_cast<extension::ControlButton*>(node);
    if (n && std::strcmp(propertyName, "backgroundSpriteFrame|1") == 0) {
        n->setBackgroundSpriteFrameForState(spriteFrame, extension::Control::State::NORMAL);
        return;
    }
    if (n && std::strcmp(propertyName, "backgroundSpriteFrame|2") == 0) {
        n->setBackgroundSpriteFrameForState(spriteFrame, extension::Control::State::HIGHLIGHTED);
        return;
    }
    if (n && std::strcmp(propertyName, "backgroundSpriteFrame|3") == 0) {
        n->setBackgroundSpriteFrameForState(spriteFrame, extension::Control::State::DISABLED);
        return;
    }

    ControlLoader::handleSpriteFrame(node, parent, propertyName, spriteFrame, reader);
}

void ControlButtonLoader::handleColor3(Node* node, Node* parent, const char* propertyName, const Color3B& color,
        CCBReader* reader) {
    auto* n = dynamic_cast<extension::ControlButton*>(node);
    if (n && std::strcmp(propertyName, "titleColor|1") == 0) {
        n->setTitleColorForState(color, extension::Control::State::NORMAL);
        return;
    }
    if (n && std::strcmp(propertyName, "titleColor|2") == 0) {
        n->setTitleColorForState(color, extension::Control::State::HIGHLIGHTED);
        return;
    }
    if (n && std::strcmp(propertyName, "titleColor|3") == 0) {
        n->setTitleColorForState(color, extension::Control::State::DISABLED);
        return;
    }

    ControlLoader::handleColor3(node, parent, propertyName, color, reader);
}


}  // namespace builder
}  // namespace mosaic
