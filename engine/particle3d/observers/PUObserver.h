#pragma once

#include <string>
#include <vector>

#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec3.h"
#include "engine/particle3d/system/PUComponentSet.h"
#include "engine/particle3d/system/PUCosts.h"

namespace mosaic {

struct PUParticle3D;
class PUEventHandler;
class PUParticleSystem3D;

// The comparison of the counting, velocity, position and time observers.
enum PUComparisonOperator { LESS_THAN = 0, EQUALS = 1, GREATER_THAN = 2 };

// Watches one technique (each live particle or the technique as a whole)
// and runs its event handlers, in order, when its condition holds.
class PUObserver : public Ref {
public:
    static const float DEFAULT_INTERVAL;

    PUObserver() = default;
    ~PUObserver() override;

    virtual bool isEnabled() const { return _enabled; }
    // The first value ever given is the one every start restores.
    virtual void setEnabled(bool enabled);
    virtual void notifyStart();
    virtual void notifyStop() {}
    virtual void notifyRescaled(const Vec3& scale);
    virtual void preUpdateObserver(float deltaTime);
    virtual void updateObserver(PUParticle3D* particle, bool firstParticle, float deltaTime);
    virtual void postUpdateObserver(float deltaTime) {}
    virtual void firstParticleUpdate(PUParticle3D* particle, float deltaTime) {}
    // The condition.
    virtual bool observe(PUParticle3D* particle, float deltaTime) = 0;
    virtual void copyAttributesTo(PUObserver* observer);
    // The bytes a clone holds, its event handlers' clones included.
    virtual size_t footprint() const {
        return PUCosts::kObserver + _eventHandlers.size() * PUCosts::kEventHandler;
    }
    // The component calls one particle's observation may cost: the
    // condition and, when it holds, every handler's weight.
    size_t callWeight() const;
    // Lets every handler find what it names; the components it compared.
    size_t prepareEventHandlers();
    // Gate (enabled, interval, until-event), condition, handlers.
    virtual void observeAndHandle(PUParticle3D* particle, float deltaTime);
    // Runs every handler in order; particle may be null.
    virtual void handleEvent(PUParticle3D* particle, float deltaTime);

    // Retains the handler, appends it, parents it and passes this observer's scale.
    void addEventHandler(PUEventHandler* eventHandler);
    const std::vector<PUEventHandler*>& getEventHandlers() const { return _eventHandlers; }
    size_t getNumEventHandlers() const { return _eventHandlers.size(); }

    PUParticleSystem3D* getParticleSystem() const { return _particleSystem; }
    void setParticleSystem(PUParticleSystem3D* system) { _particleSystem = system; }
    const std::string& getObserverType() const { return _observerType; }
    void setObserverType(const std::string& type) { _observerType = type; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) {
        _name = name;
        PUComponentSet::changed();
    }
    int getParticleTypeToObserve() const { return _particleTypeToObserve; }
    void setParticleTypeToObserve(int type);
    bool isParticleTypeToObserveSet() const { return _particleTypeToObserveSet; }
    float getObserveInterval() const { return _observeInterval; }
    // The remainder is not touched: the first frame still observes.
    void setObserveInterval(float interval);
    bool isObserveIntervalSet() const { return _observeIntervalSet; }
    bool getObserveUntilEvent() const { return _observeUntilEvent; }
    void setObserveUntilEvent(bool untilEvent) { _observeUntilEvent = untilEvent; }
    bool isEventHandlersExecuted() const { return _eventHandlersExecuted; }
    const Vec3& getObserverScale() const { return _observerScale; }

protected:
    PUParticleSystem3D* _particleSystem = nullptr;
    std::string _observerType;
    std::string _name;
    bool _enabled = true;
    bool _originalEnabled = true;
    bool _originalEnabledSet = false;
    bool _observe = true;
    bool _observeUntilEvent = false;
    bool _eventHandlersExecuted = false;
    Vec3 _observerScale{1.0f, 1.0f, 1.0f};
    int _particleTypeToObserve = 0;
    bool _particleTypeToObserveSet = false;
    std::vector<PUEventHandler*> _eventHandlers;
    float _observeInterval = 0.05f;
    float _observeIntervalRemainder = 0.0f;
    bool _observeIntervalSet = false;
};

}  // namespace mosaic
