/*
 * Draws the bunnymark's quads with plain GLES2 calls and times the frames. After the context,
 * program, texture and buffers are set up, each frame moves the world, then for each batch
 * rebuilds one shared CPU vertex array, uploads it and draws it through the static index buffer.
 * The pacing decides what ends a frame: a glFinish, or a fence that bounds the frames in flight
 * while the vertex buffer sets rotate. The fence ring and the number of sets depend on each other,
 * so change them together.
 */
#include "benchmarks/frame/BareQuadLoop.h"

#include <GLES2/gl2.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "benchmarks/frame/BunnyWorld.h"
#include "tests/support/SurfacelessPbufferContext.h"
#include "engine/platform/linux/FrameCapture.h"
#include "engine/platform/linux/FrameHeap.h"

namespace mosaic {
namespace bench {

namespace {

// The engine's sprite vertex: position, colour, texture coordinates.
struct BareVertex {
    // 24 bytes without padding: position at offset 0, colour at 12, texture coordinates at 16. The
    // attribute pointers take stride and offsets from this struct.
    float x, y, z;
    uint8_t r, g, b, a;
    float u, v;
};

// The most quads 16-bit indices can reach: 16384 * 4 = 65536 vertices, so the last index is 65535.
// A larger batch would wrap around to the first vertices.
constexpr int kBareQuadsPerBatch = 16384;
// The pipelined loop's frames in flight, and so the sets of vertex buffers
// it writes in turn: one being filled while two may still be drawn.
constexpr int kBareFramesInFlight = 2;
constexpr int kBareBufferSets = kBareFramesInFlight + 1;

const char* kBareVertexShader =
    "attribute vec4 a_position; attribute vec4 a_color; attribute vec2 a_texCoord;\n"
    "uniform mat4 u_mvp; varying lowp vec4 v_color; varying mediump vec2 v_texCoord;\n"
    "void main() { gl_Position = u_mvp * a_position; v_color = a_color; v_texCoord = a_texCoord; }\n";
const char* kBareFragmentShader =
    "varying lowp vec4 v_color; varying mediump vec2 v_texCoord; uniform sampler2D u_texture;\n"
    "void main() { gl_FragColor = v_color * texture2D(u_texture, v_texCoord); }\n";

// Compile errors are not read here; a shader that fails to compile makes the link fail, which
// runBareQuadLoop checks.
GLuint bareShader(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// EGL_KHR_fence_sync, looked up once: at most kBareFramesInFlight fences
// pending, kept in a fixed ring.
class BareFrameFences {
public:
    // Needs a current context, since it asks for the current display. endFrame may be called only
    // after this has returned true.
    bool load(std::string* error) {
        _display = eglGetCurrentDisplay();
        const char* extensions = eglQueryString(_display, EGL_EXTENSIONS);
        if (!extensions || !std::strstr(extensions, "EGL_KHR_fence_sync")) {
            *error = "no EGL_KHR_fence_sync for the pipelined loop";
            return false;
        }
        _create = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
        _wait = reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR"));
        _destroy = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
        if (!_create || !_wait || !_destroy) {
            *error = "no fence entry points for the pipelined loop";
            return false;
        }
        return true;
    }
    // Fences the frame just submitted, then waits for the oldest while more
    // than kBareFramesInFlight are pending.
    void endFrame() {
        EGLSyncKHR fence = _create(_display, EGL_SYNC_FENCE_KHR, nullptr);
        if (fence == EGL_NO_SYNC_KHR) return;
        if (_pending == kBareFramesInFlight) {
            EGLSyncKHR oldest = _ring[_first];
            // The flush bit makes sure the fence has been submitted; without it a wait with no
            // time limit might never end.
            _wait(_display, oldest, EGL_SYNC_FLUSH_COMMANDS_BIT_KHR, EGL_FOREVER_KHR);
            _destroy(_display, oldest);
            _first = (_first + 1) % kBareFramesInFlight;
            --_pending;
        }
        // The slot after the newest fence. With two in flight, the third frame waits for fence 0
        // in slot 0, moves _first to 1 and stores its own fence at (1 + 1) % 2 = 0, the slot just
        // freed.
        _ring[(_first + _pending) % kBareFramesInFlight] = fence;
        ++_pending;
    }
    ~BareFrameFences() {
        // With nothing pending this makes no call, so it also holds when load was not called or
        // failed and _destroy is null.
        for (int i = 0; i < _pending; ++i) _destroy(_display, _ring[(_first + i) % kBareFramesInFlight]);
    }

private:
    EGLDisplay _display = EGL_NO_DISPLAY;
    PFNEGLCREATESYNCKHRPROC _create = nullptr;
    PFNEGLCLIENTWAITSYNCKHRPROC _wait = nullptr;
    PFNEGLDESTROYSYNCKHRPROC _destroy = nullptr;
    EGLSyncKHR _ring[kBareFramesInFlight] = {};
    int _first = 0;
    int _pending = 0;
};

}  // namespace

FrameRunResult runBareQuadLoop(const BunnymarkSettings& s, BarePacing pacing) {
    FrameRunResult result;
    // The engine keeps freed memory for the next frame once it has a GL view;
    // the reference gets the same allocator, so neither pays the driver's
    // per-frame blocks back to the kernel.
    keepFreedMemoryForFrames();
    testing::SurfacelessPbufferContext context;
    if (!context.make(s.width, s.height, &result.error)) return result;
    const bool pipelined = pacing == BarePacing::PIPELINED;
    // Declared after the context so that it is destroyed first, while the display is still there
    // for the fences left in the ring.
    BareFrameFences fences;
    if (pipelined && !fences.load(&result.error)) return result;

    GLuint program = glCreateProgram();
    GLuint vs = bareShader(GL_VERTEX_SHADER, kBareVertexShader);
    GLuint fs = bareShader(GL_FRAGMENT_SHADER, kBareFragmentShader);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Locations take effect at link time, so they are bound before glLinkProgram; the attribute
    // calls below rely on 0, 1 and 2.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_texCoord");
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        result.error = "the shaders do not link";
        return result;
    }
    glUseProgram(program);
    // Pixel-exact orthographic projection, origin bottom left.
    const float mvp[16] = {2.0f / s.width, 0, 0, 0, 0, 2.0f / s.height, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(program, "u_mvp"), 1, GL_FALSE, mvp);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const std::vector<uint8_t> pixels = makeBunnyPixels(s.spriteSize);
    // The default minifying filter needs mipmaps, which this texture lacks, and GLES2 needs edge
    // clamping for sizes that are not powers of two; otherwise it would sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, s.spriteSize, s.spriteSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

