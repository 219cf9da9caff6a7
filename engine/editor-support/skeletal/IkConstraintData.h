#pragma once

// Definition of one inverse-kinematics constraint.

#include "engine/editor-support/skeletal/BoneData.h"

extern "C" {

typedef struct spIkConstraintData {
    const char* name;
    int bonesCount;
    spBoneData** bones;
    spBoneData* target;
    int bendDirection;
    float mix;
} spIkConstraintData;

spIkConstraintData* spIkConstraintData_create(const char* name);
// Frees the bone array, not the bone data.
void spIkConstraintData_dispose(spIkConstraintData* self);

}
