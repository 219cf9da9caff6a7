#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace mosaic {

class AudioFilePlayer;

// Told when a player reaches the end of its last loop (on the main thread).
class AudioFilePlayerDelegate {
public:
    virtual ~AudioFilePlayerDelegate() = default;
    virtual void audioPlayerDidFinishPlaying(AudioFilePlayer* player, bool successfully) = 0;
    // An audio-session interruption began (the player has paused) or ended.
    virtual void audioPlayerBeginInterruption(AudioFilePlayer* player) {}
    virtual void audioPlayerEndInterruption(AudioFilePlayer* player) {}
};

// Plays one sound file from start to end, streaming it from the file through
// an OpenAL source of the players' one context (on the shared output
// device), so that long music needs no more memory than a few short blocks.
// The calls are those of a music file player: play, pause, stop (which keeps
// the position), the current time, a loop count, the volume and whether it
// plays. Main thread only; the players' refilling thread refills every source
// in turn. Like a system music player it pauses when an audio-session
// interruption begins and tells its delegate about the interruption's begin
// and end.
class AudioFilePlayer {
public:
    // Null (with a message in error) when the file cannot be opened or decoded,
    // or when there is no audio output.
    static std::unique_ptr<AudioFilePlayer> create(const std::string& path, std::string* error = nullptr);
    ~AudioFilePlayer();
    AudioFilePlayer(const AudioFilePlayer&) = delete;
    AudioFilePlayer& operator=(const AudioFilePlayer&) = delete;

    // Fills the source ahead so that play starts at once.
    bool prepareToPlay();
    bool play();
    void pause();
    // Stops playing; the position stays where it was.
    void stop();
    bool isPlaying() const;

    double getCurrentTime() const;
    void setCurrentTime(double seconds);
    double getDuration() const { return _duration; }

    // -1 plays forever, 0 once, n repeats n more times.
    void setNumberOfLoops(int64_t loops);
    int64_t getNumberOfLoops() const;
    void setVolume(float volume);
    float getVolume() const;

    // Not retained.
    void setDelegate(AudioFilePlayerDelegate* delegate) { _delegate = delegate; }
    AudioFilePlayerDelegate* getDelegate() const { return _delegate; }
    const std::string& getPath() const { return _path; }

private:
    struct Impl;
    explicit AudioFilePlayer(std::unique_ptr<Impl> impl, const std::string& path, double duration);

    friend class AudioFilePlayerRefills;
    // One look at the source: refills it, restarts it when decoding lagged,
    // and tells of the end.
    void refill();
    void finishedOnMainThread();
    void onInterruption(long type);

    std::unique_ptr<Impl> _impl;
    std::string _path;
    double _duration = 0.0;
    AudioFilePlayerDelegate* _delegate = nullptr;
    // Cleared on destruction; posted finish notices check it.
    std::shared_ptr<bool> _alive;
};

}  // namespace mosaic
