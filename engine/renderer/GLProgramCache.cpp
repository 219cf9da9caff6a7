/*
 * Keeps a process-wide table from names to shader programs. Creating the cache fills the table
 * with built-in program objects but compiles none of them; each stays in a second map of
 * uncompiled programs until getGLProgram first asks for it and builds it from the static source
 * table. Lookup, replacement and both reload paths consult that second map, so it has to stay in
 * step with the name table. Reloads rebuild a program inside its existing object, which keeps
 * pointers held elsewhere valid. A configuration event triggers the reload of the lit programs.
 */
#include "engine/renderer/GLProgramCache.h"

#include <cassert>
#include <cstdio>
#include <new>

#include "engine/foundation/Configuration.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerCustom.h"
#include "engine/foundation/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/shaders/BuiltinShaders.h"

namespace mosaic {

namespace {

// Owns one reference, given up in destroyInstance; other holders may keep the cache object alive
// beyond that.
GLProgramCache* s_sharedGLProgramCache = nullptr;

struct GLProgramCacheBuiltIn {
    const char* key;
    const char* vertex;
    const char* fragment;
};

// By type number. Types 25 and 26 are the particle programs in the reverse
// of their table (and load) order.
const GLProgramCacheBuiltIn glProgramCacheBuiltIns[GLProgramCache::kShaderType_MAX] = {
    {"ShaderPositionTextureColor", shaders::positionTextureColorVert, shaders::positionTextureColorFrag},
    {"ShaderPositionTextureColor_noMVP", shaders::positionTextureColorNoMVPVert, shaders::positionTextureColorFrag},
    {"ShaderPositionTextureColorAlphaTest", shaders::positionTextureColorVert,
     shaders::positionTextureColorAlphaTestFrag},
    {"ShaderPositionTextureColorAlphaTest_NoMV", shaders::positionTextureColorNoMVPVert,
     shaders::positionTextureColorAlphaTestFrag},
    {"ShaderPositionColor", shaders::positionColorVert, shaders::positionColorFrag},
    {"ShaderPositionColorTexAsPointsize", shaders::positionColorTexAsPointsizeVert, shaders::positionColorFrag},
    {"ShaderPositionColor_noMVP", shaders::positionTextureColorNoMVPVert, shaders::positionColorFrag},
    {"ShaderPositionTexture", shaders::positionTextureVert, shaders::positionTextureFrag},
    {"ShaderPositionTexture_uColor", shaders::positionTextureVert, shaders::positionTextureUColorFrag},
    {"ShaderPositionTextureA8Color", shaders::positionTextureColorVert, shaders::positionTextureA8ColorFrag},
    {"ShaderPosition_uColor", shaders::positionUColorVert, shaders::positionUColorFrag},
    {"ShaderPositionLengthTextureColor", shaders::positionLengthTextureColorVert,
     shaders::positionLengthTextureColorFrag},
    {"ShaderLabelDFNormal", shaders::positionTextureColorVert, shaders::labelDistanceFieldNormalFrag},
    {"ShaderLabelDFGlow", shaders::positionTextureColorVert, shaders::labelDistanceFieldGlowFrag},
    {"ShaderUIGrayScale", shaders::positionTextureColorNoMVPVert, shaders::positionGrayScaleFrag},
    {"ShaderLabelNormal", shaders::positionTextureColorVert, shaders::labelNormalFrag},
    {"ShaderLabelOutline", shaders::positionTextureColorVert, shaders::labelOutlineFrag},
    {"Shader3DPosition", shaders::mesh3DPositionVert, shaders::mesh3DColorFrag},
    {"Shader3DPositionTexture", shaders::mesh3DPositionVert, shaders::mesh3DColorTextureFrag},
    {"Shader3DSkinPositionTexture", shaders::mesh3DSkinPositionVert, shaders::mesh3DColorTextureFrag},
    {"Shader3DPositionNormal", shaders::mesh3DPositionNormalVert, shaders::mesh3DColorNormalFrag},
    {"Shader3DPositionNormalTexture", shaders::mesh3DPositionNormalVert, shaders::mesh3DColorNormalTextureFrag},
    {"Shader3DSkinPositionNormalTexture", shaders::mesh3DSkinPositionNormalVert,
     shaders::mesh3DColorNormalTextureFrag},
    {"Shader3DPositionBumpedNormalTexture", shaders::mesh3DPositionNormalVert,
     shaders::mesh3DColorNormalTextureFrag},
    {"Shader3DSkinPositionBumpedNormalTexture", shaders::mesh3DSkinPositionNormalVert,
     shaders::mesh3DColorNormalTextureFrag},
    {"Shader3DParticleTexture", shaders::particle3DVert, shaders::particle3DTextureFrag},
    {"Shader3DParticleColor", shaders::particle3DVert, shaders::particle3DColorFrag},
    {"Shader3DSkybox", shaders::skyboxVert, shaders::skyboxFrag},
    {"Shader3DTerrain", shaders::terrainVert, shaders::terrainFrag},
    {"ShaderCameraClear", shaders::cameraClearVert, shaders::cameraClearFrag},
    // Skinned meshes without texture coordinates, drawn in their colour.
    {"Shader3DSkinPosition", shaders::mesh3DSkinPositionVert, shaders::mesh3DColorFrag},
    {"Shader3DSkinPositionNormal", shaders::mesh3DSkinPositionNormalVert,
     shaders::mesh3DColorNormalFrag},
};

// The table order, in which the built-ins are compiled and added.
const int glProgramCacheLoadOrder[GLProgramCache::kShaderType_MAX] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
    15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 25, 27, 28, 29, 30, 31,
};

// The lit types are the run 20 to 24 plus 31, which sits apart at the end of the enum. Type 30
// lies next to it but has no normals and is not lit. A new lit type outside the run must be added
// here, or it gets no light-count defines and is skipped when the configuration changes.
bool glProgramCacheIsLit(int type) {
    return (type >= GLProgramCache::kShaderType_3DPositionNormal &&
            type <= GLProgramCache::kShaderType_3DSkinPositionBumpedNormalTex) ||
           type == GLProgramCache::kShaderType_3DSkinPositionNormal;
}

// Types 23 and 24 use the same sources as 21 and 22; only the define added for them in
// loadDefaultGLProgram makes them different programs.
bool glProgramCacheIsBumped(int type) {
    return type == GLProgramCache::kShaderType_3DPositionBumpedNormalTex ||
           type == GLProgramCache::kShaderType_3DSkinPositionBumpedNormalTex;
}

}  // namespace

