/*
 * Implements the scene tree's node: its placement, its children, its life cycle and its drawing.
 * Setters only mark state dirty; matrices are rebuilt when asked for, and a visit passes dirty
 * flags down so that unchanged nodes keep their cached model-view matrix. Every new link is first
 * checked against depth bounds and cycles, using records in the nodes that file-wide stamps make
 * stale all at once. Entering, leaving and cleanup walk down the tree, and they resume, pause or
 * clear the node's work in the scheduler, action manager and event dispatcher, which the node
 * retains.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <new>
#include <regex>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/FindFromBothEnds.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/MathUtil.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentContainer.h"
#include "engine/scene/Scene.h"

namespace mosaic {

namespace {

const float kNodeDegreesToRadians = 0.017453292f;
const float kNodeRadiansToDegrees = 57.29578f;

// The composition of getNodeToParentTransform (translation × rotation, the
// anchor moved back, the scales on the columns) for a rotation about z
// alone and no skew, written out: the same floats as the 4 × 4 products,
// whose other terms only add zeros, at a handful of multiplications.
void nodeComposePlanarTransform(const Quaternion& rotation, float tx, float ty, float tz, const Vec2& anchor,
                                float scaleX, float scaleY, float scaleZ, float* m) {
    // Mat4::createRotation with x = y = 0.
    const float z2 = rotation.z + rotation.z;
    // For a turn about z alone, z and w are the sine and cosine of half the angle, so these are
    // the double-angle formulas. At 90 degrees z = w = 0.7071, z2 = 1.4142, the cosine comes to 0
    // and the sine to 1.
    const float cosine = 1.0f - rotation.z * z2;
    const float sine = rotation.w * z2;
    m[0] = cosine * scaleX;
    m[1] = sine * scaleX;
    m[2] = 0.0f;
    m[3] = 0.0f;
    m[4] = -sine * scaleY;
    m[5] = cosine * scaleY;
    m[6] = 0.0f;
    m[7] = 0.0f;
    m[8] = 0.0f;
    m[9] = 0.0f;
    m[10] = scaleZ;
    m[11] = 0.0f;
    // The matrix is stored by columns, so 12 to 14 hold the translation. The anchor is rotated
    // before it is taken away, which makes the node turn about its anchor: unrotated, tx = 110 and
    // anchor.x = 10 give 100.
    m[12] = cosine * -anchor.x + -sine * -anchor.y + tx;
    m[13] = sine * -anchor.x + cosine * -anchor.y + ty;
    m[14] = tz;
    m[15] = 1.0f;
}

// Vec2 and Size setters compare per component within FLT_EPSILON.
bool nodeNearlyEqual(float a, float b) { return std::fabs(a - b) < 1.1920929e-7f; }

// Searches the children of node with a path (head "/" rest); true when the
// callback asked to stop.
bool nodeSearchChildren(const Node* node, const std::string& path, const std::function<bool(Node*)>& callback) {
    // Only the first slash splits the path: "a/b/c" gives head "a" and rest "b/c", and the
    // recursion takes the rest apart one level at a time.
    const std::size_t slash = path.find('/');
    const std::string head = slash == std::string::npos ? path : path.substr(0, slash);
    const bool hasRest = slash != std::string::npos;
    const std::string rest = hasRest ? path.substr(slash + 1) : std::string();

    std::regex pattern;
    try {
        pattern = std::regex(head, std::regex::ECMAScript);
    } catch (const std::regex_error&) {
        // A segment that is not a valid expression matches no child.
        return false;
    }
    // Copy: a callback may change the tree under us.
    std::vector<Node*> children(node->getChildren().begin(), node->getChildren().end());
    for (Node* child : children) {
        // The whole name has to match the expression: "item" does not match a child named "item1",
        // while "item[0-9]+" does.
        if (!std::regex_match(child->getName(), pattern)) continue;
        // The callback sees only nodes that match the last segment; a match on an earlier segment
        // just leads the search one level down.
        if (!hasRest) {
            if (callback(child)) return true;
        } else if (nodeSearchChildren(child, rest, callback)) {
            return true;
        }
    }
    return false;
}

// Tries the full path from this node and then from each node below it, parents before children. A
// true from the callback ends the search at every level of the recursion.
bool nodeSearchRecursive(const Node* node, const std::string& path, const std::function<bool(Node*)>& callback) {
    if (nodeSearchChildren(node, path, callback)) return true;
    std::vector<Node*> children(node->getChildren().begin(), node->getChildren().end());
    for (Node* child : children) {
        if (nodeSearchRecursive(child, path, callback)) return true;
    }
    return false;
}

}  // namespace

namespace {

// The stamps of the levels fitsNesting recorded: a node's record is current
// while its stamp is this. A node with children that moves changes the
// depth of every node below it, and any move can change the levels below
// the nodes above it.
uint64_t s_depthStamp = 1;
// Raising a stamp makes every node's record stale at once, with no walk over the tree. Depths and
// levels have separate stamps because a move can change one kind of record and leave the other
// valid.
uint64_t s_levelsStamp = 1;
size_t s_depthRefusals = 0;
// Keeps a loop that adds child after child past the bound from logging each refusal; nestingFits
// resets it when a child fits again.
bool s_depthRefusalSaid = false;
const char* s_linkRefusedText = Node::kNestingRefusedText;
// The words of a refusal made in the innermost LinkRefusals scope.
const char* s_scopeLinkRefusal = nullptr;
// Changes whenever the positions above some node may have changed: a node
// with children moved, or was linked elsewhere, or went.
uint64_t s_placementEpoch = 1;

// A node on a walk of the tree's lists: its level and the script levels on
// the way to it.
struct NodeWalkStep {
    // The level is counted from wherever the walk starts: from the measured node itself in
    // levelsBelow, from the root in restampBelow.
    const Node* node;
    size_t level;
    size_t scriptLevels;
};

// Records a refusal in two places: the process-wide text stays until the next refusal replaces it,
// while the scope's text is set aside and restored by LinkRefusals. Cycles are counted here as
// well as lines that are too deep.
void refuseLink(const char* text) {
    ++s_depthRefusals;
    s_linkRefusedText = text;
    s_scopeLinkRefusal = text;
}

}  // namespace

int Node::s_globalOrderOfArrival = 1;

// Looked for from both ends at once: a game takes its children out in the
// order made or the reverse (the last made first), and a search from the
// front alone made the reverse cost n steps a child.
long Node::childIndexIn(const Vector<Node*>& children, const Node* child) {
    // The result is signed because callers take a negative index to mean that the child is not in
    // the list.
    return findFromBothEnds(0, children.size(),
                            [&](std::size_t i) { return children.at(i) == child; });
}

// Orders by local Z and then by arrival number. std::sort does not keep equal elements in order,
// so the arrival number is what keeps siblings of equal Z in the order they were added or last
// reordered.
bool nodeOrderLess(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

int Node::getGlobalOrderOfArrival() { return s_globalOrderOfArrival; }

Node::Node() {
    _displayedColor = Color3B(255, 255, 255);
    _realColor = Color3B(255, 255, 255);
    // The node retains the three services it takes from the director, so each outlives the node's
    // own use of it; the destructor and the setters below give those references back.
    _director = Director::getInstance();
    _scheduler = _director->getScheduler();
    if (_scheduler) _scheduler->retain();
    _actionManager = _director->getActionManager();
    if (_actionManager) _actionManager->retain();
    _eventDispatcher = _director->getEventDispatcher();
    if (_eventDispatcher) _eventDispatcher->retain();
    if (ScriptEngineManager* manager = ScriptEngineManager::peekInstance()) {
        if (ScriptEngineProtocol* engine = manager->getScriptEngine()) _scriptType = engine->getScriptType();
    }
}

Node* Node::create() {
    return initAutoreleased(new (std::nothrow) Node(), [&](Node& node) { return node.init(); });
}

// The order matters: the children are made roots before the list lets go of them, and components
// go while the services are still held. Each service is told to forget this node before its
// reference is released, since it would otherwise keep a target that no longer exists.
Node::~Node() {
    safeRelease(_userObject);
    safeRelease(_glProgramState);
    releaseAsRoots(_children);
    // releaseAsRoots raises the epoch only for the ordinary child list, so a node holding
    // protected children raises it here, even when that list is empty.
    if (_holdsProtectedChildren) ++s_placementEpoch;
    removeAllComponents();
    delete _componentContainer;
    _componentContainer = nullptr;
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
    if (_scheduler) _scheduler->unscheduleAllForTarget(this);
    safeRelease(_actionManager);
    safeRelease(_scheduler);
    if (_eventDispatcher) _eventDispatcher->removeEventListenersForTarget(this, false);
    safeRelease(_eventDispatcher);
}

void Node::setGLProgramState(GLProgramState* glProgramState) {
    if (_glProgramState == glProgramState) return;
    // The new state is retained before the old one is released, and it is bound to this node only
    // once it is stored. Null is accepted and leaves the node without a state.
    if (glProgramState) glProgramState->retain();
    if (_glProgramState) _glProgramState->release();
    _glProgramState = glProgramState;
    if (_glProgramState) _glProgramState->setNodeBinding(this);
}

void Node::setGLProgram(GLProgram* glprogram) {
    // Compares programs rather than states, so setting the program in use keeps the current state
    // object. A null program clears the state.
    if (_glProgramState && _glProgramState->getGLProgram() == glprogram) return;
    GLProgramState* state = glprogram ? GLProgramState::getOrCreateWithGLProgram(glprogram) : nullptr;
    setGLProgramState(state);
}

GLProgram* Node::getGLProgram() const { return _glProgramState ? _glProgramState->getGLProgram() : nullptr; }

std::string Node::getDescription() const { return StringUtils::format("<Node | Tag = %d>", _nodeTag); }

// ---------------------------------------------------------------- order

void Node::setLocalZOrder(int localZOrder) {
    if (_localZOrder == localZOrder) return;
    _localZOrder = localZOrder;
    // The parent gives the node a new arrival number, so it goes behind the siblings already at
    // that Z. With A and B both at 0, moving A to 1 and back to 0 draws A after B; setting the
    // same Z again returns above and keeps its place.
    if (_parent) _parent->reorderChild(this, localZOrder);
    if (_eventDispatcher) _eventDispatcher->setDirtyForNode(this);
}

void Node::setGlobalZOrder(float globalZOrder) {
    if (_globalZOrder == globalZOrder) return;
    _globalZOrder = globalZOrder;
    if (_eventDispatcher) _eventDispatcher->setDirtyForNode(this);
}

// ---------------------------------------------------------------- placement

void Node::markTransformDirty() {
    // Three flags because three readers clear them at different times: the first when the local
    // matrix is rebuilt, the second when the inverse is, the third at the next visit. A getter
    // that rebuilds the matrix between frames therefore does not hide the change from the visit.
    _transformDirty = true;
    _inverseDirty = true;
    _transformUpdated = true;
}

void Node::setScaleX(float scaleX) {
    if (_scaleX == scaleX) return;
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    if (_scaleY == scaleY) return;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleZ(float scaleZ) {
    if (_scaleZ == scaleZ) return;
    _scaleZ = scaleZ;
    markTransformDirty();
}

void Node::setScale(float scale) {
    // All three axes are compared, because the two-argument overload leaves Z alone and the axes
    // may differ.
    if (_scaleX == scale && _scaleY == scale && _scaleZ == scale) return;
    _scaleX = _scaleY = _scaleZ = scale;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    if (_scaleX == scaleX && _scaleY == scaleY) return;
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setPosition(const Vec2& position) { setPosition(position.x, position.y); }

void Node::setPosition(float x, float y) {
    if (nodeNearlyEqual(_position.x, x) && nodeNearlyEqual(_position.y, y)) return;
    _position.x = x;
    _position.y = y;
    // The epoch stands for positions above some node, so a leaf can move without raising it.
    if (holdsChildren()) ++s_placementEpoch;
    markTransformDirty();
    // An explicit position ends the normalized mode; otherwise the next change of the parent's
    // size would overwrite it.
    _usingNormalizedPosition = false;
}

void Node::getPosition(float* x, float* y) const {
    *x = _position.x;
    *y = _position.y;
}

void Node::setPositionX(float x) { setPosition(x, _position.y); }
void Node::setPositionY(float y) { setPosition(_position.x, y); }

void Node::setNormalizedPosition(const Vec2& position) {
    if (nodeNearlyEqual(_normalizedPosition.x, position.x) && nodeNearlyEqual(_normalizedPosition.y, position.y)) {
        return;
    }
    // Only the fraction is stored here. The position itself is worked out in processParentFlags,
    // where the parent's size is read during the visit.
    _normalizedPosition = position;
    _usingNormalizedPosition = true;
    _normalizedPositionDirty = true;
    markTransformDirty();
}

void Node::setPositionZ(float positionZ) {
    if (_positionZ == positionZ) return;
    _positionZ = positionZ;
    markTransformDirty();
}

void Node::setPosition3D(const Vec3& position) {
    setPositionZ(position.z);
    setPosition(position.x, position.y);
}

Vec3 Node::getPosition3D() const { return Vec3(_position.x, _position.y, _positionZ); }

void Node::setSkewX(float skewX) {
    if (_skewX == skewX) return;
    _skewX = skewX;
    markTransformDirty();
}

void Node::setSkewY(float skewY) {
    if (_skewY == skewY) return;
    _skewY = skewY;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& point) {
    if (nodeNearlyEqual(_anchorPoint.x, point.x) && nodeNearlyEqual(_anchorPoint.y, point.y)) return;
    _anchorPoint = point;
    // The anchor is kept both as a fraction and in points, and the matrix code reads the points. A
    // 200 by 100 node with anchor (0.5, 0.5) gets (100, 50).
    _anchorPointInPoints = Vec2(_contentSize.width * point.x, _contentSize.height * point.y);
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    if (nodeNearlyEqual(_contentSize.width, size.width) && nodeNearlyEqual(_contentSize.height, size.height)) {
        return;
    }
    _contentSize = size;
    // The anchor in points depends on the size too, so it has to follow every size change or the
    // node would turn and scale about the old point.
    _anchorPointInPoints = Vec2(_contentSize.width * _anchorPoint.x, _contentSize.height * _anchorPoint.y);
    markTransformDirty();
    // Travels down as FLAG_CONTENT_SIZE_DIRTY at the next visit, which makes children with a
    // normalized position place themselves again.
    _contentSizeDirty = true;
}

void Node::setVisible(bool visible) {
    if (visible == _visible) return;
    _visible = visible;
    // A hidden node's visit returns before it looks at its parent's flags, so moves made above it
    // meanwhile went unseen. Marking it dirty on showing makes the next visit rebuild its
    // model-view matrix.
    if (_visible) markTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    if (ignore == _ignoreAnchorPoint) return;
    _ignoreAnchorPoint = ignore;
    markTransformDirty();
}

void Node::setRotation(float rotation) {
    if (_rotationZX == rotation) return;
    // Equal Z angles are a plain rotation carried by the quaternion. The two skew setters below
    // can make them differ, and the matrix code then applies them separately.
    _rotationZX = _rotationZY = rotation;
    markTransformDirty();
    updateRotationQuat();
}

void Node::setRotationSkewX(float rotationX) {
    if (_rotationZX == rotationX) return;
    _rotationZX = rotationX;
    markTransformDirty();
    updateRotationQuat();
}

void Node::setRotationSkewY(float rotationY) {
    if (_rotationZY == rotationY) return;
    _rotationZY = rotationY;
    markTransformDirty();
    updateRotationQuat();
}

void Node::setRotation3D(const Vec3& rotation) {
    if (_rotationX == rotation.x && _rotationY == rotation.y && _rotationZX == rotation.z) return;
    markTransformDirty();
    _rotationX = rotation.x;
    _rotationY = rotation.y;
    _rotationZY = _rotationZX = rotation.z;
    updateRotationQuat();
}

Vec3 Node::getRotation3D() const { return Vec3(_rotationX, _rotationY, _rotationZX); }

void Node::setRotationQuat(const Quaternion& quat) {
    _rotationQuat = quat;
    // Brings the Euler angles into line with the quaternion; the rotation getters and the test for
    // rotation skew read the angles.
    updateRotation3D();
    markTransformDirty();
}

void Node::updateRotationQuat() {
    // Quaternion components use half angles. Z is negated below because a positive rotation turns
    // the node clockwise while the matrix turns counter-clockwise: 90 degrees gives half an angle
    // of -45 degrees, so z = -0.7071 and w = 0.7071.
    const float halfRadX = _rotationX * 0.5f * kNodeDegreesToRadians;
    const float halfRadY = _rotationY * 0.5f * kNodeDegreesToRadians;
    // With unequal Z angles the Z part is applied as rotation skew in the matrix.
    const float halfRadZ = _rotationZX == _rotationZY ? -_rotationZX * 0.5f * kNodeDegreesToRadians : 0.0f;
    const float sx = std::sin(halfRadX), cx = std::cos(halfRadX);
    const float sy = std::sin(halfRadY), cy = std::cos(halfRadY);
    const float sz = std::sin(halfRadZ), cz = std::cos(halfRadZ);
    _rotationQuat.x = sx * cy * cz - cx * sy * sz;
    _rotationQuat.y = cx * sy * cz + sx * cy * sz;
    _rotationQuat.z = cx * cy * sz - sx * sy * cz;
    _rotationQuat.w = cx * cy * cz + sx * sy * sz;
}

void Node::updateRotation3D() {
    const float x = _rotationQuat.x, y = _rotationQuat.y, z = _rotationQuat.z, w = _rotationQuat.w;
    _rotationX = std::atan2(2.0f * (y * z + x * w), 1.0f - 2.0f * (x * x + y * y));
    float sy = 2.0f * (y * w - x * z);
    // Rounding can push the value slightly past 1 in size, and asin would then return NaN.
    sy = std::min(1.0f, std::max(-1.0f, sy));
    _rotationY = std::asin(sy);
    _rotationZX = std::atan2(2.0f * (x * y + z * w), 1.0f - 2.0f * (y * y + z * z));
    _rotationX *= kNodeRadiansToDegrees;
    _rotationY *= kNodeRadiansToDegrees;
    // Undoes the sign change made in updateRotationQuat: z = -0.7071 and w = 0.7071 give -90
    // degrees from atan2 and 90 here. Both Z angles are set alike, since a quaternion can't hold
    // rotation skew.
    _rotationZX = _rotationZY = -_rotationZX * kNodeRadiansToDegrees;
}

void Node::setAdditionalTransform(const Mat4* additionalTransform) {
    if (additionalTransform == nullptr) {
        _useAdditionalTransform = false;
    } else {
        // The matrix is copied, so the pointer need only be valid during the call; the
        // AffineTransform overload relies on this when it passes a local. Null just switches the
        // stored matrix off.
        _additionalTransform = *additionalTransform;
        _useAdditionalTransform = true;
    }
    markTransformDirty();
}

void Node::setAdditionalTransform(const AffineTransform& additionalTransform) {
    Mat4 tmp;
    affineTransformToMat4(additionalTransform, tmp.m);
    setAdditionalTransform(&tmp);
}

// ---------------------------------------------------------------- tree

void Node::childrenAlloc() { _children.reserve(4); }

void Node::addChild(Node* child) {
    if (child == nullptr) {
        log("Node::addChild: the child is null");
        return;
    }
    // The child keeps the Z order and the name it already has.
    addChild(child, child->_localZOrder, child->_nodeName);
}

void Node::addChild(Node* child, int localZOrder) {
    if (child == nullptr) {
        log("Node::addChild: the child is null");
        return;
    }
    addChild(child, localZOrder, child->_nodeName);
}

// The empty name is never applied: with setTag true only the tag is set, and the child's own name
// stays.
void Node::addChild(Node* child, int localZOrder, int tag) { addChildHelper(child, localZOrder, tag, "", true); }

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    // Copy first: the name may be the child's own.
    const std::string childName = name;
    addChildHelper(child, localZOrder, -1, childName, false);
}

// Shared by the addChild overloads. All checks come before the first change, so a refused child
// leaves both nodes' links as they were. After that the child is put in the list, linked, entered
// if this node is running, and coloured last.
void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag) {
    if (child == nullptr) {
        log("Node::addChild: the child is null");
        return;
    }
    // A node in two child lists would be freed by one while the other still
    // points at it.
    if (child->_parent != nullptr) {
        log("Node::addChild: the child already has a parent; it can't be added again");
        return;
    }
    if (child == this) {
        log("Node::addChild: a node can't be its own child");
        return;
    }
    if (!fitsNesting(child, "Node::addChild")) return;
    if (_children.empty()) childrenAlloc();
    _transformUpdated = true;
    _reorderChildDirty = true;
    // The child must be in the list before setParent runs: when a root takes a child, setParent
    // may measure the root's levels through that list.
    _children.pushBack(child);
    // Written directly rather than through setLocalZOrder, which would notify a parent; the
    // arrival number is handed out once, below.
    child->_localZOrder = localZOrder;
    if (setTag) {
        child->setTag(tag);
    } else {
        child->setName(name);
    }
    child->setParent(this);
    child->setOrderOfArrival(s_globalOrderOfArrival++);

    // A child joining a running tree enters at once. It also hears that the transition has
    // finished if this node already did; otherwise it hears of it together with its siblings.
    if (_running) {
        child->onEnter();
        if (_isTransitionFinished) child->onEnterTransitionDidFinish();
    }
    cascadeIntoNewChild(child);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children) {
        if (child && child->_nodeTag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    // The hash rules out most children with one integer comparison, and the full comparison then
    // settles collisions. With duplicate names the first in the list's current order is returned,
    // and sorting can change that order.
    const std::size_t hash = std::hash<std::string>()(name);
    for (Node* child : _children) {
        if (child->_hashOfName == hash && child->_nodeName == name) return child;
    }
    return nullptr;
}

void Node::enumerateChildren(const std::string& name, std::function<bool(Node*)> callback) const {
    std::string path = name;
    bool recursive = false;
    // A leading "//" searches from every node of the subtree instead of from this one alone, and
    // is cut off so that the rest parses as an ordinary path.
    if (path.size() >= 3 && path.compare(0, 2, "//") == 0) {
        recursive = true;
        path = path.substr(2);
    }
    // A trailing "/.." is rewritten as a leading wildcard level: "ball/.." becomes
    // "[[:alnum:]]+/ball", which finds "ball" below any child whose name is made of letters and
    // digits only.
    if (name.size() >= 4 && path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0) {
        path = "[[:alnum:]]+/" + path.substr(0, path.size() - 3);
    }
    if (recursive) {
        nodeSearchRecursive(this, path, callback);
    } else {
        nodeSearchChildren(this, path, callback);
    }
}

void Node::setName(const std::string& name) {
    // The name and its hash must change together, since getChildByName passes over a child whose
    // hash differs.
    _nodeName = name;
    _hashOfName = std::hash<std::string>()(name);
}


size_t Node::nodeDepthRefusals() { return s_depthRefusals; }

const char* Node::linkRefusedText() {
    return s_linkRefusedText;
}

uint64_t Node::placementEpoch() {
    return s_placementEpoch;
}

void Node::releaseAsRoots(const Vector<Node*>& held) {
    // Not a removal: its walks (levels, cleanup) at each level of a chain
    // freed from the top would cost n squared.
    if (held.empty()) return;
    // One raise of the depth stamp covers all the children, which now become roots. The levels
    // stamp stays as it is, because nothing below any of them changes.
    ++s_depthStamp;
    ++s_placementEpoch;
    for (Node* child : held) child->_parent = nullptr;
}

// Scopes nest like calls: the outer scope's reason is set aside and comes back when this one ends.
// A refusal inside an inner scope is therefore not seen by the outer one, and scopes have to end
// in the reverse of the order they began.
Node::LinkRefusals::LinkRefusals() : _outer(s_scopeLinkRefusal) {
    s_scopeLinkRefusal = nullptr;
}

Node::LinkRefusals::~LinkRefusals() {
    s_scopeLinkRefusal = _outer;
}

const char* Node::LinkRefusals::refused() const {
    return s_scopeLinkRefusal;
}

bool Node::isAncestorOrSelfOf(const Node* node) const {
    // Costs one step a level. A null node gives false, and a node counts as an ancestor of itself.
    for (const Node* at = node; at; at = at->_parent) {
        if (at == this) return true;
    }
    return false;
}

size_t Node::depthBelowRoot() const {
    return depthAndRoot().depth;
}

size_t Node::scriptLevelsAbove() const {
    return depthAndRoot().scriptLevels;
}

size_t Node::scriptLevelsBelow() const {
    // Called for its side effect: it brings the script count returned below up to date along with
    // the level count.
    levelsBelow();
    return _knownScriptLevelsBelow;
}

void Node::setWalksThroughScript(bool hooked) {
    // An unchanged value returns early, because raising the stamps would make the records of every
    // tree stale.
    if (hooked == _walksThroughScript) return;
    _walksThroughScript = hooked;
    // A node alone is its own root: its record is set in place, so a chain
    // of such nodes made a level at a time stays a step a level.
    if (_parent || holdsChildren()) {
        ++s_depthStamp;
        ++s_levelsStamp;
    } else {
        // A root's script depth counts the node itself, so it is 1 or 0. The levels below leave
        // the node out, so that record needs no change.
        _knownScriptDepth = hooked;
    }
}

// Finds the node's depth, the script levels from the root down to and including the node, and its
// root. Depth 0 is the root itself.
Node::Placement Node::depthAndRoot() const {
    // Up to the first node whose depth is known (or the root), then the
    // depths and root of the nodes on the way recorded, so a chain made a
    // level at a time costs a step a level.
    size_t up = 0;
    size_t scriptUp = 0;
    const Node* at = this;
    // The script count gathered here leaves out the node where the climb stops, because that
    // node's own flag is already part of its recorded depth or is taken as the base below.
    while (at->_depthStamp != s_depthStamp && at->_parent) {
        scriptUp += at->_walksThroughScript;
        at = at->_parent;
        ++up;
    }
    const bool known = at->_depthStamp == s_depthStamp;
    const size_t base = known ? at->_knownDepth : 0;
    const size_t scriptBase = known ? at->_knownScriptDepth : at->_walksThroughScript;
    const Node* root = known ? at->_knownRoot : at;
    at->_knownDepth = static_cast<uint32_t>(base);
    at->_knownScriptDepth = static_cast<uint32_t>(scriptBase);
    at->_knownRoot = root;
    at->_depthStamp = s_depthStamp;
    size_t depth = base + up;
    size_t scriptLevels = scriptBase + scriptUp;
    // Fills in the records from this node upward. With a root at depth 0 and this node three links
    // below it, the nodes get 3, 2 and 1; taking off a node's own flag leaves the script count of
    // its parent.
    for (const Node* node = this; node != at; node = node->_parent, --depth) {
        node->_knownDepth = static_cast<uint32_t>(depth);
        node->_knownScriptDepth = static_cast<uint32_t>(scriptLevels);
        node->_knownRoot = root;
        node->_depthStamp = s_depthStamp;
        scriptLevels -= node->_walksThroughScript;
    }
    // Taken from the base again because the loop has counted both variables down.
    return {base + up, scriptBase + scriptUp, root};
}

bool Node::chargeAsScriptNode() {
    // A node is charged once: a charge already held counts as success, so repeated calls add
    // nothing.
    if (_scriptCharge.bytes() != 0) return true;
    return _scriptCharge.charge(ContentCosts::kScriptNodeBytes, gameObjectsFile(), "a node");
}

bool Node::chargeOwnContent(size_t bytes, const char* what) {
    // Content made after the node holds a charge is not charged again; only the first charge
    // counts, whichever of the two methods made it.
    if (bytes == 0 || _scriptCharge.bytes() != 0) return true;
    return _scriptCharge.chargeAsMade(bytes, gameObjectsFile(), what);
}

void Node::appendNestedChildren(std::vector<const Node*>& out) const {
    // Appends without clearing, which drawsInto relies on to add children straight to its pending
    // list. Callers that need a fresh list clear it themselves.
    out.insert(out.end(), _children.begin(), _children.end());
}

size_t Node::nestedChildCount() const {
    return _children.size();
}

size_t Node::levelsBelow() const {
    if (_levelsStamp == s_levelsStamp) return _knownLevelsBelow;
    // A walk of its own with a list, not a recursion: the tree being
    // measured may be one a recursion would not survive.
    size_t deepest = 0;
    size_t deepestScript = 0;
    bool shows = false;
    // Kept between calls so that a measurement seldom allocates. Nothing called inside the loop
    // may measure levels again on the same thread, since that would overwrite the lists in use.
    thread_local std::vector<NodeWalkStep> pending;
    thread_local std::vector<const Node*> children;
    pending.assign(1, {this, 0, 0});
    while (!pending.empty()) {
        const NodeWalkStep at = pending.back();
        pending.pop_back();
        // A node with a current record stands for its whole subtree: one found at level 1 with 3
        // levels below it gives 4 without being entered.
        if (at.node != this && at.node->_levelsStamp == s_levelsStamp) {
            deepest = std::max(deepest, at.level + at.node->_knownLevelsBelow);
            deepestScript =
                std::max(deepestScript, at.scriptLevels + at.node->_knownScriptLevelsBelow);
            shows = shows || at.node->_knownShowsBelow;
            continue;
        }
        deepest = std::max(deepest, at.level);
        deepestScript = std::max(deepestScript, at.scriptLevels);
        shows = shows || at.node->_showsOtherTrees;
        children.clear();
        at.node->appendNestedChildren(children);
        for (const Node* child : children)
            pending.push_back({child, at.level + 1, at.scriptLevels + child->_walksThroughScript});
    }
    // Only the measured node is recorded, not those passed on the way. A leaf records 0 levels,
    // but the last flag is true when the node itself shows other trees.
    _knownLevelsBelow = static_cast<uint32_t>(deepest);
    _knownScriptLevelsBelow = static_cast<uint32_t>(deepestScript);
    _knownShowsBelow = shows;
    _levelsStamp = s_levelsStamp;
    return deepest;
}

bool Node::drawsInto(const Node* node) const {
    // A walk of its own with a list, as levelsBelow's; a tree shown by
    // several transitions is walked once.
    thread_local std::vector<const Node*> pending;
    thread_local std::vector<const Node*> shown;
    // Child lists alone can't lead back to a node, but two shown trees may lead to the same third
    // one, so only shown trees are remembered.
    std::unordered_set<const Node*> shownSeen;
    pending.assign(1, this);
    while (!pending.empty()) {
        const Node* at = pending.back();
        pending.pop_back();
        // Checked before anything is expanded, so a node counts as drawing into itself.
        if (at == node) return true;
        at->appendNestedChildren(pending);
        if (!at->_showsOtherTrees) continue;
        shown.clear();
        at->appendShownTrees(shown);
        for (const Node* tree : shown) {
            if (shownSeen.insert(tree).second) pending.push_back(tree);
        }
    }
    return false;
}

void Node::setShowsOtherTrees() {
    // The flag is only ever raised here, so a second call changes nothing and keeps all records
    // valid.
    if (_showsOtherTrees) return;
    _showsOtherTrees = true;
    // What the nodes above recorded of the levels below them no longer
    // holds; a root's own record is set in place.
    if (_parent) ++s_levelsStamp;
    _knownShowsBelow = true;
}

bool Node::mayShow(const Node* tree, const char* caller) const {
    // Only a node with a parent, or one shown, is reached from another tree.
    if (tree != this && !((_parent || _timesShown) && tree->drawsInto(this))) return true;
    refuseLink(kCycleRefusedText);
    log("%s: what it would draw holds it (or shows a tree that does), so it would draw itself "
        "inside itself; refused",
        caller);
    return false;
}

void Node::countShown(Node* shown, bool showing) {
    if (!shown) return;
    // Calls have to come in pairs, true when a tree begins to be shown and false when it ends.
    // mayShow reads the count to decide whether the longer walk is needed.
    if (showing)
        ++shown->_timesShown;
    else
        --shown->_timesShown;
}

namespace {

// Whether a line of `depth` levels, `scriptLevels` of them walked through
// the script, fits the tree's walks; past either bound the link is refused
// with its reason, said by `caller` once until a link fits again (or each
// time when `always`).
bool nestingFits(const char* caller, const char* outcome, size_t depth, size_t scriptLevels,
                 bool always) {
    const NestingBounds most = NestingBounds::process();
    // Both bounds are inclusive: a depth equal to the most allowed still fits.
    if (depth <= most.nodeDepth && scriptLevels <= most.scriptNodeDepth) {
        if (!always) s_depthRefusalSaid = false;
        return true;
    }
    const bool tooDeep = depth > most.nodeDepth;
    // When both bounds are passed, the depth is the reason given.
    refuseLink(tooDeep ? Node::kNestingRefusedText : Node::kScriptNestingRefusedText);
    if (always || !s_depthRefusalSaid) {
        if (!always) s_depthRefusalSaid = true;
        if (tooDeep && always)
            log("%s: the node would be %zu levels below its scene, past the most of %zu; %s",
                caller, depth, most.nodeDepth, outcome);
        else if (tooDeep)
            log("%s: the child would put a node %zu levels below its scene, past the most of %zu; "
                "%s",
                caller, depth, most.nodeDepth, outcome);
        else
            log("%s: the %s would put %zu nodes whose script class hooks entry, exit or cleanup in "
                "one line "
                "below its scene, past the most of %zu: the walk through each runs through the "
                "script's "
                "frames, and the script's stack holds no more; %s",
                caller, always ? "node" : "child", scriptLevels, most.scriptNodeDepth,
                outcome);
    }
    return false;
}

}  // namespace

bool Node::fitsNesting(const Node* child, const char* caller) const {
    // Measured first because the tests below read the child's records of shown trees and script
    // levels, which this call brings up to date.
    const size_t below = child->levelsBelow();
    const Placement at = depthAndRoot();
    // The child has no parent: it is an ancestor of this node only as the
    // root of its tree (and only when it has descendants).
    if (((below != 0 || child->_parentOfUnlisted) && at.root == child) ||
        child->showsAncestorOrSelfOf(this)) {
        refuseLink(kCycleRefusedText);
        log("%s: the child is (or shows, as a transition its scenes) this node or one of its "
            "ancestors, so it would be its own ancestor; not added",
            caller);
        return false;
    }
    // The walk is made only for a child known to show other trees, so adding ordinary nodes does
    // not pay for it.
    if (child->_knownShowsBelow && child->drawsInto(this)) {
        refuseLink(kCycleRefusedText);
        log("%s: the child draws this node besides its children (a transition its scenes, a "
            "grid its target, a clipping node its stencil, below it), so the node would draw "
            "itself inside itself; not added",
            caller);
        return false;
    }
    // This is the depth the deepest node would get. With this node at depth 3 and a child that has
    // 2 levels below it, that is 3 + 1 + 2 = 6.
    return nestingFits(
        caller, "not added", at.depth + 1 + below,
        at.scriptLevels + child->_walksThroughScript + child->_knownScriptLevelsBelow, false);
}

// Sets a parent without putting the node in the parent's child list. Null skips the checks,
// because unlinking can't make a cycle or a deeper line.
void Node::linkToParent(Node* parent) {
    if (parent == _parent) return;
    if (parent) {
        // A root is an ancestor of the parent only as the root of its tree.
        const Placement at = parent->depthAndRoot();
        // A node that already has a parent is no root, so comparing roots can't find it above the
        // new parent and the line of ancestors has to be walked.
        if ((_parent ? isAncestorOrSelfOf(parent) : at.root == this) ||
            showsAncestorOrSelfOf(parent)) {
            refuseLink(kCycleRefusedText);
            log("Node::setParent: the parent is this node or one of its descendants (or a scene "
                "it shows), so the node would be its own ancestor; the parent is kept");
            return;
        }
        // Nested below the parent as a child would be, counting what the
        // child lists show below this node.
        const size_t below = levelsBelow();
        if (!nestingFits("Node::setParent", "the parent is kept", at.depth + 1 + below,
                         at.scriptLevels + _walksThroughScript + _knownScriptLevelsBelow, true))
            return;
        // Walks over the child lists can't find this node, so the parent is marked; restampBelow
        // and setParent then fall back on raising the depth stamp.
        parent->_parentOfUnlisted = true;
    }
    setParent(parent);
}

// Rewrites the depth records of this subtree as they will be under the given parent, before the
// link is made. False means it gave up partway; the caller must then raise the depth stamp, which
// makes the records already written stale as well.
bool Node::restampBelow(const Node* parent) const {
    size_t depth = 0;
    size_t scriptLevels = _walksThroughScript;
    const Node* root = this;
    if (parent) {
        const Placement at = parent->depthAndRoot();
        depth = at.depth + 1;
        scriptLevels += at.scriptLevels;
        root = at.root;
    }
    thread_local std::vector<NodeWalkStep> pending;
    thread_local std::vector<const Node*> children;
    pending.assign(1, {this, depth, scriptLevels});
    size_t stamped = 0;
    while (!pending.empty()) {
        // Bounds the cost of one move: past this many nodes, making all records stale is taken
        // instead of rewriting them.
        if (++stamped > ContentLimits::kNodesRestampedOnAMove) return false;
        const NodeWalkStep at = pending.back();
        pending.pop_back();
        // Nodes linked below it by their setParent alone are in no list.
        if (at.node->_parentOfUnlisted) return false;
        at.node->_knownDepth = static_cast<uint32_t>(at.level);
        at.node->_knownScriptDepth = static_cast<uint32_t>(at.scriptLevels);
        at.node->_knownRoot = root;
        at.node->_depthStamp = s_depthStamp;
        children.clear();
        at.node->appendNestedChildren(children);
        for (const Node* child : children)
            pending.push_back({child, at.level + 1, at.scriptLevels + child->_walksThroughScript});
    }
    return true;
}

// Sets the link and keeps the cached depths and levels true; it does not touch any child list. The
// old parent is still in place while the records are worked out, so the steps that compare old and
// new come before the assignment.
void Node::setParent(Node* parent) {
    // A leaf's depth is known from its parent's; a node with children moved
    // makes the depths recorded below it stale.
    // (Nodes linked to this one by their setParent alone are below it too.)
    const size_t below = levelsBelow();
    // Valid only after levelsBelow has run, as it has just above.
    const size_t scriptBelow = _knownScriptLevelsBelow;
    if (below != 0 || _parentOfUnlisted) {
        ++s_placementEpoch;
        // Rewriting a small subtree keeps the records of every other tree valid, whereas raising
        // the stamp discards them all.
        if (_parentOfUnlisted || !restampBelow(parent)) ++s_depthStamp;
    }
    // Levels below the nodes above the old place may fall, and below the
    // nodes above the new parent grow; a root taking a child changes only
    // its own, so a chain made from the bottom up stays a step a level.
    const bool ontoRoot = parent && !_parent && !parent->_parent;
    // The root's record can only grow here. If it knew 1 level and the child has 2 below it, the
    // new value is max(1, 2 + 1) = 3. A stale record is measured now only if the root has few
    // children, and otherwise waits until it is needed.
    if (ontoRoot) {
        // The child is in the parent's list already.
        if (parent->_levelsStamp == s_levelsStamp) {
            parent->_knownLevelsBelow =
                std::max(parent->_knownLevelsBelow, static_cast<uint32_t>(below + 1));
            parent->_knownScriptLevelsBelow =
                std::max(parent->_knownScriptLevelsBelow,
                         static_cast<uint32_t>(scriptBelow + _walksThroughScript));
            parent->_knownShowsBelow = parent->_knownShowsBelow || _knownShowsBelow;
        } else if (parent->nestedChildCount() <= ContentLimits::kRootChildrenMeasuredOnATake)
            parent->levelsBelow();
    } else if (_parent || parent) {
        // Any other change of parent may alter the levels of several ancestors, so all level
        // records go stale. Setting null on a node that had no parent changes nothing.
        ++s_levelsStamp;
    }
    _parent = parent;
    // A leaf's record follows directly from its new parent's, so adding leaves one by one costs no
    // walk below them.
    if (below == 0 && !_parentOfUnlisted) {
        if (parent) {
            const Placement at = parent->depthAndRoot();
            _knownDepth = static_cast<uint32_t>(at.depth + 1);
            _knownScriptDepth = static_cast<uint32_t>(at.scriptLevels + _walksThroughScript);
            _knownRoot = at.root;
        } else {
            _knownDepth = 0;
            _knownScriptDepth = _walksThroughScript;
            _knownRoot = this;
        }
        _depthStamp = s_depthStamp;
    }
    markTransformDirty();
}

void Node::setUserObject(Ref* userObject) { setRetained(_userObject, userObject); }

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (_children.empty()) return;
    const long index = childIndexIn(_children, child);
    // A node that is not a child of this one is ignored.
    if (index < 0) return;
    detachChild(child, static_cast<std::size_t>(index), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Walk a copy: exit hooks may detach further children.
    std::vector<Node*> children(_children.begin(), _children.end());
    for (Node* child : children) {
        // The order for each child is exit hooks, cleanup, unlinking; the list releases them all
        // together at the end.
        if (_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->setParent(nullptr);
    }
    // The count tells a visit in progress that its copy of the children may hold nodes that are
    // gone.
    if (!_children.empty()) ++_childrenRemoved;
    _children.clear();
}

void Node::detachChild(Node* child, std::size_t index, bool doCleanup) {
    if (detachFrom(_children, child, index, doCleanup)) ++_childrenRemoved;
}

// Takes one child out of the given list. The erase comes last because it may release the last
// reference, and the hooks and unlinking still need the child.
bool Node::detachFrom(Vector<Node*>& children, Node* child, std::size_t index, bool doCleanup) {
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup) child->cleanup();
    child->setParent(nullptr);
    // An exit hook may have reordered or removed children: erase by identity.
    const long current = index < children.size() && children.at(index) == child
                             ? static_cast<long>(index)
                             : childIndexIn(children, child);
    // A hook has already taken the child out, and that removal did its own counting; false keeps
    // the caller from counting it twice.
    if (current < 0) return false;
    children.erase(static_cast<std::size_t>(current));
    return true;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (child == nullptr) return;
    // The list is not moved here: sorting waits for sortAllChildren, so many reorders in a frame
    // cost one sort. The new arrival number puts the child behind others of the same Z.
    _reorderChildDirty = true;
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    child->_localZOrder = localZOrder;
}

void Node::sortAllChildren() {
    if (!_reorderChildDirty) return;
    // Children added in drawing order (the usual case) are left as they are:
    // one pass instead of a sort.
    if (!std::is_sorted(_children.begin(), _children.end(), nodeOrderLess))
        std::sort(_children.begin(), _children.end(), nodeOrderLess);
    _reorderChildDirty = false;
}

__NodeRGBA* __NodeRGBA::create() {
    return initAutoreleased(new (std::nothrow) __NodeRGBA(), [&](__NodeRGBA& node) { return node.init(); });
}

Scene* Node::getScene() const {
    // A node without a parent gets null, whatever its own type. Otherwise the topmost ancestor is
    // returned if it is a Scene, and null if it is not.
    if (!_parent) return nullptr;
    const Node* root = _parent;
    while (root->_parent) root = root->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

Rect Node::getBoundingBox() const {
    Rect rect(0.0f, 0.0f, _contentSize.width, _contentSize.height);
    // The result is in the parent's space and its sides stay parallel to the axes: a 100 by 50
    // node turned by 90 degrees gives a box 50 wide and 100 high.
    return RectApplyAffineTransform(rect, getNodeToParentAffineTransform());
}

// ---------------------------------------------------------------- life cycle

void Node::onEnter() {
    // A true from the script means that it has handled the event, so the rest of this method, the
    // children's entry included, is skipped. The other life cycle methods follow the same rule.
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJS(this, kNodeOnEnter)) return;
    if (_onEnterCallback) _onEnterCallback();
    if (_componentContainer && !_componentContainer->isEmpty()) _componentContainer->onEnter();
    _isTransitionFinished = false;
    // A copy, because a child's entry may add or remove siblings and change the list being walked.
    std::vector<Node*> children(_children.begin(), _children.end());
    for (Node* child : children) child->onEnter();
    // Work scheduled by the callbacks above was added paused, as the node was not running yet;
    // this call starts it. Running is set last, so it is true only once the children have entered.
    resume();
    _running = true;
}

void Node::onEnterTransitionDidFinish() {
    if (_scriptType == kScriptTypeJavascript &&
        ScriptEngineManager::sendNodeEventToJS(this, kNodeOnEnterTransitionDidFinish)) {
        return;
    }
    if (_onEnterTransitionDidFinishCallback) _onEnterTransitionDidFinishCallback();
    // From here on, a child added to the running node gets this event from addChildHelper.
    _isTransitionFinished = true;
    std::vector<Node*> children(_children.begin(), _children.end());
    for (Node* child : children) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    if (_scriptType == kScriptTypeJavascript &&
        ScriptEngineManager::sendNodeEventToJS(this, kNodeOnExitTransitionDidStart)) {
        return;
    }
    if (_onExitTransitionDidStartCallback) _onExitTransitionDidStartCallback();
    std::vector<Node*> children(_children.begin(), _children.end());
    for (Node* child : children) child->onExitTransitionDidStart();
}

void Node::onExit() {
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJS(this, kNodeOnExit)) return;
    if (_onExitCallback) _onExitCallback();
    if (_componentContainer && !_componentContainer->isEmpty()) _componentContainer->onExit();
    // Paused, not removed: a node taken out without cleanup keeps its timers and actions, and they
    // go on when it enters again.
    pause();
    _running = false;
    std::vector<Node*> children(_children.begin(), _children.end());
    for (Node* child : children) child->onExit();
}

void Node::cleanup() {
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJS(this, kNodeOnCleanup)) return;
    // Drops the actions and timers of the whole subtree. Components and event listeners are left
    // in place; the destructor deals with those.
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<Node*> children(_children.begin(), _children.end());
    for (Node* child : children) child->cleanup();
}

// ---------------------------------------------------------------- services

void Node::setEventDispatcher(EventDispatcher* dispatcher) {
    if (dispatcher == _eventDispatcher) return;
    // Listeners are removed from the old dispatcher and not carried over to the new one, so they
    // have to be registered again. The new dispatcher is retained before the old one is released.
    if (_eventDispatcher) _eventDispatcher->removeEventListenersForTarget(this, false);
    if (dispatcher) dispatcher->retain();
    if (_eventDispatcher) _eventDispatcher->release();
    _eventDispatcher = dispatcher;
}

void Node::setActionManager(ActionManager* actionManager) {
    if (actionManager == _actionManager) return;
    // Running actions end with the old manager; they are not moved to the new one.
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
    if (actionManager) actionManager->retain();
    if (_actionManager) _actionManager->release();
    _actionManager = actionManager;
}

void Node::setScheduler(Scheduler* scheduler) {
    if (scheduler == _scheduler) return;
    // Timers of this node end with the old scheduler, and the caller has to schedule them again.
    if (_scheduler) _scheduler->unscheduleAllForTarget(this);
    if (scheduler) scheduler->retain();
    if (_scheduler) _scheduler->release();
    _scheduler = scheduler;
}

void Node::resume() {
    // Acts on this node alone; onEnter reaches the children by calling each of them.
    if (_scheduler) _scheduler->resumeTarget(this);
    if (_actionManager) _actionManager->resumeTarget(this);
    if (_eventDispatcher) _eventDispatcher->resumeEventListenersForTarget(this, false);
}

void Node::pause() {
    if (_scheduler) _scheduler->pauseTarget(this);
    if (_actionManager) _actionManager->pauseTarget(this);
    if (_eventDispatcher) _eventDispatcher->pauseEventListenersForTarget(this, false);
}

void Node::update(float delta) {
    if (_componentContainer && !_componentContainer->isEmpty()) _componentContainer->visit(delta);
}

Action* Node::runAction(Action* action) {
    if (action == nullptr) return nullptr;
    // Added paused when the node is not running, so an action given to a node before it joins a
    // running scene begins from its start when the node enters.
    if (_actionManager) _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAction(Action* action) {
    if (_actionManager && action) _actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (_actionManager) _actionManager->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    if (_actionManager) _actionManager->removeAllActionsByTag(tag, this);
}

void Node::stopActionsByFlags(unsigned int flags) {
    if (flags > 0 && _actionManager) _actionManager->removeActionsByFlags(flags, this);
}

Action* Node::getActionByTag(int tag) { return _actionManager ? _actionManager->getActionByTag(tag, this) : nullptr; }

ssize_t Node::getNumberOfRunningActions() const {
    return _actionManager ? _actionManager->getNumberOfRunningActionsInTarget(this) : 0;
}

// ---------------------------------------------------------------- components

bool Node::addComponent(Component* component) {
    if (component == nullptr) return false;
    // Made with the first component, so nodes without components carry only a null pointer.
    if (_componentContainer == nullptr) _componentContainer = new ComponentContainer(this);
    // Every time: a node whose update was cancelled steps its components again.
    scheduleUpdate();
    return _componentContainer->add(component);
}

bool Node::removeComponent(const std::string& name) {
    return _componentContainer ? _componentContainer->remove(name) : false;
}

bool Node::removeComponent(Component* component) {
    return _componentContainer ? _componentContainer->remove(component) : false;
}

void Node::removeAllComponents() {
    if (_componentContainer) _componentContainer->removeAll();
}

Component* Node::getComponent(const std::string& name) {
    return _componentContainer ? _componentContainer->get(name) : nullptr;
}

void Node::setPhysicsBody(PhysicsBody* physicsBody) {
    // Removing first could free the body we are about to add again.
    if (physicsBody == _physicsBody) return;
    // This extra reference covers the time between leaving the previous owner, which may hold the
    // last one, and being added here. It is given back after the add.
    if (physicsBody) physicsBody->retain();
    if (_physicsBody) removeComponent(_physicsBody);
    if (physicsBody) {
        // One node per body: take it from the node that has it.
        if (Node* previous = physicsBody->getOwner()) previous->removeComponent(physicsBody);
        addComponent(physicsBody);
        physicsBody->release();
    }
}

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // The last argument asks for a paused start while the node is not running; resume in onEnter
    // lets the timer go. The other schedule calls pass the same value.
    if (_scheduler) _scheduler->scheduleUpdate(this, priority, !_running);
}

void Node::unscheduleUpdate() {
    if (_scheduler) _scheduler->unscheduleUpdate(this);
}

void Node::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f, kRepeatForever, 0.0f); }

void Node::schedule(SEL_SCHEDULE selector, float interval) { schedule(selector, interval, kRepeatForever, 0.0f); }

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    if (_scheduler && selector) _scheduler->schedule(selector, this, interval, repeat, delay, !_running);
}

// A repeat count of 0 means no repeats after the first call, so the selector runs once when the
// delay has passed.
void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void Node::unschedule(SEL_SCHEDULE selector) {
    if (selector == nullptr) return;
    if (_scheduler) _scheduler->unschedule(selector, this);
}

bool Node::isScheduled(SEL_SCHEDULE selector) const {
    return _scheduler && selector && _scheduler->isScheduled(selector, this);
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.0f, kRepeatForever, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, kRepeatForever, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    // Function objects can't be compared with each other, so the key together with this node is
    // what identifies the timer to unschedule and isScheduled.
    if (_scheduler) _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    if (_scheduler) _scheduler->schedule(callback, this, 0.0f, 0, delay, !_running, key);
}

void Node::unschedule(const std::string& key) {
    if (_scheduler) _scheduler->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const { return _scheduler && _scheduler->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() {
    if (_scheduler) _scheduler->unscheduleAllForTarget(this);
}

void Node::stopAllActions() {
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
}

void Node::updateTransform() {
    for (Node* child : _children) child->updateTransform();
}

// ---------------------------------------------------------------- transforms

const Mat4& Node::getNodeToParentTransform() const {
    if (!_transformDirty) return _transform;

    float x = _position.x;
    float y = _position.y;
    const float z = _positionZ;
    // With the anchor ignored, the position names the node's lower left corner, so the anchor is
    // added here and cancels the one taken off at the end.
    if (_ignoreAnchorPoint) {
        x += _anchorPointInPoints.x;
        y += _anchorPointInPoints.y;
    }
    const bool needsSkew = _skewX != 0.0f || _skewY != 0.0f;
    // Scaled here because the move back by the anchor comes before the scales are put on the
    // columns.
    const Vec2 anchor(_anchorPointInPoints.x * _scaleX, _anchorPointInPoints.y * _scaleY);
    // Without skew this cancels the anchor added to the translation below. For position 100 and
    // anchor 50, x becomes 50, the translation is 100 again, and the move back leaves the corner
    // at 50. With skew the anchor has to come off after the skew, so x is left alone.
    if (!needsSkew && !_anchorPointInPoints.isZero()) {
        x -= anchor.x;
        y -= anchor.y;
    }

    // The common 2D node: no 3D rotation, no rotation skew, no skew.
    if (!needsSkew && !_useAdditionalTransform && _rotationZX == _rotationZY && _rotationQuat.x == 0.0f &&
        _rotationQuat.y == 0.0f) {
        nodeComposePlanarTransform(_rotationQuat, x + anchor.x, y + anchor.y, z, anchor, _scaleX, _scaleY, _scaleZ,
                                   _transform.m);
        _transformDirty = false;
        return _transform;
    }

    Mat4 translation;
    Mat4::createTranslation(x + anchor.x, y + anchor.y, z, &translation);
    Mat4::createRotation(_rotationQuat, &_transform);

    // With unequal angles the quaternion holds no Z turn, so it is applied here, with one angle
    // for each axis. For 0 and 90 on an otherwise unrotated node the x axis turns to (0, -1) while
    // the y axis stays at (0, 1).
    if (_rotationZX != _rotationZY) {
        const float radiansX = -_rotationZX * kNodeDegreesToRadians;
        const float radiansY = -_rotationZY * kNodeDegreesToRadians;
        const float cx = std::cos(radiansX);
        const float sx = std::sin(radiansX);
        const float cy = std::cos(radiansY);
        const float sy = std::sin(radiansY);
        float* m = _transform.m;
        // The old values are kept because each new element in one row needs both rows as they
        // were.
        const float m0 = m[0], m1 = m[1], m4 = m[4], m5 = m[5], m8 = m[8], m9 = m[9];
        m[0] = cy * m0 - sx * m1;
        m[4] = cy * m4 - sx * m5;
        m[8] = cy * m8 - sx * m9;
        m[1] = sy * m0 + cx * m1;
        m[5] = sy * m4 + cx * m5;
        m[9] = sy * m8 + cx * m9;
    }

    _transform = translation * _transform;
    _transform.translate(-anchor.x, -anchor.y, 0.0f);

    // Scaling whole columns equals multiplying by a scale matrix on the right, so the scale acts
    // before the rotation and follows the node's own axes.
    if (_scaleX != 1.0f) {
        _transform.m[0] *= _scaleX;
        _transform.m[1] *= _scaleX;
        _transform.m[2] *= _scaleX;
    }
    if (_scaleY != 1.0f) {
        _transform.m[4] *= _scaleY;
        _transform.m[5] *= _scaleY;
        _transform.m[6] *= _scaleY;
    }
    if (_scaleZ != 1.0f) {
        _transform.m[8] *= _scaleZ;
        _transform.m[9] *= _scaleZ;
        _transform.m[10] *= _scaleZ;
    }

    if (needsSkew) {
        Mat4 skew;
        // Each tangent moves one coordinate in proportion to the other: a skew X of 45 degrees
        // puts 1 in m[4], which takes the point (0, 10) to (10, 10).
        skew.m[1] = std::tan(_skewY * kNodeDegreesToRadians);
        skew.m[4] = std::tan(_skewX * kNodeDegreesToRadians);
        _transform = _transform * skew;
        if (!_anchorPointInPoints.isZero()) {
            const float px = _anchorPointInPoints.x;
            const float py = _anchorPointInPoints.y;
            // Takes the anchor off through the finished columns. The points are used unscaled here
            // because the columns already contain the scale.
            _transform.m[12] += -_transform.m[0] * px - _transform.m[4] * py;
            _transform.m[13] += -_transform.m[1] * px - _transform.m[5] * py;
        }
    }

    // Multiplied on the right, so it acts first, in the node's own space.
    if (_useAdditionalTransform) _transform = _transform * _additionalTransform;
    _transformDirty = false;
    return _transform;
}

void Node::setNodeToParentTransform(const Mat4& transform) {
    // The matrix holds until a setter marks the transform dirty, and it is then rebuilt from the
    // properties, which this call leaves unchanged.
    _transform = transform;
    _transformDirty = false;
    _transformUpdated = true;
    _inverseDirty = true;
}

AffineTransform Node::getNodeToParentAffineTransform() const {
    AffineTransform ret;
    mat4ToAffineTransform(getNodeToParentTransform().m, &ret);
    return ret;
}

Mat4 Node::getNodeToParentTransform(Node* ancestor) const {
    Mat4 t(getNodeToParentTransform());
    // The ancestor's own matrix is left out, so the result is in the ancestor's space. With null,
    // or a node that is not above this one, the product runs through the root.
    for (Node* p = _parent; p != nullptr && p != ancestor; p = p->getParent()) {
        t = p->getNodeToParentTransform() * t;
    }
    return t;
}

AffineTransform Node::getNodeToParentAffineTransform(Node* ancestor) const {
    AffineTransform t(getNodeToParentAffineTransform());
    for (Node* p = _parent; p != nullptr && p != ancestor; p = p->getParent()) {
        // The arguments stand in the reverse of the Mat4 product above: the transform applied
        // first comes first.
        t = AffineTransformConcat(t, p->getNodeToParentAffineTransform());
    }
    return t;
}

const Mat4& Node::getParentToNodeTransform() const {
    // The inverse is worked out only when asked for after a change, and its flag is separate
    // because most changes are never followed by such a request.
    if (_inverseDirty) {
        _inverse = getNodeToParentTransform().getInversed();
        _inverseDirty = false;
    }
    return _inverse;
}

AffineTransform Node::getParentToNodeAffineTransform() const {
    AffineTransform ret;
    mat4ToAffineTransform(getParentToNodeTransform().m, &ret);
    return ret;
}

Mat4 Node::getNodeToWorldTransform() const { return getNodeToParentTransform(nullptr); }

AffineTransform Node::getNodeToWorldAffineTransform() const { return getNodeToParentAffineTransform(nullptr); }

// Worked out on every call and not cached, since a move of any ancestor would change it without
// marking this node. Callers converting many points do better to keep the matrix.
Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().getInversed(); }

AffineTransform Node::getWorldToNodeAffineTransform() const {
    return AffineTransformInvert(getNodeToWorldAffineTransform());
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    const Mat4 tmp = getWorldToNodeTransform();
    Vec4 out;
    // The w of 1 makes the point take the matrix's translation; with 0 it would be treated as a
    // direction.
    tmp.transformVector(Vec4(worldPoint.x, worldPoint.y, 0.0f, 1.0f), &out);
    return Vec2(out.x, out.y);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    const Mat4 tmp = getNodeToWorldTransform();
    Vec4 out;
    tmp.transformVector(Vec4(nodePoint.x, nodePoint.y, 0.0f, 1.0f), &out);
    return Vec2(out.x, out.y);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measured from the anchor instead of the corner: with the anchor at (50, 25), the world point
    // on the anchor gives (0, 0).
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Vec2 Node::convertTouchToNodeSpace(Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

Vec2 Node::convertTouchToNodeSpaceAR(Touch* touch) const {
    return convertToNodeSpace(touch->getLocation()) - _anchorPointInPoints;
}

bool screenPointHitsRect(const Vec2& point, const Camera* camera, const Mat4& worldToNode, const Rect& rect,
                         Vec3* hitPoint) {
    if (camera == nullptr || rect.size.width <= 0.0f || rect.size.height <= 0.0f) return false;
    // The same screen point at the two ends of the depth range gives a line through the scene.
    // Both ends are moved into the node's space, where the rectangle lies in the plane z = 0.
    Vec3 nearPoint = camera->unprojectGL(Vec3(point.x, point.y, -1.0f));
    Vec3 farPoint = camera->unprojectGL(Vec3(point.x, point.y, 1.0f));
    worldToNode.transformPoint(&nearPoint);
    worldToNode.transformPoint(&farPoint);

    const Vec3 direction = farPoint - nearPoint;
    const Vec3 a(rect.origin.x, rect.origin.y, 0.0f);
    const Vec3 b = Vec3(rect.origin.x + rect.size.width, rect.origin.y, 0.0f) - a;
    const Vec3 c = Vec3(rect.origin.x, rect.origin.y + rect.size.height, 0.0f) - a;
    Vec3 normal;
    Vec3::cross(b, c, &normal);
    const float denominator = normal.dot(direction);
    // The line runs parallel to the rectangle's plane, so there is no single crossing and the
    // division below would be by zero.
    if (denominator == 0.0f) return false;
    // The fraction of the way from near to far at which the plane is crossed: with near z = 10 and
    // far z = -10 it is 0.5.
    const float t = (normal.dot(a) - normal.dot(nearPoint)) / denominator;
    const Vec3 hit = nearPoint + direction * t;
    // Written for any crossing with the plane, even one outside the rectangle. After the two
    // earlier returns it is left untouched.
    if (hitPoint) *hitPoint = hit;
    return rect.containsPoint(Vec2(hit.x, hit.y));
}

// ---------------------------------------------------------------- drawing

void Node::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {}

void Node::draw() { draw(_director->getRenderer(), _modelViewTransform, FLAG_TRANSFORM_DIRTY); }

void Node::visit() {
    // The dirty flag makes the whole visited subtree rebuild its model-view matrices, since
    // nothing is known about the matrix on the stack.
    visit(_director->getRenderer(), _director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW),
          FLAG_TRANSFORM_DIRTY);
}

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags) {
    // Placed again when the parent's size changed in this visit or the fraction itself did.
    if (_usingNormalizedPosition && ((parentFlags & FLAG_CONTENT_SIZE_DIRTY) || _normalizedPositionDirty)) {
        if (_parent) {
            const Size& size = _parent->getContentSize();
            // Written directly because setPosition would end the normalized mode. A fraction of
            // 0.5 in a parent 480 wide gives 240.
            _position.x = _normalizedPosition.x * size.width;
            _position.y = _normalizedPosition.y * size.height;
            if (holdsChildren()) ++s_placementEpoch;
        }
        markTransformDirty();
        _normalizedPositionDirty = false;
    }
    // The parent's flags are kept and this node's are added, and visit hands the sum to the
    // children. A node that moved thus makes each visited node below it recompute, while with no
    // flag set the cached matrix stays.
    uint32_t flags = parentFlags;
    flags |= _transformUpdated ? FLAG_TRANSFORM_DIRTY : 0u;
    flags |= _contentSizeDirty ? FLAG_CONTENT_SIZE_DIRTY : 0u;
    if (flags & FLAG_DIRTY_MASK) {
        const Mat4& local = getNodeToParentTransform();
        if (MathUtil::isPlanarMatrix(local.m)) {
            MathUtil::multiplyMatrixByPlanar(parentTransform.m, local.m, _modelViewTransform.m);
        } else {
            Mat4::multiply(parentTransform, local, &_modelViewTransform);
        }
    }
    // Cleared only after the flags were read; the returned value is what carries the change on to
    // the children.
    _transformUpdated = false;
    _contentSizeDirty = false;
    return flags;
}

bool Node::isVisibleToVisitingCamera() const {
    const Camera* camera = Camera::getVisitingCamera();
    // Visible when the mask shares a bit with the camera's flag: mask 3 is seen by a camera with
    // flag 2, mask 1 is not. With no camera being visited, everything counts as visible.
    return camera == nullptr || (static_cast<unsigned short>(camera->getCameraFlag()) & _cameraMask) != 0;
}

namespace {
// The children lists of the visits in progress, one per depth; a deque, so
// a deeper visit adding one leaves the outer ones where they are. Scenes are
// visited on the main thread only.
std::deque<std::vector<Node*>> nodeVisitLists;
// The index of the first list not in use. A visit takes that list and raises the index, and gives
// it back when it ends.
std::size_t nodeVisitDepth = 0;

// Asks for the next sibling's object while this one is visited: a large
// scene's nodes are not in cache, and a visit is too long for the processor
// to reach the next node's loads by itself. The span is about a sprite's
// size, the node a large scene has most of; asking past a smaller node's end
// costs only bandwidth.
inline void prefetchForVisit(const Node* node) {
    constexpr std::size_t span = 1280;
    const char* bytes = reinterpret_cast<const char*>(node);
    // A prefetch is only a hint and does not fault on a bad address, which is why asking past the
    // end of a smaller object is allowed. The loop issues 1280 / 64 = 20 of them.
    for (std::size_t offset = 0; offset < span; offset += 64) __builtin_prefetch(bytes + offset);
}

// Keeps of a visit's list from `from` to `end` the children still attached,
// in order, and moves `split` (where the node draws itself) with them: a
// child taken out before its turn may have been freed, so its entry is
// looked for among the children rather than read.
void keepAttachedChildren(std::vector<Node*>& children, std::size_t from, std::size_t& end, std::size_t& split,
                          const Vector<Node*>& attached) {
    // Sorted by address so that each entry is looked up by binary search. Only pointer values are
    // compared, so a freed child is never read.
    std::vector<Node*> present(attached.begin(), attached.end());
    std::sort(present.begin(), present.end());
    // With children A, B, C, D, from 1, split 2 and end 4, and B gone, C and D move to places 1
    // and 2, split becomes 1 and end becomes 3.
    std::size_t kept = from;
    std::size_t keptSplit = split;
    for (std::size_t i = from; i < end; ++i) {
        if (i == split) keptSplit = kept;
        if (std::binary_search(present.begin(), present.end(), children[i])) children[kept++] = children[i];
    }
    // Here every remaining entry comes before the node's own drawing, so the split moves to the
    // new end. A split before `from` has been passed already and stays as it is.
    if (split >= end) keptSplit = kept;
    if (split >= from) split = keptSplit;
    end = kept;
}
}  // namespace

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);

    // Loaded on the director's stack for drawing code that reads the current matrix from there;
    // the pop at the end has to match it on every path past this point.
    _director->pushAndLoadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    // Decides only this node's own drawing. The children are visited either way and check their
    // own masks.
    const bool visibleByCamera = isVisibleToVisitingCamera();
    if (!_children.empty()) {
        sortAllChildren();
        // The walk goes over the children as they were when it began (one
        // added by a draw waits for the next frame): the negative ones, this
        // node, the rest. The list is one kept per depth of the tree, so a
        // frame allocates none. Each child is held only while it is visited,
        // when it is in cache anyway; one that a draw takes out before its
        // turn is left out.
        if (nodeVisitDepth == nodeVisitLists.size()) nodeVisitLists.emplace_back();
        std::vector<Node*>& children = nodeVisitLists[nodeVisitDepth++];
        // The level is given back however the walk ends.
        struct VisitLevel {
            std::vector<Node*>& children;
            ~VisitLevel() {
                children.clear();
                --nodeVisitDepth;
            }
        } level{children};
        children.assign(_children.begin(), _children.end());
        std::size_t end = children.size();
        // The list has just been sorted, so the children with negative Z stand together at its
        // front.
        std::size_t negatives = 0;
        while (negatives < end && children[negatives]->_localZOrder < 0) ++negatives;
        uint32_t removedSeen = _childrenRemoved;
        bool drewSelf = false;
        // With children at Z -1, 0 and 1 the first is visited, then the node draws itself, then
        // the other two are visited. Removals are looked for at the top of each round, so one made
        // by the last child or by the node's own draw is seen before the next pointer is used.
        for (std::size_t i = 0;;) {
            if (_childrenRemoved != removedSeen) {
                keepAttachedChildren(children, i, end, negatives, _children);
                removedSeen = _childrenRemoved;
            }
            // Tested before the end of the list, so a node whose children are all negative still
            // draws itself, last. The flag stops a second drawing, since the index does not move
            // in this round.
            if (i == negatives && !drewSelf) {
                drewSelf = true;
                if (visibleByCamera) draw(renderer, _modelViewTransform, flags);
                continue;
            }
            if (i == end) break;
            // Two ahead, as the next child is about to be visited and a request for it now would
            // come late.
            if (i + 2 < end) prefetchForVisit(children[i + 2]);
            Node* child = children[i++];
            // Its own draw may detach it.
            ScopedRetain held(child);
            child->visit(renderer, _modelViewTransform, flags);
        }
    } else if (visibleByCamera) {
        draw(renderer, _modelViewTransform, flags);
    }

    _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void Node::setCameraMask(unsigned short mask, bool applyChildren) {
    _cameraMask = mask;
    if (applyChildren) {
        for (Node* child : _children) child->setCameraMask(mask, applyChildren);
    }
}

// ---------------------------------------------------------------- colour

void Node::setOpacity(uint8_t opacity) {
    // The real value is what the caller set; the displayed one is worked out from it and the
    // parent's, so a parent that fades out and in again costs the node nothing.
    _displayedOpacity = _realOpacity = opacity;
    updateCascadeOpacity();
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The fraction is cut off: a real opacity of 128 under a parent showing 128 gives 64.25,
    // stored as 64. Full opacity on one side leaves the other value unchanged.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255.0);
    updateColor();
    if (_cascadeOpacityEnabled) {
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
    }
}

void Node::setCascadeOpacityEnabled(bool cascadeOpacityEnabled) {
    if (_cascadeOpacityEnabled == cascadeOpacityEnabled) return;
    _cascadeOpacityEnabled = cascadeOpacityEnabled;
    if (cascadeOpacityEnabled) {
        updateCascadeOpacity();
    } else {
        disableCascadeOpacity();
    }
}

void Node::updateCascadeOpacity() {
    uint8_t parentOpacity = 255;
    // The parent's displayed value already includes everything above it, so one look up is enough.
    // A parent that does not cascade counts as 255.
    if (_parent != nullptr && _parent->isCascadeOpacityEnabled()) parentOpacity = _parent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void Node::disableCascadeOpacity() {
    _displayedOpacity = _realOpacity;
    // Passing 255 takes this node's influence off the children, which return to their own opacity.
    for (Node* child : _children) child->updateDisplayedOpacity(255);
}

void Node::setColor(const Color3B& color) {
    _displayedColor = _realColor = color;
    updateCascadeColor();
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is worked out from the real colour as the opacity is, so repeated updates do
    // not darken it further.
    _displayedColor.r = static_cast<uint8_t>(_realColor.r * parentColor.r / 255.0);
    _displayedColor.g = static_cast<uint8_t>(_realColor.g * parentColor.g / 255.0);
    _displayedColor.b = static_cast<uint8_t>(_realColor.b * parentColor.b / 255.0);
    updateColor();
    if (_cascadeColorEnabled) {
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
    }
}

void Node::setCascadeColorEnabled(bool cascadeColorEnabled) {
    if (_cascadeColorEnabled == cascadeColorEnabled) return;
    _cascadeColorEnabled = cascadeColorEnabled;
    if (_cascadeColorEnabled) {
        updateCascadeColor();
    } else {
        disableCascadeColor();
    }
}

void Node::updateCascadeColor() {
    Color3B parentColor(255, 255, 255);
    // White changes no channel, so it stands for having no parent or one that does not cascade.
    if (_parent && _parent->isCascadeColorEnabled()) parentColor = _parent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::cascadeIntoNewChild(Node* child) {
    if (_cascadeColorEnabled) {
        Color3B parentColor(255, 255, 255);
        if (_parent && _parent->isCascadeColorEnabled()) parentColor = _parent->getDisplayedColor();
        const Color3B current(static_cast<uint8_t>(_realColor.r * parentColor.r / 255.0),
                              static_cast<uint8_t>(_realColor.g * parentColor.g / 255.0),
                              static_cast<uint8_t>(_realColor.b * parentColor.b / 255.0));
        // When the displayed colour is already what a full update would give, the siblings are
        // right too and only the new child needs it. Adding n children then takes n updates
        // instead of about n squared. The formula has to stay equal to the one in
        // updateDisplayedColor.
        if (current == _displayedColor) {
            child->updateDisplayedColor(_displayedColor);
        } else {
            updateCascadeColor();
        }
    }
    if (_cascadeOpacityEnabled) {
        uint8_t parentOpacity = 255;
        if (_parent && _parent->isCascadeOpacityEnabled())
            parentOpacity = _parent->getDisplayedOpacity();
        // The same shortcut for opacity; if the values differ, the full update reaches the new
        // child along with the others.
        if (static_cast<uint8_t>(_realOpacity * parentOpacity / 255.0) == _displayedOpacity) {
            child->updateDisplayedOpacity(_displayedOpacity);
        } else {
            updateCascadeOpacity();
        }
    }
}

void Node::disableCascadeColor() {
    // White gives each child its own real colour back, and the change goes further down through
    // those that cascade.
    for (Node* child : _children) child->updateDisplayedColor(Color3B(255, 255, 255));
}

}  // namespace mosaic
