#pragma once

#include "engine/foundation/Mat4.h"
#include "engine/scene/Node.h"

namespace mosaic {

class Bone3D;

// A node that follows one bone: its own position, rotation and scale act in
// the bone's space, so weapons and effects can hang on a skeleton.
class AttachNode : public Node {
public:
    static AttachNode* create(Bone3D* attachBone);

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    const Mat4& getNodeToParentTransform() const override;
    Mat4 getNodeToWorldTransform() const override;
    Mat4 getWorldToNodeTransform() const override;

protected:
    AttachNode() = default;
    ~AttachNode() override;

private:
    // Retained: a script can make an attach node of a bone it holds, and
    // the bone may outlive its skeleton's sprite.
    Bone3D* _attachBone = nullptr;
    mutable Mat4 _transformToParent;
};

}  // namespace mosaic
