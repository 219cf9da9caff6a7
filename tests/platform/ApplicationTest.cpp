/*
 * Runs an Application subclass through its life: being the current instance, launching and drawing
 * frames, and answering for language, URLs and version. The run tests go through the shared
 * director and frame clock, which have to be ended in order afterwards. The other tests steer the
 * code from outside, by environment variables, a script named xdg-open placed first on PATH, or a
 * changed resource root. That state belongs to the whole process, so fixtures and tests clear what
 * could interfere, and put PATH and the resource root back for whatever runs next.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/linux/FrameClock.h"
#include "support/DirectorTeardown.h"
#include "support/FakeGLView.h"
#include "support/HeadlessGLContext.h"
#include "support/SharedState.h"
#include "support/ThreadCount.h"

namespace mosaic {
namespace application_test {

// The game shell's side: a launch that sets up the director, or refuses.
class ApplicationTestApp : public Application {
public:
    bool launchAnswer = true;
    int launches = 0;
    testing::FakeGLView* view = nullptr;

    bool applicationDidFinishLaunching() override {
        // Counted before the refusal, so a refused launch still shows as one launch.
        ++launches;
        if (!launchAnswer) return false;
        Director* director = Director::getInstance();
        view = testing::FakeGLView::create(64, 64);
        // This reference belongs to the test, which reads the view after run() has returned and
        // then gives it up with safeRelease().
        view->retain();
        director->setOpenGLView(view);
        director->setAnimationInterval(1.0f / 60);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST(ApplicationTest, IsTheInstanceWhileItLives) {
    // Asking for the instance doesn't create one: it is null until an Application is constructed
    // and null again once that object is destroyed.
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        ApplicationTestApp app;
        EXPECT_EQ(Application::getInstance(), &app);
        EXPECT_EQ(app.getTargetPlatform(), ApplicationProtocol::Platform::OS_LINUX);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}

// run() gives the director the application's animation-interval handler:
// the reset takes it out and ends the director once the application is gone.
TEST(ApplicationTest, RefusedLaunchStartsNoFrames) {
    // Locals are destroyed in reverse order, so the reset must be declared ahead of the app to
    // take effect after it.
    testing::SharedStateReset reset;
    ApplicationTestApp app;
    app.launchAnswer = false;
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.launches, 1);
    // Peeking is used because it answers null when there is no clock, which shows that the refused
    // launch never set one up.
    EXPECT_EQ(FrameClock::peekFrameClock(), nullptr);
}

TEST(ApplicationTest, RunDrawsFramesUntilTheFrameLimit) {
    MOSAIC_REQUIRE_GL(gl);
    testing::SharedStateReset reset;
    ApplicationTestApp app;
    FrameClock* clock = FrameClock::sharedFrameClock();
    clock->setFixedStep(true);
    // The limit is what lets run() return here: it ends after the fourth frame, and each frame
    // swaps the view's buffers once, giving four swaps.
    clock->setFrameLimit(4);
    EXPECT_EQ(app.run(), 0);
    ASSERT_NE(app.view, nullptr);
    EXPECT_EQ(app.view->swapCount, 4);
    // The 1/60 s set at launch reads as an interval of 1 on the clock; pausing the director raises
    // it to 15.
    EXPECT_EQ(clock->getInterval(), 1);
    EXPECT_GE(clock->getStartCount(), 2u) << "the director's interval and run both put the ticking in place";
    // The director's interval changes reach the clock through the application.
    Director::getInstance()->pause();
    EXPECT_EQ(clock->getInterval(), 15);
    Director::getInstance()->resume();
    // The order matters: the director ends while the view is still retained, then the clock is
    // destroyed, and the test's own reference goes last.
    testing::endSharedDirector();  // the run's view goes with the director it ran
    FrameClock::destroy();
    safeRelease(app.view);
}

struct LanguageCase {
    const char* locale;
    // The code and the language are checked apart, because a language the engine has no value for
    // keeps its code: sv_SE.UTF-8 answers "sv" but ENGLISH.
    const char* code;
    LanguageType language;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its locale
// instead of dumping the struct's bytes.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.locale; }

class ApplicationLanguageTest : public ::testing::TestWithParam<LanguageCase> {
protected:
    void SetUp() override {
        // By the usual locale rules the first three take precedence over LANG, so a value left
        // over from the machine running the tests could hide the one under test.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
    }
};

TEST_P(ApplicationLanguageTest, FromTheEnvironment) {
    setenv("LANG", GetParam().locale, 1);
    ApplicationTestApp app;
    EXPECT_STREQ(app.getCurrentLanguageCode(), GetParam().code);
    EXPECT_EQ(app.getCurrentLanguage(), GetParam().language);
}

INSTANTIATE_TEST_SUITE_P(Cases, ApplicationLanguageTest,
                         mosaic_params::Values(LanguageCase{"zh_CN.UTF-8", "zh", LanguageType::CHINESE},
                                           LanguageCase{"pt_BR.UTF-8", "pt", LanguageType::PORTUGUESE},
                                           LanguageCase{"sv_SE.UTF-8", "sv", LanguageType::ENGLISH},
                                           LanguageCase{"C", "en", LanguageType::ENGLISH},
                                           LanguageCase{"bg_BG", "bg", LanguageType::BULGARIAN},
                                           // Longer codes are not cut to another language's two letters.
                                           LanguageCase{"fil_PH.UTF-8", "fil", LanguageType::ENGLISH}));

// A directory with a stand-in xdg-open that writes its arguments, one a line.
class ApplicationOpenURLTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's directory.
        // Tests in one process share it, so mkdir may find it already there.
        dir = std::string(MOSAIC_TEST_TMP_DIR) + "/app_openurl_" + std::to_string(getpid());
        mkdir(dir.c_str(), 0755);
        record = dir + "/args.txt";
        // The script appends, so a record left by an earlier test would be read as this one's.
        std::remove(record.c_str());
        const std::string script = dir + "/xdg-open";
        {
            std::ofstream out(script);
            // Every argument gets a line of its own. A URL split at its space would leave two
            // lines instead of one, which the comparison with the whole URL would catch.
            out << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << record << "'; done\n";
        }
        // The inner block has closed the stream by now, so the script is fully written, and Linux
        // won't refuse to run it for being open for writing.
        chmod(script.c_str(), 0755);
        const char* path = std::getenv("PATH");
        // Copied into a string because setenv may invalidate the pointer that getenv returned.
        oldPath = path ? path : "";
    }
    void TearDown() override { setenv("PATH", oldPath.c_str(), 1); }

    std::string readRecord() {
        // The opener runs on its own; give it a bounded time to write.
        for (int i = 0; i < 200; ++i) {
            // Opened anew each time round, since the file may not exist yet. 200 tries 25 ms apart
            // make about five seconds, after which the answer is an empty string.
            std::ifstream in(record);
            std::stringstream text;
            text << in.rdbuf();
            if (!text.str().empty()) return text.str();
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return "";
    }

    std::string dir, record, oldPath;
};

TEST_F(ApplicationOpenURLTest, StartsXdgOpenWithTheURLAsOneArgument) {
    setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
    ApplicationTestApp app;
    // The space, semicolon, ampersand and $( ) each mean something to a shell. If one parsed this
    // text, the touch would create the pwned file.
    const std::string url = "https://example.org/a b?x=1;touch " + dir + "/pwned&y=$(id)";
    EXPECT_TRUE(app.openURL(url));
    EXPECT_EQ(readRecord(), url + "\n");
    // Looked for only after the record has been read, so the opener has already run by then.
    struct stat st {};
    EXPECT_NE(stat((dir + "/pwned").c_str(), &st), 0) << "no shell saw the URL";
}

TEST_F(ApplicationOpenURLTest, AnswersFalseWhenNothingCanOpenIt) {
    // This directory is never created, so the search along PATH finds no xdg-open.
    setenv("PATH", (dir + "/empty").c_str(), 1);
    ApplicationTestApp app;
    EXPECT_FALSE(app.openURL("https://example.org/"));
    // The script can be found again here, so the false answer comes from the empty URL and not
    // from a missing opener.
    setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
    EXPECT_FALSE(app.openURL("")) << "an empty URL is refused";
}

TEST_F(ApplicationOpenURLTest, AThousandWaitingOpenersHoldTheReaperBoundAndAreEachReaped) {
    // Each opener waits, as xdg-open waits for a browser, until the test
    // hands it a line through the pipe.
    const std::string pipe = dir + "/release";
    // mkfifo fails on a path that already exists, so a pipe from an earlier run is removed first.
    std::remove(pipe.c_str());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    {
        // Replaces the recording script but keeps its executable mode, because truncating a file
        // leaves its permissions alone. Opening a pipe for reading blocks until something opens it
        // for writing, and that is where each opener waits.
        std::ofstream out(dir + "/xdg-open");
        out << "#!/bin/sh\nread line < '" << pipe << "'\nprintf '%s\\n' \"$1\" >> '" << record
            << "'\n";
    }
    setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
    ApplicationTestApp app;
    constexpr size_t kOpened = 1000;
    const size_t before = testsupport::threadsOfThisProcess();
    // Highest count seen, sampled after each open. One waiting thread per opener would take it to
    // before + 1000, far past the allowed bound.
    size_t most = before;
    for (size_t i = 0; i < kOpened; ++i) {
        ASSERT_TRUE(app.openURL("https://example.org/" + std::to_string(i)));
        most = std::max(most, testsupport::threadsOfThisProcess());
    }
    EXPECT_LE(most, before + ContentLimits::kMostURLReaperThreads)
        << "threads while " << kOpened << " openers wait";

    // Read-write, so that opening it never waits; held until every opener
    // has read its line, so that a late one still finds one.
    const int release = open(pipe.c_str(), O_RDWR);
    ASSERT_GE(release, 0);
    // One newline for each opener, as the shell's read takes a single line. The 1000 bytes fit in
    // the pipe's buffer, so one write hands over everything without blocking.
    const std::string lines(kOpened, '\n');
    ASSERT_EQ(write(release, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    auto recorded = [&] {
        std::ifstream in(record);
        return static_cast<size_t>(std::count(std::istreambuf_iterator<char>(in), {}, '\n'));
    };
    // Both waits below share this deadline, so together they last about 30 seconds at most.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (recorded() < kOpened && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    close(release);
    EXPECT_EQ(recorded(), kOpened) << "every opener was handed its URL and ran";
    // An opener writes its line before it exits, so children can still be around when the last
    // line is in the record. This gives them time to end and be reaped.
    while (testsupport::childrenOfThisProcess("xdg-open") > 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(testsupport::childrenOfThisProcess("xdg-open"), 0u)
        << "every opener was reaped, none left a zombie";
}

TEST(ApplicationVersionTest, ReadsTheShortVersionFromTheResourceRoot) {
    // Ends in a slash because the file name is appended to it directly.
    const std::string root = std::string(MOSAIC_TEST_TMP_DIR) + "/app_version_" + std::to_string(getpid()) + "/";
    // A folder from an earlier run (or repetition) may still hold its Info.plist.
    std::filesystem::remove_all(root);
    mkdir(root.c_str(), 0755);
    ApplicationTestApp app;
    // FileUtils is shared by the whole process, so the old root is kept and set again at the end.
    const std::string oldRoot = FileUtils::getInstance()->getDefaultResourceRootPath();
    FileUtils::getInstance()->setDefaultResourceRootPath(root);
    EXPECT_EQ(app.getVersion(), "") << "no Info.plist";
    {
        std::ofstream out(root + "Info.plist");
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
               "<plist version=\"1.0\"><dict><key>CFBundleShortVersionString</key><string>2.4.1</string>"
               "</dict></plist>\n";
    }
    // The first getVersion() looked while the file was missing. Purging the cached entries makes
    // the next call look again, and the purge after the old root is back keeps entries found under
    // this folder from reaching later tests.
    FileUtils::getInstance()->purgeCachedEntries();
    EXPECT_EQ(app.getVersion(), "2.4.1");
    FileUtils::getInstance()->setDefaultResourceRootPath(oldRoot);
    FileUtils::getInstance()->purgeCachedEntries();
}

}  // namespace application_test
}  // namespace mosaic
