#pragma once

#include <vector>

#include "engine/foundation/Ref.h"
#include "engine/renderer/RenderCommand.h"

namespace mosaic {

class Renderer;

// Hands out render-queue ids to group commands: released ids are reused
// last in, first out; otherwise the renderer appends a new queue. There is
// one per renderer.
class GroupCommandManager : public Ref {
public:
    explicit GroupCommandManager(Renderer* renderer);
    ~GroupCommandManager() override;

    // The most recently released id, else a new queue of the renderer; -1
    // once the renderer is gone.
    int getGroupID();
    void releaseGroupID(int groupID);

    // The renderer is going away: ids can no longer be created.
    void detachRenderer() { _renderer = nullptr; }

    const std::vector<int>& getUnusedIDs() const { return _unusedIDs; }

protected:
    Renderer* _renderer;
    std::vector<int> _unusedIDs;
};

// Stands for a nested render queue: its owner adds it, pushes its id on the
// renderer's group stack, visits its children and pops. The queue is drawn
// where the command falls in its own queue. The id is taken at construction
// and given back at destruction, so no two live group commands share one.
class GroupCommand : public RenderCommand {
public:
    // Takes its id from the director's renderer.
    GroupCommand();
    // Takes its id from the given renderer.
    explicit GroupCommand(Renderer* renderer);
    ~GroupCommand() override;

    GroupCommand(const GroupCommand&) = delete;
    GroupCommand& operator=(const GroupCommand&) = delete;

    // Sets the global Z order and takes its id again (the same one).
    void init(float globalZOrder);

    int getRenderQueueID() const { return _renderQueueID; }

protected:
    void takeGroupID(Renderer* renderer);

    // Retained, so the id can be given back even after the renderer is gone.
    GroupCommandManager* _manager = nullptr;
    int _renderQueueID = -1;
};

}  // namespace mosaic
