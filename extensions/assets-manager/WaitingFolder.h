#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "extensions/assets-manager/Manifest.h"
#include "extensions/assets-manager/UpdateRecord.h"

namespace mosaic {
namespace extension {

// The files of an update waiting beside the storage folder (StagedUpdate's
// "update.pending/files/"), and what the record of their arrival proves about
// them. A damaged disk or another local program may have left anything
// there, so nothing in it is followed through a link: a link, or anything
// but a plain file or folder, is removed as itself with a line; a file is
// taken only as a plain file reached through plain folders.
class WaitingFolder {
public:
    // storagePath ends with "/".
    explicit WaitingFolder(const std::string& storagePath);

    // Where the waiting files are, ending with "/".
    const std::string& filesRoot() const { return _filesRoot; }

    // The waiting folder and its files folder made plain folders: a link or
    // other thing under their names is removed as itself (with a line). False
    // when they cannot be made.
    bool makeFolders() const;

    // Reads the record, up to bound bytes (what the published manifest's
    // assets could write there; more is dropped with a line).
    void loadRecord(size_t bound);
    UpdateRecord* record() { return _record.get(); }
    const UpdateRecord* record() const { return _record.get(); }

    // A plain file at path below the waiting files, through plain folders.
    bool hasPlainFile(const std::string& path) const;
    // The record proves the asset arrived whole: for a file, a line with its
    // MD5 and the file there; for an archive, a line of its unpacking with
    // its MD5 naming at least one entry, each inside the folder and there.
    // What it proves joins keep (when given).
    bool arrivedWhole(const Manifest::Asset& asset, std::unordered_set<std::string>* keep) const;
    // Removes every waiting file keep does not name, and every link or other
    // thing that is no plain file or folder (as itself, with a line).
    void prune(const std::unordered_set<std::string>& keep) const;

    // The most bytes the record of manifest's assets could hold: twice a
    // line for each asset (a file fetched again is recorded again), and an
    // archive's entry lines, each no longer than the archive's own directory
    // entry for it, within the archive's size (maxAssetBytes where the
    // manifest states none).
    static size_t recordBound(const Manifest& manifest, int64_t maxAssetBytes);

private:
    std::string _folder;     // the waiting folder, with its bookkeeping
    std::string _filesRoot;  // its files
    std::unique_ptr<UpdateRecord> _record;
};

}  // namespace extension
}  // namespace mosaic
