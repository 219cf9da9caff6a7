/*
 * Carries GL calls from other threads to the render thread and answers common state queries
 * without a round trip. The entry points ask routedTo() where the call belongs: with no thread to
 * route to, GL is called at once; otherwise the call is queued by value, queued with a copy or a
 * shared owner of its data, or waited for. Setters of the kept state write it before they queue
 * their GL call, so a getter sees the new value even while the context still has the old one. That
 * state has no lock, and captureStateForRouting() has to fill it before the first routed call.
 */
#include "engine/platform/GLCalls.h"

#include "engine/platform/GLCallRouting.h"

#include <algorithm>

namespace mosaic {
namespace gl {

namespace {

// The state that the queued calls leave behind, as the routed callers see
// it: read from the context when routing starts, then kept by the calls.
struct RoutedState {
    // The position in this list is the index into caps, and captureStateForRouting() walks the
    // same list. One more entry here is therefore enough to have a cap captured, tracked by
    // enable() and disable(), and answered by the getters.
    static constexpr GLenum kCaps[] = {GL_BLEND,       GL_CULL_FACE,    GL_DEPTH_TEST,
                                       GL_DITHER,      GL_POLYGON_OFFSET_FILL, GL_SAMPLE_ALPHA_TO_COVERAGE,
                                       GL_SAMPLE_COVERAGE, GL_SCISSOR_TEST, GL_STENCIL_TEST};
    static constexpr int kCapCount = sizeof(kCaps) / sizeof(kCaps[0]);
    bool caps[kCapCount] = {};
    GLboolean depthMask = GL_TRUE;
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLint depthFunc = GL_LESS;
    GLint framebuffer = 0;
    GLint scissor[4] = {};
    GLint viewport[4] = {};

    // Gives -1 for a cap outside the list: enable() and disable() then keep nothing, and
    // isEnabled() asks the context and waits.
    static int capIndex(GLenum cap) {
        for (int i = 0; i < kCapCount; ++i)
            if (kCaps[i] == cap) return i;
        return -1;
    }
};

RoutedState routedState;

// The queued lambda owns the copy, so the caller may reuse its memory as soon as this returns.
// With null data or a size of 0 no copy is made and GL receives a null pointer; the byte count is
// still handed over with the call.
template <typename T>
void postWithCopy(RenderThread* thread, GLenum target, GLintptr offset, GLsizeiptr size, const void* data,
                  T&& call) {
    std::shared_ptr<uint8_t[]> copy;
    if (data && size > 0) copy = copiedValues(static_cast<const uint8_t*>(data), static_cast<size_t>(size));
    thread->post([target, offset, size, copy, call] { call(target, offset, size, copy.get()); },
                 size > 0 ? static_cast<size_t>(size) : 0);
}

// The names are copied because the caller's array may be gone when the call runs. An empty or
// negative count or a null list leaves nothing to copy, so it goes to GL unchanged in a waited
// call.
void deleteNames(void (*f)(GLsizei, const GLuint*), GLsizei n, const GLuint* names) {
    RenderThread* thread = routedTo();
    if (!thread || n <= 0 || !names) return callHere(thread, f, n, names);
    std::shared_ptr<GLuint[]> copy = copiedValues(names, static_cast<size_t>(n));
    thread->post([f, n, copy] { f(n, copy.get()); });
}

}  // namespace

// Calls GL directly, so the context must be current on this thread. The parentheses around each
// name keep a function-like macro of the same name from expanding, which would send the query back
// through the routing.
void captureStateForRouting() {
    RoutedState& s = routedState;
    for (int i = 0; i < RoutedState::kCapCount; ++i) s.caps[i] = (::glIsEnabled)(RoutedState::kCaps[i]) == GL_TRUE;
    (::glGetBooleanv)(GL_DEPTH_WRITEMASK, &s.depthMask);
    (::glGetBooleanv)(GL_COLOR_WRITEMASK, s.colorMask);
    (::glGetIntegerv)(GL_DEPTH_FUNC, &s.depthFunc);
    (::glGetIntegerv)(GL_FRAMEBUFFER_BINDING, &s.framebuffer);
    (::glGetIntegerv)(GL_SCISSOR_BOX, s.scissor);
    (::glGetIntegerv)(GL_VIEWPORT, s.viewport);
}

// Null data is queued like any other, since glBufferData then reserves storage without filling it.
// A negative size is left for GL to reject, in a waited call.
void bufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    RenderThread* thread = routedTo();
    if (!thread || size < 0) return callHere(thread, ::glBufferData, target, size, data, usage);
    postWithCopy(thread, target, 0, size, data, [usage](GLenum t, GLintptr, GLsizeiptr s, const void* d) {
        (::glBufferData)(t, s, d, usage);
    });
}

// Here null data is not queued, unlike in bufferData(): there are no bytes to copy, so GL gets the
// arguments as they came.
void bufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
    RenderThread* thread = routedTo();
    if (!thread || size < 0 || !data) return callHere(thread, ::glBufferSubData, target, offset, size, data);
    postWithCopy(thread, target, offset, size, data,
                 [](GLenum t, GLintptr o, GLsizeiptr s, const void* d) { (::glBufferSubData)(t, o, s, d); });
}

