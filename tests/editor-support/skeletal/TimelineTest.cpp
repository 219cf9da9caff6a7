// Animations and timelines: curves, interpolation, rotation wrapping, keyed
// steps, events over a loop and the other kinds applied to a posed arm.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "SkeletalTestSupport.h"

namespace {

using mosaic::skeletal_test::armJson;
using mosaic::skeletal_test::JsonRead;
using mosaic::skeletal_test::Posed;

// The cubic from (0, 0) through the two control points to (1, 1) at t.
float cubic(float p1, float p2, float t) {
    // One coordinate at a time, called once for x and once for y. The end point at 0 adds no term
    // and the one at 1 adds t * t * t. With p1 = 0.1, p2 = 1 and t = 0.5 the sum is 0.0375 + 0.375
    // + 0.125 = 0.5375.
    const float u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

// A name for the test and the two control points of the curve.
struct CurveCase {
    const char* name;
    float cx1, cy1, cx2, cy2;
};

class BezierTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(BezierTest, SamplesLieOnTheCubicAndEaseBetweenThem) {
    const CurveCase& c = GetParam();
    spRotateTimeline* timeline = spRotateTimeline_create(2);
    // Two keys make one interval, and index 0 is the interval that starts at the first key.
    spCurveTimeline_setCurve(&timeline->super, 0, c.cx1, c.cy1, c.cx2, c.cy2);
    const float* curve = timeline->super.curves;
    EXPECT_EQ(curve[0], 2);  // bezier
    for (int i = 1; i <= 9; ++i) {
        // The type comes first and then nine x, y pairs: i = 1 reads elements 1 and 2, i = 9 reads
        // 17 and 18. The end points 0 and 1 are not among them.
        const float t = i / 10.0f;
        EXPECT_NEAR(curve[i * 2 - 1], cubic(c.cx1, c.cx2, t), 1e-5f) << "x at t " << t;
        EXPECT_NEAR(curve[i * 2], cubic(c.cy1, c.cy2, t), 1e-5f) << "y at t " << t;
    }
    // The eased percent follows the curve: find t for x by bisection.
    for (float percent = 0; percent <= 1.0001f; percent += 0.05f) {
        // Bisection works because x never falls as t grows while the control points' x lie within
        // 0 to 1, as in all three cases. Sixty halvings are more than a float can resolve.
        float low = 0, high = 1;
        for (int step = 0; step < 60; ++step) {
            const float mid = (low + high) / 2;
            (cubic(c.cx1, c.cx2, mid) < percent ? low : high) = mid;
        }
        const float expected = cubic(c.cy1, c.cy2, (low + high) / 2);
        // Looser than the 1e-5 for the points themselves, since only nine points are stored and
        // the curve between them is approximated.
        EXPECT_NEAR(spCurveTimeline_getCurvePercent(&timeline->super, 0, percent), expected, 0.02f)
            << "percent " << percent;
    }
    spTimeline_dispose(&timeline->super.super);
}

// With the thirds, x and y both equal t, so the points are evenly spaced. The corners give the
// same straight line with points crowded at the ends, x being 0.028 at t = 0.1. Only ease bends
// away from the line.
INSTANTIATE_TEST_SUITE_P(Curves, BezierTest,
                         mosaic_params::Values(CurveCase{"identity_corners", 0, 0, 1, 1},
                                           CurveCase{"identity_thirds", 1 / 3.0f, 1 / 3.0f, 2 / 3.0f, 2 / 3.0f},
                                           CurveCase{"ease", 0.25f, 0.1f, 0.25f, 1}),
                         [](const ::testing::TestParamInfo<CurveCase>& info) { return std::string(info.param.name); });

TEST(Timelines, IdentityCurvesEaseToThePercentItself) {
    spRotateTimeline* timeline = spRotateTimeline_create(2);
    spCurveTimeline_setCurve(&timeline->super, 0, 0, 0, 1, 1);
    // The limit is slightly above 1 so that rounding in the repeated addition does not drop the
    // last step. The tight tolerance holds because x and y share one formula here, which puts each
    // point, and any straight piece between two points, on the diagonal.
    for (float percent = 0; percent <= 1.0001f; percent += 0.1f)
        EXPECT_NEAR(spCurveTimeline_getCurvePercent(&timeline->super, 0, percent), percent, 1e-5f);
    spTimeline_dispose(&timeline->super.super);
}

// A posed arm with one hand-made animation of the given timelines.
class ArmAnimation : public ::testing::Test {
protected:
    ArmAnimation() : read(armJson()), posed(read.data) {}
    // The animation takes over the timelines, so tests do not dispose of them. Calling it again
    // replaces the earlier animation, which makes its timelines' pointers stale.
    spAnimation* make(std::vector<spTimeline*> timelines, float duration) {
        spAnimation_dispose(animation);
        animation = spAnimation_create("made", int(timelines.size()));
        for (size_t i = 0; i < timelines.size(); ++i) animation->timelines[i] = timelines[i];
        animation->duration = duration;
        return animation;
    }
    // Starting from a lastTime of -1 puts even a key at time 0 inside the span. The buffer gets
    // its 16 places first, because the runtime writes through a plain pointer, and is then cut to
    // the count; a test must not fire more than 16 events in one call.
    void apply(float lastTime, float time, int loop = 0, float alpha = 1) {
        events.clear();
        events.resize(16);
        int count = 0;
        spAnimation_mix(animation, skeleton(), lastTime, time, loop, events.data(), &count, alpha);
        events.resize(size_t(count));
    }
    // Runs before the members are destroyed, so the animation goes while the skeleton data its
    // events point to still exists. A test that never calls make passes null here.
    ~ArmAnimation() override { spAnimation_dispose(animation); }
    spSkeleton* skeleton() { return posed.skeleton; }
    spBone* bone(const char* name) { return spSkeleton_findBone(posed.skeleton, name); }
    spSlot* slot(const char* name) { return spSkeleton_findSlot(posed.skeleton, name); }

    // The order of these two matters: posed is built from read.data, so read must be constructed
    // first and destroyed last.
    JsonRead read;
    Posed posed;
    spAnimation* animation = nullptr;
    std::vector<spEvent*> events;
};

TEST_F(ArmAnimation, RotationTurnsTheShortWayAcross180) {
    spRotateTimeline* rotate = spRotateTimeline_create(2);
    rotate->boneIndex = 1;
    // From 170 to -170 is -340 degrees the long way and +20 the short way. A quarter of 20 gives
    // 175; three quarters give 185, which is -175.
    spRotateTimeline_setFrame(rotate, 0, 0, 170);
    spRotateTimeline_setFrame(rotate, 1, 1, -170);
    make({&rotate->super.super}, 1);
    apply(-1, 0.25f);
    EXPECT_NEAR(bone("upper")->rotation, 175, 1e-3f);
    // Back to 0 so that the next result does not depend on the last pose: turned the short way
    // from 175, the bone could end at 185, the same direction under another number.
    bone("upper")->rotation = 0;
    apply(-1, 0.75f);
    EXPECT_NEAR(bone("upper")->rotation, -175, 1e-3f);
    bone("upper")->rotation = 0;
    // Past the last key its value holds.
    apply(-1, 2);
    EXPECT_NEAR(bone("upper")->rotation, -170, 1e-3f);
}

TEST_F(ArmAnimation, HugeAndInfiniteAnglesEndInsteadOfLoopingForever) {
    spRotateTimeline* rotate = spRotateTimeline_create(2);
    rotate->boneIndex = 1;
    // At this size, subtracting 360 leaves a float unchanged, so a wrap that takes off one turn at
    // a time would never finish; infinity behaves the same way.
    spRotateTimeline_setFrame(rotate, 0, 0, 3e38f);
    spRotateTimeline_setFrame(rotate, 1, 1, std::numeric_limits<float>::infinity());
    make({&rotate->super.super}, 1);
    const auto start = std::chrono::steady_clock::now();
    // The first call interpolates between the two keys and the second holds the infinite one past
    // the end, so both ways of reaching a bad angle are tried.
    apply(-1, 0.5f);
    apply(-1, 5);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(std::isfinite(bone("upper")->rotation));
}

TEST_F(ArmAnimation, SteppedIntervalHoldsThePreviousValue) {
    spTranslateTimeline* translate = spTranslateTimeline_create(2);
    translate->boneIndex = 1;
    spTranslateTimeline_setFrame(translate, 0, 0, 0, 0);
    spTranslateTimeline_setFrame(translate, 1, 1, 10, 20);
    spCurveTimeline_setStepped(&translate->super, 0);
    make({&translate->super.super}, 1);
    // Just before the second key, where a linear interval would already have brought x to 19.9.
    apply(-1, 0.99f);
    EXPECT_EQ(bone("upper")->x, 10);  // setup x + the held 0
    apply(-1, 1);
    EXPECT_EQ(bone("upper")->x, 20);
    EXPECT_EQ(bone("upper")->y, 40);
}

TEST_F(ArmAnimation, ManyKeysInterpolateBetweenTheRightPair) {
    const int keys = 37;
    spTranslateTimeline* translate = spTranslateTimeline_create(keys);
    translate->boneIndex = 3;
    // x = 2 * time at keys 0, 0.5, 1, ...; y alternates so a wrong pair shows.
    for (int i = 0; i < keys; ++i) spTranslateTimeline_setFrame(translate, i, i * 0.5f, float(i), float(i % 2));
    make({&translate->super.super}, (keys - 1) * 0.5f);
    // The step is shorter than the 0.5 between keys, so no interval is skipped, and it lands at a
    // different place within each.
    for (float t = 0; t < (keys - 1) * 0.5f; t += 0.37f) {
        apply(-1, t);
        EXPECT_NEAR(bone("target")->x, 50 + 2 * t, 1e-3f) << "time " << t;
        // y rises from 0 to 1 in the first half of each second and falls back in the second half.
        // At time 0.74 it is 2 - 1.48 = 0.52 above the setup 20, while x is 51.48.
        const float within = std::fmod(t, 1.0f);
        EXPECT_NEAR(bone("target")->y, 20 + (within < 0.5f ? within * 2 : 2 - within * 2), 1e-3f) << "time " << t;
    }
}

TEST_F(ArmAnimation, ScaleKeysMultiplyTheSetupScale) {
    // The skeleton reads its setup values from the shared data, so the change takes effect without
    // building it again: 1.5 x 2 = 3.
    read.data->bones[1]->scaleX = 1.5f;
    spScaleTimeline* scale = spScaleTimeline_create(1);
    scale->boneIndex = 1;
    spTranslateTimeline_setFrame(scale, 0, 0, 2, 1);
    make({&scale->super.super}, 0);
    apply(-1, 0);
    EXPECT_FLOAT_EQ(bone("upper")->scaleX, 3);
    read.data->bones[1]->scaleX = 1;
}

TEST_F(ArmAnimation, AlphaMixesTowardTheKeyedValue) {
    spTranslateTimeline* translate = spTranslateTimeline_create(1);
    translate->boneIndex = 1;
    spTranslateTimeline_setFrame(translate, 0, 0, 10, 0);
    spColorTimeline* color = spColorTimeline_create(1);
    color->slotIndex = 0;
    spColorTimeline_setFrame(color, 0, 0, 0, 0, 0, 0);
    make({&translate->super.super, &color->super.super}, 0);
    // Half alpha goes halfway from the current value to the keyed one, for the colour as for the
    // position: red falls from 1 to 0.5.
    apply(-1, 0, 0, 0.5f);
    EXPECT_FLOAT_EQ(bone("upper")->x, 15);  // halfway from 10 to 20
    EXPECT_FLOAT_EQ(slot("upper")->r, 0.5f);
    apply(-1, 0, 0, 1);
    EXPECT_FLOAT_EQ(slot("upper")->r, 0);
}

TEST_F(ArmAnimation, EventsFireOverALoopWrapInOrder) {
    spEventData* hit = read.data->events[0];
    spEventTimeline* timeline = spEventTimeline_create(3);
    const float times[3] = {0.05f, 0.5f, 0.95f};
    for (int i = 0; i < 3; ++i) {
        spEvent* event = spEvent_create(hit);
        // The three events share one set of event data, so each gets its index as a value to be
        // told apart by.
        event->intValue = i;
        spEventTimeline_setFrame(timeline, i, times[i], event);
    }
    make({&timeline->super}, 1);
    // With a duration of 1, time 1.1 wraps to 0.1, which is before 0.9. The span is therefore
    // taken in two parts, from 0.9 to the end and then from the start to 0.1, and the key at 0.5
    // lies in neither.
    apply(0.9f, 1.1f, 1);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->intValue, 2);  // 0.95 of the lap that ends
    EXPECT_EQ(events[1]->intValue, 0);  // 0.05 of the new lap
    // The end of the span is included, so a key exactly at the new time fires now and not in the
    // next call.
    apply(0.1f, 0.5f, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->intValue, 1);
    apply(0.5f, 0.9f, 1);  // (0.5, 0.9]: the key at 0.5 already fired
    EXPECT_TRUE(events.empty());
    apply(0.96f, 2.0f);  // past the last key without a loop: nothing
    EXPECT_TRUE(events.empty());
}

TEST_F(ArmAnimation, EventsKeyedAtOneTimeFireTogether) {
    spAnimation* wave = spSkeletonData_findAnimation(read.data, "wave");
    std::vector<spEvent*> fired(4);
    int count = 0;
    spAnimation_apply(wave, skeleton(), 0.4f, 0.6f, 0, fired.data(), &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(fired[0]->intValue, 7);
    EXPECT_EQ(fired[1]->intValue, 8);
    // Set back by hand before the next call, so that a 0 afterwards means nothing fired.
    count = 0;
    spAnimation_apply(wave, skeleton(), 0.6f, 0.9f, 0, fired.data(), &count);
    EXPECT_EQ(count, 0);
    spAnimation_apply(wave, skeleton(), 0.4f, 0.6f, 0, nullptr, &count);  // no buffer: nothing collected
    EXPECT_EQ(count, 0);
}

TEST_F(ArmAnimation, SingleAttachmentKeyAppliesOncePerLoop) {
    spAttachmentTimeline* timeline = spAttachmentTimeline_create(1);
    timeline->slotIndex = 2;
    spAttachmentTimeline_setFrame(timeline, 0, 0, "fist");
    make({&timeline->super}, 1);
    // Emptied by hand, so that the attachment can only come back if the key is applied.
    spSlot_setAttachment(slot("hand"), nullptr);
    apply(0.2f, 0.3f, 1);
    EXPECT_EQ(slot("hand")->attachment, nullptr);  // the key was applied in this lap already
    // Crosses the end of the lap at 1, so the key at time 0 is passed again and applied.
    apply(0.9f, 1.05f, 1);
    ASSERT_NE(slot("hand")->attachment, nullptr);
    EXPECT_STREQ(slot("hand")->attachment->name, "fist");
    // Rewrites the key inside the animation's own timeline; a null name clears the slot.
    spAttachmentTimeline_setFrame(timeline, 0, 0, nullptr);
    apply(-1, 0.1f, 1);
    EXPECT_EQ(slot("hand")->attachment, nullptr);
}

TEST_F(ArmAnimation, FlipAndDrawOrderAndIkKeysStep) {
    spFlipTimeline* flip = spFlipTimeline_create(2, 1);
    flip->boneIndex = 2;
    spFlipTimeline_setFrame(flip, 0, 0, 0);
    spFlipTimeline_setFrame(flip, 1, 0.5f, 1);
    spDrawOrderTimeline* order = spDrawOrderTimeline_create(2, 3);
    // Each entry is the index of the slot drawn at that place, so slot 2, the hand, comes first.
    // The null order at 0.5 stands for the setup order, with upper first again.
    const int reversed[3] = {2, 1, 0};
    spDrawOrderTimeline_setFrame(order, 0, 0, reversed);
    spDrawOrderTimeline_setFrame(order, 1, 0.5f, nullptr);
    spIkConstraintTimeline* ik = spIkConstraintTimeline_create(2);
    spIkConstraintTimeline_setFrame(ik, 0, 0, 0, -1);
    spIkConstraintTimeline_setFrame(ik, 1, 1, 1, 1);
    make({&flip->super, &order->super, &ik->super.super}, 1);
    apply(-1, 0.25f);
    EXPECT_EQ(bone("lower")->flipX, 0);
    EXPECT_EQ(skeleton()->drawOrder[0], slot("hand"));
    // The mix runs linearly between its keys, from 0 to 1 over the second, while the bend
    // direction keeps the first key's -1 until the second key is reached.
    EXPECT_FLOAT_EQ(skeleton()->ikConstraints[0]->mix, 0.25f);
    EXPECT_EQ(skeleton()->ikConstraints[0]->bendDirection, -1);
    apply(0.25f, 0.75f);
    EXPECT_EQ(bone("lower")->flipX, 1);
    EXPECT_EQ(skeleton()->drawOrder[0], slot("upper"));
    apply(0.75f, 1);
    EXPECT_EQ(skeleton()->ikConstraints[0]->bendDirection, 1);
    EXPECT_FLOAT_EQ(skeleton()->ikConstraints[0]->mix, 1);
}

TEST_F(ArmAnimation, DeformationOnlyTouchesItsOwnAttachment) {
    spSlot* lower = slot("lower");
    spFFDTimeline* ffd = spFFDTimeline_create(1, 8);
    ffd->slotIndex = 1;
    // The keys belong to this one attachment, compared with whatever the slot holds when they are
    // applied. The 8 values are x, y pairs for the mesh's four vertices.
    ffd->attachment = lower->attachment;
    const float moved[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    spFFDTimeline_setFrame(ffd, 0, 0, moved);
    make({&ffd->super.super}, 0);
    spAttachment* own = lower->attachment;
    // Puts another slot's attachment into the lower slot, so the deformation finds the right slot
    // but the wrong attachment and must leave its vertices alone.
    spSlot_setAttachment(lower, spSkeleton_getAttachmentForSlotName(skeleton(), "upper", "upper"));
    apply(-1, 0);
    EXPECT_EQ(lower->attachmentVerticesCount, 0);
    spSlot_setAttachment(lower, own);
    apply(-1, 0);
    ASSERT_EQ(lower->attachmentVerticesCount, 8);
    EXPECT_EQ(lower->attachmentVertices[7], 8);
}

}  // namespace
