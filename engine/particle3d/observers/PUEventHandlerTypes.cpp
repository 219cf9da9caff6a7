#include "engine/particle3d/observers/PUEventHandlerTypes.h"

#include <new>

#include "engine/particle3d/affectors/PUAffector.h"
#include "engine/particle3d/emitters/PUEmitter.h"
#include "engine/particle3d/observers/PUObserver.h"
#include "engine/particle3d/system/PUCreate.h"

namespace mosaic {

namespace {

// The techniques of the system that holds `technique`, in child order.
template <typename Visit>
void forEachSiblingTechnique(PUParticleSystem3D* technique, Visit&& visit) {
    PUParticleSystem3D* parent = technique ? technique->getParentParticleSystem() : nullptr;
    if (!parent) return;
    for (Node* child : parent->getChildren()) {
        if (auto* sibling = dynamic_cast<PUParticleSystem3D*>(child)) {
            if (visit(sibling)) return;
        }
    }
}

// A component named by the handler: in its own technique first, then in
// every technique of the system. `where` receives the technique it was found in.
template <typename T, typename Find>
T* findComponent(PUParticleSystem3D* technique, Find&& find, PUParticleSystem3D** where = nullptr) {
    if (!technique) return nullptr;
    T* found = find(technique);
    PUParticleSystem3D* holder = technique;
    if (!found) {
        forEachSiblingTechnique(technique, [&](PUParticleSystem3D* sibling) {
            found = find(sibling);
            holder = sibling;
            return found != nullptr;
        });
    }
    if (found && where) *where = holder;
    return found;
}

}  // namespace

PUDoExpireEventHandler* PUDoExpireEventHandler::create() { return createAutoreleased<PUDoExpireEventHandler>(); }

void PUDoExpireEventHandler::handle(PUParticleSystem3D*, PUParticle3D* particle, float) {
    if (particle) particle->timeToLive = 0.0f;
}

PUDoFreezeEventHandler* PUDoFreezeEventHandler::create() { return createAutoreleased<PUDoFreezeEventHandler>(); }

void PUDoFreezeEventHandler::handle(PUParticleSystem3D*, PUParticle3D* particle, float) {
    if (particle) particle->frozen = true;
}

PUDoScaleEventHandler* PUDoScaleEventHandler::create() { return createAutoreleased<PUDoScaleEventHandler>(); }

void PUDoScaleEventHandler::handle(PUParticleSystem3D*, PUParticle3D* particle, float timeElapsed) {
    if (!particle) return;
    if (_scaleType == ST_TIME_TO_LIVE) {
        particle->timeToLive -= _scaleFraction * timeElapsed * particle->timeToLive;
    } else if (_scaleType == ST_VELOCITY) {
        particle->direction += particle->direction * (_scaleFraction * timeElapsed);
    }
}

void PUDoScaleEventHandler::copyAttributesTo(PUEventHandler* eventHandler) {
    PUEventHandler::copyAttributesTo(eventHandler);
    auto* target = static_cast<PUDoScaleEventHandler*>(eventHandler);
    target->_scaleFraction = _scaleFraction;
    target->_scaleType = _scaleType;
}

PUDoStopSystemEventHandler* PUDoStopSystemEventHandler::create() {
    return createAutoreleased<PUDoStopSystemEventHandler>();
}

void PUDoStopSystemEventHandler::handle(PUParticleSystem3D* technique, PUParticle3D*, float) {
    if (technique && technique->getParentParticleSystem()) technique->getParentParticleSystem()->stopParticleSystem();
}

PUDoAffectorEventHandler* PUDoAffectorEventHandler::create() { return createAutoreleased<PUDoAffectorEventHandler>(); }

void PUDoAffectorEventHandler::handle(PUParticleSystem3D* technique, PUParticle3D* particle, float timeElapsed) {
    if (!particle) return;
    PUAffector* affector = findComponent<PUAffector>(
        technique, [this](PUParticleSystem3D* system) { return system->getAffector(_affectorName); });
    if (!affector) return;
    if (_prePost) affector->preUpdateAffector(timeElapsed);
    affector->updatePUAffector(particle, timeElapsed);
    if (_prePost) affector->postUpdateAffector(timeElapsed);
}

void PUDoAffectorEventHandler::copyAttributesTo(PUEventHandler* eventHandler) {
    PUEventHandler::copyAttributesTo(eventHandler);
    auto* target = static_cast<PUDoAffectorEventHandler*>(eventHandler);
    target->_affectorName = _affectorName;
    target->_prePost = _prePost;
}

PUDoEnableComponentEventHandler* PUDoEnableComponentEventHandler::create() {
    return createAutoreleased<PUDoEnableComponentEventHandler>();
}

void PUDoEnableComponentEventHandler::handle(PUParticleSystem3D* technique, PUParticle3D*, float) {
    switch (_componentType) {
        case CT_TECHNIQUE:
            forEachSiblingTechnique(technique, [this](PUParticleSystem3D* sibling) {
                if (sibling->getName() != _componentName) return false;
                sibling->setEnabled(_enableComponent);
                return true;
            });
            break;
        case CT_EMITTER:
            if (PUEmitter* emitter = findComponent<PUEmitter>(
                    technique, [this](PUParticleSystem3D* s) { return s->getEmitter(_componentName); })) {
                emitter->setEnabled(_enableComponent);
            }
            break;
        case CT_AFFECTOR:
            if (PUAffector* affector = findComponent<PUAffector>(
                    technique, [this](PUParticleSystem3D* s) { return s->getAffector(_componentName); })) {
                affector->setEnabled(_enableComponent);
            }
            break;
        case CT_OBSERVER:
            if (PUObserver* observer = findComponent<PUObserver>(
                    technique, [this](PUParticleSystem3D* s) { return s->getObserver(_componentName); })) {
                observer->setEnabled(_enableComponent);
            }
            break;
        default:
            break;
    }
}

void PUDoEnableComponentEventHandler::copyAttributesTo(PUEventHandler* eventHandler) {
    PUEventHandler::copyAttributesTo(eventHandler);
    auto* target = static_cast<PUDoEnableComponentEventHandler*>(eventHandler);
    target->_componentName = _componentName;
    target->_componentType = _componentType;
    target->_enableComponent = _enableComponent;
}

PUDoPlacementParticleEventHandler* PUDoPlacementParticleEventHandler::create() {
    return createAutoreleased<PUDoPlacementParticleEventHandler>();
}

void PUDoPlacementParticleEventHandler::handle(PUParticleSystem3D* technique, PUParticle3D* particle, float) {
    if (!particle) return;
    // Looked up at every event rather than kept: the technique that holds the
    // emitter may be a sibling that is gone by the next event.
    PUParticleSystem3D* holder = nullptr;
    PUEmitter* emitter = findComponent<PUEmitter>(
        technique, [this](PUParticleSystem3D* s) { return s->getEmitter(_forceEmitterName); }, &holder);
    if (!emitter) return;
    _system = holder;
    _emitter = emitter;
    _found = true;

    _baseParticle = particle;
    holder->addListener(this);
    holder->emitFromEmitter(emitter, _numberOfParticles, 0.0f);
    holder->removeListener(this);
    _baseParticle = nullptr;
}

void PUDoPlacementParticleEventHandler::particleEmitted(PUParticleSystem3D*, PUParticle3D* particle) {
    if (!particle || !_baseParticle || particle->parentEmitter != _emitter) return;
    PUParticle3D* base = _baseParticle;
    const bool bothVisual =
        particle->particleType == PUParticle3D::PT_VISUAL && base->particleType == PUParticle3D::PT_VISUAL;
    if (inheritPosition) {
        particle->position = base->position;
        particle->emissionPosition = base->position;
    }
    if (inheritDirection) {
        particle->direction = base->direction;
        particle->emissionDirection = base->emissionDirection;
        particle->emissionDirectionLength = base->emissionDirectionLength;
        particle->emissionVelocity = base->emissionVelocity;
        particle->emissionScaledDirectionLength = base->emissionScaledDirectionLength;
    }
    if (inheritOrientation && bothVisual) {
        particle->orientation = base->orientation;
        particle->emissionOrientation = base->emissionOrientation;
    }
    if (inheritTimeToLive) {
        particle->timeToLive = base->timeToLive;
        particle->totalTimeToLive = base->totalTimeToLive;
        particle->timeFraction = base->timeFraction;
    }
    if (inheritMass) particle->mass = base->mass;
    if (inheritTextureCoordinate && bothVisual) {
        particle->textureAnimationTimeStep = base->textureAnimationTimeStep;
        particle->textureAnimationTimeStepCount = base->textureAnimationTimeStepCount;
        particle->textureCoordsCurrent = base->textureCoordsCurrent;
        particle->textureAnimationDirectionUp = base->textureAnimationDirectionUp;
    }
    if (inheritColour && bothVisual) {
        particle->colour = base->colour;
        particle->emissionColour = base->emissionColour;
    }
    if (inheritParticleWidth && bothVisual) particle->setOwnSize(base->width, particle->height, particle->depth);
    if (inheritParticleHeight && bothVisual) particle->setOwnSize(particle->width, base->height, particle->depth);
    if (inheritParticleDepth && bothVisual) particle->setOwnSize(particle->width, particle->height, base->depth);
}

void PUDoPlacementParticleEventHandler::copyAttributesTo(PUEventHandler* eventHandler) {
    PUEventHandler::copyAttributesTo(eventHandler);
    auto* target = static_cast<PUDoPlacementParticleEventHandler*>(eventHandler);
    target->_forceEmitterName = _forceEmitterName;
    target->_numberOfParticles = _numberOfParticles;
    target->inheritPosition = inheritPosition;
    target->inheritDirection = inheritDirection;
    target->inheritOrientation = inheritOrientation;
    target->inheritTimeToLive = inheritTimeToLive;
    target->inheritMass = inheritMass;
    target->inheritTextureCoordinate = inheritTextureCoordinate;
    target->inheritColour = inheritColour;
    target->inheritParticleWidth = inheritParticleWidth;
    target->inheritParticleHeight = inheritParticleHeight;
    target->inheritParticleDepth = inheritParticleDepth;
}

}  // namespace mosaic
