/*
 * Looks up OES and EXT entry points through EGL and wraps them, so that an absent one gives a
 * fallback result instead of a call through null. The wrappers take their pointers from one table,
 * filled on first use and refilled in place by reload.
 */
#include "engine/renderer/GLExtensions.h"

#include <EGL/egl.h>

#include "engine/platform/GLCallRouting.h"

namespace mosaic {
namespace glext {
namespace {

template <typename T>
T glExtensionsLoad(const char* name) {
    // A non-null result does not prove that the extension is supported; only the context's
    // extension string tells that.
    return reinterpret_cast<T>(eglGetProcAddress(name));
}

void glExtensionsFill(Table& t) {
    t.genVertexArraysOES = glExtensionsLoad<PFNGLGENVERTEXARRAYSOESPROC>("glGenVertexArraysOES");
    t.bindVertexArrayOES = glExtensionsLoad<PFNGLBINDVERTEXARRAYOESPROC>("glBindVertexArrayOES");
    t.deleteVertexArraysOES = glExtensionsLoad<PFNGLDELETEVERTEXARRAYSOESPROC>("glDeleteVertexArraysOES");
    t.isVertexArrayOES = glExtensionsLoad<PFNGLISVERTEXARRAYOESPROC>("glIsVertexArrayOES");
    t.mapBufferOES = glExtensionsLoad<PFNGLMAPBUFFEROESPROC>("glMapBufferOES");
    t.unmapBufferOES = glExtensionsLoad<PFNGLUNMAPBUFFEROESPROC>("glUnmapBufferOES");
    t.discardFramebufferEXT = glExtensionsLoad<PFNGLDISCARDFRAMEBUFFEREXTPROC>("glDiscardFramebufferEXT");
}

}  // namespace

Table& table() {
    static Table* loaded = [] {
        static Table t;
        glExtensionsFill(t);
        return &t;
    }();
    return *loaded;
}

// Entries are overwritten in place, so references obtained earlier from table() see the new
// pointers.
void reload() { glExtensionsFill(table()); }

void genVertexArrays(GLsizei n, GLuint* arrays) {
    if (table().genVertexArraysOES) {
        gl::call(table().genVertexArraysOES, n, arrays);
        return;
    }
    // Without the extension every name becomes 0, the default vertex array, so the caller reads
    // nothing uninitialised: n = 2 zeroes arrays[0] and arrays[1].
    for (GLsizei i = 0; arrays && i < n; ++i) arrays[i] = 0;
}

void bindVertexArray(GLuint array) {
    if (table().bindVertexArrayOES) gl::call(table().bindVertexArrayOES, array);
}

void deleteVertexArrays(GLsizei n, const GLuint* arrays) {
    if (table().deleteVertexArraysOES) gl::call(table().deleteVertexArraysOES, n, arrays);
}

void* mapBuffer(GLenum target, GLenum access) {
    return table().mapBufferOES ? gl::call(table().mapBufferOES, target, access) : nullptr;
}

GLboolean unmapBuffer(GLenum target) {
    // GL also returns GL_FALSE when a buffer's contents were lost while mapped, so this result
    // alone does not tell the two cases apart.
    return table().unmapBufferOES ? gl::call(table().unmapBufferOES, target) : GL_FALSE;
}

void discardFramebuffer(GLenum target, GLsizei numAttachments, const GLenum* attachments) {
    if (table().discardFramebufferEXT) gl::call(table().discardFramebufferEXT, target, numAttachments, attachments);
}

bool hasVertexArrayEntryPoints() {
    const Table& t = table();
    // isVertexArrayOES is not required, as no wrapper here calls it.
    return t.genVertexArraysOES && t.bindVertexArrayOES && t.deleteVertexArraysOES;
}

bool hasMapBufferEntryPoints() { return table().mapBufferOES && table().unmapBufferOES; }

bool hasDiscardFramebufferEntryPoint() { return table().discardFramebufferEXT != nullptr; }

}  // namespace glext
}  // namespace mosaic
