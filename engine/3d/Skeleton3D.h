#pragma once

#include <string>
#include <vector>

#include "engine/3d/Bone3D.h"
#include "engine/3d/Bundle3DData.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vector.h"

namespace mosaic {

// The bones of one sprite, built from a model's skeleton nodes; every bone
// comes after all of its descendants in the bone list.
class Skeleton3D : public Ref {
public:
    static Skeleton3D* create(const std::vector<NodeData*>& skeletondata);

    ssize_t getBoneCount() const { return _bones.size(); }
    Bone3D* getBoneByIndex(unsigned int index) const;
    Bone3D* getBoneByName(const std::string& id) const;
    ssize_t getRootCount() const { return _rootBones.size(); }
    Bone3D* getRootBone(int index) const { return _rootBones.at(index); }
    int getBoneIndex(Bone3D* bone) const;
    void addBone(Bone3D* bone);
    void removeAllBones();
    // Every bone recomputes its world matrix once, parents first.
    void updateBoneMatrix();

    Skeleton3D() = default;
    ~Skeleton3D() override;

private:
    Bone3D* createBone3D(const NodeData& nodedata);

    Vector<Bone3D*> _bones;
    Vector<Bone3D*> _rootBones;
};

}  // namespace mosaic
