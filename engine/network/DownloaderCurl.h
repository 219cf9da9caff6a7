#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <vector>

#include "engine/network/Downloader.h"
#include "engine/network/IDownloaderImpl.h"

typedef void CURLM;

namespace mosaic {
class Scheduler;
namespace network {

// The downloader's platform side over a libcurl multi handle on one worker
// thread. At most countOfMaxProcessingTasks transfers run at once (running
// transfers are counted, not queue entries). File tasks write to the storage
// path followed by the temporary suffix and resume from such a file with a
// range request (a server that does not honour the range gets the whole file
// asked for again); the finished file replaces the destination. A task's
// maxBytes bounds what it keeps. Reports go to
// the main thread through the director's scheduler.
class DownloaderCurl : public IDownloaderImpl {
public:
    explicit DownloaderCurl(const DownloaderHints& hints);
    ~DownloaderCurl() override;

    IDownloadTask* createPlatformTask(std::shared_ptr<const DownloadTask>& task) override;
    void cancelAll() override;

    struct Transfer;

private:
    void run();
    // One round of the transfers: take new ones, start, perform, finish.
    void step();
    static void* threadMain(void* downloader);
    void startWaiting();
    void finishTransfer(Transfer* transfer, int curlCode);
    // Takes a transfer off the multi handle and the running list.
    void detachTransfer(Transfer* transfer);
    // Takes a running transfer back to the queue, to start from byte 0.
    void restartTransfer(Transfer* transfer);
    void post(std::function<void()> function);
    void postProgress(std::shared_ptr<const DownloadTask> task, int64_t received, int64_t total, int64_t expected);
    static size_t onWrite(char* data, size_t size, size_t count, void* transfer);
    static size_t onHeader(char* data, size_t size, size_t count, void* transfer);
    // Worker: drops every transfer when cancelAll() asked it.
    void cancelIfAsked();

    DownloaderHints _hints;
    CURLM* _multi = nullptr;
    Scheduler* _scheduler = nullptr;
    std::mutex _mutex;
    std::deque<std::unique_ptr<Transfer>> _incoming;  // guarded by _mutex
    std::deque<std::unique_ptr<Transfer>> _waiting;   // worker only
    std::vector<Transfer*> _active;                   // worker only; owned
    std::atomic<bool> _quit{false};
    // cancelAll() asks (guarded by _mutex) and waits until the worker has
    // dropped every transfer; reports posted before carry an older
    // generation and are dropped.
    bool _cancelAsked = false;
    std::condition_variable _cancelled;
    std::atomic<unsigned> _generation{0};
    // Cleared on the main thread by the destructor; posted reports check it.
    std::shared_ptr<bool> _alive;
    // The transfers' one thread; when none could be made, the system's
    // error, and every task fails with it.
    pthread_t _thread{};
    int _threadError = 0;
};

}  // namespace network
}  // namespace mosaic
