#include "engine/particle3d/observers/PUEventHandlerManager.h"

#include "engine/particle3d/observers/PUEventHandlerTypes.h"

namespace mosaic {

PUEventHandlerManager* PUEventHandlerManager::Instance() {
    static PUEventHandlerManager manager;
    return &manager;
}

PUScriptTranslator* PUEventHandlerManager::getTranslator(const std::string& type) {
    if (type == "DoAffector") return &_doAffectorTranslator;
    if (type == "DoEnableComponent") return &_doEnableComponentTranslator;
    if (type == "DoExpire") return &_doExpireTranslator;
    if (type == "DoFreeze") return &_doFreezeTranslator;
    if (type == "DoPlacementParticle") return &_doPlacementParticleTranslator;
    if (type == "DoScale") return &_doScaleTranslator;
    if (type == "DoStopSystem") return &_doStopSystemTranslator;
    return nullptr;
}

PUEventHandler* PUEventHandlerManager::createEventHandler(const std::string& type) {
    if (type == "DoAffector") return PUDoAffectorEventHandler::create();
    if (type == "DoEnableComponent") return PUDoEnableComponentEventHandler::create();
    if (type == "DoExpire") return PUDoExpireEventHandler::create();
    if (type == "DoFreeze") return PUDoFreezeEventHandler::create();
    if (type == "DoPlacementParticle") return PUDoPlacementParticleEventHandler::create();
    if (type == "DoScale") return PUDoScaleEventHandler::create();
    if (type == "DoStopSystem") return PUDoStopSystemEventHandler::create();
    return nullptr;
}

}  // namespace mosaic
