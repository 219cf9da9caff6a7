#pragma once

#include "engine/particle3d/affectors/PUAffector.h"

namespace mosaic {

// Turns each particle towards the one processed before it and can stretch
// it to reach that one.
class PUAlignAffector : public PUAffector {
public:
    static PUAlignAffector* create();
    void firstParticleUpdate(PUParticle3D* particle, float deltaTime) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    bool isResize() const { return _resize; }
    void setResize(bool resize) { _resize = resize; }

private:
    bool _resize = false;
    PUParticle3D* _previousParticle = nullptr;
};

}  // namespace mosaic
