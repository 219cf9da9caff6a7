#pragma once

#include "engine/3d/AABB.h"
#include "engine/particle3d/affectors/PUAffector.h"

namespace mosaic {

// What every collider shares: friction, bounciness, how a particle is
// tested (point or box) and what a contact does (bounce, flow or nothing).
class PUBaseCollider : public PUAffector {
public:
    enum IntersectionType { INTERSECT_POINT = 0, INTERSECT_BOX = 1 };
    enum CollisionType { COLLIDE_NONE = 0, COLLIDE_BOUNCE = 1, COLLIDE_FLOW = 2 };

    void preUpdateAffector(float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    float getFriction() const { return _friction; }
    void setFriction(float friction) { _friction = friction; }
    float getBouncyness() const { return _bouncyness; }
    void setBouncyness(float bouncyness) { _bouncyness = bouncyness; }
    IntersectionType getIntersectionType() const { return _intersectionType; }
    void setIntersectionType(const IntersectionType& type) { _intersectionType = type; }
    CollisionType getCollisionType() const { return _collisionType; }
    void setCollisionType(const CollisionType& type) { _collisionType = type; }
    float getVelocityScale() const { return _velocityScale; }

    // Visual particles only: spin × (friction − 1), with a random sign.
    void changeSpinAfterCollision(PUParticle3D* particle);
    static void calculateParticleBox(AABB& box, const Vec3& position, float width, float height, float depth);

protected:
    float _friction = 0.0f;
    float _bouncyness = 1.0f;
    IntersectionType _intersectionType = INTERSECT_POINT;
    CollisionType _collisionType = COLLIDE_BOUNCE;
    float _velocityScale = 1.0f;
};

// The points p with dot(normal, p) + d = 0.
class PUPlane {
public:
    PUPlane() = default;
    void setFromNormalAndPoint(const Vec3& normal, const Vec3& point);
    // Signed, not divided by the normal's length.
    float distanceTo(const Vec3& point) const { return normal.dot(point) + d; }

    Vec3 normal;
    float d = 0.0f;
};

}  // namespace mosaic
