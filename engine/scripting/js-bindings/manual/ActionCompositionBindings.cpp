/*
 * Builds and changes actions on behalf of scripts: lists of actions become a Sequence or Spawn, an
 * existing action gets a repeat, speed or ease around it, script functions are attached to call
 * actions, and curve actions are made from point arrays. The bindings unpack the call, convert its
 * arguments and then finish in one of three ways. Creators answer a new script object, modifiers
 * tie `this` to the wrapping action and answer the same object, and initialisers work on the
 * native already bound to `this`. Modifiers rebind as their last step, so an argument refused
 * earlier leaves the object with the action it had.
 */
#include "engine/scripting/js-bindings/manual/ActionCompositionBindings.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include <js/CallAndConstruct.h>
#include <js/Conversions.h>
#include <js/PropertyAndElement.h>
#include <js/ValueArray.h>

#include "engine/actions/Action.h"
#include "engine/actions/ActionCatmullRom.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionRepeat.h"
#include "engine/actions/ActionTransform.h"
#include "engine/foundation/Vector.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/JSCallbackWrapper.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_object_conversions.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "engine/scripting/js-bindings/manual/js_type_class.h"

namespace mosaic {
namespace {

// The source label handed to jsb_report_binding_error with every report made here; the caller adds
// its own line and function name.
constexpr const char* kActionCompositionSource = "engine/scripting/js-bindings/manual/mosaic_specifics";

// Callers return the result as their own failure, so they rely on jsb_report_binding_error
// answering false. The text goes through "%s", so a percent sign in it is printed and not read as
// a format.
bool actionCompositionReport(JSContext* cx, int line, const char* function, const char* text) {
    return jsb_report_binding_error(cx, kActionCompositionSource, line, function, "%s", text);
}

// A count error, raised at once and not logged.
bool actionCompositionCountError(JSContext* cx, const char* text) {
    JS_ReportErrorUTF8(cx, "%s", text);
    // False tells SpiderMonkey that the call failed with the exception raised above.
    return false;
}

// The native action bound to `this`, of class T; null when none.
template <class T>
T* actionCompositionThis(const JS::CallArgs& args) {
    // A function called without a receiver has undefined as `this`, and toObject() is only valid
    // on an object, so this test must come first.
    if (!args.thisv().isObject()) return nullptr;
    return jsb_proxy_native_as<T>(jsb_get_js_proxy(&args.thisv().toObject()));
}

// The script object of a new, already autoreleased native: of the class
// registered for its dynamic type, else for T; rooted under rootName.
template <class T>
bool actionCompositionAnswerNew(JSContext* cx, const JS::CallArgs& args, T* native, const char* rootName) {
    JSObject* obj = jsb_ref_autoreleased_create_jsobject(cx, native, js_get_type_from_native<T>(native), rootName);
    if (!obj) {
        // An exception raised during creation is kept, because it says more than a general one. A
        // silent failure becomes out of memory, so false is not returned without an exception.
        if (!JS_IsExceptionPending(cx)) JS_ReportOutOfMemory(cx);
        return false;
    }
    args.rval().setObject(*obj);
    return true;
}

// The actions of a creator call: one array of actions, or the actions as
// separate arguments. False after a report.
bool actionCompositionCollect(JSContext* cx, const JS::CallArgs& args, const char* function,
                              Vector<FiniteTimeAction*>* actions) {
    // Only a single object argument can be the array form. With `create([a, b])` the list is
    // converted as a whole; `create(a, b)` and `create(a)` go through the loop below.
    bool isArray = false;
    if (args.length() == 1 && args[0].isObject()) {
        JS::RootedObject first(cx, &args[0].toObject());
        // False here means the check itself threw, not that the object is no array; that answer is
        // in isArray.
        if (!JS::IsArrayObject(cx, first, &isArray)) return false;
    }
    if (isArray) {
        // This form can succeed and still leave the list empty, so the caller must test for that
        // before it uses the actions.
        if (!jsval_to_ccvector<FiniteTimeAction*>(cx, args[0], actions))
            return actionCompositionReport(cx, __LINE__, function, "Error processing arguments");
        return true;
    }
    // One argument that is not a bound FiniteTimeAction refuses the whole call, even when the ones
    // before it were accepted.
    for (unsigned i = 0; i < args.length(); ++i) {
        FiniteTimeAction* action = args[i].isObject()
                                       ? jsb_proxy_native_as<FiniteTimeAction>(jsb_get_js_proxy(&args[i].toObject()))
                                       : nullptr;
        if (!action) return actionCompositionReport(cx, __LINE__, function, "Invalid Native Object");
        // Order matters: the list keeps the order of the arguments, and it goes to the native
        // create function as it is.
        actions->pushBack(action);
    }
    return true;
}

// Sequence and Spawn: an empty list (an empty array, or an array holding no
// bound action) would build an action without inner actions, which cannot
// run: it is refused as an argument error.
template <class T>
bool actionCompositionCreateList(JSContext* cx, unsigned argc, JS::Value* vp, const char* function,
                                 const char* rootName) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Tested before the collection, since with no arguments the loop there would succeed with
    // nothing in the list.
    if (argc == 0) return actionCompositionCountError(cx, "wrong number of arguments");
    Vector<FiniteTimeAction*> actions;
    if (!actionCompositionCollect(cx, args, function, &actions)) return false;
    // Catches what the argc test cannot: `create([])` has one argument but gives no action.
    if (actions.empty()) return actionCompositionReport(cx, __LINE__, function, "Error processing arguments");
    T* made = T::create(actions);
    if (!made) return actionCompositionCountError(cx, "wrong number of arguments");
    return actionCompositionAnswerNew<T>(cx, args, made, rootName);
}

// Ties `this` to the derived action (already autoreleased; it retains the
// action the object stood for) and answers `this`.
bool actionCompositionRebind(JSContext* cx, const JS::CallArgs& args, Ref* oldNative, Ref* newNative,
                             const char* rootName) {
    // The receiver must already be known to be an object. Callers make sure of it by getting the
    // old native through actionCompositionThis and stopping when that is null.
    JS::RootedObject self(cx, &args.thisv().toObject());
    js_proxy* proxy = jsb_get_js_proxy(self);
    if (!jsb_ref_rebind(cx, self, proxy, oldNative, newNative, rootName)) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    // Answering the same object lets scripts chain calls. After `a.easing(e).repeat(3)` there is
    // still one script object; it stood for the ease first and now stands for a Repeat around that
    // ease.
    args.rval().setObject(*self);
    return true;
}

// --- easing -------------------------------------------------------------------

// Reads a number property; false when the read or the conversion threw.
bool actionCompositionNumberProperty(JSContext* cx, JS::HandleObject obj, const char* name, double* out) {
    JS::RootedValue v(cx);
    // A property read can run a getter written in script, so it can throw even on a plain looking
    // description.
    if (!JS_GetProperty(cx, obj, name, &v)) return false;
    return jsb_arg_number(cx, v, out);
}

// Made means the out parameter holds a new ease. Skipped means the description is ignored and the
// next one is tried. NeedsParameter is for tags 0 to 2 without a numeric param, and Failed is for
// a create function that answered null; the caller ends the call on both.
enum class ActionCompositionEase { Made, Skipped, NeedsParameter, Failed };

// Turns one description, an object with a tag and optional parameters, into an ease around action.
// *out is written only when the answer is Made, so the caller must not read it otherwise.
ActionCompositionEase actionCompositionMakeEase(JSContext* cx, JS::HandleValue description, ActionInterval* action,
                                                ActionInterval** out) {
    if (!description.isObject()) return ActionCompositionEase::Skipped;
    JS::RootedObject obj(cx, &description.toObject());
    double tagNumber = 0;
    if (!actionCompositionNumberProperty(cx, obj, "tag", &tagNumber)) {
        // The description is only passed over and the call can still succeed, so the exception
        // must not stay pending.
        JS_ClearPendingException(cx);
        return ActionCompositionEase::Skipped;
    }
    // The range test is negated so that NaN, which fails every comparison, is skipped too. The
    // floor test turns away fractions such as 2.5, which the cast to int would otherwise turn into
    // tag 2.
    if (!(tagNumber >= 0 && tagNumber <= 33) || tagNumber != std::floor(tagNumber)) return ActionCompositionEase::Skipped;
    // From here on NaN means that there is no usable param. A failed read puts it back to NaN,
    // because the conversion may have written to it.
    double param = NAN;
    if (!actionCompositionNumberProperty(cx, obj, "param", &param)) {
        JS_ClearPendingException(cx);
        param = NAN;
    }
    const int tag = static_cast<int>(tagNumber);
    ActionInterval* ease = nullptr;
    // Used by the elastic eases only, tags 9 to 11: a param of 0.5 gives a period of 0.5, and
    // without one the default period applies.
    const float period = std::isnan(param) ? EaseElastic::DEFAULT_PERIOD : static_cast<float>(param);
    switch (tag) {
        case 0:
        case 1:
        case 2:
            // These three eases have no default to fall back on, unlike the elastic ones, so a
            // missing number ends the whole easing call instead of skipping one description.
            if (std::isnan(param)) return ActionCompositionEase::NeedsParameter;
            if (tag == 0) ease = EaseIn::create(action, static_cast<float>(param));
            if (tag == 1) ease = EaseOut::create(action, static_cast<float>(param));
            if (tag == 2) ease = EaseInOut::create(action, static_cast<float>(param));
            break;
        case 3: ease = EaseExponentialIn::create(action); break;
        case 4: ease = EaseExponentialOut::create(action); break;
        case 5: ease = EaseExponentialInOut::create(action); break;
        case 6: ease = EaseSineIn::create(action); break;
        case 7: ease = EaseSineOut::create(action); break;
        case 8: ease = EaseSineInOut::create(action); break;
        case 9: ease = EaseElasticIn::create(action, period); break;
        case 10: ease = EaseElasticOut::create(action, period); break;
        case 11: ease = EaseElasticInOut::create(action, period); break;
        case 12: ease = EaseBounceIn::create(action); break;
        case 13: ease = EaseBounceOut::create(action); break;
        case 14: ease = EaseBounceInOut::create(action); break;
        case 15: ease = EaseBackIn::create(action); break;
        case 16: ease = EaseBackOut::create(action); break;
        case 17: ease = EaseBackInOut::create(action); break;
        // The one ease with four numbers: param, read above, is the first, and param2 to param4
        // follow. With 0.2, 0.1, 0.8 and 1 in these properties, setBezierParamer gets them in that
        // order.
        case 18: {
            double p2 = 0, p3 = 0, p4 = 0;
            if (!actionCompositionNumberProperty(cx, obj, "param2", &p2) ||
                !actionCompositionNumberProperty(cx, obj, "param3", &p3) ||
                !actionCompositionNumberProperty(cx, obj, "param4", &p4)) {
                // If one of the three extra numbers cannot be read, the description is passed over
                // like one with an unreadable tag.
                JS_ClearPendingException(cx);
                return ActionCompositionEase::Skipped;
            }
            EaseBezierAction* bezier = EaseBezierAction::create(action);
            if (bezier)
                bezier->setBezierParamer(static_cast<float>(param), static_cast<float>(p2), static_cast<float>(p3),
                                         static_cast<float>(p4));
            // Assigned even when null, so that the common test after the switch can answer Failed.
            ease = bezier;
            break;
        }
        case 19: ease = EaseQuadraticActionIn::create(action); break;
        case 20: ease = EaseQuadraticActionOut::create(action); break;
        case 21: ease = EaseQuadraticActionInOut::create(action); break;
        case 22: ease = EaseQuarticActionIn::create(action); break;
        case 23: ease = EaseQuarticActionOut::create(action); break;
        case 24: ease = EaseQuarticActionInOut::create(action); break;
        case 25: ease = EaseQuinticActionIn::create(action); break;
        case 26: ease = EaseQuinticActionOut::create(action); break;
        case 27: ease = EaseQuinticActionInOut::create(action); break;
        case 28: ease = EaseCircleActionIn::create(action); break;
        case 29: ease = EaseCircleActionOut::create(action); break;
        case 30: ease = EaseCircleActionInOut::create(action); break;
        case 31: ease = EaseCubicActionIn::create(action); break;
        case 32: ease = EaseCubicActionOut::create(action); break;
        case 33: ease = EaseCubicActionInOut::create(action); break;
        // The range test above lets through 0 to 33 and each of these has a case. A new tag needs
        // both a case here and a higher limit there, or it is skipped.
        default: return ActionCompositionEase::Skipped;
    }
    // A null from any of the create functions ends up here, so the cases need no test of their
    // own.
    if (!ease) return ActionCompositionEase::Failed;
    *out = ease;
    return ActionCompositionEase::Made;
}

// --- script callbacks of cc.CallFunc ------------------------------------------

// One share of the callback holder; the holder dies with the last share.
using ActionCompositionHolder = std::shared_ptr<JSCallbackWrapper>;

// Packs the arguments of a callback call into one shared object: the function, then an optional
// receiver, then optional data. The caller must have checked that a function, null or undefined
// comes first. Answers an empty pointer when memory runs out.
ActionCompositionHolder actionCompositionMakeHolder(JSContext* cx, JS::HandleObject owner,
                                                    const JS::CallArgs& args) {
    JS::RootedValue ownerValue(cx, JS::ObjectValue(*owner));
    JSCallbackWrapper* wrapper = new (std::nothrow) JSCallbackWrapper(ownerValue);
    if (!wrapper) return nullptr;
    // The last share gives the wrapper back with release() instead of delete, since the wrapper is
    // reference counted.
    ActionCompositionHolder holder(wrapper, [](JSCallbackWrapper* w) { w->release(); });
    wrapper->setJSCallbackFunc(args.get(0));
    if (args.length() >= 2) {
        // A receiver that is not an object, such as a number, is stored as null.
        JS::RootedValue receiver(cx, args[1].isObject() ? args[1] : JS::NullValue());
        wrapper->setJSCallbackThis(receiver);
    }
    // Set only when a third argument was passed; otherwise the wrapper keeps the data value it was
    // built with.
    if (args.length() >= 3) wrapper->setJSExtraData(args[2]);
    return holder;
}

// Calls the holder's function with (node, data) and the stored receiver.
// The call's result and failure do not stop the action.
void actionCompositionCallNode(const ActionCompositionHolder& holder, Node* node) {
    ScriptingCore* core = ScriptingCore::getInstance();
    JSContext* cx = core ? core->getGlobalContext() : nullptr;
    // An action can take its step when there is no script context to call into; the step then does
    // nothing.
    if (!cx || !holder) return;
    JS::RootedObject global(cx, core->getGlobalObject());
    if (!global) return;
    // The call comes from a native action step, so the realm of the global must be entered before
    // script objects are made or called.
    JSAutoRealm realm(cx, global);
    // The stored values are rooted before the node is converted, because that conversion may
    // allocate, and a garbage collection could then move or free what is not rooted.
    JS::RootedValue fn(cx, holder->getJSCallbackFunc());
    JS::RootedValue receiver(cx, holder->getJSCallbackThis());
    JS::RootedValue data(cx, holder->getJSExtraData());
    JS::RootedValue nodeValue(cx, JS::NullValue());
    // Without a node the script function gets null as its first argument, not undefined.
    if (node) nodeValue = native_to_jsval<Node>(cx, node);
    // Null and undefined are accepted as callbacks when the action is set up, so they have to be
    // filtered out here, before the call.
    if (fn.isNullOrUndefined()) return;
    // The function gets two arguments whatever the script passed at setup, so its parameters keep
    // their positions.
    JS::RootedValueArray<2> argv(cx);
    argv[0].set(nodeValue);
    argv[1].set(data);
    JS::RootedValue thisv(cx, receiver.isObject() ? receiver : JS::NullValue());
    core->callScriptFunction(cx, thisv, fn, JS::HandleValueArray(argv));
}

// A callback value: a function, or null/undefined for an action that calls
// nothing. Anything else is refused: it could never be called.
bool actionCompositionIsCallback(const JS::Value& v) {
    // IsCallable also accepts callable objects such as bound functions and proxies. The isObject
    // test guards toObject(), which may not be used on other values.
    return v.isNullOrUndefined() || (v.isObject() && JS::IsCallable(&v.toObject()));
}

// --- control points -------------------------------------------------------------

// The points of a script array; false when the value is not an array of
// points (or has fewer than minCount of them).
bool actionCompositionPoints(JSContext* cx, JS::HandleValue v, int minCount, std::unique_ptr<Vec2[]>* out,
                             int* count) {
    // Starts as null so that the delete[] after a failed conversion is valid even when the
    // converter allocated nothing.
    Vec2* points = nullptr;
    *count = 0;
    // The converter allocates the array with new[] and hands it over, so this function must free
    // it on failure and pass on its ownership on success.
    if (!jsval_to_ccarray_of_CCPoint(cx, v, &points, count)) {
        delete[] points;
        return false;
    }
    // Ownership moves before the coordinates are checked, so the early return below leaks nothing.
    // After a false answer *out may hold points, which callers must not use.
    out->reset(points);
    // Each point as a point parameter reads one: a coordinate without a
    // numeric reading refuses the list.
    for (int i = 0; i < *count; ++i)
        if (std::isnan(points[i].x) || std::isnan(points[i].y)) return false;
    // Two points for a Bezier action, which needs three, give false here. The splines ask for a
    // minimum of 0, so an empty array passes for them.
    return *count >= minCount;
}

// Adds the points in script order. Callers have to test the result for null before they pass it to
// a spline.
PointArray* actionCompositionPointArray(const Vec2* points, int count) {
    PointArray* array = PointArray::create(static_cast<std::size_t>(count));
    if (!array) return nullptr;
    for (int i = 0; i < count; ++i) array->addControlPoint(points[i]);
    return array;
}

// Takes no count and reads three points, so the caller must have asked actionCompositionPoints for
// at least three. For (10,0), (20,5), (30,0) the first two are the control points and (30,0) is
// the end; a fourth point would be ignored.
BezierPoints actionCompositionBezier(const Vec2* points) {
    BezierPoints config;
    config.controlPoint1 = points[0];
    config.controlPoint2 = points[1];
    config.endPosition = points[2];
    return config;
}

// The general template has no body, so a curve action used with actionCompositionAnswerCreated
// needs its own specialisation here, or the build fails.
template <class T>
const char* actionCompositionRootName();
template <>
const char* actionCompositionRootName<BezierBy>() { return "mosaic::BezierBy"; }
template <>
const char* actionCompositionRootName<BezierTo>() { return "mosaic::BezierTo"; }
template <>
const char* actionCompositionRootName<CardinalSplineBy>() { return "mosaic::CardinalSplineBy"; }
template <>
const char* actionCompositionRootName<CardinalSplineTo>() { return "mosaic::CardinalSplineTo"; }
template <>
const char* actionCompositionRootName<CatmullRomBy>() { return "mosaic::CatmullRomBy"; }
template <>
const char* actionCompositionRootName<CatmullRomTo>() { return "mosaic::CatmullRomTo"; }

// The answer of a curve action's create function: the new action, or null
// when it could not be made.
template <class T>
bool actionCompositionAnswerCreated(JSContext* cx, const JS::CallArgs& args, T* action) {
    if (!action) {
        // Null counts as a successful call: the script sees a null result, not an exception, and
        // has to test for it.
        args.rval().setNull();
        return true;
    }
    return actionCompositionAnswerNew<T>(cx, args, action, actionCompositionRootName<T>());
}

// The arguments every curve action takes: a duration, a list of at least
// minPoints points and, for the splines, a tension. Stops at the first
// argument that does not convert.
struct ActionCompositionCurveArgs {
    // The numbers stay double, as scripts have them, and are narrowed to float where the action is
    // made. Tension keeps its 0 unless it was asked for. The points are freed when this struct
    // goes out of scope.
    double duration = 0;
    double tension = 0;
    std::unique_ptr<Vec2[]> points;
    int count = 0;
};

// Reads args[1] and args[2] without testing that they exist, so callers must check the argument
// count first. It reports nothing itself; the caller turns false into an error with its own
// function name.
bool actionCompositionCurveArgs(JSContext* cx, const JS::CallArgs& args, int minPoints, bool withTension,
                                ActionCompositionCurveArgs* out) {
    return jsb_arg_number(cx, args[0], &out->duration) &&
           actionCompositionPoints(cx, args[1], minPoints, &out->points, &out->count) &&
           (!withTension || jsb_arg_number(cx, args[2], &out->tension));
}

}  // namespace

