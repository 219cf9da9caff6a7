#pragma once

#include <string>
#include <vector>

namespace mosaic {
namespace extension {

// The files of an update wait in a folder of their own inside the storage
// folder until the whole update has arrived and unpacked; then they move into
// the storage folder together, its "project.manifest" last. The game only
// ever sees the storage folder as a finished update left it.
//
// Moving them is made safe against a stop at any moment: first the removed
// paths and the new manifest are written into the pending folder (the
// manifest there says the update is complete), then the live manifest goes,
// the files move, the removed paths go, and the new manifest moves in last.
// Each step may be done again: a start that finds a complete pending folder
// finishes the move before anything reads the storage folder.
class StagedUpdate {
public:
    // The pending folder's name inside the storage folder.
    static constexpr const char* kFolderName = ".pending/";

    // storagePath ends with "/".
    static std::string folder(const std::string& storagePath) { return storagePath + kFolderName; }

    // Marks the pending files complete: records the paths the update removes,
    // then moves the new manifest (a file anywhere in the storage folder) in.
    static bool seal(const std::string& storagePath, const std::string& manifestFile,
                     const std::vector<std::string>& removedPaths, std::string* error);

    // Finishes a sealed update; false with nothing to do or when a step
    // failed (error says which; the next call goes on from there).
    static bool apply(const std::string& storagePath, std::string* error);

    // True when a sealed update waits in the storage folder.
    static bool isSealed(const std::string& storagePath);

    // Removes the pending folder and everything in it.
    static void discard(const std::string& storagePath);
};

}  // namespace extension
}  // namespace mosaic
