/*
 * Checks that a node's physics body can be read, moved, cleared and refused through the script
 * functions getPhysicsBody and setPhysicsBody. The fixture makes one node and one body natively
 * and publishes the node as a script global. Each test then runs script through eval and compares
 * the result with the native pointers, so both sides must agree on who holds the body.
 */
#include <gtest/gtest.h>

#include <chipmunk/chipmunk.h>

#include <string>

#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_auto.h"
#include "engine/scripting/js-bindings/manual/jsb_mosaic_manual.h"
#include "tests/scripting/BindingTestSupport.h"

namespace mosaic {
namespace node_physics_body_binding_test {

void nodePhysicsBodyRegister(JSContext* cx, JS::HandleObject global) {
    js_mosaic_register_all(cx, global);
    register_mosaic_js_core(cx, global);
}

// A node with a physics body (made natively: scripts cannot make bodies),
// handed to scripts as `node`.
class NodePhysicsBodyBinding : public BindingHostTest {
protected:
    void registerMore() override { core->addRegisterCallback(nodePhysicsBodyRegister); }

    // The base class comes first because the core and cx are used below. The fixture takes its own
    // reference to both objects, so the raw pointers stay valid until TearDown even when a test
    // takes the body off the node.
    void SetUp() override {
        BindingHostTest::SetUp();
        node = Node::create();
        node->retain();
        body = PhysicsBody::create(cpBodyNew(1.0, 1.0));
        body->retain();
        node->setPhysicsBody(body);
        JS::RootedObject global(cx, core->getGlobalObject());
        JSAutoRealm realm(cx, global);
        JS::RootedValue v(cx, native_to_jsval<Node>(cx, node));
        ASSERT_TRUE(v.isObject() && JS_SetProperty(cx, global, "node", v));
    }
    // Gives back the two references from SetUp before the base class ends the host.
    void TearDown() override {
        safeRelease(node);
        safeRelease(body);
        BindingHostTest::TearDown();
    }

    Node* node = nullptr;
    PhysicsBody* body = nullptr;
};

TEST_F(NodePhysicsBodyBinding, BodyComesAsItsComponentObject) {
    EXPECT_EQ(eval("var b = node.getPhysicsBody(); b instanceof cc.Component"), "true");
    // Asking twice must give the same script object, or comparisons with === in scripts would
    // fail.
    EXPECT_EQ(eval("node.getPhysicsBody() === b"), "true");
    EXPECT_EQ(nativeOf<Component>("b"), body);
    EXPECT_EQ(eval("b.getName()"), PhysicsBody::COMPONENT_NAME);
}

TEST_F(NodePhysicsBodyBinding, NodeWithoutBodyGivesNull) {
    EXPECT_EQ(eval("new cc.Node().getPhysicsBody()"), "null");
}

TEST_F(NodePhysicsBodyBinding, BodyMovesToAnotherNodeAndNullClears) {
    // Setting the body on a second node also takes it from the first. join() writes null as
    // nothing, so the cleared first node gives the empty text before the comma.
    EXPECT_EQ(eval("var other = new cc.Node(); other.setPhysicsBody(node.getPhysicsBody());"
                   "[node.getPhysicsBody(), other.getPhysicsBody() !== null].join()"),
              ",true");
    Node* other = nativeOf<Node>("other");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getPhysicsBody(), body);
    EXPECT_EQ(node->getPhysicsBody(), nullptr);
    EXPECT_EQ(eval("other.setPhysicsBody(null); other.getPhysicsBody()"), "null");
    EXPECT_EQ(other->getPhysicsBody(), nullptr);
    // Clearing the node must also clear the body's link back to its owner.
    EXPECT_EQ(body->getOwner(), nullptr);
}

TEST_F(NodePhysicsBodyBinding, OtherObjectsAreRefused) {
    const std::string refused = "throws: js_mosaic_Node_setPhysicsBody : Error processing arguments";
    EXPECT_EQ(eval("node.setPhysicsBody(new cc.Component())"), refused);
    EXPECT_EQ(eval("node.setPhysicsBody(new cc.Node())"), refused);
    EXPECT_EQ(eval("node.setPhysicsBody(3)"), refused);
    EXPECT_EQ(node->getPhysicsBody(), body);
    // A plain object has no native object behind it and fails with a message of its own, before
    // the class of the argument matters.
    EXPECT_EQ(eval("node.setPhysicsBody({})"), "throws: Invalid Native Object");
    EXPECT_EQ(eval("node.setPhysicsBody()"),
              "throws: js_mosaic_Node_setPhysicsBody : wrong number of arguments: 0, was expecting 1");
}

}  // namespace node_physics_body_binding_test
}  // namespace mosaic
