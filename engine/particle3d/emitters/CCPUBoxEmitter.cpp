/*
 * Places new particles at random points inside a box. The size setters keep half extents beside
 * the full sizes, and initParticlePosition scales a random point by these and by the emitter
 * scale, then turns it with the technique before adding the emitter's position.
 */
#include "engine/particle3d/emitters/CCPUBoxEmitter.h"

#include <new>

#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/particle3d/system/PURandom.h"
#include "engine/particle3d/system/PUTechniqueSpace.h"

namespace mosaic {

const float CCPUBoxEmitter::DEFAULT_WIDTH = 100.0f;
const float CCPUBoxEmitter::DEFAULT_HEIGHT = 100.0f;
const float CCPUBoxEmitter::DEFAULT_DEPTH = 100.0f;

CCPUBoxEmitter* CCPUBoxEmitter::create() {
    return createAutoreleased<CCPUBoxEmitter>();
}

void CCPUBoxEmitter::setBoxHeight(float height) {
    _height = height;
    _yRange = height * 0.5f;
}

void CCPUBoxEmitter::setBoxWidth(float width) {
    _width = width;
    _xRange = width * 0.5f;
}

void CCPUBoxEmitter::setBoxDepth(float depth) {
    _depth = depth;
    _zRange = depth * 0.5f;
}

void CCPUBoxEmitter::initParticlePosition(PUParticle3D* particle) {
    const Vec3& s = _emitterScale;
    // Maps a draw from 0..1 to -1..1 and then to the half extent: 0.75 gives 0.5, which is x = 25
    // for a width of 100 at scale 1.
    const float x = (2.0f * PURandom::rand01() - 1.0f) * _xRange * s.x;
    const float y = (2.0f * PURandom::rand01() - 1.0f) * _yRange * s.y;
    const float z = (2.0f * PURandom::rand01() - 1.0f) * _zRange * s.z;
    particle->position = getDerivedPosition() + rotatedByTechnique(getOwnerTechnique(), Vec3(x, y, z));
    particle->emissionPosition = particle->position;
}

PUEmitter* CCPUBoxEmitter::clone() {
    CCPUBoxEmitter* emitter = create();
    if (emitter) copyAttributesTo(emitter);
    return emitter;
}

void CCPUBoxEmitter::copyAttributesTo(PUEmitter* emitter) {
    PUEmitter::copyAttributesTo(emitter);
    auto* target = static_cast<CCPUBoxEmitter*>(emitter);
    // Sizes and half extents are copied directly, so the pairs stay in step without the setters.
    target->_height = _height;
    target->_width = _width;
    target->_depth = _depth;
    target->_xRange = _xRange;
    target->_yRange = _yRange;
    target->_zRange = _zRange;
}

}  // namespace mosaic
