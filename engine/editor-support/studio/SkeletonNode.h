#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/editor-support/studio/BoneNode.h"
#include "engine/foundation/Map.h"

namespace mosaic {
namespace studio {
namespace timeline {

// The root of a timeline skeleton: it keeps its bones by name, draws the
// skins of all of them in one bone order (local Z order, then arrival) and
// their debug shapes in one batch, and switches skins by named groups.
class SkeletonNode : public BoneNode {
public:
    static SkeletonNode* create();

    SkeletonNode();
    ~SkeletonNode() override;

    // The bone registered under that name, or null.
    BoneNode* getBoneNode(const std::string& boneName);
    const Map<std::string, BoneNode*>& getAllSubBonesMap() const { return _subBonesMap; }

    // For each pair, in bone-name order, shows that skin of a registered
    // bone and hides its others; unregistered bones are skipped.
    void changeSkins(const std::map<std::string, std::string>& boneSkinNameMap);
    void changeSkins(const std::string& skinGroupName);
    // A group name already stored keeps its first map.
    void addSkinGroup(std::string groupName, std::map<std::string, std::string> boneSkinNameMap);

    Rect getBoundingBox() const override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    bool init() override;

    // The bones drawn through the skeleton, as of its last visit.
    const Vector<BoneNode*>& getVisibleBoneList() const { return _subOrderedAllBones; }

protected:
    void updateColor() override;
    void rebuildDebugShape() override;
    void drawDebugShape(const Mat4& transform, uint32_t flags) override;

    void markBonesDirty() { _subBonesDirty = _subBonesOrderDirty = true; }
    void refreshSubBoneLists();
    void collectVisibleSubBones();
    void sortVisibleSubBones();
    void drawBatchedBoneShapes(const Mat4& transform);

    Map<std::string, BoneNode*> _subBonesMap;
    Vec2 _squareVertices[8];
    Color4F _squareColors[8];
    Vec3 _noMVPVertices[8];
    std::map<std::string, std::map<std::string, std::string>> _skinGroupMap;
    bool _subBonesDirty = true;
    bool _subBonesOrderDirty = true;
    Vector<BoneNode*> _subOrderedAllBones;
    std::vector<Vec3> _batchedBoneVetices;
    std::vector<Color4F> _batchedBoneColors;
    int _batchedVeticesCount = 0;
    CustomCommand _batchBoneCommand;

    friend class BoneNode;
};

}  // namespace timeline
}  // namespace studio
}  // namespace mosaic
