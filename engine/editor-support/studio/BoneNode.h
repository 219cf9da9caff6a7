#pragma once

#include <string>

#include "engine/foundation/Color.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"
#include "engine/foundation/Vector.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/scene/Node.h"
#include "engine/scene/Protocols.h"

namespace mosaic {
namespace studio {
namespace timeline {

class SkeletonNode;

// One bone of a timeline skeleton. Its children are kept apart in two
// lists: child bones and skins (any other node). It shows skins one by one
// or by name and can draw a debug kite of itself. Inside a skeleton it
// registers in the skeleton's name map and the skeleton draws its skins.
class BoneNode : public Node, public BlendProtocol {
public:
    static BoneNode* create();
    static BoneNode* create(int length);

    BoneNode();
    ~BoneNode() override;

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;

    virtual const Vector<BoneNode*>& getChildBones() const { return _childBones; }
    virtual Vector<BoneNode*>& getChildBones() { return _childBones; }
    virtual SkeletonNode* getRootSkeletonNode() const { return _rootSkeleton; }

    // Every bone below this one, depth first with a stack (the last child
    // comes out first); the bone itself is not included.
    Vector<BoneNode*> getAllSubBones() const;
    // The skins of the bones getAllSubBones yields, in that order.
    Vector<Node*> getAllSubSkins() const;

    virtual void addSkin(Node* skin, bool display);
    virtual void addSkin(Node* skin, bool display, bool hideOthers);
    virtual void displaySkin(Node* skin, bool hideOthers);
    // Shows every skin of that name.
    virtual void displaySkin(const std::string& skinName, bool hideOthers);
    virtual Vector<Node*> getVisibleSkins() const;
    virtual const Vector<Node*>& getSkins() const { return _boneSkins; }
    virtual Vector<Node*>& getSkins() { return _boneSkins; }

    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    virtual void setDebugDrawEnabled(bool isDebugDraw);
    virtual bool isDebugDrawEnabled() const { return _isRackShow; }
    // Stored truncated to an integer.
    virtual void setDebugDrawLength(float length);
    virtual float getDebugDrawLength() const { return static_cast<float>(_rackLength); }
    virtual void setDebugDrawWidth(float width);
    virtual float getDebugDrawWidth() const { return static_cast<float>(_rackWidth); }
    virtual void setDebugDrawColor(const Color4F& color);
    virtual Color4F getDebugDrawColor() const { return _rackColor; }

    // The union of the visible, non-empty skins' boxes in the bone's space.
    virtual Rect getVisibleSkinsRect() const;

    void setLocalZOrder(int localZOrder) override;
    void setAnchorPoint(const Vec2& anchorPoint) override;
    void setContentSize(const Size& contentSize) override;
    void setVisible(bool visible) override;
    void sortAllChildren() override;
    void setName(const std::string& name) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    Rect getBoundingBox() const override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    bool init() override;

    // The debug kite's corners in the bone's space.
    const Vec2* getDebugShapeVertices() const { return _squareVertices; }

protected:
    void disableCascadeOpacity() override;
    void disableCascadeColor() override;
    void updateColor() override;

    virtual void sortChildIntoLists(Node* child);
    virtual void dropChildFromLists(Node* child);
    virtual void linkChildBone(BoneNode* bone);
    virtual void unlinkChildBone(BoneNode* bone);
    virtual void linkSkin(Node* skin);
    virtual void unlinkSkin(Node* skin);
    virtual void rebuildDebugShape();
    virtual void drawDebugShape(const Mat4& transform, uint32_t flags);
    // Called on the skeleton for each of its bones.
    virtual void batchDebugShapeIntoSkeleton(BoneNode* bone);
    virtual void visitBoneSkins(Renderer* renderer, BoneNode* bone);

    void setRootSkeleton(SkeletonNode* skeleton) { _rootSkeleton = skeleton; }
    // Draws `groups` runs of `groupSize` position-colour vertices in `mode`
    // with the node's program and blend function, counted as one draw.
    void drawVertexGroups(const Mat4& transform, const Vec3* vertices, const Color4F* colors, unsigned int mode,
                          int groups, int groupSize);
    // Vertices of the node's space after its model-view transform and the
    // divide by w, so the program needs no model-view matrix.
    void projectVertices(const Vec2* vertices, Vec3* out, int count) const;
    void projectDebugShape(Vec3* out) const;
    // Queues the command that runs drawDebugShape with these arguments.
    void queueDebugCommand(Renderer* renderer, const Mat4& transform, uint32_t flags);
    bool isSkin(Node* child) const;

    CustomCommand _customCommand;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    bool _isRackShow = false;
    Color4F _rackColor{1.0f, 1.0f, 1.0f, 1.0f};
    int _rackLength = 50;
    int _rackWidth = 20;
    Vector<BoneNode*> _childBones;
    Vector<Node*> _boneSkins;
    SkeletonNode* _rootSkeleton = nullptr;
    Vec2 _squareVertices[4];
    Color4F _squareColors[4];
    Vec3 _noMVPVertices[4];

    friend class SkeletonNode;
};

}  // namespace timeline
}  // namespace studio
}  // namespace mosaic
