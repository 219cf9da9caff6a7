/*
 * Keeps a second, separately sorted list of children beside the ordinary one and carries drawing,
 * life-cycle events, opacity, colour and camera masks through to it. Adding or reordering a
 * protected child only marks the list dirty; visit() sorts both lists and then walks them around
 * the node's own draw. The life-cycle overrides offer the event to a script first, then run the
 * base step, then pass it to a copy of the protected list. The parent pointer ties this together:
 * adding needs it empty, and drawing skips a child whose parent has changed.
 */
#include "engine/scene/ProtectedNode.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/ScriptEngineProtocol.h"

namespace mosaic {

namespace {

// Visits `children` from `start` while their local z-order is below zero;
// answers the index of the first one not visited.
// A held child that an earlier draw took out of `parent` is not drawn, as
// the plain node's walk leaves it out.
void protectedNodeVisitHeld(Node* parent, Node* child, Renderer* renderer, const Mat4& transform,
                            uint32_t flags) {
    if (child->getParent() == parent) child->visit(renderer, transform, flags);
}

// Needs a list already sorted by local z-order, since the walk ends at the first child at zero or
// above, or at a null entry. For z-orders -2, -1, 0, 3 it passes two children and returns 2, the
// index where the caller resumes after its own draw. A child skipped for having lost its parent
// still counts as passed.
std::size_t protectedNodeVisitNegative(Node* parent, const std::vector<Node*>& children,
                                       std::size_t start, Renderer* renderer, const Mat4& transform,
                                       uint32_t flags) {
    std::size_t i = start;
    for (; i < children.size(); ++i) {
        Node* child = children[i];
        if (child == nullptr || child->getLocalZOrder() >= 0) break;
        protectedNodeVisitHeld(parent, child, renderer, transform, flags);
    }
    return i;
}

}  // namespace

ProtectedNode* ProtectedNode::create() {
    return initAutoreleased(new (std::nothrow) ProtectedNode(), [&](ProtectedNode& node) { return node.init(); });
}

// The protected children become roots, as a node's own children do.
ProtectedNode::~ProtectedNode() {
    releaseAsRoots(_protectedChildren);
}

// ---------------------------------------------------------------- the list

void ProtectedNode::addProtectedChild(Node* child) {
    // Null has to be caught in this overload too, because the forwarding call below reads the
    // child's z-order and tag. No later add resets the flag, so one null part marks the node even
    // when the other parts are added well.
    if (child == nullptr) {
        _protectedChildMissing = true;
        log("ProtectedNode::addProtectedChild: the child is null");
        return;
    }
    addProtectedChild(child, child->getLocalZOrder(), child->getTag());
}

void ProtectedNode::addProtectedChild(Node* child, int localZOrder) {
    if (child == nullptr) {
        _protectedChildMissing = true;
        log("ProtectedNode::addProtectedChild: the child is null");
        return;
    }
    addProtectedChild(child, localZOrder, child->getTag());
}

// The shorter overloads end here. Each refusal comes before the list or the child's z-order, tag
// and parent are set, and only the null case marks a part as missing.
void ProtectedNode::addProtectedChild(Node* child, int localZOrder, int tag) {
    if (child == nullptr) {
        _protectedChildMissing = true;
        log("ProtectedNode::addProtectedChild: the child is null");
        return;
    }
    // A node in two child lists would be released by one while the other
    // still points at it.
    if (child->getParent() != nullptr) {
        log("ProtectedNode::addProtectedChild: the child already has a parent; it can't be added again");
        return;
    }
    // A root has no parent, so the test above doesn't stop a node from being handed to itself.
    if (child == this) {
        log("ProtectedNode::addProtectedChild: a node can't be its own child");
        return;
    }
    if (!fitsNesting(child, "ProtectedNode::addProtectedChild")) return;
    if (_protectedChildren.empty()) _protectedChildren.reserve(4);
    _reorderProtectedChildDirty = true;
    _protectedChildren.pushBack(child);
    _holdsProtectedChildren = true;
    child->setLocalZOrder(localZOrder);
    child->setTag(tag);
    child->setParent(this);
    child->setOrderOfArrival(s_globalOrderOfArrival++);

    // A child added to a running node has missed the enter events, so they are replayed here. The
    // second one is sent only if this node's own transition has finished; otherwise it arrives
    // later through onEnterTransitionDidFinish().
    if (_running) {
        child->onEnter();
        if (_isTransitionFinished) child->onEnterTransitionDidFinish();
    }
    cascadeIntoNewChild(child);
}

// Must cover the same two lists as nestedChildCount(), so a change to one method needs the same
// change in the other.
void ProtectedNode::appendNestedChildren(std::vector<const Node*>& out) const {
    Node::appendNestedChildren(out);
    out.insert(out.end(), _protectedChildren.begin(), _protectedChildren.end());
}

size_t ProtectedNode::nestedChildCount() const {
    return Node::nestedChildCount() + _protectedChildren.size();
}

// With duplicate tags the first in list order wins, and sorting can change which one that is.
// Answers null when no child has the tag.
Node* ProtectedNode::getProtectedChildByTag(int tag) {
    for (Node* child : _protectedChildren) {
        if (child && child->getTag() == tag) return child;
    }
    return nullptr;
}

// A child that isn't in the protected list is ignored, so removing one twice does nothing the
// second time.
void ProtectedNode::removeProtectedChild(Node* child, bool cleanup) {
    const long index = childIndexIn(_protectedChildren, child);
    if (index < 0) return;
    detachFrom(_protectedChildren, child, static_cast<std::size_t>(index), cleanup);
}

// Removes one child per call, even when several share the tag.
void ProtectedNode::removeProtectedChildByTag(int tag, bool cleanup) {
    if (Node* child = getProtectedChildByTag(tag)) removeProtectedChild(child, cleanup);
}

void ProtectedNode::removeAllProtectedChildren() { removeAllProtectedChildrenWithCleanup(true); }

// Exit events go out only if the node is running, then the optional cleanup, and the parent is
// dropped last, so the hooks still see it. With `cleanup` false the children can be added again
// afterwards, since their parent is null.
void ProtectedNode::removeAllProtectedChildrenWithCleanup(bool cleanup) {
    // Walk a copy: exit hooks may change the list.
    std::vector<Node*> children(_protectedChildren.begin(), _protectedChildren.end());
    for (Node* child : children) {
        if (_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->setParent(nullptr);
    }
    _protectedChildren.clear();
}

// Moves nothing by itself: the new order shows after the next sort, which visit() does. The fresh
// arrival stamp makes the child count as the latest to arrive.
void ProtectedNode::reorderProtectedChild(Node* child, int localZOrder) {
    if (child == nullptr) return;
    _reorderProtectedChildDirty = true;
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    child->setLocalZOrder(localZOrder);
}

// Costs nothing while the list is unchanged, so visit() can call it each time.
void ProtectedNode::sortAllProtectedChildren() {
    if (!_reorderProtectedChildDirty) return;
    std::stable_sort(_protectedChildren.begin(), _protectedChildren.end(), nodeOrderLess);
    _reorderProtectedChildDirty = false;
}

// ---------------------------------------------------------------- drawing

void ProtectedNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // Leaving before the matrix is pushed keeps the push and the pop at the end in balance.
    if (!_visible) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);

