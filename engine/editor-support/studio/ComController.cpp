/*
 * Asks the owning node for per-frame updates, both when the component enters and when it is added,
 * so either event is enough to get them scheduled.
 */
#include "engine/editor-support/studio/ComController.h"

#include <new>

#include "engine/foundation/ObjectFactory.h"
#include "engine/scene/Node.h"

namespace mosaic {
namespace studio {

const std::string ComController::COMPONENT_NAME = "CCComController";

static ObjectFactory::TypeEntry comControllerTypeEntry("ComController", &ComController::createInstance);

ComController* ComController::create() {
    return initAutoreleased(new (std::nothrow) ComController(), [](ComController& c) { return c.init(); });
}

Ref* ComController::createInstance() { return create(); }

ComController::ComController() { _name = COMPONENT_NAME; }

// Without an owner there is nothing to schedule, and the call does nothing.
void ComController::onEnter() {
    if (_owner) _owner->scheduleUpdate();
}

void ComController::onAdd() {
    if (_owner) _owner->scheduleUpdate();
}

}  // namespace studio
}  // namespace mosaic
