#include "engine/scripting/js-bindings/manual/skeletal/jsb_mosaic_skeletal_manual.h"

#include <string>

#include "engine/editor-support/skeletal/SkeletonAnimation.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "engine/scripting/js-bindings/manual/skeletal/skeletal_conversions.h"
#include "engine/scripting/js-bindings/manual/ScriptClassLookup.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"

namespace mosaic {

using skeletal::SkeletonAnimation;
using skeletal::SkeletonRenderer;

namespace {

const char* const kSkeletalManualSource = "engine/scripting/js-bindings/manual/skeletal/jsb_mosaic_skeletal_manual.cpp";

// One call of a hand-written function: its arguments, the node behind
// `this` (class-checked: another native is no node of this class) and the
// three failures in their fixed words.
template <class T>
class SkeletalCall {
public:
    SkeletalCall(JSContext* cx, unsigned argc, JS::Value* vp, const char* function)
        : cx(cx), args(JS::CallArgsFromVp(argc, vp)), _function(function) {
        if (args.thisv().isObject()) node = jsb_proxy_native_as<T>(jsb_get_js_proxy(&args.thisv().toObject()));
    }

    bool noNative() const { return report("Invalid Native Object"); }
    bool badArguments() const { return report("Error processing arguments"); }
    bool wrongCount(unsigned expected) const {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %u, was expecting %u", args.length(), expected);
        return false;
    }
    bool string(unsigned i, std::string* out) const { return jsval_to_std_string(cx, args[i], out); }
    bool int32(unsigned i, int32_t* out) const { return jsval_to_int32(cx, args[i], out); }
    // Read as a script boolean: anything else is false, never an error.
    bool flag(unsigned i) const { return args[i].isBoolean() && args[i].toBoolean(); }
    bool truth(unsigned i) const { return JS::ToBoolean(args[i]); }

    template <class R, JS::Value (*Convert)(JSContext*, const R&)>
    bool answer(const R* record) {
        args.rval().set(record ? Convert(cx, *record) : JS::NullValue());
        return true;
    }

