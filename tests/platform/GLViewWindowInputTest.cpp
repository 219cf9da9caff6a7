// The window back end under an X server of the test's own, driven and read
// as a player meets it: pointer input through XTest, the screen's pixels
// from the X server.

#include "engine/platform/GLCalls.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventKeyboard.h"
#include "engine/foundation/EventListenerKeyboard.h"
#include "engine/foundation/EventListenerMouse.h"
#include "engine/foundation/EventListenerTouchAllAtOnce.h"
#include "engine/foundation/EventMouse.h"
#include "engine/foundation/EventTouch.h"
#include "engine/foundation/IMEDelegate.h"
#include "engine/foundation/Touch.h"
#include "engine/platform/Image.h"
#include "engine/platform/linux/GLViewImpl.h"
#include "engine/platform/linux/XDisplayWatch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextFieldTTF.h"
#include "support/DirectorTeardown.h"
#include "support/XvfbServer.h"
#include "tests/platform/XWindowInputSupport.h"

namespace mosaic {
namespace gl_view_window_input_test {

constexpr const char* kWindowTitle = "mosaic-window-input";
constexpr int kWidth = 96;
constexpr int kHeight = 64;
// How far the director's conversion to GL units may be off across a move.
constexpr float kGLTolerance = 0.25f;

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

// A move of the pointer: the event's previous point is where the last mouse
// event was and its delta is the way between, in the view's design units
// under any fit of the design resolution.
struct MouseDeltaCase {
    const char* name;
    float designWidth;  // 0: the game set no design resolution
    float designHeight;
    ResolutionPolicy policy;
    Vec2 previousInView;  // where window pixel (20, 40) is in the view
    Vec2 delta;           // a move of (+50, -20) window pixels, in GL units
};

class GLViewWindowMouseDeltaTest : public GLViewWindowInputTest,
                                   public ::testing::WithParamInterface<MouseDeltaCase> {};

TEST_P(GLViewWindowMouseDeltaTest, AMoveReportsThePreviousEventsPointAndTheWayFromIt) {
    const MouseDeltaCase& c = GetParam();
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    if (c.designWidth > 0) view->setDesignResolutionSize(c.designWidth, c.designHeight, c.policy);

    std::vector<Vec2> windowPoints;
    Vec2 previousInView;
    Vec2 previousGL;
    Vec2 delta;
    Vec2 locationGL;
    auto* mouse = EventListenerMouse::create();
    mouse->onMouseMove = [&](EventMouse* event) {
        windowPoints.push_back(event->getLocationInView());
        previousInView = event->getPreviousLocationInView();
        previousGL = event->getPreviousLocation();
        delta = event->getDelta();
        locationGL = event->getLocation();
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(mouse, 1);
    input->moveTo(20, 40);
    pumpUntil([&] { return windowPoints.size() >= 1; });
    ASSERT_EQ(windowPoints.size(), 1u);
    EXPECT_EQ(windowInputPoint(previousInView), windowInputPoint(c.previousInView))
        << "the first move has no earlier one: it starts where it is";
    EXPECT_EQ(windowInputPoint(delta), "0,0");

    input->moveTo(70, 20);
    pumpUntil([&] { return windowPoints.size() >= 2; });
    ASSERT_EQ(windowPoints.size(), 2u);
    EXPECT_EQ(windowInputPoint(previousInView), windowInputPoint(c.previousInView));
    EXPECT_EQ(windowInputPoint(previousGL), windowInputPoint(director->convertToGL(c.previousInView)));
    // GL points come through the director's projection, which is good to a
    // few hundredths of a unit per point here.
    EXPECT_NEAR(delta.x, c.delta.x, kGLTolerance) << windowInputPoint(delta);
    EXPECT_NEAR(delta.y, c.delta.y, kGLTolerance) << windowInputPoint(delta);
    EXPECT_EQ(windowInputPoint(locationGL - previousGL), windowInputPoint(delta));
    director->getEventDispatcher()->removeEventListener(mouse);
}

INSTANTIATE_TEST_SUITE_P(
    GLViewWindowInputTest, GLViewWindowMouseDeltaTest,
    mosaic_params::Values(
        MouseDeltaCase{"FrameSize", 0, 0, ResolutionPolicy::UNKNOWN, Vec2(20, 40), Vec2(50, 20)},
        MouseDeltaCase{"HalfSizeStretched", kWidth / 2, kHeight / 2, ResolutionPolicy::EXACT_FIT, Vec2(10, 20),
                       Vec2(25, 10)},
        // Half a pixel a unit, the design area a band 32 pixels high from row 16.
        MouseDeltaCase{"WideShowAll", kWidth * 2, kHeight, ResolutionPolicy::SHOW_ALL, Vec2(40, 48),
                       Vec2(100, 40)}),
    [](const auto& info) { return std::string(info.param.name); });

class WindowInputTypingDelegate : public IMEDelegate {
public:
    std::string typed;

protected:
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void insertText(const char* text, size_t len) override { typed.append(text, len); }
};

// A key held past the server's repeat delay: the keyboard listeners hear it
// go down once and come up once, while the text being typed gets the
// repeated character as in any text field.
TEST_F(GLViewWindowInputTest, AHeldKeyIsOnePressWhileTypingRepeatsIt) {
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    std::vector<std::string> keys;
    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyPressed = [&](EventKeyboard::KeyCode code, Event*) {
        keys.push_back(code == EventKeyboard::KeyCode::KEY_A ? "a pressed" : "other pressed");
    };
    keyboard->onKeyReleased = [&](EventKeyboard::KeyCode code, Event*) {
        keys.push_back(code == EventKeyboard::KeyCode::KEY_A ? "a released" : "other released");
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(keyboard, 1);
    WindowInputTypingDelegate field;
    ASSERT_TRUE(field.attachWithIME());
    view->setIMEKeyboardState(true);

    input->setKeyRepeat(100, 20);
    input->keyDown("a");
    ASSERT_EQ(input->problem(), "");
    // Past the delay and several intervals, taking events all along.
    pumpUntil([&] { return field.typed.size() >= 5; });
    input->keyUp("a");
    pumpUntil([&] { return keys.size() >= 2; });
    // Anything still queued behind the release.
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    pumpUntil([&] { return std::chrono::steady_clock::now() > settle; });

    EXPECT_GE(field.typed.size(), 5u) << "the held key repeats its character: " << field.typed;
    EXPECT_EQ(field.typed.find_first_not_of('a'), std::string::npos) << field.typed;
    EXPECT_EQ(keys, (std::vector<std::string>{"a pressed", "a released"}));
    view->setIMEKeyboardState(false);
    field.detachWithIME();
    director->getEventDispatcher()->removeEventListener(keyboard);
}

// A Backspace held in a text field deletes one letter for each press the
// server sends, the first and every repeat, while the keyboard listeners
// hear it go down once and come up once.
TEST_F(GLViewWindowInputTest, AHeldBackspaceInATextFieldDeletesOneLetterPerRepeat) {
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    std::vector<std::string> keys;
    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyPressed = [&](EventKeyboard::KeyCode code, Event*) {
        keys.push_back(code == EventKeyboard::KeyCode::KEY_BACKSPACE ? "backspace pressed" : "other pressed");
    };
    keyboard->onKeyReleased = [&](EventKeyboard::KeyCode code, Event*) {
        keys.push_back(code == EventKeyboard::KeyCode::KEY_BACKSPACE ? "backspace released" : "other released");
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(keyboard, 1);
    // Letters of two bytes: a delete of a byte, not a letter, shows.
    constexpr size_t kLetters = 60;
    std::string text;
    for (size_t i = 0; i < kLetters; ++i) text += "\xc3\xa9";  // é
    TextFieldTTF* field = TextFieldTTF::textFieldWithPlaceHolder("", "DejaVu Sans", 12);
    ASSERT_NE(field, nullptr);
    field->setString(text);
    ASSERT_TRUE(field->attachWithIME());
    view->setIMEKeyboardState(true);
    auto lettersLeft = [&] { return field->getString().size() / 2; };

    input->setKeyRepeat(100, 20);
    input->watchKeyPresses();
    input->keyDown("BackSpace");
    ASSERT_EQ(input->problem(), "");
    pumpUntil([&] { return lettersLeft() <= kLetters - 6; });
    input->keyUp("BackSpace");
    pumpUntil([&] { return keys.size() >= 2; });
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    pumpUntil([&] { return std::chrono::steady_clock::now() > settle; });

    const int presses = input->keyPressesSeen("BackSpace");
    EXPECT_GE(presses, 6) << "the held key repeats";
    // Held until six letters went: past the field's letters only when
    // presses deleted nothing.
    const size_t deleted = std::min(size_t(presses), kLetters);
    EXPECT_EQ(field->getString(), text.substr(0, (kLetters - deleted) * 2))
        << "one letter off the end for each of the " << presses << " presses";
    EXPECT_EQ(keys, (std::vector<std::string>{"backspace pressed", "backspace released"}));
    view->setIMEKeyboardState(false);
    field->detachWithIME();
    director->getEventDispatcher()->removeEventListener(keyboard);
}

// The first and one-past-last columns and rows of the picture's colour on
// the screen; false when it shows nowhere.
bool windowInputColourBox(const std::vector<uint8_t>& rgb, int width, int height, int* left, int* top, int* right,
                          int* bottom) {
    *left = width;
    *top = height;
    *right = 0;
    *bottom = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
            if (p[0] < 200 || p[1] > 40 || p[2] > 40) continue;
            *left = std::min(*left, x);
            *top = std::min(*top, y);
            *right = std::max(*right, x + 1);
            *bottom = std::max(*bottom, y + 1);
        }
    }
    return *right > *left;
}

// Resized from outside (by a window manager; here the test itself), the
// window shows the game's design area fitted anew, and a click lands on the
// point of the scene the picture shows under the pointer.
TEST_F(GLViewWindowInputTest, AfterAnOutsideResizeAClickLandsWhereThePictureShowsIt) {
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    constexpr float kDesignWidth = 48;
    constexpr float kDesignHeight = 32;
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::SHOW_ALL);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255), kDesignWidth, kDesignHeight));
    director->runWithScene(scene);

    constexpr int kNewWidth = 160;
    constexpr int kNewHeight = 96;
    input->resize(kNewWidth, kNewHeight);
    pumpUntil([&] { return view->getFrameSize().equals(Size(kNewWidth, kNewHeight)); });
    ASSERT_EQ(view->getFrameSize(), Size(kNewWidth, kNewHeight)) << "the view takes the window's new size";
    EXPECT_EQ(director->getWinSize(), Size(kDesignWidth, kDesignHeight)) << "the game's design size stays";

    std::vector<uint8_t> screen;
    int left = 0, top = 0, right = 0, bottom = 0;
    pumpUntil([&] {
        director->mainLoop();
        screen = input->screenRGB(kNewWidth, kNewHeight);
        return screen.size() == size_t(kNewWidth) * kNewHeight * 3 &&
               windowInputColourBox(screen, kNewWidth, kNewHeight, &left, &top, &right, &bottom) &&
               right - left > 96;
    });
    ASSERT_TRUE(windowInputColourBox(screen, kNewWidth, kNewHeight, &left, &top, &right, &bottom))
        << "the picture shows nowhere";
    // Three pixels a unit now: 144 × 96, centred.
    EXPECT_EQ(left, 8);
    EXPECT_EQ(right, 152);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 96);

    std::vector<Vec2> touched;
    std::vector<Vec2> clicked;
    auto* touches = EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [&](const std::vector<Touch*>& all, Event*) {
        touched.push_back(all[0]->getLocation());
    };
    auto* mouse = EventListenerMouse::create();
    mouse->onMouseDown = [&](EventMouse* event) { clicked.push_back(event->getLocation()); };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(touches, 1);
    director->getEventDispatcher()->addEventListenerWithFixedPriority(mouse, 2);
    input->moveTo((left + right) / 2, (top + bottom) / 2);
    input->click(1);
    pumpUntil([&] { return !touched.empty() && !clicked.empty(); });
    ASSERT_EQ(touched.size(), 1u);
    ASSERT_EQ(clicked.size(), 1u);
    const std::string centre = windowInputPoint(Vec2(kDesignWidth / 2, kDesignHeight / 2));
    EXPECT_EQ(windowInputPoint(touched[0]), centre) << "the touch at the picture's centre";
    EXPECT_EQ(windowInputPoint(clicked[0]), centre) << "the click at the picture's centre";
    director->getEventDispatcher()->removeEventListener(touches);
    director->getEventDispatcher()->removeEventListener(mouse);
}

