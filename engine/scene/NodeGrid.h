#pragma once

#include "engine/foundation/Geometry.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/scene/Node.h"

namespace mosaic {

class GridBase;
class Renderer;

// Renders a target node and its own children through a grid effect: with an
// active grid attached, everything the node draws in the frame is captured by
// the grid and redrawn as a deformable mesh. The node's commands go into a
// render queue of their own, bracketed by a begin and an end command.
class NodeGrid : public Node {
public:
    static NodeGrid* create();
    static NodeGrid* create(const Rect& rect);

    ~NodeGrid() override;

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    // Drawn inside the grid before the children (retained); a target that draws the
    // grid is refused as a link that makes a node its own ancestor.
    void setTarget(Node* target);
    void appendShownTrees(std::vector<const Node*>& out) const override;
    Node* getTarget() const { return _target; }
    // The grid effect (retained); null or inactive draws the content plainly.
    void setGrid(GridBase* grid);
    GridBase* getGrid() { return _gridEffect; }
    const GridBase* getGrid() const { return _gridEffect; }
    void setGridRect(const Rect& gridRect) { _gridRect = gridRect; }
    const Rect& getGridRect() const { return _gridRect; }

protected:
    NodeGrid() = default;

    void beginGridDraw();
    void endGridDraw();

    Node* _target = nullptr;
    GridBase* _gridEffect = nullptr;
    GroupCommand _groupCommand;
    CustomCommand _beginCommand;
    CustomCommand _endCommand;
    Rect _gridRect;

private:
    NodeGrid(const NodeGrid&) = delete;
    NodeGrid& operator=(const NodeGrid&) = delete;
};

}  // namespace mosaic