// The first cache is generation 1, so a holder that starts from 0 never matches a cache that
// exists.
unsigned int GLProgramCache::s_generation = 0;

GLProgramCache* GLProgramCache::getInstance() {
    if (!s_sharedGLProgramCache) {
        // Counted before construction, so code that runs during init already sees the new number.
        ++s_generation;
        s_sharedGLProgramCache = new (std::nothrow) GLProgramCache();
        if (s_sharedGLProgramCache && !s_sharedGLProgramCache->init()) {
            delete s_sharedGLProgramCache;
            s_sharedGLProgramCache = nullptr;
        }
    }
    return s_sharedGLProgramCache;
}

GLProgramCache* GLProgramCache::peekInstance() { return s_sharedGLProgramCache; }

void GLProgramCache::destroyInstance() {
    GLProgramCache* cache = s_sharedGLProgramCache;
    // Cleared before the release, so that code reached from the destructor does not find a cache
    // that is being torn down.
    s_sharedGLProgramCache = nullptr;
    if (cache) cache->release();
}

GLProgramCache::GLProgramCache() = default;

GLProgramCache::~GLProgramCache() {
    // The keys here are plain addresses of programs released just below, so the map is emptied
    // first.
    _uncompiledBuiltIns.clear();
    for (auto& entry : _programs) {
        if (entry.second) entry.second->release();
    }
    _programs.clear();

    // The listener calls back into this cache: it must not outlive it. After
    // the director's reset it is no longer registered, and removing it again
    // is harmless.
    if (_configListener) {
        // Goes to the dispatcher kept since init rather than asking the director, which may no
        // longer have the same one.
        if (_configDispatcher) _configDispatcher->removeEventListener(_configListener);
        _configListener->release();
        _configListener = nullptr;
    }
    safeRelease(_configDispatcher);
}

