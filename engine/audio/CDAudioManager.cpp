/*
 * Creates and releases the one shared audio manager and lets it steer the music channels, the
 * sound engine and the audio session. The static functions share the pointer, state and configured
 * mode under a class lock, and creation can run on a thread that end joins. The mode chosen in
 * setMode fixes the session category and whether background music may play, which the play and
 * resume calls then check. Resigning and interruption each leave a flag behind, and the matching
 * return call does nothing unless that flag is set.
 */
#include "engine/audio/CDAudioManager.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <mutex>
#include <thread>

#include "engine/audio/CDSoundEngine.h"
#include "engine/audio/linux/AudioNotificationCenter.h"

namespace simpleaudio {

const char* const kCDN_AudioManagerInitialised = "kCDN_AudioManagerInitialised";

namespace {
// Guards the variables below. It is recursive because initAsynchronously calls configure while
// already holding it.
std::recursive_mutex cdAudioManagerClassLock;
CDAudioManager* cdAudioManagerShared = nullptr;
CDManagerState cdAudioManagerState = CDManagerStateNone;
int cdAudioManagerConfiguredMode = CDModeMusicUnlessOtherAudio;
// Tells a mode set through configure from the default one.
bool cdAudioManagerConfigured = false;
std::unique_ptr<std::thread> cdAudioManagerInitThread;

void cdAudioManagerJoinInitThread() {
    std::unique_ptr<std::thread> thread;
    {
        std::lock_guard<std::recursive_mutex> lock(cdAudioManagerClassLock);
        // The thread is moved out under the lock but joined after its release: it needs the same
        // lock in sharedManager, so joining while holding it would deadlock. The move also means
        // that a second caller finds nothing to join.
        thread = std::move(cdAudioManagerInitThread);
    }
    if (thread && thread->joinable() && thread->get_id() != std::this_thread::get_id()) thread->join();
}
}  // namespace

void CDAsynchInitialiser::main() { CDAudioManager::sharedManager(); }

// Creates the manager on first use. Callers racing here, the init thread among them, are
// serialized by the lock, so one of them constructs it and the others get the same pointer. The
// result is not retained for the caller.
CDAudioManager* CDAudioManager::sharedManager() {
    bool created = false;
    CDAudioManager* manager = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(cdAudioManagerClassLock);
        if (!cdAudioManagerShared) {
            if (!cdAudioManagerConfigured) cdAudioManagerConfiguredMode = CDModeMusicUnlessOtherAudio;
            cdAudioManagerShared = new CDAudioManager(cdAudioManagerConfiguredMode);
            cdAudioManagerState = CDManagerStateReady;
            created = true;
        }
        manager = cdAudioManagerShared;
    }
    // Posted by the creating call alone and with the lock released, so an observer may wait for
    // another thread that asks for the manager without a deadlock.
    if (created) mosaic::AudioNotificationCenter::getInstance()->post(kCDN_AudioManagerInitialised);
    return manager;
}

CDAudioManager* CDAudioManager::existingManager() {
    std::lock_guard<std::recursive_mutex> lock(cdAudioManagerClassLock);
    return cdAudioManagerShared;
}

CDManagerState CDAudioManager::sharedManagerState() {
    std::lock_guard<std::recursive_mutex> lock(cdAudioManagerClassLock);
    return cdAudioManagerState;
}

// Takes effect when the manager is next created; one that exists keeps its mode until setMode is
// called on it.
void CDAudioManager::configure(int mode) {
    std::lock_guard<std::recursive_mutex> lock(cdAudioManagerClassLock);
    cdAudioManagerConfiguredMode = mode;
    cdAudioManagerConfigured = true;
}

// Returns at once and leaves the creation to a thread. Once the state has left None, further calls
// do nothing and their mode is ignored.
void CDAudioManager::initAsynchronously(int mode) {
    std::lock_guard<std::recursive_mutex> lock(cdAudioManagerClassLock);
    if (cdAudioManagerState != CDManagerStateNone) return;
    // Set before the thread starts, so a second call cannot start another one. The new thread
    // waits in sharedManager until this function gives up the lock.
    cdAudioManagerState = CDManagerStateStarting;
    configure(mode);
    cdAudioManagerInitThread = std::make_unique<std::thread>([]() {
        CDAsynchInitialiser initialiser;
        initialiser.main();
    });
}

