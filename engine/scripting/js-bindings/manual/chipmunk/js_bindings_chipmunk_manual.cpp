/*
 * Connects scripts to Chipmunk: it converts values both ways, wraps natives in script objects, and
 * calls script functions back from inside the engine. Three stores tie the two sides together: the
 * proxy record of an object, the registry entry of a native address, and the root table that keeps
 * script objects alive for an address. A method first resolves its receiver through the class
 * table and the registry, then converts and checks its arguments, and only then calls Chipmunk. An
 * object flagged as owner releases its native when it is collected, at once, after the step if the
 * space is locked, or when the last dependent of a body is gone. Stepping goes through
 * cpjsSpaceStep, which takes bodies and joints that Chipmunk cannot solve out of play beforehand
 * and restores them afterwards.
 */
#include "engine/scripting/js-bindings/manual/chipmunk/js_bindings_chipmunk_manual.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <js/Array.h>
#include <js/Conversions.h>

#include <chipmunk/chipmunk_structs.h>
// The space's body and joint lists, for holding a body through a step.
extern "C" {
#include <chipmunk/chipmunk_private.h>
}

#include "engine/foundation/Log.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/chipmunk/CpBindingKinds.h"
#include "engine/scripting/js-bindings/manual/chipmunk/CpObjectRegistry.h"
#include "engine/scripting/js-bindings/manual/chipmunk/CpPreconditions.h"
#include "engine/scripting/js-bindings/manual/js_bindings_c_proxy.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "extensions/physics-nodes/PhysicsDebugNode.h"
#include "extensions/physics-nodes/PhysicsSprite.h"

namespace mosaic {
namespace cpjs {

const char* const kCpManualFile = "engine/scripting/js-bindings/manual/chipmunk/js_bindings_chipmunk_manual";
const char* const kCpFunctionsFile = "engine/scripting/js-bindings/auto/js_bindings_chipmunk_functions";
const char* const kCpClassesFile = "engine/scripting/js-bindings/auto/js_bindings_chipmunk_auto_classes";

bool cpReport(JSContext* cx, const char* file, int line, const char* function, const char* message) {
    return jsb_binding_report(cx, file, line, function, message);
}

// Raises a script error and returns false, so that a native can end with "return
// cpRefuseForContent(cx)". The text goes through "%s" so that a percent sign in it is not read as
// a format.
bool cpRefuseForContent(JSContext* cx) {
    JS_ReportErrorASCII(cx, "%s", kCpRefusedForContent);
    return false;
}

}  // namespace cpjs

using namespace cpjs;

namespace {

// A macro and not a function, so that __LINE__ is the line of the failing check rather than one
// shared line.
#define CP_FAIL(cx, fn, msg) cpReport(cx, kCpManualFile, __LINE__, fn, msg)

// The conversions report on the host's own context.
JSContext* cpHostContext(JSContext* cx) {
    // Falls back to the caller's context while the scripting core has no global one, so a report
    // has a context to go to.
    JSContext* host = ScriptingCore::getInstance()->getGlobalContext();
    return host ? host : cx;
}

// Numbers take the short way. Other values go through JS::ToNumber, which can run script (valueOf)
// and can fail with a pending exception: "3" gives 3, undefined gives NaN and counts as success.
bool cpToNumber(JSContext* cx, JS::HandleValue v, double* out) {
    if (v.isNumber()) {
        *out = v.toNumber();
        return true;
    }
    return JS::ToNumber(cx, v, out);
}

// Reads the named properties, then converts them; all run.
template <size_t N>
bool cpReadNumbers(JSContext* cx, JS::HandleObject obj, const char* const (&names)[N], double (&out)[N], bool* readFailed) {
    // Rooted together, because reading a later property may run a getter and with it a collection
    // that moves the values already read.
    JS::RootedValueArray<N> values(cx);
    bool ok = true;
    // The call stands left of "&& ok" so that a failed property does not stop the later ones from
    // being read. The other way round the first failure would skip their getters.
    for (size_t i = 0; i < N; ++i) ok = JS_GetProperty(cx, obj, names[i], values[i]) && ok;
    if (!ok) {
        *readFailed = true;
        return false;
    }
    // Starts after the last read, so a valueOf here cannot change which property values were
    // picked up. As above, a failed conversion does not stop the ones after it.
    for (size_t i = 0; i < N; ++i) ok = cpToNumber(cx, values[i], &out[i]) && ok;
    return ok;
}

// Shared front half of the converters that add no message of their own when a property fails: the
// caller just gets false and the engine's exception stays pending. Null and undefined convert to a
// null object without an error, which is why they need their own report here.
template <size_t N>
bool cpTerseObject(JSContext* cx, JS::HandleValue v, const char* const (&names)[N], double (&out)[N],
                   const char* function) {
    JS::RootedObject obj(cx);
    if (!JS_ValueToObject(cx, v, &obj)) return false;
    if (!obj) return CP_FAIL(cpHostContext(cx), function, "Not a valid JS object");
    bool readFailed = false;
    return cpReadNumbers(cx, obj, names, out, &readFailed);
}

// Turns a script number into an unsigned one without the undefined behaviour of casting a double
// that is out of range. With a max of 0xFFFFFFFF, 3.9 gives 3, -5 gives 0 and 5e9 gives
// 4294967295.
uint64_t cpSaturateUnsigned(double d, uint64_t max) {
    // Written as a negated comparison so that NaN, which compares false with everything, lands
    // here too and gives 0.
    if (!(d > 0)) return 0;
    // The 64-bit maximum rounds up to 2^64 as a double, so >= is needed: a value of exactly 2^64
    // must be caught before the cast.
    if (d >= static_cast<double>(max)) return max;
    return static_cast<uint64_t>(d);
}

JSObject* cpNewPlain(JSContext* cx) { return JS_NewPlainObject(cx); }

// Builds a plain object from parallel arrays of names and values. If the object or a property
// cannot be made the result is undefined, so a caller gets no half-filled object.
template <size_t N>
JS::Value cpNumbersObject(JSContext* cx, const char* const (&names)[N], const double (&values)[N]) {
    JS::RootedObject obj(cx, cpNewPlain(cx));
    if (!obj) return JS::UndefinedValue();
    for (size_t i = 0; i < N; ++i) {
        // A NaN with arbitrary payload bits could be mistaken for a tagged non-number inside
        // JS::Value, so it is replaced by the standard one first.
        JS::RootedValue v(cx, JS::DoubleValue(JS::CanonicalizeNaN(values[i])));
        // Enumerable and permanent: script can list and overwrite the property but not delete it.
        if (!JS_DefineProperty(cx, obj, names[i], v, JSPROP_ENUMERATE | JSPROP_PERMANENT)) return JS::UndefinedValue();
    }
    return JS::ObjectValue(*obj);
}

// The position of a name is the contract between both directions: the converters address the
// numbers by index, so a reordered name would silently swap fields. In kTransformNames "tx" is
// index 4 and has to match n[4] in both transform converters.
const char* const kVectNames[] = {"x", "y"};
const char* const kBBNames[] = {"l", "b", "r", "t"};
const char* const kTransformNames[] = {"a", "b", "c", "d", "tx", "ty"};
const char* const kFilterNames[] = {"group", "categories", "mask"};

}  // namespace

// Writes to out only after both numbers have converted, so on failure the caller's vector keeps
// what it had, which may be nothing initialised.
bool jsval_to_cpVect(JSContext* cx, JS::HandleValue v, cpVect* out) {
    double n[2];
    if (!cpTerseObject(cx, v, kVectNames, n, "jsval_to_cpVect")) return false;
    out->x = cpNarrow(n[0]);
    out->y = cpNarrow(n[1]);
    return true;
}

JS::Value cpVect_to_jsval(JSContext* cx, cpVect v) {
    const double n[2] = {cpNarrow(v.x), cpNarrow(v.y)};
    return cpNumbersObject(cx, kVectNames, n);
}

// Says more than the other struct converters: each failure gets its own message, reported on the
// host context, and the readFailed flag tells a property that could not be read from one that was
// no number.
bool jsval_to_cpBB(JSContext* cx, JS::HandleValue v, cpBB* out) {
    JSContext* host = cpHostContext(cx);
    JS::RootedObject obj(cx);
    if (!JS_ValueToObject(cx, v, &obj)) return CP_FAIL(host, "jsval_to_cpBB", "Error converting value to object");
    if (!obj) return CP_FAIL(host, "jsval_to_cpBB", "Not a valid JS object");
    double n[4];
    bool readFailed = false;
    if (!cpReadNumbers(cx, obj, kBBNames, n, &readFailed))
        return CP_FAIL(host, "jsval_to_cpBB",
                       readFailed ? "Error obtaining point properties" : "Error converting value to numbers");
    out->l = cpNarrow(n[0]);
    out->b = cpNarrow(n[1]);
    out->r = cpNarrow(n[2]);
    out->t = cpNarrow(n[3]);
    return true;
}

JS::Value cpBB_to_jsval(JSContext* cx, cpBB bb) {
    const double n[4] = {cpNarrow(bb.l), cpNarrow(bb.b), cpNarrow(bb.r), cpNarrow(bb.t)};
    return cpNumbersObject(cx, kBBNames, n);
}

bool jsval_to_cpTransform(JSContext* cx, JS::HandleValue v, cpTransform* out) {
    double n[6];
    if (!cpTerseObject(cx, v, kTransformNames, n, "jsval_to_cpTransform")) return false;
    out->a = cpNarrow(n[0]);
    out->b = cpNarrow(n[1]);
    out->c = cpNarrow(n[2]);
    out->d = cpNarrow(n[3]);
    out->tx = cpNarrow(n[4]);
    out->ty = cpNarrow(n[5]);
    return true;
}

JS::Value cpTransform_to_jsval(JSContext* cx, cpTransform t) {
    const double n[6] = {cpNarrow(t.a), cpNarrow(t.b), cpNarrow(t.c), cpNarrow(t.d), cpNarrow(t.tx), cpNarrow(t.ty)};
    return cpNumbersObject(cx, kTransformNames, n);
}

// Out-of-range numbers are clamped, not wrapped. A negative number becomes 0, so script has to
// write a full 32-bit mask as 4294967295: the value -1, which is what ~0 gives in script, ends up
// as an empty mask.
bool jsval_to_cpShapeFilter(JSContext* cx, JS::HandleValue v, cpShapeFilter* out) {
    double n[3];
    if (!cpTerseObject(cx, v, kFilterNames, n, "jsval_to_cpShapeFilter")) return false;
    out->group = static_cast<cpGroup>(cpSaturateUnsigned(n[0], std::numeric_limits<uint64_t>::max()));
    out->categories = static_cast<cpBitmask>(cpSaturateUnsigned(n[1], 0xFFFFFFFFu));
    out->mask = static_cast<cpBitmask>(cpSaturateUnsigned(n[2], 0xFFFFFFFFu));
    return true;
}

// Script numbers hold integers exactly up to 2^53, so a larger group comes back rounded and need
// not equal the native value.
JS::Value cpShapeFilter_to_jsval(JSContext* cx, cpShapeFilter f) {
    const double n[3] = {static_cast<double>(f.group), static_cast<double>(f.categories),
                         static_cast<double>(f.mask)};
    return cpNumbersObject(cx, kFilterNames, n);
}

// Reads a flat list of coordinates: [0, 0, 10, 0, 10, 5] gives three vertices. On success the
// caller owns the array and must release it with delete[] (CpVerts does that). On failure verts
// and count are left as they were. An empty list succeeds with a count of 0.
bool jsval_to_array_of_cpvect(JSContext* cx, JS::HandleValue v, cpVect** verts, int* count) {
    const char* fn = "jsval_to_array_of_cpvect";
    JSContext* host = cpHostContext(cx);
    JS::RootedObject obj(cx);
    if (!JS_ValueToObject(cx, v, &obj)) return CP_FAIL(host, fn, "Error converting value to object");
    bool isArray = false;
    if (!obj || !JS::IsArrayObject(cx, obj, &isArray) || !isArray) return CP_FAIL(host, fn, "Object must be an array");
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, obj, &length)) return CP_FAIL(host, fn, "Object must be an array");
    // Every vertex takes two numbers, so an odd length would leave the last one without its y.
    if (length % 2 != 0) return CP_FAIL(host, fn, "Array lenght should be even");
    // Chipmunk counts vertices in an int.
    if (length / 2 > static_cast<uint32_t>(std::numeric_limits<int>::max()))
        return CP_FAIL(host, fn, "Error converting value to nsobject");
    // The spare element keeps the allocation non-empty for an empty list. The unique_ptr frees it
    // on the failure paths below, until release() hands it to the caller.
    std::unique_ptr<cpVect[]> out(new (std::nothrow) cpVect[length / 2 + 1]);
    if (!out) return CP_FAIL(host, fn, "Error converting value to nsobject");
    JS::RootedValue element(cx);
    // The length is read once, before the loop. A getter or valueOf may shrink the array
    // meanwhile: missing elements then read as undefined and become NaN, while the writes stay
    // within the allocation.
    for (uint32_t i = 0; i < length; ++i) {
        double d;
        if (!JS_GetElement(cx, obj, i, &element) || !cpToNumber(cx, element, &d))
            return CP_FAIL(host, fn, "Error converting value to nsobject");
        // Even positions are x and odd ones y of vertex i / 2: element 5 is the y of vertex 2.
        if (i % 2 == 0)
            out[i / 2].x = cpNarrow(d);
        else
            out[i / 2].y = cpNarrow(d);
    }
    *verts = out.release();
    *count = static_cast<int>(length / 2);
    return true;
}

