#pragma once

#include "engine/platform/GLCalls.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"
#include "engine/foundation/Vec4.h"
#include "engine/renderer/GLProgram.h"

namespace mosaic {

class GLProgramState;
class Node;
class Texture2D;

// The value a program state wants one uniform to have: a plain value, an
// array the caller keeps (read at every apply), a callback run at apply
// time, or a texture with its unit.
class UniformValue {
    friend class GLProgramState;

public:
    enum class Kind : int { VALUE = 0, POINTER = 1, CALLBACK_FUNCTION = 2 };
    using Callback = std::function<void(GLProgram*, Uniform*)>;

    UniformValue();
    UniformValue(Uniform* uniform, GLProgram* glprogram);
    // Copies own their own copy of a callback.
    UniformValue(const UniformValue& other);
    UniformValue& operator=(const UniformValue& other);
    ~UniformValue();

    void setFloat(float value);
    void setInt(int value);
    void setFloatv(GLsizei count, const float* pointer);
    void setVec2(const Vec2& value);
    void setVec2v(GLsizei count, const Vec2* pointer);
    void setVec3(const Vec3& value);
    void setVec3v(GLsizei count, const Vec3* pointer);
    void setVec4(const Vec4& value);
    void setVec4v(GLsizei count, const Vec4* pointer);
    void setMat4(const Mat4& value);
    void setCallback(const Callback& callback);
    void setTexture(GLuint textureId, GLuint textureUnit);

    // Sends the value through the program's cached setters.
    void apply();

    const Uniform* getUniform() const { return _uniform; }
    Kind getKind() const { return _type; }
    // The stored texture, unit and int (meaningful for their kinds).
    GLuint getTextureId() const { return _value.tex.textureId; }
    GLuint getTextureUnit() const { return _value.tex.textureUnit; }
    int getInt() const { return _value.intValue; }
    float getFloat() const { return _value.floatValue; }

protected:
    // Deletes a held callback and returns to a plain-value kind.
    void dropCallback();

    // A caller-owned array the uniform reads at every apply.
    struct FloatPointer {
        const float* pointer;
        GLsizei size;
    };
    void storeFloats(float* slot, const float* values, int count);
    void storePointer(FloatPointer& slot, GLsizei count, const float* pointer);

    Uniform* _uniform = nullptr;
    GLProgram* _glprogram = nullptr;  // not retained
    Kind _type = Kind::VALUE;

    union U {
        float floatValue;
        int intValue;
        float v2Value[2];
        float v3Value[3];
        float v4Value[4];
        float matrixValue[16];
        struct {
            GLuint textureId;
            GLuint textureUnit;
        } tex;
        FloatPointer floatv;
        FloatPointer v2f;
        FloatPointer v3f;
        FloatPointer v4f;
        Callback* callback;
    } _value;
};

// The value a program state wants one vertex attribute to have: a pointer
// layout for glVertexAttribPointer, or a callback.
class VertexAttribValue {
    friend class GLProgramState;

public:
    using Callback = std::function<void(VertexAttrib*)>;

    explicit VertexAttribValue(VertexAttrib* vertexAttrib = nullptr);
    VertexAttribValue(const VertexAttribValue& other);
    VertexAttribValue& operator=(const VertexAttribValue& other);
    ~VertexAttribValue();

    void setPointer(GLint size, GLenum type, GLboolean normalized, GLsizei stride, GLvoid* pointer);
    void setCallback(const Callback& callback);
    void apply();

    VertexAttrib* getVertexAttrib() const { return _vertexAttrib; }
    bool isEnabled() const { return _enabled; }
    bool usesCallback() const { return _useCallback; }

protected:
    void dropCallback();

    VertexAttrib* _vertexAttrib = nullptr;
    bool _useCallback = false;
    bool _enabled = false;

