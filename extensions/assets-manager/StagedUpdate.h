#pragma once

#include <string>
#include <vector>

namespace mosaic {
namespace extension {

// The files of an update wait in a folder of their own until the whole update
// has arrived and unpacked; then they move into the storage folder together,
// its "project.manifest" last. The game only ever sees the storage folder as
// a finished update left it.
//
// The waiting folder sits beside the storage folder, not in it ("update/" has
// "update.pending/"): its bookkeeping (the sealed manifest, the removed
// paths) is at its top and the update's files under "files/", so no asset
// path, which is relative to the storage folder and has no "..", can reach
// the bookkeeping, and an asset may be named "project.manifest" or
// "removed.json".
//
// Moving them is made safe against a stop at any moment: first the removed
// paths and the new manifest are written into the waiting folder (the
// manifest there says the update is complete), then the live manifest goes,
// the files move, the removed paths go, and the new manifest moves in last.
// Each step may be done again: a start that finds a complete waiting folder
// finishes the move before anything reads the storage folder.
class StagedUpdate {
public:
    // storagePath ends with "/". The waiting folder, with its bookkeeping.
    static std::string folder(const std::string& storagePath);
    // Where the update's files wait, at their paths in the storage folder.
    static std::string filesFolder(const std::string& storagePath) { return folder(storagePath) + "files/"; }
    // Where earlier versions kept the waiting files and their bookkeeping
    // together: "storage/.pending/".
    static std::string legacyFolder(const std::string& storagePath) { return storagePath + ".pending/"; }

    // Marks the waiting files complete: records the paths the update removes,
    // then moves the new manifest (a file anywhere) in.
    // On failure (in it and in apply) errno says why, so that a full disk is
    // told as one.
    static bool seal(const std::string& storagePath, const std::string& manifestFile,
                     const std::vector<std::string>& removedPaths, std::string* error);

    // Finishes a sealed update; false with nothing to do or when a step
    // failed (error says which; the next call goes on from there).
    static bool apply(const std::string& storagePath, std::string* error);

    // True when a sealed update waits for the storage folder.
    static bool isSealed(const std::string& storagePath);

    // Takes over what an earlier version left in the storage folder's
    // ".pending/": a sealed update is finished by that version's rules, the
    // files of an unfinished one become the waiting files (so the update goes
    // on from them). False when a step failed (error says which).
    static bool adoptLegacy(const std::string& storagePath, std::string* error);

    // Removes the waiting folder (and an earlier version's) with everything
    // in it.
    static void discard(const std::string& storagePath);
};

}  // namespace extension
}  // namespace mosaic
