/*
 * Decodes a sound file block by block onto an OpenAL source and keeps that queue topped up from
 * background threads. Data goes from the reader into one scratch block, then into a free buffer,
 * onto the source's queue, and back to the free list once played. Play, pause, stop and seek
 * change the same state under the player's mutex, and a shared timer loop calls refill to recycle
 * buffers and notice the end. The end is posted to the main thread, where the delegate is told.
 * Setup takes device, context, then source, and teardown gives them back in reverse after the
 * refill threads have let go of the player.
 */
#include "engine/audio/linux/AudioFilePlayer.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <thread>
#include <vector>

#include "engine/audio/linux/AudioDevice.h"
#include "engine/audio/linux/AudioFileReader.h"
#include "engine/audio/linux/AudioNotificationCenter.h"
#include "engine/audio/linux/AudioSession.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"

namespace mosaic {

namespace {
constexpr int kAudioFilePlayerBuffers = 4;
// How often each playing source is looked at: well inside the four blocks
// of a tenth of a second each that it has queued.
constexpr auto kRefillEvery = std::chrono::milliseconds(20);
}  // namespace

// The threads that refill every player's source in turn, made with the first
// player and ended with the last, so a thousand players hold
// ContentLimits::kMostFilePlayerRefillThreads, not a thousand. Players are
// made and ended on the main thread.
class AudioFilePlayerRefills {
public:
    static AudioFilePlayerRefills& shared() {
        // Never destroyed: a player ended at exit still finds it.
        static AudioFilePlayerRefills* refills = new AudioFilePlayerRefills;
        return *refills;
    }

    void add(AudioFilePlayer* player) {
        std::lock_guard<std::mutex> lock(_mutex);
        _players.push_back(player);
        // Each new player adds one thread until the limit is reached. The new thread first waits
        // for the mutex held here, so it sees the finished list.
        if (_threads.size() < ContentLimits::kMostFilePlayerRefillThreads)
            _threads.emplace_back([this] { run(); });
    }

    // Once this returns no thread looks at the player.
    void remove(AudioFilePlayer* player) {
        std::vector<std::thread> ending;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _players.erase(std::remove(_players.begin(), _players.end(), player), _players.end());
            if (_players.empty()) {
                _stop = true;
                // The threads are moved out so that they can be joined after the lock is dropped.
                // Each needs this mutex to leave its wait and see _stop, so joining under it would
                // deadlock.
                ending.swap(_threads);
            }
        }
        _wake.notify_all();
        for (std::thread& thread : ending) thread.join();
        std::lock_guard<std::mutex> lock(_mutex);
        // Cleared only after the joins, otherwise a thread could miss the stop. Threads made by a
        // later add would end at once if it stayed set.
        _stop = false;
    }

    // A source that starts playing is filled at once, not at the next look.
    void nudge() { _wake.notify_all(); }

    // The one context every player's source lives in, made with the first
    // player: the library runs a thread for each context, so a context per
    // player would be a thread per player. Null when none can be made.
    ALCcontext* acquireContext(ALCdevice* device) {
        if (!_context) {
            const ALCint attributes[] = {ALC_MONO_SOURCES,
                                         static_cast<ALCint>(ContentLimits::kMostFilePlayers),
                                         ALC_STEREO_SOURCES, 0, 0};
            _context = alcCreateContext(device, attributes);
            if (!_context) return nullptr;
        }
        // Counted only on success, so a caller that got null must not call releaseContext.
        ++_contextUsers;
        return _context;
    }

