/*
 * Judges whether a remembered search still holds, which takes the same starting technique and an
 * unchanged component set, and copies the attributes all handlers share.
 */
#include "engine/particle3d/observers/PUEventHandler.h"

#include "engine/particle3d/system/PUComponentSet.h"

namespace mosaic {

bool PUComponentLookup::isCurrent(const PUParticleSystem3D* technique) const {
    return done && from == technique && generation == PUComponentSet::generation();
}

void PUEventHandler::copyAttributesTo(PUEventHandler* eventHandler) {
    eventHandler->_name = _name;
    eventHandler->_parentObserver = _parentObserver;
    eventHandler->_eventHandlerScale = _eventHandlerScale;
}

}  // namespace mosaic