// --- Sequence and Spawn ---------------------------------------------------------

bool js_mosaic_CCSequence_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Shares its whole path with Spawn below; only the native class and the names used for reports
    // and rooting differ.
    return actionCompositionCreateList<Sequence>(cx, argc, vp, "js_mosaic_CCSequence_create", "mosaic::Sequence");
}

bool js_mosaic_CCSpawn_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    return actionCompositionCreateList<Spawn>(cx, argc, vp, "js_mosaic_CCSpawn_create", "mosaic::Spawn");
}

// --- Modifiers -------------------------------------------------------------------

bool js_mosaic_ActionInterval_repeat(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The ActionInterval the object stands for now, which may itself be a wrapper from an earlier
    // modifier call.
    ActionInterval* action = actionCompositionThis<ActionInterval>(args);
    if (!action)
        return actionCompositionReport(cx, __LINE__, "js_mosaic_ActionInterval_repeat",
                                       "js_mosaic_ActionInterval_repeat : Invalid Native Object");
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "js_mosaic_ActionInterval_repeat : wrong number of arguments: %u, was expecting %d",
                           argc, 1);
        return false;
    }
    double times = 0;
    // The conversion can run script code, for example a valueOf method; what that throws is passed
    // on unchanged.
    if (!JS::ToNumber(cx, args[0], &times)) return false;
    // NaN and everything below 1 truncate to a count that is not positive.
    if (!(times >= 1)) {
        JS_ReportErrorUTF8(cx, "js_mosaic_ActionInterval_repeat : Repeat times must be greater than 0");
        return false;
    }
    // The limit is applied before the cast, because converting a double that does not fit into an
    // unsigned int is undefined. So 2.9 gives 2, and Infinity gives 2147483647.
    const unsigned int count = times >= 2147483647.0 ? 2147483647u : static_cast<unsigned int>(times);
    Repeat* repeat = Repeat::create(action, count);
    if (!repeat) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    // Comes after all the checks: a refused count such as 0.5 has returned by now, with the object
    // still standing for the plain action.
    return actionCompositionRebind(cx, args, action, repeat, "mosaic::Repeat");
}

