/*
 * Plain values that posed bones copy or read.
 */
#pragma once

// Setup pose of one bone.

extern "C" {

typedef struct spBoneData {
    const char* name;
    struct spBoneData* parent;
    // Two-bone IK uses it as the child's segment length.
    float length;
    float x, y;
    float rotation;
    float scaleX, scaleY;
    int flipX, flipY;
    int inheritScale, inheritRotation;
} spBoneData;

spBoneData* spBoneData_create(const char* name, spBoneData* parent);
void spBoneData_dispose(spBoneData* self);

}
