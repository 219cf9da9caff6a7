/*
 * Native functions behind script methods of nodes, textures, layers, sprites, sprite batches,
 * clipping nodes and scenes. Most of them resolve the receiver, check the argument count and
 * convert any argument before touching the engine, so a refused call leaves the engine object as
 * it was. The templates in the unnamed namespaces hold that sequence for methods of the same form;
 * the exported functions supply the engine call and the name used in errors. Returning false means
 * the call itself failed, whereas an init that fails in the engine is an ordinary false result for
 * the script.
 */
#include "engine/scripting/js-bindings/manual/mosaic_specifics_nodes.h"

#include <typeinfo>

#include <js/Array.h>
#include <vector>

#include "engine/actions/GridBase.h"
#include "engine/foundation/AffineTransform.h"
#include "engine/foundation/Mat4.h"
#include "engine/navmesh/NavMesh.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Camera.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NodeGrid.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_type_class.h"
#include "engine/scripting/js-bindings/manual/mosaic_specifics_support.h"

namespace mosaic {

namespace {

// The receiver of a method whose failures are logged with its prefix.
template <class T>
T* specificsNodesReceiver(JSContext* cx, const JS::CallArgs& args, const char* function) {
    // A null result means the error has already been reported, so a caller just returns false and
    // adds no message of its own.
    T* native = specifics::self<T>(args);
    // The line given is this template's, the same for every caller; the function name is what
    // tells the methods apart in the log.
    if (!native) specifics::failSuffix(cx, __LINE__, function, " : Invalid Native Object");
    return native;
}

// A method of one bound object argument (null accepted or not) that calls
// one setter.
template <class Owner, class Arg, void (Owner::*Set)(Arg*)>
bool specificsNodesSetObject(JSContext* cx, unsigned argc, JS::Value* vp, const char* function, bool nullAccepted) {
    // The setter is a template argument, so each instantiation is tied at compile time to one
    // member function taking a single pointer and returning void.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Owner* owner = specificsNodesReceiver<Owner>(cx, args, function);
    if (!owner) return false;
    // The count is settled before args[0] is read, because a call without arguments has no such
    // slot.
    if (argc != 1) return jsb_binding_count_error(cx, function, argc, 1);
    Arg* value = nullptr;
    // Only a real null passes as null. With nullAccepted, setGrid(null) reaches the setter as a
    // null pointer, while setGrid(undefined) fails as a bad argument and the setter does not run.
    if (!specifics::boundArgument<Arg>(cx, args[0], nullAccepted, function, &value)) return false;
    (owner->*Set)(value);
    args.rval().setUndefined();
    return true;
}

// A scene getter answering an engine object, or null. Without a script class
// for the object's type there is nothing to bind it to: null as well.
template <class T, T* (Scene::*Get)() const>
bool specificsNodesSceneObject(JSContext* cx, unsigned argc, JS::Value* vp, const char* function,
                               const char* rootName) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Scene* scene = specificsNodesReceiver<Scene>(cx, args, function);
    if (!scene) return false;
    if (argc != 0) return jsb_binding_count_error(cx, function, argc, 0);
    T* native = (scene->*Get)();
    JSObject* object = nullptr;
    // The new object is held by a plain, unrooted pointer, so nothing that can run the GC may be
    // put between this line and storing it in rval.
    if (native) object = jsb_ref_get_or_create_jsobject(cx, native, js_get_type_from_native<T>(native), rootName);
    args.rval().setObjectOrNull(object);
    return true;
}

}  // namespace

bool js_mosaic_NodeGrid_setGrid(JSContext* cx, unsigned argc, JS::Value* vp) {
    return specificsNodesSetObject<NodeGrid, GridBase, &NodeGrid::setGrid>(cx, argc, vp, "js_mosaic_NodeGrid_setGrid",
                                                                           true);
}

// Tries the argument as a Mat4 first and as an AffineTransform only when that fails, so a value
// both conversions accept is taken as a matrix. The two cases call different overloads: the matrix
// goes by pointer, the affine transform as an object.
bool js_mosaic_Node_setAdditionalTransform(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* function = "js_mosaic_Node_setAdditionalTransform";
    Node* node = specificsNodesReceiver<Node>(cx, args, function);
    if (!node) return false;
    if (argc == 1) {
        Mat4 matrix;
        if (jsval_to_matrix(cx, args[0], &matrix)) {
            node->setAdditionalTransform(&matrix);
            args.rval().setUndefined();
            return true;
        }
        // The matrix conversion logged why it refused; try the other shape.
        if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
        AffineTransform affine;
        if (jsval_to_ccaffinetransform(cx, args[0], &affine)) {
            node->setAdditionalTransform(affine);
            args.rval().setUndefined();
            return true;
        }
        // An exception from the second conversion is dropped like the first, so a value of neither
        // shape ends in the count error below, the same one that zero or two arguments give.
        if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
    }
    return jsb_binding_count_error_short(cx, function);
}

