/*
 * Plays sounds by pairing a player with a free OpenAL source and a shared cache of the decoded
 * file, then polls the sources until players can be deleted. A play request claims its source and
 * audio id on the spot; the sound itself starts through a callback on the cache, which finds the
 * player again by id. Stopping frees the source at once but leaves the player object for update to
 * reap. The device, context and session handler are file-level state that the interruption
 * observers share, so init must succeed before anything can play.
 */
#include "engine/audio/AudioEngineImpl.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdio>
#include <vector>

#include "engine/audio/AudioCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/linux/AudioDevice.h"
#include "engine/audio/linux/AudioNotificationCenter.h"
#include "engine/audio/linux/AudioSession.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {
namespace experimental {

namespace {
ALCdevice* s_ALDevice = nullptr;
ALCcontext* s_ALContext = nullptr;
AudioEngineSessionHandler* s_AudioEngineSessionHandler = nullptr;
// Set when an interruption ends while the application is inactive; the next activation consumes it
// and attaches the context again.
bool s_AudioEngineResumeOnActive = false;
// Tells a main-thread task posted by one back end from a later one.
unsigned int s_AudioEngineImplGeneration = 0;
// Zero means no back end is current. Numbers are handed out from 1, so a posted task cannot match
// it by accident.
unsigned int s_AudioEngineImplCurrentGeneration = 0;

// alGetError returns the recorded error and clears it, so a second call straight after this one
// reports nothing.
void audioEngineImplReportError(const char* function, int audioID) {
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) std::printf("%s: audio id = %d, error = %x\n", function, audioID, error);
}
}  // namespace

// Both observers are registered under this object, which lets the destructor drop them with a
// single removeObserver call. The lambdas capture nothing and work on the file-level context and
// flag.
AudioEngineSessionHandler::AudioEngineSessionHandler() {
    auto* center = AudioNotificationCenter::getInstance();
    center->addObserver(this, kAudioSessionInterruptionNotification, [](const AudioNotification& n) {
        auto it = n.userInfo.find(kAudioSessionInterruptionTypeKey);
        if (it == n.userInfo.end()) return;
        if (it->second == AudioSession::InterruptionTypeBegan) {
            alcMakeContextCurrent(nullptr);
        } else if (it->second == AudioSession::InterruptionTypeEnded) {
            AudioSession* session = AudioSession::getInstance();
            if (session->isApplicationActive()) {
                session->setActive(true);  // the result is ignored, as the system's is
                alcMakeContextCurrent(s_ALContext);
            } else {
                s_AudioEngineResumeOnActive = true;
            }
        }
    });
    center->addObserver(this, kApplicationDidBecomeActiveNotification, [](const AudioNotification&) {
        if (!s_AudioEngineResumeOnActive) return;
        // Cleared before the work, so later activations do nothing until another interruption ends
        // in the background.
        s_AudioEngineResumeOnActive = false;
        AudioSession* session = AudioSession::getInstance();
        if (!session->setCategory(AudioSession::CategoryAmbient)) {
            std::printf("Fail to set audio session.\n");
            return;
        }
        session->setActive(true);
        alcMakeContextCurrent(s_ALContext);
    });
}

AudioEngineSessionHandler::~AudioEngineSessionHandler() {
    AudioNotificationCenter::getInstance()->removeObserver(this);
}

AudioEngineImpl::AudioEngineImpl() = default;

