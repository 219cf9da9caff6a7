#include "engine/network/TransferEngine.h"

#include <curl/curl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <new>
#include <utility>
#include <vector>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Log.h"
#include "engine/network/NetworkThreads.h"

namespace mosaic {
namespace network {

namespace {
TransferEngine* g_shared = nullptr;
std::mutex g_sharedMutex;

// Engines a test renewed away: their thread may still end a transfer.
void retire(TransferEngine* engine) {
    static auto* retired = new std::vector<TransferEngine*>();
    retired->push_back(engine);
}

// The sockets both lanes and the WebSockets may hold at once, beside the
// files a game has open: a player's soft limit is often 1,024.
void raiseOpenFileLimit() {
    constexpr rlim_t wanted =
        2 * (ContentLimits::kMostTransferHosts + ContentLimits::kMostTransfers) +
        ContentLimits::kMostOpenWebSockets + 1024;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= wanted) return;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
}

// Polled at most this long when nothing happens: a wake-up cuts it short,
// so it bounds nothing a transfer waits for.
constexpr int kIdlePollMilliseconds = 1000;
}  // namespace

TransferEngine& TransferEngine::shared() {
    std::lock_guard<std::mutex> lock(g_sharedMutex);
    if (!g_shared)
        g_shared =
            new TransferEngine(ContentLimits::kMostTransfers, ContentLimits::kMostTransfersPerHost,
                               ContentLimits::kMostTransferHosts);
    return *g_shared;
}

void TransferEngine::renewForTesting() {
    std::lock_guard<std::mutex> lock(g_sharedMutex);
    if (g_shared) retire(g_shared);
    g_shared = nullptr;
}

TransferEngine::TransferEngine(size_t most, size_t mostPerHost, size_t mostHosts)
    : _requests(most, mostPerHost, mostHosts), _links(most, mostPerHost, mostHosts) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = curl_multi_init();
}

int TransferEngine::ensureThread() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_started) return 0;
    if (!_multi) return ENOMEM;
    raiseOpenFileLimit();
    const int failed = startNetworkThread(&_thread, ContentCosts::kRequestThreadStackBytes,
                                          &TransferEngine::threadMain, this, false);
    if (failed != 0) return failed;
    _started = true;
    ++_threads;
    return 0;
}

TransferEngine::Id TransferEngine::newId() {
    return _nextId++;
}

bool TransferEngine::onEngineThread() const {
    return _threads.load() > 0 && pthread_equal(pthread_self(), _thread);
}

void TransferEngine::wake() {
    curl_multi_wakeup(_multi);
}

int TransferEngine::start(Id id, std::shared_ptr<Job> job, const std::string& url, Lane lane) {
    if (onEngineThread()) {
        add(id, std::move(job), hostOf(url), lane);
        return 0;
    }
    const int failed = ensureThread();
    if (failed != 0) return failed;
    std::string host = hostOf(url);
    post([this, id, job = std::move(job), host = std::move(host), lane]() mutable {
        add(id, std::move(job), host, lane);
    });
    return 0;
}

void TransferEngine::cancel(Id id) {
    if (onEngineThread()) {
        cancelNow(id);
        return;
    }
    post([this, id] { cancelNow(id); });
}

void TransferEngine::post(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // No thread: nothing runs here, so nothing can wait for the work.
        if (!_started) return;
        _inbox.push_back(std::move(work));
    }
    wake();
}

void TransferEngine::runAndWait(const std::function<void()>& work) {
    bool started = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        started = _started;
    }
    if (!started || onEngineThread()) {
        work();
        return;
    }
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    post([&] {
        work();
        std::lock_guard<std::mutex> lock(doneMutex);
        done = true;
        doneSignal.notify_all();
    });
    std::unique_lock<std::mutex> lock(doneMutex);
    doneSignal.wait(lock, [&] { return done; });
}

std::string TransferEngine::hostOf(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos || scheme == 0) return url;
    const size_t start = scheme + 3;
    const size_t end = std::min(url.find_first_of("/?#", start), url.size());
    std::string authority = url.substr(start, end - start);
    const size_t at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);
    std::string key = url.substr(0, start) + authority;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A port stated as the scheme's own is the same host.
    const size_t bracket = key.rfind(']');
    const size_t colon = key.rfind(':');
    const bool hasPort = colon > start && (bracket == std::string::npos || colon > bracket);
    if (!hasPort) {
        if (key.compare(0, start, "http://") == 0) key += ":80";
        if (key.compare(0, start, "https://") == 0) key += ":443";
    }
    return key;
}