    void releaseContext() {
        // The last user destroys the context, so a player must have deleted its source and buffers
        // by now and must still hold the device.
        if (--_contextUsers > 0) return;
        alcDestroyContext(_context);
        _context = nullptr;
    }

private:
    // The mutex is held for the whole pass and given up only while waiting. That makes remove wait
    // for a running refill. The order of locks is this mutex first, then a player's own, so remove
    // must not be called with a player's mutex held.
    void run() {
        std::unique_lock<std::mutex> lock(_mutex);
        while (!_stop) {
            // No predicate is needed: a nudge, a timeout or a spurious wake all lead to one more
            // pass, which does no harm when there is nothing to do.
            _wake.wait_for(lock, kRefillEvery);
            if (_stop) break;
            for (AudioFilePlayer* player : _players) player->refill();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::vector<AudioFilePlayer*> _players;
    std::vector<std::thread> _threads;
    bool _stop = false;
    // Main thread only.
    ALCcontext* _context = nullptr;
    size_t _contextUsers = 0;
};

// One buffer on the source's queue and the frames of the file it holds.
struct AudioFilePlayerQueued {
    ALuint buffer;
    int64_t startFrame;
    int64_t frames;
};

// Between calls each buffer is either in freeBuffers or in queued, and queued mirrors the order of
// the source's own queue. The reader, the source and the fields below the mutex are used under
// that mutex once the player is made.
struct AudioFilePlayer::Impl {
    AudioFileReader reader;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ALuint source = 0;
    ALuint buffers[kAudioFilePlayerBuffers] = {};
    std::vector<ALuint> freeBuffers;
    std::deque<AudioFilePlayerQueued> queued;
    std::vector<int16_t> block;
    ALenum format = AL_FORMAT_MONO16;
    int rate = 0;
    int channels = 0;
    int64_t totalFrames = 0;
    int64_t chunkFrames = 0;

    mutable std::mutex mutex;
    bool playing = false;
    bool prepared = false;
    bool endOfData = false;
    // File frame that the next decoded block starts at; it runs ahead of what is heard by the
    // length of the queue.
    int64_t decodeFrame = 0;
    // The position while nothing is queued, and where the next prime starts.
    int64_t resumeFrame = 0;
    int64_t numberOfLoops = 0;
    // Wraps still to do; a negative count is never lowered and so loops forever.
    int64_t loopsLeft = 0;
    float volume = 1.0f;
    Scheduler* scheduler = nullptr;

    // All below: mutex held, the players' context current on the thread.
    int64_t positionFrame() const {
        // After a stop, a seek while paused or the end there is no queue to measure, so the stored
        // frame is the answer.
        if (queued.empty()) return resumeFrame;
        ALint offset = 0;
        alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
        const auto& front = queued.front();
        // The offset counts from the head of the queue, and is held within the front block. With a
        // front block of 4410 frames starting at 8820, an offset of 1000 gives 9820.
        return front.startFrame + std::min<int64_t>(std::max<ALint>(offset, 0), front.frames);
    }

    void flush() {
        // The source must be stopped first: OpenAL refuses to detach buffers from a playing one.
        // Setting AL_BUFFER to 0 then drops the whole queue at once.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        alGetError();
        for (const auto& q : queued) freeBuffers.push_back(q.buffer);
        queued.clear();
        prepared = false;
    }

    // Rebuilds the queue from the given frame, held within 0 and totalFrames. The loop count
    // starts afresh too, so a seek during the last repeat gives all repeats back.
    void prime(int64_t frame) {
        flush();
        decodeFrame = std::min(std::max<int64_t>(frame, 0), totalFrames);
        reader.seekFrame(decodeFrame);
        endOfData = false;
        loopsLeft = numberOfLoops;
        fill();
        prepared = true;
    }

    void fill() {
        while (!freeBuffers.empty() && !endOfData) {
            int64_t frames = reader.readFrames16(block.data(), chunkFrames);
            if (frames <= 0) {
                // Wraps in the middle of filling, so a loop has no gap. With blocks of 4410 and a
                // file of 10000 frames, the queue gets blocks starting at 0, 4410 and 8820 (1180
                // frames), and the fourth starts at 0 again. Without the totalFrames test an empty
                // file set to loop forever would never leave this loop.
                if (loopsLeft != 0 && totalFrames > 0) {
                    if (loopsLeft > 0) --loopsLeft;
                    reader.seekFrame(0);
                    decodeFrame = 0;
                    continue;
                }
                endOfData = true;
                break;
            }
            const ALuint buffer = freeBuffers.back();
            freeBuffers.pop_back();
            // The size is in bytes, two per sample: 4410 stereo frames make 17640. OpenAL copies
            // the data, so block can be reused for the next read.
            alBufferData(buffer, format, block.data(), static_cast<ALsizei>(frames * channels * 2), rate);
            alSourceQueueBuffers(source, 1, &buffer);
            queued.push_back({buffer, decodeFrame, frames});
            decodeFrame += frames;
        }
    }

    void reclaim() {
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        // OpenAL hands back the oldest buffer first, so popping the front of queued keeps both
        // queues in step.
        while (processed-- > 0 && !queued.empty()) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source, 1, &buffer);
            queued.pop_front();
            freeBuffers.push_back(buffer);
        }
    }
};

