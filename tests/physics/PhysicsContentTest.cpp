// What Chipmunk bodies, shapes and their contact pairs hold is charged to the
// content account where they are made: each kind of shape is made apart and
// piled on one spot, the account's charge is held against what the
// allocator gives (both ways), a pile past a narrowed limit is refused in the
// account's one line with the space's pairs bounded, and everything charged
// is given back when the bodies go.

#include <gtest/gtest.h>

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>
#include <malloc.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/foundation/ContentBudget.h"
#include "support/HeapInUse.h"

namespace mosaic {
namespace physics_content_test {

using physicstest::PhysicsWorldHarness;

size_t countOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// One kind of Chipmunk shape, made of the given body.
struct ShapeKind {
    const char* name;
    cpShape* (*make)(cpBody* body);
};

cpShape* circle(cpBody*) {
    return cpCircleShapeNew(nullptr, 10, cpvzero);
}
cpShape* box(cpBody*) {
    return cpBoxShapeNew(nullptr, 20, 20, 0);
}
cpShape* segment(cpBody*) {
    return cpSegmentShapeNew(nullptr, cpv(-10, 0), cpv(10, 0), 2);
}

class PhysicsContent : public PhysicsWorldHarness, public ::testing::WithParamInterface<ShapeKind> {
protected:
    void SetUp() override {
        PhysicsWorldHarness::SetUp();
        _limit = ContentAccount::process().limit();
    }
    void TearDown() override {
        removeBodies();
        ContentAccount::process().setLimitForTesting(_limit);
        PhysicsWorldHarness::TearDown();
    }

