#pragma once

// The Chipmunk bindings' shared frame: the conversions of Chipmunk's value
// types, the cp classes' records, the root class cp.Base, and the
// hand-written functions and methods (collision handlers, members of a
// space, iteration, queries, post-step callbacks, arbiter members, the
// cp.Body and cp.PolyShape constructors, body user data, polygon functions).

#include <cstdint>

#include <jsapi.h>

#include <chipmunk/chipmunk.h>

namespace mosaic {

bool jsval_to_cpVect(JSContext* cx, JS::HandleValue v, cpVect* out);
JS::Value cpVect_to_jsval(JSContext* cx, cpVect v);
bool jsval_to_cpBB(JSContext* cx, JS::HandleValue v, cpBB* out);
JS::Value cpBB_to_jsval(JSContext* cx, cpBB bb);
bool jsval_to_cpTransform(JSContext* cx, JS::HandleValue v, cpTransform* out);
JS::Value cpTransform_to_jsval(JSContext* cx, cpTransform t);
bool jsval_to_cpShapeFilter(JSContext* cx, JS::HandleValue v, cpShapeFilter* out);
JS::Value cpShapeFilter_to_jsval(JSContext* cx, cpShapeFilter f);
// A new array of *count vertices (free with delete[]); nothing is left
// allocated on failure.
bool jsval_to_array_of_cpvect(JSContext* cx, JS::HandleValue v, cpVect** verts, int* count);
JS::Value cpPointQueryInfo_to_jsval(JSContext* cx, const cpPointQueryInfo& info);
JS::Value cpSegmentQueryInfo_to_jsval(JSContext* cx, const cpSegmentQueryInfo& info);

// The registration callback of the "cp" namespace.
void JSB_cp_register_all(JSContext* cx, JS::HandleObject global);

namespace cpjs {

enum class CpKind : uint8_t;

// The cp classes, in registration order.
enum CpClassId {
    kCpBase,
    kCpConstraint,
    kCpGrooveJoint,
    kCpSimpleMotor,
    kCpPivotJoint,
    kCpPinJoint,
    kCpSlideJoint,
    kCpGearJoint,
    kCpDampedRotarySpring,
    kCpDampedSpring,
    kCpRatchetJoint,
    kCpRotaryLimitJoint,
    kCpArbiter,
    kCpSpace,
    kCpBody,
    kCpShape,
    kCpCircleShape,
    kCpSegmentShape,
    kCpPolyShape,
    kCpClassCount
};

const JSClass* cpClass(CpClassId id);
// The prototype made by the last registration (null before it).
JSObject* cpPrototype(CpClassId id);
void cpSetPrototype(CpClassId id, JSObject* proto);
const char* cpClassName(CpClassId id);
CpClassId cpParentClass(CpClassId id);
// True when obj is an instance of the class or of one derived from it.
bool cpIsInstance(JSObject* obj, CpClassId id);

// The failure path: the "jsb: ERROR" line and the message through the
// engine log, the message raised unless an exception is pending. False.
bool cpReport(JSContext* cx, const char* file, int line, const char* function, const char* message);
// Throws kCpRefusedForContent at the script without a line of its own: the
// account said its one line, and a script that makes many objects past it
// must not add one each.
bool cpRefuseForContent(JSContext* cx);

extern const char* const kCpManualFile;
extern const char* const kCpFunctionsFile;
extern const char* const kCpClassesFile;

// The script object standing for a native of a class (existing, else a new
// non-owning one); null for a null pointer.
JS::Value cpObjectFor(JSContext* cx, void* native, CpClassId id);
// Finds the native and record of a method's `this`: an object of the class
// (or derived) whose record names a live object. Reports and fails.
bool cpThisNative(JSContext* cx, const JS::CallArgs& args, CpClassId id, const char* file, const char* function,
                  void** native);
// A live native of the kind that objects of the class stand for, with the
// sub-kind check of the joint and shape classes.
bool cpNativeFits(void* native, CpClassId id);

// Releases what a freed native leaves behind in the script world: its
// traced values, its handle-table entry, and the record of its object,
// which keeps no handle afterwards (so its finalizer frees nothing).
void cpForgetNative(void* native);

// Gives a native just made to the new object `obj` that stands for it:
// registers it (charged to the account), then stores the object's owning
// record, from which the object's finalizer frees it. Until the record is
// stored the native is freed however this ends: the account refusing it
// (said to the script; false) or memory running out on the way.
bool cpAdoptNew(JSContext* cx, JS::HandleObject obj, void* native, CpKind kind);

// Removes every member of the space, then frees it (or only its memory,
// when destroy already released the rest). Drops its collision records. A
// space that is stepping, iterating or running its post-step callbacks is
// freed once that call is over (cpFreeAbandonedSpaces).
void cpSpaceTeardownAndFree(cpSpace* space);
// Frees the collected spaces whose own calls have returned.
void cpFreeAbandonedSpaces();
// A step, after which the spaces collected inside it are freed.
void cpjsSpaceStep(cpSpace* space, cpFloat dt);
// Drops the collision records of a space (before it is freed or re-made).
void cpDropCollisionRecords(cpSpace* space);

// The life-cycle calls of the function table: they keep the registry and
// the script objects in step with what Chipmunk frees or rebuilds.
void cpjsMessage(const char* condition, const char* file, int line, int isError, int isHardError, const char* message);
void cpjsBodyFree(cpBody* body);
void cpjsShapeFree(cpShape* shape);
void cpjsConstraintFree(cpConstraint* constraint);
void cpjsSpaceFree(cpSpace* space);
void cpjsShapeDestroy(cpShape* shape);
void cpjsSpaceDestroy(cpSpace* space);
cpSpace* cpjsSpaceInit(cpSpace* space);
// The filter {group: the shape's own address, categories, mask}.
cpShapeFilter cpjsShapeFilterFor(cpShape* shape, cpBitmask categories, cpBitmask mask);

// The hand-written constructors and the hand-written rows of the method
// tables of cp.Space, cp.Body, cp.Shape and cp.Arbiter.
bool JSB_cpBody_constructor(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpPolyShape_constructor(JSContext* cx, unsigned argc, JS::Value* vp);
extern const JSFunctionSpec kCpSpaceManualMethods[];
extern const JSFunctionSpec kCpBodyManualMethods[];
extern const JSFunctionSpec kCpShapeManualMethods[];
extern const JSFunctionSpec kCpArbiterManualMethods[];

// Registers the cp.Base class.
void JSB_cpBase_register(JSContext* cx, JS::HandleObject cp);
// Defines the hand-written functions on "cp" and the methods added to the
// prototypes of cp.Space and cp.PolyShape.
void cpDefineManualFunctions(JSContext* cx, JS::HandleObject cp);

}  // namespace cpjs
}  // namespace mosaic