    std::vector<GLushort> indices(kBareQuadsPerBatch * 6);
    for (int q = 0; q < kBareQuadsPerBatch; ++q) {
        const GLushort b = static_cast<GLushort>(q * 4);
        // Two triangles over corners stored tl, bl, tr, br: tl-bl-tr and br-tr-bl, both
        // counter-clockwise.
        const GLushort pattern[6] = {b, static_cast<GLushort>(b + 1), static_cast<GLushort>(b + 2),
                                     static_cast<GLushort>(b + 3), static_cast<GLushort>(b + 2),
                                     static_cast<GLushort>(b + 1)};
        for (int k = 0; k < 6; ++k) indices[q * 6 + k] = pattern[k];
    }
    GLuint indexBuffer = 0;
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    // One vertex buffer per batch of a frame; the pipelined loop has a set of
    // them per frame it may have in flight, plus the one it fills.
    const int batches = s.count > 0 ? (s.count + kBareQuadsPerBatch - 1) / kBareQuadsPerBatch : 1;
    const int sets = pipelined ? kBareBufferSets : 1;
    std::vector<GLuint> vertexBuffers(static_cast<size_t>(batches) * sets);
    glGenBuffers(static_cast<GLsizei>(vertexBuffers.size()), vertexBuffers.data());
    for (GLuint buffer : vertexBuffers) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        // Storage is allocated once at full batch size; frames only overwrite its contents.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kBareQuadsPerBatch * 4 * sizeof(BareVertex)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glEnable(GL_BLEND);
    // The picture's colours are already multiplied by alpha, so the source factor is one.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, s.width, s.height);
    glClearColor(0, 0, 0, 1);

