#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/Configuration.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/platform/FileUtils.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"
#include "support/ChildOfThisBinary.h"
#include "support/ScriptEval.h"
#include "support/SharedState.h"

namespace mosaic {
namespace scripting_core_test {

int scriptingTestCallbackRuns = 0;
bool scriptingTestSawPrepare = false;

void scriptingTestCountingCallback(JSContext* cx, JS::HandleObject global) {
    ++scriptingTestCallbackRuns;
    bool found = false;
    JS_HasProperty(cx, global, "preparedValue", &found);
    scriptingTestSawPrepare = found;
}

// A host on a fresh resource root per test; the host is always cleaned up so
// no context outlives the test (a live context at process exit crashes).
class ScriptingCoreTest : public ::testing::Test {
protected:
    // Gives back the search paths and writable path the case sets.
    ::mosaic::testing::SharedStateReset sharedStateReset;
    void SetUp() override {
        static int counter = 0;
        root = std::string(MOSAIC_TEST_TMP_DIR) + "/scripting_" + std::to_string(getpid()) + "_" +
               std::to_string(++counter) + "/";
        writable = root + "writable/";
        mkdir(root.c_str(), 0755);
        mkdir(writable.c_str(), 0755);
        mkdir((root + "script").c_str(), 0755);
        fu = FileUtils::getInstance();
        ASSERT_NE(fu, nullptr);
        fu->setDefaultResourceRootPath(root);
        fu->setWritablePath(writable);
        fu->setSearchPaths({root});
        core = ScriptingCore::getInstance();
        core->cleanup();
        core->initRegister();
        scriptingTestCallbackRuns = 0;
        scriptingTestSawPrepare = false;
    }
    void TearDown() override {
        core->cleanup();
        core->initRegister();
        core->setObjectValidHook(nullptr);
        core->setCloseHandler(nullptr);
        core->clearCleanupHooks();
    }

    void write(const std::string& rel, const std::string& text) {
        std::ofstream(root + rel, std::ios::binary) << text;
        fu->purgeCachedEntries();
    }
    void startHost() {
        core->start();
        ASSERT_TRUE(core->isRunning());
        core->clearLastError();
    }
    // Evaluates an expression and answers its value as text.
    std::string eval(const std::string& expr) { return testing::evalThroughHost(core, expr); }
    // Runs a script file; a failure shows the script's file and line.
    void expectRuns(const std::string& path) {
        core->clearLastError();
        EXPECT_TRUE(core->runScript(path)) << core->getLastError();
        EXPECT_EQ(core->getLastError(), "");
    }

