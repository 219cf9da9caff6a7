/*
 * Wraps two shapes and their Chipmunk contact points in a custom event. Each refresh keeps the
 * preceding data beside the new, and the destructor frees both.
 */
#include "engine/physics/PhysicsContact.h"

#include <chipmunk/chipmunk.h>

#include <new>

namespace mosaic {

const char* const PhysicsContact::EVENT_NAME = "PhysicsContactEvent";

PhysicsContact::PhysicsContact() : EventCustom(EVENT_NAME) {}

PhysicsContact::~PhysicsContact() {
    delete _contactData;
    delete _preContactData;
}

PhysicsContact* PhysicsContact::construct(PhysicsShape* a, PhysicsShape* b) {
    PhysicsContact* contact = new (std::nothrow) PhysicsContact();
    if (contact == nullptr) return nullptr;
    if (a == nullptr || b == nullptr) {
        delete contact;
        return nullptr;
    }
    contact->_shapeA = a;
    contact->_shapeB = b;
    return contact;
}

void PhysicsContact::updateContactData() {
    // With no arbiter to read, current and previous data both stay as they were.
    if (_contactInfo == nullptr) return;
    // At most two generations live: the third update frees the first one's data and moves the
    // second's to previous.
    delete _preContactData;
    _preContactData = _contactData;
    _contactData = new PhysicsContactData();
    const cpContactPointSet set = cpArbiterGetContactPointSet(_contactInfo);
    _contactData->count = set.count < PhysicsContactData::POINT_MAX ? set.count : PhysicsContactData::POINT_MAX;
    // Only pointA of each contact pair is kept, narrowed to float.
    for (int i = 0; i < _contactData->count; ++i)
        _contactData->points[i] = Vec2(float(set.points[i].pointA.x), float(set.points[i].pointA.y));
    _contactData->normal = Vec2(float(set.normal.x), float(set.normal.y));
}

}  // namespace mosaic
