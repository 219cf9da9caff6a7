/*
 * Runs `sys.localStorage` in a real script host against an SQLite file in a directory of the
 * test's own. The fixture sets the writable path, registers the `sys` bindings and starts the
 * core; `eval` then turns each script's result or error into text. The tests follow stored values
 * through a restart of the host, a lock held by a second SQLite connection, and a lowered size
 * limit, checking that refused writes reach the script as errors and leave the stored data alone.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"
#include "engine/scripting/js-bindings/manual/localstorage/js_bindings_system_functions.h"
#include "engine/storage/LocalStorage.h"
#include "support/SqliteTool.h"
#include "support/SharedState.h"

namespace mosaic {
namespace local_storage_binding_test {


class LocalStorageBindingTest : public ::testing::Test {
protected:
    // Gives back the search paths and writable path the case sets.
    ::mosaic::testing::SharedStateReset sharedStateReset;
    // The process id and the counter together give each case a new directory, such as
    // `localstorage_4242_1/` and then `localstorage_4242_2/`, so no case reads another's values.
    // The writable path is set before the core starts, and the register callback is added before
    // `start` so that `sys` exists when the first script runs.
    void SetUp() override {
        static int counter = 0;
        writable = std::string(MOSAIC_TEST_TMP_DIR) + "/localstorage_" + std::to_string(getpid()) + "_" +
                   std::to_string(++counter) + "/";
        mkdir(writable.c_str(), 0755);
        FileUtils::getInstance()->setWritablePath(writable);
        core = ScriptingCore::getInstance();
        core->cleanup();
        core->initRegister();
        core->addRegisterCallback(jsb_register_system);
        core->start();
        ASSERT_TRUE(core->isRunning());
    }
    // Runs before the fixture's members are destroyed, so the host is cleaned up while this case's
    // writable path is still set.
    void TearDown() override {
        core->cleanup();
        core->initRegister();
    }

    // The value of an expression as text, or the error it raised.
    std::string eval(const std::string& expr) {
        // The last error is cleared first so that a failure reports its own message and not one
        // left by an earlier script. Value and string are held in rooted handles because the
        // conversions can trigger a garbage collection.
        JSContext* cx = core->getGlobalContext();
        JS::RootedValue v(cx);
        core->clearLastError();
        if (!core->evalString(expr.c_str(), &v)) return "<error: " + core->getLastError() + ">";
        JS::RootedString s(cx, JS::ToString(cx, v));
        JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, s);
        return chars.get();
    }

    std::string database() const { return writable + "jsb.sqlite"; }

    std::string writable;
    ScriptingCore* core = nullptr;
};

TEST_F(LocalStorageBindingTest, ValuesSurviveARestartOfTheHostAndReadBackWithTheSqliteTool) {
    EXPECT_EQ(eval("sys.localStorage.setItem('level', 5); sys.localStorage.setItem('name', 'Ann'); 'ok'"), "ok");
    core->cleanup();
    EXPECT_FALSE(localStorageIsOpen()) << "the host's cleanup closes the store";
    core->initRegister();
    core->addRegisterCallback(jsb_register_system);
    core->start();
    // `eval` turns every result into text, so the type has to be asked for in the script: the
    // number 5 that was stored must come back as the string "5".
    EXPECT_EQ(eval("typeof sys.localStorage.getItem('level') + ':' + sys.localStorage.getItem('level')"), "string:5");
    EXPECT_EQ(eval("sys.localStorage.getItem('name')"), "Ann");

    // The host is shut down again so the store is closed before the tool opens the file. Ordering
    // by key keeps the expected text fixed.
    core->cleanup();
    EXPECT_EQ(testing::sqliteToolQuery(database(), "SELECT key, value, typeof(value) FROM data ORDER BY key;"),
              "level|5|text\nname|Ann|text\n");
}

// A write the store cannot make is an error in the script, not a silent loss.
TEST_F(LocalStorageBindingTest, AStoreThatCannotWriteThrows) {
    // Written before the lock is taken, so there is an old value that the refused `setItem` and
    // `clear` could have damaged.
    ASSERT_EQ(eval("sys.localStorage.setItem('kept', 'yes'); 'ok'"), "ok");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(database().c_str(), &other), SQLITE_OK);
    // An exclusive transaction keeps other connections from writing until it ends, so both calls
    // below meet a locked database.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    ::testing::internal::CaptureStdout();
    const std::string refused = eval("sys.localStorage.setItem('kept', 'no')");
    const std::string cleared = eval("sys.localStorage.clear()");
    const std::string said = ::testing::internal::GetCapturedStdout();
    // The store by its name and its cause, no file of the engine's build.
    const std::string cause = "the store " + database() + " is in use by another process";
    EXPECT_NE(refused.find("Error in localStorage.setItem(): " + cause), std::string::npos)
        << refused;
    EXPECT_NE(cleared.find("Error in localStorage.clear(): " + cause), std::string::npos)
        << cleared;
    EXPECT_EQ(said.find("engine/"), std::string::npos) << said;
    EXPECT_EQ(said.find("jsb: ERROR"), std::string::npos) << said;
    // Two refused calls must share one log line. Each search resumes one past the last match,
    // which ends the loop.
    size_t lines = 0;
    for (size_t at = said.find("localStorage: "); at != std::string::npos;
         at = said.find("localStorage: ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << "said once:\n" << said;
    // The lock has to go before the last read, which shows that neither the overwrite nor the
    // clear took effect.
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(eval("sys.localStorage.getItem('kept')"), "yes");
}

// Past the store's bound a write is the error browsers raise for a full
// quota, caught by the script, with the store's one line; what it holds
// stays, and room given back is room to write again.
TEST_F(LocalStorageBindingTest, PastTheBoundSetItemThrowsAQuotaErrorAndKeepsWhatIsStored) {
    // With 4096 as the limit, the 2000 characters of `save` fit, but 3000 more would make at least
    // 5000. All three attempts in the loop are therefore refused, giving three messages joined by
    // two newlines.
    localStorageSetLimitForTesting(4096);
    ::testing::internal::CaptureStdout();
    const std::string caught = eval(
        "var said = [];"
        "sys.localStorage.setItem('save', 'x'.repeat(2000));"
        "for (var i = 0; i < 3; ++i) {"
        "  try { sys.localStorage.setItem('more' + i, 'y'.repeat(3000)); said.push('stored'); }"
        "  catch (e) { said.push(e.name + ' / ' + e.message); } }"
        "said.join('\\n')");
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string refusal =
        "QuotaExceededError / Refused: setting the value of 'more0' exceeded the quota of local "
        "storage "
        "(see the line above)";
    EXPECT_EQ(caught.substr(0, caught.find('\n')), refusal) << caught;
    EXPECT_EQ(std::count(caught.begin(), caught.end(), '\n'), 2) << caught;
    EXPECT_EQ(caught.find("stored"), std::string::npos) << caught;
    size_t lines = 0;
    for (size_t at = out.find("past the limit of"); at != std::string::npos;
         at = out.find("past the limit of", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << out;
    EXPECT_EQ(
        eval("sys.localStorage.getItem('save').length + ' ' + sys.localStorage.getItem('more0')"),
        "2000 null");
    // Once `save` is removed, the same 3000 characters fit under 4096, so the earlier refusals did
    // not leave the store closed to writes.
    EXPECT_EQ(eval("sys.localStorage.removeItem('save'); sys.localStorage.setItem('more0', "
                   "'y'.repeat(3000));"
                   " sys.localStorage.getItem('more0').length"),
              "3000");
    // Reached even when a check above fails, since `EXPECT` macros do not leave the test body.
    localStorageSetLimitForTesting(0);
}

}  // namespace local_storage_binding_test
}  // namespace mosaic