// Also runs after an init that failed halfway, which is why the scheduler, context and device are
// each tested before use. The order matters: players go before the sources they use, sources
// before the context, and the context before the device.
AudioEngineImpl::~AudioEngineImpl() {
    if (_scheduler) _scheduler->unschedule(scheduleSelector(&AudioEngineImpl::update), this);
    // Deleting sources acts on the current context, so this one is made current first and the
    // caller's is remembered for later.
    ALCcontext* previous = alcGetCurrentContext();
    if (s_ALContext) alcMakeContextCurrent(s_ALContext);
    // Players first: their streaming threads read the caches and the sources.
    for (auto& entry : _audioPlayers) {
        // A stopped player has been destroyed already and only waits for its deletion.
        if (!entry.second->isDestroyed()) entry.second->destroy();
        delete entry.second;
    }
    _audioPlayers.clear();
    if (s_ALContext) {
        alDeleteSources(kMaxSources, _alSources);
        alGetError();
        // A decoding task holds its own reference, so clearing the table may not free the cache;
        // the exit request tells it to finish early.
        for (auto& entry : _audioCaches) entry.second->requestExit();
        _audioCaches.clear();
        // Caches still held by posted tasks must not delete buffer names later.
        AudioCache::invalidateOpenALObjects();
        // A context must not be current when it is destroyed. If ours was current before, none is
        // afterwards; otherwise the earlier one comes back.
        alcMakeContextCurrent(previous == s_ALContext ? nullptr : previous);
        alcDestroyContext(s_ALContext);
        s_ALContext = nullptr;
    }
    if (s_ALDevice) {
        AudioDevice::release(s_ALDevice);
        s_ALDevice = nullptr;
    }
    delete s_AudioEngineSessionHandler;
    s_AudioEngineSessionHandler = nullptr;
    s_AudioEngineResumeOnActive = false;
    // Reset only if this object is still the current one, so a newer back end keeps its number.
    if (s_AudioEngineImplCurrentGeneration == _generation) s_AudioEngineImplCurrentGeneration = 0;
}

// On false the object may be partly built, and its destructor releases whatever was created. The
// scheduler is set last, so it stays null after a failure.
bool AudioEngineImpl::init() {
    _generation = ++s_AudioEngineImplGeneration;
    s_AudioEngineImplCurrentGeneration = _generation;
    s_AudioEngineSessionHandler = new AudioEngineSessionHandler();
    s_ALDevice = static_cast<ALCdevice*>(AudioDevice::acquire());
    if (!s_ALDevice) return false;
    s_ALContext = alcCreateContext(s_ALDevice, nullptr);
    if (!s_ALContext) return false;
    alcMakeContextCurrent(s_ALContext);

    // Clears any older error, so that the check below judges alGenSources alone.
    alGetError();
    alGenSources(kMaxSources, _alSources);
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        std::printf("%s:generating sources fail! error = %x\n", "bool mosaic::experimental::AudioEngineImpl::init()",
                    error);
        return false;
    }
    for (unsigned int source : _alSources) _alSourceUsed[source] = false;
    _scheduler = Director::getInstance()->getScheduler();
    return true;
}

AudioPlayer* AudioEngineImpl::findPlayer(int audioID) const {
    auto it = _audioPlayers.find(audioID);
    return it == _audioPlayers.end() ? nullptr : it->second;
}

// Returns an id as soon as the source is reserved, usually before the file is decoded. With all 24
// sources taken it returns INVALID_AUDIO_ID. Failed calls use up no id, since the counter moves
// only in the final return.
int AudioEngineImpl::play2d(const std::string& filePath, bool loop, float volume) {
    if (!s_ALDevice) return AudioEngine::INVALID_AUDIO_ID;

    unsigned int alSource = 0;
    bool found = false;
    for (unsigned int source : _alSources) {
        if (!_alSourceUsed[source]) {
            alSource = source;
            found = true;
            break;
        }
    }
    if (!found) return AudioEngine::INVALID_AUDIO_ID;

    auto* player = new (std::nothrow) AudioPlayer();
    if (!player) return AudioEngine::INVALID_AUDIO_ID;
    player->_alSource = alSource;
    player->_loop = loop;
    player->_volume = volume;

    // Done before the source is marked used and the player is listed, so a failure has only the
    // player to undo.
    std::shared_ptr<AudioCache> cache = preload(filePath, nullptr);
    if (!cache) {
        delete player;
        return AudioEngine::INVALID_AUDIO_ID;
    }

    const int audioID = _currentAudioID;
    {
        // _play2d looks players up under this mutex. The scope closes before addPlayCallback
        // because the mutex is not recursive: a callback run straight away would otherwise
        // deadlock.
        std::lock_guard<std::mutex> lock(_threadMutex);
        _audioPlayers[audioID] = player;
    }
    _alSourceUsed[alSource] = true;
    player->_sourceHeld = true;

    // The cache keeps the callback, so a strong pointer inside it would make the cache own itself
    // and never be freed.
    std::weak_ptr<AudioCache> weakCache = cache;
    cache->addPlayCallback([this, weakCache, audioID]() {
        if (auto locked = weakCache.lock()) _play2d(locked.get(), audioID);
    });
    // A cache that has already failed will not start the sound; the flag makes the next update
    // drop the player and its id.
    if (cache->isFailed()) player->_removeByAudioEngine = true;

    // _lazyInitLoop is true while update is not scheduled, so only the first sound after an idle
    // period schedules it.
    if (_lazyInitLoop) {
        _lazyInitLoop = false;
        _scheduler->schedule(scheduleSelector(&AudioEngineImpl::update), this, 0.05f, false);
    }
    return _currentAudioID++;
}

