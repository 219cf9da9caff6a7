#include "engine/foundation/Configuration.h"

#include "engine/platform/GLCalls.h"

#include <new>

#include "engine/foundation/Director.h"
#include "engine/foundation/EventCustom.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {

namespace {

Configuration* configurationInstance = nullptr;

// GL_MAX_SAMPLES_APPLE; the same number as ES 3's GL_MAX_SAMPLES.
constexpr GLenum kConfigurationMaxSamples = 0x8D57;

std::string configurationGLString(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

int configurationGLInteger(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return int(value);
}

}  // namespace

const char* mosaicVersion() {
    return "mosaic-3.11.1";
}

Configuration::Configuration() {
    _valueDict.max_load_factor(1.0f);
    _loadedEvent = new (std::nothrow) EventCustom("config_file_loaded");
}

Configuration::~Configuration() {
    safeRelease(_loadedEvent);
}

Configuration* Configuration::getInstance() {
    if (!configurationInstance) {
        configurationInstance = new (std::nothrow) Configuration();
        if (configurationInstance) configurationInstance->init();
    }
    return configurationInstance;
}

void Configuration::destroyInstance() {
    safeRelease(configurationInstance);
}

bool Configuration::init() {
    _valueDict["mosaic.version"] = Value(mosaicVersion());
    _valueDict["mosaic.compiled_with_profiler"] = Value(false);
    _valueDict["mosaic.compiled_with_gl_state_cache"] = Value(true);
    _valueDict["mosaic.build_type"] = Value("RELEASE");
    return true;
}

void Configuration::gatherGPUInfo() {
    GPUInfo info;
    info.vendor = configurationGLString(GL_VENDOR);
    info.renderer = configurationGLString(GL_RENDERER);
    info.version = configurationGLString(GL_VERSION);
    const GLubyte* extensions = glGetString(GL_EXTENSIONS);
    info.hasExtensions = extensions != nullptr;
    if (extensions) info.extensions = reinterpret_cast<const char*>(extensions);
    info.maxTextureSize = configurationGLInteger(GL_MAX_TEXTURE_SIZE);
    info.maxTextureUnits = configurationGLInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS);
    info.maxSamplesAllowed = configurationGLInteger(kConfigurationMaxSamples);
    // A driver without the multisample query flags it as an invalid enum;
    // clear that so later error checks do not report it as their own.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    applyGPUInfo(info);
}

void Configuration::applyGPUInfo(const GPUInfo& info) {
    _valueDict["gl.vendor"] = Value(info.vendor);
    _valueDict["gl.renderer"] = Value(info.renderer);
    _valueDict["gl.version"] = Value(info.version);

    _glExtensionsKnown = info.hasExtensions;
    _glExtensions = info.hasExtensions ? info.extensions : std::string();

    _maxTextureSize = info.maxTextureSize;
    _valueDict["gl.max_texture_size"] = Value(_maxTextureSize);
    _maxTextureUnits = info.maxTextureUnits;
    _valueDict["gl.max_texture_units"] = Value(_maxTextureUnits);
    _maxSamplesAllowed = info.maxSamplesAllowed;
    _valueDict["gl.max_samples_allowed"] = Value(_maxSamplesAllowed);

    // Each capability as its member and as a "gl.supports_*" value, in this
    // order; one without an extension is always there (NPOT is core GLES 2).
    struct Support {
        bool Configuration::*member;
        const char* key;
        const char* extension;
    };
    static const Support supports[] = {
        {&Configuration::_supportsETC1, "gl.supports_ETC1", "GL_OES_compressed_ETC1_RGB8_texture"},
        {&Configuration::_supportsS3TC, "gl.supports_S3TC", "GL_EXT_texture_compression_s3tc"},
        {&Configuration::_supportsATITC, "gl.supports_ATITC", "GL_AMD_compressed_ATC_texture"},
        {&Configuration::_supportsPVRTC, "gl.supports_PVRTC", "GL_IMG_texture_compression_pvrtc"},
        {&Configuration::_supportsNPOT, "gl.supports_NPOT", nullptr},
        // Three eights: a prefix of the IMG extension's full name.
        {&Configuration::_supportsBGRA8888, "gl.supports_BGRA8888", "GL_IMG_texture_format_BGRA888"},
        {&Configuration::_supportsDiscardFramebuffer, "gl.supports_discard_framebuffer", "GL_EXT_discard_framebuffer"},
        // Any vendor's vertex-array-object extension.
        {&Configuration::_supportsShareableVAO, "gl.supports_vertex_array_object", "vertex_array_object"},
        {&Configuration::_supportsOESDepth24, "gl.supports_OES_depth24", "GL_OES_depth24"},
        {&Configuration::_supportsOESPackedDepthStencil, "gl.supports_OES_packed_depth_stencil",
         "GL_OES_packed_depth_stencil"},
    };
    for (const Support& support : supports) {
        this->*support.member = !support.extension || checkForGLExtension(support.extension);
        _valueDict[support.key] = Value(this->*support.member);
    }
}

bool Configuration::checkForGLExtension(const std::string& searchName) const {
    return _glExtensionsKnown && _glExtensions.find(searchName) != std::string::npos;
}

const Value& Configuration::getValue(const std::string& key, const Value& defaultValue) const {
    auto it = _valueDict.find(key);
    return it != _valueDict.end() ? it->second : defaultValue;
}

void Configuration::setValue(const std::string& key, const Value& value) {
    _valueDict[key] = value;
}

std::string Configuration::getInfo() const {
    return Value(_valueDict).getDescription();
}

void Configuration::loadConfigFile(const std::string& filename) {
    ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(filename);

    auto metadata = dict.find("metadata");
    if (metadata == dict.end() || metadata->second.getType() != Value::Type::MAP) return;
    const ValueMap& meta = metadata->second.asValueMap();
    auto format = meta.find("format");
    if (format == meta.end() || format->second.asInt() != 1) return;
    auto data = dict.find("data");
    if (data == dict.end() || data->second.getType() != Value::Type::MAP) return;

    // Settings already made by the engine or the scripts win over the file.
    for (const auto& entry : data->second.asValueMap()) {
        if (_valueDict.find(entry.first) == _valueDict.end()) _valueDict.emplace(entry.first, entry.second);
    }

    struct LimitKey {
        const char* key;
        int* field;
    };
    const LimitKey limits[] = {
        {"mosaic.3d.max_dir_light_in_shader", &_maxDirLightInShader},
        {"mosaic.3d.max_point_light_in_shader", &_maxPointLightInShader},
        {"mosaic.3d.max_spot_light_in_shader", &_maxSpotLightInShader},
        {"mosaic.3d.animate_quality", &_animate3DQuality},
    };
    for (const LimitKey& limit : limits) {
        auto it = _valueDict.find(limit.key);
        if (it != _valueDict.end()) {
            *limit.field = it->second.asInt();
        } else {
            _valueDict[limit.key] = Value(*limit.field);
        }
    }

    if (!_loadedEvent) return;
    // The event object is reused: a listener that stopped the last dispatch
    // must not silence this one.
    _loadedEvent->resetStopped();
    // Listeners live on the director's dispatcher; without a director there
    // is nobody to tell, and loading settings must not create one.
    Director* director = Director::peekInstance();
    if (director && director->getEventDispatcher()) director->getEventDispatcher()->dispatchEvent(_loadedEvent);
}

}  // namespace mosaic
