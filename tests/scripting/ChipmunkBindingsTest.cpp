#include <gtest/gtest.h>

#include <chipmunk/chipmunk.h>
#include <malloc.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/ContentBudget.h"
#include "engine/scripting/js-bindings/manual/chipmunk/CpObjectRegistry.h"
#include "engine/scripting/js-bindings/manual/chipmunk/js_bindings_chipmunk_manual.h"
#include "tests/scripting/CoreBindingTestSupport.h"
#include "tests/support/ScriptReportText.h"
#include "support/HeapInUse.h"

namespace mosaic {
namespace chipmunk_bindings_test {

class ChipmunkBinding : public CoreBindingHostTest {
protected:
    void registerMore() override {
        CoreBindingHostTest::registerMore();
        core->addRegisterCallback(JSB_cp_register_all);
    }
    double number(const std::string& code) { return std::stod(eval(code)); }
};

double narrow(double d) { return static_cast<double>(static_cast<float>(d)); }

// The same two balls and ground, stepped by script and by Chipmunk itself,
// end at the same places; the handler's callbacks come in Chipmunk's order.
TEST_F(ChipmunkBinding, ScriptSimulationMatchesTheSameSetupInC) {
    ASSERT_EQ(eval("var events = [];"
                   "var space = new cp.Space(); space.setGravity({x: 0, y: -100});"
                   "var ground = new cp.SegmentShape(space.getStaticBody(), {x: -100, y: 0}, {x: 100, y: 0}, 0);"
                   "ground.setCollisionType(1); ground.setFriction(0.5); ground.setElasticity(0.25); space.addShape(ground);"
                   "function ball(x, y) {"
                   "  var b = new cp.Body(1, cp.momentForCircle(1, 0, 5, {x: 0, y: 0})); b.setPosition({x: x, y: y});"
                   "  space.addBody(b); var s = new cp.CircleShape(b, 5, {x: 0, y: 0}); s.setCollisionType(2);"
                   "  s.setFriction(0.5); s.setElasticity(0.25); space.addShape(s); return b; }"
                   "var a = ball(-10, 30), b = ball(12, 55);"
                   "space.addCollisionHandler(1, 2, function () { events.push('begin'); return true; },"
                   "  function () { events.push('pre'); return true; }, function () { events.push('post'); },"
                   "  function () { events.push('separate'); });"
                   "for (var i = 0; i < 120; ++i) space.step(1 / 60); events.length > 0"),
              "true");

    cpSpace* space = cpSpaceNew();
    cpSpaceSetGravity(space, cpv(0, -100));
    cpShape* ground = cpSpaceAddShape(space, cpSegmentShapeNew(cpSpaceGetStaticBody(space), cpv(-100, 0), cpv(100, 0), 0));
    cpShapeSetFriction(ground, 0.5);
    cpShapeSetElasticity(ground, 0.25);
    std::vector<cpBody*> bodies;
    std::vector<cpShape*> shapes;
    for (const cpVect p : {cpv(-10, 30), cpv(12, 55)}) {
        cpBody* body = cpSpaceAddBody(space, cpBodyNew(1, narrow(cpMomentForCircle(1, 0, 5, cpvzero))));
        cpBodySetPosition(body, p);
        cpShape* shape = cpSpaceAddShape(space, cpCircleShapeNew(body, 5, cpvzero));
        cpShapeSetFriction(shape, 0.5);
        cpShapeSetElasticity(shape, 0.25);
        bodies.push_back(body);
        shapes.push_back(shape);
    }
    for (int i = 0; i < 120; ++i) cpSpaceStep(space, narrow(1.0 / 60));
    EXPECT_EQ(number("a.getPosition().x"), narrow(cpBodyGetPosition(bodies[0]).x));
    EXPECT_EQ(number("a.getPosition().y"), narrow(cpBodyGetPosition(bodies[0]).y));
    EXPECT_EQ(number("b.getPosition().x"), narrow(cpBodyGetPosition(bodies[1]).x));
    EXPECT_EQ(number("b.getPosition().y"), narrow(cpBodyGetPosition(bodies[1]).y));
    EXPECT_EQ(number("b.getVelocity().y"), narrow(cpBodyGetVelocity(bodies[1]).y));
    EXPECT_NEAR(number("a.getPosition().y"), 5.0, 0.5) << "resting on the ground";
    for (cpShape* s : shapes) {
        cpSpaceRemoveShape(space, s);
        cpShapeFree(s);
    }
    for (cpBody* b : bodies) {
        cpSpaceRemoveBody(space, b);
        cpBodyFree(b);
    }
    cpSpaceRemoveShape(space, ground);
    cpShapeFree(ground);
    cpSpaceFree(space);

    // Begin once per contact, pre-solve before post-solve in every step.
    EXPECT_EQ(eval("events.slice(0, 3).join(' ')"), "begin pre post");
    EXPECT_EQ(eval("events.filter(function (e) { return e === 'begin'; }).length >= 2"), "true");
    EXPECT_EQ(eval("events.every(function (e, i) { return e !== 'post' || events[i - 1] === 'pre' || events[i - 1] === 'post'; })"),
              "true");
}

// A begin function that throws rejects the contact and is reported.
TEST_F(ChipmunkBinding, ThrowingBeginRejectsAndLogs) {
    const std::string code =
        "var space = new cp.Space(); space.setGravity({x: 0, y: -100});\n"
        "space.addShape(new cp.SegmentShape(space.getStaticBody(), {x: -50, y: 0}, {x: 50, y: 0}, 0));\n"
        "var b = new cp.Body(1, 10); b.setPosition({x: 0, y: 10}); space.addBody(b);\n"
        "space.addShape(new cp.CircleShape(b, 2, {x: 0, y: 0}));\n"
        "var calls = 0;\n"
        "space.setDefaultCollisionHandler(function () {\n"
        "    ++calls;\n"
        "    throw new Error('begin broke');  // throws here\n"
        "}, null, null, null);\n"
        "for (var i = 0; i < 60; ++i) space.step(1 / 60);\n"
        "calls > 0 && b.getPosition().y < -5\n";
    ::testing::internal::CaptureStdout();
    const std::string result = testing::evalScript(cx, core->getGlobalObject(), code, "game/collision.js");
    const std::string out = ::testing::internal::GetCapturedStdout();
    core->clearLastError();
    EXPECT_EQ(result, "true");
    // The script's error, where it was thrown, once a call; then the stack.
    const std::string report =
        "game/collision.js:" + std::to_string(script_report_text::markedLine(code)) + ":begin broke\n";
    EXPECT_EQ(script_report_text::occurrences(out, report), size_t(std::stoi(eval("calls")))) << out;
    const size_t at = out.find(report);
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.find("stack:\n", at), at + report.size()) << out;
    EXPECT_NE(out.find("Function: myCollisionBegin"), std::string::npos) << out;
    EXPECT_NE(out.find("Error calling collision callback: begin"), std::string::npos) << out;
}

// The record of a function-form handler keeps its functions and the handle
// array it was given, whatever the GC collects or moves; with the method
// form the space object keeps them.
TEST_F(ChipmunkBinding, HandlerFunctionsSurviveCompactingGC) {
    ASSERT_EQ(eval("var hits = 0; var space = new cp.Space(); space.setGravity({x: 0, y: -100});"
                   "space.addShape(new cp.SegmentShape(space.getStaticBody(), {x: -50, y: 0}, {x: 50, y: 0}, 0));"
                   "var b = new cp.Body(1, 10); b.setPosition({x: 0, y: 10}); space.addBody(b);"
                   "space.addShape(new cp.CircleShape(b, 2, {x: 0, y: 0}));"
                   "(function () { cp.spaceAddCollisionHandler(space.getHandle(), 0, 0,"
                   "  function (arb, sp) { hits += Array.prototype.join.call(this) === Array.prototype.join.call(sp) ? 1 : 100;"
                   "  return true; }, null, null, null); })(); hits"),
              "0");
    ASSERT_EQ(eval("var other = new cp.Space(); other.setGravity({x: 0, y: -100}); var seen = 0;"
                   "other.addShape(new cp.SegmentShape(other.getStaticBody(), {x: -50, y: 0}, {x: 50, y: 0}, 0));"
                   "var c = new cp.Body(1, 10); c.setPosition({x: 0, y: 10}); other.addBody(c);"
                   "other.addShape(new cp.CircleShape(c, 2, {x: 0, y: 0}));"
                   "(function () { other.setDefaultCollisionHandler(function (arb, sp) { seen += sp === other ? 1 : 100;"
                   "  return true; }, null, null, null); other.addPostStepCallback(function () { seen += 1000; }); })(); seen"),
              "0");
    fullAndShrinkingGC();
    EXPECT_EQ(eval("for (var i = 0; i < 60; ++i) space.step(1 / 60); hits > 0 && hits < 100"), "true");
    EXPECT_EQ(eval("for (var i = 0; i < 60; ++i) other.step(1 / 60); seen > 1000 && seen < 1100"), "true");
}

// User data is traced: it survives a compacting GC with no other reference.
TEST_F(ChipmunkBinding, UserDataSurvivesCompactingGC) {
    ASSERT_EQ(eval("var body = new cp.Body(1, 1); cp.bodySetUserData(body.getHandle(), {tag: 42, list: [1, 2, 3]});"
                   "cp.bodyGetUserData(body.getHandle()).tag"),
              "42");
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(eval("var junk = []; for (var k = 0; k < 2000; ++k) junk.push({k: k}); junk = null; 0"), "0");
        fullAndShrinkingGC();
    }
    EXPECT_EQ(eval("var d = cp.bodyGetUserData(body.getHandle()); d.tag + ':' + d.list.join()"), "42:1,2,3");
    EXPECT_EQ(eval("cp.bodySetUserData(body.getHandle(), undefined); cp.bodyGetUserData(body.getHandle())"), "null");
}

