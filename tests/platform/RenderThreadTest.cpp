// The render thread and the routing of GL calls to it: order, waiting,
// pacing, what a queued call copies, and the state answered without waiting.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/GLCallRouting.h"
#include "engine/platform/GLCalls.h"
#include "engine/platform/RenderThread.h"
#include "support/GLAvailability.h"
#include "support/SurfacelessPbufferContext.h"

namespace mosaic {
namespace {

// `seen` has no lock. run() queues behind the posts and blocks until its own task has finished, so
// all pushes are done before the test thread reads the vector: 1000 posted plus the -1 makes 1001.
TEST(RenderThread, RunsPostedTasksInOrderAndRunWaitsForThem) {
    RenderThread thread(nullptr, nullptr);
    std::vector<int> seen;  // written on the thread only, read after run()
    for (int i = 0; i < 1000; ++i) thread.post([&seen, i] { seen.push_back(i); });
    std::thread::id ranOn;
    // Capturing locals by reference works because run() does not return before the lambda has run.
    thread.run([&] {
        ranOn = std::this_thread::get_id();
        seen.push_back(-1);
    });
    ASSERT_EQ(seen.size(), 1001u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(seen[static_cast<size_t>(i)], i);
    EXPECT_EQ(seen.back(), -1);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    // The counter counts calls that had to wait, not tasks: 1000 posts add nothing and the one
    // run() adds 1.
    EXPECT_EQ(thread.getWaitedCalls(), 1u);
}

// A GL call that runs out of memory on the render thread is left out with
// one line; the calls after it run, a caller waiting on it is let go, and
// frames go on ending.
TEST(RenderThread, ATaskOutOfMemoryIsLeftOutAndTheRestRun) {
    RenderThread thread(nullptr, nullptr);
    std::vector<int> seen;
    ::testing::internal::CaptureStdout();
    thread.post([] { throw std::bad_alloc(); });
    thread.post([&seen] { seen.push_back(1); });
    // If the exception kept this task from being marked as done, run() would never return and the
    // test would hang here.
    thread.run([] { throw std::bad_alloc(); });
    thread.post([&seen] { seen.push_back(2); });
    thread.endFrame(0);
    // Thrown after a frame has ended, so the single line expected below holds across frames and
    // not just within one.
    thread.post([] { throw std::bad_alloc(); });
    thread.endFrame(0);
    // The capture may be read only after the last throwing task has run, so the queue is emptied
    // first.
    thread.finish();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(thread.getFramesEnded(), 2u);
    // Counts the message by its phrase, stepping one character past each match. Three tasks throw,
    // yet one line is expected.
    size_t lines = 0;
    for (size_t at = out.find("ran out of memory"); at != std::string::npos;
         at = out.find("ran out of memory", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << out;
}

// Both vector and ids live outside the inner block because detach still writes to them while the
// thread object is being destroyed. Once the block has ended nothing else touches them, so they
// are read without a lock.
TEST(RenderThread, AttachRunsFirstAndDetachLastOnTheThread) {
    std::vector<std::string> events;
    std::thread::id attachedOn, detachedOn;
    {
        RenderThread thread([&] { events.push_back("attach"), attachedOn = std::this_thread::get_id(); },
                            [&] { events.push_back("detach"), detachedOn = std::this_thread::get_id(); });
        thread.post([&] { events.push_back("task"); });
    }
    EXPECT_EQ(events, (std::vector<std::string>{"attach", "task", "detach"}));
    EXPECT_EQ(attachedOn, detachedOn);
    EXPECT_NE(attachedOn, std::this_thread::get_id());
}

// Frame 1 is held open by a task that waits on `released`, which makes the pacing visible without
// depending on drawing speed. The shared_future is copied into the task, so the task does not
// refer to a local of the test.
TEST(RenderThread, EndFrameLetsTheCallerRunOneFrameAhead) {
    RenderThread thread(nullptr, nullptr);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Frame 1 cannot finish until released.
    thread.post([released] { released.wait(); });
    thread.endFrame(1);  // one frame ahead: returns
    thread.post([] {});
    // This call is expected to block, so it gets a thread of its own; on the test thread it would
    // never reach set_value() and both sides would wait forever.
    std::future<void> second = std::async(std::launch::async, [&] { thread.endFrame(1); });
    // A timeout is the passing result, so the test takes at least these 100 ms. It has to stay an
    // EXPECT: an early return would destroy `second`, whose destructor waits for endFrame(), while
    // frame 1 is still held.
    EXPECT_EQ(second.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
        << "a second frame may not start while the first is still being drawn";
    release.set_value();
    second.get();
    EXPECT_EQ(thread.getFramesEnded(), 2u);
}

// The active thread is state shared by the whole process, so the first check also requires that
// earlier tests left none active.
TEST(RenderThread, OnlyTheActiveThreadReceivesCallsAndDeactivatingRunsWhatIsQueued) {
    EXPECT_EQ(RenderThread::active(), nullptr);
    std::atomic<int> ran{0};
    {
        RenderThread thread(nullptr, nullptr);
        thread.activate();
        EXPECT_EQ(RenderThread::active(), &thread);
        for (int i = 0; i < 10; ++i) thread.post([&ran] { ran.fetch_add(1); });
        thread.deactivate();
        // All ten tasks have run by the time deactivate() returns; there is no finish() in between
        // that could have done it.
        EXPECT_EQ(ran.load(), 10);
        EXPECT_EQ(RenderThread::active(), nullptr);
        // Active again, so the end of the block destroys a thread that calls are still being
        // routed to.
        thread.activate();
    }
    // Destroying the active thread stops the routing.
    EXPECT_EQ(RenderThread::active(), nullptr);
}

// A GL context that lives on a render thread; the test body calls GL from
// its own thread, which has no context, so every call that works went
// through the routing.
class RoutedGL : public ::testing::Test {
protected:
    // An EGL context can be current on one thread at a time, so the test thread has to give it up
    // before the render thread's attach function takes it.
    void SetUp() override {
        std::string error;
        if (!_context.make(16, 16, &error)) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << error;
        ASSERT_TRUE(_context.releaseCurrent());
        _thread = std::make_unique<RenderThread>(
            [this] {
                // Comes before the state capture, so that the capture runs on this thread with the
                // context current.
                _context.makeCurrent();
                gl::captureStateForRouting();
            },
            [this] { _context.releaseCurrent(); });
        // Waits until attach has run, so routing starts only once the context is current over
        // there and its state has been captured.
        _thread->finish();
        _thread->activate();
    }
    void TearDown() override {
        // Destroying the thread runs detach, which releases the context; only then can this thread
        // make it current. Where SetUp left before creating the thread, reset() has nothing to do.
        _thread.reset();
        _context.makeCurrent();
    }
    // glReadPixels fills the caller's memory, so the routed call has to wait, and it sees the
    // effect of every call queued before it.
    std::vector<uint8_t> readPixel(int x, int y) {
        std::vector<uint8_t> rgba(4, 0);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    // Declared before `_thread` and therefore destroyed after it: the attach and detach functions
    // reach the context through `this`.
    testing::SurfacelessPbufferContext _context;
    std::unique_ptr<RenderThread> _thread;
};

TEST_F(RoutedGL, QueuedCallsAndAWaitingReadSeeOneContext) {
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(readPixel(3, 3), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The strings come from the render thread's context: this thread has none,
// where GL gives no string at all.
TEST_F(RoutedGL, StringsAreAskedOfTheRenderThreadsContext) {
    ASSERT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_EXTENSIONS}) {
        const GLubyte* text = glGetString(name);
        ASSERT_NE(text, nullptr) << "name 0x" << std::hex << name;
        EXPECT_GT(std::strlen(reinterpret_cast<const char*>(text)), 0u);
    }
}

// Lent memory is held, not copied, until the render thread ran the upload;
// the caller sees that and writes it only after.
TEST_F(RoutedGL, LentUploadDataIsHeldUntilTheUploadRan) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Sets aside 64 bytes without data, so that the lent upload below has a store to write into.
    glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_STREAM_DRAW);
    std::promise<void> go;
    std::shared_future<void> started = go.get_future().share();
    // Stalls the render thread, so the upload is certain to be still queued when it is checked.
    // Until go.set_value() nothing here may wait on that thread, or the test would deadlock.
    _thread->post([started] { started.wait(); });

    auto data = std::make_shared<std::vector<uint8_t>>(64, 7);
    const uint64_t waitedBefore = _thread->getWaitedCalls();
    // The raw pointer says where to read and the shared_ptr keeps that memory alive; isLentOut()
    // is later asked about the same shared_ptr.
    gl::bufferSubDataLent(GL_ARRAY_BUFFER, 0, 64, data->data(), data);
    EXPECT_EQ(_thread->getWaitedCalls(), waitedBefore) << "queued";
    EXPECT_TRUE(gl::isLentOut(data)) << "the upload has not run yet";
    go.set_value();
    _thread->finish();
    EXPECT_FALSE(gl::isLentOut(data));
    glDeleteBuffers(1, &buffer);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RoutedGL, ACallFromAnotherThreadReachesTheRenderThreadToo) {
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::vector<uint8_t> seen;
    // The read comes from a third thread but is still ordered after the clear queued by the test
    // thread. join() makes `seen` readable here without a lock.
    std::thread([&] { seen = readPixel(0, 0); }).join();
    EXPECT_EQ(seen, (std::vector<uint8_t>{0, 0, 255, 255}));
}

TEST_F(RoutedGL, AskedStateIsAnsweredWithoutWaiting) {
    const uint64_t waitedBefore = _thread->getWaitedCalls();
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    // The alternating mask, like the distinct viewport and scissor numbers, makes swapped or
    // shifted elements show up.
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
    glViewport(1, 2, 3, 4);
    glScissor(5, 6, 7, 8);
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_FALSE);
    GLboolean depthWrite = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    EXPECT_EQ(depthWrite, GL_FALSE);
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    GLboolean colorMask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    EXPECT_EQ(std::vector<GLboolean>(colorMask, colorMask + 4),
              (std::vector<GLboolean>{GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE}));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{1, 2, 3, 4}));
    GLfloat scissor[4] = {};
    glGetFloatv(GL_SCISSOR_BOX, scissor);
    EXPECT_EQ(std::vector<GLfloat>(scissor, scissor + 4), (std::vector<GLfloat>{5, 6, 7, 8}));
    // An unchanged count shows that none of the queries above went to the render thread for its
    // answer.
    EXPECT_EQ(_thread->getWaitedCalls(), waitedBefore);

    // The context agrees once asked directly.
    GLboolean blend = GL_FALSE;
    GLint realViewport[4] = {};
    GLint realDepthFunc = 0;
    _thread->run([&] {
        // The parentheses keep a function-like macro of the same name from expanding, so GL itself
        // is called. run() puts this behind the queued state changes, so GL has already received
        // them.
        blend = (::glIsEnabled)(GL_BLEND);
        (::glGetIntegerv)(GL_VIEWPORT, realViewport);
        (::glGetIntegerv)(GL_DEPTH_FUNC, &realDepthFunc);
    });
    EXPECT_EQ(blend, GL_TRUE);
    EXPECT_EQ(std::vector<GLint>(realViewport, realViewport + 4), (std::vector<GLint>{1, 2, 3, 4}));
    EXPECT_EQ(realDepthFunc, GL_LEQUAL);
}

// GL itself falls back to framebuffer 0 when the bound one is deleted. The state answered without
// asking GL has to follow that rule, so both answers are compared.
TEST_F(RoutedGL, DeletingTheBoundFrameBufferBindsTheDefaultOne) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    ASSERT_NE(fbo, 0u);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // -1 matches neither expected value, so a query that writes nothing cannot pass.
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(fbo));
    glDeleteFramebuffers(1, &fbo);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    GLint real = -1;
    _thread->run([&] { (::glGetIntegerv)(GL_FRAMEBUFFER_BINDING, &real); });
    EXPECT_EQ(real, 0);
}

