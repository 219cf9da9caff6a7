/*
 * Computes 2D point arithmetic and a set of matrix, quaternion, oriented-box and ray operations
 * for script callers. A call first has its argument count checked, then its arguments converted to
 * engine math types held on the stack, and only then is the result computed and stored in the
 * return value. Most bindings leave those steps to one of three templates and supply just a lambda
 * or a member function pointer; those that need a number, a box, a ray or an array spell the steps
 * out. The code keeps no changing state between calls, so the bindings can run in any order.
 */
#include "engine/scripting/js-bindings/manual/js_point_math_functions.h"

#include <cmath>
#include <tuple>
#include <utility>

#include <js/Array.h>
#include <js/Conversions.h>
#include <js/PropertyAndElement.h>

#include "engine/3d/OBB.h"
#include "engine/3d/Ray.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Quaternion.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"
#include "engine/foundation/Vec4.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"

namespace mosaic {
namespace {

// Given as the source name in argument reports, in place of this file's own path; the line
// reported beside it still comes from __LINE__ here.
const char* const kPointMathSource = "engine/scripting/js-bindings/manual/mosaic_specifics";

// Leaves a pending script exception and returns false, so a binding can return the call's result
// directly. The casts match the %d in the format, which needs int where the counts are unsigned.
bool pointMathCountError(JSContext* cx, unsigned got, unsigned expected) {
    JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(got), int(expected));
    return false;
}

// Unlike the class bindings, the text carries no function name.
bool pointMathArgumentError(JSContext* cx, int line, const char* function) {
    return jsb_binding_report(cx, kPointMathSource, line, function, "Error processing arguments");
}

// Every scalar result passes through a float here, so script sees single precision widened to
// double: 0.1f arrives as 0.10000000149011612. NaN is replaced by the engine's own NaN value
// because SpiderMonkey packs its tagged values into NaN bit patterns, and arithmetic may leave
// other bits.
JS::Value pointMathNumber(float f) {
    const double d = static_cast<double>(f);
    return std::isnan(d) ? JS::NaNValue() : JS::DoubleValue(d);
}

// Converts `count` point arguments (every one, even after a failure) and
// hands them to `compute`, whose value becomes the result. Points convert as
// the bound methods' do: a component without a numeric reading refuses.
template <unsigned N, class F>
bool pointMathPoints(JSContext* cx, unsigned argc, JS::Value* vp, const char* function, int line,
                     F compute) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Has to come before the loop: args[i] may be read only for arguments that were passed.
    if (argc != N) return pointMathCountError(cx, argc, N);
    Vec2 p[N];
    bool ok = true;
    for (unsigned i = 0; i < N; ++i) {
        // The &= does not short-circuit, which is what keeps the remaining points converting after
        // one has failed.
        ok &= jsval_to_vec2(cx, args[i], &p[i]);
    }
    // The line comes in as a parameter because __LINE__ written here would name the template for
    // every binding instead of the one that was called.
    if (!ok) return pointMathArgumentError(cx, line, function);
    args.rval().set(compute(cx, p));
    return true;
}

JS::Value pointMathPoint(JSContext* cx, const Vec2& v) { return ccpoint_to_jsval(cx, v); }

// These overloads let pointMathTyped choose a converter from the type of the output pointer. A new
// argument type needs its own overload, placed above that template.
bool pointMathFrom(JSContext* cx, JS::HandleValue v, Mat4* out) { return jsval_to_matrix(cx, v, out); }
bool pointMathFrom(JSContext* cx, JS::HandleValue v, Quaternion* out) { return jsval_to_quaternion(cx, v, out); }
bool pointMathFrom(JSContext* cx, JS::HandleValue v, Vec3* out) { return jsval_to_vec3(cx, v, out); }
bool pointMathFrom(JSContext* cx, JS::HandleValue v, Vec4* out) { return jsval_to_vec4(cx, v, out); }

