#pragma once

// Conversions the 3D module's tables share: rays, the records no script
// value stands for, the engine types that have no script class, and the
// unbinding of natives that a static function destroys.

#include <jsapi.h>

#include "engine/3d/Animation3D.h"
#include "engine/3d/Bundle3D.h"
#include "engine/3d/MeshVertexIndexData.h"
#include "engine/3d/Ray.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

template <>
struct JsbArg<Ray> : JsbArgBool<Ray, jsval_to_ray> {};

// Results of these types become null: no script class exists for them, so
// no script object may be made (a bound null would crash the first call).
template <class T>
struct JsbRetNoScriptClass {
    static JS::Value to(JSContext*, const T*, const JsbMethodInfo*) { return JS::NullValue(); }
};
template <>
struct JsbRet<MeshIndexData*> : JsbRetNoScriptClass<MeshIndexData> {};
template <>
struct JsbRet<Animation3D::Curve*> : JsbRetNoScriptClass<Animation3D::Curve> {};

// Parameters of these types take null only: an object cannot be bound to
// one, so it has no native ("Invalid Native Object").
template <class T>
struct JsbArgNoScriptClass : JsbArg<JsbNullOnly> {
    using Storage = JsbNullOnly;
    static T* pass(Storage&) { return nullptr; }
};
template <>
struct JsbArg<MeshIndexData*> : JsbArgNoScriptClass<MeshIndexData> {};

// A native that a static function is about to delete lets go of its script
// object first: later calls on that object answer "Invalid Native Object",
// and the finalizer of a script-owned native finds nothing left to delete.
void jsb_3d_unbind_before_delete(void* native);

// createBundle's result: a new bundle that its script object owns (the
// finalizer deletes it unless destroyBundle did so first).
struct Bundle3DOwned {
    Bundle3D* bundle = nullptr;
};
template <>
struct JsbRet<Bundle3DOwned> {
    static JS::Value to(JSContext* cx, const Bundle3DOwned& v, const JsbMethodInfo*);
};

}  // namespace mosaic