namespace {

// Four GL enums, as a table's unsigned parameters convert them.
const JsbHandNative kTexture2DSetTexParameters = jsb_hand_method<Texture2D>(
    js_mosaic_CCTexture2D_setTexParameters,
    {"js_mosaic_CCTexture2D_setTexParameters", "cc.Texture2D", "setTexParameters",
     specifics::kFile},
    [](Texture2D& t, unsigned minFilter, unsigned magFilter, unsigned wrapS, unsigned wrapT) {
        // Filled by position: the script's order of min filter, mag filter, wrap S, wrap T has to
        // match the field order of TexParams. All four are unsigned, so a swap would still
        // compile.
        t.setTexParameters(Texture2D::TexParams{minFilter, magFilter, wrapS, wrapT});
    });

}  // namespace

// This function and the entry above refer to each other: the entry is built with this function's
// address, and this function passes the whole call on to the entry.
bool js_mosaic_CCTexture2D_setTexParameters(JSContext* cx, unsigned argc, JS::Value* vp) {
    return kTexture2DSetTexParameters.call(cx, argc, vp);
}

bool js_mosaic_CCLayer_init(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* function = "js_mosaic_CCLayer_init";
    Layer* layer = specificsNodesReceiver<Layer>(cx, args, function);
    if (!layer) return false;
    if (argc != 0) return jsb_binding_count_error(cx, function, argc, 0);
    // A failed init raises nothing; the script has to test the returned boolean.
    args.rval().setBoolean(layer->init());
    return true;
}

// Does not look at argc, so extra arguments are ignored. A bad receiver raises the bare message,
// without the function name that the neighbouring methods put in front.
bool js_mosaic_Sprite_textureLoaded(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Sprite* sprite = specifics::self<Sprite>(args);
    if (!sprite) {
        JS_ReportErrorUTF8(cx, "Invalid Native Object");
        return false;
    }
    args.rval().setBoolean(sprite->getTexture() != nullptr);
    return true;
}

namespace {

// The one bound jsb.PolygonInfo argument (null refused) handed to a sprite.
template <class Call>
bool specificsNodesWithPolygon(JSContext* cx, unsigned argc, JS::Value* vp, const char* function, Call call) {
    // The call runs only with a resolved sprite and a non-null polygon. It must write rval itself,
    // since nothing is stored there after it returns.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Sprite* sprite = specificsNodesReceiver<Sprite>(cx, args, function);
    if (!sprite) return false;
    if (argc != 1) return jsb_binding_count_error(cx, function, argc, 1);
    PolygonInfo* info = nullptr;
    if (!specifics::boundArgument<PolygonInfo>(cx, args[0], false, function, &info)) return false;
    call(*sprite, *info, args.rval());
    return true;
}

}  // namespace

bool js_mosaic_Sprite_initWithPolygon(JSContext* cx, unsigned argc, JS::Value* vp) {
    return specificsNodesWithPolygon(cx, argc, vp, "js_mosaic_Sprite_initWithPolygon",
                                     [](Sprite& sprite, const PolygonInfo& info, JS::MutableHandleValue rval) {
                                         // Here the engine's outcome is the script's result; the
                                         // setter below has none and answers undefined.
                                         rval.setBoolean(sprite.initWithPolygon(info));
                                     });
}

bool js_mosaic_Sprite_setPolygonInfo(JSContext* cx, unsigned argc, JS::Value* vp) {
    return specificsNodesWithPolygon(cx, argc, vp, "js_mosaic_Sprite_setPolygonInfo",
                                     [](Sprite& sprite, const PolygonInfo& info, JS::MutableHandleValue rval) {
                                         sprite.setPolygonInfo(info);
                                         rval.setUndefined();
                                     });
}

