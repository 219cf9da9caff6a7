/*
 * Hangs a node on a bone by putting the bone's world matrix in front of the node's own transform.
 * The matrix is asked of the bone on each query, so a new pose is picked up without any
 * notification. With no bone attached, the node's own transform is used alone.
 */
#include "engine/3d/AttachNode.h"

#include <new>

#include "engine/3d/Bone3D.h"

namespace mosaic {

AttachNode* AttachNode::create(Bone3D* attachBone) {
    return initAutoreleased(new (std::nothrow) AttachNode(), [attachBone](AttachNode& made) {
        if (!made.init()) return false;
        made._attachBone = attachBone;
        // Set and retained together only after init succeeds, so the destructor never releases a
        // reference that was not taken.
        if (attachBone != nullptr) attachBone->retain();
        return true;
    });
}

AttachNode::~AttachNode() { safeRelease(_attachBone); }

const Mat4& AttachNode::getNodeToParentTransform() const {
    const Mat4& own = Node::getNodeToParentTransform();
    if (_attachBone == nullptr) return own;
    // The node's own transform applies first, then the bone's: an offset of (1, 0, 0) on a bone
    // moved to (0, 2, 0) ends at (1, 2, 0). The const_cast is needed because getWorldMatrix may
    // recompute its cached matrix. The returned reference is to a member that the next call
    // overwrites.
    _transformToParent = const_cast<Bone3D*>(_attachBone)->getWorldMatrix() * own;
    return _transformToParent;
}

Mat4 AttachNode::getNodeToWorldTransform() const { return Node::getNodeToWorldTransform(); }

Mat4 AttachNode::getWorldToNodeTransform() const {
    Mat4 result;
    const Mat4 bone = _attachBone ? const_cast<Bone3D*>(_attachBone)->getWorldMatrix() : Mat4::IDENTITY;
    if (_parent != nullptr)
        result = _parent->getWorldToNodeTransform() * bone * Node::getNodeToParentTransform();
    else
        result = bone * Node::getNodeToParentTransform();
    return result;
}

void AttachNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t /*parentFlags*/) {
    // The bone moves every frame: the model-view is rebuilt every visit.
    Node::visit(renderer, parentTransform, FLAG_TRANSFORM_DIRTY | FLAG_CONTENT_SIZE_DIRTY);
}

}  // namespace mosaic
