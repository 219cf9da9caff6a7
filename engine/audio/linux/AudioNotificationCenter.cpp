/*
 * Delivers named notifications to the handlers registered for them, within the process. One list
 * of observations is read and changed under a mutex, and post copies the matching ones before it
 * calls any handler unlocked. That lets a handler call back into the center without deadlock.
 * Serial numbers tie a copied observation to its entry in the live list.
 */
#include "engine/audio/linux/AudioNotificationCenter.h"

#include <algorithm>

namespace mosaic {

const char* const kAudioSessionInterruptionNotification = "AVAudioSessionInterruptionNotification";
const char* const kAudioSessionInterruptionTypeKey = "AVAudioSessionInterruptionTypeKey";
const char* const kApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
const char* const kApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
const char* const kApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";

AudioNotificationCenter* AudioNotificationCenter::getInstance() {
    // Never destroyed: observers unregister from destructors that may run at exit.
    static AudioNotificationCenter* center = new AudioNotificationCenter();
    return center;
}

void AudioNotificationCenter::addObserver(const void* owner, const std::string& name, Handler handler) {
    // Adding the same owner and name twice makes two observations, and one post then calls both
    // handlers. An empty handler is dropped, since calling an empty std::function throws.
    if (!handler) return;
    std::lock_guard<std::mutex> lock(_mutex);
    // The shared pointer lets post's copy keep the handler alive after its observation is erased,
    // so a handler may remove itself while it runs.
    _observations.push_back({_nextSerial++, owner, name, std::make_shared<Handler>(std::move(handler))});
}

void AudioNotificationCenter::removeObserver(const void* owner) {
    std::lock_guard<std::mutex> lock(_mutex);
    _observations.erase(std::remove_if(_observations.begin(), _observations.end(),
                                       [owner](const Observation& o) { return o.owner == owner; }),
                        _observations.end());
}

void AudioNotificationCenter::removeObserver(const void* owner, const std::string& name) {
    std::lock_guard<std::mutex> lock(_mutex);
    _observations.erase(
        std::remove_if(_observations.begin(), _observations.end(),
                       [owner, &name](const Observation& o) { return o.owner == owner && o.name == name; }),
        _observations.end());
}

void AudioNotificationCenter::post(const AudioNotification& notification) {
    // Snapshot first: handlers run unlocked and may change the registry; an
    // observation removed meanwhile is skipped.
    std::vector<Observation> matching;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        for (const auto& o : _observations)
            if (o.name == notification.name) matching.push_back(o);
    }
    for (const auto& o : matching) {
        bool stillThere = false;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // Matched by serial because owner and name can repeat. If the first of two handlers
            // removes the second, the second's serial is gone by now and it is not called; one
            // added during this post waits for the next.
            stillThere = std::any_of(_observations.begin(), _observations.end(),
                                     [&o](const Observation& x) { return x.serial == o.serial; });
        }
        if (stillThere) (*o.handler)(notification);
    }
}

void AudioNotificationCenter::post(const std::string& name) {
    AudioNotification notification;
    notification.name = name;
    post(notification);
}

std::size_t AudioNotificationCenter::observerCount(const std::string& name) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return static_cast<std::size_t>(std::count_if(_observations.begin(), _observations.end(),
                                                  [&name](const Observation& o) { return o.name == name; }));
}

}  // namespace mosaic