namespace {

// A query that touches nothing leaves the shape null, and script then sees null. A found shape is
// asked for under the general Shape class, whatever its real type.
JS::Value cpShapeValue(JSContext* cx, const cpShape* shape) {
    if (!shape) return JS::NullValue();
    return cpObjectFor(cx, const_cast<cpShape*>(shape), kCpShape);
}

// A property that cannot be defined is dropped and its exception cleared, so the remaining fields
// of the query result still reach the script and no stale exception follows them.
void cpDefineQueryProperty(JSContext* cx, JS::HandleObject obj, const char* name, JS::HandleValue v) {
    if (!JS_DefineProperty(cx, obj, name, v, JSPROP_ENUMERATE | JSPROP_PERMANENT)) JS_ClearPendingException(cx);
}

}  // namespace

// The short names p and d repeat point and distance. Since the same rooted value is defined twice,
// info.p and info.point are one object and a change through one shows in the other.
JS::Value cpPointQueryInfo_to_jsval(JSContext* cx, const cpPointQueryInfo& info) {
    JS::RootedObject obj(cx, cpNewPlain(cx));
    if (!obj) return JS::UndefinedValue();
    // Each value is rooted before the next one is made, because every conversion allocates and may
    // start a collection.
    JS::RootedValue shape(cx, cpShapeValue(cx, info.shape));
    JS::RootedValue point(cx, cpVect_to_jsval(cx, info.point));
    JS::RootedValue gradient(cx, cpVect_to_jsval(cx, info.gradient));
    JS::RootedValue distance(cx, JS::DoubleValue(JS::CanonicalizeNaN(cpNarrow(info.distance))));
    cpDefineQueryProperty(cx, obj, "shape", shape);
    cpDefineQueryProperty(cx, obj, "point", point);
    cpDefineQueryProperty(cx, obj, "distance", distance);
    cpDefineQueryProperty(cx, obj, "gradient", gradient);
    cpDefineQueryProperty(cx, obj, "p", point);
    cpDefineQueryProperty(cx, obj, "d", distance);
    return JS::ObjectValue(*obj);
}

// Like the point query result, with p, n and t as second names for point, normal and alpha. p and
// n share their objects with the long names, while t is a plain number and therefore a separate
// copy once script assigns to it.
JS::Value cpSegmentQueryInfo_to_jsval(JSContext* cx, const cpSegmentQueryInfo& info) {
    JS::RootedObject obj(cx, cpNewPlain(cx));
    if (!obj) return JS::UndefinedValue();
    JS::RootedValue shape(cx, cpShapeValue(cx, info.shape));
    JS::RootedValue point(cx, cpVect_to_jsval(cx, info.point));
    JS::RootedValue normal(cx, cpVect_to_jsval(cx, info.normal));
    JS::RootedValue alpha(cx, JS::DoubleValue(JS::CanonicalizeNaN(cpNarrow(info.alpha))));
    cpDefineQueryProperty(cx, obj, "shape", shape);
    cpDefineQueryProperty(cx, obj, "point", point);
    cpDefineQueryProperty(cx, obj, "normal", normal);
    cpDefineQueryProperty(cx, obj, "alpha", alpha);
    cpDefineQueryProperty(cx, obj, "p", point);
    cpDefineQueryProperty(cx, obj, "n", normal);
    cpDefineQueryProperty(cx, obj, "t", alpha);
    return JS::ObjectValue(*obj);
}

// ---------------------------------------------------------------------------
// Classes

namespace cpjs {
namespace {

// One row of the class tree. parent is an index into the same table, so a walk from a class to its
// root needs no pointers.
struct CpClassRow {
    const char* name;
    CpClassId parent;
};

// Indexed by CpClassId, so the rows must keep the order of that enum and of kCpClasses. Base names
// itself as its parent, which walkers have to treat as the end. The joints stand between
// Constraint and Arbiter and the shapes last, and cpFinalize relies on that grouping.
const CpClassRow kCpClassRows[kCpClassCount] = {
    {"Base", kCpBase},
    {"Constraint", kCpBase},
    {"GrooveJoint", kCpConstraint},
    {"SimpleMotor", kCpConstraint},
    {"PivotJoint", kCpConstraint},
    {"PinJoint", kCpConstraint},
    {"SlideJoint", kCpConstraint},
    {"GearJoint", kCpConstraint},
    {"DampedRotarySpring", kCpConstraint},
    {"DampedSpring", kCpConstraint},
    {"RatchetJoint", kCpConstraint},
    {"RotaryLimitJoint", kCpConstraint},
    {"Arbiter", kCpBase},
    {"Space", kCpBase},
    {"Body", kCpBase},
    {"Shape", kCpBase},
    {"CircleShape", kCpShape},
    {"SegmentShape", kCpShape},
    {"PolyShape", kCpShape},
};

void cpFinalize(JS::GCContext*, JSObject* obj);

// The slots are positional and finalize is the seventh. It is the one hook the cp classes need,
// since their state lives in the proxy record outside the object.
const JSClassOps kCpClassOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, cpFinalize,
                                nullptr, nullptr, nullptr};

#define CP_CLASS(N) {N, kJsbCProxyClassFlags, &kCpClassOps, nullptr, nullptr, nullptr}
// One contiguous array, so the address of an object's JSClass also tells its class id. The order
// has to be that of kCpClassRows.
const JSClass kCpClasses[kCpClassCount] = {
    CP_CLASS("Base"),         CP_CLASS("Constraint"),   CP_CLASS("GrooveJoint"),  CP_CLASS("SimpleMotor"),
    CP_CLASS("PivotJoint"),   CP_CLASS("PinJoint"),     CP_CLASS("SlideJoint"),   CP_CLASS("GearJoint"),
    CP_CLASS("DampedRotarySpring"), CP_CLASS("DampedSpring"), CP_CLASS("RatchetJoint"), CP_CLASS("RotaryLimitJoint"),
    CP_CLASS("Arbiter"),      CP_CLASS("Space"),        CP_CLASS("Body"),         CP_CLASS("Shape"),
    CP_CLASS("CircleShape"),  CP_CLASS("SegmentShape"), CP_CLASS("PolyShape"),
};
#undef CP_CLASS

// Turns a JSClass address into its id, or -1 for a class that is not in the table. For
// &kCpClasses[14] it gives 14, which is Body. Callers use -1 to recognise foreign objects.
int cpClassIndexOf(const JSClass* clasp) {
    if (clasp < &kCpClasses[0] || clasp >= &kCpClasses[kCpClassCount]) return -1;
    return static_cast<int>(clasp - &kCpClasses[0]);
}

}  // namespace

const JSClass* cpClass(CpClassId id) { return &kCpClasses[id]; }
// The address of the class entry is just the key for the root table, so the prototype is kept
// alive like other rooted objects. It is null until cpSetPrototype has run for the class.
JSObject* cpPrototype(CpClassId id) {
    return cpRootGet(const_cast<JSClass*>(&kCpClasses[id]), CpRootTag::Prototype);
}
void cpSetPrototype(CpClassId id, JSObject* proto) {
    cpRootSet(const_cast<JSClass*>(&kCpClasses[id]), CpRootTag::Prototype, proto);
}
const char* cpClassName(CpClassId id) { return kCpClassRows[id].name; }
CpClassId cpParentClass(CpClassId id) { return kCpClassRows[id].parent; }

// Goes by the object's JSClass and not by its prototype chain, so script that rearranges
// prototypes cannot change the answer. A CircleShape asked about Constraint walks CircleShape,
// Shape, Base and gives false. A foreign object has index -1 and fails at once.
bool cpIsInstance(JSObject* obj, CpClassId id) {
    int index = cpClassIndexOf(JS::GetClass(obj));
    while (index >= 0) {
        if (index == id) return true;
        // Base is its own parent, so without this stop the walk would loop forever.
        if (index == kCpBase) return false;
        index = kCpClassRows[index].parent;
    }
    return false;
}

// Tells whether an address can be used as the given class right now. The registry is asked before
// the memory behind the address is read, because a freed native must not be dereferenced even to
// learn its type.
bool cpNativeFits(void* native, CpClassId id) {
    if (!native) return false;
    switch (id) {
        // Base accepts any registered kind, provided that the native has not been destroyed.
        case kCpBase: return cpRegistryFind(native) && !cpRegistryFind(native)->destroyed;
        case kCpArbiter: return cpRegistryLive(native, CpKind::Arbiter);
        case kCpSpace: return cpRegistryLive(native, CpKind::Space);
        case kCpBody: return cpRegistryLive(native, CpKind::Body);
        case kCpShape: return cpRegistryLive(native, CpKind::Shape);
        case kCpCircleShape:
        case kCpSegmentShape:
        case kCpPolyShape: {
            // Must come before klass is read below: it is what proves that the address still holds
            // a shape.
            if (!cpRegistryLive(native, CpKind::Shape)) return false;
            const cpShapeType want =
                id == kCpCircleShape ? CP_CIRCLE_SHAPE : id == kCpSegmentShape ? CP_SEGMENT_SHAPE : CP_POLY_SHAPE;
            // Compares the concrete shape type, so a circle is refused where a polygon is expected
            // and the type-specific Chipmunk getters see the layout they need.
            return static_cast<cpShape*>(native)->klass->type == want;
        }
        case kCpConstraint: return cpRegistryLive(native, CpKind::Constraint);
        default: break;
    }
    // The ids left at this point are the single joint types. Liveness is settled first, then
    // Chipmunk is asked which joint it is.
    if (!cpRegistryLive(native, CpKind::Constraint)) return false;
    const cpConstraint* c = static_cast<cpConstraint*>(native);
    switch (id) {
        case kCpGrooveJoint: return cpConstraintIsGrooveJoint(c);
        case kCpSimpleMotor: return cpConstraintIsSimpleMotor(c);
        case kCpPivotJoint: return cpConstraintIsPivotJoint(c);
        case kCpPinJoint: return cpConstraintIsPinJoint(c);
        case kCpSlideJoint: return cpConstraintIsSlideJoint(c);
        case kCpGearJoint: return cpConstraintIsGearJoint(c);
        case kCpDampedRotarySpring: return cpConstraintIsDampedRotarySpring(c);
        case kCpDampedSpring: return cpConstraintIsDampedSpring(c);
        case kCpRatchetJoint: return cpConstraintIsRatchetJoint(c);
        case kCpRotaryLimitJoint: return cpConstraintIsRotaryLimitJoint(c);
        default: return false;
    }
}

// Gives the script value that stands for a native. It yields null when the class has no prototype
// yet, so the class has to be registered before natives of it can reach script.
JS::Value cpObjectFor(JSContext* cx, void* native, CpClassId id) {
    // Null never becomes an object: a shared "null object" would stand for
    // every missing body, space or shape alike.
    if (!native) return JS::NullValue();
    JS::RootedObject proto(cx, cpPrototype(id));
    if (!proto) return JS::NullValue();
    JS::Value v = c_class_to_jsval(cx, native, proto, cpClass(id), cpClassName(id));
    // A body whose owner was collected while shapes or joints kept it gets
    // an owner again: the new object.
    CpEntry* entry = cpRegistryFind(native);
    // Base objects are passed over because cpFinalize releases nothing through them: ownership
    // given to one would end with it and the body would stay forever.
    if (entry && entry->orphaned && v.isObject() && cpClassIndexOf(JS::GetClass(&v.toObject())) != kCpBase) {
        if (jsb_c_proxy_s* proxy = jsb_get_c_proxy_for_jsobject(&v.toObject())) {
            proxy->flags = kJsbCProxyOwnsHandle;
            // Must go together with the owner flag. With the mark left set, the loss of the body's
            // last dependent would free it under its new object.
            entry->orphaned = false;
        }
    }
    return v;
}

// Resolves the receiver of a method to a usable native. It checks, in this order, that it is an
// object, that its class descends from id, that it has a record, and that the recorded native is
// still live and of the right kind. On failure a report has been made, native is not written, and
// the caller returns false.
bool cpThisNative(JSContext* cx, const JS::CallArgs& args, CpClassId id, const char* file, const char* function,
                  void** native) {
    if (!args.thisv().isObject()) return cpReport(cx, file, __LINE__, function, "Invalid jsthis object");
    JSObject* self = &args.thisv().toObject();
    // The class test guards the lookup: a method borrowed onto a foreign object ends up with no
    // proxy instead of someone else's record.
    jsb_c_proxy_s* proxy = cpIsInstance(self, id) ? jsb_get_c_proxy_for_jsobject(self) : nullptr;
    if (!proxy) return cpReport(cx, file, __LINE__, function, "Invalid private object");
    // A record whose native is gone or of another kind names no usable object.
    if (!cpNativeFits(proxy->handle, id)) {
        // The reason is kept between calls and has to be cleared, or the text below could speak of
        // an earlier refusal.
        cpRefusal() = nullptr;
        cpWhy(false, "this cp object was freed or destroyed");
        return cpReport(cx, file, __LINE__, function, cpRefusalText().c_str());
    }
    *native = proxy->handle;
    return true;
}

