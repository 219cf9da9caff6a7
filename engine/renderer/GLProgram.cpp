/*
 * Turns shader source text into a linked GL program and then feeds it uniform values. Data runs
 * one way: an init method builds and attaches shader objects, link consumes them and fills the
 * attribute and uniform records, and updateUniforms looks up the engine's own uniforms and sets
 * the flags that setUniformsForBuiltins later reads. The setters share one byte cache keyed by
 * location, which decides whether a GL call is made. Since glUniform calls act on the current
 * program, use() has to come before any setter, or the cache would record a value that went to
 * another program.
 */
#include "engine/renderer/GLProgram.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/StringUtils.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLStateCache.h"

namespace mosaic {

// The text is the key, not the constant's name, and the two differ in places:
// SHADER_NAME_POSITION_GRAYSCALE is "ShaderUIGrayScale". Anything that spells a key out by hand
// has to match the text.
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP = "ShaderPositionTextureColor_noMVP";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST = "ShaderPositionTextureColorAlphaTest";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV = "ShaderPositionTextureColorAlphaTest_NoMV";
const char* GLProgram::SHADER_NAME_POSITION_COLOR = "ShaderPositionColor";
const char* GLProgram::SHADER_NAME_POSITION_COLOR_TEXASPOINTSIZE = "ShaderPositionColorTexAsPointsize";
const char* GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP = "ShaderPositionColor_noMVP";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE = "ShaderPositionTexture";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR = "ShaderPositionTexture_uColor";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR = "ShaderPositionTextureA8Color";
const char* GLProgram::SHADER_NAME_POSITION_U_COLOR = "ShaderPosition_uColor";
const char* GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR = "ShaderPositionLengthTextureColor";
const char* GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_NORMAL = "ShaderLabelDFNormal";
const char* GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_GLOW = "ShaderLabelDFGlow";
const char* GLProgram::SHADER_NAME_POSITION_GRAYSCALE = "ShaderUIGrayScale";
const char* GLProgram::SHADER_NAME_LABEL_NORMAL = "ShaderLabelNormal";
const char* GLProgram::SHADER_NAME_LABEL_OUTLINE = "ShaderLabelOutline";
const char* GLProgram::SHADER_3D_POSITION = "Shader3DPosition";
const char* GLProgram::SHADER_3D_POSITION_TEXTURE = "Shader3DPositionTexture";
const char* GLProgram::SHADER_3D_SKINPOSITION_TEXTURE = "Shader3DSkinPositionTexture";
const char* GLProgram::SHADER_3D_POSITION_NORMAL = "Shader3DPositionNormal";
const char* GLProgram::SHADER_3D_POSITION_NORMAL_TEXTURE = "Shader3DPositionNormalTexture";
const char* GLProgram::SHADER_3D_SKINPOSITION_NORMAL_TEXTURE = "Shader3DSkinPositionNormalTexture";
const char* GLProgram::SHADER_3D_POSITION_BUMPEDNORMAL_TEXTURE = "Shader3DPositionBumpedNormalTexture";
const char* GLProgram::SHADER_3D_SKINPOSITION_BUMPEDNORMAL_TEXTURE = "Shader3DSkinPositionBumpedNormalTexture";
const char* GLProgram::SHADER_3D_PARTICLE_COLOR = "Shader3DParticleColor";
const char* GLProgram::SHADER_3D_PARTICLE_TEXTURE = "Shader3DParticleTexture";
const char* GLProgram::SHADER_3D_SKYBOX = "Shader3DSkybox";
const char* GLProgram::SHADER_3D_TERRAIN = "Shader3DTerrain";
const char* GLProgram::SHADER_CAMERA_CLEAR = "ShaderCameraClear";

// The texts from CC_AmbientColor to CC_Texture3 appear again in glProgramBuiltInUniformNames, and
// most of them in BUILTIN_UNIFORMS_HEADER. A rename has to be made in every place, or the location
// lookup yields -1 and the value is silently no longer sent.
const char* GLProgram::UNIFORM_NAME_AMBIENT_COLOR = "CC_AmbientColor";
const char* GLProgram::UNIFORM_NAME_P_MATRIX = "CC_PMatrix";
const char* GLProgram::UNIFORM_NAME_MV_MATRIX = "CC_MVMatrix";
const char* GLProgram::UNIFORM_NAME_MVP_MATRIX = "CC_MVPMatrix";
const char* GLProgram::UNIFORM_NAME_NORMAL_MATRIX = "CC_NormalMatrix";
const char* GLProgram::UNIFORM_NAME_TIME = "CC_Time";
const char* GLProgram::UNIFORM_NAME_SIN_TIME = "CC_SinTime";
const char* GLProgram::UNIFORM_NAME_COS_TIME = "CC_CosTime";
const char* GLProgram::UNIFORM_NAME_RANDOM01 = "CC_Random01";
const char* GLProgram::UNIFORM_NAME_SAMPLER0 = "CC_Texture0";
const char* GLProgram::UNIFORM_NAME_SAMPLER1 = "CC_Texture1";
const char* GLProgram::UNIFORM_NAME_SAMPLER2 = "CC_Texture2";
const char* GLProgram::UNIFORM_NAME_SAMPLER3 = "CC_Texture3";
const char* GLProgram::UNIFORM_NAME_ALPHA_TEST_VALUE = "CC_alpha_value";

// The first seven names are repeated as literals in glProgramFixedAttributes, which is what link
// reads, so changing a name here alone does not change what is bound.
const char* GLProgram::ATTRIBUTE_NAME_POSITION = "a_position";
const char* GLProgram::ATTRIBUTE_NAME_COLOR = "a_color";
const char* GLProgram::ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
const char* GLProgram::ATTRIBUTE_NAME_TEX_COORD1 = "a_texCoord1";
const char* GLProgram::ATTRIBUTE_NAME_TEX_COORD2 = "a_texCoord2";
const char* GLProgram::ATTRIBUTE_NAME_TEX_COORD3 = "a_texCoord3";
const char* GLProgram::ATTRIBUTE_NAME_NORMAL = "a_normal";
const char* GLProgram::ATTRIBUTE_NAME_BLEND_WEIGHT = "a_blendWeight";
const char* GLProgram::ATTRIBUTE_NAME_BLEND_INDEX = "a_blendIndex";
const char* GLProgram::ATTRIBUTE_NAME_TANGENT = "a_tangent";
const char* GLProgram::ATTRIBUTE_NAME_BINORMAL = "a_binormal";

// Placed before everything else in a vertex shader, so the uniform declarations that follow
// already have a default precision. The fragment counterpart is essential for floats, because GLSL
// ES gives fragment shaders no default float precision.
const char* GLProgram::VERTEX_PRECISION_HEADER = "precision highp float;\n precision highp int;\n";
const char* GLProgram::FRAGMENT_PRECISION_HEADER = "precision mediump float;\n precision mediump int;\n";
// Declaring a uniform here costs an unused one nothing, since the linker drops what the shader
// does not use. CC_AmbientColor is not in this text, so a shader that wants it has to declare it
// itself. As this text precedes the caller's source, that source cannot begin with its own
// #version line.
const char* GLProgram::BUILTIN_UNIFORMS_HEADER =
    "uniform mat4 CC_PMatrix;\n"
    "uniform mat4 CC_MVMatrix;\n"
    "uniform mat4 CC_MVPMatrix;\n"
    "uniform mat3 CC_NormalMatrix;\n"
    "uniform vec4 CC_Time;\n"
    "uniform vec4 CC_SinTime;\n"
    "uniform vec4 CC_CosTime;\n"
    "uniform vec4 CC_Random01;\n"
    "uniform sampler2D CC_Texture0;\n"
    "uniform sampler2D CC_Texture1;\n"
    "uniform sampler2D CC_Texture2;\n"
    "uniform sampler2D CC_Texture3;\n"
    "//CC INCLUDES END\n\n";

const std::string GLProgram::EMPTY_DEFINE;

namespace {

// The attributes every link binds by name to their fixed indices; the
// blending, tangent and binormal attributes are left to the linker.
struct GLProgramFixedAttribute {
    const char* name;
    GLuint index;
};

// Fixed indices let the same vertex layout serve different programs: position is 0, colour 1, the
// texture coordinates 2 to 5 and the normal 6. Naming an attribute the shader lacks is harmless in
// GL. For an attribute not listed here the linker may pick any free index, so its location must be
// asked for rather than taken from the enum.
const GLProgramFixedAttribute glProgramFixedAttributes[] = {
    {"a_position", GLProgram::VERTEX_ATTRIB_POSITION},
    {"a_color", GLProgram::VERTEX_ATTRIB_COLOR},
    {"a_texCoord", GLProgram::VERTEX_ATTRIB_TEX_COORD},
    {"a_texCoord1", GLProgram::VERTEX_ATTRIB_TEX_COORD1},
    {"a_texCoord2", GLProgram::VERTEX_ATTRIB_TEX_COORD2},
    {"a_texCoord3", GLProgram::VERTEX_ATTRIB_TEX_COORD3},
    {"a_normal", GLProgram::VERTEX_ATTRIB_NORMAL},
};

// The position in this table is the enum value: entry 3 is UNIFORM_MVP_MATRIX and entry 9 is
// UNIFORM_SAMPLER0. A new built-in goes into the enum and into this table at the same place,
// otherwise every later name is looked up under the wrong index.
const char* const glProgramBuiltInUniformNames[GLProgram::UNIFORM_MAX] = {
    "CC_AmbientColor", "CC_PMatrix",  "CC_MVMatrix", "CC_MVPMatrix", "CC_NormalMatrix",
    "CC_Time",         "CC_SinTime",  "CC_CosTime",  "CC_Random01",  "CC_Texture0",
    "CC_Texture1",     "CC_Texture2", "CC_Texture3",
};

// rand() scaled by 2^-31 is in [0, 1) in exact arithmetic, but the float
// nearest to the largest values is 1.0: keep the promise of the half-open range.
float glProgramRandom01() {
    // The product is formed in double and rounds only in the cast to float. For rand() =
    // 2147483647 the double is about 0.9999999995, which becomes 1.0f.
    const float value = static_cast<float>(static_cast<double>(std::rand()) * (1.0 / 2147483648.0));
    // The largest float below 1, about 0.99999994, replaces a value that rounded up.
    const float belowOne = std::nextafter(1.0f, 0.0f);
    return value < belowOne ? value : belowOne;
}

// Gives an empty string for shader 0, which is the state before a compile and after clearShaders,
// and for a shader with no log.
std::string glProgramShaderLog(GLuint shader) {
    if (!shader) return std::string();
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length < 1) return std::string();
    // The length GL reports includes the terminating zero, and the buffer has one byte more. A
    // five-character log gives length 6, a buffer of 7 and written 5, so the terminator lands at
    // index 5. Clamping written keeps that index inside the buffer whatever the driver returns.
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    GLsizei written = 0;
    glGetShaderInfoLog(shader, length, &written, buffer.data());
    if (written < 0) written = 0;
    if (written > length) written = length;
    buffer[static_cast<size_t>(written)] = '\0';
    return std::string(buffer.data());
}

// The end of a create: a program whose sources compiled is linked and its
// uniforms read.
bool linkedWithUniforms(GLProgram& made) {
    // Uniform locations exist only after a successful link, hence the order. The init methods do
    // not take this step, so a caller using them directly has to call link and updateUniforms
    // itself, and can call bindAttribLocation in between.
    if (!made.link()) return false;
    made.updateUniforms();
    return true;
}

}  // namespace

