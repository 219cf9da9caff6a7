#include "engine/scene/ParallaxNode.h"

#include <cfloat>
#include <cmath>
#include <new>

#include "engine/foundation/Log.h"

namespace mosaic {

namespace {

Vec2 parallaxChildPosition(const PointObject* point, const Vec2& position) {
    const Vec2& ratio = point->getRatio();
    const Vec2& offset = point->getOffset();
    return Vec2(offset.x + (position.x * ratio.x - position.x), offset.y + (position.y * ratio.y - position.y));
}

}  // namespace

// ---------------------------------------------------------------- PointObject

PointObject* PointObject::create(const Vec2& ratio, const Vec2& offset) {
    return initAutoreleased(new (std::nothrow) PointObject(),
                            [&](PointObject& point) { return point.initWithPoint(ratio, offset); });
}

bool PointObject::initWithPoint(const Vec2& ratio, const Vec2& offset) {
    _ratio = ratio;
    _offset = offset;
    _child = nullptr;
    return true;
}

// ---------------------------------------------------------------- ParallaxNode

ParallaxNode::ParallaxNode() : _lastPosition(-100.0f, -100.0f) { _parallaxArray = ccArrayNew(5); }

ParallaxNode::~ParallaxNode() {
    if (_parallaxArray) ccArrayFree(_parallaxArray);
}

ParallaxNode* ParallaxNode::create() {
    return initAutoreleased(new (std::nothrow) ParallaxNode(), [&](ParallaxNode& node) { return node._parallaxArray; });
}

void ParallaxNode::setParallaxArray(ccArray* parallaxArray) {
    if (parallaxArray == _parallaxArray) return;
    if (_parallaxArray) ccArrayFree(_parallaxArray);
    _parallaxArray = parallaxArray;
}

Vec2 ParallaxNode::absolutePosition() const {
    Vec2 position = _position;
    for (const Node* node = _parent; node != nullptr; node = node->getParent()) {
        position = position + node->getPosition();
    }
    return position;
}

void ParallaxNode::addChild(Node* child, int zOrder, int tag) {
    log("ParallaxNode::addChild: use addChild(child, z, ratio, offset)");
}

void ParallaxNode::addChild(Node* child, int zOrder, const std::string& name) {
    log("ParallaxNode::addChild: use addChild(child, z, ratio, offset)");
}

void ParallaxNode::addChild(Node* child, int z, const Vec2& ratio, const Vec2& offset) {
    if (child == nullptr) {
        log("ParallaxNode::addChild: the child is null");
        return;
    }
    // The point object must not outlive a refused child (it would move a
    // node this one does not own).
    if (child->getParent() != nullptr || child == this) {
        log("ParallaxNode::addChild: the child already has a parent; it can't be added again");
        return;
    }
    if (!_parallaxArray) _parallaxArray = ccArrayNew(5);
    if (!_parallaxArray) return;
    PointObject* point = PointObject::create(ratio, offset);
    if (!point) return;
    point->setChild(child);
    ccArrayAppendObjectWithResize(_parallaxArray, point);

    child->setPosition(parallaxChildPosition(point, absolutePosition()));
    Node::addChild(child, z, child->getName());
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    if (_parallaxArray) {
        for (ssize_t i = 0; i < _parallaxArray->num; ++i) {
            PointObject* point = static_cast<PointObject*>(_parallaxArray->arr[i]);
            if (point->getChild() == child) {
                ccArrayRemoveObjectAtIndex(_parallaxArray, i, true);
                break;
            }
        }
    }
    Node::removeChild(child, cleanup);
}

void ParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    if (_parallaxArray) ccArrayRemoveAllObjects(_parallaxArray);
    Node::removeAllChildrenWithCleanup(cleanup);
}

void ParallaxNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    const Vec2 position = absolutePosition();
    if (_parallaxArray && (std::fabs(position.x - _lastPosition.x) >= FLT_EPSILON ||
                           std::fabs(position.y - _lastPosition.y) >= FLT_EPSILON)) {
        for (ssize_t i = 0; i < _parallaxArray->num; ++i) {
            PointObject* point = static_cast<PointObject*>(_parallaxArray->arr[i]);
            if (Node* child = point->getChild()) child->setPosition(parallaxChildPosition(point, position));
        }
        _lastPosition = position;
    }
    Node::visit(renderer, parentTransform, parentFlags);
}

}  // namespace mosaic
