#pragma once

#include <string>

namespace mosaic {

// Where a game keeps what it saves (its local store "jsb.sqlite", its hot
// updates, its version file) when the command line names no --writable
// folder. The shell's own game, the one in the default resource folder
// ("res/" beside the program), keeps the data folder itself
// ($XDG_DATA_HOME/tessaro/), where its stored data has always been. Every
// other game gets a folder of its own below it:
//
//   $XDG_DATA_HOME/tessaro/games/<name>-<hash>/
//
// <name> is the last component of the game folder's absolute path with
// every character but letters, digits, "-", "_" and "." replaced by "_"
// (a leading "." too, so no name is "." or ".." or hidden), at most
// kSaveFolderNameMax bytes of it; <hash> is eight hexadecimal digits of a
// hash of the whole absolute path, so two games whose folders share a name
// do not share their saves.
class SaveFolder {
public:
    static constexpr size_t kSaveFolderNameMax = 48;

    // The folder name for a game folder (an absolute path; a final "/" is
    // ignored): "<name>-<hash>".
    static std::string nameFor(const std::string& gameFolder);

    // The save folder, ending in "/": dataFolder itself when gameFolder is
    // ownGameFolder (the shell's own game), else dataFolder + "games/" +
    // nameFor(gameFolder) + "/". The two game folders are compared as
    // absolute paths with symbolic links resolved (when they exist).
    static std::string forGame(const std::string& gameFolder, const std::string& ownGameFolder,
                               const std::string& dataFolder);
};

}  // namespace mosaic
