#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace mosaic {

class EventListenerTouchAllAtOnce;
class Node;

namespace ui {

// Makes a node a hyperlink: a touch ending inside it opens the URL.
class ListenerComponent : public Component {
public:
    static ListenerComponent* create(Node* parent, const std::string& url);
    ~ListenerComponent() override;

    const std::string& getURL() const { return _url; }

protected:
    ListenerComponent(Node* parent, const std::string& url);

    Node* _parent = nullptr;
    std::string _url;
    EventListenerTouchAllAtOnce* _touchListener = nullptr;
};

}  // namespace ui
}  // namespace mosaic
