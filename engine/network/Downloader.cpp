/*
 * Hands download requests to the curl implementation and routes its reports to the caller's
 * callbacks. A create call fills in a task, checks its parameters and passes it on; the outcome
 * later comes back through the two handlers the constructor installs. The downloader owns the
 * implementation, which is why those handlers can hold a plain pointer to it.
 */
#include "engine/network/Downloader.h"

#include <new>

#include "engine/network/DownloaderCurl.h"
#include "engine/network/IDownloaderImpl.h"

namespace mosaic {
namespace network {

DownloadTask::DownloadTask() = default;
DownloadTask::~DownloadTask() = default;

Downloader::Downloader() : Downloader(DownloaderHints()) {}

Downloader::Downloader(const DownloaderHints& hints) : _impl(new DownloaderCurl(hints)) {
    // For a file task bytesReceived is the size of the latest chunk, for a data task the running
    // total: chunks of 100 and then 50 bytes report 50 or 150 the second time.
    _impl->onProgress = [this](const DownloadTask& task, int64_t bytesReceived, int64_t totalBytesReceived,
                               int64_t totalBytesExpected, IDownloaderImpl::TransferDataToBuffer&) {
        if (onTaskProgress) onTaskProgress(task, bytesReceived, totalBytesReceived, totalBytesExpected);
    };
    _impl->onFinish = [this](const DownloadTask& task, int errorCode, int errorCodeInternal,
                             const std::string& errorStr, std::vector<unsigned char>& data) {
        // The error test comes first, so a failed task never reaches a success callback; a storage
        // path then marks a file task.
        if (errorCode != DownloadTask::ERROR_NO_ERROR) {
            if (onTaskError) onTaskError(task, errorCode, errorCodeInternal, errorStr);
            return;
        }
        if (!task.storagePath.empty()) {
            if (onFileTaskSuccess) onFileTaskSuccess(task);
            return;
        }
        if (onDataTaskSuccess) onDataTaskSuccess(task, data);
    };
}

Downloader::~Downloader() {
    // The platform side goes first: it stops its transfers, and nothing is
    // reported after that.
    _impl.reset();
}

void Downloader::cancelAll() { _impl->cancelAll(); }

std::shared_ptr<const DownloadTask> Downloader::createDownloadDataTask(const std::string& srcUrl,
                                                                       const std::string& identifier) {
    auto* raw = new (std::nothrow) DownloadTask();
    if (!raw) return nullptr;
    // Callers see a const task, so the fields are written through raw. They must be set before
    // createPlatformTask, which reads them.
    std::shared_ptr<const DownloadTask> task(raw);
    raw->requestURL = srcUrl;
    raw->identifier = identifier;
    if (srcUrl.empty()) {
        // This error is reported inside the call, before the null return, unlike transfer errors,
        // which arrive later.
        if (onTaskError) onTaskError(*task, DownloadTask::ERROR_INVALID_PARAMS, 0, "URL or is empty.");
        return nullptr;
    }
    raw->_coTask.reset(_impl->createPlatformTask(task));
    return task;
}

std::shared_ptr<const DownloadTask> Downloader::createDownloadFileTask(const std::string& srcUrl,
                                                                       const std::string& storagePath,
                                                                       const std::string& identifier,
                                                                       int64_t maxBytes,
                                                                       bool resumable) {
    auto* raw = new (std::nothrow) DownloadTask();
    if (!raw) return nullptr;
    std::shared_ptr<const DownloadTask> task(raw);
    raw->requestURL = srcUrl;
    raw->storagePath = storagePath;
    raw->identifier = identifier;
    // Negative limits become 0, which means no limit.
    raw->maxBytes = maxBytes > 0 ? maxBytes : 0;
    raw->resumable = resumable;
    if (srcUrl.empty() || storagePath.empty()) {
        if (onTaskError) onTaskError(*task, DownloadTask::ERROR_INVALID_PARAMS, 0, "URL or storage path is empty.");
        return nullptr;
    }
    // The transfer holds its own reference to the task, so dropping the returned pointer does not
    // stop the download.
    raw->_coTask.reset(_impl->createPlatformTask(task));
    return task;
}

}  // namespace network
}  // namespace mosaic
