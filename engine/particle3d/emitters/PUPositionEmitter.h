/*
 * Holds the point list, the draw mode and the cursor through which ordered requests and placements
 * stay in step.
 */
#pragma once

#include <vector>

#include "engine/particle3d/emitters/PUEmitter.h"

namespace mosaic {

// Emits at a list of points, in order (each once per start) or at random.
class PUPositionEmitter : public PUEmitter {
public:
    static PUPositionEmitter* create();
    PUEmitter* clone() override;
    void copyAttributesTo(PUEmitter* emitter) override;
    void notifyStart() override;
    unsigned short calculateRequestedParticles(float timeElapsed) override;
    void initParticlePosition(PUParticle3D* particle) override;

    void addPosition(const Vec3& position) { _positionList.push_back(position); }
    const std::vector<Vec3>& getPositions() const { return _positionList; }
    // Leaves the cursor where it is; notifyStart rewinds it.
    void removeAllPositions() { _positionList.clear(); }
    bool isRandomized() const { return _randomized; }
    void setRandomized(bool randomized) { _randomized = randomized; }

private:
    std::vector<Vec3> _positionList;
    bool _randomized = true;
    // Next point to use in ordered mode; random draws ignore it. Equal to the list size once every
    // point is spent.
    size_t _index = 0;
};

}  // namespace mosaic
