#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mosaic {
namespace network {

class IDownloadTask;
class IDownloaderImpl;

struct DownloaderHints {
    uint32_t countOfMaxProcessingTasks = 6;
    uint32_t timeoutInSeconds = 45;
    std::string tempFileNameSuffix = ".tmp";
    // Transfers, and every redirect they follow, use https only: a 302 to
    // plain http fails the task as any refused protocol does.
    bool httpsOnly = false;
};

class DownloadTask {
public:
    static const int ERROR_NO_ERROR = 0;
    static const int ERROR_INVALID_PARAMS = -1;
    static const int ERROR_FILE_OP_FAILED = -2;
    static const int ERROR_IMPL_INTERNAL = -3;

    std::string identifier;
    std::string requestURL;
    std::string storagePath;
    // The most bytes the whole file (or data) may have; 0 is no limit. A
    // transfer that goes past it fails and keeps nothing.
    int64_t maxBytes = 0;
    // A file task may go on from the bytes an earlier transfer left in its
    // temporary file, and only when the server proves they are of the same
    // file: the validator (ETag or Last-Modified) it sent first is kept
    // beside the temporary file and sent back as If-Range. False: always
    // fetched whole.
    bool resumable = true;
    // Beside the temporary file: the validator of the bytes in it.
    static constexpr const char* kValidatorSuffix = ".validator";

    DownloadTask();
    virtual ~DownloadTask();

private:
    friend class Downloader;
    std::unique_ptr<IDownloadTask> _coTask;
};

// Downloads URLs into memory (data tasks) or files (file tasks). Every
// callback runs on the main thread.
class Downloader final {
public:
    std::function<void(const DownloadTask& task, std::vector<unsigned char>& data)> onDataTaskSuccess;
    std::function<void(const DownloadTask& task)> onFileTaskSuccess;
    std::function<void(const DownloadTask& task, int64_t bytesReceived, int64_t totalBytesReceived,
                       int64_t totalBytesExpected)>
        onTaskProgress;
    std::function<void(const DownloadTask& task, int errorCode, int errorCodeInternal, const std::string& errorStr)>
        onTaskError;

    Downloader();
    explicit Downloader(const DownloaderHints& hints);
    ~Downloader();

    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    std::shared_ptr<const DownloadTask> createDownloadDataTask(const std::string& srcUrl,
                                                               const std::string& identifier = "");
    std::shared_ptr<const DownloadTask> createDownloadFileTask(const std::string& srcUrl,
                                                               const std::string& storagePath,
                                                               const std::string& identifier = "",
                                                               int64_t maxBytes = 0,
                                                               bool resumable = true);
    // Stops every transfer at once; none reports any more, whatever it had
    // posted. What they wrote stays as it is (the caller removes it).
    void cancelAll();

private:
    std::unique_ptr<IDownloaderImpl> _impl;
};

}  // namespace network
}  // namespace mosaic
