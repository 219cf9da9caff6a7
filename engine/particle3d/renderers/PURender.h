#pragma once

#include <string>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/Vec3.h"
#include "engine/particle3d/system/PUCosts.h"
#include "engine/particle3d/system/PUSystemBudget.h"
#include "engine/renderer/RenderState.h"

namespace mosaic {

class ParticleSystem3D;
class Renderer;
struct PUParticle3D;

// Base of every particle renderer: draws a system's live particles.
class Particle3DRender : public Ref {
public:
    Particle3DRender();
    ~Particle3DRender() override;

    // Queues the drawing of the system's live particles.
    virtual void render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) = 0;
    virtual void notifyStart() { _isVisible = true; }
    virtual void notifyStop() { _isVisible = false; }
    virtual void notifyRescaled(const Vec3& scale) { _rendererScale = scale; }
    virtual void reset() {}

    void setParticleSystem(ParticleSystem3D* system) { _particleSystem = system; }
    ParticleSystem3D* getParticleSystem() const { return _particleSystem; }
    bool isVisible() const { return _isVisible; }
    void setVisible(bool visible) { _isVisible = visible; }
    const Vec3& getRendererScale() const { return _rendererScale; }
    void setDepthTest(bool enabled);
    void setDepthWrite(bool enabled);
    bool isDepthTest() const { return _depthTest; }
    bool isDepthWrite() const { return _depthWrite; }
    void setBlendFunc(const BlendFunc& blendFunc);
    RenderState::StateBlock* getStateBlock() const { return _stateBlock; }
    // Shares this renderer's state block with the target and copies the flags.
    void copyAttributesTo(Particle3DRender* render);

protected:
    ParticleSystem3D* _particleSystem = nullptr;
    RenderState::StateBlock* _stateBlock = nullptr;
    bool _isVisible = true;
    Vec3 _rendererScale{1.0f, 1.0f, 1.0f};
    bool _depthTest = true;
    bool _depthWrite = false;
    // The owning system leaves keep-local rotation to the renderer.
    bool _autoRotate = false;
};

// Base of the scripted-particle renderers.
class PURender : public Particle3DRender {
public:
    virtual void prepare() {}
    virtual void unPrepare() {}
    virtual void updateRender(PUParticle3D* particle, float deltaTime, bool firstParticle) {}
    virtual PURender* clone() = 0;
    // What the renderer holds and does for each particle it may draw:
    // storage is sized by the technique's quota, so the technique's budget
    // counts it per record.
    virtual PUCost costPerParticle() const { return {0, 1}; }
    // The bytes a clone holds before it draws anything.
    virtual size_t footprint() const { return PUCosts::kRenderer; }

    void copyAttributesTo(PURender* render);

    const std::string& getRenderType() const { return _renderType; }
    void setRenderType(const std::string& type) { _renderType = type; }
    // True when the renderer turns particles with the system itself.
    bool appliesSystemRotation() const { return _appliesSystemRotation; }

protected:
    bool _appliesSystemRotation = false;
    std::string _renderType;
};

// Makes the state block of a new renderer: culling off (back side), no depth
// test or write, blending on.
RenderState::StateBlock* newParticleStateBlock();

}  // namespace mosaic