// No bytes are copied. The queued lambda holds a reference to the owner, and destroying it after
// the upload gives that reference back, which is what isLentOut() looks for. On the direct and
// waited paths GL has read the memory before this returns.
void bufferSubDataLent(GLenum target, GLintptr offset, GLsizeiptr size, const void* data,
                       std::shared_ptr<const void> owner) {
    RenderThread* thread = routedTo();
    if (!thread || size < 0 || !data) return callHere(thread, ::glBufferSubData, target, offset, size, data);
    thread->post([target, offset, size, data, owner = std::move(owner)] { (::glBufferSubData)(target, offset, size, data); },
                 static_cast<size_t>(size));
}

// Null data may be queued here too, to reserve storage; the owner then merely travels along.
void bufferDataLent(GLenum target, GLsizeiptr size, const void* data, GLenum usage,
                    std::shared_ptr<const void> owner) {
    RenderThread* thread = routedTo();
    if (!thread || size < 0) return callHere(thread, ::glBufferData, target, size, data, usage);
    thread->post([target, size, data, usage, owner = std::move(owner)] {
        (::glBufferData)(target, size, data, usage);
    }, static_cast<size_t>(size));
}

void deleteBuffers(GLsizei n, const GLuint* names) { deleteNames(::glDeleteBuffers, n, names); }
void deleteRenderbuffers(GLsizei n, const GLuint* names) { deleteNames(::glDeleteRenderbuffers, n, names); }
void deleteTextures(GLsizei n, const GLuint* names) { deleteNames(::glDeleteTextures, n, names); }

// The kept binding changes before the names are queued, because a getter may ask before the render
// thread has deleted them. Clamping n at 0 makes the search range empty for a negative count. With
// 7 bound, deleting {3, 7} sets the kept binding to 0, while deleting {3, 4} leaves it at 7.
void deleteFramebuffers(GLsizei n, const GLuint* names) {
    // Deleting the bound frame buffer binds 0.
    if (routedTo() && names && std::find(names, names + std::max<GLsizei>(n, 0),
                                         static_cast<GLuint>(routedState.framebuffer)) != names + std::max<GLsizei>(n, 0))
        routedState.framebuffer = 0;
    deleteNames(::glDeleteFramebuffers, n, names);
}

void vertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                         const void* pointer) {
    // GL keeps the pointer's value; a client-side array is read by the draw,
    // which waits.
    post(::glVertexAttribPointer, index, size, type, normalized, stride, pointer);
}

bool isRouted() { return routedTo() != nullptr; }

// The offset travels in GL's pointer parameter: to skip six 16-bit indices it is 12. Going through
// post() matters, because call() would wait on account of that pointer type.
void drawElementsFromBuffers(GLenum mode, GLsizei count, GLenum type, uintptr_t offset) {
    post(::glDrawElements, mode, count, type, reinterpret_cast<const void*>(offset));
}

void drawArraysFromBuffers(GLenum mode, GLint first, GLsizei count) {
    post(::glDrawArrays, mode, first, count);
}

// Nothing is kept when the call is not routed, as isEnabled() then asks the context itself.
void enable(GLenum cap) {
    if (routedTo()) {
        const int i = RoutedState::capIndex(cap);
        if (i >= 0) routedState.caps[i] = true;
    }
    post(::glEnable, cap);
}

void disable(GLenum cap) {
    if (routedTo()) {
        const int i = RoutedState::capIndex(cap);
        if (i >= 0) routedState.caps[i] = false;
    }
    post(::glDisable, cap);
}

