/*
 * Delivers armature events and load progress to a script function. Each handler first obtains a
 * usable context, returning quietly if there is none, then enters the global object's realm,
 * converts its arguments into a rooted array and passes them to the shared call. That order
 * matters, because the arguments are created in the realm in which the function is then called.
 */
#include "engine/scripting/js-bindings/manual/studio/JSArmatureWrapper.h"

#include "engine/editor-support/studio/Armature.h"
#include "engine/editor-support/studio/Bone.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_object_conversions.h"

namespace mosaic {

namespace {

// The host's context when this wrapper's callback can be called: a function
// is set and the runtime it belongs to is alive.
JSContext* armatureWrapperContext(const JSCallbackWrapper& wrapper) {
    // The engine can be gone, or its global object released, while a holder still keeps the
    // wrapper, so each of these is checked before the stored function is looked at.
    ScriptingCore* core = ScriptingCore::getInstance();
    JSContext* cx = core ? core->getGlobalContext() : nullptr;
    if (!cx || !core->getGlobalObject()) return nullptr;
    if (wrapper.getJSCallbackFunc().isNullOrUndefined()) return nullptr;
    return cx;
}

}  // namespace

// Expects armatureWrapperContext to have succeeded and the realm to be entered, which is why the
// core is used without a check. The array length N is deduced from each handler's argument array.
template <size_t N>
void JSArmatureWrapper::call(JSContext* cx, JS::RootedValueArray<N>& argv) {
    ScriptingCore* core = ScriptingCore::getInstance();
    JS::RootedValue fn(cx, getJSCallbackFunc());
    JS::RootedValue self(cx, getJSCallbackThis());
    // Only an object is passed on as `this`; an unset or primitive one becomes null.
    JS::RootedValue thisv(cx, self.isObject() ? self : JS::NullValue());
    core->callScriptFunction(cx, thisv, fn, JS::HandleValueArray(argv));
}

void JSArmatureWrapper::onMovementEvent(studio::Armature* armature, studio::MovementEventType type,
                                        const std::string& movementId) {
    JSContext* cx = armatureWrapperContext(*this);
    if (!cx) return;
    JS::RootedObject global(cx, ScriptingCore::getInstance()->getGlobalObject());
    JSAutoRealm realm(cx, global);
    JS::RootedValueArray<3> argv(cx);
    // A missing armature still produces the call, with null in first place, so the positions of
    // the other arguments do not shift.
    argv[0].set(armature ? native_to_jsval<studio::Armature>(cx, armature) : JS::NullValue());
    argv[1].setInt32(int32_t(type));
    argv[2].set(std_string_to_jsval(cx, movementId));
    call(cx, argv);
}

void JSArmatureWrapper::onFrameEvent(studio::Bone* bone, const std::string& eventName, int originFrameIndex,
                                     int currentFrameIndex) {
    JSContext* cx = armatureWrapperContext(*this);
    if (!cx) return;
    JS::RootedObject global(cx, ScriptingCore::getInstance()->getGlobalObject());
    JSAutoRealm realm(cx, global);
    JS::RootedValueArray<4> argv(cx);
    // The bone follows the same rule as the armature above: null stands in for a missing one, and
    // the event is still delivered.
    argv[0].set(bone ? native_to_jsval<studio::Bone>(cx, bone) : JS::NullValue());
    argv[1].set(std_string_to_jsval(cx, eventName));
    argv[2].setInt32(originFrameIndex);
    argv[3].setInt32(currentFrameIndex);
    call(cx, argv);
}

void JSArmatureWrapper::onLoadProgress(float progress) {
    JSContext* cx = armatureWrapperContext(*this);
    if (!cx) return;
    JS::RootedObject global(cx, ScriptingCore::getInstance()->getGlobalObject());
    JSAutoRealm realm(cx, global);
    JS::RootedValueArray<1> argv(cx);
    argv[0].setNumber(double(progress));
    call(cx, argv);
}

}  // namespace mosaic
