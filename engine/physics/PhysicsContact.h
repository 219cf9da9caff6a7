#pragma once

#include "engine/foundation/EventCustom.h"
#include "engine/foundation/Vec2.h"

struct cpArbiter;

namespace mosaic {

class PhysicsShape;
class PhysicsWorld;

// Where two shapes touch: up to two contact points and the normal from A to B.
struct PhysicsContactData {
    static const int POINT_MAX = 2;
    Vec2 points[POINT_MAX];
    int count = 0;
    Vec2 normal;
};

// The event a world dispatches for a touching pair of shapes, under the name
// "PhysicsContactEvent". One contact object lives from the pair's begin to its
// separate; a listener refuses the pair by clearing the result during begin or
// pre-solve.
class PhysicsContact : public EventCustom {
public:
    enum class EventCode { NONE = 0, BEGIN = 1, PRESOLVE = 2, POSTSOLVE = 3, SEPARATE = 4 };

    static const char* const EVENT_NAME;

    // Null (nothing made) when either shape is null.
    static PhysicsContact* construct(PhysicsShape* a, PhysicsShape* b);

    ~PhysicsContact() override;

    PhysicsWorld* getWorld() const { return _world; }
    PhysicsShape* getShapeA() const { return _shapeA; }
    PhysicsShape* getShapeB() const { return _shapeB; }
    EventCode getEventCode() const { return _eventCode; }
    bool isNotificationEnabled() const { return _notificationEnable; }
    bool getResult() const { return _result; }
    void setResult(bool result) { _result = result; }
    void* getData() const { return _data; }
    void setData(void* data) { _data = data; }
    cpArbiter* getContactInfo() const { return _contactInfo; }
    // Set by the world's begin callback: the Chipmunk arbiter of the pair.
    void setContactInfo(cpArbiter* arbiter) { _contactInfo = arbiter; }
    // The touching points at the latest begin or pre-solve, and those of the
    // pre-solve before it; null until there are any.
    const PhysicsContactData* getContactData() const { return _contactData; }
    const PhysicsContactData* getPreContactData() const { return _preContactData; }

protected:
    PhysicsContact();

    friend class PhysicsWorld;
    // Reads the arbiter's points; the previous ones become the pre-contact data.
    void updateContactData();

    PhysicsWorld* _world = nullptr;
    PhysicsShape* _shapeA = nullptr;
    PhysicsShape* _shapeB = nullptr;
    EventCode _eventCode = EventCode::NONE;
    bool _notificationEnable = true;
    bool _result = true;
    void* _data = nullptr;
    cpArbiter* _contactInfo = nullptr;
    PhysicsContactData* _contactData = nullptr;     // owned
    PhysicsContactData* _preContactData = nullptr;  // owned
};

}  // namespace mosaic
