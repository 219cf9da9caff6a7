#pragma once

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace mosaic {
namespace glext {

// The OpenGL ES 2.0 extension entry points the engine uses, fetched through
// eglGetProcAddress. A pointer is null when the driver has no such entry
// point; whether an extension may be used is the configuration's answer
// (Configuration::supportsShareableVAO and friends), not the pointer's.
// Tests may replace entries to record the calls.
struct Table {
    PFNGLGENVERTEXARRAYSOESPROC genVertexArraysOES = nullptr;
    PFNGLBINDVERTEXARRAYOESPROC bindVertexArrayOES = nullptr;
    PFNGLDELETEVERTEXARRAYSOESPROC deleteVertexArraysOES = nullptr;
    PFNGLISVERTEXARRAYOESPROC isVertexArrayOES = nullptr;
    PFNGLMAPBUFFEROESPROC mapBufferOES = nullptr;
    PFNGLUNMAPBUFFEROESPROC unmapBufferOES = nullptr;
    PFNGLDISCARDFRAMEBUFFEREXTPROC discardFramebufferEXT = nullptr;
};

// The process-wide table, loaded on first use.
Table& table();
// Fetches the entry points again (after a new driver or context).
void reload();

// Calls through the table; a missing entry point does nothing (and
// genVertexArrays then yields names 0, mapBuffer null, unmapBuffer false).
void genVertexArrays(GLsizei n, GLuint* arrays);
void bindVertexArray(GLuint array);
void deleteVertexArrays(GLsizei n, const GLuint* arrays);
void* mapBuffer(GLenum target, GLenum access);
GLboolean unmapBuffer(GLenum target);
void discardFramebuffer(GLenum target, GLsizei numAttachments, const GLenum* attachments);

bool hasVertexArrayEntryPoints();
bool hasMapBufferEntryPoints();
bool hasDiscardFramebufferEntryPoint();

}  // namespace glext
}  // namespace mosaic
