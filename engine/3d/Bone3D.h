#pragma once

#include <string>
#include <vector>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Quaternion.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec3.h"
#include "engine/foundation/Vector.h"

namespace mosaic {

// One bone of a sprite's skeleton: its rest pose, its current local and
// world matrices, and the animation contributions blended into it once per
// frame.
class Bone3D : public Ref {
public:
    struct AnimationBlend {
        Vec3 localTranslate{0.0f, 0.0f, 0.0f};
        Quaternion localRot{0.0f, 0.0f, 0.0f, 1.0f};
        Vec3 localScale{1.0f, 1.0f, 1.0f};
        float weight = 1.0f;
        void* tag = nullptr;
    };

    static Bone3D* create(const std::string& id);

    const std::string& getName() const { return _name; }
    Bone3D* getParent() const { return _parent; }
    const Vector<Bone3D*>& getChildBones() const { return _children; }
    ssize_t getChildBoneCount() const { return _children.size(); }
    Bone3D* getChildBoneByIndex(int index) const;
    void attachChildBone(Bone3D* child);
    void removeAllChildBone();

    void setRestPose(const Mat4& pose) { _restPose = pose; }
    const Mat4& getRestPose() const { return _restPose; }
    void restoreRestPose();
    void markWorldDirty(bool dirty = true);
    void refreshWorldMatrix();
    // Blends the pending contributions when dirty, then parent x local.
    const Mat4& getWorldMatrix();
    const Mat4& getLocalMatrix() const { return _local; }

    // Any of the three parts may be null (left at the default or as before).
    void setAnimationBlend(const Vec3* translation, const Quaternion* rotation, const Vec3* scale, void* tag,
                           float weight);
    void clearAnimationBlend() { _blendStates.clear(); }

    Bone3D() = default;
    ~Bone3D() override;

private:
    friend class Skeleton3D;
    void updateLocalMat();

    std::string _name;
    Mat4 _restPose;
    Bone3D* _parent = nullptr;
    Vector<Bone3D*> _children;
    bool _worldDirty = true;
    Mat4 _world;
    Mat4 _local;
    std::vector<AnimationBlend> _blendStates;
};

}  // namespace mosaic
