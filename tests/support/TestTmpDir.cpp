/*
 * Builds the scratch folder's path and creates the folder on the first call; later calls return
 * the same string.
 */
#include "support/TestTmpDir.h"

#include <errno.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

const char* mosaicTestTmpDir() {
    static const std::string dir = [] {
        std::string path = MOSAIC_TEST_TMP_BASE;
        ::mkdir(path.c_str(), 0755);
        path += "/";
        path += program_invocation_short_name;
        // Shard 2 of a binary `ui` gets `ui-2`.
        if (const char* shard = std::getenv("GTEST_SHARD_INDEX")) {
            path += "-";
            path += shard;
        }
        ::mkdir(path.c_str(), 0755);
        return path;
    }();
    return dir.c_str();
}
