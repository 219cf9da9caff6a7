// Defines the GL entry points the engine calls, so the test binary's calls
// land here first: each is recorded when a GLCallRecorder is active and then
// forwarded to the driver found next in the link order.

#define MOSAIC_GL_CALLS_WITHOUT_MACROS
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <type_traits>
#include <sstream>

#include "engine/renderer/GLExtensions.h"
#include "support/GLCallRecorder.h"

namespace mosaic {
namespace testing {
namespace {

// The recorder that receives calls, or null when none is active. It is a borrowed pointer, set by
// the constructor and cleared by the destructor.
GLCallRecorder* glCallRecorderActive = nullptr;
// The extension table as it stood when the recorder was built. The wrappers call through it and
// the destructor writes it back. There is one copy, so recorders must live one after the other, as
// the scoped blocks in the tests arrange.
glext::Table glCallRecorderSavedExtensions;

// Finds the driver's function of this name. RTLD_NEXT starts the search after the object that
// holds this code; a default lookup could find the recording function itself, which would then
// call itself without end. A missing symbol aborts with its name, since the caller would otherwise
// jump through a null pointer.
void* glCallRecorderReal(const char* name) {
    void* fn = dlsym(RTLD_NEXT, name);
    if (!fn) {
        std::fprintf(stderr, "GL call recorder: no driver entry point %s\n", name);
        std::abort();
    }
    return fn;
}

// Turns an argument into a long long so that calls with different signatures share one vector
// type. A pointer is kept as its address, not the data behind it. The branch must be if constexpr,
// because static_cast from a pointer to an integer does not compile. Signed values keep their
// sign: a location of -1 stays -1, which dump prints as 0xffffffffffffffff.
template <typename T>
long long glCallRecorderArg(T v) {
    if constexpr (std::is_pointer<T>::value) {
        return static_cast<long long>(reinterpret_cast<intptr_t>(v));
    } else {
        return static_cast<long long>(v);
    }
}

// Records a call whose arguments are integers or pointers. The fold over the comma operator
// appends them left to right, so args[0] is the first one passed, and an empty pack leaves args
// empty.
template <typename... Args>
void glCallRecorderNote(const char* name, Args... args) {
    GLCallRecorder* recorder = glCallRecorderActive;
    if (!recorder) return;
    GLCall call;
    call.name = name;
    (call.args.push_back(glCallRecorderArg(args)), ...);
    recorder->record(std::move(call));
}

// Keeps floats in a list of their own, because glCallRecorderArg would truncate them: a colour
// component of 0.5 would be recorded as 0.
void glCallRecorderNoteFloats(const char* name, std::initializer_list<long long> ints,
                              std::initializer_list<float> values) {
    GLCallRecorder* recorder = glCallRecorderActive;
    if (!recorder) return;
    GLCall call;
    call.name = name;
    call.args.assign(ints.begin(), ints.end());
    call.floats.assign(values.begin(), values.end());
    recorder->record(std::move(call));
}

// The real call comes first here, unlike in the other wrappers, because arrays is an output and
// holds no name until the driver has filled it. With n of 0 nothing may be read from it, and 0 is
// noted.
void GL_APIENTRY glCallRecorderGenVertexArrays(GLsizei n, GLuint* arrays) {
    glCallRecorderSavedExtensions.genVertexArraysOES(n, arrays);
    glCallRecorderNote("glGenVertexArraysOES", n, n > 0 ? arrays[0] : 0u);
}
void GL_APIENTRY glCallRecorderBindVertexArray(GLuint array) {
    glCallRecorderNote("glBindVertexArrayOES", array);
    glCallRecorderSavedExtensions.bindVertexArrayOES(array);
}
// Notes how many names are deleted but only the first name itself.
void GL_APIENTRY glCallRecorderDeleteVertexArrays(GLsizei n, const GLuint* arrays) {
    glCallRecorderNote("glDeleteVertexArraysOES", n, n > 0 ? arrays[0] : 0u);
    glCallRecorderSavedExtensions.deleteVertexArraysOES(n, arrays);
}

}  // namespace

// These extension functions are reached through pointers in a table, so defining a function of the
// same name would not catch them. The entries are swapped instead, and the table is saved first so
// that the wrappers have the driver's pointers to call.
GLCallRecorder::GLCallRecorder() {
    glCallRecorderActive = this;
    glext::Table& table = glext::table();
    glCallRecorderSavedExtensions = table;
    // An entry that is null stays null, so code testing it still sees the extension as absent and
    // no wrapper forwards to a null pointer.
    if (table.genVertexArraysOES) table.genVertexArraysOES = glCallRecorderGenVertexArrays;
    if (table.bindVertexArrayOES) table.bindVertexArrayOES = glCallRecorderBindVertexArray;
    if (table.deleteVertexArraysOES) table.deleteVertexArraysOES = glCallRecorderDeleteVertexArrays;
}

// Puts the whole table back, which also undoes any other change made to it while the recorder
// lived.
GLCallRecorder::~GLCallRecorder() {
    glext::table() = glCallRecorderSavedExtensions;
    // The test keeps this destructor from switching off a different recorder that has become the
    // active one.
    if (glCallRecorderActive == this) glCallRecorderActive = nullptr;
}

GLCallRecorder* GLCallRecorder::active() { return glCallRecorderActive; }

// Names must match in full, so asking for glClear does not count glClearColor.
std::size_t GLCallRecorder::count(const std::string& name) const {
    std::size_t n = 0;
    for (const GLCall& call : _calls) n += call.name == name ? 1 : 0;
    return n;
}

// Returns copies in the order of recording, so back() is the latest such call and the result stays
// valid after the recorder is gone.
std::vector<GLCall> GLCallRecorder::named(const std::string& name) const {
    std::vector<GLCall> out;
    for (const GLCall& call : _calls) {
        if (call.name == name) out.push_back(call);
    }
    return out;
}

// Builds one line for failure messages, integers in hex and floats in decimal. A full clear reads
// glClear(0x4500) and opaque black reads glClearColor(0,0,0,1).
std::string GLCallRecorder::dump() const {
    std::ostringstream out;
    for (const GLCall& call : _calls) {
        out << call.name << "(";
        // Empty before the first value, then a comma. It carries over into the float loop so that
        // integers and floats join as one list.
        const char* sep = "";
        for (long long a : call.args) {
            out << sep << "0x" << std::hex << a << std::dec;
            sep = ",";
        }
        for (float f : call.floats) {
            out << sep << f;
            sep = ",";
        }
        out << ") ";
    }
    return out.str();
}

}  // namespace testing
}  // namespace mosaic

