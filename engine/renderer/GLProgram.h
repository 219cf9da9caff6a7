#pragma once

#include "engine/platform/GLCalls.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Ref.h"

namespace mosaic {

// An active uniform of a linked program, as GL reports it.
struct Uniform {
    GLint location = -1;
    GLint size = 0;  // array length
    GLenum type = 0;
    std::string name;
};

// An active vertex attribute of a linked program, as GL reports it.
struct VertexAttrib {
    GLuint index = 0;
    GLint size = 0;
    GLenum type = 0;
    std::string name;
};

// One OpenGL ES 2.0 program object: compiles a vertex and a fragment shader
// behind the engine's header of built-in uniforms, binds the engine's fixed
// attribute indices, links, records what the linker made active and sends the
// built-in matrices, time and random values the program uses. Every uniform
// location remembers the last value sent, so unchanged values are not sent
// again. Main thread only, with the GL context current.
class GLProgram : public Ref {
public:
    // Vertex attribute indices; the flag of an attribute in an attribute mask
    // is 1 << index.
    enum {
        VERTEX_ATTRIB_POSITION = 0,
        VERTEX_ATTRIB_COLOR,
        VERTEX_ATTRIB_TEX_COORD,
        VERTEX_ATTRIB_TEX_COORD1,
        VERTEX_ATTRIB_TEX_COORD2,
        VERTEX_ATTRIB_TEX_COORD3,
        VERTEX_ATTRIB_NORMAL,
        VERTEX_ATTRIB_BLEND_WEIGHT,
        VERTEX_ATTRIB_BLEND_INDEX,
        VERTEX_ATTRIB_TANGENT,
        VERTEX_ATTRIB_BINORMAL,
        VERTEX_ATTRIB_MAX,
        VERTEX_ATTRIB_TEX_COORDS = VERTEX_ATTRIB_TEX_COORD,
    };

    // Indices of the built-in uniform locations.
    enum {
        UNIFORM_AMBIENT_COLOR = 0,
        UNIFORM_P_MATRIX,
        UNIFORM_MV_MATRIX,
        UNIFORM_MVP_MATRIX,
        UNIFORM_NORMAL_MATRIX,
        UNIFORM_TIME,
        UNIFORM_SIN_TIME,
        UNIFORM_COS_TIME,
        UNIFORM_RANDOM01,
        UNIFORM_SAMPLER0,
        UNIFORM_SAMPLER1,
        UNIFORM_SAMPLER2,
        UNIFORM_SAMPLER3,
        UNIFORM_MAX,
    };

    // Keys of the built-in programs in the program cache.
    static const char* SHADER_NAME_POSITION_TEXTURE_COLOR;
    static const char* SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
    static const char* SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST;
    static const char* SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV;
    static const char* SHADER_NAME_POSITION_COLOR;
    static const char* SHADER_NAME_POSITION_COLOR_TEXASPOINTSIZE;
    static const char* SHADER_NAME_POSITION_COLOR_NO_MVP;
    static const char* SHADER_NAME_POSITION_TEXTURE;
    static const char* SHADER_NAME_POSITION_TEXTURE_U_COLOR;
    static const char* SHADER_NAME_POSITION_TEXTURE_A8_COLOR;
    static const char* SHADER_NAME_POSITION_U_COLOR;
    static const char* SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR;
    static const char* SHADER_NAME_LABEL_DISTANCEFIELD_NORMAL;
    static const char* SHADER_NAME_LABEL_DISTANCEFIELD_GLOW;
    static const char* SHADER_NAME_POSITION_GRAYSCALE;
    static const char* SHADER_NAME_LABEL_NORMAL;
    static const char* SHADER_NAME_LABEL_OUTLINE;
    static const char* SHADER_3D_POSITION;
    static const char* SHADER_3D_POSITION_TEXTURE;
    static const char* SHADER_3D_SKINPOSITION_TEXTURE;
    static const char* SHADER_3D_POSITION_NORMAL;
    static const char* SHADER_3D_POSITION_NORMAL_TEXTURE;
    static const char* SHADER_3D_SKINPOSITION_NORMAL_TEXTURE;
    static const char* SHADER_3D_POSITION_BUMPEDNORMAL_TEXTURE;
    static const char* SHADER_3D_SKINPOSITION_BUMPEDNORMAL_TEXTURE;
    static const char* SHADER_3D_PARTICLE_COLOR;
    static const char* SHADER_3D_PARTICLE_TEXTURE;
    static const char* SHADER_3D_SKYBOX;
    static const char* SHADER_3D_TERRAIN;
    static const char* SHADER_CAMERA_CLEAR;

