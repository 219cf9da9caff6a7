#pragma once

// A posed IK constraint: bends a chain of one or two bones toward a target.

#include "engine/editor-support/skeletal/IkConstraintData.h"

extern "C" {

struct spBone;
struct spSkeleton;

typedef struct spIkConstraint {
    const spIkConstraintData* data;
    int bonesCount;
    struct spBone** bones;
    struct spBone* target;
    int bendDirection;
    float mix;
} spIkConstraint;

spIkConstraint* spIkConstraint_create(spIkConstraintData* data, const struct spSkeleton* skeleton);
void spIkConstraint_dispose(spIkConstraint* self);
void spIkConstraint_apply(spIkConstraint* self);

}