// Owning objects free their natives when collected; a space frees its
// members' hold on them first.
TEST_F(ChipmunkBinding, CollectedOwnersFreeTheirNatives) {
    const size_t before = cpjs::cpRegistrySize();
    ASSERT_EQ(eval("(function () { for (var i = 0; i < 50; ++i) { var b = new cp.Body(1, 1);"
                   "  new cp.PinJoint(b, new cp.Body(1, 1), {x: 0, y: 0}, {x: 1, y: 0}); new cp.CircleShape(b, 1, {x: 0, y: 0}); } })();"
                   "(function () { var s = new cp.Space(); var b = s.addBody(new cp.Body(1, 1));"
                   "  s.addShape(new cp.CircleShape(b, 1, {x: 0, y: 0}));"
                   "  s.addConstraint(new cp.PivotJoint(b, s.getStaticBody(), {x: 0, y: 0}));"
                   "  s.addCollisionHandler(1, 2, function () { return true; }, null, null, null);"
                   "  s.addPostStepCallback(function () {}); s.step(0.1); })(); 0"),
              "0");
    EXPECT_GT(cpjs::cpRegistrySize(), before + 200);
    fullAndShrinkingGC();
    fullAndShrinkingGC();
    EXPECT_EQ(cpjs::cpRegistrySize(), before) << "every body, shape, joint and the space were freed";
}