void CDAudioManager::end() {
    // A creation still under way finishes first, so that it is released too.
    cdAudioManagerJoinInitThread();
    CDAudioManager* manager = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(cdAudioManagerClassLock);
        manager = cdAudioManagerShared;
        // Cleared under the lock before the release, so existingManager returns null while the old
        // manager is being torn down. The release itself runs unlocked, as the destructor calls
        // into other objects.
        cdAudioManagerShared = nullptr;
    }
    if (manager) manager->release();
}

CDAudioManager::CDAudioManager(int mode) {
    mosaic::AudioSession::getInstance()->setDelegate(this);
    _mode = mode;
    backgroundMusicCompletionSelector = nullptr;
    _isObservingAppEvents = false;
    _mute = false;
    _resigned = false;
    _interrupted = false;
    enabled_ = true;
    _audioSessionActive = false;
    // Decides the category and willPlayBackgroundMusic_ from the mode, asking the session about
    // other audio where the mode depends on it.
    setMode(mode);
    soundEngine_ = new CDSoundEngine();
    for (int i = 0; i < 2; ++i) {
        auto* channel = new CDLongAudioSource();
        // Only channel 0 is flagged as background music; after an interruption such a channel asks
        // the manager whether it may play.
        channel->setBackgroundMusic(i == kASC_Left);
        audioSourceChannels.push_back(channel);
    }
    backgroundMusic_ = audioSourceChannels[kASC_Left];
    // The second channel gets no delegate here, so its finish does not reach the completion
    // selector.
    backgroundMusic_->setDelegate(this);
    mosaic::AudioNotificationCenter::getInstance()->addObserver(this, kCDN_BadAlContext,
                                                                [this](const mosaic::AudioNotification&) {
                                                                    badAlContextHandler();
                                                                });
}

CDAudioManager::~CDAudioManager() {
    // Needs the channel that backgroundMusic_ points to, so it comes before the channels are
    // released.
    stopBackgroundMusic();
    if (soundEngine_) {
        soundEngine_->release();
        soundEngine_ = nullptr;
    }
    mosaic::AudioNotificationCenter::getInstance()->removeObserver(this);
    audioSessionSetActive(false);
    for (CDLongAudioSource* channel : audioSourceChannels) {
        // A channel can outlive the manager if someone else retains it, so its pointer back is cut
        // before the release.
        channel->setDelegate(nullptr);
        channel->release();
    }
    audioSourceChannels.clear();
    // Just an alias of channel 0, whose reference was dropped in the loop above.
    backgroundMusic_ = nullptr;
    mosaic::AudioSession* session = mosaic::AudioSession::getInstance();
    // Another object may have become the delegate since, and is then left in place.
    if (session->getDelegate() == this) session->setDelegate(nullptr);
}

// Maps the mode to a session category and to the permission for music. An unknown mode is kept in
// _mode but handled like CDModeMusicUnlessOtherAudio.
void CDAudioManager::setMode(int mode) {
    _mode = mode;
    switch (mode) {
        case CDModeEffectsShared:
            _audioSessionCategory = mosaic::AudioSession::CategoryAmbient;
            willPlayBackgroundMusic_ = false;
            break;
        case CDModeEffectsAndMusic:
            _audioSessionCategory = mosaic::AudioSession::CategorySoloAmbient;
            willPlayBackgroundMusic_ = true;
            break;
        case CDModePlayback:
            _audioSessionCategory = mosaic::AudioSession::CategoryPlayback;
            willPlayBackgroundMusic_ = true;
            break;
        case CDModePlayAndRecord:
            _audioSessionCategory = mosaic::AudioSession::CategoryPlayAndRecord;
            willPlayBackgroundMusic_ = true;
            break;
        case CDModeMusicUnlessOtherAudio:
        default:
            // Judged anew on each call, so the same mode can give different results: with other
            // audio playing the category is ambient and music is held back, otherwise it is solo
            // ambient and music may play.
            if (isOtherAudioPlaying()) {
                _audioSessionCategory = mosaic::AudioSession::CategoryAmbient;
                willPlayBackgroundMusic_ = false;
            } else {
                _audioSessionCategory = mosaic::AudioSession::CategorySoloAmbient;
                willPlayBackgroundMusic_ = true;
            }
            break;
    }
    audioSessionSetCategory(_audioSessionCategory);
}

bool CDAudioManager::isOtherAudioPlaying() const { return mosaic::AudioSession::getInstance()->isOtherAudioPlaying(); }

