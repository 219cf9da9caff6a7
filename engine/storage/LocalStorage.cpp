#include "engine/storage/LocalStorage.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Log.h"

namespace mosaic {

namespace {

std::atomic<void (*)(int)> localStorageLogPassHook{nullptr};

// The store writes into SQLite's write-ahead log with its ordinary sync: a
// commit is whole in the system's hands when setItem returns (a kill loses
// none), and nothing waits for the disk on the main thread. The log goes to
// the disk, and into the database, on a thread of its own with its own
// connection, a little after writes (ContentLimits::kLocalStorageSyncMilliseconds)
// or at once when it holds kLocalStorageLogCheckpointBytes.
class LocalStorageCheckpointer {
public:
    // A program that ends with its store open: the thread is joined, not
    // left to end the process.
    ~LocalStorageCheckpointer() { stop(); }

    // False when the second connection cannot be made (the main one then
    // checkpoints as SQLite does by itself).
    bool start(const std::string& path) {
        // A connection takes the log up at its first read; a checkpoint
        // before one does nothing.
        if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(_db, "SELECT COUNT(*) FROM sqlite_master;", nullptr, nullptr, nullptr) !=
                SQLITE_OK) {
            sqlite3_close(_db);
            _db = nullptr;
            return false;
        }
        _stop = false;
        _written = false;
        _full = false;
        _thread = std::thread([this] { run(); });
        return true;
    }

    void stop() {
        if (!_thread.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        _thread.join();
        sqlite3_close(_db);
        _db = nullptr;
    }

    // After each commit of the main connection (its WAL hook); full when
    // the log holds its checkpoint's size: moved now, not at its age.
    void written(bool full) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_written && (_full || !full)) return;
            _written = true;
            _full = _full || full;
        }
        _wake.notify_all();
    }

    // Runs f with no pass of the thread under way (a checkpoint of the
    // main connection, which would find the thread's and give up).
    template <typename F>
    auto alone(F f) {
        std::lock_guard<std::mutex> passing(_passing);
        return f();
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(_mutex);
        while (!_stop) {
            _wake.wait(lock, [this] { return _stop || _written; });
            if (_stop) break;
            // A burst of writes is one checkpoint; a stop or a full log does
            // not wait.
            _wake.wait_for(lock,
                           std::chrono::milliseconds(ContentLimits::kLocalStorageSyncMilliseconds),
                           [this] { return _stop || _full; });
            _written = false;
            _full = false;
            lock.unlock();
            {
                std::lock_guard<std::mutex> passing(_passing);
                moveLog();
            }
            lock.lock();
        }
    }

    // Passive: it never holds the main connection's writes. What they add
    // while it copies is copied by the next pass, each shorter than the one
    // before; once the whole log is in the database, the next write begins
    // the log again from its start (a log never whole in the database grows
    // for as long as the writes come).
    void moveLog() {
        // A pass's log is the log as it began: it ends when a pass finds
        // nothing new (which costs no sync), a pass being cheaper than the one before.
        constexpr int kPasses = 16;
        int before = -1;
        for (int pass = 0; pass < kPasses; ++pass) {
            if (auto hook = localStorageLogPassHook.load()) hook(pass);
            int log = 0, moved = 0;
            if (sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &moved) !=
                    SQLITE_OK ||
                (moved >= log && log == before))
                return;
            before = log;
        }
    }

    sqlite3* _db = nullptr;
    std::thread _thread;
    std::mutex _mutex;
    std::mutex _passing;
    std::condition_variable _wake;
    bool _stop = false;
    bool _written = false;
    bool _full = false;
};

LocalStorageCheckpointer localStorageCheckpointer;

// Why the store failed: each is said once when it begins.
enum class LocalStorageCause {
    None,
    Busy,
    Full,
    Unwritable,
    ReadOnly,
    Damaged,
    NotAFile,
    Unopened
};