// A body whose object dies while shapes or joints still name it (taken out
// of a live space with its shape left in, or dying in the same collection as
// its shape) is freed with the last of them, not kept for ever nor freed
// under them; a static body made by a script is its object's too.
TEST_F(ChipmunkBinding, BodiesGoWithTheLastShapeOrJointThatNamesThem) {
    const size_t before = cpjs::cpRegistrySize();
    ASSERT_EQ(eval("var space = new cp.Space(); var shapes = [];"
                   "(function () { for (var i = 0; i < 4; ++i) { var b = space.addBody(new cp.Body(1, 1));"
                   "  shapes.push(space.addShape(new cp.CircleShape(b, 1, {x: 0, y: 0}))); space.removeBody(b); }"
                   "  new cp.Body(Infinity, Infinity); })();"
                   "var kept = (function () { return new cp.PinJoint(new cp.Body(2, 1), new cp.Body(3, 1), {x: 0, y: 0}, {x: 0, y: 0}); })();"
                   "shapes.length"),
              "4");
    fullAndShrinkingGC();
    EXPECT_EQ(eval("shapes.map(function (s) { return s.getBody().getMass(); }).join()"), "1,1,1,1")
        << "each body stays under its shape";
    EXPECT_EQ(eval("kept.getBodyA().getMass() + kept.getBodyB().getMass()"), "5") << "and under its joint";
    ASSERT_EQ(eval("shapes.forEach(function (s) { space.removeShape(s); }); shapes = kept = space = null; 0"), "0");
    fullAndShrinkingGC();
    fullAndShrinkingGC();
    EXPECT_EQ(cpjs::cpRegistrySize(), before) << "every body went with its shapes and joints";
}

