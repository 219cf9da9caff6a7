/*
 * Decides which files of an update left waiting on disk may be kept and which must go. The journal
 * has to be loaded first, within the bound that recordBound works out; arrivedWhole then compares
 * each asset with it and gathers the proven paths in a keep set, and prune deletes the files
 * outside that set. A journal line alone is not enough: the disk is looked at again with lstat on
 * each question, so a recorded file that has vanished or become a link counts as not arrived.
 */
#include "extensions/assets-manager/WaitingFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Log.h"
#include "extensions/assets-manager/StagedUpdate.h"

namespace mosaic {
namespace extension {

namespace {

// Adds without wrapping round, since a wrapped sum would turn a huge bound into a tiny one. With a
// = SIZE_MAX - 3 and b = 5 the result is SIZE_MAX, not 1.
size_t boundSum(size_t a, size_t b) { return a > SIZE_MAX - b ? SIZE_MAX : a + b; }

// A record line about path: tag, MD5, length, path.
size_t lineBytes(const std::string& md5, const std::string& path) {
    // Tag and space, an MD5 counted as at least 32 characters, space, the digits of the length,
    // space, path, newline. For "a/b.png" that is 2 + 32 + 1 + 1 + 1 + 7 + 1 = 45.
    return 2 + std::max<size_t>(md5.size(), 32) + 1 + std::to_string(path.size()).size() + 1 +
           path.size() + 1;
}

// What stands at path, not followed: 'd' folder, 'f' plain file, 'o' other
// (a link among them), 0 nothing.
char kindAt(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return 0;
    if (S_ISDIR(st.st_mode)) return 'd';
    if (S_ISREG(st.st_mode)) return 'f';
    return 'o';
}

// relative (a file, or a folder when it ends with "/") stands below root
// through plain folders only.
bool plainBelow(const std::string& root, const std::string& relative) {
    const bool folder = !relative.empty() && relative.back() == '/';
    // The slash has to go before lstat: with it, a link to a folder would be followed and pass as
    // a folder.
    const std::string path = folder ? relative.substr(0, relative.size() - 1) : relative;
    if (path.empty() || !Manifest::isSafeRelativePath(path)) return false;
    // lstat spares only the last part of a path from being followed, so each parent is checked by
    // itself: for "a/b/c.png" first "a", then "a/b", and after the loop the file.
    for (size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        if (kindAt(root + path.substr(0, slash)) != 'd') return false;
    return kindAt(root + path) == (folder ? 'd' : 'f');
}

const char* describeKind(std::filesystem::file_type type) {
    return type == std::filesystem::file_type::symlink ? "a link"
                                                       : "neither a plain file nor a folder";
}

}  // namespace

WaitingFolder::WaitingFolder(const std::string& storagePath)
    : _folder(StagedUpdate::folder(storagePath)),
      _filesRoot(StagedUpdate::filesFolder(storagePath)),
      _record(std::make_unique<UpdateRecord>(_folder + UpdateRecord::kFileName)) {}

bool WaitingFolder::makeFolders() const {
    // The outer folder comes first because mkdir makes one level only.
    for (const std::string& folder : {_folder, _filesRoot}) {
        const std::string path = folder.substr(0, folder.size() - 1);
        const char kind = kindAt(path);
        if (kind == 'd') continue;
        if (kind != 0) {
            log("AssetsManagerEx: %s is not a folder (a link or another thing); it is removed as "
                "itself",
                path.c_str());
            if (::unlink(path.c_str()) != 0) {
                log("AssetsManagerEx: cannot remove %s: %s", path.c_str(), std::strerror(errno));
                return false;
            }
        }
        // EEXIST is let through because something may have appeared since the look above; the
        // check after it decides whether that is a real folder.
        if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
            log("AssetsManagerEx: cannot make the folder %s: %s", path.c_str(),
                std::strerror(errno));
            return false;
        }
        if (kindAt(path) != 'd') return false;
    }
    return true;
}

void WaitingFolder::loadRecord(size_t bound) { _record->load(bound); }

bool WaitingFolder::hasPlainFile(const std::string& path) const {
    // plainBelow looks only at what lies under the root, so the root itself is checked here.
    return kindAt(_filesRoot.substr(0, _filesRoot.size() - 1)) == 'd' &&
           plainBelow(_filesRoot, path);
}

bool WaitingFolder::arrivedWhole(const Manifest::Asset& asset,
                                 std::unordered_set<std::string>* keep) const {
    const std::string md5 = UpdateRecord::md5Text(asset.md5);
    if (kindAt(_filesRoot.substr(0, _filesRoot.size() - 1)) != 'd') return false;
    if (asset.compressed) {
        const UpdateRecord::Archive* archive = _record->archive(asset.path);
        // An archive that names no entry proves nothing: unpacked again.
        if (!archive || archive->md5 != md5 || archive->entries.empty()) return false;
        // One missing entry fails the whole archive. keep is filled only after the loop, so a
        // failed asset adds nothing to it.
        for (const std::string& entry : archive->entries)
            if (!plainBelow(_filesRoot, entry)) return false;
        if (keep) keep->insert(archive->entries.begin(), archive->entries.end());
        return true;
    }
    const std::string* recorded = _record->fileMd5(asset.path);
    if (!recorded || *recorded != md5 || !plainBelow(_filesRoot, asset.path)) return false;
    if (keep) keep->insert(asset.path);
    return true;
}

void WaitingFolder::prune(const std::unordered_set<std::string>& keep) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root(_filesRoot.substr(0, _filesRoot.size() - 1));
    if (kindAt(root.string()) != 'd') return;
    // Paths are collected first and removed after the walk, so the iterator does not run over a
    // folder that is changing. Folders are passed over and stay, even when emptied.
    std::vector<fs::path> stale;
    // Links to folders are not followed (the iterator's default) and are
    // taken as what they are.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::file_status status = it->symlink_status(ec);
        if (ec) break;
        if (fs::is_directory(status)) continue;
        if (!fs::is_regular_file(status)) {
            log("AssetsManagerEx: %s in the waiting folder is %s; it is removed as itself",
                it->path().c_str(), describeKind(status.type()));
            stale.push_back(it->path());
            continue;
        }
        // Keys must have the form of asset paths: relative to the root, with "/" between parts,
        // such as "a/b.png".
        if (keep.count(it->path().lexically_relative(root).generic_string()) == 0)
            stale.push_back(it->path());
    }
    // What no record vouches for (a file of another publish, one that
    // arrived but was not recorded) is fetched again, never installed.
    for (const fs::path& path : stale) fs::remove(path, ec);
}

size_t WaitingFolder::recordBound(const Manifest& manifest, int64_t maxAssetBytes) {
    size_t bound = ContentLimits::kUpdateRecordSlackBytes;
    for (const auto& [key, asset] : manifest.getAssets()) {
        size_t lines = lineBytes(asset.md5, asset.path);
        if (asset.compressed) {
            // As it arrived, and as unpacked with its entries.
            lines *= 2;
            // A size of zero or less counts as not stated. The clamp to 0 comes before the cast,
            // which would turn a negative number into an enormous one.
            const int64_t bytes = asset.size > 0 ? asset.size : maxAssetBytes;
            bound = boundSum(bound, static_cast<size_t>(std::max<int64_t>(bytes, 0)));
        }
        // Twice, for a second fetch: a plain asset with a 45 byte line adds 90, a compressed one
        // 180 besides its size.
        bound = boundSum(bound, 2 * lines);
    }
    return bound;
}

}  // namespace extension
}  // namespace mosaic
