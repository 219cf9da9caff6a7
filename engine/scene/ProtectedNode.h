#pragma once

#include <cstdint>

#include "engine/foundation/Color.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Vector.h"
#include "engine/scene/Node.h"

namespace mosaic {

class Renderer;

// A node with a second child list: the protected children that make up the
// node itself (a button's background and title, a scroll view's container).
// The ordinary child operations never see them, while drawing, the life
// cycle, colour and opacity cascading and camera masks cover both lists.
// Drawing order: negative ordinary, negative protected, the node itself,
// the other protected children, the other ordinary children.
class ProtectedNode : public Node {
public:
    static ProtectedNode* create();

    ~ProtectedNode() override;

    // With the child's own local z-order and tag unless given.
    virtual void addProtectedChild(Node* child);
    virtual void addProtectedChild(Node* child, int localZOrder);
    virtual void addProtectedChild(Node* child, int localZOrder, int tag);
    virtual Node* getProtectedChildByTag(int tag);
    virtual void removeProtectedChild(Node* child, bool cleanup = true);
    virtual void removeProtectedChildByTag(int tag, bool cleanup = true);
    virtual void removeAllProtectedChildren();
    virtual void removeAllProtectedChildrenWithCleanup(bool cleanup);
    virtual void reorderProtectedChild(Node* child, int localZOrder);
    virtual void sortAllProtectedChildren();

    const Vector<Node*>& getProtectedChildren() const { return _protectedChildren; }
    // Whether a protected child was ever given as null (a part its maker
    // could not make): a node made so is not whole.
    bool isProtectedChildMissing() const { return _protectedChildMissing; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;
    void cleanup() override;

    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;

protected:
    ProtectedNode() = default;

    void disableCascadeOpacity() override;
    void disableCascadeColor() override;

    void appendNestedChildren(std::vector<const Node*>& out) const override;
    size_t nestedChildCount() const override;

    Vector<Node*> _protectedChildren;
    bool _reorderProtectedChildDirty = false;
    bool _protectedChildMissing = false;
};

}  // namespace mosaic
