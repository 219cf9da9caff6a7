/*
 * Builds techniques and keeps their passes in draw order. Each factory gives initAutoreleased a
 * fresh object and an init step, whose false result reports that building failed. Passes arrive
 * through addPass, which ignores null, or through clone, which copies the source's passes.
 */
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
    return initAutoreleased(new (std::nothrow) Technique(), [&](Technique& technique) {
        if (!technique.init(parent)) return false;
        Pass* pass = Pass::createWithGLProgramState(&technique, state);
        if (!pass) return false;
        technique.addPass(pass);
        return true;
    });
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
    return initAutoreleased(new (std::nothrow) Technique(), [this](Technique& technique) {
        RenderState::cloneInto(&technique);
        for (Pass* pass : _passes) {
            Pass* copy = pass->clone();
            if (!copy) continue;
            // The owner is set before the copy joins the list, so a pass found in the new
            // technique belongs to it and not to the technique it was cloned from.
            copy->setOwner(&technique);
            technique._passes.pushBack(copy);
        }
        return true;
    });
}

}  // namespace mosaic
