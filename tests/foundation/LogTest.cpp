#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/Console.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"

namespace mosaic {
namespace log_test {

// Redirects file descriptor 1 into a scratch file for the lifetime of the
// object; text() flushes and returns what was written so far.
class LogStdoutCapture {
public:
    LogStdoutCapture() {
        static int counter = 0;
        _path = std::string(MOSAIC_TEST_TMP_DIR) + "/log_stdout_" + std::to_string(::getpid()) + "_" +
                std::to_string(counter++) + ".txt";
        std::fflush(stdout);
        int fd = ::open(_path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
        EXPECT_GE(fd, 0) << _path;
        _saved = ::dup(1);
        ::dup2(fd, 1);
        ::close(fd);
    }
    ~LogStdoutCapture() {
        restore();
        std::remove(_path.c_str());
    }
    std::string text() {
        restore();
        std::ifstream in(_path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

private:
    void restore() {
        if (_saved < 0) return;
        std::fflush(stdout);
        ::dup2(_saved, 1);
        ::close(_saved);
        _saved = -1;
    }
    std::string _path;
    int _saved = -1;
};

TEST(Log, FormatsOneLineWithNewline) {
    LogStdoutCapture capture;
    log("%d", 5);
    log("%s-%03d", "id", 7);
    EXPECT_EQ(capture.text(), "5\nid-007\n");
}

struct LogCutCase {
    size_t length;
    size_t kept;
};

class LogCut : public ::testing::TestWithParam<LogCutCase> {};

TEST_P(LogCut, LongTextIsCutAt16380) {
    std::string text;
    for (size_t i = 0; i < GetParam().length; ++i) text.push_back(static_cast<char>('a' + i % 26));
    LogStdoutCapture capture;
    log("%s", text.c_str());
    EXPECT_EQ(capture.text(), text.substr(0, GetParam().kept) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Lengths, LogCut,
                         mosaic_params::Values(LogCutCase{0, 0}, LogCutCase{16379, 16379},
                                           LogCutCase{16380, 16380}, LogCutCase{16381, 16380},
                                           LogCutCase{20000, 16380}));

TEST(Log, FormattingErrorDropsTheLine) {
    // In the C locale a non-ASCII wide character cannot be converted, so the
    // formatter fails however large the buffer grows.
    LogStdoutCapture capture;
    log("before%lsafter", L"\u00e9");
    log("next");
    EXPECT_EQ(capture.text(), "next\n");
}

TEST(Log, ConsoleQueuesLinesOnlyWhileForwardingIsOn) {
    LogStdoutCapture capture;
    Console console;
    ASSERT_EQ(getLogConsole(), &console) << "another console is still installed";
    log("not kept %d", 1);
    EXPECT_TRUE(console.getDebugStrings().empty());

    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    console.getCommands().at("debugmsg").callback(fds[0], "on");
    ASSERT_TRUE(console.isSendingDebugStrings());
    log("kept %d", 2);
    log("kept %s", "three");
    console.getCommands().at("debugmsg").callback(fds[0], "off");
    log("not kept %d", 4);
    ::close(fds[0]);
    ::close(fds[1]);

    EXPECT_EQ(console.getDebugStrings(), (std::vector<std::string>{"kept 2\n", "kept three\n"}));
    EXPECT_EQ(capture.text(), "not kept 1\nkept 2\nkept three\nnot kept 4\n");
}

TEST(Log, ConsoleLeavesTheLogWhenDestroyed) {
    {
        Console console;
        ASSERT_EQ(getLogConsole(), &console);
    }
    EXPECT_EQ(getLogConsole(), nullptr);
    LogStdoutCapture capture;
    log("after the console");  // must not touch the destroyed console
    EXPECT_EQ(capture.text(), "after the console\n");
}

TEST(Log, SecondConsoleDoesNotTakeOverTheLog) {
    Console first;
    ASSERT_EQ(getLogConsole(), &first);
    {
        Console second;
        EXPECT_EQ(getLogConsole(), &first);
    }
    EXPECT_EQ(getLogConsole(), &first);
}

constexpr int kLogThreads = 8;
constexpr int kLogLinesPerThread = 300;

// Every line written by a worker, parsed back from the captured output.
std::set<std::string> logExpectedLines() {
    std::set<std::string> lines;
    for (int t = 0; t < kLogThreads; ++t)
        for (int i = 0; i < kLogLinesPerThread; ++i)
            lines.insert("worker " + std::to_string(t) + " line " + std::to_string(i));
    return lines;
}

std::multiset<std::string> logSplitLines(const std::string& text) {
    std::multiset<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.insert(line);
    return lines;
}

void logRunWorkers() {
    std::vector<std::thread> workers;
    for (int t = 0; t < kLogThreads; ++t) {
        workers.emplace_back([t] {
            for (int i = 0; i < kLogLinesPerThread; ++i) log("worker %d line %d", t, i);
        });
    }
    for (auto& w : workers) w.join();
}

TEST(Log, WorkerThreadsWithoutConsoleWriteWholeLines) {
    ASSERT_EQ(Director::peekInstance(), nullptr);
    ASSERT_EQ(getLogConsole(), nullptr);
    LogStdoutCapture capture;
    logRunWorkers();
    auto lines = logSplitLines(capture.text());
    EXPECT_EQ(lines.size(), size_t(kLogThreads * kLogLinesPerThread));
    std::set<std::string> unique(lines.begin(), lines.end());
    EXPECT_EQ(unique, logExpectedLines());
    // Logging created no director (and so no console) behind the caller's back.
    EXPECT_EQ(Director::peekInstance(), nullptr);
    EXPECT_EQ(getLogConsole(), nullptr);
}

TEST(Log, WorkerThreadsForwardToTheConsoleWhileItIsDestroyed) {
    LogStdoutCapture capture;
    auto* console = new Console;
    ASSERT_EQ(getLogConsole(), console);
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    console->getCommands().at("debugmsg").callback(fds[0], "on");
    ::close(fds[0]);
    ::close(fds[1]);

    std::atomic<int> started{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kLogThreads; ++t) {
        workers.emplace_back([t, &started] {
            ++started;
            for (int i = 0; i < kLogLinesPerThread; ++i) log("worker %d line %d", t, i);
        });
    }
    while (started.load() < kLogThreads) std::this_thread::yield();
    // The engine thread tears the console down while the workers still log:
    // lines before the removal are queued, the rest only reach stdout.
    std::vector<std::string> forwarded = console->getDebugStrings();
    delete console;
    for (auto& w : workers) w.join();

    auto lines = logSplitLines(capture.text());
    EXPECT_EQ(lines.size(), size_t(kLogThreads * kLogLinesPerThread));
    const auto expected = logExpectedLines();
    for (const auto& line : forwarded) {
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.back(), '\n');
        EXPECT_EQ(expected.count(line.substr(0, line.size() - 1)), 1u) << line;
    }
    EXPECT_EQ(getLogConsole(), nullptr);
}

}  // namespace log_test
}  // namespace mosaic
