// The window back end under an X server of the test's own, driven and read
// as a player meets it: pointer input through XTest, the screen's pixels
// from the X server.

#include "engine/platform/GLCalls.h"
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerMouse.h"
#include "engine/foundation/EventListenerTouchAllAtOnce.h"
#include "engine/foundation/EventMouse.h"
#include "engine/foundation/EventTouch.h"
#include "engine/foundation/Touch.h"
#include "engine/platform/Image.h"
#include "engine/platform/linux/GLViewImpl.h"
#include "support/DirectorTeardown.h"
#include "support/XvfbServer.h"
#include "tests/platform/XWindowInputSupport.h"

namespace mosaic {
namespace gl_view_window_input_test {

constexpr const char* kWindowTitle = "mosaic-window-input";
constexpr int kWidth = 96;
constexpr int kHeight = 64;

std::string windowInputPoint(const Vec2& p) {
    char text[64];
    std::snprintf(text, sizeof(text), "%g,%g", p.x, p.y);
    return text;
}

class GLViewWindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.ok()) GTEST_SKIP() << server.why();
        const char* display = std::getenv("DISPLAY");
        if (display) savedDisplay = display;
        setenv("DISPLAY", server.display().c_str(), 1);
        GLView::setGLContextAttrs({8, 8, 8, 8, 24, 8});
        view = GLViewImpl::createWithRect(kWindowTitle, Rect(0, 0, kWidth, kHeight), 1.0f,
                                          GLViewImpl::Backend::WINDOW);
        ASSERT_NE(view, nullptr) << "no window on " << server.display();
        view->retain();
        input = std::make_unique<testing::XWindowInput>(server.display(), kWindowTitle);
        ASSERT_EQ(input->problem(), "");
    }
    void TearDown() override {
        input.reset();
        if (view) {
            testing::endSharedDirector();
            view->end();
            view->release();
            PoolManager::getInstance()->getCurrentPool()->clear();
        }
        GLView::setGLContextAttrs({5, 6, 5, 0, 16, 0});
        if (savedDisplay.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", savedDisplay.c_str(), 1);
    }

    // Takes the window's events until `done` holds or five seconds pass.
    template <typename Done>
    void pumpUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline) view->pollEvents();
    }

    testing::XvfbServer server;
    std::string savedDisplay;
    GLViewImpl* view = nullptr;
    std::unique_ptr<testing::XWindowInput> input;
};

