#pragma once

#include "engine/particle3d/behaviours/PUBehaviour.h"

namespace mosaic {

// Keeps a particle on its master particle (assigned by the slave emitter)
// until the master expires. The master's technique is retained while the
// link exists, so the master record is never freed under the slave; the
// slave emitter cuts the link when the master expires or its record is
// emitted again for another particle.
class PUSlaveBehaviour : public PUBehaviour {
public:
    static PUSlaveBehaviour* create();
    ~PUSlaveBehaviour() override;

    void updateBehaviour(PUParticle3D* particle, float timeElapsed) override;
    PUBehaviour* clone() override;
    // The base copy only: a copy has no master.
    void copyAttributesTo(PUBehaviour* behaviour) override;

    void setMasterParticle(PUParticle3D* master, PUParticleSystem3D* masterTechnique);
    void clearMasterParticle() { setMasterParticle(nullptr, nullptr); }
    PUParticle3D* getMasterParticle() const { return _masterParticle; }

private:
    PUParticle3D* _masterParticle = nullptr;
    PUParticleSystem3D* _masterTechnique = nullptr;
};

}  // namespace mosaic
