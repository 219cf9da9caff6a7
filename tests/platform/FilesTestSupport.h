#pragma once

// Scratch folders, raw file access and a python3 runner for the file and
// property-list tests. Test-side file access goes through std::filesystem so
// the code under test never checks itself.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include "support/PythonTool.h"

namespace mosaic {
namespace filestest {

// A fresh, empty folder (ending with "/") for the running test.
inline std::string makeScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    const std::filesystem::path dir =
        std::filesystem::path(MOSAIC_TEST_TMP_DIR) / ("files-" + name + "-" + std::to_string(getpid()));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

inline void writeRaw(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

inline std::string readRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a python3 script with the given arguments; its standard output is
// returned through *output. Answers the exit status.
inline int runPython(const std::string& dir, const std::string& script, const std::string& args,
                     std::string* output = nullptr) {
    const std::string scriptPath = dir + "script.py";
    const std::string outPath = dir + "script.out";
    writeRaw(scriptPath, script);
    const std::string command = test_python::shell() + " '" + scriptPath + "' " + args + " > '" +
                                outPath + "'";
    const int rc = std::system(command.c_str());
    if (output != nullptr) *output = readRaw(outPath);
    return rc;
}

}  // namespace filestest
}  // namespace mosaic