TEST_F(GLViewWindowInputTest, EveryButtonMoveAndWheelIsAMouseEventAndTheLeftButtonAlsoATouch) {
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    // Half the window's pixels a side: window pixel (20, 10) is view point (10, 5).
    view->setDesignResolutionSize(kWidth / 2, kHeight / 2, ResolutionPolicy::EXACT_FIT);

    std::vector<std::string> seen;
    Vec2 mouseDownGL;
    Vec2 touchBeganGL;
    auto* mouse = EventListenerMouse::create();
    auto record = [&seen](const char* kind) {
        return [&seen, kind](EventMouse* event) {
            std::string line = std::string(kind) + " button " + std::to_string(event->getMouseButton()) + " at " +
                               windowInputPoint(event->getLocationInView());
            if (event->getMouseEventType() == EventMouse::MouseEventType::MOUSE_SCROLL)
                line += " scroll " + windowInputPoint(Vec2(event->getScrollX(), event->getScrollY()));
            seen.push_back(line);
        };
    };
    mouse->onMouseDown = [&, down = record("down")](EventMouse* event) {
        if (event->getMouseButton() == 0) mouseDownGL = event->getLocation();
        down(event);
    };
    mouse->onMouseUp = record("up");
    mouse->onMouseMove = record("move");
    mouse->onMouseScroll = record("scroll");
    auto* touches = EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [&](const std::vector<Touch*>& all, Event*) {
        touchBeganGL = all[0]->getLocation();
        seen.push_back("touch began at " + windowInputPoint(all[0]->getLocationInView()));
    };
    touches->onTouchesMoved = [&](const std::vector<Touch*>& all, Event*) {
        seen.push_back("touch moved at " + windowInputPoint(all[0]->getLocationInView()));
    };
    touches->onTouchesEnded = [&](const std::vector<Touch*>& all, Event*) {
        seen.push_back("touch ended at " + windowInputPoint(all[0]->getLocationInView()));
    };
    EventDispatcher* dispatcher = director->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(mouse, 1);
    dispatcher->addEventListenerWithFixedPriority(touches, 2);

    input->moveTo(20, 10);  // no button held
    input->press(3);        // right
    input->moveTo(30, 20);
    input->release(3);
    input->press(1);  // left
    input->moveTo(40, 30);
    input->release(1);
    input->click(2);  // middle
    input->click(4);  // wheel away from the user
    input->click(5);  // and towards
    input->click(6);  // tilted left
    input->click(7);  // and right

    const std::vector<std::string> expected = {
        "move button -1 at 10,5",
        "down button 1 at 10,5",
        "move button 1 at 15,10",
        "up button 1 at 15,10",
        "touch began at 15,10",
        "down button 0 at 15,10",
        "touch moved at 20,15",
        "move button 0 at 20,15",
        "touch ended at 20,15",
        "up button 0 at 20,15",
        "down button 2 at 20,15",
        "up button 2 at 20,15",
        "scroll button -1 at 20,15 scroll 0,-1",
        "scroll button -1 at 20,15 scroll 0,1",
        "scroll button -1 at 20,15 scroll 1,0",
        "scroll button -1 at 20,15 scroll -1,0",
    };
    pumpUntil([&] { return seen.size() >= expected.size(); });
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(mouseDownGL, touchBeganGL) << "a click and a touch at one pixel are at one point of the scene";
    EXPECT_NEAR(mouseDownGL.x, 15, 0.05);
    EXPECT_NEAR(mouseDownGL.y, 22, 0.05) << "GL coordinates count up from the bottom";
    dispatcher->removeEventListener(mouse);
    dispatcher->removeEventListener(touches);
}

// A frame that leaves alpha below 1 in the buffer (a fade, a translucent
// clear) is still shown opaque; the capture is what the screen shows.
TEST_F(GLViewWindowInputTest, ACaptureOfATranslucentFrameIsOpaqueWithTheScreensColours) {
    ASSERT_TRUE(view->makeCurrent());
    glClearColor(0.2f, 0.4f, 0.6f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);
    const std::vector<uint8_t> drawn = view->readPixels();
    ASSERT_EQ(drawn.size(), size_t(kWidth) * kHeight * 4);
    ASSERT_NEAR(drawn[3], 128, 1) << "the surface keeps the frame's alpha";

    const std::string path = std::string(MOSAIC_TEST_TMP_DIR) + "/window_capture.png";
    std::remove(path.c_str());
    std::string error;
    ASSERT_TRUE(view->saveFrameToPNG(path, &error)) << error;
    view->swapBuffers();
    std::vector<uint8_t> screen;
    pumpUntil([&] {
        screen = input->screenRGB(kWidth, kHeight);
        return !screen.empty() && screen[2] != 0;
    });
    ASSERT_EQ(screen.size(), size_t(kWidth) * kHeight * 3);

    Image* image = new Image();
    ASSERT_TRUE(image->initWithImageFileThreadSafe(path));
    ASSERT_EQ(image->getWidth(), kWidth);
    ASSERT_EQ(image->getHeight(), kHeight);
    const unsigned char* captured = image->getData();
    int translucent = 0;
    int otherColour = 0;
    for (size_t i = 0; i < size_t(kWidth) * kHeight; ++i) {
        if (captured[i * 4 + 3] != 255) ++translucent;
        for (size_t c = 0; c < 3; ++c) {
            if (captured[i * 4 + c] != screen[i * 3 + c]) {
                ++otherColour;
                break;
            }
        }
    }
    EXPECT_EQ(translucent, 0) << "pixels of the capture with alpha below 255";
    EXPECT_EQ(otherColour, 0) << "pixels whose colour differs from the screen's; the screen's first: "
                              << int(screen[0]) << "," << int(screen[1]) << "," << int(screen[2]);
    image->release();
}

}  // namespace gl_view_window_input_test
}  // namespace mosaic
