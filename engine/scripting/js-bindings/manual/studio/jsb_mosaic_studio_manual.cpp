/*
 * Adds natives for collider vertices, animation events, armature loading, JSON actions and frame
 * easing to "ccs" prototypes that already exist. Each native finds its C++ object through the
 * proxy behind `this`, checks and converts the arguments, then calls the engine; a false return
 * tells the script engine that the call failed. An event callback travels in a JSArmatureWrapper,
 * kept in a dictionary on the animation and also held by the listener that the animation calls.
 * Registration walks a table of natives, adds the data record accessors and reports an exception
 * left over, as it has no result to return one through.
 */
#include "engine/scripting/js-bindings/manual/studio/jsb_mosaic_studio_manual.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <js/Array.h>
#include <js/Conversions.h>
#include <rapidjson/document.h>

#include "engine/editor-support/studio/ActionManagerEx.h"
#include "engine/editor-support/studio/ArmatureAnimation.h"
#include "engine/editor-support/studio/ArmatureDataManager.h"
#include "engine/editor-support/studio/ColliderDetector.h"
#include "engine/editor-support/studio/Frame.h"
#include "engine/foundation/LegacyDictionary.h"
#include "engine/foundation/Scheduler.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/studio/JSArmatureWrapper.h"
#include "engine/scripting/js-bindings/manual/studio/StudioDataAccessors.h"
#include "engine/scripting/js-bindings/manual/studio/StudioManualSupport.h"
#include "engine/scripting/js-bindings/manual/ScriptClassLookup.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"

namespace mosaic {

// A const pointer at namespace scope is local to its file unless an earlier declaration says
// extern. The support header makes that declaration, so it must stay included here for other files
// to link to this name.
const char* const kStudioManualSource = "engine/scripting/js-bindings/manual/studio/jsb_mosaic_studio_manual.cpp";

namespace {

// The whole message is the single argument {0}, so the caller's text appears unchanged;
// JSEXN_TYPEERR is what makes scripts see a TypeError instead of a plain Error.
const JSErrorFormatString kStudioTypeErrorFormat = {"StudioTypeError", "{0}", 1, JSEXN_TYPEERR};

// The error number is ignored because there is one format for all; studioManualTypeError can
// therefore pass 0.
const JSErrorFormatString* studioManualErrorFormat(void*, unsigned) { return &kStudioTypeErrorFormat; }

// __LINE__ is expanded here, so the reported line is the same for every caller and `function` is
// what tells which native failed.
bool studioManualNoNative(JSContext* cx, const char* function) {
    return jsb_binding_report(cx, kStudioManualSource, __LINE__, function, "Invalid Native Object");
}

// Returns false so that a native can raise the error and fail in one return statement; the two
// count helpers raise a plain Error, not a TypeError.
bool studioManualCount(JSContext* cx, unsigned got, unsigned expected) {
    JS_ReportErrorUTF8(cx, "wrong number of arguments: %u, was expecting %u", got, expected);
    return false;
}

bool studioManualInvalidCount(JSContext* cx) {
    JS_ReportErrorUTF8(cx, "Invalid number of arguments");
    return false;
}

// The animation's dictionary of event wrappers: its user object, made on
// first use. Null (with an error raised) when a script put something else
// there: that object is not replaced behind the script's back.
__Dictionary* studioManualEventDictionary(JSContext* cx, studio::ArmatureAnimation* animation) {
    // The user object is a general slot that scripts can fill too, so its type is tested with
    // dynamic_cast before it is used as a dictionary.
    Ref* user = animation->getUserObject();
    if (!user) {
        __Dictionary* made = __Dictionary::create();
        if (made) animation->setUserObject(made);
        return made;
    }
    if (auto* dictionary = dynamic_cast<__Dictionary*>(user)) return dictionary;
    studioManualTypeError(cx, "the armature animation's user object is not a dictionary of event callbacks");
    return nullptr;
}

// The movement and frame callbacks share their steps: the wrapper is kept
// under `key` and the animation's listener calls it. The listener holds its
// own reference, so a dictionary replaced by a script never leaves it
// pointing at a freed wrapper.
template <class Listener, class Install, class Bind>
bool studioManualSetEventCallback(JSContext* cx, unsigned argc, JS::Value* vp, const char* function, const char* key,
                                  Install install, Bind bind) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The checks run in a fixed order: native first, then a missing argument, then null, then too
    // many arguments. Reading args[0] below relies on argc being at least 1.
    auto* animation = studioManualThis<studio::ArmatureAnimation>(args);
    if (!animation) return studioManualNoNative(cx, function);
    if (argc == 0) return studioManualInvalidCount(cx);
    if (args[0].isNull()) {
        // An empty Listener switches the event off. The dictionary is neither created nor changed
        // on this path, so a wrapper stored earlier stays under its key until a later callback
        // takes its place.
        install(animation, Listener());
        args.rval().setUndefined();
        return true;
    }
    if (argc > 2) return studioManualInvalidCount(cx);
    __Dictionary* dictionary = studioManualEventDictionary(cx, animation);
    if (!dictionary) return false;
    auto* wrapper = new (std::nothrow) JSArmatureWrapper(args.thisv());
    if (!wrapper) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    // The creation reference goes to the autorelease pool. From here on, each holder needs a
    // reference of its own.
    wrapper->autorelease();
    // Setting the same event again replaces the entry under its key, while the other event's
    // wrapper stays, since "moveEvent" and "frameEvent" are separate keys.
    dictionary->setObject(wrapper, key);
    wrapper->setJSCallbackFunc(args[0]);
    // With one argument the callback gets null as its `this`; args[1] is read only when argc is 2.
    // The value is rooted because it may be a script object that the collector could move.
    JS::RootedValue self(cx, argc == 2 ? args[1] : JS::NullValue());
    wrapper->setJSCallbackThis(self);
    // This reference belongs to the shared_ptr below, whose deleter calls release instead of
    // delete. Without the retain, that release would give up a reference owned by another holder.
    wrapper->retain();
    std::shared_ptr<JSArmatureWrapper> held(wrapper, [](JSArmatureWrapper* w) { w->release(); });
    install(animation, bind(std::move(held)));
    args.rval().setUndefined();
    return true;
}

}  // namespace

