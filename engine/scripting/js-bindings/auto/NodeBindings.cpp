/*
 * Publishes cc.Node, whose methods are inherited by the script classes that name Node as parent,
 * and the bare cc.NodeRGBA. Calls arrive with converted arguments and go to the engine either
 * through a member pointer or through a small lambda that picks an overload, changes an integer's
 * width or narrows what may be passed. Nodes made by the Node constructor or by its create
 * function are first charged to an account, and one that the account refuses is never handed to
 * the script. The constructors also take an extra reference, which the create function must not
 * do.
 */
#include "engine/scripting/js-bindings/auto/NodeBindings.h"

#include <functional>
#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

namespace {

// `new cc.Node()` and "ctor" want a fresh native that the binding then
// autoreleases once; the engine's constructors are protected, so take the
// creation result and hold it once more (the two pool entries then balance
// the two references).
template <class T>
T* nodeBindingsFresh(T* made) {
    // Counting it through: creation leaves one reference and one pending pool release, this retain
    // makes two references, and the binding's autorelease makes two pending releases. Two minus
    // two is zero, so the object goes away unless something else has retained it by then. Without
    // the retain, the second release would hit an object already destroyed. Null passes straight
    // through, so a failed creation can be handed in directly.
    if (made) made->retain();
    return made;
}

}  // namespace

