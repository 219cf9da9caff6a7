/*
 * Gives scripts manual bindings for loading builder documents and for hearing when an animation
 * completes. The load functions recover the native reader from `this`, parse their arguments into
 * one BuilderLoadArgs, and read the file through builderRead, which also schedules the release of
 * a script-controlled document's lists. The completion setter wraps a script function and its
 * `this` in a JSCCBAnimationWrapper that the animation manager calls. The registration function
 * attaches these to classes under `cc`, which must already be there for it to find them.
 */
#include "engine/scripting/js-bindings/manual/builder/js_bindings_ccbreader.h"

#include <string>

#include "engine/editor-support/builder/CCBAnimationManager.h"
#include "engine/editor-support/builder/CCBReader.h"
#include "engine/editor-support/builder/NodeLoaderLibrary.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/builder/JSCCBAnimationWrapper.h"
#include "engine/scripting/js-bindings/manual/builder/JSLayerLoader.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_object_conversions.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "engine/scripting/js-bindings/manual/ScriptClassLookup.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"

namespace mosaic {

using builder::CCBAnimationManager;
using builder::CCBReader;
using builder::NodeLoaderLibrary;

namespace {

const char* const kBuilderManualSource = "engine/scripting/js-bindings/manual/builder/js_bindings_ccbreader";

// A wrong argument count is a TypeError the script can catch; returning
// false with nothing pending would end the whole script job in silence.
enum { kBuilderErrorCount, kBuilderErrorLimit };
// The 2 is the number of placeholders, and it must match the strings passed when the error is
// raised: {0} is the given count, {1} the expected text.
const JSErrorFormatString kBuilderErrors[kBuilderErrorLimit] = {
    {"kBuilderErrorCount", "Invalid number of arguments: {0}, was expecting {1}", 2, JSEXN_TYPEERR}};
const JSErrorFormatString* builderErrorFormat(void*, unsigned number) {
    return number < kBuilderErrorLimit ? &kBuilderErrors[number] : nullptr;
}

// `expected` is free text, not a number, so ranges can be named: a load call without arguments
// reads "Invalid number of arguments: 0, was expecting 1 to 3".
bool builderCountError(JSContext* cx, unsigned argc, const char* expected) {
    const std::string given = std::to_string(argc);
    JS_ReportErrorNumberUTF8(cx, builderErrorFormat, nullptr, kBuilderErrorCount, given.c_str(), expected);
    return false;
}

bool builderNoNative(JSContext* cx) {
    JS_ReportErrorUTF8(cx, "Invalid Native Object");
    return false;
}

bool builderBadArguments(JSContext* cx, int line, const char* function) {
    return jsb_binding_report(cx, kBuilderManualSource, line, function, "Error processing arguments");
}

// Gives null when `this` is not an object, as when a method is detached and called alone in strict
// code. Callers must test the result before using it.
template <class T>
T* builderThis(const JS::CallArgs& args) {
    if (!args.thisv().isObject()) return nullptr;
    return jsb_proxy_native_as<T>(jsb_get_js_proxy(&args.thisv().toObject()));
}

Ref* builderNativeRef(const JS::Value& v) {
    return v.isObject() ? jsb_proxy_native_as<Ref>(jsb_get_js_proxy(&v.toObject())) : nullptr;
}

// A document whose root is its own outlet or callback node would keep
// itself alive through its manager (the root holds the manager, the
// manager's lists hold the root). The lists are there for the script that
// wires the document, which does so at once after loading; at the next
// scheduler step each manager of the document lets go of them, so a
// document that nothing else holds goes with its frame.
void builderReleaseDocumentListsLater(CCBReader* reader) {
    // A copy of the list, captured by value below, because the function runs at a later scheduler
    // step, when the reader's own list may be gone.
    Vector<CCBAnimationManager*> managers = reader->getAnimationManagersForNodes();
    if (managers.empty()) return;
    Director::getInstance()->getScheduler()->performFunctionInMainThread([managers]() {
        for (CCBAnimationManager* manager : managers) {
            manager->getDocumentOutletNames().clear();
            manager->getDocumentOutletNodes().clear();
            manager->getDocumentCallbackNames().clear();
            manager->getDocumentCallbackNodes().clear();
            manager->getDocumentCallbackControlEvents().clear();
        }
    });
}

// The defaults describe a call with only a file name: no owner and no size. `size` counts only
// when `hasSize` is set.
struct BuilderLoadArgs {
    std::string file;
    Ref* owner = nullptr;
    bool hasSize = false;
    Size size;
};

// The arguments of load and loadScene: (file[, owner[, size]]). False with
// an exception pending when they do not convert.
bool builderLoadArgs(JSContext* cx, const JS::CallArgs& args, const char* function, bool ownerNeedsNative,
                     BuilderLoadArgs* out) {
    const unsigned argc = args.length();
    if (argc < 1 || argc > 3) return builderCountError(cx, argc, "1 to 3");
    if (!jsval_to_std_string(cx, args[0], &out->file)) return builderBadArguments(cx, __LINE__, function);
    if (argc >= 2) {
        // A value that is not an object leaves the owner null. `load` accepts that, so null can
        // fill the second place when only a size is wanted: (file, null, size) gives no owner and
        // hasSize true. `loadScene` demands a native owner whenever a second argument is given.
        out->owner = builderNativeRef(args[1]);
        if (ownerNeedsNative && !out->owner) return builderNoNative(cx);
    }
    if (argc == 3) {
        if (!jsb_arg_size(cx, args[2], &out->size))
            return builderBadArguments(cx, __LINE__, function);
        out->hasSize = true;
    }
    return true;
}

// Picks the overload by hasSize, so that without a size argument the reader applies its own
// default. The lists are scheduled for release only after a successful read of a script-controlled
// document.
Node* builderRead(CCBReader* reader, const BuilderLoadArgs& a) {
    Node* node = a.hasSize ? reader->readNodeGraphFromFile(a.file.c_str(), a.owner, a.size)
                           : reader->readNodeGraphFromFile(a.file.c_str(), a.owner);
    if (node && reader->isJSControlled()) builderReleaseDocumentListsLater(reader);
    return node;
}

}  // namespace

bool js_mosaic_builder_Reader_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    NodeLoaderLibrary* library = NodeLoaderLibrary::getInstance();
    // Registered before the reader is built on the same library, so records with an empty class
    // name find the script-aware loader. This happens again on each call.
    if (library) library->registerNodeLoader("", JSLayerLoader::loader());
    auto* reader = new (std::nothrow) CCBReader(library);
    if (reader) reader->autorelease();
    args.rval().set(native_to_jsval<CCBReader>(cx, reader));
    return true;
}