bool studioManualTypeError(JSContext* cx, const char* text) {
    // The null user reference is unused by the format callback. `text` must be UTF-8, as the UTF8
    // form of the report function expects.
    JS_ReportErrorNumberUTF8(cx, studioManualErrorFormat, nullptr, 0, text);
    return false;
}

bool js_mosaic_studio_ColliderBody_getCalculatedVertexList(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* body = studioManualThis<studio::ColliderBody>(args);
    if (!body) return studioManualNoNative(cx, "js_mosaic_studio_ColliderBody_getCalculatedVertexList");
    if (argc != 0) return studioManualCount(cx, argc, 0);
    // The list is taken by reference and turned into fresh script objects, so a script that edits
    // the returned points does not change the collider.
    const std::vector<Vec2>& points = body->getCalculatedVertexList();
    JS::RootedObject list(cx, JS::NewArrayObject(cx, 0));
    if (!list) return false;
    // Scripts can list and overwrite x and y but cannot delete them, as PERMANENT is set and
    // READONLY is not.
    const unsigned attrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    for (size_t i = 0; i < points.size(); ++i) {
        JS::RootedObject point(cx, JS_NewPlainObject(cx));
        // A failure on any point ends the loop, and the points stored before it are still
        // returned. If the third of five fails, the script gets an array of two.
        if (!point || !JS_DefineProperty(cx, point, "x", double(points[i].x), attrs) ||
            !JS_DefineProperty(cx, point, "y", double(points[i].y), attrs))
            break;
        JS::RootedValue value(cx, JS::ObjectValue(*point));
        if (!JS_SetElement(cx, list, uint32_t(i), value)) break;
    }
    // A native that returns true must not leave an exception pending, so one raised by the loop is
    // dropped before the shortened list is returned.
    JS_ClearPendingException(cx);
    args.rval().setObject(*list);
    return true;
}

bool js_mosaic_ArmatureAnimation_setMovementEventCallFunc(JSContext* cx, unsigned argc, JS::Value* vp) {
    using Listener = studio::ArmatureAnimation::MovementListener;
    // The shared template does the argument and lifetime work; the two lambdas supply what
    // differs, namely the setter to call and the listener's signature.
    return studioManualSetEventCallback<Listener>(
        cx, argc, vp, "js_mosaic_ArmatureAnimation_setMovementEventCallFunc", "moveEvent",
        [](studio::ArmatureAnimation* a, Listener l) { a->setMovementEventCallFunc(std::move(l)); },
        [](std::shared_ptr<JSArmatureWrapper> w) {
            // The wrapper is captured by value, so copies of the listener share one reference,
            // which is released when the last copy is destroyed.
            return Listener([w](studio::Armature* armature, studio::MovementEventType type, const std::string& id) {
                w->onMovementEvent(armature, type, id);
            });
        });
}

