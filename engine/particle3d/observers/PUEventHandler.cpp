#include "engine/particle3d/observers/PUEventHandler.h"

namespace mosaic {

void PUEventHandler::copyAttributesTo(PUEventHandler* eventHandler) {
    eventHandler->_name = _name;
    eventHandler->_parentObserver = _parentObserver;
    eventHandler->_eventHandlerScale = _eventHandlerScale;
}

}  // namespace mosaic