// Converts each argument to its type (every one, even after a failure) and
// hands them to `compute`, whose value becomes the result. With
// `moreAllowed`, extra arguments are passed over; `namedCount` is the count
// a wrong number of arguments is told to expect.
template <class... Types, class F>
bool pointMathTyped(JSContext* cx, unsigned argc, JS::Value* vp, const char* function, int line, F compute,
                    bool moreAllowed = false, unsigned namedCount = sizeof...(Types)) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    constexpr unsigned count = sizeof...(Types);
    // Without moreAllowed the count must match exactly. With it, <Mat4, Vec3> and namedCount 3,
    // two or three arguments pass, while one is refused with a message that expects 3.
    if (moreAllowed ? argc < count : argc != count) return pointMathCountError(cx, argc, namedCount);
    // The values are default-constructed before conversion fills them, so each type in Types needs
    // a default constructor.
    std::tuple<Types...> values;
    bool ok = true;
    unsigned at = 0;
    // The comma fold runs left to right, so at++ pairs args[0] with the first type, args[1] with
    // the second and so on. Collecting the calls as arguments of one function instead would lose
    // that order.
    std::apply([&](Types&... v) { ((ok &= pointMathFrom(cx, args[at++], &v)), ...); }, values);
    if (!ok) return pointMathArgumentError(cx, line, function);
    // Reached only when every conversion succeeded, so compute never sees a half-converted
    // argument.
    args.rval().set(std::apply([&](const Types&... v) { return compute(cx, v...); }, values));
    return true;
}

float pointMathClamp(float v, float lo, float hi) {
    // Bounds given in reverse are accepted: clamping 5 between 10 and 0 swaps them to 0 and 10 and
    // returns 5. A NaN v fails both comparisons below and comes out as hi.
    if (lo > hi) std::swap(lo, hi);
    if (v < lo) return lo;
    if (v < hi) return v;
    return hi;
}

// {center, xAxis, yAxis, zAxis, extentX, extentY, extentZ, extents}.
bool pointMathObb(JSContext* cx, JS::HandleValue v, OBB* out) {
    // toObject() is valid only on an object value, so numbers, strings, null and undefined are
    // turned away first.
    if (!v.isObject()) return false;
    // Rooted because reading a property can run a script getter, and with it a garbage collection
    // that moves the object.
    JS::RootedObject obj(cx, &v.toObject());
    struct Field {
        const char* name;
        Vec3* slot;
    } fields[] = {{"center", &out->center},   {"xAxis", &out->xAxis},     {"yAxis", &out->yAxis},
                  {"zAxis", &out->zAxis},     {"extentX", &out->extentX}, {"extentY", &out->extentY},
                  {"extentZ", &out->extentZ}, {"extents", &out->extents}};
    JS::RootedValue field(cx);
    for (const Field& f : fields) {
        // Stops at the first field that fails, leaving the earlier ones already written, so a
        // caller must not use the box after false. The extents are taken as script gives them;
        // nothing here derives extentX from xAxis and extents or checks that they agree.
        if (!JS_GetProperty(cx, obj, f.name, &field) || !jsval_to_vec3(cx, field, f.slot)) return false;
    }
    return true;
}

// A matrix and a vector: the vector through one of the matrix's transforms.
template <class V>
bool pointMathTransformed(JSContext* cx, unsigned argc, JS::Value* vp, const char* function, int line,
                          void (Mat4::*transform)(const V&, V*) const, JS::Value (*toValue)(JSContext*, const V&),
                          bool moreAllowed = false, unsigned namedCount = 2) {
    // V is named explicitly by the callers, which also settles which overload a name such as
    // &Mat4::transformVector refers to. The by-reference capture is fine because the lambda runs
    // before this call returns.
    return pointMathTyped<Mat4, V>(
        cx, argc, vp, function, line,
        [&](JSContext* c, const Mat4& m, const V& v) {
            V out;
            (m.*transform)(v, &out);
            return toValue(c, out);
        },
        moreAllowed, namedCount);
}

}  // namespace

bool js_mosaic_ccpAdd(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pointMathPoints<2>(cx, argc, vp, "js_mosaic_ccpAdd", __LINE__,
                              [](JSContext* c, Vec2* p) { return pointMathPoint(c, Vec2(p[0].x + p[1].x, p[0].y + p[1].y)); });
}