// Cuts the tie between a native that is about to go and its script object. The object survives
// with a null handle, so its methods report an error and its finalizer finds nothing to free.
// Table entry and roots go as well, since a new native at the same address would inherit them.
void cpForgetNative(void* native) {
    if (!native) return;
    if (JSObject* obj = jsb_get_jsobject_for_proxy(native)) {
        if (jsb_c_proxy_s* proxy = jsb_get_c_proxy_for_jsobject(obj)) {
            proxy->handle = nullptr;
            // The owner flag goes too, so this object no longer counts as responsible for a
            // native.
            proxy->flags = kJsbCProxyDoNotFree;
        }
    }
    jsb_del_jsobject_for_proxy(native);
    cpRootClearAll(native);
}

// ---------------------------------------------------------------------------
// Life cycle

namespace {

// Removes the object from its space now, or after the step when the space is
// locked; then frees it.
void cpRemoveLaterAndFree(cpSpace* space, void* key, void* kind);

// Frees a native that is in no space any more and drops its registry entry. A space does not
// belong here: it has records and a static body to clean up and goes through cpjsSpaceFree.
void cpFreeNow(void* native, CpKind kind) {
    switch (kind) {
        case CpKind::Body:
            // Sprites following the body have to let go before its memory is released.
            extension::PhysicsSprite::forgetBody(static_cast<cpBody*>(native));
            cpBodyFree(static_cast<cpBody*>(native));
            break;
        case CpKind::Shape: {
            // A shape destroyed earlier has already given up its contents and just its memory
            // block is left. cpShapeFree would destroy it a second time.
            CpEntry* e = cpRegistryFind(native);
            if (e && e->destroyed)
                cpfree(native);
            else
                cpShapeFree(static_cast<cpShape*>(native));
            break;
        }
        case CpKind::Constraint: cpConstraintFree(static_cast<cpConstraint*>(native)); break;
        default: break;
    }
    // Comes last because the shape case above still reads the destroyed mark from the entry.
    cpRegistryRemove(native);
}

// Chipmunk does not allow removals while the space is locked, so callers check for that first. A
// shape also gives back the pairs that were charged when it entered.
void cpRemoveFromSpace(cpSpace* space, void* native, CpKind kind) {
    switch (kind) {
        case CpKind::Body: cpSpaceRemoveBody(space, static_cast<cpBody*>(native)); break;
        case CpKind::Shape:
            cpSpaceRemoveShape(space, static_cast<cpShape*>(native));
            cpReleaseShapePairs(static_cast<cpShape*>(native));
            break;
        case CpKind::Constraint: cpSpaceRemoveConstraint(space, static_cast<cpConstraint*>(native)); break;
        default: break;
    }
}

// Post-step callback of Chipmunk. The key is the native itself and the data pointer is no address
// but the CpKind as a number, packed by cpReleaseOwned.
void cpRemoveLaterAndFree(cpSpace* space, void* key, void* kindData) {
    const CpKind kind = static_cast<CpKind>(reinterpret_cast<uintptr_t>(kindData));
    cpRemoveFromSpace(space, key, kind);
    cpFreeNow(key, kind);
}

// Reads the native's own field, so the native has to be live. Null means that it is in no space,
// and also that the kind is never a member of one.
cpSpace* cpSpaceOf(void* native, CpKind kind) {
    switch (kind) {
        case CpKind::Body: return static_cast<cpBody*>(native)->space;
        case CpKind::Shape: return static_cast<cpShape*>(native)->space;
        case CpKind::Constraint: return cpConstraintGetSpace(static_cast<cpConstraint*>(native));
        default: return nullptr;
    }
}

// The owning object of a body, shape or constraint was collected.
void cpReleaseOwned(void* native, CpKind kind) {
    // An address without an entry, or with an entry of another kind, is no longer the native this
    // object owned, so nothing may be freed. An embedded native is part of another allocation and
    // goes with that one.
    CpEntry* entry = cpRegistryFind(native);
    if (!entry || entry->kind != kind || entry->embedded) return;
    if (kind == CpKind::Body) {
        cpBody* body = static_cast<cpBody*>(native);
        // Shapes and constraints still point at it: it waits for the last of
        // them (objects die in any order within one collection).
        if (entry->dependents > 0 || body->shapeList || body->constraintList) {
            // The mark is what cpReleaseOrphanedBody looks for later. Until then the body stays
            // registered and usable by the shapes and joints attached to it.
            entry->orphaned = true;
            return;
        }
        entry->orphaned = false;
    }
    cpSpace* space = cpSpaceOf(native, kind);
    // A collection can happen while a callback runs inside a step. Taking the object out then
    // would break Chipmunk's walk, so removal and free wait until the space is unlocked.
    if (space && cpSpaceIsLocked(space)) {
        cpSpaceAddPostStepCallback(space, cpRemoveLaterAndFree, native,
                                   reinterpret_cast<void*>(static_cast<uintptr_t>(kind)));
        return;
    }
    if (space) cpRemoveFromSpace(space, native, kind);
    cpFreeNow(native, kind);
}

// Runs inside a collection, so nothing here may call script or create objects. Both proxy tables
// are cleaned for every object, but a native is released only by the object that owns it.
void cpFinalize(JS::GCContext*, JSObject* obj) {
    jsb_c_proxy_s* proxy = jsb_get_c_proxy_for_jsobject(obj);
    if (!proxy) return;
    // Handle and flag are copied out first, since deleting the record makes proxy invalid.
    void* handle = proxy->handle;
    const bool owns = proxy->flags == kJsbCProxyOwnsHandle;
    jsb_del_c_proxy_for_jsobject(obj);
    if (!handle) return;
    // Only the table entry of this object; a newer object of the address
    // (a reused address) keeps its own.
    jsb_del_jsobject_for_proxy(handle);
    if (!owns) return;
    const int index = cpClassIndexOf(JS::GetClass(obj));
    // Arbiters belong to Chipmunk, and a Base object is just a view of some handle, so neither
    // frees anything even with the owner flag.
    if (index == kCpArbiter || index == kCpBase) return;
    if (index == kCpSpace) {
        // A destroyed space fails the live test but its memory block still has to be freed, hence
        // the second condition. An address that is not registered has been freed already.
        if (cpRegistryLive(handle, CpKind::Space) || (cpRegistryFind(handle) && cpRegistryFind(handle)->destroyed))
            cpSpaceTeardownAndFree(static_cast<cpSpace*>(handle));
        return;
    }
    if (index == kCpBody) return cpReleaseOwned(handle, CpKind::Body);
    // Relies on the table order: from Shape upwards everything is a shape, and after the cases
    // above the ids that remain are Constraint and its joints.
    if (index >= kCpShape) return cpReleaseOwned(handle, CpKind::Shape);
    cpReleaseOwned(handle, CpKind::Constraint);
}

// A native just made that no script object owns yet, freed with the scope
// that made it unless handed on.
struct CpUnownedNative {
    // Null means that ownership has moved on and the destructor has nothing to do.
    void* native;
    CpKind kind;
    ~CpUnownedNative() {
        if (!native) return;
        // A space needs its own path, since its static body, collision records and debug nodes
        // refer to it as well.
        if (kind == CpKind::Space)
            cpjsSpaceFree(static_cast<cpSpace*>(native));
        else
            cpFreeNow(native, kind);
    }
};

}  // namespace

// Ties a new native to its script object and takes over the native from the first line: if
// registering or binding fails it is freed here, so a caller must not free it again. On success
// the object owns it and cpFinalize will release it.
bool cpAdoptNew(JSContext* cx, JS::HandleObject obj, void* native, CpKind kind) {
    CpUnownedNative made{native, kind};
    if (kind == CpKind::Space)
        cpRegistryAddSpace(static_cast<cpSpace*>(native));
    else if (!cpRegistryAdd(native, kind))
        return cpRefuseForContent(cx);
    if (!jsb_set_c_proxy_for_jsobject(obj, native, kJsbCProxyOwnsHandle)) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    // Disarmed once the proxy record holds the native and no earlier, as a failure before this
    // point would otherwise leak it.
    made.native = nullptr;
    jsb_set_jsobject_for_proxy(obj, native);
    return true;
}

// To be called after a body has lost a shape or joint. cpReleaseOwned looks again for remaining
// dependents, so for an orphaned body with two shapes the first call changes nothing and the
// second frees it.
void cpReleaseOrphanedBody(cpBody* body) {
    CpEntry* entry = cpRegistryFind(body);
    if (entry && entry->orphaned) cpReleaseOwned(body, CpKind::Body);
}

// The conditions are joined with &&, so the first that fails supplies the reason. skipPostStep is
// set while post-step callbacks run, when the space is unlocked but must still not be stepped. An
// infinite or NaN time step is refused because it would spread into every position.
bool CpPreStep::check(cpSpace* s, cpFloat dt) {
    return cpWhy(!cpSpaceIsLocked(s) && !s->skipPostStep, cpwhy::kStepInStep) &&
           cpWhy(std::isfinite(dt), cpwhy::kTimeStep);
}

// Counts members of the three kinds into one number. The space's own static body is not among the
// iterated bodies, so its shapes are looked at separately.
bool cpSpaceIsEmpty(cpSpace* s) {
    int count = 0;
    cpSpaceEachBody(s, [](cpBody*, void* n) { ++*static_cast<int*>(n); }, &count);
    cpSpaceEachShape(s, [](cpShape*, void* n) { ++*static_cast<int*>(n); }, &count);
    cpSpaceEachConstraint(s, [](cpConstraint*, void* n) { ++*static_cast<int*>(n); }, &count);
    return count == 0 && !cpSpaceGetStaticBody(s)->shapeList;
}

void cpjsMessage(const char* condition, const char* file, int line, int isError, int, const char* message) {
    // Never a hard error: that would end the process at a script's request.
    cpMessage(condition, file, line, isError, 0, "%s", message);
}

// Explicit free on behalf of script. Sprites and the script object are detached while the address
// is still valid, and the entry goes before the memory, so that a body created later at this
// address starts clean.
void cpjsBodyFree(cpBody* body) {
    extension::PhysicsSprite::forgetBody(body);
    cpForgetNative(body);
    cpRegistryRemove(body);
    cpBodyFree(body);
}

// The destroyed mark has to be read before the entry is removed. It chooses between releasing the
// bare block and a full cpShapeFree, which would destroy the contents again.
void cpjsShapeFree(cpShape* shape) {
    CpEntry* e = cpRegistryFind(shape);
    const bool destroyed = e && e->destroyed;
    cpForgetNative(shape);
    cpRegistryRemove(shape);
    if (destroyed)
        cpfree(shape);
    else
        cpShapeFree(shape);
}

void cpjsConstraintFree(cpConstraint* constraint) {
    cpForgetNative(constraint);
    cpRegistryRemove(constraint);
    cpConstraintFree(constraint);
}

// Asked beforehand, because the answer depends on state that the destroy call consumes. The shape
// must be registered: its entry is written without a null check. The memory stays allocated until
// cpjsShapeFree or the finalizer.
void cpjsShapeDestroy(cpShape* shape) {
    const bool releases = cpShapeDestroyReleases(shape);
    cpShapeDestroy(shape);
    if (releases) cpRegistryFind(shape)->destroyed = true;
}

// Empties the space but keeps its memory block, as the script object still names it. The marks
// make cpNativeFits refuse space and static body from now on and tell cpjsSpaceFree that the block
// alone is left. The space must be registered.
void cpjsSpaceDestroy(cpSpace* space) {
    cpDropCollisionRecords(space);
    cpSpaceDestroy(space);
    cpRegistryFind(space)->destroyed = true;
    // The static body's arrays went with the space.
    if (CpEntry* body = cpRegistryFind(cpSpaceGetStaticBody(space))) body->destroyed = true;
}

// Ends a space together with its static body, whose object, sprites and entry are detached along
// with it. It does not take out members, so they have to be gone already, as cpTeardownNow
// arranges. A destroyed space just has its block released.
void cpjsSpaceFree(cpSpace* space) {
    cpBody* staticBody = cpSpaceGetStaticBody(space);
    CpEntry* e = cpRegistryFind(space);
    // Read before the entries are removed below, after which the mark would be lost.
    const bool destroyed = e && e->destroyed;
    cpDropCollisionRecords(space);
    extension::PhysicsSprite::forgetBody(staticBody);
    extension::PhysicsDebugNode::forgetSpace(space);
    cpForgetNative(staticBody);
    cpRegistryRemove(staticBody);
    cpForgetNative(space);
    cpRegistryRemove(space);
    if (destroyed)
        cpfree(space);
    else
        cpSpaceFree(space);
}

// The shape's address serves as the group number. Two live shapes have different addresses, so no
// two of them get the same group from here.
cpShapeFilter cpjsShapeFilterFor(cpShape* shape, cpBitmask categories, cpBitmask mask) {
    cpShapeFilter filter = {reinterpret_cast<cpGroup>(shape), categories, mask};
    return filter;
}

// Builds the space anew in the same memory, so script objects that name it stay valid. It expects
// a space without members: those would be left pointing at indexes that no longer exist.
cpSpace* cpjsSpaceInit(cpSpace* space) {
    cpDropCollisionRecords(space);
    // cpSpaceInit makes new indexes, arrays and tables: the space's present
    // ones (it is empty) are released first, or they would leak.
    cpSpaceDestroy(space);
    // Rebuilding the space rebuilds its static body with cpBodyInit, which
    // sets a mass and would stop the process for a body that is still
    // static: it is made an empty dynamic body first.
    cpBody* staticBody = cpSpaceGetStaticBody(space);
    // Chipmunk reads an infinite idle time as static and an infinite mass as kinematic. With zero
    // in all three fields the body counts as dynamic, and the mass set by cpBodyInit is accepted.
    staticBody->sleeping.idleTime = 0.0f;
    staticBody->m = 0.0f;
    staticBody->i = 0.0f;
    return cpSpaceInit(space);
}

