#pragma once

#include <string>
#include <vector>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec4.h"
#include "engine/foundation/Vector.h"

namespace mosaic {

class Bone3D;
class Skeleton3D;

// Ties a mesh to the bones that deform it and produces the matrix palette
// the skinning shaders read: three rows per bone.
class MeshSkin : public Ref {
public:
    // Null when a name is not a bone of the skeleton or a name has no
    // inverse bind pose: model data comes from outside, and a skin with a
    // hole in it would crash the palette.
    static MeshSkin* create(Skeleton3D* skeleton, const std::vector<std::string>& boneNames,
                            const std::vector<Mat4>& invBindPose);

    ssize_t getBoneCount() const { return _skinBones.size(); }
    Bone3D* getBoneByIndex(unsigned int index) const;
    Bone3D* getBoneByName(const std::string& id) const;
    int getBoneIndex(Bone3D* bone) const;
    // The identity for a bone that is not a skin bone.
    const Mat4& getInverseBindPose(const Bone3D* bone) const;
    Vec4* getMatrixPalette();
    ssize_t getMatrixPaletteSize() const { return _skinBones.size() * 3; }
    ssize_t getPaletteRowCount() const { return getMatrixPaletteSize(); }
    Bone3D* getRootBone() const;
    void releaseBones();

    MeshSkin() = default;
    ~MeshSkin() override;

private:
    Vector<Bone3D*> _skinBones;
    std::vector<Mat4> _invBindPoses;
    Skeleton3D* _skeleton = nullptr;
    std::vector<Vec4> _matrixPalette;
};

}  // namespace mosaic
