#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui-gtk/GtkWebViewBackend.h"
#include "engine/ui-gtk/RoomlessWebViewBackend.h"
#include "engine/ui/WebView.h"
#include "engine/ui/WebViewUrls.h"
#include "support/ParameterizedTests.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace gtk_web_view_backend_test {

using experimental::ui::WebView;

// An X server of this process for GTK: it picks a free display itself and
// goes when the process goes (GTK keeps its connection to the end).
class GtkWebViewTestXServer {
public:
    static GtkWebViewTestXServer& instance() {
        static GtkWebViewTestXServer server;
        return server;
    }
    bool ok() const { return !_display.empty(); }
    const std::string& display() const { return _display; }
    const std::string& why() const { return _why; }

private:
    GtkWebViewTestXServer() {
        const char* program = "/usr/bin/Xvfb";
        if (access(program, X_OK) != 0) {
            _why = "Xvfb is not installed (make deps installs xvfb)";
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            _why = "no pipe";
            return;
        }
        const pid_t parent = getpid();
        const pid_t pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(1);
            close(fds[0]);
            const int out = open("/dev/null", O_WRONLY);
            dup2(out, 1);
            dup2(out, 2);
            const std::string fd = std::to_string(fds[1]);
            execl(program, program, "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            _why = "fork failed";
            return;
        }
        // Xvfb writes its display number once it accepts connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline && poll(&p, 1, 100) >= 0) {
            if (!(p.revents & (POLLIN | POLLHUP))) continue;
            char c = 0;
            if (read(fds[0], &c, 1) != 1) break;
            if (c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            _why = "Xvfb did not start";
            return;
        }
        _display = ":" + number;
    }

    std::string _display;
    std::string _why;
};

class GtkWebViewBackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        GtkWebViewTestXServer& server = GtkWebViewTestXServer::instance();
        if (!server.ok()) return;
        setenv("DISPLAY", server.display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        // No accessibility bus for a private X server: its D-Bus bridge keeps
        // allocations for the process that leak checkers report.
        setenv("NO_AT_BRIDGE", "1", 1);
        installed = experimental::ui::installGtkWebViewBackend();
    }
    static void TearDownTestSuite() { experimental::ui::uninstallGtkWebViewBackend(); }

    void SetUp() override {
        GtkWebViewTestXServer& server = GtkWebViewTestXServer::instance();
        if (!server.ok()) GTEST_SKIP() << server.why();
        ASSERT_TRUE(installed) << "GTK opens the display " << server.display();
        // The process's room decides which cases can run: WebKit's own, or
        // the view made without it (the 4 GB CTest entry runs those).
        const bool roomless = !webKitRoomShort().empty();
        if (roomless != needsRoomlessProcess())
            GTEST_SKIP() << (roomless ? "no room for WebKit: " + webKitRoomShort()
                                      : "WebKit has room here");
        harness = std::make_unique<testing::SceneRenderHarness>(320, 240);
        if (!harness->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        scene = Scene::create();
        harness->run(scene, 1);
        dir = std::string(MOSAIC_TEST_TMP_DIR) + "/gtk web view/";
        mkdir(dir.c_str(), 0755);
    }

    void TearDown() override {
        if (scene) scene->removeAllChildren();
        PoolManager::getInstance()->getCurrentPool()->clear();
        experimental::ui::pumpGtkWebViews();
        harness.reset();
    }

    static std::string webKitRoomShort() {
        return experimental::ui::webKitShortOfRoom(ProcessRoom::read().addressSpace);
    }
    virtual bool needsRoomlessProcess() const { return false; }

    // A web view over the left part of the window, with every callback
    // recorded.
    WebView* placedWebView() {
        WebView* webView = WebView::create();
        webView->setAnchorPoint(Vec2::ZERO);
        webView->setContentSize(Size(200, 150));
        webView->setPosition(Vec2(10, 10));
        webView->setJavascriptInterfaceScheme("myapp");
        webView->setOnShouldStartLoading([this](WebView*, const std::string& url) {
            asked.push_back(url);
            return url.find("blocked") == std::string::npos;
        });
        webView->setOnDidFinishLoading([this](WebView*, const std::string& url) { finished.push_back(url); });
        webView->setOnDidFailLoading([this](WebView*, const std::string& url) { failed.push_back(url); });
        webView->setOnJSCallback([this](WebView*, const std::string& url) { js.push_back(url); });
        scene->addChild(webView);
        harness->step(1);
        return webView;
    }

    // Frames (each runs GTK's pending work) until the condition holds.
    bool frameUntil(const std::function<bool()>& done, int seconds = 30) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            harness->step(1);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }

    static bool installed;
    std::unique_ptr<testing::SceneRenderHarness> harness;
    Scene* scene = nullptr;
    std::string dir;
    std::vector<std::string> asked;
    std::vector<std::string> finished;
    std::vector<std::string> failed;
    std::vector<std::string> js;
};