namespace {

// Spaces whose object was collected while they stepped, iterated or ran
// their post-step callbacks: freed once nothing of theirs runs any more.
std::vector<cpSpace*>& abandonedSpaces() {
    static std::vector<cpSpace*> spaces;
    return spaces;
}

// Inside its step, an iteration or its own post-step callbacks, Chipmunk
// still walks the space's memory when the call that collected it returns.
bool cpSpaceBusy(cpSpace* space) { return cpSpaceIsLocked(space) || space->skipPostStep; }

// Gathers members into a vector first, because the space is locked during its own iteration and
// cannot have them removed there.
template <class T>
void cpCollect(T* item, void* out) {
    static_cast<std::vector<T*>*>(out)->push_back(item);
}

void cpTeardownNow(cpSpace* space) {
    // The walks below unlock the space, which runs its pending post-step
    // callbacks: a script's must not run from a collection.
    cpDropCollisionRecords(space);
    // A sleeping component keeps its constraints out of the space's list,
    // and taking one of its bodies out wakes it and files them again:
    // dropping the contacts wakes every body first, so that the lists walked
    // below hold every member and none is left naming the freed space.
    cpDropSpaceContacts(space);
    std::vector<cpBody*> bodies;
    cpSpaceEachBody(space, cpCollect<cpBody>, &bodies);
    std::vector<cpShape*> shapes;
    std::vector<cpConstraint*> constraints;
    cpSpaceEachShape(space, cpCollect<cpShape>, &shapes);
    cpSpaceEachConstraint(space, cpCollect<cpConstraint>, &constraints);
    // Joints leave first, then shapes, then bodies, so that a body has nothing of this space
    // attached when it goes. The members are not freed: clearing the SpaceMember root merely lets
    // their script objects be collected, and those own the natives.
    for (cpConstraint* c : constraints) {
        cpSpaceRemoveConstraint(space, c);
        cpRootClear(c, CpRootTag::SpaceMember);
    }
    for (cpShape* s : shapes) {
        cpSpaceRemoveShape(space, s);
        cpReleaseShapePairs(s);
        cpRootClear(s, CpRootTag::SpaceMember);
    }
    for (cpBody* b : bodies) {
        cpSpaceRemoveBody(space, b);
        cpRootClear(b, CpRootTag::SpaceMember);
    }
}

}  // namespace

// Entry point for a space whose owner was collected. An unregistered space was freed already, a
// destroyed one has no members left to take out, and a busy one is queued until its step or
// iteration has returned.
void cpSpaceTeardownAndFree(cpSpace* space) {
    CpEntry* e = cpRegistryFind(space);
    if (!e) return;
    if (!e->destroyed) {
        if (cpSpaceBusy(space)) {
            abandonedSpaces().push_back(space);
            return;
        }
        cpTeardownNow(space);
    }
    cpjsSpaceFree(space);
}

// Called after a step and after an iteration. A space that is still busy, for instance because of
// an outer step, stays queued for a later call.
void cpFreeAbandonedSpaces() {
    auto& spaces = abandonedSpaces();
    // The index advances only past busy spaces, since erase moves the next one into the current
    // place. With A busy and B and C idle, i goes to 1, B is erased, C slides to 1 and is erased
    // in turn.
    for (size_t i = 0; i < spaces.size();) {
        cpSpace* space = spaces[i];
        if (cpSpaceBusy(space)) {
            ++i;
            continue;
        }
        // Off the list before the teardown, so that it cannot be found here and freed twice.
        spaces.erase(spaces.begin() + static_cast<std::ptrdiff_t>(i));
        cpTeardownNow(space);
        cpjsSpaceFree(space);
    }
}

namespace {

// A dynamic body of no mass or moment (Chipmunk stops the process when it
// integrates one) is held where it is through the step, as a body of
// infinite mass that neither falls nor moves (Chipmunk reads it as a
// kinematic body at rest), and told once; the rest of the world steps on. What the step would
// change of it is put back after.
struct CpHeldBody {
    cpBody* body;
    // A callback may free the body during the step, and a new one may get its address. The serial
    // tells the two apart when the saved values are put back.
    uint64_t serial;
    cpFloat m, i, idle;
    cpVect v;
    cpFloat w;
    // The integration functions are saved as well, because script or native code may have
    // installed its own.
    cpBodyVelocityFunc velocity;
    cpBodyPositionFunc position;
};

// Empty on purpose: gravity, damping and movement are applied by these two functions, so replacing
// them keeps the body in place even if something gives it a velocity.
void cpHeldVelocity(cpBody*, cpVect, cpFloat, cpFloat) {}
void cpHeldPosition(cpBody*, cpFloat) {}

// Joints that constrain angle or spin. They act through moments alone, so the masses of their
// bodies do not matter in cpUnsolvable.
bool cpRotaryJoint(const cpConstraint* c) {
    return cpConstraintIsGearJoint(c) || cpConstraintIsRatchetJoint(c) ||
           cpConstraintIsRotaryLimitJoint(c) || cpConstraintIsSimpleMotor(c) ||
           cpConstraintIsDampedRotarySpring(c);
}

// A joint neither of whose bodies can move (static, kinematic, held, or of
// infinite moment for a joint that only turns) has nothing to solve:
// Chipmunk stops the process at it.
bool cpUnsolvable(const cpConstraint* c) {
    const cpBody* a = c->a;
    const cpBody* b = c->b;
    // An infinite moment has the inverse 0. A gear joint between a static body and one of mass 1
    // and infinite moment sums to 0 and cannot be solved, whereas a pin joint between the same two
    // still has a mass inverse of 1 to work with.
    if (cpRotaryJoint(c)) return a->i_inv + b->i_inv == 0;
    return a->m_inv + b->m_inv == 0 && a->i_inv + b->i_inv == 0;
}

// Gives 0 for a native that is not registered.
uint64_t cpSerialOf(void* native) {
    CpEntry* e = cpRegistryFind(native);
    return e ? e->serial : 0;
}

// Compares the serial and not just the address, and reads the registry rather than the native, so
// it can be asked about memory that was freed meanwhile.
bool cpStillSame(void* native, uint64_t serial) {
    CpEntry* e = cpRegistryFind(native);
    return e && e->serial == serial;
}

// Puts massless bodies on hold and returns what cpReleaseHeld needs to undo it. It has to run
// before cpSetAsideUnsolvable, which judges joints by the inverses zeroed here.
std::vector<CpHeldBody> cpHoldMassless(cpSpace* space) {
    std::vector<CpHeldBody> held;
    // This list holds the awake bodies, kinematic ones included, hence the type test below. Static
    // and sleeping bodies are not integrated and need no holding.
    cpArray* bodies = space->dynamicBodies;
    for (int k = 0; k < bodies->num; ++k) {
        auto* b = static_cast<cpBody*>(bodies->arr[k]);
        // Both values must be above 0: mass 1 with moment 0 is held as well. The comparison is
        // also false for NaN, so such a body is held too.
        if (cpBodyGetType(b) != CP_BODY_TYPE_DYNAMIC || (b->m > 0 && b->i > 0)) continue;
        CpEntry* e = cpRegistryFind(b);
        // The mark lives in the registry entry, so a body that stays massless is logged on its
        // first step and not sixty times a second.
        if (e && !e->toldHeld) {
            e->toldHeld = true;
            mosaic::log("cp.Space.step: the dynamic body at (%g, %g) has mass %g and moment %g: it "
                        "is held where it is until both are above 0 (body.setMass, "
                        "body.setMoment, or a shape's setMass or setDensity)",
                        cpNarrow(b->p.x), cpNarrow(b->p.y), cpNarrow(b->m), cpNarrow(b->i));
        }
        // Saved before the first overwrite below. The order of the values is that of the fields of
        // CpHeldBody.
        held.push_back({b, e ? e->serial : 0, b->m, b->i, b->sleeping.idleTime, b->v, b->w,
                        b->velocity_func, b->position_func});
        // Written straight to the fields, since Chipmunk's own setter takes finite masses only.
        // The zero inverses keep contacts and joints from pushing the body.
        b->m = b->i = INFINITY;
        b->m_inv = b->i_inv = 0;
        b->v = cpvzero;
        b->w = 0;
        // Never idle: a held body's component does not fall asleep around it.
        b->sleeping.idleTime = -INFINITY;
        b->velocity_func = cpHeldVelocity;
        b->position_func = cpHeldPosition;
    }
    return held;
}

// Undoes cpHoldMassless field by field. A field is restored only if it still has the value the
// hold gave it: if a callback set the mass to 5 during the step, 5 stays, while the untouched
// moment gets its old value back.
void cpReleaseHeld(const std::vector<CpHeldBody>& held) {
    for (const CpHeldBody& h : held) {
        cpBody* b = h.body;
        // (Chipmunk reads a body of infinite mass as kinematic meanwhile.)
        if (!cpStillSame(b, h.serial)) continue;
        // What a callback set meanwhile stays.
        if (b->m == INFINITY) {
            b->m = h.m;
            // A saved mass of 0 gives an infinite inverse, which is how Chipmunk itself represents
            // it. Such a body is held again on the next step.
            b->m_inv = 1.0f / h.m;
        }
        if (b->i == INFINITY) {
            b->i = h.i;
            b->i_inv = 1.0f / h.i;
        }
        // Zero means that nobody has set a velocity meanwhile, so the one from before the step
        // returns. A callback that sets exactly zero cannot be told apart from that.
        if (b->v.x == 0 && b->v.y == 0) b->v = h.v;
        if (b->w == 0) b->w = h.w;
        if (b->sleeping.idleTime == -INFINITY) b->sleeping.idleTime = h.idle;
        // The functions are compared for the same reason: one installed during the step replaces
        // the hold and must not be overwritten.
        if (b->velocity_func == cpHeldVelocity) b->velocity_func = h.velocity;
        if (b->position_func == cpHeldPosition) b->position_func = h.position;
    }
}

struct CpSetAside {
    // The pointer may dangle after the step, so cpStillSame has to be asked before it is followed.
    cpConstraint* joint;
    uint64_t serial;
};

// The unsolvable joints leave the space's list for the step and come back
// after it (unless a callback took them out of the space meanwhile).
std::vector<CpSetAside> cpSetAsideUnsolvable(cpSpace* space) {
    std::vector<CpSetAside> aside;
    cpArray* joints = space->constraints;
    // No increment here, because cpArrayDeleteObj moves the last element into the freed slot.
    // Deleting A from [A, B, C] leaves [C, B], and index 0 has to be looked at again for C.
    for (int k = 0; k < joints->num;) {
        auto* c = static_cast<cpConstraint*>(joints->arr[k]);
        if (!cpUnsolvable(c)) {
            ++k;
            continue;
        }
        CpEntry* e = cpRegistryFind(c);
        if (e && !e->toldHeld) {
            e->toldHeld = true;
            mosaic::log("cp.Space.step: a joint between two bodies that cannot move (static, "
                        "kinematic, or held for want of a mass) is left out of the step while "
                        "neither can move");
        }
        aside.push_back({c, cpSerialOf(c)});
        // Only the list entry goes. The joint's space field keeps naming the space, and cpPutBack
        // uses it to see whether a callback has removed the joint for real.
        cpArrayDeleteObj(joints, c);
    }
    return aside;
}

void cpPutBack(cpSpace* space, const std::vector<CpSetAside>& aside) {
    for (const CpSetAside& a : aside) {
        // The order matters: the serial is checked first, so a joint that was freed during the
        // step is skipped before its space field would be read.
        if (!cpStillSame(a.joint, a.serial) || a.joint->space != space) continue;
        // The containment test prevents a second entry, with which the joint would be solved twice
        // per step and survive its removal.
        if (!cpArrayContains(space->constraints, a.joint)) cpArrayPush(space->constraints, a.joint);
    }
}

}  // namespace

// The one way a step should be made from script, with the preparations and their undoing in fixed
// order: bodies before joints going in, since holding a body can make a joint unsolvable, and
// abandoned spaces last.
void cpjsSpaceStep(cpSpace* space, cpFloat dt) {
    const std::vector<CpHeldBody> held = cpHoldMassless(space);
    const std::vector<CpSetAside> aside = cpSetAsideUnsolvable(space);
    cpSpaceStep(space, dt);
    // The space is unlocked again and its post-step callbacks have run.
    if (cpRegistryLive(space, CpKind::Space)) cpPutBack(space, aside);
    cpReleaseHeld(held);
    cpFreeAbandonedSpaces();
}

// ---------------------------------------------------------------------------
// Collision handlers

