/*
 * Runs the console's commands against a live director and view, checking which of them act at once
 * and which wait for the next frame. A command is called directly with one end of a socket pair,
 * and its reply is read back from the other end. Queued work does nothing until the test calls
 * mainLoop, so many tests look at the state both before and after that call. Touches end up in a
 * recording view, and the other commands are judged by the director's state or by the text they
 * send.
 */
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Console.h"
#include "engine/foundation/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/FakeGLView.h"

namespace mosaic {
namespace console_director_test {

struct ConsoleViewTouch {
    std::string phase;
    intptr_t id;
    float x;
    float y;
};

// A surface-less view that records the raw touch reports it receives.
class ConsoleRecordingView : public mosaic::testing::FakeGLView {
public:
    // The view is returned autoreleased, so a caller that needs it beyond the next pool clear has
    // to retain it.
    static ConsoleRecordingView* createRecording() {
        auto* view = new ConsoleRecordingView();
        view->setFrameSize(960, 640);
        view->autorelease();
        return view;
    }
    void handleTouchesBegin(int num, intptr_t ids[], float xs[], float ys[]) override {
        record("begin", num, ids, xs, ys);
    }
    void handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[]) override {
        record("move", num, ids, xs, ys);
    }
    void handleTouchesEnd(int num, intptr_t ids[], float xs[], float ys[]) override {
        record("end", num, ids, xs, ys);
    }
    std::vector<ConsoleViewTouch> touches;

private:
    // Splits one report into an entry per touch and copies the values, because the arrays belong
    // to the caller.
    void record(const char* phase, int num, intptr_t ids[], float xs[], float ys[]) {
        for (int i = 0; i < num; ++i) touches.push_back({phase, ids[i], xs[i], ys[i]});
    }
};

// The director's own console, with its work queued on the director's
// scheduler and run by the next frame.
class ConsoleOnDirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A director left by an earlier test would bring along its own view, settings and queued
        // work, so it is ended before a new one is requested.
        endDirector();
        director = Director::getInstance();
        // Time moves forward by one microsecond per reading, independently of the machine's clock.
        // The callback uses a member of the fixture, which is why the director must be ended
        // before the fixture is destroyed.
        director->setClock([this](struct timeval* now) {
            now->tv_sec = 1000;
            now->tv_usec = ++_micros;
            return true;
        });
        view = ConsoleRecordingView::createRecording();
        // The fixture's own reference keeps the view and its recorded touches readable whatever
        // the director and the pool release. TearDown gives it back after the director has ended.
        view->retain();
        director->setOpenGLView(view);
        // Half of the 960 by 640 frame in both directions, so SHOW_ALL fits it at a scale of 2
        // without borders.
        view->setDesignResolutionSize(480, 320, ResolutionPolicy::SHOW_ALL);
        console = director->getConsole();
        ASSERT_NE(console, nullptr);
        // The kernel buffers what is written to one end, so a single thread can run a command and
        // read the reply afterwards.
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, _fds), 0);
    }
    void TearDown() override {
        ::close(_fds[0]);
        ::close(_fds[1]);
        endDirector();
        safeRelease(view);
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    static void endDirector() {
        // Peeking avoids creating a director merely to end it. The mainLoop call after end() lets
        // the shutdown run, and clearing the pool then releases the objects still waiting there.
        if (Director* existing = Director::peekInstance()) {
            existing->end();
            existing->mainLoop();
        }
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    void run(const std::string& name, const std::string& args) {
        // Calls the handler on the test's own thread, with no network client involved. An unknown
        // name makes at() throw and fails the test.
        console->getCommands().at(name).callback(_fds[0], args);
    }
    std::string received() {
        std::string all;
        char buffer[4096];
        for (;;) {
            // Without MSG_DONTWAIT the read after the last byte would block for good. With it,
            // recv returns -1 once the buffer is empty, so a command that sent nothing yields an
            // empty string.
            ssize_t n = ::recv(_fds[1], buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0) break;
            all.append(buffer, static_cast<size_t>(n));
        }
        return all;
    }

    Director* director = nullptr;
    ConsoleRecordingView* view = nullptr;
    Console* console = nullptr;
    int _fds[2] = {-1, -1};
    long _micros = 0;
};

TEST_F(ConsoleOnDirectorTest, TapReachesTheViewAtTheNextFrame) {
    run("touch", "tap 10 20");
    // The command has only queued the tap so far; both the begin and the end arrive with the next
    // frame.
    EXPECT_TRUE(view->touches.empty());
    director->mainLoop();
    ASSERT_EQ(view->touches.size(), 2u);
    EXPECT_EQ(view->touches[0].phase, "begin");
    EXPECT_EQ(view->touches[1].phase, "end");
    for (const auto& t : view->touches) {
        EXPECT_EQ(t.id, console->getTouchId());
        EXPECT_FLOAT_EQ(t.x, 10);
        EXPECT_FLOAT_EQ(t.y, 20);
    }
}

TEST_F(ConsoleOnDirectorTest, SwipeReachesTheViewInOrder) {
    run("touch", "swipe 0 0 3 1");
    director->mainLoop();
    std::vector<std::string> phases;
    for (const auto& t : view->touches) phases.push_back(t.phase);
    EXPECT_EQ(phases, (std::vector<std::string>{"begin", "move", "move", "end"}));
}

TEST_F(ConsoleOnDirectorTest, QueuedSettingsApplyAtTheNextFrame) {
    ASSERT_FALSE(director->isDisplayStats());
    run("fps", "on");
    run("projection", "2d");
    // The third number selects the policy, and 0 stands for EXACT_FIT, as checked after the frame.
    run("resolution", "240 160 0");
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_EQ(director->getProjection(), Director::Projection::_3D);
    director->mainLoop();
    EXPECT_TRUE(director->isDisplayStats());
    EXPECT_EQ(director->getProjection(), Director::Projection::_2D);
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().width, 240);
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::EXACT_FIT);

    // Throws away anything the three setting commands may have sent, so that the comparison below
    // sees only the answers to the two queries.
    received();
    run("fps", "");
    run("projection", "");
    EXPECT_EQ(received(), "FPS is: on\nCurrent projection: 2d\n");
}

