#pragma once

#include <string>

#include "engine/foundation/Ref.h"
#include "engine/foundation/Value.h"

namespace mosaic {

class EventCustom;

// The engine version text: the product name, a hyphen and the version.
const char* mosaicVersion();

// The engine's settings store and its record of what the GPU can do: fixed
// build facts, the GL driver's capabilities (once a context exists) and
// whatever a configuration property list adds.
class Configuration : public Ref {
public:
    // What gatherGPUInfo reads from the driver; applyGPUInfo records it.
    struct GPUInfo {
        std::string vendor;
        std::string renderer;
        std::string version;
        bool hasExtensions = false;  // false when the driver gave no list
        std::string extensions;
        int maxTextureSize = 0;
        int maxTextureUnits = 0;
        int maxSamplesAllowed = 0;
    };

    static Configuration* getInstance();
    static void destroyInstance();

    ~Configuration() override;

    // Writes the build keys; always true.
    bool init();

    // Reads the capabilities of the current GL context.
    void gatherGPUInfo();
    // The part of gatherGPUInfo after the driver queries: fields, extension
    // flags and their dictionary keys.
    void applyGPUInfo(const GPUInfo& info);

    // True when the extension list is known and contains the text.
    bool checkForGLExtension(const std::string& searchName) const;
    // The recorded extension list; null before the GPU was probed.
    const char* getGLExtensions() const { return _glExtensionsKnown ? _glExtensions.c_str() : nullptr; }

    int getMaxTextureSize() const { return _maxTextureSize; }
    int getMaxModelviewStackDepth() const { return _maxModelviewStackDepth; }
    int getMaxTextureUnits() const { return _maxTextureUnits; }
    int getMaxSamplesAllowed() const { return _maxSamplesAllowed; }
    bool supportsNPOT() const { return _supportsNPOT; }
    bool supportsPVRTC() const { return _supportsPVRTC; }
    // The ETC1 and S3TC decoders in software are used on this platform
    // whatever the driver lists; the probe still records the driver's flags.
    bool supportsETC() const { return false; }
    bool supportsS3TC() const { return false; }
    bool supportsATITC() const { return _supportsATITC; }
    bool supportsBGRA8888() const { return _supportsBGRA8888; }
    bool supportsDiscardFramebuffer() const { return _supportsDiscardFramebuffer; }
    bool supportsShareableVAO() const { return _supportsShareableVAO; }
    bool supportsOESDepth24() const { return _supportsOESDepth24; }
    bool supportsOESPackedDepthStencil() const { return _supportsOESPackedDepthStencil; }
    int getMaxSupportDirLightInShader() const { return _maxDirLightInShader; }
    int getMaxSupportPointLightInShader() const { return _maxPointLightInShader; }
    int getMaxSupportSpotLightInShader() const { return _maxSpotLightInShader; }
    int getAnimate3DQuality() const { return _animate3DQuality; }

    // The stored value, or defaultValue when the key is absent. The result
    // refers to the stored value or to the argument: use it before the
    // argument's temporary ends.
    const Value& getValue(const std::string& key, const Value& defaultValue = Value::Null) const;
    void setValue(const std::string& key, const Value& value);

    // The value dictionary described by Value::getDescription.
    std::string getInfo() const;

    // Merges the "data" of a configuration property list ("metadata" with
    // "format" 1) without overwriting keys already present, takes the 3D
    // limits from it and dispatches "config_file_loaded". Any other file
    // changes nothing.
    void loadConfigFile(const std::string& filename);

private:
    Configuration();

    int _maxTextureSize = 0;
    int _maxModelviewStackDepth = 0;
    bool _supportsPVRTC = false;
    bool _supportsETC1 = false;
    bool _supportsS3TC = false;
    bool _supportsATITC = false;
    bool _supportsNPOT = false;
    bool _supportsBGRA8888 = false;
    bool _supportsDiscardFramebuffer = false;
    bool _supportsShareableVAO = false;
    bool _supportsOESDepth24 = false;
    bool _supportsOESPackedDepthStencil = false;
    int _maxSamplesAllowed = 0;
    int _maxTextureUnits = 0;
    // A copy: the driver's string dies with its context.
    bool _glExtensionsKnown = false;
    std::string _glExtensions;
    int _maxDirLightInShader = 1;
    int _maxPointLightInShader = 1;
    int _maxSpotLightInShader = 1;
    int _animate3DQuality = 1;
    ValueMap _valueDict;
    EventCustom* _loadedEvent = nullptr;
};

}  // namespace mosaic
