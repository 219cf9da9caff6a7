/*
 * Declares a box-shaped collider whose size is set in unscaled units and turned into world limits
 * once per frame.
 */
#pragma once

#include "engine/particle3d/affectors/PUBaseCollider.h"

namespace mosaic {

// Keeps particles out of (or, with inner collision, inside) a box centred
// on the affector.
class PUBoxCollider : public PUBaseCollider {
public:
    // The member initialisers below repeat these values as literals, so a changed default has to
    // be edited in both places.
    static const float DEFAULT_WIDTH;
    static const float DEFAULT_HEIGHT;
    static const float DEFAULT_DEPTH;

    static PUBoxCollider* create();
    void preUpdateAffector(float deltaTime) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    float getWidth() const { return _width; }
    void setWidth(float width) { _width = width; }
    float getHeight() const { return _height; }
    void setHeight(float height) { _height = height; }
    float getDepth() const { return _depth; }
    void setDepth(float depth) { _depth = depth; }
    bool isInnerCollision() const { return _innerCollision; }
    void setInnerCollision(bool innerCollision) { _innerCollision = innerCollision; }
    // Reflects the last preUpdateAffector call, with the affector's scale applied, so a new size
    // shows up here only after the next one.
    const AABB& getBox() const { return _box; }

private:
    void redirectAfterCollision(PUParticle3D* particle);
    bool isSmallestValue(float value, const Vec3& position) const;

    float _width = 100.0f;
    float _height = 100.0f;
    float _depth = 100.0f;
    // Face coordinates for the current frame; like _box and _predictedPosition they are working
    // state and are not copied to other affectors.
    float _xmin = 0.0f, _xmax = 0.0f, _ymin = 0.0f, _ymax = 0.0f, _zmin = 0.0f, _zmax = 0.0f;
    AABB _box;
    Vec3 _predictedPosition;
    bool _innerCollision = false;
};

}  // namespace mosaic
