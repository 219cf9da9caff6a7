#pragma once

// The routing behind engine/platform/GLCalls.h: how a GL call reaches the
// render thread. Included by the files that route calls (the entry points,
// the extension table, the script gl bindings), not by every caller of GL.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/platform/GLCalls.h"
#include "engine/platform/RenderThread.h"

namespace mosaic {
namespace gl {

// The render thread GL calls of this thread go to, or null: none is active
// or this is the render thread.
inline RenderThread* routedTo() {
    RenderThread* thread = RenderThread::active();
    if (__builtin_expect(thread == nullptr, 1)) return nullptr;
    return RenderThread::onRenderThread() ? nullptr : thread;
}

// Runs f on the render thread and waits for its result.
template <typename R, typename... P, typename... A>
R callWaitingOn(RenderThread* thread, R (*f)(P...), A... a) {
    if constexpr (std::is_void_v<R>) {
        thread->run([&] { f(static_cast<P>(a)...); });
    } else {
        R result{};
        thread->run([&] { result = f(static_cast<P>(a)...); });
        return result;
    }
}

// A call that cannot be queued: run on `thread` and waited for, or made
// here when no thread is routed to.
template <typename R, typename... P, typename... A>
R callHere(RenderThread* thread, R (*f)(P...), A... a) {
    if (thread) return callWaitingOn(thread, f, a...);
    return f(static_cast<P>(a)...);
}

// The same for this thread's routing.
template <typename R, typename... P, typename... A>
inline R callWaiting(R (*f)(P...), A... a) {
    return callHere(routedTo(), f, a...);
}

// Queues f with its arguments, taken by value (pointer values included).
template <typename... P, typename... A>
inline void post(void (*f)(P...), A... a) {
    if (RenderThread* thread = routedTo()) {
        thread->post([f, args = std::make_tuple(static_cast<P>(a)...)] { std::apply(f, args); });
        return;
    }
    f(static_cast<P>(a)...);
}

// Queued when it returns nothing and takes no pointer; else waits.
template <typename R, typename... P, typename... A>
inline R call(R (*f)(P...), A... a) {
    if constexpr (std::is_void_v<R> && (!std::is_pointer_v<P> && ...)) {
        post(f, a...);
    } else {
        return callWaiting(f, a...);
    }
}

// A copy of `count` values the caller lends for the call only.
template <typename T>
std::shared_ptr<T[]> copiedValues(const T* values, size_t count) {
    std::shared_ptr<T[]> copy(new T[count > 0 ? count : 1]);
    if (values && count > 0) std::memcpy(copy.get(), values, count * sizeof(T));
    return copy;
}

// glUniformNfv/iv: `count` vectors of N.
template <int N, typename T>
inline void postCountedVector(void (*f)(GLint, GLsizei, const T*), GLint location, GLsizei count, const T* value) {
    RenderThread* thread = routedTo();
    if (!thread || count < 0 || !value) return callHere(thread, f, location, count, value);
    const size_t n = static_cast<size_t>(count) * N;
    std::shared_ptr<T[]> copy = copiedValues(value, n);
    thread->post([f, location, count, copy] { f(location, count, copy.get()); }, n * sizeof(T));
}

// glVertexAttribNfv: one vector of N.
template <int N>
inline void postVector(void (*f)(GLuint, const GLfloat*), GLuint index, const GLfloat* value) {
    RenderThread* thread = routedTo();
    if (!thread || !value) return callHere(thread, f, index, value);
    std::array<GLfloat, N> copy{};
    std::memcpy(copy.data(), value, sizeof(GLfloat) * N);
    thread->post([f, index, copy] { f(index, copy.data()); });
}

// glUniformMatrixNfv: `count` matrices of N values.
template <int N>
inline void postMatrices(void (*f)(GLint, GLsizei, GLboolean, const GLfloat*), GLint location, GLsizei count,
                         GLboolean transpose, const GLfloat* value) {
    RenderThread* thread = routedTo();
    if (!thread || count < 0 || !value) return callHere(thread, f, location, count, transpose, value);
    const size_t n = static_cast<size_t>(count) * N;
    std::shared_ptr<GLfloat[]> copy = copiedValues(value, n);
    thread->post([f, location, count, transpose, copy] { f(location, count, transpose, copy.get()); },
                 n * sizeof(GLfloat));
}

// glBufferSubData from memory the caller lends instead of copying: `owner`
// keeps it alive, and the caller writes it again only once it holds the
// last reference (isLentOut() is false), i.e. once the render thread ran the
// upload. Made here at once when no render thread is routed to.
void bufferSubDataLent(GLenum target, GLintptr offset, GLsizeiptr size, const void* data,
                       std::shared_ptr<const void> owner);
// glBufferData the same way.
void bufferDataLent(GLenum target, GLsizeiptr size, const void* data, GLenum usage,
                    std::shared_ptr<const void> owner);

// True while a render thread still holds memory lent by bufferSubDataLent.
template <typename T>
bool isLentOut(const std::shared_ptr<T>& owner) {
    if (owner.use_count() > 1) return true;
    // The render thread's reads came before it dropped its reference.
    std::atomic_thread_fence(std::memory_order_acquire);
    return false;
}

}  // namespace gl
}  // namespace mosaic
