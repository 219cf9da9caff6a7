/*
 * Publishes the Configuration singleton to scripts: capability queries, limits, and the key and
 * value store. Scripts reach the object through the static getInstance, since the class has no
 * constructor. Most entries bind the C++ method directly; getValue goes through a lambda that
 * supplies a fallback and returns its own copy.
 */
#include "engine/scripting/js-bindings/auto/ConfigurationBindings.h"

#include <string>

#include "engine/foundation/Configuration.h"
#include "engine/foundation/Value.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

// destroyInstance is open to scripts too, so a script should fetch the object through getInstance
// when it needs it and not hold on to one across that call.
void js_mosaic_Configuration_register(BindingContext& ctx) {
    // The fallback of getValue may be left out and is then Value::Null: getValue("k") asks for "k"
    // with a null fallback, while getValue("k", 5) passes 5 on. The lambda returns a Value by
    // value, so the result does not point into the configuration's storage. The C++ getInfo is
    // published under the script name dumpInfo.
    ctx.cls<Configuration>("cc", "Configuration")
        .noConstructor()
        .method("supportsPVRTC", &Configuration::supportsPVRTC)
        .method("supportsOESDepth24", &Configuration::supportsOESDepth24)
        .method("getMaxModelviewStackDepth", &Configuration::getMaxModelviewStackDepth)
        .method("supportsShareableVAO", &Configuration::supportsShareableVAO)
        .method("supportsBGRA8888", &Configuration::supportsBGRA8888)
        .method("checkForGLExtension", &Configuration::checkForGLExtension)
        .method("supportsATITC", &Configuration::supportsATITC)
        .method("supportsNPOT", &Configuration::supportsNPOT)
        .method("init", &Configuration::init)
        .method("getAnimate3DQuality", &Configuration::getAnimate3DQuality)
        .method("getMaxSupportPointLightInShader", &Configuration::getMaxSupportPointLightInShader)
        .method("getMaxTextureSize", &Configuration::getMaxTextureSize)
        .method("setValue", &Configuration::setValue)
        .method("getMaxSupportSpotLightInShader", &Configuration::getMaxSupportSpotLightInShader)
        .method("supportsETC", &Configuration::supportsETC)
        .method("getMaxSupportDirLightInShader", &Configuration::getMaxSupportDirLightInShader)
        .method("loadConfigFile", &Configuration::loadConfigFile)
        .method("supportsDiscardFramebuffer", &Configuration::supportsDiscardFramebuffer)
        .method("supportsOESPackedDepthStencil", &Configuration::supportsOESPackedDepthStencil)
        .method("supportsS3TC", &Configuration::supportsS3TC)
        .method("dumpInfo", "getInfo", &Configuration::getInfo)
        .method("getMaxTextureUnits", &Configuration::getMaxTextureUnits)
        // The result is converted before anything else can change the map.
        .method("getValue", defaults([](Configuration& c, const std::string& key,
                                        const Value& fallback) { return Value(c.getValue(key, fallback)); },
                                     Value::Null))
        .method("gatherGPUInfo", &Configuration::gatherGPUInfo)
        .staticMethod("destroyInstance", &Configuration::destroyInstance)
        .staticMethod("getInstance", &Configuration::getInstance);
}

}  // namespace mosaic