namespace {

// The values index fns, kPhaseFunction and kPhaseMessage, and they match the order in which script
// passes its four functions.
enum CpPhase { kBegin, kPre, kPost, kSeparate };

// What Chipmunk gets as user data for a handler. The collision table owns it, and the handler
// holds a plain pointer, so a handler has to be given another record or none before its record is
// destroyed.
struct CollisionRecord {
    // The flag passed to each CpTracedValue chooses between following the object weakly (method
    // form) and holding it (function form).
    explicit CollisionRecord(bool objectApi)
        : fns{CpTracedValue(objectApi), CpTracedValue(objectApi), CpTracedValue(objectApi), CpTracedValue(objectApi)},
          scriptSpace(objectApi),
          usesObjectApi(objectApi) {}
    cpCollisionType typeA = 0;
    cpCollisionType typeB = 0;
    // With the method form the cp.Space object keeps its functions alive
    // (a reference from it), and the record follows both weakly: a strong
    // hold would keep the space object, and so the record, forever. The
    // handle array of the function form owns nothing: the record holds it
    // and the functions itself.
    CpTracedValue fns[4];
    CpTracedValue scriptSpace;
    JSContext* cx = nullptr;
    cpSpace* space = nullptr;
    bool usesObjectApi = false;
};

// (space, is default, lower type, higher type): (1, 2) and (2, 1) are one key.
using CollisionKey = std::tuple<cpSpace*, bool, cpCollisionType, cpCollisionType>;

// Owns the records of all spaces. cpDropCollisionRecords takes out those of one space.
std::map<CollisionKey, std::unique_ptr<CollisionRecord>>& collisionTable() {
    static std::map<CollisionKey, std::unique_ptr<CollisionRecord>> table;
    return table;
}

CollisionKey cpPairKey(cpSpace* space, cpCollisionType a, cpCollisionType b) {
    return CollisionKey{space, false, a < b ? a : b, a < b ? b : a};
}

const char* const kPhaseFunction[4] = {"myCollisionBegin", "myCollisionPre", "myCollisionPost", "myCollisionSeparate"};
const char* const kPhaseMessage[4] = {
    "Error calling collision callback: begin", "Error calling collision callback: pre",
    "Error calling collision callback: Post", "Error calling collision callback: Separate"};

// An arbiter is a valid handle only while Chipmunk hands it out.
struct CpArbiterScope {
    // An arbiter may be wrapped again while an outer call still has it registered. Only the scope
    // that added it removes it, otherwise the outer callback would lose its arbiter halfway.
    explicit CpArbiterScope(cpArbiter* a) : arbiter(a), added(!cpRegistryFind(a)) {
        if (added) cpRegistryAdd(a, CpKind::Arbiter);
    }
    ~CpArbiterScope() {
        if (!added) return;
        // Chipmunk reuses arbiter memory: a kept object must not name the
        // next contact.
        cpForgetNative(arbiter);
        cpRegistryRemove(arbiter);
    }
    cpArbiter* arbiter;
    bool added;
};

// Runs one phase's script function. accepted becomes false for a returned false or a script error;
// undefined, 0, null or no return value accept the contact. The result itself is false only when
// the script failed.
bool cpRunCollision(CollisionRecord* rec, int phase, cpArbiter* arb, cpSpace* space, bool* accepted) {
    *accepted = true;
    JSContext* cx = rec->cx;
    // Nothing to call: no function for this phase, or, in the method form, a function or space
    // object that was collected since the record follows them weakly. The contact is then
    // accepted.
    if (!cx || !rec->fns[phase] || (rec->usesObjectApi && !rec->scriptSpace)) return true;
    ScriptingCore* core = ScriptingCore::getInstance();
    // Chipmunk calls in from native code, so the realm of the script globals has to be entered
    // before objects are touched.
    JSAutoRealm realm(cx, core->getGlobalObject());
    // Registers the arbiter before it is wrapped, since methods called on the wrapper check the
    // registry for a live arbiter.
    CpArbiterScope scope(arb);
    JS::RootedValueArray<2> argv(cx);
    if (rec->usesObjectApi) {
        argv[0].set(cpObjectFor(cx, arb, kCpArbiter));
        argv[1].set(cpObjectFor(cx, space, kCpSpace));
    } else {
        // The function form deals in raw handles, so its callbacks get those and not objects.
        argv[0].set(opaque_to_jsval(cx, arb));
        argv[1].set(opaque_to_jsval(cx, space));
    }
    // Function and receiver get roots of their own. The script may remove or replace this very
    // handler while it runs, which destroys rec, so nothing after the call reads rec.
    JS::RootedValue fn(cx, JS::ObjectValue(*rec->fns[phase].get()));
    JS::RootedValue self(cx, rec->scriptSpace ? JS::ObjectValue(*rec->scriptSpace.get()) : JS::NullValue());
    JS::RootedValue rval(cx);
    if (!core->callScriptFunction(cx, self, fn, JS::HandleValueArray(argv), &rval)) {
        // Which handler failed, after the script's own report; nothing is
        // raised: the step goes on.
        mosaic::log("jsb: ERROR: File %s: Line: %d, Function: %s", kCpManualFile, __LINE__, kPhaseFunction[phase]);
        mosaic::log("%s", kPhaseMessage[phase]);
        *accepted = false;
        return false;
    }
    *accepted = !(rval.isBoolean() && !rval.toBoolean());
    return true;
}

// For the two phases whose answer Chipmunk uses. A script error counts as a refusal, so the
// contact is ignored rather than solved on an answer that never came.
template <int Phase>
cpBool cpCollisionBool(cpArbiter* arb, cpSpace* space, cpDataPointer data) {
    bool accepted = true;
    cpRunCollision(static_cast<CollisionRecord*>(data), Phase, arb, space, &accepted);
    return accepted;
}

// For the two phases without an answer. What the script returns is dropped.
template <int Phase>
void cpCollisionVoid(cpArbiter* arb, cpSpace* space, cpDataPointer data) {
    auto* rec = static_cast<CollisionRecord*>(data);
    if (Phase == kSeparate && (!rec->cx || !rec->space)) return;
    bool accepted = true;
    cpRunCollision(rec, Phase, arb, space, &accepted);
}

cpBool cpAcceptBegin(cpArbiter*, cpSpace*, cpDataPointer) { return cpTrue; }
cpBool cpAcceptPre(cpArbiter*, cpSpace*, cpDataPointer) { return cpTrue; }
void cpNothingPost(cpArbiter*, cpSpace*, cpDataPointer) {}
void cpNothingSeparate(cpArbiter*, cpSpace*, cpDataPointer) {}

void cpInstallHandler(cpCollisionHandler* handler, CollisionRecord* rec) {
    handler->userData = rec;
    handler->beginFunc = rec && rec->fns[kBegin] ? cpCollisionBool<kBegin> : cpAcceptBegin;
    handler->preSolveFunc = rec && rec->fns[kPre] ? cpCollisionBool<kPre> : cpAcceptPre;
    handler->postSolveFunc = rec && rec->fns[kPost] ? cpCollisionVoid<kPost> : cpNothingPost;
    handler->separateFunc = rec && rec->fns[kSeparate] ? cpCollisionVoid<kSeparate> : cpNothingSeparate;
}

// Collects four consecutive arguments from firstFn on as begin, pre, post and separate. The caller
// has checked that they exist. An argument that is no object, such as null, leaves its phase
// empty.
std::unique_ptr<CollisionRecord> cpNewRecord(JSContext* cx, const JS::CallArgs& args, unsigned firstFn,
                                             JS::HandleValue scriptSpace, cpSpace* space, bool objectApi) {
    auto rec = std::make_unique<CollisionRecord>(objectApi);
    for (int i = 0; i < 4; ++i) {
        if (!args[firstFn + i].isObject()) continue;
        rec->fns[i].set(&args[firstFn + i].toObject());
        // Makes the function reachable from the space object. The record alone follows it weakly
        // in this form and would not keep it alive.
        if (objectApi) js_add_object_reference(scriptSpace, args[firstFn + i]);
    }
    if (scriptSpace.isObject()) rec->scriptSpace.set(&scriptSpace.toObject());
    rec->cx = cx;
    rec->space = space;
    return rec;
}

// Common part of both forms. first skips the space handle of the function form: with first 1 the
// types are arguments 1 and 2 and the functions 3 to 6, with first 0 they are 0 and 1 and 2 to 5.
bool cpAddCollisionHandler(JSContext* cx, const JS::CallArgs& args, unsigned first, JS::HandleValue scriptSpace,
                           cpSpace* space, bool objectApi) {
    int32_t a = 0, b = 0;
    bool ok = jsval_to_int32(cx, args[first], &a);
    ok = jsval_to_int32(cx, args[first + 1], &b) && ok;
    if (!ok) return CP_FAIL(cx, "__jsb_cpSpace_addCollisionHandler", "Error parsing arguments");
    auto rec = cpNewRecord(cx, args, first + 2, scriptSpace, space, objectApi);
    // The 32-bit value is taken as unsigned, so script's -1 names the type 4294967295. Removal
    // converts in the same way and finds the same pair.
    rec->typeA = static_cast<uint32_t>(a);
    rec->typeB = static_cast<uint32_t>(b);
    // For a pair that already has a handler Chipmunk returns that one, so adding a second time
    // replaces the functions.
    cpCollisionHandler* handler = cpSpaceAddCollisionHandler(space, rec->typeA, rec->typeB);
    // The handler is switched to the new record before the table assignment below destroys the old
    // one for the same pair.
    cpInstallHandler(handler, rec.get());
    collisionTable()[cpPairKey(space, rec->typeA, rec->typeB)] = std::move(rec);
    args.rval().setUndefined();
    return true;
}

bool cpRemoveCollisionHandler(JSContext* cx, const JS::CallArgs& args, unsigned first, cpSpace* space) {
    int32_t a = 0, b = 0;
    bool ok = jsval_to_int32(cx, args[first], &a);
    ok = jsval_to_int32(cx, args[first + 1], &b) && ok;
    if (!ok) return CP_FAIL(cx, "__jsb_cpSpace_removeCollisionHandler", "Error parsing arguments");
    cpCollisionHandler* handler = cpSpaceAddCollisionHandler(space, static_cast<uint32_t>(a), static_cast<uint32_t>(b));
    cpInstallHandler(handler, nullptr);
    handler->userData = nullptr;
    // Last, when the handler no longer points at the record.
    collisionTable().erase(cpPairKey(space, static_cast<uint32_t>(a), static_cast<uint32_t>(b)));
    args.rval().setUndefined();
    return true;
}

// The space of a function-form argument: a live space handle.
bool cpSpaceArg(JSContext* cx, JS::HandleValue v, cpSpace** space) {
    // A handle is just a number from script, so it is trusted no further than the registry
    // confirms it. Both failures give the caller the same message.
    void* native = nullptr;
    if (!jsval_to_opaque(cx, v, &native)) return false;
    if (!cpRegistryLive(native, CpKind::Space)) return false;
    *space = static_cast<cpSpace*>(native);
    return true;
}

bool JSB_cpSpaceAddCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 7) return CP_FAIL(cx, "JSB_cpSpaceAddCollisionHandler", "Invalid number of arguments");
    cpSpace* space = nullptr;
    if (!cpSpaceArg(cx, args[0], &space)) return CP_FAIL(cx, "JSB_cpSpaceAddCollisionHandler", "Error parsing arguments");
    // The final false selects the function form, in which the record itself holds the functions
    // and the handle argument.
    return cpAddCollisionHandler(cx, args, 1, args[0], space, false);
}

bool JSB_cpSpaceRemoveCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 3) return CP_FAIL(cx, "JSB_cpSpaceRemoveCollisionHandler", "Invalid number of arguments");
    cpSpace* space = nullptr;
    if (!cpSpaceArg(cx, args[0], &space))
        return CP_FAIL(cx, "JSB_cpSpaceRemoveCollisionHandler", "Error parsing arguments");
    return cpRemoveCollisionHandler(cx, args, 1, space);
}

// Declares a helper variable and returns false from the surrounding function on failure. It needs
// cx and args in scope and a variable declared beforehand, and since it expands to several
// statements it cannot be the body of an if without braces.
#define CP_THIS(id, fn, var)                                                      \
    void* var##Native = nullptr;                                                  \
    if (!cpThisNative(cx, args, id, kCpManualFile, fn, &var##Native)) return false; \
    var = static_cast<decltype(var)>(var##Native)

bool JSB_cpSpace_addCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 6) return CP_FAIL(cx, "JSB_cpSpace_addCollisionHandler", "Invalid number of arguments");
    cpSpace* space;
    CP_THIS(kCpSpace, "JSB_cpSpace_addCollisionHandler", space);
    return cpAddCollisionHandler(cx, args, 0, args.thisv(), space, true);
}

bool JSB_cpSpace_removeCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2) return CP_FAIL(cx, "JSB_cpSpace_removeCollisionHandler", "Invalid number of arguments");
    cpSpace* space;
    CP_THIS(kCpSpace, "JSB_cpSpace_removeCollisionHandler", space);
    return cpRemoveCollisionHandler(cx, args, 0, space);
}

bool JSB_cpSpace_setDefaultCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 4) return CP_FAIL(cx, "JSB_cpSpace_setDefaultCollisionHandler", "Invalid number of arguments");
    cpSpace* space;
    CP_THIS(kCpSpace, "JSB_cpSpace_setDefaultCollisionHandler", space);
    auto rec = cpNewRecord(cx, args, 0, args.thisv(), space, true);
    cpInstallHandler(cpSpaceAddDefaultCollisionHandler(space), rec.get());
    // Default handlers have no types, so each space has a single key for its own: the true flag
    // with two zeros. Setting a default again replaces the record after the handler has moved to
    // the new one.
    collisionTable()[CollisionKey{space, true, 0, 0}] = std::move(rec);
    args.rval().setUndefined();
    return true;
}

// ---------------------------------------------------------------------------
// Members of a space (method form): the member's object stays alive while
// it is in the space.

