/*
 * Builds materials from a program state, a property block or a property file, and looks up,
 * selects and clones their techniques. Reading goes down the property tree: parseProperties hands
 * technique blocks to parseTechnique, which hands passes to parsePass, then parseShader and
 * parseSampler, while parseRenderState serves both the material and its passes. Each object is
 * attached to its parent before its own block is read, and the callers ignore the parsers'
 * results, so a bad block leaves a partly filled material rather than none. Property blocks are
 * walked with a cursor, which is why the parsers rewind before looping.
 */
#include "engine/renderer/Material.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "engine/foundation/Director.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Properties.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"
#include "engine/foundation/Vec4.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Pass.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace mosaic {
namespace {

// Null counts as empty. The lambda takes unsigned char because std::toupper is undefined for
// negative values, which a plain char can hold for bytes above 127.
std::string materialUpper(const char* value) {
    std::string upper = value ? value : "";
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// Wrap modes; an unknown name falls back to the default rather than
// reaching GL as an invalid value.
GLuint materialWrap(const char* value) {
    return materialUpper(value) == "REPEAT" ? GL_REPEAT : GL_CLAMP_TO_EDGE;
}

// The match is exact, so the caller passes the name already in upper case. A name outside the
// table gives the fallback, which parseSampler chooses according to whether mipmaps were
// requested.
GLuint materialMinFilter(const std::string& value, GLuint fallback) {
    static const struct {
        const char* name;
        GLuint filter;
    } filters[] = {
        {"NEAREST", GL_NEAREST},
        {"LINEAR", GL_LINEAR},
        {"NEAREST_MIPMAP_NEAREST", GL_NEAREST_MIPMAP_NEAREST},
        {"LINEAR_MIPMAP_NEAREST", GL_LINEAR_MIPMAP_NEAREST},
        {"NEAREST_MIPMAP_LINEAR", GL_NEAREST_MIPMAP_LINEAR},
        {"LINEAR_MIPMAP_LINEAR", GL_LINEAR_MIPMAP_LINEAR},
    };
    for (const auto& entry : filters) {
        if (value == entry.name) return entry.filter;
    }
    return fallback;
}

// GL accepts only these two filters for magnification, so a mipmap name such as
// "LINEAR_MIPMAP_LINEAR" ends up as GL_LINEAR here.
GLuint materialMagFilter(const char* value) {
    return materialUpper(value) == "NEAREST" ? GL_NEAREST : GL_LINEAR;
}

TextureCache* materialTextureCache() {
    Director* director = Director::getInstance();
    return director ? director->getTextureCache() : nullptr;
}

}  // namespace

Material* Material::createWithFilename(const std::string& path) {
    FileUtils* fileUtils = FileUtils::getInstance();
    const std::string validfilename = fileUtils->fullPathForLoading(path);
    // An absolute path comes back as it is, found or not.
    if (validfilename.empty() || !fileUtils->isFileExist(validfilename)) return nullptr;
    return initAutoreleased(new (std::nothrow) Material(),
                            [&](Material& material) { return material.initWithFile(validfilename); });
}

Material* Material::createWithProperties(Properties* materialProperties) {
    return initAutoreleased(new (std::nothrow) Material(),
                            [&](Material& material) { return material.initWithProperties(materialProperties); });
}

Material* Material::createWithGLStateProgram(GLProgramState* programState) {
    return initAutoreleased(new (std::nothrow) Material(),
                            [&](Material& material) { return material.initWithGLProgramState(programState); });
}

Material::~Material() = default;

bool Material::initWithGLProgramState(GLProgramState* state) {
    if (!RenderState::init(nullptr)) return false;
    Technique* technique = Technique::createWithGLProgramState(this, state);
    if (!technique) return false;
    _techniques.pushBack(technique);
    // A plain pointer to an entry of _techniques. Each assignment in this code keeps that rule, so
    // the current technique is null or one of the material's own.
    _currentTechnique = technique;
    return true;
}

bool Material::initWithFile(const std::string& validfilename) {
    if (!RenderState::init(nullptr)) return false;
    // Not reference counted, so this method owns the tree and must reach the delete below on every
    // path after the null check.
    Properties* properties = Properties::createNonRefCounted(validfilename);
    if (!properties) return false;
    // The file's root stands for the file; the material is its first block.
    Properties* materialBlock = properties;
    // An empty namespace marks the file's root, whose first block is then taken. A non-empty one
    // means the loaded object is itself a block and is parsed directly.
    if (std::strlen(properties->getNamespace()) == 0) {
        properties->rewind();
        materialBlock = properties->getNextNamespace();
    }
    // A file without any block yields a material without techniques.
    if (materialBlock) parseProperties(materialBlock);
    // Only the root is deleted; materialBlock is either the same object or a block obtained from
    // it, and must not be used after this.
    delete properties;
    return true;
}

bool Material::initWithProperties(Properties* materialProperties) {
    if (!RenderState::init(nullptr)) return false;
    // Null properties still succeed and give a material without techniques, so getTechnique()
    // returns null until one is added and selected.
    if (materialProperties) parseProperties(materialProperties);
    return true;
}

bool Material::parseProperties(Properties* materialProperties) {
    setName(materialProperties->getId());
    materialProperties->rewind();
    // Blocks are handled in file order and those with other names are skipped. A technique that
    // cannot be created does not stop the ones after it.
    while (Properties* space = materialProperties->getNextNamespace()) {
        const char* name = space->getNamespace();
        if (std::strcmp(name, "technique") == 0) {
            parseTechnique(space);
        } else if (std::strcmp(name, "renderState") == 0) {
            parseRenderState(this, space);
        }
    }
    return true;
}

bool Material::parseTechnique(Properties* techniqueProperties) {
    Technique* technique = Technique::create(this);
    if (!technique) return false;
    _techniques.pushBack(technique);
    // The first technique read becomes current: with "normal" followed by "outline", "normal" is
    // used until setTechnique("outline") is called.
    if (!_currentTechnique) _currentTechnique = technique;
    technique->setName(techniqueProperties->getId());

    techniqueProperties->rewind();
    while (Properties* space = techniqueProperties->getNextNamespace()) {
        const char* name = space->getNamespace();
        if (std::strcmp(name, "pass") == 0) {
            parsePass(technique, space);
        } else if (std::strcmp(name, "renderState") == 0) {
            // A technique's render state is the material's.
            parseRenderState(this, space);
        }
    }
    return true;
}

bool Material::parsePass(Technique* technique, Properties* passProperties) {
    Pass* pass = Pass::create(technique);
    if (!pass) return false;
    // Added before its shader is read, so a pass whose shader fails stays in the technique without
    // a program state set here.
    technique->addPass(pass);

    passProperties->rewind();
    while (Properties* space = passProperties->getNextNamespace()) {
        const char* name = space->getNamespace();
        if (std::strcmp(name, "shader") == 0) {
            parseShader(pass, space);
        } else if (std::strcmp(name, "renderState") == 0) {
            parseRenderState(pass, space);
        } else {
            // An unknown block ends this pass; the pass stays as read so far.
            break;
        }
    }
    return true;
}

bool Material::parseShader(Pass* pass, Properties* shaderProperties) {
    const char* vertShader = shaderProperties->getString("vertexShader", nullptr);
    const char* fragShader = shaderProperties->getString("fragmentShader", nullptr);
    const char* defines = shaderProperties->getString("defines", "");
    // Both shader names are required, while defines may be absent. Returning here also skips the
    // uniforms and samplers, which need a program state to be stored in.
    if (!vertShader || !fragShader) return false;

    GLProgramState* glProgramState = GLProgramState::getOrCreateWithShaders(vertShader, fragShader, defines);
    if (!glProgramState) return false;
    pass->setGLProgramState(glProgramState);

    shaderProperties->rewind();
    while (const char* property = shaderProperties->getNextProperty()) {
        // These three select the program and are not uniforms. Any other property name in the
        // block is taken as the name of a uniform.
        if (std::strcmp(property, "vertexShader") == 0 || std::strcmp(property, "fragmentShader") == 0 ||
            std::strcmp(property, "defines") == 0) {
            continue;
        }
        // The null-name getters read the property just reached, so a name
        // given twice sets each of its values in file order.
        const std::string uniformName = property;
        // The type reported for the property picks both getter and setter: VECTOR3 is read with
        // getVec3 and stored with setUniformVec3. A new case needs a matching pair, or its values
        // fall to the default branch as text.
        switch (shaderProperties->getType()) {
            case Properties::NUMBER:
                glProgramState->setUniformFloat(uniformName, shaderProperties->getFloat());
                break;
            case Properties::VECTOR2: {
                Vec2 v;
                shaderProperties->getVec2(nullptr, &v);
                glProgramState->setUniformVec2(uniformName, v);
                break;
            }
            case Properties::VECTOR3: {
                Vec3 v;
                shaderProperties->getVec3(nullptr, &v);
                glProgramState->setUniformVec3(uniformName, v);
                break;
            }
            case Properties::VECTOR4: {
                Vec4 v;
                shaderProperties->getVec4(nullptr, &v);
                glProgramState->setUniformVec4(uniformName, v);
                break;
            }
            case Properties::MATRIX: {
                Mat4 m;
                shaderProperties->getMat4(nullptr, &m);
                glProgramState->setUniformMat4(uniformName, m);
                break;
            }
            // Whatever is not a number, vector or matrix is taken as the name of an automatic
            // binding for the uniform, with null passed on as an empty string.
            default: {
                const char* value = shaderProperties->getString();
                glProgramState->setParameterAutoBinding(uniformName, value ? value : "");
                break;
            }
        }
    }

    // Samplers are nested blocks, not properties, so they need a loop of their own. A sampler
    // whose image cannot be loaded is skipped and the remaining ones are still read.
    while (Properties* space = shaderProperties->getNextNamespace()) {
        if (std::strcmp(space->getNamespace(), "sampler") == 0) parseSampler(glProgramState, space);
    }
    return true;
}

bool Material::parseSampler(GLProgramState* glProgramState, Properties* samplerProperties) {
    const char* path = samplerProperties->getString("path", nullptr);
    // A missing and an empty path are treated alike, before the texture cache is asked for
    // anything.
    if (!path || !*path) return false;
    TextureCache* cache = materialTextureCache();
    Texture2D* texture = cache ? cache->addImage(path) : nullptr;
    if (!texture) return false;

    Texture2D::TexParams texParams;
    const bool mipmap = materialUpper(samplerProperties->getString("mipmap", "false")) == "TRUE";
    // The mip levels are generated before the parameters are set, because a minification filter
    // that uses mipmaps needs a complete set of levels to sample from.
    if (mipmap) texture->generateMipmap();
    // Used when minFilter is absent or not recognised: GL_LINEAR_MIPMAP_NEAREST with mipmap
    // "true", otherwise GL_LINEAR, which reads the base level only.
    const GLuint defaultMin = mipmap ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;

    texParams.wrapS = materialWrap(samplerProperties->getString("wrapS", "CLAMP_TO_EDGE"));
    texParams.wrapT = materialWrap(samplerProperties->getString("wrapT", "CLAMP_TO_EDGE"));
    const char* minFilter = samplerProperties->getString("minFilter", nullptr);
    texParams.minFilter = minFilter ? materialMinFilter(materialUpper(minFilter), defaultMin) : defaultMin;
    texParams.magFilter = materialMagFilter(samplerProperties->getString("magFilter", "LINEAR"));
    // Parameters are set on the texture object, not on the uniform, so other users of the same
    // object see them too. If two samplers name one texture object, the later block decides.
    texture->setTexParameters(texParams);

    // The sampler block's id is the uniform's name, so it must match the sampler's name in the
    // shader.
    glProgramState->setUniformTexture(samplerProperties->getId(), texture);
    return true;
}

bool Material::parseRenderState(RenderState* renderState, Properties* renderStateProperties) {
    StateBlock* stateBlock = renderState->getStateBlock();
    if (!stateBlock) return false;
    renderStateProperties->rewind();
    // For a name listed twice, first "true" and then "false", the loop runs twice and passes
    // "true" both times, because the value is looked up by name.
    while (const char* property = renderStateProperties->getNextProperty()) {
        const std::string name = property;
        // The first value of a name counts, even when given again.
        const char* value = renderStateProperties->getString(property, "");
        stateBlock->setState(name, value ? value : "");
    }
    return true;
}

Technique* Material::getTechniqueByIndex(ssize_t index) const {
    // The index is signed, so negative values are refused explicitly; with three techniques 0 to 2
    // are accepted.
    if (index < 0 || index >= static_cast<ssize_t>(_techniques.size())) return nullptr;
    return _techniques.at(index);
}

Technique* Material::getTechniqueByName(const std::string& name) const {
    for (Technique* technique : _techniques) {
        if (technique->getName() == name) return technique;
    }
    return nullptr;
}

void Material::addTechnique(Technique* technique) {
    // Names are not checked for duplicates: a second technique with a name already in use is
    // stored, but getTechniqueByName keeps finding the earlier one.
    if (technique) _techniques.pushBack(technique);
}

void Material::setTechnique(const std::string& techniqueName) {
    if (Technique* technique = getTechniqueByName(techniqueName)) _currentTechnique = technique;
}

Material* Material::clone() const {
    auto* material = new (std::nothrow) Material();
    if (!material) return nullptr;
    cloneMaterialInto(material);
    // Autoreleased only after the copy is filled; a caller that wants to keep the clone must
    // retain it.
    material->autorelease();
    return material;
}

void Material::cloneMaterialInto(Material* material) const {
    RenderState::cloneInto(material);
    for (Technique* technique : _techniques) {
        Technique* copy = technique->clone();
        // A technique that cannot be cloned is left out, so the copy may hold fewer techniques and
        // its indices may shift.
        if (!copy) continue;
        copy->setOwner(material);
        // Passes keep their technique; the technique now belongs here.
        material->_techniques.pushBack(copy);
    }
    if (_currentTechnique) {
        // Looked up by name in the copy, because the source's pointer refers to the source's own
        // technique. The result is null when that technique could not be cloned.
        material->_currentTechnique = material->getTechniqueByName(_currentTechnique->getName());
    }
}

}  // namespace mosaic