    std::string root, writable;
    FileUtils* fu = nullptr;
    ScriptingCore* core = nullptr;
};

TEST_F(ScriptingCoreTest, PrecompiledScriptRunsInPlaceOfSource) {
    write("main.js", "globalThis.which = 'source';");
    startHost();
    ASSERT_TRUE(core->precompileSource("globalThis.which = 'bytecode';", "main.js", root + "main.jsc"));
    fu->purgeCachedEntries();
    expectRuns("main.js");
    EXPECT_EQ(eval("which"), "bytecode");
}

TEST_F(ScriptingCoreTest, PrecompiledScriptKeepsItsNameInErrors) {
    startHost();
    ASSERT_TRUE(core->precompileSource("var x = 1;\nthrow new Error('boom');", "game/throw.js", root + "t.jsc"));
    fu->purgeCachedEntries();
    EXPECT_FALSE(core->runScript("t.js"));
    EXPECT_NE(core->getLastError().find("game/throw.js:2:"), std::string::npos) << core->getLastError();
    EXPECT_NE(core->getLastError().find("boom"), std::string::npos);
}

struct ScriptingCoreCorruptCase {
    const char* name;
    int mode;  // 0 empty, 1 garbage, 2 truncated, 3 body byte flipped, 4 header flipped
};

class ScriptingCoreCorruptJscTest : public ScriptingCoreTest,
                                    public ::testing::WithParamInterface<ScriptingCoreCorruptCase> {};

TEST_P(ScriptingCoreCorruptJscTest, FallsBackToSource) {
    write("main.js", "globalThis.which = 'source';");
    startHost();
    ASSERT_TRUE(core->precompileSource("globalThis.which = 'bytecode';", "main.js", root + "main.jsc"));
    std::string bytes;
    {
        std::ifstream in(root + "main.jsc", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 40u);
    switch (GetParam().mode) {
        case 0: bytes.clear(); break;
        case 1: bytes.assign(400, char(0xAB)); break;
        case 2: bytes.resize(bytes.size() / 2); break;
        case 3: bytes[bytes.size() - 7] ^= 0x5A; break;
        case 4: bytes[5] ^= 0x01; break;
    }
    write("main.jsc", bytes);
    expectRuns("main.js");
    EXPECT_EQ(eval("which"), "source");
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptingCoreCorruptJscTest,
                         mosaic_params::Values(ScriptingCoreCorruptCase{"empty", 0}, ScriptingCoreCorruptCase{"garbage", 1},
                                           ScriptingCoreCorruptCase{"truncated", 2},
                                           ScriptingCoreCorruptCase{"bodyFlip", 3},
                                           ScriptingCoreCorruptCase{"headerFlip", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptingCoreTest, BytecodeFromTheWritableFolderIsNeverDecoded) {
    write("main.js", "globalThis.which = 'source';");
    startHost();
    ASSERT_TRUE(core->precompileSource("globalThis.which = 'downloaded';", "main.js", writable + "main.jsc"));
    fu->setSearchPaths({writable, root});  // the update folder first, as a hot update would
    fu->purgeCachedEntries();
    ASSERT_TRUE(fu->isFileExist("main.jsc"));
    expectRuns("main.js");
    EXPECT_EQ(eval("which"), "source");
}

// A hot update's folder comes first in the search paths. Its bytecode is
// refused, and the search goes on: the update's source, else the shipped
// bytecode, else the shipped source.
struct ScriptingCoreUpdateCase {
    const char* name;
    bool shippedBytecode, shippedSource, updateBytecode, updateSource;
    const char* runs;
};

class ScriptingCoreUpdateSearchTest : public ScriptingCoreTest,
                                      public ::testing::WithParamInterface<ScriptingCoreUpdateCase> {};

TEST_P(ScriptingCoreUpdateSearchTest, RefusedDownloadedBytecodeFallsToTheNextCandidate) {
    const ScriptingCoreUpdateCase& c = GetParam();
    const std::string update = writable + "update/";
    mkdir(update.c_str(), 0755);
    startHost();
    if (c.shippedBytecode) {
        ASSERT_TRUE(core->precompileSource("globalThis.which = 'shipped bytecode';", "mod.js", root + "mod.jsc"));
    }
    if (c.shippedSource) write("mod.js", "globalThis.which = 'shipped source';");
    if (c.updateBytecode) {
        ASSERT_TRUE(core->precompileSource("globalThis.which = 'update bytecode';", "mod.js", update + "mod.jsc"));
    }
    if (c.updateSource) std::ofstream(update + "mod.js") << "globalThis.which = 'update source';";
    fu->setSearchPaths({update, root});
    fu->purgeCachedEntries();

    ::testing::internal::CaptureStdout();
    core->clearLastError();
    const bool ran = core->runScript("mod.js");
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(ran) << core->getLastError();
    EXPECT_EQ(eval("which"), c.runs);
    if (c.updateBytecode) {
        // Once, naming the file that ran and the one refused.
        const size_t at = log.find("is downloaded bytecode, which never runs");
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.find("is downloaded bytecode", at + 1), std::string::npos) << log;
        EXPECT_NE(log.find(update + "mod.jsc"), std::string::npos) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptingCoreUpdateSearchTest,
    mosaic_params::Values(
        ScriptingCoreUpdateCase{"BytecodeOnlyGame", true, false, false, false, "shipped bytecode"},
        ScriptingCoreUpdateCase{"BytecodeOnlyGameWithUpdateBytecode", true, false, true, false, "shipped bytecode"},
        ScriptingCoreUpdateCase{"ShippedBothWithUpdateBytecode", true, true, true, false, "shipped bytecode"},
        ScriptingCoreUpdateCase{"UpdateSource", true, false, true, true, "update source"},
        ScriptingCoreUpdateCase{"ShippedSourceWithUpdateBytecode", false, true, true, false, "shipped source"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScriptingCoreVerifiedCase {
    const char* name;
    const char* file;      // below the writable folder
    const char* listedAs;  // manifest asset path; empty: not listed
    bool rightDigest;
    const char* expected;
};

class ScriptingCoreUpdateBytecodeTest : public ScriptingCoreTest,
                                        public ::testing::WithParamInterface<ScriptingCoreVerifiedCase> {};

// Bytecode of an update runs only when the update's manifest vouches for it.
TEST_P(ScriptingCoreUpdateBytecodeTest, RunsOnlyVerifiedBytecode) {
    const ScriptingCoreVerifiedCase& c = GetParam();
    write("main.js", "globalThis.which = 'source';");
    startHost();
    mkdir((writable + "update").c_str(), 0755);
    const std::string jsc = writable + c.file;
    ASSERT_TRUE(core->precompileSource("globalThis.which = 'downloaded';", "main.js", jsc));
    std::string digest = "00000000000000000000000000000000";
    if (c.rightDigest) {
        FILE* p = popen(("md5sum '" + jsc + "'").c_str(), "r");
        char line[128] = {0};
        ASSERT_TRUE(p && fgets(line, sizeof line, p));
        pclose(p);
        digest = std::string(line).substr(0, 32);
        for (char& ch : digest) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    std::string manifest = "{\"version\":\"2\",\"assets\":{";
    if (c.listedAs[0]) manifest += std::string("\"k\":{\"path\":\"") + c.listedAs + "\",\"md5\":\"" + digest + "\"}";
    manifest += "}}";
    std::ofstream(writable + "update/project.manifest") << manifest;
    fu->setSearchPaths({writable + "update/", writable, root});
    fu->purgeCachedEntries();
    expectRuns("main.js");
    EXPECT_EQ(eval("which"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptingCoreUpdateBytecodeTest,
    mosaic_params::Values(ScriptingCoreVerifiedCase{"verified", "update/main.jsc", "main.jsc", true, "downloaded"},
                      ScriptingCoreVerifiedCase{"wrong_digest", "update/main.jsc", "main.jsc", false, "source"},
                      ScriptingCoreVerifiedCase{"not_listed", "update/main.jsc", "", true, "source"},
                      ScriptingCoreVerifiedCase{"outside_update", "main.jsc", "../main.jsc", true, "source"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptingCoreTest, CompilesOnceRunsTwiceAndCleanScriptRecompiles) {
    write("count.js", "globalThis.n = (globalThis.n || 0) + 1;");
    startHost();
    expectRuns("count.js");
    expectRuns("count.js");
    EXPECT_EQ(eval("n"), "2");
    EXPECT_EQ(core->getCompileCount(), 1u);
    core->cleanScript("count.js");
    EXPECT_EQ(core->getScript("count.js"), nullptr);
    write("count.js", "globalThis.n = 100;");
    expectRuns("count.js");
    EXPECT_EQ(core->getCompileCount(), 2u);
    EXPECT_EQ(eval("n"), "100") << "the changed file is read again";
    EXPECT_EQ(eval("__cleanScript('count.js'); require('count.js'); n"), "100");
    EXPECT_EQ(core->getCompileCount(), 3u);
}

struct ScriptingCoreJscNameCase {
    const char* path;
    const char* jsc;
};
class ScriptingCoreJscNameTest : public ::testing::TestWithParam<ScriptingCoreJscNameCase> {};

TEST_P(ScriptingCoreJscNameTest, StripsOnlyTheLastComponentsExtension) {
    EXPECT_EQ(ScriptingCore::bytecodePathFor(GetParam().path), GetParam().jsc);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptingCoreJscNameTest,
                         mosaic_params::Values(ScriptingCoreJscNameCase{"main.js", "main.jsc"},
                                           ScriptingCoreJscNameCase{"a.b/c", "a.b/c.jsc"},
                                           ScriptingCoreJscNameCase{"src/x.y.js", "src/x.y.jsc"},
                                           ScriptingCoreJscNameCase{"noext", "noext.jsc"},
                                           ScriptingCoreJscNameCase{"dir/.hidden", "dir/.hidden.jsc"},
                                           ScriptingCoreJscNameCase{"/abs/p.q/r.js", "/abs/p.q/r.jsc"}));

TEST_F(ScriptingCoreTest, DottedFolderDoesNotPickAnUnrelatedBytecodeFile) {
    mkdir((root + "a.b").c_str(), 0755);
    write("a.b/c", "globalThis.which = 'c';");
    startHost();
    ASSERT_TRUE(core->precompileSource("globalThis.which = 'unrelated a';", "a.js", root + "a.jsc"));
    fu->purgeCachedEntries();
    expectRuns("a.b/c");
    EXPECT_EQ(eval("which"), "c");
}

TEST_F(ScriptingCoreTest, RegistrationRunsAfterPrepareInOrderAndWithoutIt) {
    core->addRegisterCallback(scriptingTestCountingCallback);
    startHost();
    EXPECT_EQ(scriptingTestCallbackRuns, 1) << "a missing jsb_prepare.js does not stop the start";
    EXPECT_FALSE(scriptingTestSawPrepare);
    EXPECT_EQ(eval("typeof require"), "function") << "registerDefaultClasses ran first";
    core->cleanup();
    EXPECT_EQ(core->getRegisterCallbackCount(), 0u);

    write("script/jsb_prepare.js", "globalThis.preparedValue = 7;");
    core->initRegister();
    core->addRegisterCallback(scriptingTestCountingCallback);
    core->addRegisterCallback(scriptingTestCountingCallback);  // duplicates stay
    startHost();
    EXPECT_EQ(scriptingTestCallbackRuns, 3);
    EXPECT_TRUE(scriptingTestSawPrepare);
}

TEST_F(ScriptingCoreTest, SecondStartWithoutCleanupStartsClean) {
    write("count.js", "globalThis.n = (globalThis.n || 0) + 1;");
    core->addRegisterCallback(scriptingTestCountingCallback);
    startHost();
    expectRuns("count.js");
    EXPECT_EQ(core->getScriptCacheSize(), 1u);
    startHost();
    EXPECT_EQ(core->getScriptCacheSize(), 0u) << "no script of the old context survives";
    EXPECT_EQ(scriptingTestCallbackRuns, 2) << "the registrations run again";
    EXPECT_EQ(eval("typeof n"), "undefined");
    expectRuns("count.js");
    EXPECT_EQ(eval("n"), "1");
}

// A context made ahead of the start is the one the start uses: a second
// context on this thread, left over or made twice, would abort SpiderMonkey.
TEST_F(ScriptingCoreTest, PreparedEngineIsTakenByTheNextStart) {
    int handedOver = 0;
    core->prepareEngine([&] { ++handedOver; });
    EXPECT_EQ(handedOver, 1);
    EXPECT_TRUE(core->hasPreparedEngine());
    EXPECT_FALSE(core->isRunning()) << "no global and no registrations before the start";
    core->prepareEngine([&] { ++handedOver; });
    EXPECT_EQ(handedOver, 2) << "the work handed over runs though nothing is made";
    core->addRegisterCallback(scriptingTestCountingCallback);
    startHost();
    EXPECT_FALSE(core->hasPreparedEngine());
    EXPECT_EQ(scriptingTestCallbackRuns, 1);
    EXPECT_EQ(eval("[1, 2, 3].map(x => x * 2).join()"), "2,4,6") << "self-hosted code is loaded";
    EXPECT_EQ(eval("typeof require"), "function");
}

TEST_F(ScriptingCoreTest, PreparedEngineWhileRunningOrUnusedLeavesOneContext) {
    startHost();
    int handedOver = 0;
    core->prepareEngine([&] { ++handedOver; });
    EXPECT_EQ(handedOver, 1);
    EXPECT_FALSE(core->hasPreparedEngine()) << "a running host keeps its own context";
    EXPECT_EQ(eval("1 + 1"), "2");
    core->cleanup();

    core->prepareEngine();
    EXPECT_TRUE(core->hasPreparedEngine());
    core->cleanup();
    EXPECT_FALSE(core->hasPreparedEngine()) << "cleanup drops a context no start took";
    core->initRegister();
    startHost();
    EXPECT_EQ(eval("typeof __getVersion"), "function");
}

TEST_F(ScriptingCoreTest, ResetRebuildsTheRuntime) {
    startHost();
    EXPECT_EQ(eval("globalThis.old = 1; typeof old"), "number");
    ScriptEvent restart(kRestartGame, nullptr);
    EXPECT_EQ(core->sendEvent(&restart), 0) << "a restart is handled, but answers false";
    EXPECT_FALSE(core->isRunning()) << "no application here to start it again";
    EXPECT_EQ(core->getRegisterCallbackCount(), 1u);
    startHost();
    EXPECT_EQ(eval("typeof old"), "undefined");
    EXPECT_EQ(eval("typeof __getVersion"), "function");
}

TEST_F(ScriptingCoreTest, CleanupHooksRunWhileTheContextIsAlive) {
    bool sawContext = false;
    core->addCleanupHook([&] { sawContext = core->getGlobalContext() != nullptr; });
    startHost();
    core->cleanup();
    EXPECT_TRUE(sawContext);
}

TEST_F(ScriptingCoreTest, RequireCases) {
    write("lib.js", "globalThis.loads = (globalThis.loads || 0) + 1; 40 + 2;");
    write("throws.js", "throw new Error('inside');");
    write("broken.js", "var = ;");
    startHost();
    EXPECT_EQ(eval("String(require())"), "undefined");
    EXPECT_EQ(eval("require('lib.js')"), "42");
    EXPECT_EQ(eval("require('lib.js', 5)"), "42") << "a non-string second argument runs in the current global";
    EXPECT_EQ(eval("executeScript('lib.js', 'x', 'y')"), "42");
    EXPECT_EQ(eval("__jsc__.executeScript('lib.js')"), "42");
    EXPECT_EQ(eval("loads"), "4") << "every call runs the file again";
    EXPECT_EQ(core->getCompileCount(), 1u);
    EXPECT_EQ(eval("try { require('lib.js', 'debug'); 'none' } catch (e) { e.message }"),
              "Invalid global object: debug");
    EXPECT_EQ(eval("try { require('throws.js'); 'none' } catch (e) { e.message }"), "inside");
    EXPECT_EQ(eval("try { require('broken.js'); 'none' } catch (e) { e.name }"), "SyntaxError");
    EXPECT_EQ(eval("try { require('missing.js'); 'none' } catch (e) { e.message }"),
              "Cannot load script missing.js");
}

struct ScriptingCoreErrorCase {
    const char* call;
    const char* message;
};
class ScriptingCoreErrorTextTest : public ScriptingCoreTest,
                                   public ::testing::WithParamInterface<ScriptingCoreErrorCase> {};

TEST_P(ScriptingCoreErrorTextTest, RaisesTheHostText) {
    startHost();
    std::string expr = std::string("try { ") + GetParam().call + "; 'no error' } catch (e) { e.message }";
    EXPECT_EQ(eval(expr), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptingCoreErrorTextTest,
    mosaic_params::Values(ScriptingCoreErrorCase{"__getPlatform(1)", "Invalid number of arguments in __getPlatform"},
                      ScriptingCoreErrorCase{"__getOS(1)", "Invalid number of arguments in __getOS"},
                      ScriptingCoreErrorCase{"__getVersion(1)", "Invalid number of arguments in __getVersion"},
                      ScriptingCoreErrorCase{"__restartVM(1)", "Invalid number of arguments in executeScript"},
                      ScriptingCoreErrorCase{"__cleanScript()", "Invalid number of arguments in JSB_cleanScript"},
                      ScriptingCoreErrorCase{"__cleanScript('a', 'b')",
                                             "Invalid number of arguments in JSB_cleanScript"},
                      ScriptingCoreErrorCase{"__cleanScript(5)", "Error js file in clean script"},
                      ScriptingCoreErrorCase{"__isObjectValid()", "Invalid number of arguments: 0. Expecting: 1"},
                      ScriptingCoreErrorCase{"__isObjectValid(1, 2)", "Invalid number of arguments: 2. Expecting: 1"},
                      ScriptingCoreErrorCase{"log('x'); forceGC(); __jsc__.garbageCollect(); __jsc__.dumpRoot()",
                                             "no error"}),
    [](const auto& info) { return "call" + std::to_string(info.index); });

TEST_F(ScriptingCoreTest, GlobalValuesAndAttributes) {
    startHost();
    EXPECT_EQ(eval("__getOS()"), "Linux");
    EXPECT_EQ(eval("__getPlatform()"), "1");
    EXPECT_EQ(eval("__getVersion()"), mosaicVersion());
    EXPECT_EQ(eval("__isObjectValid({})"), "false");
    EXPECT_EQ(eval("__isObjectValid(3)"), "false");
    core->setObjectValidHook([](JSContext*, JS::HandleObject) { return true; });
    EXPECT_EQ(eval("__isObjectValid({})"), "true");
    EXPECT_EQ(eval("__isObjectValid('s')"), "false") << "non-objects are never valid";
    EXPECT_EQ(eval("__getOS = 1; typeof __getOS"), "function") << "read-only";
    EXPECT_EQ(eval("delete globalThis.require"), "false") << "permanent";
    EXPECT_EQ(eval("Object.keys(__jsc__).sort().join()"), "dumpRoot,executeScript,garbageCollect");
    EXPECT_EQ(eval("typeof cc"), "object");
    eval("log('to the host log')");
    EXPECT_EQ(core->getLastLog(), "to the host log");
}

TEST_F(ScriptingCoreTest, ExistingCcIsKept) {
    write("script/jsb_prepare.js", "var cc = {fromPrepare: true};");
    startHost();
    EXPECT_EQ(eval("cc.fromPrepare"), "true");
}

TEST_F(ScriptingCoreTest, CloseRunsTheCloseHandler) {
    int closed = 0;
    core->setCloseHandler([&] { ++closed; });
    startHost();
    eval("close()");
    EXPECT_EQ(closed, 1);
}

TEST_F(ScriptingCoreTest, UncaughtErrorIsReportedWithFileAndLine) {
    write("bad.js", "var a = 1;\n\nundefinedFunction();\n");
    startHost();
    EXPECT_FALSE(core->runScript("bad.js"));
    EXPECT_NE(core->getLastError().find(root + "bad.js:3:"), std::string::npos) << core->getLastError();
    EXPECT_FALSE(JS_IsExceptionPending(core->getGlobalContext()));
    EXPECT_FALSE(core->runScript("nothing-here.js"));
}

// A native standing in for any loader a script calls: loads the named file.
bool scriptingTestLoad(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedString name(cx, JS::ToString(cx, args.get(0)));
    if (!name) return false;
    JS::UniqueChars text = JS_EncodeStringToUTF8(cx, name);
    FileUtils::getInstance()->fullPathForLoading(text.get());
    args.rval().setUndefined();
    return true;
}

void scriptingTestRegisterLoad(JSContext* cx, JS::HandleObject global) {
    JS_DefineFunction(cx, global, "loadForTest", scriptingTestLoad, 1, 0);
}

// A file a script asked for and that is found nowhere is named with the
// script's own file and line: the innermost game frame, past the engine's
// start-up scripts that wrap the call; asked from another thread, or with
// no script running, the line names the file alone.
TEST_F(ScriptingCoreTest, MissingFileLineNamesTheScriptThatAskedForIt) {
    write("script/jsb_boot.js", "function bootLoad(name) {\n  loadForTest(name);\n}\n");
    mkdir((root + "game").c_str(), 0755);
    write("game/lib.js", "function libLoad(name) {\n\n  loadForTest(name);\n}\n");
    // Names new to the process: each is named once in a run.
    static int round = 0;
    const std::string tag = std::to_string(++round);
    write("game/main.js", "require('game/lib.js');\n"
                          "loadForTest('gone/direct" + tag + ".png');\n"
                          "bootLoad('gone/wrapped" + tag + ".png');\n"
                          "libLoad('gone/in-lib" + tag + ".png');\n");
    core->addRegisterCallback(scriptingTestRegisterLoad);
    startHost();
    ASSERT_TRUE(core->runScript("script/jsb_boot.js"));
    ::testing::internal::CaptureStdout();
    const bool ran = core->runScript("game/main.js");
    std::thread([&] { fu->fullPathForLoading("gone/thread" + tag + ".png"); }).join();
    fu->fullPathForLoading("gone/native" + tag + ".png");
    const std::string log = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ran) << log;
    for (const std::string& line : {"FileUtils: file not found: gone/direct" + tag + ".png (game/main.js:2)\n",
                                    "FileUtils: file not found: gone/wrapped" + tag + ".png (game/main.js:3)\n",
                                    "FileUtils: file not found: gone/in-lib" + tag + ".png (game/lib.js:3)\n",
                                    "FileUtils: file not found: gone/thread" + tag + ".png\n",
                                    "FileUtils: file not found: gone/native" + tag + ".png\n"})
        EXPECT_NE(log.find(line), std::string::npos) << "no line " << line << "in\n" << log;
}

// The script engine manager owns the host it is given: replacing the engine
// or destroying the manager deletes it. The next getInstance() is a new host
// that starts and runs scripts, however often this happens in one process.
enum class ScriptingCoreHandBack { ReplacedByNothing, ManagerDestroyed };

class ScriptingCoreHandBackTest : public ScriptingCoreTest,
                                  public ::testing::WithParamInterface<ScriptingCoreHandBack> {};

TEST_P(ScriptingCoreHandBackTest, DeletedHostIsSucceededByAFreshOne) {
    for (int round = 1; round <= 3; ++round) {
        write("main.js", "globalThis.round = " + std::to_string(round) + ";");
        startHost();
        expectRuns("main.js");
        EXPECT_EQ(eval("round * 10"), std::to_string(round * 10));
        ScriptEngineManager::getInstance()->setScriptEngine(core);
        if (GetParam() == ScriptingCoreHandBack::ReplacedByNothing)
            ScriptEngineManager::getInstance()->setScriptEngine(nullptr);
        else
            ScriptEngineManager::destroyInstance();
        core = ScriptingCore::getInstance();
        ASSERT_FALSE(core->isRunning()) << "round " << round << ": a new host, not the deleted one";
        EXPECT_EQ(core->getRegisterCallbackCount(), 1u) << "the new host lists only its own registration";
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, ScriptingCoreHandBackTest,
                         mosaic_params::Values(ScriptingCoreHandBack::ReplacedByNothing,
                                           ScriptingCoreHandBack::ManagerDestroyed),
                         [](const ::testing::TestParamInfo<ScriptingCoreHandBack>& info) {
                             return std::string(info.param == ScriptingCoreHandBack::ReplacedByNothing
                                                    ? "ReplacedByNothing"
                                                    : "ManagerDestroyed");
                         });

TEST_F(ScriptingCoreTest, EvalStringAndProtocol) {
    startHost();
    EXPECT_EQ(core->executeString("globalThis.f = function () { globalThis.called = 1; };"), 1);
    EXPECT_EQ(core->executeGlobalFunction("f"), 1);
    EXPECT_EQ(eval("called"), "1");
    EXPECT_EQ(core->executeGlobalFunction("nope"), 0);
    EXPECT_EQ(core->executeString("throw 1"), 0);
    EXPECT_FALSE(JS_IsExceptionPending(core->getGlobalContext()));
    EXPECT_EQ(core->getScriptType(), kScriptTypeJavascript);
}

TEST_F(ScriptingCoreTest, NamespaceObjectsAndSnippets) {
    startHost();
    JSContext* cx = core->getGlobalContext();
    JS::RootedObject a(cx), b(cx);
    ASSERT_TRUE(get_or_create_js_obj_by_path("jsb._root", &a));
    ASSERT_TRUE(get_or_create_js_obj_by_path(".jsb.._root.", &b));
    EXPECT_EQ(a.get(), b.get()) << "asked twice, the same object";
    EXPECT_EQ(eval("typeof jsb._root"), "object");
    EXPECT_FALSE(get_or_create_js_obj_by_path("..", &b));
    EXPECT_EQ(b.get(), nullptr);
    eval("globalThis.num = 5");
    EXPECT_FALSE(get_or_create_js_obj_by_path("num.x", &b)) << "a number is not replaced";
    EXPECT_EQ(eval("num"), "5");

    JS::RootedObject global(cx, core->getGlobalObject());
    JS::RootedValue v(cx);
    eval("cc.Class = {extend: function () {}}; cc.Node = {}");
    jsb_evaluate_string(cx, global, "(function () { cc.Node.extend = cc.Class.extend; })()", &v);
    EXPECT_TRUE(v.isUndefined());
    EXPECT_EQ(eval("typeof cc.Node.extend"), "function");
    jsb_evaluate_string(cx, global, "6 * 7", &v);
    EXPECT_EQ(v.toNumber(), 42);
    jsb_evaluate_string(cx, global, "var = ;", &v);
    EXPECT_TRUE(v.isUndefined());
    EXPECT_NE(core->getLastError().find("(string):1:"), std::string::npos) << core->getLastError();
}

// Run by the tables below in a child of this binary: the script's heap is
// grown to a limit `heapMiB` above what it holds, in a process of
// `roomMiB` more than it has mapped, by a script that keeps what `maker`
// makes of n = 0, 1, 2 ... until it fails; the child says how the script's
// run ended.
void growTheHeapInARoom(ScriptingCore* core, size_t heapMiB, size_t roomMiB,
                        const std::string& maker = "{a: [n]}") {
    JSContext* cx = core->getGlobalContext();
    ASSERT_NE(cx, nullptr);
    const size_t held = JS_GetGCParameter(cx, JSGC_BYTES);
    JS_SetGCParameter(cx, JSGC_MAX_BYTES, uint32_t(held + (heapMiB << 20)));
    size_t pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%zu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    ASSERT_GT(pages, 0u);
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = pages * size_t(sysconf(_SC_PAGESIZE)) + (roomMiB << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
    // Told "out of memory", the script lets go of what it kept and goes on.
    const std::string ended = testing::evalScript(
        cx, core->getGlobalObject(),
        "var kept = [], n = 0; try { for (;; ++n) kept.push(" + maker +
            "); } catch (e) { kept = null; var after = []; for (var i = 0; i < 1000; ++i) "
            "after.push({i: i}); 'caught ' + e + ', then made ' + after.length }");
    std::printf("the script's run: %s, ended for memory: %d\n", ended.c_str(),
                int(core->runEndedForMemory()));
    std::fflush(stdout);
    // The room is gone: the child ends here, its host left as it is.
    std::_Exit(0);
}

TEST_F(ScriptingCoreTest, DISABLED_GrowsTheHeapInARoomBelowTheCollectorsReserve) {
    startHost();
    growTheHeapInARoom(core, 16, 16 + (ContentLimits::kScriptCollectorReserveBytes >> 21));
}

TEST_F(ScriptingCoreTest, DISABLED_GrowsTheHeapInARoomPastTheCollectorsReserve) {
    startHost();
    growTheHeapInARoom(core, 16, 16 + 2 * (ContentLimits::kScriptCollectorReserveBytes >> 20));
}

// The script's heap meets its limit: where the process still has the room
// the collector may take beside it (its reserve), the script is told "out
// of memory", catches it and goes on; where it has less, the next chunk the
// collector needs would end the process, so the script's run ends instead.
struct HeapRoomRow {
    const char* name;
    const char* child;  // the disabled case the child runs
    const char* said;   // of the child's line
    const char* unsaid;
};

class ScriptHeapRoom : public ::testing::TestWithParam<HeapRoomRow> {};

TEST_P(ScriptHeapRoom, TheRunEndsWhereTheCollectorWouldFindNoRoom) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
#endif
    // One malloc arena: a thread's own would take 64 MiB of the room at its
    // first allocation (the shell bounds them at its start and leaves their
    // room out of what it says), and the room would not be the one named.
    const std::string out =
        testing::runInAChildOfThisBinary(std::string("ScriptingCoreTest.") + GetParam().child,
                                         "GLIBC_TUNABLES=glibc.malloc.arena_max=1");
    EXPECT_NE(out.find(GetParam().said), std::string::npos) << out;
    EXPECT_EQ(out.find(GetParam().unsaid), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, ScriptHeapRoom,
    mosaic_params::Values(
        HeapRoomRow{"BelowTheReserve", "DISABLED_GrowsTheHeapInARoomBelowTheCollectorsReserve",
                    ", ended for memory: 1", "run: caught"},
        HeapRoomRow{"PastTheReserve", "DISABLED_GrowsTheHeapInARoomPastTheCollectorsReserve",
                    "run: caught out of memory, then made 1000, ended for memory: 0", "MOZ_CRASH"}),
    [](const auto& info) { return std::string(info.param.name); });

// A heap grown to its limit is collected there once (and at the steps of
// its growth before), not at every arena past a trigger below the limit:
// the script is told "out of memory" in a few collections, whatever it
// makes, and goes on once it lets go of what it kept.
struct HeapMakerRow {
    const char* name;
    const char* maker;  // of n = 0, 1, 2 ...
};

class ScriptHeapToItsLimit : public ScriptingCoreTest,
                             public ::testing::WithParamInterface<HeapMakerRow> {};

TEST_P(ScriptHeapToItsLimit, IsCollectedAtItsLimitInAFewCollections) {
    constexpr size_t kGrowthMiB = 32;
    startHost();
    JSContext* cx = core->getGlobalContext();
    const uint32_t held = JS_GetGCParameter(cx, JSGC_BYTES);
    const uint32_t limit = JS_GetGCParameter(cx, JSGC_MAX_BYTES);
    JS_SetGCParameter(cx, JSGC_MAX_BYTES, uint32_t(held + (kGrowthMiB << 20)));
    const uint32_t before = JS_GetGCParameter(cx, JSGC_MAJOR_GC_NUMBER);
    const std::string ended =
        eval(std::string("var kept = [], n = 0; try { for (;; ++n) kept.push(") + GetParam().maker +
             "); } catch (e) { kept = null; 'caught ' + e }");
    const uint32_t collections = JS_GetGCParameter(cx, JSGC_MAJOR_GC_NUMBER) - before;
    JS_SetGCParameter(cx, JSGC_MAX_BYTES, limit);
    EXPECT_EQ(ended, "caught out of memory");
    // One a MiB of growth is far more than the heap's growth steps take,
    // and far fewer than one an arena (4 KiB) of its last tenth.
    EXPECT_LT(collections, kGrowthMiB) << "collections on the way to the limit";
}

INSTANTIATE_TEST_SUITE_P(
    Makers, ScriptHeapToItsLimit,
    mosaic_params::Values(HeapMakerRow{"Objects", "{i: n, a: [n]}"},
                          HeapMakerRow{"Closures",
                                       "(function (k) { return function () { return k; }; })(n)"},
                          HeapMakerRow{"Promises", "new Promise(function () {})"}),
    [](const auto& info) { return std::string(info.param.name); });

// What a seeded script keeps making, a few makers in turn: its objects'
// parts inside the heap (objects, closures, promises, small typed arrays,
// short strings) and outside it, where the heap's limit does not count them
// (a map's tables, a buffer's bytes, a long string's characters).
constexpr const char* kHeapShapeMakers[] = {
    "{i: n, a: [n]}",
    "(function (k) { return function () { return k; }; })(n)",
    "new Promise(function () {})",
    "new Uint8Array(16)",
    "'s' + n + 'abcdefghijklmnopqrstuvwxyz'.slice(n % 20)",
    "[{a: 1}, {a: 1}, {a: 1}, {a: 1}, {a: 1}, {a: 1}, {a: 1}, {a: 1}, {a: 1}, {a: 1}]",
    "new Map([[n, n]])",
    "new Float64Array(64 + n % 512)",
    "new ArrayBuffer(1 << 16)",
    "'z'.repeat(1 << 14) + n",
};

// The shape a seed names: its heap's limit (MiB past what it holds), its
// room (MiB past what the process has mapped) and the maker of its script.
struct HeapShape {
    size_t heapMiB;
    size_t roomMiB;
    std::string maker;
};

HeapShape heapShapeOfSeed(unsigned seed) {
    std::mt19937 random(seed);
    const size_t reserveMiB = ContentLimits::kScriptCollectorReserveBytes >> 20;
    HeapShape shape;
    shape.heapMiB = 8 + random() % 57;
    // The heap's growth and from one to three reserves beside it: room for
    // the heap and its collector, which what the script keeps outside the
    // heap may take.
    shape.roomMiB = shape.heapMiB + reserveMiB + random() % (2 * reserveMiB);
    const size_t makers = 1 + random() % 3;
    const size_t count = sizeof kHeapShapeMakers / sizeof kHeapShapeMakers[0];
    std::string list;
    for (size_t i = 0; i < makers; ++i)
        list += std::string(i ? ", " : "") + "function (n) { return " +
                kHeapShapeMakers[random() % count] + "; }";
    shape.maker = "[" + list + "][n % " + std::to_string(makers) + "](n)";
    return shape;
}

TEST_F(ScriptingCoreTest, DISABLED_GrowsTheHeapInASeededShape) {
    const char* seed = std::getenv("MOSAIC_HEAP_SHAPE_SEED");
    ASSERT_NE(seed, nullptr);
    const HeapShape shape = heapShapeOfSeed(unsigned(std::strtoul(seed, nullptr, 10)));
    startHost();
    growTheHeapInARoom(core, shape.heapMiB, shape.roomMiB, shape.maker);
}

// Seeds whose play once ended in the collector, kept beside the seeded run
// (84: a helper thread's first allocation took a new malloc arena's 64 MiB
// of a small room in the middle of a collection).
const std::vector<unsigned> kHeapShapeFixtureSeeds = {18, 19, 24, 84};
// Seeds played on the short path; `make room` plays more
// (MOSAIC_HEAP_SHAPE_SEEDS=N).
constexpr unsigned kHeapShapeSeeds = 12;

// However a script grows its heap and whatever it keeps outside it, in
// whatever room, its run ends in a catchable "out of memory" (after which
// it goes on) or in the engine's line: never in the collector.
TEST(ScriptHeapShapes, EverySeededShapeEndsCaughtOrWithTheRunsEnd) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
#endif
    std::vector<unsigned> seeds = kHeapShapeFixtureSeeds;
    const char* more = std::getenv("MOSAIC_HEAP_SHAPE_SEEDS");
    const unsigned count = more ? unsigned(std::strtoul(more, nullptr, 10)) : kHeapShapeSeeds;
    for (unsigned seed = 1; seed <= count; ++seed) seeds.push_back(seed);
    for (unsigned seed : seeds) {
        const HeapShape shape = heapShapeOfSeed(seed);
        int status = 0;
        const std::string out = testing::runInAChildOfThisBinary(
            "ScriptingCoreTest.DISABLED_GrowsTheHeapInASeededShape",
            "MOSAIC_HEAP_SHAPE_SEED=" + std::to_string(seed), &status, 30);
        const bool caught =
            out.find("run: caught out of memory, then made 1000, ended for memory: 0") !=
            std::string::npos;
        const bool ended = out.find(", ended for memory: 1") != std::string::npos;
        EXPECT_TRUE(status == 0 && (caught || ended))
            << "seed " << seed << " (a heap of " << shape.heapMiB << " MiB in a room of "
            << shape.roomMiB << " MiB, making " << shape.maker << "): exit status " << status
            << "\n"
            << out;
    }
}

}  // namespace scripting_core_test
}  // namespace mosaic