bool GtkWebViewBackendTest::installed = false;

// This process's children named `name`.
std::vector<pid_t> gtkWebViewTestChildren(const std::string& name) {
    std::vector<pid_t> found;
    std::ifstream children("/proc/self/task/" + std::to_string(getpid()) + "/children");
    pid_t child = 0;
    while (children >> child) {
        std::ifstream comm("/proc/" + std::to_string(child) + "/comm");
        std::string command;
        std::getline(comm, command);
        if (name.compare(0, 15, command) == 0) found.push_back(child);
    }
    return found;
}

// The soft stack limits ("Max stack size" in /proc/PID/limits, in bytes or
// "unlimited") of this process's children named `name`.
std::vector<std::string> gtkWebViewTestChildStackLimits(const std::string& name) {
    std::vector<std::string> limits;
    for (const pid_t child : gtkWebViewTestChildren(name)) {
        std::ifstream in("/proc/" + std::to_string(child) + "/limits");
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("Max stack size", 0) != 0) continue;
            std::istringstream fields(line.substr(std::string("Max stack size").size()));
            std::string soft;
            fields >> soft;
            limits.push_back(soft);
        }
    }
    return limits;
}

TEST_F(GtkWebViewBackendTest, LoadsALocalPageReadsValuesBackAndInterceptsTheInterfaceScheme) {
    const std::string page = dir + "page one.html";
    std::ofstream(page) << "<html><head><title>Tessaro</title></head><body>"
                           "<a id='go' href='myapp://clicked?from=link'>go</a>"
                           "<script>var answer = 6 * 7;</script></body></html>";
    WebView* webView = placedWebView();
    webView->loadFile(page);
    const std::string pageUrl = experimental::ui::webViewFileUrl(page);
    ASSERT_TRUE(frameUntil([&] { return !finished.empty() || !failed.empty(); })) << "the page loads";
    ASSERT_EQ(finished, std::vector<std::string>{pageUrl});
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(asked, std::vector<std::string>{pageUrl});

    // WebKit's page process has the stack limit the process started with,
    // not the main stack's raised one: each of its threads would reserve
    // that much, and under an address-space limit it ends at its start.
    struct rlimit stack {};
    getrlimit(RLIMIT_STACK, &stack);
    if (stack.rlim_cur == ContentLimits::kMainStackBytes) {
        const std::vector<std::string> limits = gtkWebViewTestChildStackLimits("WebKitWebProcess");
        ASSERT_FALSE(limits.empty()) << "the page's process is a child of this one";
        for (const std::string& limit : limits)
            EXPECT_NE(limit, std::to_string(ContentLimits::kMainStackBytes));
    }

    // A value of the page read back: the script navigates to the interface
    // scheme, which reaches the game whole and loads nothing.
    webView->evaluateJS("location.href = 'myapp://answer/' + document.title + '/' + answer;");
    ASSERT_TRUE(frameUntil([&] { return !js.empty(); })) << "the script ran";
    EXPECT_EQ(js, std::vector<std::string>{"myapp://answer/Tessaro/42"});

    // A link of the page itself.
    webView->evaluateJS("document.getElementById('go').click();");
    ASSERT_TRUE(frameUntil([&] { return js.size() == 2; }));
    EXPECT_EQ(js.back(), "myapp://clicked?from=link");

    // A refused navigation keeps the page and is no failure.
    webView->evaluateJS("location.href = 'blocked.html';");
    ASSERT_TRUE(frameUntil([&] { return asked.size() == 2; }));
    EXPECT_NE(asked.back().find("blocked.html"), std::string::npos);
    webView->evaluateJS("location.href = 'myapp://still/' + document.title;");
    ASSERT_TRUE(frameUntil([&] { return js.size() == 3; }));
    EXPECT_EQ(js.back(), "myapp://still/Tessaro");

    for (const std::string& url : asked) EXPECT_NE(url.rfind("myapp:", 0), 0u) << "never asked about " << url;
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_TRUE(failed.empty());
    EXPECT_FALSE(webView->canGoBack());
}