GLProgram* GLProgram::createWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray) {
    return createWithByteArrays(vShaderByteArray, fShaderByteArray, EMPTY_DEFINE);
}

GLProgram* GLProgram::createWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray,
                                           const std::string& compileTimeDefines) {
    // The && chain stops at the first failure: sources that do not compile are never linked, and
    // uniforms are not looked up in a program that did not link.
    return initAutoreleased(new (std::nothrow) GLProgram(), [&](GLProgram& made) {
        return made.initWithByteArrays(vShaderByteArray, fShaderByteArray, compileTimeDefines) &&
               linkedWithUniforms(made);
    });
}

GLProgram* GLProgram::createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename) {
    return createWithFilenames(vShaderFilename, fShaderFilename, EMPTY_DEFINE);
}

GLProgram* GLProgram::createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename,
                                          const std::string& compileTimeDefines) {
    return initAutoreleased(new (std::nothrow) GLProgram(), [&](GLProgram& made) {
        return made.initWithFilenames(vShaderFilename, fShaderFilename, compileTimeDefines) &&
               linkedWithUniforms(made);
    });
}

GLProgram::GLProgram() {
    // -1 is GL's own answer for an absent uniform, and updateUniformLocation rejects it, so a
    // built-in sent before updateUniforms has run goes nowhere.
    for (GLint& location : _builtInUniforms) location = -1;
}

