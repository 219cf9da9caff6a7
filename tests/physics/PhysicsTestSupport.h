#pragma once

// Bodies, shapes and joints made through the Chipmunk API for the physics
// tests, and a fixture with a real director, a scene and its 2D world.

#include <gtest/gtest.h>

#include <chipmunk/chipmunk.h>

#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "foundation/DirectorTestSupport.h"

namespace mosaic {
namespace physicstest {

// A dynamic body with one circle shape of the radius (centred on the body).
inline PhysicsBody* makeCircleBody(float radius, float mass = 1.0f) {
    cpBody* cp = cpBodyNew(mass, cpMomentForCircle(mass, 0.0, radius, cpvzero));
    PhysicsBody* body = PhysicsBody::create(cp);
    PhysicsShape* shape = PhysicsShape::create();
    shape->addCpShape(cpCircleShapeNew(nullptr, radius, cpvzero));
    body->addShape(shape);
    return body;
}

// A static body with one box shape centred on the body.
inline PhysicsBody* makeStaticBox(float width, float height) {
    PhysicsBody* body = PhysicsBody::create(cpBodyNewStatic());
    PhysicsShape* shape = PhysicsShape::create();
    shape->addCpShape(cpBoxShapeNew(nullptr, width, height, 0.0));
    body->addShape(shape);
    return body;
}

inline PhysicsShape* firstShape(PhysicsBody* body) { return body->getShapes().at(0); }

// A pin joint between the two bodies' centres; counts its lives and its
// constraint makings, and can be told to fail.
class TestPinJoint : public PhysicsJoint {
public:
    static TestPinJoint* make(PhysicsBody* a, PhysicsBody* b, int* alive = nullptr, bool fail = false) {
        auto* joint = new TestPinJoint(alive, fail);
        if (!joint->init(a, b)) {
            delete joint;
            return nullptr;
        }
        return joint;
    }
    ~TestPinJoint() override {
        if (_alive) --*_alive;
    }
    int creations = 0;

protected:
    TestPinJoint(int* alive, bool fail) : _alive(alive), _fail(fail) {
        if (_alive) ++*_alive;
    }
    bool createConstraints() override {
        ++creations;
        if (_fail) return false;
        _cpConstraints.push_back(cpPinJointNew(_bodyA->getCpBody(), _bodyB->getCpBody(), cpvzero, cpvzero));
        return true;
    }

private:
    int* _alive;
    bool _fail;
};

// A director with a fake view (so the event dispatcher is on), a scene and
// the scene's world. The world is deleted before the director goes.
class PhysicsWorldHarness : public testing::DirectorHarness {
protected:
    void SetUp() override {
        testing::DirectorHarness::SetUp();
        scene = Scene::create();
        scene->retain();
        world = PhysicsWorld::construct(scene);
        ASSERT_NE(world, nullptr);
    }
    void TearDown() override {
        delete world;
        world = nullptr;
        safeRelease(scene);
        testing::DirectorHarness::TearDown();
    }

    // A node with a body, child of the scene, at the position.
    Node* addBodyNode(PhysicsBody* body, const Vec2& position, Node* parent = nullptr) {
        Node* node = Node::create();
        node->setPosition(position.x, position.y);
        (parent ? parent : scene)->addChild(node);
        node->setPhysicsBody(body);
        world->addBody(body);
        return node;
    }

    Scene* scene = nullptr;
    PhysicsWorld* world = nullptr;
};

}  // namespace physicstest
}  // namespace mosaic
