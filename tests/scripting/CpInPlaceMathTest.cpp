/*
 * Compares the binding's in-place Chipmunk math with cpfloatref's results, bit for bit, on random
 * input. Each table row names a function and how many floats it yields. The parameterized test
 * fills twelve floats, hands the same array to cpfloatref::compute and to binding(), then compares
 * the two output arrays. binding() rebuilds Chipmunk structs from the flat array, calls the
 * cpjs::inplace function and flattens the result again, so both sides must agree on where each
 * argument sits in the array.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "engine/scripting/js-bindings/manual/chipmunk/CpInPlaceMath.h"
#include "tests/scripting/CpFloatReference.h"

namespace mosaic {
namespace cp_in_place_math_test {

using cpfloatref::Fn;
namespace ip = cpjs::inplace;

// V, B and T read 2, 4 and 6 floats in a row without a bounds check. The largest user is
// transformMult, whose second T(in + 6) reads in[6] to in[11], the last of the test's twelve
// inputs.
cpVect V(const float* p) { return cpv(p[0], p[1]); }
cpBB B(const float* p) { return cpBBNew(p[0], p[1], p[2], p[3]); }
cpTransform T(const float* p) { return cpTransformNew(p[0], p[1], p[2], p[3], p[4], p[5]); }
// The put overloads narrow to float before storing, so the comparison is made at single precision
// whatever type the struct fields have. They write 2, 4 or 6 floats, the number a row's outputs
// must state.
void put(cpVect r, float* o) { o[0] = float(r.x), o[1] = float(r.y); }
void put(cpBB r, float* o) { o[0] = float(r.l), o[1] = float(r.b), o[2] = float(r.r), o[3] = float(r.t); }
void put(cpTransform r, float* o) {
    const double f[6] = {r.a, r.b, r.c, r.d, r.tx, r.ty};
    for (int i = 0; i < 6; ++i) o[i] = float(f[i]);
}

// The binding's single-precision version of the same function.
void binding(Fn fn, const float* in, float* o) {
    // There is no default: a function without a case here leaves o as the caller set it, which in
    // the test means all zeros.
    switch (fn) {
        case Fn::vnormalize: return put(ip::cpvnormalize(V(in)), o);
        case Fn::vclamp: return put(ip::cpvclamp(V(in), in[2]), o);
        case Fn::vproject: return put(ip::cpvproject(V(in), V(in + 2)), o);
        case Fn::vrotate: return put(ip::cpvrotate(V(in), V(in + 2)), o);
        case Fn::vunrotate: return put(ip::cpvunrotate(V(in), V(in + 2)), o);
        case Fn::vlerpconst: return put(ip::cpvlerpconst(V(in), V(in + 2), in[4]), o);
        case Fn::vslerp: return put(ip::cpvslerp(V(in), V(in + 2), in[4]), o);
        case Fn::vslerpconst: return put(ip::cpvslerpconst(V(in), V(in + 2), in[4]), o);
        case Fn::vforangle: return put(ip::cpvforangle(in[0]), o);
        // Scalar results fill o[0] alone, so their rows have 1 output.
        case Fn::vtoangle: o[0] = float(ip::cpvtoangle(V(in))); return;
        case Fn::vdist: o[0] = float(ip::cpvdist(V(in), V(in + 2))); return;
        case Fn::flerpconst: o[0] = float(ip::cpflerpconst(in[0], in[1], in[2])); return;
        case Fn::bBCenter: return put(ip::cpBBCenter(B(in)), o);
        case Fn::bBMergedArea: o[0] = float(ip::cpBBMergedArea(B(in), B(in + 4))); return;
        case Fn::bBSegmentQuery: o[0] = float(ip::cpBBSegmentQuery(B(in), V(in + 4), V(in + 6))); return;
        case Fn::bBWrapVect: return put(ip::cpBBWrapVect(B(in), V(in + 4)), o);
        case Fn::transformInverse: return put(ip::cpTransformInverse(T(in)), o);
        case Fn::transformMult: return put(ip::cpTransformMult(T(in), T(in + 6)), o);
        case Fn::transformWrap: return put(ip::cpTransformWrap(T(in), T(in + 6)), o);
        case Fn::transformbBB: return put(ip::cpTransformbBB(T(in), B(in + 6)), o);
        case Fn::transformRigid: return put(ip::cpTransformRigid(V(in), in[2]), o);
        case Fn::transformOrtho: return put(ip::cpTransformOrtho(B(in)), o);
        case Fn::transformBoneScale: return put(ip::cpTransformBoneScale(V(in), V(in + 2)), o);
    }
}

// bBSegmentQuery is left out: the bindings multiply by the reciprocal of the
// segment's extent (the documented formula), the installed header divides,
// which differs in the last bit; its edge values are checked by the script
// tests instead.
struct MathRow {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // characters googletest accepts there.
    const char* name;
    Fn fn;
    // How many leading floats are compared. Too small a number would leave result components
    // unchecked without any failure.
    int outputs;
};

class CpInPlaceMath : public ::testing::TestWithParam<MathRow> {};

// Random inputs, bit-equal outputs (NaN matches NaN).
TEST_P(CpInPlaceMath, MatchesChipmunksFloatHeaders) {
    // The fixed seed makes a failing round repeatable, and each row starts from it again, so all
    // functions see the same inputs.
    std::mt19937 rng(1234);
    // The one range serves scalars too: a slerp factor or a clamp length may be negative or far
    // above 1, and both sides must still agree.
    std::uniform_real_distribution<float> value(-50.0f, 50.0f);
    for (int round = 0; round < 2000; ++round) {
        float in[12];
        for (float& f : in) f = value(rng);
        // Rounds 0, 7, 14 and so on force two equal coordinates, which random floats would hardly
        // ever give.
        if (round % 7 == 0) in[1] = in[0];  // degenerate boxes and axis-aligned segments
        float want[6] = {}, got[6] = {};
        cpfloatref::compute(GetParam().fn, in, want);
        binding(GetParam().fn, in, got);
        for (int i = 0; i < GetParam().outputs; ++i) {
            // Comparing bytes tells 0.0 from -0.0, which == would not. The second half accepts two
            // NaNs whose bits differ.
            const bool same = std::memcmp(&want[i], &got[i], sizeof(float)) == 0 || (std::isnan(want[i]) && std::isnan(got[i]));
            ASSERT_TRUE(same) << GetParam().name << " output " << i << " round " << round << ": " << got[i]
                              << " instead of " << want[i];
        }
    }
}

// To add a function, give it a case in binding() as well as a row here.
INSTANTIATE_TEST_SUITE_P(
    Functions, CpInPlaceMath,
    mosaic_params::Values(MathRow{"vnormalize", Fn::vnormalize, 2}, MathRow{"vclamp", Fn::vclamp, 2},
                      MathRow{"vproject", Fn::vproject, 2}, MathRow{"vrotate", Fn::vrotate, 2},
                      MathRow{"vunrotate", Fn::vunrotate, 2}, MathRow{"vlerpconst", Fn::vlerpconst, 2},
                      MathRow{"vslerp", Fn::vslerp, 2}, MathRow{"vslerpconst", Fn::vslerpconst, 2},
                      MathRow{"vforangle", Fn::vforangle, 2}, MathRow{"vtoangle", Fn::vtoangle, 1},
                      MathRow{"vdist", Fn::vdist, 1}, MathRow{"flerpconst", Fn::flerpconst, 1},
                      MathRow{"bBCenter", Fn::bBCenter, 2}, MathRow{"bBMergedArea", Fn::bBMergedArea, 1},
                      MathRow{"bBWrapVect", Fn::bBWrapVect, 2},
                      MathRow{"transformInverse", Fn::transformInverse, 6},
                      MathRow{"transformMult", Fn::transformMult, 6}, MathRow{"transformWrap", Fn::transformWrap, 6},
                      MathRow{"transformbBB", Fn::transformbBB, 4}, MathRow{"transformRigid", Fn::transformRigid, 6},
                      MathRow{"transformOrtho", Fn::transformOrtho, 6},
                      MathRow{"transformBoneScale", Fn::transformBoneScale, 6}),
    [](const ::testing::TestParamInfo<MathRow>& info) { return std::string(info.param.name); });

}  // namespace cp_in_place_math_test
}  // namespace mosaic