// Without a director or dispatcher the cache still works; it just does not follow later
// configuration files.
bool GLProgramCache::init() {
    loadDefaultGLPrograms();

    Director* director = Director::getInstance();
    EventDispatcher* dispatcher = director ? director->getEventDispatcher() : nullptr;
    if (dispatcher) {
        _configListener = EventListenerCustom::create(
            "config_file_loaded", [this](EventCustom*) { reloadDefaultGLProgramsRelativeToLights(); });
        if (_configListener) {
            // Balanced by the release in the destructor. The listener and its dispatcher are kept
            // together, so a set listener means there is a dispatcher to remove it from.
            _configListener->retain();
            setRetained(_configDispatcher, dispatcher);
            dispatcher->addEventListenerWithFixedPriority(_configListener, -1);
        }
    }
    return true;
}

// A plain lookup that never compiles. The reload methods use it instead of getGLProgram, which
// would build each waiting program as a side effect.
GLProgram* GLProgramCache::findProgram(const std::string& key) const {
    auto it = _programs.find(key);
    return it == _programs.end() ? nullptr : it->second;
}

GLProgram* GLProgramCache::getGLProgram(const std::string& key) const {
    GLProgram* program = findProgram(key);
    if (!program) return nullptr;
    auto pending = _uncompiledBuiltIns.find(program);
    if (pending != _uncompiledBuiltIns.end()) {
        const int type = pending->second;
        // The type is copied first because erasing invalidates the iterator. Erasing before the
        // build also means that a program is tried once: if it fails, later lookups return the
        // same object without compiling again.
        _uncompiledBuiltIns.erase(pending);
        // Lookup is const for callers although the first one builds the program, hence the cast
        // here and the mutable map.
        const_cast<GLProgramCache*>(this)->loadDefaultGLProgram(program, type);
    }
    return program;
}

// A null program may be stored: the key then exists, but lookups give null just as for a missing
// key.
void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    auto it = _programs.find(key);
    if (it != _programs.end()) {
        // The cache already holds its reference to this program; retaining again would leave one
        // that is never released.
        if (it->second == program) return;
        GLProgram* old = it->second;
        // Must go with the table entry. A leftover mark would be keyed by the address of a program
        // that may be freed, and a later program at that address would be taken for an uncompiled
        // built-in.
        _uncompiledBuiltIns.erase(old);
        _programs.erase(it);
        // Retain first: the old and the new one may share the last reference.
        if (program) program->retain();
        if (old) old->release();
        _programs.emplace(key, program);
        return;
    }
    if (program) program->retain();
    _programs.emplace(key, program);
}

const char* GLProgramCache::getBuiltInKey(int type) {
    if (type < 0 || type >= kShaderType_MAX) return nullptr;
    return glProgramCacheBuiltIns[type].key;
}

std::string GLProgramCache::getShaderMacrosForLight() const {
    Configuration* configuration = Configuration::getInstance();
    char text[256];
    // The fixed text is 98 characters and an int takes at most 11, so the longest result is 131
    // characters and fits the buffer.
    std::snprintf(text, sizeof(text),
                  "\n#define MAX_DIRECTIONAL_LIGHT_NUM %d \n"
                  "\n#define MAX_POINT_LIGHT_NUM %d \n"
                  "\n#define MAX_SPOT_LIGHT_NUM %d \n",
                  configuration->getMaxSupportDirLightInShader(), configuration->getMaxSupportPointLightInShader(),
                  configuration->getMaxSupportSpotLightInShader());
    return std::string(text);
}

