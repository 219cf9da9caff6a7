/*
 * Plays one long file at a time through a file player that load replaces when the path changes.
 * Volume, mute and loop count live in the channel and are applied to each new player, so they
 * survive a change of file. The paused and stopped flags record what the caller asked for and
 * decide whether resume may act. Player callbacks go on to the channel's delegate.
 */
#include "engine/audio/CDLongAudioSource.h"

#include "engine/audio/CDAudioManager.h"
#include "engine/audio/CDSoundEngine.h"

namespace simpleaudio {

CDLongAudioSource::CDLongAudioSource() = default;

CDLongAudioSource::~CDLongAudioSource() {
    // Cut before the player member is destroyed, so it cannot call back into a half-destroyed
    // channel.
    if (audioSourcePlayer_) audioSourcePlayer_->setDelegate(nullptr);
}

void CDLongAudioSource::load(const std::string& filePath) {
    // Compares the path as passed in, not the resolved full path.
    if (state_ == 1 && filePath == audioSourceFilePath_) {
        // The same file again: start it over.
        pause();
        rewind();
    } else {
        if (state_ == 1) audioSourcePlayer_.reset();
        audioSourceFilePath_ = filePath;
        const std::string path = CDUtilities::fullPathFromRelativePath(filePath);
        audioSourcePlayer_ = mosaic::AudioFilePlayer::create(path);
        if (audioSourcePlayer_) {
            audioSourcePlayer_->prepareToPlay();
            audioSourcePlayer_->setDelegate(this);
            if (delegate_) delegate_->cdAudioSourceFileDidChange(this);
        }
    }
    if (audioSourcePlayer_) {
        // A new player knows nothing of the channel's settings, so they are applied after every
        // load.
        audioSourcePlayer_->setVolume(mute_ ? 0.0f : volume_);
        audioSourcePlayer_->setNumberOfLoops(numberOfLoops_);
    }
    state_ = 1;
}

void CDLongAudioSource::play() {
    if (!enabled_) return;
    systemPaused_ = false;
    paused_ = false;
    stopped_ = false;
    if (audioSourcePlayer_) audioSourcePlayer_->play();
}

void CDLongAudioSource::stop() {
    paused_ = false;
    // Together with the cleared pause flag this makes resume a no-op until play or rewind is
    // called.
    stopped_ = true;
    if (audioSourcePlayer_) audioSourcePlayer_->stop();
}

void CDLongAudioSource::pause() {
    paused_ = true;
    if (audioSourcePlayer_) audioSourcePlayer_->pause();
}

void CDLongAudioSource::rewind() {
    paused_ = false;
    if (audioSourcePlayer_) {
        audioSourcePlayer_->setCurrentTime(0.0);
        // More than a seek: playback starts from 0.0 even if the channel was paused or stopped.
        audioSourcePlayer_->play();
    }
    stopped_ = false;
}

void CDLongAudioSource::resume() {
    if (stopped_) return;
    paused_ = false;
    if (audioSourcePlayer_) audioSourcePlayer_->play();
}

bool CDLongAudioSource::isPlaying() const {
    if (state_ == 0 || !audioSourcePlayer_) return false;
    return audioSourcePlayer_->isPlaying();
}

void CDLongAudioSource::setVolume(float newVolume) {
    volume_ = newVolume;
    // While muted the value is only stored. At volume 0.5, mute, setVolume(0.8), unmute gives 0.8.
    if (state_ == 1 && !mute_ && audioSourcePlayer_) audioSourcePlayer_->setVolume(newVolume);
}

void CDLongAudioSource::setMute(bool muteValue) {
    if (muteValue == mute_) return;
    if (audioSourcePlayer_) audioSourcePlayer_->setVolume(muteValue ? 0.0f : volume_);
    mute_ = muteValue;
}

void CDLongAudioSource::setEnabled(bool enabledValue) {
    if (enabledValue == enabled_) return;
    enabled_ = enabledValue;
    if (!enabled_) {
        // Disabling pauses and returns to the start; enabling again does not restart the sound.
        pause();
        if (audioSourcePlayer_) audioSourcePlayer_->setCurrentTime(0.0);
    }
}

void CDLongAudioSource::setNumberOfLoops(int64_t loopCount) {
    if (audioSourcePlayer_) audioSourcePlayer_->setNumberOfLoops(loopCount);
    numberOfLoops_ = loopCount;
}

void CDLongAudioSource::audioPlayerDidFinishPlaying(mosaic::AudioFilePlayer*, bool) {
    if (delegate_) delegate_->cdAudioSourceDidFinishPlaying(this);
}

void CDLongAudioSource::audioPlayerBeginInterruption(mosaic::AudioFilePlayer*) {}

void CDLongAudioSource::audioPlayerEndInterruption(mosaic::AudioFilePlayer* player) {
    if (backgroundMusic_) {
        // Looks the manager up without creating one. Without a manager the background music simply
        // continues.
        CDAudioManager* manager = CDAudioManager::existingManager();
        if (manager && !manager->willPlayBackgroundMusic()) return;
    }
    if (player) player->play();
}

}  // namespace simpleaudio
