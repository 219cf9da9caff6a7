// The texture upload entry points, defined in the test binary so that the
// engine's calls land here first: each is recorded while a GLCallRecorder is
// active and then forwarded to the driver found next in the link order.

#define MOSAIC_GL_CALLS_WITHOUT_MACROS
#include <GLES2/gl2.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "support/GLCallRecorder.h"

namespace mosaic {
namespace testing {
namespace {

void* textureUploadReal(const char* name) {
    void* fn = dlsym(RTLD_NEXT, name);
    if (!fn) {
        std::fprintf(stderr, "texture upload recorder: no driver entry point %s\n", name);
        std::abort();
    }
    return fn;
}

void textureUploadNote(const char* name, std::initializer_list<long long> args) {
    GLCallRecorder* recorder = GLCallRecorder::active();
    if (!recorder) return;
    GLCall call;
    call.name = name;
    call.args.assign(args.begin(), args.end());
    recorder->record(std::move(call));
}

}  // namespace
}  // namespace testing
}  // namespace mosaic

extern "C" {

// Recorded arguments: level, internal format, width, height, format, type.
GL_APICALL void GL_APIENTRY glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width,
                                         GLsizei height, GLint border, GLenum format, GLenum type,
                                         const void* pixels) {
    using Fn = void(GL_APIENTRY*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
    static Fn real = reinterpret_cast<Fn>(mosaic::testing::textureUploadReal("glTexImage2D"));
    mosaic::testing::textureUploadNote("glTexImage2D", {level, internalformat, width, height, format, type});
    real(target, level, internalformat, width, height, border, format, type, pixels);
}

// Recorded arguments: level, internal format, width, height, image size.
GL_APICALL void GL_APIENTRY glCompressedTexImage2D(GLenum target, GLint level, GLenum internalformat, GLsizei width,
                                                   GLsizei height, GLint border, GLsizei imageSize,
                                                   const void* data) {
    using Fn = void(GL_APIENTRY*)(GLenum, GLint, GLenum, GLsizei, GLsizei, GLint, GLsizei, const void*);
    static Fn real = reinterpret_cast<Fn>(mosaic::testing::textureUploadReal("glCompressedTexImage2D"));
    mosaic::testing::textureUploadNote("glCompressedTexImage2D", {level, internalformat, width, height, imageSize});
    real(target, level, internalformat, width, height, border, imageSize, data);
}

// Recorded arguments: level, x, y, width, height, format, type.
GL_APICALL void GL_APIENTRY glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                                            GLsizei height, GLenum format, GLenum type, const void* pixels) {
    using Fn = void(GL_APIENTRY*)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*);
    static Fn real = reinterpret_cast<Fn>(mosaic::testing::textureUploadReal("glTexSubImage2D"));
    mosaic::testing::textureUploadNote("glTexSubImage2D", {level, xoffset, yoffset, width, height, format, type});
    real(target, level, xoffset, yoffset, width, height, format, type, pixels);
}

}  // extern "C"
