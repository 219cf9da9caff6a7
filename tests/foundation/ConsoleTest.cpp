/*
 * Runs the handlers of a Console's command table without a server: a test looks a command up,
 * calls its callback with one end of a socket pair and checks the bytes that reach the other end.
 * Work meant for the engine thread goes to a poster that the fixture records, so a test sees the
 * state both before and after runQueued(). Touch events raised by that work land in a recorded
 * list. The upload tests add a scratch writable folder, and put their input on the socket before
 * the handler runs, because that handler reads from the descriptor.
 */
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/Configuration.h"
#include "engine/foundation/Console.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {
namespace console_test {

// The sink fills this with a brace list, so the field order has to match the order of the sink's
// parameters.
struct ConsoleTouchRecord {
    Console::TouchPhase phase;
    intptr_t id;
    float x;
    float y;
};

// A console whose engine-thread queue and touch target are recorded, and a
// connected socket pair: handlers write to `client`, the test reads `peer`.
class ConsoleHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, _fds), 0);
        // Storing the function instead of calling it leaves the work pending when the handler
        // returns, so a test can tell an immediate reply from a queued one.
        console.setMainThreadPoster([this](std::function<void()> f) { queued.push_back(std::move(f)); });
        console.setTouchSink([this](Console::TouchPhase phase, intptr_t id, float x, float y) {
            touches.push_back({phase, id, x, y});
        });
    }
    void TearDown() override {
        // A value of -1 means the pair was not opened or a handler has taken the descriptor over.
        // Closing the old number again could hit an unrelated descriptor that has since reused it.
        if (_fds[0] >= 0) ::close(_fds[0]);
        if (_fds[1] >= 0) ::close(_fds[1]);
    }

    int client() const { return _fds[0]; }
    int peer() const { return _fds[1]; }

    void run(const std::string& name, const std::string& args) {
        // at() throws for a name that is not in the table, so a misspelled command fails the test.
        // The callback runs on the test's own thread, so its direct replies are readable as soon
        // as this returns.
        console.getCommands().at(name).callback(client(), args);
    }
    void runQueued() {
        // The list is moved out first, so a function that posts again appends to the emptied
        // member and not to the vector being iterated. Such a function waits for the next
        // runQueued().
        auto functions = std::move(queued);
        queued.clear();
        for (auto& f : functions) f();
    }

    // Everything the handlers have sent so far.
    std::string received() {
        std::string all;
        char buffer[4096];
        for (;;) {
            // MSG_DONTWAIT makes recv return -1 once the buffer is drained, where a plain recv
            // would block. An empty result therefore means that nothing was waiting.
            ssize_t n = ::recv(peer(), buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0) break;
            // Appending by length keeps zero bytes, which some of the replies contain.
            all.append(buffer, static_cast<size_t>(n));
        }
        return all;
    }

    Console console;
    std::vector<std::function<void()>> queued;
    std::vector<ConsoleTouchRecord> touches;
    int _fds[2] = {-1, -1};
};

TEST_F(ConsoleHandlerTest, TableHoldsTheFifteenCommandsInNameOrder) {
    std::vector<std::string> names;
    for (const auto& entry : console.getCommands()) {
        names.push_back(entry.first);
        EXPECT_EQ(entry.second.name, entry.first);
        EXPECT_TRUE(static_cast<bool>(entry.second.callback)) << entry.first;
    }
    // The comparison is ordered, so a new command has to be inserted here at its sorted place. The
    // help test's line count and indexes depend on the same table.
    EXPECT_EQ(names, (std::vector<std::string>{"allocator", "config", "debugmsg", "director", "exit", "fileutils",
                                               "fps", "help", "projection", "resolution", "scenegraph", "texture",
                                               "touch", "upload", "version"}));
    EXPECT_EQ(console.getCommands().at("fileutils").help, "Flush or print the FileUtils info. Args: [flush | ] ");
    EXPECT_EQ(console.getCommands().at("version").help, "print version string ");
}

