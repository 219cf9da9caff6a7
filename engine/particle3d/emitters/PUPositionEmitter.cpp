/*
 * Places particles on the points of a list, either drawn at random or taken one after another. In
 * ordered mode the request count is capped by the points still unused, and each placement then
 * moves the shared cursor on, so emission ends with the list until the next start rewinds it.
 */
#include "engine/particle3d/emitters/PUPositionEmitter.h"

#include <algorithm>
#include <new>

#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/particle3d/system/PURandom.h"

namespace mosaic {

PUPositionEmitter* PUPositionEmitter::create() {
    return createAutoreleased<PUPositionEmitter>();
}

void PUPositionEmitter::notifyStart() {
    PUEmitter::notifyStart();
    _index = 0;
}

unsigned short PUPositionEmitter::calculateRequestedParticles(float timeElapsed) {
    if (_positionList.empty()) return 0;
    if (_randomized) return PUEmitter::calculateRequestedParticles(timeElapsed);
    if (_index >= _positionList.size()) return 0;
    // Capped at what is left: with 5 points, the cursor at 3 and 4 particles requested, only 2 are
    // granted.
    const size_t requested = PUEmitter::calculateRequestedParticles(timeElapsed);
    return static_cast<unsigned short>(std::min(requested, _positionList.size() - _index));
}

void PUPositionEmitter::initParticlePosition(PUParticle3D* particle) {
    if (_positionList.empty()) return;
    const Vec3& s = _emitterScale;
    auto place = [&](const Vec3& p) {
        particle->position = getDerivedPosition() + Vec3(p.x * s.x, p.y * s.y, p.z * s.z);
    };
    if (_randomized) {
        // Every listed position can be drawn; r() is 1 only for the largest
        // rand() values, which must not index past the end.
        const size_t count = _positionList.size();
        // With 4 points a draw of 0.6 gives 2.4, hence index 2; a draw of 1 gives 4, which the
        // next line brings back to 3.
        size_t index = static_cast<size_t>(PURandom::rand01() * static_cast<float>(count));
        if (index >= count) index = count - 1;
        place(_positionList[index]);
    } else if (_index < _positionList.size()) {
        place(_positionList[_index]);
        ++_index;
    }
    particle->emissionPosition = particle->position;
}

PUEmitter* PUPositionEmitter::clone() {
    PUPositionEmitter* emitter = create();
    if (emitter) copyAttributesTo(emitter);
    return emitter;
}

void PUPositionEmitter::copyAttributesTo(PUEmitter* emitter) {
    PUEmitter::copyAttributesTo(emitter);
    auto* target = static_cast<PUPositionEmitter*>(emitter);
    if (target == this) return;
    target->_randomized = _randomized;
    // The cursor is not copied, so a fresh clone begins at the first point.
    target->_positionList = _positionList;
}

}  // namespace mosaic
