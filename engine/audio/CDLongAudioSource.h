/*
 * Declares a music channel that wraps a file player and the delegate interface through which it
 * reports. The channel owns its player and is in turn the player's delegate, so a finish travels
 * from player to channel to the channel's own delegate. load must come before playback, since
 * without a player the transport calls only change flags.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/CDAudioInterruptProtocol.h"
#include "engine/audio/linux/AudioFilePlayer.h"

namespace simpleaudio {

class CDLongAudioSource;

// Told when a channel's file finishes or changes.
class CDLongAudioSourceDelegate {
public:
    virtual ~CDLongAudioSourceDelegate() = default;
    // Both callbacks have empty bodies, so a delegate overrides just those it needs.
    virtual void cdAudioSourceDidFinishPlaying(CDLongAudioSource* audioSource) {}
    virtual void cdAudioSourceFileDidChange(CDLongAudioSource* audioSource) {}
};

// One long-audio channel (music): a file player for the file last loaded.
class CDLongAudioSource : public CDAudioInterruptProtocol, public mosaic::AudioFilePlayerDelegate {
public:
    CDLongAudioSource();
    ~CDLongAudioSource() override;

    void load(const std::string& filePath);
    void play();
    void stop();
    void pause();
    void rewind();
    void resume();
    bool isPlaying() const;

    float volume() const { return volume_; }
    void setVolume(float newVolume);
    bool mute() const override { return mute_; }
    void setMute(bool muteValue) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabledValue) override;
    int64_t numberOfLoops() const { return numberOfLoops_; }
    void setNumberOfLoops(int64_t loopCount);
    CDLongAudioSourceDelegate* delegate() const { return delegate_; }
    void setDelegate(CDLongAudioSourceDelegate* newDelegate) { delegate_ = newDelegate; }
    bool backgroundMusic() const { return backgroundMusic_; }
    void setBackgroundMusic(bool value) { backgroundMusic_ = value; }
    bool paused() const { return paused_; }
    bool stopped() const { return stopped_; }
    bool systemPaused() const { return systemPaused_; }
    // Plain storage for the manager, which marks channels it stopped when the application
    // resigned.
    void setSystemPaused(bool value) { systemPaused_ = value; }
    double systemPauseLocation() const { return systemPauseLocation_; }
    void setSystemPauseLocation(double seconds) { systemPauseLocation_ = seconds; }
    int state() const { return state_; }
    // Null before the first load and when no player could be created; the channel keeps ownership.
    mosaic::AudioFilePlayer* audioSourcePlayer() const { return audioSourcePlayer_.get(); }
    const std::string& audioSourceFilePath() const { return audioSourceFilePath_; }

    // Player delegate.
    void audioPlayerDidFinishPlaying(mosaic::AudioFilePlayer* player, bool successfully) override;
    void audioPlayerBeginInterruption(mosaic::AudioFilePlayer* player) override;
    void audioPlayerEndInterruption(mosaic::AudioFilePlayer* player) override;

private:
    std::unique_ptr<mosaic::AudioFilePlayer> audioSourcePlayer_;
    std::string audioSourceFilePath_;
    // Extra repeats after the first pass; -1 means endless.
    int64_t numberOfLoops_ = 0;
    // The wanted volume, kept while muted so that unmuting can restore it.
    float volume_ = 1.0f;
    // Whoever sets it must clear it before the delegate goes away.
    CDLongAudioSourceDelegate* delegate_ = nullptr;  // not retained
    bool mute_ = false;
    bool enabled_ = true;
    bool backgroundMusic_ = false;
    bool paused_ = false;
    bool stopped_ = false;
    bool systemPaused_ = false;
    // Position in seconds, meaningful only while systemPaused_ is set.
    double systemPauseLocation_ = 0.0;
    // 0 until load is first called, then 1 for good, even if no player could be created.
    int state_ = 0;
};

}  // namespace simpleaudio