bool js_mosaic_ActionInterval_repeatForever(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ActionInterval* action = actionCompositionThis<ActionInterval>(args);
    if (!action)
        return actionCompositionReport(cx, __LINE__, "js_mosaic_ActionInterval_repeatForever",
                                       "js_mosaic_ActionInterval_repeatForever : Invalid Native Object");
    // An extra argument is refused, not ignored, so `repeatForever(3)` throws instead of hiding a
    // call that was meant for repeat.
    if (argc != 0) {
        JS_ReportErrorUTF8(cx,
                           "js_mosaic_ActionInterval_repeatForever : wrong number of arguments: %u, was expecting %d",
                           argc, 0);
        return false;
    }
    RepeatForever* forever = RepeatForever::create(action);
    if (!forever) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    return actionCompositionRebind(cx, args, action, forever, "mosaic::RepeatForever");
}

bool js_mosaic_ActionInterval_speed(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ActionInterval* action = actionCompositionThis<ActionInterval>(args);
    if (!action)
        return actionCompositionReport(cx, __LINE__, "js_mosaic_ActionInterval_speed",
                                       "js_mosaic_ActionInterval_speed : Invalid Native Object");
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "js_mosaic_ActionInterval_speed : wrong number of arguments: %u, was expecting %d",
                           argc, 1);
        return false;
    }
    double speed = 0;
    // Text without a numeric reading and undefined do not throw here; they become NaN and are
    // caught by the next test.
    if (!JS::ToNumber(cx, args[0], &speed)) return false;
    // A NaN speed would turn every later step of the action into NaN.
    if (std::isnan(speed))
        return actionCompositionReport(cx, __LINE__, "js_mosaic_ActionInterval_speed",
                                       "js_mosaic_ActionInterval_speed : Error processing arguments");
    // Zero passes this test and is a valid speed; only values below it are refused.
    if (speed < 0) {
        JS_ReportErrorUTF8(cx, "js_mosaic_ActionInterval_speed : Speed must not be negative");
        return false;
    }
    Speed* derived = Speed::create(action, static_cast<float>(speed));
    if (!derived) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    return actionCompositionRebind(cx, args, action, derived, "mosaic::Speed");
}

