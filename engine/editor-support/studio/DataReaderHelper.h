#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/editor-support/studio/Datas.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Scheduler.h"

namespace mosaic {
namespace studio {

// Reads armature configuration files (XML, JSON or binary, by extension) and
// hands their records to the ArmatureDataManager. Asynchronous loads read the
// file on the calling thread, decode it on one worker thread and hand the
// decoded records over on the main thread, once per frame: the worker never
// touches the manager.
class DataReaderHelper : public Ref {
public:
    enum ConfigFormat { XML_FORMAT = 0, JSON_FORMAT = 1, BINARY_FORMAT = 2 };

    // Bone name -> parent name, per armature name: what the XML reader needs
    // of armatures stored before the file.
    using BoneParents = std::unordered_map<std::string, std::unordered_map<std::string, std::string>>;

    struct AsyncLoadRequest {
        std::string filename;
        std::string fileContent;
        ConfigFormat configFormat = XML_FORMAT;
        std::string baseFilePath;
        Ref* target = nullptr;
        SEL_SCHEDULE selector = nullptr;
        bool autoLoadSpriteFile = false;
        std::string imagePath;
        std::string plistPath;
        // Copied from the store on the main thread when the file was queued.
        BoneParents knownBoneParents;
    };

    // The context of one decoding run, and what the run decoded.
    struct DataInfo {
        AsyncLoadRequest* asyncRequest = nullptr;
        std::queue<std::string> configFileQueue;
        float contentScale = 1.0f;
        std::string filename;
        std::string baseFilePath;
        float xmlVersion = 0.0f;
        float dataVersion = 0.0f;

        bool autoLoadSpriteFile = false;
        // The JSON form checks that listed sprite sheets exist and are not
        // particle definitions before loading them.
        bool checkSpriteSheets = false;
        // False when the document could not be decoded: nothing is stored.
        bool decoded = true;
        // The records in file order, each retained by this record.
        std::vector<std::pair<std::string, ArmatureData*>> armatures;
        std::vector<std::pair<std::string, AnimationData*>> animations;
        std::vector<std::pair<std::string, TextureData*>> textures;
        // One reference on every record the run made, dropped with the run on
        // the main thread: no record ever dies on the worker (a record
        // replaced by a later one of the same name would otherwise).
        std::vector<Ref*> keepAlive;

        DataInfo() = default;
        ~DataInfo();
        // Marks the run failed and drops what it decoded.
        void discard();
        DataInfo(const DataInfo&) = delete;
        DataInfo& operator=(const DataInfo&) = delete;
    };

    static DataReaderHelper* getInstance();
    // Finishes the outstanding asynchronous loads (their records are stored
    // and their callbacks run), forgets every loaded path and releases the
    // helper.
    static void purge();

    // Loads a file now; false when it could not be decoded (the store is then
    // left as it was). A path loaded before is not read again.
    bool addDataFromFile(const std::string& filePath);
    void addDataFromFileAsync(const std::string& imagePath, const std::string& plistPath, const std::string& filePath,
                              Ref* target, SEL_SCHEDULE selector);
    void removeConfigFile(const std::string& configFile);

    // The readers: decode `content` into `dataInfo`. They only fill the
    // DataInfo; storing is done on the main thread.
    static void addDataFromCache(const std::string& content, DataInfo* dataInfo);
    static void addDataFromJsonCache(const std::string& content, DataInfo* dataInfo);
    static void addDataFromBinaryCache(const char* content, size_t size, DataInfo* dataInfo);

    void loadingThreadLoop();
    void collectLoadedData(float dt);

    // Loads outstanding and queued since the count last fell to 0.
    unsigned long getAsyncRefCount() const { return _asyncRefCount; }
    unsigned long getAsyncRefTotalCount() const { return _asyncRefTotalCount; }
    static const std::vector<std::string>& getConfigFileList() { return s_configFileList; }

    // A new record (count 1, for the caller to release) that the run also
    // holds until it ends.
    template <typename T>
    static T* newRecord(DataInfo* dataInfo) {
        T* record = new T();
        record->retain();
        dataInfo->keepAlive.push_back(record);
        return record;
    }

    // Stores what a decoding run produced (main thread only).
    static void storeDecodedData(DataInfo* dataInfo);

    // Reader helpers shared by the formats.
    static void addArmature(DataInfo* dataInfo, ArmatureData* armatureData);
    static void addAnimation(DataInfo* dataInfo, AnimationData* animationData);
    static void addTexture(DataInfo* dataInfo, TextureData* textureData);
    // The parent of a bone of an armature known to the run: first the
    // armatures of the same file, then those stored before it. False when the
    // armature or the bone is unknown.
    static bool findBoneParent(const DataInfo* dataInfo, const std::string& armatureName, const std::string& boneName,
                               std::string* parentName);
    static bool isArmatureKnown(const DataInfo* dataInfo, const std::string& armatureName);
    static void unwrapRotations(MovementBoneData* movBoneData);

protected:
    DataReaderHelper();
    ~DataReaderHelper() override;

private:
    void startWorker();
    void stopWorker();
    // Stores one picked-up result and reports progress.
    void deliver(DataInfo* dataInfo);
    static void readFile(const std::string& path, const char* mode, std::string* content);

    std::condition_variable _sleepCondition;
    std::thread* _loadingThread = nullptr;
    std::mutex _requestQueueMutex;
    std::mutex _dataInfoMutex;
    static std::mutex s_fileMutex;

    unsigned long _asyncRefCount = 0;
    unsigned long _asyncRefTotalCount = 0;
    bool _needQuit = false;
    bool _scheduled = false;

    std::deque<AsyncLoadRequest*>* _asyncStructQueue = nullptr;
    std::deque<DataInfo*>* _dataQueue = nullptr;

    static std::vector<std::string> s_configFileList;
    static DataReaderHelper* s_dataReaderHelper;
};

}  // namespace studio
}  // namespace mosaic
