#pragma once

#include <string>
#include <vector>

#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec3.h"
#include "engine/particle3d/renderers/PURender.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

class PUBillboardChain;

// One beam's wandering segment points.
class PUParticle3DBeamVisualData : public Ref {
public:
    static constexpr unsigned int kMaxSegments = 100;

    PUParticle3DBeamVisualData(size_t index, PUBillboardChain* billboardChain)
        : chainIndex(index), chain(billboardChain) {}

    // Widens every element of the beam's chain to `width`, or to 0 when hidden.
    virtual void setVisible(bool visible, float width);

    size_t chainIndex = 0;
    Vec3 points[kMaxSegments];
    Vec3 targetPoints[kMaxSegments];
    float updateCountdown = 0.0f;
    PUBillboardChain* chain = nullptr;
};

// Draws each visual particle as a jagged beam from the technique to the particle.
class PUBeamRender : public PURender, public PUListener {
public:
    static PUBeamRender* create(const std::string& texFile = "");

    void render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) override;
    void prepare() override;
    void unPrepare() override;
    void updateRender(PUParticle3D* particle, float deltaTime, bool firstParticle) override;
    PUBeamRender* clone() override;
    // A chain of elements (two vertices each) and the beam's own data per
    // particle, every element placed again each update.
    PUCost costPerParticle() const override;
    void copyAttributesTo(PUBeamRender* render);

    void particleEmitted(PUParticleSystem3D* particleSystem, PUParticle3D* particle) override;
    void particleExpired(PUParticleSystem3D* particleSystem, PUParticle3D* particle) override;

    bool isUseVertexColours() const { return _useVertexColours; }
    void setUseVertexColours(bool useVertexColours);
    size_t getMaxChainElements() const { return _maxChainElements; }
    void setMaxChainElements(size_t maxChainElements) { _maxChainElements = maxChainElements; }
    float getUpdateInterval() const { return _updateInterval; }
    void setUpdateInterval(float updateInterval) { _updateInterval = updateInterval; }
    float getDeviation() const { return _deviation; }
    void setDeviation(float deviation) { _deviation = deviation; }
    size_t getNumberOfSegments() const { return _numberOfSegments; }
    // Above 100 the point arrays would overflow: refused with a message.
    bool setNumberOfSegments(size_t numberOfSegments);
    bool isJump() const { return _jump; }
    void setJump(bool jump) { _jump = jump; }
    int getTexCoordDirection() const { return _texCoordDirection; }
    void setTexCoordDirection(int direction) { _texCoordDirection = direction; }

    PUBillboardChain* getBillboardChain() const { return _billboardChain; }
    size_t getFreeVisualDataCount() const { return _visualData.size(); }

    PUBeamRender();
    ~PUBeamRender() override;

private:
    void detachParticles();

    std::string _texFile;
    std::string _chainName;
    PUBillboardChain* _billboardChain = nullptr;
    std::vector<PUParticle3DBeamVisualData*> _allVisualData;
    std::vector<PUParticle3DBeamVisualData*> _visualData;
    size_t _quota = 0;
    bool _useVertexColours = false;
    size_t _maxChainElements = 10;
    float _updateInterval = 0.1f;
    float _deviation = 300.0f;
    size_t _numberOfSegments = 2;
    bool _jump = false;
    int _texCoordDirection = 1;
};

}  // namespace mosaic