// The interposed entry points. Each forwards to the driver's own.
#define MOSAIC_GL_RECORD(ret, name, params, call, ...)                                   \
    extern "C" ret GL_APIENTRY name params {                                             \
        using Fn = ret(GL_APIENTRY*) params;                                             \
        static Fn real = reinterpret_cast<Fn>(mosaic::testing::glCallRecorderReal(#name)); \
        mosaic::testing::glCallRecorderNote(#name, ##__VA_ARGS__);                       \
        return real call;                                                                \
    }

// The bracketed list before the last arguments is what the driver receives; what follows it is
// what gets recorded. The driver's function is looked up once, on the first call, and the note is
// made before forwarding. For deletes of several names the record holds the count and the first
// name, or 0 when the count is 0. glFlush passes nothing to record, and the ## in the macro then
// drops the comma.
MOSAIC_GL_RECORD(void, glFlush, (void), ())
MOSAIC_GL_RECORD(void, glFinish, (void), ())
MOSAIC_GL_RECORD(void, glUseProgram, (GLuint program), (program), program)
MOSAIC_GL_RECORD(void, glDeleteProgram, (GLuint program), (program), program)
MOSAIC_GL_RECORD(void, glActiveTexture, (GLenum texture), (texture), texture)
MOSAIC_GL_RECORD(void, glBindTexture, (GLenum target, GLuint texture), (target, texture), target, texture)
MOSAIC_GL_RECORD(void, glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures), n,
                 n > 0 ? textures[0] : 0u)
MOSAIC_GL_RECORD(void, glEnable, (GLenum cap), (cap), cap)
MOSAIC_GL_RECORD(void, glDisable, (GLenum cap), (cap), cap)
MOSAIC_GL_RECORD(void, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor), sfactor, dfactor)
MOSAIC_GL_RECORD(void, glEnableVertexAttribArray, (GLuint index), (index), index)
MOSAIC_GL_RECORD(void, glDisableVertexAttribArray, (GLuint index), (index), index)
MOSAIC_GL_RECORD(void, glBindBuffer, (GLenum target, GLuint buffer), (target, buffer), target, buffer)
MOSAIC_GL_RECORD(void, glBufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage),
                 (target, size, data, usage), target, size, data, usage)
MOSAIC_GL_RECORD(void, glBufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data),
                 (target, offset, size, data), target, offset, size, data)
MOSAIC_GL_RECORD(void, glDeleteBuffers, (GLsizei n, const GLuint* buffers), (n, buffers), n,
                 n > 0 ? buffers[0] : 0u)
MOSAIC_GL_RECORD(void, glVertexAttribPointer,
                 (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer),
                 (index, size, type, normalized, stride, pointer), index, size, type, normalized, stride, pointer)
MOSAIC_GL_RECORD(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count), mode, first,
                 count)
MOSAIC_GL_RECORD(void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices),
                 (mode, count, type, indices), mode, count, type, indices)