bool js_mosaic_ActionInterval_easing(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ActionInterval* action = actionCompositionThis<ActionInterval>(args);
    if (!action)
        return actionCompositionReport(cx, __LINE__, "js_mosaic_ActionInterval_easing",
                                       "js_mosaic_ActionInterval_easing : Invalid Native Object");
    // Every ease wraps the action the object stood for when the call began;
    // the last one made is the one the object stands for afterwards.
    ActionInterval* last = nullptr;
    JS::RootedValue description(cx);
    // The number of descriptions is free. With none the loop does not run and the call simply
    // answers `this`.
    for (unsigned i = 0; i < argc; ++i) {
        description = args[i];
        ActionInterval* ease = nullptr;
        switch (actionCompositionMakeEase(cx, description, action, &ease)) {
            // With `easing({tag: 3}, {tag: 6})` the object ends up standing for an EaseSineIn
            // directly around the action; the EaseExponentialIn made first is not part of the
            // result.
            case ActionCompositionEase::Made: last = ease; break;
            case ActionCompositionEase::Skipped: break;
            case ActionCompositionEase::NeedsParameter:
            case ActionCompositionEase::Failed:
                // Nothing has been rebound yet, so the object keeps its action even when earlier
                // descriptions had already produced an ease.
                return actionCompositionReport(
                    cx, __LINE__, "js_mosaic_ActionInterval_easing",
                    "js_mosaic_ActionInterval_easing : Invalid action: At least one action was expecting parameter");
        }
    }
    // No usable description: the object keeps standing for its action.
    if (!last) {
        args.rval().set(args.thisv());
        return true;
    }
    // One root name covers all ease classes; the concrete one depends on the tag.
    return actionCompositionRebind(cx, args, action, last, "mosaic::EaseAction");
}

