#pragma once

// A posed bone: local values that animations change and the world transform
// computed from the hierarchy. y points up, angles are degrees.

#include "engine/editor-support/skeletal/BoneData.h"

extern "C" {

struct spSkeleton;

typedef struct spBone {
    const spBoneData* data;
    struct spSkeleton* skeleton;
    struct spBone* parent;
    float x, y;
    float rotation, rotationIK;
    float scaleX, scaleY;
    int flipX, flipY;
    float m00, m01, worldX;
    float m10, m11, worldY;
    float worldRotation;
    float worldScaleX, worldScaleY;
    int worldFlipX, worldFlipY;
} spBone;

spBone* spBone_create(spBoneData* data, struct spSkeleton* skeleton, spBone* parent);
void spBone_dispose(spBone* self);
void spBone_setToSetupPose(spBone* self);
void spBone_updateWorldTransform(spBone* self);
void spBone_worldToLocal(spBone* self, float worldX, float worldY, float* localX, float* localY);
void spBone_localToWorld(spBone* self, float localX, float localY, float* worldX, float* worldY);

}