// The order counts: the second point is taken from the first, so {5, 5} and {2, 1} give {3, 4}.
bool js_mosaic_ccpSub(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pointMathPoints<2>(cx, argc, vp, "js_mosaic_ccpSub", __LINE__,
                              [](JSContext* c, Vec2* p) { return pointMathPoint(c, Vec2(p[0].x - p[1].x, p[0].y - p[1].y)); });
}

bool js_mosaic_ccpNeg(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pointMathPoints<1>(cx, argc, vp, "js_mosaic_ccpNeg", __LINE__,
                              [](JSContext* c, Vec2* p) { return pointMathPoint(c, Vec2(-p[0].x, -p[0].y)); });
}

// Written out by hand because the second argument is a number, which pointMathPoints cannot
// convert.
bool js_mosaic_ccpMult(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) return pointMathCountError(cx, argc, 2);
    Vec2 p;
    bool ok = jsval_to_vec2(cx, args[0], &p);
    double s = 0;
    // ToNumber follows script coercion, so "2" counts as 2 and null as 0, while undefined becomes
    // NaN and is refused. Infinity passes. This runs even when the point has already failed.
    ok &= JS::ToNumber(cx, args[1], &s) && !std::isnan(s);
    if (!ok) return pointMathArgumentError(cx, __LINE__, "js_mosaic_ccpMult");
    // Narrowed once, so both components are scaled by the same float.
    const float f = static_cast<float>(s);
    args.rval().set(pointMathPoint(cx, Vec2(p.x * f, p.y * f)));
    return true;
}

bool js_mosaic_ccpMidpoint(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pointMathPoints<2>(cx, argc, vp, "js_mosaic_ccpMidpoint", __LINE__, [](JSContext* c, Vec2* p) {
        return pointMathPoint(c, Vec2((p[0].x + p[1].x) * 0.5f, (p[0].y + p[1].y) * 0.5f));
    });
}

bool js_mosaic_ccpDot(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pointMathPoints<2>(cx, argc, vp, "js_mosaic_ccpDot", __LINE__,
                              [](JSContext*, Vec2* p) { return pointMathNumber(p[0].x * p[1].x + p[0].y * p[1].y); });
}

// The z component of the 3D cross product, signed by order: {1, 0} with {0, 1} gives 1, and
// swapping them gives -1.
bool js_mosaic_ccpCross(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pointMathPoints<2>(cx, argc, vp, "js_mosaic_ccpCross", __LINE__,
                              [](JSContext*, Vec2* p) { return pointMathNumber(p[0].x * p[1].y - p[0].y * p[1].x); });
}

// A quarter turn from the x axis towards the y axis: {1, 0} becomes {0, 1}. ccpRPerp turns the
// other way, to {0, -1}.
bool js_mosaic_ccpPerp(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pointMathPoints<1>(cx, argc, vp, "js_mosaic_ccpPerp", __LINE__,
                              [](JSContext* c, Vec2* p) { return pointMathPoint(c, Vec2(-p[0].y, p[0].x)); });
}

bool js_mosaic_ccpRPerp(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pointMathPoints<1>(cx, argc, vp, "js_mosaic_ccpRPerp", __LINE__,
                              [](JSContext* c, Vec2* p) { return pointMathPoint(c, Vec2(p[0].y, -p[0].x)); });
}

bool js_mosaic_ccpProject(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pointMathPoints<2>(cx, argc, vp, "js_mosaic_ccpProject", __LINE__, [](JSContext* c, Vec2* p) {
        // Dividing by the squared length makes the result independent of how long the second
        // vector is: {3, 4} onto {2, 0} has k = 6 / 4 = 1.5 and gives {3, 0}. A zero second vector
        // makes k 0 / 0, which is NaN.
        const float k = (p[0].x * p[1].x + p[0].y * p[1].y) / (p[1].x * p[1].x + p[1].y * p[1].y);
        return pointMathPoint(c, Vec2(p[1].x * k, p[1].y * k));
    });
}

