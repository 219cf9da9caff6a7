#include "engine/network/DownloaderCurl.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/Log.h"
#include "engine/network/NetworkThreads.h"
#include "engine/network/NetworkTls.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {
namespace network {

struct DownloaderCurl::Transfer {
    std::shared_ptr<const DownloadTask> task;
    DownloaderCurl* owner = nullptr;
    TransferEngine::Id id = 0;  // with the engine
    bool noHandle = false;      // no easy handle could be made for it
    CURL* easy = nullptr;
    std::string url;
    std::string destination;  // file tasks: the resolved storage path
    std::string tempPath;     // file tasks: destination + suffix
    std::string validatorPath;  // file tasks: beside tempPath
    FILE* file = nullptr;
    curl_slist* headers = nullptr;
    // What the answer now arriving says of itself (reset at each status
    // line: a redirect's headers are not the file's).
    std::string etag;          // a strong one only
    std::string lastModified;
    int64_t rangeStart = -1;   // the first byte of a 206
    bool rangeMismatch = false;  // a 206 that does not start where asked
    int writeErrno = 0;          // why the file could not be written
    int64_t resumeOffset = 0;
    int64_t written = 0;  // bytes of this response
    bool checkedStatus = false;
    // The most bytes kept: a file's maxBytes (0: none), for data also
    // within what an answer may hold in memory.
    int64_t maxBytes = 0;
    bool limitIsMemory = false;  // maxBytes is the content limit of memory
    bool tooLarge = false;       // went past maxBytes
    bool restarted = false;   // already asked again from the first byte
    long status = 0;
    std::vector<unsigned char> data;
    char errorText[CURL_ERROR_SIZE] = {0};

