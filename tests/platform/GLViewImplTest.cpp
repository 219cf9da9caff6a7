/*
 * Exercises the Linux view from its pure helpers up to real drawing: back-end and context choice,
 * surface formats, UTF-8, headless EGL frames, PNG capture, injected input and a window on Xvfb.
 * The headless fixture makes a view, and tests either draw with GL directly or let the fixed-step
 * clock run the director into it. The input fixture adds a listener that records touches in design
 * units. Context attributes, surface formats, environment variables, the director and the clock
 * are shared by the process, so fixtures put them back; a view ended through its director must not
 * be ended again in TearDown.
 */
#include "engine/platform/GLCalls.h"
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <cstring>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerKeyboard.h"
#include "engine/foundation/EventListenerTouchAllAtOnce.h"
#include "engine/foundation/EventTouch.h"
#include "engine/foundation/IMEDelegate.h"
#include "engine/foundation/IMEDispatcher.h"
#include "engine/foundation/Touch.h"
#include "engine/platform/Application.h"
#include "engine/platform/linux/EGLRenderer.h"
#include "engine/platform/linux/FrameCapture.h"
#include "engine/platform/linux/FrameClock.h"
#include "engine/platform/linux/GLViewImpl.h"
#include "engine/renderer/GLExtensions.h"
#include "support/DirectorTeardown.h"
#include "support/GLAvailability.h"
#include "support/SharedState.h"
#include "support/XvfbServer.h"
#include "support/PythonTool.h"

