/*
 * Stateless helpers that narrow their operands to float through fx, fy and f before working on
 * them, so rounding happens at each step and not just on the final result. V, B and T put float
 * results back into Chipmunk's structs, where widening to the library's scalar loses nothing. The
 * larger functions are built from the smaller ones: interpolation rests on the length and
 * normalize helpers, and transform wrapping on inverse and multiply. No call order is needed.
 */
#pragma once

// Chipmunk's header-defined vector, box, transform and scalar functions,
// computed here in single precision (the scripts' Chipmunk has a 32-bit
// scalar; the library's own inline versions compute in double). Same names
// as Chipmunk's, in a namespace of their own, so the function table names
// them as it names the library functions.

#include <cfloat>
#include <cmath>

#include <chipmunk/chipmunk.h>

namespace mosaic {
namespace cpjs {
namespace inplace {

using F = float;

inline cpVect V(F x, F y) {
    cpVect v;
    v.x = x;
    v.y = y;
    return v;
}
inline F fx(const cpVect& v) { return static_cast<F>(v.x); }
inline F fy(const cpVect& v) { return static_cast<F>(v.y); }
inline F f(cpFloat d) { return static_cast<F>(d); }
// The comparison is false when either operand is NaN, so the second operand is returned. Operand
// order therefore matters to callers: a NaN passed to cpfclamp01 comes out as 1.
inline F fminF(F a, F b) { return a < b ? a : b; }
inline F fmaxF(F a, F b) { return a > b ? a : b; }
// The first four values go column by column: x' = a*x + c*y + tx and y' = b*x + d*y + ty.
inline cpTransform T(F a, F b, F c, F d, F tx, F ty) {
    cpTransform t;
    t.a = a;
    t.b = b;
    t.c = c;
    t.d = d;
    t.tx = tx;
    t.ty = ty;
    return t;
}
inline cpBB B(F l, F b, F r, F t) {
    cpBB bb;
    bb.l = l;
    bb.b = b;
    bb.r = r;
    bb.t = t;
    return bb;
}

// --- Scalars -------------------------------------------------------------------
inline cpFloat cpfabs(cpFloat x) { return std::fabs(f(x)); }
inline cpFloat cpfmax(cpFloat a, cpFloat b) { return fmaxF(f(a), f(b)); }
inline cpFloat cpfmin(cpFloat a, cpFloat b) { return fminF(f(a), f(b)); }
inline cpFloat cpfclamp(cpFloat v, cpFloat lo, cpFloat hi) { return fminF(fmaxF(f(v), f(lo)), f(hi)); }
inline cpFloat cpfclamp01(cpFloat v) {
    F m = fminF(f(v), 1.0f);
    return m < 0.0f ? 0.0f : m;
}
// At t = 1 a finite a drops out and the result is exactly b. t is not clamped, so values outside
// 0..1 extrapolate.
inline cpFloat cpflerp(cpFloat a, cpFloat b, cpFloat t) { return f(a) * (1.0f - f(t)) + f(b) * f(t); }
inline cpFloat cpflerpconst(cpFloat a, cpFloat b, cpFloat d) {
    // Steps from a towards b by at most d: a = 2, b = 10, d = 3 clamps the difference 8 to 3 and
    // gives 5.
    return f(a) + static_cast<F>(inplace::cpfclamp(f(b) - f(a), -f(d), f(d)));
}

// --- Vectors --------------------------------------------------------------------
inline F dotF(const cpVect& a, const cpVect& b) { return fx(a) * fx(b) + fy(a) * fy(b); }
inline F lengthF(const cpVect& v) { return std::sqrt(dotF(v, v)); }
inline cpVect normalizeF(const cpVect& v) {
    // FLT_MIN keeps the divisor above zero, so a zero vector normalizes to zero instead of NaN. At
    // ordinary lengths the addition is lost in rounding.
    F k = 1.0f / (lengthF(v) + FLT_MIN);
    return V(fx(v) * k, fy(v) * k);
}
inline cpVect cpvadd(cpVect a, cpVect b) { return V(fx(a) + fx(b), fy(a) + fy(b)); }
inline cpVect cpvsub(cpVect a, cpVect b) { return V(fx(a) - fx(b), fy(a) - fy(b)); }
inline cpVect cpvneg(cpVect v) { return V(-fx(v), -fy(v)); }
inline cpVect cpvmult(cpVect v, cpFloat s) { return V(fx(v) * f(s), fy(v) * f(s)); }
inline cpFloat cpvdot(cpVect a, cpVect b) { return dotF(a, b); }
inline cpFloat cpvcross(cpVect a, cpVect b) { return fx(a) * fy(b) - fy(a) * fx(b); }
inline cpVect cpvperp(cpVect v) { return V(-fy(v), fx(v)); }
inline cpVect cpvrperp(cpVect v) { return V(fy(v), -fx(v)); }
// Complex multiplication: the angles add and the lengths multiply, so b should be a unit vector
// for a pure rotation. (2, 0) rotated by (0, 1) gives (0, 2).
inline cpVect cpvrotate(cpVect a, cpVect b) { return V(fx(a) * fx(b) - fy(a) * fy(b), fx(a) * fy(b) + fy(a) * fx(b)); }
// Multiplies by the conjugate of b, which undoes cpvrotate when b has unit length.
inline cpVect cpvunrotate(cpVect a, cpVect b) {
    return V(fx(a) * fx(b) + fy(a) * fy(b), fy(a) * fx(b) - fx(a) * fy(b));
}
inline cpVect cpvproject(cpVect a, cpVect b) {
    // b must not be the zero vector, or this divides by zero.
    F s = dotF(a, b) / dotF(b, b);
    return V(fx(b) * s, fy(b) * s);
}
inline cpFloat cpvlength(cpVect v) { return lengthF(v); }
inline cpFloat cpvlengthsq(cpVect v) { return dotF(v, v); }
// The inplace:: prefix is needed: cpVect is a global type, so an unqualified call would also find
// Chipmunk's function of the same name and signature and be ambiguous.
inline cpFloat cpvdist(cpVect a, cpVect b) { return lengthF(inplace::cpvsub(a, b)); }
inline cpFloat cpvdistsq(cpVect a, cpVect b) {
    cpVect d = inplace::cpvsub(a, b);
    return dotF(d, d);
}
inline cpVect cpvnormalize(cpVect v) { return normalizeF(v); }
inline cpVect cpvclamp(cpVect v, cpFloat len) {
    F l = f(len);
    // Comparing squares avoids a square root for vectors already short enough. (3, 4) with a limit
    // of 5 is returned as it came; with 2.5 it becomes about (1.5, 2).
    if (dotF(v, v) > l * l) {
        cpVect n = normalizeF(v);
        return V(l * fx(n), l * fy(n));
    }
    return v;
}
inline cpVect cpvlerp(cpVect a, cpVect b, cpFloat t) {
    F tt = f(t);
    return V(fx(a) * (1.0f - tt) + fx(b) * tt, fy(a) * (1.0f - tt) + fy(b) * tt);
}
inline cpVect cpvlerpconst(cpVect a, cpVect b, cpFloat d) { return inplace::cpvadd(a, inplace::cpvclamp(inplace::cpvsub(b, a), d)); }
inline cpVect cpvforangle(cpFloat r) { return V(std::cos(f(r)), std::sin(f(r))); }
inline cpFloat cpvtoangle(cpVect v) { return std::atan2(fy(v), fx(v)); }
// Equality is judged after narrowing, so two doubles that round to the same float count as equal.
inline unsigned char cpveql(cpVect a, cpVect b) { return fx(a) == fx(b) && fy(a) == fy(b); }
inline unsigned char cpvnear(cpVect a, cpVect b, cpFloat dist) {
    F d = f(dist);
    // Strictly less: a point exactly dist away is not near, and with dist 0 even equal points are
    // not.
    return static_cast<F>(inplace::cpvdistsq(a, b)) < d * d;
}
inline F slerpOmega(const cpVect& a, const cpVect& b) {
    F dot = dotF(normalizeF(a), normalizeF(b));
    // Rounding can push the dot product of two unit vectors just past 1, where acos would return
    // NaN.
    dot = fminF(fmaxF(dot, -1.0f), 1.0f);
    return std::acos(dot);
}
inline cpVect slerpWith(const cpVect& a, const cpVect& b, F t, F omega) {
    // For tiny angles sin(omega) nears zero and the division below loses its accuracy, so a
    // straight blend takes over.
    if (static_cast<double>(omega) < 1e-3) return inplace::cpvlerp(a, b, t);
    F denom = 1.0f / std::sin(omega);
    // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1. For (1, 0) and (0, 1) at t = 0.5,
    // both are about 0.707.
    F ka = std::sin((1.0f - t) * omega) * denom;
    F kb = std::sin(t * omega) * denom;
    return V(fx(a) * ka + fx(b) * kb, fy(a) * ka + fy(b) * kb);
}
inline cpVect cpvslerp(cpVect a, cpVect b, cpFloat t) { return slerpWith(a, b, f(t), slerpOmega(a, b)); }
inline cpVect cpvslerpconst(cpVect a, cpVect b, cpFloat angle) {
    F omega = slerpOmega(a, b);
    // Two vectors of one direction: nothing to turn (0/0 otherwise).
    if (omega == 0.0f) return a;
    // Turns the angle into a fraction of omega, capped at 1 so the result does not pass b. A
    // quarter of pi out of half of pi gives t = 0.5.
    return slerpWith(a, b, fminF(f(angle), omega) / omega, omega);
}

// --- Boxes ------------------------------------------------------------------------
inline cpBB cpBBNew(cpFloat l, cpFloat b, cpFloat r, cpFloat t) { return B(f(l), f(b), f(r), f(t)); }
inline cpBB cpBBNewForExtents(cpVect c, cpFloat hw, cpFloat hh) {
    return B(fx(c) - f(hw), fy(c) - f(hh), fx(c) + f(hw), fy(c) + f(hh));
}
inline cpBB cpBBNewForCircle(cpVect p, cpFloat r) { return inplace::cpBBNewForExtents(p, r, r); }
inline unsigned char cpBBIntersects(cpBB a, cpBB b) {
    // Inclusive comparisons: boxes that only share an edge intersect.
    return f(a.l) <= f(b.r) && f(b.l) <= f(a.r) && f(a.b) <= f(b.t) && f(b.b) <= f(a.t);
}
inline unsigned char cpBBContainsBB(cpBB bb, cpBB o) {
    return f(bb.l) <= f(o.l) && f(bb.r) >= f(o.r) && f(bb.b) <= f(o.b) && f(bb.t) >= f(o.t);
}
inline unsigned char cpBBContainsVect(cpBB bb, cpVect v) {
    return f(bb.l) <= fx(v) && f(bb.r) >= fx(v) && f(bb.b) <= fy(v) && f(bb.t) >= fy(v);
}
inline cpBB cpBBMerge(cpBB a, cpBB b) {
    return B(fminF(f(a.l), f(b.l)), fminF(f(a.b), f(b.b)), fmaxF(f(a.r), f(b.r)), fmaxF(f(a.t), f(b.t)));
}
inline cpBB cpBBExpand(cpBB bb, cpVect v) {
    return B(fminF(f(bb.l), fx(v)), fminF(f(bb.b), fy(v)), fmaxF(f(bb.r), fx(v)), fmaxF(f(bb.t), fy(v)));
}
// Each edge is halved before adding, so two large edges of the same sign cannot overflow float in
// their sum.
inline cpVect cpBBCenter(cpBB bb) { return V(f(bb.l) * 0.5f + f(bb.r) * 0.5f, f(bb.b) * 0.5f + f(bb.t) * 0.5f); }
inline cpFloat cpBBArea(cpBB bb) { return (f(bb.r) - f(bb.l)) * (f(bb.t) - f(bb.b)); }
inline cpFloat cpBBMergedArea(cpBB a, cpBB b) {
    return (fmaxF(f(a.r), f(b.r)) - fminF(f(a.l), f(b.l))) * (fmaxF(f(a.t), f(b.t)) - fminF(f(a.b), f(b.b)));
}
// Finds the fraction of a..b at which the segment enters the box, by intersecting the ranges in
// which it lies between the vertical and the horizontal edges. For a box 0..10 on both axes, (-5,
// 5) to (15, 5) has x range 0.25..0.75 and an unbounded y range, so the result is 0.25. A miss
// returns INFINITY.
inline cpFloat cpBBSegmentQuery(cpBB bb, cpVect a, cpVect b) {
    F idx = 1.0f / (fx(b) - fx(a));
    // A vertical segment makes idx infinite, and a start exactly on the edge would then give 0 *
    // infinity, which is NaN. The infinities stand in for that case.
    F tx1 = (f(bb.l) == fx(a) ? -INFINITY : (f(bb.l) - fx(a)) * idx);
    F tx2 = (f(bb.r) == fx(a) ? INFINITY : (f(bb.r) - fx(a)) * idx);
    F txmin = fminF(tx1, tx2);
    F txmax = fmaxF(tx1, tx2);
    F idy = 1.0f / (fy(b) - fy(a));
    F ty1 = (f(bb.b) == fy(a) ? -INFINITY : (f(bb.b) - fy(a)) * idy);
    F ty2 = (f(bb.t) == fy(a) ? INFINITY : (f(bb.t) - fy(a)) * idy);
    F tymin = fminF(ty1, ty2);
    F tymax = fmaxF(ty1, ty2);
    if (tymin <= txmax && txmin <= tymax) {
        F lo = fmaxF(txmin, tymin);
        F hi = fminF(txmax, tymax);
        // The infinite line may hit the box where the segment does not reach: an entry at 1.25 is
        // a miss. A start inside the box gives a negative entry, raised to 0.
        if (0.0f <= hi && lo <= 1.0f) return fmaxF(lo, 0.0f);
    }
    return INFINITY;
}
inline unsigned char cpBBIntersectsSegment(cpBB bb, cpVect a, cpVect b) {
    return static_cast<F>(inplace::cpBBSegmentQuery(bb, a, b)) != INFINITY;
}
inline cpVect cpBBClampVect(cpBB bb, cpVect v) {
    return V(fminF(fmaxF(fx(v), f(bb.l)), f(bb.r)), fminF(fmaxF(fy(v), f(bb.b)), f(bb.t)));
}
inline cpVect cpBBWrapVect(cpBB bb, cpVect v) {
    F dx = std::fabs(f(bb.r) - f(bb.l));
    F modx = std::fmod(fx(v) - f(bb.l), dx);
    // fmod keeps the sign of its first operand, so negative remainders are shifted up by one
    // width. In a box 0..10, 12 wraps to 2 and -3 to 7, while 0 lands on 10 because a zero
    // remainder is shifted too. The box needs a nonzero width and height.
    F x = (modx > 0.0f) ? modx : modx + dx;
    F dy = std::fabs(f(bb.t) - f(bb.b));
    F mody = std::fmod(fy(v) - f(bb.b), dy);
    F y = (mody > 0.0f) ? mody : mody + dy;
    return V(x + f(bb.l), y + f(bb.b));
}
inline cpBB cpBBOffset(cpBB bb, cpVect v) {
    return B(f(bb.l) + fx(v), f(bb.b) + fy(v), f(bb.r) + fx(v), f(bb.t) + fy(v));
}

// --- Transforms -------------------------------------------------------------------
inline cpTransform cpTransformNew(cpFloat a, cpFloat b, cpFloat c, cpFloat d, cpFloat tx, cpFloat ty) {
    return T(f(a), f(b), f(c), f(d), f(tx), f(ty));
}
inline cpTransform cpTransformNewTranspose(cpFloat a, cpFloat c, cpFloat tx, cpFloat b, cpFloat d, cpFloat ty) {
    // The parameters arrive row by row but T takes columns: the call (1, 2, 3, 4, 5, 6) sets a =
    // 1, c = 2, tx = 3, b = 4, d = 5, ty = 6.
    return T(f(a), f(b), f(c), f(d), f(tx), f(ty));
}
inline cpTransform cpTransformInverse(cpTransform t) {
    // The determinant must not be zero; a transform that flattens the plane has no inverse.
    F inv = 1.0f / (f(t.a) * f(t.d) - f(t.c) * f(t.b));
    return T(f(t.d) * inv, -f(t.b) * inv, -f(t.c) * inv, f(t.a) * inv, (f(t.c) * f(t.ty) - f(t.tx) * f(t.d)) * inv,
             (f(t.tx) * f(t.b) - f(t.a) * f(t.ty)) * inv);
}
// Applies t2 first, then t1. Translate by (5, 0) times scale by 2 takes (1, 0) to (7, 0); the
// other order gives (12, 0).
inline cpTransform cpTransformMult(cpTransform t1, cpTransform t2) {
    return T(f(t1.a) * f(t2.a) + f(t1.c) * f(t2.b), f(t1.b) * f(t2.a) + f(t1.d) * f(t2.b),
             f(t1.a) * f(t2.c) + f(t1.c) * f(t2.d), f(t1.b) * f(t2.c) + f(t1.d) * f(t2.d),
             f(t1.a) * f(t2.tx) + f(t1.c) * f(t2.ty) + f(t1.tx), f(t1.b) * f(t2.tx) + f(t1.d) * f(t2.ty) + f(t1.ty));
}
inline cpVect cpTransformPoint(cpTransform t, cpVect p) {
    return V(f(t.a) * fx(p) + f(t.c) * fy(p) + f(t.tx), f(t.b) * fx(p) + f(t.d) * fy(p) + f(t.ty));
}
inline cpVect cpTransformVect(cpTransform t, cpVect v) {
    // The translation is left out, as befits directions and offsets.
    return V(f(t.a) * fx(v) + f(t.c) * fy(v), f(t.b) * fx(v) + f(t.d) * fy(v));
}
inline cpBB cpTransformbBB(cpTransform t, cpBB bb) {
    cpVect center = inplace::cpBBCenter(bb);
    F hw = (f(bb.r) - f(bb.l)) * 0.5f;
    F hh = (f(bb.t) - f(bb.b)) * 0.5f;
    // Local b comes from t.c and local d from t.b: a and b add up to the x extent, d and e to the
    // y extent.
    F a = f(t.a) * hw, b = f(t.c) * hh, d = f(t.b) * hw, e = f(t.d) * hh;
    // Opposite corners mirror each other about the center, so two sums cover all four. A quarter
    // turn (a = 0, b = 1, c = -1, d = 0) of a box 0..4 by 0..2 gives half extents 1 and 2.
    F hwMax = fmaxF(std::fabs(a + b), std::fabs(a - b));
    F hhMax = fmaxF(std::fabs(d + e), std::fabs(d - e));
    cpVect c = inplace::cpTransformPoint(t, center);
    return B(fx(c) - hwMax, fy(c) - hhMax, fx(c) + hwMax, fy(c) + hhMax);
}
inline cpTransform cpTransformTranslate(cpVect v) { return T(1.0f, 0.0f, 0.0f, 1.0f, fx(v), fy(v)); }
inline cpTransform cpTransformScale(cpFloat sx, cpFloat sy) { return T(f(sx), 0.0f, 0.0f, f(sy), 0.0f, 0.0f); }
inline cpTransform cpTransformRotate(cpFloat radians) {
    F c = std::cos(f(radians)), s = std::sin(f(radians));
    return T(c, s, -s, c, 0.0f, 0.0f);
}
inline cpTransform cpTransformRigid(cpVect v, cpFloat radians) {
    F c = std::cos(f(radians)), s = std::sin(f(radians));
    return T(c, s, -s, c, fx(v), fy(v));
}
inline cpTransform cpTransformRigidInverse(cpTransform t) {
    // The general inverse with its determinant taken as 1, so it holds only for rotation plus
    // translation. With a uniform scale of 2 every entry would be four times too large.
    return T(f(t.d), -f(t.b), -f(t.c), f(t.a), f(t.c) * f(t.ty) - f(t.tx) * f(t.d), f(t.tx) * f(t.b) - f(t.a) * f(t.ty));
}
inline cpTransform cpTransformWrap(cpTransform outer, cpTransform inner) {
    // Applies outer, then inner, then undoes outer, which must be invertible.
    return inplace::cpTransformMult(inplace::cpTransformInverse(outer), inplace::cpTransformMult(inner, outer));
}
inline cpTransform cpTransformWrapInverse(cpTransform outer, cpTransform inner) {
    // Undoes outer first and reapplies it last: with a translation to a pivot as outer and a
    // rotation as inner, this rotates about the pivot.
    return inplace::cpTransformMult(outer, inplace::cpTransformMult(inner, inplace::cpTransformInverse(outer)));
}
inline cpTransform cpTransformOrtho(cpBB bb) {
    // Maps the box onto -1..1 on both axes: for l = 0 and r = 10 the x scale is 0.2 and the offset
    // -1. Width and height must not be zero.
    return T(2.0f / (f(bb.r) - f(bb.l)), 0.0f, 0.0f, 2.0f / (f(bb.t) - f(bb.b)),
             -(f(bb.r) + f(bb.l)) / (f(bb.r) - f(bb.l)), -(f(bb.t) + f(bb.b)) / (f(bb.t) - f(bb.b)));
}
inline cpTransform cpTransformBoneScale(cpVect v0, cpVect v1) {
    F dx = fx(v1) - fx(v0), dy = fy(v1) - fy(v0);
    // Sends (0, 0) to v0 and (1, 0) to v1; the y axis gets the same length at a right angle.
    return T(dx, dy, -dy, dx, fx(v0), fy(v0));
}
// A and B in double from single-precision operands, narrowed back.
inline cpTransform cpTransformAxialScale(cpVect axis, cpVect pivot, cpFloat scale) {
    // The axis must have unit length. With axis (1, 0), pivot (3, 0) and scale 2, a is 2 and tx is
    // -3, so x = 3 stays put and x = 5 moves to 7.
    F s = f(scale);
    F A = static_cast<F>(static_cast<double>(fx(axis) * fy(axis)) * (static_cast<double>(s) - 1.0));
    F Bv = static_cast<F>(static_cast<double>(dotF(axis, pivot)) * (1.0 - static_cast<double>(s)));
    return T(s * fx(axis) * fx(axis) + fy(axis) * fy(axis), A, A, fx(axis) * fx(axis) + s * fy(axis) * fy(axis),
             fx(axis) * Bv, fy(axis) * Bv);
}

// --- Shape filters ----------------------------------------------------------------
inline cpShapeFilter cpShapeFilterNew(cpGroup group, cpBitmask categories, cpBitmask mask) {
    // Group and masks are integers and pass through whole, without narrowing.
    cpShapeFilter filter = {group, categories, mask};
    return filter;
}

}  // namespace inplace
}  // namespace cpjs
}  // namespace mosaic