GLProgram::~GLProgram() {
    // Shader objects are left over only when init ran and link did not, because link drops them on
    // both outcomes. After reset all the names are 0, so destruction then makes no GL call.
    clearShaders();
    if (_program) GL::deleteProgram(_program);
    _program = 0;
    _hashForUniforms.clear();
}

// GL merely marks a shader that is still attached and frees it once it is detached or its program
// is deleted, so this can be called while the program stays in use. Zeroing the names makes a
// second call do nothing.
void GLProgram::clearShaders() {
    if (_vertShader) glDeleteShader(_vertShader);
    if (_fragShader) glDeleteShader(_fragShader);
    _vertShader = _fragShader = 0;
}

// Each ';' closes one directive and opens the next: "A 1;B" becomes "#define A 1", "#define B",
// each on its own line. A value is separated from its name by a space, not by '='. A trailing or
// doubled ';' yields a #define without a name, which does not compile.
std::string GLProgram::makeDefinesText(const std::string& compileTimeDefines) {
    if (compileTimeDefines.empty()) return std::string();
    std::string text = "#define ";
    for (char c : compileTimeDefines) {
        if (c == ';') {
            text += "\n#define ";
        } else {
            text += c;
        }
    }
    text += "\n";
    return text;
}

bool GLProgram::initWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray) {
    return initWithByteArrays(vShaderByteArray, fShaderByteArray, EMPTY_DEFINE);
}