    bool isFile() const { return !destination.empty(); }
    ~Transfer() {
        if (file) std::fclose(file);
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {

class DownloadTaskCurl : public IDownloadTask {};

// An ETag or a date: a longer one is no validator a server would send.
constexpr size_t kMaxValidatorBytes = 256;

int64_t fileSize(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

std::string resolveStoragePath(const std::string& storagePath) {
    if (storagePath.compare(0, 7, "file://") == 0) return storagePath.substr(7);
    if (!storagePath.empty() && storagePath[0] == '/') return storagePath;
    FileUtils* files = FileUtils::getInstance();
    return (files ? files->getWritablePath() : std::string()) + storagePath;
}

// A validator is sent back in a header: one line of visible characters.
bool usableValidator(const std::string& text) {
    if (text.empty() || text.size() > kMaxValidatorBytes) return false;
    for (char c : text)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

// The validator kept beside a temporary file; empty when there is none (or
// it is not a plain file, or not one usable line).
std::string readValidator(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "";
    struct stat st;
    std::string text;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        st.st_size <= static_cast<off_t>(kMaxValidatorBytes)) {
        char buffer[kMaxValidatorBytes];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) text.assign(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return usableValidator(text) ? text : std::string();
}

bool writeValidator(const std::string& path, const std::string& text) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!ok) std::remove(path.c_str());
    return ok;
}

// Partial bytes of no proven file: the temporary file and its validator go.
void dropResumeData(const std::string& tempPath, const std::string& validatorPath) {
    std::remove(tempPath.c_str());
    std::remove(validatorPath.c_str());
}

std::string headerValue(const std::string& text) {
    size_t a = 0, b = text.size();
    while (a < b && (text[a] == ' ' || text[a] == '\t')) ++a;
    while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t' || text[b - 1] == '\r' ||
                     text[b - 1] == '\n'))
        --b;
    return text.substr(a, b - a);
}

}  // namespace

// A transfer of this downloader as the engine sees it.
class DownloaderCurl::Slot : public TransferEngine::Job {
public:
    Slot(DownloaderCurl* owner, Transfer* transfer) : _owner(owner), _transfer(transfer) {}
    CURL* begin() override { return _owner->beginTransfer(_transfer); }
    void end(int curlCode) override { _owner->endTransfer(_transfer, curlCode); }

private:
    DownloaderCurl* _owner;
    Transfer* _transfer;
};

DownloaderCurl::DownloaderCurl(const DownloaderHints& hints) : _hints(hints), _alive(std::make_shared<bool>(true)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    if (_hints.countOfMaxProcessingTasks == 0) _hints.countOfMaxProcessingTasks = 1;
    _scheduler = Director::getInstance()->getScheduler();
    if (_scheduler) _scheduler->retain();
    _engine = &TransferEngine::shared();
    _threadError = _engine->ensureThread();
}

DownloaderCurl::~DownloaderCurl() {
    *_alive = false;
    // Cut off: running file transfers keep what they wrote as resume data;
    // nothing is reported any more.
    if (_threadError == 0) _engine->runAndWait([this] { dropAll(); });
    if (_scheduler) _scheduler->release();
}

void DownloaderCurl::post(std::function<void()> function) {
    if (!_scheduler) return;
    std::shared_ptr<bool> alive = _alive;
    const unsigned generation = _generation.load();
    _scheduler->performFunctionInMainThread([this, alive, generation, function] {
        if (*alive && generation == _generation.load()) function();
    });
}

void DownloaderCurl::cancelAll() {
    // Without the engine's thread the downloader has nothing running.
    if (_threadError != 0) return;
    // After the tasks made before (their taking is queued ahead of it).
    _engine->runAndWait([this] { dropAll(); });
}

void DownloaderCurl::dropAll() {
    _dropping = true;
    const std::vector<Transfer*> active = _active;
    for (Transfer* t : active) _engine->cancel(t->id);
    _dropping = false;
    _waiting.clear();
    // Whatever was posted before this point is dropped on the main thread.
    ++_generation;
}

IDownloadTask* DownloaderCurl::createPlatformTask(std::shared_ptr<const DownloadTask>& task) {
    if (_threadError != 0) {
        // Told as a download that failed, on the main thread's next frame.
        const std::string text = "Downloader: " + task->requestURL +
                                 ": no thread could be made for the download (" +
                                 std::strerror(_threadError) + ")";
        log("%s", text.c_str());
        std::shared_ptr<const DownloadTask> failed = task;
        const int internal = _threadError;
        post([this, failed, internal, text] {
            std::vector<unsigned char> nothing;
            if (onFinish)
                onFinish(*failed, DownloadTask::ERROR_IMPL_INTERNAL, internal, text, nothing);
        });
        return new DownloadTaskCurl();
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->task = task;
    transfer->owner = this;
    transfer->url = task->requestURL;
    transfer->maxBytes = task->maxBytes;
    if (!task->storagePath.empty()) {
        transfer->destination = resolveStoragePath(task->storagePath);
        transfer->tempPath = transfer->destination + _hints.tempFileNameSuffix;
        transfer->validatorPath = transfer->tempPath + DownloadTask::kValidatorSuffix;
    } else {
        const auto memory = static_cast<int64_t>(responseBodyLimit());
        if (transfer->maxBytes <= 0 || transfer->maxBytes > memory) {
            transfer->maxBytes = memory;
            transfer->limitIsMemory = true;
        }
    }
    Transfer* taken = transfer.release();
    _engine->post([this, taken] {
        _waiting.emplace_back(taken);
        pump();
    });
    return new DownloadTaskCurl();
}

void DownloaderCurl::pump() {
    while (!_waiting.empty() && _active.size() < _hints.countOfMaxProcessingTasks) {
        std::unique_ptr<Transfer> t = std::move(_waiting.front());
        _waiting.pop_front();
        t->id = _engine->newId();
        Transfer* raw = t.release();
        _active.push_back(raw);
        _engine->start(raw->id, std::make_shared<Slot>(this, raw), raw->url,
                       TransferEngine::Lane::Requests);
    }
}

CURL* DownloaderCurl::beginTransfer(Transfer* t) {
    t->easy = curl_easy_init();
    if (!t->easy) {
        t->noHandle = true;
        return nullptr;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &DownloaderCurl::onWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &DownloaderCurl::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t);
    if (_hints.timeoutInSeconds > 0) {
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, static_cast<long>(_hints.timeoutInSeconds));
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(_hints.timeoutInSeconds));
    }
    NetworkTls::apply(e);
    if (_hints.httpsOnly) {
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    }
    if (t->isFile()) {
        const int64_t have = fileSize(t->tempPath);
        const std::string validator =
            t->task->resumable && have > 0 ? readValidator(t->validatorPath) : std::string();
        if (!validator.empty()) {
            // The range holds only for the very file the bytes came
            // from: a changed file comes whole (200).
            t->resumeOffset = have;
            const std::string range = std::to_string(have) + "-";
            curl_easy_setopt(e, CURLOPT_RANGE, range.c_str());
            if (t->headers) curl_slist_free_all(t->headers);
            t->headers = curl_slist_append(nullptr, ("If-Range: " + validator).c_str());
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        } else if (have >= 0) {
            dropResumeData(t->tempPath, t->validatorPath);
        }
    }
    return t->easy;
}

