#include "engine/particle3d/observers/PUEventHandlerManager.h"

#include "engine/particle3d/observers/PUEventHandlerTypes.h"

namespace mosaic {

namespace {

template <typename T>
PUEventHandler* createAs() {
    return T::create();
}

}  // namespace

PUEventHandlerManager::PUEventHandlerManager()
    : _entries{{"DoAffector", &_doAffectorTranslator, &createAs<PUDoAffectorEventHandler>},
               {"DoEnableComponent", &_doEnableComponentTranslator, &createAs<PUDoEnableComponentEventHandler>},
               {"DoExpire", &_doExpireTranslator, &createAs<PUDoExpireEventHandler>},
               {"DoFreeze", &_doFreezeTranslator, &createAs<PUDoFreezeEventHandler>},
               {"DoPlacementParticle", &_doPlacementParticleTranslator,
                &createAs<PUDoPlacementParticleEventHandler>},
               {"DoScale", &_doScaleTranslator, &createAs<PUDoScaleEventHandler>},
               {"DoStopSystem", &_doStopSystemTranslator, &createAs<PUDoStopSystemEventHandler>}} {}

PUEventHandlerManager* PUEventHandlerManager::Instance() {
    static PUEventHandlerManager manager;
    return &manager;
}

const PUEventHandlerManager::Entry* PUEventHandlerManager::find(const std::string& type) const {
    for (const Entry& entry : _entries) {
        if (type == entry.type) return &entry;
    }
    return nullptr;
}

PUScriptTranslator* PUEventHandlerManager::getTranslator(const std::string& type) {
    const Entry* entry = find(type);
    return entry ? entry->translator : nullptr;
}

PUEventHandler* PUEventHandlerManager::createEventHandler(const std::string& type) {
    const Entry* entry = find(type);
    return entry ? entry->create() : nullptr;
}

std::vector<std::string> PUEventHandlerManager::getTypes() const {
    std::vector<std::string> types;
    for (const Entry& entry : _entries) types.push_back(entry.type);
    return types;
}

}  // namespace mosaic