bool js_mosaic_SpriteBatchNode_getDescendants(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* function = "js_mosaic_SpriteBatchNode_getDescendants";
    SpriteBatchNode* batch = specificsNodesReceiver<SpriteBatchNode>(cx, args, function);
    if (!batch) return false;
    if (argc != 0) return jsb_binding_count_error(cx, function, argc, 0);
    // A copy: creating script objects may run the GC, never the batch's list.
    const std::vector<Sprite*> descendants = batch->getDescendants();
    // Rooted for the whole loop, because making each sprite's object and storing it can both run
    // the GC.
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return false;
    js_type_class* typeClass = nullptr;
    // Calling front() on an empty vector is undefined, hence the test. With no descendants the
    // type stays null, the loop does not run and the script gets an empty array.
    if (!descendants.empty()) typeClass = js_get_type_from_native<Sprite>(descendants.front());
    for (size_t i = 0; i < descendants.size(); ++i) {
        Sprite* sprite = descendants[i];
        // Starts as null so that a missing sprite still fills its slot, and is rooted so the new
        // object survives the store below.
        JS::RootedValue element(cx, JS::NullValue());
        if (sprite) {
            JSObject* object = jsb_ref_get_or_create_jsobject(cx, sprite, typeClass, "mosaic::Sprite");
            element = JS::ObjectOrNullValue(object);
        }
        // The array starts at length 0 and grows with each index. A list of sprite, null, sprite
        // gives length 3 with null at index 1, so script positions match the batch's list.
        JS_SetElement(cx, array, static_cast<uint32_t>(i), element);
    }
    args.rval().setObject(*array);
    return true;
}

bool js_mosaic_ClippingNode_init(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* function = "js_mosaic_ClippingNode_init";
    ClippingNode* clipping = specificsNodesReceiver<ClippingNode>(cx, args, function);
    if (!clipping) return false;
    if (argc == 0) {
        args.rval().setBoolean(clipping->init());
        return true;
    }
    // Only calls with two or more arguments get this error, since a call with none was answered
    // above.
    if (argc != 1) return jsb_binding_count_error(cx, function, argc, 1);
    Node* stencil = nullptr;
    // Null is refused, so the overload taking a stencil is not reached with a null pointer; a
    // script that wants no stencil calls init() without arguments.
    if (!specifics::boundArgument<Node>(cx, args[0], false, function, &stencil)) return false;
    args.rval().setBoolean(clipping->init(stencil));
    return true;
}

// Null is refused here, unlike in setNavMeshDebugCamera, so the two camera setters are not
// interchangeable for a script that passes null.
bool js_mosaic_Scene_setPhysics3DDebugCamera(JSContext* cx, unsigned argc, JS::Value* vp) {
    return specificsNodesSetObject<Scene, Camera, &Scene::setPhysics3DDebugCamera>(
        cx, argc, vp, "js_mosaic_Scene_setPhysics3DDebugCamera", false);
}

bool js_mosaic_Scene_initWithPhysics(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* function = "js_mosaic_Scene_initWithPhysics";
    Scene* scene = specificsNodesReceiver<Scene>(cx, args, function);
    if (!scene) return false;
    if (argc != 0) return jsb_binding_count_error(cx, function, argc, 0);
    args.rval().setBoolean(scene->initWithPhysics());
    return true;
}

// A scene whose getter gives no world answers null to the script; that is a normal result and
// raises nothing.
bool js_mosaic_Scene_getPhysics3DWorld(JSContext* cx, unsigned argc, JS::Value* vp) {
    return specificsNodesSceneObject<Physics3DWorld, &Scene::getPhysics3DWorld>(
        cx, argc, vp, "js_mosaic_Scene_getPhysics3DWorld", "mosaic::Physics3DWorld");
}

bool js_mosaic_Scene_getNavMesh(JSContext* cx, unsigned argc, JS::Value* vp) {
    return specificsNodesSceneObject<NavMesh, &Scene::getNavMesh>(cx, argc, vp, "js_mosaic_Scene_getNavMesh",
                                                                  "mosaic::NavMesh");
}

bool js_mosaic_Scene_setNavMeshDebugCamera(JSContext* cx, unsigned argc, JS::Value* vp) {
    return specificsNodesSetObject<Scene, Camera, &Scene::setNavMeshDebugCamera>(
        cx, argc, vp, "js_mosaic_Scene_setNavMeshDebugCamera", true);
}

// Null is accepted and handed to the scene as a null pointer.
bool js_mosaic_Scene_setNavMesh(JSContext* cx, unsigned argc, JS::Value* vp) {
    return specificsNodesSetObject<Scene, NavMesh, &Scene::setNavMesh>(cx, argc, vp, "js_mosaic_Scene_setNavMesh",
                                                                       true);
}

}  // namespace mosaic