void DownloaderCurl::endTransfer(Transfer* t, int curlCode) {
    if (_dropping) {
        detachTransfer(t);
        delete t;
        return;
    }
    finishTransfer(t, t->noHandle ? CURLE_OUT_OF_MEMORY : curlCode);
    pump();
}

size_t DownloaderCurl::onWrite(char* ptr, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (!t->checkedStatus) {
        t->checkedStatus = true;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &t->status);
        if (t->isFile()) {
            if (t->status >= 400) return n;  // the error page is not the file
            // A server that ignores the range, or whose file changed, sends
            // the whole file again.
            const bool resumed = t->resumeOffset > 0 && t->status == 206;
            if (resumed && t->rangeStart != t->resumeOffset) {
                t->rangeMismatch = true;
                return 0;
            }
            if (!resumed) {
                t->resumeOffset = 0;
                // The old validator goes before the old bytes, and the new
                // one comes before the new bytes: a stop at any moment
                // leaves no bytes under another file's validator.
                std::remove(t->validatorPath.c_str());
            }
            t->file = std::fopen(t->tempPath.c_str(), resumed ? "ab" : "wb");
            if (!t->file) {
                t->writeErrno = errno;
                return 0;  // fails the transfer: the folder is missing
            }
            const std::string validator = t->etag.empty() ? t->lastModified : t->etag;
            if (!resumed && t->task->resumable && usableValidator(validator))
                writeValidator(t->validatorPath, validator);
        }
    }
    // The length the response announces (-1 when it gives none).
    curl_off_t length = -1;
    curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // Refused as soon as the size is known to be too large: the announced
    // length first, then what actually arrives.
    if (t->maxBytes > 0 && !(t->isFile() && t->status >= 400)) {
        const int64_t whole = t->resumeOffset + std::max<int64_t>(t->written + static_cast<int64_t>(n),
                                                                  static_cast<int64_t>(length));
        if (whole > t->maxBytes) {
            t->tooLarge = true;
            return 0;
        }
    }
    if (t->isFile()) {
        if (t->status >= 400) return n;
        if (std::fwrite(ptr, 1, n, t->file) != n) {
            t->writeErrno = errno ? errno : EIO;
            return 0;
        }
    } else {
        t->data.insert(t->data.end(), ptr, ptr + n);
    }
    t->written += static_cast<int64_t>(n);

    const int64_t expected = length < 0 ? -1 : static_cast<int64_t>(length) + t->resumeOffset;
    const int64_t total = t->written + t->resumeOffset;
    const int64_t step = static_cast<int64_t>(n);
    const bool isFile = t->isFile();
    std::shared_ptr<const DownloadTask> task = t->task;
    DownloaderCurl* owner = t->owner;
    owner->postProgress(task, isFile ? step : total, total, expected);
    return n;
}

size_t DownloaderCurl::onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    const std::string line(data, n);
    if (line.compare(0, 5, "HTTP/") == 0) {
        t->etag.clear();
        t->lastModified.clear();
        t->rangeStart = -1;
        return n;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos) return n;
    std::string name = line.substr(0, colon);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string value = headerValue(line.substr(colon + 1));
    // A weak tag may not stand in an If-Range.
    if (name == "etag" && value.compare(0, 2, "W/") != 0) t->etag = value;
    if (name == "last-modified") t->lastModified = value;
    if (name == "content-range" && value.compare(0, 6, "bytes ") == 0) {
        char* end = nullptr;
        const long long start = std::strtoll(value.c_str() + 6, &end, 10);
        if (end && *end == '-') t->rangeStart = start;
    }
    return n;
}

void DownloaderCurl::postProgress(std::shared_ptr<const DownloadTask> task, int64_t received, int64_t total,
                                  int64_t expected) {
    post([this, task, received, total, expected] {
        if (!onProgress) return;
        TransferDataToBuffer transfer;
        onProgress(*task, received, total, expected, transfer);
    });
}

