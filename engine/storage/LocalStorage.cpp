#include "engine/storage/LocalStorage.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Log.h"

namespace mosaic {

namespace {

// The store writes into SQLite's write-ahead log with its ordinary sync: a
// commit is whole in the system's hands when setItem returns (a kill loses
// none), and nothing waits for the disk on the main thread. The log goes to
// the disk, and into the database, on a thread of its own with its own
// connection, a little after writes (ContentLimits::kLocalStorageSyncMilliseconds).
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

    // After each commit of the main connection (its WAL hook).
    void written() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_written) return;
            _written = true;
        }
        _wake.notify_all();
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(_mutex);
        while (!_stop) {
            _wake.wait(lock, [this] { return _stop || _written; });
            if (_stop) break;
            // A burst of writes is one checkpoint; a stop does not wait.
            _wake.wait_for(lock,
                           std::chrono::milliseconds(ContentLimits::kLocalStorageSyncMilliseconds),
                           [this] { return _stop; });
            _written = false;
            lock.unlock();
            // Passive: it never holds the main connection's writes; what is
            // written meanwhile is the next one's.
            sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
    }

    sqlite3* _db = nullptr;
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stop = false;
    bool _written = false;
};

LocalStorageCheckpointer localStorageCheckpointer;

int localStorageAfterCommit(void*, sqlite3*, const char*, int) {
    localStorageCheckpointer.written();
    return SQLITE_OK;
}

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
    std::string path;
};

NarrowableLimit localStorageBound{ContentLimits::kMaxLocalStorageBytes};

LocalStorageState localStorageState;

void localStorageReport(const char* text) { std::printf("%s\n", text); }

// Keys and values are bound with their length, so text with a NUL inside is
// stored whole; SQLite copies it at binding.
int localStorageBind(sqlite3_stmt* statement, int index, const std::string& text) {
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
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
}

// What the stored entries weigh: false when the table cannot be read.
bool localStorageWeighAll(sqlite3* db, size_t* bytes) {
    sqlite3_stmt* sum = nullptr;
    bool ok = sqlite3_prepare_v2(db,
                                 "SELECT COUNT(*), COALESCE(SUM(LENGTH(CAST(key AS BLOB))), 0),"
                                 " COALESCE(SUM(LENGTH(CAST(value AS BLOB))), 0) FROM data;",
                                 -1, &sum, nullptr) == SQLITE_OK &&
              sqlite3_step(sum) == SQLITE_ROW;
    if (ok) {
        const auto rows = static_cast<size_t>(sqlite3_column_int64(sum, 0));
        const auto keys = static_cast<size_t>(sqlite3_column_int64(sum, 1));
        const auto values = static_cast<size_t>(sqlite3_column_int64(sum, 2));
        *bytes = 2 * keys + values + rows * ContentCosts::kLocalStorageEntryBytes;
    }
    sqlite3_finalize(sum);
    return ok;
}

// What the entry under key weighs now (0 when there is none): false when
// it cannot be read.
bool localStorageWeighOne(const std::string& key, size_t* bytes) {
    sqlite3_stmt* statement = localStorageState.weigh;
    sqlite3_reset(statement);
    if (localStorageBind(statement, 1, key) != SQLITE_OK) return false;
    const int step = sqlite3_step(statement);
    *bytes = step == SQLITE_ROW
                 ? localStorageEntryBytes(key.size(),
                                          static_cast<size_t>(sqlite3_column_int64(statement, 0)))
                 : 0;
    sqlite3_reset(statement);
    return step == SQLITE_ROW || step == SQLITE_DONE;
}

void localStorageHolds(size_t bytes) {
    LocalStorageState& s = localStorageState;
    s.bytes = bytes;
    if (s.bytes <= localStorageLimit() / 100 * ContentLimits::kSayAgainBelowPercent)
        s.refusalSaid = false;
}