void AudioEngineImpl::_play2d(AudioCache* cache, int audioID) {
    if (!cache->isReady()) {
        std::lock_guard<std::mutex> lock(_threadMutex);
        if (AudioPlayer* player = findPlayer(audioID)) player->_removeByAudioEngine = true;
        return;
    }
    // Held through the start of playback: update erases an entry under this lock before deleting
    // the player, so a player found here cannot be deleted by update meanwhile.
    std::lock_guard<std::mutex> lock(_threadMutex);
    AudioPlayer* player = findPlayer(audioID);
    if (!player || !player->play2d(cache->shared_from_this())) return;
    // Copied so that the posted task does not need this object, which may be gone when the task
    // runs.
    const unsigned int generation = _generation;
    _scheduler->performFunctionInMainThread([audioID, generation]() {
        // Ids restart at 0 in each back end. Without this test, a late task for id 0 of generation
        // 1 could mark id 0 of generation 2 as playing.
        if (s_AudioEngineImplCurrentGeneration != generation) return;
        auto it = AudioEngine::_audioIDInfoMap.find(audioID);
        if (it != AudioEngine::_audioIDInfoMap.end()) it->second.state = AudioInstanceState::Playing;
    });
}

// Caches are keyed by the path as passed, not by the resolved one, so two spellings of one file
// get two caches. Path and scheduler are set before the task is queued, because a worker may pick
// it up immediately.
std::shared_ptr<AudioCache> AudioEngineImpl::preload(const std::string& filePath, std::function<void(bool)> callback) {
    std::shared_ptr<AudioCache> cache;
    auto it = _audioCaches.find(filePath);
    if (it != _audioCaches.end()) {
        cache = it->second;
    } else {
        cache = std::make_shared<AudioCache>();
        cache->setFullPath(FileUtils::getInstance()->fullPathForLoading(filePath));
        cache->setScheduler(_scheduler);
        _audioCaches.emplace(filePath, cache);
        // The task owns a reference: dropping the cache meanwhile frees nothing in use.
        AudioEngine::addTask([cache]() { cache->readDataTask(); });
    }
    if (callback) cache->addLoadCallback(callback);
    return cache;
}

// The volume is stored in every case, but the source is touched only once the player is ready.
void AudioEngineImpl::setVolume(int audioID, float volume) {
    AudioPlayer* player = findPlayer(audioID);
    if (!player) return;
    player->_volume = volume;
    if (player->_ready) {
        alSourcef(player->_alSource, AL_GAIN, volume);
        audioEngineImplReportError("void mosaic::experimental::AudioEngineImpl::setVolume(int, float)", audioID);
    }
}