// Whatever is still held when the host ends is freed as its context goes,
// whichever object the context finalizes first (here the bodies and shapes
// are older than their space).
TEST_F(ChipmunkBinding, HeldObjectsAreFreedWhenTheHostEnds) {
    const size_t before = cpjs::cpRegistrySize();
    ASSERT_EQ(eval("var held = [];"
                   "for (var i = 0; i < 8; ++i) { var b = new cp.Body(1, 1);"
                   "  held.push(b, new cp.CircleShape(b, 1, {x: 0, y: 0}), new cp.SegmentShape(b, {x: 0, y: 0}, {x: 1, y: 0}, 0)); }"
                   "var space = new cp.Space();"
                   "for (var i = 0; i < 24; i += 3) { space.addBody(held[i]); space.addShape(held[i + 1]);"
                   "  held.push(space.addConstraint(new cp.PivotJoint(held[i], space.getStaticBody(), {x: 0, y: 0}))); }"
                   "space.step(0.1); held.length"),
              "32");
    ASSERT_NO_FATAL_FAILURE(restartHost());
    EXPECT_EQ(cpjs::cpRegistrySize(), before);
}

// Members added through the functions on "cp" hold no root: their owning
// objects may go while the space lives. The finalizer takes them out of
// the space first, also while the space is stepping (after the step).
TEST_F(ChipmunkBinding, OwnedMembersAddedByHandleLeaveTheirSpaceWhenCollected) {
    ASSERT_EQ(eval("var space = new cp.Space(); space.setGravity({x: 0, y: -10}); var sh = space.getHandle();"
                   "(function () { var b = new cp.Body(1, 1); cp.spaceAddBody(sh, b.getHandle());"
                   "  cp.spaceAddShape(sh, new cp.CircleShape(b, 1, {x: 0, y: 0}).getHandle()); })();"
                   "space.step(0.1); var n = 0; space.eachBody(function () { ++n; }); n"),
              "1");
    fullAndShrinkingGC();
    EXPECT_EQ(eval("var bodies = 0; cp.spaceStep(sh, 0.1); space.eachBody(function () { ++bodies; }); bodies"), "0");
    // Collected inside a step: removed once the step ends.
    ASSERT_EQ(eval("(function () { var b = new cp.Body(1, 1); b.setPosition({x: 0, y: 3}); cp.spaceAddBody(sh, b.getHandle());"
                   "  cp.spaceAddShape(sh, new cp.CircleShape(b, 1, {x: 0, y: 0}).getHandle()); })();"
                   "space.addShape(new cp.SegmentShape(space.getStaticBody(), {x: -9, y: 0}, {x: 9, y: 0}, 0));"
                   "var collected = 0; space.setDefaultCollisionHandler(function () { forceGC(); ++collected; return true; }, null, null, null);"
                   "for (var i = 0; i < 40 && !collected; ++i) space.step(0.05); collected"),
              "1");
    EXPECT_EQ(eval("space.step(0.05); var left = 0; space.eachShape(function () { ++left; }); left"), "1")
        << "only the ground is left";
}

