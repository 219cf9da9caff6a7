#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/editor-support/studio/Datas.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Map.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/Vector.h"
#include "engine/scene/Node.h"
#include "engine/scene/Protocols.h"

namespace mosaic {
namespace studio {

class ArmatureAnimation;
class BatchNode;
class Bone;

// The scene node of an armature: its bone tree built from the stored
// armature data, its animation, and the drawing of the bones' displays.
class Armature : public Node, public BlendProtocol {
public:
    // Bones deeper than this in one parent chain hang at this depth instead:
    // the deepest chain of a real rig (back, arm, hand, finger) is a few
    // dozen bones, so 1,024 is never reached by one, and it bounds what a
    // chain made to be deep costs (each level composes its parent's
    // transform, and its float error with it).
    static constexpr int kMaxBoneChainDepth = 1024;

    static Armature* create();
    static Armature* create(const std::string& name);
    static Armature* create(const std::string& name, Bone* parentBone);

    Armature() = default;
    ~Armature() override;

    bool init() override;
    // False when no armature data of that name is stored.
    virtual bool init(const std::string& name);
    virtual bool init(const std::string& name, Bone* parentBone);

    virtual void addBone(Bone* bone, const std::string& parentName);
    virtual Bone* getBone(const std::string& name) const;
    virtual void changeBoneParent(Bone* bone, const std::string& parentName);
    virtual void removeBone(Bone* bone, bool recursion);
    const Map<std::string, Bone*>& getBoneDic() const { return _boneDic; }
    const Vector<Bone*>& getTopBoneList() const { return _topBoneList; }
    Bone* getBoneAtPoint(float x, float y) const;

    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    virtual void updateOffsetPoint();
    virtual const Vec2& getOffsetPoints() const { return _offsetPoint; }
    void setAnchorPoint(const Vec2& point) override;
    const Vec2& getAnchorPointInPoints() const override { return _realAnchorPointInPoints; }

    // The armature owns its animation: the new one is retained, the old one
    // released, and the bones' tweens report frame events to the new one.
    virtual void setAnimation(ArmatureAnimation* animation);
    virtual ArmatureAnimation* getAnimation() const { return _animation; }
    virtual bool getArmatureTransformDirty() const { return _armatureTransformDirty; }
    virtual void drawContour();

    // Retained: the store may drop the record while the armature plays it.
    virtual void setArmatureData(ArmatureData* data) { setRetained(_armatureData, data); }
    virtual ArmatureData* getArmatureData() const { return _armatureData; }
    virtual void setParentBone(Bone* parentBone);
    virtual Bone* getParentBone() const { return _parentBone; }
    virtual void setVersion(float version) { _version = version; }
    virtual float getVersion() const { return _version; }
    virtual void setBatchNode(BatchNode* batchNode) { _batchNode = batchNode; }
    virtual BatchNode* getBatchNode() const { return _batchNode; }

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    Rect getBoundingBox() const override;
    const Mat4& getNodeToParentTransform() const override;

    // Makes the bone and, first, those of its ancestors that do not exist
    // yet; a parent loop in the data ends at the first repeat (that bone
    // becomes a top bone), and a bone past kMaxBoneChainDepth hangs at it.
    Bone* createBone(const std::string& boneName);

protected:
    ArmatureData* _armatureData = nullptr;
    BatchNode* _batchNode = nullptr;
    Bone* _parentBone = nullptr;
    float _version = 0.0f;
    mutable bool _armatureTransformDirty = true;
    Map<std::string, Bone*> _boneDic;
    Vector<Bone*> _topBoneList;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    Vec2 _offsetPoint;
    Vec2 _realAnchorPointInPoints;
    ArmatureAnimation* _animation = nullptr;
    // The depth of the bones createBone made, top bones 1; dropped whenever
    // bones change parent.
    std::unordered_map<const Bone*, int> _chainDepths;
    // Bones createBone hung at the depth limit, reported in one line.
    struct ChainCut {
        std::string firstBone;
        int firstDepth = 0;
        int count = 0;
    };
    ChainCut _chainCut;
    bool _buildingBones = false;
    // The instance and the bones built from data, charged to all loaded
    // content while the armature lives: a thousand instances meet the limit
    // one large one does.
    ContentCharge _contentCharge;

    int chainDepth(const Bone* bone) const;
    void reportChainCut();
};

}  // namespace studio
}  // namespace mosaic
