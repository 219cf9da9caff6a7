/*
 * Turns one bone, or a chain of two, toward a target bone by writing rotationIK and leaving
 * rotation untouched. Creation finds the bones by name in the posed skeleton, and applying reads
 * their world transforms, which must therefore be current. The world transforms have to be updated
 * again afterwards for the new angles to show. The mix blends from the bone's own rotation at 0 to
 * the full solution at 1.
 */
#include "engine/editor-support/skeletal/IkConstraint.h"

#include <cmath>

#include "engine/editor-support/skeletal/Bone.h"
#include "engine/editor-support/skeletal/SkeletalAlloc.h"
#include "engine/editor-support/skeletal/Skeleton.h"

using namespace mosaic::skeletal;

namespace {

constexpr float ikRadiansToDegrees = 57.295776f;

// Corrects by one turn at most: 270 becomes -90, but 600 becomes only 240.
float ikWrapOnce(float degrees) {
    if (degrees > 180)
        degrees -= 360;
    else if (degrees < -180)
        degrees += 360;
    return degrees;
}

void applyOneBone(spBone* bone, float targetX, float targetY, float alpha) {
    const float parentRotation =
        (bone->data->inheritRotation && bone->parent) ? bone->parent->worldRotation : 0.0f;
    const float rotation = bone->rotation;
    float rotationIK = std::atan2(targetY - bone->worldY, targetX - bone->worldX) * ikRadiansToDegrees;
    // With exactly one axis flipped the world is mirrored, so angles run the other way.
    if ((bone->worldFlipX != 0) != (bone->worldFlipY != 0)) rotationIK = -rotationIK;
    rotationIK -= parentRotation;
    // With rotation 10, a solved angle of 50 and alpha 0.25, the result is 20.
    bone->rotationIK = rotation + (rotationIK - rotation) * alpha;
}

void applyTwoBones(spBone* parent, spBone* child, float targetX, float targetY, int bendDirection,
                           float alpha) {
    const float childRotation = child->rotation;
    const float parentRotation = parent->rotation;
    // Drops any earlier IK angle and skips the solving.
    if (alpha == 0) {
        child->rotationIK = childRotation;
        parent->rotationIK = parentRotation;
        return;
    }
    float positionX, positionY;
    // Makes the target relative to the parent bone's origin and applies the world scale, so that
    // it can be compared with the segment lengths below.
    if (spBone* parentParent = parent->parent) {
        spBone_worldToLocal(parentParent, targetX, targetY, &positionX, &positionY);
        targetX = (positionX - parent->x) * parentParent->worldScaleX;
        targetY = (positionY - parent->y) * parentParent->worldScaleY;
    } else {
        targetX -= parent->x;
        targetY -= parent->y;
    }
    // The child may hang from a bone in between; its origin is then carried through world space
    // into the parent's local space.
    if (child->parent == parent) {
        positionX = child->x;
        positionY = child->y;
    } else {
        float worldX, worldY;
        spBone_localToWorld(child->parent, child->x, child->y, &worldX, &worldY);
        spBone_worldToLocal(parent, worldX, worldY, &positionX, &positionY);
    }
    const float childX = positionX * parent->worldScaleX;
    const float childY = positionY * parent->worldScaleY;
    // The angle at which the child's origin lies off the parent's x axis, 0 when the child sits
    // straight along it. It is taken out of the parent's angle and added to the child's below.
    const float offset = std::atan2(childY, childX);
    const float len1 = std::sqrt(childX * childX + childY * childY);
    const float len2 = child->data->length * child->worldScaleX;
    const float cosDenom = 2 * len1 * len2;
    // A segment of almost no length would make the division below blow up, so only the child is
    // turned toward the target.
    if (cosDenom < 0.0001f) {
        child->rotationIK = childRotation +
                            (std::atan2(targetY, targetX) * ikRadiansToDegrees - parentRotation - childRotation) * alpha;
        return;
    }
    // Law of cosines. Lengths 3 and 4 with the target at distance 5 give (25 - 9 - 16) / 24 = 0, a
    // right angle. At distance 10 the value is about 3.1, and the clamp to 1 straightens the chain
    // instead of passing acos an invalid argument.
    float cosine = (targetX * targetX + targetY * targetY - len1 * len1 - len2 * len2) / cosDenom;
    if (cosine < -1)
        cosine = -1;
    else if (cosine > 1)
        cosine = 1;
    // The sign of bendDirection picks the side to which the chain bends.
    const float childAngle = std::acos(cosine) * float(bendDirection);
    const float adjacent = len1 + len2 * cosine;
    const float opposite = len2 * std::sin(childAngle);
    // For lengths 3 and 4, target (5, 0) and bend 1, adjacent is 3 and opposite 4, so the parent
    // turns to about -53 degrees and the child bends back by 90.
    const float parentAngle =
        std::atan2(targetY * adjacent - targetX * opposite, targetX * adjacent + targetY * opposite);
    float rotation = ikWrapOnce((parentAngle - offset) * ikRadiansToDegrees - parentRotation);
    parent->rotationIK = parentRotation + rotation * alpha;
    rotation = ikWrapOnce((childAngle + offset) * ikRadiansToDegrees - childRotation);
    // The two world rotations cancel when the child hangs directly from the parent; otherwise they
    // make up for the bones in between.
    child->rotationIK =
        childRotation + (rotation + parent->worldRotation - child->parent->worldRotation) * alpha;
}

}  // namespace

spIkConstraint* spIkConstraint_create(spIkConstraintData* data, const spSkeleton* skeleton) {
    spIkConstraint* self = allocZeroed<spIkConstraint>();
    if (!self) return nullptr;
    self->data = data;
    // Own copies, so changing them here leaves the data untouched.
    self->bendDirection = data->bendDirection;
    self->mix = data->mix;
    self->bones = allocZeroed<spBone*>(data->bonesCount);
    if (!self->bones) {
        std::free(self);
        return nullptr;
    }
    self->bonesCount = data->bonesCount;
    // A null result does not fail creation; spIkConstraint_apply tests the pointers and then does
    // nothing.
    for (int i = 0; i < data->bonesCount; ++i) self->bones[i] = spSkeleton_findBone(skeleton, data->bones[i]->name);
    self->target = data->target ? spSkeleton_findBone(skeleton, data->target->name) : nullptr;
    return self;
}

void spIkConstraint_dispose(spIkConstraint* self) {
    if (!self) return;
    // Frees the array alone, not the bones it points to.
    std::free(self->bones);
    std::free(self);
}

void spIkConstraint_apply(spIkConstraint* self) {
    if (!self->target) return;
    // Checked for the whole chain before anything is written, so a constraint never applies to
    // half of it.
    for (int i = 0; i < self->bonesCount; ++i)
        if (!self->bones[i]) return;
    switch (self->bonesCount) {
    case 1: applyOneBone(self->bones[0], self->target->worldX, self->target->worldY, self->mix); break;
    case 2:
        if (!self->bones[1]->parent) return;  // no chain to bend
        applyTwoBones(self->bones[0], self->bones[1], self->target->worldX, self->target->worldY,
                      self->bendDirection, self->mix);
        break;
    default: break;
    }
}

