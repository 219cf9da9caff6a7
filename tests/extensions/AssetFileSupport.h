#pragma once

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

// Reading what an update left on disk.
namespace asset_file_support {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline bool fileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

}  // namespace asset_file_support
