/*
 * Checks the Linux file utilities against real files: how the resource root and the writable path
 * are derived, recursive directory removal, and the shared instance. The fixture gives each of its
 * tests a private FileUtilsLinux in a scratch folder, and the singleton is exercised by the last
 * test alone. Environment variables are changed through a scoped guard, which has to stay alive
 * until the call that reads them has returned. Outcomes are mostly confirmed through
 * std::filesystem and raw reads, independently of the class being tested.
 */
#include "engine/platform/linux/FileUtilsLinux.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/platform/FilesTestSupport.h"

namespace mosaic {
namespace file_utils_linux_test {

namespace fs = std::filesystem;
using filestest::readRaw;
using filestest::writeRaw;

// Sets an environment variable for one test and puts the old value back.
class FileUtilsLinuxEnvGuard {
public:
    FileUtilsLinuxEnvGuard(const char* name, const char* value) : _name(name) {
        const char* old = std::getenv(name);
        _had = old != nullptr;
        // Copied before setenv or unsetenv runs, because either may invalidate the pointer that
        // getenv returned.
        if (_had) _old = old;
        // Null means "unset for this test", which differs from "", where the variable exists but
        // is empty.
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~FileUtilsLinuxEnvGuard() {
        // The flag keeps a variable that was empty before apart from one that was not set; _old is
        // "" in both cases.
        if (_had) {
            setenv(_name.c_str(), _old.c_str(), 1);
        } else {
            unsetenv(_name.c_str());
        }
    }

private:
    std::string _name;
    std::string _old;
    bool _had = false;
};

class FileUtilsLinuxTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = filestest::makeScratchDir();
        // create returns a raw pointer that the unique_ptr takes over. The root is passed without
        // its final slash on purpose, so the tests can see it added.
        utils.reset(FileUtilsLinux::create(dir + "res"));
        ASSERT_NE(utils, nullptr);
    }

