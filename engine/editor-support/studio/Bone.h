#pragma once

#include <string>
#include <vector>

#include "engine/editor-support/studio/Datas.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Types.h"
#include "engine/scene/Node.h"

namespace mosaic {
namespace studio {

class Armature;
class ColliderDetector;
class DisplayManager;
class Tween;

// One bone of an armature: its tween, its displays and its transform in the
// armature's space. Child bones are attached with addChildBone and held in a
// list of their own, not among the node's children: every bone is a child of
// its armature, and a second node list would make each node walk (entering,
// colours, events) visit a chain once per ancestor.
class Bone : public Node {
public:
    static Bone* create();
    static Bone* create(const std::string& name);
    Bone() = default;
    ~Bone() override;

    bool init() override;
    virtual bool init(const std::string& name);

    void addDisplay(DisplayData* displayData, int index);
    void addDisplay(Node* display, int index);
    void removeDisplay(int index);
    void changeDisplayWithIndex(int index, bool force);
    void changeDisplayWithName(const std::string& name, bool force);
    Node* getDisplayRenderNode();
    DisplayType getDisplayRenderNodeType();

    // Refused when the child is this bone or one of its ancestors (a loop);
    // a child of another bone leaves that bone first.
    void addChildBone(Bone* child);
    void removeChildBone(Bone* bone, bool recursion);
    const std::vector<Bone*>& getChildBones() const { return _childBones; }
    void removeFromParent(bool recursion) override;
    void setParentBone(Bone* parent) { _parentBone = parent; }
    Bone* getParentBone() const { return _parentBone; }

    // Updates this bone and then its child bones, depth first in list order,
    // without recursion: a chain is walked with a stack of its own.
    void update(float delta) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateColor() override;
    void updateZOrder();
    void setLocalZOrder(int zOrder) override;
    Mat4 getNodeToWorldTransform() const override;

    virtual void setTransformDirty(bool dirty) { _boneTransformDirty = dirty; }
    virtual bool isTransformDirty() const { return _boneTransformDirty; }
    virtual Mat4 getNodeToArmatureTransform() const { return _worldTransform; }
    virtual ColliderDetector* getColliderDetector() const;

    virtual void setBoneData(BoneData* boneData);
    virtual BoneData* getBoneData() const { return _boneData; }
    virtual void setArmature(Armature* armature);
    virtual Armature* getArmature() const { return _armature; }
    virtual void setChildArmature(Armature* childArmature);
    virtual Armature* getChildArmature() const { return _childArmature; }
    virtual DisplayManager* getDisplayManager() const { return _displayManager; }
    // The display its armature draws in its place.
    void appendShownTrees(std::vector<const Node*>& out) const override;
    virtual void setIgnoreMovementBoneData(bool ignore) { _ignoreMovementBoneData = ignore; }
    virtual bool isIgnoreMovementBoneData() const { return _ignoreMovementBoneData; }
    virtual void setBlendFunc(const BlendFunc& blendFunc);
    virtual const BlendFunc& getBlendFunc() const { return _blendFunc; }
    virtual void setBlendDirty(bool dirty) { _blendDirty = dirty; }
    virtual bool isBlendDirty() const { return _blendDirty; }
    virtual FrameData* getTweenData() const { return _tweenData; }
    virtual BaseData* getWorldInfo() const { return _worldInfo; }

    Tween* getTween() const { return _tween; }
    Bone* getArmatureParentBone() const { return _armatureParentBone; }
    float getDataVersion() const { return _dataVersion; }

protected:
    friend class Armature;
    void applyParentTransform(Bone* parent);
    // This bone's own part of update: its world transform (recomputed when it,
    // or an ancestor, is dirty) and its display; false for a bone made
    // without init, which has no pose (nor is its subtree updated).
    bool updateSelf(float delta, bool parentDirty);
    // Takes a child bone out of the list, displays untouched.
    void detachChildBone(Bone* bone);

    BoneData* _boneData = nullptr;
    Armature* _armature = nullptr;
    Armature* _childArmature = nullptr;
    DisplayManager* _displayManager = nullptr;
    bool _ignoreMovementBoneData = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _blendDirty = false;
    Tween* _tween = nullptr;
    FrameData* _tweenData = nullptr;
    Bone* _parentBone = nullptr;
    bool _boneTransformDirty = true;
    Mat4 _worldTransform;
    BaseData* _worldInfo = nullptr;
    Bone* _armatureParentBone = nullptr;
    float _dataVersion = 0.0f;
    std::vector<Bone*> _childBones;  // retained
};

}  // namespace studio
}  // namespace mosaic
