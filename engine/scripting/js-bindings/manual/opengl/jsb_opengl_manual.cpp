/*
 * Wraps GL calls that return results through pointers, or that take counts and lengths, as script
 * functions with plain arguments and return values. A native checks its argument count, converts
 * the arguments, calls GL with local storage and builds the return value from what GL wrote there.
 * Templates hold that sequence for the families that differ only in the GL function, and thin
 * wrappers supply that function and the name used in reports. kGlManualRows lists the finished
 * natives by GL name, and glManualFunctions hands the table to whoever registers them.
 */
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <js/Array.h>
#include <js/experimental/TypedData.h>

#include "engine/renderer/GLStateCache.h"
#include "engine/scripting/js-bindings/manual/opengl/GLBindingKinds.h"
#include "engine/scripting/js-bindings/manual/opengl/jsb_opengl_functions.h"

namespace mosaic {
namespace gljs {

// A null string gives no names, but an empty one gives a single empty name, because the end of the
// text also closes a name. In "a b" the blank at index 1 closes "a" and the end at index 3 closes
// "b".
std::vector<std::string> glSplitExtensions(const char* extensions) {
    std::vector<std::string> names;
    if (!extensions) return names;
    const std::string text(extensions);
    const size_t n = text.size();
    size_t start = 0;
    for (size_t p = 0; p <= n;) {
        if (p == n || text[p] == ' ' || text[p] == ',') {
            names.push_back(text.substr(start, p - start));
            start = p + 1;
            // Moves past the separator and the character behind it, which is not tested. In "a, b"
            // the comma at 1 sets start to 2 and p to 3, so the second name is " b" with its
            // blank. After one trailing separator p is already beyond n, so no empty name is
            // added.
            p += 2;
        } else {
            ++p;
        }
    }
    return names;
}

namespace {

// A macro rather than a function, so that __LINE__ is the line of the failing check. The callers
// return its value directly as their own result.
#define GL_FAIL(cx, fn, msg) glReport(cx, kGlManualFile, __LINE__, fn, msg)

// Numbers as signed 32-bit values whose bits are the unsigned GL value.
bool glUintArg(JSContext* cx, JS::HandleValue v, GLuint* out) {
    unsigned int u = 0;
    // On failure *out is left unwritten, so a caller must not read its variable unless this
    // returned true.
    if (!jsval_to_uint(cx, v, &u)) return false;
    *out = u;
    return true;
}

// Counts, then converts every argument (all run); false with the message.
template <size_t N>
bool glManualArgs(JSContext* cx, const JS::CallArgs& args, const char* fn, GLuint (&out)[N],
                  const char* countMessage = "Invalid number of arguments",
                  const char* argsMessage = "Error processing arguments") {
    // N comes from the caller's array, so declaring GLuint a[2] is what makes a native demand
    // exactly two arguments. Extra arguments are refused as well as missing ones.
    if (args.length() != N) return GL_FAIL(cx, fn, countMessage);
    bool ok = true;
    // The conversion stands to the left of &&; with ok first, one failure would skip the
    // conversions after it.
    for (size_t i = 0; i < N; ++i) ok = glUintArg(cx, args[i], &out[i]) && ok;
    if (!ok) return GL_FAIL(cx, fn, argsMessage);
    return true;
}

template <void (*Gen)(GLsizei, GLuint*)>
bool glGenOne(JSContext* cx, unsigned argc, JS::Value* vp, const char* fn) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return GL_FAIL(cx, fn, "Invalid number of arguments");
    // If the GL call writes nothing, the script receives 0, which GL never hands out as a
    // generated name.
    GLuint name = 0;
    ::mosaic::gl::call(Gen, 1, &name);
    // A name above 2147483647 reaches the script as a negative number: 4294967295 becomes -1.
    args.rval().setInt32(static_cast<int32_t>(name));
    return true;
}

// Gives GL::deleteTexture the signature that glDeleteOne expects of its template argument. The
// count is ignored and just the first name is deleted, which is enough because glDeleteOne passes
// a count of 1.
void glDeleteTexturesCached(GLsizei, const GLuint* names) { GL::deleteTexture(*names); }

template <void (*Delete)(GLsizei, const GLuint*)>
bool glDeleteOne(JSContext* cx, unsigned argc, JS::Value* vp, const char* fn) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    GLuint a[1];
    if (!glManualArgs(cx, args, fn, a)) return false;
    ::mosaic::gl::call(Delete, 1, a);
    args.rval().setUndefined();
    return true;
}

// Each use stamps out one native with the plain JSNative signature that the table needs. #NAME
// turns the function's own name into the text that error reports carry.
#define GL_GEN(NAME, GEN) \
    bool NAME(JSContext* cx, unsigned argc, JS::Value* vp) { return glGenOne<GEN>(cx, argc, vp, #NAME); }
GL_GEN(JSB_glGenTextures, glGenTextures)
GL_GEN(JSB_glGenBuffers, glGenBuffers)
GL_GEN(JSB_glGenRenderbuffers, glGenRenderbuffers)
GL_GEN(JSB_glGenFramebuffers, glGenFramebuffers)
#undef GL_GEN
#define GL_DELETE(NAME, DEL) \
    bool NAME(JSContext* cx, unsigned argc, JS::Value* vp) { return glDeleteOne<DEL>(cx, argc, vp, #NAME); }
GL_DELETE(JSB_glDeleteTextures, glDeleteTexturesCached)
GL_DELETE(JSB_glDeleteBuffers, glDeleteBuffers)
GL_DELETE(JSB_glDeleteRenderbuffers, glDeleteRenderbuffers)
GL_DELETE(JSB_glDeleteFramebuffers, glDeleteFramebuffers)
#undef GL_DELETE

bool JSB_glShaderSource(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "JSB_glShaderSource";
    if (args.length() != 2) return GL_FAIL(cx, fn, "Invalid number of arguments");
    GLuint shader = 0;
    const char* source = nullptr;
    bool ok = glUintArg(cx, args[0], &shader);
    // Converted even when the shader argument has already failed, again by keeping the call to the
    // left of &&.
    ok = jsval_to_charptr(cx, args[1], &source) && ok;
    if (!ok) return GL_FAIL(cx, fn, "Error processing arguments");
    // One string with a null length array means GL reads up to the terminating NUL. GL copies the
    // text during the call, so the pointer need not outlive it.
    glShaderSource(shader, 1, &source, nullptr);
    args.rval().setUndefined();
    return true;
}

template <void (*Get)(GLuint, GLenum, GLint*)>
bool glGetParameter(JSContext* cx, unsigned argc, JS::Value* vp, const char* fn) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    GLuint a[2];
    if (!glManualArgs(cx, args, fn, a)) return false;
    // An invalid object or name leaves the output alone: 0 then.
    GLint value = 0;
    ::mosaic::gl::call(Get, a[0], a[1], &value);
    args.rval().setInt32(value);
    return true;
}
bool JSB_glGetShaderiv(JSContext* cx, unsigned argc, JS::Value* vp) {
    return glGetParameter<glGetShaderiv>(cx, argc, vp, "JSB_glGetShaderiv");
}
bool JSB_glGetProgramiv(JSContext* cx, unsigned argc, JS::Value* vp) {
    return glGetParameter<glGetProgramiv>(cx, argc, vp, "JSB_glGetProgramiv");
}

// Reads a GL text in two steps: Length with LengthName asks for the size, then Read fills a buffer
// of that size. Length and Read must belong to the same kind of object, both shader or both
// program.
template <void (*Length)(GLuint, GLenum, GLint*), GLenum LengthName, void (*Read)(GLuint, GLsizei, GLsizei*, GLchar*)>
bool glGetText(JSContext* cx, unsigned argc, JS::Value* vp, const char* fn) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    GLuint a[1];
    if (!glManualArgs(cx, args, fn, a)) return false;
    GLint length = 0;
    ::mosaic::gl::call(Length, a[0], LengthName, &length);
    // GL reports 0 when there is no text, and an invalid object leaves length at its initial 0.
    // Both give the script an empty string rather than an error.
    if (length <= 0) {
        args.rval().set(charptr_to_jsval(cx, ""));
        return true;
    }
    // GL's length already counts the NUL: the text "ok" reports 3, the buffer gets 4 and Read may
    // fill 3. The zeroed buffer stays terminated even if Read writes nothing. The nothrow form
    // turns a failed allocation into the report below instead of an exception.
    std::unique_ptr<GLchar[]> text(new (std::nothrow) GLchar[length + 1]());
    if (!text) return GL_FAIL(cx, fn, "Error creating JS Object");
    ::mosaic::gl::call(Read, a[0], length, nullptr, text.get());
    args.rval().set(charptr_to_jsval(cx, text.get()));
    return true;
}
bool JSB_glGetShaderInfoLog(JSContext* cx, unsigned argc, JS::Value* vp) {
    return glGetText<glGetShaderiv, GL_INFO_LOG_LENGTH, glGetShaderInfoLog>(cx, argc, vp, "JSB_glGetShaderInfoLog");
}
bool JSB_glGetProgramInfoLog(JSContext* cx, unsigned argc, JS::Value* vp) {
    return glGetText<glGetProgramiv, GL_INFO_LOG_LENGTH, glGetProgramInfoLog>(cx, argc, vp, "JSB_glGetProgramInfoLog");
}
bool JSB_glGetShaderSource(JSContext* cx, unsigned argc, JS::Value* vp) {
    return glGetText<glGetShaderiv, GL_SHADER_SOURCE_LENGTH, glGetShaderSource>(cx, argc, vp, "JSB_glGetShaderSource");
}

// MaxLength has to be the program query that matches GetActive, since it sizes the buffer that
// GetActive writes the name into.
template <GLenum MaxLength, void (*GetActive)(GLuint, GLuint, GLsizei, GLsizei*, GLint*, GLenum*, GLchar*)>
bool glGetActive(JSContext* cx, unsigned argc, JS::Value* vp, const char* fn) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    GLuint a[2];
    if (!glManualArgs(cx, args, fn, a)) return false;
    GLint maxLength = 0;
    glGetProgramiv(a[0], MaxLength, &maxLength);
    // A program without attributes (or uniforms) reports 0: the buffer
    // still holds the empty name.
    const GLsizei bufferSize = maxLength > 0 ? maxLength : 1;
    std::unique_ptr<GLchar[]> name(new (std::nothrow) GLchar[bufferSize + 1]());
    if (!name) return GL_FAIL(cx, fn, "Error creating JS Object");
    // These values survive when GL rejects the index. The script then still gets an object, with
    // size -1, type -1 and an empty name, and must use getError to learn why.
    GLint size = -1;
    GLenum type = static_cast<GLenum>(-1);
    ::mosaic::gl::call(GetActive, a[0], a[1], bufferSize, nullptr, &size, &type, name.get());
    // Rooted because creating the name string and defining the properties can trigger a garbage
    // collection.
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return false;
    JS::RootedValue sizeValue(cx, JS::Int32Value(size));
    JS::RootedValue typeValue(cx, JS::Int32Value(static_cast<int32_t>(type)));
    JS::RootedValue nameValue(cx, charptr_to_jsval(cx, name.get()));
    constexpr unsigned attrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    if (!JS_DefineProperty(cx, obj, "size", sizeValue, attrs) || !JS_DefineProperty(cx, obj, "type", typeValue, attrs) ||
        !JS_DefineProperty(cx, obj, "name", nameValue, attrs))
        return false;
    args.rval().setObject(*obj);
    return true;
}
bool JSB_glGetActiveAttrib(JSContext* cx, unsigned argc, JS::Value* vp) {
    return glGetActive<GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, glGetActiveAttrib>(cx, argc, vp, "JSB_glGetActiveAttrib");
}
bool JSB_glGetActiveUniform(JSContext* cx, unsigned argc, JS::Value* vp) {
    return glGetActive<GL_ACTIVE_UNIFORM_MAX_LENGTH, glGetActiveUniform>(cx, argc, vp, "JSB_glGetActiveUniform");
}

bool JSB_glGetAttachedShaders(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "JSB_glGetAttachedShaders";
    GLuint a[1];
    if (!glManualArgs(cx, args, fn, a)) return false;
    GLint count = 0;
    glGetProgramiv(a[0], GL_ATTACHED_SHADERS, &count);
    if (count < 0) count = 0;
    // The extra element keeps the vector non-empty for a count of 0. The zero fill means that an
    // entry GL does not write reaches the script as 0.
    std::vector<GLuint> shaders(static_cast<size_t>(count) + 1, 0);
    GLsizei written = 0;
    if (count > 0) glGetAttachedShaders(a[0], count, &written, shaders.data());
    JS::RootedObject array(cx, JS::NewArrayObject(cx, static_cast<size_t>(count)));
    if (!array) return GL_FAIL(cx, fn, "Error creating JS Object");
    for (GLint i = 0; i < count; ++i) {
        JS::RootedValue v(cx, JS::Int32Value(static_cast<int32_t>(shaders[i])));
        if (!JS_SetElement(cx, array, static_cast<uint32_t>(i), v)) return false;
    }
    args.rval().setObject(*array);
    return true;
}

bool JSB_glGetSupportedExtensions(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "JSB_glGetSupportedExtensions";
    if (args.length() != 0) return GL_FAIL(cx, fn, "Invalid number of arguments");
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return GL_FAIL(cx, fn, "Error creating JS Object");
    // glGetString returns null when it fails, for instance without a current context.
    // glSplitExtensions turns that into no names, so the script gets an empty array.
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    uint32_t index = 0;
    for (const std::string& name : glSplitExtensions(text)) {
        JS::RootedValue v(cx, std_string_to_jsval(cx, name));
        if (!JS_SetElement(cx, array, index++, v)) return false;
    }
    args.rval().setObject(*array);
    return true;
}

bool JSB_glGetTexParameterfv(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    GLuint a[2];
    if (!glManualArgs(cx, args, "JSB_glGetTexParameterfv", a, "JSB_glGetTexParameterfv: Invalid number of arguments",
                      "JSB_glGetTexParameterfv: Error processing arguments"))
        return false;
    GLfloat value = 0;
    glGetTexParameterfv(a[0], a[1], &value);
    // Engine values may use NaN bit patterns to encode other types, so a NaN that comes from
    // outside must be made canonical before it is stored as a double.
    args.rval().setDouble(JS::CanonicalizeNaN(value));
    return true;
}

// The result is a new typed array, even for a single float or int. The uniform's type has to be
// found first, because it decides the element count and which GL getter is called.
bool JSB_glGetUniformfv(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "JSB_glGetUniformfv";
    GLuint a[2];
    if (!glManualArgs(cx, args, fn, a, "JSB_glGetUniformfv: Invalid number of arguments",
                      "JSB_glGetUniformfv: Error processing arguments"))
        return false;
    const GLuint program = a[0];
    const GLint location = static_cast<GLint>(a[1]);
    GLint active = 0, maxLength = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &active);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    if (maxLength < 0) maxLength = 0;
    std::vector<GLchar> name(static_cast<size_t>(maxLength) + 1, 0);
    GLenum type = static_cast<GLenum>(-1);
    // GL ES 2 cannot be asked for a type by location, so each active uniform's name is looked up
    // again until its location equals the requested one. With no match, type stays -1 and the
    // switch below reports it as unsupported.
    for (GLint i = 0; i < active; ++i) {
        GLint size = 0;
        GLenum t = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), nullptr, &size, &t,
                           name.data());
        if (glGetUniformLocation(program, name.data()) == location) {
            type = t;
            break;
        }
    }
    int elements = 0;
    bool isFloat = true;
    // The element count is the number of components GL will write: 3 for a vec3, 9 for a mat3.
    // Types not listed, such as bools and samplers, end in the error.
    switch (type) {
        case GL_FLOAT: elements = 1; break;
        case GL_FLOAT_VEC2: elements = 2; break;
        case GL_FLOAT_VEC3: elements = 3; break;
        case GL_FLOAT_VEC4:
        case GL_FLOAT_MAT2: elements = 4; break;
        case GL_FLOAT_MAT3: elements = 9; break;
        case GL_FLOAT_MAT4: elements = 16; break;
        case GL_INT: elements = 1, isFloat = false; break;
        case GL_INT_VEC2: elements = 2, isFloat = false; break;
        case GL_INT_VEC3: elements = 3, isFloat = false; break;
        case GL_INT_VEC4: elements = 4, isFloat = false; break;
        default: return GL_FAIL(cx, fn, "JSB_glGetUniformfv: Uniform Type not supported");
    }
    JS::RootedObject array(cx, isFloat ? JS_NewFloat32Array(cx, elements) : JS_NewInt32Array(cx, elements));
    if (!array) return false;
    // Sixteen is the largest count above, that of a mat4, so a new case with more components needs
    // larger buffers here.
    GLfloat floats[16] = {};
    GLint ints[16] = {};
    if (isFloat)
        glGetUniformfv(program, location, floats);
    else
        glGetUniformiv(program, location, ints);
    {
        // The raw data pointer is valid only while no collection can move the array's storage. GL
        // has therefore already written to the stack buffers, and just the copy happens in this
        // scope: 12 bytes for a vec3.
        JS::AutoCheckCannotGC nogc;
        bool shared = false;
        if (isFloat)
            std::memcpy(JS_GetFloat32ArrayData(array, &shared, nogc), floats, sizeof(GLfloat) * elements);
        else
            std::memcpy(JS_GetInt32ArrayData(array, &shared, nogc), ints, sizeof(GLint) * elements);
    }
    args.rval().setObject(*array);
    return true;
}