// --- cc.CallFunc -------------------------------------------------------------------

bool js_callFunc(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc < 1 || argc > 3) return actionCompositionCountError(cx, "js_callFunc: Invalid number of arguments");
    // Checked before anything is created, so a wrong callback leaves no half-made action behind.
    if (!actionCompositionIsCallback(args[0]))
        return actionCompositionReport(cx, __LINE__, "js_callFunc", "js_callFunc: Error processing arguments");
    // Created with an empty function first, because of a chain of needs: the callback holder needs
    // the script object as owner, and the script object needs the native action.
    CallFuncN* action = CallFuncN::create([](Node*) {});
    if (!action) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    if (!actionCompositionAnswerNew<CallFuncN>(cx, args, action, "mosaic::CallFuncN")) return false;
    // The new object is read back from the return value, where actionCompositionAnswerNew put it,
    // and rooted for the allocations that follow.
    JS::RootedObject self(cx, &args.rval().toObject());
    ActionCompositionHolder holder = actionCompositionMakeHolder(cx, self, args);
    if (!holder) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    // The action hands its target; before it has one the callback gets null.
    action->initWithFunction([holder](Node* node) { actionCompositionCallNode(holder, node); });
    // The return value is still the action object set above; attaching the callback does not
    // change it.
    return true;
}

