/*
 * Stands in for a WebKit view by turning each load the delegate allows into a failure delivered
 * through the scheduler. loadURL, loadHTMLString and reload meet in startLoad, which records the
 * address and queues the callback; _alive and _generation then decide whether that callback still
 * counts.
 */
#include "engine/ui-gtk/RoomlessWebViewBackend.h"

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"
#include "engine/ui/WebViewUrls.h"

namespace mosaic {
namespace experimental {
namespace ui {

std::string webKitShortOfRoom(size_t addressSpaceLeft) {
    ProcessRoom room;
    room.addressSpace = addressSpaceLeft;
    return room.shortOf(ContentLimits::kRoomForWebKit);
}

RoomlessWebViewBackend::RoomlessWebViewBackend(WebViewBackendDelegate& delegate)
    : _delegate(delegate) {}

RoomlessWebViewBackend::~RoomlessWebViewBackend() { *_alive = false; }

void RoomlessWebViewBackend::loadURL(const std::string& url) { startLoad(url); }

void RoomlessWebViewBackend::loadHTMLString(const std::string&, const std::string& baseURL) {
    startLoad(webViewBaseUri(baseURL));
}

// A queued failure carries the generation it was made under: one queued at 0 is dropped once a
// stop moves the counter to 1.
void RoomlessWebViewBackend::stopLoading() { ++_generation; }

void RoomlessWebViewBackend::reload() {
    if (_hasLoaded) startLoad(_lastUrl);
}

void RoomlessWebViewBackend::startLoad(const std::string& url) {
    if (!_delegate.webViewShouldStartLoad(url)) return;
    _lastUrl = url;
    _hasLoaded = true;
    Director* director = Director::peekInstance();
    Scheduler* scheduler = director ? director->getScheduler() : nullptr;
    // Without a scheduler the address is still remembered for reload(), but no failure is
    // reported.
    if (!scheduler) return;
    // Told on the next frame, never inside the call that loads: the
    // delegate may remove the widget from its callback.
    std::weak_ptr<bool> alive = _alive;
    const unsigned generation = _generation;
    scheduler->performFunctionInMainThread([this, alive, generation, url] {
        std::shared_ptr<bool> live = alive.lock();
        // The alive test comes first, since after destruction there is no _generation left to
        // read.
        if (!live || !*live || generation != _generation) return;
        _delegate.webViewDidFailLoad(&url);
    });
}

}  // namespace ui
}  // namespace experimental
}  // namespace mosaic
