/*
 * Plays a sound on one OpenAL source, either from a single static buffer or by streaming a file
 * through three buffers. play2d sets up the source and, for a streamed cache, starts
 * rotateBufferThread, which polls the source and refills played buffers with the next chunks. Both
 * hold _sleepMutex while they touch the source, and setLoop and setTime pass their values to the
 * thread through atomics. destroy silences the source and tells the thread to end; the destructor
 * joins it and frees the buffers.
 */
#include "engine/audio/AudioPlayer.h"

#include <AL/al.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/audio/AudioCache.h"
#include "engine/audio/linux/AudioFileReader.h"

namespace mosaic {
namespace experimental {

namespace {
const char* const audioPlayerPlayName = "bool mosaic::experimental::AudioPlayer::play2d(mosaic::experimental::AudioCache *)";
const char* const audioPlayerRotateName = "void mosaic::experimental::AudioPlayer::rotateBufferThread(int)";
}  // namespace

AudioPlayer::AudioPlayer() = default;

AudioPlayer::~AudioPlayer() {
    if (_streamingSource) {
        {
            // The flag is set under the mutex so that it cannot change between the thread's test
            // of it and its wait, which would lose the notify.
            std::lock_guard<std::mutex> lock(_sleepMutex);
            _isDestroyed = true;
        }
        _sleepCondition.notify_one();
        // Join before deleting: the thread may still be unqueuing and refilling these buffers.
        if (_rotateBufferThread.joinable()) _rotateBufferThread.join();
        alDeleteBuffers(3, _bufferIds);
        alGetError();
    }
}

bool AudioPlayer::play2d(const std::shared_ptr<AudioCache>& cache) {
    if (!cache || !cache->isReady()) {
        _removeByAudioEngine = true;
        return false;
    }
    std::unique_lock<std::mutex> lock(_sleepMutex);
    // Stopped meanwhile: the source may already play another sound.
    if (_isDestroyed) {
        _removeByAudioEngine = true;
        return false;
    }
    _audioCache = cache;
    // The source may have served another sound, so its buffer, pitch, gain and looping are all
    // reset before use.
    alSourcei(_alSource, AL_BUFFER, 0);
    alSourcef(_alSource, AL_PITCH, 1.0f);
    alSourcef(_alSource, AL_GAIN, _volume);
    alSourcei(_alSource, AL_LOOPING, AL_FALSE);

    if (!cache->isStreaming()) {
        // OpenAL repeats a static buffer itself. A streamed source stays non-looping, because a
        // looping queue reports no processed buffers; its thread rewinds the file instead.
        if (_loop) alSourcei(_alSource, AL_LOOPING, AL_TRUE);
    } else {
        alGetError();
        alGenBuffers(3, _bufferIds);
        const ALenum error = alGetError();
        if (error != AL_NO_ERROR) {
            std::printf("%s:alGenBuffers error code:%x", audioPlayerPlayName, error);
            _removeByAudioEngine = true;
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            alBufferData(_bufferIds[i], cache->_format, cache->_queBuffers[i].data(), cache->_queBufferSize[i],
                         cache->_sampleRate);
        }
        _streamingSource = true;
    }

    if (_streamingSource) {
        alSourceQueueBuffers(_alSource, 3, _bufferIds);
        // The stream goes on right after the third chunk.
        const int offsetFrame = static_cast<int>(3 * cache->_queBufferFrames);
        // Started with the lock held, so the thread cannot look at the source before alSourcePlay
        // has run. With chunks of 4410 frames it begins reading at frame 13230.
        _rotateBufferThread = std::thread(&AudioPlayer::rotateBufferThread, this, offsetFrame);
    } else {
        alSourcei(_alSource, AL_BUFFER, static_cast<ALint>(cache->_alBufferId));
    }
    alGetError();
    alSourcePlay(_alSource);
    const ALenum error = alGetError();
    lock.unlock();
    if (error != AL_NO_ERROR) {
        std::printf("%s:alSourcePlay error code:%x\n", audioPlayerPlayName, error);
        _removeByAudioEngine = true;
        return false;
    }
    _ready = true;
    return true;
}

void AudioPlayer::rotateBufferThread(int offsetFrame) {
    // A reference of its own keeps the cache alive for as long as the thread runs.
    const std::shared_ptr<AudioCache> cache = _audioCache;
    AudioFileReader reader;
    std::vector<char> block;
    if (!reader.open(cache->_fileFullPath)) {
        std::printf("%s: ExtAudioFileOpenURL FAILED, Error = %ld\n", audioPlayerRotateName, reader.errorCode());
    } else {
        block.assign(cache->_queBufferBytes, 0);
        if (offsetFrame != 0) reader.seekFrame(offsetFrame);
        const int bytesPerFrame = cache->_bytesPerFrame;
        const unsigned int chunkFrames = cache->_queBufferFrames;
        std::unique_lock<std::mutex> lock(_sleepMutex);
        while (!_isDestroyed) {
            ALint state = 0;
            alGetSourcei(_alSource, AL_SOURCE_STATE, &state);
            // A source that is not playing is left alone and polled again after the wait.
            if (state == AL_PLAYING) {
                ALint processed = 0;
                alGetSourcei(_alSource, AL_BUFFERS_PROCESSED, &processed);
                bool ended = false;
                while (processed-- > 0) {
                    if (_timeDirty) {
                        // Cleared before _currTime is read, so a setTime arriving in between
                        // raises the flag again and is served with the next buffer. A time of 2.0
                        // at 44100 Hz seeks to frame 88200; chunks already queued still play
                        // first.
                        _timeDirty = false;
                        reader.seekFrame(static_cast<int64_t>(_currTime * cache->_sampleRate));
                    } else {
                        float t = _currTime + 0.1f;
                        // Each refilled chunk counts as 0.1 s. With a duration of 10.0, a step
                        // from 9.95 passes the end and gives 0.0 when looping, otherwise 10.0.
                        if (t > cache->_duration) t = _loop ? 0.0f : cache->_duration;
                        _currTime = t;
                    }
                    int64_t frames = reader.readFrames16(reinterpret_cast<int16_t*>(block.data()), chunkFrames);
                    if (frames <= 0) {
                        if (_loop) {
                            reader.seekFrame(0);
                            frames = reader.readFrames16(reinterpret_cast<int16_t*>(block.data()), chunkFrames);
                        } else {
                            // End of the file without looping: raising the flag here ends the
                            // thread and makes isDestroyed report true.
                            _isDestroyed = true;
                            ended = true;
                            break;
                        }
                    }
                    ALuint buffer = 0;
                    alSourceUnqueueBuffers(_alSource, 1, &buffer);
                    // The size follows the frames really read, so a short last chunk of 1000
                    // frames at 4 bytes uploads 4000 bytes and no stale tail of the block.
                    alBufferData(buffer, cache->_format, block.data(), static_cast<ALsizei>(frames * bytesPerFrame),
                                 cache->_sampleRate);
                    alSourceQueueBuffers(_alSource, 1, &buffer);
                }
                if (ended) break;
            }
            if (_isDestroyed) break;
            // The wait gives up the lock, which is when destroy can get in; its notify cuts the 75
            // ms short.
            _sleepCondition.wait_for(lock, std::chrono::milliseconds(75));
        }
    }
    reader.close();
}

void AudioPlayer::destroy() {
    std::lock_guard<std::mutex> lock(_sleepMutex);
    // Under the lock: the streaming thread or a late start on a worker cannot
    // touch the source in between, and never after this returns.
    alSourceStop(_alSource);
    // Comes after the stop, since OpenAL refuses to change the buffer of a playing source. It also
    // empties the queue, so the destructor can delete the buffers.
    alSourcei(_alSource, AL_BUFFER, 0);
    alGetError();
    _isDestroyed = true;
    if (_streamingSource) _sleepCondition.notify_one();
    // A player not started yet is reaped too; its start finds it destroyed
    // or never comes (a dropped cache).
    _removeByAudioEngine = true;
    _ready = false;
}

bool AudioPlayer::setLoop(bool loop) {
    if (_isDestroyed) return false;
    _loop = loop;
    return true;
}

bool AudioPlayer::setTime(float seconds) {
    if (_isDestroyed || !_audioCache) return false;
    // The end itself is excluded: with a duration of 10.0, 9.9 is accepted and 10.0 refused.
    if (seconds >= 0.0f && seconds < _audioCache->_duration) {
        _currTime = seconds;
        // Raised after the time is stored, so the thread never sees the flag with the old
        // position.
        _timeDirty = true;
        return true;
    }
    return false;
}

}  // namespace experimental
}  // namespace mosaic