bool js_mosaic_ArmatureAnimation_setFrameEventCallFunc(JSContext* cx, unsigned argc, JS::Value* vp) {
    using Listener = studio::ArmatureAnimation::FrameListener;
    return studioManualSetEventCallback<Listener>(
        cx, argc, vp, "js_mosaic_ArmatureAnimation_setFrameEventCallFunc", "frameEvent",
        [](studio::ArmatureAnimation* a, Listener l) { a->setFrameEventCallFunc(std::move(l)); },
        [](std::shared_ptr<JSArmatureWrapper> w) {
            // The lambda's parameters must match FrameListener; all four are passed on to the
            // wrapper unchanged.
            return Listener([w](studio::Bone* bone, const std::string& name, int origin, int current) {
                w->onFrameEvent(bone, name, origin, current);
            });
        });
}

bool jsb_Animation_addArmatureFileInfoAsyncCallFunc(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* manager = studioManualThis<studio::ArmatureDataManager>(args);
    if (!manager) return studioManualNoNative(cx, "jsb_Animation_addArmatureFileInfoAsyncCallFunc");
    // Either one file or three, followed by the callback and its `this`. This check also keeps the
    // file count within the three entries of `paths`.
    if (argc != 3 && argc != 5) return studioManualInvalidCount(cx);
    // A file argument that is no text is the empty name (the load then
    // finds no file), as it always was.
    const unsigned files = argc - 2;
    std::string paths[3];
    for (unsigned i = 0; i < files; ++i) {
        if (!jsval_to_std_string(cx, args[i], &paths[i])) paths[i].clear();
    }
    auto* wrapper = new (std::nothrow) JSArmatureWrapper(args.thisv());
    if (!wrapper) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    wrapper->autorelease();
    // The callback sits right after the files: with 3 arguments files is 1 and args[1], args[2]
    // are used; with 5 arguments files is 3 and args[3], args[4] are used.
    wrapper->setJSCallbackFunc(args[files]);
    wrapper->setJSCallbackThis(args[files + 1]);
    const SEL_SCHEDULE progress = scheduleSelector(&JSArmatureWrapper::onLoadProgress);
    if (files == 3) manager->addArmatureFileInfoAsync(paths[0], paths[1], paths[2], wrapper, progress);
    else manager->addArmatureFileInfoAsync(paths[0], wrapper, progress);
    args.rval().setUndefined();
    return true;
}

bool js_mosaic_studio_ActionManagerEx_initWithDictionaryEx(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* const kFunction = "js_mosaic_studio_ActionManagerEx_initWithDictionaryEx";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* manager = studioManualThis<studio::ActionManagerEx>(args);
    if (!manager)
        return jsb_binding_report_suffix(cx, kStudioManualSource, __LINE__, kFunction, " : Invalid Native Object");
    if (argc != 3) return jsb_binding_count_error(cx, kFunction, argc, 3);
    std::string fileName;
    std::string json;
    bool ok = jsval_to_std_string(cx, args[0], &fileName);
    // The conversion stands before `&& ok`, so the second argument is converted even when the
    // first has failed, and one error below covers both.
    ok = jsval_to_std_string(cx, args[1], &json) && ok;
    Ref* root = nullptr;
    if (args[2].isObject()) {
        js_proxy* p = jsb_get_js_proxy(&args[2].toObject());
        // The proxy holds an untyped pointer, so isRef must be checked before the cast to Ref*. An
        // object without such a native fails here, while a third argument that is no object leaves
        // root null and fails below.
        if (!p || !p->native || !p->isRef) return studioManualNoNative(cx, kFunction);
        root = static_cast<Ref*>(p->native);
    }
    if (!ok || !root) return jsb_binding_report_suffix(cx, kStudioManualSource, __LINE__, kFunction,
                                                       " : Error processing arguments");
    // A text that does not parse holds no action list: the file then has
    // no actions.
    rapidjson::Document document;
    document.Parse(json.c_str());
    // After a parse error the document is made an empty object, so the manager receives an object
    // without members.
    if (document.HasParseError()) document.SetObject();
    // The document and both strings are locals that end with this call, so nothing the manager
    // keeps may point into them.
    manager->initWithDictionary(fileName.c_str(), document, root);
    args.rval().setUndefined();
    return true;
}