// Whether the store's file system and the process's file-size limit leave
// the write-ahead log its room; what is free, when it does not.
bool localStorageRoomForLog(const std::string& fullpath, std::string* free) {
    const size_t slash = fullpath.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : fullpath.substr(0, slash);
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

// Puts a file's store in write-ahead-log mode with its ordinary sync and
// starts its checkpoints, before anything is read. Where the log has not
// its room, or cannot be kept, the store keeps its rollback journal, each
// write waiting for the disk: said. A file a fuller disk finds in the log's
// mode is read under an exclusive lock, which needs no shared index, and
// turned back to the journal.
void localStorageChooseJournal(sqlite3* db, const std::string& fullpath) {
    LocalStorageState& s = localStorageState;
    s.path = fullpath;
    if (fullpath.empty()) return;
    std::string free;
    if (!localStorageRoomForLog(fullpath, &free)) {
        sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE;", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr);
        // Released at the next read.
        sqlite3_exec(db, "PRAGMA locking_mode=NORMAL;", nullptr, nullptr, nullptr);
        log("localStorage: %s has no room for a write-ahead log (%s, %s wanted); each write waits "
            "for the disk",
            fullpath.c_str(), free.c_str(),
            describeBytes(ContentLimits::kLocalStorageLogRoomBytes).c_str());
        return;
    }
    sqlite3_stmt* mode = nullptr;
    const bool asked =
        sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL;", -1, &mode, nullptr) == SQLITE_OK &&
        sqlite3_step(mode) == SQLITE_ROW;
    const unsigned char* text = asked ? sqlite3_column_text(mode, 0) : nullptr;
    s.logged =
        text && std::strcmp(reinterpret_cast<const char*>(text), "wal") == 0 &&
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_finalize(mode);
    if (!s.logged) {
        log("localStorage: %s cannot keep a write-ahead log (%s); each write waits for the disk",
            fullpath.c_str(), sqlite3_errmsg(db));
        return;
    }
    // The hook takes the place of SQLite's own checkpoints on this connection.
    if (localStorageCheckpointer.start(fullpath))
        sqlite3_wal_hook(db, localStorageAfterCommit, nullptr);
}

// Steps a statement that writes. A write the log has no room for (a full
// file system: the log grows before the database does) is made again with
// the rollback journal, which needs less, the log given up for this store.
int localStorageStepWrite(sqlite3_stmt* statement) {
    LocalStorageState& s = localStorageState;
    int step = sqlite3_step(statement);
    if (step == SQLITE_DONE || !s.logged || (step != SQLITE_FULL && (step & 0xff) != SQLITE_IOERR))
        return step;
    sqlite3_reset(statement);
    localStorageCheckpointer.stop();
    sqlite3_wal_hook(s.db, nullptr, nullptr);
    s.logged = false;
    const bool left =
        sqlite3_exec(s.db, "PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr) == SQLITE_OK;
    log("localStorage: no room for the write-ahead log of %s; %s", s.path.c_str(),
        left ? "each write waits for the disk now" : "its writes fail");
    return left ? sqlite3_step(statement) : step;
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
    if (localStorageState.opened) return true;

    LocalStorageState& s = localStorageState;
    bool ok = sqlite3_open(fullpath.empty() ? ":memory:" : fullpath.c_str(), &s.db) == SQLITE_OK;
    if (ok) localStorageChooseJournal(s.db, fullpath);

    sqlite3_stmt* create = nullptr;
    bool created = sqlite3_prepare_v2(s.db, "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY,value TEXT);", -1,
                                      &create, nullptr) == SQLITE_OK &&
                   sqlite3_step(create) == SQLITE_DONE;
    created = sqlite3_finalize(create) == SQLITE_OK && created;
    if (!created) localStorageReport("Error in CREATE TABLE");

    ok = ok && created;
    ok = sqlite3_prepare_v2(s.db, "SELECT value FROM data WHERE key=?;", -1, &s.read, nullptr) == SQLITE_OK && ok;
    ok = sqlite3_prepare_v2(s.db, "REPLACE INTO data (key, value) VALUES (?,?);", -1, &s.write, nullptr) == SQLITE_OK &&
         ok;
    ok = sqlite3_prepare_v2(s.db, "DELETE FROM data WHERE key=?;", -1, &s.remove, nullptr) == SQLITE_OK && ok;
    ok = sqlite3_prepare_v2(s.db, "DELETE FROM data;", -1, &s.clear, nullptr) == SQLITE_OK && ok;
    ok = sqlite3_prepare_v2(s.db, "SELECT LENGTH(CAST(value AS BLOB)) FROM data WHERE key=?;", -1,
                            &s.weigh, nullptr) == SQLITE_OK &&
         ok;
    ok = ok && localStorageWeighAll(s.db, &s.bytes);

    if (!ok) {
        localStorageReport("Error initializing DB");
        // Closed again: a store that cannot be used must not look open.
        localStorageCloseAll();
        return false;
    }
    s.opened = true;
    return true;
}

void localStorageFree() {
    if (localStorageState.opened) localStorageCloseAll();
}

bool localStorageIsOpen() { return localStorageState.opened; }

// Each call's code is checked on its own: OR-ing SQLite codes together would
// let SQLITE_ERROR or SQLITE_BUSY pass as SQLITE_DONE.
LocalStorageWrite localStorageWrite(const std::string& key, const std::string& value) {
    LocalStorageState& s = localStorageState;
    size_t replaced = 0;
    if (!s.opened || !localStorageWeighOne(key, &replaced)) {
        localStorageReport("Error in localStorage.setItem()");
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
    bool ok = localStorageBind(s.write, 1, key) == SQLITE_OK &&
              localStorageBind(s.write, 2, value) == SQLITE_OK &&
              localStorageStepWrite(s.write) == SQLITE_DONE;
    ok = sqlite3_reset(s.write) == SQLITE_OK && ok;
    if (!ok) {
        localStorageReport("Error in localStorage.setItem()");
        return LocalStorageWrite::Failed;
    }
    localStorageHolds(after);
    return LocalStorageWrite::Stored;
}

bool localStorageSetItem(const std::string& key, const std::string& value) {
    return localStorageWrite(key, value) == LocalStorageWrite::Stored;
}

bool localStorageGetItem(const std::string& key, std::string* outItem) {
    sqlite3_stmt* statement = localStorageState.opened ? localStorageState.read : nullptr;
    int step = SQLITE_MISUSE;
    if (statement) {
        // Reset first: the statement stays on the previous result until then.
        // Its answer repeats the previous step's failure, which is no failure
        // of this read.
        sqlite3_reset(statement);
        if (localStorageBind(statement, 1, key) == SQLITE_OK) step = sqlite3_step(statement);
    }
    if (step != SQLITE_ROW && step != SQLITE_DONE) {
        localStorageReport("Error in localStorage.getItem()");
        return false;
    }
    const unsigned char* text = step == SQLITE_ROW ? sqlite3_column_text(statement, 0) : nullptr;
    if (!text) return false;
    if (outItem)
        outItem->assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    return true;
}

bool localStorageRemoveItem(const std::string& key) {
    bool ok = false;
    size_t removed = 0;
    if (sqlite3_stmt* statement = localStorageState.opened ? localStorageState.remove : nullptr) {
        ok = localStorageWeighOne(key, &removed) &&
             localStorageBind(statement, 1, key) == SQLITE_OK &&
             localStorageStepWrite(statement) == SQLITE_DONE;
        ok = sqlite3_reset(statement) == SQLITE_OK && ok;
    }
    if (ok)
        localStorageHolds(localStorageState.bytes > removed ? localStorageState.bytes - removed
                                                            : 0);
    if (!ok) localStorageReport("Error in localStorage.removeItem()");
    return ok;
}

bool localStorageClear() {
    bool ok = false;
    if (sqlite3_stmt* statement = localStorageState.opened ? localStorageState.clear : nullptr) {
        ok = localStorageStepWrite(statement) == SQLITE_DONE;
        // Reset at once, so a finished statement holds no lock until its next step.
        ok = sqlite3_reset(statement) == SQLITE_OK && ok;
    }
    if (ok) localStorageHolds(0);
    if (!ok) localStorageReport("Error in localStorage.clear()");
    return ok;
}

}  // namespace mosaic