struct LocalStorageState {
    bool opened = false;
    sqlite3* db = nullptr;
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* clear = nullptr;
    // The value's bytes under a key, to weigh what a write replaces.
    sqlite3_stmt* weigh = nullptr;
    // What the entries weigh against the bound, counted when the store
    // opens and kept with every change.
    size_t bytes = 0;
    // A refusal is said once, and again after the store fell well below
    // its bound: a game that fills it in a loop gets one line.
    bool refusalSaid = false;
    // Writes go to the write-ahead log (localStorageChooseJournal).
    bool logged = false;
    bool readOnly = false;
    // The temporary folder of a read-only store's copy, removed at its close.
    std::string copy;
    // The log's frames past which the write that passes them moves it
    // itself (the thread being behind), again after one that could not.
    int boundFrames = 0;
    int logBoundFrames = 0;
    int checkpointFrames = 0;
    // The log's frames at the last commit, and where the thread is woken
    // next for its size.
    int loggedFrames = 0;
    int wakeFrames = 0;
    size_t logMovesOnTheFrame = 0;
    std::string path;
    // The cause said last and the words of the last failure; a success
    // ends a write's cause (said: written again).
    // The store whose journal was said (a store opened again, or a damaged
    // one's new store, says it no more).
    std::string journalSaidFor;
    LocalStorageCause said = LocalStorageCause::None;
    std::string lastError;
    std::chrono::steady_clock::time_point failedAt{};
    // A path that could not be opened: refused at once while its cause
    // stays, tried again after retryAt when it may pass.
    std::string failedPath;
    bool failedForGood = false;
    std::chrono::steady_clock::time_point retryAt{};
};

NarrowableLimit localStorageBound{ContentLimits::kMaxLocalStorageBytes};

LocalStorageState localStorageState;

// A failure of the store: its words kept for the caller, and the line said
// when the cause begins.
void localStorageFail(LocalStorageCause cause, const std::string& words, const char* then) {
    LocalStorageState& s = localStorageState;
    s.lastError = words;
    s.failedAt = std::chrono::steady_clock::now();
    if (s.said == cause) return;
    s.said = cause;
    log("localStorage: %s; %s", words.c_str(), then);
}

// A write that worked after its cause was said: the cause is over once the
// writes went kLocalStorageQuietMilliseconds without failing.
void localStorageWorked() {
    LocalStorageState& s = localStorageState;
    const LocalStorageCause said = s.said;
    if (said != LocalStorageCause::Busy && said != LocalStorageCause::Full &&
        said != LocalStorageCause::Unwritable)
        return;
    if (std::chrono::steady_clock::now() - s.failedAt <
        std::chrono::milliseconds(ContentLimits::kLocalStorageQuietMilliseconds))
        return;
    s.said = LocalStorageCause::None;
    log("localStorage: %s is written again", s.path.c_str());
}

// The cause of a step's failure and its words.
void localStorageStepFailed(int step, const char* call) {
    LocalStorageState& s = localStorageState;
    const int code = step & 0xff;
    const int error = s.db ? sqlite3_system_errno(s.db) : 0;
    const std::string store = "the store " + s.path;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        localStorageFail(LocalStorageCause::Busy,
                         store + " is in use by another process (it held the store past " +
                             std::to_string(ContentLimits::kLocalStorageBusyMilliseconds) + " ms)",
                         "a write throws while it holds it");
    } else if (code == SQLITE_FULL ||
               (code == SQLITE_IOERR && (error == ENOSPC || error == EDQUOT || error == EFBIG))) {
        localStorageFail(LocalStorageCause::Full,
                         error == EFBIG ? store + " is at the process's file-size limit"
                                        : "the disk of " + s.path + " is full",
                         "writes throw until it has room for one; what is stored stays");
    } else if (code == SQLITE_READONLY) {
        localStorageFail(LocalStorageCause::ReadOnly, store + " is read-only",
                         "every write throws");
    } else {
        localStorageFail(LocalStorageCause::Unwritable,
                         store + " failed in " + call + " (" +
                             (s.db ? sqlite3_errmsg(s.db) : "not open") +
                             (error ? std::string(": ") + std::strerror(error) : "") + ")",
                         "the call throws");
    }
}

// Keys and values are bound with their length, so text with a NUL inside is
// stored whole; SQLite copies it at binding.
int localStorageBind(sqlite3_stmt* statement, int index, const std::string& text) {
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
}

