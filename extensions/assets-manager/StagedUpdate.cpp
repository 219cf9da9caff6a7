/*
 * Carries a downloaded update from its waiting folder into the live storage folder using directory
 * renames, with the manifest file as the marker on both sides. Sealing writes the removal list and
 * then renames the manifest into the waiting folder; applying does nothing until that manifest is
 * there. The same move routine serves the current layout and the earlier one, differing only in
 * the paths it is given and whether top-level bookkeeping is skipped. No state is held in memory,
 * so what is on disk alone decides where an interrupted run picks up.
 */
#include "extensions/assets-manager/StagedUpdate.h"

#include <cstdlib>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/FileUtils.h"
#include "extensions/assets-manager/Manifest.h"

namespace mosaic {
namespace extension {

namespace fs = std::filesystem;

namespace {

constexpr const char* kManifestName = "project.manifest";
constexpr const char* kRemovedName = "removed.json";

// Yields an empty list when no bytes come back, the text is not JSON or its root is not an array,
// so the move then goes on with nothing to remove. Entries that are not strings are skipped.
std::vector<std::string> readRemoved(const std::string& path) {
    std::vector<std::string> removed;
    size_t size = 0;
    unsigned char* bytes = FileUtils::readRegularFile(path, false, &size);
    if (bytes == nullptr) return removed;
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    std::free(bytes);
    rapidjson::Document json;
    json.Parse(text.c_str(), text.size());
    if (json.HasParseError() || !json.IsArray()) return removed;
    for (const auto& entry : json.GetArray()) {
        if (entry.IsString()) removed.emplace_back(entry.GetString(), entry.GetStringLength());
    }
    return removed;
}

}  // namespace

// Trailing slashes are stripped first so that the suffix lands on the folder's own name:
// "data/update/" gives "data/update.pending/". With the slash kept it would give
// "data/update/.pending/", which is the legacy folder inside storage.
std::string StagedUpdate::folder(const std::string& storagePath) {
    std::string base = storagePath;
    while (!base.empty() && base.back() == '/') base.pop_back();
    // A storage folder at the root of the file system has no side to sit by.
    if (base.empty()) return storagePath + ".update.pending/";
    return base + ".pending/";
}

bool StagedUpdate::seal(const std::string& storagePath, const std::string& manifestFile,
                        const std::vector<std::string>& removedPaths, std::string* error) {
    const std::string waiting = folder(storagePath);
    std::error_code ec;
    // The result is not checked here: if the folder could not be made, the write below fails and
    // reports it.
    fs::create_directories(waiting, ec);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const std::string& path : removedPaths) {
        // An unsafe path is left out without an error, and moveIntoPlace checks again what it
        // reads back.
        if (Manifest::isSafeRelativePath(path)) writer.String(path.c_str(), static_cast<rapidjson::SizeType>(path.size()));
    }
    writer.EndArray();
    if (!FileUtils::getInstance()->writeStringToFile(std::string(buffer.GetString(), buffer.GetSize()),
                                                     waiting + kRemovedName)) {
        // Kept because building the message may itself change errno, which the caller reads.
        const int failed = errno;
        if (error)
            *error = "Unable to write " + waiting + kRemovedName + ": " + std::strerror(failed);
        errno = failed;
        return false;
    }
    // The update is complete from here on: a stop now is finished by the
    // next start.
    fs::rename(manifestFile, waiting + kManifestName, ec);
    if (ec) {
        if (error) *error = "Unable to move " + manifestFile + " to " + waiting + kManifestName + ": " + ec.message();
        errno = ec.value();
        return false;
    }
    return true;
}

// Only the manifest counts. Waiting files or a removal list without it are an unfinished update,
// since seal moves the manifest in after writing the list.
bool StagedUpdate::isSealed(const std::string& storagePath) {
    std::error_code ec;
    return fs::is_regular_file(folder(storagePath) + kManifestName, ec);
}

namespace {

// The move itself: the files under filesRoot into the storage folder, the
// removed paths listed in removedFile out of it, then the manifest, last.
// skipAtTop names files at the top of filesRoot that are not the update's
// (the bookkeeping of the earlier layout, which kept both in one folder).
bool moveIntoPlace(const std::string& storagePath, const std::string& filesRoot, const std::string& removedFile,
                   const std::string& manifestFile, bool skipBookkeepingAtTop, std::string* error) {
    const fs::path root(filesRoot);
    std::error_code ec;
    // Takes errno from ec, so it must be called before another file system call overwrites ec.
    auto fail = [error, &ec](const std::string& text) {
        if (error) *error = text;
        errno = ec.value();
        return false;
    };
    // Without a manifest the storage folder is no finished update while the
    // files change under it.
    const std::string live = storagePath + kManifestName;
    // symlink_status looks at the entry itself, so a link whose target is gone is still found and
    // removed. On a repeated run the manifest is already gone and this is skipped.
    if (fs::exists(fs::symlink_status(live, ec))) {
        fs::remove(live, ec);
        if (ec) return fail("Unable to remove " + live + ": " + ec.message());
    }
    // The list is completed before the first rename, so the walk never runs over a tree that is
    // changing. Files moved by an interrupted run are no longer under root, so only the remainder
    // is listed; a missing root means no files to move.
    std::vector<fs::path> files;
    if (fs::is_directory(root, ec)) {
        for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
            if (!fs::is_regular_file(it->symlink_status())) continue;
            const fs::path relative = it->path().lexically_relative(root);
            const std::string name = relative.generic_string();
            // The name is relative to root, so only the top level matches: "sub/project.manifest"
            // is still moved as an asset.
            if (skipBookkeepingAtTop && (name == kManifestName || name == kRemovedName)) continue;
            files.push_back(relative);
        }
        if (ec) return fail("Unable to list " + filesRoot + ": " + ec.message());
    }
    for (const fs::path& relative : files) {
        const fs::path target = fs::path(storagePath) / relative;
        // An error here is overwritten by the rename's, which fails if the parent folder is
        // missing.
        fs::create_directories(target.parent_path(), ec);
        fs::rename(root / relative, target, ec);
        if (ec) return fail("Unable to move " + (root / relative).string() + " to " + target.string() + ": " + ec.message());
    }
    // Runs after the files have moved, so a path that is both delivered and listed ends up
    // removed. A path already gone is no error, a link is removed rather than its target, and
    // folders are left alone.
    for (const std::string& path : readRemoved(removedFile)) {
        if (!Manifest::isSafeRelativePath(path)) continue;
        const fs::path target = fs::path(storagePath) / path;
        const fs::file_status status = fs::symlink_status(target, ec);
        if (fs::is_regular_file(status) || fs::is_symlink(status)) fs::remove(target, ec);
    }
    fs::rename(manifestFile, live, ec);
    if (ec) return fail("Unable to move " + manifestFile + " to " + live + ": " + ec.message());
    return true;
}

}  // namespace