    union U {
        struct {
            GLint size;
            GLenum type;
            GLboolean normalized;
            GLsizei stride;
            GLvoid* pointer;
        } pointer;
        Callback* callback;
    } _value;
};

// A program with the values a drawer wants its uniforms and attributes to
// have, applied in one call before a draw. States are shared per program
// through GLProgramStateCache; a drawer that needs its own values creates or
// clones a private one. Main thread only.
class GLProgramState : public Ref {
    friend class GLProgramStateCache;

public:
    // Supplies auto-bound uniform values from the bound node. A resolver adds
    // itself to the process-wide list when constructed and takes itself away
    // when destroyed; resolvers are asked in the order they were made.
    class AutoBindingResolver {
    public:
        virtual ~AutoBindingResolver();
        // True when the resolver handled the binding.
        virtual bool resolveAutoBinding(GLProgramState* state, Node* node, const std::string& uniformName,
                                        const std::string& autoBinding) = 0;

    protected:
        AutoBindingResolver();
    };

    // A new state of its own (never shared), autoreleased; null for no program.
    static GLProgramState* create(GLProgram* glprogram);
    // The shared state of the program.
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* glprogram);
    // The shared state of the program cached under the key, or null.
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& glProgramName);
    // A new state for the program made from the two files with the defines
    // (compiled once and cached under "vertex+fragment+defines"); null when
    // the program does not build.
    static GLProgramState* getOrCreateWithShaders(const std::string& vertexShader, const std::string& fragShader,
                                                  const std::string& compileTimeDefines);

    ~GLProgramState() override;

    // Same program and values (callbacks copied), no node binding.
    GLProgramState* clone() const;

    void apply(const Mat4& modelView);
    void applyGLProgram(const Mat4& modelView);
    // With applyAttribFlags, first enables exactly the mask's arrays.
    void applyAttributes(bool applyAttribFlags = true);
    void applyUniforms();

    void setGLProgram(GLProgram* glprogram);
    GLProgram* getGLProgram() const { return _glprogram; }

    uint32_t getVertexAttribsFlags() const { return _vertexAttribsFlags; }
    std::size_t getVertexAttribCount() const { return _attributes.size(); }
    void setVertexAttribCallback(const std::string& name, const VertexAttribValue::Callback& callback);
    void setVertexAttribPointer(const std::string& name, GLint size, GLenum type, GLboolean normalized,
                                GLsizei stride, GLvoid* pointer);
    VertexAttribValue* getVertexAttribValue(const std::string& attributeName);

    std::size_t getUniformCount() const { return _uniforms.size(); }
    UniformValue* getUniformValue(const std::string& uniformName);
    UniformValue* getUniformValue(GLint uniformLocation);

    void setUniformInt(const std::string& uniformName, int value);
    void setUniformFloat(const std::string& uniformName, float value);
    void setUniformFloatv(const std::string& uniformName, GLsizei size, const float* pointer);
    void setUniformVec2(const std::string& uniformName, const Vec2& value);
    void setUniformVec2v(const std::string& uniformName, GLsizei size, const Vec2* pointer);
    void setUniformVec3(const std::string& uniformName, const Vec3& value);
    void setUniformVec3v(const std::string& uniformName, GLsizei size, const Vec3* pointer);
    void setUniformVec4(const std::string& uniformName, const Vec4& value);
    void setUniformVec4v(const std::string& uniformName, GLsizei size, const Vec4* pointer);
    void setUniformMat4(const std::string& uniformName, const Mat4& value);
    void setUniformCallback(const std::string& uniformName, const UniformValue::Callback& callback);
    void setUniformTexture(const std::string& uniformName, Texture2D* texture);
    void setUniformTexture(const std::string& uniformName, GLuint textureId);

    void setUniformInt(GLint uniformLocation, int value);
    void setUniformFloat(GLint uniformLocation, float value);
    void setUniformVec2(GLint uniformLocation, const Vec2& value);
    void setUniformVec2v(GLint uniformLocation, GLsizei size, const Vec2* pointer);
    void setUniformVec3(GLint uniformLocation, const Vec3& value);
    void setUniformVec3v(GLint uniformLocation, GLsizei size, const Vec3* pointer);
    void setUniformVec4(GLint uniformLocation, const Vec4& value);
    void setUniformMat4(GLint uniformLocation, const Mat4& value);
    void setUniformCallback(GLint uniformLocation, const UniformValue::Callback& callback);
    void setUniformTexture(GLint uniformLocation, Texture2D* texture);
    void setUniformTexture(GLint uniformLocation, GLuint textureId);

    // Arrays the program state keeps a copy of (the pointer forms above read
    // the caller's array at every apply, so a temporary one must not be
    // given to them). A missing uniform keeps nothing.
    void setUniformVec2vCopy(const std::string& uniformName, const std::vector<Vec2>& values);
    void setUniformVec2vCopy(GLint uniformLocation, const std::vector<Vec2>& values);
    void setUniformVec3vCopy(const std::string& uniformName, const std::vector<Vec3>& values);
    void setUniformVec3vCopy(GLint uniformLocation, const std::vector<Vec3>& values);

    // The unit handed to a sampler name, or -1 when none was.
    int getTextureUnit(const std::string& uniformName) const;
    int getNextTextureUnit() const { return _textureUnitIndex; }

    // Auto bindings: the name of a value that a resolver supplies from the
    // bound node. Stored, and resolved when a node is bound.
    void setParameterAutoBinding(const std::string& uniformName, const std::string& autoBinding);
    void applyAutoBinding(const std::string& uniformName, const std::string& autoBinding);
    void setNodeBinding(Node* target);
    Node* getNodeBinding() const { return _nodeBinding; }
    const std::unordered_map<std::string, std::string>& getAutoBindings() const { return _autoBindings; }