    // Built-in uniform names.
    static const char* UNIFORM_NAME_AMBIENT_COLOR;
    static const char* UNIFORM_NAME_P_MATRIX;
    static const char* UNIFORM_NAME_MV_MATRIX;
    static const char* UNIFORM_NAME_MVP_MATRIX;
    static const char* UNIFORM_NAME_NORMAL_MATRIX;
    static const char* UNIFORM_NAME_TIME;
    static const char* UNIFORM_NAME_SIN_TIME;
    static const char* UNIFORM_NAME_COS_TIME;
    static const char* UNIFORM_NAME_RANDOM01;
    static const char* UNIFORM_NAME_SAMPLER0;
    static const char* UNIFORM_NAME_SAMPLER1;
    static const char* UNIFORM_NAME_SAMPLER2;
    static const char* UNIFORM_NAME_SAMPLER3;
    // The threshold of the alpha-test programs (an ordinary user uniform).
    static const char* UNIFORM_NAME_ALPHA_TEST_VALUE;

    // Attribute names, by index.
    static const char* ATTRIBUTE_NAME_POSITION;
    static const char* ATTRIBUTE_NAME_COLOR;
    static const char* ATTRIBUTE_NAME_TEX_COORD;
    static const char* ATTRIBUTE_NAME_TEX_COORD1;
    static const char* ATTRIBUTE_NAME_TEX_COORD2;
    static const char* ATTRIBUTE_NAME_TEX_COORD3;
    static const char* ATTRIBUTE_NAME_NORMAL;
    static const char* ATTRIBUTE_NAME_BLEND_WEIGHT;
    static const char* ATTRIBUTE_NAME_BLEND_INDEX;
    static const char* ATTRIBUTE_NAME_TANGENT;
    static const char* ATTRIBUTE_NAME_BINORMAL;

    // The fixed texts put in front of every shader source.
    static const char* VERTEX_PRECISION_HEADER;
    static const char* FRAGMENT_PRECISION_HEADER;
    static const char* BUILTIN_UNIFORMS_HEADER;

    // The default compile-time defines: none.
    static const std::string EMPTY_DEFINE;

