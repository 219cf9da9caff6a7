#pragma once
// Runs cases of this test binary (disabled ones, named by a GoogleTest
// filter) in a child process, bounded in time, and answers what it printed:
// for a case that needs a process of its own (its address-space limit, the
// stack or environment it starts with, a row that is meant to block).
//
//   int status = 0;
//   const std::string out = runInAChildOfThisBinary("Suite.DISABLED_Case", "VAR=1", &status);

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace mosaic {
namespace testing {

// `environment` is put before the command (`NAME=value ...`); the child
// runs its cases whatever shard this process is, and `timeout` ends it past
// `seconds`. `status` gets the child's exit status (timeout's 124 when it
// ended it; -1 when the child did not exit).
inline std::string runInAChildOfThisBinary(const std::string& filter,
                                           const std::string& environment = "",
                                           int* status = nullptr, int seconds = 60) {
    char self[4096] = {0};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return "<no path of this binary>";
    const std::string command = "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX " + environment +
                                " timeout " + std::to_string(seconds) + " '" + self +
                                "' --gtest_also_run_disabled_tests --gtest_filter='" + filter +
                                "' 2>&1";
    FILE* child = ::popen(command.c_str(), "r");
    if (!child) return "<no child>";
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, child)) out += buffer;
    const int ended = ::pclose(child);
    if (status) *status = WIFEXITED(ended) ? WEXITSTATUS(ended) : -1;
    return out;
}

}  // namespace testing
}  // namespace mosaic
