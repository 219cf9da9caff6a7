#include "engine/network/TransferEngine.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstring>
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
// Ready sockets taken from one wait; the rest stay ready for the next. A
// burst of a crowd's bytes (hundreds of sockets, some 50 us each) is taken
// in parts, the starts and cancels sent meanwhile run between them.
constexpr int kReadyAtOnce = 64;

using Clock = std::chrono::steady_clock;

// Whether a host key (hostOf) names its host by address.
bool namesAnAddress(const std::string& key) {
    const size_t scheme = key.find("://");
    if (scheme == std::string::npos) return false;
    const size_t start = scheme + 3;
    if (key.compare(start, 1, "[") == 0) return true;
    const size_t colon = key.find(':', start);
    const std::string host = key.substr(start, colon == std::string::npos ? colon : colon - start);
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1;
}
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
    : _requests(most, mostPerHost, mostHosts, ContentLimits::kMostAnsweringTransferHosts,
                std::chrono::milliseconds(ContentLimits::kAnsweredHostMilliseconds)),
      _links(most, mostPerHost, mostHosts, ContentLimits::kMostAnsweringTransferHosts,
             std::chrono::milliseconds(ContentLimits::kAnsweredHostMilliseconds)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = curl_multi_init();
    _poll = epoll_create1(EPOLL_CLOEXEC);
    if (_poll < 0) {
        _setupError = errno;
        return;
    }
    _wakeEvent = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event watched{};
    watched.events = EPOLLIN;
    watched.data.fd = _wakeEvent;
    if (_wakeEvent < 0 || epoll_ctl(_poll, EPOLL_CTL_ADD, _wakeEvent, &watched) != 0) {
        _setupError = errno;
        return;
    }
    if (!_multi) return;
    _literalNames = curl_share_init();
    if (_literalNames &&
        curl_share_setopt(_literalNames, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS) != CURLSHE_OK) {
        curl_share_cleanup(_literalNames);
        _literalNames = nullptr;
    }
    curl_multi_setopt(_multi, CURLMOPT_SOCKETFUNCTION, &TransferEngine::onSocket);
    curl_multi_setopt(_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(_multi, CURLMOPT_TIMERFUNCTION, &TransferEngine::onTimer);
    curl_multi_setopt(_multi, CURLMOPT_TIMERDATA, this);
}

int TransferEngine::ensureThread() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_started) return 0;
    if (!_multi) return ENOMEM;
    if (_setupError != 0) return _setupError;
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
    // The counter only grows: a write never blocks in practice, and a
    // failed one still leaves the event readable.
    const uint64_t one = 1;
    if (write(_wakeEvent, &one, sizeof one) < 0 && errno != EAGAIN)
        log("network: the transfer thread could not be woken (%s)", std::strerror(errno));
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

int64_t TransferEngine::threadCpuNanosecondsForTesting() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_started) return 0;
    }
    clockid_t clock{};
    timespec used{};
    if (pthread_getcpuclockid(_thread, &clock) != 0 || clock_gettime(clock, &used) != 0) return 0;
    return int64_t{used.tv_sec} * 1000000000 + used.tv_nsec;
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
    // Engine thread, inside curl_multi_socket_action: the entry lives while
    // its handle is on the multi handle.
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
    // A whole answer, whatever its status, came from the host it ended at:
    // that host keeps its places for a while.
    if (curlCode == CURLE_OK) slots(running.lane).answered(running.host, Clock::now());
    slots(running.lane).remove(id);
    running.job->end(curlCode);
}

