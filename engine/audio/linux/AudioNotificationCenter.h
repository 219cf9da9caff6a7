#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace mosaic {

// A notification: its name and a few integer details (for example the
// interruption type under "AVAudioSessionInterruptionTypeKey").
struct AudioNotification {
    std::string name;
    std::map<std::string, long> userInfo;
};

// The in-process registry through which the audio classes post and observe
// their notifications (interruptions, application activity, bad contexts).
// Observers are called synchronously on the posting thread, in the order they
// were added; an observer may add or remove observers while being called.
class AudioNotificationCenter {
public:
    using Handler = std::function<void(const AudioNotification&)>;

    static AudioNotificationCenter* getInstance();

    // Registers handler for notifications named name on behalf of owner.
    void addObserver(const void* owner, const std::string& name, Handler handler);
    // Removes every observation of owner (of one name, when given).
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const std::string& name);
    // Calls every observer of the notification's name.
    void post(const AudioNotification& notification);
    void post(const std::string& name);

    // Observations currently registered (for tests and diagnostics).
    std::size_t observerCount(const std::string& name) const;

private:
    struct Observation {
        unsigned long serial;
        const void* owner;
        std::string name;
        std::shared_ptr<Handler> handler;
    };

    mutable std::mutex _mutex;
    std::vector<Observation> _observations;
    unsigned long _nextSerial = 1;
};

// Notification names used by the audio classes.
extern const char* const kAudioSessionInterruptionNotification;     // "AVAudioSessionInterruptionNotification"
extern const char* const kAudioSessionInterruptionTypeKey;          // "AVAudioSessionInterruptionTypeKey"
extern const char* const kApplicationDidBecomeActiveNotification;   // "UIApplicationDidBecomeActiveNotification"
extern const char* const kApplicationWillResignActiveNotification;  // "UIApplicationWillResignActiveNotification"
extern const char* const kApplicationWillTerminateNotification;     // "UIApplicationWillTerminateNotification"

}  // namespace mosaic
