#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include "support/PythonTool.h"

namespace mosaic {
namespace generated_fixtures {

// Runs a python3 generator script once and returns the directory holding
// its output. CTest runs every test in its own process, many at a time: the
// output lands in a directory named after the script's hash, made in a
// private staging directory and renamed into place, so concurrent runs never
// see half-written files and later runs reuse the result. Empty on failure.
inline void removeTree(const std::string& dir) {
    if (std::system(("rm -rf '" + dir + "'").c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir;
}

inline std::string generate(const std::string& topic, const std::string& script) {
    const std::string base = std::string(MOSAIC_TEST_TMP_DIR) + "/" + topic;
    char hash[32];
    std::snprintf(hash, sizeof(hash), "%016zx", std::hash<std::string>{}(script));
    const std::string ready = base + "/" + hash;
    struct stat st;
    if (stat(ready.c_str(), &st) == 0) return ready;

    const std::string staging = base + "/staging-" + std::to_string(getpid());
    if (std::system(("mkdir -p '" + staging + "'").c_str()) != 0) {
        ADD_FAILURE() << "cannot create " << staging;
        return std::string();
    }
    const std::string path = staging + "/generate.py";
    {
        std::ofstream out(path);
        out << script;
    }
    const std::string command = test_python::shell() + " '" + path + "' '" + staging + "'";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "fixture generator failed: " << command;
        removeTree(staging);
        return std::string();
    }
    // Another process may have finished first; its output is the same.
    if (std::rename(staging.c_str(), ready.c_str()) != 0) removeTree(staging);
    return ready;
}

}  // namespace generated_fixtures
}  // namespace mosaic
