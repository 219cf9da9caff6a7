#pragma once

#include <string>
#include <unordered_map>

#include "engine/foundation/Ref.h"

namespace mosaic {

class EventDispatcher;
class EventListenerCustom;
class GLProgram;

// The process-wide store of named programs. On first use it holds the 30
// built-in programs under their keys (GLProgram::SHADER_NAME_...), each
// compiled the first time it is asked for, so a start-up compiles only the
// programs its first frame draws with; scripts and
// materials add their own. When a configuration file is loaded the lit
// programs are recompiled in place for the new light counts. Main thread
// only, with the GL context current.
class GLProgramCache : public Ref {
public:
    // The built-in programs by type (the argument of loadDefaultGLProgram).
    enum BuiltInType {
        kShaderType_PositionTextureColor = 0,
        kShaderType_PositionTextureColor_noMVP,
        kShaderType_PositionTextureColorAlphaTest,
        kShaderType_PositionTextureColorAlphaTestNoMV,
        kShaderType_PositionColor,
        kShaderType_PositionColorTextureAsPointsize,
        kShaderType_PositionColor_noMVP,
        kShaderType_PositionTexture,
        kShaderType_PositionTexture_uColor,
        kShaderType_PositionTextureA8Color,
        kShaderType_Position_uColor,
        kShaderType_PositionLengthTexureColor,
        kShaderType_LabelDistanceFieldNormal,
        kShaderType_LabelDistanceFieldGlow,
        kShaderType_UIGrayScale,
        kShaderType_LabelNormal,
        kShaderType_LabelOutline,
        kShaderType_3DPosition,
        kShaderType_3DPositionTex,
        kShaderType_3DSkinPositionTex,
        kShaderType_3DPositionNormal,
        kShaderType_3DPositionNormalTex,
        kShaderType_3DSkinPositionNormalTex,
        kShaderType_3DPositionBumpedNormalTex,
        kShaderType_3DSkinPositionBumpedNormalTex,
        kShaderType_3DParticleTex,
        kShaderType_3DParticleColor,
        kShaderType_3DSkyBox,
        kShaderType_3DTerrain,
        kShaderType_CameraClear,
        kShaderType_3DSkinPosition,
        kShaderType_3DSkinPositionNormal,
        kShaderType_MAX,
    };

    // Creates and loads the cache on first use.
    static GLProgramCache* getInstance();
    // Releases the cache and every program in it.
    static void destroyInstance();
    // Counts the caches made so far: holders of program states built from
    // an earlier cache (another GL context) know to rebuild them.
    static unsigned int getGeneration() { return s_generation; }
    // The cache if it exists, without creating it.
    static GLProgramCache* peekInstance();

    GLProgramCache();
    ~GLProgramCache() override;

    bool init();

    // Null when nothing (or null) is stored under the key. A built-in not
    // compiled yet is compiled (and linked) now, with the GL context current.
    GLProgram* getGLProgram(const std::string& key) const;
    // Replaces what is stored under the key; the cache keeps a reference.
    void addGLProgram(GLProgram* program, const std::string& key);

    // Adds the 30 built-in programs not yet present, each to be compiled on
    // its first getGLProgram.
    void loadDefaultGLPrograms();
    // Recompiles the compiled built-in programs in place (for a lost
    // context); the others compile in the new context when first asked for.
    void reloadDefaultGLPrograms();
    // Recompiles the compiled lit programs in place with the current light
    // counts (the others take them when first compiled).
    void reloadDefaultGLProgramsRelativeToLights();
    // How many built-ins have not been compiled yet (diagnostics and tests).
    std::size_t getUncompiledBuiltInCount() const { return _uncompiledBuiltIns.size(); }

    // Compiles and links built-in program `type` into the object. False when
    // the type is unknown or the program does not compile or link; a failure
    // of a built-in is logged as an error (and asserts in debug builds).
    bool loadDefaultGLProgram(GLProgram* program, int type);
    // The light-count defines of the lit programs.
    std::string getShaderMacrosForLight() const;

    // The cache key of a built-in type, or null for an unknown type.
    static const char* getBuiltInKey(int type);
    std::size_t size() const { return _programs.size(); }

private:
    static unsigned int s_generation;
    std::unordered_map<std::string, GLProgram*> _programs;
    // Built-in programs stored but not compiled yet, with their types.
    mutable std::unordered_map<const GLProgram*, int> _uncompiledBuiltIns;
    GLProgram* findProgram(const std::string& key) const;
    // The "config_file_loaded" listener and the dispatcher it is on, both
    // retained so the listener can be taken away when the cache goes.
    EventListenerCustom* _configListener = nullptr;
    EventDispatcher* _configDispatcher = nullptr;
};

}  // namespace mosaic