bool js_mosaic_CallFunc_initWithFunction(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc < 1 || argc > 3) return actionCompositionCountError(cx, "Invalid number of arguments");
    // Works on an action that exists already, so the callback's owner is the receiver here and not
    // a new object.
    CallFuncN* action = actionCompositionThis<CallFuncN>(args);
    if (!action)
        return actionCompositionReport(cx, __LINE__, "js_mosaic_CallFunc_initWithFunction", "Invalid Native Object");
    if (!actionCompositionIsCallback(args[0]))
        return actionCompositionReport(cx, __LINE__, "js_mosaic_CallFunc_initWithFunction",
                                       "js_mosaic_CallFunc_initWithFunction : Error processing arguments");
    JS::RootedObject self(cx, &args.thisv().toObject());
    ActionCompositionHolder holder = actionCompositionMakeHolder(cx, self, args);
    if (!holder) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    // The lambda holds its own copy of the holder. The local share ends with this function, so
    // this copy keeps the script function reachable for as long as the action keeps the lambda.
    action->initWithFunction([holder](Node* node) { actionCompositionCallNode(holder, node); });
    // The script gets no success flag, in contrast to the initWithDuration bindings, which answer
    // a boolean.
    args.rval().setUndefined();
    return true;
}

// --- Curve actions -------------------------------------------------------------------