// A streaming player handles looping itself, a ready static one leaves it to OpenAL, and one not
// ready yet just records the wish.
void AudioEngineImpl::setLoop(int audioID, bool loop) {
    AudioPlayer* player = findPlayer(audioID);
    if (!player) return;
    if (player->_ready) {
        if (player->_streamingSource) {
            player->setLoop(loop);
        } else {
            alSourcei(player->_alSource, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
            audioEngineImplReportError("void mosaic::experimental::AudioEngineImpl::setLoop(int, bool)", audioID);
        }
    } else {
        player->_loop = loop;
    }
}

bool AudioEngineImpl::pause(int audioID) {
    AudioPlayer* player = findPlayer(audioID);
    if (!player) return false;
    // Drops any earlier error, so the result reflects this pause only.
    alGetError();
    alSourcePause(player->_alSource);
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        std::printf("%s: audio id = %d, error = %x\n", "bool mosaic::experimental::AudioEngineImpl::pause(int)", audioID,
                    error);
        return false;
    }
    return true;
}

bool AudioEngineImpl::resume(int audioID) {
    AudioPlayer* player = findPlayer(audioID);
    if (!player) return false;
    alGetError();
    // On a paused source this continues from the paused position; on one that is already playing
    // it starts over from the beginning.
    alSourcePlay(player->_alSource);
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        std::printf("%s: audio id = %d, error = %x\n", "bool mosaic::experimental::AudioEngineImpl::resume(int)",
                    audioID, error);
        return false;
    }
    return true;
}

void AudioEngineImpl::stop(int audioID) {
    AudioPlayer* player = findPlayer(audioID);
    if (!player) return;
    player->destroy();
    // destroy guarantees no thread of the player touches the source again,
    // so it can go to the next sound at once.
    if (player->_sourceHeld) {
        player->_sourceHeld = false;
        _alSourceUsed[player->_alSource] = false;
    }
}

void AudioEngineImpl::stopAll() {
    for (auto& entry : _audioPlayers) {
        entry.second->destroy();
        entry.second->_sourceHeld = false;
    }
    for (unsigned int source : _alSources) _alSourceUsed[source] = false;
}

float AudioEngineImpl::getDuration(int audioID) {
    AudioPlayer* player = findPlayer(audioID);
    if (!player || !player->_ready || !player->_audioCache) return AudioEngine::TIME_UNKNOWN;
    return player->_audioCache->_duration;
}

// Reports 0 until the player is ready. Streams keep their own play time; static sounds ask the
// source.
float AudioEngineImpl::getCurrentTime(int audioID) {
    AudioPlayer* player = findPlayer(audioID);
    if (!player || !player->_ready) return 0.0f;
    if (player->_streamingSource) return player->getPlayTime();
    float seconds = 0.0f;
    alGetError();
    alGetSourcef(player->_alSource, AL_SEC_OFFSET, &seconds);
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        std::printf("%s, audio id:%d,error code:%x", "float mosaic::experimental::AudioEngineImpl::getCurrentTime(int)",
                    audioID, error);
    return seconds;
}

bool AudioEngineImpl::setCurrentTime(int audioID, float seconds) {
    AudioPlayer* player = findPlayer(audioID);
    if (!player || !player->_ready) return false;
    if (player->_streamingSource) return player->setTime(seconds);
    const char* function = "bool mosaic::experimental::AudioEngineImpl::setCurrentTime(int, float)";
    AudioCache* cache = player->_audioCache.get();
    // While decoding is incomplete, a position past the bytes read so far is refused. At 44100 Hz
    // and 4 bytes per frame, 2 seconds needs 352800 bytes: with 300000 read it fails, while 1.5
    // seconds (264600) passes.
    if (cache->_bytesOfRead != cache->_dataSize &&
        static_cast<float>(cache->_sampleRate) * seconds * static_cast<float>(cache->_bytesPerFrame) >
            static_cast<float>(cache->_bytesOfRead)) {
        std::printf("%s: audio id = %d\n", function, audioID);
        return false;
    }
    // Times outside the sound are refused here as they are for streams;
    // OpenAL would refuse them too, and its refusal must not read as success.
    if (seconds < 0.0f || seconds >= cache->_duration) return false;
    alGetError();
    alSourcef(player->_alSource, AL_SEC_OFFSET, seconds);
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        std::printf("%s: audio id = %d, error = %x\n", function, audioID, error);
        return false;
    }
    return true;
}

