/*
 * Exercises web view loading, scheme interception, URL building, frame placement and widget
 * lifetime, with a recording backend in place of a native view. A test that needs a view first
 * installs a process-wide factory, then lets a wrapper or widget create its backend through it.
 * The test then plays the browser's part by calling navigate, completeLoads or fail on that
 * backend, and checks both what was recorded and which callbacks ran. The factory's owner has to
 * outlive the views it made, which fixes the declaration order in the tests and the teardown order
 * in the widget fixture. URL and frame arithmetic is checked directly from tables, without a
 * backend.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/RecordingWebViewBackend.h"
#include "engine/ui/WebView.h"
#include "engine/ui/WebViewImpl.h"
#include "engine/ui/WebViewUrls.h"
#include "engine/ui/WebViewWrapper.h"
#include "ui/UiTestSupport.h"

namespace mosaic {
namespace web_view_test {

using experimental::ui::RecordingWebViewBackend;
using experimental::ui::WebView;
using experimental::ui::WebViewBackend;
using experimental::ui::WebViewBackendDelegate;
using experimental::ui::WebViewImpl;
using experimental::ui::WebViewPlacement;
using experimental::ui::WebViewWrapper;

// A recorder that counts its own end.
class WebViewTestRecorder : public RecordingWebViewBackend {
public:
    WebViewTestRecorder(WebViewBackendDelegate& delegate, int* ended)
        : RecordingWebViewBackend(delegate), _ended(ended) {}
    ~WebViewTestRecorder() override { ++*_ended; }

private:
    // Borrowed, not owned: the destructor writes through it, so the counter must still exist when
    // the recorder dies.
    int* _ended;
};

// Every native web view made while it lives is a recorder it can reach.
class WebViewTestBackends {
public:
    WebViewTestBackends() {
        // setFactory is static and the lambda holds this, so views made anywhere in the process
        // land in this object until the destructor takes the factory away.
        WebViewBackend::setFactory([this](WebViewBackendDelegate& delegate) {
            auto made = std::make_unique<WebViewTestRecorder>(delegate, &ended);
            // The raw pointer is noted before ownership leaves with the return. Whoever asked for
            // the backend owns it; the list merely observes.
            backends.push_back(made.get());
            return made;
        });
    }
    // Without this the factory would keep a lambda with a dangling this, and the next view made
    // after the test would write into a dead object.
    ~WebViewTestBackends() { WebViewBackend::setFactory(nullptr); }
    // The newest backend, or null while none has been made, which lets a test assert that a view
    // exists before using it.
    RecordingWebViewBackend* last() const { return backends.empty() ? nullptr : backends.back(); }

    // In order of creation. Entries are not removed when a recorder dies, so a pointer may be
    // stale once its wrapper or widget is gone; after that, read ended instead.
    std::vector<RecordingWebViewBackend*> backends;
    int ended = 0;
};

// What the wrapper handed on, in order.
struct WebViewTestLog {
    std::vector<std::string> shouldStart;
    std::vector<std::string> finished;
    std::vector<std::string> failed;
    std::vector<std::string> js;

    // The callbacks hold this, so the log has to be alive whenever the wrapper reports. allow is
    // copied, so the answer is fixed at attach time; a test that changes its mind midway needs its
    // own callback.
    void attach(WebViewWrapper& wrapper, bool allow = true) {
        wrapper.shouldStartLoading = [this, allow](const std::string& url) {
            shouldStart.push_back(url);
            return allow;
        };
        wrapper.didFinishLoading = [this](const std::string& url) { finished.push_back(url); };
        wrapper.didFailLoading = [this](const std::string& url) { failed.push_back(url); };
        wrapper.onJsCallback = [this](const std::string& url) { js.push_back(url); };
    }
};

// ---------------------------------------------------------------- scheme

struct WebViewSchemeCase {
    const char* name;
    const char* scheme;
    const char* url;
    // True when the URL must go to the JS callback instead of being loaded.
    bool intercepted;
};

// gtest finds this by argument-dependent lookup and prints the case name in place of the struct's
// raw bytes.
void PrintTo(const WebViewSchemeCase& c, std::ostream* os) { *os << c.name; }

class WebViewSchemeMatrix : public ::testing::TestWithParam<WebViewSchemeCase> {};

TEST_P(WebViewSchemeMatrix, InterceptsOnlyTheExactScheme) {
    const WebViewSchemeCase& c = GetParam();
    WebViewTestBackends backends;
    WebViewWrapper wrapper;
    WebViewTestLog log;
    log.attach(wrapper);
    wrapper.setJavascriptInterfaceScheme(c.scheme);
    // Makes the native view without loading anything, so the log is still empty when the one
    // navigation under test begins.
    wrapper.setupWebView();
    ASSERT_NE(backends.last(), nullptr);
    // navigate acts as a link followed inside the page, and its result tells whether the load was
    // let through.
    const bool loaded = backends.last()->navigate(c.url);
    if (c.intercepted) {
        EXPECT_FALSE(loaded) << "an interface URL never loads";
        EXPECT_EQ(log.js, std::vector<std::string>{c.url}) << "the whole URL, once";
        EXPECT_TRUE(log.shouldStart.empty()) << "the should-start question is not asked for it";
        EXPECT_TRUE(backends.last()->loaded().empty());
    } else {
        EXPECT_TRUE(loaded);
        EXPECT_TRUE(log.js.empty());
        EXPECT_EQ(log.shouldStart, std::vector<std::string>{c.url});
        EXPECT_EQ(backends.last()->loaded(), std::vector<std::string>{c.url});
    }
    // Finishes are delivered here, not during navigate. An intercepted URL left no load waiting,
    // so it must produce no finish either.
    backends.last()->completeLoads();
    EXPECT_EQ(log.finished.size(), c.intercepted ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebViewSchemeMatrix,
    mosaic_params::Values(WebViewSchemeCase{"sameScheme", "myapp", "myapp://x", true},
                      WebViewSchemeCase{"withPathAndQuery", "myapp", "myapp://close/now?score=3#end", true},
                      WebViewSchemeCase{"withoutSlashes", "myapp", "myapp:hello", true},
                      WebViewSchemeCase{"mixedCaseUrl", "myapp", "MyApp://x", false},
                      WebViewSchemeCase{"upperCaseUrl", "myapp", "MYAPP://x", false},
                      WebViewSchemeCase{"mixedCaseScheme", "MyApp", "myapp://x", false},
                      WebViewSchemeCase{"mixedCaseBoth", "MyApp", "MyApp://x", true},
                      WebViewSchemeCase{"longerScheme", "myapp", "myapps://x", false},
                      WebViewSchemeCase{"prefixOfScheme", "myapps", "myapp://x", false},
                      WebViewSchemeCase{"schemeAsHost", "myapp", "http://myapp/x", false},
                      WebViewSchemeCase{"schemeInPath", "myapp", "file:///myapp://x", false},
                      WebViewSchemeCase{"noSchemeSet", "", "myapp://x", false},
                      WebViewSchemeCase{"emptySchemeAgainstRelative", "", ":x", false}));

struct WebViewSchemeOfCase {
    const char* url;
    const char* scheme;
};

class WebViewSchemeOf : public ::testing::TestWithParam<WebViewSchemeOfCase> {};

TEST_P(WebViewSchemeOf, ReadsTheSchemeAsWritten) {
    EXPECT_EQ(experimental::ui::webViewUrlScheme(GetParam().url), GetParam().scheme) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(Cases, WebViewSchemeOf,
                         mosaic_params::Values(WebViewSchemeOfCase{"https://a.example/", "https"},
                                           WebViewSchemeOfCase{"MyApp://x", "MyApp"},
                                           WebViewSchemeOfCase{"a+b-c.d:rest", "a+b-c.d"},
                                           WebViewSchemeOfCase{"1abc://x", ""},
                                           WebViewSchemeOfCase{"/res/page.html", ""},
                                           WebViewSchemeOfCase{"no scheme://x", ""},
                                           WebViewSchemeOfCase{"nocolon", ""},
                                           WebViewSchemeOfCase{"", ""}));

// ---------------------------------------------------------------- loads

TEST(WebViewWrapperTest, WithoutAShouldStartCallbackEveryNavigationLoads) {
    // Declared before the wrapper so that it is destroyed after it: the recorder's destructor
    // still needs the counter.
    WebViewTestBackends backends;
    WebViewWrapper wrapper;
    std::vector<std::string> finished;
    wrapper.didFinishLoading = [&](const std::string& url) { finished.push_back(url); };
    wrapper.loadUrl("https://a.example/");
    ASSERT_NE(backends.last(), nullptr);
    // This one comes from the page and the earlier one from loadUrl; both take the same route and
    // end up in the same list, in order.
    EXPECT_TRUE(backends.last()->navigate("https://b.example/"));
    EXPECT_EQ(backends.last()->loaded(), (std::vector<std::string>{"https://a.example/", "https://b.example/"}));
    EXPECT_TRUE(finished.empty()) << "pages report their finish later, not inside the load call";
    backends.last()->completeLoads();
    EXPECT_EQ(finished, (std::vector<std::string>{"https://a.example/", "https://b.example/"}));
}

TEST(WebViewWrapperTest, AShouldStartAnswerOfFalseStopsTheLoad) {
    WebViewTestBackends backends;
    WebViewWrapper wrapper;
    WebViewTestLog log;
    log.attach(wrapper, false);
    wrapper.loadUrl("https://a.example/");
    // The question is asked inside loadUrl, so the answer can be checked before any load
    // completes.
    EXPECT_EQ(log.shouldStart, std::vector<std::string>{"https://a.example/"});
    EXPECT_TRUE(backends.last()->loaded().empty());
    // A refused load must not be left waiting, or it would be reported as finished here.
    backends.last()->completeLoads();
    EXPECT_TRUE(log.finished.empty());
    EXPECT_FALSE(wrapper.canGoBack());
}

TEST(WebViewWrapperTest, DidFailReportsOnlyAFailingUrl) {
    WebViewTestBackends backends;
    WebViewWrapper wrapper;
    WebViewTestLog log;
    log.attach(wrapper);
    wrapper.loadUrl("https://down.example/");
    backends.last()->fail(nullptr);
    EXPECT_TRUE(log.failed.empty()) << "an error without URL is not reported";
    const std::string failing = "https://down.example/";
    backends.last()->fail(&failing);
    EXPECT_EQ(log.failed, std::vector<std::string>{failing});
    // Would report any load still waiting, so an empty list shows that the failure ended it.
    backends.last()->completeLoads();
    EXPECT_TRUE(log.finished.empty()) << "a failed load does not finish";
}

TEST(WebViewWrapperTest, MakesTheNativeViewOnlyWhenALoadOrPlacementNeedsIt) {
    WebViewTestBackends backends;
    WebViewWrapper wrapper;
    // None of the calls down to the check needs a native view: with none there, they have nothing
    // to act on and must not create one.
    wrapper.setVisible(false);
    wrapper.goBack();
    wrapper.goForward();
    wrapper.stopLoading();
    wrapper.reload();
    EXPECT_FALSE(wrapper.canGoBack());
    EXPECT_FALSE(wrapper.canGoForward());
    EXPECT_FALSE(wrapper.hasWebView());
    EXPECT_TRUE(backends.backends.empty());

    // A script needs a page to run in, so this call does create the view. The earlier
    // setVisible(false) leaves no entry in the calls checked below.
    wrapper.evaluateJS("1 + 1");
    ASSERT_EQ(backends.backends.size(), 1u);
    wrapper.setScalesPageToFit(true);
    wrapper.setFrame(1, 2, 3, 4);
    // Same four numbers as the call before, so it must not reach the backend; the next call
    // differs in height alone and must.
    wrapper.setFrame(1, 2, 3, 4);
    wrapper.setFrame(1, 2, 3, 5);
    EXPECT_EQ(backends.backends.size(), 1u) << "one native view per wrapper";
    EXPECT_EQ(backends.last()->calls(),
              (std::vector<std::string>{"evaluateJS 1 + 1", "setScalesPageToFit 1", "setFrame 1,2,3,4",
                                        "setFrame 1,2,3,5"}))
        << "an unchanged frame is not set again";
}

TEST(WebViewWrapperTest, HistoryWalksBackAndForwardThroughTheQuestion) {
    WebViewTestBackends backends;
    WebViewWrapper wrapper;
    bool allow = true;
    std::vector<std::string> asked;
    // Captures by reference, so the answer can be switched from yes to no between two history
    // steps.
    wrapper.shouldStartLoading = [&](const std::string& url) {
        asked.push_back(url);
        return allow;
    };
    wrapper.loadUrl("https://a.example/");
    backends.last()->navigate("https://b.example/");
    EXPECT_TRUE(wrapper.canGoBack());
    EXPECT_FALSE(wrapper.canGoForward());
    wrapper.goBack();
    EXPECT_FALSE(wrapper.canGoBack());
    EXPECT_TRUE(wrapper.canGoForward());
    allow = false;
    wrapper.goForward();
    EXPECT_TRUE(wrapper.canGoForward()) << "a refused step stays where it was";
    // goBack asked about the first page, so the second page at the end of the list means that
    // goForward asked again rather than relying on the earlier yes.
    EXPECT_EQ(asked.back(), "https://b.example/");
}

// ---------------------------------------------------------------- base URL

struct WebViewBaseCase {
    const char* name;
    const char* base;
    // Passed in rather than read from FileUtils, so these cases do not depend on any shared
    // setting.
    const char* root;
    const char* expected;
};

void PrintTo(const WebViewBaseCase& c, std::ostream* os) { *os << c.name; }

class WebViewBaseUrl : public ::testing::TestWithParam<WebViewBaseCase> {};

TEST_P(WebViewBaseUrl, FixesTheBase) {
    const WebViewBaseCase& c = GetParam();
    EXPECT_EQ(experimental::ui::fixBaseUrl(c.base, c.root), c.expected);
}

// A relative base is put behind the root, a slash is added where the end lacks one, and spaces
// become %20. "my pages/a b" under "/opt/res/" thus gives "/opt/res/my%20pages/a%20b/". A base of
// "/" already ends in a slash and stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebViewBaseUrl,
    mosaic_params::Values(
        WebViewBaseCase{"emptyIsTheResourceFolder", "", "/opt/res/", "/opt/res/"},
        WebViewBaseCase{"rootWithoutSlash", "", "/opt/res", "/opt/res/"},
        WebViewBaseCase{"relativeFolder", "pages", "/opt/res/", "/opt/res/pages/"},
        WebViewBaseCase{"relativeFolderWithSlash", "pages/", "/opt/res/", "/opt/res/pages/"},
        WebViewBaseCase{"spacesBecomeEscapes", "my pages/a b", "/opt/res/", "/opt/res/my%20pages/a%20b/"},
        WebViewBaseCase{"spacesInTheRoot", "x", "/opt/my res/", "/opt/my%20res/x/"},
        WebViewBaseCase{"absoluteStands", "/abs/dir", "/opt/res/", "/abs/dir/"},
        WebViewBaseCase{"absoluteWithSpaces", "/abs/dir with space/", "/opt/res/", "/abs/dir%20with%20space/"},
        WebViewBaseCase{"rootAlone", "/", "/opt/res/", "/"},
        // Only a leading "/" counts as absolute: a URL base is taken as a
        // folder name inside the resources.
        WebViewBaseCase{"urlIsRelative", "http://example.com/a", "/opt/res/", "/opt/res/http://example.com/a/"}));

TEST(WebViewUrlsTest, FileUrlsEscapeWhatAPathCannotHold) {
    EXPECT_EQ(experimental::ui::webViewFileUrl("/res/index.html"), "file:///res/index.html");
    // A raw "#" or "?" would end the path, and a raw "%" would be read as the start of an escape.
    // Slashes are kept, since they separate folders.
    EXPECT_EQ(experimental::ui::webViewFileUrl("/my res/a#b?c%d.html"), "file:///my%20res/a%23b%3Fc%25d.html");
    // Non-ASCII text is escaped byte by byte: the two UTF-8 bytes C3 A9 become %C3%A9. In the
    // literal, a hex escape runs on through every hex digit, so a letter from a to f straight
    // after one would be swallowed; "t" and "." end it.
    EXPECT_EQ(experimental::ui::webViewFileUrl("/\xC3\xA9t\xC3\xA9.html"), "file:///%C3%A9t%C3%A9.html");
    // Takes a path that is already escaped, as fixBaseUrl returns it, so %20 must stay and not
    // become %2520. A base that has a scheme passes through untouched.
    EXPECT_EQ(experimental::ui::webViewBaseUri("/opt/my%20res/"), "file:///opt/my%20res/");
    EXPECT_EQ(experimental::ui::webViewBaseUri("https://a.example/"), "https://a.example/");
}

// ---------------------------------------------------------------- frame

struct WebViewFrameCase {
    const char* name;
    WebViewPlacement placement;
    // Measured from the top left with y downwards, while the placement's corners are measured from
    // the bottom left with y upwards.
    Rect expected;
};

void PrintTo(const WebViewFrameCase& c, std::ostream* os) { *os << c.name; }

// lb and rt are the widget's bottom left and top right corners in design units; win is the design
// size they lie in, and frame the window's size after scaling.
WebViewPlacement webViewTestPlacement(Size frame, float sx, float sy, float c, Size win, Vec2 lb, Vec2 rt) {
    WebViewPlacement p;
    p.frameSize = frame;
    p.scaleX = sx;
    p.scaleY = sy;
    p.contentScaleFactor = c;
    p.winSize = win;
    p.leftBottom = lb;
    p.rightTop = rt;
    return p;
}

class WebViewFrame : public ::testing::TestWithParam<WebViewFrameCase> {};

TEST_P(WebViewFrame, PlacesTheNativeViewOverTheWidget) {
    const Rect got = WebViewImpl::frameFor(GetParam().placement);
    const Rect& want = GetParam().expected;
    EXPECT_FLOAT_EQ(got.origin.x, want.origin.x);
    EXPECT_FLOAT_EQ(got.origin.y, want.origin.y);
    EXPECT_FLOAT_EQ(got.size.width, want.size.width);
    EXPECT_FLOAT_EQ(got.size.height, want.size.height);
}

// designSizeScaledTwice works out as x 100 * 2 = 200, y (320 - 150) * 2 = 340 and size 200 x 100
// doubled to 400 x 200. contentScaleTwo divides all four by 2 again, giving 100, 170, 200, 100.
// unevenScales shows that each axis uses its own scale. A widget past the edge keeps its negative
// origin and full width instead of being clipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebViewFrame,
    mosaic_params::Values(
        WebViewFrameCase{"wholeWindow",
                         webViewTestPlacement({480, 320}, 1, 1, 1, {480, 320}, {0, 0}, {480, 320}),
                         Rect(0, 0, 480, 320)},
        // The top of the widget (150 up) is 170 down from the window's top.
        WebViewFrameCase{"insideTheWindow",
                         webViewTestPlacement({480, 320}, 1, 1, 1, {480, 320}, {100, 50}, {300, 150}),
                         Rect(100, 170, 200, 100)},
        WebViewFrameCase{"designSizeScaledTwice",
                         webViewTestPlacement({960, 640}, 2, 2, 1, {480, 320}, {100, 50}, {300, 150}),
                         Rect(200, 340, 400, 200)},
        WebViewFrameCase{"contentScaleTwo",
                         webViewTestPlacement({960, 640}, 2, 2, 2, {480, 320}, {100, 50}, {300, 150}),
                         Rect(100, 170, 200, 100)},
        WebViewFrameCase{"unevenScales",
                         webViewTestPlacement({960, 320}, 2, 1, 1, {480, 320}, {100, 50}, {300, 150}),
                         Rect(200, 170, 400, 100)},
        WebViewFrameCase{"partlyOffTheLeft",
                         webViewTestPlacement({480, 320}, 1, 1, 1, {480, 320}, {-40, 0}, {60, 320}),
                         Rect(-40, 0, 100, 320)}));

// ---------------------------------------------------------------- widget

class WebViewWidgetTest : public uitest::UiSceneTest {
protected:
    void SetUp() override {
        uitest::UiSceneTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be checked here
        // too. backends then stays null, which TearDown copes with.
        if (IsSkipped()) return;
        backends = std::make_unique<WebViewTestBackends>();
    }
    void TearDown() override {
        // The order matters. Removing the children and clearing the pool destroys the widgets and
        // their recorders while the counter they write to still exists; only then may backends go.
        if (scene) scene->removeAllChildren();
        PoolManager::getInstance()->getCurrentPool()->clear();
        backends.reset();
        uitest::UiSceneTest::TearDown();
    }
    // A web view of 100 x 50 whose bottom left is at (20, 30) in the scene.
    WebView* placedWebView() {
        WebView* webView = WebView::create();
        // With the anchor at zero, the position is the bottom left corner. The result is
        // autoreleased, so a caller must add it to a parent or retain it before the pool is
        // cleared.
        webView->setAnchorPoint(Vec2::ZERO);
        webView->setContentSize(Size(100, 50));
        webView->setPosition(Vec2(20, 30));
        return webView;
    }
    // Keeps the recorded calls that begin with "setFrame ", so checks on placement are not
    // disturbed by other calls.
    std::vector<std::string> framesSet(RecordingWebViewBackend* backend) {
        std::vector<std::string> out;
        for (const std::string& call : backend->calls())
            if (call.rfind("setFrame ", 0) == 0) out.push_back(call);
        return out;
    }

    std::unique_ptr<WebViewTestBackends> backends;
};

TEST_F(WebViewWidgetTest, FollowsTheWidgetOnlyWhenItsTransformChanges) {
    WebView* webView = placedWebView();
    scene->addChild(webView);
    frames(1);
    ASSERT_NE(backends->last(), nullptr) << "the first placement makes the native view";
    // 200 x 200 view: the widget's top (80) is 120 down from the top.
    EXPECT_EQ(framesSet(backends->last()), std::vector<std::string>{"setFrame 20,120,100,50"});
    frames(3);
    EXPECT_EQ(framesSet(backends->last()).size(), 1u) << "a widget that does not move is not re-framed";
    // Moves the widget along x alone, so the expected frame changes from 20 to 40 and its y of 120
    // stays.
    webView->setPosition(Vec2(40, 30));
    frames(1);
    EXPECT_EQ(framesSet(backends->last()).back(), "setFrame 40,120,100,50");
    EXPECT_EQ(backends->backends.size(), 1u);
}

TEST_F(WebViewWidgetTest, ShowsOnStageAndHidesOffIt) {
    WebView* webView = placedWebView();
    // Loading creates the native view before the widget is on stage, so its visibility can be
    // watched from the moment the widget enters.
    webView->loadURL("https://a.example/");
    RecordingWebViewBackend* backend = backends->last();
    ASSERT_NE(backend, nullptr);
    scene->addChild(webView);
    EXPECT_TRUE(backend->isVisible());
    webView->setVisible(false);
    EXPECT_FALSE(backend->isVisible());
    webView->removeFromParentAndCleanup(false);
    // The widget is still alive after leaving its parent because the pool has not been cleared
    // since create. This reference holds it until the scene has it again, and is then given up.
    webView->retain();
    EXPECT_FALSE(backend->isVisible());
    // Hidden by the game before it enters: entering does not show it.
    scene->addChild(webView);
    webView->release();
    EXPECT_FALSE(backend->isVisible());
    webView->setVisible(true);
    EXPECT_TRUE(backend->isVisible());
    // The pool's reference still keeps the widget, and with it the backend read on the next line.
    // Clearing the pool in between would leave that pointer dangling.
    webView->removeFromParent();
    EXPECT_FALSE(backend->isVisible()) << "leaving the stage hides it";
}

TEST_F(WebViewWidgetTest, CallbacksReceiveTheWidgetAndTheUrl) {
    WebView* webView = WebView::create();
    scene->addChild(webView);
    std::vector<std::string> seen;
    webView->setOnShouldStartLoading([&](WebView* sender, const std::string& url) {
        EXPECT_EQ(sender, webView);
        seen.push_back("start " + url);
        return url.find("blocked") == std::string::npos;
    });
    webView->setOnDidFinishLoading([&](WebView* sender, const std::string& url) {
        EXPECT_EQ(sender, webView);
        seen.push_back("finish " + url);
    });
    webView->setOnDidFailLoading([&](WebView*, const std::string& url) { seen.push_back("fail " + url); });
    webView->setOnJSCallback([&](WebView*, const std::string& url) { seen.push_back("js " + url); });
    webView->setJavascriptInterfaceScheme("game");
    // Comes after the callbacks are set, because the should-start question is asked during this
    // very call.
    webView->loadURL("https://a.example/");
    RecordingWebViewBackend* backend = backends->last();
    backend->navigate("https://a.example/blocked");
    backend->navigate("game://score?42");
    // The waiting load finishes during the frame, which puts "finish" after "js" in the expected
    // list. The blocked URL has a "start" entry but never a "finish".
    frames(1);
    const std::string failing = "https://a.example/x";
    backend->fail(&failing);
    EXPECT_EQ(seen, (std::vector<std::string>{"start https://a.example/", "start https://a.example/blocked",
                                              "js game://score?42", "finish https://a.example/",
                                              "fail https://a.example/x"}));
    EXPECT_TRUE(webView->getOnJSCallback() != nullptr);
}

TEST_F(WebViewWidgetTest, ACallbackMayDropTheLastReference) {
    WebView* webView = WebView::create();
    webView->retain();
    // Takes back the reference from create, so the count falls from two to one and the release
    // inside the callback is truly the last.
    PoolManager::getInstance()->getCurrentPool()->clear();
    int calls = 0;
    webView->setJavascriptInterfaceScheme("game");
    webView->setOnJSCallback([&](WebView* sender, const std::string&) {
        ++calls;
        sender->release();
    });
    // Used to get a native view without a load, so no page event is in play besides the navigation
    // below.
    webView->evaluateJS("");
    // The callback releases the widget while the backend is still inside navigate. Destroying it
    // at once would pull the object from under its own running method, so its end has to wait for
    // the pool.
    EXPECT_FALSE(backends->last()->navigate("game://close"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(backends->ended, 0) << "the native view that reported outlives the call";
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(backends->ended, 1) << "and goes with the widget at the end of the frame";
}

TEST_F(WebViewWidgetTest, LoadsFilesThroughTheSearchPathsAndHtmlInTheResourceFolder) {
    const std::string dir = std::string(MOSAIC_TEST_TMP_DIR) + "/web view pages/";
    // The result is not looked at, so a folder left by an earlier run does no harm. The spaces in
    // the name are there to be escaped.
    mkdir(dir.c_str(), 0755);
    // The temporary stream closes at the end of this statement, so the file is fully written
    // before it is looked up.
    std::ofstream(dir + "help page.html") << "<p>help</p>";
    FileUtils* files = FileUtils::getInstance();
    // FileUtils is shared by the whole process, so both settings are kept here to be put back for
    // later tests.
    const std::vector<std::string> savedPaths = files->getSearchPaths();
    const std::string savedRoot = files->getDefaultResourceRootPath();
    files->setSearchPaths({dir});
    files->setDefaultResourceRootPath("/opt/game res/");
    // Lookups are cached, and an answer found under the old search paths could otherwise be
    // returned for the new ones.
    files->purgeCachedEntries();

    WebView* webView = WebView::create();
    std::vector<std::string> failed;
    webView->setOnDidFailLoading([&](WebView*, const std::string& url) { failed.push_back(url); });
    webView->loadFile("help page.html");
    webView->loadFile("missing.html");
    webView->loadHTMLString("<b>hi</b>");
    RecordingWebViewBackend* backend = backends->last();
    ASSERT_NE(backend, nullptr);
    // The lookups are over and the recorder holds their results, so restoring the settings does
    // not affect the checks below.
    files->setSearchPaths(savedPaths);
    files->setDefaultResourceRootPath(savedRoot);
    files->purgeCachedEntries();

    const std::string fileUrl = experimental::ui::webViewFileUrl(dir + "help page.html");
    // The expected URL comes from the same function the engine may use, so the escapes are also
    // checked against text written out here. Only the tail is compared, because the temporary
    // folder differs between machines.
    EXPECT_NE(fileUrl.find("web%20view%20pages/help%20page.html"), std::string::npos) << fileUrl;
    // Two entries for three loads: the missing file never reaches the native view, and the HTML
    // string gets the resource folder, escaped, as its base.
    EXPECT_EQ(backend->calls(), (std::vector<std::string>{"loadURL " + fileUrl,
                                                          "loadHTMLString <b>hi</b> /opt/game%20res/"}));
    EXPECT_EQ(failed, std::vector<std::string>{"missing.html"}) << "a name found nowhere fails with its name";
    EXPECT_EQ(backend->loaded().back(), "file:///opt/game%20res/");
}

TEST_F(WebViewWidgetTest, ACloneCopiesTheCallbacksButNotTheNativeView) {
    WebView* webView = WebView::create();
    int calls = 0;
    webView->setOnDidFinishLoading([&](WebView*, const std::string&) { ++calls; });
    webView->loadURL("https://a.example/");
    auto* clone = dynamic_cast<WebView*>(webView->clone());
    ASSERT_NE(clone, nullptr);
    // The clone has no view until this load makes one, so index 0 is the original's backend and
    // index 1 the clone's.
    clone->loadURL("https://b.example/");
    ASSERT_EQ(backends->backends.size(), 2u) << "each widget its own native view";
    EXPECT_NE(backends->backends[0], backends->backends[1]);
    // Completes the clone's load alone. The copied callback refers to the same counter, so a count
    // of one can only come from the clone; the original's load is still waiting.
    backends->backends[1]->completeLoads();
    EXPECT_EQ(calls, 1) << "the clone reports through the copied callback";
    EXPECT_EQ(backends->backends[0]->loaded(), std::vector<std::string>{"https://a.example/"});
}

}  // namespace web_view_test
}  // namespace mosaic