// The last column has to agree with the count that each native checks for itself. A native that is
// missing here cannot be found by its GL name.
const GlFunctionRow kGlManualRows[] = {
    {"glGenTextures", JSB_glGenTextures, 0},
    {"glGenBuffers", JSB_glGenBuffers, 0},
    {"glGenRenderbuffers", JSB_glGenRenderbuffers, 0},
    {"glGenFramebuffers", JSB_glGenFramebuffers, 0},
    {"glDeleteTextures", JSB_glDeleteTextures, 1},
    {"glDeleteBuffers", JSB_glDeleteBuffers, 1},
    {"glDeleteRenderbuffers", JSB_glDeleteRenderbuffers, 1},
    {"glDeleteFramebuffers", JSB_glDeleteFramebuffers, 1},
    {"glShaderSource", JSB_glShaderSource, 2},
    {"glGetShaderiv", JSB_glGetShaderiv, 2},
    {"glGetProgramiv", JSB_glGetProgramiv, 2},
    {"glGetShaderInfoLog", JSB_glGetShaderInfoLog, 1},
    {"glGetProgramInfoLog", JSB_glGetProgramInfoLog, 1},
    {"glGetShaderSource", JSB_glGetShaderSource, 1},
    {"glGetActiveAttrib", JSB_glGetActiveAttrib, 2},
    {"glGetActiveUniform", JSB_glGetActiveUniform, 2},
    {"glGetAttachedShaders", JSB_glGetAttachedShaders, 1},
    {"glGetSupportedExtensions", JSB_glGetSupportedExtensions, 0},
    {"glGetTexParameterfv", JSB_glGetTexParameterfv, 2},
    {"glGetUniformfv", JSB_glGetUniformfv, 2},
};

}  // namespace

// The table has no end marker, so callers must stop at *count. It is static, so pointers to its
// rows stay valid.
const GlFunctionRow* glManualFunctions(size_t* count) {
    *count = sizeof(kGlManualRows) / sizeof(kGlManualRows[0]);
    return kGlManualRows;
}

}  // namespace gljs
}  // namespace mosaic