// Destroyed from outside (a killed compositor, an xkill-like tool), the
// window ends its frames as a closed one does: the view asks to close and
// says why, and the frames drawn meanwhile (Mesa asks the gone window for
// its size at each) do not bring the process down.
TEST_F(GLViewWindowInputTest, AWindowDestroyedFromOutsideAsksToCloseAndItsFramesGoOn) {
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 200, 0, 255), kWidth, kHeight));
    director->runWithScene(scene);
    director->mainLoop();
    ASSERT_FALSE(view->windowShouldClose());

    input->destroyWindow();
    ::testing::internal::CaptureStdout();
    pumpUntil([&] {
        director->mainLoop();
        return view->windowShouldClose();
    });
    for (int frame = 0; frame < 10; ++frame) director->mainLoop();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(view->windowShouldClose());
    EXPECT_TRUE(view->isWindowLost());
    EXPECT_NE(out.find("the window went away (destroyed)"), std::string::npos) << out;
    EXPECT_EQ(out.find("went away", out.find("went away") + 1), std::string::npos) << "said once: " << out;
}

// The protocol error alone says the window is gone: a request of the
// program's own on a window another client destroyed, answered before any
// event poll takes its DestroyNotify, or the error as Xlib reports it. A
// window or drawable error ends the frames as a loss; any other error is
// logged and changes nothing.
struct WindowErrorCase {
    const char* name;
    bool destroyFirst;  // destroyed by another client, then a real request
    testing::XErrorKind kind;
    bool lost;
};