void DownloaderCurl::finishTransfer(Transfer* raw, int curlCode) {
    std::unique_ptr<Transfer> t(raw);
    if (t->file) {
        // Buffered bytes meet a full disk here as often as in a write.
        if (std::fclose(t->file) != 0 && t->writeErrno == 0) t->writeErrno = errno ? errno : EIO;
        t->file = nullptr;
        if (t->writeErrno != 0 && curlCode == CURLE_OK) curlCode = CURLE_WRITE_ERROR;
    }
    if (t->isFile() && t->status == 0 && t->easy) curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &t->status);
    if (t->isFile() && t->resumeOffset > 0 && !t->restarted && !t->tooLarge &&
        (curlCode == CURLE_RANGE_ERROR || t->rangeMismatch ||
         (curlCode == CURLE_OK && t->status == 416))) {
        // The server does not honour the range: the partial file is of no
        // use, and the file is asked for again from its first byte.
        dropResumeData(t->tempPath, t->validatorPath);
        restartTransfer(t.release());
        return;
    }
    int code = DownloadTask::ERROR_NO_ERROR;
    int internal = 0;
    std::string text;
    if (t->tooLarge) {
        code = DownloadTask::ERROR_IMPL_INTERNAL;
        internal = CURLE_FILESIZE_EXCEEDED;
        text =
            StringUtils::format("Downloader: %s is larger than its limit of %lld bytes%s",
                                t->url.c_str(), static_cast<long long>(t->maxBytes),
                                t->limitIsMemory ? " (ContentLimits::kMaxResponseBodyBytes)" : "");
        // Nothing of it is kept, not even as resume data.
        if (t->isFile()) dropResumeData(t->tempPath, t->validatorPath);
        t->data.clear();
    } else if (curlCode != CURLE_OK) {
        code = DownloadTask::ERROR_IMPL_INTERNAL;
        internal = curlCode;
        text = t->errorText[0] ? t->errorText : curl_easy_strerror(static_cast<CURLcode>(curlCode));
        if (curlCode == CURLE_WRITE_ERROR && t->isFile() && !t->rangeMismatch) {
            code = DownloadTask::ERROR_FILE_OP_FAILED;
            internal = t->writeErrno;
            text =
                "cannot write " + t->tempPath +
                (t->writeErrno ? std::string(": ") + std::strerror(t->writeErrno) : std::string());
        }
    } else if (t->isFile()) {
        if (t->status >= 400) {
            code = DownloadTask::ERROR_IMPL_INTERNAL;
            text = StringUtils::format("Downloader: Failed to download %s with status code (%d)", t->url.c_str(),
                                       static_cast<int>(t->status));
            dropResumeData(t->tempPath, t->validatorPath);
        } else {
            if (!t->checkedStatus) {
                // An empty body never opened the file.
                FILE* empty = std::fopen(t->tempPath.c_str(), "wb");
                if (empty) std::fclose(empty);
            }
            std::remove(t->destination.c_str());
            if (std::rename(t->tempPath.c_str(), t->destination.c_str()) != 0) {
                code = DownloadTask::ERROR_FILE_OP_FAILED;
                internal = errno;
                text = std::strerror(errno);
                std::remove(t->tempPath.c_str());
            }
            std::remove(t->validatorPath.c_str());
        }
    }
    detachTransfer(t.get());
    std::shared_ptr<const DownloadTask> task = t->task;
    auto data = std::make_shared<std::vector<unsigned char>>(std::move(t->data));
    post([this, task, code, internal, text, data] {
        if (onFinish) onFinish(*task, code, internal, text, *data);
    });
}

void DownloaderCurl::detachTransfer(Transfer* t) {
    if (t->easy) {
        // The engine took it off its multi handle before the end.
        curl_easy_cleanup(t->easy);
        t->easy = nullptr;
    }
    for (auto it = _active.begin(); it != _active.end(); ++it) {
        if (*it == t) {
            _active.erase(it);
            break;
        }
    }
}

void DownloaderCurl::restartTransfer(Transfer* raw) {
    std::unique_ptr<Transfer> t(raw);
    detachTransfer(t.get());
    t->restarted = true;
    t->resumeOffset = 0;
    t->written = 0;
    t->checkedStatus = false;
    t->status = 0;
    t->rangeMismatch = false;
    t->writeErrno = 0;
    t->errorText[0] = '\0';
    _waiting.push_front(std::move(t));
}

}  // namespace network
}  // namespace mosaic
