#pragma once

#include <functional>
#include <mutex>
#include <string>

namespace mosaic {

// Receives the session's interruptions directly (the audio manager is one).
class AudioSessionDelegate {
public:
    virtual ~AudioSessionDelegate() = default;
    virtual void beginInterruption() {}
    virtual void endInterruption() {}
};

// The process's audio session: its category, whether it is active, whether
// another program plays audio, the output route, the application's activity,
// and the interruptions the system would deliver. Linux has no such service,
// so this object keeps the state in process and lets the shell (or a test)
// raise the events: an interruption begins or ends, the application resigns
// or becomes active. Events are delivered synchronously on the calling thread
// to the delegate and through AudioNotificationCenter.
class AudioSession {
public:
    static const char* const CategoryAmbient;        // "AVAudioSessionCategoryAmbient"
    static const char* const CategorySoloAmbient;    // "AVAudioSessionCategorySoloAmbient"
    static const char* const CategoryPlayback;       // "AVAudioSessionCategoryPlayback"
    static const char* const CategoryPlayAndRecord;  // "AVAudioSessionCategoryPlayAndRecord"
    // Interruption types carried under kAudioSessionInterruptionTypeKey.
    static constexpr long InterruptionTypeEnded = 0;
    static constexpr long InterruptionTypeBegan = 1;

    static AudioSession* getInstance();

    // False (and no change) while categories are refused.
    bool setCategory(const std::string& category);
    std::string getCategory() const;
    // False (and no change) while activations are refused.
    bool setActive(bool active);
    bool isActive() const;
    bool isOtherAudioPlaying() const;
    // The output route's name; empty when there is no output.
    std::string getAudioRoute() const;
    bool isApplicationActive() const;

    // Not retained; cleared by passing null.
    void setDelegate(AudioSessionDelegate* delegate);
    AudioSessionDelegate* getDelegate() const;

    // Events.
    void beginInterruption();
    void endInterruption();
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationWillTerminate();

    // Conditions of the surroundings.
    void setOtherAudioPlaying(bool playing);
    void setAudioRoute(const std::string& route);
    // The next `count` calls of setActive fail.
    void refuseActivations(int count);
    void refuseCategories(bool refuse);
    // Number of setActive calls so far.
    int activationAttempts() const;
    // Waits of the session's users (retry pauses) go through here, so that a
    // test can count them instead of sleeping.
    void setSleepFunction(std::function<void(double)> sleeper);
    void sleep(double seconds);

    // Back to the start-up state: SoloAmbient, inactive, no other audio, route
    // "Speaker", application active, no refusals, no delegate, real sleeping.
    void reset();

private:
    AudioSession();

    mutable std::mutex _mutex;
    std::string _category;
    bool _active = false;
    bool _otherAudioPlaying = false;
    std::string _route;
    bool _applicationActive = true;
    AudioSessionDelegate* _delegate = nullptr;
    int _refusedActivations = 0;
    bool _refuseCategories = false;
    int _activationAttempts = 0;
    std::function<void(double)> _sleeper;
};

}  // namespace mosaic