// After destroy released a poly's vertices, the object is refused and its
// finalizer releases only the shape's own memory (no second destroy).
TEST_F(ChipmunkBinding, DestroyedObjectsAreFreedOnce) {
    const size_t before = cpjs::cpRegistrySize();
    ASSERT_EQ(eval("(function () { var verts = []; for (var i = 0; i < 8; ++i) verts.push(Math.cos(i), Math.sin(i));"
                   "  var p = new cp.PolyShape(new cp.Body(1, 1), verts, {x: 0, y: 0}); p.destroy();"
                   "  try { p.getRadius(); return 'used'; } catch (e) { return e.message; } })()"),
              "Error processing arguments: this cp object was freed or destroyed");
    fullAndShrinkingGC();
    fullAndShrinkingGC();
    EXPECT_EQ(cpjs::cpRegistrySize(), before);
}

// Handles carry only the address: they still convert after a restart.
TEST_F(ChipmunkBinding, HandlesOutliveARestart) {
    ASSERT_EQ(eval("var h = cp.bodyNew(3, 1); cp.bodyGetMass(h)"), "3");
    const std::string hi = eval("h[0]"), lo = eval("h[1]");
    ASSERT_NO_FATAL_FAILURE(restartHost());
    EXPECT_EQ(eval("var h2 = new Uint32Array([" + hi + ", " + lo + "]); cp.bodyGetMass(h2)"), "3");
    EXPECT_EQ(
        eval("cp.bodyFree(h2); try { cp.bodyGetMass(h2); } catch (e) { e.message }"),
        "Error processing arguments: a cp object was freed (or the handle was made by no cp call)");
}

// Bodies, shapes and the pairs a pile of shapes makes are charged to the
// content account, in both forms of the API a script has: a pile past a
// narrowed limit is refused where it is made, in the account's one line and
// an error the script can catch, and all is given back as the script takes
// the pile apart. Each form makes one body and one circle at the spot
// (x, 0) and adds both to `space`, answering the shape.
struct CpForm {
    const char* name;
    const char* space;
    // make(x): the body and its shape, or a throw (what it made is undone).
    const char* make;
    const char* remove;
    const char* step;
    // What the form's owner does with its space at the end.
    const char* end;
};

const CpForm kCpForms[] = {
    {"objects", "var space = new cp.Space();",
     "function make(x) { var b = space.addBody(new cp.Body(1, 10)); b.setPosition({x: x, y: 0});"
     "  try { return space.addShape(new cp.CircleShape(b, 10, {x: 0, y: 0})); }"
     "  catch (e) { space.removeBody(b); throw e; } }",
     "function remove(s) { var b = s.getBody(); space.removeShape(s); space.removeBody(b); }",
     "space.step(1 / 60)", "space = null"},
    {"functions", "var space = cp.spaceNew();",
     "function make(x) { var b = cp.bodyNew(1, 10); cp.spaceAddBody(space, b); "
     "cp.bodySetPosition(b, {x: x, y: 0});"
     "  var s = null; try { s = cp.circleShapeNew(b, 10, {x: 0, y: 0}); cp.spaceAddShape(space, "
     "s); return s; }"
     "  catch (e) { if (s) cp.shapeFree(s); cp.spaceRemoveBody(space, b); cp.bodyFree(b); throw e; "
     "} }",
     "function remove(s) { var b = cp.shapeGetBody(s); cp.spaceRemoveShape(space, s); "
     "cp.spaceRemoveBody(space, b);"
     "  cp.shapeFree(s); cp.bodyFree(b); }",
     "cp.spaceStep(space, 1 / 60)", "cp.spaceFree(space); space = null"},
};

size_t countOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class ChipmunkContent : public ChipmunkBinding, public ::testing::WithParamInterface<CpForm> {
protected:
    void SetUp() override {
        ChipmunkBinding::SetUp();
        limit = ContentAccount::process().limit();
        ASSERT_EQ(eval(std::string(GetParam().space) + "var shapes = [];" + GetParam().make + ";" +
                       GetParam().remove + "; 0"),
                  "0");
    }
    void TearDown() override {
        ContentAccount::process().setLimitForTesting(limit);
        // A space made by a function is the script's to free, as in C.
        eval(std::string(GetParam().end) + "; 0");
        ChipmunkBinding::TearDown();
    }
    // Makes `count` at `spacing` apart (0: one spot); answers how many the
    // account refused.
    size_t pile(size_t count, int spacing) {
        return size_t(
            number("(function () { var refused = 0; for (var i = 0; i < " + std::to_string(count) +
                   "; ++i) { try { shapes.push(make(i * " + std::to_string(spacing) +
                   ")); } catch (e) { if (String(e).indexOf('Refused') < 0) throw e; ++refused; } }"
                   "  return refused; })()"));
    }
    void takeApart() {
        ASSERT_EQ(eval("shapes.forEach(remove); shapes = []; 0"), "0");
        fullAndShrinkingGC();
        fullAndShrinkingGC();
    }
    size_t limit = 0;
};

