#pragma once

#include <cstdint>
#include <memory>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Mat4.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/scene/Node.h"

namespace mosaic {

class Renderer;
class StencilStateManager;

// Draws its children only where (or, inverted, only where not) a second node,
// the stencil, covers the screen. The stencil marks one bit of the stencil
// buffer per nesting level and never reaches the colour buffer; the three
// stencil phases run as custom commands inside the node's own group command,
// so nested clipping nodes execute in nesting order.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    ~ClippingNode() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;
    bool init() override;

    // Without children there is nothing to clip, so nothing is drawn.
    virtual bool hasContent() const;
    virtual bool init(Node* stencil);

    // The stencil is retained but is not a child: it gets the node's
    // life-cycle calls while set, and is not entered or exited on
    // replacement. A stencil that draws this node is refused (see mayShow).
    Node* getStencil() const { return _stencil; }
    void setStencil(Node* stencil);
    void appendShownTrees(std::vector<const Node*>& out) const override;

    // Fragments of the stencil whose texture alpha is at most the threshold
    // do not mark the visible area; 1 (the default) lets the whole shape mark it.
    float getAlphaThreshold() const;
    void setAlphaThreshold(float alphaThreshold);
    bool isInverted() const;
    void setInverted(bool inverted);

protected:
    ClippingNode();

    Node* _stencil = nullptr;
    // Owned by a member: a command below that runs out of memory as the node
    // is made gives it back (no destructor runs for a half-made node).
    std::unique_ptr<StencilStateManager> _stencilStateManager;
    // What it holds drawn (its stencil's clear and mask in the driver),
    // charged where it is made and given back when it goes.
    ContentCharge _drawnCharge;
    GroupCommand _groupCommand;
    CustomCommand _beforeVisitCmd;
    CustomCommand _afterDrawStencilCmd;
    CustomCommand _afterVisitCmd;
};

}  // namespace mosaic