MOSAIC_GL_RECORD(void, glDepthMask, (GLboolean flag), (flag), flag)
MOSAIC_GL_RECORD(void, glDepthFunc, (GLenum func), (func), func)
MOSAIC_GL_RECORD(void, glCullFace, (GLenum mode), (mode), mode)
MOSAIC_GL_RECORD(void, glFrontFace, (GLenum mode), (mode), mode)
MOSAIC_GL_RECORD(void, glStencilFunc, (GLenum func, GLint ref, GLuint mask), (func, ref, mask), func, ref, mask)
MOSAIC_GL_RECORD(void, glStencilOp, (GLenum fail, GLenum zfail, GLenum zpass), (fail, zfail, zpass), fail, zfail,
                 zpass)
MOSAIC_GL_RECORD(void, glStencilMask, (GLuint mask), (mask), mask)
MOSAIC_GL_RECORD(void, glBindFramebuffer, (GLenum target, GLuint framebuffer), (target, framebuffer), target,
                 framebuffer)
MOSAIC_GL_RECORD(void, glClear, (GLbitfield mask), (mask), mask)
MOSAIC_GL_RECORD(void, glClearStencil, (GLint s), (s), s)
MOSAIC_GL_RECORD(void, glUniform1i, (GLint location, GLint v0), (location, v0), location, v0)
MOSAIC_GL_RECORD(void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param), target,
                 pname, param)
MOSAIC_GL_RECORD(void, glPixelStorei, (GLenum pname, GLint param), (pname, param), pname, param)

#undef MOSAIC_GL_RECORD

// Float-argument entry points.
extern "C" void GL_APIENTRY glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
    using Fn = void(GL_APIENTRY*)(GLfloat, GLfloat, GLfloat, GLfloat);
    // Written out by hand because the macro records through glCallRecorderNote, which would turn
    // the components into integers.
    static Fn real = reinterpret_cast<Fn>(mosaic::testing::glCallRecorderReal("glClearColor"));
    mosaic::testing::glCallRecorderNoteFloats("glClearColor", {}, {red, green, blue, alpha});
    real(red, green, blue, alpha);
}
extern "C" void GL_APIENTRY glClearDepthf(GLfloat d) {
    using Fn = void(GL_APIENTRY*)(GLfloat);
    static Fn real = reinterpret_cast<Fn>(mosaic::testing::glCallRecorderReal("glClearDepthf"));
    mosaic::testing::glCallRecorderNoteFloats("glClearDepthf", {}, {d});
    real(d);
}
extern "C" void GL_APIENTRY glUniform1f(GLint location, GLfloat v0) {
    using Fn = void(GL_APIENTRY*)(GLint, GLfloat);
    static Fn real = reinterpret_cast<Fn>(mosaic::testing::glCallRecorderReal("glUniform1f"));
    // The location goes to args[0] and the value to floats[0], so a check must look in both lists.
    mosaic::testing::glCallRecorderNoteFloats("glUniform1f", {location}, {v0});
    real(location, v0);
}
extern "C" void GL_APIENTRY glUniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3) {
    using Fn = void(GL_APIENTRY*)(GLint, GLfloat, GLfloat, GLfloat, GLfloat);
    static Fn real = reinterpret_cast<Fn>(mosaic::testing::glCallRecorderReal("glUniform4f"));
    mosaic::testing::glCallRecorderNoteFloats("glUniform4f", {location}, {v0, v1, v2, v3});
    real(location, v0, v1, v2, v3);
}
extern "C" void GL_APIENTRY glUniform4fv(GLint location, GLsizei count, const GLfloat* value) {
    using Fn = void(GL_APIENTRY*)(GLint, GLsizei, const GLfloat*);
    static Fn real = reinterpret_cast<Fn>(mosaic::testing::glCallRecorderReal("glUniform4fv"));
    // Records the first vector alone, even when count is larger; args[1] holds the count. With a
    // count of 0 or a null pointer the values are not read and floats stays empty.
    if (count > 0 && value) {
        mosaic::testing::glCallRecorderNoteFloats("glUniform4fv", {location, count},
                                                  {value[0], value[1], value[2], value[3]});
    } else {
        mosaic::testing::glCallRecorderNoteFloats("glUniform4fv", {location, count}, {});
    }
    real(location, count, value);
}
extern "C" void GL_APIENTRY glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose,
                                               const GLfloat* value) {
    using Fn = void(GL_APIENTRY*)(GLint, GLsizei, GLboolean, const GLfloat*);
    static Fn real = reinterpret_cast<Fn>(mosaic::testing::glCallRecorderReal("glUniformMatrix4fv"));
    // The matrix elements are left out of the record, which holds the location, the count and the
    // transpose flag.
    mosaic::testing::glCallRecorderNoteFloats("glUniformMatrix4fv", {location, count, transpose}, {});
    real(location, count, transpose, value);
}