TransferEngine::Counts TransferEngine::countsForTesting(Lane lane, const std::string& host) {
    Counts counts;
    runAndWait([&] {
        counts.running = slots(lane).running();
        counts.waiting = slots(lane).waiting();
        counts.runningForHost = host.empty() ? 0 : slots(lane).runningFor(host);
    });
    return counts;
}

void* TransferEngine::threadMain(void* engine) {
    pthread_setname_np(pthread_self(), "mosaic-transfer");
    static_cast<TransferEngine*>(engine)->loop();
    return nullptr;
}

void TransferEngine::add(Id id, std::shared_ptr<Job> job, const std::string& host, Lane lane) {
    if (_jobs.count(id)) return;
    if (job->withdrawn()) {
        job->end(CURLE_ABORTED_BY_CALLBACK);
        return;
    }
    slots(lane).add(id, host);
    _jobs[id] = Running{std::move(job), lane, nullptr, host, this, id};
}

int TransferEngine::beforeRequest(void* data, char*, char*, int, int) {
    // Engine thread, inside curl_multi_perform: the entry lives while its
    // handle is on the multi handle.
    auto* running = static_cast<Running*>(data);
    char* url = nullptr;
    if (curl_easy_getinfo(running->easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url) {
        std::string host = hostOf(url);
        if (host != running->host) {
            running->engine->slots(running->lane).move(running->id, host);
            running->host = std::move(host);
        }
    }
    return CURL_PREREQFUNC_OK;
}

void TransferEngine::cancelNow(Id id) {
    finish(id, CURLE_ABORTED_BY_CALLBACK);
}

void TransferEngine::finish(Id id, int curlCode) {
    auto found = _jobs.find(id);
    if (found == _jobs.end()) return;
    Running running = std::move(found->second);
    _jobs.erase(found);
    if (running.easy) {
        curl_multi_remove_handle(_multi, running.easy);
        _byEasy.erase(running.easy);
    }
    slots(running.lane).remove(id);
    running.job->end(curlCode);
}

void TransferEngine::admit() {
    for (const Lane lane : {Lane::Links, Lane::Requests}) {
        // A job refused by begin frees its place at once: the next comes.
        for (std::vector<Id> ids = slots(lane).admit(); !ids.empty(); ids = slots(lane).admit()) {
            for (const Id id : ids) {
                auto found = _jobs.find(id);
                if (found == _jobs.end()) continue;
                found->second.job->_begun = true;
                CURL* easy = found->second.job->begin();
                // begin may have cancelled others: look again.
                found = _jobs.find(id);
                if (found == _jobs.end()) continue;
                if (!easy) {
                    finish(id, CURLE_FAILED_INIT);
                    continue;
                }
                found->second.easy = easy;
                _byEasy[easy] = id;
                curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &TransferEngine::beforeRequest);
                curl_easy_setopt(easy, CURLOPT_PREREQDATA, &found->second);
                if (curl_multi_add_handle(_multi, easy) != CURLM_OK) {
                    _byEasy.erase(easy);
                    found->second.easy = nullptr;
                    finish(id, CURLE_OUT_OF_MEMORY);
                }
            }
        }
    }
}

void TransferEngine::reap() {
    // Taken whole first: an end may remove other handles.
    std::vector<std::pair<CURL*, int>> ended;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
        if (message->msg == CURLMSG_DONE)
            ended.emplace_back(message->easy_handle, message->data.result);
    }
    for (const auto& [easy, result] : ended) {
        auto found = _byEasy.find(easy);
        if (found != _byEasy.end()) finish(found->second, result);
    }
}

void TransferEngine::loop() {
    for (;;) {
        try {
            std::deque<std::function<void()>> work;
            {
                std::lock_guard<std::mutex> lock(_mutex);
                work.swap(_inbox);
            }
            // Each start is given its place before the next item runs, so
            // what a later item sees is what runs (admit costs nothing when
            // nothing fits).
            for (auto& item : work) {
                item();
                admit();
            }
            int running = 0;
            curl_multi_perform(_multi, &running);
            reap();
            admit();
        } catch (const std::bad_alloc&) {
            // What ran out is told by the transfers it ends; the thread goes on.
            log("network: memory ran out on the transfer thread");
        }
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (!_inbox.empty()) continue;
        }
        curl_multi_poll(_multi, nullptr, 0, kIdlePollMilliseconds, nullptr);
    }
}

}  // namespace network
}  // namespace mosaic