// With nothing sealed it returns false and leaves error untouched, which tells that case from a
// failed step.
bool StagedUpdate::apply(const std::string& storagePath, std::string* error) {
    if (!isSealed(storagePath)) return false;
    const std::string waiting = folder(storagePath);
    if (!moveIntoPlace(storagePath, filesFolder(storagePath), waiting + kRemovedName, waiting + kManifestName, false,
                       error))
        return false;
    std::error_code ec;
    // The manifest has already left this folder, so it no longer counts as sealed and a failed
    // cleanup does not change the result.
    fs::remove_all(waiting, ec);
    return true;
}

bool StagedUpdate::adoptLegacy(const std::string& storagePath, std::string* error) {
    const std::string legacy = legacyFolder(storagePath);
    std::error_code ec;
    if (!fs::is_directory(legacy, ec)) return true;
    if (fs::is_regular_file(legacy + kManifestName, ec)) {
        // Sealed by an earlier version: its files and bookkeeping share the
        // folder, as that version wrote them.
        if (!moveIntoPlace(storagePath, legacy, legacy + kRemovedName, legacy + kManifestName, true, error))
            return false;
        fs::remove_all(legacy, ec);
        return true;
    }
    // Unfinished: its files are what the resume record says arrived.
    const std::string waiting = folder(storagePath);
    // A waiting folder in the current layout wins: the unfinished legacy files are dropped rather
    // than merged into it.
    if (fs::exists(waiting, ec)) {
        fs::remove_all(legacy, ec);
        return true;
    }
    fs::create_directories(waiting, ec);
    // The folder is renamed whole and becomes "files/": for storage "update/",
    // "update/.pending/a/b.png" turns into "update.pending/files/a/b.png". Only the parent is
    // created beforehand.
    fs::rename(legacy, filesFolder(storagePath), ec);
    if (ec) {
        if (error) *error = "Unable to move " + legacy + " to " + filesFolder(storagePath) + ": " + ec.message();
        return false;
    }
    return true;
}

// Folders that do not exist are fine, and failures are not reported. Live files stay, as only the
// ".pending/" subfolder is removed from within storage.
void StagedUpdate::discard(const std::string& storagePath) {
    std::error_code ec;
    fs::remove_all(folder(storagePath), ec);
    fs::remove_all(legacyFolder(storagePath), ec);
}

}  // namespace extension
}  // namespace mosaic
