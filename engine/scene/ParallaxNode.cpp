#include "engine/scene/ParallaxNode.h"

#include <cfloat>
#include <cmath>
#include <new>
#include <vector>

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

namespace {

// The parallax nodes whose visit is under way, innermost last, each with
// the position it found: a nested one adds up the positions only up to it,
// so a frame of a chain of n nested parallax nodes costs n, not n squared.
struct ParallaxVisit {
    const ParallaxNode* node;
    Vec2 absolute;
};
std::vector<ParallaxVisit>& parallaxVisits() {
    static std::vector<ParallaxVisit> visits;
    return visits;
}

}  // namespace

Vec2 ParallaxNode::absolutePosition() const {
    const auto& visits = parallaxVisits();
    if (!visits.empty()) {
        // During a visit the parallax nodes move their children, so the
        // sums remembered do not hold; the open ones' positions do.
        Vec2 position = _position;
        for (const Node* node = _parent; node != nullptr; node = node->getParent()) {
            if (node == visits.back().node) return position + visits.back().absolute;
            position = position + node->getPosition();
        }
        return position;
    }
    return _position + positionsAbove();
}

Vec2 ParallaxNode::positionsAbove() const {
    const uint64_t epoch = Node::placementEpoch();
    auto holds = [epoch](const ParallaxNode* p) {
        return p->_aboveEpoch == epoch && p->_aboveParent == p->_parent;
    };
    if (holds(this)) return _aboveSum;
    // The ancestors up to the nearest parallax node whose sum holds (or the
    // root); then, from the top down, the sums of the parallax nodes among
    // them are set on the way: a chain made a level at a time costs a step
    // a level.
    thread_local std::vector<const Node*> path;
    path.clear();
    Vec2 sum;
    for (const Node* node = _parent; node != nullptr; node = node->getParent()) {
        path.push_back(node);
        const auto* parallax = dynamic_cast<const ParallaxNode*>(node);
        if (parallax && holds(parallax)) {
            sum = parallax->_aboveSum;
            break;
        }
    }
    for (size_t i = path.size(); i-- > 0;) {
        if (const auto* parallax = dynamic_cast<const ParallaxNode*>(path[i]);
            parallax && !holds(parallax)) {
            parallax->_aboveSum = sum;
            parallax->_aboveEpoch = epoch;
            parallax->_aboveParent = parallax->_parent;
        }
        sum = sum + path[i]->getPosition();
    }
    _aboveSum = sum;
    _aboveEpoch = epoch;
    _aboveParent = _parent;
    return sum;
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
    struct Open {
        Open(const ParallaxNode* node, const Vec2& position) {
            parallaxVisits().push_back({node, position});
        }
        ~Open() { parallaxVisits().pop_back(); }
    } open(this, position);
    Node::visit(renderer, parentTransform, parentFlags);
}

}  // namespace mosaic
