#include "engine/physics/PhysicsShape.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>
#include <chipmunk/chipmunk_unsafe.h>

#include <cmath>
#include <new>
#include <numeric>
#include <string>

#include "engine/physics/PhysicsBody.h"

namespace mosaic {

namespace {

// How many shapes already in `space` a shape would overlap there, by their
// boxes at their bodies' present places (the shape must have a body).
size_t physicsOverlapsInSpace(cpSpace* space, cpShape* shape) {
    cpBody* body = cpShapeGetBody(shape);
    if (space == nullptr || body == nullptr) return 0;
    struct Count {
        cpBody* body;
        size_t pairs;
    } count{body, 0};
    // The box at the body's present place, as the space will index it.
    const cpBB box = cpShapeCacheBB(shape);
    cpSpaceBBQuery(
        space, box, cpShapeGetFilter(shape),
        [](cpShape* other, void* data) {
            auto* c = static_cast<Count*>(data);
            // Shapes of one body never collide.
            if (cpShapeGetBody(other) != c->body) ++c->pairs;
        },
        &count);
    return count.pairs;
}

}  // namespace

namespace {

// Chipmunk cannot build a shape of zero extent (its polygon hull and mass
// sums divide by the area); a node scaled to 0 keeps a tiny shape instead.
float physicsShapeSafeScale(float scale) {
    const float kMin = 1e-4f;
    if (std::fabs(scale) >= kMin) return scale;
    return scale < 0.0f ? -kMin : kMin;
}

}  // namespace

PhysicsShape* PhysicsShape::create() {
    return initAutoreleased(new (std::nothrow) PhysicsShape(), [&](PhysicsShape&) { return true; });
}

PhysicsShape::~PhysicsShape() {
    for (size_t i = 0; i < _cpShapes.size(); ++i) {
        cpShape* shape = _cpShapes[i];
        // A shape still in a space (put there by hand) must leave it before
        // it is freed, or the space keeps a dangling pointer.
        cpSpace* space = cpShapeGetSpace(shape);
        if (space && !cpSpaceIsLocked(space)) leaveSpace(i, space);
        cpShapeSetUserData(shape, nullptr);
        cpShapeFree(shape);
    }
    ContentAccount::process().release(
        std::accumulate(_pairBytes.begin(), _pairBytes.end(), size_t(0)));
}

bool PhysicsShape::enterSpace(cpSpace* space) {
    bool entered = true;
    for (size_t i = 0; i < _cpShapes.size(); ++i)
        if (cpShapeGetSpace(_cpShapes[i]) == nullptr && !enterSpace(i, space)) entered = false;
    return entered;
}

void PhysicsShape::leaveSpace(cpSpace* space) {
    for (size_t i = 0; i < _cpShapes.size(); ++i)
        if (cpShapeGetSpace(_cpShapes[i]) == space) leaveSpace(i, space);
}

bool physicsChargeOverlaps(cpSpace* space, cpShape* shape, const char* owner, size_t* charged) {
    const size_t pairs = physicsOverlapsInSpace(space, shape);
    const size_t bytes = pairs * ContentCosts::kPhysicsPairBytes;
    if (bytes > 0) {
        const std::string what = "a physics shape overlapping " + std::to_string(pairs) + " others";
        if (!ContentAccount::process().charge(bytes, owner, what.c_str())) return false;
    }
    *charged = bytes;
    return true;
}

bool PhysicsShape::enterSpace(size_t index, cpSpace* space) {
    cpShape* shape = _cpShapes[index];
    size_t bytes = 0;
    if (!physicsChargeOverlaps(space, shape, "physics world", &bytes)) return false;
    _pairBytes[index] = bytes;
    cpSpaceAddShape(space, shape);
    return true;
}

void PhysicsShape::leaveSpace(size_t index, cpSpace* space) {
    cpSpaceRemoveShape(space, _cpShapes[index]);
    ContentAccount::process().release(_pairBytes[index]);
    _pairBytes[index] = 0;
}

size_t PhysicsShape::chargedBytes() const {
    return _charge.bytes() + std::accumulate(_pairBytes.begin(), _pairBytes.end(), size_t(0));
}

bool PhysicsShape::addCpShape(cpShape* shape) {
    if (shape == nullptr || cpShapeGetSpace(shape) != nullptr || cpShapeGetUserData(shape) != nullptr) return false;
    Geometry geometry;
    geometry.kind = shape->klass->type;
    switch (shape->klass->type) {
        case CP_CIRCLE_SHAPE: {
            geometry.radius = static_cast<float>(cpCircleShapeGetRadius(shape));
            cpVect offset = cpCircleShapeGetOffset(shape);
            geometry.a = Vec2(float(offset.x), float(offset.y));
            break;
        }
        case CP_SEGMENT_SHAPE: {
            geometry.radius = static_cast<float>(cpSegmentShapeGetRadius(shape));
            cpVect a = cpSegmentShapeGetA(shape), b = cpSegmentShapeGetB(shape);
            geometry.a = Vec2(float(a.x), float(a.y));
            geometry.b = Vec2(float(b.x), float(b.y));
            break;
        }
        case CP_POLY_SHAPE: {
            geometry.radius = static_cast<float>(cpPolyShapeGetRadius(shape));
            const int count = cpPolyShapeGetCount(shape);
            for (int i = 0; i < count; ++i) {
                cpVect v = cpPolyShapeGetVert(shape, i);
                geometry.verts.emplace_back(float(v.x), float(v.y));
            }
            break;
        }
        default:
            return false;
    }
    if (!_charge.charge(ContentCosts::kPhysicsShapeBytes, "physics world", "a physics shape"))
        return false;
    cpShapeSetUserData(shape, this);
    _cpShapes.push_back(shape);
    _geometry.push_back(std::move(geometry));
    _pairBytes.push_back(0);
    if (_body) {
        cpShapeSetBody(shape, _body->getCpBody());
        // A body already simulated gets the new geometry at once (unless the
        // account has no room for its pairs: it then waits out of the space).
        cpSpace* space = cpBodyGetSpace(_body->getCpBody());
        if (space && !cpSpaceIsLocked(space)) enterSpace(_cpShapes.size() - 1, space);
    }
    return true;
}

void PhysicsShape::setBody(PhysicsBody* body) {
    _body = body;
    cpBody* target = body ? body->getCpBody() : nullptr;
    for (cpShape* shape : _cpShapes) {
        // Chipmunk refuses to rebind a shape that is in a space.
        if (cpShapeGetSpace(shape) == nullptr) cpShapeSetBody(shape, target);
    }
}

void PhysicsShape::setScale(float scaleX, float scaleY) {
    const float sx = physicsShapeSafeScale(scaleX);
    const float sy = physicsShapeSafeScale(scaleY);
    // A circle stays a circle: its radius follows the mean of the two scales.
    const float radiusScale = (std::fabs(sx) + std::fabs(sy)) * 0.5f;
    for (size_t i = 0; i < _cpShapes.size(); ++i) {
        cpShape* shape = _cpShapes[i];
        const Geometry& g = _geometry[i];
        switch (g.kind) {
            case CP_CIRCLE_SHAPE:
                cpCircleShapeSetRadius(shape, g.radius * radiusScale);
                cpCircleShapeSetOffset(shape, cpv(g.a.x * sx, g.a.y * sy));
                break;
            case CP_SEGMENT_SHAPE:
                cpSegmentShapeSetEndpoints(shape, cpv(g.a.x * sx, g.a.y * sy), cpv(g.b.x * sx, g.b.y * sy));
                cpSegmentShapeSetRadius(shape, g.radius * radiusScale);
                break;
            case CP_POLY_SHAPE: {
                std::vector<cpVect> verts;
                verts.reserve(g.verts.size());
                for (const Vec2& v : g.verts) verts.push_back(cpv(v.x * sx, v.y * sy));
                // Chipmunk takes the convex hull, so a mirrored outline keeps its winding.
                cpPolyShapeSetVerts(shape, int(verts.size()), verts.data(), cpTransformIdentity);
                cpPolyShapeSetRadius(shape, g.radius * radiusScale);
                break;
            }
            default:
                break;
        }
        if (cpSpace* space = cpShapeGetSpace(shape)) {
            if (!cpSpaceIsLocked(space)) cpSpaceReindexShape(space, shape);
        }
    }
}

}  // namespace mosaic
