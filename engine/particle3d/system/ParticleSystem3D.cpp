/*
 * Runs a particle system's play state, its per-frame pass over the pool and its ties to renderer
 * and affectors. Start schedules the node's updates and stop unschedules them, while pause leaves
 * them scheduled and lets update return early. Within a running update, a particle meets the
 * emitter first and then the affectors in the order they were added. The renderer and affectors
 * are retained when attached, and told to forget the system before their release.
 */
#include "engine/particle3d/system/ParticleSystem3D.h"

#include <algorithm>

#include "engine/particle3d/renderers/PURender.h"
#include "engine/particle3d/system/PUComponentSet.h"

namespace mosaic {

ParticleSystem3D::ParticleSystem3D() = default;

ParticleSystem3D::~ParticleSystem3D() {
    removeAllAffector();
    safeRelease(_emitter);
    // A renderer kept alive elsewhere must not reach back into this system.
    if (_render) _render->setParticleSystem(nullptr);
    safeRelease(_render);
    // The particles belong to whoever added them.
    _particlePool.clear();
}

void ParticleSystem3D::startParticleSystem() {
    if (_state == State::RUNNING) return;
    if (_render) _render->notifyStart();
    scheduleUpdate();
    _state = State::RUNNING;
}

void ParticleSystem3D::stopParticleSystem() {
    if (_state == State::STOP) return;
    if (_render) _render->notifyStop();
    unscheduleUpdate();
    _state = State::STOP;
}

void ParticleSystem3D::pauseParticleSystem() {
    if (_state == State::RUNNING) _state = State::PAUSE;
}

void ParticleSystem3D::resumeParticleSystem() {
    if (_state == State::PAUSE) _state = State::RUNNING;
}

void ParticleSystem3D::update(float delta) {
    if (_state != State::RUNNING) return;
    for (Particle3D* particle = _particlePool.first(); particle; particle = _particlePool.next()) {
        if (_emitter) _emitter->updateEmitter(particle, delta);
        for (Particle3DAffector* affector : _affectors) affector->updateAffector(particle, delta);
    }
}

void ParticleSystem3D::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // The base getAliveParticleCount returns 0, so a system draws only if its class overrides that
    // count.
    if (getAliveParticleCount() != 0 && _render) _render->render(renderer, transform, this);
}

void ParticleSystem3D::setRender(Particle3DRender* render) {
    // The old renderer is released before the new one is retained, so without this check setting
    // the same one again could destroy it in between.
    if (render == _render) return;
    if (_render) {
        _render->setParticleSystem(nullptr);
        _render->release();
    }
    _render = render;
    if (_render) {
        _render->setParticleSystem(this);
        _render->retain();
    }
}

void ParticleSystem3D::addAffector(Particle3DAffector* affector) {
    if (!affector) return;
    // A duplicate entry would apply the affector twice to each particle per update.
    if (std::find(_affectors.begin(), _affectors.end(), affector) != _affectors.end()) return;
    affector->setParticleSystem(this);
    affector->retain();
    _affectors.push_back(affector);
    PUComponentSet::changed();
}

void ParticleSystem3D::removeAllAffector() {
    for (Particle3DAffector* affector : _affectors) {
        affector->setParticleSystem(nullptr);
        affector->release();
    }
    _affectors.clear();
    PUComponentSet::changed();
}

}  // namespace mosaic
