#pragma once

#include <functional>

#include "engine/foundation/EventListenerCustom.h"

namespace mosaic {
namespace extension {

class AssetsManagerEx;
class EventAssetsManagerEx;

// Answers the events of one manager only and hands them on typed.
class EventListenerAssetsManagerEx : public EventListenerCustom {
public:
    static EventListenerAssetsManagerEx* create(AssetsManagerEx* manager,
                                                const std::function<void(EventAssetsManagerEx*)>& callback);

    bool checkAvailable() override;
    EventListenerAssetsManagerEx* clone() override;

    // The listener id of a manager's events (and the events' name): unique
    // to that manager for the whole run, so a listener whose manager was
    // released hears no later manager, wherever that one is made.
    static std::string listenerIdFor(const AssetsManagerEx* manager);

    EventListenerAssetsManagerEx() = default;

protected:
    bool init(AssetsManagerEx* manager, const std::function<void(EventAssetsManagerEx*)>& callback);
    bool initWithId(AssetsManagerEx* manager, const std::string& id,
                    const std::function<void(EventAssetsManagerEx*)>& callback);

    std::function<void(EventAssetsManagerEx*)> _onAssetsManagerExEvent;
    AssetsManagerEx* _assetsManager = nullptr;  // not retained: only whether there is one is read
};

}  // namespace extension
}  // namespace mosaic
