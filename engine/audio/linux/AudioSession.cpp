/*
 * Holds the state of the process's audio session and turns the shell's calls into events. State
 * sits behind one mutex, and the event methods make their change first, release the lock, then
 * call the delegate or the notification center. Receivers may therefore query or change the
 * session from inside a callback. Refusals and a replaceable sleep function let a caller rehearse
 * failed activations and retry pauses without real waiting.
 */
#include "engine/audio/linux/AudioSession.h"

#include <chrono>
#include <thread>

#include "engine/audio/linux/AudioNotificationCenter.h"

namespace mosaic {

const char* const AudioSession::CategoryAmbient = "AVAudioSessionCategoryAmbient";
const char* const AudioSession::CategorySoloAmbient = "AVAudioSessionCategorySoloAmbient";
const char* const AudioSession::CategoryPlayback = "AVAudioSessionCategoryPlayback";
const char* const AudioSession::CategoryPlayAndRecord = "AVAudioSessionCategoryPlayAndRecord";

AudioSession* AudioSession::getInstance() {
    static AudioSession* session = new AudioSession();
    return session;
}

AudioSession::AudioSession() { reset(); }

// Also run by the constructor, so the start-up and reset states cannot drift apart. The delegate
// pointer is only dropped, and observers in AudioNotificationCenter stay registered.
void AudioSession::reset() {
    std::lock_guard<std::mutex> lock(_mutex);
    _category = CategorySoloAmbient;
    _active = false;
    _otherAudioPlaying = false;
    _route = "Speaker";
    _applicationActive = true;
    _delegate = nullptr;
    _refusedActivations = 0;
    _refuseCategories = false;
    _activationAttempts = 0;
    _sleeper = nullptr;
}

bool AudioSession::setCategory(const std::string& category) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_refuseCategories || category.empty()) return false;
    _category = category;
    return true;
}

std::string AudioSession::getCategory() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _category;
}

bool AudioSession::setActive(bool active) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Refused calls count as attempts, and requests to deactivate use up refusals too. After
    // refuseActivations(2) the first two calls return false, the third sets the state, and the
    // attempt count has grown by 3.
    ++_activationAttempts;
    if (_refusedActivations > 0) {
        --_refusedActivations;
        return false;
    }
    _active = active;
    return true;
}

bool AudioSession::isActive() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _active;
}

bool AudioSession::isOtherAudioPlaying() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _otherAudioPlaying;
}

std::string AudioSession::getAudioRoute() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _route;
}

bool AudioSession::isApplicationActive() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _applicationActive;
}

void AudioSession::setDelegate(AudioSessionDelegate* delegate) {
    std::lock_guard<std::mutex> lock(_mutex);
    _delegate = delegate;
}

AudioSessionDelegate* AudioSession::getDelegate() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _delegate;
}

namespace {
void audioSessionPostInterruption(long type) {
    AudioNotification notification;
    notification.name = kAudioSessionInterruptionNotification;
    notification.userInfo[kAudioSessionInterruptionTypeKey] = type;
    AudioNotificationCenter::getInstance()->post(notification);
}
}  // namespace

void AudioSession::beginInterruption() {
    {
        // The session turns inactive before anyone is told, so a delegate that asks isActive gets
        // false. The lock must end with this block, because getDelegate takes the same
        // non-recursive mutex.
        std::lock_guard<std::mutex> lock(_mutex);
        _active = false;
    }
    if (AudioSessionDelegate* delegate = getDelegate()) delegate->beginInterruption();
    audioSessionPostInterruption(InterruptionTypeBegan);
}

void AudioSession::endInterruption() {
    // Leaves _active as it is: a receiver that wants the session active again calls
    // setActive(true) itself. The delegate hears of the end before the observers do.
    if (AudioSessionDelegate* delegate = getDelegate()) delegate->endInterruption();
    audioSessionPostInterruption(InterruptionTypeEnded);
}

void AudioSession::applicationWillResignActive() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _applicationActive = false;
    }
    AudioNotificationCenter::getInstance()->post(kApplicationWillResignActiveNotification);
}

void AudioSession::applicationDidBecomeActive() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _applicationActive = true;
    }
    AudioNotificationCenter::getInstance()->post(kApplicationDidBecomeActiveNotification);
}

void AudioSession::applicationWillTerminate() {
    AudioNotificationCenter::getInstance()->post(kApplicationWillTerminateNotification);
}

void AudioSession::setOtherAudioPlaying(bool playing) {
    std::lock_guard<std::mutex> lock(_mutex);
    _otherAudioPlaying = playing;
}

void AudioSession::setAudioRoute(const std::string& route) {
    std::lock_guard<std::mutex> lock(_mutex);
    _route = route;
}

void AudioSession::refuseActivations(int count) {
    std::lock_guard<std::mutex> lock(_mutex);
    // A negative count becomes zero, and a new call replaces the remaining count rather than
    // adding to it.
    _refusedActivations = count > 0 ? count : 0;
}

void AudioSession::refuseCategories(bool refuse) {
    std::lock_guard<std::mutex> lock(_mutex);
    _refuseCategories = refuse;
}

int AudioSession::activationAttempts() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _activationAttempts;
}

void AudioSession::setSleepFunction(std::function<void(double)> sleeper) {
    std::lock_guard<std::mutex> lock(_mutex);
    _sleeper = std::move(sleeper);
}

void AudioSession::sleep(double seconds) {
    std::function<void(double)> sleeper;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Copied so that the wait runs unlocked: other threads can use the session meanwhile, and
        // the function may itself call setSleepFunction.
        sleeper = _sleeper;
    }
    // A replacement function receives zero and negative waits too, while the real sleep skips
    // them.
    if (sleeper) {
        sleeper(seconds);
    } else if (seconds > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
}

}  // namespace mosaic
