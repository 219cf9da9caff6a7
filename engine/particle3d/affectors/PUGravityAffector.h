#pragma once

#include "engine/particle3d/affectors/PUAffector.h"

namespace mosaic {

// Pulls particles towards the affector's world position, falling off as 1/r.
class PUGravityAffector : public PUAffector {
public:
    static PUGravityAffector* create();
    void preUpdateAffector(float deltaTime) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    float getGravity() const { return _gravity; }
    void setGravity(float gravity) { _gravity = gravity; }

private:
    float _gravity = 1.0f;
};

}  // namespace mosaic
