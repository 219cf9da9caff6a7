#pragma once

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "extensions/assets-manager/EventAssetsManagerEx.h"
#include "support/PythonTool.h"

// What the asset-manager tests read back: the files an update left, the
// events it sent, a peer's statistics.
namespace assets_manager_test_support {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The command that writes a zip archive: the archive's path, then its
// entries (tools/make_zip.py says how), each quoted, follow.
inline std::string makeZipCommand() {
    return test_python::shell() + " '" + MOSAIC_TOOLS_DIR + "/make_zip.py'";
}

inline bool fileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The standard output of a shell command.
inline std::string commandOutput(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    char buffer[4096];
    size_t n = 0;
    while (p && (n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    if (p) pclose(p);
    return out;
}

// The digest as the md5sum tool prints it, "" when the tool gave nothing.
inline std::string md5sum(const std::string& path) { return commandOutput("md5sum '" + path + "'").substr(0, 32); }

struct SeenEvent {
    mosaic::extension::EventAssetsManagerEx::EventCode code;
    std::string assetId;
    std::string message;
};

inline int countEvents(const std::vector<SeenEvent>& events, mosaic::extension::EventAssetsManagerEx::EventCode code) {
    int n = 0;
    for (const SeenEvent& s : events) n += s.code == code;
    return n;
}

// "code(asset) ..." for a failure message.
inline std::string describeEvents(const std::vector<SeenEvent>& events) {
    std::string out;
    for (const SeenEvent& s : events) out += std::to_string(static_cast<int>(s.code)) + "(" + s.assetId + ") ";
    return out;
}

}  // namespace assets_manager_test_support
