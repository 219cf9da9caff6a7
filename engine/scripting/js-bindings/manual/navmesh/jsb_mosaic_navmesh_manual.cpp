/*
 * Binds the agent's move call to scripts by hand, with or without a callback. Registration puts
 * the native on the prototype that the class table holds for NavMeshAgent, so that class must be
 * registered first. A script call then resolves its native agent, checks the argument count,
 * converts the destination and picks the matching move overload; a failure in those steps returns
 * false before the agent moves.
 */
#include "engine/scripting/js-bindings/manual/navmesh/jsb_mosaic_navmesh_manual.h"

#include "engine/navmesh/NavMeshAgent.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"

namespace mosaic {

namespace {

constexpr const char* kNavMeshManualFile = "engine/scripting/js-bindings/manual/navmesh/jsb_mosaic_navmesh_manual";
constexpr const char* kNavMeshMoveName = "jsb_mosaic_navmesh_NavMeshAgent_move";

}  // namespace

bool jsb_mosaic_navmesh_NavMeshAgent_move(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // toObject() requires an object, so a primitive or undefined this takes the null path and gets
    // the same error as an object that yields no agent.
    NavMeshAgent* agent =
        args.thisv().isObject() ? jsb_proxy_native_as<NavMeshAgent>(jsb_get_js_proxy(&args.thisv().toObject())) : nullptr;
    if (!agent) return jsb_binding_report(cx, kNavMeshManualFile, __LINE__, kNavMeshMoveName, "Invalid Native Object");
    // Guards the indexing below: args[0] exists from here on, and args[1] is read only when argc
    // is 2.
    if (argc != 1 && argc != 2) {
        JS_ReportErrorUTF8(cx, "%s : wrong number of arguments: %u, was expecting %d or %d", kNavMeshMoveName, argc, 1,
                           2);
        return false;
    }
    Vec3 destination;
    if (!jsval_to_vec3(cx, args[0], &destination)) {
        return jsb_binding_report_suffix(cx, kNavMeshManualFile, __LINE__, kNavMeshMoveName,
                                         " : Error processing arguments");
    }
    if (argc == 1) {
        agent->move(destination);
        return true;
    }
    // The toolkit's callback conversion: a function runs with the agent's
    // script object and the seconds since this move, in the host's global.
    JsbMethodInfo info;
    info.function = kNavMeshMoveName;
    JsbCallContext c{cx, args, info};
    NavMeshAgent::MoveCallback callback;
    JsbArg<NavMeshAgent::MoveCallback>::from(c, args[1], callback);
    agent->move(destination, callback);
    return true;
}

void js_mosaic_navmesh_register_manual(JSContext* cx, JS::HandleObject) {
    js_type_class* agent = js_get_type_class<NavMeshAgent>();
    if (!agent) return;
    JS::RootedObject proto(cx, agent->proto);
    // The 2 is only the function's script-visible length; the native itself enforces the count.
    jsb_define_native(cx, proto, "move", jsb_mosaic_navmesh_NavMeshAgent_move, 2, JSPROP_ENUMERATE | JSPROP_PERMANENT);
}

}  // namespace mosaic
