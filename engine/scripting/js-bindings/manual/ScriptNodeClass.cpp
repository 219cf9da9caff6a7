/*
 * Builds script classes for native engine types and supplies the script objects bound to their
 * instances. Both halves meet in the type registry: registration takes the parent's prototype from
 * it and adds its own record, and object creation later searches it by the native's runtime type.
 * Parents must therefore be registered before their children.
 */
#include "engine/scripting/js-bindings/manual/ScriptNodeClass.h"

#include <string>
#include <typeinfo>

#include "engine/foundation/Log.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"

namespace mosaic {

JSObject* jsb_register_script_node_class(JSContext* cx, JS::HandleObject ns, const ScriptNodeClassSpec& spec) {
    js_type_class* parent = jsb_find_type_class(spec.parentTypeName);
    if (!parent) {
        log("jsb: %s registered before its parent class", spec.name);
        return nullptr;
    }
    JSClass* clasp = jsb_new_binding_class(spec.name, jsb_ref_binding_class_ops());
    if (!clasp) return nullptr;
    JS::RootedObject parentProto(cx, parent->proto);
    // The last argument is the qualified name: "GLNode" becomes "cc.GLNode".
    JS::RootedObject proto(cx, jsb_init_guarded_class(cx, ns, parentProto, clasp, spec.constructor, 0, nullptr,
                                                      spec.methods, spec.statics, std::string("cc.") + spec.name));
    if (!proto) {
        ScriptingCore::getInstance()->reportPendingException(cx);
        // Not freed here: finalizers still read class records until the context is destroyed.
        jsb_keep_class_until_cleanup(clasp);
        return nullptr;
    }
    // A second registration in one process keeps the first record.
    if (!jsb_register_class_named(cx, spec.typeName, clasp, proto, parentProto)) jsb_keep_class_until_cleanup(clasp);
    // Its value is dropped, and a failing snippet does not change the prototype returned.
    if (spec.extendSnippet) {
        JS::RootedValue ignored(cx);
        JS::RootedObject global(cx, ScriptingCore::getInstance()->getGlobalObject());
        jsb_evaluate_string(cx, global, spec.extendSnippet, &ignored);
    }
    return proto;
}

JSObject* jsb_script_node_object(JSContext* cx, Ref* native, const char* fallbackTypeName, const char* rootName,
                                 bool reuseExisting) {
    if (!native) return nullptr;
    // Dereferencing yields the dynamic type, so a registered subclass gets its own class and an
    // unregistered one takes the fallback.
    js_type_class* typeClass = jsb_find_type_class(typeid(*native).name());
    if (!typeClass) typeClass = jsb_find_type_class(fallbackTypeName);
    return reuseExisting ? jsb_ref_autoreleased_get_or_create_jsobject(cx, native, typeClass, rootName)
                         : jsb_ref_autoreleased_create_jsobject(cx, native, typeClass, rootName);
}

}  // namespace mosaic