TEST_F(GtkWebViewBackendTest, ReportsAFailedLoadWithItsUrlAndLoadsHtmlAgainstABaseFolder) {
    WebView* webView = placedWebView();
    const std::string missing = experimental::ui::webViewFileUrl(dir + "no-such-page.html");
    webView->loadURL(missing);
    ASSERT_TRUE(frameUntil([&] { return !failed.empty() || !finished.empty(); }));
    EXPECT_EQ(failed, std::vector<std::string>{missing});
    EXPECT_TRUE(finished.empty());

    std::ofstream(dir + "script.js") << "var fromFile = 'beside';";
    webView->loadHTMLString("<html><head><title>Inline</title><script src='script.js'></script></head></html>",
                            dir);
    ASSERT_TRUE(frameUntil([&] { return !finished.empty(); }));
    EXPECT_EQ(finished.back(), experimental::ui::webViewBaseUri(experimental::ui::fixBaseUrl(dir)));
    webView->evaluateJS("location.href = 'myapp://' + document.title + '/' + fromFile;");
    ASSERT_TRUE(frameUntil([&] { return !js.empty(); }));
    EXPECT_EQ(js.back(), "myapp://Inline/beside") << "relative resources come from the base folder";

    // The page's process ending (a crash, the memory limit) fails the page
    // with a line.
    const size_t failures = failed.size();
    ::testing::internal::CaptureStdout();
    for (const pid_t child : gtkWebViewTestChildren("WebKitWebProcess")) kill(child, SIGKILL);
    const bool told = frameUntil([&] { return failed.size() > failures; }, 10);
    const std::string said = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(told) << "the ended page is a failure";
    EXPECT_EQ(failed.back(), experimental::ui::webViewBaseUri(experimental::ui::fixBaseUrl(dir)));
    EXPECT_NE(said.find("WebView: WebKit's web process ended; the page "), std::string::npos)
        << said;
}

TEST_F(GtkWebViewBackendTest, ScalesAWidePageToFitTheView) {
    WebView* webView = placedWebView();
    webView->setScalesPageToFit(true);
    webView->loadHTMLString("<html><body style='margin:0'><div style='width:1000px;height:10px'></div></body></html>",
                            dir);
    ASSERT_TRUE(frameUntil([&] { return !finished.empty(); }));
    // Fitting 1000 CSS pixels into a view 200 points wide: the page's own
    // width grows to show them all.
    const auto askWidth = [&](size_t answers) {
        webView->evaluateJS("location.href = 'myapp://width/' + window.innerWidth;");
        return frameUntil([&] { return js.size() == answers; });
    };
    bool fitted = false;
    for (size_t answers = 1; answers <= 40 && !fitted; ++answers) {
        ASSERT_TRUE(askWidth(answers));
        fitted = std::stoi(js.back().substr(std::string("myapp://width/").size())) >= 990;
    }
    EXPECT_TRUE(fitted) << "last answer " << js.back();

    webView->setScalesPageToFit(false);
    ASSERT_TRUE(askWidth(js.size() + 1));
    EXPECT_LE(std::stoi(js.back().substr(std::string("myapp://width/").size())), 210) << "back to one to one";
}

// The X screen as RGB bytes, 640 x 480, through ImageMagick; empty when it
// cannot be read.
std::vector<uint8_t> gtkWebViewTestScreen(const std::string& display, const std::string& path) {
    const std::string command =
        "import -display " + display + " -window root -depth 8 'rgb:" + path + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != 640u * 480u * 3u) return {};
    return bytes;
}

bool gtkWebViewTestIsRed(const std::vector<uint8_t>& screen, int x, int y) {
    const size_t at = (size_t(y) * 640u + size_t(x)) * 3u;
    return screen[at] > 200 && screen[at + 1] < 60 && screen[at + 2] < 60;
}

