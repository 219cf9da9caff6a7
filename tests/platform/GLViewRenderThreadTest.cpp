// A view's render thread is invisible in what is drawn: the same scene gives
// the same pixels with GL on the render thread and on the main thread, and a
// newer view takes the GL calls over from an older one.

#include <gtest/gtest.h>

#include <EGL/egl.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/platform/RenderThread.h"
#include "engine/platform/linux/GLViewImpl.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/StencilStateManager.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/SceneRenderHarness.h"
#include "support/SolidSpriteFrame.h"

namespace mosaic {
namespace {

TEST(GLViewRenderThreadSetting, DecidesOverTheDefault) {
    const struct {
        const char* setting;
        bool byDefault;
        bool wanted;
    } rows[] = {{nullptr, true, true}, {nullptr, false, false}, {"", true, true},   {"", false, false},
                {"1", false, true},    {"on", false, true},    {"0", true, false}, {"off", true, false},
                {"OFF", true, false},  {"false", true, false}, {"no", true, false}};
    for (const auto& row : rows)
        EXPECT_EQ(GLViewImpl::renderThreadWanted(row.setting, row.byDefault), row.wanted)
            << (row.setting ? row.setting : "(unset)") << " over " << row.byDefault;
}

// Sets MOSAIC_RENDER_THREAD for the scope, then restores it.
class RenderThreadSettingScope {
public:
    explicit RenderThreadSettingScope(const char* value) {
        const char* old = std::getenv(GLViewImpl::kRenderThreadSetting);
        _had = old != nullptr;
        if (_had) _old = old;
        setenv(GLViewImpl::kRenderThreadSetting, value, 1);
    }
    ~RenderThreadSettingScope() {
        if (_had)
            setenv(GLViewImpl::kRenderThreadSetting, _old.c_str(), 1);
        else
            unsetenv(GLViewImpl::kRenderThreadSetting);
    }

private:
    bool _had = false;
    std::string _old;
};

// Sprites, a colour layer, shapes, a clipped node and a render texture: the
// renderer's quad stream, custom commands, stencil state and a second frame
// buffer in one frame.
Scene* mixedScene() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(30, 60, 90, 255)));
    testing::addSolidSpriteFrame("render-thread-red", 8, 8, 255, 0, 0);
    for (int i = 0; i < 40; ++i) {
        Sprite* sprite = Sprite::createWithSpriteFrameName("render-thread-red");
        sprite->setPosition(Vec2(4.0f + 1.5f * i, 10.0f + i % 7));
        sprite->setRotation(9.0f * i);
        sprite->setOpacity(static_cast<uint8_t>(100 + i * 3));
        scene->addChild(sprite);
    }
    DrawNode* shapes = DrawNode::create();
    shapes->drawSolidRect(Vec2(2, 40), Vec2(30, 60), Color4F(0, 1, 0, 0.5f));
    shapes->drawDot(Vec2(48, 48), 6, Color4F(1, 1, 0, 1));
    scene->addChild(shapes);
    DrawNode* stencil = DrawNode::create();
    stencil->drawSolidRect(Vec2(36, 20), Vec2(60, 34), Color4F(1, 1, 1, 1));
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->addChild(LayerColor::create(Color4B(200, 0, 200, 255), 40, 40));
    scene->addChild(clip);
    RenderTexture* target = RenderTexture::create(16, 16);
    target->setPosition(Vec2(12, 24));
    target->beginWithClear(0, 0, 1, 1);
    target->end();
    scene->addChild(target);
    return scene;
}

std::vector<uint8_t> drawMixedScene(const char* setting, bool* routed) {
    RenderThreadSettingScope scope(setting);
    // The shell's formats: a stencil buffer for the clipping node.
    const GLContextAttrs saved = GLView::getGLContextAttrs();
    GLView::setGLContextAttrs(GLContextAttrs{8, 8, 8, 8, 24, 8});
    testing::SceneRenderHarness harness(64, 64);
    GLView::setGLContextAttrs(saved);
    if (!harness.ok()) return {};
    *routed = harness.view()->getRenderThread() != nullptr;
    // Main has no context while its view's GL runs elsewhere.
    if (*routed) {
        EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    }
    harness.run(mixedScene(), 3);
    return harness.pixels();
}

