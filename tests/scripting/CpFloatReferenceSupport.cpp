// Chipmunk's own header-defined math in its 32-bit float configuration, as
// the reference for the values the "cp" functions compute in place. This
// file is compiled alone (not in a unity batch): it sees Chipmunk's types
// with a float scalar, every other file sees them with double.
#define CP_USE_DOUBLES 0
#include <chipmunk/chipmunk.h>

#include "tests/scripting/CpFloatReference.h"

namespace mosaic {
namespace cpfloatref {

namespace {
cpVect v(const float* p) { return cpv(p[0], p[1]); }
cpBB bb(const float* p) { return cpBBNew(p[0], p[1], p[2], p[3]); }
cpTransform t(const float* p) { return cpTransformNew(p[0], p[1], p[2], p[3], p[4], p[5]); }
void out(cpVect r, float* o) { o[0] = r.x, o[1] = r.y; }
void out(cpBB r, float* o) { o[0] = r.l, o[1] = r.b, o[2] = r.r, o[3] = r.t; }
void out(cpTransform r, float* o) { o[0] = r.a, o[1] = r.b, o[2] = r.c, o[3] = r.d, o[4] = r.tx, o[5] = r.ty; }
}  // namespace

void compute(Fn fn, const float* in, float* o) {
    switch (fn) {
        case Fn::vnormalize: return out(cpvnormalize(v(in)), o);
        case Fn::vclamp: return out(cpvclamp(v(in), in[2]), o);
        case Fn::vproject: return out(cpvproject(v(in), v(in + 2)), o);
        case Fn::vrotate: return out(cpvrotate(v(in), v(in + 2)), o);
        case Fn::vunrotate: return out(cpvunrotate(v(in), v(in + 2)), o);
        case Fn::vlerpconst: return out(cpvlerpconst(v(in), v(in + 2), in[4]), o);
        case Fn::vslerp: return out(cpvslerp(v(in), v(in + 2), in[4]), o);
        case Fn::vslerpconst: return out(cpvslerpconst(v(in), v(in + 2), in[4]), o);
        case Fn::vforangle: return out(cpvforangle(in[0]), o);
        case Fn::vtoangle: o[0] = cpvtoangle(v(in)); return;
        case Fn::vdist: o[0] = cpvdist(v(in), v(in + 2)); return;
        case Fn::flerpconst: o[0] = cpflerpconst(in[0], in[1], in[2]); return;
        case Fn::bBCenter: return out(cpBBCenter(bb(in)), o);
        case Fn::bBMergedArea: o[0] = cpBBMergedArea(bb(in), bb(in + 4)); return;
        case Fn::bBSegmentQuery: o[0] = cpBBSegmentQuery(bb(in), v(in + 4), v(in + 6)); return;
        case Fn::bBWrapVect: return out(cpBBWrapVect(bb(in), v(in + 4)), o);
        case Fn::transformInverse: return out(cpTransformInverse(t(in)), o);
        case Fn::transformMult: return out(cpTransformMult(t(in), t(in + 6)), o);
        case Fn::transformWrap: return out(cpTransformWrap(t(in), t(in + 6)), o);
        case Fn::transformbBB: return out(cpTransformbBB(t(in), bb(in + 6)), o);
        case Fn::transformRigid: return out(cpTransformRigid(v(in), in[2]), o);
        case Fn::transformOrtho: return out(cpTransformOrtho(bb(in)), o);
        case Fn::transformBoneScale: return out(cpTransformBoneScale(v(in), v(in + 2)), o);
    }
}

}  // namespace cpfloatref
}  // namespace mosaic
