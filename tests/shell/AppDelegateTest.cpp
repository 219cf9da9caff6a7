/*
 * Checks what the shell does when the application starts, restarts, goes to the background and
 * comes back, as seen from the file system, the script runtime and the event dispatcher. Cases
 * that need files write them under the application root or the writable folder first, because
 * launch() is where the update folder is judged, the search paths are built and main.js runs. They
 * then read the outcome from FileUtils, from script globals through eval, from AppDelegate's own
 * results and from the files left on disk. Those that restart compare the launch count before and
 * after, since core->reset() runs the start-up again in a new script runtime. Version comparison,
 * registration order and GL attributes are checked straight on AppDelegate, the first without any
 * start-up fixture.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scripting/js-bindings/manual/network/XMLHTTPRequest.h"
#include "engine/scripting/js-bindings/manual/network/jsb_socketio.h"
#include "engine/scripting/js-bindings/manual/network/jsb_websocket.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventCustom.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerCustom.h"
#include "engine/platform/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_builder_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_skeletal_auto.h"
#include "engine/scripting/js-bindings/manual/builder/js_bindings_ccbreader.h"
#include "engine/scripting/js-bindings/manual/skeletal/jsb_mosaic_skeletal_manual.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_experimental_video_auto.h"
#include "engine/scripting/js-bindings/manual/experimental/jsb_mosaic_experimental_video_manual.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_extension_auto.h"
#include "engine/scripting/js-bindings/manual/extension/jsb_mosaic_extension_manual.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto.h"
#include "engine/scripting/js-bindings/manual/ui/jsb_mosaic_ui_manual.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_3d_extension_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_physics3d_auto.h"
#include "engine/scripting/js-bindings/manual/physics3d/jsb_mosaic_physics3d_manual.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_experimental_webView_auto.h"
#include "engine/scripting/js-bindings/manual/jsb_mosaic_experimental_webView_manual.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_3d_auto.h"
#include "engine/scripting/js-bindings/manual/3d/jsb_mosaic_3d_manual.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_navmesh_auto.h"
#include "engine/scripting/js-bindings/manual/navmesh/jsb_mosaic_navmesh_manual.h"
#include "shell/Classes/js_DrawNode3D_bindings.h"
#include "shell/Classes/js_Effect3D_bindings.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"
#include "engine/scripting/js-bindings/manual/chipmunk/js_bindings_chipmunk_manual.h"
#include "engine/scripting/js-bindings/manual/opengl/jsb_opengl_registration.h"
#include "shell/JavaScriptObjCBridge.h"
#include "shell/services/DeviceServices.h"
#include "shell/ShellTestSupport.h"

namespace mosaic {
namespace app_delegate_test {

// A test name from arbitrary text: letters and digits kept, the rest "_".
std::string appDelegateTestName(const std::string& text, size_t index) {
    // The index keeps names unique when different texts turn into the same characters, and the
    // leading letter gives an empty text a usable name too.
    std::string out = "c" + std::to_string(index) + "_";
    // isalnum is undefined for negative values other than EOF, and char may be signed, so each
    // byte is widened as unsigned.
    for (char c : text) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
}

// Adds event counters to the start-up fixture, and the two folder entries that cases compare with
// the search path list.
class AppDelegateTest : public ShellStartupTest {
protected:
    // Counts a native custom event.
    int* countEvent(const std::string& name) {
        // Each count has its own heap allocation, so the pointer held by the listener and by the
        // caller stays valid when a later call makes the vector grow.
        counters.push_back(std::make_unique<int>(0));
        int* counter = counters.back().get();
        auto* listener = EventListenerCustom::create(name, [counter](EventCustom*) { ++*counter; });
        // No node is handed over with the listener, so the count does not depend on which scene is
        // running.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 2);
        return counter;
    }
    // The trailing slash matters: search path entries are compared as whole strings, and "update"
    // would not equal "update/".
    std::string updateEntry() const { return writable + "update/"; }
    // Searched last: the engine's start-up scripts.
    std::string engineEntry() const { return StartupScripts::engineFolder(); }
    // Counts exact matches, so folders below, such as update/src/, do not add to the number.
    size_t updateEntries() const {
        auto paths = FileUtils::getInstance()->getSearchPaths();
        return static_cast<size_t>(std::count(paths.begin(), paths.end(), updateEntry()));
    }
    // Owns the numbers that the listeners write to; pointers from countEvent are valid as long as
    // the fixture object lives.
    std::vector<std::unique_ptr<int>> counters;
};

// An update folder without its manifest holds no finished update (the
// manifest moves in last): it is made, but not searched.
TEST_F(AppDelegateTest, FirstStartWithoutAFinishedUpdateSearchesTheApplicationOnly) {
    // This script is a trap: had the update folder been searched, `stale` would exist and typeof
    // would not give "undefined".
    writeFile("main.js", "var stale = true;", writable + "update/");
    ASSERT_TRUE(launch());
    auto paths = FileUtils::getInstance()->getSearchPaths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], root);
    EXPECT_EQ(paths[1], engineEntry());
    EXPECT_EQ(eval("typeof stale"), "undefined") << "the application's own main.js ran";
    EXPECT_TRUE(shellTestExists(writable + "update"));
    EXPECT_EQ(app->getLastUpdateCheck(), AppDelegate::UpdateCheck::NoManifest);
    // An exact comparison, so the interval has to be this very float quotient and not a rounded
    // decimal such as 0.0167.
    EXPECT_EQ(Director::getInstance()->getAnimationInterval(), 1.0f / 60.0f);
    EXPECT_EQ(eval("mainRan"), "true");
}

TEST_F(AppDelegateTest, RepeatedBootsListTheUpdateFolderOnce) {
    // The manifest marks the update as finished, and a version this high lets it be kept, so that
    // update/ gets searched at all.
    writeFile("project.manifest", "{\"version\": \"9.9\"}", writable + "update/");
    ASSERT_TRUE(launch());
    // Taken after the launch, so the two resets alone account for the difference of 2.
    const unsigned before = app->getLaunchCount();
    core->reset();
    core->reset();
    EXPECT_EQ(app->getLaunchCount(), before + 2) << "each reset runs the start-up again";
    EXPECT_EQ(updateEntries(), 1u);
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths().front(), updateEntry());
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths().size(), 3u);
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths().back(), engineEntry());
    EXPECT_EQ(eval("mainRan"), "true") << "the scripts ran again in the new runtime";
}

// What a last run's update listed (the folder anywhere in the list, folders
// below it) goes before the folder is put first once.
TEST_F(AppDelegateTest, UpdateEntriesAnywhereAreListedOnce) {
    writeFile("project.manifest", "{\"version\": \"9.9\"}", writable + "update/");
    // Three entries go in and three come out: the two under update/ shrink to one at the front,
    // root keeps its place behind it, and the engine's folder is added at the end.
    FileUtils::getInstance()->setSearchPaths({updateEntry() + "scripts/", root, updateEntry()});
    ASSERT_TRUE(launch());
    auto paths = FileUtils::getInstance()->getSearchPaths();
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], updateEntry());
    EXPECT_EQ(paths[1], root);
    EXPECT_EQ(paths[2], engineEntry());
}

// The installed manifest's folders are searched from the first script on,
// in the manager's order, before update/ itself: main.js and what it
// requires come from the installed release, and neither a restart nor a
// manager made later lists a folder twice.
TEST_F(AppDelegateTest, InstalledManifestFoldersAreSearchedBeforeTheFirstScript) {
    // "src" stands here twice and without a slash, "lib/" with one. The expected list has each
    // folder once, below update/ and ending in a slash.
    writeFile("project.manifest",
              "{\"version\": \"1.0.1\", \"assets\": {}, \"searchPaths\": [\"src\", \"lib/\", \"src\"]}",
              writable + "update/");
    // The name logic.js exists in both lib/ and update/ itself, so the value of `logic` shows
    // which folder was searched first: 'lib' gives "src lib", 'top' would give "src top".
    writeFile("src/main.js", "var mainRan = true; require('logic.js'); var from = 'src ' + logic;",
              writable + "update/");
    writeFile("lib/logic.js", "var logic = 'lib';", writable + "update/");
    writeFile("logic.js", "var logic = 'top';", writable + "update/");
    const std::vector<std::string> expected = {updateEntry() + "src/", updateEntry() + "lib/", updateEntry(), root,
                                               engineEntry()};
    ASSERT_TRUE(launch());
    EXPECT_EQ(eval("from"), "src lib") << "the installed release's main.js and the logic.js it requires";
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths(), expected);
    // The value of this eval is dropped. What counts is that making a manager over the same update
    // folder, written here without its trailing slash, leaves the list as it was.
    eval("var am = new cc.AssetsManager('res/project.manifest', jsb.fileUtils.getWritablePath() + 'update'); "
         "am.retain(); am.getLocalManifest().getVersion()");
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths(), expected) << "the manager adds none twice";
    core->reset();
    // A reset gives a new runtime, so `from` can only have its value because the installed main.js
    // ran a second time.
    EXPECT_EQ(eval("from"), "src lib");
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths(), expected) << "a restart lists them as a first start";
}

// A stop while a finished update moved into place: the shell completes the
// move before it compares versions, and the game runs the update in full.
TEST_F(AppDelegateTest, AnUpdateStoppedWhileMovingInIsFinishedFirst) {
    // The state on disk is that of a move cut short: the old manifest and script are still in
    // update/, and the new ones wait in .pending/.
    writeFile("project.manifest", "{\"version\": \"1.0.0\"}", writable + "update/");
    writeFile("main.js", "var updated = 'half';", writable + "update/");
    writeFile("removed.json", "[]", writable + "update/.pending/");
    writeFile("project.manifest", "{\"version\": \"1.0.1\"}", writable + "update/.pending/");
    writeFile("main.js", "var updated = 'whole';", writable + "update/.pending/");
    ASSERT_TRUE(launch());
    EXPECT_EQ(app->getLastUpdateCheck(), AppDelegate::UpdateCheck::Kept);
    // 'half' would mean that the scripts started before the pending main.js had replaced the old
    // one.
    EXPECT_EQ(eval("updated"), "whole");
    EXPECT_NE(shellTestRead(writable + "update/project.manifest").find("1.0.1"), std::string::npos);
    // With the pending folder gone, the next start finds no move left to finish.
    EXPECT_FALSE(shellTestExists(writable + "update/.pending"));
}

// One pair of versions and whether the update survives. Both texts are pasted between quotes into
// a JSON manifest without escaping, so they must not contain quotes or backslashes.
struct VersionCheckCase {
    const char* update;
    const char* application;
    bool kept;
};

// The base fixture is already a gtest Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class AppDelegateVersionTest : public AppDelegateTest, public ::testing::WithParamInterface<VersionCheckCase> {};

TEST_P(AppDelegateVersionTest, UpdateFolderKeptOnlyWhenNotOlder) {
    const VersionCheckCase& c = GetParam();
    writeFile("res/project.manifest", std::string("{\"version\": \"") + c.application + "\"}");
    writeFile("project.manifest", std::string("{\"version\": \"") + c.update + "\"}", writable + "update/");
    // The folder itself exists after the launch in both outcomes, so this extra file is what shows
    // whether its contents were removed.
    writeFile("marker.txt", "downloaded", writable + "update/");
    ASSERT_TRUE(launch());
    EXPECT_EQ(shellTestExists(writable + "update/marker.txt"), c.kept)
        << "update " << c.update << " against application " << c.application;
    EXPECT_EQ(app->getLastUpdateCheck(),
              c.kept ? AppDelegate::UpdateCheck::Kept : AppDelegate::UpdateCheck::RemovedOlder);
    EXPECT_TRUE(shellTestExists(writable + "update")) << "the folder is there again, possibly empty";
    // Comparing the two booleans covers both directions: a kept update has to come first, and a
    // removed one must not.
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths().front() == updateEntry(), c.kept)
        << "only a kept update is searched";
}

// Equal versions keep the update, as with "2.0" against "2.0". A missing component counts as zero,
// so "2.0.0" against "2.0" is equal as well. The first differing component decides: "3" beats
// "2.99.99" because 3 > 2, whatever follows.
INSTANTIATE_TEST_SUITE_P(Table, AppDelegateVersionTest,
                         mosaic_params::Values(
                             // Numerically 1.0.10 is newer than 1.0.2: the stale update goes.
                             VersionCheckCase{"1.0.2", "1.0.10", false}, VersionCheckCase{"2.0", "2.0", true},
                             VersionCheckCase{"2.0", "2.0.1", false},
                             // A byte comparison would call 1.9 newer than 1.10.
                             VersionCheckCase{"1.9", "1.10", false}, VersionCheckCase{"1.10", "1.9", true},
                             VersionCheckCase{"2.0.0", "2.0", true}, VersionCheckCase{"1.0.10", "1.0.9", true},
                             VersionCheckCase{"3", "2.99.99", true}),
                         [](const ::testing::TestParamInfo<VersionCheckCase>& i) {
                             // The first row gives "c0_update_1_0_2_app_1_0_10", as the dots
                             // become underscores.
                             return appDelegateTestName(std::string("update_") + i.param.update + "_app_" +
                                                            i.param.application,
                                                        i.index);
                         });

// The parameter is the whole text of the update's manifest, written to the file as it stands.
class AppDelegateMalformedTest : public AppDelegateTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AppDelegateMalformedTest, UnreadableUpdateManifestRemovesTheFolder) {
    writeFile("project.manifest", GetParam(), writable + "update/");
    writeFile("main.js", "var stale = true;", writable + "update/");
    ASSERT_TRUE(launch());
    // A manifest that exists but cannot be used is a different result from a missing one, which
    // gives NoManifest. This holds for the empty file as well.
    EXPECT_EQ(app->getLastUpdateCheck(), AppDelegate::UpdateCheck::RemovedInvalid);
    EXPECT_FALSE(shellTestExists(writable + "update/main.js")) << "the downloaded scripts are gone";
    EXPECT_TRUE(shellTestExists(writable + "update"));
    EXPECT_EQ(eval("typeof stale + ':' + mainRan"), "undefined:true") << "the application's own main.js ran";
}

// Each text fails in its own way: no JSON at all, an empty file, a version that is a number or
// null, no version, a top level that is an array or a bare string, and an object whose closing
// brace is missing. A usable manifest is thus an object with a version string.
INSTANTIATE_TEST_SUITE_P(Texts, AppDelegateMalformedTest,
                         mosaic_params::Values("not json", "", "{\"version\": 3}", "{}", "[\"version\"]",
                                           "{\"version\": \"1.0\"", "{\"version\": null}", "\"1.0\""),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             // Most of these texts are punctuation, which turns into underscores:
                             // "{}" at index 3 becomes "c3___" and the empty text at index 1
                             // becomes "c1_".
                             return appDelegateTestName(i.param, i.index);
                         });

// Takes the application's own manifest away before the launch. With nothing to compare against,
// even version 9.9 is not kept, and the result is the same as for a broken update manifest.
TEST_F(AppDelegateTest, ApplicationWithoutManifestDropsTheUpdate) {
    ::unlink((root + "res/project.manifest").c_str());
    writeFile("project.manifest", "{\"version\": \"9.9\"}", writable + "update/");
    ASSERT_TRUE(launch());
    EXPECT_EQ(app->getLastUpdateCheck(), AppDelegate::UpdateCheck::RemovedInvalid);
    EXPECT_FALSE(shellTestExists(writable + "update/project.manifest"));
}

// Two versions and the expected sign of comparing a with b. The rows hold just 1 and 0; the
// negative sign is covered by the swapped call in the test.
struct VersionOrderCase {
    const char* a;
    const char* b;
    int sign;
};

// Uses the plain gtest base, because compareVersions is static and needs neither files nor a
// launch.
class AppDelegateCompareTest : public ::testing::TestWithParam<VersionOrderCase> {};

TEST_P(AppDelegateCompareTest, NumericComponents) {
    const VersionOrderCase& c = GetParam();
    const int got = AppDelegate::compareVersions(c.a, c.b);
    // Reduces any result to -1, 0 or 1, so the test asks for the sign and not for a certain size:
    // a result of 7 gives 1 - 0 = 1, and -7 gives 0 - 1 = -1.
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
    const int back = AppDelegate::compareVersions(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << "antisymmetric";
}

// Leading zeros do not count ("01.2" equals "1.2"), an empty version equals "0", and with equal
// numbers the trailing text decides ("1.0.0b" is after "1.0.0a"). The long row of nines does not
// fit into a 64-bit integer, so a comparison that converts components to such a number would not
// be enough.
INSTANTIATE_TEST_SUITE_P(Table, AppDelegateCompareTest,
                         mosaic_params::Values(VersionOrderCase{"1.10", "1.9", 1}, VersionOrderCase{"1.0.10", "1.0.2", 1},
                                           VersionOrderCase{"2.0", "2.0", 0}, VersionOrderCase{"2.0", "2.0.0", 0},
                                           VersionOrderCase{"2.0.1", "2.0", 1}, VersionOrderCase{"10", "9.99", 1},
                                           VersionOrderCase{"01.2", "1.2", 0},
                                           VersionOrderCase{"1.0.0b", "1.0.0a", 1},
                                           VersionOrderCase{"99999999999999999999999", "1", 1},
                                           VersionOrderCase{"", "0", 0}),
                         [](const ::testing::TestParamInfo<VersionOrderCase>& i) {
                             return appDelegateTestName(std::string(i.param.a) + "_vs_" + i.param.b, i.index);
                         });

TEST_F(AppDelegateTest, VersionFileHoldsVersionDotBuild) {
    ASSERT_TRUE(launch());
    const std::string expected = DeviceServices::getVersion() + "." + DeviceServices::getBuildVersion();
    // Without these two checks, empty values would make the expected text a lone "." and the
    // comparison below could still pass.
    ASSERT_FALSE(DeviceServices::getVersion().empty());
    ASSERT_FALSE(DeviceServices::getBuildVersion().empty());
    EXPECT_EQ(shellTestRead(writable + "tessaroios.txt"), expected) << "exact bytes, no line end";
    EXPECT_EQ(app->versionString(), expected);
}

// The version file as a launch finds it: absent, or holding some bytes.
struct VersionFileCase {
    // Doubles as the test's name, so it has to be unique and made of characters that gtest accepts
    // in names.
    const char* name;
    bool present;
    std::string before;  // appended to the current version when `suffixed`
    // When true, the file holds the current version followed by `before`; when false it holds
    // `before` alone.
    bool suffixed;
    bool kept;         // the file is left as it is (not replaced)
    // Takes effect only together with `suffixed`, since the shortened version is not written
    // otherwise. The default lets the other rows leave it out.
    size_t cut = 0;    // characters dropped from the end of the current version
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of
// VersionFileCase. Failure messages then show the case's name instead of a dump of its bytes.
void PrintTo(const VersionFileCase& c, std::ostream* os) { *os << c.name; }

class AppDelegateVersionFileTest : public AppDelegateTest, public ::testing::WithParamInterface<VersionFileCase> {};

TEST_P(AppDelegateVersionFileTest, LaunchLeavesExactlyTheVersion) {
    const VersionFileCase& c = GetParam();
    const std::string expected = DeviceServices::getVersion() + "." + DeviceServices::getBuildVersion();
    const std::string path = writable + "tessaroios.txt";
    struct stat before {};
    if (c.present) {
        // The sizes are unsigned: a cut longer than the version would wrap the subtraction below
        // to a huge length, and substr would return the whole version.
        ASSERT_LE(c.cut, expected.size());
        // With a version of "1.0.7", for example, a cut of 1 leaves "1.0.", a true prefix of the
        // right content.
        const std::string current = expected.substr(0, expected.size() - c.cut);
        // Binary mode writes the bytes unchanged. The stream is a temporary, so it is flushed and
        // closed at the end of this statement, before stat looks at the file.
        std::ofstream(path, std::ios::binary) << (c.suffixed ? current + c.before : c.before);
        ASSERT_EQ(stat(path.c_str(), &before), 0);
    }
    ASSERT_TRUE(launch());
    EXPECT_EQ(shellTestRead(path), expected) << "exact bytes, no line end";
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    if (c.present) {
        // The content is the same in both outcomes, so the inode number tells them apart: an equal
        // one means the file was left in place, another one means that a new file took over its
        // name.
        EXPECT_EQ(after.st_ino == before.st_ino, c.kept)
            << "kept only when it already held the version";
    }
}

// The row with a NUL needs the explicit length 2, as a string built from the bare literal would
// end before the NUL and be empty. Its file starts with the full version, so a comparison that
// stops at the NUL would wrongly accept it. "Empty" differs from "Absent" in that a file of zero
// bytes exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppDelegateVersionFileTest,
    mosaic_params::Values(VersionFileCase{"Absent", false, "", false, false},
                      VersionFileCase{"Current", true, "", true, true},
                      VersionFileCase{"Older", true, "0.9.0.1", false, false},
                      VersionFileCase{"Empty", true, "", false, false},
                      VersionFileCase{"CurrentWithLineEnd", true, "\n", true, false},
                      VersionFileCase{"CurrentWithNulAndMore", true, std::string("\0x", 2), true, false},
                      VersionFileCase{"CurrentCutShort", true, "", true, false, 1}),
    [](const ::testing::TestParamInfo<VersionFileCase>& info) { return std::string(info.param.name); });

TEST_F(AppDelegateTest, RegistrationOrderIsTheFixedTable) {
    // The expected order, written out by hand: a row moved, added or dropped in the table has to
    // be changed here too.
    static const char* const kOrder[] = {
        "js_mosaic_register_all", "register_mosaic_js_core", "jsb_register_system",
        "js_mosaic_extension_register_all", "js_mosaic_extension_register_manual", "JSB_cp_register_all",
        "JSB_gl_register_all", "js_register_XMLHttpRequest", "js_register_WebSocket", "js_register_SocketIO",
        "js_mosaic_builder_register_all", "js_mosaic_builder_register_manual", "js_mosaic_ui_register_all",
        "js_mosaic_ui_register_manual", "js_mosaic_studio_register_all", "js_mosaic_studio_register_manual",
        "js_mosaic_skeletal_register_all", "js_mosaic_skeletal_register_manual", "js_mosaic_3d_register_all",
        "js_mosaic_3d_register_manual", "js_mosaic_3d_extension_register_all", "js_mosaic_physics3d_register_all",
        "js_mosaic_physics3d_register_manual", "js_mosaic_navmesh_register_all", "js_mosaic_navmesh_register_manual",
        "register_javascript_objc_bridge", "js_register_DrawNode3D", "js_register_Effect3D",
        "js_mosaic_experimental_webView_register_all", "js_mosaic_experimental_webView_register_manual",
        "js_mosaic_experimental_video_register_all", "js_mosaic_experimental_video_register_manual",
        "js_mosaic_audioengine_register_all"};
    const auto& order = AppDelegate::registrationOrder();
    // Has to stop the test on failure, because the loop below indexes kOrder by the size of the
    // other list.
    ASSERT_EQ(order.size(), sizeof(kOrder) / sizeof(kOrder[0]));
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_STREQ(order[i].name, kOrder[i]) << "row " << i + 1;
        EXPECT_NE(order[i].fn, nullptr) << "row " << i + 1;
    }
    const size_t built = order.size();
    // The core rows and the bridge exist in this build.
    EXPECT_EQ(order[0].fn, &js_mosaic_register_all);
    // Indexes count from zero while the messages above count rows from one, so this is row 26.
    EXPECT_EQ(order[25].fn, &register_javascript_objc_bridge);
    // Chipmunk and OpenGL, after the extensions' hand-written rows.
    EXPECT_EQ(order[5].fn, &JSB_cp_register_all);
    EXPECT_EQ(order[6].fn, &JSB_gl_register_all);
    // The network script classes.
    EXPECT_EQ(order[7].fn, &js_register_XMLHttpRequest);
    EXPECT_EQ(order[8].fn, &js_register_WebSocket);
    EXPECT_EQ(order[9].fn, &js_register_SocketIO);
    // The builder reader and manager: generated table, then the hand-written
    // loading functions that extend its prototypes.
    EXPECT_EQ(order[10].fn, &js_mosaic_builder_register_all);
    EXPECT_EQ(order[11].fn, &js_mosaic_builder_register_manual);
    // The widget classes, after the builder rows.
    EXPECT_EQ(order[12].fn, &js_mosaic_ui_register_all);
    EXPECT_EQ(order[13].fn, &js_mosaic_ui_register_manual);
    // The skeletal nodes after the studio rows: generated table, then the
    // hand-written lookups that extend its prototypes.
    EXPECT_EQ(order[16].fn, &js_mosaic_skeletal_register_all);
    EXPECT_EQ(order[17].fn, &js_mosaic_skeletal_register_manual);
    // The 3D particle systems, then the physics tables and their hand-written rows.
    EXPECT_EQ(order[20].fn, &js_mosaic_3d_extension_register_all);
    EXPECT_EQ(order[21].fn, &js_mosaic_physics3d_register_all);
    EXPECT_EQ(order[22].fn, &js_mosaic_physics3d_register_manual);
    // The video player, generated table then its hand-written listener.
    EXPECT_EQ(order[30].fn, &js_mosaic_experimental_video_register_all);
    EXPECT_EQ(order[31].fn, &js_mosaic_experimental_video_register_manual);
    // The hot update's classes, generated tables then their hand-written rows.
    EXPECT_EQ(order[3].fn, &js_mosaic_extension_register_all);
    EXPECT_EQ(order[4].fn, &js_mosaic_extension_register_manual);
    // The 3D module, then its hand-written functions; the navigation module,
    // then its "move"; the game's 3D drawing classes after the bridge.
    EXPECT_EQ(order[18].fn, &js_mosaic_3d_register_all);
    EXPECT_EQ(order[19].fn, &js_mosaic_3d_register_manual);
    EXPECT_EQ(order[23].fn, &js_mosaic_navmesh_register_all);
    EXPECT_EQ(order[24].fn, &js_mosaic_navmesh_register_manual);
    EXPECT_EQ(order[26].fn, &js_register_DrawNode3D);
    EXPECT_EQ(order[27].fn, &js_register_Effect3D);
    // The web view after the widget classes: its parent is ccui.Widget.
    EXPECT_EQ(order[28].fn, &js_mosaic_experimental_webView_register_all);
    EXPECT_EQ(order[29].fn, &js_mosaic_experimental_webView_register_manual);

    // Read before the launch, so what the host registers for itself can be told apart from the 33
    // rows the launch adds.
    const size_t hostsOwn = core->getRegisterCallbackCount();
    ASSERT_TRUE(launch());
    EXPECT_EQ(core->getRegisterCallbackCount(), hostsOwn + built) << "the host's own, then the table's";
    core->reset();
    // After a reset there is one callback beside the table's 33, so 34 in all. Rows added on top
    // of the earlier ones would give at least 66.
    EXPECT_EQ(core->getRegisterCallbackCount(), 1 + built) << "a restart does not pile them up";
    // The counts show just that callbacks were added. These evals run in the restarted runtime and
    // show that the classes are really there, with several answers joined into one string.
    EXPECT_EQ(eval("typeof JavaScriptObjCBridge + ':' + typeof sys.localStorage + ':' + typeof cc"),
              "function:object:object");
    // The parentheses are needed: in JavaScript + binds tighter than instanceof, so without them
    // the joined string would be the left operand.
    EXPECT_EQ(eval("typeof ccui.Widget + ':' + (ccui.Button.prototype instanceof cc.ProtectedNode)"),
              "function:true");
    EXPECT_EQ(eval("typeof ccui.LayoutParameter.prototype.getMargin + ':' + typeof ccui.TabControl.create"),
              "function:function");
    EXPECT_EQ(eval("typeof cc._Reader.create + ':' + typeof cc.BuilderAnimationManager.prototype"
                   ".setCompletedAnimationCallback"),
              "function:function");
    EXPECT_EQ(eval("(sp.SkeletonAnimation.prototype instanceof sp.Skeleton) + ':' + "
                   "typeof sp.SkeletonAnimation.prototype.setAnimation"),
              "true:function");
    EXPECT_EQ(eval("typeof cc.AssetsManager + ':' + typeof cc.EventListenerAssetsManager.create + ':' +"
                   " (cc.EventAssetsManager.prototype instanceof cc.EventCustom) + ':' +"
                   " typeof cc.Manifest.prototype.retain"),
              "function:function:true:function");
    EXPECT_EQ(eval("(ccui.WebView.prototype instanceof ccui.Widget) + ':' +"
                   " typeof ccui.WebView.prototype.setOnJSCallback"),
              "true:function");
}

// boot runs after every registration and before the host becomes the
// engine's script engine; main.js runs after that.
TEST_F(AppDelegateTest, FirstScriptsRunInOrder) {
    // The handler looks at the manager at the moment a script calls it, so the same call can
    // answer false during boot and true in main.js.
    JavaScriptObjCBridge::registerStaticMethod("ShellProbe", "engineInstalled", "B", [](const BridgeArguments&) {
        return BridgeValue::boolean(ScriptEngineManager::getInstance()->getScriptEngine() ==
                                    ScriptingCore::getInstance());
    });
    // The manager deletes the host it held (an earlier case's launch gave it
    // one): the launch below gets a fresh host.
    ScriptEngineManager::getInstance()->setScriptEngine(nullptr);
    // The old host was just deleted, so the fixture's pointer has to be fetched again before
    // anything, launch() included, uses it.
    core = ScriptingCore::getInstance();
    // Copies the real boot script and appends a probe, so the start-up still gets everything it
    // needs. The copy lies under the application root, which is listed before the engine's own
    // folder.
    writeFile("script/jsb_boot.js",
              shellTestRead(shellTestStartupDir() + "script/jsb_boot.js") +
                  "\nvar shellOrder = ['boot', typeof JavaScriptObjCBridge, typeof cc.eventManager,"
                  " new JavaScriptObjCBridge().callStaticMethod('ShellProbe', 'engineInstalled')];");
    // Pushing works only if boot has already made shellOrder in the same global object, so the
    // order is checked by the script itself.
    writeFile("main.js",
              "shellOrder.push('main', new JavaScriptObjCBridge().callStaticMethod('ShellProbe', 'engineInstalled'));");
    ASSERT_TRUE(launch());
    // Read from left to right: boot saw the bridge class and cc.eventManager, so the registrations
    // were done, but not yet the host as script engine (false); main.js saw it installed (true).
    EXPECT_EQ(eval("JSON.stringify(shellOrder)"), "[\"boot\",\"function\",\"object\",false,\"main\",true]");
    // The registration is not tied to the fixture, so it is taken back here and later cases do not
    // find the probe class.
    JavaScriptObjCBridge::unregisterClass("ShellProbe");
}

TEST_F(AppDelegateTest, CaptureTwiceInAFrameGivesOneEvent) {
    if (!glReady()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    ASSERT_TRUE(launch());
    Scene* scene = Scene::create();
    harness->run(scene, 1);
    int* ok = countEvent("captureScreen_OK");
    int* failed = countEvent("captureScreen_False");
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchCustomEvent("capture_screen");
    // No frame runs between the two dispatches, so both requests are pending when the next one is
    // drawn.
    dispatcher->dispatchCustomEvent("capture_screen");
    // Waits for either answer, so a failed capture shows up in the counts below and not as a plain
    // timeout.
    ASSERT_TRUE(stepUntil([&] { return *ok + *failed > 0; }));
    stepUntil([] { return false; }, 20);  // a second answer would come within these frames
    EXPECT_EQ(*ok, 1);
    EXPECT_EQ(*failed, 0);
    const std::string png = shellTestRead(writable + "wxcapture_screen.png");
    // The last field read below covers bytes 20 to 23, so the file has to be longer than that
    // before it is indexed.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // PNG stores numbers with the high byte first. The cast to uint8_t matters where char is
    // signed: the low byte of 720 is 0xD0, which would otherwise widen to 0xFFFFFFD0 and spoil the
    // upper bits.
    auto be32 = [&](size_t at) {
        return (unsigned(uint8_t(png[at])) << 24) | (unsigned(uint8_t(png[at + 1])) << 16) |
               (unsigned(uint8_t(png[at + 2])) << 8) | unsigned(uint8_t(png[at + 3]));
    };
    // The 8-byte signature is followed by the header chunk's length and type, 4 bytes each, so the
    // width starts at 16 and the height at 20. A width of 720 is stored as 00 00 02 D0, that is 2
    // * 256 + 208.
    EXPECT_EQ(be32(16), 720u);
    EXPECT_EQ(be32(20), 480u);
}

// After restarts there is still one "capture_screen" listener: one request,
// one answer.
TEST_F(AppDelegateTest, ShellListenersAreRegisteredOnceAcrossRestarts) {
    if (!glReady()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    ASSERT_TRUE(launch());
    // With the launch this makes three start-ups, so a listener added by each of them would be
    // there three times.
    core->reset();
    core->reset();
    harness->run(Scene::create(), 1);
    int* ok = countEvent("captureScreen_OK");
    int* failed = countEvent("captureScreen_False");
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("capture_screen");
    ASSERT_TRUE(stepUntil([&] { return *ok + *failed > 0; }));
    // The condition never holds, so the frames run to the limit and give extra answers time to
    // arrive. The return value is expected to be false and is ignored.
    stepUntil([] { return false; }, 20);
    EXPECT_EQ(*ok + *failed, 1) << "one listener, one capture";

    // And one restart per "restartGame".
    const unsigned before = app->getLaunchCount();
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("restartGame");
    ASSERT_TRUE(stepUntil([&] { return app->getLaunchCount() > before; }));
    stepUntil([] { return false; }, 20);
    // Checked after the extra frames, so a second restart from a leftover listener would show as
    // before + 2.
    EXPECT_EQ(app->getLaunchCount(), before + 1);
}

// The size of the picture in pixels and the one scale expected on both axes.
struct LoadingCase {
    int width;
    int height;
    float scale;
};

class AppDelegateLoadingTest : public AppDelegateTest, public ::testing::WithParamInterface<LoadingCase> {};

// The loading picture covers the 720 x 480 window: a wider picture is scaled
// to the height, a taller one to the width.
TEST_P(AppDelegateLoadingTest, RestartShowsTheLoadingPictureCoveringTheWindow) {
    if (!glReady()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    const LoadingCase& c = GetParam();
    // The cast comes first, so the whole product is computed as size_t. With four bytes per pixel,
    // 200 x 100 takes 80000 bytes.
    std::vector<unsigned char> pixels(size_t(c.width) * c.height * 4, 200);
    Image* image = new Image();
    ASSERT_TRUE(image->initWithRawData(pixels.data(), ssize_t(pixels.size()), c.width, c.height, 8, false));
    // The folder has to exist before the picture is saved into it, and both come before the
    // restart that shows the picture.
    shellTestMkdirs(root + "res/login");
    ASSERT_TRUE(image->saveToFile(root + "res/login/z_loading.png", false));
    image->release();

    ASSERT_TRUE(launch());
    harness->run(Scene::create(), 1);
    // Lets the end of the test tell that the reset came after the loading scene had been shown.
    const unsigned before = app->getLaunchCount();
    app->restartGame();
    Director::getInstance()->mainLoop();  // the loading scene takes over
    Scene* loading = Director::getInstance()->getRunningScene();
    ASSERT_NE(loading, nullptr);
    // Counts the sprites while keeping the last one, so the check for exactly one also proves that
    // the pointer is set before it is used.
    Sprite* sprite = nullptr;
    int sprites = 0;
    for (Node* child : loading->getChildren())
        if (auto* s = dynamic_cast<Sprite*>(child)) {
            sprite = s;
            ++sprites;
        }
    ASSERT_EQ(sprites, 1);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), c.scale);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), c.scale);
    // The middle of the window: half of 720 and half of 480.
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 360.0f);
    EXPECT_FLOAT_EQ(sprite->getPositionY(), 240.0f);
    ASSERT_TRUE(stepUntil([&] { return app->getLaunchCount() > before; })) << "the reset follows";
}

// The scale is the larger of 720 / width and 480 / height. For 200 x 100 these are 3.6 and 4.8, so
// 4.8 gives 960 x 480 and covers the window, where 3.6 would leave it 360 high. For 100 x 200 they
// are 7.2 and 2.4, so 7.2 wins; for 360 x 480 they are 2 and 1.
INSTANTIATE_TEST_SUITE_P(Shapes, AppDelegateLoadingTest,
                         mosaic_params::Values(LoadingCase{200, 100, 4.8f}, LoadingCase{100, 200, 7.2f},
                                           LoadingCase{720, 480, 1.0f}, LoadingCase{360, 480, 2.0f}),
                         [](const ::testing::TestParamInfo<LoadingCase>& i) {
                             return appDelegateTestName(std::to_string(i.param.width) + "x" +
                                                            std::to_string(i.param.height),
                                                        i.index);
                         });

TEST_F(AppDelegateTest, RestartWithoutLoadingPictureStillRestarts) {
    if (!glReady()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    ASSERT_TRUE(launch());
    harness->run(Scene::create(), 1);
    const unsigned before = app->getLaunchCount();
    ::testing::internal::CaptureStdout();
    // Output capture begins after the launch, so the text examined below comes from the restart
    // alone.
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("restartGame");
    Director::getInstance()->mainLoop();  // the loading scene takes over
    // Later this pointer is just compared with null and not followed, since the restart may have
    // replaced the scene by then.
    Scene* loading = Director::getInstance()->getRunningScene();
    // Kept in a variable instead of asserted here: a failing assertion would leave the test with
    // the capture still on, and its output could not be shown.
    const bool restarted = stepUntil([&] { return app->getLaunchCount() > before; });
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(restarted) << out;
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(eval("mainRan"), "true");
    // A game without the card game's picture: nothing about it in the log,
    // and neither the texture cache's dump nor blank lines.
    EXPECT_EQ(out.find("z_loading"), std::string::npos) << out;
    EXPECT_EQ(out.find("TextureCache"), std::string::npos) << out;
    EXPECT_EQ(out.find("\n\n"), std::string::npos) << out;
    // rfind with position 0 can match at the very start only, so 0 means that the output begins
    // with a line break. The search for two in a row would miss such a blank first line.
    EXPECT_NE(out.rfind("\n", 0), 0u) << out;
}

TEST_F(AppDelegateTest, BackgroundAndForeground) {
    ASSERT_TRUE(launch());
    int* hidden = countEvent("game_on_hide");
    int* shown = countEvent("game_on_show");
    // isAnimationStopped is reached through this subclass, so the director has to be cast first.
    auto* director = dynamic_cast<DisplayLinkDirector*>(Director::getInstance());
    ASSERT_NE(director, nullptr);
    app->applicationDidEnterBackground();
    EXPECT_EQ(*hidden, 1);
    // Each step checks both the event and the director, as scripts learn of the change from the
    // one and drawing stops or resumes with the other.
    EXPECT_TRUE(director->isAnimationStopped());
    app->applicationWillEnterForeground();
    EXPECT_EQ(*shown, 1);
    EXPECT_FALSE(director->isAnimationStopped());
}

// With a view the dispatcher is on: script and engine listeners hear each
// other's custom events, and the payload reaches the script listener.
TEST_F(AppDelegateTest, ScriptCustomEventsMeetEngineListeners) {
    if (!glReady()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    // Both script listeners are added while main.js runs, so they are in place before the test
    // dispatches anything.
    writeFile("main.js",
              "var heard = [];"
              "cc.eventManager.addCustomListener('ping', function (e) { heard.push(e.getUserData()); });"
              "cc.eventManager.addCustomListener('game_on_hide', function (e) { heard.push('hide'); });");
    ASSERT_TRUE(launch());
    int* pings = countEvent("ping");
    // The list is read in the same eval as the dispatch, so the listener must have run before
    // dispatchCustomEvent returned, and with the object itself as its payload.
    EXPECT_EQ(eval("cc.eventManager.dispatchCustomEvent('ping', {n: 5}); JSON.stringify(heard)"), "[{\"n\":5}]");
    EXPECT_EQ(*pings, 1) << "the engine's listener of the name heard it too";
    app->applicationDidEnterBackground();
    app->applicationWillEnterForeground();
    // The earlier entry is still there and 'hide' appears once, so returning to the foreground did
    // not send the hide event again.
    EXPECT_EQ(eval("JSON.stringify(heard)"), "[{\"n\":5},\"hide\"]") << "an engine event reaches the script";
}

// Works without a launch, since initGLContextAttrs leaves its values where the static GLView
// getter reads them. Colour takes 4 * 8 = 32 bits, depth and stencil together 24 + 8 = 32.
TEST_F(AppDelegateTest, GLContextAttributes) {
    app->initGLContextAttrs();
    GLContextAttrs a = GLView::getGLContextAttrs();
    EXPECT_EQ(a.redBits, 8);
    EXPECT_EQ(a.greenBits, 8);
    EXPECT_EQ(a.blueBits, 8);
    EXPECT_EQ(a.alphaBits, 8);
    EXPECT_EQ(a.depthBits, 24);
    EXPECT_EQ(a.stencilBits, 8);
}

}  // namespace app_delegate_test
}  // namespace mosaic
