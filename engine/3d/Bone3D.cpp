/*
 * Computes bone matrices lazily from animation poses. Animations queue weighted poses with
 * setAnimationBlend, and the next getWorldMatrix call on a dirty bone mixes them into the local
 * matrix and multiplies it onto the parent's world matrix. Queued poses have no effect until the
 * bone is marked dirty, so both steps are needed for each new pose.
 */
#include "engine/3d/Bone3D.h"

#include <new>

namespace mosaic {

Bone3D* Bone3D::create(const std::string& id) {
    auto* bone = new (std::nothrow) Bone3D();
    if (bone == nullptr) return nullptr;
    bone->_name = id;
    bone->autorelease();
    return bone;
}

Bone3D::~Bone3D() { removeAllChildBone(); }

Bone3D* Bone3D::getChildBoneByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(_children.size())) return nullptr;
    return _children.at(index);
}

void Bone3D::attachChildBone(Bone3D* child) {
    if (child == nullptr || _children.contains(child)) return;
    _children.pushBack(child);
}

void Bone3D::removeAllChildBone() {
    // Children may be retained elsewhere and outlive this bone, so their back pointers are cleared
    // before the references are dropped.
    for (Bone3D* child : _children) child->_parent = nullptr;
    _children.clear();
}

// Resets only the local matrices; cached world matrices keep the old pose until markWorldDirty is
// called.
void Bone3D::restoreRestPose() {
    _local = _restPose;
    for (Bone3D* child : _children) child->restoreRestPose();
}

void Bone3D::markWorldDirty(bool dirty) {
    _worldDirty = dirty;
    // The whole subtree is marked because each child's world matrix is built from its parent's.
    for (Bone3D* child : _children) child->markWorldDirty(dirty);
}

void Bone3D::refreshWorldMatrix() {
    getWorldMatrix();
    for (Bone3D* child : _children) child->refreshWorldMatrix();
}

const Mat4& Bone3D::getWorldMatrix() {
    if (_worldDirty) {
        updateLocalMat();
        // Asking the parent brings any dirty ancestors up to date first. A clean bone never looks
        // at its parent, so marking only an ancestor dirty would leave this one stale.
        _world = _parent != nullptr ? _parent->getWorldMatrix() * _local : _local;
        _worldDirty = false;
    }
    return _world;
}

// Keeps one entry per tag: a second call with the same tag before the next update overwrites the
// first instead of counting twice. Null parts leave the existing entry's values alone, or the
// defaults in a new entry.
void Bone3D::setAnimationBlend(const Vec3* translation, const Quaternion* rotation, const Vec3* scale, void* tag,
                               float weight) {
    for (AnimationBlend& blend : _blendStates) {
        if (blend.tag != tag) continue;
        if (translation) blend.localTranslate = *translation;
        if (rotation) blend.localRot = *rotation;
        if (scale) blend.localScale = *scale;
        blend.weight = weight;
        return;
    }
    AnimationBlend blend;
    if (translation) blend.localTranslate = *translation;
    if (rotation) blend.localRot = *rotation;
    if (scale) blend.localScale = *scale;
    blend.weight = weight;
    blend.tag = tag;
    _blendStates.push_back(blend);
}

void Bone3D::updateLocalMat() {
    // With nothing queued, the local matrix stays as it is, so a restored rest pose or the last
    // animated pose persists.
    if (_blendStates.empty()) return;
    Vec3 translation(0, 0, 0);
    Vec3 scale(0, 0, 0);
    Quaternion quat(0, 0, 0, 0);
    float total = 0.0f;
    for (const AnimationBlend& blend : _blendStates) total += blend.weight;
    if (total != 0.0f) {
        // A lone pose is taken in full, whatever its weight: there is nothing to blend it with.
        if (_blendStates.size() == 1) {
            translation = _blendStates[0].localTranslate;
            quat = _blendStates[0].localRot;
            scale = _blendStates[0].localScale;
        } else {
            // Weights are made to sum to 1: weights 1 and 3 become 0.25 and 0.75, so x
            // translations of 0 and 4 blend to 3.
            const float inverse = 1.0f / total;
            const Quaternion& first = _blendStates[0].localRot;
            for (const AnimationBlend& blend : _blendStates) {
                float w = blend.weight * inverse;
                translation += blend.localTranslate * w;
                scale += blend.localScale * w;
                const bool started = quat.x != 0.0f || quat.y != 0.0f || quat.z != 0.0f || quat.w != 0.0f;
                const float dot = first.x * quat.x + first.y * quat.y + first.z * quat.z + first.w * quat.w;
                if (started && dot < 0.0f) w = -w;
                quat = Quaternion(quat.x + w * blend.localRot.x, quat.y + w * blend.localRot.y,
                                  quat.z + w * blend.localRot.z, quat.w + w * blend.localRot.w);
            }
            // A weighted sum of unit quaternions is generally shorter than 1 and must be rescaled
            // to be a pure rotation.
            quat.normalize();
        }
    }
    Mat4::createTranslation(translation, &_local);
    _local.rotate(quat);
    _local.scale(scale);
    // Poses are used once; left in place, they would be mixed into the next frame's blend.
    _blendStates.clear();
}

}  // namespace mosaic