protected:
    GLProgramState();
    bool init(GLProgram* program);
    void resetGLProgram();
    // Re-reads the records from the program while dirty.
    void updateUniformsAndAttributes();
    void resolveAutoBinding(const std::string& uniformName, const std::string& autoBinding);

    bool _uniformAttributeValueDirty = true;
    std::unordered_map<std::string, GLint> _uniformsByName;
    std::unordered_map<GLint, UniformValue> _uniforms;
    std::unordered_map<std::string, VertexAttribValue> _attributes;
    std::unordered_map<std::string, int> _boundTextureUnits;
    int _textureUnitIndex = 4;  // units 0 to 3 belong to CC_Texture0 to CC_Texture3
    uint32_t _vertexAttribsFlags = 0;
    GLProgram* _glprogram = nullptr;
    Node* _nodeBinding = nullptr;  // not retained
    std::unordered_map<std::string, std::string> _autoBindings;

    // The arrays of the Copy setters, by uniform location.
    struct OwnedUniformArray {
        std::vector<float> values;
        int components = 2;
    };
    void storeUniformArrayCopy(UniformValue* value, GLint location, const float* values, std::size_t count,
                               int components);
    std::unordered_map<GLint, OwnedUniformArray> _ownedUniformArrays;
};

// One shared program state per program, alive until the cache is destroyed.
class GLProgramStateCache {
public:
    static GLProgramStateCache* getInstance();
    // Deletes the cache, releasing every state.
    static void destroyInstance();

    // The shared state of the program (not autoreleased: the cache holds it).
    GLProgramState* getGLProgramState(GLProgram* program);
    std::size_t size() const { return _glProgramStates.size(); }

    GLProgramStateCache(const GLProgramStateCache&) = delete;
    GLProgramStateCache& operator=(const GLProgramStateCache&) = delete;

private:
    GLProgramStateCache();
    ~GLProgramStateCache();

    std::unordered_map<GLProgram*, GLProgramState*> _glProgramStates;
};

}  // namespace mosaic
