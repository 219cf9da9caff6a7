#include "engine/scripting/js-bindings/auto/MaterialBindings.h"

#include <cstddef>
#include <string>

#include "engine/foundation/Properties.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Material.h"
#include "engine/renderer/Pass.h"
#include "engine/renderer/RenderState.h"
#include "engine/renderer/Technique.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_RenderState_register(BindingContext& ctx) {
    using R = RenderState;
    ctx.cls<R>("cc", "RenderState")
        .noConstructor()
        .method("setTexture", &R::setTexture)
        .method("getTopmost", &R::getTopmost)
        .method("getTexture", &R::getTexture)
        .method("bind", &R::bind)
        .method("getName", &R::getName)
        // The state block has no script class.
        .method("getStateBlock", [](R&) { return nullptr; })
        // A parent that would close a loop is refused by the engine.
        .method("setParent", [](R& r, RenderState* parent) { r.setParent(parent); })
        .staticMethod("initialize", &R::initialize)
        .staticMethod("finalize", &R::finalize);
}

void js_mosaic_Pass_register(BindingContext& ctx) {
    ctx.cls<Pass>("cc", "Pass")
        .parent<RenderState>()
        .noConstructor()
        .method("unbind", &Pass::unbind)
        .method("bind", overloads(
            [](Pass& p, const Mat4& modelView) { p.bind(modelView); },
            [](Pass& p, const Mat4& modelView, bool bindAttributes) { p.bind(modelView, bindAttributes); }))
        .method("clone", &Pass::clone)
        .method("getGLProgramState", &Pass::getGLProgramState)
        // The vertex attribute binding has no script class.
        .method("getVertexAttributeBinding", [](Pass&) { return nullptr; })
        .method("getHash", [](Pass& p) { return static_cast<unsigned int>(p.getHash()); })
        // Only null can be given (it clears the binding).
        .method("setVertexAttribBinding", [](Pass& p, JsbNullOnly) { p.setVertexAttribBinding(nullptr); })
        .staticMethod("create", &Pass::create)
        .staticMethod("createWithGLProgramState", &Pass::createWithGLProgramState);
}

void js_mosaic_Technique_register(BindingContext& ctx) {
    ctx.cls<Technique>("cc", "Technique")
        .parent<RenderState>()
        .noConstructor()
        .method("getPassCount", &Technique::getPassCount)
        .method("clone", &Technique::clone)
        .method("addPass", &Technique::addPass)
        .method("getPasses", &Technique::getPasses)
        .method("getName", &Technique::getName)
        .method("getPassByIndex", &Technique::getPassByIndex)
        .staticMethod("create", &Technique::create)
        .staticMethod("createWithGLProgramState", &Technique::createWithGLProgramState);
}

void js_mosaic_Material_register(BindingContext& ctx) {
    ctx.cls<Material>("cc", "Material")
        .parent<RenderState>()
        .noConstructor()
        .method("clone", &Material::clone)
        .method("getTechniqueCount", &Material::getTechniqueCount)
        .method("setName", &Material::setName)
        .method("getTechniqueByIndex", &Material::getTechniqueByIndex)
        .method("getName", &Material::getName)
        .method("getTechniques", &Material::getTechniques)
        .method("setTechnique", &Material::setTechnique)
        .method("getTechniqueByName", &Material::getTechniqueByName)
        .method("addTechnique", &Material::addTechnique)
        .method("getTechnique", &Material::getTechnique)
        .staticMethod("createWithFilename", &Material::createWithFilename)
        .staticMethod("createWithGLStateProgram", &Material::createWithGLStateProgram)
        .staticMethod("createWithProperties", &Material::createWithProperties);
}

}  // namespace mosaic