template <class T, CpClassId Member, CpKind Kind, class Pre, void (*Op)(cpSpace*, T*), bool Adds>
bool cpSpaceMember(JSContext* cx, unsigned argc, JS::Value* vp, const char* fn) {
    // Shared by the six add and remove methods; the template arguments supply the precondition,
    // the Chipmunk call and the direction. Everything that can refuse runs before Op, so a refused
    // call leaves space and member unchanged.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return CP_FAIL(cx, fn, "Invalid number of arguments");
    cpSpace* space;
    CP_THIS(kCpSpace, fn, space);
    T* member = nullptr;
    cpRefusal() = nullptr;
    // The precondition runs only on a converted member. Either failure is reported with the
    // refusal text, so the reason is cleared just before.
    if (!CpArg<T*>::template from<CpForm::Objects>(cx, args[0], member, CpArgRule{}) ||
        !Pre::check(space, member))
        return CP_FAIL(cx, fn, cpRefusalText().c_str());
    // A shape's pairs in the space are charged before it enters, and given
    // back when it leaves.
    if constexpr (Kind == CpKind::Shape && Adds) {
        if (!cpChargeShapePairs(space, member)) return cpRefuseForContent(cx);
    }
    Op(space, member);
    // Given back after the removal, when the shape can no longer form pairs in the space.
    if constexpr (Kind == CpKind::Shape && !Adds) cpReleaseShapePairs(member);
    if (Adds) {
        // Keeps the script object alive although script may hold no reference to it. If it were
        // collected, its finalizer would pull the member out of the running space.
        cpRootSet(member, CpRootTag::SpaceMember, &args[0].toObject());
        // Adding returns the member, so script can write "var body = space.addBody(new cp.Body(1,
        // 1))".
        args.rval().set(args[0]);
    } else {
        cpRootClear(member, CpRootTag::SpaceMember);
        args.rval().setUndefined();
    }
    return true;
}

// Chipmunk's add functions return the member while its remove functions return nothing. These
// wrappers drop the result so that both fit the Op parameter.
void cpAddBodyOp(cpSpace* s, cpBody* b) { cpSpaceAddBody(s, b); }
void cpAddShapeOp(cpSpace* s, cpShape* sh) { cpSpaceAddShape(s, sh); }
void cpAddConstraintOp(cpSpace* s, cpConstraint* c) { cpSpaceAddConstraint(s, c); }

// #NAME turns the function's own name into the text used in its reports.
#define CP_MEMBER(NAME, T, ID, KIND, PRE, OP, ADDS)                                           \
    bool NAME(JSContext* cx, unsigned argc, JS::Value* vp) {                                  \
        return cpSpaceMember<T, ID, KIND, PRE, OP, ADDS>(cx, argc, vp, #NAME);                \
    }
CP_MEMBER(JSB_cpSpace_addBody, cpBody, kCpBody, CpKind::Body, CpPreAddBody, cpAddBodyOp, true)
CP_MEMBER(JSB_cpSpace_addShape, cpShape, kCpShape, CpKind::Shape, CpPreAddShape, cpAddShapeOp, true)
CP_MEMBER(JSB_cpSpace_addConstraint, cpConstraint, kCpConstraint, CpKind::Constraint, CpPreAddConstraint,
          cpAddConstraintOp, true)
CP_MEMBER(JSB_cpSpace_removeBody, cpBody, kCpBody, CpKind::Body, CpPreRemoveBody, cpSpaceRemoveBody, false)
CP_MEMBER(JSB_cpSpace_removeShape, cpShape, kCpShape, CpKind::Shape, CpPreRemoveShape, cpSpaceRemoveShape, false)
CP_MEMBER(JSB_cpSpace_removeConstraint, cpConstraint, kCpConstraint, CpKind::Constraint, CpPreRemoveConstraint,
          cpSpaceRemoveConstraint, false)
#undef CP_MEMBER

// ---------------------------------------------------------------------------
// Iteration

struct CpEachRecord {
    // Lives on the stack of cpEach for one iteration. The handle points at the rooted arguments of
    // that call, so the record must not be kept.
    JSContext* cx;
    JS::HandleValue fn;
};

// Calls the function with one item and no receiver. The result is not looked at, so a callback
// that throws does not end the iteration.
void cpCallEach(CpEachRecord* rec, JSObject* item) {
    JSContext* cx = rec->cx;
    JSAutoRealm realm(cx, ScriptingCore::getInstance()->getGlobalObject());
    JS::RootedValue arg(cx, JS::ObjectValue(*item));
    ScriptingCore::getInstance()->callScriptFunction(cx, JS::NullHandleValue, rec->fn, JS::HandleValueArray(arg));
}

template <class T>
void cpEachItem(T* item, void* data) {
    // Works from the proxy table and makes no objects: a member without a script object is passed
    // over.
    if (JSObject* obj = jsb_get_jsobject_for_proxy(item)) cpCallEach(static_cast<CpEachRecord*>(data), obj);
}

// Adapter for the body iterators, which pass the body as an extra first argument.
template <class T>
void cpBodyEachItem(cpBody*, T* item, void* data) {
    cpEachItem(item, data);
}

// Arbiters have no lasting objects: each is wrapped for its call only.
void cpBodyEachArbiterItem(cpBody*, cpArbiter* arb, void* data) {
    auto* rec = static_cast<CpEachRecord*>(data);
    CpArbiterScope scope(arb);
    JS::RootedValue obj(rec->cx, cpObjectFor(rec->cx, arb, kCpArbiter));
    if (obj.isObject()) cpCallEach(rec, &obj.toObject());
}

// One body for every "each" method. The owner class, the Chipmunk iterator and the per-item
// callback come in as template arguments and are resolved at compile time.
template <CpClassId Owner, class O, class F, void (*Each)(O*, F, void*), F Callback>
bool cpEach(JSContext* cx, unsigned argc, JS::Value* vp, const char* fn) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return CP_FAIL(cx, fn, "Invalid number of arguments");
    O* owner;
    CP_THIS(Owner, fn, owner);
    // A space is locked while it iterates: members may not change meanwhile.
    CpEachRecord rec{cx, args[0]};
    Each(owner, Callback, &rec);
    // A callback may have caused the collection of a space that was busy at that moment, and this
    // is the first point after the walk where it can be freed.
    cpFreeAbandonedSpaces();
    args.rval().setUndefined();
    return true;
}

#define CP_EACH(NAME, OWNER, O, F, EACH, CB) \
    bool NAME(JSContext* cx, unsigned argc, JS::Value* vp) { return cpEach<OWNER, O, F, EACH, CB>(cx, argc, vp, #NAME); }
CP_EACH(JSB_cpSpace_eachShape, kCpSpace, cpSpace, cpSpaceShapeIteratorFunc, cpSpaceEachShape, cpEachItem<cpShape>)
CP_EACH(JSB_cpSpace_eachBody, kCpSpace, cpSpace, cpSpaceBodyIteratorFunc, cpSpaceEachBody, cpEachItem<cpBody>)
CP_EACH(JSB_cpSpace_eachConstraint, kCpSpace, cpSpace, cpSpaceConstraintIteratorFunc, cpSpaceEachConstraint,
        cpEachItem<cpConstraint>)
CP_EACH(JSB_cpBody_eachShape, kCpBody, cpBody, cpBodyShapeIteratorFunc, cpBodyEachShape, cpBodyEachItem<cpShape>)
CP_EACH(JSB_cpBody_eachConstraint, kCpBody, cpBody, cpBodyConstraintIteratorFunc, cpBodyEachConstraint,
        cpBodyEachItem<cpConstraint>)
CP_EACH(JSB_cpBody_eachArbiter, kCpBody, cpBody, cpBodyArbiterIteratorFunc, cpBodyEachArbiter, cpBodyEachArbiterItem)
#undef CP_EACH

// ---------------------------------------------------------------------------
// Queries

bool JSB_cpSpace_segmentQueryFirst(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "JSB_cpSpace_segmentQueryFirst";
    cpSpace* space;
    CP_THIS(kCpSpace, fn, space);
    cpVect a, b;
    cpFloat radius = 0;
    cpShapeFilter filter;
    // args.get gives undefined for a missing argument, so too few arguments reach the converters
    // instead of reading past the end. The calls stand left of "&& ok" so that all conversions
    // run.
    bool ok = CpArg<cpVect>::from<CpForm::Objects>(cx, args.get(0), a, {});
    ok = CpArg<cpVect>::from<CpForm::Objects>(cx, args.get(1), b, {}) && ok;
    ok = CpArg<cpFloat>::from<CpForm::Objects>(cx, args.get(2), radius, {}) && ok;
    ok = CpArg<cpShapeFilter>::from<CpForm::Objects>(cx, args.get(3), filter, {}) && ok;
    if (!ok) return CP_FAIL(cx, fn, "Error processing arguments");
    cpSegmentQueryInfo info = {};
    // Without a hit script gets null and not an object, so the result can be tested directly.
    if (cpSpaceSegmentQueryFirst(space, a, b, radius, filter, &info))
        args.rval().set(cpSegmentQueryInfo_to_jsval(cx, info));
    else
        args.rval().setNull();
    return true;
}

bool JSB_cpSpace_pointQueryNearest(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "JSB_cpSpace_pointQueryNearest";
    cpSpace* space;
    CP_THIS(kCpSpace, fn, space);
    cpVect p;
    cpFloat maxDistance = 0;
    cpShapeFilter filter;
    // The same pattern as in the segment query: missing arguments arrive as undefined and all
    // conversions run before the result is judged.
    bool ok = CpArg<cpVect>::from<CpForm::Objects>(cx, args.get(0), p, {});
    ok = CpArg<cpFloat>::from<CpForm::Objects>(cx, args.get(1), maxDistance, {}) && ok;
    ok = CpArg<cpShapeFilter>::from<CpForm::Objects>(cx, args.get(2), filter, {}) && ok;
    if (!ok) return CP_FAIL(cx, fn, "Error processing arguments");
    cpPointQueryInfo info = {};
    // When no shape lies within maxDistance the result is null.
    if (cpSpacePointQueryNearest(space, p, maxDistance, filter, &info))
        args.rval().set(cpPointQueryInfo_to_jsval(cx, info));
    else
        args.rval().setNull();
    return true;
}

bool JSB_cpShape_pointQuery(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "JSB_cpShape_pointQuery";
    if (args.length() != 1) return CP_FAIL(cx, fn, "Invalid number of arguments");
    cpShape* shape;
    CP_THIS(kCpShape, fn, shape);
    cpVect p;
    // A shape may outlive its body when script frees the body explicitly, so the body is checked
    // in the registry before Chipmunk works with the shape.
    if (!jsval_to_cpVect(cx, args[0], &p) || !cpRegistryLive(shape->body, CpKind::Body))
        return CP_FAIL(cx, fn, "Error processing arguments");
    cpPointQueryInfo info = {};
    // Unlike the space query this gives an object for a point outside too: the distance is
    // positive outside the shape and negative inside.
    cpShapePointQuery(shape, p, &info);
    args.rval().set(cpPointQueryInfo_to_jsval(cx, info));
    return true;
}

bool JSB_cpShape_segmentQuery(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "JSB_cpShape_segmentQuery";
    if (args.length() != 2 && args.length() != 3) return CP_FAIL(cx, fn, "Invalid number of arguments");
    cpShape* shape;
    CP_THIS(kCpShape, fn, shape);
    cpVect a, b;
    // An omitted radius means 10 here, not 0, so a two-argument call also hits shapes that the
    // thin segment would pass.
    cpFloat radius = 10;
    bool ok = jsval_to_cpVect(cx, args[0], &a);
    ok = jsval_to_cpVect(cx, args[1], &b) && ok;
    if (args.length() == 3) ok = CpArg<cpFloat>::from<CpForm::Objects>(cx, args[2], radius, {}) && ok;
    if (!ok) return CP_FAIL(cx, fn, "Error processing arguments");
    cpSegmentQueryInfo info = {};
    // A miss still gives an object: its shape is null and t is 1, the end of the segment. Script
    // has to test the shape, whereas segmentQueryFirst answers a miss with null.
    cpShapeSegmentQuery(shape, a, b, radius, &info);
    args.rval().set(cpSegmentQueryInfo_to_jsval(cx, info));
    return true;
}

// ---------------------------------------------------------------------------
// Post-step callbacks

// The space object keeps the function alive (a reference from it); the
// record only follows it.
struct PostStepRecord {
    // Stored for the later call, because Chipmunk's callback brings no script context with it.
    JSContext* cx = nullptr;
    CpTracedValue fn{true};
};

// Records not yet run, by space: dropped with the space.
std::multimap<cpSpace*, std::unique_ptr<PostStepRecord>>& postStepRecords() {
    static std::multimap<cpSpace*, std::unique_ptr<PostStepRecord>> records;
    return records;
}

// Called by Chipmunk with the address of the record as key. The key is only compared and not
// followed, so a record that was dropped in the meantime is simply not found and nothing runs.
void cpRunPostStep(cpSpace* space, void* key, void*) {
    auto& records = postStepRecords();
    auto range = records.equal_range(space);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.get() != key) continue;
        // Taken out of the table before the script runs. The callback may add new callbacks or
        // free the space, both of which change the table, and the local pointer keeps the record
        // alive until the call is over.
        std::unique_ptr<PostStepRecord> rec = std::move(it->second);
        records.erase(it);
        if (!rec->cx || !rec->fn) return;
        JSContext* cx = rec->cx;
        JSAutoRealm realm(cx, ScriptingCore::getInstance()->getGlobalObject());
        JS::RootedValue fn(cx, JS::ObjectValue(*rec->fn.get()));
        ScriptingCore::getInstance()->callScriptFunction(cx, JS::NullHandleValue, fn, JS::HandleValueArray::empty());
        return;
    }
}