// The program is built inside the object passed in, which need not be stored in the cache. The
// uncompiled map is not touched here; getGLProgram removes the mark itself.
bool GLProgramCache::loadDefaultGLProgram(GLProgram* program, int type) {
    if (!program || type < 0 || type >= kShaderType_MAX) return false;
    const GLProgramCacheBuiltIn& builtIn = glProgramCacheBuiltIns[type];

    bool compiled;
    if (glProgramCacheIsLit(type)) {
        const std::string lights = getShaderMacrosForLight();
        const std::string bumped = glProgramCacheIsBumped(type) ? "\n#define USE_NORMAL_MAPPING 1 \n" : "";
        // The defines must stand ahead of the source that uses them, in both stages alike. For
        // type 23 the text is the three light counts, then USE_NORMAL_MAPPING, then the shared
        // source; for type 21 the middle part is empty.
        const std::string vertex = lights + bumped + builtIn.vertex;
        const std::string fragment = lights + bumped + builtIn.fragment;
        compiled = program->initWithByteArrays(vertex.c_str(), fragment.c_str());
    } else {
        compiled = program->initWithByteArrays(builtIn.vertex, builtIn.fragment);
        // An attribute binding takes effect at the next link, so it has to come between compiling
        // and linking.
        if (compiled && type == kShaderType_Position_uColor) program->bindAttribLocation("aVertex", 0);
    }

    const bool linked = compiled && program->link();
    if (program->getProgram()) program->updateUniforms();
    if (!linked) {
        // Drawing with a broken built-in shows nothing: make it impossible to miss.
        log("mosaic: ERROR: built-in shader program \"%s\" failed to %s; everything drawn with it will be missing",
            builtIn.key, compiled ? "link" : "compile");
        // Without a program object there is no GL context, not a faulty source.
        assert((!program->getProgram() || linked) && "a built-in shader program failed to build");
    }
    return linked;
}

// Only creates objects and marks them. Calling it again fills in missing keys and leaves stored
// programs, compiled or not, as they are.
void GLProgramCache::loadDefaultGLPrograms() {
    for (int type : glProgramCacheLoadOrder) {
        auto* program = new (std::nothrow) GLProgram();
        if (!program) continue;
        // The new program's own reference becomes the cache's; a key already
        // present keeps its program.
        if (!_programs.emplace(glProgramCacheBuiltIns[type].key, program).second) {
            program->release();
            continue;
        }
        // Reached only for an object that was really stored, so each mark has a matching table
        // entry.
        _uncompiledBuiltIns.emplace(program, type);
    }
}

void GLProgramCache::reloadDefaultGLPrograms() {
    // Every built-in, the grey-scale one included: after a lost context a
    // program left out would keep a dead GL name and draw nothing. The old GL
    // names died with the old context and are not deleted.
    for (int type = 0; type < kShaderType_MAX; ++type) {
        GLProgram* program = findProgram(glProgramCacheBuiltIns[type].key);
        // A program still waiting has nothing to rebuild; its first lookup will compile it in the
        // context current by then.
        if (!program || _uncompiledBuiltIns.count(program)) continue;
        program->reset();
        loadDefaultGLProgram(program, type);
    }
}

void GLProgramCache::reloadDefaultGLProgramsRelativeToLights() {
    for (int type = 0; type < kShaderType_MAX; ++type) {
        // For the other types the light counts are not part of the source, so rebuilding them
        // would give the same program.
        if (!glProgramCacheIsLit(type)) continue;
        GLProgram* program = findProgram(glProgramCacheBuiltIns[type].key);
        if (!program || _uncompiledBuiltIns.count(program)) continue;
        // The context is alive here: the old program object would leak.
        if (program->getProgram()) GL::deleteProgram(program->getProgram());
        program->reset();
        loadDefaultGLProgram(program, type);
    }
}

}  // namespace mosaic
