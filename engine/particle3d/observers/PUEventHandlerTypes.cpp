/*
 * Carries out the actions that observers trigger: changing the particle itself, stopping the
 * system, or working on a component found by name. The named handlers keep their search result in
 * a lookup stamped with the component-set generation; prepare fills it ahead of events, and later
 * uses refresh it when it is out of date, so a component that has gone is not used. The placement
 * handler also registers itself as a listener for the length of a burst and copies the chosen
 * properties of the triggering particle onto each particle of that burst.
 */
#include "engine/particle3d/observers/PUEventHandlerTypes.h"

#include <new>

#include "engine/particle3d/affectors/PUAffector.h"
#include "engine/particle3d/emitters/PUEmitter.h"
#include "engine/particle3d/observers/PUObserver.h"
#include "engine/particle3d/system/PUComponentSet.h"
#include "engine/particle3d/system/PUCreate.h"

namespace mosaic {

namespace {

// The techniques of the system that holds `technique`, in child order.
template <typename Visit>
void forEachSiblingTechnique(PUParticleSystem3D* technique, Visit&& visit) {
    // A technique outside any system has no siblings, so nothing is visited. Otherwise `technique`
    // itself is among the visited children, and a visitor returns true to stop the walk.
    PUParticleSystem3D* parent = technique ? technique->getParentParticleSystem() : nullptr;
    if (!parent) return;
    for (Node* child : parent->getChildren()) {
        if (auto* sibling = dynamic_cast<PUParticleSystem3D*>(child)) {
            if (visit(sibling)) return;
        }
    }
}

// The components of one kind a technique holds.
const std::vector<PUEmitter*>& componentsOf(PUParticleSystem3D* technique, PUEmitter*) {
    // The second parameter is an unused tag: its pointer type picks the overload, and so the list,
    // at compile time.
    return technique->getEmitters();
}
const std::vector<Particle3DAffector*>& componentsOf(PUParticleSystem3D* technique, PUAffector*) {
    return technique->getAffectors();
}
const std::vector<PUObserver*>& componentsOf(PUParticleSystem3D* technique, PUObserver*) {
    return technique->getObservers();
}

// The first of `technique`'s components of kind T named `name`; counts the
// components it compares.
template <typename T>
T* findNamed(PUParticleSystem3D* technique, const std::string& name, size_t& compared) {
    for (auto* item : componentsOf(technique, static_cast<T*>(nullptr))) {
        ++compared;
        // Affectors are listed by their base type, so this cast relies on each entry being a
        // PUAffector when T is.
        auto* component = static_cast<T*>(item);
        if (component->getName() == name) return component;
    }
    return nullptr;
}

// Ends a search: what it found (maybe nothing) stands until the components change.
size_t settle(PUComponentLookup& lookup, const PUParticleSystem3D* from, Ref* component,
              PUParticleSystem3D* holder, size_t compared, size_t& lookups) {
    // A failed search is stored like a successful one, so an absent name costs one search per
    // generation instead of one per event.
    lookup.component = component;
    // lookUp leaves the last sibling visited in `holder` when nothing matches; it must not pass
    // for an owner.
    lookup.holder = component ? holder : nullptr;
    lookup.from = from;
    lookup.generation = PUComponentSet::generation();
    lookup.done = true;
    // Counts failed searches too; the placement handler compares this number to learn that its
    // pool may be out of date.
    ++lookups;
    return compared;
}

// A component named by the handler: in its own technique first, then in
// every technique of the system. Searches only when the components changed
// since the last search from `technique`; says how many it compared.
template <typename T>
size_t lookUp(PUComponentLookup& lookup, PUParticleSystem3D* technique, const std::string& name, size_t& lookups) {
    if (lookup.isCurrent(technique)) return 0;
    size_t compared = 0;
    if (!technique) return settle(lookup, technique, nullptr, nullptr, compared, lookups);
    T* found = findNamed<T>(technique, name, compared);
    PUParticleSystem3D* holder = technique;
    if (!found) {
        // The own technique is visited again here: with 3 emitters in it, 2 in one sibling and no
        // match, the count returned is 3 + 3 + 2 = 8.
        forEachSiblingTechnique(technique, [&](PUParticleSystem3D* sibling) {
            found = findNamed<T>(sibling, name, compared);
            holder = sibling;
            return found != nullptr;
        });
    }
    return settle(lookup, technique, found, holder, compared, lookups);
}

// A technique of the system named `name` (the handler's own included).
size_t lookUpTechnique(PUComponentLookup& lookup, PUParticleSystem3D* technique, const std::string& name,
                       size_t& lookups) {
    if (lookup.isCurrent(technique)) return 0;
    size_t compared = 0;
    PUParticleSystem3D* found = nullptr;
    // Needs a parent system: a technique that stands alone finds nothing, not even itself.
    forEachSiblingTechnique(technique, [&](PUParticleSystem3D* sibling) {
        ++compared;
        if (sibling->getName() != name) return false;
        found = sibling;
        return true;
    });
    return settle(lookup, technique, found, found, compared, lookups);
}

template <typename T>
T* foundAs(const PUComponentLookup& lookup) {
    // Unchecked, so T must be the type the search was made with.
    return static_cast<T*>(lookup.component);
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
        // A positive fraction shortens life: with fraction 0.5, a step of 0.1 and 4 left, 4 - 0.5
        // * 0.1 * 4 = 3.8 remains.
        particle->timeToLive -= _scaleFraction * timeElapsed * particle->timeToLive;
    } else if (_scaleType == ST_VELOCITY) {
        // Here a positive fraction adds speed: with the same numbers a direction of (2, 0, 0)
        // becomes (2.1, 0, 0).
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

size_t PUDoStopSystemEventHandler::callWeight() {
    PUParticleSystem3D* technique = _parentObserver ? _parentObserver->getParticleSystem() : nullptr;
    PUParticleSystem3D* parent = technique ? technique->getParentParticleSystem() : nullptr;
    // One for the handler plus one for each child of the parent: 4 children weigh 5.
    return 1 + (parent ? parent->getChildrenCount() : 0);
}

PUDoAffectorEventHandler* PUDoAffectorEventHandler::create() { return createAutoreleased<PUDoAffectorEventHandler>(); }

size_t PUDoAffectorEventHandler::prepare(PUParticleSystem3D* technique) {
    return lookUp<PUAffector>(_lookup, technique, _affectorName, _lookups);
}

size_t PUDoAffectorEventHandler::callWeight() {
    // Without a parent observer the search starts from null, finds nothing, and the weight is 1.
    prepare(_parentObserver ? _parentObserver->getParticleSystem() : nullptr);
    const auto* affector = foundAs<PUAffector>(_lookup);
    if (!affector) return 1;
    // The 2 stands for the pre and post calls that handle adds: an affector weighing 1 comes to 1
    // + 1 + 2 = 4.
    return 1 + affector->callWeight() + (_prePost ? 2 : 0);
}

void PUDoAffectorEventHandler::handle(PUParticleSystem3D* technique, PUParticle3D* particle, float timeElapsed) {
    if (!particle) return;
    lookUp<PUAffector>(_lookup, technique, _affectorName, _lookups);
    PUAffector* affector = foundAs<PUAffector>(_lookup);
    if (!affector) return;
    if (_prePost) affector->preUpdateAffector(timeElapsed);
    affector->updatePUAffector(particle, timeElapsed);
    if (_prePost) affector->postUpdateAffector(timeElapsed);
}

void PUDoAffectorEventHandler::copyAttributesTo(PUEventHandler* eventHandler) {
    PUEventHandler::copyAttributesTo(eventHandler);
    auto* target = static_cast<PUDoAffectorEventHandler*>(eventHandler);
    // The lookup stays behind: it belongs to the technique this handler searched from, and the
    // copy makes its own search.
    target->_affectorName = _affectorName;
    target->_prePost = _prePost;
}

PUDoEnableComponentEventHandler* PUDoEnableComponentEventHandler::create() {
    return createAutoreleased<PUDoEnableComponentEventHandler>();
}

size_t PUDoEnableComponentEventHandler::prepare(PUParticleSystem3D* technique) {
    switch (_componentType) {
        case CT_TECHNIQUE:
            return lookUpTechnique(_lookup, technique, _componentName, _lookups);
        case CT_EMITTER:
            return lookUp<PUEmitter>(_lookup, technique, _componentName, _lookups);
        case CT_AFFECTOR:
            return lookUp<PUAffector>(_lookup, technique, _componentName, _lookups);
        case CT_OBSERVER:
            return lookUp<PUObserver>(_lookup, technique, _componentName, _lookups);
        // No search for other types, so the lookup stays undone and handle returns early.
        default:
            return 0;
    }
}

void PUDoEnableComponentEventHandler::handle(PUParticleSystem3D* technique, PUParticle3D*, float) {
    prepare(technique);
    if (!_lookup.done || !_lookup.component) return;
    // Each type must be paired here with the class prepare searched for, since foundAs does not
    // check.
    switch (_componentType) {
        case CT_TECHNIQUE:
            foundAs<PUParticleSystem3D>(_lookup)->setEnabled(_enableComponent);
            break;
        case CT_EMITTER:
            foundAs<PUEmitter>(_lookup)->setEnabled(_enableComponent);
            break;
        case CT_AFFECTOR:
            foundAs<PUAffector>(_lookup)->setEnabled(_enableComponent);
            break;
        case CT_OBSERVER:
            foundAs<PUObserver>(_lookup)->setEnabled(_enableComponent);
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

size_t PUDoPlacementParticleEventHandler::prepare(PUParticleSystem3D* technique) {
    return lookUp<PUEmitter>(_lookup, technique, _forceEmitterName, _lookups);
}

void PUDoPlacementParticleEventHandler::handle(PUParticleSystem3D* technique, PUParticle3D* particle, float) {
    if (!particle) return;
    // Kept between events while the components stay as they are: a sibling
    // that holds the emitter and goes changes them, and the next event looks again.
    lookUp<PUEmitter>(_lookup, technique, _forceEmitterName, _lookups);
    auto* emitter = foundAs<PUEmitter>(_lookup);
    if (!emitter) return;
    PUParticleSystem3D* holder = _lookup.holder;
    _system = holder;
    _emitter = emitter;
    _found = true;
    // A burst into a full pool emits nothing; found with the emitter, the
    // pool answers that without a search by name at every event.
    if (_poolLookups != _lookups || !_pool) {
        // Asked again after each new search, as the emitter or its holder may have changed, and
        // also while no pool is known.
        _pool = holder->poolEmittedInto(emitter);
        _poolLookups = _lookups;
    }
    // Checked before registering as a listener, so an event that cannot emit costs neither the
    // registration nor the call.
    if (_numberOfParticles == 0 || !_pool || _pool->freeCount() == 0 || !holder->canEmit()) return;
    ++_bursts;

    // Must be set before the burst: particleEmitted is called back during emitFromEmitter and
    // ignores particles while this is null.
    _baseParticle = particle;
    // Registered with the technique that holds the emitter, which may not be the one the event
    // came from, and only for this burst, so that its other particles go unheard.
    holder->addListener(this);
    holder->emitFromEmitter(emitter, _numberOfParticles, 0.0f);
    holder->removeListener(this);
    _baseParticle = nullptr;
}

void PUDoPlacementParticleEventHandler::particleEmitted(PUParticleSystem3D*, PUParticle3D* particle) {
    // Another emitter can emit during the burst, such as a slave emitter following this technique;
    // its particles keep their own values.
    if (!particle || !_baseParticle || particle->parentEmitter != _emitter) return;
    PUParticle3D* base = _baseParticle;
    // Orientation, texture, colour and size are copied only between visual particles; position,
    // direction, life and mass apply to any type.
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
        // The three go together so that the new particle stands at the same point of its life: a
        // base with 2 left of 5 gives 2 left of 5, not a full life.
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
    // setOwnSize takes all three sizes, so each inherited one is passed with the particle's other
    // two: a base width of 4 on a 1 by 1 by 1 particle is passed as (4, 1, 1).
    if (inheritParticleWidth && bothVisual) particle->setOwnSize(base->width, particle->height, particle->depth);
    if (inheritParticleHeight && bothVisual) particle->setOwnSize(particle->width, base->height, particle->depth);
    if (inheritParticleDepth && bothVisual) particle->setOwnSize(particle->width, particle->height, base->depth);
}

void PUDoPlacementParticleEventHandler::copyAttributesTo(PUEventHandler* eventHandler) {
    PUEventHandler::copyAttributesTo(eventHandler);
    auto* target = static_cast<PUDoPlacementParticleEventHandler*>(eventHandler);
    // Settings only: the search result, the pool and the burst count stay with this handler.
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