bool JSB_cpSpace_addPostStepCallback(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "JSB_cpSpace_addPostStepCallback";
    if (args.length() != 1) return CP_FAIL(cx, fn, "Invalid number of arguments");
    cpSpace* space;
    CP_THIS(kCpSpace, fn, space);
    // Checked now, since a value that cannot be called would otherwise fail only after the step,
    // far from the line that passed it.
    if (!args[0].isObject() || !JS::IsCallable(&args[0].toObject()))
        return CP_FAIL(cx, fn, "Error processing arguments");
    auto rec = std::make_unique<PostStepRecord>();
    rec->cx = cx;
    rec->fn.set(&args[0].toObject());
    js_add_object_reference(args.thisv(), args[0]);
    // Chipmunk keeps one post-step callback per key. The record's address is new for each call, so
    // the same function added twice runs twice. Added outside a step, it waits for the next step
    // or query.
    PostStepRecord* key = rec.get();
    postStepRecords().emplace(space, std::move(rec));
    cpSpaceAddPostStepCallback(space, cpRunPostStep, key, nullptr);
    args.rval().setUndefined();
    return true;
}

// ---------------------------------------------------------------------------
// Arbiter members

template <class T, void (*Get)(const cpArbiter*, T**, T**)>
bool cpArbiterPairHandles(JSContext* cx, unsigned argc, JS::Value* vp, const char* fn) {
    // Function form: takes an arbiter handle and gives a two-element array of raw handles, in the
    // order Chipmunk reports the pair. The handle has to be live, which for an arbiter means
    // during its callback.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return CP_FAIL(cx, fn, "Invalid number of arguments");
    cpArbiter* arb = nullptr;
    if (!CpArg<cpArbiter*>::from<CpForm::Handles>(cx, args[0], arb, {})) return CP_FAIL(cx, fn, "Error processing arguments");
    T* a = nullptr;
    T* b = nullptr;
    Get(arb, &a, &b);
    JS::RootedValueArray<2> items(cx);
    items[0].set(opaque_to_jsval(cx, a));
    items[1].set(opaque_to_jsval(cx, b));
    JSObject* array = JS::NewArrayObject(cx, JS::HandleValueArray(items));
    if (!array) return false;
    args.rval().setObject(*array);
    return true;
}

// Method form of the same pair, giving script objects. An arbiter object kept beyond its callback
// has lost its native and is refused by CP_THIS.
template <class T, void (*Get)(const cpArbiter*, T**, T**), CpClassId Result>
bool cpArbiterPairObjects(JSContext* cx, unsigned argc, JS::Value* vp, const char* fn) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return CP_FAIL(cx, fn, "Invalid number of arguments");
    cpArbiter* arb;
    CP_THIS(kCpArbiter, fn, arb);
    T* a = nullptr;
    T* b = nullptr;
    Get(arb, &a, &b);
    // The rooted array matters because making the second object can start a collection while the
    // first is referenced from nowhere else.
    JS::RootedValueArray<2> items(cx);
    items[0].set(cpObjectFor(cx, a, Result));
    items[1].set(cpObjectFor(cx, b, Result));
    JSObject* array = JS::NewArrayObject(cx, JS::HandleValueArray(items));
    if (!array) return false;
    args.rval().setObject(*array);
    return true;
}

void cpGetBodies(const cpArbiter* arb, cpBody** a, cpBody** b) { cpArbiterGetBodies(arb, a, b); }
void cpGetShapes(const cpArbiter* arb, cpShape** a, cpShape** b) { cpArbiterGetShapes(arb, a, b); }

bool JSB_cpArbiterGetBodies(JSContext* cx, unsigned argc, JS::Value* vp) {
    return cpArbiterPairHandles<cpBody, cpGetBodies>(cx, argc, vp, "JSB_cpArbiterGetBodies");
}
bool JSB_cpArbiterGetShapes(JSContext* cx, unsigned argc, JS::Value* vp) {
    return cpArbiterPairHandles<cpShape, cpGetShapes>(cx, argc, vp, "JSB_cpArbiterGetShapes");
}

}  // namespace

bool JSB_cpArbiter_getBodies(JSContext* cx, unsigned argc, JS::Value* vp) {
    return cpArbiterPairObjects<cpBody, cpGetBodies, kCpBody>(cx, argc, vp, "JSB_cpArbiter_getBodies");
}
bool JSB_cpArbiter_getShapes(JSContext* cx, unsigned argc, JS::Value* vp) {
    return cpArbiterPairObjects<cpShape, cpGetShapes, kCpShape>(cx, argc, vp, "JSB_cpArbiter_getShapes");
}

// Forgets what script has registered with a space, both collision records and post-step callbacks
// not yet run. A post-step callback still queued in Chipmunk then finds no record and does
// nothing.
void cpDropCollisionRecords(cpSpace* space) {
    auto& table = collisionTable();
    // Keys sort by space first, then by the default flag, then by types. This is the smallest key
    // a space can have, so the walk covers its pairs and, after them, its default record.
    for (auto it = table.lower_bound(CollisionKey{space, false, 0, 0});
         it != table.end() && std::get<0>(it->first) == space;)
        it = table.erase(it);
    postStepRecords().erase(space);
}

// ---------------------------------------------------------------------------
// Hand-written constructors, user data and polygon functions

namespace {

// The new object of a cp class, owning (flags 0) or not, in the handle table.
bool cpBindNew(JSContext* cx, JS::HandleObject obj, void* native, unsigned long long flags) {
    jsb_set_jsobject_for_proxy(obj, native);
    return jsb_set_c_proxy_for_jsobject(obj, native, flags);
}

// Owns a list from jsval_to_array_of_cpvect and frees it on every return path of the caller. If
// the conversion failed, verts is still null and deleting it does nothing.
struct CpVerts {
    cpVect* verts = nullptr;
    int count = 0;
    ~CpVerts() { delete[] verts; }
};

}  // namespace

// The script object is made before the native, so there is no native to clean up if that fails or
// the arguments are refused.
bool JSB_cpBody_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "JSB_cpBody_constructor";
    if (args.length() != 2) return CP_FAIL(cx, fn, "Invalid number of arguments");
    JS::RootedObject proto(cx, cpPrototype(kCpBody));
    JS::RootedObject obj(cx, JS_NewObjectWithGivenProto(cx, cpClass(kCpBody), proto));
    if (!obj) return false;
    cpFloat m = 0, i = 0;
    bool ok = CpArg<cpFloat>::from<CpForm::Objects>(cx, args[0], m, {});
    ok = CpArg<cpFloat>::from<CpForm::Objects>(cx, args[1], i, {}) && ok;
    if (!ok) return CP_FAIL(cx, fn, "Error processing arguments");
    // Infinity for both values asks for a static body. With just one of them infinite the pair
    // goes to the precondition check like any other.
    const bool isStatic = m == INFINITY && i == INFINITY;
    cpRefusal() = nullptr;
    if (!isStatic && !CpPreBodyNew::check(m, i)) return CP_FAIL(cx, fn, cpRefusalText().c_str());
    // From here cpAdoptNew owns the body: on failure it has freed it and reported.
    if (!cpAdoptNew(cx, obj, isStatic ? cpBodyNewStatic() : cpBodyNew(m, i), CpKind::Body))
        return false;
    args.rval().setObject(*obj);
    return true;
}

// Takes (body, vertices, offset) or (body, vertices, transform, radius); the number of arguments
// decides how the third one is read. All values are checked before Chipmunk sees them.
bool JSB_cpPolyShape_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "JSB_cpPolyShape_constructor";
    if (args.length() != 3 && args.length() != 4) return CP_FAIL(cx, fn, "Invalid number of arguments");
    JS::RootedObject proto(cx, cpPrototype(kCpPolyShape));
    JS::RootedObject obj(cx, JS_NewObjectWithGivenProto(cx, cpClass(kCpPolyShape), proto));
    if (!obj) return false;
    cpBody* body = nullptr;
    CpVerts v;
    // The identity, in the order a, b, c, d, tx, ty. In the three-argument form only the last two
    // change: an offset of (5, 0) sets tx to 5, and the radius stays 0.
    cpTransform t = {1, 0, 0, 1, 0, 0};
    cpFloat radius = 0;
    bool ok = CpArg<cpBody*>::from<CpForm::Objects>(cx, args[0], body, {});
    ok = jsval_to_array_of_cpvect(cx, args[1], &v.verts, &v.count) && ok;
    if (args.length() == 4) {
        ok = jsval_to_cpTransform(cx, args[2], &t) && ok;
        ok = CpArg<cpFloat>::from<CpForm::Objects>(cx, args[3], radius, {}) && ok;
    } else {
        cpVect offset;
        ok = jsval_to_cpVect(cx, args[2], &offset) && ok;
        // offset is not initialised if its conversion failed, so it is copied only on success.
        if (ok) {
            t.tx = offset.x;
            t.ty = offset.y;
        }
    }
    // A hull needs three finite corners.
    bool finite = ok && std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
                  std::isfinite(t.tx) && std::isfinite(t.ty) && std::isfinite(radius) && v.count >= 3;
    // finite in the loop condition stops it at the first bad vertex and skips it altogether if an
    // earlier test failed.
    for (int k = 0; finite && k < v.count; ++k) finite = cpFinite(v.verts[k]);
    if (ok && !finite) {
        cpRefusal() = nullptr;
        // Too few corners is named first: [0, 0, 10, 0] has two and gets that reason even if
        // another value is not finite.
        cpWhy(false, v.count < 3 ? cpwhy::kHullCorners : cpwhy::kNotFinite);
        return CP_FAIL(cx, fn, cpRefusalText().c_str());
    }
    // Reached with finite false only when a conversion failed, as the block above has dealt with
    // the converted but unusable values.
    if (!finite) return CP_FAIL(cx, fn, "Error processing arguments");
    if (!cpAdoptNew(cx, obj, cpPolyShapeNew(body, v.count, v.verts, t, radius), CpKind::Shape))
        return false;
    args.rval().setObject(*obj);
    return true;
}

namespace {

// Gives the corners in the flat form the constructor takes. They are those of the convex hull
// after the transform, so number and order can differ from the list passed in.
bool JSB_cpPolyShape_getVerts(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpShape* shape;
    CP_THIS(kCpPolyShape, "JSB_cpPolyShape_getVerts", shape);
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return false;
    const int count = cpPolyShapeGetCount(shape);
    for (int i = 0; i < count; ++i) {
        cpVect p = cpPolyShapeGetVert(shape, i);
        JS::RootedValue x(cx, JS::DoubleValue(cpNarrow(p.x)));
        JS::RootedValue y(cx, JS::DoubleValue(cpNarrow(p.y)));
        // Vertex i fills the slots 2 * i and 2 * i + 1: vertex 1 goes to elements 2 and 3.
        if (!JS_SetElement(cx, array, 2 * i, x) || !JS_SetElement(cx, array, 2 * i + 1, y)) return false;
    }
    args.rval().setObject(*array);
    return true;
}

// Converts a handle argument and accepts it only while the registry knows a live body there. It
// makes no report, so that callers can use their own function name.
bool cpBodyHandle(JSContext* cx, JS::HandleValue v, cpBody** body) {
    void* native = nullptr;
    if (!jsval_to_opaque(cx, v, &native) || !cpRegistryLive(native, CpKind::Body)) return false;
    *body = static_cast<cpBody*>(native);
    return true;
}

bool JSB_cpBodyGetUserData(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "JSB_cpBodyGetUserData";
    if (args.length() != 1) return CP_FAIL(cx, fn, "Invalid number of arguments");
    cpBody* body = nullptr;
    if (!cpBodyHandle(cx, args[0], &body)) return CP_FAIL(cx, fn, "Error processing arguments");
    // Null when nothing was set for this body.
    JSObject* data = cpRootGet(body, CpRootTag::UserData);
    args.rval().set(data ? JS::ObjectValue(*data) : JS::NullValue());
    return true;
}

bool JSB_cpBodySetUserData(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2) return CP_FAIL(cx, "JSB_cpBodySetUserData", "Invalid number of arguments");
    cpBody* body = nullptr;
    if (!cpBodyHandle(cx, args[0], &body)) return CP_FAIL(cx, "JSB_cpBodySetUserData", "Error parsing arguments");
    JS::RootedObject data(cx);
    // The value is stored as an object, so a primitive is boxed: after setting 5, script reads
    // back a Number object and not the plain 5.
    if (!JS_ValueToObject(cx, args[1], &data)) return CP_FAIL(cx, "__jsb_cpBody_setUserData", "Error parsing arguments");
    // Kept in the traced table (the GC moves objects); Chipmunk's own user
    // data pointer is left to native code.
    cpRootSet(body, CpRootTag::UserData, data);
    args.rval().setUndefined();
    return true;
}

// Sets radius to 0 before anything else, so the caller may leave it uninitialised. With index 1
// and a single argument the radius counts as omitted, which is a success.
bool cpOptionalRadius(JSContext* cx, const JS::CallArgs& args, unsigned index, cpFloat* radius) {
    *radius = 0;
    if (args.length() <= index) return true;
    return CpArg<cpFloat>::from<CpForm::Objects>(cx, args[index], *radius, {});
}