// Where an entry has two names, the first is the script's and the second the engine's. Take care
// with the transforms, whose names shift between the two sides: the script's
// getNodeToWorldTransform reaches getNodeToWorldAffineTransform, and the script's
// getNodeToWorldTransform3D reaches the engine's getNodeToWorldTransform. The parent and
// world-to-node getters follow the same pattern. The setter is not shifted:
// setNodeToParentTransform reaches the engine function of that name, so its counterpart among the
// getters is getNodeToParentTransform3D. Binding by matching names would change what existing
// scripts receive.
void js_mosaic_Node_register(BindingContext& ctx) {
    // Some entries below do more than forward. setOpacity takes an unsigned short and keeps its
    // low eight bits, so 255 stays 255 and 256 becomes 0, while the opacity getters widen to
    // unsigned int. setParent calls linkToParent and nothing else, so it does not go through
    // addChild. JsbNonNull parameters turn null away before the lambda runs, whereas plain pointer
    // parameters pass on whatever was converted. Getters wrapped in a single-entry overloads take
    // a non-const Node, which selects the non-const engine function where both exist.
    ctx.cls<Node>("cc", "Node")
        .constructor([]() -> Node* {
            // Past the account the constructor gives nothing: the account's
            // refusal, raised by the construction.
            Node* node = Node::create();
            // The charge has to come before the extra retain. A refused node leaves here with only
            // the reference that creation gave it, which the pool drops later; had it been
            // retained first, that second reference would never be released, because the binding
            // receives null and has nothing to autorelease. The null test comes first so that a
            // failed creation is not charged; it then falls through to nodeBindingsFresh, which
            // returns null as well.
            if (node && !node->chargeAsScriptNode()) return nullptr;
            return nodeBindingsFresh(node);
        })
        .extendable()
        .method("addChild",
                overloads([](Node& n, Node* child, int z) { n.addChild(child, z); },
                          [](Node& n, Node* child) { n.addChild(child); },
                          [](Node& n, Node* child, int z, int tag) { n.addChild(child, z, tag); },
                          [](Node& n, Node* child, int z, const std::string& name) {
                              // The two three-argument forms are told apart by the type of the
                              // last value: addChild(child, 1, 7) sets a tag, and addChild(child,
                              // 1, "hud") sets a name. With fewer arguments the count decides, so
                              // addChild(child, 1) takes the z form and addChild(child) leaves the
                              // order to the engine's own one-argument function.
                              n.addChild(child, z, name);
                          }))
        .method(
            "removeComponent",
            overloads([](Node& n, const std::string& name) { return n.removeComponent(name); },
                      [](Node& n, Component* component) { return n.removeComponent(component); }))
        // Bodies have no script class of their own: a script holds one as
        // the component object that getPhysicsBody hands out. Null removes
        // the node's body; any other object (a plain component included) is
        // of the wrong class.
        .method("setPhysicsBody", &Node::setPhysicsBody)
        .method("getShaderProgram", "getGLProgram", &Node::getGLProgram)
        .method("getDescription", &Node::getDescription)
        .method("setOpacityModifyRGB", &Node::setOpacityModifyRGB)
        .method("setCascadeOpacityEnabled", &Node::setCascadeOpacityEnabled)
        .method("getChildren",
                overloads([](Node& n) -> const Vector<Node*>& { return n.getChildren(); }))
        .method("setOnExitCallback", &Node::setOnExitCallback)
        .method("isIgnoreAnchorPointForPosition", &Node::isIgnoreAnchorPointForPosition)
        .method("getChildByName", &Node::getChildByName)
        .method("updateDisplayedOpacity", &Node::updateDisplayedOpacity)
        .method("init", &Node::init)
        .method("getCameraMask", &Node::getCameraMask)
        .method("setRotation", &Node::setRotation)
        .method("setScaleZ", &Node::setScaleZ)
        .method("setScaleY", &Node::setScaleY)
        .method("setScaleX", &Node::setScaleX)
        .method("getColor", &Node::getColor)
        .method("setonEnterTransitionDidFinishCallback",
                &Node::setonEnterTransitionDidFinishCallback)
        .method("removeAllComponents", &Node::removeAllComponents)
        .method("getOpacity", [](Node& n) { return static_cast<unsigned int>(n.getOpacity()); })
        .method("setCameraMask", defaults(&Node::setCameraMask, true))
        .method("getTag", &Node::getTag)
        .method("getonEnterTransitionDidFinishCallback",
                &Node::getonEnterTransitionDidFinishCallback)
        .method("getNodeToWorldTransform", "getNodeToWorldAffineTransform",
                &Node::getNodeToWorldAffineTransform)
        .method("getPosition3D", &Node::getPosition3D)
        .method("removeChild", defaults(&Node::removeChild, true))
        .method("getScene", &Node::getScene)
        .method("getEventDispatcher", &Node::getEventDispatcher)
        .method("setSkewX", &Node::setSkewX)
        .method("setGLProgramState", &Node::setGLProgramState)
        .method("setOnEnterCallback", &Node::setOnEnterCallback)
        .method("stopActionsByFlags", &Node::stopActionsByFlags)
        .method("setNormalizedPosition", &Node::setNormalizedPosition)
        .method("setonExitTransitionDidStartCallback", &Node::setonExitTransitionDidStartCallback)
        .method("convertTouchToNodeSpace",
                [](Node& n, JsbNonNull<Touch> t) { return n.convertTouchToNodeSpace(t); })
        .method("removeAllChildren", "removeAllChildrenWithCleanup",
                overloads([](Node& n) { n.removeAllChildren(); },
                          [](Node& n, bool cleanup) { n.removeAllChildrenWithCleanup(cleanup); }))
        .method("getRotationX", "getRotationSkewX", &Node::getRotationSkewX)
        .method("getRotationY", "getRotationSkewY", &Node::getRotationSkewY)
        .method("getNodeToWorldTransform3D", "getNodeToWorldTransform",
                &Node::getNodeToWorldTransform)
        .method("isCascadeOpacityEnabled", &Node::isCascadeOpacityEnabled)
        .method("setParent", [](Node& n, Node* parent) { n.linkToParent(parent); })
        .method("getName", &Node::getName)
        .method("getRotation3D", &Node::getRotation3D)
        .method("getNodeToParentTransform", "getNodeToParentAffineTransform",
                overloads([](Node& n) { return n.getNodeToParentAffineTransform(); },
                          [](Node& n, Node* ancestor) {
                              // The ancestor form shares its script name with the form that takes
                              // no argument. The same pair appears again under
                              // getNodeToParentTransform3D, there calling the engine functions
                              // without Affine in their name, so a change to the accepted
                              // arguments belongs in both places if the two script getters are to
                              // stay parallel.
                              return n.getNodeToParentAffineTransform(ancestor);
                          }))
        .method("convertTouchToNodeSpaceAR",
                [](Node& n, JsbNonNull<Touch> t) { return n.convertTouchToNodeSpaceAR(t); })
        .method("getOnEnterCallback", &Node::getOnEnterCallback)
        .method("isOpacityModifyRGB", &Node::isOpacityModifyRGB)
        .method("stopActionByTag", &Node::stopActionByTag)
        .method("reorderChild", &Node::reorderChild)
        .method("ignoreAnchorPointForPosition", &Node::ignoreAnchorPointForPosition)
        .method("setSkewY", &Node::setSkewY)
        .method("setRotation3D", &Node::setRotation3D)
        .method("setPositionX", &Node::setPositionX)
        .method("setNodeToParentTransform", &Node::setNodeToParentTransform)
        .method("getAnchorPoint", &Node::getAnchorPoint)
        .method("getNumberOfRunningActions", &Node::getNumberOfRunningActions)
        .method("updateTransform", &Node::updateTransform)
        .method("isVisible", &Node::isVisible)
        .method("getChildrenCount",
                [](Node& n) { return static_cast<ssize_t>(n.getChildrenCount()); })
        .method(
            "getNodeToParentTransform3D", "getNodeToParentTransform",
            overloads([](Node& n) { return n.getNodeToParentTransform(); },
                      [](Node& n, Node* ancestor) { return n.getNodeToParentTransform(ancestor); }))
        .method("convertToNodeSpaceAR", &Node::convertToNodeSpaceAR)
        .method("addComponent", &Node::addComponent)
        .method("runAction", &Node::runAction)
        .method("visit", overloads([](Node& n, Renderer* renderer, const Mat4& transform,
                                      unsigned int flags) { n.visit(renderer, transform, flags); },
                                   [](Node& n) { n.visit(); }))
        .method("setShaderProgram", "setGLProgram", &Node::setGLProgram)
        .method("getRotation", &Node::getRotation)
        // Declared as a component so that the object is made with the
        // nearest bound class.
        .method("getPhysicsBody", [](Node& n) -> Component* { return n.getPhysicsBody(); })
        .method("getAnchorPointInPoints", &Node::getAnchorPointInPoints)
        .method("getRotationQuat", &Node::getRotationQuat)
        .method("removeChildByName", defaults(&Node::removeChildByName, true))
        .method("setVertexZ", "setPositionZ", &Node::setPositionZ)
        .method("getGLProgramState", &Node::getGLProgramState)
        // Scheduling, actions and listeners use these at once: null is an
        // argument error.
        .method("setScheduler", [](Node& n, JsbNonNull<Scheduler> v) { n.setScheduler(v); })
        .method("stopAllActions", &Node::stopAllActions)
        .method("getSkewX", &Node::getSkewX)
        .method("getSkewY", &Node::getSkewY)
        .method("isScheduled", [](Node& n, const std::string& key) { return n.isScheduled(key); })
        .method("getDisplayedColor", &Node::getDisplayedColor)
        .method("getActionByTag", &Node::getActionByTag)
        .method("setRotationX", "setRotationSkewX", &Node::setRotationSkewX)
        .method("setRotationY", "setRotationSkewY", &Node::setRotationSkewY)
        .method("setName", &Node::setName)
        .method("getDisplayedOpacity",
                [](Node& n) { return static_cast<unsigned int>(n.getDisplayedOpacity()); })
        .method("getLocalZOrder", &Node::getLocalZOrder)
        .method("getScheduler", overloads([](Node& n) { return n.getScheduler(); }))
        .method("getOrderOfArrival", &Node::getOrderOfArrival)
        .method("setActionManager",
                [](Node& n, JsbNonNull<ActionManager> v) { n.setActionManager(v); })
        .method("getPosition", overloads([](Node& n) { return n.getPosition(); }))
        .method("isRunning", &Node::isRunning)
        .method("getParent", overloads([](Node& n) { return n.getParent(); }))
        .method("getWorldToNodeTransform3D", "getWorldToNodeTransform",
                &Node::getWorldToNodeTransform)
        .method("getPositionY", &Node::getPositionY)
        .method("getPositionX", &Node::getPositionX)
        .method("removeChildByTag", defaults(&Node::removeChildByTag, true))
        .method("setPositionY", &Node::setPositionY)
        .method("updateDisplayedColor", &Node::updateDisplayedColor)
        .method("setVisible", &Node::setVisible)
        .method("getParentToNodeTransform", "getParentToNodeAffineTransform",
                &Node::getParentToNodeAffineTransform)
        .method("getVertexZ", "getPositionZ", &Node::getPositionZ)
        .method("setGlobalZOrder", &Node::setGlobalZOrder)
        .method("setScale", overloads([](Node& n, float scale) { n.setScale(scale); },
                                      [](Node& n, float x, float y) { n.setScale(x, y); }))
        .method("getOnExitCallback", &Node::getOnExitCallback)
        .method("getChildByTag", &Node::getChildByTag)
        .method("setOrderOfArrival", &Node::setOrderOfArrival)
        .method("getScaleZ", &Node::getScaleZ)
        .method("getScaleY", &Node::getScaleY)
        .method("getScaleX", &Node::getScaleX)
        .method("setLocalZOrder", &Node::setLocalZOrder)
        .method("setCascadeColorEnabled", &Node::setCascadeColorEnabled)
        .method(
            "setOpacity",
            [](Node& n, unsigned short opacity) { n.setOpacity(static_cast<uint8_t>(opacity)); })
        .method("getComponent", &Node::getComponent)
        .method("getContentSize", &Node::getContentSize)
        .method("stopAllActionsByTag", &Node::stopAllActionsByTag)
        .method("getBoundingBox", &Node::getBoundingBox)
        .method("setEventDispatcher",
                [](Node& n, JsbNonNull<EventDispatcher> v) { n.setEventDispatcher(v); })
        .method("getGlobalZOrder", &Node::getGlobalZOrder)
        .method("draw", overloads([](Node& n, Renderer* renderer, const Mat4& transform,
                                     unsigned int flags) { n.draw(renderer, transform, flags); },
                                  [](Node& n) { n.draw(); }))
        .method("setUserObject", &Node::setUserObject)
        // The engine calls the callback for every match without testing it:
        // a value that is not a function is refused.
        .method(
            "enumerateChildren",
            [](Node& n, const std::string& name, const JsbRequiredCallback<bool(Node*)>& callback) {
                // By this point the wrapper has already turned away anything that is not a
                // function, so fn can go to the engine without a test. Its type is bool(Node*):
                // the script function is given the matched node, and its result goes back to the
                // engine as a bool. An optional callback type would not do here, because an empty
                // std::function throws when it is called.
                n.enumerateChildren(name, callback.fn);
            })
        .method("getonExitTransitionDidStartCallback", &Node::getonExitTransitionDidStartCallback)
        .method("removeFromParent", "removeFromParentAndCleanup",
                overloads([](Node& n) { n.removeFromParent(); },
                          [](Node& n, bool cleanup) { n.removeFromParentAndCleanup(cleanup); }))
        .method("setPosition3D", &Node::setPosition3D)
        .method("update", &Node::update)
        .method("sortAllChildren", &Node::sortAllChildren)
        .method("getWorldToNodeTransform", "getWorldToNodeAffineTransform",
                &Node::getWorldToNodeAffineTransform)
        .method("getScale", &Node::getScale)
        .method("getNormalizedPosition", &Node::getNormalizedPosition)
        .method("getParentToNodeTransform3D", "getParentToNodeTransform",
                &Node::getParentToNodeTransform)
        .method("convertToNodeSpace", &Node::convertToNodeSpace)
        .method("setTag", &Node::setTag)
        .method("isCascadeColorEnabled", &Node::isCascadeColorEnabled)
        .method("setRotationQuat", &Node::setRotationQuat)
        .method("stopAction", &Node::stopAction)
        .method("getActionManager", overloads([](Node& n) { return n.getActionManager(); }))
        .staticMethod("create", []() -> Node* {
            // There is no nodeBindingsFresh on this path. A static function returns an object that
            // the pool already owns, and the binding does not autorelease it a second time as it
            // does for a constructed one, so an extra retain here would leave a reference that
            // nothing releases.
            Node* node = Node::create();
            // Reads as (node && charged) ? node : nullptr, since the conditional operator binds
            // more loosely than &&. The short circuit keeps a null node from being charged. Each
            // node is charged once, because the constructor and this function are separate routes
            // and neither calls the other. A refused node is left to the pool and the script gets
            // null.
            return node && node->chargeAsScriptNode() ? node : nullptr;
        });
}

void js_mosaic___NodeRGBA_register(BindingContext& ctx) {
    // The third string carries the engine's class name, needed because it differs from the
    // script's: the C++ type starts with two underscores. The constructor still has to go through
    // nodeBindingsFresh, as the binding autoreleases this object just as it does a plain node.
    // Being extendable, it can serve as a base for script classes, like cc.Node itself.
    ctx.cls<__NodeRGBA>("cc", "NodeRGBA", "__NodeRGBA")
        .parent<Node>()
        .constructor([]() { return nodeBindingsFresh(__NodeRGBA::create()); })
        .extendable();
}

}  // namespace mosaic
