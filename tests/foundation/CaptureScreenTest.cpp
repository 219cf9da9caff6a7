/*
 * Renders a small scene headlessly, asks the engine to save a frame as a PNG, then checks both the
 * callback and the saved file. The fixture points the writable path at a scratch folder and runs a
 * scene that is red with a green upper half, so colour alone tells the top of an image from its
 * bottom. Each test requests a capture and then has to keep drawing frames, because nothing is
 * saved or reported without them. The callbacks write into vectors local to the test, which
 * therefore waits for a result before it checks anything.
 */
#include "engine/platform/GLCalls.h"
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <string>
#include <vector>

#include "engine/foundation/Utils.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Node.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace capture_screen_test {

// Paints the upper half of the frame green so that a saved file shows
// whether its rows run top to bottom.
class CaptureScreenUpperHalf : public Node {
public:
    void draw(Renderer* renderer, const Mat4&, uint32_t) override {
        _command.init(getGlobalZOrder());
        _command.func = []() {
            GLint viewport[4];
            glGetIntegerv(GL_VIEWPORT, viewport);
            glEnable(GL_SCISSOR_TEST);
            // OpenGL counts window rows from the bottom, so starting at half the height selects
            // the upper half: in a 16-row viewport, rows 8 to 15. The scissor box limits glClear,
            // and it is switched off afterwards so that it does not clip later clears.
            glScissor(0, viewport[3] / 2, viewport[2], viewport[3] / 2);
            glClearColor(0, 1, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
        };
        renderer->addCommand(&_command);
    }

private:
    // The renderer is given the address of this command and not a copy, so it is a member that
    // outlives the draw call.
    CustomCommand _command;
};

struct CaptureScreenCall {
    bool succeeded = false;
    std::string path;
};

class CaptureScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!harness.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        _oldWritable = FileUtils::getInstance()->getWritablePath();
        FileUtils::getInstance()->setWritablePath(std::string(MOSAIC_TEST_TMP_DIR) + "/capture/");
        FileUtils::getInstance()->createDirectory(std::string(MOSAIC_TEST_TMP_DIR) + "/capture/");
        harness.director()->setClearColor(Color4F(1, 0, 0, 1));
        Scene* scene = Scene::create();
        auto* upperHalf = new CaptureScreenUpperHalf();
        upperHalf->autorelease();
        scene->addChild(upperHalf);
        harness.run(scene, 1);
    }
    void TearDown() override {
        // The old path is saved only when the harness came up; without this check a machine
        // lacking GL would have its writable path replaced by an empty string.
        if (harness.ok()) FileUtils::getInstance()->setWritablePath(_oldWritable);
    }

    // Draws frames until `done` holds or a bound is reached; the saving runs
    // on a worker and its callback on a later tick.
    template <class Done>
    void drawUntil(Done done) {
        // The sleeps add up to about two seconds at most (400 times 5 ms). Running out of turns is
        // silent, so callers must assert on the result themselves.
        for (int i = 0; i < 400 && !done(); ++i) {
            harness.step(1);
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    testing::SceneRenderHarness harness{32, 16};
    std::string _oldWritable;
};

TEST_F(CaptureScreenTest, SavesTheNextFrameUnderTheWritablePathTopRowFirst) {
    std::vector<CaptureScreenCall> calls;
    const std::string expected = std::string(MOSAIC_TEST_TMP_DIR) + "/capture/shot.png";
    // A file left by an earlier run could otherwise satisfy the image checks even if this capture
    // wrote nothing.
    std::remove(expected.c_str());
    utils::captureScreen([&](bool ok, const std::string& path) { calls.push_back({ok, path}); }, "shot.png");
    drawUntil([&] { return !calls.empty(); });

    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].succeeded);
    EXPECT_EQ(calls[0].path, expected);

    Image image;
    ASSERT_TRUE(image.initWithImageFile(expected));
    ASSERT_EQ(image.getWidth(), 32);
    ASSERT_EQ(image.getHeight(), 16);
    EXPECT_FALSE(image.hasAlpha()) << "captures are saved without alpha";
    const int bytesPerPixel = image.getBitPerPixel() / 8;
    const unsigned char* top = image.getData();
    // Row 15 is the last of 16. With 3 bytes per pixel it begins at byte 15 * 32 * 3 = 1440.
    const unsigned char* bottom = image.getData() + size_t(15) * 32 * bytesPerPixel;
    EXPECT_EQ(top[0], 0);
    EXPECT_EQ(top[1], 255) << "the first row of the file is the top of the frame";
    EXPECT_EQ(bottom[0], 255);
    EXPECT_EQ(bottom[1], 0);
}

TEST_F(CaptureScreenTest, ASecondRequestBeforeTheFrameIsDropped) {
    std::vector<CaptureScreenCall> first, second;
    const std::string path = std::string(MOSAIC_TEST_TMP_DIR) + "/capture/twice.png";
    utils::captureScreen([&](bool ok, const std::string& p) { first.push_back({ok, p}); }, path);
    utils::captureScreen([&](bool ok, const std::string& p) { second.push_back({ok, p}); }, path + ".other.png");
    drawUntil([&] { return !first.empty(); });
    // The wait above ends as soon as the first callback arrives, so a few more frames give a
    // wrongly accepted second request time to show itself.
    for (int i = 0; i < 5; ++i) harness.step(1);

    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0].succeeded);
    EXPECT_EQ(first[0].path, path) << "an absolute name is used as it is";
    EXPECT_TRUE(second.empty());
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(path + ".other.png"));
}

TEST_F(CaptureScreenTest, AnUnwritablePathReportsFailure) {
    std::vector<CaptureScreenCall> calls;
    // SetUp creates only the capture folder, so the parent of this file does not exist and the
    // write cannot succeed.
    const std::string path = std::string(MOSAIC_TEST_TMP_DIR) + "/capture/no/such/folder/x.png";
    utils::captureScreen([&](bool ok, const std::string& p) { calls.push_back({ok, p}); }, path);
    drawUntil([&] { return !calls.empty(); });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].succeeded);
    EXPECT_EQ(calls[0].path, path);

    // The capture machinery is idle again: the next request works.
    calls.clear();
    const std::string good = std::string(MOSAIC_TEST_TMP_DIR) + "/capture/after-failure.png";
    utils::captureScreen([&](bool ok, const std::string& p) { calls.push_back({ok, p}); }, good);
    drawUntil([&] { return !calls.empty(); });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].succeeded);
}

}  // namespace capture_screen_test
}  // namespace mosaic