// An empty audio route is taken to mean a muted device.
bool CDAudioManager::isDeviceMuted() const { return mosaic::AudioSession::getInstance()->getAudioRoute().empty(); }

bool CDAudioManager::audioSessionSetActive(bool active) {
    if (mosaic::AudioSession::getInstance()->setActive(active)) {
        // The flag follows the session only on success, so a refused change leaves the last known
        // state.
        _audioSessionActive = active;
        return true;
    }
    return false;
}

bool CDAudioManager::audioSessionSetCategory(const std::string& category) {
    return mosaic::AudioSession::getInstance()->setCategory(category);
}

CDLongAudioSource* CDAudioManager::audioSourceForChannel(int channel) const {
    // With the two channels made in the constructor, 0 and 1 are valid; -1 or 2 gives null, which
    // audioSourceLoad passes on.
    if (channel < 0 || channel >= static_cast<int>(audioSourceChannels.size())) return nullptr;
    return audioSourceChannels[channel];
}

CDLongAudioSource* CDAudioManager::audioSourceLoad(const std::string& filePath, int channel) {
    CDLongAudioSource* source = audioSourceForChannel(channel);
    if (source) source->load(filePath);
    return source;
}

bool CDAudioManager::isBackgroundMusicPlaying() const { return backgroundMusic_ && backgroundMusic_->isPlaying(); }

void CDAudioManager::preloadBackgroundMusic(const std::string& filePath) {
    if (backgroundMusic_) backgroundMusic_->load(filePath);
}

void CDAudioManager::playBackgroundMusic(const std::string& filePath, bool loop) {
    if (!backgroundMusic_) return;
    backgroundMusic_->load(filePath);
    // -1 repeats without end and 0 plays the file once. The file is loaded and the loop count set
    // even when the mode or mute then holds back the play call below.
    backgroundMusic_->setNumberOfLoops(loop ? -1 : 0);
    if (willPlayBackgroundMusic_ && !_mute) backgroundMusic_->play();
}

void CDAudioManager::stopBackgroundMusic() {
    if (backgroundMusic_) backgroundMusic_->stop();
}

void CDAudioManager::pauseBackgroundMusic() {
    if (backgroundMusic_) backgroundMusic_->pause();
}

void CDAudioManager::resumeBackgroundMusic() {
    if (!willPlayBackgroundMusic_ || _mute || !backgroundMusic_) return;
    // Only a paused track goes on. A stop clears the paused flag, so stopped music is not revived
    // here.
    if (backgroundMusic_->paused()) backgroundMusic_->resume();
}

void CDAudioManager::rewindBackgroundMusic() {
    if (backgroundMusic_) backgroundMusic_->rewind();
}

// The listener is a plain pointer handed back to the selector; it is not owned and must stay valid
// while the selector is set. An empty selector turns the callback off.
void CDAudioManager::setBackgroundMusicCompletionListener(void* listener, std::function<void(void*)> selector) {
    backgroundMusicCompletionListener = listener;
    backgroundMusicCompletionSelector = std::move(selector);
}

void CDAudioManager::cdAudioSourceDidFinishPlaying(CDLongAudioSource*) {
    if (backgroundMusicCompletionSelector) backgroundMusicCompletionSelector(backgroundMusicCompletionListener);
}

// Passes the value on to the engine and both channels. A repeated value returns early, so a
// channel muted on its own is not brought back in line by it.
void CDAudioManager::setMute(bool muteValue) {
    if (muteValue == _mute) return;
    _mute = muteValue;
    if (soundEngine_) soundEngine_->setMute(muteValue);
    for (CDLongAudioSource* channel : audioSourceChannels) channel->setMute(muteValue);
}

void CDAudioManager::setEnabled(bool enabledValue) {
    if (enabledValue == enabled_) return;
    enabled_ = enabledValue;
    if (soundEngine_) soundEngine_->setEnabled(enabledValue);
    for (CDLongAudioSource* channel : audioSourceChannels) channel->setEnabled(enabledValue);
}

