#include "engine/scripting/js-bindings/auto/GLProgramStateBindings.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/auto/UniformResult.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

// The attribute an attribute callback receives: {index, size, type, name}.
template <>
struct JsbRet<VertexAttrib*> {
    static JS::Value to(JSContext* cx, const VertexAttrib* attrib, const JsbMethodInfo*) {
        if (!attrib) return JS::NullValue();
        JS::RootedObject obj(cx, JS_NewPlainObject(cx));
        if (!obj) return JS::NullValue();
        JS::RootedValue index(cx, uint32_to_jsval(cx, attrib->index));
        JS::RootedValue size(cx, JS::Int32Value(attrib->size));
        JS::RootedValue type(cx, uint32_to_jsval(cx, attrib->type));
        JS::RootedValue name(cx, std_string_to_jsval(cx, attrib->name));
        if (!JS_SetProperty(cx, obj, "index", index) || !JS_SetProperty(cx, obj, "size", size) ||
            !JS_SetProperty(cx, obj, "type", type) || !JS_SetProperty(cx, obj, "name", name)) {
            return JS::NullValue();
        }
        return JS::ObjectValue(*obj);
    }
};

namespace {

// The float arrays have no script form: the forms taking one never convert.
struct GLProgramStateBindingsFloats {};

// An array of {x, y, z}; any element that is no vector fails the form.
struct GLProgramStateBindingsVec3List {
    std::vector<Vec3> values;
};

// The count a script gives never exceeds the values it gives.
template <class T>
std::vector<T> glProgramStateBindingsFirst(const std::vector<T>& values, ssize_t count) {
    const size_t n = count <= 0 ? 0 : std::min(values.size(), static_cast<size_t>(count));
    return std::vector<T>(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace

template <>
struct JsbArg<GLProgramStateBindingsVec3List> {
    using Storage = GLProgramStateBindingsVec3List;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        if (!v.isObject()) return JsbConv::Failed;
        JS::RootedObject array(c.cx, &v.toObject());
        bool isArray = false;
        if (!JS::IsArrayObject(c.cx, array, &isArray) || !isArray) return JsbConv::Failed;
        uint32_t length = 0;
        if (!JS::GetArrayLength(c.cx, array, &length)) return JsbConv::Failed;
        out.values.clear();
        for (uint32_t i = 0; i < length; ++i) {
            JS::RootedValue element(c.cx);
            Vec3 p;
            if (!JS_GetElement(c.cx, array, i, &element) || !jsval_to_vec3(c.cx, element, &p)) return JsbConv::Failed;
            out.values.push_back(p);
        }
        return JsbConv::Ok;
    }
    static Storage& pass(Storage& s) { return s; }
};

void js_mosaic_GLProgramState_register(BindingContext& ctx) {
    using UniformCallback = JsbRequiredCallback<void(GLProgram*, Uniform*)>;
    using AttribCallback = JsbRequiredCallback<void(VertexAttrib*)>;
    ctx.cls<GLProgramState>("cc", "GLProgramState")
        .noConstructor()
        .method("setUniformInt", overloads(
            [](GLProgramState& s, int location, int value) { s.setUniformInt(location, value); },
            [](GLProgramState& s, const std::string& name, int value) { s.setUniformInt(name, value); }))
        .method("setUniformFloat", overloads(
            [](GLProgramState& s, int location, float value) { s.setUniformFloat(location, value); },
            [](GLProgramState& s, const std::string& name, float value) { s.setUniformFloat(name, value); }))
        .method("setUniformVec2", overloads(
            [](GLProgramState& s, int location, const Vec2& value) { s.setUniformVec2(location, value); },
            [](GLProgramState& s, const std::string& name, const Vec2& value) { s.setUniformVec2(name, value); }))
        .method("setUniformVec3", overloads(
            [](GLProgramState& s, int location, const Vec3& value) { s.setUniformVec3(location, value); },
            [](GLProgramState& s, const std::string& name, const Vec3& value) { s.setUniformVec3(name, value); }))
        .method("setUniformMat4", overloads(
            [](GLProgramState& s, int location, const Mat4& value) { s.setUniformMat4(location, value); },
            [](GLProgramState& s, const std::string& name, const Mat4& value) { s.setUniformMat4(name, value); }))
        // A numeric first argument converts as a name first: the location
        // forms take only what is neither a string nor a number.
        .method("setUniformTexture", overloads(
            [](GLProgramState& s, const std::string& name, unsigned int texture) { s.setUniformTexture(name, texture); },
            [](GLProgramState& s, const std::string& name, Texture2D* texture) { s.setUniformTexture(name, texture); },
            [](GLProgramState& s, int location, Texture2D* texture) { s.setUniformTexture(location, texture); },
            [](GLProgramState& s, int location, unsigned int texture) { s.setUniformTexture(location, texture); }))
        // The engine calls a stored callback at every apply without testing
        // it: a value that is not a function is refused.
        .method("setUniformCallback", overloads(
            [](GLProgramState& s, int location, const UniformCallback& cb) { s.setUniformCallback(location, cb.fn); },
            [](GLProgramState& s, const std::string& name, const UniformCallback& cb) {
                s.setUniformCallback(name, cb.fn);
            }))
        // The engine reads the points at every apply: the program state keeps
        // its own copy, of at most as many points as were given.
        .method("setUniformVec2v", overloads(
            [](GLProgramState& s, int location, ssize_t count, const std::vector<Vec2>& points) {
                s.setUniformVec2vCopy(location, glProgramStateBindingsFirst(points, count));
            },
            [](GLProgramState& s, const std::string& name, ssize_t count, const std::vector<Vec2>& points) {
                s.setUniformVec2vCopy(name, glProgramStateBindingsFirst(points, count));
            }))
        .method("setUniformVec3v", overloads(
            [](GLProgramState& s, int location, ssize_t count, const GLProgramStateBindingsVec3List& points) {
                s.setUniformVec3vCopy(location, glProgramStateBindingsFirst(points.values, count));
            },
            [](GLProgramState& s, const std::string& name, ssize_t count, const GLProgramStateBindingsVec3List& points) {
                s.setUniformVec3vCopy(name, glProgramStateBindingsFirst(points.values, count));
            }))
        .method("setUniformFloatv", overloads(
            [](GLProgramState&, int, ssize_t, GLProgramStateBindingsFloats) {},
            [](GLProgramState&, const std::string&, ssize_t, GLProgramStateBindingsFloats) {}))
        .method("setVertexAttribCallback",
                [](GLProgramState& s, const std::string& name, const AttribCallback& cb) {
                    s.setVertexAttribCallback(name, cb.fn);
                })
        .method("applyAttributes", defaults(&GLProgramState::applyAttributes, true))
        .method("getVertexAttribCount",
                [](GLProgramState& s) { return static_cast<ssize_t>(s.getVertexAttribCount()); })
        .method("getVertexAttribsFlags", &GLProgramState::getVertexAttribsFlags)
        .method("apply", &GLProgramState::apply)
        .method("applyGLProgram", &GLProgramState::applyGLProgram)
        .method("applyUniforms", &GLProgramState::applyUniforms)
        .method("setParameterAutoBinding", &GLProgramState::setParameterAutoBinding)
        .method("applyAutoBinding", &GLProgramState::applyAutoBinding)
        .method("setGLProgram", &GLProgramState::setGLProgram)
        .method("getGLProgram", &GLProgramState::getGLProgram)
        .method("setNodeBinding", &GLProgramState::setNodeBinding)
        .method("getNodeBinding", &GLProgramState::getNodeBinding)
        .method("getUniformCount", [](GLProgramState& s) { return static_cast<ssize_t>(s.getUniformCount()); })
        .method("clone", &GLProgramState::clone)
        .staticMethod("create", &GLProgramState::create)
        .staticMethod("getOrCreateWithGLProgramName", &GLProgramState::getOrCreateWithGLProgramName)
        .staticMethod("getOrCreateWithGLProgram", &GLProgramState::getOrCreateWithGLProgram)
        .staticMethod("getOrCreateWithShaders", &GLProgramState::getOrCreateWithShaders);
}

}  // namespace mosaic
