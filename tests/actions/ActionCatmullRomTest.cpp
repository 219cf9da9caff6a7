/*
 * Checks the control point list, the spline formula and the actions that move a node along a
 * spline. The three build on each other: an action picks four neighbouring points from its
 * PointArray, whose lookup clamps at the ends, and passes them to cardinalSplineAt together with
 * the tension. The To actions use absolute points, the By actions add their points to the start
 * position. Running tests start the action, step it with 0 for progress 0 and then advance it. The
 * arrays and actions are autoreleased, so tests without the fixture clear the pool themselves.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/ActionCatmullRom.h"
#include "engine/actions/ActionTransform.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/scene/Node.h"

namespace mosaic {
namespace action_catmull_rom_test {

// The size passed to create() is room to reserve and not a count: the array is still empty until
// the points are added.
PointArray* splineTestPoints(const std::vector<Vec2>& points) {
    PointArray* array = PointArray::create(points.size());
    for (const Vec2& p : points) array->addControlPoint(p);
    return array;
}

// Copies the points into a vector so that whole lists can be compared at once. The loop stays
// below count(), so the clamping lookup cannot hide a missing point.
std::vector<Vec2> splineTestContents(const PointArray* array) {
    std::vector<Vec2> out;
    for (size_t i = 0; i < array->count(); ++i) out.push_back(array->getControlPointAtIndex(static_cast<int>(i)));
    return out;
}

class SplineTestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        node = Node::create();
        node->retain();
    }
    // The release undoes the retain from SetUp; the pool clear then frees what the test left
    // autoreleased.
    void TearDown() override {
        node->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    Node* node = nullptr;
};

// Indexes below 0 give the first point and indexes from the count upward give the last. The spline
// actions rely on this for the outer neighbours at both ends.
TEST(PointArrayTest, IndexLookupClampsToTheList) {
    PointArray* points = splineTestPoints({{1, 1}, {2, 2}, {3, 3}});
    EXPECT_EQ(points->getControlPointAtIndex(-5), Vec2(1, 1));
    EXPECT_EQ(points->getControlPointAtIndex(1), Vec2(2, 2));
    EXPECT_EQ(points->getControlPointAtIndex(3), Vec2(3, 3));
    EXPECT_EQ(points->getControlPointAtIndex(100), Vec2(3, 3));
    PoolManager::getInstance()->getCurrentPool()->clear();
}

TEST(PointArrayTest, OutOfRangeOperationsChangeNothing) {
    PointArray* empty = PointArray::create(0);
    // There is no point to clamp to in an empty list, so the lookup falls back to the zero vector.
    EXPECT_EQ(empty->getControlPointAtIndex(0), Vec2::ZERO);
    empty->replaceControlPoint(Vec2(9, 9), 0);
    empty->removeControlPointAtIndex(0);
    EXPECT_EQ(empty->count(), 0u);

    PointArray* points = splineTestPoints({{1, 1}, {2, 2}});
    points->replaceControlPoint(Vec2(9, 9), 2);
    points->replaceControlPoint(Vec2(9, 9), -1);
    points->removeControlPointAtIndex(2);
    points->removeControlPointAtIndex(-1);
    // Insertion accepts 0 up to and including the count, one more than replace and remove. With 2
    // points, index 3 is therefore the first that is ignored.
    points->insertControlPoint(Vec2(9, 9), 3);
    points->insertControlPoint(Vec2(9, 9), -1);
    EXPECT_EQ(splineTestContents(points), (std::vector<Vec2>{{1, 1}, {2, 2}}));

    // By first coordinates, the list goes 1 2 5, then 0 1 2 5, then 0 7 2 5, and removing index 2
    // leaves 0 7 5.
    points->insertControlPoint(Vec2(5, 5), 2);  // at the count: appends
    points->insertControlPoint(Vec2(0, 0), 0);
    points->replaceControlPoint(Vec2(7, 7), 1);
    points->removeControlPointAtIndex(2);
    EXPECT_EQ(splineTestContents(points), (std::vector<Vec2>{{0, 0}, {7, 7}, {5, 5}}));
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// Both results own their points: reversing leaves the source order alone, and changing the copy
// does not show in the source.
TEST(PointArrayTest, ReverseAndCloneCopyWithoutTouchingTheOriginal) {
    PointArray* points = splineTestPoints({{1, 0}, {2, 0}, {3, 0}});
    PointArray* reversed = points->reverse();
    PointArray* copy = points->clone();
    EXPECT_EQ(splineTestContents(reversed), (std::vector<Vec2>{{3, 0}, {2, 0}, {1, 0}}));
    EXPECT_EQ(splineTestContents(points), (std::vector<Vec2>{{1, 0}, {2, 0}, {3, 0}}));
    copy->replaceControlPoint(Vec2(8, 8), 0);
    EXPECT_EQ(points->getControlPointAtIndex(0), Vec2(1, 0));
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// The curve runs from p1 to p2, while p0 and p3 only shape the tangents. The start is compared
// exactly and the end within float rounding.
TEST(CardinalSplineAtTest, EndsOnTheInnerPointsAndTensionOneIsStraight) {
    const Vec2 p0(-10, 5), p1(0, 0), p2(10, 20), p3(30, -4);
    for (float tension : {0.0f, 0.5f, 1.0f}) {
        EXPECT_EQ(cardinalSplineAt(p0, p1, p2, p3, tension, 0.0f), p1) << tension;
        const Vec2 end = cardinalSplineAt(p0, p1, p2, p3, tension, 1.0f);
        EXPECT_FLOAT_EQ(end.x, p2.x) << tension;
        EXPECT_FLOAT_EQ(end.y, p2.y) << tension;
    }
    // Tension 1: the point lies on the straight segment p1-p2 (smoothstep along it).
    const Vec2 mid = cardinalSplineAt(p0, p1, p2, p3, 1.0f, 0.5f);
    // Smoothstep gives 0.5 at t = 0.5, so the point is the middle of (0, 0) and (10, 20).
    EXPECT_FLOAT_EQ(mid.x, 5.0f);
    EXPECT_FLOAT_EQ(mid.y, 10.0f);
    // Tension 0 is the textbook Catmull-Rom spline: at t = 0.5,
    // (-p0 + 9 p1 + 9 p2 - p3) / 16.
    const Vec2 textbook = cardinalSplineAt(p0, p1, p2, p3, 0.0f, 0.5f);
    // The x terms come to 70 / 16 = 4.375; p1 is the origin and adds nothing.
    EXPECT_NEAR(textbook.x, (10.0f + 90.0f - 30.0f) / 16.0f, 1e-5);
    EXPECT_NEAR(textbook.y, (-5.0f + 180.0f + 4.0f) / 16.0f, 1e-5);
    // Tension 0.5 (the engine's Catmull-Rom actions) halves the tangents:
    // (-p0 + 17 p1 + 17 p2 - p3) / 32.
    const Vec2 engine = cardinalSplineAt(p0, p1, p2, p3, 0.5f, 0.5f);
    // The smaller tangents pull the point closer to the middle of the segment: x is 150 / 32 =
    // 4.6875, against 4.375 above and 5 for the straight line.
    EXPECT_NEAR(engine.x, (10.0f + 170.0f - 30.0f) / 32.0f, 1e-5);
    EXPECT_NEAR(engine.y, (-5.0f + 340.0f + 4.0f) / 32.0f, 1e-5);
}

// A spline needs at least one segment, so creation returns null for one point, for none and for a
// null array.
TEST_F(SplineTestFixture, FewerThanTwoPointsMakeNoAction) {
    PointArray* one = splineTestPoints({{5, 5}});
    PointArray* none = PointArray::create(0);
    EXPECT_EQ(CardinalSplineTo::create(1, one, 0.5f), nullptr);
    EXPECT_EQ(CardinalSplineBy::create(1, one, 0.5f), nullptr);
    EXPECT_EQ(CatmullRomTo::create(1, none), nullptr);
    EXPECT_EQ(CatmullRomBy::create(1, none), nullptr);
    EXPECT_EQ(CatmullRomTo::create(1, nullptr), nullptr);
}

TEST_F(SplineTestFixture, PointsShrunkAfterCreationDoNotCrash) {
    PointArray* points = splineTestPoints({{0, 0}, {10, 10}});
    CatmullRomTo* action = CatmullRomTo::create(1, points);
    ASSERT_NE(action, nullptr);
    // The action uses the caller's array and not a copy, so these removals reach it after the
    // count was checked at creation. Every lookup then hits an empty list and yields zero, which
    // is why the node ends at the origin instead of (10, 10).
    points->removeControlPointAtIndex(1);
    points->removeControlPointAtIndex(0);
    action->startWithTarget(node);
    action->step(0);
    action->step(0.5f);
    action->step(0.5f);
    EXPECT_TRUE(action->isDone());
    EXPECT_EQ(node->getPosition(), Vec2::ZERO);
}

TEST_F(SplineTestFixture, FivePointsPassThroughEachControlPoint) {
    const std::vector<Vec2> path = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 50}};
    // Five points make four segments of equal time, so with duration 4 one segment takes 1.0 and a
    // step of 1.0 lands on the next control point.
    CatmullRomTo* action = CatmullRomTo::create(4.0f, splineTestPoints(path));
    action->startWithTarget(node);
    action->step(0);  // t = 0
    EXPECT_EQ(node->getPosition(), path[0]);
    for (int i = 1; i <= 4; ++i) {
        action->step(1.0f);  // t = i / 4
        EXPECT_NEAR(node->getPosition().x, path[i].x, 1e-3) << "control point " << i;
        EXPECT_NEAR(node->getPosition().y, path[i].y, 1e-3) << "control point " << i;
    }
    EXPECT_TRUE(action->isDone());
}

TEST_F(SplineTestFixture, TwoPointsRepeatTheEndsAsOuterPoints) {
    CardinalSplineTo* action = CardinalSplineTo::create(1.0f, splineTestPoints({{0, 0}, {100, 40}}), 0.0f);
    action->startWithTarget(node);
    action->step(0);
    action->step(0.5f);
    // The neighbours before the first and after the last point are clamped to the ends, so each
    // end appears twice. For x at tension 0 this gives (900 - 100) / 16 = 50.
    const Vec2 expected = cardinalSplineAt(Vec2(0, 0), Vec2(0, 0), Vec2(100, 40), Vec2(100, 40), 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(node->getPosition().x, expected.x);
    EXPECT_FLOAT_EQ(node->getPosition().y, expected.y);
    EXPECT_FLOAT_EQ(node->getPosition().x, 50.0f);
}

// The points are offsets from where the node was at the start: the last one, (10, 10), leads from
// (200, 300) to (210, 310).
TEST_F(SplineTestFixture, ByIsRelativeToTheStartPosition) {
    node->setPosition(Vec2(200, 300));
    CatmullRomBy* action = CatmullRomBy::create(1.0f, splineTestPoints({{0, 0}, {10, 0}, {10, 10}}));
    action->startWithTarget(node);
    action->step(0);
    EXPECT_EQ(node->getPosition(), Vec2(200, 300));
    action->step(1.0f);
    EXPECT_FLOAT_EQ(node->getPosition().x, 210.0f);
    EXPECT_FLOAT_EQ(node->getPosition().y, 310.0f);
}

TEST_F(SplineTestFixture, ByReverseRetracesThePathFromItsEnd) {
    CardinalSplineBy* action = CardinalSplineBy::create(1.0f, splineTestPoints({{0, 0}, {10, 0}, {10, 10}}), 0.3f);
    CardinalSplineBy* reversed = action->reverse();
    ASSERT_NE(reversed, nullptr);
    // The points are taken in reverse order and shifted so that the list starts at zero: (10, 10),
    // (10, 0), (0, 0) minus (10, 10) gives this list.
    EXPECT_EQ(splineTestContents(reversed->getPoints()), (std::vector<Vec2>{{0, 0}, {0, -10}, {-10, -10}}));
    EXPECT_FLOAT_EQ(reversed->getTension(), 0.3f);
    EXPECT_EQ(splineTestContents(action->getPoints()), (std::vector<Vec2>{{0, 0}, {10, 0}, {10, 10}}));

    // Played from the forward path's end, the reversed action ends at its start.
    node->setPosition(Vec2(10, 10));
    reversed->startWithTarget(node);
    reversed->step(0);
    reversed->step(1.0f);
    EXPECT_NEAR(node->getPosition().x, 0.0f, 1e-5);
    EXPECT_NEAR(node->getPosition().y, 0.0f, 1e-5);

    CatmullRomBy* catmull = CatmullRomBy::create(1.0f, splineTestPoints({{0, 0}, {10, 0}, {10, 10}}));
    CatmullRomBy* catmullReversed = catmull->reverse();
    ASSERT_NE(catmullReversed, nullptr);
    EXPECT_FLOAT_EQ(catmullReversed->getTension(), 0.5f);
}

TEST_F(SplineTestFixture, ToReverseRunsThePointsBackwards) {
    // Absolute points need no shift when reversed; only their order changes, and the duration is
    // kept.
    CatmullRomTo* action = CatmullRomTo::create(2.0f, splineTestPoints({{0, 0}, {5, 5}, {9, 1}}));
    CatmullRomTo* reversed = action->reverse();
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(splineTestContents(reversed->getPoints()), (std::vector<Vec2>{{9, 1}, {5, 5}, {0, 0}}));
    EXPECT_FLOAT_EQ(reversed->getDuration(), 2.0f);
    CatmullRomTo* copy = action->clone();
    ASSERT_NE(copy, nullptr);
    // The clone has an array of its own, so editing one action's points leaves the other's alone.
    EXPECT_NE(copy->getPoints(), action->getPoints());
    EXPECT_EQ(splineTestContents(copy->getPoints()), splineTestContents(action->getPoints()));
}

TEST_F(SplineTestFixture, MovementsByOthersStackOnlyWhileTheyHappen) {
    // Tension 1 with two points keeps the bare path on the x axis, so any y value must come from
    // the other mover.
    CardinalSplineTo* spline = CardinalSplineTo::create(1.0f, splineTestPoints({{0, 0}, {100, 0}}), 1.0f);
    spline->startWithTarget(node);
    spline->step(0);
    // Another mover shifts the node up by 10 between two updates.
    node->setPosition(node->getPosition() + Vec2(0, 10));
    // The action compares the node's position with the one it set last, adds the difference (0,
    // 10) to a running total and places the node at spline point plus total.
    spline->step(0.25f);
    const Vec2 bare = cardinalSplineAt(Vec2(0, 0), Vec2(0, 0), Vec2(100, 0), Vec2(100, 0), 1.0f, 0.25f);
    // Smoothstep of 0.25 is 0.1875 - 0.03125 = 0.15625, so x is 15.625.
    EXPECT_FLOAT_EQ(node->getPosition().x, bare.x);
    EXPECT_FLOAT_EQ(node->getPosition().y, 10.0f);
    // No movement since: back on the bare spline point (the documented quirk).
    spline->step(0.25f);
    EXPECT_FLOAT_EQ(node->getPosition().y, 0.0f);
    // Move again: the whole accumulated difference (20) applies.
    node->setPosition(node->getPosition() + Vec2(0, 10));
    spline->step(0.25f);
    EXPECT_FLOAT_EQ(node->getPosition().y, 20.0f);
}

}  // namespace action_catmull_rom_test
}  // namespace mosaic