TEST_F(GtkWebViewBackendTest, ThePageShowsAtTheWidgetsFrame) {
    if (std::system("command -v import > /dev/null 2>&1") != 0) GTEST_SKIP() << "no ImageMagick import";
    WebView* webView = placedWebView();
    webView->loadHTMLString("<html><body style='margin:0;background:#ff0000'></body></html>", dir);
    ASSERT_TRUE(frameUntil([&] { return !finished.empty(); }));
    // The widget's 200 x 150 at (10, 10) from the bottom of a 240 high view:
    // x 10..210, y 80..230 from the top (no GL window: the screen's origin).
    const std::string shot = dir + "screen.rgb";
    std::vector<uint8_t> screen;
    const bool drawn = frameUntil(
        [&] {
            screen = gtkWebViewTestScreen(GtkWebViewTestXServer::instance().display(), shot);
            return !screen.empty() && gtkWebViewTestIsRed(screen, 110, 155);
        },
        20);
    ASSERT_TRUE(drawn) << "the page is drawn inside the frame";
    EXPECT_TRUE(gtkWebViewTestIsRed(screen, 12, 82));
    EXPECT_TRUE(gtkWebViewTestIsRed(screen, 207, 227));
    EXPECT_FALSE(gtkWebViewTestIsRed(screen, 5, 155)) << "nothing left of the frame";
    EXPECT_FALSE(gtkWebViewTestIsRed(screen, 215, 155)) << "nothing right of it";
    EXPECT_FALSE(gtkWebViewTestIsRed(screen, 110, 75)) << "nothing above it";
    EXPECT_FALSE(gtkWebViewTestIsRed(screen, 110, 235)) << "nothing below it";

    // Hidden with the widget.
    webView->setVisible(false);
    const bool hidden = frameUntil(
        [&] {
            screen = gtkWebViewTestScreen(GtkWebViewTestXServer::instance().display(), shot);
            return !screen.empty() && !gtkWebViewTestIsRed(screen, 110, 155);
        },
        20);
    EXPECT_TRUE(hidden) << "a hidden widget hides its page";
}

// A process whose address-space limit leaves less than WebKit reserves
// (a game under `ulimit -v` 4 GB): its views are made without WebKit, which
// would end the process, and each says so in a line and fails its pages.
class GtkWebViewWithoutRoomTest : public GtkWebViewBackendTest {
protected:
    bool needsRoomlessProcess() const override { return true; }
};

TEST_F(GtkWebViewWithoutRoomTest, EveryLoadFailsWithItsUrlAfterOneLine) {
    ::testing::internal::CaptureStdout();
    WebView* webView = placedWebView();
    const std::string said = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("WebView: no room to start WebKit: the process has "), std::string::npos)
        << said;
    EXPECT_NE(said.find("address-space limit"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    // Nothing loaded yet: a reload asks for no page and fails none.
    webView->reload();
    harness->step(3);
    EXPECT_TRUE(asked.empty() && failed.empty()) << "a reload of nothing";

    const std::string page = experimental::ui::webViewFileUrl(dir + "page.html");
    webView->loadURL(page);
    EXPECT_TRUE(failed.empty()) << "told on a later frame, not inside the call";
    ASSERT_TRUE(frameUntil([&] { return !failed.empty(); }, 5));
    EXPECT_EQ(failed, std::vector<std::string>{page});
    EXPECT_EQ(asked, std::vector<std::string>{page});

    // A load the game refuses starts nothing, so nothing fails; a stopped
    // one is not told.
    webView->loadURL("file:///blocked.html");
    webView->loadHTMLString("<html></html>", dir);
    webView->stopLoading();
    harness->step(3);
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(failed.size(), 1u);
    webView->reload();
    ASSERT_TRUE(frameUntil([&] { return failed.size() == 2; }, 5));
    EXPECT_EQ(failed.back(), experimental::ui::webViewBaseUri(experimental::ui::fixBaseUrl(dir)));
    EXPECT_TRUE(finished.empty());
    EXPECT_FALSE(webView->canGoBack());
}

// The room WebKit's start needs, said against the room a process has.
struct WebKitRoomCase {
    const char* name;
    size_t addressSpaceLeft;
    bool refused;
};

class WebKitRoomTest : public ::testing::TestWithParam<WebKitRoomCase> {};

TEST_P(WebKitRoomTest, RefusedOnlyBelowWhatWebKitReserves) {
    const std::string said = experimental::ui::webKitShortOfRoom(GetParam().addressSpaceLeft);
    if (!GetParam().refused) {
        EXPECT_EQ(said, "");
        return;
    }
    EXPECT_EQ(said.rfind("the process has ", 0), 0u) << said;
    EXPECT_NE(said.find("by its address-space limit, less than the "), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, WebKitRoomTest,
    mosaic_params::Values(WebKitRoomCase{"no_limit", SIZE_MAX, false},
                          WebKitRoomCase{"exactly_its_room", ContentLimits::kRoomForWebKit, false},
                          WebKitRoomCase{"a_byte_less", ContentLimits::kRoomForWebKit - 1, true},
                          WebKitRoomCase{"under_4_gb", size_t(3) << 30, true},
                          WebKitRoomCase{"nothing_left", 0, true}),
    [](const ::testing::TestParamInfo<WebKitRoomCase>& info) {
        return std::string(info.param.name);
    });

}  // namespace gtk_web_view_backend_test
}  // namespace mosaic
