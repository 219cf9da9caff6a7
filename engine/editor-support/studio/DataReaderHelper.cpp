/*
 * Loads armature files on the calling thread or through a worker, and hands the decoded records to
 * the armature manager. Both ways read the file on the calling thread and fill a DataInfo with the
 * reader for its format. An asynchronous request passes through a queue to the worker, and its
 * result returns through a second queue that a scheduled call empties on the main thread. Storing,
 * callbacks and the release of targets therefore stay off the worker. Each queue has its own
 * mutex, and the worker must be joined before its request queue is deleted.
 */
#include "engine/editor-support/studio/DataReaderHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/editor-support/studio/ArmatureDataManager.h"
#include "engine/editor-support/studio/DictionaryHelper.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Value.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {
namespace studio {

// Paths already loaded or queued, compared as exact text. An entry makes later requests for the
// same path return early until removeConfigFile or purge drops it.
std::vector<std::string> DataReaderHelper::s_configFileList;
DataReaderHelper* DataReaderHelper::s_dataReaderHelper = nullptr;
// Held while files are read and while sprite frames are loaded. It is not recursive, so nothing
// called under it may come back into readFile.
std::mutex DataReaderHelper::s_fileMutex;

namespace {

constexpr double kReaderPi = 3.14159265358979323846;

// Keeps the trailing slash, so "ui/hero/a.json" gives "ui/hero/" and a name can be appended
// directly. A path without a slash gives an empty base.
std::string basePathOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string lowerExtension(const std::string& path) {
    return FileUtils::getInstance()->getFileExtension(path);
}

Scheduler* mainScheduler() { return Director::getInstance()->getScheduler(); }

}  // namespace

// Drops the collected records first, then the extra references in keepAlive, which discard()
// leaves alone.
DataReaderHelper::DataInfo::~DataInfo() {
    discard();
    for (Ref* record : keepAlive) record->release();
}

// Releases the references taken by addArmature, addAnimation and addTexture. The lists are emptied
// as well, so a second call, such as the destructor's, releases nothing twice.
void DataReaderHelper::DataInfo::discard() {
    for (auto& entry : armatures) entry.second->release();
    for (auto& entry : animations) entry.second->release();
    for (auto& entry : textures) entry.second->release();
    armatures.clear();
    animations.clear();
    textures.clear();
    configFileQueue = std::queue<std::string>();
}

DataReaderHelper* DataReaderHelper::getInstance() {
    if (!s_dataReaderHelper) s_dataReaderHelper = new (std::nothrow) DataReaderHelper();
    return s_dataReaderHelper;
}

// Forgets the loaded paths and destroys the singleton, but only after every pending request has
// had its callback.
void DataReaderHelper::purge() {
    s_configFileList.clear();
    DataReaderHelper* helper = s_dataReaderHelper;
    if (!helper) return;
    // Let the worker decode what is queued, then hand every result over, so
    // no caller waits for a callback that would never come.
    helper->stopWorker();
    while (helper->_dataQueue && !helper->_dataQueue->empty()) helper->collectLoadedData(0.0f);
    // Cleared before the release, so a later getInstance() makes a new helper instead of returning
    // this one.
    s_dataReaderHelper = nullptr;
    helper->release();
}

DataReaderHelper::DataReaderHelper() = default;

DataReaderHelper::~DataReaderHelper() {
    // The worker has to be gone first; it pushes into the queue that is walked and deleted below.
    stopWorker();
    // Results nobody picked up: release their targets and drop them.
    if (_dataQueue) {
        for (DataInfo* info : *_dataQueue) {
            // Balances the retain made in addDataFromFileAsync, which deliver() would otherwise
            // have released. The callback is not called here.
            if (info->asyncRequest && info->asyncRequest->target) info->asyncRequest->target->release();
            delete info->asyncRequest;
            delete info;
        }
        delete _dataQueue;
        _dataQueue = nullptr;
    }
    if (_scheduled) {
        mainScheduler()->unschedule(static_cast<SEL_SCHEDULE>(&DataReaderHelper::collectLoadedData), this);
        _scheduled = false;
    }
    if (s_dataReaderHelper == this) s_dataReaderHelper = nullptr;
}

void DataReaderHelper::startWorker() {
    if (_loadingThread) return;
    // The readers use the JSON helper singleton; make it here, not racing on
    // the worker.
    DictionaryHelper::getInstance();
    // The queues and the quit flag are set up before the thread exists, because the loop uses them
    // at once. The result queue is kept if it is already there, since it may hold results of an
    // earlier worker.
    _asyncStructQueue = new std::deque<AsyncLoadRequest*>();
    if (!_dataQueue) _dataQueue = new std::deque<DataInfo*>();
    _needQuit = false;
    _loadingThread = new std::thread(&DataReaderHelper::loadingThreadLoop, this);
}

void DataReaderHelper::stopWorker() {
    if (!_loadingThread) return;
    {
        std::lock_guard<std::mutex> lock(_requestQueueMutex);
        // Changed under the mutex the worker holds while it tests the flag. Otherwise the
        // notification could fall between its test and its wait, and the join would never return.
        _needQuit = true;
    }
    _sleepCondition.notify_one();
    _loadingThread->join();
    delete _loadingThread;
    _loadingThread = nullptr;
    // Nothing is lost with the queue: the loop quits only once it is empty.
    delete _asyncStructQueue;
    _asyncStructQueue = nullptr;
}

// Replaces content only when bytes were read; a missing or empty file leaves the string as it was.
// The buffer is freed in either case.
void DataReaderHelper::readFile(const std::string& path, const char* mode, std::string* content) {
    std::lock_guard<std::mutex> lock(s_fileMutex);
    ssize_t size = 0;
    unsigned char* bytes = FileUtils::getInstance()->getFileData(path, mode, &size);
    if (bytes && size > 0) content->assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
    free(bytes);
}

bool DataReaderHelper::addDataFromFile(const std::string& filePath) {
    if (std::find(s_configFileList.begin(), s_configFileList.end(), filePath) != s_configFileList.end()) return true;
    // A file found nowhere is named by the lookup and not remembered as
    // loaded, so that it loads once it is there.
    if (FileUtils::getInstance()->fullPathForLoading(filePath).empty()) return false;
    s_configFileList.push_back(filePath);

    const std::string ext = lowerExtension(filePath);
    const bool isXml = ext == ".xml";
    const bool isJson = ext == ".json" || ext == ".exportjson";
    const bool isBinary = ext == ".csb";
    // A file with another extension counts as loaded: its path stays in the list and nothing is
    // decoded.
    if (!isXml && !isJson && !isBinary) return true;

    std::string content;
    readFile(filePath, isBinary ? "rb" : "r", &content);

    DataInfo dataInfo;
    dataInfo.filename = filePath;
    dataInfo.baseFilePath = basePathOf(filePath);
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    dataInfo.autoLoadSpriteFile = manager && manager->isAutoLoadSpriteFile();
    if (isXml)
        addDataFromCache(content, &dataInfo);
    else if (isJson)
        addDataFromJsonCache(content, &dataInfo);
    else
        addDataFromBinaryCache(content.data(), content.size(), &dataInfo);

    if (!dataInfo.decoded) {
        dataInfo.discard();
        log("armature: cannot decode \"%s\"", filePath.c_str());
        return false;
    }
    // The manager gets the records while dataInfo still holds its own references; those go when
    // dataInfo leaves scope.
    storeDecodedData(&dataInfo);
    return true;
}

void DataReaderHelper::addDataFromFileAsync(const std::string& imagePath, const std::string& plistPath,
                                            const std::string& filePath, Ref* target, SEL_SCHEDULE selector) {
    // The path may be loaded or still waiting in the queue. Either way the callback runs at once
    // with the overall progress: 1 when nothing is pending, or 0.75 with one of four requests
    // left.
    if (std::find(s_configFileList.begin(), s_configFileList.end(), filePath) != s_configFileList.end()) {
        if (target && selector) {
            if (_asyncRefTotalCount == 0 && _asyncRefCount == 0)
                (target->*selector)(1.0f);
            else
                (target->*selector)(float(_asyncRefTotalCount - _asyncRefCount) / float(_asyncRefTotalCount));
        }
        return;
    }
    // Recorded when queued, not when decoded, so a second request for the same file does not start
    // a second load.
    s_configFileList.push_back(filePath);

    startWorker();
    // One scheduled call serves all pending requests; collectLoadedData removes it when the last
    // one has been delivered.
    if (_asyncRefCount == 0 && !_scheduled) {
        mainScheduler()->schedule(static_cast<SEL_SCHEDULE>(&DataReaderHelper::collectLoadedData), this, 0.0f, false);
        _scheduled = true;
    }
    ++_asyncRefCount;
    ++_asyncRefTotalCount;
    // The target must live until its callback, which may come much later. deliver() releases it.
    if (target) target->retain();

    auto* request = new AsyncLoadRequest();
    request->filename = filePath;
    request->baseFilePath = basePathOf(filePath);
    request->target = target;
    request->selector = selector;
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    // Copied into the request so that the worker does not have to ask the manager.
    request->autoLoadSpriteFile = manager && manager->isAutoLoadSpriteFile();
    request->imagePath = imagePath;
    request->plistPath = plistPath;

    const std::string ext = lowerExtension(filePath);
    const bool isBinary = ext == ".csb";
    readFile(FileUtils::getInstance()->fullPathForLoading(filePath), isBinary ? "rb" : "r", &request->fileContent);
    if (ext == ".json" || ext == ".exportjson")
        request->configFormat = JSON_FORMAT;
    else if (isBinary)
        request->configFormat = BINARY_FORMAT;

    // The XML form finds the parents of animated bones among the armatures
    // already stored; take them here, on the main thread.
    if (request->configFormat == XML_FORMAT && manager) {
        for (const auto& entry : manager->getArmatureDatas()) {
            auto& bones = request->knownBoneParents[entry.first];
            for (const auto& bone : entry.second->boneDataDic) bones[bone.first] = bone.second->parentName;
        }
    }

    {
        // The request is complete before it is published here; after this the worker may use it at
        // any moment.
        std::lock_guard<std::mutex> lock(_requestQueueMutex);
        _asyncStructQueue->push_back(request);
    }
    _sleepCondition.notify_one();
}

void DataReaderHelper::loadingThreadLoop() {
    for (;;) {
        AsyncLoadRequest* request = nullptr;
        {
            std::unique_lock<std::mutex> lock(_requestQueueMutex);
            while (_asyncStructQueue->empty()) {
                // Tested only when the queue is empty, so requests queued before the stop are
                // still decoded. The surrounding loop also covers wakeups without new work.
                if (_needQuit) return;
                _sleepCondition.wait(lock);
            }
            request = _asyncStructQueue->front();
            _asyncStructQueue->pop_front();
        }

        auto* dataInfo = new DataInfo();
        dataInfo->asyncRequest = request;
        dataInfo->filename = request->filename;
        dataInfo->baseFilePath = request->baseFilePath;
        dataInfo->autoLoadSpriteFile = request->autoLoadSpriteFile;
        switch (request->configFormat) {
        case XML_FORMAT: addDataFromCache(request->fileContent, dataInfo); break;
        case JSON_FORMAT: addDataFromJsonCache(request->fileContent, dataInfo); break;
        case BINARY_FORMAT:
            addDataFromBinaryCache(request->fileContent.data(), request->fileContent.size(), dataInfo);
            break;
        }
        // The raw text is no longer needed, and results may wait a while before they are
        // collected.
        request->fileContent.clear();

        std::lock_guard<std::mutex> lock(_dataInfoMutex);
        _dataQueue->push_back(dataInfo);
    }
}

// Delivers at most one result per call, which spreads the cost of storing and of callbacks over
// several scheduler ticks.
void DataReaderHelper::collectLoadedData(float dt) {
    DataInfo* dataInfo = nullptr;
    {
        std::lock_guard<std::mutex> lock(_dataInfoMutex);
        if (!_dataQueue || _dataQueue->empty()) return;
        dataInfo = _dataQueue->front();
        _dataQueue->pop_front();
    }
    // Keep the helper alive through callbacks that might purge it.
    retain();
    deliver(dataInfo);
    // The total is reset only when nothing is pending, so progress covers a whole batch and the
    // next batch starts from 0.
    if (_asyncRefCount == 0) {
        _asyncRefTotalCount = 0;
        if (_scheduled) {
            mainScheduler()->unschedule(static_cast<SEL_SCHEDULE>(&DataReaderHelper::collectLoadedData), this);
            _scheduled = false;
        }
    }
    // The callback may have dropped the last other reference, so no member may be touched after
    // this.
    release();
}

// Finishes one request on the main thread. A file that could not be decoded is logged but still
// counted and called back, so progress reaches 1.
void DataReaderHelper::deliver(DataInfo* dataInfo) {
    AsyncLoadRequest* request = dataInfo->asyncRequest;
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    if (dataInfo->decoded) {
        storeDecodedData(dataInfo);
        if (manager && !request->imagePath.empty() && !request->plistPath.empty()) {
            // The lock ends with this block, before the callback runs, since a callback may load
            // another file and need the same mutex.
            std::lock_guard<std::mutex> lock(s_fileMutex);
            manager->addSpriteFrameFromFile(request->plistPath, request->imagePath, dataInfo->filename);
        }
    } else {
        log("armature: cannot decode \"%s\"", dataInfo->filename.c_str());
    }

    // Lowered before the progress is worked out, so this request counts as done: with 4 in total
    // and 2 pending, the callback receives 0.75.
    if (_asyncRefCount > 0) --_asyncRefCount;
    Ref* target = request->target;
    SEL_SCHEDULE selector = request->selector;
    const float progress =
        _asyncRefTotalCount ? float(_asyncRefTotalCount - _asyncRefCount) / float(_asyncRefTotalCount) : 1.0f;
    // The target and selector were copied out above, so the request and records can go before the
    // callback, which may purge the helper or start new loads.
    delete request;
    dataInfo->asyncRequest = nullptr;
    delete dataInfo;
    if (target && selector) (target->*selector)(progress);
    if (target) target->release();
}

void DataReaderHelper::storeDecodedData(DataInfo* dataInfo) {
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    if (!manager) return;
    for (auto& entry : dataInfo->armatures) manager->addArmatureData(entry.first, entry.second, dataInfo->filename);
    for (auto& entry : dataInfo->animations) manager->addAnimationData(entry.first, entry.second, dataInfo->filename);
    for (auto& entry : dataInfo->textures) manager->addTextureData(entry.first, entry.second, dataInfo->filename);

    const bool async = dataInfo->asyncRequest != nullptr;
    FileUtils* files = FileUtils::getInstance();
    while (!dataInfo->configFileQueue.empty()) {
        const std::string name = dataInfo->configFileQueue.front();
        dataInfo->configFileQueue.pop();
        const std::string plist = files->referenceName(name + ".plist", dataInfo->filename);
        const std::string png = files->referenceName(name + ".png", dataInfo->filename);
        // The checks for existing files and for particle descriptions apply to direct loads only;
        // for asynchronous ones each queued name goes straight to the manager.
        if (!async && dataInfo->checkSpriteSheets) {
            if (!files->isFileExist(plist) || !files->isFileExist(png)) continue;
            ValueMap dict = files->getValueMapFromFile(plist);
            if (dict.count("particleLifespan")) continue;
        }
        std::lock_guard<std::mutex> lock(s_fileMutex);
        manager->addSpriteFrameFromFile(plist, png, dataInfo->filename);
    }
}

// Lets the path be loaded again. Records already stored in the manager are not touched, and an
// unknown path is ignored.
void DataReaderHelper::removeConfigFile(const std::string& configFile) {
    auto it = std::find(s_configFileList.begin(), s_configFileList.end(), configFile);
    if (it != s_configFileList.end()) s_configFileList.erase(it);
}

void DataReaderHelper::addArmature(DataInfo* dataInfo, ArmatureData* armatureData) {
    armatureData->retain();
    dataInfo->armatures.emplace_back(armatureData->name, armatureData);
}

void DataReaderHelper::addAnimation(DataInfo* dataInfo, AnimationData* animationData) {
    animationData->retain();
    dataInfo->animations.emplace_back(animationData->name, animationData);
}

void DataReaderHelper::addTexture(DataInfo* dataInfo, TextureData* textureData) {
    textureData->retain();
    dataInfo->textures.emplace_back(textureData->name, textureData);
}

// Looks among the armatures of this document first, then among those loaded earlier. The output is
// written only when the result is true.
bool DataReaderHelper::findBoneParent(const DataInfo* dataInfo, const std::string& armatureName,
                                      const std::string& boneName, std::string* parentName) {
    // Searched from the back, so the latest armature of a repeated name decides. If it lacks the
    // bone the answer is false, without falling back to an older armature.
    for (auto it = dataInfo->armatures.rbegin(); it != dataInfo->armatures.rend(); ++it) {
        if (it->first != armatureName) continue;
        BoneData* bone = it->second->getBoneData(boneName);
        if (!bone) return false;
        *parentName = bone->parentName;
        return true;
    }
    // On the worker the copy taken when the request was made stands in for the manager, which is
    // used on the main thread.
    if (dataInfo->asyncRequest) {
        const BoneParents& known = dataInfo->asyncRequest->knownBoneParents;
        auto armature = known.find(armatureName);
        if (armature == known.end()) return false;
        auto bone = armature->second.find(boneName);
        if (bone == armature->second.end()) return false;
        *parentName = bone->second;
        return true;
    }
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    ArmatureData* armature = manager ? manager->getArmatureData(armatureName) : nullptr;
    BoneData* bone = armature ? armature->getBoneData(boneName) : nullptr;
    if (!bone) return false;
    *parentName = bone->parentName;
    return true;
}

bool DataReaderHelper::isArmatureKnown(const DataInfo* dataInfo, const std::string& armatureName) {
    for (const auto& entry : dataInfo->armatures)
        if (entry.first == armatureName) return true;
    if (dataInfo->asyncRequest) return dataInfo->asyncRequest->knownBoneParents.count(armatureName) != 0;
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    return manager && manager->getArmatureData(armatureName) != nullptr;
}

// Shifts earlier frames by a full turn so that no step between neighbours crosses more than half a
// turn by accident. With 3.0 followed by -3.0 the difference is -6.0, so the earlier angle becomes
// about -3.283 and the step about 0.283.
void DataReaderHelper::unwrapRotations(MovementBoneData* movBoneData) {
    auto& frames = movBoneData->frameList.data();
    // Goes from the last pair to the first, because each step changes the earlier frame, which is
    // then the later one of the next pair. The last frame keeps its angles, and tracks with fewer
    // than two frames are left alone.
    for (size_t j = frames.size(); j-- > 1;) {
        FrameData* current = frames[j];
        FrameData* previous = frames[j - 1];
        const double differenceX = double(current->skewX) - double(previous->skewX);
        if (differenceX < -kReaderPi || differenceX > kReaderPi)
            previous->skewX = float(differenceX < 0 ? previous->skewX - 2 * kReaderPi : previous->skewX + 2 * kReaderPi);
        const double differenceY = double(current->skewY) - double(previous->skewY);
        if (differenceY < -kReaderPi || differenceY > kReaderPi)
            previous->skewY = float(differenceY < 0 ? previous->skewY - 2 * kReaderPi : previous->skewY + 2 * kReaderPi);
    }
}

}  // namespace studio
}  // namespace mosaic
