/*
 * Drives the asset update manager from JavaScript and checks what the script sees: events, errors,
 * return values and object lifetimes. The fixture builds a fresh script host and an https server
 * on loopback for each test, and eval() carries every value back as text, so most checks are
 * string comparisons. An update test writes server files, calls publish(), starts the script's
 * update and pumps until a closing event arrives. Script globals such as am, listener and events
 * are the state shared between successive eval() calls, and TearDown() looks up the first two by
 * name.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AssetsManagerTestSupport.h"
#include "NetworkTestPeer.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/network/NetworkTls.h"
#include "engine/platform/FileUtils.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_extension_auto.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"
#include "engine/scripting/js-bindings/manual/extension/jsb_mosaic_extension_manual.h"
#include "engine/scripting/js-bindings/manual/jsb_mosaic_manual.h"
#include "tests/support/FreedNativeText.h"
#include "tests/support/SharedState.h"

namespace assets_manager_binding_test {

using assets_manager_test_support::md5sum;
using network_test_support::LoopbackPeer;

// Replaces the whole file. Binary mode keeps the bytes exact, which the md5 sums and content
// checks depend on. The folder must exist already, since a stream creates none. The temporary
// stream closes at the end of the statement, so the file is complete on return.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
int shell(const std::string& command) { return std::system(command.c_str()); }

// Passed to the core as its registration callback. The general bindings go in before the
// extension's, and the extension's manual part comes last, after its generated classes.
void registerWithExtension(JSContext* cx, JS::HandleObject global) {
    mosaic::js_mosaic_register_all(cx, global);
    mosaic::register_mosaic_js_core(cx, global);
    mosaic::js_mosaic_extension_register_all(cx, global);
    mosaic::js_mosaic_extension_register_manual(cx, global);
}

// A script host with the extension module, and a hot-update server on
// 127.0.0.1 that the script's manager updates from.
class AssetsManagerBindingTest : public ::testing::Test {
protected:
    // An update puts its storage folder first among the search paths.
    mosaic::testing::SharedStateReset sharedStateReset;
    // Order matters here: the server must be up before its URL can go into manifests, and the
    // search path and jsb_prepare.js are in place before the host starts. A failed ASSERT leaves
    // SetUp() at that point.
    void SetUp() override {
        mosaic::Director::getInstance()->getEventDispatcher()->setEnabled(true);
        // The process id keeps test processes running side by side out of each other's folders;
        // the rm -rf below clears what an earlier process with the same id left.
        dir = network_test_support::scratchRoot() + "/am-binding-" + std::to_string(getpid()) + "/";
        shell("rm -rf '" + dir + "' && mkdir -p '" + dir + "server' '" + dir + "app/script' '" + dir + "update'");
        certs = network_test_support::testCertificates();
        ASSERT_FALSE(certs.empty());
        mosaic::network::NetworkTls::setExtraCaFile(certs + "/ca.pem");
        peer = std::make_unique<LoopbackPeer>(network_test_support::httpPeerArgs(dir + "server", certs));
        ASSERT_TRUE(peer->ok());
        base = peer->url("/files/", "https");
        mosaic::FileUtils* fu = mosaic::FileUtils::getInstance();
        // Taken before the override below, so that TearDown() can put the same list back.
        savedPaths = fu->getSearchPaths();
        writeText(dir + "app/script/jsb_prepare.js", "var prepared = true;");
        fu->setDefaultResourceRootPath(dir + "app/");
        fu->setSearchPaths({dir + "app/"});
        // Drops path lookups remembered from earlier tests, which used other folders.
        fu->purgeCachedEntries();
        mosaic::ScriptEngineManager::getInstance()->setScriptEngine(mosaic::ScriptingCore::getInstance());
        core = mosaic::ScriptingCore::getInstance();
        // Restarts the host from nothing, so globals of an earlier test cannot show up in this
        // one. The callback is added before start() so that the extension classes are there when
        // the first script runs.
        core->cleanup();
        core->initRegister();
        core->addRegisterCallback(registerWithExtension);
        core->start();
        ASSERT_TRUE(core->isRunning());
    }
    void TearDown() override {
        // Needs the host still running, so it precedes cleanup(). The globalThis checks let tests
        // pass through that never defined a listener or am; reading a bare undeclared name would
        // throw.
        run("if (globalThis.listener) cc.Director.getInstance().getEventDispatcher().removeListener(listener);"
            "if (globalThis.am) am.release();");
        network_test_support::pumpFor(0.05);
        core->cleanup();
        core->initRegister();
        mosaic::network::NetworkTls::setExtraCaFile("");
        mosaic::FileUtils* fu = mosaic::FileUtils::getInstance();
        fu->setSearchPaths(savedPaths);
        fu->purgeCachedEntries();
        // The server goes before the folder it serves is deleted.
        peer.reset();
        shell("rm -rf '" + dir + "'");
    }

    // The assets argument is ready-made JSON, either empty or asset() results joined by commas. It
    // is pasted between the braces unchecked. All URLs point at the test server, and "scripts" is
    // a path relative to the manifest's root, as the ManifestSearchPaths row shows.
    std::string manifest(const std::string& version, const std::string& assets) {
        return "{\"version\":\"" + version + "\",\"remoteVersionUrl\":\"" + base +
               "version.manifest\",\"remoteManifestUrl\":\"" + base + "project.manifest\",\"packageUrl\":\"" + base +
               "\",\"searchPaths\":[\"scripts\"],\"assets\":{" + assets + "}}";
    }
    // One entry of the assets object: asset("a.txt", "ab") gives "a.txt":{"md5":"ab"}. Neither
    // argument is escaped.
    std::string asset(const std::string& name, const std::string& md5) {
        return "\"" + name + "\":{\"md5\":\"" + md5 + "\"}";
    }
    // Sets up an update from 1.0 to the given version. The local manifest lists no assets, so each
    // asset in the remote one counts as new and has to be fetched. Asset files are written by the
    // caller beforehand, because their md5 goes into the assets text.
    void publish(const std::string& version, const std::string& assets) {
        writeText(dir + "server/project.manifest", manifest(version, assets));
        writeText(dir + "server/version.manifest", manifest(version, ""));
        writeText(dir + "app/project.manifest", manifest("1.0", ""));
        // The local manifest has just been created or replaced, so older lookups of it must not be
        // reused.
        mosaic::FileUtils::getInstance()->purgeCachedEntries();
    }

    // Evaluates a script; its value as text ("<error: ...>" when it threw).
    std::string eval(const std::string& code) {
        JSContext* cx = core->getGlobalContext();
        if (!cx) return "<no host>";
        JS::RootedValue v(cx);
        // The indirect call (0, eval) runs the code in global scope, so a var declared in one
        // eval() is still there in the next. Since the code is parsed inside the try, even a
        // syntax error comes back as "<error: ...>". String() turns null into "null" and 100 into
        // "100".
        std::string wrapped = "(function(){ try { return String((0, eval)(" + quote(code) +
                              ")); } catch (e) { return '<error: ' + (e && e.message || e) + '>'; } })()";
        if (!core->evalString(wrapped.c_str(), &v) || !v.isString()) return "<no result>";
        JS::RootedString str(cx, v.toString());
        JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, str);
        return chars ? chars.get() : "";
    }
    // Evaluates a script that must not throw: a throw fails the test.
    void run(const std::string& code) {
        const std::string result = eval(code);
        // Only a result that starts with "<error" counts as a throw; the same text further in does
        // not.
        EXPECT_TRUE(result.rfind("<error", 0) != 0 && result != "<no result>" && result != "<no host>")
            << code << "\n  gave " << result;
    }
    // Makes a JavaScript string literal of the code: say "x" becomes "say \"x\"". Only quotes,
    // backslashes and newlines are handled, so other control characters go through as they are.
    static std::string quote(const std::string& code) {
        std::string out = "\"";
        for (char c : code) {
            if (c == '"' || c == '\\') out += '\\';
            // A raw line break would end the literal early, so backslash and n take its place.
            if (c == '\n') {
                out += "\\n";
                continue;
            }
            out += c;
        }
        return out + "\"";
    }

    // The script's manager, listener and record of every event it heard.
    void startScriptUpdate() {
        const std::string script =
            "var events = []; var kept = null;"
            "var am = new cc.AssetsManager('" + dir + "app/project.manifest', '" + dir + "update');"
            "am.retain(); var oldLocal = am.getLocalManifest();"
            "var listener = cc.EventListenerAssetsManager.create(am, function (e) {"
            "  kept = e;"
            "  events.push({code: e.getEventCode(), id: e.getAssetId(), msg: e.getMessage(),"
            "               pct: e.getPercent(), byFile: e.getPercentByFile(), curle: e.getCURLECode(),"
            "               mine: e.getAssetsManagerEx() === am, name: e.getEventName()});"
            "});"
            "cc.Director.getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);"
            "am.update(); 'started'";
        // A fatal failure returns from this helper only, so callers check HasFatalFailure() before
        // going on.
        ASSERT_EQ(eval(script), "started");
    }
    // Takes a comma-separated list that is pasted into a script array: "8, 9" asks whether any
    // event so far had code 8 or 9. Events already recorded count too. Returns false if none turns
    // up before the limit.
    bool waitForCode(const std::string& codes) {
        return network_test_support::pumpUntil(
            [&] { return eval("events.some(function (e) { return [" + codes + "].indexOf(e.code) >= 0; })") == "true"; },
            30);
    }
    // The record in order of arrival, for example "6(a.txt) 8()". Tests search it for such pairs
    // and print it when a check fails.
    std::string heard() { return eval("events.map(function (e) { return e.code + '(' + e.id + ')'; }).join(' ')"); }

    // dir ends in a slash, so file names are appended directly; certs does not.
    std::string dir, certs, base;
    std::unique_ptr<LoopbackPeer> peer;
    std::vector<std::string> savedPaths;
    // Set by SetUp() and not owned here; eval() works through it.
    mosaic::ScriptingCore* core = nullptr;
};

}  // namespace assets_manager_binding_test

using namespace assets_manager_binding_test;

// Two new files on the server and none listed locally, so both are downloaded. Code 6 reports a
// finished file, 7 a failed one, 5 progress, and 8 or 9 closes the update as good or failed.
TEST_F(AssetsManagerBindingTest, EveryStepOfAnUpdateReachesTheScriptListener) {
    writeText(dir + "server/a.txt", "alpha");
    writeText(dir + "server/b.txt", "bravo-bravo");
    publish("2.0", asset("a.txt", md5sum(dir + "server/a.txt")) + "," + asset("b.txt", md5sum(dir + "server/b.txt")));
    startScriptUpdate();
    if (HasFatalFailure()) return;
    // Waiting for 9 as well lets a failed update end the wait at once and be reported with its
    // events, instead of running into the limit.
    ASSERT_TRUE(waitForCode("8, 9")) << heard();
    const std::string codes = heard();
    EXPECT_NE(codes.find("6(a.txt)"), std::string::npos) << codes;
    EXPECT_NE(codes.find("6(b.txt)"), std::string::npos) << codes;
    EXPECT_EQ(eval("events.filter(function (e) { return e.code === 8; }).length"), "1") << codes;
    EXPECT_EQ(eval("events.filter(function (e) { return e.code === 9 || e.code === 7; }).length"), "0") << codes;
    // Nothing may follow the closing event.
    EXPECT_EQ(eval("events[events.length - 1].code"), "8") << codes;
    EXPECT_EQ(eval("events.filter(function (e) { return e.code === 5 && e.msg.length > 0; })[0].msg"),
              "Start to update 2 files from remote package.");
    // Progress climbs to the whole update, file by file.
    EXPECT_EQ(eval("events.filter(function (e) { return e.code === 5; }).map(function (e) { return e.byFile; })"
                   ".reduce(function (a, b) { return Math.max(a, b); }, 0)"),
              "100");
    // Compares each event of any code with the one before it, so the share of files done may stay
    // level but not fall.
    EXPECT_EQ(eval("events.every(function (e, i) { return i === 0 || e.byFile >= events[i - 1].byFile; })"), "true");
    // mine compares with ===, so the event must hand back the script's own manager object and not
    // a second wrapper for it.
    EXPECT_EQ(eval("events.every(function (e) { return e.mine && e.curle === 0; })"), "true");
    EXPECT_EQ(eval("events[0].name.indexOf('__cc_assets_manager_')"), "0");
    // The remote manifest became the local one.
    EXPECT_EQ(eval("am.getState()"), "10");
    EXPECT_EQ(eval("am.getRemoteManifest()"), "null");
    EXPECT_EQ(eval("am.getLocalManifest().getVersion()"), "2.0");
    // The script still holds the wrapper of the 1.0 manifest, but its native object went away with
    // the replacement. The call has to throw rather than reach freed memory.
    EXPECT_EQ(eval("oldLocal.getVersion()"),
              "<error: js_mosaic_extension_Manifest_getVersion : Invalid Native Object>");
    // The event lived for its dispatch only.
    EXPECT_EQ(eval("kept.getMessage()"),
              "<error: js_mosaic_extension_EventAssetsManagerEx_getMessage : Invalid Native Object>");
    // The download lands in the storage folder under its asset name.
    std::ifstream updated(dir + "update/b.txt");
    std::string text((std::istreambuf_iterator<char>(updated)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "bravo-bravo");
}

// One missing file fails the update as a whole, yet the other file is still fetched and reported.
// The closing event is 9, with no 8 anywhere in the record.
TEST_F(AssetsManagerBindingTest, FailedUpdateReachesTheScriptListenerWithItsError) {
    writeText(dir + "server/a.txt", "alpha");
    // b.txt is in the manifest but not on the server.
    publish("2.0", asset("a.txt", md5sum(dir + "server/a.txt")) + "," + asset("b.txt", "0123456789abcdef0123456789abcdef"));
    startScriptUpdate();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitForCode("8, 9")) << heard();
    const std::string codes = heard();
    EXPECT_NE(codes.find("6(a.txt)"), std::string::npos) << codes;
    EXPECT_NE(codes.find("7(b.txt)"), std::string::npos) << codes;
    EXPECT_EQ(eval("events[events.length - 1].code"), "9") << codes;
    EXPECT_EQ(eval("events.filter(function (e) { return e.code === 8; }).length"), "0") << codes;
    // The event for the failed file has to carry some message; its wording is left open.
    EXPECT_EQ(eval("events.filter(function (e) { return e.code === 7; })[0].msg.length > 0"), "true");
    EXPECT_EQ(eval("am.getState()"), "11");
}

// Both calls raise their event before returning: the script joins the record in the same
// evaluation, with no pumping between, and finds one 0 for checkUpdate() and one for update().
TEST_F(AssetsManagerBindingTest, MissingLocalManifestIsAnEventNotAScriptError) {
    const std::string script =
        "var events = [];"
        "var am = cc.AssetsManager.create('" + dir + "app/none.manifest', '" + dir + "update'); am.retain();"
        "var listener = cc.EventListenerAssetsManager.create(am, function (e) { events.push(e.getEventCode()); });"
        "cc.Director.getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);"
        "am.checkUpdate(); am.update(); events.join(',')";
    EXPECT_EQ(eval(script), "0,0");
}

// The callback records the code before it throws, so three calls give "0,0,0" only if the listener
// stays registered after each throw. The error must not reach the calling script either, or eval()
// would return "<error: ...>".
TEST_F(AssetsManagerBindingTest, ThrowingCallbackStillHearsTheNextEvent) {
    const std::string script =
        "var events = [];"
        "var am = cc.AssetsManager.create('" + dir + "app/none.manifest', '" + dir + "update'); am.retain();"
        "var listener = cc.EventListenerAssetsManager.create(am, function (e) {"
        "  events.push(e.getEventCode()); throw new Error('listener failed'); });"
        "cc.Director.getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);"
        "am.checkUpdate(); am.checkUpdate(); am.update(); events.join(',')";
    EXPECT_EQ(eval(script), "0,0,0");
}

// loose is never retained, while kept is. Clearing the autorelease pool by hand stands for the end
// of a frame: it frees loose and leaves kept with the script's own reference, until release()
// gives that up.
TEST_F(AssetsManagerBindingTest, RetainKeepsTheManagerPastTheFrameAndReleaseLetsItGo) {
    writeText(dir + "app/project.manifest", manifest("1.0", ""));
    const std::string path = dir + "app/project.manifest";
    ASSERT_EQ(eval("var loose = new cc.AssetsManager('" + path + "', 'u'); var kept = cc.AssetsManager.create('" +
                   path + "', 'u'); String(kept.retain())"),
              "undefined");
    mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
    // An object freed by the pool under a live wrapper gets a longer explanation, built by
    // freedNativeText(), than the plain text expected for kept at the end.
    EXPECT_EQ(eval("loose.getState()"), "<error: " +
                                            mosaic::testing::freedNativeText("js_mosaic_extension_AssetsManagerEx_getState",
                                                                             "cc.AssetsManager") +
                                            ">");
    EXPECT_EQ(eval("kept.getState()"), "0");
    EXPECT_EQ(eval("String(kept.release())"), "undefined");
    mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
    // Released by the script, not by the pool: the plain text.
    EXPECT_EQ(eval("kept.getState()"), "<error: js_mosaic_extension_AssetsManagerEx_getState : Invalid Native Object>");
}

// One row of the table below. The name becomes part of the test name, so it must be unique and use
// only letters, digits and underscores. In script and result, "APP/" stands for the test's app
// folder, which is known only at run time.
struct ScriptErrorCase {
    const char* name;
    const char* script;
    const char* result;
};

// Adds the row parameter to the fixture, so each row runs with its own host, server and folders.
class AssetsManagerBindingErrorTest : public AssetsManagerBindingTest,
                                      public ::testing::WithParamInterface<ScriptErrorCase> {};

TEST_P(AssetsManagerBindingErrorTest, ScriptSeesTheBindingsAnswer) {
    writeText(dir + "app/project.manifest", manifest("1.0", ""));
    std::string script = GetParam().script;
    const std::string marker = "APP/";
    // Searches from the front after each replacement, so the loop ends only because the inserted
    // path does not itself contain "APP/"; its lowercase "app/" does not match.
    for (size_t at; (at = script.find(marker)) != std::string::npos;) script.replace(at, marker.size(), dir + "app/");
    std::string result = GetParam().result;
    for (size_t at; (at = result.find(marker)) != std::string::npos;) result.replace(at, marker.size(), dir + "app/");
    EXPECT_EQ(eval(script), result);
}

// Argument errors differ by kind of call: a constructor reports a processing error, a static
// create() a wrong count, and a method also gives both counts. Numbers are accepted as strings,
// and the storage path gains a slash, hence "2/". In EventNullManager, join() prints null and
// empty text as nothing, so "|3|||0|0|n" reads as no manager, code 3, no asset id, no message, two
// zero percentages and the name n. A listener without a manager or a callable callback is still
// created, but checkAvailable() gives false.
INSTANTIATE_TEST_SUITE_P(
    Rows, AssetsManagerBindingErrorTest,
    mosaic_params::Values(
        ScriptErrorCase{"NoArguments", "new cc.AssetsManager()",
                        "<error: js_mosaic_extension_AssetsManagerEx_constructor : Error processing arguments>"},
        ScriptErrorCase{"OneArgument", "new cc.AssetsManager('x')",
                        "<error: js_mosaic_extension_AssetsManagerEx_constructor : Error processing arguments>"},
        ScriptErrorCase{"CreateOneArgument", "cc.AssetsManager.create('x')",
                        "<error: js_mosaic_extension_AssetsManagerEx_create : wrong number of arguments>"},
        ScriptErrorCase{"CreateNumbers", "cc.AssetsManager.create(1, 2).getStoragePath()", "2/"},
        ScriptErrorCase{"StateCount", "new cc.AssetsManager('x', 'y').getState(1)",
                        "<error: js_mosaic_extension_AssetsManagerEx_getState : wrong number of arguments: 1, was "
                        "expecting 0>"},
        ScriptErrorCase{"EventPlainManager", "new cc.EventAssetsManager('n', {}, 3)", "<error: Invalid Native Object>"},
        ScriptErrorCase{"EventNullManager",
                        "var e = new cc.EventAssetsManager('n', null, 3); [e.getAssetsManagerEx(), e.getEventCode(),"
                        " e.getAssetId(), e.getMessage(), e.getPercent(), e.getPercentByFile(), e.getEventName()].join('|')",
                        "|3|||0|0|n"},
        ScriptErrorCase{"ListenerCreateCount", "cc.EventListenerAssetsManager.create(null)",
                        "<error: js_mosaic_extension_EventListenerAssetsManagerEx_create : wrong number of arguments>"},
        ScriptErrorCase{"ListenerCreateString", "cc.EventListenerAssetsManager.create('x', function () {})",
                        "<error: js_mosaic_extension_EventListenerAssetsManagerEx_create : Error processing arguments>"},
        ScriptErrorCase{"ListenerNullManager",
                        "cc.EventListenerAssetsManager.create(null, function () {}).checkAvailable()", "false"},
        ScriptErrorCase{"ListenerInitCount", "new cc.EventListenerAssetsManager().init(null)",
                        "<error: js_mosaic_extension_EventListenerAssetsManagerEx_init : wrong number of arguments: 1, "
                        "was expecting 2>"},
        ScriptErrorCase{"ListenerInitUnbound",
                        "cc.EventListenerAssetsManager.prototype.init.call({}, null, function () {})",
                        "<error: js_mosaic_extension_EventListenerAssetsManagerEx_init : Invalid Native Object>"},
        ScriptErrorCase{"ListenerInitBinds",
                        "var m = new cc.AssetsManager('APP/project.manifest', 'u'); var l = new "
                        "cc.EventListenerAssetsManager(); [l.checkAvailable(), l.init(m, function () {}), "
                        "l.checkAvailable()].join(',')",
                        "false,true,true"},
        ScriptErrorCase{"ManifestRows",
                        "var f = new cc.AssetsManager('APP/project.manifest', 'u').getLocalManifest();"
                        " [f.isLoaded(), f.getVersion(), f.getSearchPaths()[0] === 'APP/'].join(',')",
                        "true,1.0,true"},
        ScriptErrorCase{"ManifestSearchPaths",
                        "new cc.AssetsManager('APP/project.manifest', 'u').getLocalManifest().getSearchPaths().join(',')",
                        "APP/,APP/scripts/"},
        ScriptErrorCase{"ManifestRefusesNew", "new cc.Manifest()",
                        "<error: cc.Manifest cannot be constructed with new>"},
        ScriptErrorCase{"ListenerNumberCallback",
                        "var m = new cc.AssetsManager('APP/project.manifest', 'u');"
                        " cc.EventListenerAssetsManager.create(m, 5).checkAvailable()",
                        "false"},
        ScriptErrorCase{"RetainReturnsUndefined",
                        "var m = new cc.AssetsManager('x', 'y'); var r = m.retain(); m.release(); String(r)",
                        "undefined"}),
    [](const ::testing::TestParamInfo<ScriptErrorCase>& info) { return std::string(info.param.name); });
