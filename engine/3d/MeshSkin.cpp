/*
 * Resolves bone names against a skeleton and turns the bones' world matrices into packed rows for
 * skinning. create() fixes the order: entry i of the name list is entry i of _skinBones and
 * _invBindPoses and owns palette rows 3i to 3i+2. The palette is recomputed on each request, so
 * bone world matrices must be current before getMatrixPalette() is called.
 */
#include "engine/3d/MeshSkin.h"

#include <new>

#include "engine/3d/Bone3D.h"
#include "engine/3d/Skeleton3D.h"

namespace mosaic {

MeshSkin* MeshSkin::create(Skeleton3D* skeleton, const std::vector<std::string>& boneNames,
                           const std::vector<Mat4>& invBindPose) {
    // Surplus poses are accepted and cut off below: three names with five poses keep the first
    // three.
    if (skeleton == nullptr || invBindPose.size() < boneNames.size()) return nullptr;
    std::vector<Bone3D*> bones;
    bones.reserve(boneNames.size());
    for (const std::string& name : boneNames) {
        Bone3D* bone = skeleton->getBoneByName(name);
        if (bone == nullptr) return nullptr;
        bones.push_back(bone);
    }
    // Allocation waits until the names have resolved, so an unknown bone leaves nothing to undo.
    auto* skin = new (std::nothrow) MeshSkin();
    if (skin == nullptr) return nullptr;
    skin->_skeleton = skeleton;
    skeleton->retain();
    for (Bone3D* bone : bones) skin->_skinBones.pushBack(bone);
    skin->_invBindPoses.assign(invBindPose.begin(), invBindPose.begin() + static_cast<long>(boneNames.size()));
    skin->autorelease();
    return skin;
}

MeshSkin::~MeshSkin() {
    releaseBones();
    safeRelease(_skeleton);
}

Bone3D* MeshSkin::getBoneByIndex(unsigned int index) const {
    if (index >= static_cast<unsigned int>(_skinBones.size())) return nullptr;
    return _skinBones.at(index);
}

Bone3D* MeshSkin::getBoneByName(const std::string& id) const {
    for (Bone3D* bone : _skinBones)
        if (bone->getName() == id) return bone;
    return nullptr;
}

int MeshSkin::getBoneIndex(Bone3D* bone) const {
    for (std::size_t i = 0; i < _skinBones.size(); ++i)
        if (_skinBones.at(i) == bone) return static_cast<int>(i);
    return -1;
}

const Mat4& MeshSkin::getInverseBindPose(const Bone3D* bone) const {
    for (std::size_t i = 0; i < _skinBones.size(); ++i)
        if (_skinBones.at(i) == bone && static_cast<std::size_t>(i) < _invBindPoses.size()) return _invBindPoses[i];
    return Mat4::IDENTITY;
}

Vec4* MeshSkin::getMatrixPalette() {
    if (_matrixPalette.empty()) _matrixPalette.assign(static_cast<std::size_t>(_skinBones.size()) * 3, Vec4(0, 0, 0, 0));
    Mat4 m;
    for (std::size_t i = 0; i < _skinBones.size(); ++i) {
        Mat4::multiply(_skinBones.at(i)->getWorldMatrix(), _invBindPoses[i], &m);
        // Matrices are column-major, so a row takes every fourth element. The fourth row is
        // dropped, being 0, 0, 0, 1 for an affine transform. Bone 2 fills rows 6 to 8.
        _matrixPalette[i * 3 + 0] = Vec4(m.m[0], m.m[4], m.m[8], m.m[12]);
        _matrixPalette[i * 3 + 1] = Vec4(m.m[1], m.m[5], m.m[9], m.m[13]);
        _matrixPalette[i * 3 + 2] = Vec4(m.m[2], m.m[6], m.m[10], m.m[14]);
    }
    // Null when there are no bones, as after releaseBones(). Otherwise the pointer aims into this
    // skin, and the next call overwrites its contents.
    return _matrixPalette.empty() ? nullptr : _matrixPalette.data();
}

Bone3D* MeshSkin::getRootBone() const {
    if (_skinBones.empty()) return nullptr;
    // The climb may end at a bone that is not itself in the skin.
    Bone3D* root = _skinBones.at(0);
    while (root->getParent() != nullptr) root = root->getParent();
    return root;
}

void MeshSkin::releaseBones() {
    _skinBones.clear();
    _matrixPalette.clear();
    _matrixPalette.shrink_to_fit();
}

}  // namespace mosaic
