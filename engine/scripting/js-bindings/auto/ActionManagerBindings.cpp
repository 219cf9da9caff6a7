#include "engine/scripting/js-bindings/auto/ActionManagerBindings.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_ActionManager_register(BindingContext& ctx) {
    // No parent class. A null action or target is ignored by the manager.
    ctx.cls<ActionManager>("cc", "ActionManager")
        .constructor()
        .extendable()
        .method("getActionByTag", &ActionManager::getActionByTag)
        .method("removeActionByTag", &ActionManager::removeActionByTag)
        .method("removeActionsByFlags", &ActionManager::removeActionsByFlags)
        .method("removeAllActions", &ActionManager::removeAllActions)
        .method("addAction", &ActionManager::addAction)
        .method("resumeTarget", &ActionManager::resumeTarget)
        .method("update", &ActionManager::update)
        .method("pauseTarget", &ActionManager::pauseTarget)
        .method("getNumberOfRunningActionsInTarget", &ActionManager::getNumberOfRunningActionsInTarget)
        .method("removeAllActionsFromTarget", &ActionManager::removeAllActionsFromTarget)
        .method("resumeTargets", &ActionManager::resumeTargets)
        .method("removeAction", &ActionManager::removeAction)
        .method("removeAllActionsByTag", &ActionManager::removeAllActionsByTag)
        .method("pauseAllRunningActions", &ActionManager::pauseAllRunningActions);
}

}  // namespace mosaic
