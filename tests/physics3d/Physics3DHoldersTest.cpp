#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Mat4.h"
#include "engine/physics3d/Physics3DComponent.h"
#include "engine/physics3d/Physics3DConstraint.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/physics3d/Physics3DShape.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/scene/Node.h"

namespace mosaic {
namespace physics3d_holders_test {

Physics3DRigidBody* p3hBox(float mass, float y) {
    Physics3DRigidBodyDes des;
    des.mass = mass;
    des.shape = Physics3DShape::createBox(Vec3(1.0f, 1.0f, 1.0f));
    Mat4::createTranslation(Vec3(0.0f, y, 0.0f), &des.originalTransform);
    return Physics3DRigidBody::create(&des);
}

// Two worlds, a ground and two joined boxes in the first, all held by the
// test until a case lets go of them in its order.
struct P3hScene {
    P3hScene() {
        first = Physics3DWorld::create(nullptr);
        second = Physics3DWorld::create(nullptr);
        ground = p3hBox(0.0f, -0.5f);
        a = p3hBox(1.0f, 0.5f);
        b = p3hBox(1.0f, 2.0f);
        joint =
            Physics3DPointToPointConstraint::create(a, b, Vec3(0, 0.75f, 0), Vec3(0, -0.75f, 0));
        for (Ref* r : std::initializer_list<Ref*>{first, second, ground, a, b, joint}) r->retain();
        first->addPhysics3DObject(ground);
        first->addPhysics3DObject(a);
        first->addPhysics3DObject(b);
        first->addPhysics3DConstraint(joint, true);
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    void stepBoth(int steps) {
        for (int i = 0; i < steps; ++i) {
            if (first) first->stepSimulate(1.0f / 60.0f);
            if (second) second->stepSimulate(1.0f / 60.0f);
        }
    }
    Physics3DWorld* first = nullptr;
    Physics3DWorld* second = nullptr;
    Physics3DRigidBody* ground = nullptr;
    Physics3DRigidBody* a = nullptr;
    Physics3DRigidBody* b = nullptr;
    Physics3DConstraint* joint = nullptr;
};

// Each road by which a holder of the first world would enter the second:
// refused with the first world's name, nothing changed in either.
struct SecondWorldCase {
    const char* name;
    std::function<bool(P3hScene&)> add;
    std::function<std::string(P3hScene&)> refusal;
    const char* words;
};

class Physics3DSecondWorld : public ::testing::TestWithParam<SecondWorldCase> {};

TEST_P(Physics3DSecondWorld, IsRefusedNamingTheFirst) {
    P3hScene s;
    const std::string refusal = GetParam().refusal(s);
    EXPECT_NE(refusal.find(GetParam().words), std::string::npos) << refusal;
    EXPECT_NE(refusal.find(s.first->describe()), std::string::npos) << refusal;
    EXPECT_FALSE(GetParam().add(s));
    EXPECT_TRUE(s.second->getPhysicsObjects().empty());
    EXPECT_EQ(s.second->getConstraintCount(), 0u);
    EXPECT_EQ(s.second->getBtWorld()->getNumCollisionObjects(), 0);
    EXPECT_EQ(s.first->getBtWorld()->getNumCollisionObjects(), 3);
    EXPECT_EQ(s.a->getHoldingWorld(), s.first);
    // Both worlds step (two broadphase entries under one handle crashed
    // here), and the joined boxes fall together in the first.
    s.stepBoth(30);
    EXPECT_LT(s.b->getWorldTransform().m[13], 2.0f);
    for (Ref* r : std::initializer_list<Ref*>{s.first, s.second, s.ground, s.a, s.b, s.joint})
        r->release();
}

INSTANTIATE_TEST_SUITE_P(
    Roads, Physics3DSecondWorld,
    ::testing::Values(SecondWorldCase{
                          "Body", [](P3hScene& s) { return s.second->addPhysics3DObject(s.a); },
                          [](P3hScene& s) {
                              return s.second->refusalOf(static_cast<Physics3DObject*>(s.a));
                          },
                          "the object is in another world"},
                      SecondWorldCase{"Constraint",
                                      [](P3hScene& s) {
                                          return s.second->addPhysics3DConstraint(s.joint, false);
                                      },
                                      [](P3hScene& s) { return s.second->refusalOf(s.joint); },
                                      "the constraint is in another world"},
                      SecondWorldCase{"ConstraintOfBodiesThere",
                                      [](P3hScene& s) {
                                          s.first->removePhysics3DConstraint(s.joint);
                                          return s.second->addPhysics3DConstraint(s.joint, false);
                                      },
                                      [](P3hScene& s) {
                                          s.first->removePhysics3DConstraint(s.joint);
                                          const std::string why = s.second->refusalOf(s.joint);
                                          s.first->addPhysics3DConstraint(s.joint, true);
                                          return why;
                                      },
                                      "a body of the constraint is in another world"},
                      SecondWorldCase{"BodyWhoseConstraintIsThere",
                                      [](P3hScene& s) {
                                          // b leaves the first world, its joint stays solved there
                                          // through a listed by hand.
                                          Physics3DRigidBody* loose = p3hBox(1.0f, 5.0f);
                                          loose->addConstraint(s.joint);
                                          const bool added = s.second->addPhysics3DObject(loose);
                                          loose->removeConstraint(s.joint);
                                          return added;
                                      },
                                      [](P3hScene& s) {
                                          Physics3DRigidBody* loose = p3hBox(1.0f, 5.0f);
                                          loose->addConstraint(s.joint);
                                          const std::string why = s.second->refusalOf(
                                              static_cast<Physics3DObject*>(loose));
                                          loose->removeConstraint(s.joint);
                                          return why;
                                      },
                                      "a constraint of the body is in another world"},
                      SecondWorldCase{"Component",
                                      [](P3hScene& s) {
                                          Physics3DComponent* c =
                                              Physics3DComponent::create(s.a, Vec3(), Quaternion());
                                          return c->addToPhysicsWorld(s.second);
                                      },
                                      [](P3hScene& s) {
                                          Physics3DComponent* c =
                                              Physics3DComponent::create(s.a, Vec3(), Quaternion());
                                          return c->refusalOf(s.second);
                                      },
                                      "the object is in another world"},
                      SecondWorldCase{"ListedComponent",
                                      [](P3hScene& s) {
                                          Physics3DComponent* c =
                                              Physics3DComponent::create(s.a, Vec3(), Quaternion());
                                          c->addToPhysicsWorld(s.first);
                                          c->setPhysics3DObject(p3hBox(1.0f, 9.0f));
                                          return c->addToPhysicsWorld(s.second);
                                      },
                                      [](P3hScene& s) {
                                          Physics3DComponent* c =
                                              Physics3DComponent::create(s.a, Vec3(), Quaternion());
                                          c->addToPhysicsWorld(s.first);
                                          c->setPhysics3DObject(p3hBox(1.0f, 9.0f));
                                          return c->refusalOf(s.second);
                                      },
                                      "the component is in another world"}),
    [](const ::testing::TestParamInfo<SecondWorldCase>& info) {
        return std::string(info.param.name);
    });

TEST(Physics3DHolders, ABodyTakenOutOfOneWorldEntersAnother) {
    P3hScene s;
    s.first->removePhysics3DObject(s.a);
    EXPECT_EQ(s.a->getHoldingWorld(), nullptr);
    EXPECT_EQ(s.joint->getHoldingWorld(), nullptr) << "its constraint left with it";
    EXPECT_EQ(s.second->refusalOf(static_cast<Physics3DObject*>(s.a)), "");
    EXPECT_TRUE(s.second->addPhysics3DObject(s.a));
    EXPECT_EQ(s.a->getHoldingWorld(), s.second);
    EXPECT_EQ(s.second->getPhysicsObject(s.a->getRigidBody()), s.a);
    EXPECT_EQ(s.first->getPhysicsObject(s.a->getRigidBody()), nullptr);
    s.stepBoth(30);
    EXPECT_LT(s.a->getWorldTransform().m[13], 0.0f)
        << "it falls in the second world, which has no ground";
    for (Ref* r : std::initializer_list<Ref*>{s.first, s.second, s.ground, s.a, s.b, s.joint})
        r->release();
}

// Every holder of the pairs let go in each order, in each state the world
// can be in: the objects outlive the world or the world outlives them, and
// none reaches into what is gone (ASan sees a use after free or a leak).
enum class P3hState { Awake, Asleep, Constraint, Component, Unlisted };
struct TeardownCase {
    const char* name;
    P3hState state;
    bool worldFirst;
};

class Physics3DTeardown : public ::testing::TestWithParam<TeardownCase> {};

TEST_P(Physics3DTeardown, FreesEveryObjectInEitherOrder) {
    const size_t held = ContentAccount::process().bytes();
    P3hScene s;
    Node* node = nullptr;
    const P3hState state = GetParam().state;
    if (state == P3hState::Asleep) {
        s.stepBoth(600);
        ASSERT_EQ(s.a->getRigidBody()->getActivationState(), ISLAND_SLEEPING);
    }
    if (state == P3hState::Component) {
        node = Node::create();
        node->retain();
        Physics3DComponent* c = Physics3DComponent::create(s.b, Vec3(), Quaternion());
        node->addComponent(c);
        c->addToPhysicsWorld(s.first);
        s.b->setPhysicsWorld(s.first);
    }
    if (state == P3hState::Unlisted) {
        // The script took the joint out of both bodies' lists by hand while
        // the world still solves it.
        s.a->removeConstraint(s.joint);
        s.b->removeConstraint(s.joint);
    }
    s.stepBoth(3);
    std::vector<Ref*> order{s.first, s.second, s.ground, s.a, s.b, s.joint};
    if (!GetParam().worldFirst) std::reverse(order.begin(), order.end());
    for (Ref* r : order) r->release();
    if (node) node->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    // The worlds' pairs were given back with their broadphases; ASan sees
    // any object reached after it went and LeakSanitizer any left over.
    EXPECT_EQ(ContentAccount::process().bytes(), held);
}

INSTANTIATE_TEST_SUITE_P(
    StatesAndOrders, Physics3DTeardown,
    ::testing::Values(TeardownCase{"AwakeWorldFirst", P3hState::Awake, true},
                      TeardownCase{"AwakeObjectsFirst", P3hState::Awake, false},
                      TeardownCase{"AsleepWorldFirst", P3hState::Asleep, true},
                      TeardownCase{"AsleepObjectsFirst", P3hState::Asleep, false},
                      TeardownCase{"ComponentWorldFirst", P3hState::Component, true},
                      TeardownCase{"ComponentObjectsFirst", P3hState::Component, false},
                      TeardownCase{"UnlistedConstraintWorldFirst", P3hState::Unlisted, true},
                      TeardownCase{"UnlistedConstraintObjectsFirst", P3hState::Unlisted, false}),
    [](const ::testing::TestParamInfo<TeardownCase>& info) {
        return std::string(info.param.name);
    });

// A constraint both lists gave up is freed while the world solves it: the
// world lets go of it, and its next step does not read it.
TEST(Physics3DHolders, AConstraintFreedInTheWorldLeavesIt) {
    P3hScene s;
    s.a->removeConstraint(s.joint);
    s.b->removeConstraint(s.joint);
    ASSERT_EQ(s.first->getBtWorld()->getNumConstraints(), 1);
    s.joint->release();
    EXPECT_EQ(s.first->getBtWorld()->getNumConstraints(), 0);
    EXPECT_EQ(s.first->getConstraintCount(), 0u);
    s.stepBoth(5);
    for (Ref* r : std::initializer_list<Ref*>{s.first, s.second, s.ground, s.a, s.b}) r->release();
}

// A body freed while the world lists it: no road of a game leads there (the
// world holds a reference to each body it lists and clears its mark before
// letting go), so it is reached here as a holder's fault would reach it, one
// release too many. The world forgets the body, and Bullet with it: its next
// steps read nothing of it, and its going releases nothing twice.
TEST(Physics3DHolders, ABodyFreedInTheWorldLeavesIt) {
    P3hScene s;
    s.ground->release();
    s.ground->release();
    ASSERT_EQ(s.first->getPhysicsObjects().size(), 2u) << "the world still lists the freed body";
    ASSERT_EQ(s.first->getBtWorld()->getNumCollisionObjects(), 2);
    s.stepBoth(30);
    EXPECT_LT(s.a->getWorldTransform().m[13], 0.0f) << "a falls where the ground was";
    for (Ref* r : std::initializer_list<Ref*>{s.first, s.second, s.a, s.b, s.joint}) r->release();
}

}  // namespace physics3d_holders_test
}  // namespace mosaic