bool GLProgram::initWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray,
                                   const std::string& compileTimeDefines) {
    // A program initialised again (after reset, or twice) must not keep the
    // shaders of the earlier attempt attached to nothing.
    clearShaders();
    // Deleted through the GL namespace that use() also goes through. GL may hand the same number
    // out again for the next program, and a state cache still holding it as current would skip the
    // switch.
    if (_program) GL::deleteProgram(_program);
    _program = glCreateProgram();
    if (!_program) {
        log("mosaic: ERROR: glCreateProgram failed (0x%04X): is a GL context current?",
            static_cast<unsigned>(glGetError()));
        return false;
    }

    const std::string definesText = makeDefinesText(compileTimeDefines);

    if (vShaderByteArray) {
        // When compilation fails, the shader object is kept so that its log can still be read. The
        // next init or the destructor deletes it.
        if (!compileShader(&_vertShader, GL_VERTEX_SHADER, vShaderByteArray, definesText)) {
            log("mosaic: ERROR: Failed to compile vertex shader:\n%s", getVertexShaderLog().c_str());
            return false;
        }
    }
    if (fShaderByteArray) {
        if (!compileShader(&_fragShader, GL_FRAGMENT_SHADER, fShaderByteArray, definesText)) {
            log("mosaic: ERROR: Failed to compile fragment shader:\n%s", getFragmentShaderLog().c_str());
            return false;
        }
    }

    // Attaching waits until every given source has compiled. With a null source only one shader is
    // attached, and an ES 2.0 program links only with both.
    if (_vertShader) glAttachShader(_program, _vertShader);
    if (_fragShader) glAttachShader(_program, _fragShader);

    // A new program starts with its uniforms at zero, so values remembered from an earlier program
    // would wrongly suppress the first sends.
    _hashForUniforms.clear();
    return true;
}

bool GLProgram::initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename) {
    return initWithFilenames(vShaderFilename, fShaderFilename, EMPTY_DEFINE);
}

bool GLProgram::initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename,
                                  const std::string& compileTimeDefines) {
    FileUtils* fileUtils = FileUtils::getInstance();
    const std::string vertexSource = fileUtils->getStringFromFile(fileUtils->fullPathForLoading(vShaderFilename));
    const std::string fragmentSource = fileUtils->getStringFromFile(fileUtils->fullPathForLoading(fShaderFilename));
    // A file that is missing (the loader said so) or empty is no shader: the
    // headers alone compile, and the program would fail only when linked.
    if (vertexSource.empty() || fragmentSource.empty()) return false;
    // Both strings live until the call returns and glShaderSource copies the text, so no source
    // needs to be kept afterwards.
    return initWithByteArrays(vertexSource.c_str(), fragmentSource.c_str(), compileTimeDefines);
}

bool GLProgram::compileShader(GLuint* shader, GLenum type, const GLchar* source, const std::string& definesText) {
    if (!source) return false;

    // GL treats the four pieces as one text. The defines stand before the caller's source so that
    // its #ifdef lines can see them.
    const GLchar* sources[] = {
        type == GL_VERTEX_SHADER ? VERTEX_PRECISION_HEADER : FRAGMENT_PRECISION_HEADER,
        BUILTIN_UNIFORMS_HEADER,
        definesText.c_str(),
        source,
    };
    *shader = glCreateShader(type);
    if (!*shader) return false;
    // The null length array tells GL that each piece ends at its zero byte.
    glShaderSource(*shader, static_cast<GLsizei>(sizeof(sources) / sizeof(sources[0])), sources, nullptr);
    glCompileShader(*shader);

    GLint status = GL_FALSE;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    return status == GL_TRUE;
}

