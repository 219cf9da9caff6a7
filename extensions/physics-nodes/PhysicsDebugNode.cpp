/*
 * Draws a Chipmunk space by rebuilding the DrawNode geometry on each draw: the old geometry is
 * cleared, Chipmunk calls drawShape and drawConstraint back with the node as their data, and the
 * base class renders the result. A table from space to nodes mirrors each node's _spacePtr;
 * setSpace and the destructor keep the two in step. Through it forgetSpace can detach the nodes
 * before a space is freed. No lock guards the table, so these calls belong on one thread.
 */
#include "extensions/physics-nodes/PhysicsDebugNode.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>

#include <algorithm>
#include <new>
#include <unordered_map>
#include <vector>

namespace mosaic {
namespace extension {

const Color4F PhysicsDebugNode::constraintColor(0.0f, 1.0f, 0.0f, 0.5f);

namespace {

Vec2 toVec2(cpVect v) { return Vec2(static_cast<float>(v.x), static_cast<float>(v.y)); }

// Grey means static, asleep or without a body, dark grey a body idle past the threshold but still
// awake, red a moving or recently moved one.
Color4F shapeColor(cpShape* shape) {
    cpBody* body = cpShapeGetBody(shape);
    if (body == nullptr) return Color4F(0.5f, 0.5f, 0.5f, 0.5f);
    if (cpBodyGetType(body) == CP_BODY_TYPE_STATIC || cpBodyIsSleeping(body)) return Color4F(0.5f, 0.5f, 0.5f, 0.5f);
    cpSpace* space = cpBodyGetSpace(body);
    // A body can be idle this long and stay awake while others it touches still move. With
    // Chipmunk's default threshold, infinity, this does not hold for a finite idle time.
    if (space != nullptr && body->sleeping.idleTime > cpSpaceGetSleepTimeThreshold(space))
        return Color4F(0.33f, 0.33f, 0.33f, 0.5f);
    return Color4F(1.0f, 0.0f, 0.0f, 0.5f);
}

void drawShape(cpShape* shape, void* data) {
    auto* node = static_cast<DrawNode*>(data);
    cpBody* body = cpShapeGetBody(shape);
    if (body == nullptr) return;
    const Color4F color = shapeColor(shape);
    switch (shape->klass->type) {
        case CP_CIRCLE_SHAPE: {
            const Vec2 centre = toVec2(cpBodyLocalToWorld(body, cpCircleShapeGetOffset(shape)));
            const float radius = static_cast<float>(cpCircleShapeGetRadius(shape));
            // A radius below 1 is drawn as 1 so that the circle stays visible.
            node->drawDot(centre, std::max(radius, 1.0f), color);
            const Vec2 rotation = toVec2(cpBodyGetRotation(body));
            // The rotation is the unit vector (cos, sin), so this spoke shows the body's angle:
            // centre (10, 20), radius 5 and a quarter turn end it at (10, 25).
            node->drawSegment(centre, centre + rotation * radius, 1.0f, color);
            break;
        }
        case CP_SEGMENT_SHAPE: {
            const Vec2 a = toVec2(cpBodyLocalToWorld(body, cpSegmentShapeGetA(shape)));
            const Vec2 b = toVec2(cpBodyLocalToWorld(body, cpSegmentShapeGetB(shape)));
            node->drawSegment(a, b, std::max(static_cast<float>(cpSegmentShapeGetRadius(shape)), 2.0f), color);
            break;
        }
        case CP_POLY_SHAPE: {
            const int count = cpPolyShapeGetCount(shape);
            std::vector<Vec2> vertices;
            vertices.reserve(static_cast<std::size_t>(count));
            // Chipmunk keeps the vertices in the body's coordinates, so each one is moved to world
            // space.
            for (int i = 0; i < count; ++i)
                vertices.push_back(toVec2(cpBodyLocalToWorld(body, cpPolyShapeGetVert(shape, i))));
            // Moves alpha halfway to opaque, 0.5 to 0.75, so the outline stands out from the fill.
            const Color4F border(color.r, color.g, color.b, color.a * 0.5f + 0.5f);
            node->drawPolygon(vertices.data(), count, color, 1.0f, border);
            break;
        }
        default: break;
    }
}

// Turns an anchor from body to world coordinates by rotating it, then adding the body's position.
// A body at (10, 20) after a quarter turn puts anchor (3, 0) at (10, 23).
Vec2 worldAnchor(cpBody* body, cpVect anchor) {
    const cpVect p = cpBodyGetPosition(body);
    const cpVect r = cpvrotate(anchor, cpBodyGetRotation(body));
    return toVec2(cpvadd(p, r));
}

void drawConstraint(cpConstraint* constraint, void* data) {
    auto* node = static_cast<DrawNode*>(data);
    cpBody* bodyA = cpConstraintGetBodyA(constraint);
    cpBody* bodyB = cpConstraintGetBodyB(constraint);
    const Color4F& color = PhysicsDebugNode::constraintColor;
    // Both joints look the same, but Chipmunk's getters check the joint's kind, so each needs its
    // own. Constraints that match no branch, such as springs and motors, draw nothing.
    if (cpConstraintIsPinJoint(constraint) || cpConstraintIsSlideJoint(constraint)) {
        const bool pin = cpConstraintIsPinJoint(constraint);
        const Vec2 a = worldAnchor(bodyA, pin ? cpPinJointGetAnchorA(constraint) : cpSlideJointGetAnchorA(constraint));
        const Vec2 b = worldAnchor(bodyB, pin ? cpPinJointGetAnchorB(constraint) : cpSlideJointGetAnchorB(constraint));
        node->drawDot(a, 3.0f, color);
        node->drawDot(b, 3.0f, color);
        node->drawSegment(a, b, 1.0f, color);
    } else if (cpConstraintIsPivotJoint(constraint)) {
        node->drawDot(worldAnchor(bodyA, cpPivotJointGetAnchorA(constraint)), 3.0f, color);
        node->drawDot(worldAnchor(bodyB, cpPivotJointGetAnchorB(constraint)), 3.0f, color);
    } else if (cpConstraintIsGrooveJoint(constraint)) {
        // Both ends of the groove are fixed to body A; only the sliding anchor belongs to body B.
        const Vec2 grooveA = worldAnchor(bodyA, cpGrooveJointGetGrooveA(constraint));
        const Vec2 grooveB = worldAnchor(bodyA, cpGrooveJointGetGrooveB(constraint));
        node->drawDot(worldAnchor(bodyB, cpGrooveJointGetAnchorB(constraint)), 3.0f, color);
        node->drawSegment(grooveA, grooveB, 1.0f, color);
    }
}

}  // namespace

namespace {

// The nodes drawing each space, so that a space's end reaches them.
std::unordered_multimap<cpSpace*, PhysicsDebugNode*>& nodesOnSpaces() {
    static std::unordered_multimap<cpSpace*, PhysicsDebugNode*> table;
    return table;
}

// Several nodes may share a space, so the entry is matched by node as well. It returns right after
// the erase, which makes the iterator invalid.
void unfile(cpSpace* space, PhysicsDebugNode* node) {
    auto range = nodesOnSpaces().equal_range(space);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second != node) continue;
        nodesOnSpaces().erase(it);
        return;
    }
}

}  // namespace