    BunnyWorld world(s.count, static_cast<float>(s.width), static_cast<float>(s.height));
    std::vector<BareVertex> vertices(static_cast<size_t>(kBareQuadsPerBatch) * 4);
    const float half = s.spriteSize * 0.5f;
    int drawCalls = 0;
    FrameTimer timer;
    for (int frame = 0; frame < s.warmupFrames + s.timedFrames; ++frame) {
        // Warm-up frames do the same work but count neither in the time nor in the draw calls.
        if (frame == s.warmupFrames) {
            timer.start();
            drawCalls = 0;
        }
        world.step();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Three sets rotate: frame 3 writes set 0 again, and by then the end of frame 2 has waited
        // for frame 0, its last reader.
        const int set = pipelined ? frame % kBareBufferSets : 0;
        for (int first = 0, batch = 0; first < world.count(); first += kBareQuadsPerBatch, ++batch) {
            const int quads = world.count() - first < kBareQuadsPerBatch ? world.count() - first : kBareQuadsPerBatch;
            for (int q = 0; q < quads; ++q) {
                const float x = world.x(first + q), y = world.y(first + q);
                BareVertex* v = &vertices[static_cast<size_t>(q) * 4];
                // tl, bl, tr, br: the engine's quad order.
                v[0] = {x - half, y + half, 0, 255, 255, 255, 255, 0, 0};
                v[1] = {x - half, y - half, 0, 255, 255, 255, 255, 0, 1};
                v[2] = {x + half, y + half, 0, 255, 255, 255, 255, 1, 0};
                v[3] = {x + half, y - half, 0, 255, 255, 255, 255, 1, 1};
            }
            // Sets lie one after another: with 3 batches, batch 1 of set 2 is buffer 2 * 3 + 1 =
            // 7.
            glBindBuffer(GL_ARRAY_BUFFER, vertexBuffers[static_cast<size_t>(set) * batches + batch]);
            // An attribute pointer records the buffer bound at the time of the call, so all three
            // are set again after each bind.
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BareVertex),
                                  reinterpret_cast<void*>(offsetof(BareVertex, x)));
            glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BareVertex),
                                  reinterpret_cast<void*>(offsetof(BareVertex, r)));
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(BareVertex),
                                  reinterpret_cast<void*>(offsetof(BareVertex, u)));
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quads * 4 * sizeof(BareVertex)),
                            vertices.data());
            // Null is offset 0 in the bound index buffer. A short last batch uses just the front
            // of the indices.
            glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
            ++drawCalls;
        }
        context.swap();
        if (pipelined) {
            fences.endFrame();
        } else {
            glFinish();
        }
    }
    // The pipelined loop's frames are only done once the last is drawn.
    if (pipelined) glFinish();
    timer.stop(s.timedFrames, &result);
    // The capture comes after the timer has stopped, so reading back and writing the file are not
    // measured.
    if (!s.capturePath.empty()) {
        std::vector<uint8_t> frame = readFramebufferRGBA(s.width, s.height);
        makeOpaque(&frame);
        writePNGFile(s.capturePath, s.width, s.height, frame);
    }
    result.drawCallsPerFrame = s.timedFrames > 0 ? static_cast<double>(drawCalls) / s.timedFrames : 0;
    result.residentKiB = residentKiB();
    glDeleteBuffers(static_cast<GLsizei>(vertexBuffers.size()), vertexBuffers.data());
    glDeleteBuffers(1, &indexBuffer);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    result.ok = true;
    return result;
}

}  // namespace bench
}  // namespace mosaic