TEST_P(ChipmunkContent, BodiesAndShapesChargeWhatTheAllocatorGivesThem) {
    const size_t account = ContentAccount::process().bytes();
    const size_t before = mosaic::testing::heapBytesInUse();
    ASSERT_EQ(pile(400, 100), 0u);
    const size_t allocated = mosaic::testing::heapBytesInUse() - before;
    const size_t charged = ContentAccount::process().bytes() - account;
    RecordProperty("allocated_per_body", std::to_string(allocated / 400));
    RecordProperty("charged_per_body", std::to_string(charged / 400));
#if !defined(__SANITIZE_ADDRESS__)
    // Within a factor of two either way of what the allocator gave Chipmunk
    // and the registry (the script objects live in the script heap).
    EXPECT_LE(charged, 2 * allocated) << charged << " charged, " << allocated << " allocated";
    EXPECT_GE(2 * charged, allocated) << charged << " charged, " << allocated << " allocated";
#else
    (void)allocated;
#endif
    EXPECT_GT(charged, 0u);
    takeApart();
    EXPECT_EQ(ContentAccount::process().bytes(), account) << "not all was given back";
}

TEST_P(ChipmunkContent, APilePastTheAccountIsRefusedInOneLineAndGivenBack) {
    const size_t account = ContentAccount::process().bytes();
    // Room for what the allocator gives a pile of 150 on one spot, stepped.
    const size_t before = mosaic::testing::heapBytesInUse();
    ASSERT_EQ(pile(150, 0), 0u);
    ASSERT_EQ(eval(std::string(GetParam().step) + "; 0"), "0");
    const size_t pileBytes = mosaic::testing::heapBytesInUse() - before;
    const size_t pileCharged = ContentAccount::process().bytes() - account;
    RecordProperty("allocated_for_pile", std::to_string(pileBytes));
    RecordProperty("charged_for_pile", std::to_string(pileCharged));
    EXPECT_GE(pileCharged, 150 * 149 / 2) << "the pairs were not charged";
    takeApart();
    EXPECT_EQ(ContentAccount::process().bytes(), account) << "not all was given back";
#if !defined(__SANITIZE_ADDRESS__)
    const size_t room = pileBytes;
#else
    (void)pileBytes;
    const size_t room = pileCharged;
#endif
    ContentAccount::process().setLimitForTesting(account + room);
    ::testing::internal::CaptureStdout();
    const size_t refused = pile(600, 0);
    ASSERT_EQ(eval(std::string(GetParam().step) + "; 0"), "0");
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_GT(refused, 0u);
    EXPECT_EQ(countOf(out, "past the limit"), 1u) << out;
    EXPECT_NE(out.find("physics space: "), std::string::npos) << out;
    EXPECT_LE(ContentAccount::process().bytes(), account + room);
    const size_t inSpace = size_t(number("shapes.length"));
    EXPECT_LT(inSpace, 600u);
    EXPECT_GT(inSpace, 150u / 2) << "the account refused far more than it had to";
    takeApart();
    EXPECT_EQ(ContentAccount::process().bytes(), account) << "not all was given back";
}

INSTANTIATE_TEST_SUITE_P(Forms, ChipmunkContent, mosaic_params::ValuesIn(kCpForms),
                         [](const ::testing::TestParamInfo<CpForm>& info) {
                             return info.param.name;
                         });

}  // namespace chipmunk_bindings_test
}  // namespace mosaic
