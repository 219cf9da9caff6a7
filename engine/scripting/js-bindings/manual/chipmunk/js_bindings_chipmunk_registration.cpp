/*
 * Builds the script object "cp" on the global and fills it: first the classes, then the generated
 * functions under shortened names, then the hand-written ones, and last the two physics node
 * classes, which get the global rather than "cp".
 */
#include <cctype>
#include <string>

#include "engine/scripting/js-bindings/auto/js_bindings_chipmunk_auto_classes.h"
#include "engine/scripting/js-bindings/auto/js_bindings_chipmunk_functions.h"
#include "engine/scripting/js-bindings/manual/chipmunk/CpObjectRegistry.h"
#include "engine/scripting/js-bindings/manual/chipmunk/js_bindings_chipmunk_manual.h"
#include "engine/scripting/js-bindings/manual/chipmunk/js_bindings_physics_nodes.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"

namespace mosaic {

namespace {

// "cpBodyGetMass" -> "bodyGetMass", "cpvadd" -> "vadd".
std::string cpScriptName(const char* chipmunkName) {
    // Skips the two-letter prefix, so the name must hold at least two characters; a name that is
    // the prefix alone gives an empty string, which the next check leaves untouched.
    std::string name(chipmunkName + 2);
    if (!name.empty()) name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return name;
}

}  // namespace

void JSB_cp_register_all(JSContext* cx, JS::HandleObject global) {
    cpjs::cpRootsAttach(cx);
    JS::RootedObject cp(cx, JS_NewPlainObject(cx));
    if (!cp) return;
    JS::RootedValue cpValue(cx, JS::ObjectValue(*cp));
    if (!JS_SetProperty(cx, global, "cp", cpValue)) return;

    cpjs::JSB_cpBase_register(cx, cp);
    cpjs::cpRegisterGeneratedClasses(cx, cp);

    size_t count = 0;
    const cpjs::CpFunctionRow* rows = cpjs::cpGeneratedFunctions(&count);
    for (size_t i = 0; i < count; ++i)
        jsb_define_native(cx, cp, cpScriptName(rows[i].chipmunkName).c_str(), rows[i].native, rows[i].nargs,
                          JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT, "cp");
    // Has to follow the class registration, because it also adds methods to the prototypes of
    // cp.Space and cp.PolyShape.
    cpjs::cpDefineManualFunctions(cx, cp);

    JSPROXY_CCPhysicsSprite_register_all(cx, global);
    JSB_CCPhysicsDebugNode_register_all(cx, global);
}

}  // namespace mosaic
