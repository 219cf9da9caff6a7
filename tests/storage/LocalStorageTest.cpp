#include "engine/storage/LocalStorage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/ContentBudget.h"
#include "support/PythonTool.h"
#include "support/SqliteTool.h"

namespace mosaic {
namespace local_storage_test {

std::string localStorageTestPath(const std::string& name) { return std::string(MOSAIC_TEST_TMP_DIR) + "/" + name; }


// The value under key, or "<none>".
std::string localStorageValue(const std::string& key) {
    std::string value;
    return localStorageGetItem(key, &value) ? value : "<none>";
}

class LocalStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        localStorageFree();
        // A table's case is named "Test/case": one file name still.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        path = localStorageTestPath(name + ".sqlite");
        for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
        ASSERT_TRUE(localStorageInit(path));
    }
    void TearDown() override { localStorageFree(); }

    std::string get(const std::string& key) {
        std::string value;
        return localStorageGetItem(key, &value) ? value : "<none>";
    }

    std::string path;
};

TEST_F(LocalStorageTest, KeepsOneValuePerKeyAcrossReopening) {
    EXPECT_EQ(get("score"), "<none>");
    EXPECT_TRUE(localStorageSetItem("score", "10"));
    EXPECT_EQ(get("score"), "10");
    EXPECT_TRUE(localStorageSetItem("score", "12"));
    EXPECT_TRUE(localStorageSetItem("name", "Ann"));
    EXPECT_EQ(get("score"), "12");

    localStorageFree();
    EXPECT_FALSE(localStorageIsOpen());
    ASSERT_TRUE(localStorageInit(path));
    EXPECT_EQ(get("score"), "12");
    EXPECT_EQ(get("name"), "Ann");

    // The file is an ordinary SQLite database with the store's own schema.
    localStorageFree();
    EXPECT_EQ(testing::sqliteToolQuery(path, ".schema data"),
              "CREATE TABLE data(key TEXT PRIMARY KEY,value TEXT);\n");
    EXPECT_EQ(testing::sqliteToolQuery(path, "SELECT key, value FROM data ORDER BY key;"), "name|Ann\nscore|12\n");
}

TEST_F(LocalStorageTest, RemoveAndClear) {
    ASSERT_TRUE(localStorageSetItem("a", "1"));
    ASSERT_TRUE(localStorageSetItem("b", "2"));
    EXPECT_TRUE(localStorageRemoveItem("a"));
    EXPECT_TRUE(localStorageRemoveItem("never-set")) << "a missing key is no error";
    EXPECT_EQ(get("a"), "<none>");
    EXPECT_EQ(get("b"), "2");
    EXPECT_TRUE(localStorageClear());
    EXPECT_TRUE(localStorageClear()) << "clearing twice works both times";
    EXPECT_EQ(get("b"), "<none>");
    EXPECT_TRUE(localStorageSetItem("b", "3")) << "the store is usable after a clear";
    EXPECT_EQ(get("b"), "3");
}

TEST_F(LocalStorageTest, KeysAndValuesAreDataNotSql) {
    const std::string key = "k'); DROP TABLE data; --";
    const std::string value = std::string("line\nwith \"quotes\" and a NUL\0inside", 35);
    ASSERT_TRUE(localStorageSetItem(key, value));
    EXPECT_EQ(get(key), value) << "text after a NUL is kept";
    EXPECT_TRUE(localStorageSetItem("", "empty key"));
    EXPECT_EQ(get(""), "empty key");
    localStorageFree();
    EXPECT_EQ(testing::sqliteToolQuery(path, "SELECT count(*) FROM data;"), "2\n");
}