// Multiplies the points as complex numbers, so the second one's angle is added and its length
// scales the result. {2, 0} by {0, 1} gives {0, 2}; only a unit second vector keeps the length.
bool js_mosaic_ccpRotate(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pointMathPoints<2>(cx, argc, vp, "js_mosaic_ccpRotate", __LINE__, [](JSContext* c, Vec2* p) {
        return pointMathPoint(c, Vec2(p[0].x * p[1].x - p[0].y * p[1].y, p[0].x * p[1].y + p[0].y * p[1].x));
    });
}

bool js_mosaic_ccpNormalize(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pointMathPoints<1>(cx, argc, vp, "js_mosaic_ccpNormalize", __LINE__,
                              [](JSContext* c, Vec2* p) {
                                  Vec2 v = p[0];
                                  // Works in place, so the result is read from v afterwards.
                                  v.normalize();
                                  return pointMathPoint(c, v);
                              });
}

bool js_mosaic_ccpClamp(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pointMathPoints<3>(cx, argc, vp, "js_mosaic_ccpClamp", __LINE__, [](JSContext* c, Vec2* p) {
        // Each axis orders its own bounds: {5, 5} within {10, 0} and {0, 3} uses 0 to 10 for x and
        // 0 to 3 for y, giving {5, 3}.
        return pointMathPoint(c, Vec2(pointMathClamp(p[0].x, p[1].x, p[2].x), pointMathClamp(p[0].y, p[1].y, p[2].y)));
    });
}

// Saves the square root when lengths are only compared: {3, 4} gives 25. The result is a float, so
// a component of 1e20 yields Infinity even though a script number could hold 1e40.
bool js_mosaic_ccpLengthSQ(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pointMathPoints<1>(cx, argc, vp, "js_mosaic_ccpLengthSQ", __LINE__,
                              [](JSContext*, Vec2* p) { return pointMathNumber(p[0].x * p[0].x + p[0].y * p[0].y); });
}

bool js_mosaic_ccpLength(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pointMathPoints<1>(cx, argc, vp, "js_mosaic_ccpLength", __LINE__, [](JSContext*, Vec2* p) {
        return pointMathNumber(std::sqrt(p[0].x * p[0].x + p[0].y * p[0].y));
    });
}

bool js_mosaic_ccpDistanceSQ(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pointMathPoints<2>(cx, argc, vp, "js_mosaic_ccpDistanceSQ", __LINE__, [](JSContext*, Vec2* p) {
        const float dx = p[0].x - p[1].x, dy = p[0].y - p[1].y;
        return pointMathNumber(dx * dx + dy * dy);
    });
}

bool js_mosaic_ccpDistance(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pointMathPoints<2>(cx, argc, vp, "js_mosaic_ccpDistance", __LINE__, [](JSContext*, Vec2* p) {
        const float dx = p[0].x - p[1].x, dy = p[0].y - p[1].y;
        return pointMathNumber(std::sqrt(dx * dx + dy * dy));
    });
}

// ---------------------------------------------------------------- cc.math

bool js_mosaic_ccobbGetCorners(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return pointMathCountError(cx, argc, 1);
    OBB box;
    if (!pointMathObb(cx, args[0], &box)) return pointMathArgumentError(cx, __LINE__, "js_mosaic_ccobbGetCorners");
    Vec3 corners[8];
    box.getCorners(corners);
    // Rooted because creating the corner values and storing them can trigger a collection while
    // only this function refers to the array.
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 8));
    if (!array) return pointMathArgumentError(cx, __LINE__, "js_mosaic_ccobbGetCorners");
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < 8; ++i) {
        element = vec3_to_jsval(cx, corners[i]);
        if (!JS_SetElement(cx, array, i, element)) return pointMathArgumentError(cx, __LINE__, "js_mosaic_ccobbGetCorners");
    }
    // Set only once all eight corners are stored, so a failure part-way never hands script a
    // partly filled array.
    args.rval().setObject(*array);
    return true;
}

