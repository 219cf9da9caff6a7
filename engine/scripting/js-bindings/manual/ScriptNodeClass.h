#pragma once

// Registration of a hand-written script class for an engine Ref class: a
// binding class record, its parent prototype from the type registry, the
// method and static tables, the registry entry, and optionally the
// "extend" snippet. Used by the nodes that the game's scripts build by hand
// (cc.GLNode, cc.PhysicsSprite, cc.PhysicsDebugNode).

#include <jsapi.h>

#include "engine/foundation/Ref.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "engine/scripting/js-bindings/manual/js_type_class.h"

namespace mosaic {

struct ScriptNodeClassSpec {
    const char* name;              // "GLNode": the constructor's name on the namespace object
    const char* typeName;          // registry key of the native class
    const char* parentTypeName;    // registry key of the parent's native class
    JSNative constructor;          // jsb_guarded_constructor<...>: it fails with an error
    const JSFunctionSpec* methods;
    const JSFunctionSpec* statics;
    const char* extendSnippet;     // evaluated after registration, or null
};

// The prototype made, or null (the reason is reported).
JSObject* jsb_register_script_node_class(JSContext* cx, JS::HandleObject ns, const ScriptNodeClassSpec& spec);

// The script object of a native made by a hand-written constructor or
// creation function: of the class registered for its dynamic type (else for
// `fallbackTypeName`), bound and rooted under rootName; the native is
// already autoreleased. `reuseExisting`: an object already bound to the
// native is the result.
JSObject* jsb_script_node_object(JSContext* cx, Ref* native, const char* fallbackTypeName, const char* rootName,
                                 bool reuseExisting);

}  // namespace mosaic