void TransferEngine::admit() {
    for (const Lane lane : {Lane::Links, Lane::Requests}) {
        // A job refused by begin frees its place at once: the next comes.
        for (std::vector<Id> ids = slots(lane).admit(Clock::now()); !ids.empty();
             ids = slots(lane).admit(Clock::now())) {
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
                if (_literalNames && namesAnAddress(found->second.host)) {
                    curl_easy_setopt(easy, CURLOPT_SHARE, _literalNames);
                    curl_easy_setopt(easy, CURLOPT_DNS_CACHE_TIMEOUT, 0L);
                }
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

int TransferEngine::onSocket(CURL* easy, int socket, int what, void* data, void*) {
    auto* engine = static_cast<TransferEngine*>(data);
    if (what == CURL_POLL_REMOVE) {
        // It may be closed already, which took it out of the set.
        epoll_ctl(engine->_poll, EPOLL_CTL_DEL, socket, nullptr);
        return 0;
    }
    epoll_event watched{};
    watched.events = (what & CURL_POLL_IN ? EPOLLIN : 0u) | (what & CURL_POLL_OUT ? EPOLLOUT : 0u);
    watched.data.fd = socket;
    // A socket seen before is changed; a new one (or one closed and made
    // again under its number) is added.
    int refused = engine->_refusedWatches.load();
    while (refused > 0 && !engine->_refusedWatches.compare_exchange_weak(refused, refused - 1)) {
    }
    if (refused > 0) {
        errno = ENOSPC;
    } else {
        if (epoll_ctl(engine->_poll, EPOLL_CTL_MOD, socket, &watched) == 0) return 0;
        if (errno == ENOENT && epoll_ctl(engine->_poll, EPOLL_CTL_ADD, socket, &watched) == 0)
            return 0;
    }
    // Its transfer alone fails, once libcurl's call returns. Refused here
    // (-1), libcurl would mark the whole multi handle dead, and 7.88 then
    // crashes in the next call that a ready socket makes.
    log("network: socket %d of a transfer cannot be watched (%s); the transfer fails", socket,
        std::strerror(errno));
    engine->_unwatched.push_back(easy);
    return 0;
}

void TransferEngine::endUnwatched() {
    while (!_unwatched.empty()) {
        CURL* easy = _unwatched.back();
        _unwatched.pop_back();
        auto found = _byEasy.find(easy);
        if (found != _byEasy.end()) finish(found->second, CURLE_OUT_OF_MEMORY);
    }
}

int TransferEngine::onTimer(CURLM*, long milliseconds, void* data) {
    auto* engine = static_cast<TransferEngine*>(data);
    engine->_timerSet = milliseconds >= 0;
    engine->_timerDue = Clock::now() + std::chrono::milliseconds(std::max(0L, milliseconds));
    return 0;
}

void TransferEngine::act(int socket, int events) {
    int running = 0;
    const CURLMcode result = curl_multi_socket_action(_multi, socket, events, &running);
    if (result != CURLM_OK)
        log("network: the transfer thread's turn failed (%s)", curl_multi_strerror(result));
    endUnwatched();
}

int TransferEngine::waitMilliseconds() const {
    if (!_timerSet) return kIdlePollMilliseconds;
    const auto left = _timerDue - Clock::now();
    if (left <= Clock::duration::zero()) return 0;
    // Rounded up: woken before it is due, the timer would wait a turn more.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return static_cast<int>(std::min<int64_t>(milliseconds, kIdlePollMilliseconds));
}

void TransferEngine::loop() {
    epoll_event ready[kReadyAtOnce];
    for (;;) {
        bool queued = false;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            queued = !_inbox.empty();
        }
        const int count = epoll_wait(_poll, ready, kReadyAtOnce, queued ? 0 : waitMilliseconds());
        try {
            std::deque<std::function<void()>> work;
            {
                std::lock_guard<std::mutex> lock(_mutex);
                work.swap(_inbox);
            }
            // Each start is given its place before the next item runs, so
            // what a later item sees is what runs (admit costs nothing when
            // nothing fits). Taken first: a handle added sets the timer due
            // at once, and libcurl runs what is due within the first socket
            // it is handed, so a new request connects in this very turn.
            for (auto& item : work) {
                item();
                admit();
            }
            for (int i = 0; i < count; ++i) {
                const int fd = ready[i].data.fd;
                if (fd == _wakeEvent) {
                    // Emptied: what woke it is in the inbox.
                    uint64_t woken = 0;
                    const ssize_t got = read(_wakeEvent, &woken, sizeof woken);
                    static_cast<void>(got);
                    continue;
                }
                const uint32_t seen = ready[i].events;
                int events = 0;
                if (seen & (EPOLLIN | EPOLLHUP | EPOLLRDHUP)) events |= CURL_CSELECT_IN;
                if (seen & EPOLLOUT) events |= CURL_CSELECT_OUT;
                if (seen & EPOLLERR) events |= CURL_CSELECT_ERR;
                act(fd, events);
            }
            if (_timerSet && Clock::now() >= _timerDue) {
                // One shot: libcurl sets the next as it acts.
                _timerSet = false;
                act(CURL_SOCKET_TIMEOUT, 0);
                // Its callback is promised only when the expiry changes.
                // 7.88 calls it again after every timeout turn that
                // succeeds (even one acted on early), but not after a turn
                // that fails (memory ran out): a timer it still holds then
                // would wait for the idle poll.
                long left = -1;
                if (!_timerSet && curl_multi_timeout(_multi, &left) == CURLM_OK && left >= 0) {
                    _timerSet = true;
                    _timerDue = Clock::now() + std::chrono::milliseconds(std::max(1L, left));
                }
            }
            reap();
            admit();
        } catch (const std::bad_alloc&) {
            // What ran out is told by the transfers it ends; the thread goes on.
            log("network: memory ran out on the transfer thread");
        }
    }
}

}  // namespace network
}  // namespace mosaic
