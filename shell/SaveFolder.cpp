#include "shell/SaveFolder.h"

#include <limits.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>

namespace mosaic {

namespace {

std::string saveFolderWithoutSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The path with its links resolved, or as it was given when it does not
// exist; no final "/".
std::string saveFolderResolved(const std::string& path) {
    char resolved[PATH_MAX];
    if (!path.empty() && realpath(path.c_str(), resolved)) return saveFolderWithoutSlash(resolved);
    return saveFolderWithoutSlash(path);
}

// FNV-1a, 64 bits: stable across builds and machines, so a game finds its
// folder again after the program is rebuilt.
uint64_t saveFolderHash(const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

bool saveFolderSafe(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
}

}  // namespace

std::string SaveFolder::nameFor(const std::string& gameFolder) {
    const std::string path = saveFolderWithoutSlash(gameFolder);
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() > kSaveFolderNameMax) name.resize(kSaveFolderNameMax);
    for (char& c : name)
        if (!saveFolderSafe(c)) c = '_';
    if (!name.empty() && name[0] == '.') name[0] = '_';
    if (name.empty()) name = "game";  // the file-system root
    char hash[16];
    std::snprintf(hash, sizeof(hash), "%08x", static_cast<unsigned>(saveFolderHash(path) & 0xffffffffu));
    return name + "-" + hash;
}

std::string SaveFolder::forGame(const std::string& gameFolder, const std::string& ownGameFolder,
                                const std::string& dataFolder) {
    std::string data = dataFolder;
    if (!data.empty() && data.back() != '/') data += '/';
    const std::string game = saveFolderResolved(gameFolder);
    if (!ownGameFolder.empty() && game == saveFolderResolved(ownGameFolder)) return data;
    return data + "games/" + nameFor(game) + "/";
}

}  // namespace mosaic
