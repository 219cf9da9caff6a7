#include "extensions/assets-manager/EventListenerAssetsManagerEx.h"

#include <cstdio>
#include <new>

#include "extensions/assets-manager/EventAssetsManagerEx.h"

namespace mosaic {
namespace extension {

std::string EventListenerAssetsManagerEx::listenerIdFor(const AssetsManagerEx* manager) {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(manager));
    return std::string(kAssetsManagerEventPrefix) + address;
}

EventListenerAssetsManagerEx* EventListenerAssetsManagerEx::create(
    AssetsManagerEx* manager, const std::function<void(EventAssetsManagerEx*)>& callback) {
    return initAutoreleased(new (std::nothrow) EventListenerAssetsManagerEx(),
                            [&](EventListenerAssetsManagerEx& listener) { return listener.init(manager, callback); });
}

bool EventListenerAssetsManagerEx::init(AssetsManagerEx* manager,
                                        const std::function<void(EventAssetsManagerEx*)>& callback) {
    _assetsManager = manager;
    _onAssetsManagerExEvent = callback;
    auto inner = [this](EventCustom* event) {
        auto* typed = dynamic_cast<EventAssetsManagerEx*>(event);
        if (_onAssetsManagerExEvent) _onAssetsManagerExEvent(typed);
    };
    return EventListenerCustom::init(listenerIdFor(manager), inner);
}

bool EventListenerAssetsManagerEx::checkAvailable() {
    return EventListenerCustom::checkAvailable() && _assetsManager != nullptr && _onAssetsManagerExEvent != nullptr;
}

EventListenerAssetsManagerEx* EventListenerAssetsManagerEx::clone() {
    return create(_assetsManager, _onAssetsManagerExEvent);
}

}  // namespace extension
}  // namespace mosaic
