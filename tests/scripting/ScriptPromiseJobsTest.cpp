#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/scripting/js-bindings/manual/network/XMLHTTPRequest.h"
#include "tests/scripting/CoreBindingSceneSupport.h"
#include "tests/support/OneShotHttpServer.h"
#include "tests/support/SceneRenderHarness.h"
#include "tests/support/ScriptReportText.h"

namespace mosaic {
namespace script_promise_jobs_test {
namespace {

using mosaic::script_report_text::lineOf;
using mosaic::script_report_text::occurrences;

// A report the run must give exactly once: the message, at the line of the
// script that holds `at` (where the error was made).
struct ExpectedReport {
    const char* message;
    const char* at;
};

// A game file using promises. It records what ran, in order, in `seen` and
// sets `done` when it is over; "@URL@" is a page the test serves ("pong").
struct PromiseCase {
    const char* name;
    const char* script;
    const char* seen;
    std::vector<ExpectedReport> reports;
    // Text that must not be in the log (a rejection that was handled).
    const char* absent = nullptr;
};

void PrintTo(const PromiseCase& c, std::ostream* os) { *os << c.name; }

const char* const kPreamble =
    "var seen = [], done = false;\n"
    "var scene = new cc.Scene();\n"
    "cc.director.runWithScene(scene);\n"
    "var node = new cc.Node(); scene.addChild(node);\n"
    "function later(seconds) {\n"
    "    return new Promise(function (resolve) { node.scheduleOnce(function () { resolve(); }, seconds); });\n"
    "}\n";

const PromiseCase kPromiseCases[] = {
    {"OrderAgainstCallbacks",
     "Promise.resolve().then(function () { seen.push('then'); }).then(function () { seen.push('chained'); });\n"
     // A callback the script itself causes: its jobs wait for the script.
     "cc.eventManager.addCustomListener('probe', function () {\n"
     "    Promise.resolve().then(function () { seen.push('listener then'); });\n"
     "    seen.push('listener');\n"
     "});\n"
     "cc.eventManager.dispatchCustomEvent('probe');\n"
     "seen.push('script end');\n"
     // Two callbacks of one frame: the first one's jobs run before the second.
     "node.scheduleOnce(function () {\n"
     "    Promise.resolve().then(function () { seen.push('first then'); });\n"
     "    seen.push('first');\n"
     "}, 0);\n"
     "node.scheduleOnce(function () { seen.push('second'); done = true; }, 0);\n",
     "listener,script end,then,listener then,chained,first,first then,second",
     {}},
    {"AwaitAcrossFramesAndAnXhr",
     "function get(url) {\n"
     "    return new Promise(function (resolve) {\n"
     "        var x = new XMLHttpRequest();\n"
     "        x.onload = function () { resolve(x.responseText); };\n"
     "        x.open('GET', url);\n"
     "        x.send();\n"
     "    });\n"
     "}\n"
     "var frames = 0;\n"
     "node.schedule(function () { frames += 1; }, 0);\n"
     "async function run() {\n"
     "    seen.push('start');\n"
     "    await later(0.1);\n"
     "    seen.push('timer after frames ' + (frames > 1));\n"
     "    var text = await get('@URL@');\n"
     "    seen.push('xhr ' + text);\n"
     "    done = true;\n"
     "}\n"
     "run();\n"
     "seen.push('script end');\n",
     "start,script end,timer after frames true,xhr pong",
     {}},
    {"ErrorsInThenAndAsync",
     "Promise.resolve().then(function () {\n"
     "    throw new Error('then broke');\n"
     "});\n"
     "async function run() {\n"
     "    await later(0.05);\n"
     "    throw new Error('async broke');\n"
     "}\n"
     "run();\n"
     "later(0.2).then(function () { seen.push('frames go on'); done = true; });\n",
     "frames go on",
     {{"then broke", "'then broke'"}, {"async broke", "'async broke'"}}},
    {"UnhandledAndHandledRejections",
     "Promise.reject(new Error('nobody handles'));\n"
     "var p = Promise.reject(new Error('handled in the same drain'));\n"
     "Promise.resolve().then(function () { p.catch(function () { seen.push('caught'); }); });\n"
     "Promise.reject(42);\n"
     "later(0.05).then(function () { seen.push('next frame'); done = true; });\n",
     "caught,next frame",
     {{"nobody handles", "'nobody handles'"}, {"uncaught exception: 42", "Promise.reject(42)"}},
     "handled in the same drain"},
};

void promiseTestRegister(JSContext* cx, JS::HandleObject global) { js_register_XMLHttpRequest(cx, global); }

class ScriptPromiseJobs : public CoreBindingSceneTest {
protected:
    void registerMore() override {
        CoreBindingSceneTest::registerMore();
        core->addRegisterCallback(promiseTestRegister);
    }