bool GLProgram::link() {
    if (!_program) {
        log("mosaic: ERROR: GLProgram::link without a program object");
        return false;
    }

    // A binding takes effect only at the next glLinkProgram, so these calls must come first. They
    // also override an earlier bindAttribLocation that used one of these names.
    for (const GLProgramFixedAttribute& attribute : glProgramFixedAttributes) {
        glBindAttribLocation(_program, attribute.index, attribute.name);
    }

    glLinkProgram(_program);

    GLint status = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        log("mosaic: ERROR: Failed to link program %u:\n%s", static_cast<unsigned>(_program),
            getProgramLog().c_str());
        // With the shaders gone, another attempt has to start from an init method. The program
        // object stays, so getProgramLog still works.
        clearShaders();
        return false;
    }

    // Records of an earlier link keep their addresses (states point at them),
    // but what the new program no longer has must not keep an old location:
    // it could name another uniform or attribute of the new program.
    for (auto& attribute : _vertexAttribs) attribute.second.index = static_cast<GLuint>(-1);
    for (auto& uniform : _userUniforms) uniform.second.location = -1;

    GLint activeAttributes = 0;
    glGetProgramiv(_program, GL_ACTIVE_ATTRIBUTES, &activeAttributes);
    if (activeAttributes >= 1) {
        GLint maxLength = 0;
        glGetProgramiv(_program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &maxLength);
        if (maxLength < 0) maxLength = 0;
        // The reported maximum includes the terminating zero. The spare byte, zeroed again after
        // each query, guarantees that the name ends inside the buffer.
        std::vector<GLchar> name(static_cast<size_t>(maxLength) + 1, '\0');
        for (GLint i = 0; i < activeAttributes; ++i) {
            GLsizei length = 0;
            GLint size = 0;
            GLenum type = 0;
            glGetActiveAttrib(_program, static_cast<GLuint>(i), maxLength + 1, &length, &size, &type, name.data());
            name[static_cast<size_t>(maxLength)] = '\0';
            // operator[] reuses the record of an earlier link when the name is known and creates
            // one otherwise. Elements of an unordered_map do not move on a rehash, so pointers
            // handed out by getVertexAttrib stay valid.
            VertexAttrib& attribute = _vertexAttribs[std::string(name.data())];
            attribute.size = size;
            attribute.type = type;
            attribute.name = name.data();
            attribute.index = static_cast<GLuint>(glGetAttribLocation(_program, name.data()));
        }
    }

    GLint activeUniforms = 0;
    glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &activeUniforms);
    if (activeUniforms >= 1) {
        GLint maxLength = 0;
        glGetProgramiv(_program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
        if (maxLength < 0) maxLength = 0;
        std::vector<GLchar> name(static_cast<size_t>(maxLength) + 1, '\0');
        // Names starting with "CC_" never enter _userUniforms. The test looks at the prefix alone,
        // so CC_alpha_value is skipped as well, and its location has to come from
        // getUniformLocation or getUniformLocationForName.
        for (GLint i = 0; i < activeUniforms; ++i) {
            GLsizei length = 0;
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(_program, static_cast<GLuint>(i), maxLength + 1, &length, &size, &type, name.data());
            name[static_cast<size_t>(maxLength)] = '\0';
            // The engine sets its own uniforms itself.
            if (std::strncmp(name.data(), "CC_", 3) == 0) continue;
            std::string uniformName(name.data());
            // An array is recorded under its base name.
            if (maxLength > 3) {
                // GL reports an array as "u_bones[0]", which is stored as "u_bones", while size
                // keeps the number of elements. The length check skips the search when no name can
                // hold an index: even "x[0]" needs 5 bytes with its terminator.
                const std::string::size_type bracket = uniformName.rfind('[');
                if (bracket != std::string::npos) uniformName.erase(bracket);
            }
            const GLint location = glGetUniformLocation(_program, uniformName.c_str());
            // Reading the error clears it, so a flag raised by the location query is not blamed on
            // a later call.
            glGetError();
            Uniform& uniform = _userUniforms[uniformName];
            uniform.location = location;
            uniform.size = size;
            uniform.type = type;
            uniform.name = uniformName;
        }
    }

    // A linked program holds its own executable, so the shader objects have done their work.
    clearShaders();
    return true;
}

