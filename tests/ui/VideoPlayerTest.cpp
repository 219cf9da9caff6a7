/*
 * Tests the video player widget against a fake native view that writes down what the widget asks
 * of it. Calls go from the widget through the backend into a shared log; notifications go the
 * other way, from the fake through the backend base class to the widget's listener, which fills
 * the fixture's event list. The factory that makes the fake has to be installed before a player is
 * created. Frame updates depend on drawing, so those tests run frames first, while commands and
 * events are checked directly after the call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/ActionTransform.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/UnavailableVideoView.h"
#include "engine/ui/VideoPlayer.h"
#include "engine/ui/VideoViewBackend.h"
#include "ui/UiTestSupport.h"

namespace mosaic {
namespace video_player_test {

using experimental::ui::UnavailableVideoView;
using experimental::ui::VideoPlaybackState;
using experimental::ui::VideoPlayer;
using experimental::ui::VideoViewBackend;
using experimental::ui::VideoViewFrame;

// What the widget asked of its native view, and a movie player whose state
// the test sets and whose notifications the test sends.
struct VideoFakeLog {
    // Commands in the order received. Frames, aspect ratio and full screen changes are kept out of
    // this list, so tests can compare it exactly.
    std::vector<std::string> calls;
    std::vector<VideoViewFrame> frames;
    int keepRatioCalls = 0;
    // Stays -1 until a source is set, which differs from both source kinds the tests expect, 0 for
    // a file and 1 for a URL.
    int lastSource = -1;
    std::string lastURL;
    bool keepRatio = false;
    bool visible = true;
};

// Keeps the log by shared pointer, so it stays readable whatever the lifetime of the view. Every
// fake made by one fixture writes to the same log, including the view of a cloned player.
class VideoFakeView final : public VideoViewBackend {
public:
    VideoFakeView(VideoPlayer* player, std::shared_ptr<VideoFakeLog> log) : VideoViewBackend(player), _log(log) {}

    void setFrame(int left, int top, int width, int height) override {
        _log->frames.push_back(VideoViewFrame{left, top, width, height});
    }
    void setURL(int source, const std::string& url) override {
        _log->calls.push_back("setURL");
        _log->lastSource = source;
        _log->lastURL = url;
    }
    void play() override { _log->calls.push_back("play"); }
    void pause() override { _log->calls.push_back("pause"); }
    void stop() override { _log->calls.push_back("stop"); }
    // Records tenths of a second as an integer, which avoids float formatting: 1.5 becomes "seekTo
    // 15".
    void seekTo(float seconds) override { _log->calls.push_back("seekTo " + std::to_string(int(seconds * 10))); }
    void setVisible(bool visible) override {
        _log->visible = visible;
        _log->calls.push_back(visible ? "show" : "hide");
    }
    void setKeepRatioEnabled(bool enabled) override {
        ++_log->keepRatioCalls;
        _log->keepRatio = enabled;
    }
    void setFullScreenEnabled(bool enabled) override { _fullScreen = enabled; }
    bool isFullScreenEnabled() const override { return _fullScreen; }
    VideoPlaybackState playbackState() const override { return _state; }

    // The movie player changes state, then says so.
    void enter(VideoPlaybackState state) {
        // The notification takes no argument, so the new state must be stored before it is sent,
        // ready to be read through playbackState().
        _state = state;
        playStateChange();
    }
    // Announces the end without changing the state, so the outcome depends on the state entered
    // last.
    void finish() { videoFinished(); }

private:
    std::shared_ptr<VideoFakeLog> _log;
    VideoPlaybackState _state = VideoPlaybackState::STOPPED;
    bool _fullScreen = false;
};

// Runs each test in a 64 x 64 scene with the fake factory in place, and collects both the events
// and their senders.
class VideoPlayerWidget : public uitest::UiSceneTest {
protected:
    void SetUp() override {
        // The base SetUp builds the harness from these sizes, so they have to be set before it is
        // called.
        viewWidth = 64;
        viewHeight = 64;
        uitest::UiSceneTest::SetUp();
        // The local copy lets the factory hold a share of the log itself and not a pointer to the
        // fixture.
        auto log = this->log;
        VideoViewBackend::setFactory([log](VideoPlayer* p) { return std::make_unique<VideoFakeView>(p, log); });
    }
    void TearDown() override {
        // The factory is global to the program. Taking it out here keeps players made by later
        // tests from writing to this test's log.
        VideoViewBackend::setFactory(nullptr);
        uitest::UiSceneTest::TearDown();
    }

    // A player that records the events its listener receives.
    VideoPlayer* makePlayer() {
        VideoPlayer* p = VideoPlayer::create();
        // Events are stored as integers so that the expected lists can be written as plain
        // numbers; the sender is kept beside each one.
        p->addEventListener([this](Ref* sender, VideoPlayer::EventType e) {
            senders.push_back(sender);
            events.push_back(int(e));
        });
        return p;
    }
    // The cast is unchecked, so it is valid only for players created while the fake factory was
    // installed.
    static VideoFakeView& fake(VideoPlayer* p) { return *static_cast<VideoFakeView*>(p->getVideoView()); }

    std::shared_ptr<VideoFakeLog> log = std::make_shared<VideoFakeLog>();
    std::vector<int> events;
    std::vector<Ref*> senders;
};

// Without the platform's movie library a player gets the unavailable view:
// a game's calls all go through, nothing plays and no event is sent.
TEST_F(VideoPlayerWidget, WithoutTheMovieLibraryThePlayerRunsAndStaysSilent) {
    // Replaces the factory from SetUp before the player is made, since the player already has its
    // view when create() returns.
    VideoViewBackend::setFactory([](VideoPlayer* p) { return std::make_unique<UnavailableVideoView>(p); });
    VideoPlayer* p = makePlayer();
    ASSERT_NE(dynamic_cast<UnavailableVideoView*>(p->getVideoView()), nullptr);
    scene->addChild(p);
    p->setContentSize(Size(32, 32));
    p->setURL("http://127.0.0.1:9/clip.ogv");
    p->play();
    frames(2);
    EXPECT_FALSE(p->isPlaying());
    p->pause();
    p->resume();
    p->seekTo(1);
    p->setKeepAspectRatioEnabled(true);
    p->setFullScreenEnabled(true);
    // The full screen flag is remembered even though no video can be shown.
    EXPECT_TRUE(p->isFullScreenEnabled());
    p->stop();
    p->setVisible(false);
    frames(1);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(p->getVideoView()->playbackState(), VideoPlaybackState::STOPPED);
}

// The widget itself holds back every command until it has a source, so not even setVisible(false)
// reaches the view.
TEST_F(VideoPlayerWidget, PlaybackCallsBeforeASourceDoNothing) {
    VideoPlayer* p = makePlayer();
    p->play();
    p->pause();
    p->resume();
    p->seekTo(2);
    p->stop();
    p->setVisible(false);
    EXPECT_TRUE(log->calls.empty());
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->getFileName(), "");
}

TEST_F(VideoPlayerWidget, FileNamesBecomeFullPathsAndURLsStayAsGiven) {
    // A file that really exists is used, so that the path lookup has something to resolve.
    const std::string file = uitest::uiTestPng("video_player_fake.png", 2, 2, {0, 0, 0, 255});
    VideoPlayer* p = makePlayer();
    p->setFileName(file);
    EXPECT_EQ(log->lastSource, 0);
    EXPECT_EQ(log->lastURL, FileUtils::getInstance()->fullPathForFilename(file));
    // getURL and getFileName answer with the same stored source, whichever setter was used. For a
    // file that is the resolved path.
    EXPECT_EQ(p->getURL(), log->lastURL);

    p->setURL("http://127.0.0.1:9/clip.ogv");
    EXPECT_EQ(log->lastSource, 1);
    EXPECT_EQ(log->lastURL, "http://127.0.0.1:9/clip.ogv");
    EXPECT_EQ(p->getFileName(), "http://127.0.0.1:9/clip.ogv");

    p->play();
    p->seekTo(1.5f);
    p->pause();
    p->stop();
    EXPECT_EQ(log->calls, (std::vector<std::string>{"setURL", "setURL", "play", "seekTo 15", "pause", "stop"}));
}

// The widget compares with its current value first, so the second true is not passed on. Two real
// changes, to true and back to false, make two calls.
TEST_F(VideoPlayerWidget, KeepAspectRatioReachesTheViewOnlyWhenItChanges) {
    VideoPlayer* p = makePlayer();
    p->setKeepAspectRatioEnabled(false);
    EXPECT_EQ(log->keepRatioCalls, 0) << "false is the starting value";
    p->setKeepAspectRatioEnabled(true);
    p->setKeepAspectRatioEnabled(true);
    EXPECT_EQ(log->keepRatioCalls, 1);
    EXPECT_TRUE(log->keepRatio);
    EXPECT_TRUE(p->isKeepAspectRatioEnabled());
    p->setKeepAspectRatioEnabled(false);
    EXPECT_EQ(log->keepRatioCalls, 2);
    EXPECT_FALSE(log->keepRatio);
}

// Each row: the movie player's states in turn, then whether playback ends,
// and the events and playing flag the widget then shows.
struct VideoEventCase {
    // The name is used only when a row is printed; the tests themselves run under index numbers.
    const char* name;
    std::vector<VideoPlaybackState> states;
    bool finish;
    std::vector<int> events;
    bool playing;
};

void PrintTo(const VideoEventCase& c, std::ostream* os) { *os << c.name; }

class VideoPlayerEvents : public VideoPlayerWidget, public ::testing::WithParamInterface<VideoEventCase> {};

TEST_P(VideoPlayerEvents, FollowTheMoviePlayer) {
    const VideoEventCase& c = GetParam();
    VideoPlayer* p = makePlayer();
    p->setURL("file:///clip.ogv");
    // Each state is delivered to the listener inside this call, so the events can be compared
    // without running a frame.
    for (VideoPlaybackState s : c.states) fake(p).enter(s);
    if (c.finish) fake(p).finish();
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(p->isPlaying(), c.playing);
    // The sender must be the player itself, for each event received.
    for (Ref* sender : senders) EXPECT_EQ(sender, p);
}

// Playing, pausing, stopping and completing give 0, 1, 2 and 3. Interruption and seeking raise
// nothing and leave the playing flag as it was, so that row stays at {0} and true. An end counts
// as completion only from playing or paused: playing, paused, end gives {0, 1, 3}, while an end
// after a stop adds nothing to {0, 2}.
INSTANTIATE_TEST_SUITE_P(
    Table, VideoPlayerEvents,
    mosaic_params::Values(
        VideoEventCase{"playing", {VideoPlaybackState::PLAYING}, false, {0}, true},
        VideoEventCase{"pausedThenPlaying", {VideoPlaybackState::PLAYING, VideoPlaybackState::PAUSED,
                                             VideoPlaybackState::PLAYING}, false, {0, 1, 0}, true},
        VideoEventCase{"pausedIsNotPlaying", {VideoPlaybackState::PLAYING, VideoPlaybackState::PAUSED}, false,
                       {0, 1}, false},
        VideoEventCase{"stopped", {VideoPlaybackState::PLAYING, VideoPlaybackState::STOPPED}, false, {0, 2}, false},
        VideoEventCase{"passingStatesSayNothing", {VideoPlaybackState::PLAYING, VideoPlaybackState::INTERRUPTED,
                                                   VideoPlaybackState::SEEKING_FORWARD,
                                                   VideoPlaybackState::SEEKING_BACKWARD}, false, {0}, true},
        VideoEventCase{"endWhilePlayingCompletes", {VideoPlaybackState::PLAYING}, true, {0, 3}, false},
        VideoEventCase{"endWhilePausedCompletes", {VideoPlaybackState::PLAYING, VideoPlaybackState::PAUSED}, true,
                       {0, 1, 3}, false},
        VideoEventCase{"endAfterStopIsNoCompletion", {VideoPlaybackState::PLAYING, VideoPlaybackState::STOPPED},
                       true, {0, 2}, false},
        VideoEventCase{"endWithoutPlaybackIsNoCompletion", {}, true, {}, false}));

// The widget decides from the state last reported by the view, not from the commands it has sent.
// Only a reported pause lets resume through, and it reaches the view as "play".
TEST_F(VideoPlayerWidget, ResumePlaysOnlyFromPause) {
    VideoPlayer* p = makePlayer();
    p->setURL("file:///clip.ogv");
    p->resume();
    EXPECT_EQ(log->calls, (std::vector<std::string>{"setURL"})) << "stopped: resume does nothing";
    fake(p).enter(VideoPlaybackState::PLAYING);
    p->resume();
    EXPECT_EQ(log->calls.size(), 1u) << "playing: nothing to resume";
    fake(p).enter(VideoPlaybackState::PAUSED);
    p->resume();
    EXPECT_EQ(log->calls, (std::vector<std::string>{"setURL", "play"}));
}

// Pausing the player means pausing the video, so the node's own scheduling must carry on.
TEST_F(VideoPlayerWidget, PauseLeavesTheNodesActionsAndTimersRunning) {
    VideoPlayer* p = makePlayer();
    p->setURL("file:///clip.ogv");
    scene->addChild(p);
    p->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    p->pause();
    EXPECT_FALSE(p->getScheduler()->isTargetPaused(p));
    // Thirty frames are about half a second, so a move of 60 units per second has covered about
    // 30; the check for more than 20 leaves some margin.
    frames(30);
    EXPECT_GT(p->getPositionX(), 20.0f) << "the move went on";
    p->resume();
    // "show" comes from entering the stage. The fake never reported a paused state, so the resume
    // adds no "play".
    EXPECT_EQ(log->calls, (std::vector<std::string>{"setURL", "show", "pause"}));
}

// Actions, timers and touch listeners added off stage wait there, and entering the stage must
// start them although resume() means something else for this widget.
TEST_F(VideoPlayerWidget, WhatWasSetUpBeforeTheStageRunsOnIt) {
    VideoPlayer* p = makePlayer();
    p->setContentSize(Size(40, 40));
    p->setPosition(Vec2(32, 32));
    int taps = 0;
    p->setTouchEnabled(true);
    p->addClickEventListener([&taps](Ref*) { ++taps; });
    p->runAction(MoveBy::create(0.5f, Vec2(0, 10)));
    int updates = 0;
    p->schedule([&updates](float) { ++updates; }, "video_player_test_tick");
    scene->addChild(p);
    // The move takes half a second, about 30 frames, so after 40 it has ended exactly at 32 + 10.
    frames(40);
    EXPECT_FLOAT_EQ(p->getPositionY(), 42.0f) << "the move ran";
    EXPECT_GT(updates, 0) << "the timer ran";
    // The tap aims at the place the move has reached, the widget's new centre.
    tap(32, 42);
    EXPECT_EQ(taps, 1) << "the touch listener was resumed";

    // Off stage the node rests, on stage again it goes on.
    p->retain();
    p->removeFromParentAndCleanup(false);
    const int rested = updates;
    frames(5);
    EXPECT_EQ(updates, rested);
    scene->addChild(p);
    p->release();
    frames(5);
    EXPECT_GT(updates, rested);
}

TEST_F(VideoPlayerWidget, StageAndVisibilityShowAndHideTheView) {
    VideoPlayer* p = makePlayer();
    scene->addChild(p);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"show"})) << "entering shows, with or without a source";
    p->setVisible(false);
    EXPECT_EQ(log->calls.size(), 1u) << "no source: visibility stays with the node";
    p->setURL("file:///clip.ogv");
    // The node is already hidden, yet the view is told again: with a source set, the call is
    // passed on without a check for change.
    p->setVisible(false);
    p->removeFromParent();
    // Leaving the stage pauses the node, which for this widget is the video.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"show", "setURL", "hide", "pause", "hide"}));
    EXPECT_FALSE(p->isVisible());
}

// The view's frame in window points from the top left, against the widget's
// place in a 64 x 64 scene (design size = window size).
struct VideoFrameCase {
    const char* name;
    Vec2 position;
    Size size;
    float scale;
    VideoViewFrame frame;
};

void PrintTo(const VideoFrameCase& c, std::ostream* os) { *os << c.name; }

class VideoPlayerFrames : public VideoPlayerWidget, public ::testing::WithParamInterface<VideoFrameCase> {};

// With the anchor at the lower left corner the position is that corner, which keeps the expected
// numbers easy to derive. The frame is read after one drawn frame, as drawing is what sends it.
TEST_P(VideoPlayerFrames, FollowTheWidget) {
    const VideoFrameCase& c = GetParam();
    VideoPlayer* p = makePlayer();
    p->setAnchorPoint(Vec2(0, 0));
    p->setPosition(c.position);
    p->setContentSize(c.size);
    p->setScale(c.scale);
    scene->addChild(p);
    frames(1);
    ASSERT_FALSE(log->frames.empty());
    EXPECT_EQ(log->frames.back(), c.frame);
}

// The top is the scene height less the widget's upper edge. Offset gives 64 - (20 + 16) = 28.
// Scaled doubles 10 to 20, so 64 - (4 + 20) = 40. With fractions the upper edge is 20.6 + 16.9 =
// 37.5, and 26.5 is cut to 26; the position and size lose their fractions in the same way.
INSTANTIATE_TEST_SUITE_P(
    Table, VideoPlayerFrames,
    mosaic_params::Values(VideoFrameCase{"wholeView", Vec2(0, 0), Size(64, 64), 1.0f, {0, 0, 64, 64}},
                      VideoFrameCase{"offset", Vec2(10, 20), Size(30, 16), 1.0f, {10, 28, 30, 16}},
                      VideoFrameCase{"scaled", Vec2(4, 4), Size(10, 10), 2.0f, {4, 40, 20, 20}},
                      VideoFrameCase{"fractionsCutTowardZero", Vec2(10.7f, 20.6f), Size(30.5f, 16.9f), 1.0f,
                                     {10, 26, 30, 16}}));

TEST_F(VideoPlayerWidget, FrameIsSentOnlyWhenTheTransformChanges) {
    VideoPlayer* p = makePlayer();
    p->setContentSize(Size(20, 20));
    scene->addChild(p);
    frames(3);
    // Takes the count reached after settling as the baseline, so the test does not depend on how
    // many frames the first layout sends.
    const size_t settled = log->frames.size();
    ASSERT_GE(settled, 1u);
    frames(3);
    EXPECT_EQ(log->frames.size(), settled) << "nothing moved";
    p->setPosition(Vec2(30, 30));
    frames(1);
    ASSERT_EQ(log->frames.size(), settled + 1);
    EXPECT_EQ(log->frames.back().left, 20) << "centred anchor: 30 - 10";
}

// A clone gets a view of its own but takes over the source, the aspect setting, the playing state
// and the listener.
TEST_F(VideoPlayerWidget, CloneCopiesSettingsAndListenerButNotTheView) {
    VideoPlayer* p = makePlayer();
    p->setURL("file:///clip.ogv");
    p->setKeepAspectRatioEnabled(true);
    fake(p).enter(VideoPlaybackState::PLAYING);
    auto* copy = dynamic_cast<VideoPlayer*>(p->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->getVideoView(), p->getVideoView());
    EXPECT_EQ(copy->getURL(), "file:///clip.ogv");
    EXPECT_TRUE(copy->isKeepAspectRatioEnabled());
    EXPECT_TRUE(copy->isPlaying());
    // Raises the event on the copy directly. The list then holds 0 from the original's start and 1
    // from the copy, and the sender shows which player spoke.
    copy->onPlayEvent(1);
    EXPECT_EQ(events, (std::vector<int>{0, 1}));
    EXPECT_EQ(senders.back(), copy);
}

TEST_F(VideoPlayerWidget, ListenerMayDropTheLastReferenceToThePlayer) {
    VideoPlayer* p = VideoPlayer::create();
    // After the retain, clearing the pool gives up the reference from create(), so the test holds
    // the only one left.
    p->retain();
    PoolManager::getInstance()->getCurrentPool()->clear();
    int calls = 0;
    p->addEventListener([&calls](Ref* sender, VideoPlayer::EventType) {
        ++calls;
        // This destroys the player unless onPlayEvent holds its own reference while the listener
        // runs. The pointer must not be used after the call, so only the counter is checked.
        sender->release();
    });
    p->onPlayEvent(0);
    EXPECT_EQ(calls, 1);
}

}  // namespace video_player_test
}  // namespace mosaic