    // Frames until the script says it is done; the network answers on its
    // own thread, so a frame that finds nothing to do gives it a moment.
    bool runUntilDone() {
        for (int frame = 0; frame < 2000; ++frame) {
            harness->step(1);
            if (eval("done") == "true") return true;
            if (frame > 30) usleep(2000);
        }
        return false;
    }
};

class ScriptPromiseJobTable : public ScriptPromiseJobs, public ::testing::WithParamInterface<PromiseCase> {};

// Jobs run in order when the engine's call returns; what a job or an async
// function throws, and a rejection nobody handled, is reported once as
// "file:line:message" then the stack; a rejection handled in the same
// drain is not; nothing stays pending.
TEST_P(ScriptPromiseJobTable, RunsJobsAndReportsWhatTheyThrowOnce) {
    const PromiseCase& c = GetParam();
    testing::OneShotHttpServer server("pong");
    ASSERT_TRUE(server.ok());
    std::string text = std::string(kPreamble) + c.script;
    const size_t url = text.find("@URL@");
    if (url != std::string::npos) text.replace(url, 5, server.url("/ping"));
    mkdir((root + "game").c_str(), 0755);
    const std::string file = root + "game/" + c.name + ".js";
    std::ofstream(file) << text;
    FileUtils::getInstance()->purgeCachedEntries();

    ::testing::internal::CaptureStdout();
    const bool ran = core->runScript("game/" + std::string(c.name) + ".js");
    const bool finished = ran && runUntilDone();
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ran) << out;
    EXPECT_TRUE(finished) << out;
    EXPECT_FALSE(JS_IsExceptionPending(cx));
    EXPECT_EQ(eval("seen.join()"), c.seen) << out;
    for (const ExpectedReport& r : c.reports) {
        const int line = lineOf(text, r.at);
        ASSERT_GT(line, 0) << r.at;
        const std::string report = file + ":" + std::to_string(line) + ":" + r.message + "\n";
        EXPECT_EQ(occurrences(out, report), 1u) << report << out;
        const size_t at = out.find(report);
        if (at != std::string::npos) {
            EXPECT_EQ(out.find("stack:\n", at), at + report.size()) << out;
        }
    }
    if (c.reports.empty()) {
        EXPECT_EQ(out.find("stack:"), std::string::npos) << out;
    }
    if (c.absent) {
        EXPECT_EQ(out.find(c.absent), std::string::npos) << out;
    }
    core->clearLastError();
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptPromiseJobTable, mosaic_params::ValuesIn(kPromiseCases),
                         [](const ::testing::TestParamInfo<PromiseCase>& info) {
                             return std::string(info.param.name);
                         });

// Jobs still queued when the host cleans up (queued by a call that did not
// drain, as SpiderMonkey-level code may) are dropped with their context:
// none runs, in the old context or the next, and the next has a queue of
// its own.
TEST_F(ScriptPromiseJobs, CleanupDropsQueuedJobsAndTheNextHostRunsItsOwn) {
    ASSERT_EQ(eval("Promise.resolve().then(function () { cc.log('stale job ran'); }); 1"), "1");
    ASSERT_TRUE(core->hasPendingJobs());
    ::testing::internal::CaptureStdout();
    ASSERT_NO_FATAL_FAILURE(restartHost());
    ASSERT_NO_FATAL_FAILURE(runBoot());
    EXPECT_FALSE(core->hasPendingJobs());
    EXPECT_TRUE(core->evalString("Promise.resolve().then(function () { globalThis.fresh = 'ran'; });"));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("stale job ran"), std::string::npos) << out;
    EXPECT_EQ(eval("globalThis.fresh"), "ran") << out;
}

}  // namespace
}  // namespace script_promise_jobs_test
}  // namespace mosaic