// Each failure gives back just what was taken so far, because Impl has no destructor of its own to
// release the device or the context.
std::unique_ptr<AudioFilePlayer> AudioFilePlayer::create(const std::string& path, std::string* error) {
    auto impl = std::make_unique<Impl>();
    if (!impl->reader.open(path)) {
        if (error) *error = impl->reader.error();
        return nullptr;
    }
    // The reader accepts more channels than the mono and stereo formats chosen below can carry.
    if (impl->reader.getChannels() > 2) {
        if (error) *error = "more than two channels";
        return nullptr;
    }
    impl->channels = impl->reader.getChannels();
    impl->rate = impl->reader.getSampleRate();
    impl->totalFrames = impl->reader.getFrameCount();
    impl->format = impl->channels > 1 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // A tenth of a second, but at least 256 frames: 44100 Hz gives 4410, while 2000 Hz would give
    // 200 and is raised to 256.
    impl->chunkFrames = std::max<int64_t>(256, impl->rate / 10);
    impl->block.assign(static_cast<size_t>(impl->chunkFrames * impl->channels), 0);

    impl->device = static_cast<ALCdevice*>(AudioDevice::acquire());
    if (!impl->device) {
        if (error) *error = "no audio device";
        return nullptr;
    }
    AudioFilePlayerRefills& refills = AudioFilePlayerRefills::shared();
    impl->context = refills.acquireContext(impl->device);
    if (!impl->context) {
        AudioDevice::release(impl->device);
        if (error) *error = "no audio context";
        return nullptr;
    }
    {
        ThreadContextGuard guard(impl->context);
        if (!guard.ok()) {
            refills.releaseContext();
            AudioDevice::release(impl->device);
            if (error) *error = "no thread-local audio contexts";
            return nullptr;
        }
        // Drops any older error, so the check below speaks only of the source and buffers made
        // here.
        alGetError();
        alGenSources(1, &impl->source);
        alGenBuffers(kAudioFilePlayerBuffers, impl->buffers);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteSources(1, &impl->source);
            alDeleteBuffers(kAudioFilePlayerBuffers, impl->buffers);
            alGetError();
            // Zero carries the failure out of this scope, so the context is released only after
            // the guard has gone.
            impl->source = 0;
        }
        for (ALuint b : impl->buffers) impl->freeBuffers.push_back(b);
    }
    if (!impl->source) {
        refills.releaseContext();
        AudioDevice::release(impl->device);
        if (error)
            *error = "no audio source (at most " + std::to_string(ContentLimits::kMostFilePlayers) +
                     " file players at once)";
        return nullptr;
    }
    Director* director = Director::getInstance();
    impl->scheduler = director ? director->getScheduler() : nullptr;
    const double duration = impl->rate > 0 ? static_cast<double>(impl->totalFrames) / impl->rate : 0.0;
    std::unique_ptr<AudioFilePlayer> player(new AudioFilePlayer(std::move(impl), path, duration));
    AudioFilePlayer* raw = player.get();
    refills.add(raw);
    // The callback holds a bare pointer, which is sound only because the destructor removes the
    // observer before anything else.
    AudioNotificationCenter::getInstance()->addObserver(raw, kAudioSessionInterruptionNotification,
                                                        [raw](const AudioNotification& n) {
                                                            auto it = n.userInfo.find(kAudioSessionInterruptionTypeKey);
                                                            if (it != n.userInfo.end()) raw->onInterruption(it->second);
                                                        });
    return player;
}

AudioFilePlayer::AudioFilePlayer(std::unique_ptr<Impl> impl, const std::string& path, double duration)
    : _impl(std::move(impl)), _path(path), _duration(duration), _alive(std::make_shared<bool>(true)) {}

AudioFilePlayer::~AudioFilePlayer() {
    AudioNotificationCenter::getInstance()->removeObserver(this);
    *_alive = false;
    // From here on no other thread can reach the source, which is why the teardown below takes no
    // mutex. The guard's scope ends before the context is released, and the device goes last.
    AudioFilePlayerRefills::shared().remove(this);
    {
        ThreadContextGuard guard(_impl->context);
        alSourceStop(_impl->source);
        alSourcei(_impl->source, AL_BUFFER, 0);
        alDeleteSources(1, &_impl->source);
        alDeleteBuffers(kAudioFilePlayerBuffers, _impl->buffers);
        alGetError();
    }
    AudioFilePlayerRefills::shared().releaseContext();
    AudioDevice::release(_impl->device);
}

bool AudioFilePlayer::prepareToPlay() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    ThreadContextGuard guard(_impl->context);
    // A paused player is still prepared, so its queue and place within the block are kept.
    if (!_impl->prepared) _impl->prime(_impl->resumeFrame);
    return true;
}

bool AudioFilePlayer::play() {
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        ThreadContextGuard guard(_impl->context);
        if (_impl->playing) return true;
        // After a pause the queue is intact and the source goes on mid-block; after a stop, a seek
        // or the end it is filled again from resumeFrame.
        if (!_impl->prepared || _impl->queued.empty()) _impl->prime(_impl->resumeFrame);
        alSourcef(_impl->source, AL_GAIN, _impl->volume);
        alGetError();
        alSourcePlay(_impl->source);
        if (alGetError() != AL_NO_ERROR) return false;
        _impl->playing = true;
    }
    AudioFilePlayerRefills::shared().nudge();
    return true;
}

