#pragma once

#include <functional>
#include <vector>

#include "engine/foundation/EventListener.h"

namespace mosaic {

class Touch;

// Receives touches one at a time. Moves and ends reach it only for touches
// its onTouchBegan claimed; a swallowing listener keeps its touches from the
// listeners after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static const ListenerID LISTENER_ID;

    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool needSwallow) { _needSwallow = needSwallow; }
    bool isSwallowTouches() const { return _needSwallow; }

    // The touches whose onTouchBegan returned true and that have not ended.
    const std::vector<Touch*>& getClaimedTouches() const { return _claimedTouches; }

    bool checkAvailable() override;
    EventListenerTouchOneByOne* clone() override;

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

public:
    // Scripts construct with `new` and then call init.
    EventListenerTouchOneByOne() = default;
    bool init();

protected:

private:
    std::vector<Touch*> _claimedTouches;  // not retained
    bool _needSwallow = false;

    friend class EventDispatcher;
};

}  // namespace mosaic
