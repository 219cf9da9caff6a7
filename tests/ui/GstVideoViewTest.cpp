/*
 * Plays short generated clips through VideoPlayer and its GStreamer view, and checks the events
 * reported and the pixels drawn. Clips are written by a gst-launch-1.0 command into a directory of
 * this process. The fixture's makePlayer records player events as integers in the shared events
 * vector, and waitFor draws frames until a condition holds, since playback runs in real time
 * beside the test. In the expected lists 0 stands for playing, 1 for paused, 2 for stopped and 3
 * for completed. The vector is not cleared within a test, so waits count from the test's start.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/ui-gst/GstVideoView.h"
#include "engine/ui/VideoPlayer.h"
#include "ui/UiTestSupport.h"

namespace mosaic {
namespace gst_video_view_test {

using experimental::ui::GstVideoView;
using experimental::ui::VideoPlaybackState;
using experimental::ui::VideoPlayer;

// A clip of `frames` frames at 30 per second of a plain red 64 x 48 picture,
// made by GStreamer's own tools. Empty when they failed.
std::string gstVideoViewMakeClip(const std::string& name, int frames) {
    // Per process: a run beside this one may be writing its own clips.
    const std::string dir = std::string(MOSAIC_TEST_TMP_DIR) + "/gst-video-" + std::to_string(::getpid());
    ::mkdir(MOSAIC_TEST_TMP_DIR, 0755);
    ::mkdir(dir.c_str(), 0755);
    const std::string path = dir + "/" + name;
    // The frame count sets the length: 60 buffers at 30/1 make a clip of two seconds. The timeout
    // bounds a hanging tool to a minute. The path sits in single quotes for the shell, so neither
    // the directory nor the name may contain one.
    const std::string command = "timeout 60 gst-launch-1.0 -q videotestsrc pattern=red num-buffers=" +
                                std::to_string(frames) +
                                " ! video/x-raw,width=64,height=48,framerate=30/1 ! videoconvert ! theoraenc !"
                                " oggmux ! filesink location='" + path + "' > /dev/null 2>&1";
    // A missing tool, a failed pipeline and an expired timeout all give a non-zero status, so they
    // end in the same empty string.
    if (std::system(command.c_str()) != 0) return std::string();
    struct stat info;
    // A zero exit status is not taken as proof: the file must also exist and hold some bytes.
    if (::stat(path.c_str(), &info) != 0 || info.st_size == 0) return std::string();
    return path;
}

std::string gstVideoViewText(const testing::Rgba& c) {
    std::ostringstream out;
    // Inside namespace mosaic, testing names mosaic::testing and not GoogleTest's namespace. The
    // operator is called by its qualified name, so finding it does not depend on
    // argument-dependent lookup.
    testing::operator<<(out, c);
    return out.str();
}

// The limits are loose because Theora is lossy and the picture passes through colour conversion,
// so red need not come back as exactly 255, 0, 0.
bool gstVideoViewIsRed(const testing::Rgba& c) { return c[0] > 200 && c[1] < 60 && c[2] < 60; }
bool gstVideoViewIsBlack(const testing::Rgba& c) { return c[0] < 30 && c[1] < 30 && c[2] < 30; }

class GstVideoViewPlayback : public uitest::UiSceneTest {
protected:
    void SetUp() override {
        // Set before the base set-up, which builds the view. A 64 x 64 window matches the player's
        // size, so a pixel coordinate is also a coordinate inside the widget.
        viewWidth = 64;
        viewHeight = 64;
        uitest::UiSceneTest::SetUp();
    }

    VideoPlayer* makePlayer(bool keepAspect) {
        VideoPlayer* p = VideoPlayer::create();
        // With the anchor in the corner and no position set, the widget starts at the scene's
        // origin and covers the whole window.
        p->setAnchorPoint(Vec2(0, 0));
        p->setContentSize(Size(64, 64));
        p->setKeepAspectRatioEnabled(keepAspect);
        // Attached before a source is set or played, so the first event is recorded too.
        p->addEventListener([this](Ref*, VideoPlayer::EventType e) { events.push_back(int(e)); });
        scene->addChild(p);
        return p;
    }

    // Draws frames until the condition holds or `seconds` of wall time pass.
    bool waitFor(const std::function<bool()>& done, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before the clock, so one that already holds succeeds without
        // drawing. A condition that stays false turns the call into a plain wait that keeps
        // drawing, and some tests use it that way and ignore the result.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    bool waitForEvents(size_t count, double seconds = 15) {
        // At least count events, not exactly: several may arrive between two checks, so tests
        // compare the whole list afterwards.
        return waitFor([&] { return events.size() >= count; }, seconds);
    }
    // The cast is unchecked and relies on the player's view being a GstVideoView.
    static GstVideoView& view(VideoPlayer* p) { return *static_cast<GstVideoView*>(p->getVideoView()); }

    std::vector<int> events;
};

TEST_F(GstVideoViewPlayback, PlaysToTheEndWithPauseAndResumeAndDrawsItsFrames) {
    const std::string clip = gstVideoViewMakeClip("red-2s.ogg", 60);
    ASSERT_FALSE(clip.empty()) << "gst-launch-1.0 could not make the clip";
    VideoPlayer* p = makePlayer(true);
    p->setFileName(clip);
    // Setting the source already builds the pipeline; play has not been called yet.
    ASSERT_TRUE(view(p).hasPipeline());
    p->play();
    ASSERT_TRUE(waitForEvents(1)) << "no playing event";
    EXPECT_EQ(events, (std::vector<int>{0}));
    EXPECT_TRUE(p->isPlaying());

    // 64 x 48 kept in aspect inside 64 x 64: red in the middle, black bars.
    ASSERT_TRUE(waitFor([&] { return gstVideoViewIsRed(pixel(32, 32)); }, 10)) << gstVideoViewText(pixel(32, 32));
    // The picture is 48 high in a window of 64, which leaves bars of (64 - 48) / 2 = 8 rows. Row
    // 10 lies inside the picture, rows 3 and 61 in the bars. The width fits exactly, so column 2
    // is red.
    EXPECT_TRUE(gstVideoViewIsRed(pixel(2, 10))) << gstVideoViewText(pixel(2, 10));
    EXPECT_TRUE(gstVideoViewIsBlack(pixel(32, 3))) << gstVideoViewText(pixel(32, 3));
    EXPECT_TRUE(gstVideoViewIsBlack(pixel(32, 61))) << gstVideoViewText(pixel(32, 61));

    p->pause();
    ASSERT_TRUE(waitForEvents(2)) << "no paused event";
    EXPECT_EQ(events.back(), 1);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(view(p).playbackState(), VideoPlaybackState::PAUSED);

    p->resume();
    ASSERT_TRUE(waitForEvents(3)) << "no playing event after resume";
    ASSERT_TRUE(waitForEvents(4)) << "no completed event";
    EXPECT_EQ(events, (std::vector<int>{0, 1, 0, 3}));
    EXPECT_FALSE(p->isPlaying());
    // Keeps drawing for 0.3 seconds so that a late or repeated event would show up in the count.
    waitFor([] { return false; }, 0.3);
    EXPECT_EQ(events.size(), 4u) << "nothing after the end";
}

TEST_F(GstVideoViewPlayback, StopReportsStoppedAndNeverCompletes) {
    const std::string clip = gstVideoViewMakeClip("red-1s.ogg", 30);
    ASSERT_FALSE(clip.empty());
    VideoPlayer* p = makePlayer(false);
    p->setFileName(clip);
    p->play();
    ASSERT_TRUE(waitForEvents(1));
    p->stop();
    ASSERT_TRUE(waitForEvents(2));
    // Well past the clip's own end.
    waitFor([] { return false; }, 1.5);
    // The clip lasts one second and the wait 1.5, so a stop that left the clip running would have
    // added a 3 here.
    EXPECT_EQ(events, (std::vector<int>{0, 2}));
    EXPECT_EQ(view(p).playbackState(), VideoPlaybackState::STOPPED);

    // Played again from the stop, it runs to its end.
    p->play();
    ASSERT_TRUE(waitForEvents(4));
    EXPECT_EQ(events, (std::vector<int>{0, 2, 0, 3}));
}

TEST_F(GstVideoViewPlayback, StreamURLPlaysAndFillStretchesTheFrame) {
    const std::string clip = gstVideoViewMakeClip("red-stream.ogg", 30);
    ASSERT_FALSE(clip.empty());
    VideoPlayer* p = makePlayer(false);
    // A file URI needs an absolute path after the two slashes, so the clip's directory must be
    // absolute.
    p->setURL("file://" + clip);
    p->play();
    ASSERT_TRUE(waitForEvents(1));
    // Stretched over the whole widget: red up to the edges.
    ASSERT_TRUE(waitFor([&] { return gstVideoViewIsRed(pixel(32, 32)); }, 10)) << gstVideoViewText(pixel(32, 32));
    EXPECT_TRUE(gstVideoViewIsRed(pixel(32, 2))) << gstVideoViewText(pixel(32, 2));
    EXPECT_TRUE(gstVideoViewIsRed(pixel(32, 62))) << gstVideoViewText(pixel(32, 62));
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(events, (std::vector<int>{0, 3}));

    // A new source replaces the old one's picture.
    p->setURL("not a uri");
    frames(2);
    EXPECT_TRUE(gstVideoViewIsBlack(pixel(32, 32))) << gstVideoViewText(pixel(32, 32));
}

TEST_F(GstVideoViewPlayback, FullScreenCoversTheWindowNotJustTheWidget) {
    const std::string clip = gstVideoViewMakeClip("red-full.ogg", 30);
    ASSERT_FALSE(clip.empty());
    VideoPlayer* p = makePlayer(false);
    // Shrinks the widget to the corner square 0..16, so pixel 8,8 is its middle and 40,40 lies
    // outside it until full screen is turned on.
    p->setContentSize(Size(16, 16));
    p->setFileName(clip);
    p->play();
    ASSERT_TRUE(waitFor([&] { return gstVideoViewIsRed(pixel(8, 8)); }, 10)) << gstVideoViewText(pixel(8, 8));
    EXPECT_TRUE(gstVideoViewIsBlack(pixel(40, 40))) << "only the widget's square";
    p->setFullScreenEnabled(true);
    EXPECT_TRUE(p->isFullScreenEnabled());
    ASSERT_TRUE(waitFor([&] { return gstVideoViewIsRed(pixel(40, 40)); }, 5)) << gstVideoViewText(pixel(40, 40));
    EXPECT_TRUE(gstVideoViewIsRed(pixel(62, 62))) << gstVideoViewText(pixel(62, 62));
    p->stop();
}

TEST_F(GstVideoViewPlayback, SourcesThatCannotPlayReportNoCompletion) {
    VideoPlayer* p = makePlayer(false);
    p->setURL("not a uri");
    // Text that is not a URI is turned down when it is set, while the well-formed path to a
    // missing file below still gets a pipeline and fails after play.
    EXPECT_FALSE(view(p).hasPipeline());
    p->play();

    p->setFileName(std::string(MOSAIC_TEST_TMP_DIR) + "/gst-video-missing/missing.ogg");
    EXPECT_TRUE(view(p).hasPipeline());
    p->play();
    // Gives the failure a second to surface. The list must stay empty, so not even a playing event
    // is accepted.
    waitFor([] { return false; }, 1.0);
    EXPECT_TRUE(events.empty()) << "a file that cannot be read never counts as played to its end";
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(view(p).playbackState(), VideoPlaybackState::STOPPED);
}

}  // namespace gst_video_view_test
}  // namespace mosaic