void AudioFilePlayer::pause() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    ThreadContextGuard guard(_impl->context);
    if (!_impl->playing) return;
    alSourcePause(_impl->source);
    // Read once the source is paused, so the position no longer moves.
    _impl->resumeFrame = _impl->positionFrame();
    _impl->playing = false;
}

void AudioFilePlayer::stop() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    ThreadContextGuard guard(_impl->context);
    // Must come before flush, which empties the queue that the position is measured from.
    _impl->resumeFrame = _impl->positionFrame();
    _impl->flush();
    _impl->playing = false;
}

bool AudioFilePlayer::isPlaying() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->playing;
}

double AudioFilePlayer::getCurrentTime() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    ThreadContextGuard guard(_impl->context);
    return _impl->rate > 0 ? static_cast<double>(_impl->positionFrame()) / _impl->rate : 0.0;
}

void AudioFilePlayer::setCurrentTime(double seconds) {
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        ThreadContextGuard guard(_impl->context);
        // Seconds become a frame inside the file: 2.5 at 44100 Hz is 110250, and a negative time
        // becomes 0.
        const int64_t frame =
            std::min(std::max<int64_t>(static_cast<int64_t>(seconds * _impl->rate), 0), _impl->totalFrames);
        const bool wasPlaying = _impl->playing;
        // Needed even when not playing: old blocks left queued would hide the new resumeFrame from
        // positionFrame and be heard at the next play.
        _impl->flush();
        _impl->resumeFrame = frame;
        if (wasPlaying) {
            _impl->prime(frame);
            alSourcePlay(_impl->source);
        }
    }
    AudioFilePlayerRefills::shared().nudge();
}

void AudioFilePlayer::setNumberOfLoops(int64_t loops) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->numberOfLoops = loops;
    _impl->loopsLeft = loops;
    // The whole file may be queued already; with loops to go the reader
    // wraps to the start at its next fill.
    if (loops != 0) _impl->endOfData = false;
}

int64_t AudioFilePlayer::getNumberOfLoops() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->numberOfLoops;
}

void AudioFilePlayer::setVolume(float volume) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    ThreadContextGuard guard(_impl->context);
    _impl->volume = volume;
    alSourcef(_impl->source, AL_GAIN, volume);
    alGetError();
}

float AudioFilePlayer::getVolume() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->volume;
}

// Runs on a refill thread. Played buffers are reclaimed before filling, since fill can only use
// free ones, and the state is read last so that a stopped source is judged with its new queue.
void AudioFilePlayer::refill() {
    Impl& impl = *_impl;
    std::lock_guard<std::mutex> lock(impl.mutex);
    if (!impl.playing) return;
    ThreadContextGuard guard(impl.context);
    impl.reclaim();
    impl.fill();
    ALint state = 0;
    alGetSourcei(impl.source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return;
    if (!impl.queued.empty()) {
        // Ran dry while decoding lagged: carry on.
        alSourcePlay(impl.source);
        return;
    }
    if (!impl.endOfData) return;
    // The end is reached: the position goes back to 0, so the next play primes from the start.
    // isPlaying turns false here, before the delegate hears of it.
    impl.playing = false;
    impl.prepared = false;
    impl.resumeFrame = 0;
    if (impl.scheduler) {
        // The notice may run after the player is gone, so it holds its own share of the flag and
        // tests that before touching this. Posting also keeps the delegate from being called under
        // the mutex, where a call to play would deadlock.
        std::shared_ptr<bool> alive = _alive;
        impl.scheduler->performFunctionInMainThread([this, alive]() {
            if (*alive) finishedOnMainThread();
        });
    }
}

void AudioFilePlayer::onInterruption(long type) {
    if (type == AudioSession::InterruptionTypeBegan) {
        // pause lets go of the mutex before the delegate is told, so the delegate may call the
        // player. Nothing restarts playback when the interruption ends; that is left to the
        // delegate.
        pause();
        if (_delegate) _delegate->audioPlayerBeginInterruption(this);
    } else if (type == AudioSession::InterruptionTypeEnded) {
        if (_delegate) _delegate->audioPlayerEndInterruption(this);
    }
}

void AudioFilePlayer::finishedOnMainThread() {
    if (_delegate) _delegate->audioPlayerDidFinishPlaying(this, true);
}

}  // namespace mosaic
