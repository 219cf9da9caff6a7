#pragma once

#include <sys/types.h>

#include <string>

#include "engine/foundation/Vector.h"
#include "engine/renderer/RenderState.h"

namespace mosaic {

class GLProgramState;
class Material;
class Pass;

// A named, ordered list of passes; each pass draws the mesh once. Its
// parent is its material.
class Technique : public RenderState {
    friend class Material;
    friend class Pass;

public:
    static Technique* create(Material* parent);
    // A technique with one pass drawing with the program state.
    static Technique* createWithGLProgramState(Material* parent, GLProgramState* state);

    void addPass(Pass* pass);
    const Vector<Pass*>& getPasses() const { return _passes; }
    ssize_t getPassCount() const { return static_cast<ssize_t>(_passes.size()); }
    // Null for an index outside the passes.
    Pass* getPassByIndex(ssize_t index) const;

    std::string getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }

    // Same name and state, with a clone of every pass.
    Technique* clone() const;

    ~Technique() override;

protected:
    Technique() = default;
    bool init(RenderState* parent);

    Vector<Pass*> _passes;
};

}  // namespace mosaic