namespace mosaic {
namespace gl_view_impl_test {

// GLFW's values for the input paths (the test does not include GLFW).
constexpr int kTestGLFWPress = 1;
constexpr int kTestGLFWRelease = 0;
// Sent while a key is held down; text input counts it like a press, keyboard listeners don't hear
// of it.
constexpr int kTestGLFWRepeat = 2;
constexpr int kTestGLFWKeyBackspace = 259;
constexpr int kTestGLFWKeyEnter = 257;
// GLFW numbers its letter keys by their upper-case ASCII codes.
constexpr int kTestGLFWKeyA = 65;

// The two display strings stand for the environment variables of those names, with null for unset.
// Passing them in lets the cases run without touching the real environment.
struct BackendCase {
    GLViewImpl::Backend requested;
    const char* display;
    const char* wayland;
    GLViewImpl::Backend chosen;
};

void PrintTo(const BackendCase& c, std::ostream* os) {
    *os << "requested " << static_cast<int>(c.requested) << " DISPLAY=" << (c.display ? c.display : "(unset)")
        << " WAYLAND_DISPLAY=" << (c.wayland ? c.wayland : "(unset)");
}

class GLViewImplBackendTest : public ::testing::TestWithParam<BackendCase> {};

TEST_P(GLViewImplBackendTest, Chooses) {
    const BackendCase& c = GetParam();
    EXPECT_EQ(GLViewImpl::chooseBackend(c.requested, c.display, c.wayland), c.chosen);
}

using B = GLViewImpl::Backend;
// An empty variable counts as unset, so AUTO picks HEADLESS there. An explicit request wins over
// the environment both ways: HEADLESS with a display present, and WINDOW with none.
INSTANTIATE_TEST_SUITE_P(Cases, GLViewImplBackendTest,
                         mosaic_params::Values(BackendCase{B::AUTO, nullptr, nullptr, B::HEADLESS},
                                           BackendCase{B::AUTO, "", "", B::HEADLESS},
                                           BackendCase{B::AUTO, ":0", nullptr, B::WINDOW},
                                           BackendCase{B::AUTO, nullptr, "wayland-0", B::WINDOW},
                                           BackendCase{B::HEADLESS, ":0", nullptr, B::HEADLESS},
                                           BackendCase{B::WINDOW, nullptr, nullptr, B::WINDOW}));

// Context attributes in the order red, green, blue, alpha, depth and stencil bits, with the GL
// formats they should become. A depth format of 0 means no depth buffer.
struct AttrsCase {
    GLContextAttrs attrs;
    GLenum pixelFormat;
    GLenum depthFormat;
};

void PrintTo(const AttrsCase& c, std::ostream* os) {
    *os << c.attrs.redBits << "/" << c.attrs.greenBits << "/" << c.attrs.blueBits << "/" << c.attrs.alphaBits
        << " depth " << c.attrs.depthBits << " stencil " << c.attrs.stencilBits;
}

class GLViewImplAttrsTest : public ::testing::TestWithParam<AttrsCase> {
protected:
    // The attributes and both formats are static, so values left by a case would reach every view
    // created later.
    void TearDown() override {
        GLView::setGLContextAttrs({5, 6, 5, 0, 16, 0});
        GLViewImpl::setPixelFormat(GL_RGB565);
        GLViewImpl::setDepthFormat(GL_DEPTH_COMPONENT16);
    }
};

TEST_P(GLViewImplAttrsTest, ConvertsToSurfaceFormats) {
    // Start from formats no case produces, to see which ones are kept.
    GLViewImpl::setPixelFormat(GL_RGB565);
    GLViewImpl::setDepthFormat(GL_DEPTH_COMPONENT16);
    GLView::setGLContextAttrs(GetParam().attrs);
    // Reads the static attributes and writes the static formats. Colour and depth are matched
    // separately: 8/8/8/8 with depth 24 and no stencil changes the colour format but leaves the
    // depth format alone.
    GLViewImpl::convertAttrs();
    EXPECT_EQ(GLViewImpl::getPixelFormat(), GetParam().pixelFormat);
    EXPECT_EQ(GLViewImpl::getDepthFormat(), GetParam().depthFormat);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GLViewImplAttrsTest,
    mosaic_params::Values(AttrsCase{{8, 8, 8, 8, 24, 8}, GL_RGBA8_OES, GL_DEPTH24_STENCIL8_OES},
                      AttrsCase{{5, 6, 5, 0, 0, 0}, GL_RGB565, 0},
                      // Anything else keeps the formats as they were.
                      AttrsCase{{8, 8, 8, 0, 16, 0}, GL_RGB565, GL_DEPTH_COMPONENT16},
                      AttrsCase{{8, 8, 8, 8, 24, 0}, GL_RGBA8_OES, GL_DEPTH_COMPONENT16}));

TEST(GLViewImplFormatTest, SurfaceFormatFollowsTheGLFormats) {
    const SurfaceFormat rgba = surfaceFormatFor(GL_RGBA8_OES, GL_DEPTH24_STENCIL8_OES, 4);
    EXPECT_EQ(rgba.redBits + rgba.greenBits + rgba.blueBits + rgba.alphaBits, 32);
    EXPECT_EQ(rgba.depthBits, 24);
    EXPECT_EQ(rgba.stencilBits, 8);
    EXPECT_EQ(rgba.samples, 4);
    // A depth format of 0 asks for no depth bits, and a negative sample count becomes 0.
    const SurfaceFormat plain = surfaceFormatFor(GL_RGB565, 0, -3);
    EXPECT_EQ(plain.greenBits, 6);
    EXPECT_EQ(plain.alphaBits, 0);
    EXPECT_EQ(plain.depthBits, 0);
    EXPECT_EQ(plain.samples, 0);
}

struct Utf8Case {
    uint32_t codePoint;
    std::string utf8;
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << "U+" << std::hex << c.codePoint; }

class GLViewImplUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(GLViewImplUtf8Test, Encodes) { EXPECT_EQ(utf8FromCodePoint(GetParam().codePoint), GetParam().utf8); }

// The cases cover one to four bytes. U+00E9 is binary 11 101001, so it splits into 0xC0 | 3 = C3
// and 0x80 | 0x29 = A9. A surrogate such as U+D800, and values above U+10FFFF, have no UTF-8 form
// and give an empty string.
INSTANTIATE_TEST_SUITE_P(Cases, GLViewImplUtf8Test,
                         mosaic_params::Values(Utf8Case{0x41, "A"}, Utf8Case{0xE9, "\xC3\xA9"},
                                           Utf8Case{0x20AC, "\xE2\x82\xAC"}, Utf8Case{0x1F600, "\xF0\x9F\x98\x80"},
                                           Utf8Case{0xD800, ""}, Utf8Case{0x110000, ""}));

TEST(GLViewImplPointTest, WindowPointsBecomeSurfacePixels) {
    // Each axis is scaled by surface over window size: 10 × 200 / 100 = 20 and 20 × 100 / 50 = 40.
    EXPECT_EQ(convertPointFromViewToSurface(Vec2(10, 20), Size(100, 50), Size(200, 100)), Vec2(20, 40));
    // A window side of zero would mean a division by zero, so the point comes back unchanged.
    EXPECT_EQ(convertPointFromViewToSurface(Vec2(10, 20), Size(0, 50), Size(200, 100)), Vec2(10, 20));
}

// A headless view of 64 × 48 pixels installed as the director's view.
class GLViewImplHeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = GLViewImpl::createHeadless("test", Size(64, 48));
        if (!view) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        // The fixture's own reference keeps the view alive after the director drops its own, so
        // tests can still question a view that has ended.
        view->retain();
    }
    void TearDown() override {
        // The view is null where no GL was available, and already ended where a test let the
        // director do it.
        if (view && !ended) view->end();
        safeRelease(view);
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // The director drawing into the view, clearing to the colour, frames
    // from the fixed-step clock.
    Director* startDirector(const Color4F& clear) {
        Director* director = Director::getInstance();
        director->setOpenGLView(view);
        director->setClearColor(clear);
        FrameClock* clock = FrameClock::sharedFrameClock();
        clock->setFixedStep(true);
        // Must be in place before the interval is set below, or the clock would not hear of the
        // 1/60 s. It captures the clock's pointer by value, so it must not be called once that
        // clock is destroyed.
        director->setAnimationIntervalHandler([clock](float seconds) { clock->setAnimationInterval(seconds); });
        director->setAnimationInterval(1.0f / 60);
        director->startAnimation();
        return director;
    }

    // Takes the director's animation-interval handler back out after TearDown.
    testing::SharedStateReset reset;
    GLViewImpl* view = nullptr;
    // Set by tests whose director has ended the view, so TearDown doesn't end it twice.
    bool ended = false;
};

TEST_F(GLViewImplHeadlessTest, ClearsToAColourAndReadsItBack) {
    EXPECT_EQ(view->getBackend(), GLViewImpl::Backend::HEADLESS);
    EXPECT_TRUE(view->isOpenGLReady());
    EXPECT_EQ(view->getFrameSize().width, 64.0f);
    EXPECT_EQ(view->getFrameSize().height, 48.0f);
    ASSERT_TRUE(view->makeCurrent());
    // Starts at -1 so that a query that writes nothing can't pass for frame buffer 0.
    GLint framebuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    EXPECT_EQ(framebuffer, 0) << "frame buffer 0 is the view's surface";
    glClearColor(1.0f, 0.5f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    view->swapBuffers();
    // Read after the swap, so the drawn pixels have to survive it.
    const std::vector<uint8_t> pixels = view->readPixels();
    ASSERT_EQ(pixels.size(), 64u * 48u * 4u);
    // Samples the first, a middle and the last pixel. The buffer has 64 × 48 × 4 = 12288 bytes, so
    // these start at bytes 0, 6144 and 12284, each a multiple of four.
    for (size_t i : {size_t{0}, pixels.size() / 2, pixels.size() - 4}) {
        EXPECT_EQ(pixels[i + 0], 255);
        // 0.5 × 255 is 127.5, which a driver may round either way; 0.25 × 255 is 63.75.
        EXPECT_NEAR(pixels[i + 1], 128, 1);
        EXPECT_NEAR(pixels[i + 2], 64, 1);
        EXPECT_EQ(pixels[i + 3], 255);
    }
}

// The driver can start on a thread of its own before the view is made; the
// view waits for it, and a display someone terminated since is initialised
// again rather than handed out dead.
TEST(GLViewImplDisplayStartTest, ViewAfterBackgroundStartAndAfterTerminate) {
    EGLRenderer::initializeDisplayInBackground();
    // A second request while the first may still be running must do no harm.
    EGLRenderer::initializeDisplayInBackground();
    std::unique_ptr<EGLRenderer> renderer = EGLRenderer::createHeadless(SurfaceFormat(), 16, 16);
    if (!renderer) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    const EGLDisplay display = renderer->getDisplay();
    // The renderer used the process's one surfaceless display; the handle is kept because the
    // renderer is destroyed before the display is terminated.
    EXPECT_EQ(EGLRenderer::surfacelessDisplay(), display);
    renderer.reset();

    ASSERT_TRUE(eglTerminate(display));
    renderer = EGLRenderer::createHeadless(SurfaceFormat(), 16, 16);
    ASSERT_NE(renderer, nullptr);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Starts at zero, so the 255 read back can only come from the clear on the re-initialised
    // display.
    GLubyte pixel[4] = {0, 0, 0, 0};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[1], 255);
}

// Long headless runs stay in step with the rasteriser: at most two frames
// are ever queued behind the one being drawn. A finished frame's fence is
// kept a few frames past its wait, never destroyed the moment it is seen
// signalled, and never more of them.
TEST(GLViewImplThrottleTest, KeepsAtMostTwoFramesInFlight) {
    std::unique_ptr<EGLRenderer> renderer = EGLRenderer::createHeadless(SurfaceFormat(), 32, 32);
    if (!renderer) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    const char* extensions = eglQueryString(renderer->getDisplay(), EGL_EXTENSIONS);
    // Without this extension there is nothing to wait on, and both counts are expected to stay at
    // 0.
    const bool fences = extensions && std::strstr(extensions, "EGL_KHR_fence_sync");
    constexpr size_t kHeld = EGLRenderer::kFramesBeforeFenceRelease;
    // Enough frames to fill the queue and the set of held fences, plus four more to show that
    // neither keeps growing.
    constexpr size_t kFrames = EGLRenderer::kMaxFramesInFlight + kHeld + 4;
    for (size_t frame = 0; frame < kFrames; ++frame) {
        glClearColor(frame & 1 ? 1.0f : 0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(renderer->swapBuffers());
        EXPECT_LE(renderer->framesInFlight(), EGLRenderer::kMaxFramesInFlight) << "frame " << frame;
        // Frames already waited for after this swap: all submitted ones except those still allowed
        // in flight. With a limit of two, the third frame (index 2) gives 3 - 2 = 1; before that
        // the guard keeps the unsigned subtraction from wrapping.
        const size_t waited = frame + 1 > EGLRenderer::kMaxFramesInFlight
                                  ? frame + 1 - EGLRenderer::kMaxFramesInFlight
                                  : 0;
        EXPECT_EQ(renderer->fencesAwaitingRelease(), fences ? std::min(waited, kHeld) : 0u)
            << "frame " << frame;
    }
    EXPECT_EQ(renderer->framesInFlight(), fences ? EGLRenderer::kMaxFramesInFlight : 0u);
    // The last frame still reads back whole.
    GLubyte pixel[4] = {0, 0, 0, 0};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // Odd frames clear to red, so this holds while kFrames is even and the last index odd;
    // changing either constant by one would break it.
    EXPECT_EQ(pixel[0], 255);
}

TEST_F(GLViewImplHeadlessTest, ReadsTheTopRowFirst) {
    ASSERT_TRUE(view->makeCurrent());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Paint the bottom row of the surface (GL's y = 0) white.
    glEnable(GL_SCISSOR_TEST);
    // The scissor box limits the clear below to the single row at y = 0.
    glScissor(0, 0, 64, 1);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    const std::vector<uint8_t> pixels = view->readPixels();
    ASSERT_EQ(pixels.size(), 64u * 48u * 4u);
    EXPECT_EQ(pixels[0], 0) << "the first row is the top one";
    // Byte offset of the first pixel in row 47, the last of 48 rows. GL numbers rows from the
    // bottom, so readPixels has to flip them for this to be white.
    EXPECT_EQ(pixels[(47u * 64u) * 4u], 255) << "the last row is the bottom one";
}

// Decodes an 8-bit RGBA PNG with python's zlib and prints "w h r g b a" of the first pixel.
std::string glViewImplTestPngProbe(const std::string& path) {
    // Per process: several tests of this file write the probe while others run it.
    const std::string script = std::string(MOSAIC_TEST_TMP_DIR) + "/glview_png_probe_" + std::to_string(getpid()) + ".py";
    {
        // The stream lives in its own block so that the script is flushed and closed before python
        // opens it.
        std::ofstream out(script);
        // The script walks the PNG's chunks: each has a 4-byte length, a 4-byte type, the data and
        // a 4-byte checksum, hence the step of 12 + n. It joins all IDAT data before inflating,
        // and skips the filter byte that starts the first row. A failed assert prints nothing on
        // standard output, so the caller's comparison fails.
        out << "import struct, sys, zlib\n"
               "d = open(sys.argv[1], 'rb').read()\n"
               "assert d[:8] == b'\\x89PNG\\r\\n\\x1a\\n'\n"
               "p, idat, w, h = 8, b'', 0, 0\n"
               "while p < len(d):\n"
               "    n, = struct.unpack('>I', d[p:p+4]); t = d[p+4:p+8]; c = d[p+8:p+8+n]\n"
               "    if t == b'IHDR': w, h, depth, kind = struct.unpack('>IIBB', c[:10]); assert (depth, kind) == (8, 6)\n"
               "    if t == b'IDAT': idat += c\n"
               "    p += 12 + n\n"
               "raw = zlib.decompress(idat)\n"
               "assert raw[0] in (0, 1, 2, 3, 4)\n"
               "px = list(raw[1:5])\n"
               "print(w, h, *px)\n";
    }
    const std::string command = test_python::shell() + " " + script + " " + path;
    FILE* pipe = popen(command.c_str(), "r");
    // An empty result matches none of the expected strings, so a failure to start python fails the
    // test.
    if (!pipe) return "";
    char buffer[256] = {0};
    std::string result;
    while (fgets(buffer, sizeof(buffer), pipe)) result += buffer;
    pclose(pipe);
    return result;
}

TEST_F(GLViewImplHeadlessTest, SavesTheFrameAsPNG) {
    ASSERT_TRUE(view->makeCurrent());
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const std::string path = std::string(MOSAIC_TEST_TMP_DIR) + "/glview_capture.png";
    // Removes the capture of an earlier run, which could otherwise pass for this one.
    std::remove(path.c_str());
    std::string error;
    ASSERT_TRUE(view->saveFrameToPNG(path, &error)) << error;
    // The first pixel of the first row: every PNG filter leaves it as it is
    // (there is no pixel to its left or above it).
    EXPECT_EQ(glViewImplTestPngProbe(path), "64 48 0 255 0 255\n");
}

TEST(GLViewImplCaptureTest, BadInputIsRefusedAndLeavesNoFile) {
    const std::string path = std::string(MOSAIC_TEST_TMP_DIR) + "/glview_refused.png";
    std::remove(path.c_str());
    std::string error;
    // A 2 × 2 RGBA picture needs 16 bytes; 15 must be refused before anything is read past the
    // end.
    EXPECT_FALSE(writePNGFile(path, 2, 2, std::vector<uint8_t>(15), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(writePNGFile(path, 0, 2, {}, &error));
    EXPECT_FALSE(writePNGFile(std::string(MOSAIC_TEST_TMP_DIR) + "/no/such/dir/x.png", 1, 1,
                              std::vector<uint8_t>(4), &error));
    struct stat st {};
    // stat fails when the path doesn't exist, so neither refused write may have left a file
    // behind.
    EXPECT_NE(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(readFramebufferRGBA(0, 10).empty());
}

TEST(GLViewImplCaptureTest, ReplacingAFileIsWhole) {
    const std::string path = std::string(MOSAIC_TEST_TMP_DIR) + "/glview_replace.png";
    { std::ofstream(path) << "old"; }
    ASSERT_TRUE(writePNGFile(path, 1, 1, {10, 20, 30, 255}));
    // The old text was neither kept in front of the picture nor left behind it in a way that
    // breaks decoding.
    EXPECT_EQ(glViewImplTestPngProbe(path), "1 1 10 20 30 255\n");
}

TEST_F(GLViewImplHeadlessTest, DirectorDrawsIntoTheHeadlessView) {
    Director* director = startDirector(Color4F(0.0f, 0.0f, 1.0f, 1.0f));
    FrameClock* clock = FrameClock::sharedFrameClock();
    clock->setFrameLimit(3);
    EXPECT_EQ(clock->run(), 3u);
    const std::vector<uint8_t> pixels = view->readPixels();
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels[0], 0);
    // Index 2 is the blue byte of the first pixel.
    EXPECT_EQ(pixels[2], 255) << "the director cleared the frame to its clear colour";

    // Ending the director ends the view, which stops the clock from inside its own frame.
    director->end();
    // With a limit of 0 the run doesn't stop by frame count. It returns after one frame because
    // the purge in that frame ends the view, and with it the clock; the local clock pointer must
    // not be used after this run.
    clock->setFrameLimit(0);
    EXPECT_EQ(clock->run(), 1u);
    EXPECT_EQ(FrameClock::peekFrameClock(), nullptr);
    EXPECT_EQ(Director::peekInstance(), nullptr);
    EXPECT_FALSE(view->isOpenGLReady());
    ended = true;
}

// The present handler sees every drawn frame before it is shown, with the
// frame's pixels in place: also while the event dispatcher is muted (as in
// a scene transition) and after a director restart, which drops every
// listener of the dispatcher.
TEST_F(GLViewImplHeadlessTest, PresentHandlerSeesEveryFrameThroughMutingAndRestart) {
    Director* director = startDirector(Color4F(0.0f, 1.0f, 0.0f, 1.0f));
    FrameClock* clock = FrameClock::sharedFrameClock();
    int presented = 0;
    int green = 0;
    // Captures the test's locals by reference, so it is removed again before they go out of scope.
    view->setFramePresentHandler([&](GLViewImpl& shown) {
        ++presented;
        // Green is at index 1. Counting green frames apart from presented ones tells a handler
        // called too early, before the clear, from one not called at all.
        const std::vector<uint8_t> pixels = shown.readPixels();
        if (!pixels.empty() && pixels[1] == 255 && pixels[0] == 0) ++green;
    });
    clock->setFrameLimit(2);
    EXPECT_EQ(clock->run(), 2u);
    EXPECT_EQ(presented, 2);
    EXPECT_EQ(green, 2) << "the handler reads the finished frame";

    director->getEventDispatcher()->setEnabled(false);
    // The limit of 2 set above applies afresh to each run.
    EXPECT_EQ(clock->run(), 2u);
    EXPECT_EQ(presented, 4) << "a muted dispatcher does not silence it";
    director->getEventDispatcher()->setEnabled(true);

    director->restart();
    clock->setFrameLimit(3);
    EXPECT_EQ(clock->run(), 3u);
    // Three frames ran, one of them spent on the restart: 4 + 2 = 6.
    EXPECT_EQ(presented, 6) << "the restart's own frame draws nothing; the two after it are seen";

    view->setFramePresentHandler(nullptr);
    clock->setFrameLimit(1);
    EXPECT_EQ(clock->run(), 1u);
    EXPECT_EQ(presented, 6) << "removed";

    director->end();
    clock->setFrameLimit(0);
    clock->run();
    ended = true;
}

// Touch events as the listeners see them.
struct GLViewImplSeen {
    EventTouch::EventCode code;
    // Touch IDs as the listeners see them, which are slot numbers and not the ids passed to the
    // injecting call.
    std::vector<int> ids;
    // Copied out at the time of the event, since the same Touch object may carry a new position
    // later.
    std::vector<Vec2> locations;
};

class GLViewImplInputTest : public GLViewImplHeadlessTest {
protected:
    void SetUp() override {
        GLViewImplHeadlessTest::SetUp();
        // The base SetUp returns here with no view when GL is unavailable, and the rest would
        // dereference null.
        if (!view) return;
        Director* director = Director::getInstance();
        director->setOpenGLView(view);
        view->setDesignResolutionSize(32, 24, ResolutionPolicy::SHOW_ALL);  // scale 2
        listener = EventListenerTouchAllAtOnce::create();
        // Builds one callback per phase. The returned lambda copies the code, because the
        // parameter is gone by the time an event arrives.
        auto record = [this](EventTouch::EventCode code) {
            return [this, code](const std::vector<Touch*>& touches, Event*) {
                GLViewImplSeen s{code, {}, {}};
                for (Touch* t : touches) {
                    s.ids.push_back(t->getID());
                    s.locations.push_back(t->getLocationInView());
                }
                seen.push_back(s);
            };
        };
        listener->onTouchesBegan = record(EventTouch::EventCode::BEGAN);
        listener->onTouchesMoved = record(EventTouch::EventCode::MOVED);
        listener->onTouchesEnded = record(EventTouch::EventCode::ENDED);
        listener->onTouchesCancelled = record(EventTouch::EventCode::CANCELLED);
        director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }
    void TearDown() override {
        // The callbacks capture the fixture, and the dispatcher belongs to the director, so the
        // listener is removed before the director is ended.
        if (listener) Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        // The director drew into this view at its design size: the next case
        // starts without it.
        testing::endSharedDirector();
        GLViewImplHeadlessTest::TearDown();
    }

    EventListenerTouchAllAtOnce* listener = nullptr;
    std::vector<GLViewImplSeen> seen;
};

TEST_F(GLViewImplInputTest, InjectedTouchesGoInCallsOfTen) {
    std::vector<intptr_t> ids;
    std::vector<float> xs, ys;
    for (int i = 0; i < 12; ++i) {
        ids.push_back(1000 + i);
        xs.push_back(2.0f * i);
        ys.push_back(4.0f);
    }
    view->injectTouches(TouchPhase::BEGAN, 12, ids.data(), xs.data(), ys.data());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].ids.size(), 10u);
    // Twelve touches arrive as ten and two. The ids 1010 and 1011 show up as slots 10 and 11, so
    // the second call continues the numbering.
    EXPECT_EQ(seen[1].ids, (std::vector<int>{10, 11})) << "no touch is lost past the tenth";
    // The twelfth touch is at pixel (22, 4); the scale of 2 turns it into (11, 2).
    EXPECT_EQ(seen[1].locations[1], Vec2(11, 2)) << "pixels become design units";
    view->injectTouches(TouchPhase::CANCELLED, 12, ids.data(), xs.data(), ys.data());
    // Cancelling is split in the same way, adding two more calls.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3].code, EventTouch::EventCode::CANCELLED);
}

TEST_F(GLViewImplInputTest, MouseButtonOneIsOneFinger) {
    view->injectCursorPosition(4, 4);  // moving without a button is no touch
    view->injectMouseButton(1, kTestGLFWPress, 10, 20);  // the right button is no touch either
    EXPECT_TRUE(seen.empty());
    view->injectMouseButton(0, kTestGLFWPress, 10, 20);
    // The locations below prove that this press changed nothing: the touch still begins at (10,
    // 20) / 2 = (5, 10).
    view->injectMouseButton(0, kTestGLFWPress, 12, 20);  // a repeated press begins nothing new
    view->injectCursorPosition(20, 30);
    view->injectMouseButton(0, kTestGLFWRelease, 22, 32);
    view->injectCursorPosition(40, 40);
    // Begin, move and end. The cursor moves before the press and after the release add no events.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].code, EventTouch::EventCode::BEGAN);
    EXPECT_EQ(seen[0].locations[0], Vec2(5, 10));
    EXPECT_EQ(seen[1].code, EventTouch::EventCode::MOVED);
    EXPECT_EQ(seen[1].locations[0], Vec2(10, 15));
    EXPECT_EQ(seen[2].code, EventTouch::EventCode::ENDED);
    EXPECT_EQ(seen[2].locations[0], Vec2(11, 16));
}

// Records what the view's keyboard paths send to an attached text field: inserted text, deletions,
// and the order of the show and hide notices.
class GLViewImplTypingDelegate : public IMEDelegate {
public:
    std::string typed;
    int deletes = 0;
    std::vector<std::string> notices;
    // The byte count of each insertion, kept apart because typed joins them all.
    std::vector<size_t> lengths;
    KeyboardNotificationInfo lastShow;

protected:
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void insertText(const char* text, size_t len) override {
        typed.append(text, len);
        lengths.push_back(len);
    }
    void deleteBackward() override { ++deletes; }
    void keyboardWillShow(KeyboardNotificationInfo& info) override {
        notices.push_back("willShow");
        // Copied, since the reference is valid only during the call.
        lastShow = info;
    }
    void keyboardDidShow(KeyboardNotificationInfo& info) override { notices.push_back("didShow"); }
    void keyboardWillHide(KeyboardNotificationInfo& info) override { notices.push_back("willHide"); }
    void keyboardDidHide(KeyboardNotificationInfo& info) override { notices.push_back("didHide"); }
};

TEST_F(GLViewImplInputTest, KeysReachKeyboardListenersPressedAndReleased) {
    // Hides the fixture's list of touches of the same name; this one holds keys with true for
    // pressed.
    std::vector<std::pair<EventKeyboard::KeyCode, bool>> seen;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](EventKeyboard::KeyCode code, Event*) { seen.emplace_back(code, true); };
    listener->onKeyReleased = [&](EventKeyboard::KeyCode code, Event*) { seen.emplace_back(code, false); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    view->injectKey(kTestGLFWKeyA, kTestGLFWPress);
    view->injectKey(kTestGLFWKeyA, kTestGLFWRepeat);  // held: no second press
    view->injectKey(kTestGLFWKeyA, kTestGLFWRelease);
    view->injectKey(-1, kTestGLFWPress);  // a key without a code reaches nobody
    view->injectKey(kTestGLFWKeyEnter, 7);  // not an action GLFW sends
    // The listener's lambdas refer to locals of this test, so it must be gone before the test
    // returns.
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener);

    using K = EventKeyboard::KeyCode;
    EXPECT_EQ(seen, (std::vector<std::pair<K, bool>>{{K::KEY_A, true}, {K::KEY_A, false}}));
}

TEST_F(GLViewImplInputTest, KeysAndCharactersTypeIntoTheAttachedDelegate) {
    GLViewImplTypingDelegate delegate;
    ASSERT_TRUE(delegate.attachWithIME());
    view->injectCharacter('x');
    // The delegate is attached already; being attached is not enough to receive characters while
    // the keyboard is hidden.
    EXPECT_EQ(delegate.typed, "") << "the keyboard is closed";

    view->setIMEKeyboardState(true);
    EXPECT_EQ(delegate.notices, (std::vector<std::string>{"willShow", "didShow"}));
    EXPECT_TRUE(view->isKeyboardShown());
    EXPECT_EQ(view->getCaretRect().size.height, 0.0f);
    EXPECT_EQ(delegate.lastShow.end.size.height, 0.0f) << "a physical keyboard covers nothing";

    view->injectCharacter(0xE9);
    EXPECT_EQ(delegate.lengths.back(), 2u) << "one accented letter is two UTF-8 bytes";
    view->injectKey(kTestGLFWKeyBackspace, kTestGLFWPress);
    view->injectKey(kTestGLFWKeyBackspace, kTestGLFWRepeat);
    view->injectKey(kTestGLFWKeyBackspace, kTestGLFWRelease);
    // The press and the repeat each delete once, the release doesn't.
    EXPECT_EQ(delegate.deletes, 2);
    view->injectKey(kTestGLFWKeyA, kTestGLFWPress);  // letters come as characters, not keys
    view->injectKey(kTestGLFWKeyEnter, kTestGLFWPress);
    view->injectCharacter(0xD800);  // no UTF-8 form: dropped
    // Enter adds a newline; the A key and the surrogate add nothing.
    EXPECT_EQ(delegate.typed, "\xC3\xA9\n");

    // Marked text is a composition still in progress: it reaches the delegate when unmarkText
    // commits it.
    view->setMarkedText("ka");
    view->unmarkText();
    EXPECT_EQ(delegate.typed, "\xC3\xA9\nka") << "committed marked text is inserted";
    view->setMarkedText("zz");
    // Typing discards the pending "zz", so the unmarkText that follows has nothing to commit.
    view->injectText("!");
    view->unmarkText();
    EXPECT_EQ(delegate.typed, "\xC3\xA9\nka!") << "marked text replaced by typing is dropped";

    view->setIMEKeyboardState(false);
    EXPECT_FALSE(view->isKeyboardShown());
    EXPECT_EQ(view->getCaretRect().size.width, 0.0f);
    EXPECT_EQ(delegate.notices.back(), "didHide");
    view->injectDeleteBackward();
    EXPECT_EQ(delegate.deletes, 2) << "closed again";
    // The delegate is a local, so it is detached before it is destroyed.
    delegate.detachWithIME();
}

struct WindowContextCase {
    const char* setting;
    GLViewImpl::ContextAPI expected;
};

void PrintTo(const WindowContextCase& c, std::ostream* os) {
    *os << GLViewImpl::kContextAPISetting << "=" << (c.setting ? c.setting : "(unset)");
}

class GLViewImplWindowTest : public ::testing::TestWithParam<WindowContextCase> {
protected:
    // The variable and the attributes belong to the whole process and would steer the windows of
    // later cases.
    void TearDown() override {
        unsetenv(GLViewImpl::kContextAPISetting);
        GLView::setGLContextAttrs({5, 6, 5, 0, 16, 0});
    }
};

TEST_P(GLViewImplWindowTest, OpensAWindowUnderXvfb) {
    testing::XvfbServer server;
    // Where no Xvfb server could be started the case is skipped, not failed.
    if (!server.ok()) GTEST_SKIP() << server.why();
    setenv("DISPLAY", server.display().c_str(), 1);
    // Leaves the Xvfb display as the one the window can open on, even when the tests run inside a
    // Wayland session.
    unsetenv("WAYLAND_DISPLAY");
    if (GetParam().setting)
        setenv(GLViewImpl::kContextAPISetting, GetParam().setting, 1);
    else
        unsetenv(GLViewImpl::kContextAPISetting);
    // Set before the view is created, because creation reads them; the 24 depth bits are checked
    // on the finished context below.
    GLView::setGLContextAttrs({8, 8, 8, 8, 24, 8});
    GLViewImpl* view = GLViewImpl::createWithRect("window", Rect(0, 0, 96, 64));
    ASSERT_NE(view, nullptr) << "the window back end could not open on " << server.display();
    view->retain();
    EXPECT_EQ(view->getBackend(), GLViewImpl::Backend::WINDOW);
    EXPECT_EQ(view->getContextAPI(), GetParam().expected) << "Xvfb offers GLX's ES 2 profile";
    EXPECT_NE(view->getEAGLView(), nullptr);
    EXPECT_EQ(view->getFrameSize().width, 96.0f);
    EXPECT_EQ(view->getFrameSize().height, 64.0f);
    EXPECT_FALSE(view->windowShouldClose());
    ASSERT_TRUE(view->makeCurrent());
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_EQ(depthBits, 24) << "the context attributes reach the window's surface";
    // Extension entry points resolve whichever API made the context.
    glext::reload();
    // The calls below go through looked-up function pointers, so the test stops here if they are
    // missing.
    ASSERT_TRUE(glext::hasVertexArrayEntryPoints());
    GLuint vao = 0;
    glext::genVertexArrays(1, &vao);
    EXPECT_NE(vao, 0u);
    glext::bindVertexArray(vao);
    glext::bindVertexArray(0);
    glext::deleteVertexArrays(1, &vao);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const std::vector<uint8_t> pixels = view->readPixels();
    ASSERT_EQ(pixels.size(), 96u * 64u * 4u);
    EXPECT_EQ(pixels[1], 255);
    EXPECT_EQ(pixels[0], 0);
    // The pixels were read before this swap, as a window's back buffer is undefined after one.
    view->swapBuffers();
    view->pollEvents();
    view->end();
    EXPECT_FALSE(view->isOpenGLReady());
    view->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    // The window's context is gone, so the entry points are looked up again instead of keeping
    // those found under it.
    glext::reload();
}

using C = GLViewImpl::ContextAPI;
// Unset and "auto" try GLX first and get it on Xvfb. An unknown name such as "vulkan" is treated
// like "auto" instead of failing.
INSTANTIATE_TEST_SUITE_P(ContextAPIs, GLViewImplWindowTest,
                         mosaic_params::Values(WindowContextCase{nullptr, C::GLX}, WindowContextCase{"auto", C::GLX},
                                           WindowContextCase{"glx", C::GLX}, WindowContextCase{"egl", C::EGL},
                                           WindowContextCase{"vulkan", C::GLX}));

struct ContextSettingCase {
    const char* setting;
    GLViewImpl::ContextAPI parsed;
    bool known;
    // The APIs in the order they are tried. AUTO falls back from GLX to EGL, while a named API is
    // tried alone.
    std::vector<GLViewImpl::ContextAPI> tried;
};

void PrintTo(const ContextSettingCase& c, std::ostream* os) { *os << (c.setting ? c.setting : "(unset)"); }

class GLViewImplContextSettingTest : public ::testing::TestWithParam<ContextSettingCase> {};

TEST_P(GLViewImplContextSettingTest, ParsesAndOrdersTheAPIs) {
    const ContextSettingCase& c = GetParam();
    // Starts as the opposite of the expected value, so a parser that never writes it fails the
    // case.
    bool known = !c.known;
    EXPECT_EQ(GLViewImpl::parseContextAPI(c.setting, &known), c.parsed);
    EXPECT_EQ(known, c.known);
    EXPECT_EQ(GLViewImpl::contextAPIsToTry(c.parsed), c.tried);
}

// Unset and empty are known settings meaning AUTO. "EGL " differs from "egl" in case and by a
// trailing space, so names must match exactly.
INSTANTIATE_TEST_SUITE_P(Settings, GLViewImplContextSettingTest,
                         mosaic_params::Values(ContextSettingCase{nullptr, C::AUTO, true, {C::GLX, C::EGL}},
                                           ContextSettingCase{"", C::AUTO, true, {C::GLX, C::EGL}},
                                           ContextSettingCase{"auto", C::AUTO, true, {C::GLX, C::EGL}},
                                           ContextSettingCase{"glx", C::GLX, true, {C::GLX}},
                                           ContextSettingCase{"egl", C::EGL, true, {C::EGL}},
                                           ContextSettingCase{"EGL ", C::AUTO, false, {C::GLX, C::EGL}}));

}  // namespace gl_view_impl_test
}  // namespace mosaic

namespace mosaic {
namespace gl_view_impl_test {

class GLViewImplIconifyApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { steps.push_back("background"); }
    void applicationWillEnterForeground() override { steps.push_back("foreground"); }
    // Both callbacks append here, so the order of the transitions can be compared, not just their
    // number.
    std::vector<std::string> steps;
};

TEST_F(GLViewImplHeadlessTest, MinimisingSendsTheApplicationToTheBackgroundAndStopsTheClock) {
    GLViewImplIconifyApp app;
    FrameClock* clock = FrameClock::sharedFrameClock();
    view->injectIconify(true);
    EXPECT_EQ(app.steps, (std::vector<std::string>{"background"}));
    // The clock must change state together with the application: inactive after the background
    // step, active again after the foreground step.
    EXPECT_FALSE(clock->isAppActive());
    view->injectIconify(false);
    EXPECT_EQ(app.steps, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_TRUE(clock->isAppActive());
    // The shared clock was created by this test, and the base TearDown doesn't destroy it.
    FrameClock::destroy();
}

}  // namespace gl_view_impl_test
}  // namespace mosaic
