#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace mosaic {
class GroupCommand;

namespace studio {

// A node that draws each run of consecutive armature children inside one
// render group.
class BatchNode : public Node {
public:
    static BatchNode* create();
    BatchNode() = default;
    ~BatchNode() override;

    bool init() override;
    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    void addChild(Node* child, int zOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // The group of the first run of armatures (null before any armature child).
    GroupCommand* getGroupCommand() const { return _groupCommands.empty() ? nullptr : _groupCommands.front(); }

protected:
    // One group per run of armatures drawn in a frame: a single command
    // re-initialised for a second run would lose the first run's queue.
    std::vector<GroupCommand*> _groupCommands;
};

}  // namespace studio
}  // namespace mosaic
