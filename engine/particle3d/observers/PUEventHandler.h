#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec3.h"

namespace mosaic {

struct PUParticle3D;
class PUObserver;
class PUParticleSystem3D;

// What a handler found for the name it was given: the component, the
// technique that holds it, and the component set it was found in (see
// PUComponentSet). Nothing found is kept too: a search that failed fails
// again until the components change.
struct PUComponentLookup {
    Ref* component = nullptr;
    PUParticleSystem3D* holder = nullptr;
    // The technique the search started from; compared, never used.
    const PUParticleSystem3D* from = nullptr;
    uint64_t generation = 0;
    bool done = false;

    // True while what was found still stands for a search from `technique`.
    bool isCurrent(const PUParticleSystem3D* technique) const;
    void forget() { done = false; }
};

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
    // Finds what the handler names, when the components changed since it
    // last looked, so that no event searches; says how many components
    // that search compared (0 when none was needed). The technique calls it
    // when it is prepared, before it weighs its particles.
    virtual size_t prepare(PUParticleSystem3D* technique) { return 0; }
    // The component calls one event costs: the handler's own and those it
    // makes on what it names (looked up again first when the components
    // changed, so that nothing gone is weighed).
    virtual size_t callWeight() { return 1; }

    PUObserver* getParentObserver() const { return _parentObserver; }
    void setParentObserver(PUObserver* observer) { _parentObserver = observer; }
    const std::string& getEventHandlerType() const { return _eventHandlerType; }
    void setEventHandlerType(const std::string& type) { _eventHandlerType = type; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    const Vec3& getEventHandlerScale() const { return _eventHandlerScale; }
    // How many searches by name the handler has made in its life.
    size_t getLookupCount() const { return _lookups; }

protected:
    PUObserver* _parentObserver = nullptr;
    std::string _eventHandlerType;
    std::string _name;
    Vec3 _eventHandlerScale{1.0f, 1.0f, 1.0f};
    size_t _lookups = 0;
};

}  // namespace mosaic
