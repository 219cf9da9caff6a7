/*
 * Runs script snippets against the physics and particle bindings and checks the results from both
 * sides: through what the script evaluates to, and through the native objects behind its global
 * variables. The first group needs no rendering: it converts description records, builds shapes
 * and bodies, and restarts the script host. The second group adds a GL harness and a fixed clock,
 * so that a director can step a scene frame by frame while collision callbacks run in script.
 * Objects pass between script and C++ by global name, so a snippet must declare its variables at
 * top level before the native side looks them up.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/particle3d/script/PUScriptCompiler.h"
#include "engine/particle3d/system/PUMaterialCache.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/physics3d/Physics3DShape.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_3d_extension_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_physics3d_auto.h"
#include "engine/scripting/js-bindings/manual/physics3d/jsb_mosaic_physics3d_manual.h"
#include "engine/scripting/js-bindings/manual/physics3d/physics3d_conversions.h"
#include "tests/scripting/CoreBindingTestSupport.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {
namespace physics3d_scene_binding_test {

// The physics and particle modules over the core bindings, as the shell
// registers them (the 3D module's classes are not needed here).
class Physics3DBindingHost : public CoreBindingHostTest {
protected:
    // The base's callbacks are added first, then the particle extension, the generated physics
    // classes and last the manual physics part. Keep a new module behind the ones whose classes it
    // uses.
    void registerMore() override {
        CoreBindingHostTest::registerMore();
        core->addRegisterCallback(js_mosaic_3d_extension_register_all);
        core->addRegisterCallback(js_mosaic_physics3d_register_all);
        core->addRegisterCallback(js_mosaic_physics3d_register_manual);
    }
};

// --- the description record ---------------------------------------------------

struct DescriptionCase {
    // Becomes the suffix of the generated test's name, so it must be unique among the rows and
    // hold only letters and digits.
    const char* name;
    // Pasted behind "var d = ", so it has to be a single expression. It may use the global shape,
    // a sphere made just before it.
    const char* script;  // the record, evaluated
    float mass;
    bool disableSleep;
    bool hasShape;
    float y;  // the transform's translation
};

class Physics3DDescription : public Physics3DBindingHost, public ::testing::WithParamInterface<DescriptionCase> {};

// Calls the conversion directly on the script value instead of going through create(), so a row
// can check fields that a finished body would no longer show.
TEST_P(Physics3DDescription, ReadsTheRecord) {
    // The trailing true gives the snippet a known result: if the record throws while being
    // evaluated, the comparison fails here and not later on a missing d.
    ASSERT_EQ(eval("var shape = jsb.Physics3DShape.createSphere(1); var d = " + std::string(GetParam().script) +
                   "; true"),
              "true");
    // The global and the value stay rooted because the property lookup and the conversion can
    // allocate and so trigger a collection. The realm must be entered before the property is read.
    JS::RootedObject g(cx, core->getGlobalObject());
    JSAutoRealm realm(cx, g);
    JS::RootedValue d(cx);
    ASSERT_TRUE(JS_GetProperty(cx, g, "d", &d));
    Physics3DRigidBodyDes des;
    // Success is expected for every row, even for the plain number 5: unusable input leaves the
    // defaults in place and is not reported as an error.
    EXPECT_TRUE(jsval_to_Physics3DRigidBodyDes(cx, d, &des));
    EXPECT_FLOAT_EQ(des.mass, GetParam().mass);
    EXPECT_EQ(des.disableSleep, GetParam().disableSleep);
    EXPECT_EQ(des.shape != nullptr, GetParam().hasShape);
    // Element 13 is the y translation in a column-major matrix. In the Transform row the last four
    // numbers are 0,7,0,1 at indexes 12 to 15, so index 13 gives 7.
    EXPECT_FLOAT_EQ(des.originalTransform.m[13], GetParam().y);
}

// The sleep rows follow script truthiness: 1 and the string 'no' count as true, 0 and null as
// false. Mass goes through number conversion, so '2.5' gives 2.5, while 'x' gives NaN and the
// default 0 stays. An object of another class, such as a node, yields a null shape.
INSTANTIATE_TEST_SUITE_P(
    Records, Physics3DDescription,
    mosaic_params::Values(DescriptionCase{"Empty", "({})", 0.0f, false, false, 0.0f},
                      DescriptionCase{"NotAnObject", "5", 0.0f, false, false, 0.0f},
                      DescriptionCase{"SleepOne", "({disableSleep: 1})", 0.0f, true, false, 0.0f},
                      DescriptionCase{"SleepZero", "({disableSleep: 0})", 0.0f, false, false, 0.0f},
                      DescriptionCase{"SleepString", "({disableSleep: 'no'})", 0.0f, true, false, 0.0f},
                      DescriptionCase{"SleepNull", "({disableSleep: null})", 0.0f, false, false, 0.0f},
                      DescriptionCase{"MassString", "({mass: '2.5', shape: shape})", 2.5f, false, true, 0.0f},
                      DescriptionCase{"MassNaNKeepsDefault", "({mass: 'x'})", 0.0f, false, false, 0.0f},
                      DescriptionCase{"NodeIsNoShape", "({shape: new cc.Node()})", 0.0f, false, false, 0.0f},
                      DescriptionCase{"Transform", "({originalTransform: [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,7,0,1]})",
                                      0.0f, false, false, 7.0f},
                      DescriptionCase{"ShortTransformIsIdentity", "({originalTransform: [1, 2]})", 0.0f, false,
                                      false, 0.0f}),
    [](const ::testing::TestParamInfo<DescriptionCase>& info) { return std::string(info.param.name); });

TEST_F(Physics3DBindingHost, DisableSleepReachesTheBulletBody) {
    ASSERT_EQ(eval("var shape = jsb.Physics3DShape.createSphere(1);"
                   "var awake = jsb.Physics3DRigidBody.create({shape: shape, mass: 1, disableSleep: 1});"
                   "var sleepy = jsb.Physics3DRigidBody.create({shape: shape, mass: 1}); true"),
              "true");
    ASSERT_NE(nativeOf<Physics3DRigidBody>("awake"), nullptr);
    EXPECT_EQ(nativeOf<Physics3DRigidBody>("awake")->getRigidBody()->getActivationState(), DISABLE_DEACTIVATION);
    EXPECT_NE(nativeOf<Physics3DRigidBody>("sleepy")->getRigidBody()->getActivationState(), DISABLE_DEACTIVATION);
}

// F19: with useFloatDatas false the samples become bytes (rounded, clamped),
// not the bytes of the float storage.
TEST_F(Physics3DBindingHost, ByteHeightfieldSamplesAreConvertedFromTheNumbers) {
    // A 2 by 2 field needs four samples, so the fifth, 99, is ignored. The others become 10
    // unchanged, 2.6 rounded to 3, 300 clamped to 255 and -5 clamped to 0.
    ASSERT_EQ(eval("var field = jsb.Physics3DShape.createHeightfield(2, 2, [10, 2.6, 300, -5, 99], 1, 0, 255, "
                   "false, false); field.getShapeType()"),
              "7");
    Physics3DShape* field = nativeOf<Physics3DShape>("field");
    ASSERT_NE(field, nullptr);
    // The size is counted in bytes. It is asserted before the pointer is read, because the vector
    // below takes four bytes from it unchecked.
    ASSERT_EQ(field->getHeightfieldDataSize(), 4u);
    const unsigned char* bytes = field->getHeightfieldData();
    EXPECT_EQ(std::vector<int>(bytes, bytes + 4), (std::vector<int>{10, 3, 255, 0}));

    ASSERT_EQ(eval("var floats = jsb.Physics3DShape.createHeightfield(2, 2, [1, 2, 3, 4], 1, 0, 4, true, false);"
                   "floats.getShapeType()"),
              "7");
    Physics3DShape* floats = nativeOf<Physics3DShape>("floats");
    ASSERT_EQ(floats->getHeightfieldDataSize(), 4u * sizeof(float));
    EXPECT_FLOAT_EQ(reinterpret_cast<const float*>(floats->getHeightfieldData())[3], 4.0f);
}

// Every start of the runtime registers the classes again; a callback kept by
// the engine past a restart stays silent (its context is gone).
TEST_F(Physics3DBindingHost, ClassesComeBackAfterARestart) {
    ASSERT_EQ(eval("var kept = jsb.Physics3DRigidBody.create({shape: jsb.Physics3DShape.createSphere(1), mass: 1});"
                   "kept.setCollisionCallback(function () { throw new Error('after the restart'); }, null); true"),
              "true");
    Physics3DRigidBody* kept = nativeOf<Physics3DRigidBody>("kept");
    ASSERT_NE(kept, nullptr);
    // Holds the native body across the restart, when the script variable that referred to it is
    // gone. The release at the end of the test balances it.
    kept->retain();
    ASSERT_NO_FATAL_FAILURE(restartHost());
    // Checks the inheritance link, a static function from each module, and a working create call:
    // mass 2 gives the inverse mass 0.5.
    EXPECT_EQ(eval("[Object.getPrototypeOf(jsb.Physics3DRigidBody.prototype) === jsb.Physics3DObject.prototype,"
                   " typeof jsb.Physics3DShape.createMesh, typeof jsb.PUParticleSystem3D.create,"
                   " jsb.Physics3DRigidBody.create({shape: jsb.Physics3DShape.createSphere(1), mass: 2}).getInvMass()"
                   "].join()"),
              "true,function,function,0.5");
    Physics3DCollisionInfo info;
    info.objA = kept;
    // The native callback is still installed after the restart, so the silence has to come from
    // the callback itself when it is called by hand below.
    ASSERT_TRUE(kept->needCollisionCallback());
    kept->getCollisionCallback()(info);
    EXPECT_EQ(eval("1"), "1") << "no exception was left behind";
    kept->release();
}

// --- a scene that plays ---------------------------------------------------------

class Physics3DScene : public Physics3DBindingHost {
protected:
    void SetUp() override {
        Physics3DBindingHost::SetUp();
        // The fixed clock is shared static state, so it goes back to zero before the director
        // starts reading it; otherwise a test would begin at the time the previous one reached.
        CoreBindingFixedClock::micros() = 0;
        harness = std::make_unique<testing::SceneRenderHarness>(64, 64);
        MOSAIC_REQUIRE_SCENE_GL(*harness);
        harness->director()->setClock(CoreBindingFixedClock::read);
        FileUtils::getInstance()->addSearchPath(MOSAIC_FIXTURES_DIR);
        // Compiled scripts, materials and the record of loaded folders outlive a test, so they are
        // emptied to make each test load its particle files afresh.
        PUScriptCompiler::Instance()->clear();
        PUMaterialCache::Instance()->clear();
        PUParticleSystem3D::forgetLoadedMaterialFolders();
    }
    // The order matters. An empty scene replaces the test's scene while the script host still
    // runs, then the host shuts down, then the GL program caches go, and the harness is reset last
    // so that its context outlives them. The check covers a set-up that ended without a working
    // harness.
    void TearDown() override {
        if (harness && harness->ok()) {
            harness->director()->setClock(nullptr);
            harness->run(Scene::create(), 1);
        }
        PUMaterialCache::Instance()->clear();
        Physics3DBindingHost::TearDown();
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        harness.reset();
    }

    // Counts pixels whose three colour channels add up to more than 60: (20, 20, 20) is still
    // dark, (21, 20, 20) is lit.
    int litPixels() const {
        int lit = 0;
        for (int y = 0; y < harness->height(); ++y) {
            for (int x = 0; x < harness->width(); ++x) {
                const auto c = harness->pixel(x, y);
                if (c[0] + c[1] + c[2] > 60) ++lit;
            }
        }
        return lit;
    }

    std::unique_ptr<testing::SceneRenderHarness> harness;
};

// A script builds a physics scene with a falling box and a particle system
// from a particle script; the director plays it: the box lands, its
// collision callback gets the record, the particles are drawn.
TEST_F(Physics3DScene, FallingBodyCallsBackAndParticlesDraw) {
    // The ground is 1 high and centred at -0.5, so its top lies at 0. The box, also 1 high, starts
    // at 3 and should come to rest with its centre at 0.5.
    const std::string script =
        "function at(x, y, z) { return [1,0,0,0, 0,1,0,0, 0,0,1,0, x,y,z,1]; }"
        "var scene = new cc.Scene(); scene.initWithPhysics();"
        "var world = scene.getPhysics3DWorld();"
        "var ground = jsb.Physics3DRigidBody.create({shape: jsb.Physics3DShape.createBox({x: 20, y: 1, z: 20}),"
        "    mass: 0, originalTransform: at(0, -0.5, 0)});"
        "var box = jsb.Physics3DRigidBody.create({shape: jsb.Physics3DShape.createBox({x: 1, y: 1, z: 1}),"
        "    mass: 1, originalTransform: at(0, 3, 0)});"
        "world.addPhysics3DObject(ground); world.addPhysics3DObject(box);"
        "var calls = [];"
        "box.setCollisionCallback(function (info) {"
        "    calls.push([this === box, info.objA === box || info.objB === box,"
        "                info.objA === ground || info.objB === ground, info.collisionPointList.length]);"
        "}, box);"
        "var fire = jsb.PUParticleSystem3D.create('" + std::string(MOSAIC_FIXTURES_DIR) +
        "/particle3d/scripts/fire.pu');"
        "scene.addChild(fire); fire instanceof jsb.PUParticleSystem3D";
    ASSERT_EQ(eval(script), "true");
    Scene* scene = nativeOf<Scene>("scene");
    auto* fire = nativeOf<PUParticleSystem3D>("fire");
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(fire, nullptr);
    Camera* camera = Camera::createPerspective(60.0f, 1.0f, 0.5f, 200.0f);
    camera->setCameraFlag(CameraFlag::USER1);
    camera->setPosition3D(Vec3(0, 1, 12));
    camera->lookAt(Vec3(0, 1, 0), Vec3(0, 1, 0));
    scene->addChild(camera);
    // The mask must match the camera's flag, or this camera would pass over the particle system
    // and no pixel would light up.
    fire->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));

    harness->run(scene, 1);
    ASSERT_EQ(eval("fire.startParticleSystem(); fire.getState()"), "1");
    // The box's underside has 2.5 units to fall, about 0.71 seconds at 9.8 units per second
    // squared. The frames must cover that and the settling.
    harness->step(75);

    // Returns the height itself when the box is elsewhere, so a failure shows where it ended up.
    const std::string landed = eval("var y = box.getWorldTransform()[13]; y > 0.4 && y < 0.6 ? 'landed' : y");
    EXPECT_EQ(landed, "landed");
    // Needed before the next check, since every() is true for an empty array.
    EXPECT_EQ(eval("calls.length > 0"), "true");
    // Each record must show that this was the object passed as second argument, that both bodies
    // are named, and that there are one to four points, four being the most a Bullet manifold
    // keeps.
    EXPECT_EQ(eval("calls.every(function (c) { return c[0] && c[1] && c[2] && c[3] > 0 && c[3] <= 4; })"), "true")
        << eval("JSON.stringify(calls.slice(0, 3))");
    // The director updated the technique (the root system only holds it).
    EXPECT_EQ(eval("fire.getChildren()[0].getAliveParticleCount() > 10"), "true")
        << eval("fire.getChildren()[0].getAliveParticleCount()");
    // The bodies were added to the physics world and not as scene children, so they contribute no
    // pixels.
    EXPECT_GT(litPixels(), 0) << "the particles are drawn";
}

// F12: each callback takes the other body out of the world and drops the
// script's reference; the gathered records keep both alive until the
// callbacks are done (ASan shows a use after free otherwise).
TEST_F(Physics3DScene, CallbackRemovingTheOtherBodyIsSafe) {
    // The sphere's lowest point is 0.45 - 0.5 = -0.05, just under the box's top at 0, so the two
    // touch from the start. Whichever callback runs second handles a body that the first has
    // already taken out of the world. The word 'same' would show up if a record named one body
    // twice.
    const std::string script =
        "function at(x, y, z) { return [1,0,0,0, 0,1,0,0, 0,0,1,0, x,y,z,1]; }"
        "var scene = new cc.Scene(); scene.initWithPhysics();"
        "var world = scene.getPhysics3DWorld();"
        "var a = jsb.Physics3DRigidBody.create({shape: jsb.Physics3DShape.createSphere(0.5), mass: 1,"
        "    originalTransform: at(0, 0.45, 0)});"
        "var b = jsb.Physics3DRigidBody.create({shape: jsb.Physics3DShape.createBox({x: 4, y: 1, z: 4}), mass: 0,"
        "    originalTransform: at(0, -0.5, 0)});"
        "world.addPhysics3DObject(a); world.addPhysics3DObject(b);"
        "var removed = [];"
        "a.setCollisionCallback(function (info) { world.removePhysics3DObject(b); removed.push('b'); b = null; }, null);"
        "b.setCollisionCallback(function (info) {"
        "    removed.push(info.objA === info.objB ? 'same' : 'a');"
        "    world.removePhysics3DObject(info.objA); world.removePhysics3DObject(info.objB); a = null;"
        "}, null);"
        "true";
    ASSERT_EQ(eval(script), "true");
    Scene* scene = nativeOf<Scene>("scene");
    ASSERT_NE(scene, nullptr);
    harness->run(scene, 1);
    eval("scene = null;");
    harness->step(10);
    // Forces the collection of script objects that lost their last reference in the callbacks, so
    // that a link still pointing at them would show up now.
    fullAndShrinkingGC();
    endFrame();
    // The sort makes the check independent of which body is called first. A repeated callback
    // would add a third entry.
    EXPECT_EQ(eval("removed.slice().sort().join()"), "a,b") << "both callbacks of the one contact ran, once each";
    // The world must still answer the script after both bodies have left it and the script has
    // dropped its scene reference.
    EXPECT_EQ(eval("world.getPhysicsObject(null)"), "null");
}

}  // namespace physics3d_scene_binding_test
}  // namespace mosaic
