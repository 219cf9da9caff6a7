/*
 * Gives each visual particle a beam: one chain of a shared PUBillboardChain plus a
 * reference-counted record of the points the beam bends through. prepare builds the chain and a
 * pool of these records, and the emit and expire callbacks move them between the pool and the
 * particles. While a particle lives, updateRender picks and follows random bend points, and render
 * runs a spline through them and writes the result into the chain's elements. unPrepare must take
 * the records from the particles before it releases them.
 */
#include "engine/particle3d/renderers/PUBeamRender.h"

#include <new>

#include "engine/foundation/Log.h"
#include "engine/particle3d/renderers/PUBillboardChain.h"
#include "engine/particle3d/system/PURandom.h"
#include "engine/particle3d/system/PUSimpleSpline.h"

namespace mosaic {

// Only the width changes: each element is copied, altered and written back, so position and colour
// survive. Hiding leaves the elements in the chain at width 0, which keeps the chain full for the
// next particle that takes this beam.
void PUParticle3DBeamVisualData::setVisible(bool visible, float width) {
    if (!chain) return;
    const size_t count = chain->getMaxChainElements();
    for (size_t i = 0; i < count; ++i) {
        PUBillboardChain::Element element = chain->getChainElement(chainIndex, i);
        element.width = visible ? width : 0.0f;
        chain->updateChainElement(chainIndex, i, element);
    }
}

// Only the file name is stored here; the texture is asked for when prepare constructs the chain.
PUBeamRender* PUBeamRender::create(const std::string& texFile) {
    return initAutoreleased(new (std::nothrow) PUBeamRender(), [&](PUBeamRender& render) {
        render._texFile = texFile;
        return true;
    });
}

PUBeamRender::PUBeamRender() { _autoRotate = true; }

PUBeamRender::~PUBeamRender() {
    if (_particleSystem) unPrepare();
}

// A refused value leaves the earlier count in place. 100 itself is accepted, since the loops over
// the point arrays then end at index 99.
bool PUBeamRender::setNumberOfSegments(size_t numberOfSegments) {
    if (numberOfSegments > PUParticle3DBeamVisualData::kMaxSegments) {
        log("beam renderer: %zu segments requested, at most %u are kept; the value is refused", numberOfSegments,
            PUParticle3DBeamVisualData::kMaxSegments);
        return false;
    }
    _numberOfSegments = numberOfSegments;
    return true;
}

// The chain uses either colours or texture coordinates, not both. Before prepare there is no
// chain, so the flag is just kept, and prepare calls this again to pass it on.
void PUBeamRender::setUseVertexColours(bool useVertexColours) {
    _useVertexColours = useVertexColours;
    if (!_billboardChain) return;
    _billboardChain->setUseVertexColours(useVertexColours);
    _billboardChain->setUseTextureCoords(!useVertexColours);
}

void PUBeamRender::prepare() {
    auto* system = static_cast<PUParticleSystem3D*>(_particleSystem);
    if (!system) return;
    system->addListener(this);
    _quota = system->getVisualCapacity();
    _chainName = "Beam" + std::to_string(reinterpret_cast<uintptr_t>(this));
    // The 20 elements and single chain given here are placeholders, replaced by the two sizing
    // calls below. Those calls empty every chain, so the elements can only be added after them.
    _billboardChain = new (std::nothrow) PUBillboardChain(_chainName, _texFile, 20, 1, true, true, true);
    if (!_billboardChain) return;
    _billboardChain->setDynamic(true);
    _billboardChain->setNumberOfChains(_quota);
    _billboardChain->setMaxChainElements(_maxChainElements);
    _billboardChain->setTextureCoordDirection(static_cast<PUBillboardChain::TexCoordDirection>(_texCoordDirection));
    setUseVertexColours(_useVertexColours);
    _billboardChain->setOtherTextureCoordRange(0.0f, 1.0f);
    _billboardChain->setDepthTest(_depthTest);
    _billboardChain->setDepthWrite(_depthWrite);
    const PUBillboardChain::Element element(Vec3(), _rendererScale.x * system->getDefaultWidth(), 0.0f,
                                            Vec4(1.0f, 1.0f, 1.0f, 1.0f), Quaternion::identity());
    // Chain i belongs to record i for good. Each chain is filled to its maximum here, because
    // updateChainElement ignores an empty chain and render only updates elements. _allVisualData
    // keeps every record for the final release, while _visualData lists those free to hand out.
    for (size_t i = 0; i < _quota; ++i) {
        for (size_t j = 0; j < _maxChainElements; ++j) _billboardChain->addChainElement(i, element);
        auto* visualData = new (std::nothrow) PUParticle3DBeamVisualData(i, _billboardChain);
        if (!visualData) continue;
        _allVisualData.push_back(visualData);
        _visualData.push_back(visualData);
    }
}

void PUBeamRender::detachParticles() {
    auto* system = static_cast<PUParticleSystem3D*>(_particleSystem);
    // Both lists are walked, so a particle waiting for reuse doesn't keep a pointer to a released
    // record either.
    auto clear = [](const Particle3DPool& pool) {
        for (Particle3D* particle : pool.getActiveDataList()) static_cast<PUParticle3D*>(particle)->visualData = nullptr;
        for (Particle3D* particle : pool.getUnActiveDataList()) static_cast<PUParticle3D*>(particle)->visualData = nullptr;
    };
    clear(system->getParticlePool());
}

void PUBeamRender::unPrepare() {
    auto* system = static_cast<PUParticleSystem3D*>(_particleSystem);
    if (!system || !_billboardChain) return;
    system->removeListener(this);
    // No particle may keep a beam that is about to go.
    detachParticles();
    delete _billboardChain;
    _billboardChain = nullptr;
    // Released through _allVisualData alone: the free list holds some of the same pointers and is
    // merely cleared.
    for (PUParticle3DBeamVisualData* visualData : _allVisualData) visualData->release();
    _allVisualData.clear();
    _visualData.clear();
}

void PUBeamRender::particleEmitted(PUParticleSystem3D* particleSystem, PUParticle3D* particle) {
    // A particle that already has a beam keeps it. One that finds the pool empty goes without, and
    // updateRender and render then pass over it.
    if (particle->visualData || _visualData.empty() || particle->particleType != PUParticle3D::PT_VISUAL) return;
    PUParticle3DBeamVisualData* visualData = _visualData.back();
    _visualData.pop_back();
    particle->visualData = visualData;
    // Brings back the width that particleExpired set to 0 when the record was last returned.
    visualData->setVisible(true, _rendererScale.x * particleSystem->getDefaultWidth());
}

void PUBeamRender::particleExpired(PUParticleSystem3D* particleSystem, PUParticle3D* particle) {
    auto* visualData = static_cast<PUParticle3DBeamVisualData*>(particle->visualData);
    if (!visualData) return;
    visualData->setVisible(false, 0.0f);
    _visualData.push_back(visualData);
    particle->visualData = nullptr;
}

// Every _updateInterval seconds new target points are picked around the straight line to the
// particle; between picks the current points move towards them. Both sets are relative to the
// system's derived position.
void PUBeamRender::updateRender(PUParticle3D* particle, float deltaTime, bool firstParticle) {
    auto* visualData = static_cast<PUParticle3DBeamVisualData*>(particle->visualData);
    if (!visualData) return;
    auto* system = static_cast<PUParticleSystem3D*>(_particleSystem);
    visualData->updateCountdown -= deltaTime;
    // The countdown starts at 0, so the first update with a positive time step picks targets at
    // once.
    if (visualData->updateCountdown < 0.0f) {
        const Vec3 end = particle->position - system->getDerivedPosition();
        for (size_t i = 0; i < _numberOfSegments; ++i) {
            Vec3 random;
            random.x = PURandom::rand01() * 2.0f - 1.0f;
            random.y = PURandom::rand01() * 2.0f - 1.0f;
            random.z = PURandom::rand01() * 2.0f - 1.0f;
            Vec3 perpendicular;
            // The cross product with a random vector gives a sideways direction at right angles to
            // the beam, so _deviation pushes the point off the line, not along it.
            Vec3::cross(end, random, &perpendicular);
            perpendicular.normalize();
            // Spaces the points evenly between the two ends, leaving out the ends themselves: 2
            // segments give 1/3 and 2/3.
            const float fraction = float(i + 1) / float(_numberOfSegments + 1);
            visualData->targetPoints[i] =
                end * fraction + Vec3(_deviation * _rendererScale.x * perpendicular.x,
                                      _deviation * _rendererScale.y * perpendicular.y,
                                      _deviation * _rendererScale.z * perpendicular.z);
        }
        // Adding rather than assigning carries the overshoot over: at -0.02 with an interval of
        // 0.1, the next pick is due in 0.08 seconds.
        visualData->updateCountdown += _updateInterval;
    }
    for (size_t i = 0; i < _numberOfSegments; ++i) {
        if (_jump) {
            visualData->points[i] = visualData->targetPoints[i];
        } else {
            // Covers a share of the remaining gap equal to the time step: 0.1 seconds closes a
            // tenth of it.
            visualData->points[i] += (visualData->targetPoints[i] - visualData->points[i]) * deltaTime;
        }
    }
}

void PUBeamRender::render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) {
    auto* system = static_cast<PUParticleSystem3D*>(_particleSystem);
    if (!_isVisible || !system || system->getParticlePool().empty() || !_billboardChain) return;
    const Vec3 base = system->getDerivedPosition();
    for (Particle3D* item : system->getParticlePool().getActiveDataList()) {
        auto* particle = static_cast<PUParticle3D*>(item);
        auto* visualData = static_cast<PUParticle3DBeamVisualData*>(particle->visualData);
        if (!visualData) continue;
        const Vec3 end = particle->position - base;
        PUSimpleSpline spline;
        spline.addPoint(Vec3());
        for (size_t i = 0; i < _numberOfSegments; ++i) spline.addPoint(visualData->points[i]);
        spline.addPoint(end);
        for (size_t j = 0; j < _maxChainElements; ++j) {
            PUBillboardChain::Element element = _billboardChain->getChainElement(visualData->chainIndex, j);
            // Without its own dimensions the particle keeps the width setVisible wrote, which came
            // along in the copied element.
            if (particle->ownDimensions) element.width = _rendererScale.x * particle->width;
            // The chain is drawn in world space, as the other renderers draw
            // their particles: the spline runs from the technique's position.
            element.position = base + spline.interpolate(float(j) / float(_maxChainElements));
            element.colour = particle->colour;
            _billboardChain->updateChainElement(visualData->chainIndex, j, element);
        }
    }
    _billboardChain->render(renderer, transform, particleSystem);
}

PUBeamRender* PUBeamRender::clone() {
    PUBeamRender* render = create(_texFile);
    if (render) copyAttributesTo(render);
    return render;
}

void PUBeamRender::copyAttributesTo(PUBeamRender* render) {
    PURender::copyAttributesTo(render);
    // The setter also reaches a chain the target may already have; the other fields are plain
    // copies. The segment count needs no check, as this object's value is already within the
    // limit.
    render->setUseVertexColours(_useVertexColours);
    render->_maxChainElements = _maxChainElements;
    render->_updateInterval = _updateInterval;
    render->_deviation = _deviation;
    render->_numberOfSegments = _numberOfSegments;
    render->_jump = _jump;
    render->_texCoordDirection = _texCoordDirection;
}

PUCost PUBeamRender::costPerParticle() const {
    PUCost cost = billboardChainCost(_maxChainElements);
    cost.bytes += sizeof(PUParticle3DBeamVisualData) + PUCosts::kHeapBlock;
    return cost;
}

}  // namespace mosaic
