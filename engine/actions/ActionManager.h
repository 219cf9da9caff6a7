#pragma once

#include <sys/types.h>

#include <unordered_map>

#include "engine/foundation/Ref.h"
#include "engine/foundation/Vector.h"

namespace mosaic {

class Action;
class Node;
struct ccArray;

// Steps the running actions of every target once per frame. The director
// registers it with the scheduler at the system priority, so actions move
// before any other per-frame update.
//
// An action's step may run any code: it may add actions, remove itself, or
// remove every action of its own node or of another node. The walk stays
// valid in all these cases without copying the lists: the action being
// stepped is kept alive until its step returns, and the entry being walked is
// deleted only when the walk leaves it.
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // Files the action under the target (retaining both) and starts it. The
    // paused flag applies only when the target has no entry yet. A null
    // action or target is ignored.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    // Looks the action up under its original target.
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeActionsByFlags(unsigned int flags, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    ssize_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;
    // Pauses every running target and answers the ones it paused.
    Vector<Node*> pauseAllRunningActions();
    void resumeTargets(const Vector<Node*>& targetsToResume);

    void update(float dt);

    // Frames stepped so far and the time of the last one.
    unsigned long getUpdateCount() const { return _updateCount; }
    float getLastDelta() const { return _lastDelta; }
    // Slots of the action lists moved or visited to take actions out, since
    // the manager was made: a test reads the cost's shape from it.
    size_t slotMoves() const { return _slotMoves; }
    // The slots a node's list of actions takes, holes included: a test reads
    // that the list keeps in proportion to what it holds.
    ssize_t slotsOf(const Node* target) const;

protected:
    // One per node that has (or just had) actions.
    struct HashElement {
        ccArray* actions = nullptr;
        Node* target = nullptr;  // retained
        int actionIndex = 0;
        Action* currentAction = nullptr;
        bool currentActionSalvaged = false;
        bool paused = false;
        // Slots of finished or removed actions emptied and not yet closed:
        // the walk closes them when it leaves the entry, a removal outside
        // it once they are more than half of the slots.
        ssize_t holes = 0;
        // Every slot before it is a hole.
        ssize_t front = 0;
        // Creation order of the entries.
        HashElement* prev = nullptr;
        HashElement* next = nullptr;
    };

    void removeActionAtIndex(ssize_t index, HashElement* element);
    // A finished action leaves the entry being walked.
    void takeOutFinished(HashElement* element, Action* done);
    // Closes the slots takeOutFinished and removeActionAtIndex emptied,
    // keeping the order.
    void closeHoles(HashElement* element);
    // Closes them once they are more than what the entry holds, outside the
    // walk of it: a removal costs a constant on the whole.
    void closeHolesPastHalf(HashElement* element);
    void deleteHashElement(HashElement* element);
    void actionAllocWithHashElement(HashElement* element);
    HashElement* findElement(const Node* target) const;

    std::unordered_map<const Node*, HashElement*> _targets;
    HashElement* _first = nullptr;
    HashElement* _last = nullptr;
    HashElement* _currentTarget = nullptr;
    bool _currentTargetSalvaged = false;

    unsigned long _updateCount = 0;
    float _lastDelta = 0.0f;
    size_t _slotMoves = 0;
};

}  // namespace mosaic
