#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <vector>

#include "engine/network/Downloader.h"
#include "engine/network/IDownloaderImpl.h"
#include "engine/network/TransferEngine.h"

namespace mosaic {
class Scheduler;
namespace network {

// The downloader's platform side on the transfer engine: its transfers run
// on the engine's thread, as every HTTP transfer does, and its state is kept
// there. At most countOfMaxProcessingTasks of its transfers are with the
// engine at once (the engine's own bounds apply beside it); the rest wait
// here, in order. File tasks write to the storage path followed by the
// temporary suffix and resume from such a file with a range request (a
// server that does not honour the range gets the whole file asked for
// again); the finished file replaces the destination. A task's maxBytes
// bounds what it keeps. Reports go to the main thread through the
// director's scheduler.
class DownloaderCurl : public IDownloaderImpl {
public:
    explicit DownloaderCurl(const DownloaderHints& hints);
    ~DownloaderCurl() override;

    IDownloadTask* createPlatformTask(std::shared_ptr<const DownloadTask>& task) override;
    void cancelAll() override;

    struct Transfer;

private:
    class Slot;
    // Engine thread: gives waiting transfers to the engine while the
    // downloader has room.
    void pump();
    // Engine thread: the handle for a transfer whose place came.
    CURL* beginTransfer(Transfer* transfer);
    // Engine thread: the engine ended the transfer.
    void endTransfer(Transfer* transfer, int curlCode);
    void finishTransfer(Transfer* transfer, int curlCode);
    // Takes a transfer off the running list and frees its handle.
    void detachTransfer(Transfer* transfer);
    // Takes a running transfer back to the queue, to start from byte 0.
    void restartTransfer(Transfer* transfer);
    // Engine thread: every transfer stops, nothing it posted is reported.
    void dropAll();
    void post(std::function<void()> function);
    void postProgress(std::shared_ptr<const DownloadTask> task, int64_t received, int64_t total, int64_t expected);
    static size_t onWrite(char* data, size_t size, size_t count, void* transfer);
    static size_t onHeader(char* data, size_t size, size_t count, void* transfer);

    DownloaderHints _hints;
    Scheduler* _scheduler = nullptr;
    TransferEngine* _engine = nullptr;
    // Engine thread only.
    std::deque<std::unique_ptr<Transfer>> _waiting;
    std::vector<Transfer*> _active;  // with the engine; owned
    bool _dropping = false;          // ends the engine gives are not reported
    // Reports posted before a cancelAll carry an older generation and are
    // dropped.
    std::atomic<unsigned> _generation{0};
    // Cleared on the main thread by the destructor; posted reports check it.
    std::shared_ptr<bool> _alive;
    // When the engine's thread could not be made, the system's error, and
    // every task fails with it.
    int _threadError = 0;
};

}  // namespace network
}  // namespace mosaic
