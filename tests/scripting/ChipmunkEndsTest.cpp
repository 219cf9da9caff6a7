#include <gtest/gtest.h>

#include <chipmunk/chipmunk.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "engine/scripting/js-bindings/manual/chipmunk/CpObjectRegistry.h"
#include "engine/scripting/js-bindings/manual/chipmunk/js_bindings_chipmunk_manual.h"
#include "extensions/physics-nodes/PhysicsDebugNode.h"
#include "extensions/physics-nodes/PhysicsSprite.h"
#include "tests/scripting/CoreBindingTestSupport.h"
#include "tests/support/ParameterizedTests.h"

namespace mosaic {
namespace chipmunk_ends_test {

// Every end of the script host frees every 2D physics object a script made,
// in each state a game leaves them in and in either order of the
// collector: the registry of live objects is back where it was, and under
// the sanitizers no object is read after it was freed.

// The pieces of the scene: a plank pivoted on the static body and two
// boxes pinned together, with the ground under them (`scene` keeps them).
const char* const kPieces =
    "function box(w, h) { return [-w / 2, -h / 2, -w / 2, h / 2, w / 2, h / 2, w / 2, -h / 2]; }"
    "function pieces() { var p = {};"
    "  p.plank = new cp.Body(1, 833); p.plank.setPosition({x: 0, y: 6});"
    "  p.plankShape = new cp.PolyShape(p.plank, box(100, 10), {x: 0, y: 0});"
    "  p.a = new cp.Body(1, 16.7); p.a.setPosition({x: 100, y: 5});"
    "  p.b = new cp.Body(1, 16.7); p.b.setPosition({x: 130, y: 5});"
    "  p.aShape = new cp.PolyShape(p.a, box(10, 10), {x: 0, y: 0});"
    "  p.bShape = new cp.PolyShape(p.b, box(10, 10), {x: 0, y: 0});"
    "  p.pin = new cp.PinJoint(p.a, p.b, {x: 0, y: 0}, {x: 0, y: 0});"
    "  [p.plankShape, p.aShape, p.bShape].forEach(function (s) { s.setFriction(1); });"
    "  return p; }"
    "function fill(space, p) {"
    "  space.setGravity({x: 0, y: -100});"
    "  space.addShape(new cp.SegmentShape(space.getStaticBody(), {x: -500, y: 0},"
    "    {x: 500, y: 0}, 1)).setFriction(1);"
    "  [p.plank, p.a, p.b].forEach(function (b) { space.addBody(b); });"
    "  [p.plankShape, p.aShape, p.bShape].forEach(function (s) { space.addShape(s); });"
    "  p.pivot = space.addConstraint("
    "    new cp.PivotJoint(p.plank, space.getStaticBody(), {x: 0, y: 6}));"
    "  space.addConstraint(p.pin); p.space = space; return p; }"
    "function asleep(p) { return [p.plank, p.a, p.b].every(function (b) {"
    "  return !!b.isSleeping(); }); }"
    "function steps(p, n) { for (var i = 0; i < n; ++i) p.space.step(1 / 60); }";

struct CpState {
    const char* name;
    // Leaves the objects in `scene` and answers "ready".
    const char* build;
};

const CpState kCpStates[] = {
    // The space made before its members, then after them: the collector
    // meets them in the other order at the host's end.
    {"AsleepSpaceFirst",
     "var s = new cp.Space(); s.setSleepTimeThreshold(0.5); var scene = fill(s, pieces());"
     "steps(scene, 295); asleep(scene) ? 'ready' : 'awake'"},
    {"AsleepMembersFirst",
     "var p = pieces(); var s = new cp.Space(); s.setSleepTimeThreshold(0.5);"
     "var scene = fill(s, p); p = s = null; steps(scene, 295); asleep(scene) ? 'ready' : 'awake'"},
    {"Awake",
     "var scene = fill(new cp.Space(), pieces()); steps(scene, 10);"
     "asleep(scene) ? 'asleep' : 'ready'"},
    // Put to sleep by the script: one component of the pinned boxes.
    {"SleepingComponent",
     "var s = new cp.Space(); s.setSleepTimeThreshold(100); var scene = fill(s, pieces());"
     "s.removeConstraint(scene.pivot); scene.pivot = null; steps(scene, 2);"
     "scene.a.sleep(); scene.b.sleepWithGroup(scene.a); s = null;"
     "scene.a.isSleeping() && scene.b.isSleeping() ? 'ready' : 'awake'"},
    // A post-step callback left waiting outside a step: it is the space's,
    // and no collection runs it.
    {"PendingPostStep",
     "var ran = 0; var later = function () { ++ran; }; var scene = fill(new cp.Space(), pieces());"
     "scene.space.addPostStepCallback(later); 'ready'"},
    // Emptied and destroyed, its former members kept apart from it.
    {"DestroyedSpace",
     "var scene = pieces(); var s = new cp.Space(); fill(s, scene); steps(scene, 3);"
     "s.removeConstraint(scene.pivot); s.removeConstraint(scene.pin);"
     "s.eachShape(function (sh) { s.addPostStepCallback(function () { s.removeShape(sh); }); });"
     "s.eachBody(function (b) { s.addPostStepCallback(function () { s.removeBody(b); }); });"
     "s.step(1 / 60); s.destroy(); s = null; 'ready'"},
    // Members added through the functions on "cp" hold no root: they may
    // go before their space.
    {"MembersByHandle",
     "var scene = pieces(); var s = new cp.Space(); var h = s.getHandle();"
     "s.setSleepTimeThreshold(0.5); s.setGravity({x: 0, y: -100});"
     "[scene.plank, scene.a, scene.b].forEach(function (b) { cp.spaceAddBody(h, b.getHandle()); });"
     "[scene.plankShape, scene.aShape, scene.bShape].forEach(function (x) {"
     "  cp.spaceAddShape(h, x.getHandle()); });"
     "cp.spaceAddConstraint(h, scene.pin.getHandle());"
     "s.addShape(new cp.SegmentShape(s.getStaticBody(), {x: -500, y: 0}, {x: 500, y: 0}, 1));"
     "scene.space = s; s = null; steps(scene, 295); asleep(scene) ? 'ready' : 'awake'"},
};

// What the end does with `scene`.
struct CpEnd {
    const char* name;
    // The scene goes in one collection, its space first, or its members
    // first, or at the host's end.
    enum Kind { Collect, SpaceThenMembers, MembersThenSpace, HostEnd } kind;
};

const CpEnd kCpEnds[] = {
    {"Collect", CpEnd::Collect},
    {"SpaceThenMembers", CpEnd::SpaceThenMembers},
    {"MembersThenSpace", CpEnd::MembersThenSpace},
    {"HostEnd", CpEnd::HostEnd},
};

void PrintTo(const CpState& state, std::ostream* os) { *os << state.name; }
void PrintTo(const CpEnd& end, std::ostream* os) { *os << end.name; }

class ChipmunkEndsHost : public CoreBindingHostTest {
protected:
    void registerMore() override {
        CoreBindingHostTest::registerMore();
        core->addRegisterCallback(JSB_cp_register_all);
    }
    void collect() {
        fullAndShrinkingGC();
        fullAndShrinkingGC();
    }
};

class ChipmunkEnds : public ChipmunkEndsHost,
                     public ::testing::WithParamInterface<std::tuple<CpState, CpEnd>> {};

TEST_P(ChipmunkEnds, FreesEveryObjectOnce) {
    const CpState& state = std::get<0>(GetParam());
    const CpEnd& end = std::get<1>(GetParam());
    const size_t before = cpjs::cpRegistrySize();
    ASSERT_EQ(eval(std::string(kPieces) + state.build), "ready");
    ASSERT_GT(cpjs::cpRegistrySize(), before + 8);
    switch (end.kind) {
        case CpEnd::Collect:
            ASSERT_EQ(eval("scene = s = null; 0"), "0");
            collect();
            break;
        case CpEnd::SpaceThenMembers:
            ASSERT_EQ(eval("var kept = scene; kept.space = null; scene = s = null; 0"),
                      "0");
            collect();
            EXPECT_EQ(cpjs::cpRegistryMembersOfGoneSpaces(), 0u)
                << "members kept naming their freed space";
            ASSERT_EQ(eval("kept = null; 0"), "0");
            collect();
            break;
        case CpEnd::MembersThenSpace:
            ASSERT_EQ(eval("var only = scene.space || null; scene = s = null; 0"), "0");
            collect();
            EXPECT_EQ(cpjs::cpRegistryMembersOfGoneSpaces(), 0u);
            ASSERT_EQ(eval("only = null; 0"), "0");
            collect();
            break;
        case CpEnd::HostEnd:
            ASSERT_NO_FATAL_FAILURE(restartHost());
            break;
    }
    if (end.kind != CpEnd::HostEnd) {
        EXPECT_EQ(eval("typeof ran == 'number' ? ran : 0"), "0")
            << "a collected space's post-step callback ran from the collection";
        ASSERT_NO_FATAL_FAILURE(restartHost());
    }
    EXPECT_EQ(cpjs::cpRegistrySize(), before) << "objects left behind";
}

INSTANTIATE_TEST_SUITE_P(
    StatesAndEnds, ChipmunkEnds,
    ::testing::Combine(mosaic_params::ValuesIn(kCpStates), mosaic_params::ValuesIn(kCpEnds)),
    [](const ::testing::TestParamInfo<std::tuple<CpState, CpEnd>>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

using ChipmunkEndsInStep = ChipmunkEndsHost;

// A space whose object is collected inside its own step (a collision
// handler collecting) is freed once the step is over, with its members; the
// handle that stepped it is then refused.
TEST_F(ChipmunkEndsInStep, ASpaceCollectedInsideItsStepGoesAfterIt) {
    const size_t before = cpjs::cpRegistrySize();
    ASSERT_EQ(eval(std::string(kPieces) +
                   "var h = (function () { var s = new cp.Space(); fill(s, pieces());"
                   "  s.setSleepTimeThreshold(0.5); return s.getHandle(); })();"
                   "var collected = 0;"
                   "cp.spaceAddCollisionHandler(h, 0, 0, function () {"
                   "  if (!collected) { forceGC(); ++collected; } return true; },"
                   "  null, null, null);"
                   "var steps = 0;"
                   "try { for (; steps < 300; ++steps) cp.spaceStep(h, 1 / 60); } catch (e) {}"
                   "collected + ' ' + (steps < 300)"),
              "1 true");
    collect();
    EXPECT_EQ(cpjs::cpRegistrySize(), before)
        << "the space and its members are freed after the step";
    ASSERT_NO_FATAL_FAILURE(restartHost());
    EXPECT_EQ(cpjs::cpRegistrySize(), before);
}

// A handle as an array of two words, as the script's getHandle gives it.
void* handleFrom(const std::string& hi, const std::string& lo) {
    const uint64_t bits = (std::stoull(hi) << 32) | std::stoull(lo);
    return reinterpret_cast<void*>(static_cast<uintptr_t>(bits));
}

// A physics sprite outliving its body keeps the body's last place and
// angle as a plain sprite; a debug node outliving its space draws nothing.
TEST_F(ChipmunkEndsInStep, NodesOutlivingTheirBodyAndSpaceLetGoOfThem) {
    ASSERT_EQ(eval("var s = new cp.Space(); var b = s.addBody(new cp.Body(1, 1));"
                   "b.setPosition({x: 12, y: -7}); b.setAngle(0.5); 0"),
              "0");
    auto* body =
        static_cast<cpBody*>(handleFrom(eval("b.getHandle()[0]"), eval("b.getHandle()[1]")));
    auto* space =
        static_cast<cpSpace*>(handleFrom(eval("s.getHandle()[0]"), eval("s.getHandle()[1]")));
    extension::PhysicsSprite* sprite = extension::PhysicsSprite::create();
    extension::PhysicsDebugNode* debug = extension::PhysicsDebugNode::create(space);
    ASSERT_TRUE(sprite && debug);
    sprite->retain();
    debug->retain();
    sprite->setCPBody(body);
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 12.0f);
    ASSERT_NO_FATAL_FAILURE(restartHost());
    EXPECT_EQ(sprite->getCPBody(), nullptr);
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 12.0f);
    EXPECT_FLOAT_EQ(sprite->getPositionY(), -7.0f);
    EXPECT_NEAR(sprite->getRotation(), -0.5f * 57.29578f, 1e-3);
    EXPECT_EQ(debug->getSpace(), nullptr);
    sprite->release();
    debug->release();
}

}  // namespace chipmunk_ends_test
}  // namespace mosaic