PhysicsDebugNode* PhysicsDebugNode::create(cpSpace* space) {
    return initAutoreleased(new (std::nothrow) PhysicsDebugNode(), [space](PhysicsDebugNode& made) {
        if (!made.init()) return false;
        made.setSpace(space);
        return true;
    });
}

PhysicsDebugNode::~PhysicsDebugNode() {
    if (_spacePtr) unfile(_spacePtr, this);
}

void PhysicsDebugNode::setSpace(cpSpace* space) {
    // Without this return, setting the same space again would file the node twice, and the
    // destructor, which removes one entry, would leave a dangling pointer in the table.
    if (space == _spacePtr) return;
    if (_spacePtr) unfile(_spacePtr, this);
    _spacePtr = space;
    if (space) nodesOnSpaces().emplace(space, this);
}

void PhysicsDebugNode::forgetSpace(cpSpace* space) {
    auto range = nodesOnSpaces().equal_range(space);
    for (auto it = range.first; it != range.second; ++it) {
        // Set directly, not through setSpace, which would erase entries from the range being
        // walked. With a null pointer the destructor later skips unfile.
        it->second->_spacePtr = nullptr;
        it->second->clear();
    }
    nodesOnSpaces().erase(space);
}

void PhysicsDebugNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (_spacePtr == nullptr) return;
    // Without this, each frame's geometry would pile up on that of the frames before.
    clear();
    cpSpaceEachShape(_spacePtr, &drawShape, this);
    cpSpaceEachConstraint(_spacePtr, &drawConstraint, this);
    DrawNode::draw(renderer, transform, flags);
}

}  // namespace extension
}  // namespace mosaic