void CDAudioManager::setResignBehavior(int resignBehavior, bool autoHandle) {
    // The observers are added once, however often this is called. A later call with autoHandle
    // false still changes the behavior but leaves them registered.
    if (autoHandle && !_isObservingAppEvents) {
        auto* center = mosaic::AudioNotificationCenter::getInstance();
        center->addObserver(this, mosaic::kApplicationWillResignActiveNotification,
                            [this](const mosaic::AudioNotification&) { applicationWillResignActive(); });
        center->addObserver(this, mosaic::kApplicationDidBecomeActiveNotification,
                            [this](const mosaic::AudioNotification&) { applicationDidBecomeActive(); });
        center->addObserver(this, mosaic::kApplicationWillTerminateNotification,
                            [this](const mosaic::AudioNotification&) { applicationWillTerminate(); });
        _isObservingAppEvents = true;
    }
    _resignBehavior = resignBehavior;
}

void CDAudioManager::applicationWillResignActive() {
    _resigned = true;
    // Goes straight to the session and leaves _mode alone, so setMode(_mode) can restore the
    // proper category on return.
    audioSessionSetCategory(mosaic::AudioSession::CategoryAmbient);
    switch (_resignBehavior) {
        case CDResignStopAndResume:
            for (CDLongAudioSource* channel : audioSourceChannels) {
                if (channel->isPlaying()) {
                    // Playing state and position are taken before the stop below. A channel
                    // playing at 12.5 s is marked with location 12.5, while an idle one is
                    // unmarked so that it stays silent on return.
                    channel->setSystemPaused(true);
                    channel->setSystemPauseLocation(
                        channel->audioSourcePlayer() ? channel->audioSourcePlayer()->getCurrentTime() : 0.0);
                } else {
                    channel->setSystemPaused(false);
                }
                channel->stop();
            }
            break;
        case CDResignStop:
            for (CDLongAudioSource* channel : audioSourceChannels) channel->stop();
            break;
        default:
            break;
    }
}

void CDAudioManager::applicationDidBecomeActive() {
    if (!_resigned) return;
    _resigned = false;
    // Must precede the test below, because it can change willPlayBackgroundMusic_: if other audio
    // has started meanwhile, a mode that depends on it no longer resumes the music.
    setMode(_mode);
    if (_resignBehavior == CDResignStopAndResume && willPlayBackgroundMusic_) {
        for (CDLongAudioSource* channel : audioSourceChannels) {
            if (!channel->systemPaused()) continue;
            if (channel->audioSourcePlayer())
                channel->audioSourcePlayer()->setCurrentTime(channel->systemPauseLocation());
            // Follows the seek, so a channel stopped at 12.5 s is heard from there and not from
            // elsewhere first.
            channel->play();
            // play clears this mark itself, but returns early on a disabled channel; clearing it
            // here covers that case too.
            channel->setSystemPaused(false);
        }
    }
}

void CDAudioManager::applicationWillTerminate() { stopBackgroundMusic(); }

void CDAudioManager::beginInterruption() { audioSessionInterrupted(); }

void CDAudioManager::endInterruption() { audioSessionResumed(); }

// Deactivates the session and detaches the OpenAL context. The flag makes a repeated begin
// harmless and is what lets audioSessionResumed act later.
void CDAudioManager::audioSessionInterrupted() {
    if (_interrupted) return;
    _interrupted = true;
    audioSessionSetActive(false);
    if (alcGetCurrentContext()) {
        alcMakeContextCurrent(nullptr);
        alGetError();
    }
}

void CDAudioManager::audioSessionResumed() {
    if (!_interrupted) return;
    // Cleared before the retries, so a second end or a bad-context notice during the wait returns
    // at once.
    _interrupted = false;
    mosaic::AudioSession* session = mosaic::AudioSession::getInstance();
    bool activated = audioSessionSetActive(true);
    // The session may refuse at first, so after the first try up to 10 more follow, each after a
    // sleep: 11 attempts at most. This blocks the calling thread.
    for (int retries = 0; !activated && retries < 10; ++retries) {
        session->sleep(0.5);
        activated = audioSessionSetActive(true);
    }
    // Reached even when all attempts failed. The context is restored only if none is current, so
    // one set by somebody else is kept.
    if (!alcGetCurrentContext() && soundEngine_) {
        alcMakeContextCurrent(static_cast<ALCcontext*>(soundEngine_->openALContext()));
        alGetError();
    }
}

void CDAudioManager::badAlContextHandler() {
    // Catches an interruption whose end was not reported: a bad context while interrupted and
    // detached is treated as that end.
    if (_interrupted && !alcGetCurrentContext()) audioSessionResumed();
}

}  // namespace simpleaudio
