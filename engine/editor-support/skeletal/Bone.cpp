/*
 * Turns a bone's local pose into a world position and the 2x2 matrix m00 to m11. The local values
 * start from the setup pose, may then be changed, and take effect in the world fields only when
 * spBone_updateWorldTransform runs. That function reads the parent's world fields as they stand,
 * so a parent has to be updated before its children.
 */
#include "engine/editor-support/skeletal/Bone.h"

#include <cmath>

#include "engine/editor-support/skeletal/SkeletalAlloc.h"
#include "engine/editor-support/skeletal/Skeleton.h"

using namespace mosaic::skeletal;

// The data must not be null, as the setup pose is read from it at once. The world fields stay zero
// until the first update.
spBone* spBone_create(spBoneData* data, spSkeleton* skeleton, spBone* parent) {
    spBone* self = allocZeroed<spBone>();
    if (!self) return nullptr;
    self->data = data;
    self->skeleton = skeleton;
    self->parent = parent;
    spBone_setToSetupPose(self);
    return self;
}

void spBone_dispose(spBone* self) { std::free(self); }

void spBone_setToSetupPose(spBone* self) {
    self->x = self->data->x;
    self->y = self->data->y;
    self->rotation = self->data->rotation;
    // The world rotation is computed from rotationIK, not rotation, so without this line an old IK
    // angle would survive the reset.
    self->rotationIK = self->rotation;
    self->scaleX = self->data->scaleX;
    self->scaleY = self->data->scaleY;
    self->flipX = self->data->flipX;
    self->flipY = self->data->flipY;
}

void spBone_updateWorldTransform(spBone* self) {
    const spSkeleton* skeleton = self->skeleton;
    if (const spBone* parent = self->parent) {
        self->worldX = self->x * parent->m00 + self->y * parent->m01 + parent->worldX;
        self->worldY = self->x * parent->m10 + self->y * parent->m11 + parent->worldY;
        // Affects only the bone's own axes: the position above has already gone through the
        // parent's matrix, scale included.
        if (self->data->inheritScale) {
            self->worldScaleX = parent->worldScaleX * self->scaleX;
            self->worldScaleY = parent->worldScaleY * self->scaleY;
        } else {
            self->worldScaleX = self->scaleX;
            self->worldScaleY = self->scaleY;
        }
        self->worldRotation =
            self->data->inheritRotation ? parent->worldRotation + self->rotationIK : self->rotationIK;
        // Flips cancel in pairs: parent 1 and own 1 give 0. The XOR is bitwise, so the flags must
        // be 0 or 1.
        self->worldFlipX = parent->worldFlipX ^ self->flipX;
        self->worldFlipY = parent->worldFlipY ^ self->flipY;
    } else {
        // A root takes its flips from the skeleton; a null skeleton counts as not flipped.
        const int skeletonFlipX = skeleton && skeleton->flipX;
        const int skeletonFlipY = skeleton && skeleton->flipY;
        self->worldX = skeletonFlipX ? -self->x : self->x;
        self->worldY = skeletonFlipY ? -self->y : self->y;
        self->worldScaleX = self->scaleX;
        self->worldScaleY = self->scaleY;
        self->worldRotation = self->rotationIK;
        self->worldFlipX = skeletonFlipX ^ self->flipX;
        self->worldFlipY = skeletonFlipY ^ self->flipY;
    }
    // Degrees to radians. Unflipped at 90 degrees with scales 2 and 1, the matrix is about 0, -1,
    // 2, 0, so local (1, 0) lands 2 units above the bone.
    const float radians = self->worldRotation * 0.017453292f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // A flip on x negates the top row and one on y the bottom row, mirroring the result after
    // rotation and scale.
    if (self->worldFlipX) {
        self->m00 = -c * self->worldScaleX;
        self->m01 = s * self->worldScaleY;
    } else {
        self->m00 = c * self->worldScaleX;
        self->m01 = -s * self->worldScaleY;
    }
    if (self->worldFlipY) {
        self->m10 = -s * self->worldScaleX;
        self->m11 = -c * self->worldScaleY;
    } else {
        self->m10 = s * self->worldScaleX;
        self->m11 = c * self->worldScaleY;
    }
}

void spBone_worldToLocal(spBone* self, float worldX, float worldY, float* localX, float* localY) {
    const float dx = worldX - self->worldX;
    const float dy = worldY - self->worldY;
    float m00 = self->m00;
    float m11 = self->m11;
    if ((self->worldFlipX != 0) != (self->worldFlipY != 0)) {
        m00 = -m00;
        m11 = -m11;
    }
    const float invDet = 1 / (m00 * m11 - self->m01 * self->m10);
    *localX = dx * m00 * invDet - dy * self->m01 * invDet;
    *localY = dy * m11 * invDet - dx * self->m10 * invDet;
}

// The same mapping that places a child in spBone_updateWorldTransform, so this bone's world fields
// must be current.
void spBone_localToWorld(spBone* self, float localX, float localY, float* worldX, float* worldY) {
    *worldX = localX * self->m00 + localY * self->m01 + self->worldX;
    *worldY = localX * self->m10 + localY * self->m11 + self->worldY;
}