TEST_F(ConsoleHandlerTest, HelpListsCommandsWithTabsByNameLength) {
    run("help", "");
    std::string text = received();
    // The explicit length keeps the zero byte that ends the header: 1 newline, 19 characters, 1
    // newline and the zero make 22. Built from the bare literal, the string would stop before it.
    const std::string header("\nAvailable commands:\n\0", 22);
    ASSERT_EQ(text.compare(0, header.size(), header), 0);

    std::vector<std::string> lines;
    std::istringstream in(text.substr(header.size()));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 15u);
    // Names under 8 characters get three tabs, 8 to 15 get two.
    EXPECT_EQ(lines.front(), "\tallocator\t\tDisplay allocator diagnostics for all allocators");
    EXPECT_EQ(lines[1], "\tconfig\t\t\tPrint the Configuration object");
    EXPECT_EQ(lines[2],
              "\tdebugmsg\t\tWhether or not to forward the debug messages on the console. Args: [on | off]");
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
    EXPECT_EQ(lines[3].rfind("\tdirector\t\tdirector commands", 0), 0u);
    EXPECT_EQ(lines[4], "\texit\t\t\tClose connection to the console");
    EXPECT_EQ(lines[6], "\tfps\t\t\tTurn on / off the FPS. Args: [on | off] ");
    EXPECT_EQ(lines.back(), "\tversion\t\t\tprint version string ");
    // No prompt after the list.
    EXPECT_EQ(text.back(), '\n');
}

TEST_F(ConsoleHandlerTest, DebugMsgSwitchesAndReports) {
    run("debugmsg", "");
    EXPECT_EQ(received(), "Debug message is: off\n");
    run("debugmsg", "on");
    EXPECT_EQ(received(), "");
    EXPECT_TRUE(console.isSendingDebugStrings());
    run("debugmsg", "ON");  // only the exact words switch
    EXPECT_EQ(received(), "Debug message is: on\n");
    run("debugmsg", "off");
    EXPECT_FALSE(console.isSendingDebugStrings());
}

TEST_F(ConsoleHandlerTest, AllocatorAndVersionReply) {
    run("allocator", "");
    EXPECT_EQ(received(),
              "allocator diagnostics not available. CC_ENABLE_ALLOCATOR_DIAGNOSTICS must be set to 1 in ccConfig");
    run("version", "");
    EXPECT_EQ(received(), std::string(mosaicVersion()) + "\n");
}

TEST_F(ConsoleHandlerTest, ExitClosesTheClient) {
    int fd = _fds[0];
    _fds[0] = -1;  // the handler owns it now
    // The callback is called directly because run() would pass client(), which is now -1.
    console.getCommands().at("exit").callback(fd, "");
    char c;
    EXPECT_EQ(::recv(peer(), &c, 1, 0), 0);  // end of stream: the other side is closed
}

TEST_F(ConsoleHandlerTest, ConfigIsQueuedAndEndsWithThePrompt) {
    run("config", "");
    EXPECT_EQ(received(), "");
    ASSERT_EQ(queued.size(), 1u);
    runQueued();
    // The prompt is part of the queued function's output, since the handler itself has returned
    // before the text exists.
    EXPECT_EQ(received(), Configuration::getInstance()->getInfo() + "> ");
}

