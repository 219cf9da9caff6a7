/*
 * Checks which lights a scene lists and in what order, how a light turns a direction into a
 * rotation and back, and the settings of the four kinds of light. No window is needed: the tests
 * call onEnter and onExit on scenes and nodes themselves. Objects that must outlive a clearing of
 * the autorelease pool are retained, and each retain has its release in the test or in the
 * fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/scene/Light.h"
#include "engine/scene/Scene.h"

namespace mosaic {
namespace light_test {

class LightTest : public ::testing::Test {
protected:
    // The scene leaves before it is released, so its nodes get their exit while it still exists.
    // Tests that never asked for a running scene have a null pointer here.
    void TearDown() override {
        if (scene) {
            scene->onExit();
            scene->release();
        }
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // Call this once per test and before countOf, since the fixture remembers a single scene. The
    // extra reference is given back in TearDown.
    Scene* runningScene() {
        scene = Scene::create();
        scene->retain();
        scene->onEnter();
        return scene;
    }
    // Counts entries and not mere presence, so a light registered twice shows as 2.
    std::size_t countOf(const BaseLight* light) const {
        const auto& lights = scene->getLights();
        return static_cast<std::size_t>(std::count(lights.begin(), lights.end(), light));
    }
    Scene* scene = nullptr;
};

// Entry order decides the list: the point light, though deeper in the tree, comes first because it
// was added first.
TEST_F(LightTest, ALightIsListedExactlyWhileItRunsInItsScene) {
    Scene* s = runningScene();
    Node* holder = Node::create();
    s->addChild(holder);
    PointLight* light = PointLight::create(Vec3(1, 2, 3), Color3B(255, 0, 0), 50);
    AmbientLight* ambient = AmbientLight::create(Color3B(10, 10, 10));
    holder->addChild(light);
    s->addChild(ambient);
    EXPECT_EQ(countOf(light), 1u);
    EXPECT_EQ(s->getLights(), (std::vector<BaseLight*>{light, ambient}));

    // Taking it out and putting it back leaves one entry, after the others.
    light->retain();
    // The light has no parent for a moment; the reference taken just before keeps it alive until
    // it is added again.
    holder->removeChild(light, false);
    EXPECT_EQ(countOf(light), 0u);
    holder->addChild(light);
    EXPECT_EQ(s->getLights(), (std::vector<BaseLight*>{ambient, light}));
    light->release();

    // Entering again without having left does not add a second entry.
    light->onEnter();
    EXPECT_EQ(countOf(light), 1u);

    // The light is a grandchild of the scene, so taking out its holder must pass the exit down to
    // it. The ambient light hangs on the scene itself and stays.
    holder->removeFromParent();
    EXPECT_EQ(countOf(light), 0u);
    EXPECT_EQ(s->getLights(), (std::vector<BaseLight*>{ambient}));
}

// Lights entering and leaving two running scenes in a seeded order, each
// scene's list read between steps or not, against an oracle of who is in
// which scene in the order they entered it.
TEST_F(LightTest, SeededEntriesAndExitsKeepEachScenesListInEntryOrder) {
    // The standard fixes the sequence of this generator for a given seed, so the seed in the trace
    // is enough to repeat a failing run.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        Scene* scenes[2] = {Scene::create(), Scene::create()};
        std::vector<BaseLight*> expected[2];
        std::vector<BaseLight*> lights;
        for (int i = 0; i < 24; ++i) {
            BaseLight* light = AmbientLight::create(Color3B(1, 2, 3));
            // Lights spend steps without a parent, and the pool is cleared halfway through the
            // checks, so each needs a reference of its own until the end of the round.
            light->retain();
            lights.push_back(light);
        }
        for (Scene* s : scenes) {
            s->retain();
            s->onEnter();
        }
        for (int step = 0; step < 400; ++step) {
            BaseLight* light = lights[random() % lights.size()];
            const int to = static_cast<int>(random() % 3);  // a scene, or none
            // The expected lists copy the rule of the scene: leaving removes the entry, entering
            // appends it. A light that re-enters the same scene moves to the end, so a, b, c
            // becomes a, c, b when b goes out and in.
            for (auto& list : expected)
                list.erase(std::remove(list.begin(), list.end(), light), list.end());
            if (light->getParent()) light->removeFromParent();
            if (to < 2) {
                scenes[to]->addChild(light);
                expected[to].push_back(light);
            }
            // Values 0 and 1 read that scene's list, 2 and 3 read none. About half the steps go
            // unread, so several changes can pile up before a list is looked at.
            const int read = static_cast<int>(random() % 4);
            if (read < 2) {
                ASSERT_EQ(scenes[read]->getLights(), expected[read]) << "step " << step;
            }
        }
        for (int i = 0; i < 2; ++i) EXPECT_EQ(scenes[i]->getLights(), expected[i]);
        // A scene that goes leaves the lights it held free to enter another.
        scenes[0]->onExit();
        scenes[0]->release();
        // The pool still holds the reference from create(), so the scene is gone only after this.
        // The loop below relies on it: the lights of the lost scene must have no parent before
        // they can be added to the other one.
        PoolManager::getInstance()->getCurrentPool()->clear();
        for (BaseLight* light : lights) {
            if (light->getParent() != scenes[1]) scenes[1]->addChild(light);
        }
        EXPECT_EQ(scenes[1]->getLights().size(), lights.size());
        scenes[1]->onExit();
        // The lights are still children of the scene here; leaving is what empties the list.
        EXPECT_TRUE(scenes[1]->getLights().empty());
        scenes[1]->release();
        for (BaseLight* light : lights) light->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
}

// A light can run under a root that is not a scene. It then has no scene to register with, and
// both entering and leaving must cope with that.
TEST_F(LightTest, ALightOutsideAnySceneRegistersNowhere) {
    Node* root = Node::create();
    DirectionLight* light = DirectionLight::create(Vec3(0, 0, -1), Color3B(1, 2, 3));
    root->addChild(light);
    root->onEnter();
    EXPECT_TRUE(light->isRunning());
    EXPECT_EQ(light->getScene(), nullptr);
    root->onExit();
}

struct LightDirectionCase {
    Vec3 direction;
    Vec3 rotation;  // expected rotation in degrees, when checked
    bool checkRotation;
};

// Lets a failing case print its direction in place of raw bytes.
std::ostream& operator<<(std::ostream& out, const LightDirectionCase& c) {
    return out << "(" << c.direction.x << ", " << c.direction.y << ", " << c.direction.z << ")";
}

class LightDirectionTest : public LightTest, public ::testing::WithParamInterface<LightDirectionCase> {};

TEST_P(LightDirectionTest, DirectionRoundTripsThroughTheRotation) {
    const LightDirectionCase& c = GetParam();
    // Case directions need not have length 1, but the light answers with a unit vector: (0, -1,
    // -1) comes back as (0, -0.7071, -0.7071).
    Vec3 expected = c.direction;
    expected.normalize();

    DirectionLight* light = DirectionLight::create(c.direction, Color3B(255, 255, 255));
    const Vec3 dir = light->getDirection();
    EXPECT_NEAR(dir.x, expected.x, 1e-4f);
    EXPECT_NEAR(dir.y, expected.y, 1e-4f);
    EXPECT_NEAR(dir.z, expected.z, 1e-4f);
    if (c.checkRotation) {
        EXPECT_NEAR(light->getRotation3D().x, c.rotation.x, 1e-3f);
        EXPECT_NEAR(light->getRotation3D().y, c.rotation.y, 1e-3f);
        EXPECT_NEAR(light->getRotation3D().z, c.rotation.z, 1e-3f);
    }

    SpotLight* spot = SpotLight::create(c.direction, Vec3(0, 0, 0), Color3B(0, 0, 0), 0.1f, 0.2f, 5);
    const Vec3 spotDir = spot->getDirection();
    EXPECT_NEAR(spotDir.x, expected.x, 1e-4f);
    EXPECT_NEAR(spotDir.y, expected.y, 1e-4f);
    EXPECT_NEAR(spotDir.z, expected.z, 1e-4f);
}

// An unrotated light points along -Z. A turn of -90 degrees about Y brings that to +X, and -45
// about X tips it halfway down. For the two slanted directions only the round trip is checked.
INSTANTIATE_TEST_SUITE_P(Directions, LightDirectionTest,
                         mosaic_params::Values(LightDirectionCase{{0, 0, -1}, {0, 0, 0}, true},
                                           LightDirectionCase{{1, 0, 0}, {0, -90, 0}, true},
                                           LightDirectionCase{{0, -1, -1}, {-45, 0, 0}, true},
                                           LightDirectionCase{{1, 2, 3}, {}, false},
                                           LightDirectionCase{{-3, 0.5f, 2}, {}, false}));

// The light's own direction ignores the parent; only the world direction includes it.
TEST_F(LightTest, WorldDirectionFollowsTheParentsRotation) {
    Node* parent = Node::create();
    parent->setRotation3D(Vec3(0, 90, 0));
    DirectionLight* light = DirectionLight::create(Vec3(0, 0, -1), Color3B(255, 255, 255));
    parent->addChild(light);
    const Vec3 local = light->getDirection();
    EXPECT_NEAR(local.z, -1, 1e-4f);
    // The parent's 90 degrees about Y turn -Z into -X.
    const Vec3 world = light->getDirectionInWorld();
    EXPECT_NEAR(world.x, -1, 1e-4f);
    EXPECT_NEAR(world.z, 0, 1e-4f);
}

TEST_F(LightTest, KindsAndSettings) {
    SpotLight* spot = SpotLight::create(Vec3(0, 0, -1), Vec3(4, 5, 6), Color3B(1, 2, 3), 0.5f, 0.8f, 30);
    EXPECT_EQ(spot->getLightType(), LightType::SPOT);
    // The cosine of 0.5 radians. Angles are given in radians, and the cosines must follow each
    // change: setting the outer angle to 0 below gives exactly 1, even though the inner angle is
    // then larger.
    EXPECT_NEAR(spot->getCosInnerAngle(), 0.87758f, 1e-5f);
    EXPECT_NEAR(spot->getCosOuterAngle(), std::cos(0.8f), 1e-6f);
    EXPECT_EQ(spot->getInnerAngle(), 0.5f);
    EXPECT_EQ(spot->getRange(), 30.0f);
    EXPECT_EQ(spot->getPosition3D(), Vec3(4, 5, 6));
    EXPECT_EQ(spot->getColor(), Color3B(1, 2, 3));
    spot->setOuterAngle(0.0f);
    EXPECT_EQ(spot->getCosOuterAngle(), 1.0f);

    PointLight* point = PointLight::create(Vec3(1, 1, 1), Color3B(9, 9, 9), 12);
    EXPECT_EQ(point->getLightType(), LightType::POINT);
    EXPECT_EQ(point->getRange(), 12.0f);
    EXPECT_EQ(point->getPosition3D(), Vec3(1, 1, 1));
    EXPECT_EQ(DirectionLight::create(Vec3(0, 0, -1), Color3B())->getLightType(), LightType::DIRECTIONAL);
    AmbientLight* ambient = AmbientLight::create(Color3B(7, 8, 9));
    EXPECT_EQ(ambient->getLightType(), LightType::AMBIENT);
    EXPECT_EQ(ambient->getColor(), Color3B(7, 8, 9));

    // Defaults of every light.
    EXPECT_EQ(ambient->getIntensity(), 1.0f);
    EXPECT_EQ(ambient->getLightFlag(), LightFlag::LIGHT0);
    EXPECT_TRUE(ambient->isEnabled());
    ambient->setEnabled(false);
    ambient->setIntensity(0.25f);
    ambient->setLightFlag(LightFlag::LIGHT3);
    EXPECT_FALSE(ambient->isEnabled());
    EXPECT_EQ(ambient->getIntensity(), 0.25f);
    EXPECT_EQ(ambient->getLightFlag(), LightFlag::LIGHT3);
}

}  // namespace light_test
}  // namespace mosaic