bool js_mosaic_CardinalSplineTo_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* const kFn = "js_mosaic_CardinalSplineTo_initWithDuration";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 3) {
        JS_ReportErrorUTF8(cx, "%s : wrong number of arguments: %u, was expecting %d", kFn, argc, 3);
        return false;
    }
    CardinalSplineTo* action = actionCompositionThis<CardinalSplineTo>(args);
    if (!action)
        return actionCompositionReport(cx, __LINE__, kFn,
                                       "js_mosaic_CardinalSplineTo_initWithDuration : Invalid Native Object");
    double duration = 0, tension = 0;
    std::unique_ptr<Vec2[]> points;
    int count = 0;
    bool ok = jsb_arg_number(cx, args[0], &duration);
    // The call stands to the left of `&& ok`, so the points are read even when the duration did
    // not convert. The tension below is read only when both went well.
    ok = actionCompositionPoints(cx, args[1], 0, &points, &count) && ok;
    ok = ok && jsb_arg_number(cx, args[2], &tension);
    if (!ok)
        return actionCompositionReport(cx, __LINE__, kFn,
                                       "js_mosaic_CardinalSplineTo_initWithDuration : Error processing arguments");
    PointArray* array = actionCompositionPointArray(points.get(), count);
    // A point array that could not be made and an initialisation that was refused both give false
    // to the script, without an exception.
    args.rval().setBoolean(array && action->initWithDuration(static_cast<float>(duration), array,
                                                             static_cast<float>(tension)));
    return true;
}

template <class T>
bool js_BezierActions_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %u, was expecting %d", argc, 2);
        return false;
    }
    double t = 0;
    std::unique_ptr<Vec2[]> points;
    int count = 0;
    bool ok = jsb_arg_number(cx, args[0], &t);
    // The number conversion can fail with or without an exception. One raised by script code is
    // passed on as it is; only a silent failure gets the general report below.
    if (!ok && JS_IsExceptionPending(cx)) return false;
    // A list with fewer than three points is an argument error here, so the create call below is
    // not reached with too few.
    if (!ok || !actionCompositionPoints(cx, args[1], 3, &points, &count))
        return actionCompositionReport(cx, __LINE__, "js_BezierActions_create", "Error processing arguments");
    return actionCompositionAnswerCreated<T>(cx, args,
                                             T::create(static_cast<float>(t), actionCompositionBezier(points.get())));
}

template <class T>
bool js_BezierActions_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    T* action = actionCompositionThis<T>(args);
    if (!action)
        return actionCompositionReport(cx, __LINE__, "js_BezierActions_initWithDuration",
                                       "js_mosaic_Bezier_initWithDuration : Invalid Native Object");
    if (argc != 2) {
        JS_ReportErrorUTF8(cx, "js_mosaic_BezierTo_initWithDuration : wrong number of arguments: %u, was expecting %d",
                           argc, 2);
        return false;
    }
    ActionCompositionCurveArgs curve;
    // Asks for three points and no tension, which the Bezier conversion below depends on.
    if (!actionCompositionCurveArgs(cx, args, 3, false, &curve))
        return actionCompositionReport(cx, __LINE__, "js_BezierActions_initWithDuration",
                                       "js_mosaic_Bezier_initWithDuration : Error processing arguments");
    // The answer of the native initialiser goes to the script as a boolean; a false one raises
    // nothing.
    args.rval().setBoolean(
        action->initWithDuration(static_cast<float>(curve.duration), actionCompositionBezier(curve.points.get())));
    return true;
}

