#pragma once

#include <unordered_map>

#include "engine/foundation/Ref.h"

namespace mosaic {

class Node;

// Steps the running actions of every target once per frame. The director
// registers it with the scheduler at the system priority, so actions move
// before any other per-frame update.
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    void update(float dt);

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    bool isTargetPaused(Node* target) const;

    // Frames stepped so far and the time of the last one.
    unsigned long getUpdateCount() const { return _updateCount; }
    float getLastDelta() const { return _lastDelta; }

private:
    // Targets known to the manager and whether each is paused.
    std::unordered_map<Node*, bool> _targets;
    unsigned long _updateCount = 0;
    float _lastDelta = 0.0f;
};

}  // namespace mosaic