    _director->pushAndLoadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    // Sorting must come before the held copies are taken, because the walks below rely on the
    // negative z-orders standing first.
    sortAllChildren();
    sortAllProtectedChildren();

    // Hold both lists for the walk: a draw may detach a child.
    const ScopedRetainAll<Node> heldChildren(_children);
    const ScopedRetainAll<Node> heldProtected(_protectedChildren);
    const std::vector<Node*>& children = heldChildren.objects();
    const std::vector<Node*>& protectedChildren = heldProtected.objects();

    // With ordinary z-orders -1, 2 and protected -1, 0, both `i` and `j` become 1. The order drawn
    // is ordinary -1, protected -1, the node, protected 0, ordinary 2.
    const std::size_t i =
        protectedNodeVisitNegative(this, children, 0, renderer, _modelViewTransform, flags);
    const std::size_t j = protectedNodeVisitNegative(this, protectedChildren, 0, renderer,
                                                     _modelViewTransform, flags);

    // The camera test holds back only the node's own drawing; the children are visited either way.
    if (isVisibleToVisitingCamera()) draw(renderer, _modelViewTransform, flags);

    for (std::size_t k = j; k < protectedChildren.size(); ++k)
        protectedNodeVisitHeld(this, protectedChildren[k], renderer, _modelViewTransform, flags);
    for (std::size_t k = i; k < children.size(); ++k)
        protectedNodeVisitHeld(this, children[k], renderer, _modelViewTransform, flags);