// The argument text is passed on verbatim and the reply is compared in full. An empty reply means
// the command must stay silent.
struct ConsoleReplyCase {
    const char* command;
    const char* args;
    const char* reply;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class ConsoleUnsupportedArgument : public ConsoleHandlerTest,
                                   public ::testing::WithParamInterface<ConsoleReplyCase> {};

TEST_P(ConsoleUnsupportedArgument, AnswersAtOnceAndQueuesNothing) {
    run(GetParam().command, GetParam().args);
    EXPECT_EQ(received(), GetParam().reply);
    EXPECT_TRUE(queued.empty());
    EXPECT_TRUE(touches.empty());
}

// The touch cases fix how strict parsing is: "2x" fails because a number must use up its field, a
// doubled space or a surplus value is refused, and 1e999 is out of range. An unknown directive,
// unlike bad numbers, gets no answer.
INSTANTIATE_TEST_SUITE_P(
    Replies, ConsoleUnsupportedArgument,
    mosaic_params::Values(
        ConsoleReplyCase{"fileutils", "foo", "Unsupported argument: 'foo'. Supported arguments: 'flush' or nothing"},
        ConsoleReplyCase{"texture", "all", "Unsupported argument: 'all'. Supported arguments: 'flush' or nothing"},
        ConsoleReplyCase{"projection", "4d",
                         "Unsupported argument: '4d'. Supported arguments: '2d' or '3d'\n"},
        ConsoleReplyCase{"director", "bogus", ""}, ConsoleReplyCase{"touch", "pinch 1 2", ""},
        ConsoleReplyCase{"touch", "", ""},
        ConsoleReplyCase{"touch", "tap 10", "touch: invalid arguments.\n"},
        ConsoleReplyCase{"touch", "tap 10 2x", "touch: invalid arguments.\n"},
        ConsoleReplyCase{"touch", "tap 10  20", "touch: invalid arguments.\n"},
        ConsoleReplyCase{"touch", "tap  10 20", "touch: invalid arguments.\n"},
        ConsoleReplyCase{"touch", "tap 10 20 30", "touch: invalid arguments.\n"},
        ConsoleReplyCase{"touch", "tap 1e999 0", "touch: invalid arguments.\n"},
        ConsoleReplyCase{"touch", "swipe 0 0 3", "touch: invalid arguments.\n"},
        ConsoleReplyCase{"touch", "swipe 0 0 3 y", "touch: invalid arguments.\n"},
        // Longer than any screen: refused instead of queueing a move per pixel.
        ConsoleReplyCase{"touch", "swipe 0 0 1e30 0", "touch: invalid arguments.\n"}));

TEST_F(ConsoleHandlerTest, HelpTextsOfDirectorAndTouch) {
    run("director", "-h");
    std::string director = received();
    // Only the beginning is compared as text, so the size guards the rest, including against a
    // stray zero byte at the end.
    EXPECT_EQ(director.size(), 329u);
    EXPECT_EQ(director.rfind("available director directives:\n\tpause, ", 0), 0u);
    run("director", "help");
    EXPECT_EQ(received(), director);

    run("touch", "help");
    std::string touch = received();
    EXPECT_EQ(touch,
              "available touch directives:\n\ttap x y: simulate touch tap at (x,y)\n\tswipe x1 y1 x2 y2: simulate "
              "touch swipe from (x1,y1) to (x2,y2).\n");
    EXPECT_EQ(touch.size(), 132u);
    run("touch", "-h");
    EXPECT_EQ(received(), touch);
    EXPECT_TRUE(queued.empty());
}

// Begin and End share one function, so no other queued work can come between them, whereas a swipe
// posts a function per event.
TEST_F(ConsoleHandlerTest, TapQueuesOneFunctionWithBeginAndEnd) {
    run("touch", "tap 10 20.5");
    EXPECT_EQ(received(), "");
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_TRUE(touches.empty());  // nothing happens before the engine thread runs it
    runQueued();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, Console::TouchPhase::Begin);
    EXPECT_EQ(touches[1].phase, Console::TouchPhase::End);
    for (const auto& t : touches) {
        EXPECT_EQ(t.id, console.getTouchId());
        EXPECT_FLOAT_EQ(t.x, 10.0f);
        EXPECT_FLOAT_EQ(t.y, 20.5f);
    }
}

struct ConsoleSwipeCase {
    const char* name;
    const char* args;
    std::vector<std::pair<float, float>> points;  // begin, moves..., end
};

class ConsoleSwipe : public ConsoleHandlerTest, public ::testing::WithParamInterface<ConsoleSwipeCase> {};

TEST_P(ConsoleSwipe, QueuesBeginMovesAndEnd) {
    run("touch", GetParam().args);
    EXPECT_EQ(received(), "");
    const auto& points = GetParam().points;
    // One queued function per event.
    EXPECT_EQ(queued.size(), points.size());
    runQueued();
    // This has to be an ASSERT: the loop below indexes touches by the expected count and would
    // read past the end of a shorter list.
    ASSERT_EQ(touches.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        // The first test wins, so two points give Begin and End with no Move between them.
        Console::TouchPhase phase = i == 0 ? Console::TouchPhase::Begin
                                   : i + 1 == points.size() ? Console::TouchPhase::End
                                                            : Console::TouchPhase::Move;
        EXPECT_EQ(touches[i].phase, phase) << i;
        EXPECT_EQ(touches[i].id, console.getTouchId()) << i;
        EXPECT_NEAR(touches[i].x, points[i].first, 1e-5) << i;
        EXPECT_NEAR(touches[i].y, points[i].second, 1e-5) << i;
    }
}

// Shallow covers 3 across and 1 up. The first move adds 1/3 to y, the second adds 1/2 and reaches
// 0.8333, and End lands on the given end point. A length of 3 gives four events, a length of 1
// gives two, and a swipe in place still gives two.
INSTANTIATE_TEST_SUITE_P(
    Paths, ConsoleSwipe,
    mosaic_params::Values(
        // The minor step is the fixed minor distance over the remaining count.
        ConsoleSwipeCase{"Shallow", "swipe 0 0 3 1", {{0, 0}, {1, 1.0f / 3}, {2, 1.0f / 3 + 0.5f}, {3, 1}}},
        ConsoleSwipeCase{"Backwards", "swipe 3 1 0 0", {{3, 1}, {2, 1 - 1.0f / 3}, {1, 1 - 1.0f / 3 - 0.5f}, {0, 0}}},
        ConsoleSwipeCase{"Vertical", "swipe 5 10 5 7", {{5, 10}, {5, 9}, {5, 8}, {5, 7}}},
        ConsoleSwipeCase{"Diagonal", "swipe 0 0 1 1", {{0, 0}, {1, 1}}},
        ConsoleSwipeCase{"InPlace", "swipe 4 4 4 4", {{4, 4}, {4, 4}}}),
    [](const ::testing::TestParamInfo<ConsoleSwipeCase>& info) { return std::string(info.param.name); });

