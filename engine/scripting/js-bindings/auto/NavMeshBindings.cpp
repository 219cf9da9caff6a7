/*
 * Publishes the navigation mesh, its agents and its obstacles to scripts under the jsb namespace.
 * js_mosaic_navmesh_register_all is the entry point: it makes sure the namespace object exists,
 * builds one BindingContext for the module and passes it to the three class functions in turn. Two
 * converter specialisations at the top let the toolkit carry an agent's parameter struct in and
 * off-mesh link data out.
 */
#include "engine/navmesh/NavMesh.h"
#include "engine/navmesh/NavMeshAgent.h"
#include "engine/navmesh/NavMeshObstacle.h"
#include "engine/renderer/Renderer.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_navmesh_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/navmesh/jsb_navmesh_conversions.h"

namespace mosaic {

// Lets bound functions take a NavMeshAgentParam, with jsval_to_NavMeshAgentParam doing the
// conversion. A specialisation must be declared before the first use that would instantiate the
// general template, so it has to stay above the register functions.
template <>
struct JsbArg<NavMeshAgentParam> : JsbArgBool<NavMeshAgentParam, jsval_to_NavMeshAgentParam> {};
// The opposite direction, for results only: no JsbArg is given for OffMeshLinkData here. The same
// rule of declaring it before use applies.
template <>
struct JsbRet<OffMeshLinkData> : JsbRetByRef<OffMeshLinkData, offMeshLinkData_to_jsval> {};

namespace {

// Has static storage, so it outlives the local context in register_all that is built from it.
const BindingModule kJsbNavMeshModule = {"js_mosaic_navmesh_", "engine/scripting/js-bindings/auto/jsb_mosaic_navmesh_auto",
                                         "mosaic::"};

}  // namespace

void js_mosaic_navmesh_NavMeshObstacle_register(BindingContext& ctx) {
    using O = NavMeshObstacle;
    // The component name getter is wrapped in a lambda with a deduced return type, so a reference
    // result would be turned into a plain value before the toolkit converts it.
    ctx.cls<O>("jsb", "NavMeshObstacle")
        .parent<Component>()
        .constructor()
        .method("getSyncFlag", &O::getSyncFlag)
        .method("initWith", &O::initWith)
        .method("syncToObstacle", &O::syncToObstacle)
        .method("syncToNode", &O::syncToNode)
        .method("getHeight", &O::getHeight)
        .method("setSyncFlag", &O::setSyncFlag)
        .method("getRadius", &O::getRadius)
        .staticMethod("create", &O::create)
        .staticMethod("getNavMeshObstacleComponentName", []() { return O::getNavMeshObstacleComponentName(); });
}

void js_mosaic_navmesh_NavMeshAgent_register(BindingContext& ctx) {
    using A = NavMeshAgent;
    ctx.cls<A>("jsb", "NavMeshAgent")
        .parent<Component>()
        .constructor()
        .method("setMaxSpeed", &A::setMaxSpeed)
        .method("syncToNode", &A::syncToNode)
        .method("completeOffMeshLink", &A::completeOffMeshLink)
        .method("getSeparationWeight", &A::getSeparationWeight)
        .method("setAutoTraverseOffMeshLink", &A::setAutoTraverseOffMeshLink)
        .method("getCurrentVelocity", &A::getCurrentVelocity)
        .method("syncToAgent", &A::syncToAgent)
        .method("isOnOffMeshLink", &A::isOnOffMeshLink)
        .method("setSeparationWeight", &A::setSeparationWeight)
        .method("pause", &A::pause)
        .method("setAutoOrientation", &A::setAutoOrientation)
        .method("getHeight", &A::getHeight)
        .method("getMaxSpeed", &A::getMaxSpeed)
        .method("getCurrentOffMeshLinkData", &A::getCurrentOffMeshLinkData)
        .method("getRadius", &A::getRadius)
        .method("setSyncFlag", &A::setSyncFlag)
        .method("getSyncFlag", &A::getSyncFlag)
        .method("resume", &A::resume)
        .method("stop", &A::stop)
        .method("setMaxAcceleration", &A::setMaxAcceleration)
        .method("setOrientationRefAxes", &A::setOrientationRefAxes)
        .method("getMaxAcceleration", &A::getMaxAcceleration)
        .method("setHeight", &A::setHeight)
        .method("getObstacleAvoidanceType", [](A& a) { return static_cast<unsigned int>(a.getObstacleAvoidanceType()); })
        .method("getVelocity", &A::getVelocity)
        .method("setRadius", &A::setRadius)
        .method("setObstacleAvoidanceType", [](A& a, unsigned short type) {
            // The cast keeps the low eight bits of the script's number: 3 stays 3, while 259
            // becomes 3 as well. The getter widens the other way, to unsigned int.
            a.setObstacleAvoidanceType(static_cast<uint8_t>(type));
        })
        .staticMethod("getNavMeshAgentComponentName", []() { return A::getNavMeshAgentComponentName(); })
        .staticMethod("create", &A::create);
}

void js_mosaic_navmesh_NavMesh_register(BindingContext& ctx) {
    using N = NavMesh;
    // Unlike the agent and the obstacle, the mesh names no parent class.
    ctx.cls<N>("jsb", "NavMesh")
        .constructor()
        .method("removeNavMeshObstacle", &N::removeNavMeshObstacle)
        .method("removeNavMeshAgent", &N::removeNavMeshAgent)
        .method("update", &N::update)
        .method("isDebugDrawEnabled", &N::isDebugDrawEnabled)
        .method(
            "addNavMeshAgent",
            [](N& n, NavMeshAgent* agent) -> JsbChecked<> { return {n.addNavMeshAgent(agent)}; })
        .method("addNavMeshObstacle",
                [](N& n, NavMeshObstacle* obstacle) -> JsbChecked<> {
                    // The arrow return type is needed because a braced list gives a lambda nothing
                    // to deduce its type from.
                    return {n.addNavMeshObstacle(obstacle)};
                })
        .method("setDebugDrawEnable", &N::setDebugDrawEnable)
        .method("debugDraw", &N::debugDraw)
        .staticMethod("create", &N::create);
}

void js_mosaic_navmesh_register_all(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    // Runs before the class functions because all three place their class in jsb. The object is
    // held in a rooted handle since creating it may trigger a garbage collection.
    get_or_create_js_obj(cx, global, "jsb", &ns);
    BindingContext ctx(cx, global, kJsbNavMeshModule);
    js_mosaic_navmesh_NavMeshObstacle_register(ctx);
    js_mosaic_navmesh_NavMeshAgent_register(ctx);
    js_mosaic_navmesh_NavMesh_register(ctx);
}

}  // namespace mosaic