// Needs a linked program, and has to run again after each new link because locations may change.
void GLProgram::updateUniforms() {
    for (int i = 0; i < UNIFORM_MAX; ++i) {
        _builtInUniforms[i] = glGetUniformLocation(_program, glProgramBuiltInUniformNames[i]);
    }

    // The header declares nearly all built-ins for every shader, but only those the shader really
    // uses survive linking. A location other than -1 therefore means the value is needed, and
    // setUniformsForBuiltins can skip the work for the rest.
    _flags.usesP = _builtInUniforms[UNIFORM_P_MATRIX] != -1;
    _flags.usesMV = _builtInUniforms[UNIFORM_MV_MATRIX] != -1;
    _flags.usesMVP = _builtInUniforms[UNIFORM_MVP_MATRIX] != -1;
    _flags.usesNormal = _builtInUniforms[UNIFORM_NORMAL_MATRIX] != -1;
    // One flag covers three uniforms. Those of the three that are absent have location -1, and
    // their setter calls do nothing.
    _flags.usesTime = _builtInUniforms[UNIFORM_TIME] != -1 || _builtInUniforms[UNIFORM_SIN_TIME] != -1 ||
                      _builtInUniforms[UNIFORM_COS_TIME] != -1;
    _flags.usesRandom = _builtInUniforms[UNIFORM_RANDOM01] != -1;

    // The sampler values below go to whichever program is current, so this one must be made
    // current first. It remains current afterwards.
    use();
    for (int unit = 0; unit < 4; ++unit) {
        // Relies on the four sampler indices being consecutive: unit 2 reads index 9 + 2 = 11,
        // which is CC_Texture2.
        const GLint location = _builtInUniforms[UNIFORM_SAMPLER0 + unit];
        if (location != -1) setUniformLocationWith1i(location, unit);
    }
}

void GLProgram::use() { GL::useProgram(_program); }

void GLProgram::reset() {
    // No delete calls here: once a context is lost its names mean nothing, and in a new context
    // the same numbers may belong to other objects. Using the program again takes an init method,
    // link and updateUniforms.
    _vertShader = _fragShader = 0;
    for (GLint& location : _builtInUniforms) location = 0;
    _program = 0;
    _hashForUniforms.clear();
}

// Affects only the next link, so the place for it is between an init method and link. An already
// linked program keeps its locations.
void GLProgram::bindAttribLocation(const std::string& attributeName, GLuint index) const {
    glBindAttribLocation(_program, index, attributeName.c_str());
}

GLint GLProgram::getAttribLocation(const std::string& attributeName) const {
    return glGetAttribLocation(_program, attributeName.c_str());
}

// Asks GL on each call and knows CC_ names too, whereas getUniform reads the records made by link.
GLint GLProgram::getUniformLocation(const std::string& attributeName) const {
    return glGetUniformLocation(_program, attributeName.c_str());
}

GLint GLProgram::getUniformLocationForName(const char* name) const {
    if (!name) return -1;
    return glGetUniformLocation(_program, name);
}

GLint GLProgram::getBuiltInUniformLocation(int index) const {
    // An index out of range answers like an unused uniform, and the setters ignore that location.
    if (index < 0 || index >= UNIFORM_MAX) return -1;
    return _builtInUniforms[index];
}

// The pointer belongs to the program. Arrays are found by base name, without "[0]", and the result
// is null for names no link has recorded.
Uniform* GLProgram::getUniform(const std::string& name) {
    auto it = _userUniforms.find(name);
    return it == _userUniforms.end() ? nullptr : &it->second;
}

VertexAttrib* GLProgram::getVertexAttrib(const std::string& name) {
    auto it = _vertexAttribs.find(name);
    return it == _vertexAttribs.end() ? nullptr : &it->second;
}

std::string GLProgram::getVertexShaderLog() const { return glProgramShaderLog(_vertShader); }

std::string GLProgram::getFragmentShaderLog() const { return glProgramShaderLog(_fragShader); }

// Works as glProgramShaderLog does, but on the program object, which outlives the shaders, so the
// log can be read after a failed link.
std::string GLProgram::getProgramLog() const {
    if (!_program) return std::string();
    GLint length = 0;
    glGetProgramiv(_program, GL_INFO_LOG_LENGTH, &length);
    if (length < 1) return std::string();
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    GLsizei written = 0;
    glGetProgramInfoLog(_program, length, &written, buffer.data());
    if (written < 0) written = 0;
    if (written > length) written = length;
    buffer[static_cast<size_t>(written)] = '\0';
    return std::string(buffer.data());
}

// Records the value before the setter sends it, so a true result obliges the caller to make the GL
// call at once. data must point to at least the given number of bytes.
bool GLProgram::updateUniformLocation(GLint location, const GLvoid* data, unsigned int bytes) {
    if (location < 0) return false;

    auto it = _hashForUniforms.find(location);
    // The first value for a location is sent even if it is zero.
    if (it == _hashForUniforms.end()) {
        const auto* begin = static_cast<const unsigned char*>(data);
        _hashForUniforms.emplace(location, std::vector<unsigned char>(begin, begin + bytes));
        return true;
    }

    std::vector<unsigned char>& cached = it->second;
    // Only the given bytes are compared. If a location holds 32 bytes from two vec4 and one vec4
    // equal to the first 16 arrives, nothing is sent. If it differs, those 16 bytes are replaced
    // and the other 16 stay, matching what GL still holds. The comparison is bitwise, so 0.0f and
    // -0.0f count as different.
    if (cached.size() >= bytes && std::memcmp(cached.data(), data, bytes) == 0) return false;
    if (cached.size() < bytes) cached.resize(bytes);
    std::memcpy(cached.data(), data, bytes);
    return true;
}

