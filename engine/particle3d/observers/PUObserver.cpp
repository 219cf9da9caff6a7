/*
 * Runs the cycle that observers share. preUpdateObserver sets whether the current frame observes,
 * updateObserver filters by particle type, and observeAndHandle asks the subclass's observe before
 * handleEvent runs the handlers in the order they were added. The observer owns one reference per
 * added handler and passes its scale and technique on to them. A start reopens the until-event
 * gate and restores the recorded enabled state.
 */
#include "engine/particle3d/observers/PUObserver.h"

#include "engine/particle3d/observers/PUEventHandler.h"
#include "engine/particle3d/observers/PUEventHandlerManager.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

const float PUObserver::DEFAULT_INTERVAL = 0.05f;

PUObserver::~PUObserver() {
    for (PUEventHandler* handler : _eventHandlers) handler->release();
}

// If nothing was set before the first start, that start records the default of true, so a later
// setEnabled(false) lasts only until the next start.
void PUObserver::setEnabled(bool enabled) {
    _enabled = enabled;
    if (!_originalEnabledSet) {
        _originalEnabled = enabled;
        _originalEnabledSet = true;
    }
}

void PUObserver::notifyStart() {
    _eventHandlersExecuted = false;
    _observe = true;
    setEnabled(_originalEnabled);
}

void PUObserver::notifyRescaled(const Vec3& scale) {
    _observerScale = scale;
    for (PUEventHandler* handler : _eventHandlers) handler->notifyRescaled(scale);
}

void PUObserver::preUpdateObserver(float deltaTime) {
    if (!_enabled || !_observeIntervalSet) return;
    // The remainder starts at 0, so the first frame observes. With an interval of 0.05 and frames
    // of 0.016 it goes to -0.016, becomes 0.034 and observes; the next two frames leave 0.018 and
    // 0.002 and skip; the fourth observes again. One interval is added per call, so after a long
    // frame the remainder can stay negative and the following frames observe too.
    _observeIntervalRemainder -= deltaTime;
    if (_observeIntervalRemainder < 0.0f) {
        _observeIntervalRemainder += _observeInterval;
        _observe = true;
    } else {
        _observe = false;
    }
}

void PUObserver::updateObserver(PUParticle3D* particle, bool firstParticle, float deltaTime) {
    if (!_enabled) return;
    if (firstParticle) firstParticleUpdate(particle, deltaTime);
    if (!_particleTypeToObserveSet ||
        (particle && particle->particleType == static_cast<uint32_t>(_particleTypeToObserve))) {
        observeAndHandle(particle, deltaTime);
    }
}

void PUObserver::observeAndHandle(PUParticle3D* particle, float deltaTime) {
    if (!_enabled || !_observe) return;
    if (_observeUntilEvent && _eventHandlersExecuted) return;
    if (observe(particle, deltaTime)) handleEvent(particle, deltaTime);
}

void PUObserver::handleEvent(PUParticle3D* particle, float deltaTime) {
    // Returning here leaves the executed flag unset, so an until-event observer without handlers
    // keeps observing.
    if (_eventHandlers.empty()) return;
    for (PUEventHandler* handler : _eventHandlers) handler->handle(_particleSystem, particle, deltaTime);
    _eventHandlersExecuted = true;
}

size_t PUObserver::callWeight() const {
    size_t weight = 1;
    for (PUEventHandler* handler : _eventHandlers) weight += handler->callWeight();
    return weight;
}

size_t PUObserver::prepareEventHandlers() {
    size_t compared = 0;
    for (PUEventHandler* handler : _eventHandlers) compared += handler->prepare(_particleSystem);
    return compared;
}

// The reference taken here is the one the destructor releases. A null handler is ignored.
void PUObserver::addEventHandler(PUEventHandler* eventHandler) {
    if (!eventHandler) return;
    eventHandler->retain();
    _eventHandlers.push_back(eventHandler);
    eventHandler->setParentObserver(this);
    eventHandler->notifyRescaled(_observerScale);
}

void PUObserver::setParticleTypeToObserve(int type) {
    _particleTypeToObserve = type;
    _particleTypeToObserveSet = true;
}

void PUObserver::setObserveInterval(float interval) {
    _observeInterval = interval;
    _observeIntervalSet = true;
}

// Besides the settings this copies running state, such as the interval remainder and the executed
// flag. The scale is copied before the handlers because addEventHandler passes it to each new one.
void PUObserver::copyAttributesTo(PUObserver* observer) {
    observer->_name = _name;
    observer->_observerType = _observerType;
    observer->_particleTypeToObserve = _particleTypeToObserve;
    observer->_particleTypeToObserveSet = _particleTypeToObserveSet;
    observer->_particleSystem = _particleSystem;
    observer->_observerScale = _observerScale;
    observer->_observeInterval = _observeInterval;
    observer->_observeIntervalRemainder = _observeIntervalRemainder;
    observer->_observeIntervalSet = _observeIntervalSet;
    observer->_observeUntilEvent = _observeUntilEvent;
    observer->_eventHandlersExecuted = _eventHandlersExecuted;
    observer->_enabled = _enabled;
    observer->_originalEnabled = _originalEnabled;
    observer->_originalEnabledSet = _originalEnabledSet;
    // Copying onto itself must stop here: the loop would append to the very vector it walks.
    if (observer == this) return;
    for (PUEventHandler* handler : _eventHandlers) {
        PUEventHandler* copy = PUEventHandlerManager::Instance()->createEventHandler(handler->getEventHandlerType());
        // A type the manager cannot create is skipped, so the target may end up with fewer
        // handlers.
        if (!copy) continue;
        copy->setEventHandlerType(handler->getEventHandlerType());
        handler->copyAttributesTo(copy);
        observer->addEventHandler(copy);
    }
}

}  // namespace mosaic