    _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

// ---------------------------------------------------------------- life cycle

void ProtectedNode::onEnter() {
    // When the script call answers true the event counts as handled: neither the base step nor the
    // protected children get it from here. The other life-cycle overrides follow the same rule.
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnEnter))
        return;
    Node::onEnter();
    // The loop runs over a copy, because a child's hook may add or remove protected children and
    // so upset iterators into the live list.
    std::vector<Node*> children(_protectedChildren.begin(), _protectedChildren.end());
    for (Node* child : children) child->onEnter();
}

void ProtectedNode::onEnterTransitionDidFinish() {
    if (_scriptType == kScriptTypeJavascript &&
        ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnEnterTransitionDidFinish))
        return;
    Node::onEnterTransitionDidFinish();
    std::vector<Node*> children(_protectedChildren.begin(), _protectedChildren.end());
    for (Node* child : children) child->onEnterTransitionDidFinish();
}

void ProtectedNode::onExit() {
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnExit))
        return;
    Node::onExit();
    std::vector<Node*> children(_protectedChildren.begin(), _protectedChildren.end());
    for (Node* child : children) child->onExit();
}

void ProtectedNode::onExitTransitionDidStart() {
    if (_scriptType == kScriptTypeJavascript &&
        ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnExitTransitionDidStart))
        return;
    Node::onExitTransitionDidStart();
    std::vector<Node*> children(_protectedChildren.begin(), _protectedChildren.end());
    for (Node* child : children) child->onExitTransitionDidStart();
}

void ProtectedNode::cleanup() {
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnCleanup))
        return;
    Node::cleanup();
    std::vector<Node*> children(_protectedChildren.begin(), _protectedChildren.end());
    for (Node* child : children) child->cleanup();
}

// ---------------------------------------------------------------- colour and cameras

void ProtectedNode::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Both factors run from 0 to 255 and the fraction is cut off: 128 under a parent of 128 gives
    // 16384 / 255 = 64.25, stored as 64.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255.0);
    updateColor();
    if (_cascadeOpacityEnabled) {
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
    }
    // Protected children take the node's opacity even when cascading is off, unlike the ordinary
    // ones above. updateDisplayedColor() treats colour the same way.
    for (Node* child : _protectedChildren) child->updateDisplayedOpacity(_displayedOpacity);
}

void ProtectedNode::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor.r = static_cast<uint8_t>(_realColor.r * parentColor.r / 255.0);
    _displayedColor.g = static_cast<uint8_t>(_realColor.g * parentColor.g / 255.0);
    _displayedColor.b = static_cast<uint8_t>(_realColor.b * parentColor.b / 255.0);
    updateColor();
    if (_cascadeColorEnabled) {
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
    }
    for (Node* child : _protectedChildren) child->updateDisplayedColor(_displayedColor);
}

void ProtectedNode::disableCascadeOpacity() {
    _displayedOpacity = _realOpacity;
    // 255 is the neutral factor: x * 255 / 255 leaves each child at its own opacity. White does
    // the same for colour in disableCascadeColor().
    for (Node* child : _children) child->updateDisplayedOpacity(255);
    for (Node* child : _protectedChildren) child->updateDisplayedOpacity(255);
}

void ProtectedNode::disableCascadeColor() {
    const Color3B white(255, 255, 255);
    for (Node* child : _children) child->updateDisplayedColor(white);
    for (Node* child : _protectedChildren) child->updateDisplayedColor(white);
}

void ProtectedNode::setCameraMask(unsigned short mask, bool applyChildren) {
    Node::setCameraMask(mask, applyChildren);
    if (applyChildren) {
        // Passing true on carries the mask to the whole subtree below each protected child.
        for (Node* child : _protectedChildren) child->setCameraMask(mask, true);
    }
}

}  // namespace mosaic
