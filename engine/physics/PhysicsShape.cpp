#include "engine/physics/PhysicsShape.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>
#include <chipmunk/chipmunk_unsafe.h>

#include <cmath>
#include <new>

#include "engine/physics/PhysicsBody.h"

namespace mosaic {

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
    for (cpShape* shape : _cpShapes) {
        // A shape still in a space (put there by hand) must leave it before
        // it is freed, or the space keeps a dangling pointer.
        cpSpace* space = cpShapeGetSpace(shape);
        if (space && !cpSpaceIsLocked(space)) cpSpaceRemoveShape(space, shape);
        cpShapeSetUserData(shape, nullptr);
        cpShapeFree(shape);
    }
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
    cpShapeSetUserData(shape, this);
    if (_body) {
        cpShapeSetBody(shape, _body->getCpBody());
        // A body already simulated gets the new geometry at once.
        cpSpace* space = cpBodyGetSpace(_body->getCpBody());
        if (space && !cpSpaceIsLocked(space)) cpSpaceAddShape(space, shape);
    }
    _cpShapes.push_back(shape);
    _geometry.push_back(std::move(geometry));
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