bool js_mosaic_studio_Frame_setEasingParams(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* const kFunction = "js_mosaic_studio_Frame_setEasingParams";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* frame = studioManualThis<studio::timeline::Frame>(args);
    if (!frame) return studioManualNoNative(cx, kFunction);
    if (argc != 1) return studioManualCount(cx, argc, 1);
    bool isArray = false;
    if (args[0].isObject()) {
        JS::RootedObject candidate(cx, &args[0].toObject());
        // A false return means the test itself raised an exception, which is passed on. A plain
        // non-array leaves isArray false and gets the TypeError below.
        if (!JS::IsArrayObject(cx, candidate, &isArray)) return false;
    }
    if (!isArray) return studioManualTypeError(cx, "js_mosaic_studio_Frame_setEasingParams : the easing parameters "
                                                   "must be an array of numbers");
    JS::RootedObject array(cx, &args[0].toObject());
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, array, &length)) return false;
    // Values are collected here first, so a bad element returns before the frame is touched and
    // its old parameters stay.
    std::vector<float> params;
    params.reserve(length);
    for (uint32_t i = 0; i < length; ++i) {
        JS::RootedValue element(cx);
        double d = 0;
        // Elements follow script number conversion: ["1.5", true, null] gives 1.5, 1 and 0. A hole
        // or undefined becomes NaN and is rejected, as is text that is not a number.
        if (!JS_GetElement(cx, array, i, &element) || !JS::ToNumber(cx, element, &d) || std::isnan(d))
            return jsb_binding_report_suffix(cx, kStudioManualSource, __LINE__, kFunction,
                                             " : Error processing arguments");
        params.push_back(float(d));
    }
    frame->setEasingParams(params);
    args.rval().setUndefined();
    return true;
}

bool js_mosaic_studio_Frame_getEasingParams(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* const kFunction = "js_mosaic_studio_Frame_getEasingParams";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* frame = studioManualThis<studio::timeline::Frame>(args);
    if (!frame) return studioManualNoNative(cx, kFunction);
    if (argc != 0) return studioManualCount(cx, argc, 0);
    JS::RootedValue list(cx, std_vector_float_to_jsval(cx, frame->getEasingParams()));
    // A successful conversion yields an array, even for an empty list, so a value that is no
    // object means that it failed.
    if (!list.isObject())
        return jsb_binding_report_suffix(cx, kStudioManualSource, __LINE__, kFunction, " : Error processing arguments");
    args.rval().set(list);
    return true;
}

void js_mosaic_studio_register_manual(JSContext* cx, JS::HandleObject global) {
    const unsigned attrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    struct Method {
        const char* cls;
        const char* name;
        JSNative native;
        unsigned nargs;
    };
    // The script name and the native's name need not match: "ActionManager" carries the
    // ActionManagerEx native. The last column is the function's visible `length` and not a limit,
    // so addArmatureFileInfoAsync shows 3 yet also takes 5.
    static const Method kMethods[] = {
        {"ColliderBody", "getCalculatedVertexList", js_mosaic_studio_ColliderBody_getCalculatedVertexList, 0},
        {"ArmatureAnimation", "setMovementEventCallFunc", js_mosaic_ArmatureAnimation_setMovementEventCallFunc, 2},
        {"ArmatureAnimation", "setFrameEventCallFunc", js_mosaic_ArmatureAnimation_setFrameEventCallFunc, 2},
        {"ArmatureDataManager", "addArmatureFileInfoAsync", jsb_Animation_addArmatureFileInfoAsyncCallFunc, 3},
        {"ActionManager", "initWithDictionaryEx", js_mosaic_studio_ActionManagerEx_initWithDictionaryEx, 3},
        {"Frame", "setEasingParams", js_mosaic_studio_Frame_setEasingParams, 1},
        {"Frame", "getEasingParams", js_mosaic_studio_Frame_getEasingParams, 0},
    };
    JS::RootedObject proto(cx);
    for (const Method& m : kMethods) {
        // One rooted `proto` is reused for each row; it is read only after the lookup has
        // succeeded, so a class that is not found adds nothing.
        if (jsbScriptClassPrototype(cx, global, "ccs", m.cls, &proto))
            jsb_define_native(cx, proto, m.name, m.native, m.nargs, attrs);
    }
    studio_register_data_accessors(cx, global);
    // Checked once at the end, so an exception from the table or from the accessors does not stay
    // pending into later script calls.
    if (JS_IsExceptionPending(cx)) ScriptingCore::getInstance()->reportPendingException(cx);
}

}  // namespace mosaic
