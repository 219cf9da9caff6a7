/*
 * Opens a URL when a touch ends within a node's bounds. The constructor ties a touch listener to
 * that node in the scene graph, and create() returns null if either the component or its listener
 * could not be made. The destructor takes the listener out of the dispatcher and gives up the
 * reference held on it.
 */
#include "engine/ui/ListenerComponent.h"

#include <new>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerTouchAllAtOnce.h"
#include "engine/foundation/Touch.h"
#include "engine/platform/Application.h"
#include "engine/scene/Node.h"

namespace mosaic {
namespace ui {

ListenerComponent* ListenerComponent::create(Node* parent, const std::string& url) {
    auto* component = new (std::nothrow) ListenerComponent(parent, url);
    if (!component) return nullptr;
    // Without its touch listener the component would answer no touch.
    if (!component->_touchListener) {
        delete component;
        return nullptr;
    }
    component->autorelease();
    return component;
}

// The node is kept as a plain pointer that the handler reads at each touch end, so it must stay
// alive as long as the listener is registered.
ListenerComponent::ListenerComponent(Node* parent, const std::string& url) : _parent(parent), _url(url) {
    _touchListener = EventListenerTouchAllAtOnce::create();
    if (!_touchListener) return;
    _touchListener->onTouchesEnded = [this](const std::vector<Touch*>& touches, Event*) {
        for (Touch* touch : touches) {
            // In the node's own space its area starts at (0, 0), so the node's position on screen
            // needs no further handling.
            const Vec2 point = _parent->convertTouchToNodeSpace(touch);
            const Size& size = _parent->getContentSize();
            const Rect area(0.0f, 0.0f, size.width, size.height);
            Application* app = Application::getInstance();
            if (app && area.containsPoint(point)) app->openURL(_url);
        }
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, _parent);
    // This reference keeps the listener valid for the destructor even if the dispatcher has
    // dropped its own.
    _touchListener->retain();
}

ListenerComponent::~ListenerComponent() {
    if (!_touchListener) return;
    // Teardown can come when there is no director any more, so the instance is looked up and
    // tested for null.
    if (Director* director = Director::peekInstance())
        if (director->getEventDispatcher()) director->getEventDispatcher()->removeEventListener(_touchListener);
    _touchListener->release();
}

}  // namespace ui
}  // namespace mosaic
