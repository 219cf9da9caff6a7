#include "extensions/assets-manager/EventListenerAssetsManagerEx.h"

#include <cstdio>
#include <new>

#include "extensions/assets-manager/AssetsManagerEx.h"
#include "extensions/assets-manager/EventAssetsManagerEx.h"

namespace mosaic {
namespace extension {

std::string EventListenerAssetsManagerEx::listenerIdFor(const AssetsManagerEx* manager) {
    if (!manager) return kAssetsManagerEventPrefix;
    // The address names the manager for a person reading a log; the object
    // id, never reused, keeps a manager made where a released one lived from
    // answering to that one's listeners.
    char name[64];
    std::snprintf(name, sizeof name, "%s%p#%u", kAssetsManagerEventPrefix,
                  static_cast<const void*>(manager), static_cast<const Ref*>(manager)->_id);
    return name;
}

EventListenerAssetsManagerEx* EventListenerAssetsManagerEx::create(
    AssetsManagerEx* manager, const std::function<void(EventAssetsManagerEx*)>& callback) {
    return initAutoreleased(new (std::nothrow) EventListenerAssetsManagerEx(),
                            [&](EventListenerAssetsManagerEx& listener) { return listener.init(manager, callback); });
}

bool EventListenerAssetsManagerEx::init(AssetsManagerEx* manager,
                                        const std::function<void(EventAssetsManagerEx*)>& callback) {
    return initWithId(manager, listenerIdFor(manager), callback);
}

bool EventListenerAssetsManagerEx::initWithId(
    AssetsManagerEx* manager, const std::string& id,
    const std::function<void(EventAssetsManagerEx*)>& callback) {
    _assetsManager = manager;
    _onAssetsManagerExEvent = callback;
    auto inner = [this](EventCustom* event) {
        auto* typed = dynamic_cast<EventAssetsManagerEx*>(event);
        if (_onAssetsManagerExEvent) _onAssetsManagerExEvent(typed);
    };
    return EventListenerCustom::init(id, inner);
}

bool EventListenerAssetsManagerEx::checkAvailable() {
    return EventListenerCustom::checkAvailable() && _assetsManager != nullptr && _onAssetsManagerExEvent != nullptr;
}

EventListenerAssetsManagerEx* EventListenerAssetsManagerEx::clone() {
    // The manager may be gone by now: the copy takes the id, not the manager's.
    const std::string id = getListenerID();
    return initAutoreleased(new (std::nothrow) EventListenerAssetsManagerEx(),
                            [&](EventListenerAssetsManagerEx& copy) {
                                return copy.initWithId(_assetsManager, id, _onAssetsManagerExEvent);
                            });
}

}  // namespace extension
}  // namespace mosaic
