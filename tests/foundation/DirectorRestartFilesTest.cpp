#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/platform/FileUtils.h"
#include "tests/foundation/DirectorTestSupport.h"

namespace director_restart_files_test {

class DirectorRestartFiles : public mosaic::testing::DirectorHarness {
protected:
    void TearDown() override {
        mosaic::testing::DirectorHarness::TearDown();
        // The next test starts from the built-in folders again.
        mosaic::FileUtils::destroyInstance();
    }
};

// A restart ends the file utilities with the rest of the engine; the folders
// they were given survive it, or the restarted game would look for its
// scripts and keep its data in the built-in places.
TEST_F(DirectorRestartFiles, RestartKeepsTheResourceRootSearchPathsAndWritableFolder) {
    const std::string base = std::string(MOSAIC_TEST_TMP_DIR) + "/director_restart_files/";
    mkdir(base.c_str(), 0755);
    mkdir((base + "root").c_str(), 0755);
    mkdir((base + "update").c_str(), 0755);
    mkdir((base + "writable").c_str(), 0755);
    mosaic::FileUtils* files = mosaic::FileUtils::getInstance();
    files->setDefaultResourceRootPath(base + "root/");
    files->setSearchPaths({base + "update/", base + "root/"});
    files->setSearchResolutionsOrder({"hd/", ""});
    files->setWritablePath(base + "writable/");
    const std::vector<std::string> searchPaths = files->getSearchPaths();
    const std::vector<std::string> resolutions = files->getSearchResolutionsOrder();

    director->restart();
    tick();

    mosaic::FileUtils* after = mosaic::FileUtils::getInstance();
    EXPECT_EQ(after->getDefaultResourceRootPath(), base + "root/");
    EXPECT_EQ(after->getSearchPaths(), searchPaths);
    EXPECT_EQ(after->getSearchResolutionsOrder(), resolutions);
    EXPECT_EQ(after->getWritablePath(), base + "writable/");
}

}  // namespace director_restart_files_test