void AudioEngineImpl::setFinishCallback(int audioID, const std::function<void(int, const std::string&)>& callback) {
    if (AudioPlayer* player = findPlayer(audioID)) player->_finishCallback = callback;
}

// Only the table's reference is dropped here. A later preload of the same path builds a new cache
// and decodes again.
void AudioEngineImpl::uncache(const std::string& filePath) {
    auto it = _audioCaches.find(filePath);
    if (it == _audioCaches.end()) return;
    it->second->requestExit();
    _audioCaches.erase(it);
}

void AudioEngineImpl::uncacheAll() {
    for (auto& entry : _audioCaches) entry.second->requestExit();
    _audioCaches.clear();
}

void AudioEngineImpl::update(float dt) {
    // A finish callback may end the engine; the object stays valid until
    // this pass is over.
    retain();
    // Works on a copy of the ids, because a finish callback may start sounds and so change the map
    // during the loop.
    std::vector<int> ids;
    ids.reserve(_audioPlayers.size());
    for (const auto& entry : _audioPlayers) ids.push_back(entry.first);

    for (int audioID : ids) {
        // True after a callback has ended the engine, or ended and recreated it; the remaining ids
        // are then no longer this object's business.
        if (AudioEngine::_audioEngineImpl != this) break;
        AudioPlayer* player = findPlayer(audioID);
        if (!player) continue;
        ALint state = 0;
        alGetSourcei(player->_alSource, AL_SOURCE_STATE, &state);

        // Players flagged for removal go without a finish callback, which is reserved for sounds
        // that ended by themselves.
        if (player->_removeByAudioEngine) {
            AudioEngine::remove(audioID);
            {
                std::lock_guard<std::mutex> lock(_threadMutex);
                _audioPlayers.erase(audioID);
            }
            if (player->_sourceHeld) {
                player->_sourceHeld = false;
                _alSourceUsed[player->_alSource] = false;
            }
            delete player;
        } else if (player->_ready && state == AL_STOPPED) {
            // Ended by itself. Stop its thread and take its buffers off the
            // source before the source goes to the next sound.
            {
                // Setting the flag under the mutex means a thread about to wait on _sleepCondition
                // cannot miss the wake-up that follows.
                std::lock_guard<std::mutex> lock(player->_sleepMutex);
                player->_isDestroyed = true;
                alSourcei(player->_alSource, AL_BUFFER, 0);
                alGetError();
            }
            player->_sleepCondition.notify_one();
            // Released before the callback runs, so the callback can start a new sound even if all
            // 24 sources were taken.
            if (player->_sourceHeld) {
                player->_sourceHeld = false;
                _alSourceUsed[player->_alSource] = false;
            }
            // Copies: the callback may uncache the path or stop every sound.
            const auto callback = player->_finishCallback;
            std::string filePath;
            auto info = AudioEngine::_audioIDInfoMap.find(audioID);
            if (info != AudioEngine::_audioIDInfoMap.end() && info->second.filePath) filePath = *info->second.filePath;
            // The id is removed only afterwards, so it is still known to AudioEngine while the
            // callback runs.
            if (callback) callback(audioID, filePath);
            AudioEngine::remove(audioID);
            {
                std::lock_guard<std::mutex> lock(_threadMutex);
                _audioPlayers.erase(audioID);
            }
            delete player;
        }
    }

    // With no players left the polling stops; the next successful play2d schedules it again.
    if (_audioPlayers.empty() && !_lazyInitLoop) {
        _lazyInitLoop = true;
        _scheduler->unschedule(scheduleSelector(&AudioEngineImpl::update), this);
    }
    // May delete this object if the engine ended during the pass, so no member may be used after
    // it.
    release();
}

unsigned int AudioEngineImpl::getSourceForTesting(int audioID) const {
    AudioPlayer* player = findPlayer(audioID);
    return player ? player->_alSource : 0;
}

// Counts the entries marked true; released sources stay in the map as false.
int AudioEngineImpl::getSourcesInUse() const {
    int used = 0;
    for (const auto& entry : _alSourceUsed) used += entry.second ? 1 : 0;
    return used;
}

}  // namespace experimental
}  // namespace mosaic