TEST_F(ConsoleOnDirectorTest, ResolutionReportsTheView) {
    run("resolution", "");
    const Rect visible = view->getVisibleRect();
    char expected[512];
    // The casts drop fractions, as the %d fields need integers. Policy 2 is the SHOW_ALL chosen in
    // SetUp.
    std::snprintf(expected, sizeof expected,
                  "Window Size:\n\t%d x %d (points)\n\t%d x %d (pixels)\n\t480 x 320 (design resolution)\n"
                  "Resolution Policy: 2\nVisible Rect:\n\torigin: %d x %d\n\tsize: %d x %d\n",
                  static_cast<int>(director->getWinSize().width), static_cast<int>(director->getWinSize().height),
                  static_cast<int>(director->getWinSize().width * director->getContentScaleFactor()),
                  static_cast<int>(director->getWinSize().height * director->getContentScaleFactor()),
                  static_cast<int>(visible.origin.x), static_cast<int>(visible.origin.y),
                  static_cast<int>(visible.size.width), static_cast<int>(visible.size.height));
    EXPECT_EQ(received(), expected);
    EXPECT_EQ(director->getWinSize().width, 480);
}

TEST_F(ConsoleOnDirectorTest, ResolutionRefusesAnUnknownPolicy) {
    run("resolution", "240 160 9");
    EXPECT_EQ(received(), "Unsupported resolution policy: 9\n");
    // The refusal is sent at once. This frame shows that nothing was queued behind it: the width
    // is still 480 and not 240.
    director->mainLoop();
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().width, 480);
}

TEST_F(ConsoleOnDirectorTest, SceneGraphDumpsTheRunningScene) {
    Scene* scene = Scene::create();
    Node* child = Node::create();
    child->setTag(7);
    Node* grandChild = Node::create();
    child->addChild(grandChild);
    scene->addChild(child);
    director->runWithScene(scene);
    // This frame makes the scene the running one, which the dump needs as its starting point.
    director->mainLoop();

    run("scenegraph", "");
    EXPECT_EQ(received(), "");
    director->mainLoop();
    const std::string text = received();
    // The scene's own children (its default camera among them) are listed too.
    int total = 1;
    std::string expected = "\n " + scene->getDescription() + "\n";
    // The number of dashes gives the depth: one for the scene's children, two for theirs. Two
    // loops are enough because the deepest node added above has no children, and the total starts
    // at 1 to count the scene itself.
    for (Node* node : scene->getChildren()) {
        expected += "- " + node->getDescription() + "\n";
        ++total;
        for (Node* inner : node->getChildren()) {
            expected += "-- " + inner->getDescription() + "\n";
            ++total;
        }
    }
    expected += "Total Nodes: " + std::to_string(total) + "\n> ";
    EXPECT_EQ(text, expected);
    EXPECT_NE(text.find("- <Node | Tag = 7>\n-- <Node | Tag = "), std::string::npos) << text;
}

TEST_F(ConsoleOnDirectorTest, DirectorPauseIsQueuedResumeIsImmediate) {
    run("director", "pause");
    EXPECT_FALSE(director->isPaused());
    director->mainLoop();
    EXPECT_TRUE(director->isPaused());
    // No frame is run between this command and the check, which shows that resuming does not
    // depend on the queue that delayed the pause.
    run("director", "resume");
    EXPECT_FALSE(director->isPaused());
}

}  // namespace console_director_test
}  // namespace mosaic
