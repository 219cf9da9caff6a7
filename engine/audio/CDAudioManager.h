#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/CDAudioInterruptProtocol.h"
#include "engine/audio/CDLongAudioSource.h"
#include "engine/audio/linux/AudioSession.h"

namespace simpleaudio {

class CDSoundEngine;

enum CDAudioManagerMode {
    CDModeEffectsShared = 0,
    CDModeEffectsAndMusic = 1,
    CDModeMusicUnlessOtherAudio = 2,
    CDModePlayback = 3,
    CDModePlayAndRecord = 4,
};

enum CDResignBehavior {
    CDResignIgnore = 0,
    CDResignStopAndResume = 1,
    CDResignStop = 2,
};

enum CDManagerState {
    CDManagerStateNone = 0,
    CDManagerStateStarting = 1,
    CDManagerStateReady = 2,
};

// Channels of the manager.
enum { kASC_Left = 0, kASC_Right = 1 };

// Posted when the shared manager has been created.
extern const char* const kCDN_AudioManagerInitialised;

// Creates the shared manager on a thread of its own.
class CDAsynchInitialiser {
public:
    void main();
};

// The simple audio engine's sound hardware: the audio-session category by
// mode, the sound engine for effects and two long-audio channels for music
// (channel 0 is the background music), interruptions and, when asked, the
// application's resign-active and become-active transitions.
class CDAudioManager : public CDAudioInterruptProtocol,
                       public CDLongAudioSourceDelegate,
                       public mosaic::AudioSessionDelegate {
public:
    static CDAudioManager* sharedManager();
    static CDManagerState sharedManagerState();
    static void configure(int mode);
    static void initAsynchronously(int mode);
    // Releases the shared manager (the state and configuration stay).
    static void end();
    // The shared manager if it exists, without creating it.
    static CDAudioManager* existingManager();

    void setMode(int mode);
    int mode() const { return _mode; }
    bool isOtherAudioPlaying() const;
    bool isDeviceMuted() const;
    bool audioSessionSetActive(bool active);
    bool audioSessionSetCategory(const std::string& category);
    const std::string& audioSessionCategory() const { return _audioSessionCategory; }
    bool audioSessionActive() const { return _audioSessionActive; }

    CDSoundEngine* soundEngine() const { return soundEngine_; }
    CDLongAudioSource* backgroundMusic() const { return backgroundMusic_; }
    bool willPlayBackgroundMusic() const { return willPlayBackgroundMusic_; }
    CDLongAudioSource* audioSourceForChannel(int channel) const;
    CDLongAudioSource* audioSourceLoad(const std::string& filePath, int channel);

    bool isBackgroundMusicPlaying() const;
    void preloadBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    // selector(listener) runs when channel 0 finishes playing.
    void setBackgroundMusicCompletionListener(void* listener, std::function<void(void*)> selector);

    bool mute() const override { return _mute; }
    void setMute(bool muteValue) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabledValue) override;

    void setResignBehavior(int resignBehavior, bool autoHandle);
    int resignBehavior() const { return _resignBehavior; }
    bool isObservingAppEvents() const { return _isObservingAppEvents; }
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationWillTerminate();

    void cdAudioSourceDidFinishPlaying(CDLongAudioSource* audioSource) override;

    // Session delegate.
    void beginInterruption() override;
    void endInterruption() override;
    void audioSessionInterrupted();
    void audioSessionResumed();
    void badAlContextHandler();
    bool interrupted() const { return _interrupted; }

private:
    explicit CDAudioManager(int mode);
    ~CDAudioManager() override;

    CDSoundEngine* soundEngine_ = nullptr;
    CDLongAudioSource* backgroundMusic_ = nullptr;  // owned through the channel list
    std::vector<CDLongAudioSource*> audioSourceChannels;
    std::string _audioSessionCategory;
    int _mode = CDModeMusicUnlessOtherAudio;
    std::function<void(void*)> backgroundMusicCompletionSelector;
    void* backgroundMusicCompletionListener = nullptr;
    bool willPlayBackgroundMusic_ = false;
    bool _mute = false;
    bool _resigned = false;
    bool _interrupted = false;
    bool _audioSessionActive = false;
    bool enabled_ = true;
    bool _isObservingAppEvents = false;
    int _resignBehavior = CDResignIgnore;
};

}  // namespace simpleaudio
