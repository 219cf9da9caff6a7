#include "engine/audio/AudioCache.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cinttypes>
#include <algorithm>
#include <cstdio>

#include "engine/audio/linux/AudioFileReader.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"

namespace mosaic {
namespace experimental {

namespace {
std::atomic<int> audioCacheALGeneration{1};
const char* const audioCacheReadTaskName = "void mosaic::experimental::AudioCache::readDataTask()";
}  // namespace

void AudioCache::invalidateOpenALObjects() { ++audioCacheALGeneration; }

AudioCache::AudioCache() = default;

AudioCache::~AudioCache() {
    _exitReadDataTask = true;
    if (_hasALBuffer && _alGeneration == audioCacheALGeneration.load() && alcGetCurrentContext()) {
        alDeleteBuffers(1, &_alBufferId);
        alGetError();
    }
    // Wait for a decoding task that still runs (shared ownership makes this
    // unreachable, but a cache must never be freed under its task).
    std::lock_guard<std::mutex> lock(_readDataTaskMutex);
}

void AudioCache::readDataTask() {
    std::unique_lock<std::mutex> taskLock(_readDataTaskMutex);
    AudioFileReader reader;
    bool ok = false;
    do {
        if (_exitReadDataTask) break;
        if (!reader.open(_fileFullPath)) {
            std::printf("%s: ExtAudioFileOpenURL FAILED, Error = %ld\n", audioCacheReadTaskName, reader.errorCode());
            break;
        }
        if (reader.getChannels() > 2) {
            std::printf("%s: Unsupported Format, channel count is greater than stereo\n", audioCacheReadTaskName);
            break;
        }
        _channels = reader.getChannels();
        _sampleRate = reader.getSampleRate();
        _bytesPerFrame = 2 * _channels;
        // The reader bounds the rate, the channels and a known frame count,
        // so these products cannot overflow.
        const int64_t frames = reader.getFrameCount();
        _dataSize = frames * _bytesPerFrame;
        _format = _channels > 1 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        _duration = static_cast<float>(static_cast<double>(frames) / _sampleRate);

        if (reader.hasKnownLength() && _dataSize > kWholeBufferLimit) {
            _queBufferFrames = static_cast<unsigned int>(_sampleRate * 0.1);
            _queBufferBytes = _queBufferFrames * _bytesPerFrame;
            for (int i = 0; i < kQueueBufferCount; ++i) {
                _queBuffers[i].assign(_queBufferBytes, 0);
                const int64_t got =
                    reader.readFrames16(reinterpret_cast<int16_t*>(_queBuffers[i].data()), _queBufferFrames);
                _queBufferSize[i] = static_cast<int>(got * _bytesPerFrame);
            }
            ok = true;
            break;
        }

        // Whole-buffer mode. OpenAL Soft has no static buffer data, so the
        // file is decoded completely first and then copied into the buffer
        // once; the cache becomes playable only with its data attached. A
        // file whose header leaves its length open is decoded to its real
        // end, up to kUnknownLengthLimit bytes.
        std::vector<int16_t> pcm;
        if (!reader.readAllFrames16(kUnknownLengthLimit / _bytesPerFrame, &pcm)) {
            std::printf("%s: %s refused: %s\n", audioCacheReadTaskName, _fileFullPath.c_str(), reader.error().c_str());
            break;
        }
        if (_exitReadDataTask) break;
        const int64_t decodedFrames = static_cast<int64_t>(pcm.size()) / _channels;
        // A file shorter than its header claims keeps the frames it has.
        _dataSize = decodedFrames * _bytesPerFrame;
        _duration = static_cast<float>(static_cast<double>(decodedFrames) / _sampleRate);

        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        ALenum error = alGetError();
        if (error != AL_NO_ERROR) {
            std::printf("%s: attaching audio to buffer fail: %x\n", audioCacheReadTaskName, error);
            break;
        }
        alBufferData(buffer, _format, pcm.data(), static_cast<ALsizei>(_dataSize), _sampleRate);
        error = alGetError();
        if (error != AL_NO_ERROR) {
            std::printf("%s: attaching audio to buffer fail: %x\n", audioCacheReadTaskName, error);
            alDeleteBuffers(1, &buffer);
            alGetError();
            break;
        }
        _alBufferId = buffer;
        _hasALBuffer = true;
        _alGeneration = audioCacheALGeneration.load();
        _bytesOfRead = _dataSize;
        ok = true;
    } while (false);

    reader.close();
    taskLock.unlock();
    if (ok) {
        _ready = true;
    } else if (!_ready) {
        _loadFail = true;
    }
    invokingPlayCallbacks();
    invokingLoadCallbacks();
}

void AudioCache::addPlayCallback(const std::function<void()>& callback) {
    std::lock_guard<std::mutex> lock(_playCallbackMutex);
    if (_ready) {
        callback();
    } else if (!_loadFail) {
        _playCallbacks.push_back(callback);
    }
}

void AudioCache::addLoadCallback(const std::function<void(bool)>& callback) {
    if (_ready) {
        callback(true);
    } else if (_loadFail) {
        callback(false);
    } else {
        _loadCallbacks.push_back(callback);
    }
}

void AudioCache::invokingPlayCallbacks() {
    std::lock_guard<std::mutex> lock(_playCallbackMutex);
    for (auto& callback : _playCallbacks) callback();
    _playCallbacks.clear();
}

void AudioCache::invokingLoadCallbacks() {
    Scheduler* scheduler = _scheduler;
    if (!scheduler) return;
    // The posted task keeps the cache alive until it has run.
    std::shared_ptr<AudioCache> self = shared_from_this();
    scheduler->performFunctionInMainThread([self]() {
        auto callbacks = std::move(self->_loadCallbacks);
        self->_loadCallbacks.clear();
        const bool ready = self->_ready;
        for (auto& callback : callbacks) callback(ready);
    });
}

}  // namespace experimental
}  // namespace mosaic
