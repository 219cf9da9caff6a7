/*
 * Calls the script side of FileUtils on small files in a temporary root and compares the results
 * as text, a thrown error reading as "throws: " and its message. A table of script snippets covers
 * single calls, and two separate tests cover replacing the shared instance, which they also look
 * at from C++. SetUp writes the files and defines the script globals fu and root that the snippets
 * rely on.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/scripting/js-bindings/auto/FileUtilsBindings.h"
#include "engine/scripting/js-bindings/manual/jsb_mosaic_manual.h"
#include "tests/scripting/BindingTestSupport.h"

namespace mosaic {
namespace file_utils_binding_test {

// The class table and the hand-written functions the core registration adds
// to it (the search-path lists among them).
void fileUtilsBindingRegister(JSContext* cx, JS::HandleObject global) {
    BindingContext ctx(cx, global);
    // Has to run first, since the core registration after it adds functions to the class made
    // here.
    js_mosaic_FileUtils_register(ctx);
    register_mosaic_js_core(cx, global);
}

class FileUtilsBindingHost : public BindingHostTest {
protected:
    void registerMore() override { core->addRegisterCallback(fileUtilsBindingRegister); }
    void SetUp() override {
        // Runs first because it provides root and the script context used below.
        BindingHostTest::SetUp();
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before script reads it. Names are appended to root directly, so root has to
        // end in a slash.
        std::ofstream(root + "hello.txt") << "hello";
        std::ofstream(root + "kb.bin", std::ios::binary) << std::string(1024, 'x');
        // The length is given because a plain C string would stop at the zero byte and write only
        // ab. The file holds 5 bytes, and the matching row expects all of them back.
        std::ofstream(root + "zero.txt", std::ios::binary) << std::string("ab\0cd", 5);
        // Holds one entry with an empty key and one named kept. Reading it has to drop the first
        // and still return 7 for the second.
        std::ofstream(root + "empty_key.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key></key><string>gone</string><key>kept</key><integer>7</integer></dict></plist>";
        // The path is pasted between single quotes, so it must contain no quote or backslash. The
        // final 'ok' is the completion value, which tells a good run from one that threw.
        ASSERT_EQ(eval("var fu = cc.FileUtils.getInstance(); var root = '" + root + "'; 'ok'"), "ok");
    }
    void TearDown() override {
        // A test may have replaced the instance: the next host starts from a
        // configured one again.
        BindingHostTest::TearDown();
    }
};

struct FileUtilsCase {
    // May hold several statements; the value of the last one is compared, so a row can prepare its
    // own state first.
    const char* call;
    const char* expect;
};

// Shows a failing row by its script text instead of the bytes of its two pointers.
void PrintTo(const FileUtilsCase& c, std::ostream* os) { *os << c.call; }

class FileUtilsCallTest : public FileUtilsBindingHost, public ::testing::WithParamInterface<FileUtilsCase> {};

TEST_P(FileUtilsCallTest, Case) {
    EXPECT_EQ(eval(GetParam().call), GetParam().expect) << GetParam().call;
    // Rows that expect a throw pass through here too: the error must have been turned into text
    // and taken off the context.
    EXPECT_FALSE(JS_IsExceptionPending(cx));
}

// Some rows pin down conversions. A file size comes back as a string, "string:1024" for the 1024
// bytes of kb.bin. renameFile takes the number 12 as the name "12" but refuses an object in the
// same place. setPopupNotify goes by truthiness, so 0 is false and 'yes' is true. Pushing to the
// array from getSearchPaths does not alter the real list, as each call returns a new array. Search
// path patterns test only the end of an entry, because a slash is appended and the front may be
// completed to a full path.
INSTANTIATE_TEST_SUITE_P(
    Table, FileUtilsCallTest,
    mosaic_params::Values(
        FileUtilsCase{"cc.FileUtils.getInstance() === fu", "true"},
        FileUtilsCase{"new cc.FileUtils()", "throws: cc.FileUtils cannot be constructed with new"},
        FileUtilsCase{"[cc.FileUtils.prototype._className, cc.FileUtils.prototype.__is_ref].join()",
                      "FileUtils,false"},
        FileUtilsCase{"cc.FileUtils.getInstance(1)",
                      "throws: js_mosaic_FileUtils_getInstance : wrong number of arguments"},
        FileUtilsCase{"fu.getStringFromFile('hello.txt')", "hello"},
        FileUtilsCase{"fu.getStringFromFile('missing.txt')", ""},
        FileUtilsCase{"fu.getStringFromFile('zero.txt') === 'ab\\u0000cd'", "true"},
        FileUtilsCase{"var s = fu.getFileSize('kb.bin'); typeof s + ':' + s", "string:1024"},
        FileUtilsCase{"fu.getFileSize('nowhere.bin')", "0"},
        FileUtilsCase{"Object.keys(fu.getValueMapFromFile('missing.plist')).length", "0"},
        FileUtilsCase{"Array.isArray(fu.getValueVectorFromFile('missing.plist')) &&"
                      " fu.getValueVectorFromFile('missing.plist').length",
                      "0"},
        FileUtilsCase{"var m = fu.getValueMapFromFile('empty_key.plist'); "
                      "[Object.keys(m).join('|'), m.kept].join()",
                      "kept,7"},
        FileUtilsCase{"fu.renameFile('a')",
                      "throws: js_mosaic_FileUtils_renameFile : wrong number of arguments"},
        FileUtilsCase{"fu.renameFile(root, {}, 'b')",
                      "throws: js_mosaic_FileUtils_renameFile : wrong number of arguments"},
        FileUtilsCase{
            "fu.writeStringToFile('n', root + '12'); [fu.renameFile(root, 12, 'thirteen'),"
            " fu.isFileExist(root + 'thirteen'), fu.isFileExist(root + '12')].join()",
            "true,true,false"},
        FileUtilsCase{"fu.addSearchPath()",
                      "throws: js_mosaic_FileUtils_addSearchPath : wrong number of arguments: 0, "
                      "was expecting 1"},
        FileUtilsCase{"fu.addSearchResolutionsOrder('a', true, 3)",
                      "throws: js_mosaic_FileUtils_addSearchResolutionsOrder : wrong number of "
                      "arguments: 3, was"
                      " expecting 1"},
        FileUtilsCase{
            "fu.setSearchPaths([root]); fu.addSearchPath('extra'); var p = fu.getSearchPaths();"
            " [p.length, p[0] === root, /extra\\/$/.test(p[1])].join()",
            "2,true,true"},
        FileUtilsCase{"fu.setSearchPaths([root]); fu.addSearchPath('first', true); "
                      "/first\\/$/.test(fu.getSearchPaths()[0])",
                      "true"},
        FileUtilsCase{"fu.getSearchPaths().push('x'); fu.getSearchPaths().indexOf('x')", "-1"},
        // Elements that are no strings are skipped.
        FileUtilsCase{"fu.setSearchPaths([1, 'a', root]); var q = fu.getSearchPaths(); [q.length, "
                      "/a\\/$/.test(q[0])].join()",
                      "2,true"},
        FileUtilsCase{"fu.setPopupNotify(0); var a = fu.isPopupNotify(); fu.setPopupNotify('yes');"
                      " [a, fu.isPopupNotify()].join()",
                      "false,true"},
        FileUtilsCase{"fu.writeToFile({one: 1, list: [true, 's']}, root + 'w.plist');"
                      " var m = fu.getValueMapFromFile(root + 'w.plist');"
                      " [Object.keys(m).sort().join('|'), m.one, typeof m.one, m.list.length, "
                      "m.list[0], m.list[1]].join()",
                      "list|one,1,number,2,true,s"},
        FileUtilsCase{
            "fu.writeValueVectorToFile(5, root + 'v.plist')",
            "throws: js_mosaic_FileUtils_writeValueVectorToFile : Error processing arguments"},
        // The byte count never reaches past the text, and may not be negative.
        FileUtilsCase{
            "var t = '<plist version=\"1.0\"><dict><key>a</key><string>b</string></dict></plist>';"
            " [fu.getValueMapFromData(t, t.length).a, fu.getValueMapFromData(t, 1000000).a,"
            " Object.keys(fu.getValueMapFromData(t, 10)).length].join()",
            "b,b,0"},
        FileUtilsCase{
            "fu.getValueMapFromData('<plist/>', -1)",
            "throws: js_mosaic_FileUtils_getValueMapFromData : Error processing arguments"},
        FileUtilsCase{"cc.FileUtils.setDelegate()",
                      "throws: js_mosaic_FileUtils_setDelegate : wrong number of arguments"},
        FileUtilsCase{"cc.FileUtils.setDelegate(3)",
                      "throws: js_mosaic_FileUtils_setDelegate : Error processing arguments"},
        FileUtilsCase{"cc.FileUtils.setDelegate({})", "throws: Invalid Native Object"},
        FileUtilsCase{"fu.removeFile()",
                      "throws: js_mosaic_FileUtils_removeFile : wrong number of arguments: 0, was "
                      "expecting 1"}));

TEST_F(FileUtilsBindingHost, SetDelegateOfTheCurrentInstanceChangesNothing) {
    // Taken before the script call, so the last check can tell whether the native instance was
    // swapped.
    FileUtils* before = FileUtils::getInstance();
    // Passing the instance already in use must not destroy it: fu has to go on reading files and
    // stay the object that getInstance returns.
    EXPECT_EQ(eval("cc.FileUtils.setDelegate(fu); [fu.getStringFromFile('hello.txt'),"
                   " cc.FileUtils.getInstance() === fu].join()"),
              "hello,true");
    EXPECT_EQ(FileUtils::getInstance(), before);
}

TEST_F(FileUtilsBindingHost, ReplacedInstanceIsUnboundAndTheNewOneHasDefaults) {
    // The 'hd' entry marks the old instance. Setting null drops that instance, and the next
    // getInstance makes another, so fresh must be a different object whose list no longer has
    // 'hd'.
    EXPECT_EQ(eval("fu.addSearchResolutionsOrder('hd'); cc.FileUtils.setDelegate(null);"
                   "var fresh = cc.FileUtils.getInstance();"
                   "[fresh !== fu, fresh.getSearchResolutionsOrder().join('|')].join()"),
              "true,");
    // The script object outlives its native here. It has to be unbound, so that a call throws
    // instead of reaching the deleted instance.
    EXPECT_EQ(eval("fu.getStringFromFile('hello.txt')"),
              "throws: js_mosaic_FileUtils_getStringFromFile : Invalid Native Object");
    FileUtils* fresh = FileUtils::getInstance();
    // The new instance knows nothing of the test's root, so it is given the resource root and
    // search path again before the host is torn down.
    fresh->setDefaultResourceRootPath(root);
    fresh->setSearchPaths({root});
}

}  // namespace file_utils_binding_test
}  // namespace mosaic
