#include "engine/renderer/Technique.h"

#include <new>

#include "engine/renderer/Material.h"
#include "engine/renderer/Pass.h"

namespace mosaic {

Technique* Technique::create(Material* parent) {
    return initAutoreleased(new (std::nothrow) Technique(),
                            [&](Technique& technique) { return technique.init(parent); });
}

Technique* Technique::createWithGLProgramState(Material* parent, GLProgramState* state) {
    auto* technique = new (std::nothrow) Technique();
    if (technique && technique->init(parent)) {
        Pass* pass = Pass::createWithGLProgramState(technique, state);
        if (pass) {
            technique->addPass(pass);
            technique->autorelease();
            return technique;
        }
    }
    delete technique;
    return nullptr;
}

Technique::~Technique() = default;

bool Technique::init(RenderState* parent) { return RenderState::init(parent); }

void Technique::addPass(Pass* pass) {
    if (pass) _passes.pushBack(pass);
}

Pass* Technique::getPassByIndex(ssize_t index) const {
    if (index < 0 || index >= static_cast<ssize_t>(_passes.size())) return nullptr;
    return _passes.at(index);
}

Technique* Technique::clone() const {
    auto* technique = new (std::nothrow) Technique();
    if (!technique) return nullptr;
    RenderState::cloneInto(technique);
    for (Pass* pass : _passes) {
        Pass* copy = pass->clone();
        if (!copy) continue;
        copy->setOwner(technique);
        technique->_passes.pushBack(copy);
    }
    technique->autorelease();
    return technique;
}

}  // namespace mosaic