bool JSB_cpAreaForPoly(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "JSB_cpAreaForPoly";
    if (args.length() != 1 && args.length() != 2) return CP_FAIL(cx, fn, "Invalid number of arguments");
    CpVerts v;
    cpFloat radius;
    bool ok = jsval_to_array_of_cpvect(cx, args[0], &v.verts, &v.count);
    // The call comes before "&& ok", so radius is set even when the vertex list failed to convert.
    ok = cpOptionalRadius(cx, args, 1, &radius) && ok;
    if (!ok) return CP_FAIL(cx, fn, "Error parsing array");
    args.rval().setDouble(JS::CanonicalizeNaN(cpNarrow(cpAreaForPoly(v.count, v.verts, radius))));
    return true;
}

// Arguments are mass, vertices, offset and an optional radius. The offset moves the vertices
// relative to the centre of gravity about which the moment is taken.
bool JSB_cpMomentForPoly(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "JSB_cpMomentForPoly";
    if (args.length() != 3 && args.length() != 4) return CP_FAIL(cx, fn, "Invalid number of arguments");
    CpVerts v;
    cpFloat m = 0, radius;
    cpVect offset;
    bool ok = CpArg<cpFloat>::from<CpForm::Objects>(cx, args[0], m, {});
    ok = jsval_to_array_of_cpvect(cx, args[1], &v.verts, &v.count) && ok;
    ok = jsval_to_cpVect(cx, args[2], &offset) && ok;
    ok = cpOptionalRadius(cx, args, 3, &radius) && ok;
    if (!ok) return CP_FAIL(cx, fn, "Error parsing args");
    args.rval().setDouble(JS::CanonicalizeNaN(cpNarrow(cpMomentForPoly(m, v.count, v.verts, offset, radius))));
    return true;
}

bool JSB_cpCentroidForPoly(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "JSB_cpCentroidForPoly";
    if (args.length() != 1) return CP_FAIL(cx, fn, "Invalid number of arguments");
    CpVerts v;
    if (!jsval_to_array_of_cpvect(cx, args[0], &v.verts, &v.count)) return CP_FAIL(cx, fn, "Error parsing args");
    // The centroid divides by the enclosed area, so an empty list gives NaN for x and y, which
    // cpVect_to_jsval passes on in canonical form.
    args.rval().set(cpVect_to_jsval(cx, cpCentroidForPoly(v.count, v.verts)));
    return true;
}

// The vertices moved so that their centroid is the origin, as a new list.
bool JSB_cpRecenterPoly(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "JSB_cpRecenterPoly";
    if (args.length() != 1) return CP_FAIL(cx, fn, "Invalid number of arguments");
    CpVerts v;
    if (!jsval_to_array_of_cpvect(cx, args[0], &v.verts, &v.count)) return CP_FAIL(cx, fn, "Error parsing args");
    // Works on the converted copy, so the script's own array is unchanged. The triangle (0,0),
    // (6,0), (0,6) has its centroid at (2,2) and becomes (-2,-2), (4,-2), (-2,4). An empty list
    // has no centroid and comes back empty.
    if (v.count > 0) {
        const cpVect centroid = cpCentroidForPoly(v.count, v.verts);
        for (int i = 0; i < v.count; ++i) v.verts[i] = cpvsub(v.verts[i], centroid);
    }
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return false;
    for (int i = 0; i < v.count; ++i) {
        JS::RootedValue x(cx, JS::DoubleValue(JS::CanonicalizeNaN(cpNarrow(v.verts[i].x))));
        JS::RootedValue y(cx, JS::DoubleValue(JS::CanonicalizeNaN(cpNarrow(v.verts[i].y))));
        if (!JS_SetElement(cx, array, 2 * i, x) || !JS_SetElement(cx, array, 2 * i + 1, y)) return false;
    }
    args.rval().setObject(*array);
    return true;
}

// Arguments are mass, both end points and an optional radius, which is 0 when left out.
bool JSB_cpMomentForSegment(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "JSB_cpMomentForSegment";
    if (args.length() != 3 && args.length() != 4) return CP_FAIL(cx, fn, "Invalid number of arguments");
    cpFloat m = 0, radius;
    cpVect a, b;
    bool ok = CpArg<cpFloat>::from<CpForm::Objects>(cx, args[0], m, {});
    ok = jsval_to_cpVect(cx, args[1], &a) && ok;
    ok = jsval_to_cpVect(cx, args[2], &b) && ok;
    ok = cpOptionalRadius(cx, args, 3, &radius) && ok;
    if (!ok) return CP_FAIL(cx, fn, "Error processing arguments");
    args.rval().setDouble(JS::CanonicalizeNaN(cpNarrow(cpMomentForSegment(m, a, b, radius))));
    return true;
}

// ---------------------------------------------------------------------------
// cp.Base

bool JSB_cpBase_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return CP_FAIL(cx, "JSB_cpBase_constructor", "Invalid arguments. Expecting 1");
    JS::RootedObject proto(cx, cpPrototype(kCpBase));
    JS::RootedObject obj(cx, JS_NewObjectWithGivenProto(cx, cpClass(kCpBase), proto));
    if (!obj) return false;
    void* handle = nullptr;
    if (!jsval_to_opaque(cx, args[0], &handle))
        return CP_FAIL(cx, "JSB_cpBase_constructor", "Error converting arguments for JSB_cpBase_constructor");
    cpBindNew(cx, obj, handle, kJsbCProxyDoNotFree);
    args.rval().setObject(*obj);
    return true;
}

// Reads the record directly and not through cpThisNative, so it also answers for an object whose
// native is gone: the handle is then that of a null pointer.
bool JSB_cpBase_getHandle(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!args.thisv().isObject()) return CP_FAIL(cx, "JSB_cpBase_getHandle", "Invalid jsthis object");
    if (args.length() != 0) return CP_FAIL(cx, "JSB_cpBase_getHandle", "Invalid number of arguments");
    jsb_c_proxy_s* proxy = jsb_get_c_proxy_for_jsobject(&args.thisv().toObject());
    if (!proxy) return CP_FAIL(cx, "JSB_cpBase_getHandle", "Invalid private object");
    args.rval().set(opaque_to_jsval(cx, proxy->handle));
    return true;
}

// Rebinds an object to another handle. Whatever it named before, the new record has the
// do-not-free flag, so from now on collecting this object releases no native.
bool JSB_cpBase_setHandle(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!args.thisv().isObject()) return CP_FAIL(cx, "JSB_cpBase_setHandle", "Invalid jsthis object");
    if (args.length() != 1) return CP_FAIL(cx, "JSB_cpBase_setHandle", "Invalid number of arguments");
    JS::RootedObject self(cx, &args.thisv().toObject());
    // Only objects of the cp classes carry a record.
    if (cpClassIndexOf(JS::GetClass(self)) < 0) return CP_FAIL(cx, "JSB_cpBase_setHandle", "Invalid jsthis object");
    void* handle = nullptr;
    if (!jsval_to_opaque(cx, args[0], &handle)) return CP_FAIL(cx, "JSB_cpBase_setHandle", "Invalid parsing arguments");
    if (jsb_c_proxy_s* old = jsb_get_c_proxy_for_jsobject(self)) {
        // Several objects can name the same native while the table remembers one of them. The
        // entry is deleted only if it is this object's, so that another object keeps its place.
        if (old->handle && jsb_get_jsobject_for_proxy(old->handle) == self.get()) jsb_del_jsobject_for_proxy(old->handle);
        jsb_del_c_proxy_for_jsobject(self);
    }
    cpBindNew(cx, self, handle, kJsbCProxyDoNotFree);
    args.rval().setUndefined();
    return true;
}

// The number in a JS_FN row becomes the function's length property and restricts nothing. The
// natives count their arguments themselves.
const JSFunctionSpec kCpBaseMethods[] = {
    JS_FN("getHandle", JSB_cpBase_getHandle, 0, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FN("setHandle", JSB_cpBase_setHandle, 1, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FS_END};

}  // namespace

// Method rows the generated class tables take from here.
const JSFunctionSpec kCpSpaceManualMethods[] = {
    JS_FN("eachConstraint", JSB_cpSpace_eachConstraint, 2, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FN("addCollisionHandler", JSB_cpSpace_addCollisionHandler, 2, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FN("eachBody", JSB_cpSpace_eachBody, 2, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FN("addShape", JSB_cpSpace_addShape, 1, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FN("eachShape", JSB_cpSpace_eachShape, 2, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FN("addConstraint", JSB_cpSpace_addConstraint, 1, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FN("removeBody", JSB_cpSpace_removeBody, 1, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FN("addPostStepCallback", JSB_cpSpace_addPostStepCallback, 3, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FN("removeConstraint", JSB_cpSpace_removeConstraint, 1, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FN("addBody", JSB_cpSpace_addBody, 1, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FN("removeShape", JSB_cpSpace_removeShape, 1, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FS_END};
// The rows say 2 while cpEach accepts exactly one argument, the callback: the number shown to
// script as length is not the rule that is enforced.
const JSFunctionSpec kCpBodyManualMethods[] = {
    JS_FN("eachShape", JSB_cpBody_eachShape, 2, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FN("eachArbiter", JSB_cpBody_eachArbiter, 2, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FN("eachConstraint", JSB_cpBody_eachConstraint, 2, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FS_END};
const JSFunctionSpec kCpShapeManualMethods[] = {
    JS_FN("pointQuery", JSB_cpShape_pointQuery, 2, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FN("segmentQuery", JSB_cpShape_segmentQuery, 4, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FS_END};
// Both methods take no arguments, whatever length the rows announce.
const JSFunctionSpec kCpArbiterManualMethods[] = {
    JS_FN("getShapes", JSB_cpArbiter_getShapes, 2, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FN("getBodies", JSB_cpArbiter_getBodies, 2, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FS_END};

// Registers the root of the class tree, which has no parent prototype. The result is filed under
// its id because the constructor and cpObjectFor look it up there.
void JSB_cpBase_register(JSContext* cx, JS::HandleObject cp) {
    JSObject* proto = jsb_init_guarded_class(cx, cp, nullptr, cpClass(kCpBase),
                                             jsb_guarded_constructor<JSB_cpBase_constructor>, 0, nullptr,
                                             kCpBaseMethods, nullptr, std::string("cp.") + cpClass(kCpBase)->name);
    cpSetPrototype(kCpBase, proto);
}

// Adds the handle-form functions to cp itself and extra methods to two prototypes. It has to run
// after the classes for Space and PolyShape are registered, because their prototypes are fetched
// from the root table.
void cpDefineManualFunctions(JSContext* cx, JS::HandleObject cp) {
    static const JSFunctionSpec functions[] = {
        JS_FN("spaceAddCollisionHandler", JSB_cpSpaceAddCollisionHandler, 8, JSPROP_ENUMERATE | JSPROP_PERMANENT),
        JS_FN("spaceRemoveCollisionHandler", JSB_cpSpaceRemoveCollisionHandler, 3, JSPROP_ENUMERATE | JSPROP_PERMANENT),
        JS_FN("arbiterGetBodies", JSB_cpArbiterGetBodies, 1, JSPROP_ENUMERATE | JSPROP_PERMANENT),
        JS_FN("arbiterGetShapes", JSB_cpArbiterGetShapes, 1, JSPROP_ENUMERATE | JSPROP_PERMANENT),
        JS_FN("bodyGetUserData", JSB_cpBodyGetUserData, 1, JSPROP_ENUMERATE | JSPROP_PERMANENT),
        JS_FN("bodySetUserData", JSB_cpBodySetUserData, 2, JSPROP_ENUMERATE | JSPROP_PERMANENT),
        JS_FN("areaForPoly", JSB_cpAreaForPoly, 1, JSPROP_ENUMERATE | JSPROP_PERMANENT),
        JS_FN("momentForPoly", JSB_cpMomentForPoly, 3, JSPROP_ENUMERATE | JSPROP_PERMANENT),
        JS_FN("centroidForPoly", JSB_cpCentroidForPoly, 1, JSPROP_ENUMERATE | JSPROP_PERMANENT),
        JS_FN("recenterPoly", JSB_cpRecenterPoly, 1, JSPROP_ENUMERATE | JSPROP_PERMANENT),
        JS_FN("momentForSegment", JSB_cpMomentForSegment, 4, JSPROP_ENUMERATE | JSPROP_PERMANENT),
        JS_FS_END};
    jsb_define_natives(cx, cp, functions, "cp");
    static const JSFunctionSpec spaceExtras[] = {
        JS_FN("segmentQueryFirst", JSB_cpSpace_segmentQueryFirst, 4, JSPROP_ENUMERATE | JSPROP_PERMANENT),
        JS_FN("pointQueryNearest", JSB_cpSpace_pointQueryNearest, 3, JSPROP_ENUMERATE | JSPROP_PERMANENT),
        JS_FN("removeCollisionHandler", JSB_cpSpace_removeCollisionHandler, 2, JSPROP_ENUMERATE | JSPROP_PERMANENT),
        JS_FN("setDefaultCollisionHandler", JSB_cpSpace_setDefaultCollisionHandler, 2,
              JSPROP_ENUMERATE | JSPROP_PERMANENT),
        JS_FS_END};
    static const JSFunctionSpec polyExtras[] = {
        JS_FN("getVerts", JSB_cpPolyShape_getVerts, 0, JSPROP_ENUMERATE | JSPROP_PERMANENT), JS_FS_END};
    JS::RootedObject space(cx, cpPrototype(kCpSpace));
    JS::RootedObject poly(cx, cpPrototype(kCpPolyShape));
    // A class without a prototype is passed over without a report, so calling this too early shows
    // only as missing methods.
    if (space) jsb_define_natives(cx, space, spaceExtras);
    if (poly) jsb_define_natives(cx, poly, polyExtras);
}

}  // namespace cpjs
}  // namespace mosaic