bool js_mosaic_ccobbIntersects(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) return pointMathCountError(cx, argc, 2);
    OBB a, b;
    bool ok = pointMathObb(cx, args[0], &a);
    // Uses &= on a separate statement so that the second box is converted even if the first was
    // refused.
    ok &= pointMathObb(cx, args[1], &b);
    if (!ok) return pointMathArgumentError(cx, __LINE__, "js_mosaic_ccobbIntersects");
    args.rval().setBoolean(a.intersects(b));
    return true;
}

bool js_mosaic_ccrayIntersectsObb(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) return pointMathCountError(cx, argc, 2);
    Ray ray;
    OBB box;
    bool ok = jsval_to_ray(cx, args[0], &ray);
    // This box goes through the shared jsval_to_obb, not pointMathObb as in the two functions
    // above, so a change to the fields read there does not reach this call.
    ok &= jsval_to_obb(cx, args[1], &box);
    if (!ok) return pointMathArgumentError(cx, __LINE__, "js_mosaic_ccrayIntersectsObb");
    args.rval().setBoolean(ray.intersects(box));
    return true;
}

bool js_mosaic_ccmat4CreateTranslation(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pointMathTyped<Vec3>(cx, argc, vp, "js_mosaic_ccmat4CreateTranslation", __LINE__,
                                [](JSContext* c, const Vec3& v) {
                                    Mat4 m;
                                    // The factory writes through its second argument, so m has to
                                    // exist first and is converted afterwards.
                                    Mat4::createTranslation(v, &m);
                                    return matrix_to_jsval(c, m);
                                });
}

bool js_mosaic_ccmat4CreateRotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pointMathTyped<Quaternion>(cx, argc, vp, "js_mosaic_ccmat4CreateRotation", __LINE__,
                                      [](JSContext* c, const Quaternion& q) {
                                          Mat4 m;
                                          Mat4::createRotation(q, &m);
                                          return matrix_to_jsval(c, m);
                                      });
}

bool js_mosaic_ccmat4Multiply(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Matrix multiplication does not commute: the first script argument is the left operand, and
    // swapping a and b changes the result.
    return pointMathTyped<Mat4, Mat4>(cx, argc, vp, "js_mosaic_ccmat4Multiply", __LINE__,
                                      [](JSContext* c, const Mat4& a, const Mat4& b) { return matrix_to_jsval(c, a * b); });
}

bool js_mosaic_ccmat4MultiplyVec3(JSContext* cx, unsigned argc, JS::Value* vp) {
    // A direction: w = 0.
    return pointMathTransformed<Vec3>(cx, argc, vp, "js_mosaic_ccmat4MultiplyVec3", __LINE__, &Mat4::transformVector,
                                      vec3_to_jsval);
}

bool js_mosaic_ccmat4GetInversed(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pointMathTyped<Mat4>(cx, argc, vp, "js_mosaic_ccmat4GetInversed", __LINE__,
                                [](JSContext* c, const Mat4& m) { return matrix_to_jsval(c, m.getInversed()); });
}

bool js_mosaic_ccmat4TransformVector(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Vec4 selects the four-component overload, so w comes from the script's vector. Unlike
    // ccmat4MultiplyVec3, arguments after the second are accepted and ignored.
    return pointMathTransformed<Vec4>(cx, argc, vp, "js_mosaic_ccmat4TransformVector", __LINE__,
                                      &Mat4::transformVector, vec4_to_jsval, true, 3);
}

bool js_mosaic_ccmat4TransformPoint(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pointMathTransformed<Vec3>(cx, argc, vp, "js_mosaic_ccmat4TransformPoint", __LINE__, &Mat4::transformPoint,
                                      vec3_to_jsval, true, 3);
}

bool js_mosaic_ccquatMultiply(JSContext* cx, unsigned argc, JS::Value* vp) {
    // As with matrices, the order of the operands matters: the first argument stays on the left.
    return pointMathTyped<Quaternion, Quaternion>(
        cx, argc, vp, "js_mosaic_ccquatMultiply", __LINE__,
        [](JSContext* c, const Quaternion& a, const Quaternion& b) { return quaternion_to_jsval(c, a * b); });
}

}  // namespace mosaic
