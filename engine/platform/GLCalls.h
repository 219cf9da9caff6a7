#pragma once

// The engine's way to OpenGL ES 2.0: include this instead of <GLES2/gl2.h>.
// Each GL entry point is a macro of the same name that calls GL directly
// when no render thread is active (or on the render thread itself), and
// otherwise hands the call to the render thread (engine/platform/
// RenderThread.h):
// - a call that returns nothing and takes no pointer is queued;
// - a call whose pointer arguments are data read at call time (uniform
//   values, buffer data, names to delete) is queued with a copy;
// - the state others ask for again each frame (enabled caps, depth and
//   colour masks, depth function, frame buffer binding, scissor box,
//   viewport) is answered from what the queued calls leave behind;
// - every other call (results, data read or written later, draws, which
//   may read client-side arrays) waits for the render thread to run it.

#include <GLES2/gl2.h>

#include <cstdint>

namespace mosaic {
namespace gl {

// True when this thread's GL calls go to a render thread (the calls are
// then queued or waited for; see engine/platform/GLCallRouting.h).
bool isRouted();

void bufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
void bufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data);
void deleteBuffers(GLsizei n, const GLuint* names);
void deleteFramebuffers(GLsizei n, const GLuint* names);
void deleteRenderbuffers(GLsizei n, const GLuint* names);
void deleteTextures(GLsizei n, const GLuint* names);
void vertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                         const void* pointer);

// The state answered without waiting.
void enable(GLenum cap);
void disable(GLenum cap);
GLboolean isEnabled(GLenum cap);
void depthMask(GLboolean flag);
void depthFunc(GLenum func);
void colorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
void bindFramebuffer(GLenum target, GLuint framebuffer);
void scissor(GLint x, GLint y, GLsizei width, GLsizei height);
void viewport(GLint x, GLint y, GLsizei width, GLsizei height);
void getBooleanv(GLenum name, GLboolean* data);
void getIntegerv(GLenum name, GLint* data);
void getFloatv(GLenum name, GLfloat* data);

// Reads the answered state from the context: called on the render thread
// when it takes the context, before anything is routed to it.
void captureStateForRouting();

// A draw from the bound element array buffer (`offset` into it) with the
// bound vertex buffers: it reads no caller memory, so it is queued. Only for
// callers that bound both.
void drawElementsFromBuffers(GLenum mode, GLsizei count, GLenum type, uintptr_t offset);
// The same for glDrawArrays: every enabled attribute reads a bound buffer.
void drawArraysFromBuffers(GLenum mode, GLint first, GLsizei count);

}  // namespace gl
}  // namespace mosaic

#include "engine/platform/GLCallMacros.h"