    std::string dir;
    std::unique_ptr<FileUtilsLinux> utils;
};

TEST_F(FileUtilsLinuxTest, ResourceRootIsAbsoluteWithSlash) {
    EXPECT_EQ(utils->getResourceRoot(), dir + "res/");
    EXPECT_EQ(utils->getSearchPaths().front(), dir + "res/");

    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    // A relative root is resolved against the working directory: with /work as the current folder,
    // "assets" becomes "/work/assets/".
    std::unique_ptr<FileUtilsLinux> relative(FileUtilsLinux::create("assets"));
    ASSERT_NE(relative, nullptr);
    EXPECT_EQ(relative->getResourceRoot(), std::string(cwd) + "/assets/");
}

TEST(FileUtilsLinuxDefaults, ResourceRootSitsBesideTheExecutable) {
    const std::string exe = fs::read_symlink("/proc/self/exe").string();
    // Adding 1 to the position keeps the slash: "/b/tests" is cut to "/b/", giving "/b/res/".
    const std::string expected = exe.substr(0, exe.rfind('/') + 1) + "res/";
    EXPECT_EQ(FileUtilsLinux::getDefaultResourceRoot(), expected);
    std::unique_ptr<FileUtilsLinux> utils(FileUtilsLinux::create());
    ASSERT_NE(utils, nullptr);
    EXPECT_EQ(utils->getResourceRoot(), expected);
}

TEST_F(FileUtilsLinuxTest, WritablePathSetByTheCaller) {
    utils->setWritablePath("/tmp/x/");
    EXPECT_EQ(utils->getWritablePath(), "/tmp/x/");
    utils->setWritablePath("/tmp/y");
    EXPECT_EQ(utils->getWritablePath(), "/tmp/y/");

    std::unique_ptr<FileUtilsLinux> withWritable(FileUtilsLinux::create(dir + "res", dir + "save"));
    ASSERT_NE(withWritable, nullptr);
    EXPECT_EQ(withWritable->getWritablePath(), dir + "save/");
}

TEST_F(FileUtilsLinuxTest, DefaultWritablePathFollowsXdgAndIsCreated) {
    FileUtilsLinuxEnvGuard xdg("XDG_DATA_HOME", (dir + "xdg").c_str());
    // utils was created in SetUp, before the variable changed, so the path has to be worked out at
    // this call and not at creation.
    const std::string path = utils->getWritablePath();
    EXPECT_EQ(path, dir + "xdg/tessaro/");
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_TRUE(utils->writeStringToFile("saved", path + "save.txt"));
    EXPECT_EQ(readRaw(path + "save.txt"), "saved");
}

TEST_F(FileUtilsLinuxTest, RelativeOrEmptyXdgFallsBackToHome) {
    FileUtilsLinuxEnvGuard home("HOME", (dir + "home").c_str());
    // The cast is needed because a bare nullptr has another type than the strings, and the list's
    // element type could not be deduced.
    for (const char* value : {"relative/data", "", static_cast<const char*>(nullptr)}) {
        // Restored at the end of each pass, while the HOME guard outside the loop holds for all
        // three values.
        FileUtilsLinuxEnvGuard xdg("XDG_DATA_HOME", value);
        const std::string path = utils->getWritablePath();
        EXPECT_EQ(path, dir + "home/.local/share/tessaro/") << (value ? value : "(unset)");
        EXPECT_EQ(path.back(), '/');
    }
    EXPECT_TRUE(fs::is_directory(dir + "home/.local/share/tessaro"));
}

TEST_F(FileUtilsLinuxTest, RemoveDirectoryNeedsATrailingSlash) {
    const std::string tree = dir + "tree";
    writeRaw(tree + "/a.txt", "a");
    // The refusal has to come before any deletion, so the file inside must survive it.
    EXPECT_FALSE(utils->removeDirectory(tree));
    EXPECT_TRUE(fs::exists(tree + "/a.txt"));
    EXPECT_FALSE(utils->removeDirectory(""));
}

TEST_F(FileUtilsLinuxTest, RemoveDirectoryRemovesTheTreeButNotLinkTargets) {
    const std::string tree = dir + "tree/";
    const std::string outside = dir + "outside/";
    writeRaw(outside + "keep.txt", "k");
    writeRaw(tree + "a.txt", "a");
    writeRaw(tree + "sub/b.txt", "b");
    writeRaw(tree + "sub/deeper/c.txt", "c");
    fs::create_directories(tree + "emptydir");
    // One link to a directory and one to a file: both must be unlinked themselves, since following
    // either would delete content outside the tree.
    fs::create_directory_symlink(outside, tree + "sub/link");
    fs::create_symlink(outside + "keep.txt", tree + "filelink");

    EXPECT_TRUE(utils->removeDirectory(tree));
    EXPECT_FALSE(fs::exists(dir + "tree"));
    EXPECT_EQ(readRaw(outside + "keep.txt"), "k");
}

TEST_F(FileUtilsLinuxTest, RemoveDirectoryOfAMissingPathFails) {
    EXPECT_FALSE(utils->removeDirectory(dir + "never/"));
}

TEST_F(FileUtilsLinuxTest, RemoveDirectoryReportsEntriesItCannotRemove) {
    if (geteuid() == 0) GTEST_SKIP() << "root removes entries regardless of permissions";
    const std::string tree = dir + "locked/";
    writeRaw(tree + "inner/f.txt", "f");
    // Without write permission on "inner" its entries cannot be unlinked, so the removal fails
    // partway and must say so.
    fs::permissions(tree + "inner", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(utils->removeDirectory(tree));
    EXPECT_TRUE(fs::exists(tree + "inner/f.txt"));
    // Permissions are given back so that the scratch folder can be cleaned up later.
    fs::permissions(tree + "inner", fs::perms::owner_all);
}

// The singleton hands out one instance, can be replaced and is recreated
// after destruction. Whatever instance other tests expect is rebuilt by the
// next getInstance.
TEST(FileUtilsLinuxSingleton, InstanceDelegateAndDestroy) {
    FileUtils* first = FileUtils::getInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FileUtils::getInstance(), first);
    EXPECT_NE(dynamic_cast<FileUtilsLinux*>(first), nullptr);

    const std::string dir = filestest::makeScratchDir();
    writeRaw(dir + "res/only-here.txt", "here");
    FileUtilsLinux* mine = FileUtilsLinux::create(dir + "res");
    ASSERT_NE(mine, nullptr);
    // From here the instance is released through destroyInstance, so mine is not held in a
    // unique_ptr and must not be used after that call.
    FileUtils::setDelegate(mine);
    EXPECT_EQ(FileUtils::getInstance(), mine);
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile("only-here.txt"), "here");

    FileUtils::destroyInstance();
    FileUtils* fresh = FileUtils::getInstance();
    ASSERT_NE(fresh, nullptr);
    // The new instance is recognised by what it cannot find, not by its address, since an
    // allocation may reuse the old one.
    EXPECT_EQ(fresh->getStringFromFile("only-here.txt"), "");
    FileUtils::setDelegate(nullptr);
    FileUtils::destroyInstance();
}

}  // namespace file_utils_linux_test
}  // namespace mosaic
