/*
 * Runs Downloader against an HTTP peer on the loopback and checks what its callbacks report, what
 * lands on disk and what the peer was asked. The fixture lays out a scratch folder, starts the
 * peer on its root half and points FileUtils at its out half. A test then wires a downloader to a
 * Record with make(), creates tasks, pumps until the Record counts the expected number of ends,
 * and compares. The callbacks write into the Record by reference, so it has to be declared before
 * the downloader and outlive it. Some tests finish by fetching the peer's /stats page through a
 * second downloader, to see how the requests looked from the server's side.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "NetworkTestPeer.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/network/Downloader.h"
#include "engine/network/NetworkThreads.h"
#include "engine/network/TransferEngine.h"
#include "engine/platform/FileUtils.h"

namespace downloader_test {

using mosaic::network::DownloadTask;
using mosaic::network::Downloader;
using network_test_support::LoopbackPeer;
using network_test_support::pumpUntil;

// Gives an empty string for a file that cannot be opened, so a missing file and an empty one read
// alike; exists() tells them apart.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Collects what the callbacks of one downloader say, for all of its tasks together; the
// identifiers tell the tasks apart.
struct Record {
    std::vector<std::string> successes;
    std::vector<std::string> errors;  // identifier:code:internal:text
    std::vector<std::string> data;
    // The three numbers of the latest progress call, in the callback's order. The tests read [1]
    // as the bytes so far and [2] as the full size. They start at zero so a wait can look at them
    // before the first call.
    std::vector<int64_t> lastProgress = {0, 0, 0};
    int progressCalls = 0;
    // Counts both kinds of ending, so a wait stops as soon as a task fails and the test can show
    // the error instead of running into its timeout.
    size_t finished() const { return successes.size() + errors.size(); }
};

class DownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's folders.
        // Tests within one process share the name, which is why the folder is removed before it is
        // made.
        dir = network_test_support::scratchRoot() + "/downloader-" + std::to_string(getpid());
        std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "/root' '" + dir + "/out'").c_str());
        // A body of many chunks, with every byte value.
        std::string big;
        // 7 shares no factor with 256, so each run of 256 bytes holds every value once: 0, 7, 14
        // and so on, wrapping at i = 37 (259 & 0xff = 3). The size also sets the half mark of
        // 150000 that the resume tests rely on.
        for (int i = 0; i < 300000; ++i) big.push_back(static_cast<char>((i * 7) & 0xff));
        // The unnamed stream closes at the end of the statement, so the file is complete on disk
        // before the peer starts.
        std::ofstream(dir + "/root/big.bin", std::ios::binary) << big;
        std::ofstream(dir + "/root/small.txt") << "small file";
        bigContent = big;
        peer = std::make_unique<LoopbackPeer>(network_test_support::httpPeerArgs(dir + "/root"));
        ASSERT_TRUE(peer->ok());
        // The writable path is kept in the shared FileUtils instance and would outlast this test,
        // so the old one is saved for TearDown() to put back.
        oldWritable = mosaic::FileUtils::getInstance()->getWritablePath();
        mosaic::FileUtils::getInstance()->setWritablePath(dir + "/out/");
    }
    void TearDown() override {
        mosaic::FileUtils::getInstance()->setWritablePath(oldWritable);
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    // Makes a downloader whose callbacks all write to `r`. They capture it by reference, so `r`
    // must still exist whenever a callback can run.
    std::unique_ptr<Downloader> make(Record& r, mosaic::network::DownloaderHints hints = {}) {
        auto d = std::make_unique<Downloader>(hints);
        d->onFileTaskSuccess = [&r](const DownloadTask& t) { r.successes.push_back(t.identifier); };
        // The bytes are copied into a string by range, not as a C string, so zero bytes in the
        // body survive and the result compares directly with bigContent.
        d->onDataTaskSuccess = [&r](const DownloadTask& t, std::vector<unsigned char>& data) {
            r.successes.push_back(t.identifier);
            r.data.emplace_back(data.begin(), data.end());
        };
        // Joins the whole error into one string so a single comparison covers every part, as in
        // "a:-1:0:URL or is empty.".
        d->onTaskError = [&r](const DownloadTask& t, int code, int internal, const std::string& text) {
            r.errors.push_back(t.identifier + ":" + std::to_string(code) + ":" + std::to_string(internal) + ":" + text);
        };
        d->onTaskProgress = [&r](const DownloadTask&, int64_t a, int64_t b, int64_t c) {
            r.lastProgress = {a, b, c};
            ++r.progressCalls;
        };
        return d;
    }
    std::string dir, bigContent, oldWritable;
    std::unique_ptr<LoopbackPeer> peer;
};

// Nothing is pumped here: a task with an empty URL or path is refused inside the create call,
// which reports code -1 and returns null.
TEST_F(DownloaderTest, InvalidParametersAreReportedBeforeReturning) {
    Record r;
    auto d = make(r);
    EXPECT_EQ(d->createDownloadDataTask("", "a"), nullptr);
    EXPECT_EQ(d->createDownloadFileTask(peer->url("/files/small.txt"), "", "b"), nullptr);
    EXPECT_EQ(d->createDownloadFileTask("", dir + "/out/x", "c"), nullptr);
    ASSERT_EQ(r.errors.size(), 3u);
    EXPECT_EQ(r.errors[0], "a:-1:0:URL or is empty.");
    EXPECT_EQ(r.errors[1], "b:-1:0:URL or storage path is empty.");
    EXPECT_EQ(r.errors[2], "c:-1:0:URL or storage path is empty.");
    // With no error callback set, the refusal must still come back as a plain null, without
    // calling the empty handler.
    d->onTaskError = nullptr;
    EXPECT_EQ(d->createDownloadDataTask(""), nullptr);
}

// For a file task a 404 is a failure with code -3 and internal code 0. The server's error page
// must not end up in the target or in the .tmp file beside it.
TEST_F(DownloaderTest, FileTaskWithErrorStatusWritesNothing) {
    Record r;
    auto d = make(r);
    const std::string url = peer->url("/files/none.txt");
    d->createDownloadFileTask(url, dir + "/out/none.txt", "n");
    ASSERT_TRUE(pumpUntil([&] { return r.finished() == 1; }));
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], "n:-3:0:Downloader: Failed to download " + url + " with status code (404)");
    EXPECT_FALSE(exists(dir + "/out/none.txt"));
    EXPECT_FALSE(exists(dir + "/out/none.txt.tmp"));
}

// Unlike a file task, a data task does not treat an error status as a failure: the page's body
// arrives through onDataTaskSuccess.
TEST_F(DownloaderTest, DataTaskWithErrorStatusSucceedsWithTheBody) {
    Record r;
    auto d = make(r);
    d->createDownloadDataTask(peer->url("/missing"), "m");
    ASSERT_TRUE(pumpUntil([&] { return r.finished() == 1; }));
    ASSERT_EQ(r.data.size(), 1u);
    EXPECT_EQ(r.data[0], "no such page");
}

// A downloader whose thread the system will not make fails each task with
// the reason, on the main thread, and writes nothing; the next one works.
TEST_F(DownloaderTest, ADownloaderWithoutAThreadFailsItsTasks) {
    Record r;
    mosaic::network::TransferEngine::renewForTesting();
    // The refusal spans only the making of the downloader. The tasks are created after it is
    // lifted and must fail all the same.
    mosaic::network::refuseNetworkThreadsForTesting(true);
    auto d = make(r);
    mosaic::network::refuseNetworkThreadsForTesting(false);
    const std::string url = peer->url("/files/small.txt");
    d->createDownloadFileTask(url, "small.txt", "f");
    d->createDownloadDataTask(url, "m");
    // The create calls only queue the failures; they are delivered while pumping, unlike the
    // refusals for empty parameters.
    EXPECT_EQ(r.finished(), 0u);
    ASSERT_TRUE(pumpUntil([&] { return r.finished() == 2; }));
    const std::string why = ":" + std::to_string(DownloadTask::ERROR_IMPL_INTERNAL) + ":" +
                            std::to_string(EAGAIN) + ":Downloader: " + url +
                            ": no thread could be made for the download (Resource temporarily "
                            "unavailable)";
    // Compared as a whole list, so the failures must also come in the order the tasks were
    // created.
    EXPECT_EQ(r.errors, (std::vector<std::string>{"f" + why, "m" + why}));
    EXPECT_FALSE(exists(dir + "/out/small.txt"));
    // The update's cancel on a full disk comes back, with no thread to answer it.
    d->cancelAll();
    // A fresh Record starts its counts at zero, and the failed downloader is still alive while the
    // new one works.
    Record next;
    auto working = make(next);
    working->createDownloadDataTask(url, "m");
    ASSERT_TRUE(pumpUntil([&] { return next.finished() == 1; }));
    EXPECT_EQ(next.data, std::vector<std::string>{"small file"});
}

TEST_F(DownloaderTest, DataTaskJoinsChunksInOrder) {
    Record r;
    auto d = make(r);
    {
        // The caller may drop its pointer at once.
        auto task = d->createDownloadDataTask(peer->url("/files/big.bin"), "big");
        ASSERT_NE(task, nullptr);
    }
    ASSERT_TRUE(pumpUntil([&] { return r.finished() == 1; }));
    ASSERT_EQ(r.data.size(), 1u);
    // Compared inside EXPECT_TRUE so that a mismatch does not print 300,000 bytes of binary.
    EXPECT_TRUE(r.data[0] == bigContent);
    // More than one progress call shows that the body came in pieces, so the comparison above
    // really tests the joining.
    EXPECT_GT(r.progressCalls, 1);
    EXPECT_EQ(r.lastProgress[0], r.lastProgress[1]);
    EXPECT_EQ(r.lastProgress[1], static_cast<int64_t>(bigContent.size()));
    EXPECT_EQ(r.lastProgress[2], static_cast<int64_t>(bigContent.size()));
}

// A download to memory holds no more than an answer may (narrowed here): an
// endless body and one stated too large fail, naming the limit, with
// nothing delivered; a file task writes to disk and is not held to it.
TEST_F(DownloaderTest, DataTasksStayWithinTheMemoryLimit) {
    // 200,000 lies below the 300,000 bytes of big.bin, so the same file is too large for a data
    // task and still fine for the file task.
    mosaic::setResponseBodyLimitForTesting(200000);
    Record r;
    auto d = make(r);
    d->createDownloadDataTask(peer->url("/endless"), "endless");
    d->createDownloadDataTask(peer->url("/files/big.bin"), "stated");
    d->createDownloadFileTask(peer->url("/files/big.bin"), dir + "/out/big.bin", "file");
    const bool finished = pumpUntil([&] { return r.finished() == 3; });
    // Reset before the first ASSERT, which leaves the test on failure and would let the narrowed
    // limit reach the tests after it.
    mosaic::setResponseBodyLimitForTesting(0);
    ASSERT_TRUE(finished);
    EXPECT_EQ(r.data.size(), 0u);
    EXPECT_EQ(r.successes, std::vector<std::string>{"file"});
    EXPECT_EQ(readAll(dir + "/out/big.bin"), bigContent);
    ASSERT_EQ(r.errors.size(), 2u);
    // The two failures may come in either order, so each expected line is looked for in both
    // places.
    for (const std::string id : {"endless", "stated"}) {
        const std::string url = peer->url(id == "endless" ? "/endless" : "/files/big.bin");
        const std::string line =
            id + ":-3:63:Downloader: " + url +
            " is larger than its limit of 200000 bytes (ContentLimits::kMaxResponseBodyBytes)";
        EXPECT_TRUE(r.errors[0] == line || r.errors[1] == line)
            << line << " among " << r.errors[0] << " | " << r.errors[1];
    }
}

TEST_F(DownloaderTest, FileTaskReplacesDestinationAndRelativePathsLandInWritableFolder) {
    Record r;
    auto d = make(r);
    // The old text has 26 bytes and the new one 10. Writing over it without cutting it short would
    // leave 16 old bytes at the end, which the comparison would show.
    std::ofstream(dir + "/out/small.txt") << "old content that is longer";
    d->createDownloadFileTask(peer->url("/files/small.txt"), dir + "/out/small.txt", "abs");
    // A path without a leading folder is taken from the writable path, which SetUp() pointed at
    // out/.
    d->createDownloadFileTask(peer->url("/files/small.txt"), "relative.txt", "rel");
    ASSERT_TRUE(pumpUntil([&] { return r.finished() == 2; }));
    EXPECT_EQ(r.successes.size(), 2u);
    EXPECT_EQ(readAll(dir + "/out/small.txt"), "small file");
    EXPECT_EQ(readAll(dir + "/out/relative.txt"), "small file");
}

// The downloader does not make missing folders for its target. Only the identifier and code -2 are
// compared; the system's error number and the text are left open.
TEST_F(DownloaderTest, MissingFolderIsAFileError) {
    Record r;
    auto d = make(r);
    d->createDownloadFileTask(peer->url("/files/small.txt"), dir + "/out/no/such/folder/x.txt", "f");
    ASSERT_TRUE(pumpUntil([&] { return r.finished() == 1; }));
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].compare(0, 5, "f:-2:"), 0) << r.errors[0];
}

TEST_F(DownloaderTest, RefusedConnectionIsAnInternalError) {
    Record r;
    auto d = make(r);
    // Nothing is expected to listen on port 1 of the loopback, so the connection is refused
    // without leaving the machine.
    d->createDownloadFileTask("http://127.0.0.1:1/x", dir + "/out/x", "r");
    ASSERT_TRUE(pumpUntil([&] { return r.finished() == 1; }));
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].compare(0, 5, "r:-3:"), 0) << r.errors[0];
    // Asks only that something follows the prefix: an internal code other than 0, or some text.
    EXPECT_NE(r.errors[0], "r:-3:0:");
}

// Seven slow answers overlap, so one task has to wait for a free place. The peer's count must be
// exactly 6: a lower figure would mean the places are not all used, a higher one that the limit is
// not kept.
TEST_F(DownloaderTest, AtMostSixTransfersRunAtOnce) {
    Record r;
    auto d = make(r);
    for (int i = 0; i < 7; ++i) {
        d->createDownloadFileTask(peer->url("/files/small.txt?delay=600"), dir + "/out/c" + std::to_string(i),
                                  std::to_string(i));
    }
    ASSERT_TRUE(pumpUntil([&] { return r.finished() == 7; }, 30));
    EXPECT_EQ(r.successes.size(), 7u);
    // SetUp() starts a new peer for each test, so its figures cover only this test. They are
    // fetched after the seven have ended, so this request does not overlap them.
    Record s;
    auto stats = make(s);
    stats->createDownloadDataTask(peer->url("/stats"), "stats");
    ASSERT_TRUE(pumpUntil([&] { return s.finished() == 1; }));
    ASSERT_EQ(s.data.size(), 1u);
    EXPECT_NE(s.data[0].find("\"max_inflight\": 6"), std::string::npos) << s.data[0];
}

TEST_F(DownloaderTest, DestroyedMidTransferLeavesResumeDataThatTheNextTaskUses) {
    const std::string target = dir + "/out/big.bin";
    {
        Record r;
        auto d = make(r);
        d->createDownloadFileTask(peer->url("/files/big.bin?stall=1"), target, "cut");
        // The peer holds the stalled transfer at its half, so this wait ends with 150000 bytes
        // received and the rest still due.
        ASSERT_TRUE(pumpUntil([&] { return r.lastProgress[1] >= 150000; }, 20));
        d.reset();
        // Pumping on after the downloader is gone gives a late callback the chance to show itself;
        // `r` is still in scope to catch it.
        network_test_support::pumpFor(0.2);
        EXPECT_EQ(r.finished(), 0u);
    }
    // Partial bytes stay under the .tmp name, and the target itself appears only once the file is
    // whole.
    ASSERT_TRUE(exists(target + ".tmp"));
    EXPECT_FALSE(exists(target));
    Record r;
    auto d = make(r);
    d->createDownloadFileTask(peer->url("/files/big.bin"), target, "resume");
    ASSERT_TRUE(pumpUntil([&] { return r.finished() == 1; }));
    ASSERT_EQ(r.successes.size(), 1u);
    EXPECT_TRUE(readAll(target) == bigContent);
    EXPECT_FALSE(exists(target + ".tmp"));
    // Progress of a resumed task counts the bytes kept from before: 150000 kept and 150000 fetched
    // make 300000.
    EXPECT_EQ(r.lastProgress[1], static_cast<int64_t>(bigContent.size()));
    Record s;
    auto stats = make(s);
    stats->createDownloadDataTask(peer->url("/stats"), "stats");
    ASSERT_TRUE(pumpUntil([&] { return s.finished() == 1; }));
    // Shows that the second task really asked for the rest; a full download would have passed the
    // checks on the file as well.
    EXPECT_NE(s.data[0].find("[\"big.bin\", \"bytes=150000-\"]"), std::string::npos) << s.data[0];
}


// A file that cannot be written whole (here: no file may grow past 1,000
// bytes, a short write then EFBIG, as on a full disk) fails with the
// write's error and leaves no file: whether the room runs out in a write or
// only when the last buffered bytes go out as the file closes.
class DownloaderRoomTest : public DownloaderTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DownloaderRoomTest, AFileThatCannotBeWrittenWholeFails) {
    // Written before the limit is narrowed, since the limit holds for the whole process and would
    // cut this file short too.
    std::ofstream(dir + "/root/mid.txt") << std::string(3000, 'm');
    Record r;
    auto d = make(r);
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit narrow = before;
    // Only the soft limit is lowered. The hard one stays as it was, so the process may raise the
    // soft limit again afterwards.
    narrow.rlim_cur = 1000;
    // By default SIGXFSZ ends the process. Ignored, it lets the write return EFBIG, so this has to
    // come before the limit is set.
    void (*signalBefore)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &narrow), 0);
    const std::string target = dir + "/out/" + GetParam();
    d->createDownloadFileTask(peer->url(std::string("/files/") + GetParam()), target, "full");
    // The outcome is kept in a variable so that the limit and the signal handler are restored
    // before an ASSERT can leave the test.
    const bool ended = pumpUntil([&] { return r.finished() == 1; });
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, signalBefore);
    ASSERT_TRUE(ended);
    ASSERT_EQ(r.errors.size(), 1u);
    // rfind() with position 0 can match only at the start, so this checks the prefix and leaves
    // the rest of the message open.
    EXPECT_EQ(r.errors[0].rfind("full:-2:" + std::to_string(EFBIG) + ":cannot write ", 0), 0u) << r.errors[0];
    EXPECT_FALSE(exists(target));
}

INSTANTIATE_TEST_SUITE_P(Bodies, DownloaderRoomTest, mosaic_params::Values("mid.txt", "big.bin"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names may not contain a dot, so only "mid" and "big" are used.
                             return std::string(info.param).substr(0, 3);
                         });

// cancelAll() stops every transfer before it returns: none reports, and
// the downloader takes new tasks.
TEST_F(DownloaderTest, CancelledTransfersNeverReport) {
    Record r;
    auto d = make(r);
    // The two tasks are stopped at different stages: one still waits for its answer, the other has
    // part of its body.
    d->createDownloadFileTask(peer->url("/files/small.txt?delay=300"), dir + "/out/late.txt", "late");
    d->createDownloadFileTask(peer->url("/files/big.bin?stall=1"), dir + "/out/big.bin", "held");
    ASSERT_TRUE(pumpUntil([&] { return r.lastProgress[1] > 0; }, 20));
    d->cancelAll();
    // Read after cancelAll(), so progress made before it does not matter; from here on the count
    // may not grow.
    const int progressBefore = r.progressCalls;
    network_test_support::pumpFor(0.6);
    EXPECT_EQ(r.finished(), 0u);
    EXPECT_EQ(r.progressCalls, progressBefore);
    d->createDownloadFileTask(peer->url("/files/small.txt"), dir + "/out/next.txt", "next");
    ASSERT_TRUE(pumpUntil([&] { return r.finished() == 1; }));
    EXPECT_EQ(r.successes, std::vector<std::string>{"next"});
}

// A transfer cut short goes on from its bytes only when the server proves
// they are of the file it serves now: what the first answer's validator
// says (a strong tag of the file itself, or its date), sent back as
// If-Range.
enum class Meanwhile { Nothing, FileChanged, ValidatorLost, NotResumable, CutWholeUnvouched };

// One row of the resume table: what is fetched, what happens between the cut and the next try, and
// what that try must ask of the server.
struct ResumeCase {
    const char* name;
    const char* path;  // on the peer
    Meanwhile meanwhile;
    const char* range;      // the Range the next request asked ("" none)
    // A quote mark picks out a tag and " GMT" a date, as HTTP writes them. Not looked at when
    // `range` is empty.
    const char* condition;  // found in its If-Range
};

class DownloaderResumeTest : public DownloaderTest,
                             public ::testing::WithParamInterface<ResumeCase> {
protected:
    // Every Range the peer was asked with its If-Range, in order.
    std::vector<std::pair<std::string, std::string>> rangesAsked() {
        // Uses a Record and downloader of its own, so asking for the figures does not disturb the
        // counts of the test.
        Record s;
        auto stats = make(s);
        stats->createDownloadDataTask(peer->url("/stats"), "stats");
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns
        // nothing; the empty case is handled below.
        EXPECT_TRUE(pumpUntil([&] { return s.finished() == 1; }));
        std::vector<std::pair<std::string, std::string>> out;
        if (s.data.empty()) return out;
        rapidjson::Document json;
        json.Parse(s.data[0].c_str());
        if (!json.IsObject() || !json["ranges"].IsArray() || !json["if_ranges"].IsArray()) {
            ADD_FAILURE() << s.data[0];
            return out;
        }
        // The entries are pairs such as ["big.bin", "bytes=150000-"], so index 1 is the header's
        // value. The two lists are matched by position.
        const auto& ranges = json["ranges"];
        const auto& conditions = json["if_ranges"];
        for (rapidjson::SizeType i = 0; i < ranges.Size() && i < conditions.Size(); ++i)
            out.emplace_back(ranges[i][1].GetString(), conditions[i][1].GetString());
        return out;
    }
};

TEST_P(DownloaderResumeTest, OnlyTheSameFileIsJoined) {
    const ResumeCase& c = GetParam();
    const std::string target = dir + "/out/big.bin";
    // The validator is kept in a file of its own beside the .tmp file; the cases below remove it
    // or check that it is gone.
    const std::string validator = target + ".tmp" + DownloadTask::kValidatorSuffix;
    // A transfer of `path` stopped (the downloader gone) at its first half.
    auto cut = [&](const std::string& path) {
        Record r;
        auto d = make(r);
        d->createDownloadFileTask(peer->url(path + "?stall=1"), target, "cut");
        ASSERT_TRUE(pumpUntil([&] { return r.lastProgress[1] >= 150000; }, 20));
        d.reset();
        ASSERT_TRUE(exists(target + ".tmp"));
    };
    cut(c.path);
    // What the server holds at the time of the last try. In the changed case every byte differs
    // but the length does not, so the size cannot give the change away.
    std::string served = bigContent;
    if (c.meanwhile == Meanwhile::FileChanged) {
        // The next publish: as long, other bytes.
        for (char& ch : served) ch = static_cast<char>(ch ^ 0x5a);
        std::ofstream(dir + "/root/big.bin", std::ios::binary | std::ios::trunc) << served;
    }
    // The partial bytes stay but nothing vouches for them any more, so the next try must fetch the
    // whole file without a Range.
    if (c.meanwhile == Meanwhile::ValidatorLost) unlink(validator.c_str());
    if (c.meanwhile == Meanwhile::CutWholeUnvouched) {
        // A try between got the file whole (its range not honoured) with no
        // validator, and was cut too: the bytes now kept are vouched for by
        // nothing.
        cut("/as/norange,noetag/big.bin");
        EXPECT_FALSE(exists(validator)) << "an earlier answer's validator beside new bytes";
    }
    // Taken after all the cuts, because a second cut may itself ask for a range; only requests
    // from here on belong to the last try.
    const size_t before = rangesAsked().size();
    Record r;
    auto d = make(r);
    // The last argument turns resuming off for the NotResumable case, although both the bytes and
    // their validator are there.
    d->createDownloadFileTask(peer->url(c.path), target, "again", 0, c.meanwhile != Meanwhile::NotResumable);
    ASSERT_TRUE(pumpUntil([&] { return r.finished() == 1; }));
    ASSERT_EQ(r.successes.size(), 1u) << (r.errors.empty() ? "" : r.errors[0]);
    // Old and new halves joined together would have the right length, so only comparing the
    // content shows that a changed file was fetched afresh.
    EXPECT_TRUE(readAll(target) == served) << "the file is the one served now";
    EXPECT_FALSE(exists(target + ".tmp"));
    EXPECT_FALSE(exists(validator));
    const auto after = rangesAsked();
    ASSERT_GE(after.size(), before);
    const std::vector<std::pair<std::string, std::string>> asked(
        after.begin() + static_cast<long>(before), after.end());
    if (!c.range[0]) {
        // The message is built only when the check fails, so asked[0] is read only when there is
        // one.
        EXPECT_TRUE(asked.empty()) << asked[0].first << " under " << asked[0].second;
        return;
    }
    // Exactly one, also where the server answers with the wrong range: the request that follows
    // starts at the first byte and carries no Range.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, c.range);
    EXPECT_NE(asked[0].second.find(c.condition), std::string::npos) << asked[0].second;
}

// same_file and file_changed expect the same request but a different outcome: when the tag in
// If-Range no longer matches, the server sends the whole file instead of the rest, and the kept
// half must be dropped.
INSTANTIATE_TEST_SUITE_P(
    Stops, DownloaderResumeTest,
    mosaic_params::Values(
        ResumeCase{"same_file", "/files/big.bin", Meanwhile::Nothing, "bytes=150000-", "\""},
        ResumeCase{"same_date", "/as/lastmod/big.bin", Meanwhile::Nothing, "bytes=150000-", " GMT"},
        ResumeCase{"file_changed", "/files/big.bin", Meanwhile::FileChanged, "bytes=150000-", "\""},
        // Asked again from its first byte.
        ResumeCase{"range_elsewhere", "/as/badrange/big.bin", Meanwhile::Nothing, "bytes=150000-",
                   "\""},
        ResumeCase{"validator_lost", "/files/big.bin", Meanwhile::ValidatorLost, "", ""},
        ResumeCase{"not_resumable", "/files/big.bin", Meanwhile::NotResumable, "", ""},
        // A weak tag may not stand in an If-Range: the date does.
        ResumeCase{"weak_tag", "/as/weak/big.bin", Meanwhile::Nothing, "bytes=150000-", " GMT"},
        // The redirect's own tag is not the file's.
        ResumeCase{"redirect_tagged", "/as/moved,lastmod/big.bin", Meanwhile::Nothing,
                   "bytes=150000-", " GMT"},
        // Nor its date: a file that states neither is fetched whole again.
        ResumeCase{"redirect_dated", "/as/movedlm,noetag/big.bin", Meanwhile::Nothing, "", ""},
        ResumeCase{"cut_whole_unvouched", "/files/big.bin", Meanwhile::CutWholeUnvouched, "", ""}),
    [](const ::testing::TestParamInfo<ResumeCase>& info) { return std::string(info.param.name); });

}  // namespace downloader_test
