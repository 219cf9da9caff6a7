#pragma once

#include <string>

#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec3.h"

namespace mosaic {

struct PUParticle3D;
class PUObserver;
class PUParticleSystem3D;

// The action an observer runs when its condition holds.
class PUEventHandler : public Ref {
public:
    PUEventHandler() = default;
    ~PUEventHandler() override = default;

    virtual void notifyRescaled(const Vec3& scale) { _eventHandlerScale = scale; }
    // particle may be null (observers that fire for the technique as a whole).
    virtual void handle(PUParticleSystem3D* technique, PUParticle3D* particle, float timeElapsed) = 0;
    // Copies the name, the parent observer and the scale (not the type word).
    virtual void copyAttributesTo(PUEventHandler* eventHandler);

    PUObserver* getParentObserver() const { return _parentObserver; }
    void setParentObserver(PUObserver* observer) { _parentObserver = observer; }
    const std::string& getEventHandlerType() const { return _eventHandlerType; }
    void setEventHandlerType(const std::string& type) { _eventHandlerType = type; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    const Vec3& getEventHandlerScale() const { return _eventHandlerScale; }

protected:
    PUObserver* _parentObserver = nullptr;
    std::string _eventHandlerType;
    std::string _name;
    Vec3 _eventHandlerScale{1.0f, 1.0f, 1.0f};
};

}  // namespace mosaic