void localStorageCloseAll() {
    localStorageCheckpointer.stop();
    for (sqlite3_stmt** statement :
         {&localStorageState.read, &localStorageState.write, &localStorageState.remove,
          &localStorageState.clear, &localStorageState.weigh}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(localStorageState.db);
    localStorageState.db = nullptr;
    localStorageState.opened = false;
    localStorageState.bytes = 0;
    localStorageState.refusalSaid = false;
    localStorageState.logged = false;
    localStorageState.readOnly = false;
    if (!localStorageState.copy.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(localStorageState.copy, ec);
        localStorageState.copy.clear();
    }
}

// The log moved into the database and cut to nothing, the writers (this
// one too) waiting: true when it is.
bool localStorageTruncateLog() {
    int log = 0, moved = 0;
    int rc = sqlite3_wal_checkpoint_v2(localStorageState.db, "main", SQLITE_CHECKPOINT_TRUNCATE,
                                       &log, &moved);
    return rc == SQLITE_OK;
}

int localStorageAfterCommit(void*, sqlite3*, const char*, int frames) {
    LocalStorageState& s = localStorageState;
    // The log begun again: its next checkpoint at its size.
    if (frames < s.loggedFrames) s.wakeFrames = s.checkpointFrames;
    s.loggedFrames = frames;
    // Once a size: a thread woken at every write would be copying the
    // log whenever the next write comes, which then cannot begin it again.
    const bool full = frames >= s.wakeFrames;
    if (full) s.wakeFrames = frames + s.checkpointFrames;
    localStorageCheckpointer.written(full);
    if (frames < s.boundFrames) return SQLITE_OK;
    // The thread has not kept up (writes faster than the disk): this write
    // waits for the disk, once; one that cannot (another process reading)
    // tries again a bound later.
    const bool cut = localStorageCheckpointer.alone(localStorageTruncateLog);
    ++s.logMovesOnTheFrame;
    s.boundFrames = cut ? s.logBoundFrames : frames + s.logBoundFrames;
    if (cut) {
        s.loggedFrames = 0;
        s.wakeFrames = s.checkpointFrames;
    }
    return SQLITE_OK;
}

// What the stored entries weigh: the step's code (SQLITE_ROW when read).
int localStorageWeighAll(sqlite3* db, size_t* bytes) {
    sqlite3_stmt* sum = nullptr;
    int step = sqlite3_prepare_v2(db,
                                  "SELECT COUNT(*), COALESCE(SUM(LENGTH(CAST(key AS BLOB))), 0),"
                                  " COALESCE(SUM(LENGTH(CAST(value AS BLOB))), 0) FROM data;",
                                  -1, &sum, nullptr);
    if (step == SQLITE_OK) step = sqlite3_step(sum);
    if (step == SQLITE_ROW) {
        const auto rows = static_cast<size_t>(sqlite3_column_int64(sum, 0));
        const auto keys = static_cast<size_t>(sqlite3_column_int64(sum, 1));
        const auto values = static_cast<size_t>(sqlite3_column_int64(sum, 2));
        *bytes = 2 * keys + values + rows * ContentCosts::kLocalStorageEntryBytes;
    }
    sqlite3_finalize(sum);
    return step;
}

// What the entry under key weighs now (0 when there is none): the step's
// code (SQLITE_ROW or SQLITE_DONE when read).
int localStorageWeighOne(const std::string& key, size_t* bytes) {
    sqlite3_stmt* statement = localStorageState.weigh;
    sqlite3_reset(statement);
    if (localStorageBind(statement, 1, key) != SQLITE_OK) return SQLITE_MISUSE;
    const int step = sqlite3_step(statement);
    *bytes = step == SQLITE_ROW
                 ? localStorageEntryBytes(key.size(),
                                          static_cast<size_t>(sqlite3_column_int64(statement, 0)))
                 : 0;
    sqlite3_reset(statement);
    return step;
}

void localStorageHolds(size_t bytes) {
    LocalStorageState& s = localStorageState;
    s.bytes = bytes;
    if (s.bytes <= localStorageLimit() / 100 * ContentLimits::kSayAgainBelowPercent)
        s.refusalSaid = false;
}

std::string localStorageFolder(const std::string& fullpath) {
    const size_t slash = fullpath.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : fullpath.substr(0, slash);
}

// Whether the store's file system and the process's file-size limit leave
// the write-ahead log its room; what is free, when it does not.
bool localStorageRoomForLog(const std::string& fullpath, std::string* free) {
    const std::string folder = localStorageFolder(fullpath);
    struct statvfs disk {};
    struct rlimit size {};
    const uint64_t wanted = ContentLimits::kLocalStorageLogRoomBytes;
    if (getrlimit(RLIMIT_FSIZE, &size) == 0 && size.rlim_cur != RLIM_INFINITY &&
        size.rlim_cur < wanted) {
        *free = "files of at most " + describeBytes(size.rlim_cur);
        return false;
    }
    if (statvfs(folder.c_str(), &disk) == 0 && uint64_t(disk.f_bavail) * disk.f_frsize < wanted) {
        *free = describeBytes(size_t(uint64_t(disk.f_bavail) * disk.f_frsize)) + " free";
        return false;
    }
    return true;
}

// Leaves the write-ahead log for the rollback journal, each write waiting
// for the disk (the journal's own sync: a power cut then loses no write).
bool localStorageUseJournal(sqlite3* db) {
    return sqlite3_exec(db, "PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr) ==
               SQLITE_OK &&
           sqlite3_exec(db, "PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Puts a file's store in write-ahead-log mode with its ordinary sync and
// starts its checkpoints, before anything is read. Where the log has not
// its room, or cannot be kept, the store keeps its rollback journal, each
// write waiting for the disk: said. A file a fuller disk finds in the log's
// mode is read under an exclusive lock, which needs no shared index, and
// turned back to the journal.
// A log an earlier run left on a full disk gives its room back as the
// store leaves it (the database grows only by the pages the log changed);
// where even that has no room, each write tries again (localStorageStepWrite).
// The step's code when the file turns out to be no database of SQLite's.
int localStorageChooseJournal(sqlite3* db, const std::string& fullpath, bool cramped) {
    LocalStorageState& s = localStorageState;
    if (fullpath.empty()) return SQLITE_OK;
    std::string free = "no room left";
    if (cramped || !localStorageRoomForLog(fullpath, &free)) {
        sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE;", nullptr, nullptr, nullptr);
        localStorageUseJournal(db);
        // Released at the next read.
        sqlite3_exec(db, "PRAGMA locking_mode=NORMAL;", nullptr, nullptr, nullptr);
        if (s.journalSaidFor != fullpath)
            log("localStorage: %s has no room for a write-ahead log (%s, %s wanted); each write "
                "waits for the disk",
                fullpath.c_str(), free.c_str(),
                describeBytes(ContentLimits::kLocalStorageLogRoomBytes).c_str());
        s.journalSaidFor = fullpath;
        return SQLITE_OK;
    }
    sqlite3_stmt* mode = nullptr;
    int step = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL;", -1, &mode, nullptr);
    if (step == SQLITE_OK) step = sqlite3_step(mode);
    const bool asked = step == SQLITE_ROW;
    if ((step & 0xff) == SQLITE_NOTADB || (step & 0xff) == SQLITE_CORRUPT) {
        sqlite3_finalize(mode);
        return step;
    }
    const unsigned char* text = asked ? sqlite3_column_text(mode, 0) : nullptr;
    s.logged =
        text && std::strcmp(reinterpret_cast<const char*>(text), "wal") == 0 &&
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_finalize(mode);
    if (!s.logged) {
        if (s.journalSaidFor != fullpath)
            log("localStorage: %s cannot keep a write-ahead log (%s); each write waits for the "
                "disk",
                fullpath.c_str(), sqlite3_errmsg(db));
        s.journalSaidFor = fullpath;
        return SQLITE_OK;
    }
    // Begun again, the log's file is cut back to what a checkpoint moves.
    const std::string limit = "PRAGMA journal_size_limit=" +
                              std::to_string(ContentLimits::kLocalStorageLogCheckpointBytes) + ";";
    sqlite3_exec(db, limit.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* page = nullptr;
    int pageBytes = 4096;
    if (sqlite3_prepare_v2(db, "PRAGMA page_size;", -1, &page, nullptr) == SQLITE_OK &&
        sqlite3_step(page) == SQLITE_ROW && sqlite3_column_int(page, 0) > 0)
        pageBytes = sqlite3_column_int(page, 0);
    sqlite3_finalize(page);
    // A frame is a page and its 24-byte header.
    s.checkpointFrames = int(ContentLimits::kLocalStorageLogCheckpointBytes / (pageBytes + 24));
    s.logBoundFrames = int(ContentLimits::kLocalStorageLogBoundBytes / (pageBytes + 24));
    s.boundFrames = s.logBoundFrames;
    s.loggedFrames = 0;
    s.wakeFrames = s.checkpointFrames;
    // The hook takes the place of SQLite's own checkpoints on this connection.
    if (localStorageCheckpointer.start(fullpath))
        sqlite3_wal_hook(db, localStorageAfterCommit, nullptr);
    return SQLITE_OK;
}

// A step's failure that more room would mend.
bool localStorageNoRoom(int step) {
    const int code = step & 0xff;
    return code == SQLITE_FULL || code == SQLITE_IOERR;
}

// Steps a statement that writes. A write the disk has no room for (the log
// grows before the database does) moves the log into the database and cuts
// it, giving its room back, and is made again; failing that, the store
// leaves the log for the rollback journal, which needs less. A write that
// still cannot be made fails, and the next one tries the same: saving goes
// on as soon as the disk has room for one.
int localStorageStepWrite(sqlite3_stmt* statement) {
    LocalStorageState& s = localStorageState;
    int step = sqlite3_step(statement);
    if (step == SQLITE_DONE || !localStorageNoRoom(step)) return step;
    sqlite3_reset(statement);
    if (s.logged && localStorageCheckpointer.alone(localStorageTruncateLog)) {
        step = sqlite3_step(statement);
        if (step == SQLITE_DONE || !localStorageNoRoom(step)) return step;
        sqlite3_reset(statement);
    }
    // A store opened on a full disk may be in the log's mode still.
    if (!s.logged) return localStorageUseJournal(s.db) ? sqlite3_step(statement) : step;
    localStorageCheckpointer.stop();
    sqlite3_wal_hook(s.db, nullptr, nullptr);
    if (!localStorageUseJournal(s.db)) {
        // Still in the log's mode: the next write tries again.
        localStorageCheckpointer.start(s.path);
        sqlite3_wal_hook(s.db, localStorageAfterCommit, nullptr);
        return sqlite3_step(statement);
    }
    s.logged = false;
    log("localStorage: no room for the write-ahead log of %s; each write waits for the disk now",
        s.path.c_str());
    return sqlite3_step(statement);
}

// What a file where the store goes is, when it is there and no file.
const char* localStorageNotAFile(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return nullptr;
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return "no file";
}

// The path SQLite reads as a URI, for a read-only open that takes no lock.
std::string localStorageImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// Why the store cannot be written where it can be read.
std::string localStorageWhyReadOnly(const std::string& path) {
    struct statvfs disk {};
    if (statvfs(localStorageFolder(path).c_str(), &disk) == 0 && (disk.f_flag & ST_RDONLY))
        return "a read-only file system";
    return "no permission to write its file or folder";
}

bool localStorageDamaged(int code) {
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// How an open ended.
enum class LocalStorageOpen { Opened, Damaged, Failed };

// Opens the store's connection, its table and statements.
// Cramped: the disk had no room for the log's index as it opened (filled
// after its room was weighed).
LocalStorageOpen localStorageOpen(const std::string& fullpath, int* code, bool cramped) {
    LocalStorageState& s = localStorageState;
    const bool file = !fullpath.empty();
    struct stat st {};
    const bool existed = file && stat(fullpath.c_str(), &st) == 0;
    // A folder that is missing is no read-only one.
    const bool folderWritable = !file || access(localStorageFolder(fullpath).c_str(), W_OK) == 0 ||
                                (errno != EROFS && errno != EACCES && errno != EPERM);
    *code = sqlite3_open(file ? fullpath.c_str() : ":memory:", &s.db);
    s.readOnly =
        file && (!folderWritable || (*code == SQLITE_OK && sqlite3_db_readonly(s.db, "main") == 1));
    if (*code != SQLITE_OK && s.readOnly && !existed) {
        // Nothing saved, and nowhere to save: an empty store read-only.
        sqlite3_close(s.db);
        *code = sqlite3_open(":memory:", &s.db);
    }
    if (*code != SQLITE_OK) return LocalStorageOpen::Failed;
    sqlite3_busy_timeout(s.db, ContentLimits::kLocalStorageBusyMilliseconds);
    if (!s.readOnly) {
        *code = localStorageChooseJournal(s.db, fullpath, cramped);
        if (*code != SQLITE_OK) return LocalStorageOpen::Damaged;
    }

    // The table, made when it is not there (the first read of the file).
    const char* find = "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name='data';";
    sqlite3_stmt* has = nullptr;
    *code = sqlite3_prepare_v2(s.db, find, -1, &has, nullptr);
    if (*code == SQLITE_OK) *code = sqlite3_step(has);
    bool table = *code == SQLITE_ROW && sqlite3_column_int(has, 0) > 0;
    sqlite3_finalize(has);
    // A store in the log's mode whose folder cannot take the log's shared
    // index: read from a copy of its files in the temporary folder where
    // the log holds writes the database does not (a kill's), else its
    // database file as it is, taking no lock.
    if (*code != SQLITE_ROW && s.readOnly && existed && (*code & 0xff) == SQLITE_CANTOPEN) {
        sqlite3_close(s.db);
        s.db = nullptr;
        std::string read = localStorageImmutableUri(fullpath);
        struct stat wal {};
        if (stat((fullpath + "-wal").c_str(), &wal) == 0 && wal.st_size > 0) {
            std::error_code ec;
            const auto copy = std::filesystem::temp_directory_path(ec) /
                              ("mosaic-read-only-store-" + std::to_string(getpid()));
            std::filesystem::remove_all(copy, ec);
            std::filesystem::create_directories(copy, ec);
            const std::string copied = (copy / "jsb.sqlite").string();
            if (!ec && std::filesystem::copy_file(fullpath, copied, ec) &&
                std::filesystem::copy_file(fullpath + "-wal", copied + "-wal", ec)) {
                s.copy = copy.string();
                read = copied;
            }
        }
        *code =
            sqlite3_open_v2(read.c_str(), &s.db,
                            SQLITE_OPEN_READONLY | (s.copy.empty() ? SQLITE_OPEN_URI : 0), nullptr);
        if (*code != SQLITE_OK) return LocalStorageOpen::Failed;
        *code = sqlite3_prepare_v2(s.db, find, -1, &has, nullptr);
        if (*code == SQLITE_OK) *code = sqlite3_step(has);
        table = *code == SQLITE_ROW && sqlite3_column_int(has, 0) > 0;
        sqlite3_finalize(has);
    }
    if (*code != SQLITE_ROW)
        return localStorageDamaged(*code) ? LocalStorageOpen::Damaged : LocalStorageOpen::Failed;
    if (!table && s.readOnly) {
        // A read-only file with no table of ours holds no saves.
        sqlite3_close(s.db);
        *code = sqlite3_open(":memory:", &s.db);
        if (*code != SQLITE_OK) return LocalStorageOpen::Failed;
    }
    if (!table) {
        *code =
            sqlite3_exec(s.db, "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY,value TEXT);",
                         nullptr, nullptr, nullptr);
        if (*code != SQLITE_OK) return LocalStorageOpen::Failed;
    }
    struct Statement {
        const char* sql;
        sqlite3_stmt** statement;
    };
    for (const Statement& each :
         {Statement{"SELECT value FROM data WHERE key=?;", &s.read},
          Statement{"REPLACE INTO data (key, value) VALUES (?,?);", &s.write},
          Statement{"DELETE FROM data WHERE key=?;", &s.remove},
          Statement{"DELETE FROM data;", &s.clear},
          Statement{"SELECT LENGTH(CAST(value AS BLOB)) FROM data WHERE key=?;", &s.weigh}}) {
        *code = sqlite3_prepare_v2(s.db, each.sql, -1, each.statement, nullptr);
        if (*code != SQLITE_OK)
            return localStorageDamaged(*code) ? LocalStorageOpen::Damaged
                                              : LocalStorageOpen::Failed;
    }
    *code = localStorageWeighAll(s.db, &s.bytes);
    if (*code != SQLITE_ROW)
        return localStorageDamaged(*code) ? LocalStorageOpen::Damaged : LocalStorageOpen::Failed;
    return LocalStorageOpen::Opened;
}

// A damaged store's files moved aside, under the first free name: that name,
// or "" when they cannot be moved.
std::string localStorageKeepAside(const std::string& path) {
    for (int n = 1; n < 100; ++n) {
        const std::string aside = path + ".damaged" + (n > 1 ? "-" + std::to_string(n) : "");
        struct stat st {};
        if (lstat(aside.c_str(), &st) == 0) continue;
        if (std::rename(path.c_str(), aside.c_str()) != 0) return "";
        std::rename((path + "-wal").c_str(), (aside + "-wal").c_str());
        std::remove((path + "-shm").c_str());
        std::remove((path + "-journal").c_str());
        return aside;
    }
    return "";
}

std::string localStorageOpenError(int code) {
    const int error = localStorageState.db ? sqlite3_system_errno(localStorageState.db) : 0;
    std::string text = sqlite3_errstr(code);
    if (error) text += std::string(": ") + std::strerror(error);
    return text;
}

// A path that could not be opened, said once.
bool localStorageRefuse(const std::string& fullpath, LocalStorageCause cause,
                        const std::string& words, const char* then, bool forGood) {
    LocalStorageState& s = localStorageState;
    localStorageCloseAll();
    s.path = fullpath;
    s.failedPath = fullpath;
    s.failedForGood = forGood;
    s.retryAt = std::chrono::steady_clock::now() +
                std::chrono::milliseconds(ContentLimits::kLocalStorageReopenMilliseconds);
    localStorageFail(cause, words, then);
    return false;
}

}  // namespace

size_t localStorageEntryBytes(size_t keyBytes, size_t valueBytes) {
    return 2 * keyBytes + valueBytes + ContentCosts::kLocalStorageEntryBytes;
}

size_t localStorageBytes() {
    return localStorageState.opened ? localStorageState.bytes : 0;
}

size_t localStorageLimit() {
    return localStorageBound.get();
}

void localStorageSetLimitForTesting(size_t limit) {
    localStorageBound.narrowForTesting(limit);
    localStorageState.refusalSaid = false;
}

bool localStorageInit(const std::string& fullpath) {
    LocalStorageState& s = localStorageState;
    if (s.opened) return true;
    if (!s.failedPath.empty() && s.failedPath == fullpath &&
        (s.failedForGood || std::chrono::steady_clock::now() < s.retryAt))
        return false;
    if (s.failedPath != fullpath) s.said = LocalStorageCause::None;
    s.path = fullpath;
    const std::string store = "the store " + fullpath;
    const char* refused = "the store is not opened: every call of it throws";
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (const char* what = fullpath.empty() ? nullptr : localStorageNotAFile(fullpath + suffix))
            return localStorageRefuse(
                fullpath, LocalStorageCause::NotAFile,
                std::string("the store ") + fullpath + suffix + " is not a file (" + what + ")",
                refused, true);
    }
    int code = SQLITE_OK;
    LocalStorageOpen opened = localStorageOpen(fullpath, &code, false);
    if (opened == LocalStorageOpen::Failed && localStorageNoRoom(code) && !s.readOnly) {
        // The disk filled as the store opened: read under an exclusive
        // lock, whose index needs no room on the disk.
        localStorageCloseAll();
        opened = localStorageOpen(fullpath, &code, true);
    }
    if (opened == LocalStorageOpen::Damaged) {
        const std::string cause = localStorageOpenError(code);
        const bool readOnly = s.readOnly;
        localStorageCloseAll();
        const std::string aside = readOnly ? "" : localStorageKeepAside(fullpath);
        if (aside.empty())
            return localStorageRefuse(fullpath, LocalStorageCause::Damaged,
                                      store + " is damaged (" + cause + ")",
                                      "it cannot be kept aside, so the store is not opened: "
                                      "every call of it throws",
                                      true);
        log("localStorage: %s is damaged (%s); it is kept aside as %s and a new, empty store is "
            "begun",
            store.c_str(), cause.c_str(), aside.c_str());
        opened = localStorageOpen(fullpath, &code, false);
    }
    if (opened != LocalStorageOpen::Opened) {
        const std::string cause = localStorageOpenError(code);
        if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
            return localStorageRefuse(fullpath, LocalStorageCause::Busy,
                                      store + " is in use by another process (" + cause + ")",
                                      "it is tried again as the game calls it", false);
        if (localStorageNoRoom(code))
            return localStorageRefuse(fullpath, LocalStorageCause::Full,
                                      store + " cannot be opened (" + cause + ")",
                                      "it is tried again as the game calls it", false);
        return localStorageRefuse(
            fullpath, LocalStorageCause::Unopened, store + " cannot be opened (" + cause + ")",
            "every call of it throws; it is tried again as the game calls it", false);
    }
    s.failedPath.clear();
    if (s.readOnly) {
        sqlite3_stmt* count = nullptr;
        long long keys = 0;
        if (sqlite3_prepare_v2(s.db, "SELECT COUNT(*) FROM data;", -1, &count, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(count) == SQLITE_ROW)
            keys = sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);
        localStorageFail(
            LocalStorageCause::ReadOnly,
            store + " is read-only (" + localStorageWhyReadOnly(fullpath) + ")",
            ("its " + std::to_string(keys) + " keys are read; every write of it throws").c_str());
    }
    s.opened = true;
    return true;
}

void localStorageFree() {
    LocalStorageState& s = localStorageState;
    if (s.opened) localStorageCloseAll();
    s.failedPath.clear();
    s.journalSaidFor.clear();
    s.said = LocalStorageCause::None;
}

bool localStorageIsOpen() {
    return localStorageState.opened;
}

size_t localStorageLogMovesOnTheFrame() {
    return localStorageState.logMovesOnTheFrame;
}

bool localStorageIsReadOnly() {
    return localStorageState.opened && localStorageState.readOnly;
}

const std::string& localStorageLastError() {
    return localStorageState.lastError;
}

std::string localStorageSettingForTesting(const std::string& name) {
    sqlite3_stmt* setting = nullptr;
    std::string value;
    if (localStorageState.opened &&
        sqlite3_prepare_v2(localStorageState.db, ("PRAGMA " + name + ";").c_str(), -1, &setting,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(setting) == SQLITE_ROW && sqlite3_column_text(setting, 0))
        value = reinterpret_cast<const char*>(sqlite3_column_text(setting, 0));
    sqlite3_finalize(setting);
    return value;
}

namespace {

// A call on a store that is not open, or read-only for a write: false, its
// words kept (said when the store's state began).
bool localStorageUsable(bool writes) {
    LocalStorageState& s = localStorageState;
    if (!s.opened) {
        if (s.failedPath.empty() || s.lastError.empty()) s.lastError = "the store is not open";
        return false;
    }
    if (writes && s.readOnly) {
        localStorageFail(LocalStorageCause::ReadOnly, "the store " + s.path + " is read-only",
                         "every write of it throws");
        return false;
    }
    return true;
}

}  // namespace

// Each call's code is checked on its own: OR-ing SQLite codes together would
// let SQLITE_ERROR or SQLITE_BUSY pass as SQLITE_DONE.
LocalStorageWrite localStorageWrite(const std::string& key, const std::string& value) {
    LocalStorageState& s = localStorageState;
    if (!localStorageUsable(true)) return LocalStorageWrite::Failed;
    size_t replaced = 0;
    const int weighed = localStorageWeighOne(key, &replaced);
    if (weighed != SQLITE_ROW && weighed != SQLITE_DONE) {
        localStorageStepFailed(weighed, "setItem");
        return LocalStorageWrite::Failed;
    }
    const size_t kept = s.bytes > replaced ? s.bytes - replaced : 0;
    const size_t after = kept + localStorageEntryBytes(key.size(), value.size());
    // A write that holds no more than before is kept even past the bound
    // (a store a narrower bound finds full can still be made smaller).
    if (after > localStorageLimit() && after > s.bytes) {
        if (!s.refusalSaid)
            log("localStorage: setItem of a value of %zu bytes under a key of %zu bytes is "
                "refused: the store would hold %s, past the limit of %s "
                "(ContentLimits::kMaxLocalStorageBytes); what it holds stays",
                value.size(), key.size(), describeBytes(after).c_str(),
                describeBytes(localStorageLimit()).c_str());
        s.refusalSaid = true;
        return LocalStorageWrite::Refused;
    }
    int step = SQLITE_MISUSE;
    if (localStorageBind(s.write, 1, key) == SQLITE_OK &&
        localStorageBind(s.write, 2, value) == SQLITE_OK)
        step = localStorageStepWrite(s.write);
    sqlite3_reset(s.write);
    if (step != SQLITE_DONE) {
        localStorageStepFailed(step, "setItem");
        return LocalStorageWrite::Failed;
    }
    localStorageWorked();
    localStorageHolds(after);
    return LocalStorageWrite::Stored;
}

bool localStorageSetItem(const std::string& key, const std::string& value) {
    return localStorageWrite(key, value) == LocalStorageWrite::Stored;
}

LocalStorageRead localStorageRead(const std::string& key, std::string* outItem) {
    if (!localStorageUsable(false)) return LocalStorageRead::Failed;
    sqlite3_stmt* statement = localStorageState.read;
    // Reset first: the statement stays on the previous result until then.
    sqlite3_reset(statement);
    const int step =
        localStorageBind(statement, 1, key) == SQLITE_OK ? sqlite3_step(statement) : SQLITE_MISUSE;
    LocalStorageRead read = LocalStorageRead::Missing;
    if (step != SQLITE_ROW && step != SQLITE_DONE) {
        localStorageStepFailed(step, "getItem");
        read = LocalStorageRead::Failed;
    } else if (const unsigned char* text =
                   step == SQLITE_ROW ? sqlite3_column_text(statement, 0) : nullptr) {
        if (outItem)
            outItem->assign(reinterpret_cast<const char*>(text),
                            static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        read = LocalStorageRead::Found;
    }
    // And after: a statement left on its row holds its read of the log,
    // which then cannot begin again.
    sqlite3_reset(statement);
    return read;
}

bool localStorageGetItem(const std::string& key, std::string* outItem) {
    return localStorageRead(key, outItem) == LocalStorageRead::Found;
}

bool localStorageRemoveItem(const std::string& key) {
    if (!localStorageUsable(true)) return false;
    LocalStorageState& s = localStorageState;
    size_t removed = 0;
    int step = localStorageWeighOne(key, &removed);
    if (step == SQLITE_ROW || step == SQLITE_DONE)
        step = localStorageBind(s.remove, 1, key) == SQLITE_OK ? localStorageStepWrite(s.remove)
                                                               : SQLITE_MISUSE;
    sqlite3_reset(s.remove);
    if (step != SQLITE_DONE) {
        localStorageStepFailed(step, "removeItem");
        return false;
    }
    localStorageWorked();
    localStorageHolds(s.bytes > removed ? s.bytes - removed : 0);
    return true;
}

bool localStorageClear() {
    if (!localStorageUsable(true)) return false;
    LocalStorageState& s = localStorageState;
    const int step = localStorageStepWrite(s.clear);
    // Reset at once, so a finished statement holds no lock until its next step.
    sqlite3_reset(s.clear);
    if (step != SQLITE_DONE) {
        localStorageStepFailed(step, "clear");
        return false;
    }
    localStorageWorked();
    localStorageHolds(0);
    return true;
}

void localStorageSetLogPassHookForTesting(void (*hook)(int pass)) {
    localStorageLogPassHook.store(hook);
}

}  // namespace mosaic
