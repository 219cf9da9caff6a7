/*
 * Checks the pure calculations behind video playback, with no scene or native view: which event a
 * player state leads to, where a picture lies inside its bounds, and how a world rectangle maps to
 * the native view's frame. The first two run from tables, one row per case. The last goes to view
 * coordinates and back, so the two directions are held to the same convention.
 */
#include <gtest/gtest.h>

#include "engine/ui/VideoPlaybackRules.h"

namespace mosaic {
namespace video_playback_rules_test {

using namespace experimental::ui;

// The expected event number for entering a state, and for playback ending while in that state;
// kVideoNoEvent stands for silence.
struct VideoStateCase {
    VideoPlaybackState state;
    int onChange;
    int onFinish;
};

class VideoPlaybackRulesStates : public ::testing::TestWithParam<VideoStateCase> {};

TEST_P(VideoPlaybackRulesStates, MapToEvents) {
    EXPECT_EQ(videoEventForState(GetParam().state), GetParam().onChange);
    EXPECT_EQ(videoEventForFinish(GetParam().state), GetParam().onFinish);
}

// Only a player that is already stopped ends without a completion event. Interruption and seeking
// are silent when entered, yet an end reached in them still counts as completion.
INSTANTIATE_TEST_SUITE_P(Table, VideoPlaybackRulesStates,
                         mosaic_params::Values(VideoStateCase{VideoPlaybackState::STOPPED, 2, kVideoNoEvent},
                                           VideoStateCase{VideoPlaybackState::PLAYING, 0, 3},
                                           VideoStateCase{VideoPlaybackState::PAUSED, 1, 3},
                                           VideoStateCase{VideoPlaybackState::INTERRUPTED, kVideoNoEvent, 3},
                                           VideoStateCase{VideoPlaybackState::SEEKING_FORWARD, kVideoNoEvent, 3},
                                           VideoStateCase{VideoPlaybackState::SEEKING_BACKWARD, kVideoNoEvent, 3}));

struct VideoRectCase {
    const char* name;
    Rect bounds;
    Size video;
    bool keepAspect;
    Rect shown;
};

void PrintTo(const VideoRectCase& c, std::ostream* os) { *os << c.name; }

class VideoPlaybackRulesRects : public ::testing::TestWithParam<VideoRectCase> {};

// The row's flag picks the scaling mode. Floats are compared with a small tolerance because the
// fitted sizes involve division.
TEST_P(VideoPlaybackRulesRects, FitOrFillTheBounds) {
    const VideoRectCase& c = GetParam();
    const Rect r = videoDisplayRect(c.bounds, c.video, videoScalingModeFor(c.keepAspect));
    EXPECT_FLOAT_EQ(r.origin.x, c.shown.origin.x);
    EXPECT_FLOAT_EQ(r.origin.y, c.shown.origin.y);
    EXPECT_FLOAT_EQ(r.size.width, c.shown.size.width);
    EXPECT_FLOAT_EQ(r.size.height, c.shown.size.height);
}

// Fitting takes the smaller of the two scale factors and centres the rest. For 64 x 48 in a 64 x
// 64 square the factor is 1, which leaves 16 units of height, 8 on each side. A 16 x 9 video in
// 200 x 100 grows by 100/9 to the full height. A video of size zero has no aspect ratio and takes
// the whole bounds.
INSTANTIATE_TEST_SUITE_P(
    Table, VideoPlaybackRulesRects,
    mosaic_params::Values(
        VideoRectCase{"wideInSquareLetterboxes", Rect(0, 0, 64, 64), Size(64, 48), true, Rect(0, 8, 64, 48)},
        VideoRectCase{"tallInSquarePillarboxes", Rect(0, 0, 100, 100), Size(50, 100), true, Rect(25, 0, 50, 100)},
        VideoRectCase{"smallVideoGrowsToFit", Rect(10, 20, 200, 100), Size(16, 9), true,
                      Rect(10 + (200 - 100 * 16.0f / 9) / 2, 20, 100 * 16.0f / 9, 100)},
        VideoRectCase{"sameAspectFillsExactly", Rect(5, 5, 32, 24), Size(64, 48), true, Rect(5, 5, 32, 24)},
        VideoRectCase{"fillStretches", Rect(0, 8, 64, 48), Size(10, 40), false, Rect(0, 8, 64, 48)},
        VideoRectCase{"unsizedVideoFills", Rect(1, 2, 30, 40), Size(0, 0), true, Rect(1, 2, 30, 40)},
        VideoRectCase{"emptyBoundsStayEmpty", Rect(7, 9, 0, 0), Size(64, 48), true, Rect(7, 9, 0, 0)}));

TEST(VideoPlaybackRulesFrame, MapsWorldCornersToViewPointsAndBack) {
    // A 480 x 320 design shown in a 960 x 640 window.
    VideoWindowMetrics window;
    window.frameSize = Size(960, 640);
    window.scaleX = 2;
    window.scaleY = 2;
    window.contentScale = 1;
    window.winSize = Size(480, 320);
    // World y runs up and view y runs down, so the top comes from the upper corner: (320 - 200) *
    // 2 = 240. The left edge is 40 * 2 = 80, and the 200 x 100 extent doubles to 400 x 200.
    const VideoViewFrame f = videoViewFrame(window, Vec2(40, 100), Vec2(240, 200));
    EXPECT_EQ(f, (VideoViewFrame{80, 240, 400, 200}));
    const Rect world = videoWorldRectOfFrame(window, f);
    EXPECT_FLOAT_EQ(world.origin.x, 40);
    EXPECT_FLOAT_EQ(world.origin.y, 100);
    EXPECT_FLOAT_EQ(world.size.width, 200);
    EXPECT_FLOAT_EQ(world.size.height, 100);

    // Retina-style points: the view counts two pixels per point.
    window.contentScale = 2;
    // The same corners with every value divided by the content scale of 2.
    EXPECT_EQ(videoViewFrame(window, Vec2(40, 100), Vec2(240, 200)), (VideoViewFrame{40, 120, 200, 100}));
}

}  // namespace video_playback_rules_test
}  // namespace mosaic