template <class T>
bool js_CardinalSplineActions_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 3) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %u, was expecting %d", argc, 3);
        return false;
    }
    ActionCompositionCurveArgs curve;
    // The minimum of 0 lets an empty list through, so it is the native class that decides what a
    // spline without points is.
    if (!actionCompositionCurveArgs(cx, args, 0, true, &curve))
        return actionCompositionReport(cx, __LINE__, "js_CardinalSplineActions_create", "Error processing arguments");
    PointArray* array = actionCompositionPointArray(curve.points.get(), curve.count);
    // A missing point array takes the same way out as a failed create: both reach the script as
    // null.
    return actionCompositionAnswerCreated<T>(
        cx, args,
        array ? T::create(static_cast<float>(curve.duration), array, static_cast<float>(curve.tension)) : nullptr);
}

template <class T>
bool js_CatmullRomActions_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %u, was expecting %d", argc, 2);
        return false;
    }
    ActionCompositionCurveArgs curve;
    // No tension is read, so curve.tension stays 0 and is not passed on.
    if (!actionCompositionCurveArgs(cx, args, 0, false, &curve))
        return actionCompositionReport(cx, __LINE__, "js_CatmullRomActions_create", "Error processing arguments");
    PointArray* array = actionCompositionPointArray(curve.points.get(), curve.count);
    return actionCompositionAnswerCreated<T>(cx, args,
                                             array ? T::create(static_cast<float>(curve.duration), array) : nullptr);
}

// Serves both CatmullRom prototypes: the receiver is any CatmullRom action,
// initialised with tension 0.5 through its own class.
template <class T>
bool js_CatmullRomActions_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    CatmullRomBy* by = actionCompositionThis<CatmullRomBy>(args);
    // The second lookup runs only when the first found nothing, so at most one of the two pointers
    // is set, and after the test below exactly one is.
    CatmullRomTo* to = by ? nullptr : actionCompositionThis<CatmullRomTo>(args);
    if (!by && !to)
        return actionCompositionReport(cx, __LINE__, "js_CatmullRomActions_initWithDuration",
                                       "js_mosaic_CatmullRom_initWithDuration : Invalid Native Object");
    if (argc != 2) {
        JS_ReportErrorUTF8(cx, "js_mosaic_CatmullRom_initWithDuration : wrong number of arguments: %u, was expecting %d",
                           argc, 2);
        return false;
    }
    ActionCompositionCurveArgs curve;
    if (!actionCompositionCurveArgs(cx, args, 0, false, &curve))
        return actionCompositionReport(cx, __LINE__, "js_CatmullRomActions_initWithDuration",
                                       "js_mosaic_CatmullRom_initWithDuration : Error processing arguments");
    PointArray* array = actionCompositionPointArray(curve.points.get(), curve.count);
    const float duration = static_cast<float>(curve.duration);
    bool result = false;
    // Without a point array neither initialiser is called and the script gets false.
    if (array) result = by ? by->initWithDuration(duration, array) : to->initWithDuration(duration, array);
    args.rval().setBoolean(result);
    return true;
}

// The template bodies exist only in this source file, so code elsewhere that names one of these
// bindings can link only if it is instantiated here. A further curve class needs its own lines.
template bool js_BezierActions_create<BezierBy>(JSContext*, unsigned, JS::Value*);
template bool js_BezierActions_create<BezierTo>(JSContext*, unsigned, JS::Value*);
template bool js_BezierActions_initWithDuration<BezierBy>(JSContext*, unsigned, JS::Value*);
template bool js_BezierActions_initWithDuration<BezierTo>(JSContext*, unsigned, JS::Value*);
template bool js_CardinalSplineActions_create<CardinalSplineBy>(JSContext*, unsigned, JS::Value*);
template bool js_CardinalSplineActions_create<CardinalSplineTo>(JSContext*, unsigned, JS::Value*);
template bool js_CatmullRomActions_create<CatmullRomBy>(JSContext*, unsigned, JS::Value*);
template bool js_CatmullRomActions_create<CatmullRomTo>(JSContext*, unsigned, JS::Value*);
// The body does not use T, so this one instantiation can serve receivers of both classes.
template bool js_CatmullRomActions_initWithDuration<CatmullRomBy>(JSContext*, unsigned, JS::Value*);

}  // namespace mosaic
