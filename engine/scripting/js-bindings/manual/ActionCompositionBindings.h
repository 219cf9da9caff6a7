#pragma once

// Hand-written natives of the action classes: the variadic creators of
// sequences and spawns, the modifiers that turn an interval action into a
// repeat, a speed or an ease in place, the script callbacks of cc.CallFunc,
// and the curve actions whose control points come as script arrays. The
// core registration installs them on the class constructors and prototypes.

#include <jsapi.h>

namespace mosaic {

class BezierBy;
class BezierTo;
class CardinalSplineBy;
class CardinalSplineTo;
class CatmullRomBy;
class CatmullRomTo;

// cc.Sequence.create / cc.Spawn.create: actions as arguments or one array.
bool js_mosaic_CCSequence_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCSpawn_create(JSContext* cx, unsigned argc, JS::Value* vp);

// cc.ActionInterval.prototype.repeat / repeatForever / _speed / easing: the
// script object is re-bound to the derived action and answered.
bool js_mosaic_ActionInterval_repeat(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ActionInterval_repeatForever(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ActionInterval_speed(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ActionInterval_easing(JSContext* cx, unsigned argc, JS::Value* vp);

// cc.CallFunc.create(fn, [this], [data]) and its initWithFunction.
bool js_callFunc(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CallFunc_initWithFunction(JSContext* cx, unsigned argc, JS::Value* vp);

// cc.CardinalSplineTo.prototype.initWithDuration(duration, points, tension).
bool js_mosaic_CardinalSplineTo_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp);

// The curve actions, one instance per class (instantiated for BezierBy and
// BezierTo, CardinalSplineBy and CardinalSplineTo, CatmullRomBy and
// CatmullRomTo; the CatmullRom initWithDuration for CatmullRomBy, which
// serves both CatmullRom prototypes).
template <class T>
bool js_BezierActions_create(JSContext* cx, unsigned argc, JS::Value* vp);
template <class T>
bool js_BezierActions_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp);
template <class T>
bool js_CardinalSplineActions_create(JSContext* cx, unsigned argc, JS::Value* vp);
template <class T>
bool js_CatmullRomActions_create(JSContext* cx, unsigned argc, JS::Value* vp);
template <class T>
bool js_CatmullRomActions_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp);

extern template bool js_BezierActions_create<BezierBy>(JSContext*, unsigned, JS::Value*);
extern template bool js_BezierActions_create<BezierTo>(JSContext*, unsigned, JS::Value*);
extern template bool js_BezierActions_initWithDuration<BezierBy>(JSContext*, unsigned, JS::Value*);
extern template bool js_BezierActions_initWithDuration<BezierTo>(JSContext*, unsigned, JS::Value*);
extern template bool js_CardinalSplineActions_create<CardinalSplineBy>(JSContext*, unsigned, JS::Value*);
extern template bool js_CardinalSplineActions_create<CardinalSplineTo>(JSContext*, unsigned, JS::Value*);
extern template bool js_CatmullRomActions_create<CatmullRomBy>(JSContext*, unsigned, JS::Value*);
extern template bool js_CatmullRomActions_create<CatmullRomTo>(JSContext*, unsigned, JS::Value*);
extern template bool js_CatmullRomActions_initWithDuration<CatmullRomBy>(JSContext*, unsigned, JS::Value*);

}  // namespace mosaic
