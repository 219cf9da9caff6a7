#include "engine/actions/ActionManager.h"

namespace mosaic {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() = default;

void ActionManager::update(float dt) {
    ++_updateCount;
    _lastDelta = dt;
}

void ActionManager::pauseTarget(Node* target) {
    auto it = _targets.find(target);
    if (it != _targets.end()) it->second = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = _targets.find(target);
    if (it != _targets.end()) it->second = false;
}

void ActionManager::removeAllActionsFromTarget(Node* target) { _targets.erase(target); }

void ActionManager::removeAllActions() { _targets.clear(); }

bool ActionManager::isTargetPaused(Node* target) const {
    auto it = _targets.find(target);
    return it != _targets.end() && it->second;
}

}  // namespace mosaic