    // Null when a shader does not compile or the program does not link (the
    // info logs are logged).
    static GLProgram* createWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray);
    static GLProgram* createWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray,
                                           const std::string& compileTimeDefines);
    static GLProgram* createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename);
    static GLProgram* createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename,
                                          const std::string& compileTimeDefines);

    GLProgram();
    ~GLProgram() override;

    // Compiles and attaches the shaders; a null source leaves that shader
    // out. False when a given source does not compile.
    bool initWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray);
    bool initWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray,
                            const std::string& compileTimeDefines);
    bool initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename);
    bool initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename,
                           const std::string& compileTimeDefines);

    // Binds the fixed attribute names, links, records the active attributes
    // and uniforms and deletes the shader objects. False (with the program's
    // info log logged) when GL reports that the link failed.
    bool link();
    // Finds the built-in uniforms and points the samplers at units 0 to 3.
    void updateUniforms();
    // Makes the program current through the GL state cache.
    void use();
    // Forgets the GL objects (without deleting them) and the value cache,
    // for a lost context; the records and flags stay.
    void reset();

    GLuint getProgram() const { return _program; }

    void bindAttribLocation(const std::string& attributeName, GLuint index) const;
    GLint getAttribLocation(const std::string& attributeName) const;
    GLint getUniformLocation(const std::string& attributeName) const;
    GLint getUniformLocationForName(const char* name) const;
    // The location of a built-in uniform (UNIFORM_P_MATRIX ...), -1 when unused.
    GLint getBuiltInUniformLocation(int index) const;

    // The records stay at their addresses while the program lives; a record
    // the last link did not find again has location -1 (index ~0u).
    Uniform* getUniform(const std::string& name);
    VertexAttrib* getVertexAttrib(const std::string& name);
    const std::unordered_map<std::string, Uniform>& getUniforms() const { return _userUniforms; }
    const std::unordered_map<std::string, VertexAttrib>& getVertexAttribs() const { return _vertexAttribs; }

    // The shaders' info logs; empty once link has deleted the shaders.
    std::string getVertexShaderLog() const;
    std::string getFragmentShaderLog() const;
    // The program object's info log.
    std::string getProgramLog() const;

    // Cached setters: the GL call is made only when the value differs from
    // the last one sent to the location; location -1 sends nothing.
    void setUniformLocationWith1i(GLint location, GLint i1);
    void setUniformLocationWith2i(GLint location, GLint i1, GLint i2);
    void setUniformLocationWith3i(GLint location, GLint i1, GLint i2, GLint i3);
    void setUniformLocationWith4i(GLint location, GLint i1, GLint i2, GLint i3, GLint i4);
    void setUniformLocationWith1f(GLint location, GLfloat f1);
    void setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2);
    void setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3);
    void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformLocationWith1fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWith2fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWith3fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWithMatrix2fv(GLint location, const GLfloat* matrixArray, unsigned int numberOfMatrices);
    void setUniformLocationWithMatrix3fv(GLint location, const GLfloat* matrixArray, unsigned int numberOfMatrices);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray, unsigned int numberOfMatrices);

    // Sends the built-ins the program uses: with the top of the director's
    // model-view stack, or with the given model-view matrix. The director is
    // looked up per call, so a program outliving a director never reaches
    // the old one.
    void setUniformsForBuiltins();
    void setUniformsForBuiltins(const Mat4& modelView);

    // Which built-ins the program uses (set by updateUniforms).
    bool usesTime() const { return _flags.usesTime; }
    bool usesNormal() const { return _flags.usesNormal; }
    bool usesMVP() const { return _flags.usesMVP; }
    bool usesMV() const { return _flags.usesMV; }
    bool usesP() const { return _flags.usesP; }
    bool usesRandom() const { return _flags.usesRandom; }

    virtual std::string getDescription() const;

    // The shader text made from ';'-separated compile-time defines.
    static std::string makeDefinesText(const std::string& compileTimeDefines);

protected:
    bool compileShader(GLuint* shader, GLenum type, const GLchar* source, const std::string& definesText);
    // True when the value must be sent (and is now cached).
    bool updateUniformLocation(GLint location, const GLvoid* data, unsigned int bytes);
    void clearShaders();

    GLuint _program = 0;
    GLuint _vertShader = 0;
    GLuint _fragShader = 0;
    GLint _builtInUniforms[UNIFORM_MAX];
    std::unordered_map<std::string, Uniform> _userUniforms;
    std::unordered_map<std::string, VertexAttrib> _vertexAttribs;
    // Last value sent per location; a buffer grows but never shrinks.
    std::unordered_map<GLint, std::vector<unsigned char>> _hashForUniforms;

    struct Flags {
        unsigned int usesTime : 1;
        unsigned int usesNormal : 1;
        unsigned int usesMVP : 1;
        unsigned int usesMV : 1;
        unsigned int usesP : 1;
        unsigned int usesRandom : 1;
        Flags() : usesTime(0), usesNormal(0), usesMVP(0), usesMV(0), usesP(0), usesRandom(0) {}
    } _flags;
};

}  // namespace mosaic
