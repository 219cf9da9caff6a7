/*
 * Declares a collider that adds two stored values to its base and overrides only the copying of
 * attributes, so changing them affects nothing else in this class.
 */
#pragma once

#include "engine/particle3d/affectors/PUBaseCollider.h"

namespace mosaic {

// Holds the settings of particle-against-particle collision; it changes no
// particle.
class PUParticle3DInterParticleCollider : public PUBaseCollider {
public:
    enum InterParticleCollisionResponse { IPCR_AVERAGE_VELOCITY = 0, IPCR_ANGLE_BASED_VELOCITY = 1 };

    static PUParticle3DInterParticleCollider* create();
    void copyAttributesTo(PUAffector* affector) override;

    float getAdjustment() const { return _adjustment; }
    void setAdjustment(float adjustment) { _adjustment = adjustment; }
    int getInterParticleCollisionResponse() const { return _interParticleCollisionResponse; }
    // Takes a plain int and stores it unchecked, so values outside the enum are kept as given.
    void setInterParticleCollisionResponse(int response) { _interParticleCollisionResponse = response; }

private:
    float _adjustment = 1.0f;
    int _interParticleCollisionResponse = IPCR_AVERAGE_VELOCITY;
};

}  // namespace mosaic
