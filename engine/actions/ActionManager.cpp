#include "engine/actions/ActionManager.h"

#include <new>

#include "engine/actions/Action.h"
#include "engine/foundation/FindFromBothEnds.h"
#include "engine/foundation/ccCArray.h"
#include "engine/scene/Node.h"

namespace mosaic {

namespace {

Action* actionManagerActionAt(const ccArray* actions, ssize_t index) {
    return static_cast<Action*>(actions->arr[index]);
}

// Searched from both ends, past the holes before `front`.
ssize_t actionManagerIndexOf(const ccArray* actions, ssize_t front, const Action* action,
                             size_t* visited) {
    return findFromBothEnds(
        static_cast<size_t>(front), static_cast<size_t>(actions->num),
        [&](size_t i) { return actions->arr[i] == action; }, visited);
}

ssize_t actionManagerLive(const ccArray* actions, ssize_t holes) {
    return actions->num - holes;
}

}  // namespace

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::HashElement* ActionManager::findElement(const Node* target) const {
    if (!target) return nullptr;
    auto it = _targets.find(target);
    return it == _targets.end() ? nullptr : it->second;
}

void ActionManager::actionAllocWithHashElement(HashElement* element) {
    if (element->actions == nullptr) {
        element->actions = ccArrayNew(4);
    } else if (element->actions->num == element->actions->max) {
        ccArrayDoubleCapacity(element->actions);
    }
}

void ActionManager::deleteHashElement(HashElement* element) {
    // Unlink first: releasing the actions and the node may run code that
    // looks the node up again, and it must not find a half-deleted entry.
    _targets.erase(element->target);
    if (element->prev) element->prev->next = element->next;
    else _first = element->next;
    if (element->next) element->next->prev = element->prev;
    else _last = element->prev;
    if (_currentTarget == element) _currentTarget = nullptr;

    ccArrayFree(element->actions);
    Node* target = element->target;
    delete element;
    if (target) target->release();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;

    HashElement* element = findElement(target);
    if (!element) {
        element = new (std::nothrow) HashElement();
        if (!element) return;
        element->paused = paused;
        target->retain();
        element->target = target;
        element->prev = _last;
        if (_last) _last->next = element;
        else _first = element;
        _last = element;
        _targets[target] = element;
    }

    actionAllocWithHashElement(element);
    if (!element->actions) {
        // Out of memory: leave no entry without a list behind.
        if (element != _currentTarget) deleteHashElement(element);
        return;
    }
    ccArrayAppendObject(element->actions, action);
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    for (HashElement* element = _first; element;) {
        HashElement* next = element->next;
        removeAllActionsFromTarget(element->target);
        element = next;
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    HashElement* element = findElement(target);
    if (!element) return;

    if (element != _currentTarget) {
        deleteHashElement(element);
        return;
    }
    // The walk is inside this entry: keep the action being stepped alive
    // until its step returns, and let the walk delete the entry.
    if (element->currentAction && !element->currentActionSalvaged &&
        ccArrayContainsObject(element->actions, element->currentAction)) {
        element->currentAction->retain();
        element->currentActionSalvaged = true;
    }
    ccArrayRemoveAllObjects(element->actions);
    element->holes = 0;
    element->front = 0;
    _currentTargetSalvaged = true;
}

void ActionManager::removeActionAtIndex(ssize_t index, HashElement* element) {
    Action* action = actionManagerActionAt(element->actions, index);
    if (action == element->currentAction && !element->currentActionSalvaged) {
        element->currentAction->retain();
        element->currentActionSalvaged = true;
    }

    // Left as a hole, as a finished action is: taken out, it would move
    // every later one down, and stopping a node's actions one by one would
    // cost their square. The walk skips holes; closeHoles() closes them.
    ccArray* actions = element->actions;
    actions->arr[index] = nullptr;
    ++element->holes;
    // Holes at either end are passed once: the ends' removals cost a constant.
    while (actions->num > 0 && !actions->arr[actions->num - 1]) {
        actions->num--;
        element->holes--;
    }
    if (element->front > actions->num) element->front = actions->num;
    while (element->front < actions->num && !actions->arr[element->front]) element->front++;

    if (actionManagerLive(element->actions, element->holes) == 0) {
        if (_currentTarget == element) _currentTargetSalvaged = true;
        else deleteHashElement(element);
    }
    // Released last: its destructor may run arbitrary code, and the
    // bookkeeping above must be complete by then.
    action->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    HashElement* element = findElement(action->getOriginalTarget());
    if (!element) return;
    const ssize_t index =
        actionManagerIndexOf(element->actions, element->front, action, &_slotMoves);
    if (index == -1) return;
    const bool lastOne = actionManagerLive(element->actions, element->holes) == 1;
    removeActionAtIndex(index, element);
    if (!lastOne) closeHolesPastHalf(element);
}

void ActionManager::closeHolesPastHalf(HashElement* element) {
    // The walk closes the holes of the entry it is in when it leaves it.
    if (element != _currentTarget && 2 * element->holes > element->actions->num)
        closeHoles(element);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    HashElement* element = findElement(target);
    if (!element) return;
    for (ssize_t i = 0; i < element->actions->num; ++i) {
        Action* action = actionManagerActionAt(element->actions, i);
        if (action && action->getTag() == tag && action->getOriginalTarget() == target) {
            removeActionAtIndex(i, element);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    HashElement* element = findElement(target);
    if (!element) return;
    ssize_t i = 0;
    while (i < element->actions->num) {
        Action* action = actionManagerActionAt(element->actions, i);
        if (action && action->getTag() == tag && action->getOriginalTarget() == target) {
            // Removing the last action may delete the entry.
            const bool lastOne = actionManagerLive(element->actions, element->holes) == 1;
            removeActionAtIndex(i, element);
            if (lastOne) return;
        } else {
            ++i;
        }
    }
}

void ActionManager::removeActionsByFlags(unsigned int flags, Node* target) {
    if (flags == 0) return;
    HashElement* element = findElement(target);
    if (!element) return;
    ssize_t i = 0;
    while (i < element->actions->num) {
        Action* action = actionManagerActionAt(element->actions, i);
        if (action && (action->getFlags() & flags) != 0 && action->getOriginalTarget() == target) {
            const bool lastOne = actionManagerLive(element->actions, element->holes) == 1;
            removeActionAtIndex(i, element);
            if (lastOne) return;
        } else {
            ++i;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    HashElement* element = findElement(target);
    if (!element || !element->actions) return nullptr;
    for (ssize_t i = 0; i < element->actions->num; ++i) {
        Action* action = actionManagerActionAt(element->actions, i);
        if (action && action->getTag() == tag) return action;
    }
    return nullptr;
}

ssize_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    HashElement* element = findElement(target);
    if (!element || !element->actions) return 0;
    return element->actions->num - element->holes;
}

ssize_t ActionManager::slotsOf(const Node* target) const {
    HashElement* element = findElement(target);
    return element && element->actions ? element->actions->num : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (HashElement* element = findElement(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (HashElement* element = findElement(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
    HashElement* element = findElement(target);
    return element && element->paused;
}

Vector<Node*> ActionManager::pauseAllRunningActions() {
    Vector<Node*> paused;
    for (HashElement* element = _first; element; element = element->next) {
        if (!element->paused) {
            element->paused = true;
            paused.pushBack(element->target);
        }
    }
    return paused;
}

void ActionManager::resumeTargets(const Vector<Node*>& targetsToResume) {
    for (Node* node : targetsToResume) resumeTarget(node);
}

void ActionManager::takeOutFinished(HashElement* element, Action* done) {
    ccArray* actions = element->actions;
    if (element->actionIndex < actions->num && actions->arr[element->actionIndex] == done) {
        // Left as a hole that closeHoles() closes in one pass after the walk:
        // taken out here, it would move every later action down, and a frame
        // in which many of a node's actions finish would cost their square.
        actions->arr[element->actionIndex] = nullptr;
        ++element->holes;
        done->release();
        return;
    }
    // Moved by its step (or started on another node since): found by search,
    // and taken out of this entry all the same.
    const ssize_t index = actionManagerIndexOf(actions, element->front, done, &_slotMoves);
    if (index != -1) removeActionAtIndex(index, element);
}

void ActionManager::closeHoles(HashElement* element) {
    if (element->holes == 0) return;
    ccArray* actions = element->actions;
    ssize_t kept = 0;
    for (ssize_t i = 0; i < actions->num; ++i)
        if (actions->arr[i]) actions->arr[kept++] = actions->arr[i];
    _slotMoves += static_cast<size_t>(actions->num);
    actions->num = kept;
    element->holes = 0;
    element->front = 0;
    // The walk deletes an entry left empty when it moves on.
    if (kept == 0 && _currentTarget == element) _currentTargetSalvaged = true;
}

void ActionManager::update(float dt) {
    ++_updateCount;
    _lastDelta = dt;

    // A step may drop the director's last reference to the manager; the
    // walk must finish on a live object.
    retain();
    for (HashElement* element = _first; element;) {
        _currentTarget = element;
        _currentTargetSalvaged = false;

        if (!element->paused) {
            // The count and the storage are read afresh each time: steps may
            // append (and so reallocate) or remove.
            for (element->actionIndex = 0; element->actionIndex < element->actions->num; element->actionIndex++) {
                element->currentAction = actionManagerActionAt(element->actions, element->actionIndex);
                if (element->currentAction == nullptr) continue;

                element->currentActionSalvaged = false;
                element->currentAction->step(dt);

                if (element->currentActionSalvaged) {
                    // Removed during its own step; it was kept alive for it.
                    element->currentAction->release();
                } else if (element->currentAction->isDone()) {
                    Action* done = element->currentAction;
                    done->stop();
                    element->currentAction = nullptr;
                    takeOutFinished(element, done);
                }
                element->currentAction = nullptr;
            }
            closeHoles(element);
        }

        HashElement* next = element->next;
        if (_currentTargetSalvaged && element->actions->num == 0) deleteHashElement(element);
        element = next;
    }
    _currentTarget = nullptr;
    release();
}

}  // namespace mosaic
