#include "engine/scripting/js-bindings/auto/GLProgramBindings.h"

#include <cstddef>
#include <string>

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/scripting/js-bindings/auto/UniformResult.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_GLProgram_register(BindingContext& ctx) {
    using P = GLProgram;
    ctx.cls<P>("cc", "GLProgram")
        .constructor()
        .extendable()
        .method("getFragmentShaderLog", &P::getFragmentShaderLog)
        .method("addAttribute", "bindAttribLocation",
                [](P& p, const std::string& name, unsigned int index) { p.bindAttribLocation(name, index); })
        // The engine's flag record has no script form.
        .method("getUniformFlags", [](P&) { return nullptr; })
        .method("getUniformLocationForName", &P::getUniformLocationForName)
        .method("use", &P::use)
        .method("getVertexShaderLog", &P::getVertexShaderLog)
        .method("getUniform", [](P& p, const std::string& name) { return p.getUniform(name); })
        .method("initWithString", "initWithByteArrays", overloads(
            [](P& p, const char* vertex, const char* fragment) { return p.initWithByteArrays(vertex, fragment); },
            [](P& p, const char* vertex, const char* fragment, const std::string& defines) {
                return p.initWithByteArrays(vertex, fragment, defines);
            }))
        .method("setUniformLocationWith1f", &P::setUniformLocationWith1f)
        .method("init", "initWithFilenames", overloads(
            [](P& p, const std::string& vertex, const std::string& fragment) {
                return p.initWithFilenames(vertex, fragment);
            },
            [](P& p, const std::string& vertex, const std::string& fragment, const std::string& defines) {
                return p.initWithFilenames(vertex, fragment, defines);
            }))
        .method("setUniformLocationWith3f", &P::setUniformLocationWith3f)
        .method("setUniformsForBuiltins", overloads(
            [](P& p) { p.setUniformsForBuiltins(); },
            [](P& p, const Mat4& modelView) { p.setUniformsForBuiltins(modelView); }))
        .method("setUniformLocationWith3i", &P::setUniformLocationWith3i)
        .method("setUniformLocationWith4f", &P::setUniformLocationWith4f)
        .method("updateUniforms", &P::updateUniforms)
        .method("getUniformLocation", &P::getUniformLocation)
        .method("link", &P::link)
        .method("reset", &P::reset)
        .method("getAttribLocation", &P::getAttribLocation)
        // Looked up, but the attribute record has no script form.
        .method("getVertexAttrib", [](P& p, const std::string& name) {
            p.getVertexAttrib(name);
            return nullptr;
        })
        .method("setUniformLocationWith2f", &P::setUniformLocationWith2f)
        .method("setUniformLocationWith4i", &P::setUniformLocationWith4i)
        .method("setUniformLocationI32", "setUniformLocationWith1i", &P::setUniformLocationWith1i)
        .method("setUniformLocationWith2i", &P::setUniformLocationWith2i)
        .staticMethod("createWithByteArrays", overloads(
            [](const char* vertex, const char* fragment) { return P::createWithByteArrays(vertex, fragment); },
            [](const char* vertex, const char* fragment, const std::string& defines) {
                return P::createWithByteArrays(vertex, fragment, defines);
            }))
        .staticMethod("createWithFilenames", overloads(
            [](const std::string& vertex, const std::string& fragment) {
                return P::createWithFilenames(vertex, fragment);
            },
            [](const std::string& vertex, const std::string& fragment, const std::string& defines) {
                return P::createWithFilenames(vertex, fragment, defines);
            }));
}

void js_mosaic_GLProgramCache_register(BindingContext& ctx) {
    using C = GLProgramCache;
    ctx.cls<C>("cc", "ShaderCache", "GLProgramCache")
        .constructor()
        .method("loadDefaultShaders", "loadDefaultGLPrograms", &C::loadDefaultGLPrograms)
        .method("reloadDefaultGLProgramsRelativeToLights", &C::reloadDefaultGLProgramsRelativeToLights)
        .method("addProgram", "addGLProgram", &C::addGLProgram)
        .method("reloadDefaultShaders", "reloadDefaultGLPrograms", &C::reloadDefaultGLPrograms)
        .method("getProgram", "getGLProgram", &C::getGLProgram)
        .staticMethod("destroyInstance", &C::destroyInstance)
        .staticMethod("getInstance", &C::getInstance);
}

}  // namespace mosaic