// Points the engine's file utilities at a scratch writable folder for a test.
class ConsoleUploadTest : public ConsoleHandlerTest {
protected:
    void SetUp() override {
        ConsoleHandlerTest::SetUp();
        FileUtils* files = FileUtils::getInstance();
        ASSERT_NE(files, nullptr);
        // The FileUtils instance is shared by the whole process, so the old path is kept for
        // TearDown. Without that, later tests would write into this folder.
        _previousWritable = files->getWritablePath();
        // The process id keeps parallel runs apart. The closing slash is needed because fileText()
        // appends the file name directly. The folder outlives a test, so tests in one process
        // share it.
        _dir = std::string(MOSAIC_TEST_TMP_DIR) + "/console_upload_" + std::to_string(::getpid()) + "/";
        ::mkdir(_dir.c_str(), 0755);
        files->setWritablePath(_dir);
    }
    void TearDown() override {
        FileUtils::getInstance()->setWritablePath(_previousWritable);
        ConsoleHandlerTest::TearDown();
    }

    // Sends the command's argument text as a client would, then hangs up the
    // sending side so the handler sees the end of the stream.
    void upload(const std::string& wire) {
        // One thread serves both ends, so the whole text must fit in the socket's buffer before
        // the handler starts to read.
        ASSERT_EQ(::send(peer(), wire.data(), wire.size(), 0), static_cast<ssize_t>(wire.size()));
        ::shutdown(peer(), SHUT_WR);
        // Only the sending direction was shut, so an error reply can still travel back to
        // received().
        run("upload", "");
    }
    // A missing file and an empty one both return "", so a test that cares passes `exists`, which
    // is set from whether the open succeeded.
    std::string fileText(const std::string& name, bool* exists = nullptr) {
        std::ifstream in(_dir + name, std::ios::binary);
        if (exists) *exists = in.good();
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    std::string _dir;
    std::string _previousWritable;
};

TEST_F(ConsoleUploadTest, WritesTheDecodedDataUnderTheWritablePath) {
    // The wire format is the name, one space, then base64. Twenty characters make five groups, the
    // last padded to a single byte, so 4 * 3 + 1 = 13 bytes are written.
    upload("hello.txt SGVsbG8sIHdvcmxkIQ==");
    EXPECT_EQ(received(), "");
    EXPECT_EQ(fileText("hello.txt"), "Hello, world!");
}

TEST_F(ConsoleUploadTest, EmptyDataStillCreatesTheFile) {
    // The space ends the name even though no data follows it.
    upload("empty.bin ");
    bool exists = false;
    EXPECT_EQ(fileText("empty.bin", &exists), "");
    EXPECT_TRUE(exists);
    EXPECT_EQ(received(), "");
}

TEST_F(ConsoleUploadTest, FirstIncompleteGroupEndsTheUpload) {
    // Seven characters hold one whole group, which gives "Hel". The three left over are not
    // decoded, and what came before them stays in the file.
    upload("cut.txt SGVsbG8");
    EXPECT_EQ(fileText("cut.txt"), "Hel");
}

TEST_F(ConsoleUploadTest, EmptyNameCannotBeCreated) {
    upload(" SGVs");
    // The reply is 19 characters plus a zero byte, hence the explicit 20.
    EXPECT_EQ(received(), std::string("can't create file!\n\0", 20));
}

class ConsoleUploadBadName : public ConsoleUploadTest, public ::testing::WithParamInterface<char> {};

TEST_P(ConsoleUploadBadName, IsRefusedAndNothingIsWritten) {
    std::string name = std::string("a") + GetParam() + "b";
    upload(name + " SGVs");
    EXPECT_EQ(received(), std::string("upload: invalid file name!\n\0", 28));
    // It starts as true so that the check passes only if fileText() really cleared it.
    bool exists = true;
    fileText(name, &exists);
    EXPECT_FALSE(exists);
    // Also looks for the part after the refused character, in case the name was cut there and
    // written under what remained.
    fileText("b", &exists);
    EXPECT_FALSE(exists);
}

// No name generator is given, so the cases are numbered; these characters could not appear in a
// test name. A space is not listed because it ends the name on the wire.
INSTANTIATE_TEST_SUITE_P(Characters, ConsoleUploadBadName,
                         mosaic_params::Values(':', '/', '\\', '?', '%', '*', '<', '>', '"', '|', '\r', '\n', '\t'));

}  // namespace console_test
}  // namespace mosaic