void PrintTo(const WindowErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class GLViewWindowErrorTest : public GLViewWindowInputTest,
                              public ::testing::WithParamInterface<WindowErrorCase> {};

TEST_P(GLViewWindowErrorTest, OnlyAWindowOrDrawableErrorIsALoss) {
    const WindowErrorCase& c = GetParam();
    // The poll puts the program's handler in place (the window library
    // puts Xlib's own back after some of its requests).
    view->pollEvents();
    ASSERT_FALSE(view->windowShouldClose());
    ::testing::internal::CaptureStdout();
    bool reported = false;
    if (c.destroyFirst) {
        input->destroyWindow();
        reported = testing::requestOnProgramWindow(view->getEAGLView());
    } else {
        reported = testing::reportXErrorToProgram(view->getEAGLView(), c.kind);
    }
    // Asked before any poll: the window's events have not been looked at.
    const bool lostBeforeAnyPoll = xdisplaywatch::windowLost();
    const bool shouldClose = view->windowShouldClose();
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(reported) << "the connection had no handler of the program's";
    EXPECT_EQ(lostBeforeAnyPoll, c.lost);
    EXPECT_EQ(shouldClose, c.lost);
    EXPECT_EQ(view->isWindowLost(), c.lost);
    if (c.lost) {
        EXPECT_NE(out.find("the window went away (destroyed)"), std::string::npos) << out;
    } else {
        EXPECT_EQ(out.find("went away"), std::string::npos) << out;
        EXPECT_NE(out.find("X error"), std::string::npos) << "an ignored error is said: " << out;
    }
}

using testing::XErrorKind;
INSTANTIATE_TEST_SUITE_P(
    Errors, GLViewWindowErrorTest,
    mosaic_params::Values(WindowErrorCase{"RequestOnADestroyedWindow", true, XErrorKind::Window, true},
                      WindowErrorCase{"BadWindow", false, XErrorKind::Window, true},
                      WindowErrorCase{"BadDrawable", false, XErrorKind::Drawable, true},
                      WindowErrorCase{"BadValue", false, XErrorKind::Value, false}),
    [](const ::testing::TestParamInfo<WindowErrorCase>& info) { return info.param.name; });

}  // namespace gl_view_window_input_test
}  // namespace mosaic
