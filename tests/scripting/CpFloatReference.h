#pragma once

// The float reference of Chipmunk's header math (CpFloatReferenceSupport.cpp):
// inputs and outputs as plain floats, so no Chipmunk type crosses between
// the two configurations.

namespace mosaic {
namespace cpfloatref {

enum class Fn {
    vnormalize, vclamp, vproject, vrotate, vunrotate, vlerpconst, vslerp, vslerpconst, vforangle, vtoangle, vdist,
    flerpconst, bBCenter, bBMergedArea, bBSegmentQuery, bBWrapVect, transformInverse, transformMult, transformWrap,
    transformbBB, transformRigid, transformOrtho, transformBoneScale
};

void compute(Fn fn, const float* in, float* out);

}  // namespace cpfloatref
}  // namespace mosaic