void GLProgram::setUniformLocationWith1i(GLint location, GLint i1) {
    if (updateUniformLocation(location, &i1, sizeof(i1))) glUniform1i(location, i1);
}

void GLProgram::setUniformLocationWith2i(GLint location, GLint i1, GLint i2) {
    // The components are gathered in one array so that the cache sees them as a single block; the
    // multi-component setters below do the same.
    const GLint ints[2] = {i1, i2};
    if (updateUniformLocation(location, ints, sizeof(ints))) glUniform2i(location, i1, i2);
}

void GLProgram::setUniformLocationWith3i(GLint location, GLint i1, GLint i2, GLint i3) {
    const GLint ints[3] = {i1, i2, i3};
    if (updateUniformLocation(location, ints, sizeof(ints))) glUniform3i(location, i1, i2, i3);
}

void GLProgram::setUniformLocationWith4i(GLint location, GLint i1, GLint i2, GLint i3, GLint i4) {
    const GLint ints[4] = {i1, i2, i3, i4};
    if (updateUniformLocation(location, ints, sizeof(ints))) glUniform4i(location, i1, i2, i3, i4);
}

void GLProgram::setUniformLocationWith1f(GLint location, GLfloat f1) {
    if (updateUniformLocation(location, &f1, sizeof(f1))) glUniform1f(location, f1);
}

void GLProgram::setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2) {
    const GLfloat floats[2] = {f1, f2};
    if (updateUniformLocation(location, floats, sizeof(floats))) glUniform2f(location, f1, f2);
}

void GLProgram::setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3) {
    const GLfloat floats[3] = {f1, f2, f3};
    if (updateUniformLocation(location, floats, sizeof(floats))) glUniform3f(location, f1, f2, f3);
}

void GLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4) {
    const GLfloat floats[4] = {f1, f2, f3, f4};
    if (updateUniformLocation(location, floats, sizeof(floats))) glUniform4f(location, f1, f2, f3, f4);
}

// numberOfArrays counts elements, not bytes or floats. In this family the size handed to the cache
// is elements times components times 4, so three vec2 make 24 bytes, and floats must point to that
// much data.
void GLProgram::setUniformLocationWith1fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays) {
    if (!floats) return;
    if (updateUniformLocation(location, floats, sizeof(float) * numberOfArrays))
        glUniform1fv(location, static_cast<GLsizei>(numberOfArrays), floats);
}

void GLProgram::setUniformLocationWith2fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays) {
    if (!floats) return;
    if (updateUniformLocation(location, floats, sizeof(float) * 2 * numberOfArrays))
        glUniform2fv(location, static_cast<GLsizei>(numberOfArrays), floats);
}

void GLProgram::setUniformLocationWith3fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays) {
    if (!floats) return;
    if (updateUniformLocation(location, floats, sizeof(float) * 3 * numberOfArrays))
        glUniform3fv(location, static_cast<GLsizei>(numberOfArrays), floats);
}

void GLProgram::setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays) {
    if (!floats) return;
    if (updateUniformLocation(location, floats, sizeof(float) * 4 * numberOfArrays))
        glUniform4fv(location, static_cast<GLsizei>(numberOfArrays), floats);
}

// Four floats per matrix, column by column. ES 2.0 accepts only GL_FALSE for the transpose
// argument, so a row-major matrix has to be transposed by the caller.
void GLProgram::setUniformLocationWithMatrix2fv(GLint location, const GLfloat* matrixArray,
                                                unsigned int numberOfMatrices) {
    if (!matrixArray) return;
    if (updateUniformLocation(location, matrixArray, sizeof(float) * 4 * numberOfMatrices))
        glUniformMatrix2fv(location, static_cast<GLsizei>(numberOfMatrices), GL_FALSE, matrixArray);
}

// Nine tightly packed floats per matrix; a Mat4 cannot be passed directly because its columns are
// four floats apart.
void GLProgram::setUniformLocationWithMatrix3fv(GLint location, const GLfloat* matrixArray,
                                                unsigned int numberOfMatrices) {
    if (!matrixArray) return;
    if (updateUniformLocation(location, matrixArray, sizeof(float) * 9 * numberOfMatrices))
        glUniformMatrix3fv(location, static_cast<GLsizei>(numberOfMatrices), GL_FALSE, matrixArray);
}