    // Takes every body out of the world and lets it go.
    void removeBodies() {
        for (PhysicsBody* body : bodies) {
            world->removeBody(body);
            body->release();
        }
        bodies.clear();
        world->update(0.0f, true);
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // `count` dynamic bodies of one shape each, `spacing` apart on a line from
    // `start` (0: all on one spot), given to the world and put into its space.
    // Answers how many were made (the account may refuse some).
    size_t addBodies(size_t count, float spacing, float start = 0) {
        size_t made = 0;
        for (size_t i = 0; i < count; ++i) {
            cpBody* cp = cpBodyNew(1, 100);
            cpBodySetPosition(cp, cpv(start + spacing * float(i), 0));
            PhysicsBody* body = PhysicsBody::create(cp);
            if (!body) continue;
            PhysicsShape* shape = PhysicsShape::create();
            cpShape* geometry = GetParam().make(cp);
            if (!shape->addCpShape(geometry)) cpShapeFree(geometry);
            body->addShape(shape);
            body->retain();
            bodies.push_back(body);
            world->addBody(body);
            ++made;
        }
        // The world puts pending bodies into its space at its next update.
        world->update(0.0f, true);
        return made;
    }

    size_t shapesInSpace() const {
        size_t n = 0;
        for (PhysicsBody* body : bodies)
            for (PhysicsShape* shape : body->getShapes())
                for (cpShape* cp : shape->getCpShapes()) n += cpShapeGetSpace(cp) != nullptr;
        return n;
    }

    size_t arbiters() const { return size_t(world->getSpace()->arbiters->num); }

    std::vector<PhysicsBody*> bodies;

private:
    size_t _limit = 0;
};

constexpr size_t kApart = 400;
constexpr size_t kPile = 150;

TEST_P(PhysicsContent, BodiesAndShapesChargeWhatTheAllocatorGivesThem) {
    const size_t account = ContentAccount::process().bytes();
    const size_t before = mosaic::testing::heapBytesInUse();
    ASSERT_EQ(addBodies(kApart, 100), kApart);
    const size_t allocated = mosaic::testing::heapBytesInUse() - before;
    const size_t charged = ContentAccount::process().bytes() - account;
    RecordProperty("allocated_per_body", std::to_string(allocated / kApart));
    RecordProperty("charged_per_body", std::to_string(charged / kApart));
    EXPECT_EQ(shapesInSpace(), kApart);
    EXPECT_EQ(arbiters(), 0u);
#if !defined(__SANITIZE_ADDRESS__)
    // Within a factor of two either way.
    EXPECT_LE(charged, 2 * allocated) << charged << " charged, " << allocated << " allocated";
    EXPECT_GE(2 * charged, allocated) << charged << " charged, " << allocated << " allocated";
#else
    (void)allocated;
#endif
    EXPECT_GT(charged, 0u);
}

TEST_P(PhysicsContent, APileChargesItsPairsAsTheSpaceHoldsThem) {
    // The bodies and shapes alone, apart, and then as many piled on one spot:
    // what the pile holds beyond them is its pairs, stepped once.
    const size_t account = ContentAccount::process().bytes();
    ASSERT_EQ(addBodies(kPile, 100, 1000), kPile);
    const size_t apart = ContentAccount::process().bytes() - account;
    const size_t before = mosaic::testing::heapBytesInUse();
    const size_t charged = ContentAccount::process().bytes();
    ASSERT_EQ(addBodies(kPile, 0), kPile);
    world->update(1.0f / 60, true);
    const size_t allocated = mosaic::testing::heapBytesInUse() - before;
    const size_t pairs = kPile * (kPile - 1) / 2;
    const size_t chargedPile = ContentAccount::process().bytes() - charged;
    RecordProperty("allocated_per_pair",
                   std::to_string((allocated - std::min(allocated, apart)) / pairs));
    RecordProperty("charged_per_pair", std::to_string((chargedPile - apart) / pairs));
    EXPECT_EQ(arbiters(), pairs);
    EXPECT_GE(chargedPile, apart + pairs) << "the pairs were not charged";
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LE(chargedPile, 2 * allocated)
        << chargedPile << " charged, " << allocated << " allocated";
    EXPECT_GE(2 * chargedPile, allocated)
        << chargedPile << " charged, " << allocated << " allocated";
#else
    (void)allocated;
#endif
}

TEST_P(PhysicsContent, APilePastTheAccountIsRefusedInOneLineAndGivenBackWhenItGoes) {
    const size_t account = ContentAccount::process().bytes();
    // The limit: room for what the allocator gave a pile of kPile, stepped.
    const size_t before = mosaic::testing::heapBytesInUse();
    ASSERT_EQ(addBodies(kPile, 0), kPile);
    world->update(1.0f / 60, true);
    const size_t pileBytes = mosaic::testing::heapBytesInUse() - before;
    const size_t pileCharged = ContentAccount::process().bytes() - account;
    EXPECT_GE(pileCharged, kPile * (kPile - 1) / 2) << "the pairs were not charged";
    removeBodies();
    EXPECT_EQ(ContentAccount::process().bytes(), account) << "not all was given back";

#if !defined(__SANITIZE_ADDRESS__)
    const size_t room = pileBytes;
#else
    (void)pileBytes;
    const size_t room = pileCharged;
#endif
    ContentAccount::process().setLimitForTesting(account + room);
    ::testing::internal::CaptureStdout();
    // Four times the pile holds sixteen times its pairs.
    const size_t made = addBodies(4 * kPile, 0);
    world->update(1.0f / 60, true);
    world->update(1.0f / 60, true);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(countOf(out, "past the limit"), 1u) << out;
    EXPECT_NE(out.find("physics world: "), std::string::npos) << out;
    EXPECT_LE(ContentAccount::process().bytes(), account + room);
    // What entered the space is bounded by the room: its pairs, each of
    // which the space steps, are no more than twice what the room holds.
    const size_t inSpace = shapesInSpace();
    EXPECT_LT(inSpace, 4 * kPile);
    EXPECT_LE(made, 4 * kPile);
    EXPECT_LE(arbiters(), 2 * kPile * (kPile - 1) / 2 + 2 * kPile);
    EXPECT_GT(inSpace, kPile / 2) << "the account refused far more than it had to";

    removeBodies();
    EXPECT_EQ(ContentAccount::process().bytes(), account) << "not all was given back";
}

INSTANTIATE_TEST_SUITE_P(Shapes, PhysicsContent,
                         mosaic_params::Values(ShapeKind{"circle", circle}, ShapeKind{"box", box},
                                           ShapeKind{"segment", segment}),
                         [](const ::testing::TestParamInfo<ShapeKind>& info) {
                             return info.param.name;
                         });

// A body the account refuses is not made, and its Chipmunk body is freed
// with it: nothing is left charged or held.
TEST(PhysicsContentRefused, ABodyAndAShapeRefusedByTheAccountLeaveNothingCharged) {
    ContentAccount& account = ContentAccount::process();
    const size_t limit = account.limit();
    const size_t held = account.bytes();
    account.setLimitForTesting(held);
    ::testing::internal::CaptureStdout();
    PhysicsBody* body = PhysicsBody::create(cpBodyNew(1, 1));
    PhysicsShape* shape = PhysicsShape::create();
    cpShape* geometry = cpCircleShapeNew(nullptr, 5, cpvzero);
    const bool adopted = shape->addCpShape(geometry);
    const std::string out = ::testing::internal::GetCapturedStdout();
    account.setLimitForTesting(limit);
    EXPECT_EQ(body, nullptr);
    EXPECT_FALSE(adopted);
    EXPECT_TRUE(shape->getCpShapes().empty());
    EXPECT_EQ(account.bytes(), held);
    EXPECT_EQ(countOf(out, "past the limit"), 1u) << out;
    cpShapeFree(geometry);
    PoolManager::getInstance()->getCurrentPool()->clear();
}

}  // namespace physics_content_test
}  // namespace mosaic