TEST(GLViewRenderThread, DrawsTheSamePixelsAsGLOnTheMainThread) {
    bool routed = false, direct = true;
    const std::vector<uint8_t> onMain = drawMixedScene("0", &direct);
    if (onMain.empty()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    const std::vector<uint8_t> onThread = drawMixedScene("1", &routed);
    EXPECT_TRUE(routed);
    EXPECT_FALSE(direct);
    ASSERT_EQ(onThread.size(), onMain.size());
    size_t differing = 0;
    for (size_t i = 0; i < onThread.size(); ++i) differing += onThread[i] != onMain[i];
    EXPECT_EQ(differing, 0u);
    // The scene drew something of each kind (not two empty frames).
    std::vector<uint8_t> background = {30, 60, 90, 255};
    size_t backgroundPixels = 0;
    for (size_t i = 0; i + 3 < onMain.size(); i += 4)
        backgroundPixels += std::equal(background.begin(), background.end(), onMain.begin() + long(i));
    EXPECT_GT(backgroundPixels, 0u);
    EXPECT_LT(backgroundPixels, onMain.size() / 4);
    EXPECT_EQ(RenderThread::active(), nullptr) << "an ended view leaves no render thread behind";
}

// A node that runs out of memory while its frame is made, when armed: as
// its draw queues (a renderer's queue growing) or as its command draws (a
// copy for the render thread).
class OutOfMemoryNode : public Node {
public:
    enum class When { Queueing, Drawing };
    static OutOfMemoryNode* create(When when) {
        auto* node = new OutOfMemoryNode(when);
        node->autorelease();
        return node;
    }
    bool armed = false;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override {
        if (!armed) return;
        if (_when == When::Queueing) throw std::bad_alloc();
        _command.init(_globalZOrder, transform, flags);
        _command.func = [] { throw std::bad_alloc(); };
        renderer->addCommand(&_command);
    }

private:
    explicit OutOfMemoryNode(When when) : _when(when) {}
    When _when;
    CustomCommand _command;
};

// A frame that runs out of memory ends with what was drawn, one line says
// so, and the next frame is whole: with GL on the render thread and on the
// main thread, failing as the scene queues or as it draws, at the top of
// the scene or inside a clipping level (its stencil test on).
TEST(GLViewRenderThread, AFrameOutOfMemoryEndsAndTheNextIsWhole) {
    for (const char* setting : {"1", "0"}) {
        for (OutOfMemoryNode::When when :
             {OutOfMemoryNode::When::Queueing, OutOfMemoryNode::When::Drawing}) {
            for (bool clipped : {false, true}) {
                SCOPED_TRACE(
                    std::string("render thread ") + setting +
                    (when == OutOfMemoryNode::When::Queueing ? ", queueing" : ", drawing") +
                    (clipped ? ", clipped" : ""));
                RenderThreadSettingScope scope(setting);
                const GLContextAttrs saved = GLView::getGLContextAttrs();
                GLView::setGLContextAttrs(GLContextAttrs{8, 8, 8, 8, 24, 8});
                testing::SceneRenderHarness harness(64, 64);
                GLView::setGLContextAttrs(saved);
                if (!harness.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
                Scene* scene = mixedScene();
                OutOfMemoryNode* failing = OutOfMemoryNode::create(when);
                if (clipped) {
                    DrawNode* stencil = DrawNode::create();
                    stencil->drawSolidRect(Vec2(0, 0), Vec2(8, 8), Color4F(1, 1, 1, 1));
                    ClippingNode* clip = ClippingNode::create(stencil);
                    clip->addChild(failing);
                    scene->addChild(clip);
                } else {
                    scene->addChild(failing);
                }
                harness.run(scene, 3);
                const std::vector<uint8_t> whole = harness.pixels();
                Director* director = harness.director();
                const size_t modelView =
                    director->getMatrixStackDepth(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
                const size_t projection =
                    director->getMatrixStackDepth(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
                const unsigned frames = harness.director()->getTotalFrames();

                failing->armed = true;
                ::testing::internal::CaptureStdout();
                harness.step(1);
                harness.step(1);
                const std::string out = ::testing::internal::GetCapturedStdout();
                failing->armed = false;
                EXPECT_EQ(harness.director()->getTotalFrames(), frames + 2) << "both frames ended";
                size_t lines = 0;
                for (size_t at = out.find("ran out of memory"); at != std::string::npos;
                     at = out.find("ran out of memory", at + 1))
                    ++lines;
                EXPECT_EQ(lines, 1u) << out;

                harness.step(2);
                const std::vector<uint8_t> after = harness.pixels();
                ASSERT_EQ(after.size(), whole.size());
                size_t differing = 0;
                for (size_t i = 0; i < after.size(); ++i) differing += after[i] != whole[i];
                EXPECT_EQ(differing, 0u) << "the frames after are drawn as before";
                EXPECT_EQ(director->getMatrixStackDepth(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW),
                          modelView);
                EXPECT_EQ(director->getMatrixStackDepth(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION),
                          projection);
                EXPECT_EQ(StencilStateManager::getCurrentLayer(), -1);
            }
        }
    }
}

// Frames that keep running out say so again once a while has passed, not
// once for the whole game nor once a frame.
TEST(GLViewRenderThread, FramesOutOfMemorySayItAgainAfterAWhile) {
    testing::SceneRenderHarness harness(16, 16);
    if (!harness.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    Scene* scene = Scene::create();
    OutOfMemoryNode* failing = OutOfMemoryNode::create(OutOfMemoryNode::When::Queueing);
    scene->addChild(failing);
    harness.run(scene, 1);
    const auto linesOf = [](const std::string& out) {
        size_t lines = 0;
        for (size_t at = out.find("ran out of memory"); at != std::string::npos;
             at = out.find("ran out of memory", at + 1))
            ++lines;
        return lines;
    };
    failing->armed = true;
    ::testing::internal::CaptureStdout();
    harness.step(600);
    const size_t inTheFirst600 = linesOf(::testing::internal::GetCapturedStdout());
    ::testing::internal::CaptureStdout();
    harness.step(1);
    const size_t atThe601st = linesOf(::testing::internal::GetCapturedStdout());
    failing->armed = false;
    EXPECT_EQ(inTheFirst600, 1u);
    EXPECT_EQ(atThe601st, 1u);
}

TEST(GLViewRenderThread, ANewerViewTakesTheCallsOver) {
    RenderThreadSettingScope scope("1");
    GLViewImpl* older = GLViewImpl::createHeadless("older", Size(8, 8));
    if (!older) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    older->retain();
    ASSERT_NE(older->getRenderThread(), nullptr);
    GLViewImpl* newer = GLViewImpl::createHeadless("newer", Size(8, 8));
    ASSERT_NE(newer, nullptr);
    newer->retain();
    ASSERT_NE(newer->getRenderThread(), nullptr);
    EXPECT_EQ(RenderThread::active(), newer->getRenderThread());
    older->release();  // its thread stops; the newer view's keeps the calls
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(RenderThread::active(), newer->getRenderThread());
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const std::vector<uint8_t> pixels = newer->readPixels();
    ASSERT_EQ(pixels.size(), 8u * 8u * 4u);
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4), (std::vector<uint8_t>{0, 255, 0, 255}));
    newer->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(RenderThread::active(), nullptr);
}

// What a frame waits on the render thread for does not grow with the number
// of draw nodes the scene holds: each one's draw is queued.
size_t waitsPerFrameOfDrawNodes(int count) {
    RenderThreadSettingScope scope("1");
    testing::SceneRenderHarness harness(64, 64);
    if (!harness.ok() || !harness.view()->getRenderThread()) return SIZE_MAX;
    Scene* scene = Scene::create();
    for (int i = 0; i < count; ++i) {
        DrawNode* shape = DrawNode::create();
        shape->drawDot(Vec2(float(i % 64), float(i / 64)), 2, Color4F(1, 1, 0, 1));
        scene->addChild(shape);
    }
    harness.run(scene, 2);  // the buffers are made and first filled
    RenderThread* thread = harness.view()->getRenderThread();
    const uint64_t before = thread->getWaitedCalls();
    const int frames = 4;
    harness.step(frames);
    // readPixels waits once.
    return size_t(thread->getWaitedCalls() - before) / frames;
}

TEST(GLViewRenderThread, DrawNodesAreDrawnWithoutWaitingEach) {
    const size_t one = waitsPerFrameOfDrawNodes(1);
    if (one == SIZE_MAX)
        MOSAIC_GL_UNAVAILABLE() << "no headless GL with a render thread on this machine";
    const size_t many = waitsPerFrameOfDrawNodes(200);
    EXPECT_LE(many, one + 2) << "a frame of 200 draw nodes waited " << many << " times, of one "
                             << one;
}

// Nor with the depth of nested clipping nodes: an inner level knows the
// stencil state the level around it set.
size_t waitsPerFrameOfNestedClipping(int depth) {
    RenderThreadSettingScope scope("1");
    const GLContextAttrs saved = GLView::getGLContextAttrs();
    GLView::setGLContextAttrs(GLContextAttrs{8, 8, 8, 8, 24, 8});
    testing::SceneRenderHarness harness(64, 64);
    GLView::setGLContextAttrs(saved);
    if (!harness.ok() || !harness.view()->getRenderThread()) return SIZE_MAX;
    Scene* scene = Scene::create();
    Node* parent = scene;
    for (int i = 0; i < depth; ++i) {
        DrawNode* stencil = DrawNode::create();
        stencil->drawSolidRect(Vec2(float(i), float(i)), Vec2(60, 60), Color4F(1, 1, 1, 1));
        ClippingNode* clip = ClippingNode::create(stencil);
        parent->addChild(clip);
        parent = clip;
    }
    parent->addChild(LayerColor::create(Color4B(200, 0, 200, 255), 64, 64));
    harness.run(scene, 2);
    RenderThread* thread = harness.view()->getRenderThread();
    const uint64_t before = thread->getWaitedCalls();
    const int frames = 4;
    harness.step(frames);
    return size_t(thread->getWaitedCalls() - before) / frames;
}

TEST(GLViewRenderThread, NestedClippingWaitsOnceALevel) {
    const size_t one = waitsPerFrameOfNestedClipping(1);
    if (one == SIZE_MAX)
        MOSAIC_GL_UNAVAILABLE() << "no headless GL with a render thread on this machine";
    const size_t seven = waitsPerFrameOfNestedClipping(7);
    // Each level's clear of its bit draws the view's quad from the caller's
    // memory, which waits: one a level, and nothing else.
    EXPECT_LE(seven, one + 6 + 2) << "seven nested levels waited " << seven
                                  << " times a frame, one level " << one;
}

}  // namespace
}  // namespace mosaic
