/*
 * Tests the script bindings of ccui.WebView without a real browser. The fixture installs a backend
 * factory, so every web view a script creates gets a recording backend, and the fixture keeps a
 * plain pointer to each one. Scripts run through eval() and cover the path from script to native,
 * which the tests read back from the recorded loads and calls. Calls on the backend, such as
 * navigate(), completeLoads() and fail(), play the part of the page and cover the way back into
 * the script callbacks. The factory has to be set before a script creates a view and is cleared
 * after the host is torn down.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scripting/js-bindings/auto/jsb_mosaic_experimental_webView_auto.h"
#include "engine/scripting/js-bindings/manual/jsb_mosaic_experimental_webView_manual.h"
#include "engine/ui/RecordingWebViewBackend.h"
#include "engine/ui/WebView.h"
#include "tests/scripting/UiBindingTestSupport.h"

namespace mosaic {
namespace web_view_bindings_test {

using experimental::ui::RecordingWebViewBackend;
using experimental::ui::WebView;
using experimental::ui::WebViewBackend;
using experimental::ui::WebViewBackendDelegate;

// Adds the web view registrations and the recording backends to the UI host fixture. Tests reach
// the page side of a view through last().
class WebViewBindings : public UiBindingHostTest {
protected:
    // The factory is global state, so it is set for each test and goes in ahead of the host,
    // before any script can create a web view.
    void SetUp() override {
        // The lambda captures this, so it must not stay installed after the fixture is gone;
        // afterHostTearDown() removes it.
        WebViewBackend::setFactory([this](WebViewBackendDelegate& delegate) {
            auto made = std::make_unique<RecordingWebViewBackend>(delegate);
            // The raw pointer is noted before ownership leaves with the return value. The fixture
            // never deletes a backend, and an entry is only usable while its owner keeps the
            // backend alive.
            backends.push_back(made.get());
            return made;
        });
        UiBindingHostTest::SetUp();
    }
    // Runs after the host has gone down. Clearing the list drops pointers whose backends belonged
    // to that host's web views, and a null factory takes away the lambda that refers to this
    // fixture.
    void afterHostTearDown() override {
        WebViewBackend::setFactory(nullptr);
        backends.clear();
    }
    // Base registrations come first, because ccui.WebView inherits from ccui.Widget. The manual
    // registration comes last, and the methodTable case expects the four callback setters at the
    // end of the prototype.
    void registerMore() override {
        UiBindingHostTest::registerMore();
        core->addRegisterCallback(js_mosaic_experimental_webView_register_all);
        core->addRegisterCallback(js_mosaic_experimental_webView_register_manual);
    }
    // The backend made most recently, or null if no web view was created yet. A test that creates
    // two views in one script sees only the second one here, so the tests below keep to a single
    // view.
    RecordingWebViewBackend* last() const { return backends.empty() ? nullptr : backends.back(); }

    // In order of creation and not owned.
    std::vector<RecordingWebViewBackend*> backends;
};

using WebViewBindingCase = UiScriptCase;

class WebViewBindingCalls : public WebViewBindings, public ::testing::WithParamInterface<WebViewBindingCase> {};

// These rows look only at the result text of a script. What reaches the backend is checked by the
// tests further down.
TEST_P(WebViewBindingCalls, GiveTheirResultOrError) {
    EXPECT_EQ(eval(GetParam().script), GetParam().expected) << GetParam().script;
}

// The argument check reports "was expecting 1" for loadHTMLString even though two arguments are
// accepted as well; only 0 and 3 are refused. The callback setters take any value, so 42 passes
// without an error, and the getters answer null even after a function was set. The methodTable row
// uses getOwnPropertyNames, which also lists non-enumerable properties, so 'constructor' has to be
// filtered out by name.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebViewBindingCalls,
    mosaic_params::Values(
        WebViewBindingCase{"classShape",
                           "[typeof ccui.WebView, ccui.WebView.prototype._className,"
                           " ccui.WebView.prototype instanceof ccui.Widget, ccui.WebView.prototype.__nativeObj,"
                           " ccui.WebView.prototype.__is_ref, typeof ccui.WebView.extend].join(':')",
                           "function:WebView:true:true:true:undefined"},
        WebViewBindingCase{"createIsAWidget",
                           "var w = ccui.WebView.create(); (w instanceof ccui.WebView) + ':' + (w instanceof "
                           "ccui.Widget) + ':' + (w !== ccui.WebView.create())",
                           "true:true:true"},
        WebViewBindingCase{"newBuildsANative", "new ccui.WebView().canGoBack() + ':' + new ccui.WebView().canGoForward()",
                           "false:false"},
        WebViewBindingCase{"createWithAnArgument", "ccui.WebView.create(1)",
                           "throws: js_mosaic_experimental_webView_WebView_create : wrong number of arguments"},
        WebViewBindingCase{"loadHTMLStringWithout", "ccui.WebView.create().loadHTMLString()",
                           "throws: js_mosaic_experimental_webView_WebView_loadHTMLString : wrong number of "
                           "arguments: 0, was expecting 1"},
        WebViewBindingCase{"loadHTMLStringWithThree", "ccui.WebView.create().loadHTMLString('a', 'b', 'c')",
                           "throws: js_mosaic_experimental_webView_WebView_loadHTMLString : wrong number of "
                           "arguments: 3, was expecting 1"},
        WebViewBindingCase{"getterWithAnArgument", "ccui.WebView.create().canGoBack(1)",
                           "throws: js_mosaic_experimental_webView_WebView_canGoBack : wrong number of "
                           "arguments: 1, was expecting 0"},
        WebViewBindingCase{"onThePrototype", "ccui.WebView.prototype.reload()",
                           "throws: js_mosaic_experimental_webView_WebView_reload : Invalid Native Object"},
        WebViewBindingCase{"onAnotherWidget", "ccui.WebView.prototype.loadURL.call(ccui.Widget.create(), 'x')",
                           "throws: js_mosaic_experimental_webView_WebView_loadURL : Invalid Native Object"},
        WebViewBindingCase{"loadURLOfNull", "ccui.WebView.create().loadURL(null)",
                           "throws: js_mosaic_experimental_webView_WebView_loadURL : Error processing arguments"},
        WebViewBindingCase{"setterWithTwo", "ccui.WebView.create().setOnDidFinishLoading(function () {}, 2)",
                           "throws: wrong number of arguments: 2, was expecting 1"},
        WebViewBindingCase{"setterWithNone", "ccui.WebView.create().setOnJSCallback()",
                           "throws: wrong number of arguments: 0, was expecting 1"},
        WebViewBindingCase{"setterOnAButton",
                           "ccui.WebView.prototype.setOnJSCallback.call(ccui.Button.create(), function () {})",
                           "throws: Invalid Native Object"},
        WebViewBindingCase{"setterOnThePrototype", "ccui.WebView.prototype.setOnShouldStartLoading(function () {})",
                           "throws: Invalid Native Object"},
        WebViewBindingCase{"gettersAnswerNull",
                           "var w = ccui.WebView.create(); var f = function () { return true; };"
                           " w.setOnShouldStartLoading(f); w.setOnDidFinishLoading(f); w.setOnDidFailLoading(f);"
                           " w.setOnJSCallback(f); [w.getOnShouldStartLoading(), w.getOnDidFinishLoading(),"
                           " w.getOnDidFailLoading(), w.getOnJSCallback()].map(String).join(':')",
                           "null:null:null:null"},
        WebViewBindingCase{"settersTakeAnyValue", "ccui.WebView.create().setOnDidFailLoading(42)", "undefined"},
        // The script-visible functions of the prototype, their lengths, in
        // the order they are defined.
        WebViewBindingCase{"methodTable",
                           "Object.getOwnPropertyNames(ccui.WebView.prototype).filter(function (n) {"
                           " return typeof ccui.WebView.prototype[n] === 'function' && n !== 'constructor'; })"
                           ".map(function (n) { return n + '/' + ccui.WebView.prototype[n].length; }).join(',')",
                           "canGoBack/0,loadHTMLString/1,goForward/0,goBack/0,setScalesPageToFit/1,"
                           "getOnDidFailLoading/0,loadFile/1,loadURL/1,evaluateJS/1,getOnJSCallback/0,"
                           "canGoForward/0,getOnShouldStartLoading/0,stopLoading/0,reload/0,"
                           "setJavascriptInterfaceScheme/1,getOnDidFinishLoading/0,setOnShouldStartLoading/1,"
                           "setOnDidFinishLoading/1,setOnDidFailLoading/1,setOnJSCallback/1"}));

// What a script should-start function answers, and whether the URL loads.
struct WebViewShouldStartCase {
    const char* name;
    // Script source pasted in as the argument of setOnShouldStartLoading, so it may be any
    // expression and not just a function.
    const char* callback;
    bool loads;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the raw
// bytes of the struct.
void PrintTo(const WebViewShouldStartCase& c, std::ostream* os) { *os << c.name; }

class WebViewShouldStart : public WebViewBindings, public ::testing::WithParamInterface<WebViewShouldStartCase> {};

// Asks the same callback twice, once for a load that a script starts and once for a navigation
// from the page, and expects the same answer on both routes.
TEST_P(WebViewShouldStart, OnlyTrueLoads) {
    const WebViewShouldStartCase& c = GetParam();
    // wv is assigned before loadURL runs, so the callback can compare its first argument and this
    // with it. The final 'ok' is reached only if loadURL did not throw, even when the callback
    // did.
    ASSERT_EQ(eval(std::string("var asked = []; var wv = ccui.WebView.create(); wv.setOnShouldStartLoading(") +
                   c.callback + "); wv.loadURL('https://a.example/'); 'ok'"),
              "ok")
        << "a failing callback is reported, not thrown into the loading script";
    ASSERT_NE(last(), nullptr);
    // Taken before navigate() below, so the count covers the script's load alone: 1 if it was let
    // through, otherwise 0.
    EXPECT_EQ(last()->loaded().size(), c.loads ? 1u : 0u) << "from a script call";
    // A navigation the page starts, outside any script.
    EXPECT_EQ(last()->navigate("https://b.example/"), c.loads) << "from the page";
    // Whether the URL should have been seen is read from the callback's own text. A row with
    // "asked.push" must have recorded the second URL, whether it then returned or threw; the rows
    // "5" and "null" contain no push, so asked stays empty and both sides are false.
    EXPECT_EQ(eval("typeof asked === 'object' ? asked.join('|') : 'gone'").find("https://b.example/") !=
                  std::string::npos,
              std::string(c.callback).find("asked.push") != std::string::npos)
        << "the function saw the URL";
}

// Only the boolean true lets a page load. 1 and 'true' are truthy in script and still block it,
// and so do a missing return value, an exception and a stored value that cannot be called. The
// first row returns true only if both the view argument and this are the script's own wv.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebViewShouldStart,
    mosaic_params::Values(
        WebViewShouldStartCase{"true", "function (v, u) { asked.push(u); return v === wv && this === wv; }", true},
        WebViewShouldStartCase{"false", "function (v, u) { asked.push(u); return false; }", false},
        WebViewShouldStartCase{"nothing", "function (v, u) { asked.push(u); }", false},
        WebViewShouldStartCase{"null", "function (v, u) { asked.push(u); return null; }", false},
        WebViewShouldStartCase{"truthyNumber", "function (v, u) { asked.push(u); return 1; }", false},
        WebViewShouldStartCase{"truthyString", "function (v, u) { asked.push(u); return 'true'; }", false},
        WebViewShouldStartCase{"throws", "function (v, u) { asked.push(u); throw new Error('no'); }", false},
        WebViewShouldStartCase{"notAFunction", "5", false},
        WebViewShouldStartCase{"nullValue", "null", false}));

// Follows one view through all four callbacks. Each callback appends to seen, so the final string
// checks their order as well as their arguments.
TEST_F(WebViewBindings, InterfaceUrlsGoToTheScriptAndSkipTheQuestion) {
    // The length is 1 because loadURL has so far only asked the should-start function. The finish
    // callback waits until the backend completes the load.
    ASSERT_EQ(eval("var seen = []; var wv = ccui.WebView.create(); wv.setJavascriptInterfaceScheme('myapp');"
                   "wv.setOnShouldStartLoading(function (v, u) { seen.push('start ' + u); return true; });"
                   "wv.setOnJSCallback(function (v, u) { seen.push('js ' + u + ' ' + (v === wv) + ' ' +"
                   " (this === wv)); });"
                   "wv.setOnDidFinishLoading(function (v, u) { seen.push('finish ' + u); });"
                   "wv.setOnDidFailLoading(function (v, u) { seen.push('fail ' + u); });"
                   "wv.loadURL('https://a.example/'); seen.length"),
              "1");
    RecordingWebViewBackend* backend = last();
    ASSERT_NE(backend, nullptr);
    // A URL with the interface scheme goes to the script callback and is not loaded, hence false.
    // The should-start function is not asked, so seen has no "start myapp" entry.
    EXPECT_FALSE(backend->navigate("myapp://close?score=7"));
    // The scheme is compared with case, so "MyApp" does not match "myapp" and takes the ordinary
    // route through the should-start function.
    EXPECT_TRUE(backend->navigate("MyApp://x")) << "other letter case loads";
    backend->completeLoads();
    const std::string failing = "https://a.example/broken";
    backend->fail(&failing);
    // A failure without a URL does not reach the script's function: the expected text ends with
    // the one failure that had a URL.
    backend->fail(nullptr);
    EXPECT_EQ(eval("seen.join('|')"),
              "start https://a.example/|js myapp://close?score=7 true true|start MyApp://x|"
              "finish https://a.example/|finish MyApp://x|fail https://a.example/broken");
}

// Compares the whole list of recorded calls, so an additional or missing backend call fails too. A
// folder given as the second argument is resolved under the resource root and gains a final slash:
// 'pages' becomes root + "pages/".
TEST_F(WebViewBindings, LoadHtmlStringWithOneArgumentUsesTheResourceFolder) {
    ASSERT_EQ(eval("var wv = ccui.WebView.create(); wv.loadHTMLString('<p>x</p>');"
                   " wv.loadHTMLString('<p>y</p>', 'pages'); wv.evaluateJS('go()'); 'ok'"),
              "ok");
    ASSERT_NE(last(), nullptr);
    EXPECT_EQ(last()->calls(), (std::vector<std::string>{"loadHTMLString <p>x</p> " + root,
                                                         "loadHTMLString <p>y</p> " + root + "pages/",
                                                         "evaluateJS go()"}));
}

// Three stages: function a is replaced by b, b answers two interface URLs, then null replaces b.
TEST_F(WebViewBindings, ReplacingACallbackReleasesTheOldFunction) {
    ASSERT_EQ(eval("var hits = ''; var wv = ccui.WebView.create(); wv.setJavascriptInterfaceScheme('g');"
                   "wv.setOnJSCallback(function () { hits += 'a'; }); wv.evaluateJS('');"
                   "wv.setOnJSCallback(function () { hits += 'b'; }); 'ok'"),
              "ok");
    // No script variable holds function b, so the collection would take it unless the binding kept
    // it reachable. The two URLs that follow show that it is still callable.
    fullAndShrinkingGC();
    ASSERT_NE(last(), nullptr);
    last()->navigate("g://1");
    last()->navigate("g://2");
    // One b for each of the two URLs and no a, so the replaced function is no longer called.
    EXPECT_EQ(eval("hits"), "bb");
    EXPECT_EQ(eval("wv.setOnJSCallback(null); 'ok'"), "ok");
    // With null stored the interface URL is still handled without an error reaching the test, and
    // hits stays at "bb".
    last()->navigate("g://3");
    EXPECT_EQ(eval("hits"), "bb") << "a null function is stored: calling it fails quietly";
}

}  // namespace web_view_bindings_test
}  // namespace mosaic
