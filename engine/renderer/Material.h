#pragma once

#include <sys/types.h>

#include <string>

#include "engine/foundation/Vector.h"
#include "engine/renderer/RenderState.h"
#include "engine/renderer/Technique.h"

namespace mosaic {

class GLProgramState;
class Node;
class Pass;
class Properties;

// The top of the material system: named techniques, one of them current,
// and a render state shared by every pass. Made in code from a program
// state or read from a ".material" property file.
class Material : public RenderState {
    friend class Node;
    friend class Pass;
    friend class Technique;

public:
    // Null when the file cannot be found.
    static Material* createWithFilename(const std::string& path);
    // Built from a material block of a property file.
    static Material* createWithProperties(Properties* materialProperties);
    // One technique with one pass drawing with the program state.
    static Material* createWithGLStateProgram(GLProgramState* programState);

    std::string getName() const { return _materialName; }
    void setName(const std::string& name) { _materialName = name; }

    Technique* getTechnique() const { return _currentTechnique; }
    const Vector<Technique*>& getTechniques() const { return _techniques; }
    ssize_t getTechniqueCount() const { return static_cast<ssize_t>(_techniques.size()); }
    // Null for an index outside the techniques.
    Technique* getTechniqueByIndex(ssize_t index) const;
    // The first technique with that name, or null.
    Technique* getTechniqueByName(const std::string& name) const;

    // Appends; neither the current technique nor the technique's parent changes.
    void addTechnique(Technique* technique);
    // Makes the first technique of that name current; an unknown name
    // changes nothing.
    void setTechnique(const std::string& techniqueName);

    // The node the material draws for (not retained); passes without a
    // program state of their own draw with its program state.
    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }

    virtual Material* clone() const;

    ~Material() override;

protected:
    Material() = default;
    bool initWithFile(const std::string& validfilename);
    bool initWithProperties(Properties* materialProperties);
    bool initWithGLProgramState(GLProgramState* state);
    // Copies the render state and a clone of every technique into a fresh
    // material; subclasses' clone() allocate their own type and call it.
    void cloneMaterialInto(Material* material) const;

    bool parseProperties(Properties* properties);
    bool parseTechnique(Properties* techniqueProperties);
    bool parsePass(Technique* technique, Properties* passProperties);
    bool parseShader(Pass* pass, Properties* shaderProperties);
    bool parseSampler(GLProgramState* glProgramState, Properties* samplerProperties);
    bool parseRenderState(RenderState* renderState, Properties* renderStateProperties);

    std::string _materialName;
    Vector<Technique*> _techniques;
    Technique* _currentTechnique = nullptr;
    Node* _target = nullptr;
};

}  // namespace mosaic
