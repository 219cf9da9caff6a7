/*
 * Builds a bone tree from skeleton nodes and keeps it in two lists, one of all created bones and
 * one of the roots. Lookups scan the full list, while matrix updates start from the roots.
 */
#include "engine/3d/Skeleton3D.h"

#include <new>

namespace mosaic {

Skeleton3D* Skeleton3D::create(const std::vector<NodeData*>& skeletondata) {
    auto* skeleton = new (std::nothrow) Skeleton3D();
    if (skeleton == nullptr) return nullptr;
    for (const NodeData* node : skeletondata) {
        if (node == nullptr) continue;
        Bone3D* bone = skeleton->createBone3D(*node);
        // Must follow createBone3D, which sets the rest pose restored here.
        bone->restoreRestPose();
        skeleton->_rootBones.pushBack(bone);
    }
    skeleton->autorelease();
    return skeleton;
}

Skeleton3D::~Skeleton3D() { removeAllBones(); }

Bone3D* Skeleton3D::createBone3D(const NodeData& nodedata) {
    Bone3D* bone = Bone3D::create(nodedata.id);
    for (const NodeData* childData : nodedata.children) {
        if (childData == nullptr) continue;
        Bone3D* child = createBone3D(*childData);
        bone->attachChildBone(child);
        child->_parent = bone;
    }
    // Added after the recursion, so children precede their parent: a root A with children B and C
    // is stored as B, C, A.
    _bones.pushBack(bone);
    bone->setRestPose(nodedata.transform);
    return bone;
}

Bone3D* Skeleton3D::getBoneByIndex(unsigned int index) const {
    // A -1 from getBoneIndex becomes a huge unsigned value and yields null.
    if (index >= static_cast<unsigned int>(_bones.size())) return nullptr;
    return _bones.at(index);
}

Bone3D* Skeleton3D::getBoneByName(const std::string& id) const {
    for (Bone3D* bone : _bones)
        if (bone->getName() == id) return bone;
    return nullptr;
}

int Skeleton3D::getBoneIndex(Bone3D* bone) const {
    for (std::size_t i = 0; i < _bones.size(); ++i)
        if (_bones.at(i) == bone) return static_cast<int>(i);
    return -1;
}

// Extends only the full list, so updateBoneMatrix does not start from a bone added here.
void Skeleton3D::addBone(Bone3D* bone) {
    if (bone != nullptr) _bones.pushBack(bone);
}

void Skeleton3D::removeAllBones() {
    _bones.clear();
    _rootBones.clear();
}

void Skeleton3D::updateBoneMatrix() {
    for (Bone3D* root : _rootBones) {
        root->markWorldDirty(true);
        root->refreshWorldMatrix();
    }
}

}  // namespace mosaic