// Each matrix takes 64 bytes, so an array of 2 compares and caches 128 bytes under the one
// location.
void GLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray,
                                                unsigned int numberOfMatrices) {
    if (!matrixArray) return;
    if (updateUniformLocation(location, matrixArray, sizeof(float) * 16 * numberOfMatrices))
        glUniformMatrix4fv(location, static_cast<GLsizei>(numberOfMatrices), GL_FALSE, matrixArray);
}

void GLProgram::setUniformsForBuiltins() {
    setUniformsForBuiltins(Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW));
}

// Does not make the program current, so use() has to come first. A built-in the program does not
// use costs neither a matrix product nor a GL call.
void GLProgram::setUniformsForBuiltins(const Mat4& modelView) {
    Director* director = nullptr;
    Mat4 projection;
    // The director is fetched only under the flags whose branches dereference it. A new built-in
    // that reads from the director must be added to this condition, or the pointer is null there.
    if (_flags.usesP || _flags.usesMVP || _flags.usesTime) director = Director::getInstance();
    if (_flags.usesP || _flags.usesMVP) projection = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);

    if (_flags.usesP) setUniformLocationWithMatrix4fv(_builtInUniforms[UNIFORM_P_MATRIX], projection.m, 1);
    if (_flags.usesMV) setUniformLocationWithMatrix4fv(_builtInUniforms[UNIFORM_MV_MATRIX], modelView.m, 1);
    if (_flags.usesMVP) {
        // The order matters: a vertex is multiplied by the model-view matrix first and by the
        // projection second.
        const Mat4 modelViewProjection = projection * modelView;
        setUniformLocationWithMatrix4fv(_builtInUniforms[UNIFORM_MVP_MATRIX], modelViewProjection.m, 1);
    }
    if (_flags.usesNormal) {
        // Normals need the inverse transpose of the model-view matrix to stay perpendicular under
        // uneven scaling: a scale of 2 along x turns into 0.5 for the normal's x. The work is done
        // on a copy, so the caller's matrix is untouched.
        Mat4 normalMatrix = modelView;
        normalMatrix.m[12] = normalMatrix.m[13] = normalMatrix.m[14] = 0.0f;
        normalMatrix.inverse();
        normalMatrix.transpose();
        // Takes the upper 3x3 part column by column; elements 3, 7 and 11 are the fourth row and
        // are left out.
        const GLfloat normal3[9] = {normalMatrix.m[0], normalMatrix.m[1], normalMatrix.m[2],
                                    normalMatrix.m[4], normalMatrix.m[5], normalMatrix.m[6],
                                    normalMatrix.m[8], normalMatrix.m[9], normalMatrix.m[10]};
        setUniformLocationWithMatrix3fv(_builtInUniforms[UNIFORM_NORMAL_MATRIX], normal3, 1);
    }
    if (_flags.usesTime) {
        // Time is counted in frames rather than read from a clock: 120 frames at an interval of
        // 1/60 give 2, so CC_Time becomes (0.2, 2, 4, 8). While the frame count and interval stand
        // still the values repeat, and the cache drops the sends.
        const float time = static_cast<float>(director->getTotalFrames()) * director->getAnimationInterval();
        setUniformLocationWith4f(_builtInUniforms[UNIFORM_TIME], time / 10.0f, time, time * 2.0f, time * 4.0f);
        setUniformLocationWith4f(_builtInUniforms[UNIFORM_SIN_TIME], time / 8.0f, time / 4.0f, time / 2.0f,
                                 std::sin(time));
        setUniformLocationWith4f(_builtInUniforms[UNIFORM_COS_TIME], time / 8.0f, time / 4.0f, time / 2.0f,
                                 std::cos(time));
    }
    if (_flags.usesRandom) {
        // Drawn into locals one by one because C++ leaves the evaluation order of function
        // arguments open, and this fixes which number goes to which component. Each call takes
        // four numbers from rand(), so the sequence other users of rand() see depends on how often
        // such programs are set up.
        const float x = glProgramRandom01();
        const float y = glProgramRandom01();
        const float z = glProgramRandom01();
        const float w = glProgramRandom01();
        setUniformLocationWith4f(_builtInUniforms[UNIFORM_RANDOM01], x, y, z, w);
    }
}

std::string GLProgram::getDescription() const {
    // After link both shader numbers print as 0, since the shader objects are deleted by then.
    return StringUtils::format("<GLProgram = %08zX | Program = %i, VertexShader = %i, FragmentShader = %i>",
                               reinterpret_cast<size_t>(this), static_cast<int>(_program),
                               static_cast<int>(_vertShader), static_cast<int>(_fragShader));
}

}  // namespace mosaic