bool js_mosaic_CCBReader_readNodeGraphFromFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    CCBReader* reader = builderThis<CCBReader>(args);
    if (!reader) return builderNoNative(cx);
    BuilderLoadArgs load;
    if (!builderLoadArgs(cx, args, "js_mosaic_CCBReader_readNodeGraphFromFile", false, &load)) return false;
    args.rval().set(native_to_jsval<Node>(cx, builderRead(reader, load)));
    return true;
}

bool js_mosaic_CCBReader_createSceneWithNodeGraphFromFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    CCBReader* reader = builderThis<CCBReader>(args);
    if (!reader) return builderNoNative(cx);
    BuilderLoadArgs load;
    if (!builderLoadArgs(cx, args, "js_mosaic_CCBReader_createSceneWithNodeGraphFromFile", true, &load)) return false;
    Node* node = builderRead(reader, load);
    // A scene is made only around a node that was read; if reading fails, no empty scene is
    // created and the null is converted for the script.
    Scene* scene = node ? Scene::create() : nullptr;
    if (scene) scene->addChild(node);
    args.rval().set(native_to_jsval<Scene>(cx, scene));
    return true;
}

// Takes the `this` value first and the function second. With one argument no function is stored,
// so a completion calls nothing; this replaces an earlier callback with a silent one.
bool js_mosaic_builder_setCompletedAnimationCallback(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    CCBAnimationManager* manager = builderThis<CCBAnimationManager>(args);
    if (!manager) return builderNoNative(cx);
    if (argc < 1) return builderCountError(cx, argc, "1 or 2");
    // The manager's script object is passed as owner, since the wrapper's values are kept
    // reachable from it.
    auto* wrapper = new (std::nothrow) JSCCBAnimationWrapper(args.thisv());
    if (!wrapper) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    // Gives up the reference from `new`; the manager's own retain keeps the wrapper alive after
    // that.
    wrapper->autorelease();
    wrapper->setJSCallbackThis(args[0]);
    if (argc >= 2) wrapper->setJSCallbackFunc(args[1]);
    manager->setCompletedAnimationCallback(
        wrapper, static_cast<builder::SEL_CallFunc>(&JSCCBAnimationWrapper::animationCompleteCallback));
    args.rval().setUndefined();
    return true;
}

void js_mosaic_builder_register_manual(JSContext* cx, JS::HandleObject global) {
    const unsigned attrs = JSPROP_READONLY | JSPROP_PERMANENT;
    JS::RootedObject ns(cx);
    if (!get_or_create_js_obj(cx, global, "cc", &ns) || !ns) return;
    JS::RootedObject ctor(cx);
    JS::RootedObject proto(cx);
    // A class that is not found is skipped, and the other one is still extended.
    if (jsbScriptClass(cx, ns, "_Reader", &ctor, &proto)) {
        jsb_define_native(cx, ctor, "create", js_mosaic_builder_Reader_create, 2, attrs);
        jsb_define_native(cx, ctor, "loadScene", js_mosaic_CCBReader_createSceneWithNodeGraphFromFile, 2, attrs);
        jsb_define_native(cx, proto, "load", js_mosaic_CCBReader_readNodeGraphFromFile, 2, attrs);
    }
    if (jsbScriptClass(cx, ns, "BuilderAnimationManager", &ctor, &proto))
        jsb_define_native(cx, proto, "setCompletedAnimationCallback", js_mosaic_builder_setCompletedAnimationCallback, 2,
                          attrs);
    // Registration returns nothing, so an exception left by any step is reported here instead of
    // surfacing in unrelated script code later.
    if (JS_IsExceptionPending(cx)) ScriptingCore::getInstance()->reportPendingException(cx);
}

}  // namespace mosaic