// A queued call that takes the caller's data copies it: the caller may
// overwrite or free it as soon as the call returns.
TEST_F(RoutedGL, QueuedUniformsAndBufferDataCopyWhatTheCallerLends) {
    const char* vs = "attribute vec2 a_position; void main() { gl_Position = vec4(a_position, 0.0, 1.0); }";
    const char* fs = "precision mediump float; uniform vec4 u_color; void main() { gl_FragColor = u_color; }";
    GLuint program = glCreateProgram();
    GLuint shaders[2] = {glCreateShader(GL_VERTEX_SHADER), glCreateShader(GL_FRAGMENT_SHADER)};
    glShaderSource(shaders[0], 1, &vs, nullptr);
    glShaderSource(shaders[1], 1, &fs, nullptr);
    for (GLuint shader : shaders) {
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    // An attribute location takes effect at the next link, so it must be bound before
    // glLinkProgram.
    glBindAttribLocation(program, 0, "a_position");
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    ASSERT_EQ(linked, GL_TRUE);
    glUseProgram(program);

    const uint64_t waitedBefore = _thread->getWaitedCalls();
    {
        std::vector<GLfloat> color = {0.0f, 1.0f, 0.0f, 1.0f};
        glUniform4fv(glGetUniformLocation(program, "u_color"), 1, color.data());
        // If the queued uniform kept the pointer, it would read this grey, or freed memory, and
        // the pixel would not come out green.
        color.assign(4, 0.5f);
    }
    GLuint buffers[2] = {};
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    // Taken after the calls that return results, so that the uploads and the draw can be measured
    // on their own.
    const uint64_t waitedAfterSetUp = _thread->getWaitedCalls();
    {
        // A triangle covering the whole view, and its indices.
        std::vector<GLfloat> corners = {-1.0f, -1.0f, 3.0f, -1.0f, -1.0f, 3.0f};
        // The long edge of the triangle, from (3,-1) to (-1,3), passes exactly through the view's
        // corner (1,1), so the whole square is covered.
        std::vector<GLushort> indices = {0, 1, 2};
        // Covers both upload paths: this buffer is sized without data and then filled with 24
        // bytes, while the index buffer gets its 6 bytes in one call.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(GLfloat)), nullptr,
                     GL_STATIC_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(corners.size() * sizeof(GLfloat)),
                        corners.data());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                     indices.data(), GL_STATIC_DRAW);
        // With zeroed corners or indices the triangle has no area, so a late read of this memory
        // would leave the black clear colour.
        corners.assign(corners.size(), 0.0f);
        indices.assign(indices.size(), 0);
    }
    // With an array buffer bound, the null pointer means offset 0 in that buffer, so there is no
    // caller memory to copy.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    gl::drawElementsFromBuffers(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, 0);
    // Uploads, pointers and the draw from buffers were queued.
    EXPECT_EQ(_thread->getWaitedCalls(), waitedAfterSetUp);
    EXPECT_GT(waitedAfterSetUp, waitedBefore) << "glGetUniformLocation and glGenBuffers return results";

    // The middle of the 16x16 surface: green from the uniform proves colour, corners and indices
    // all arrived as they were at the call.
    EXPECT_EQ(readPixel(8, 8), (std::vector<uint8_t>{0, 255, 0, 255}));
    glDeleteBuffers(2, buffers);
    glDeleteProgram(program);
    for (GLuint shader : shaders) glDeleteShader(shader);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace mosaic