    JSContext* cx;
    JS::CallArgs args;
    T* node = nullptr;

private:
    bool report(const char* text) const { return jsb_binding_report(cx, kSkeletalManualSource, __LINE__, _function, text); }
    const char* _function;
};

// findBone and findSlot: one name, the record or null.
template <class R, JS::Value (*Convert)(JSContext*, const R&), R* (SkeletonRenderer::*Find)(const std::string&) const>
bool findByName(JSContext* cx, unsigned argc, JS::Value* vp, const char* function) {
    SkeletalCall<SkeletonRenderer> call(cx, argc, vp, function);
    if (!call.node) return call.noNative();
    if (argc != 1) return call.wrongCount(1);
    std::string name;
    if (!call.string(0, &name)) return call.badArguments();
    return call.template answer<R, Convert>((call.node->*Find)(name));
}

// setDebugBones and setDebugSolots: one boolean, no result.
template <void (SkeletonRenderer::*Set)(bool)>
bool setDebugFlag(JSContext* cx, unsigned argc, JS::Value* vp, const char* function) {
    SkeletalCall<SkeletonRenderer> call(cx, argc, vp, function);
    if (!call.node) return call.noNative();
    if (argc != 1) return call.wrongCount(1);
    (call.node->*Set)(call.flag(0));
    call.args.rval().setUndefined();
    return true;
}

}  // namespace

bool jsb_mosaic_skeletal_findBone(JSContext* cx, unsigned argc, JS::Value* vp) {
    return findByName<spBone, spbone_to_jsval, &SkeletonRenderer::findBone>(cx, argc, vp,
                                                                            "jsb_mosaic_skeletal_findBone");
}

bool jsb_mosaic_skeletal_findSlot(JSContext* cx, unsigned argc, JS::Value* vp) {
    return findByName<spSlot, spslot_to_jsval, &SkeletonRenderer::findSlot>(cx, argc, vp,
                                                                            "jsb_mosaic_skeletal_findSlot");
}

bool jsb_mosaic_skeletal_setDebugBones(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setDebugFlag<&SkeletonRenderer::setDebugBonesEnabled>(cx, argc, vp, "jsb_mosaic_skeletal_setDebugBones");
}

bool jsb_mosaic_skeletal_setDebugSolots(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setDebugFlag<&SkeletonRenderer::setDebugSlotsEnabled>(cx, argc, vp, "jsb_mosaic_skeletal_setDebugSolots");
}

bool jsb_mosaic_skeletal_getAttachment(JSContext* cx, unsigned argc, JS::Value* vp) {
    SkeletalCall<SkeletonRenderer> call(cx, argc, vp, "jsb_mosaic_skeletal_getAttachment");
    if (!call.node) return call.noNative();
    if (argc != 2) return call.wrongCount(2);
    std::string slot, attachment;
    if (!call.string(0, &slot) || !call.string(1, &attachment)) return call.badArguments();
    return call.answer<spAttachment, spattachment_to_jsval>(call.node->getAttachment(slot, attachment));
}

bool jsb_mosaic_skeletal_getCurrent(JSContext* cx, unsigned argc, JS::Value* vp) {
    SkeletalCall<SkeletonAnimation> call(cx, argc, vp, "jsb_mosaic_skeletal_getCurrent");
    if (!call.node) return call.noNative();
    if (argc > 1) return call.wrongCount(1);
    int32_t track = 0;
    if (argc == 1 && !call.int32(0, &track)) return call.badArguments();
    return call.answer<spTrackEntry, sptrackentry_to_jsval>(call.node->getCurrent(track));
}

bool jsb_mosaic_skeletal_setAnimation(JSContext* cx, unsigned argc, JS::Value* vp) {
    SkeletalCall<SkeletonAnimation> call(cx, argc, vp, "jsb_mosaic_skeletal_setAnimation");
    if (!call.node) return call.noNative();
    if (argc != 3) return call.wrongCount(3);
    int32_t track;
    std::string name;
    if (!call.int32(0, &track) || !call.string(1, &name)) return call.badArguments();
    return call.answer<spTrackEntry, sptrackentry_to_jsval>(call.node->setAnimation(track, name, call.truth(2)));
}

bool jsb_mosaic_skeletal_addAnimation(JSContext* cx, unsigned argc, JS::Value* vp) {
    SkeletalCall<SkeletonAnimation> call(cx, argc, vp, "jsb_mosaic_skeletal_addAnimation");
    if (!call.node) return call.noNative();
    if (argc != 3 && argc != 4) return call.wrongCount(4);
    int32_t track;
    std::string name;
    double delay = 0;
    if (!call.int32(0, &track) || !call.string(1, &name) ||
        (argc == 4 && !jsb_arg_number(cx, call.args[3], &delay)))
        return call.badArguments();
    return call.answer<spTrackEntry, sptrackentry_to_jsval>(
        call.node->addAnimation(track, name, call.truth(2), static_cast<float>(delay)));
}

void js_mosaic_skeletal_register_manual(JSContext* cx, JS::HandleObject global) {
    const unsigned attrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    JS::RootedObject proto(cx);
    if (jsbScriptClassPrototype(cx, global, "sp", "Skeleton", &proto)) {
        jsb_define_native(cx, proto, "findBone", jsb_mosaic_skeletal_findBone, 1, attrs);
        jsb_define_native(cx, proto, "findSlot", jsb_mosaic_skeletal_findSlot, 1, attrs);
        jsb_define_native(cx, proto, "setDebugBones", jsb_mosaic_skeletal_setDebugBones, 1, attrs);
        jsb_define_native(cx, proto, "setDebugSolots", jsb_mosaic_skeletal_setDebugSolots, 1, attrs);
        jsb_define_native(cx, proto, "getAttachment", jsb_mosaic_skeletal_getAttachment, 1, attrs);
    }
    if (jsbScriptClassPrototype(cx, global, "sp", "SkeletonAnimation", &proto)) {
        jsb_define_native(cx, proto, "getCurrent", jsb_mosaic_skeletal_getCurrent, 1, attrs);
        jsb_define_native(cx, proto, "setAnimation", jsb_mosaic_skeletal_setAnimation, 3, attrs);
        jsb_define_native(cx, proto, "addAnimation", jsb_mosaic_skeletal_addAnimation, 4, attrs);
    }
    if (JS_IsExceptionPending(cx)) ScriptingCore::getInstance()->reportPendingException(cx);
}

}  // namespace mosaic