GLboolean isEnabled(GLenum cap) {
    if (routedTo()) {
        const int i = RoutedState::capIndex(cap);
        if (i >= 0) return routedState.caps[i] ? GL_TRUE : GL_FALSE;
    }
    return callWaiting(::glIsEnabled, cap);
}

// GL takes any nonzero flag as true, so the flag is normalised before it is kept: a 2 reads back
// as GL_TRUE.
void depthMask(GLboolean flag) {
    if (routedTo()) routedState.depthMask = flag ? GL_TRUE : GL_FALSE;
    post(::glDepthMask, flag);
}

void depthFunc(GLenum func) {
    if (routedTo()) routedState.depthFunc = static_cast<GLint>(func);
    post(::glDepthFunc, func);
}

void colorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha) {
    if (routedTo()) {
        const GLboolean mask[4] = {red, green, blue, alpha};
        for (int i = 0; i < 4; ++i) routedState.colorMask[i] = mask[i] ? GL_TRUE : GL_FALSE;
    }
    post(::glColorMask, red, green, blue, alpha);
}

void bindFramebuffer(GLenum target, GLuint framebuffer) {
    if (routedTo() && target == GL_FRAMEBUFFER) routedState.framebuffer = static_cast<GLint>(framebuffer);
    post(::glBindFramebuffer, target, framebuffer);
}

namespace {

// glScissor and glViewport: the box is kept, then the call queued.
void keepBoxAndPost(GLint* kept, void (*f)(GLint, GLint, GLsizei, GLsizei), GLint x, GLint y, GLsizei width,
                    GLsizei height) {
    if (routedTo()) {
        const GLint box[4] = {x, y, width, height};
        std::copy(box, box + 4, kept);
    }
    post(f, x, y, width, height);
}

}  // namespace

void scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    keepBoxAndPost(routedState.scissor, ::glScissor, x, y, width, height);
}

void viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    keepBoxAndPost(routedState.viewport, ::glViewport, x, y, width, height);
}

namespace {

// The answered state as integers: how many values `name` has, 0 when it is
// not one of them.
template <typename T>
int copiedOut(const T* values, int count, GLint* out) {
    for (int i = 0; i < count; ++i) out[i] = static_cast<GLint>(values[i]);
    return count;
}

// The out array needs room for four values, the most that a name yields here. A result of 0 makes
// the getter ask the context, so a name without a case costs a wait but still gets its answer.
int routedIntegers(GLenum name, GLint* out) {
    const RoutedState& s = routedState;
    switch (name) {
        case GL_DEPTH_WRITEMASK:
            return copiedOut(&s.depthMask, 1, out);
        case GL_COLOR_WRITEMASK:
            return copiedOut(s.colorMask, 4, out);
        case GL_DEPTH_FUNC:
            return copiedOut(&s.depthFunc, 1, out);
        case GL_FRAMEBUFFER_BINDING:
            return copiedOut(&s.framebuffer, 1, out);
        case GL_SCISSOR_BOX:
            return copiedOut(s.scissor, 4, out);
        case GL_VIEWPORT:
            return copiedOut(s.viewport, 4, out);
        default: {
            const int i = RoutedState::capIndex(name);
            if (i < 0) return 0;
            const GLint enabled = s.caps[i] ? 1 : 0;
            return copiedOut(&enabled, 1, out);
        }
    }
}

}  // namespace

// Converts as GL does, with nonzero meaning true: a kept viewport of {0, 0, 640, 480} reads as
// false, false, true, true. Null data skips the kept state and is passed to GL.
void getBooleanv(GLenum name, GLboolean* data) {
    GLint values[4];
    const int n = data && routedTo() ? routedIntegers(name, values) : 0;
    if (n == 0) return callWaiting(::glGetBooleanv, name, data);
    for (int i = 0; i < n; ++i) data[i] = values[i] != 0 ? GL_TRUE : GL_FALSE;
}

void getIntegerv(GLenum name, GLint* data) {
    GLint values[4];
    const int n = data && routedTo() ? routedIntegers(name, values) : 0;
    if (n == 0) return callWaiting(::glGetIntegerv, name, data);
    std::copy(values, values + n, data);
}

void getFloatv(GLenum name, GLfloat* data) {
    GLint values[4];
    const int n = data && routedTo() ? routedIntegers(name, values) : 0;
    if (n == 0) return callWaiting(::glGetFloatv, name, data);
    for (int i = 0; i < n; ++i) data[i] = static_cast<GLfloat>(values[i]);
}

}  // namespace gl
}  // namespace mosaic
