#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mosaic {
namespace network {

class DownloadTask;

// What a platform implementation keeps for one task.
class IDownloadTask {
public:
    virtual ~IDownloadTask() = default;
};

// The platform side of the downloader; it reports on the main thread
// through the two functions the front sets.
class IDownloaderImpl {
public:
    virtual ~IDownloaderImpl() = default;

    using TransferDataToBuffer = std::function<int64_t(void* buffer, int64_t len)>;

    std::function<void(const DownloadTask& task, int64_t bytesReceived, int64_t totalBytesReceived,
                       int64_t totalBytesExpected, TransferDataToBuffer& transferDataToBuffer)>
        onProgress;
    std::function<void(const DownloadTask& task, int errorCode, int errorCodeInternal, const std::string& errorStr,
                       std::vector<unsigned char>& data)>
        onFinish;

    virtual IDownloadTask* createPlatformTask(std::shared_ptr<const DownloadTask>& task) = 0;
    // Every transfer stops before it returns; nothing they posted is reported.
    virtual void cancelAll() = 0;
};

}  // namespace network
}  // namespace mosaic