// Another connection holding the file locked makes every write fail; the
// failure must reach the caller (SQLITE_BUSY must not pass for done). A read
// meanwhile answers what was last stored (the write-ahead log's readers do
// not wait for a writer).
TEST_F(LocalStorageTest, ALockedDatabaseFailsWritesLoudlyAndReadsWhatWasStored) {
    ASSERT_TRUE(localStorageSetItem("kept", "yes"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_FALSE(localStorageSetItem("kept", "no"));
    EXPECT_FALSE(localStorageRemoveItem("kept"));
    EXPECT_FALSE(localStorageClear());
    ASSERT_EQ(sqlite3_exec(other, "REPLACE INTO data VALUES ('kept', 'uncommitted');", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(get("kept"), "yes");

    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(get("kept"), "yes") << "nothing was lost, and the store works once the lock is gone";
    EXPECT_TRUE(localStorageSetItem("kept", "again"));
    EXPECT_EQ(get("kept"), "again");
}

// Another process writing the same store (a second game on the same
// folder), holding its write lock for a while: a write waits for it up to
// kLocalStorageBusyMilliseconds and is then made; past that it fails, its
// cause naming the store and the other process, said once for its writes.
struct OtherWriterCase {
    const char* name;
    int holdMilliseconds;
    bool stored;
};

class LocalStorageOtherWriterTable : public ::testing::TestWithParam<OtherWriterCase> {};

TEST_P(LocalStorageOtherWriterTable, AWriteWaitsABoundedTimeForTheOtherProcess) {
    localStorageFree();
    const std::string path =
        localStorageTestPath(std::string("other-writer-") + GetParam().name + ".sqlite");
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
    ASSERT_TRUE(localStorageInit(path));
    ASSERT_TRUE(localStorageSetItem("kept", "before"));
    const std::string holder =
        test_python::shell() + " -c \"import sqlite3, sys, time\n"
        "db = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
        "db.execute('BEGIN IMMEDIATE')\n"
        "db.execute(\\\"REPLACE INTO data VALUES ('other', 'yes')\\\")\n"
        "print('held', flush=True)\n"
        "time.sleep(int(sys.argv[2]) / 1000)\n"
        "db.execute('COMMIT')\n"
        "print('done', flush=True)\" '" + path + "' " + std::to_string(GetParam().holdMilliseconds);
    std::unique_ptr<FILE, int (*)(FILE*)> other(popen(holder.c_str(), "r"), pclose);
    ASSERT_TRUE(other);
    char line[64] = {};
    ASSERT_TRUE(fgets(line, sizeof line, other.get()));
    ASSERT_STREQ(line, "held\n");
    ::testing::internal::CaptureStdout();
    const auto start = std::chrono::steady_clock::now();
    const bool first = localStorageSetItem("kept", "first");
    const auto waited = std::chrono::steady_clock::now() - start;
    const std::string cause = localStorageLastError();
    const bool second = GetParam().stored || localStorageSetItem("kept", "second");
    const std::string said = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(first, GetParam().stored);
    const auto bound = std::chrono::milliseconds(ContentLimits::kLocalStorageBusyMilliseconds);
    if (GetParam().stored) {
        EXPECT_GE(waited, std::chrono::milliseconds(GetParam().holdMilliseconds) / 2);
        EXPECT_EQ(said, "");
    } else {
        EXPECT_FALSE(second);
        EXPECT_GE(waited, bound);
        EXPECT_LT(waited, bound + std::chrono::seconds(2));
        EXPECT_EQ(cause, "the store " + path + " is in use by another process (it held the store "
                         "past " + std::to_string(ContentLimits::kLocalStorageBusyMilliseconds) +
                         " ms)");
        EXPECT_EQ(said, "localStorage: " + cause + "; a write throws while it holds it\n");
    }
    ASSERT_TRUE(fgets(line, sizeof line, other.get()));
    EXPECT_STREQ(line, "done\n");
    other.reset();
    // A failure is over once the writes went a while without one.
    std::this_thread::sleep_for(
        std::chrono::milliseconds(ContentLimits::kLocalStorageQuietMilliseconds));
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(localStorageSetItem("after", "1"));
    const std::string again = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(again, GetParam().stored ? "" : "localStorage: " + path + " is written again\n");
    EXPECT_EQ(localStorageValue("other"), "yes") << "the other's write is read";
    EXPECT_EQ(localStorageValue("kept"), GetParam().stored ? "first" : "before");
    localStorageFree();
}

INSTANTIATE_TEST_SUITE_P(
    Holds, LocalStorageOtherWriterTable,
    mosaic_params::Values(
        OtherWriterCase{"within_the_bound", ContentLimits::kLocalStorageBusyMilliseconds / 4, true},
        OtherWriterCase{"past_the_bound", 2 * ContentLimits::kLocalStorageBusyMilliseconds + 500,
                        false}),
    [](const ::testing::TestParamInfo<OtherWriterCase>& info) {
        return std::string(info.param.name);
    });

// What the database file alone holds (a copy of it without its log), as a
// power cut would leave it: the value under key, or "<none>".
std::string localStorageDiskValue(const std::string& path, const std::string& key) {
    const std::string copy = path + ".disk";
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((copy + suffix).c_str());
    std::filesystem::copy_file(path, copy);
    const std::string out =
        testing::sqliteToolQuery(copy, "SELECT value FROM data WHERE key='" + key + "';");
    // A new store's table itself may be in the log only.
    if (out.empty() || out.find("no such table: data") != std::string::npos) return "<none>";
    return out.substr(0, out.find('\n'));
}

// A write goes into the log at once, the frame not waiting for the disk,
// and from there into the database file a little later, so a power cut
// loses no more than the writes of that moment.
TEST_F(LocalStorageTest, AWriteReachesTheDatabaseFileWithinTheSyncBoundAndNotBeforeIt) {
    ASSERT_TRUE(localStorageSetItem("saved", "early"));
    EXPECT_EQ(localStorageDiskValue(path, "saved"), "<none>")
        << "the write waited for the database file";
    EXPECT_EQ(get("saved"), "early");
    const auto deadline =
        std::chrono::steady_clock::now() +
        3 * std::chrono::milliseconds(ContentLimits::kLocalStorageSyncMilliseconds);
    std::string onDisk;
    while ((onDisk = localStorageDiskValue(path, "saved")) != "early" &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(onDisk, "early") << "not in the database file "
                               << 3 * ContentLimits::kLocalStorageSyncMilliseconds
                               << " ms after the write";
}

// A folder that is a file system of its own, in a mount namespace of this
// process's own (which needs root): a tmpfs of the given size, which a test
// can fill or make read-only. Empty when it cannot be made (the test skips).
class LocalStorageOwnDisk {
public:
    LocalStorageOwnDisk(const std::string& name, size_t bytes) {
        static const int unshared = [] {
            if (unshare(CLONE_NEWNS) != 0) return errno;
            return mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 ? 0 : errno;
        }();
        if (unshared != 0) {
            why = std::string("no mount namespace of the test's own: ") + std::strerror(unshared);
            return;
        }
        const std::string at = localStorageTestPath("disk-" + name);
        std::filesystem::create_directories(at);
        umount2(at.c_str(), MNT_DETACH);
        const std::string options = "size=" + std::to_string(bytes);
        if (mount("none", at.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            why = "no tmpfs: " + std::string(std::strerror(errno));
            return;
        }
        folder = at;
    }
    ~LocalStorageOwnDisk() {
        if (!folder.empty()) umount2(folder.c_str(), MNT_DETACH);
    }
    bool makeReadOnly() {
        return mount("none", folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    std::string folder;
    std::string why;
};

size_t localStorageFileBytes(const std::string& file) {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    return ec ? 0 : size_t(bytes);
}

// A game saving every frame (a value and a counter) at two rates: the
// log is moved into the database and begun again whatever the rate. At a
// frame's rate (60 a second) the store's thread
// keeps it, no frame waiting; at the machine's own rate, writes faster than
// the disk takes them, the write that passes the bound moves it.
// What one frame's saves add to the log past its bound: their pages.
constexpr size_t kSaveFrameLogBytes = 64 << 10;

struct SaveRateCase {
    const char* name;
    std::chrono::microseconds frame;
    int frames;
    size_t valueBytes;
    bool framesWait;
    size_t largestLog;
    // The game reads its save back each frame too (a read left open would
    // hold the log from beginning again).
    bool readsBack = false;
};

class LocalStorageSaveRateTable : public ::testing::TestWithParam<SaveRateCase> {};

TEST_P(LocalStorageSaveRateTable, TheLogStaysWithinItsBound) {
    localStorageFree();
    // At a frame's rate, on a disk of the test's own: the thread's part,
    // not the sync of a disk the machine's other work holds (a disk slower
    // than the frames is what the bound's moves are for).
    std::unique_ptr<LocalStorageOwnDisk> disk;
    if (!GetParam().framesWait) {
        disk = std::make_unique<LocalStorageOwnDisk>(std::string("rate-") + GetParam().name,
                                                     size_t(64) << 20);
        if (disk->folder.empty()) GTEST_SKIP() << disk->why;
    }
    const std::string path =
        disk ? disk->folder + "/jsb.sqlite"
             : localStorageTestPath(std::string("rate-") + GetParam().name + ".sqlite");
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
    ASSERT_TRUE(localStorageInit(path));
    std::string value(GetParam().valueBytes, 'v');
    size_t largest = 0;
    const size_t movesBefore = localStorageLogMovesOnTheFrame();
    auto next = std::chrono::steady_clock::now();
    for (int frame = 0; frame < GetParam().frames; ++frame) {
        value[size_t(frame) % value.size()] = char('a' + frame % 26);
        ASSERT_TRUE(localStorageSetItem("save", value));
        ASSERT_TRUE(localStorageSetItem("frame", std::to_string(frame)));
        if (GetParam().readsBack) {
            ASSERT_TRUE(localStorageGetItem("save", nullptr));
        }
        largest = std::max(largest, localStorageFileBytes(path + "-wal"));
        next += GetParam().frame;
        std::this_thread::sleep_until(next);
    }
    const size_t moves = localStorageLogMovesOnTheFrame() - movesBefore;
    EXPECT_LE(largest, GetParam().largestLog) << "the log's largest size in bytes";
    if (GetParam().framesWait)
        EXPECT_GT(moves, 0u) << "writes faster than the disk never passed the bound";
    else
        EXPECT_EQ(moves, 0u) << "frames waited for the disk; the log's largest was " << largest;
    std::string frame, save;
    EXPECT_TRUE(localStorageGetItem("frame", &frame));
    EXPECT_TRUE(localStorageGetItem("save", &save));
    EXPECT_EQ(frame, std::to_string(GetParam().frames - 1));
    EXPECT_EQ(save, value);
    localStorageFree();
    EXPECT_EQ(testing::sqliteToolQuery(path, "SELECT value FROM data WHERE key='frame';"),
              std::to_string(GetParam().frames - 1) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Rates, LocalStorageSaveRateTable,
    mosaic_params::Values(
        // 4 s of a game's frames: past the age of a checkpoint, twice.
        // 8 KB a frame: 5 MB of log a second.
        SaveRateCase{"each_frame_at_60_a_second", std::chrono::microseconds(16667), 114, 16384,
                     false, 3 * ContentLimits::kLocalStorageLogCheckpointBytes},
        SaveRateCase{"each_frame_read_back_at_60_a_second", std::chrono::microseconds(16667),
                     114, 16384, false, 3 * ContentLimits::kLocalStorageLogCheckpointBytes, true},
        SaveRateCase{"as_fast_as_it_goes", std::chrono::microseconds(0), 3000, 4096, true,
                     ContentLimits::kLocalStorageLogBoundBytes + kSaveFrameLogBytes}),
    [](const ::testing::TestParamInfo<SaveRateCase>& info) {
        return std::string(info.param.name);
    });

// Writes that land while the store's thread moves the log into the database
// (another connection's, as the pass writes the database's pages, as a
// frame's save lands during a pass on a slow disk): the thread moves them
// too before it ends, so that the whole log is in the database and the next
// write begins it again. A thread that ended with them unmoved would leave
// the log never whole, growing by a checkpoint's size at each move until a
// frame's write passed the bound and waited for the disk.
struct LogLandingCase {
    const char* name;
    int landingsPerMove;  // in as many passes of each move, from the first
};

// The pass of a move the store's thread is in (from its hook), and whether
// that pass has had its landing.
thread_local int logLandingPass = -1;
thread_local bool logLandingDone = false;
std::atomic<int> logLandingsPerMove{0};
std::atomic<int> logLanded{0};
std::mutex logLandingMutex;
sqlite3* logLandingWriter = nullptr;

void logLandingPassBegins(int pass) {
    logLandingPass = pass;
    logLandingDone = false;
}

void logLandingWrite() {
    std::lock_guard<std::mutex> lock(logLandingMutex);
    if (!logLandingWriter) return;
    const std::string value(8 << 10, char('a' + logLandingPass));
    sqlite3_stmt* write = nullptr;
    if (sqlite3_prepare_v2(logLandingWriter, "INSERT OR REPLACE INTO data VALUES('landed', ?);",
                           -1, &write, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(write, 1, value.data(), int(value.size()), SQLITE_TRANSIENT) ==
            SQLITE_OK &&
        sqlite3_step(write) == SQLITE_DONE)
        ++logLanded;
    sqlite3_finalize(write);
}

// SQLite's default files, the database's writes seen first: a pass's first
// page written into the database lands the other connection's write.
sqlite3_vfs* logLandingRealVfs = nullptr;
const sqlite3_io_methods* logLandingRealMethods = nullptr;
sqlite3_io_methods logLandingMethods{};

int logLandingDbWrite(sqlite3_file* file, const void* data, int bytes, sqlite3_int64 at) {
    if (logLandingPass >= 0 && logLandingPass < logLandingsPerMove.load() && !logLandingDone) {
        logLandingDone = true;
        logLandingWrite();
    }
    return logLandingRealMethods->xWrite(file, data, bytes, at);
}

int logLandingOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out) {
    const int rc = logLandingRealVfs->xOpen(logLandingRealVfs, name, file, flags, out);
    if (rc == SQLITE_OK && file->pMethods && (flags & SQLITE_OPEN_MAIN_DB)) {
        logLandingRealMethods = file->pMethods;
        logLandingMethods = *file->pMethods;
        logLandingMethods.xWrite = logLandingDbWrite;
        file->pMethods = &logLandingMethods;
    }
    return rc;
}

// The default files while it lives.
class LocalStorageLandingFiles {
public:
    LocalStorageLandingFiles() {
        logLandingRealVfs = sqlite3_vfs_find(nullptr);
        _vfs = *logLandingRealVfs;
        _vfs.zName = "log-landing";
        _vfs.xOpen = logLandingOpen;
        registered = sqlite3_vfs_register(&_vfs, 1) == SQLITE_OK;
    }
    ~LocalStorageLandingFiles() {
        if (!registered) return;
        sqlite3_vfs_unregister(&_vfs);
        sqlite3_vfs_register(logLandingRealVfs, 1);
    }
    bool registered = false;

private:
    sqlite3_vfs _vfs{};
};

class LocalStorageLogLandingTable : public ::testing::TestWithParam<LogLandingCase> {};

TEST_P(LocalStorageLogLandingTable, WritesLandingWhileTheLogMovesAreMovedWithIt) {
    localStorageFree();
    // A disk of the test's own: the thread's passes, not a busy disk's sync.
    LocalStorageOwnDisk disk(std::string("landing-") + GetParam().name, size_t(64) << 20);
    if (disk.folder.empty()) GTEST_SKIP() << disk.why;
    LocalStorageLandingFiles files;
    ASSERT_TRUE(files.registered);
    const std::string path = disk.folder + "/jsb.sqlite";
    ASSERT_TRUE(localStorageInit(path));
    ASSERT_TRUE(localStorageSetItem("landed", ""));
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &logLandingWriter, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    sqlite3_busy_timeout(logLandingWriter, 2000);
    // Its own log's moves are the store's to make.
    ASSERT_EQ(sqlite3_exec(logLandingWriter, "PRAGMA wal_autocheckpoint=0;", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    logLandingsPerMove = GetParam().landingsPerMove;
    logLanded = 0;
    localStorageSetLogPassHookForTesting(logLandingPassBegins);
    // 16 KB a write every 2 ms: the thread moves the log at each
    // checkpoint's size, some ten times, and a frame's write would pass the
    // bound a third of a second after the log stopped being begun again.
    const size_t movesBefore = localStorageLogMovesOnTheFrame();
    std::string value(16 << 10, 'v');
    size_t largest = 0;
    for (int i = 0; i < 400; ++i) {
        value[size_t(i) % value.size()] = char('a' + i % 26);
        ASSERT_TRUE(localStorageSetItem("save", value));
        largest = std::max(largest, localStorageFileBytes(path + "-wal"));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    {
        std::lock_guard<std::mutex> lock(logLandingMutex);
        sqlite3_close(logLandingWriter);
        logLandingWriter = nullptr;
    }
    localStorageSetLogPassHookForTesting(nullptr);
    const size_t moves = localStorageLogMovesOnTheFrame() - movesBefore;
    EXPECT_GE(logLanded.load(), 3 * GetParam().landingsPerMove)
        << "the writes did not land during the thread's passes";
    EXPECT_EQ(moves, 0u) << "a frame's write waited for the disk; the log's largest was "
                         << largest;
    // A store thread slowed by a busy machine or the sanitizers lets the
    // log grow a little past the two checkpoints' size before a move ends
    // (2,117,712 bytes seen in both builds); a frame still never waits, and
    // a move that never lets the log start over grows it past three.
    constexpr size_t kLargestLog = 3 * ContentLimits::kLocalStorageLogCheckpointBytes;
    EXPECT_LE(largest, kLargestLog) << "the log's largest size in bytes";
    std::string save, landed;
    EXPECT_TRUE(localStorageGetItem("save", &save));
    EXPECT_EQ(save, value);
    EXPECT_TRUE(localStorageGetItem("landed", &landed));
    EXPECT_EQ(landed.size(), size_t(8 << 10));
    localStorageFree();
}

INSTANTIATE_TEST_SUITE_P(
    Landings, LocalStorageLogLandingTable,
    mosaic_params::Values(LogLandingCase{"in_the_first_pass", 1},
                          LogLandingCase{"in_three_passes", 3}),
    [](const ::testing::TestParamInfo<LogLandingCase>& info) {
        return std::string(info.param.name);
    });

// The settings a write's promises rest on: in the log's mode a commit is
// whole in the system's hands (NORMAL: a kill loses none, a power cut the
// last moments), the log is cut back when begun again, and a write waits a
// bounded time for another process; with the rollback journal each commit
// waits for the disk (FULL).
TEST_F(LocalStorageTest, TheConnectionKeepsTheSettingsItsPromisesRestOn) {
    EXPECT_EQ(localStorageSettingForTesting("journal_mode"), "wal");
    EXPECT_EQ(localStorageSettingForTesting("synchronous"), "1") << "NORMAL";
    EXPECT_EQ(localStorageSettingForTesting("journal_size_limit"),
              std::to_string(ContentLimits::kLocalStorageLogCheckpointBytes));
    EXPECT_EQ(localStorageSettingForTesting("busy_timeout"),
              std::to_string(ContentLimits::kLocalStorageBusyMilliseconds));
}

// A file system with little room (here a file-size limit below what the
// log's shared index takes): the store keeps its rollback journal and its
// writes are kept as before; a store a run left in the log's mode (closed,
// or killed with its log holding the last writes) is read whole and written
// again, though there is no room for the log's shared index.
enum class NoRoomStore { New, Closed, Killed };
struct NoRoomCase {
    const char* name;
    NoRoomStore store;
};

class LocalStorageNoRoomTable : public ::testing::TestWithParam<NoRoomCase> {};

TEST_P(LocalStorageNoRoomTable, TheStoreIsReadAndItsWritesAreKept) {
    localStorageFree();
    std::string path = localStorageTestPath(std::string("no-room-") + GetParam().name + ".sqlite");
    const std::string killed = path + ".killed";
    for (const std::string& file : {path, killed})
        for (const char* suffix : {"", "-wal", "-shm"}) std::remove((file + suffix).c_str());
    const NoRoomStore store = GetParam().store;
    if (store != NoRoomStore::New) {
        ASSERT_TRUE(localStorageInit(path));
        ASSERT_TRUE(localStorageSetItem("a", "1"));
        ASSERT_TRUE(localStorageSetItem("b", "old"));
        // The files as a kill leaves them: the last writes in the log only
        // (its index is made again from it).
        if (store == NoRoomStore::Killed)
            for (const char* suffix : {"", "-wal"})
                std::filesystem::copy_file(path + suffix, killed + suffix);
        localStorageFree();
        if (store == NoRoomStore::Killed) {
            ASSERT_NE(std::filesystem::file_size(killed + "-wal"), 0u);
            path = killed;
        }
    }
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit small = before;
    small.rlim_cur = 20 << 10;
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool opened = localStorageInit(path);
    std::string earlier;
    const bool readEarlier = localStorageGetItem("a", &earlier);
    const bool written = localStorageSetItem("b", "2");
    const bool removed = localStorageRemoveItem("a");
    std::string value;
    const bool read = localStorageGetItem("b", &value);
    localStorageFree();
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(opened);
    if (store != NoRoomStore::New) {
        EXPECT_TRUE(readEarlier);
        EXPECT_EQ(earlier, "1") << "the write the log held";
    }
    EXPECT_TRUE(written);
    EXPECT_TRUE(removed);
    EXPECT_TRUE(read);
    EXPECT_EQ(value, "2");
    EXPECT_EQ(testing::sqliteToolQuery(path, "SELECT key, value FROM data ORDER BY key;"), "b|2\n");
}

INSTANTIATE_TEST_SUITE_P(
    Stores, LocalStorageNoRoomTable,
    mosaic_params::Values(NoRoomCase{"new", NoRoomStore::New},
                          NoRoomCase{"closed_in_the_log_mode", NoRoomStore::Closed},
                          NoRoomCase{"left_by_a_kill", NoRoomStore::Killed}),
    [](const ::testing::TestParamInfo<NoRoomCase>& info) { return std::string(info.param.name); });

// The file system filling while the store is open (here a file-size limit
// met by the log's next write): the write is made with the rollback
// journal, which needs less, and kept.
TEST_F(LocalStorageTest, AWriteTheLogHasNoRoomForIsMadeWithTheJournal) {
    ASSERT_TRUE(localStorageSetItem("a", "1"));
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit small = before;
    small.rlim_cur = std::filesystem::file_size(path + "-wal");
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = localStorageSetItem("b", std::string(4000, 'b'));
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(written);
    EXPECT_EQ(get("a"), "1");
    EXPECT_EQ(get("b"), std::string(4000, 'b'));
    localStorageFree();
    EXPECT_EQ(testing::sqliteToolQuery(path, "SELECT key, length(value) FROM data ORDER BY key;"),
              "a|1\nb|4000\n");
}

// A program that ends with its store open (its log's thread running) ends
// as it asked, and what it wrote is stored.
TEST(LocalStorageOpenTest, AProgramThatEndsWithItsStoreOpenEndsAsItAsked) {
    localStorageFree();
    const std::string path = localStorageTestPath("open-at-exit.sqlite");
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
    EXPECT_EXIT(
        {
            if (!localStorageInit(path) || !localStorageSetItem("a", "1")) std::_Exit(3);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(testing::sqliteToolQuery(path, "SELECT key, value FROM data;"), "a|1\n");
}

// A file that is no database where the store goes is a damaged store: kept
// aside whole, for the player, and a new store begun in its place.
TEST(LocalStorageOpenTest, AFileThatIsNoDatabaseIsKeptAsideAndANewStoreBegun) {
    localStorageFree();
    const std::string path = localStorageTestPath("not-a-database.sqlite");
    for (const char* suffix : {"", ".damaged", ".damaged-2"}) std::remove((path + suffix).c_str());
    const std::string bytes(4096, 'x');
    { std::ofstream(path, std::ios::binary) << bytes; }
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(localStorageInit(path));
    const std::string said = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("is damaged (file is not a database); it is kept aside as " + path +
                        ".damaged and a new, empty store is begun"),
              std::string::npos)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    std::string value;
    EXPECT_FALSE(localStorageGetItem("a", &value));
    EXPECT_TRUE(localStorageSetItem("a", "1"));
    localStorageFree();
    std::ifstream aside(path + ".damaged", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), bytes);
    EXPECT_EQ(testing::sqliteToolQuery(path, "SELECT key, value FROM data;"), "a|1\n");
}

TEST(LocalStorageOpenTest, AMissingFolderIsRefused) {
    localStorageFree();
    EXPECT_FALSE(localStorageInit(localStorageTestPath("no/such/folder/jsb.sqlite")));
    EXPECT_FALSE(localStorageIsOpen());
}

TEST(LocalStorageOpenTest, AnEmptyPathIsAPrivateInMemoryStore) {
    localStorageFree();
    ASSERT_TRUE(localStorageInit(""));
    EXPECT_TRUE(localStorageSetItem("a", "1"));
    std::string value;
    EXPECT_TRUE(localStorageGetItem("a", &value));
    EXPECT_EQ(value, "1");
    localStorageFree();
    ASSERT_TRUE(localStorageInit(""));
    EXPECT_FALSE(localStorageGetItem("a", &value)) << "nothing outlives the connection";
    localStorageFree();
}

TEST(LocalStorageOpenTest, ASecondInitWhileOpenKeepsTheFirstStore) {
    localStorageFree();
    const std::string first = localStorageTestPath("first.sqlite");
    std::remove(first.c_str());
    ASSERT_TRUE(localStorageInit(first));
    ASSERT_TRUE(localStorageSetItem("which", "first"));
    EXPECT_TRUE(localStorageInit(localStorageTestPath("second.sqlite")));
    std::string value;
    EXPECT_TRUE(localStorageGetItem("which", &value));
    EXPECT_EQ(value, "first");
    localStorageFree();
}

// What the log said, from stdout captured around f.
template <typename F>
std::string localStorageSaid(F f) {
    ::testing::internal::CaptureStdout();
    f();
    return ::testing::internal::GetCapturedStdout();
}

size_t localStorageLines(const std::string& said) {
    size_t lines = 0;
    for (size_t at = said.find("localStorage: "); at != std::string::npos;
         at = said.find("localStorage: ", at + 1))
        ++lines;
    return lines;
}

// A store the player may only read (a read-only file system: a copied save,
// a read-only mount), closed cleanly or left by a kill with its last writes
// in the log: it opens read-only and reads what it holds; every write fails
// with the word that it is read-only, said once.
struct ReadOnlyCase {
    const char* name;
    bool killed;
};

class LocalStorageReadOnlyTable : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(LocalStorageReadOnlyTable, TheStoreIsReadAndItsWritesAreRefused) {
    localStorageFree();
    LocalStorageOwnDisk disk(std::string("read-only-") + GetParam().name, size_t(16) << 20);
    if (disk.folder.empty()) GTEST_SKIP() << disk.why;
    const std::string path = disk.folder + "/jsb.sqlite";
    const std::string keptPath = localStorageTestPath(std::string("read-only-") +
                                                      GetParam().name + ".sqlite");
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((keptPath + suffix).c_str());
    ASSERT_TRUE(localStorageInit(GetParam().killed ? keptPath : path));
    for (int key = 0; key < 300; ++key)
        ASSERT_TRUE(localStorageSetItem("key" + std::to_string(key), std::string(100, 'a')));
    ASSERT_TRUE(localStorageSetItem("key7", "last"));
    if (GetParam().killed) {
        // The files as a kill leaves them: the last writes in the log only.
        for (const char* suffix : {"", "-wal"})
            std::filesystem::copy_file(keptPath + suffix, path + suffix);
    }
    localStorageFree();
    ASSERT_TRUE(disk.makeReadOnly()) << std::strerror(errno);
    std::string opened = localStorageSaid([&] { EXPECT_TRUE(localStorageInit(path)); });
    EXPECT_TRUE(localStorageIsReadOnly());
    EXPECT_EQ(localStorageValue("key7"), "last");
    EXPECT_EQ(localStorageValue("key299"), std::string(100, 'a'));
    const std::string writes = localStorageSaid([&] {
        EXPECT_FALSE(localStorageSetItem("key7", "new"));
        EXPECT_FALSE(localStorageRemoveItem("key8"));
        EXPECT_FALSE(localStorageClear());
    });
    EXPECT_EQ(localStorageLastError(), "the store " + path + " is read-only");
    EXPECT_EQ(opened, "localStorage: the store " + path +
                          " is read-only (a read-only file system); its 300 keys are read; "
                          "every write of it throws\n");
    EXPECT_EQ(writes, "") << "said once, when it opened";
    EXPECT_EQ(localStorageValue("key7"), "last");
    localStorageFree();
}

// A damaged store on a read-only file system cannot be kept aside: it is
// refused, said once, and every call fails with that cause; the file stays
// as it was.
TEST(LocalStorageReadOnlyDiskTest, ADamagedStoreThatCannotBeKeptAsideIsRefused) {
    localStorageFree();
    LocalStorageOwnDisk disk("read-only-damaged", size_t(4) << 20);
    if (disk.folder.empty()) GTEST_SKIP() << disk.why;
    const std::string path = disk.folder + "/jsb.sqlite";
    const std::string bytes(4096, 'x');
    { std::ofstream(path, std::ios::binary) << bytes; }
    ASSERT_TRUE(disk.makeReadOnly()) << std::strerror(errno);
    bool opened = true, again = true, wrote = true;
    LocalStorageRead read = LocalStorageRead::Found;
    const std::string said = localStorageSaid([&] {
        opened = localStorageInit(path);
        wrote = localStorageSetItem("a", "1");
        read = localStorageRead("a", nullptr);
        again = localStorageInit(path);
    });
    EXPECT_FALSE(opened);
    EXPECT_FALSE(again);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(read, LocalStorageRead::Failed);
    const std::string cause = "the store " + path + " is damaged (file is not a database)";
    EXPECT_EQ(localStorageLastError(), cause);
    EXPECT_EQ(said, "localStorage: " + cause +
                        "; it cannot be kept aside, so the store is not opened: every call of "
                        "it throws\n");
    std::ifstream kept(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), bytes);
    localStorageFree();
}

INSTANTIATE_TEST_SUITE_P(Stores, LocalStorageReadOnlyTable,
                         mosaic_params::Values(ReadOnlyCase{"closed", false},
                                               ReadOnlyCase{"left_by_a_kill", true}),
                         [](const ::testing::TestParamInfo<ReadOnlyCase>& info) {
                             return std::string(info.param.name);
                         });

// What is where the store or its log goes, instead of them.
enum class StoreIn { CutToHalf, RandomBytes, Folder, Fifo, LinkToDevZero, FolderAsLog };
struct UnusableCase {
    const char* name;
    StoreIn in;
    // The words said, after the store's path; "" when a new store is begun.
    const char* notAFile;
};

class LocalStorageUnusableTable : public ::testing::TestWithParam<UnusableCase> {};

// A store that cannot be used as it is: a damaged one is kept aside and a
// new one begun; what is no file is refused. Either is said once with its
// cause, and later calls (and opens) say nothing more.
TEST_P(LocalStorageUnusableTable, IsSaidOnceWithItsCause) {
    localStorageFree();
    const UnusableCase& c = GetParam();
    const std::string folder = localStorageTestPath(std::string("unusable-") + c.name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/jsb.sqlite";
    if (c.in == StoreIn::CutToHalf) {
        ASSERT_TRUE(localStorageInit(path));
        for (int key = 0; key < 200; ++key)
            ASSERT_TRUE(localStorageSetItem("key" + std::to_string(key), std::string(1000, 'x')));
        localStorageFree();
        std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    } else if (c.in == StoreIn::RandomBytes) {
        std::mt19937 random(7);
        std::string bytes(4096, '\0');
        for (char& b : bytes) b = char(random());
        std::ofstream(path, std::ios::binary) << bytes;
    } else if (c.in == StoreIn::Folder) {
        std::filesystem::create_directory(path);
    } else if (c.in == StoreIn::Fifo) {
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else if (c.in == StoreIn::LinkToDevZero) {
        std::filesystem::create_symlink("/dev/zero", path);
    } else {
        std::filesystem::create_directory(path + "-wal");
    }
    bool first = false, second = true;
    std::string read = "?";
    bool wrote = false;
    const std::string said = localStorageSaid([&] {
        first = localStorageInit(path);
        wrote = localStorageSetItem("a", "1");
        read = localStorageValue("a");
        for (int call = 0; call < 3; ++call) {
            localStorageSetItem("b", "2");
            localStorageValue("b");
            second = localStorageInit(path);
        }
    });
    EXPECT_EQ(localStorageLines(said), 1u) << said;
    if (*c.notAFile) {
        const std::string cause = std::string("the store ") + path +
                                  (c.in == StoreIn::FolderAsLog ? "-wal" : "") +
                                  " is not a file (" + c.notAFile + ")";
        EXPECT_EQ(said, "localStorage: " + cause +
                            "; the store is not opened: every call of it throws\n");
        EXPECT_FALSE(first);
        EXPECT_FALSE(second);
        EXPECT_FALSE(wrote);
        EXPECT_EQ(localStorageLastError(), cause);
        EXPECT_EQ(read, "<none>");
        EXPECT_EQ(localStorageRead("a", nullptr), LocalStorageRead::Failed);
        // Refused for the run: not opened again, even once the way is clear.
        std::filesystem::remove_all(c.in == StoreIn::FolderAsLog ? path + "-wal" : path);
        EXPECT_FALSE(localStorageInit(path));
    } else {
        EXPECT_NE(said.find("localStorage: the store " + path + " is damaged ("), std::string::npos)
            << said;
        EXPECT_NE(said.find("; it is kept aside as " + path +
                            ".damaged and a new, empty store is begun\n"),
                  std::string::npos)
            << said;
        EXPECT_TRUE(first);
        EXPECT_TRUE(wrote);
        EXPECT_EQ(read, "1");
        EXPECT_TRUE(std::filesystem::is_regular_file(path + ".damaged"));
    }
    localStorageFree();
}

INSTANTIATE_TEST_SUITE_P(
    Stores, LocalStorageUnusableTable,
    mosaic_params::Values(UnusableCase{"cut_to_half", StoreIn::CutToHalf, ""},
                          UnusableCase{"random_bytes", StoreIn::RandomBytes, ""},
                          UnusableCase{"a_folder", StoreIn::Folder, "a folder"},
                          UnusableCase{"a_fifo", StoreIn::Fifo, "a FIFO"},
                          UnusableCase{"a_link_to_dev_zero", StoreIn::LinkToDevZero, "a device"},
                          UnusableCase{"a_folder_as_its_log", StoreIn::FolderAsLog, "a folder"}),
    [](const ::testing::TestParamInfo<UnusableCase>& info) {
        return std::string(info.param.name);
    });

// Takes what is free on the file system of folder into a file of its own
// (down to its last block): that file.
std::string localStorageFillDisk(const std::string& folder, const std::string& name) {
    const std::string filler = folder + "/" + name;
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const std::string block(64 << 10, 'f');
    for (size_t size = block.size(); fd >= 0 && size >= 512; size /= 4)
        while (write(fd, block.data(), size) == ssize_t(size)) {
        }
    if (fd >= 0) close(fd);
    return filler;
}

// A disk the store's file system is: with the room the log wants, the store
// keeps its log; with less (though more than half of it) the rollback
// journal, each commit waiting for the disk (FULL).
struct DiskRoomCase {
    const char* name;
    size_t diskBytes;
    const char* journal;
    const char* synchronous;
};

class LocalStorageDiskRoomTable : public ::testing::TestWithParam<DiskRoomCase> {};

TEST_P(LocalStorageDiskRoomTable, TheJournalIsTheOneTheRoomAllows) {
    localStorageFree();
    LocalStorageOwnDisk disk(std::string("room-") + GetParam().name, GetParam().diskBytes);
    if (disk.folder.empty()) GTEST_SKIP() << disk.why;
    const std::string path = disk.folder + "/jsb.sqlite";
    const std::string said = localStorageSaid([&] { ASSERT_TRUE(localStorageInit(path)); });
    EXPECT_EQ(localStorageSettingForTesting("journal_mode"), GetParam().journal) << said;
    EXPECT_EQ(localStorageSettingForTesting("synchronous"), GetParam().synchronous);
    EXPECT_TRUE(localStorageSetItem("a", "1"));
    EXPECT_EQ(localStorageValue("a"), "1");
    localStorageFree();
}

INSTANTIATE_TEST_SUITE_P(
    Disks, LocalStorageDiskRoomTable,
    mosaic_params::Values(
        DiskRoomCase{"three_quarters_of_the_room", ContentLimits::kLocalStorageLogRoomBytes / 4 * 3,
                     "delete", "2"},
        DiskRoomCase{"twice_the_room", 2 * ContentLimits::kLocalStorageLogRoomBytes, "wal", "1"}),
    [](const ::testing::TestParamInfo<DiskRoomCase>& info) {
        return std::string(info.param.name);
    });

// A disk that fills while a game saves, and frees: every write fails with
// the disk's cause, said once; the first write after the disk has room for
// one is made, said, and the writes after it go on in that room, the log
// moved and giving back its room as it meets the disk's end (800 KB of
// values through 64 KB); the next run, on a disk full again, reads every
// key and writes as soon as there is room.
TEST(LocalStorageFullDiskTest, SavingResumesAsSoonAsTheDiskHasRoom) {
    localStorageFree();
    LocalStorageOwnDisk disk("full", size_t(8) << 20);
    if (disk.folder.empty()) GTEST_SKIP() << disk.why;
    const std::string path = disk.folder + "/jsb.sqlite";
    ASSERT_TRUE(localStorageInit(path));
    ASSERT_EQ(localStorageSettingForTesting("journal_mode"), "wal");
    std::map<std::string, std::string> acknowledged;
    auto save = [&](const std::string& key, const std::string& value) {
        const bool stored = localStorageSetItem(key, value);
        if (stored) acknowledged[key] = value;
        return stored;
    };
    for (int key = 0; key < 40; ++key)
        ASSERT_TRUE(save("key" + std::to_string(key), std::string(4000, char('a' + key % 26))));
    // The keys in the database, as the store's thread leaves them: a log
    // the disk filled before it was moved needs the database's growth too.
    localStorageFree();
    ASSERT_TRUE(localStorageInit(path));
    const std::string filler = localStorageFillDisk(disk.folder, "filler");
    // New keys, which the database must grow for, and values replaced,
    // which may find room in it (the log left gives its own).
    int newFailed = 0;
    const std::string full = localStorageSaid([&] {
        for (int n = 0; n < 100; ++n) {
            const bool fresh = n % 2 == 0;
            if (!save(fresh ? "new" + std::to_string(n) : "key" + std::to_string(n % 40),
                      std::string(4000, 'n')) &&
                fresh)
                ++newFailed;
        }
    });
    EXPECT_GE(newFailed, 40) << "the disk was full for new keys";
    EXPECT_EQ(localStorageLastError(), "the disk of " + path + " is full");
    const std::string fullLine = "localStorage: the disk of " + path +
                                 " is full; writes throw until it has room for one; what is "
                                 "stored stays\n";
    const std::string journalLine = "localStorage: no room for the write-ahead log of " + path +
                                    "; each write waits for the disk now\n";
    EXPECT_TRUE(full == fullLine || full == journalLine + fullLine) << full;
    std::this_thread::sleep_for(
        std::chrono::milliseconds(ContentLimits::kLocalStorageQuietMilliseconds));
    std::filesystem::resize_file(filler, std::filesystem::file_size(filler) - (64 << 10));
    const std::string resumed = localStorageSaid([&] {
        EXPECT_TRUE(save("resumed", "1")) << localStorageLastError();
        for (int n = 0; n < 200; ++n)
            ASSERT_TRUE(save("key" + std::to_string(n % 40), std::string(4000, char('A' + n % 26))))
                << "write " << n << ": " << localStorageLastError();
    });
    EXPECT_EQ(resumed, "localStorage: " + path + " is written again\n");
    for (const auto& [key, value] : acknowledged) ASSERT_EQ(localStorageValue(key), value) << key;

    // The next run, on a disk full again.
    localStorageFree();
    const std::string filler2 = localStorageFillDisk(disk.folder, "filler2");
    localStorageSaid([&] { ASSERT_TRUE(localStorageInit(path)); });
    for (const auto& [key, value] : acknowledged) ASSERT_EQ(localStorageValue(key), value) << key;
    std::filesystem::resize_file(filler2, std::filesystem::file_size(filler2) - (64 << 10));
    for (int n = 0; n < 200; ++n)
        ASSERT_TRUE(save("key" + std::to_string(n % 40), std::string(4000, char('a' + n % 26))))
            << "write " << n << ": " << localStorageLastError();
    localStorageFree();
    EXPECT_EQ(testing::sqliteToolQuery(path, "SELECT COUNT(*) FROM data;"),
              std::to_string(acknowledged.size()) + "\n");
}

// A new store on a disk with no room cannot be made: said once, refused
// without a line at the calls that follow, and opened by the first call a
// moment after the disk has room (kLocalStorageReopenMilliseconds).
TEST(LocalStorageFullDiskTest, ANewStoreIsMadeAsSoonAsTheDiskHasRoom) {
    localStorageFree();
    LocalStorageOwnDisk disk("full-new", size_t(4) << 20);
    if (disk.folder.empty()) GTEST_SKIP() << disk.why;
    const std::string path = disk.folder + "/jsb.sqlite";
    const std::string filler = localStorageFillDisk(disk.folder, "filler");
    bool opened = true;
    const std::string refused = localStorageSaid([&] {
        opened = localStorageInit(path);
        for (int call = 0; call < 5; ++call) localStorageInit(path);
    });
    EXPECT_FALSE(opened);
    EXPECT_EQ(localStorageLines(refused), 2u) << refused;  // the journal's line and the cause
    EXPECT_NE(refused.find("localStorage: the store " + path + " cannot be opened ("),
              std::string::npos)
        << refused;
    std::filesystem::remove(filler);
    const auto freed = std::chrono::steady_clock::now();
    while (!localStorageInit(path) &&
           std::chrono::steady_clock::now() - freed < std::chrono::seconds(2))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_LE(std::chrono::steady_clock::now() - freed,
              std::chrono::milliseconds(ContentLimits::kLocalStorageReopenMilliseconds + 100));
    EXPECT_TRUE(localStorageSetItem("a", "1")) << localStorageLastError();
    EXPECT_EQ(localStorageValue("a"), "1");
    localStorageFree();
}

// The store's bound, against a model of what it holds: each write that
// would take the store past the bound (and hold more than before) is
// refused with nothing changed, every other is kept, and what the store
// weighs is what its entries weigh, after a reopening too.
class LocalStorageBoundModel {
public:
    explicit LocalStorageBoundModel(size_t limit) : _limit(limit) {}
    // Whether the write must be kept; the model keeps it then.
    bool write(const std::string& key, size_t valueBytes) {
        const size_t before =
            _entries.count(key) ? localStorageEntryBytes(key.size(), _entries[key]) : 0;
        const size_t after = bytes() - before + localStorageEntryBytes(key.size(), valueBytes);
        if (after > _limit && after > bytes()) return false;
        _entries[key] = valueBytes;
        return true;
    }
    void remove(const std::string& key) { _entries.erase(key); }
    void clear() { _entries.clear(); }
    void setLimit(size_t limit) { _limit = limit; }
    size_t bytes() const {
        size_t sum = 0;
        for (const auto& [key, value] : _entries) sum += localStorageEntryBytes(key.size(), value);
        return sum;
    }
    const std::map<std::string, size_t>& entries() const { return _entries; }

private:
    size_t _limit;
    std::map<std::string, size_t> _entries;
};

// A value of `bytes` letters that says which write made it.
std::string localStorageValue(size_t bytes, size_t write) {
    std::string value(bytes, 'v');
    for (size_t i = 0; i < value.size(); ++i) value[i] = static_cast<char>('a' + (write + i) % 26);
    return value;
}

class LocalStorageBoundTest : public LocalStorageTest {
protected:
    void TearDown() override {
        localStorageSetLimitForTesting(0);
        LocalStorageTest::TearDown();
    }

    // Runs one step ("set KEY BYTES", "fill PREFIX BYTES" writing PREFIX0,
    // PREFIX1... until one is refused, "remove KEY", "clear", "reopen",
    // "limit BYTES") against the store and the model; a key "#N" is N
    // letters long. The writes' outcomes, '+' kept and '-' refused.
    std::string play(LocalStorageBoundModel& model, const std::string& step) {
        std::istringstream words(step);
        std::string op, key;
        size_t bytes = 0;
        words >> op >> key >> bytes;
        if (!key.empty() && key[0] == '#') key = std::string(std::stoul(key.substr(1)), 'k');
        std::string outcomes;
        auto set = [&](const std::string& k) {
            const bool kept = model.write(k, bytes);
            const LocalStorageWrite wrote =
                localStorageWrite(k, localStorageValue(bytes, ++writes));
            EXPECT_EQ(wrote, kept ? LocalStorageWrite::Stored : LocalStorageWrite::Refused)
                << step << " " << k;
            if (kept) values[k] = localStorageValue(bytes, writes);
            outcomes += kept ? '+' : '-';
            return kept;
        };
        if (op == "set") set(key);
        if (op == "fill")
            for (size_t i = 0; set(key + std::to_string(i)); ++i) {
            }
        if (op == "remove") {
            model.remove(key);
            values.erase(key);
            EXPECT_TRUE(localStorageRemoveItem(key));
        }
        if (op == "clear") {
            model.clear();
            values.clear();
            EXPECT_TRUE(localStorageClear());
        }
        if (op == "reopen") {
            localStorageFree();
            EXPECT_TRUE(localStorageInit(path));
        }
        if (op == "limit") {
            model.setLimit(std::stoul(key));
            localStorageSetLimitForTesting(std::stoul(key));
        }
        return outcomes;
    }

    // The store holds the model's entries, each whole, and weighs them;
    // `whole` counts the file's rows too, with the SQLite tool.
    void expectTheModel(const LocalStorageBoundModel& model, const std::string& after, bool whole) {
        EXPECT_EQ(localStorageBytes(), model.bytes()) << after;
        EXPECT_LE(model.bytes(), std::max(localStorageLimit(), model.bytes())) << after;
        for (const auto& [key, value] : values) EXPECT_EQ(get(key), value) << after;
        if (!whole) return;
        EXPECT_EQ(testing::sqliteToolQuery(path, "SELECT COUNT(*) FROM data;"),
                  std::to_string(model.entries().size()) + "\n")
            << after;
    }

    std::map<std::string, std::string> values;
    size_t writes = 0;
};

struct StoreBoundCase {
    const char* name;
    size_t limit;
    std::vector<const char*> steps;
    const char* outcomes;  // of the writes, in order
};

void PrintTo(const StoreBoundCase& c, std::ostream* out) {
    *out << c.name;
}

class LocalStorageBoundTable : public LocalStorageBoundTest,
                               public ::testing::WithParamInterface<StoreBoundCase> {};

TEST_P(LocalStorageBoundTable, PastTheBoundAWriteIsRefusedAndWhatIsKeptStaysWhole) {
    const StoreBoundCase& c = GetParam();
    localStorageSetLimitForTesting(c.limit);
    LocalStorageBoundModel model(c.limit);
    std::string outcomes;
    for (const char* step : c.steps) {
        outcomes += play(model, step);
        expectTheModel(model, step, false);
    }
    expectTheModel(model, "the last step", true);
    EXPECT_EQ(outcomes, c.outcomes);
}

// Entries weigh their key twice, their value and 40 bytes: "a" with 100
// letters weighs 142.
INSTANTIATE_TEST_SUITE_P(
    Bound, LocalStorageBoundTable,
    mosaic_params::Values(
        StoreBoundCase{"a_key_past_it", 1000, {"set #481 0", "set #480 0", "set b 0"}, "-+-"},
        StoreBoundCase{
            "a_value_past_it", 1000, {"set a 100", "set b 900", "set b 816", "set c 0"}, "+-+-"},
        StoreBoundCase{"many_keys", 1000, {"fill k 0", "set k0 0"}, "++++++++++++++++++++++-+"},
        StoreBoundCase{"a_smaller_value_replaces",
                       1000,
                       {"set a 958", "set a 959", "set a 10", "set b 700", "set b 949"},
                       "+-++-"},
        StoreBoundCase{
            "remove_gives_room", 1000, {"set a 958", "set b 0", "remove a", "set b 0"}, "+-+"},
        StoreBoundCase{
            "clear_gives_room", 1000, {"fill k 10", "clear", "set a 958"}, "++++++++++++++++++-+"},
        StoreBoundCase{
            "the_bound_across_a_restart",
            1000,
            {"set a 900", "reopen", "set b 100", "set c 0", "reopen", "set d 0", "set a 10"},
            "+-+-+"},
        StoreBoundCase{
            "a_narrower_bound_keeps_what_is_stored",
            1000,
            {"set a 800", "limit 500", "set a 801", "set a 700", "set a 400", "set a 500"},
            "+-++-"}),
    [](const ::testing::TestParamInfo<StoreBoundCase>& info) {
        return std::string(info.param.name);
    });

// Seeded writes, removals, clears and reopenings of keys and values of many
// sizes against the model: a failing seed prints itself.
class LocalStorageBoundSeeds : public LocalStorageBoundTest,
                               public ::testing::WithParamInterface<unsigned> {};

TEST_P(LocalStorageBoundSeeds, TheStoreHoldsWhatTheModelHolds) {
    const unsigned seed = GetParam();
    std::mt19937 random(seed);
    const size_t limit = 2000 + random() % 4000;
    localStorageSetLimitForTesting(limit);
    LocalStorageBoundModel model(limit);
    for (int i = 0; i < 150; ++i) {
        const unsigned kind = random() % 40;
        const std::string key = "k" + std::to_string(random() % 24) +
                                std::string(random() % 4 ? 0 : random() % 300, 'x');
        std::string step =
            "set " + key + " " + std::to_string(random() % 8 ? random() % 200 : random() % 3000);
        if (kind == 0) step = "clear";
        if (kind == 1) step = "reopen";
        if (kind >= 2 && kind < 8) step = "remove " + key;
        play(model, step);
        expectTheModel(model,
                       "seed " + std::to_string(seed) + ", step " + std::to_string(i) + ": " + step,
                       false);
        if (::testing::Test::HasFailure()) return;
    }
    expectTheModel(model, "seed " + std::to_string(seed), true);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LocalStorageBoundSeeds, mosaic_params::Values(1u, 2u, 3u, 4u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "seed_" + std::to_string(info.param);
                         });

}  // namespace local_storage_test
}  // namespace mosaic
