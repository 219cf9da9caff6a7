/*
 * Keeps the bookkeeping for playing sounds and passes the playback itself to a single back end.
 * Every successful play2d() records its id under the id, under its path and, if a profile applies,
 * in that profile's helper; stopping a sound has to take it out of all three. The back end and the
 * pool of worker threads are made on first use by lazyInit() and torn down by end(), after which a
 * new use starts them again. The maps have no lock, so calls that touch them belong on one thread;
 * only the pool's queue is guarded by a mutex.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <exception>
#include <new>

#include "engine/audio/AudioEngineImpl.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Utils.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {
namespace experimental {

namespace {
// Both the starting limit and the highest value setMaxAudioInstance() accepts.
constexpr unsigned int kAudioEngineMaxInstances = 24;
}  // namespace

std::unordered_map<std::string, std::list<int>> AudioEngine::_audioPathIDMap;
// Records and callers hold pointers into these entries. They stay valid as the map grows, because
// an unordered_map does not move its elements on a rehash.
std::unordered_map<std::string, AudioEngine::ProfileHelper> AudioEngine::_audioPathProfileHelperMap;
std::unordered_map<int, AudioEngine::AudioInfo> AudioEngine::_audioIDInfoMap;
unsigned int AudioEngine::_maxInstances = kAudioEngineMaxInstances;
AudioEngine::ProfileHelper* AudioEngine::_defaultProfileHelper = nullptr;
AudioEngineImpl* AudioEngine::_audioEngineImpl = nullptr;
AudioEngineThreadPool* AudioEngine::s_threadPool = nullptr;
std::function<double()> AudioEngine::_clock;

// ---- thread pool ----

AudioEngineThreadPool::AudioEngineThreadPool(bool detach, int threads) : _detach(detach) {
    for (int i = 0; i < threads; ++i) {
        _workers.emplace_back(&AudioEngineThreadPool::threadFunc, this);
        if (_detach) _workers.back().detach();
    }
}

AudioEngineThreadPool::~AudioEngineThreadPool() {
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        // Set under the lock so that a worker between its test of _stop and its wait cannot miss
        // the notification.
        _stop = true;
    }
    _taskCondition.notify_all();
    if (!_detach) {
        // Joining lets a task that is already running end; tasks still queued are dropped, as
        // threadFunc() tests _stop before the queue.
        for (auto& worker : _workers)
            if (worker.joinable()) worker.join();
    }
}

void AudioEngineThreadPool::addTask(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        _taskQueue.push(std::move(task));
    }
    _taskCondition.notify_one();
}

void AudioEngineThreadPool::threadFunc() {
    while (true) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(_queueMutex);
            if (_stop) break;
            if (_taskQueue.empty()) {
                // After a wake-up the loop starts over and tests _stop and the queue again, so a
                // spurious wake-up or a task taken by another worker does no harm.
                _taskCondition.wait(lock);
                continue;
            }
            // Taken out under the lock but run after the lock's scope ends, so a long task holds
            // up neither addTask() nor the other workers.
            task = std::move(_taskQueue.front());
            _taskQueue.pop();
        }
        // A task that throws (a decoder asked for more memory than there is,
        // say) fails alone: it must not end the process from this thread.
        try {
            task();
        } catch (const std::exception& e) {
            log("AudioEngine: a background task failed: %s", e.what());
        } catch (...) {
            log("AudioEngine: a background task failed");
        }
    }
}

// ---- engine ----

double AudioEngine::now() { return _clock ? _clock() : utils::gettime(); }

void AudioEngine::setClock(std::function<double()> clock) { _clock = std::move(clock); }

bool AudioEngine::lazyInit() {
    if (!_audioEngineImpl) {
        _audioEngineImpl = new (std::nothrow) AudioEngineImpl();
        if (!_audioEngineImpl || !_audioEngineImpl->init()) {
            // A back end that fails to start is released and forgotten, so the next call tries
            // again from the beginning.
            if (_audioEngineImpl) _audioEngineImpl->release();
            _audioEngineImpl = nullptr;
            return false;
        }
    }
    if (_audioEngineImpl && !s_threadPool) {
        // The result of this allocation does not change the return value: addTask() tests the pool
        // itself.
        s_threadPool = new (std::nothrow) AudioEngineThreadPool(false, 4);
    }
    return true;
}

void AudioEngine::end() {
    // Stop and forget every id first: a later back end hands out ids from 0
    // again, and stale records would collide with them and count against
    // the limits forever.
    if (_audioEngineImpl) _audioEngineImpl->stopAll();
    // The named helpers outlive this call, so ids left in their lists would go on counting against
    // maxInstances.
    for (auto& entry : _audioIDInfoMap)
        if (entry.second.profileHelper) entry.second.profileHelper->audioIDs.remove(entry.first);
    _audioIDInfoMap.clear();
    _audioPathIDMap.clear();

    // Deleting the pool joins its workers, so a task in progress ends while the back end still
    // exists. Releasing the back end first would break that order.
    delete s_threadPool;
    s_threadPool = nullptr;
    if (_audioEngineImpl) {
        AudioEngineImpl* impl = _audioEngineImpl;
        _audioEngineImpl = nullptr;
        impl->release();
    }
    // Comes after the records are cleared, since they may point at this helper. Pointers handed
    // out by getDefaultProfile() end here as well.
    delete _defaultProfileHelper;
    _defaultProfileHelper = nullptr;
}

// All limits are tested before the back end is asked to play, so a refused call leaves no id
// behind. The records are written only once a valid id has come back.
int AudioEngine::play2d(const std::string& filePath, bool loop, float volume, const AudioProfile* profile) {
    // A missing file is named even when no device plays anything.
    if (FileUtils::getInstance()->fullPathForLoading(filePath).empty()) return INVALID_AUDIO_ID;
    if (!lazyInit()) return INVALID_AUDIO_ID;

    ProfileHelper* profileHelper = _defaultProfileHelper;
    // Passing the default profile's own pointer keeps the default helper and does not make a named
    // copy of it.
    if (profile && (!_defaultProfileHelper || profile != &_defaultProfileHelper->profile)) {
        profileHelper = &_audioPathProfileHelperMap[profile->name];
        // The settings are copied at each call, even one refused below. Profiles with the same
        // name share one helper, so the latest settings apply to all its sounds.
        profileHelper->profile = *profile;
    }

    if (_audioIDInfoMap.size() >= _maxInstances) {
        log("Fail to play %s cause by limited max instance of AudioEngine", filePath.c_str());
        return INVALID_AUDIO_ID;
    }
    if (profileHelper) {
        // A maxInstances of 0 means the profile sets no limit of its own; the engine-wide limit
        // above still holds.
        if (profileHelper->profile.maxInstances != 0 &&
            profileHelper->audioIDs.size() >= profileHelper->profile.maxInstances) {
            log("Fail to play %s cause by limited max instance of AudioProfile", filePath.c_str());
            return INVALID_AUDIO_ID;
        }
        if (profileHelper->profile.minDelay > 0.0001) {
            const double current = now();
            // A lastPlayTime of about 0 means nothing has played yet. With a minDelay of 0.5 and a
            // last play at 10.0, a call at 10.5 is still refused and one at 10.6 goes through.
            if (profileHelper->lastPlayTime > 0.0001 &&
                current - profileHelper->lastPlayTime <= profileHelper->profile.minDelay) {
                log("Fail to play %s cause by limited minimum delay", filePath.c_str());
                return INVALID_AUDIO_ID;
            }
        }
    }

    volume = std::min(1.0f, std::max(0.0f, volume));
    const int audioID = _audioEngineImpl->play2d(filePath, loop, volume);
    if (audioID == INVALID_AUDIO_ID) return INVALID_AUDIO_ID;

    auto pathEntry = _audioPathIDMap.try_emplace(filePath).first;
    pathEntry->second.push_back(audioID);
    AudioInfo& info = _audioIDInfoMap[audioID];
    // Points at the map's own key, which stays in place on a rehash but dies with its entry, so a
    // path entry must not be erased while a record will still read it.
    info.filePath = &pathEntry->first;
    info.volume = volume;
    info.loop = loop;
    info.duration = TIME_UNKNOWN;
    // Until this state changes, pause() ignores the sound, getDuration() gives TIME_UNKNOWN and
    // setCurrentTime() returns false.
    info.state = AudioInstanceState::Initializing;
    if (profileHelper) {
        // Noted only for a play that succeeded, so refused attempts do not extend the delay.
        profileHelper->lastPlayTime = now();
        profileHelper->audioIDs.push_back(audioID);
    }
    info.profileHelper = profileHelper;
    return audioID;
}

void AudioEngine::setLoop(int audioID, bool loop) {
    // A record exists only while there is a back end, because play2d() adds it after lazyInit()
    // and end() clears it. Finding the id is therefore enough to use _audioEngineImpl without a
    // test, here and in the methods below.
    auto it = _audioIDInfoMap.find(audioID);
    if (it == _audioIDInfoMap.end() || it->second.loop == loop) return;
    _audioEngineImpl->setLoop(audioID, loop);
    it->second.loop = loop;
}

bool AudioEngine::isLoop(int audioID) {
    auto it = _audioIDInfoMap.find(audioID);
    if (it != _audioIDInfoMap.end()) return it->second.loop;
    log("AudioEngine::isLoop-->The audio instance %d is non-existent", audioID);
    return false;
}

void AudioEngine::setVolume(int audioID, float volume) {
    auto it = _audioIDInfoMap.find(audioID);
    if (it == _audioIDInfoMap.end()) return;
    volume = std::min(1.0f, std::max(0.0f, volume));
    // Compared after clamping, so asking for 1.5 on a sound already at 1 does not reach the back
    // end.
    if (it->second.volume == volume) return;
    _audioEngineImpl->setVolume(audioID, volume);
    it->second.volume = volume;
}

float AudioEngine::getVolume(int audioID) {
    auto it = _audioIDInfoMap.find(audioID);
    if (it != _audioIDInfoMap.end()) return it->second.volume;
    log("AudioEngine::getVolume-->The audio instance %d is non-existent", audioID);
    return 0.0f;
}

void AudioEngine::pause(int audioID) {
    auto it = _audioIDInfoMap.find(audioID);
    if (it == _audioIDInfoMap.end() || it->second.state != AudioInstanceState::Playing) return;
    _audioEngineImpl->pause(audioID);
    it->second.state = AudioInstanceState::Paused;
}

void AudioEngine::pauseAll() {
    for (auto& entry : _audioIDInfoMap) {
        if (entry.second.state != AudioInstanceState::Playing) continue;
        _audioEngineImpl->pause(entry.first);
        entry.second.state = AudioInstanceState::Paused;
    }
}

void AudioEngine::resume(int audioID) {
    auto it = _audioIDInfoMap.find(audioID);
    if (it == _audioIDInfoMap.end() || it->second.state != AudioInstanceState::Paused) return;
    _audioEngineImpl->resume(audioID);
    it->second.state = AudioInstanceState::Playing;
}

void AudioEngine::resumeAll() {
    // Resumes every paused sound, including those paused one at a time through pause().
    for (auto& entry : _audioIDInfoMap) {
        if (entry.second.state != AudioInstanceState::Paused) continue;
        _audioEngineImpl->resume(entry.first);
        entry.second.state = AudioInstanceState::Playing;
    }
}

void AudioEngine::stop(int audioID) {
    if (_audioIDInfoMap.find(audioID) == _audioIDInfoMap.end()) return;
    _audioEngineImpl->stop(audioID);
    remove(audioID);
}

void AudioEngine::remove(int audioID) {
    // An id without a record is accepted quietly, so removing the same id twice is harmless.
    auto it = _audioIDInfoMap.find(audioID);
    if (it == _audioIDInfoMap.end()) return;
    if (it->second.profileHelper) it->second.profileHelper->audioIDs.remove(audioID);
    if (it->second.filePath) {
        auto path = _audioPathIDMap.find(*it->second.filePath);
        // Only the id leaves the list; the path entry stays even when empty, so the key other
        // records point at remains valid.
        if (path != _audioPathIDMap.end()) path->second.remove(audioID);
    }
    _audioIDInfoMap.erase(it);
}

void AudioEngine::stopAll() {
    if (!_audioEngineImpl) return;
    _audioEngineImpl->stopAll();
    for (auto& entry : _audioIDInfoMap)
        if (entry.second.profileHelper) entry.second.profileHelper->audioIDs.remove(entry.first);
    // The records' filePath pointers dangle from here on, but the next line clears the records
    // without reading them.
    _audioPathIDMap.clear();
    _audioIDInfoMap.clear();
}

void AudioEngine::uncache(const std::string& filePath) {
    auto path = _audioPathIDMap.find(filePath);
    if (path != _audioPathIDMap.end()) {
        // A copy: the loop erases records that point at the path's key.
        const std::list<int> ids = path->second;
        for (int audioID : ids) {
            _audioEngineImpl->stop(audioID);
            auto it = _audioIDInfoMap.find(audioID);
            if (it != _audioIDInfoMap.end()) {
                if (it->second.profileHelper) it->second.profileHelper->audioIDs.remove(audioID);
                _audioIDInfoMap.erase(it);
            }
        }
        _audioPathIDMap.erase(filePath);
    }
    // Reached also when the path has no recorded sounds, so a file that was only preloaded can be
    // dropped too.
    if (_audioEngineImpl) _audioEngineImpl->uncache(filePath);
}

void AudioEngine::uncacheAll() {
    if (!_audioEngineImpl) return;
    // Stops the sounds and clears their records before the back end is told to drop its caches.
    stopAll();
    _audioEngineImpl->uncacheAll();
}

float AudioEngine::getDuration(int audioID) {
    auto it = _audioIDInfoMap.find(audioID);
    if (it == _audioIDInfoMap.end() || it->second.state == AudioInstanceState::Initializing) return TIME_UNKNOWN;
    // Asked once and then kept in the record; while the answer is TIME_UNKNOWN, the next call asks
    // again.
    if (it->second.duration == TIME_UNKNOWN) it->second.duration = _audioEngineImpl->getDuration(audioID);
    return it->second.duration;
}

bool AudioEngine::setCurrentTime(int audioID, float seconds) {
    auto it = _audioIDInfoMap.find(audioID);
    if (it == _audioIDInfoMap.end() || it->second.state == AudioInstanceState::Initializing) return false;
    return _audioEngineImpl->setCurrentTime(audioID, seconds);
}

float AudioEngine::getCurrentTime(int audioID) {
    auto it = _audioIDInfoMap.find(audioID);
    if (it == _audioIDInfoMap.end() || it->second.state == AudioInstanceState::Initializing) return 0.0f;
    return _audioEngineImpl->getCurrentTime(audioID);
}

AudioInstanceState AudioEngine::getState(int audioID) {
    auto it = _audioIDInfoMap.find(audioID);
    // Error is also the answer for an id that has ended or was never handed out.
    return it == _audioIDInfoMap.end() ? AudioInstanceState::Error : it->second.state;
}

void AudioEngine::setFinishCallback(int audioID, const std::function<void(int, const std::string&)>& callback) {
    if (_audioIDInfoMap.find(audioID) == _audioIDInfoMap.end()) return;
    _audioEngineImpl->setFinishCallback(audioID, callback);
}

int AudioEngine::getMaxAudioInstance() { return static_cast<int>(_maxInstances); }

bool AudioEngine::setMaxAudioInstance(int maxInstances) {
    // Accepts 1 to 24. Lowering the limit below the number of current sounds stops none of them;
    // it only makes play2d() refuse new ones.
    if (maxInstances > 0 && maxInstances <= static_cast<int>(kAudioEngineMaxInstances)) {
        _maxInstances = static_cast<unsigned int>(maxInstances);
        return true;
    }
    return false;
}

AudioProfile* AudioEngine::getDefaultProfile() {
    // Made on the first request. From then on its limits apply to plays that name no profile, and
    // changes made through the returned pointer take effect at the next such play.
    if (!_defaultProfileHelper) _defaultProfileHelper = new (std::nothrow) ProfileHelper();
    return _defaultProfileHelper ? &_defaultProfileHelper->profile : nullptr;
}

AudioProfile* AudioEngine::getProfile(int audioID) {
    auto it = _audioIDInfoMap.find(audioID);
    if (it == _audioIDInfoMap.end() || !it->second.profileHelper) return nullptr;
    return &it->second.profileHelper->profile;
}

AudioProfile* AudioEngine::getProfile(const std::string& profileName) {
    // A name is known only after a play2d() call with that profile got as far as the limit checks.
    auto it = _audioPathProfileHelperMap.find(profileName);
    return it == _audioPathProfileHelperMap.end() ? nullptr : &it->second.profile;
}

void AudioEngine::preload(const std::string& filePath, std::function<void(bool isSuccess)> callback) {
    // A missing file is named even when no device plays anything.
    if (FileUtils::getInstance()->fullPathForLoading(filePath).empty()) {
        if (callback) callback(false);
        return;
    }
    lazyInit();
    // No device (or no engine): a caller waiting on the callback hears so.
    if (!_audioEngineImpl) {
        if (callback) callback(false);
        return;
    }
    _audioEngineImpl->preload(filePath, std::move(callback));
}

void AudioEngine::addTask(const std::function<void()>& task) {
    lazyInit();
    // With no back end or no pool the task is dropped without running, and the caller is not told.
    if (_audioEngineImpl && s_threadPool) s_threadPool->addTask(task);
}

}  // namespace experimental
}  // namespace mosaic
