#include "extensions/assets-manager/StagedUpdate.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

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

std::vector<std::string> readRemoved(const std::string& path) {
    std::vector<std::string> removed;
    std::ifstream in(path, std::ios::binary);
    if (!in) return removed;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rapidjson::Document json;
    json.Parse(text.c_str(), text.size());
    if (json.HasParseError() || !json.IsArray()) return removed;
    for (const auto& entry : json.GetArray()) {
        if (entry.IsString()) removed.emplace_back(entry.GetString(), entry.GetStringLength());
    }
    return removed;
}

}  // namespace

bool StagedUpdate::seal(const std::string& storagePath, const std::string& manifestFile,
                        const std::vector<std::string>& removedPaths, std::string* error) {
    const std::string pending = folder(storagePath);
    std::error_code ec;
    fs::create_directories(pending, ec);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const std::string& path : removedPaths) {
        if (Manifest::isSafeRelativePath(path)) writer.String(path.c_str(), static_cast<rapidjson::SizeType>(path.size()));
    }
    writer.EndArray();
    if (!FileUtils::getInstance()->writeStringToFile(std::string(buffer.GetString(), buffer.GetSize()),
                                                     pending + kRemovedName)) {
        if (error) *error = "Unable to write " + pending + kRemovedName;
        return false;
    }
    // The update is complete from here on: a stop now is finished by the
    // next start.
    fs::rename(manifestFile, pending + kManifestName, ec);
    if (ec) {
        if (error) *error = "Unable to move " + manifestFile + " to " + pending + kManifestName + ": " + ec.message();
        return false;
    }
    return true;
}

bool StagedUpdate::isSealed(const std::string& storagePath) {
    std::error_code ec;
    return fs::is_regular_file(folder(storagePath) + kManifestName, ec);
}

bool StagedUpdate::apply(const std::string& storagePath, std::string* error) {
    if (!isSealed(storagePath)) return false;
    const std::string pending = folder(storagePath);
    const fs::path root(pending);
    auto fail = [error](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    std::error_code ec;
    // Without a manifest the storage folder is no finished update while the
    // files change under it.
    const std::string live = storagePath + kManifestName;
    if (fs::exists(fs::symlink_status(live, ec))) {
        fs::remove(live, ec);
        if (ec) return fail("Unable to remove " + live + ": " + ec.message());
    }
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!fs::is_regular_file(it->symlink_status())) continue;
        const fs::path relative = it->path().lexically_relative(root);
        const std::string name = relative.generic_string();
        if (name == kManifestName || name == kRemovedName) continue;
        files.push_back(relative);
    }
    if (ec) return fail("Unable to list " + pending + ": " + ec.message());
    for (const fs::path& relative : files) {
        const fs::path target = fs::path(storagePath) / relative;
        fs::create_directories(target.parent_path(), ec);
        fs::rename(root / relative, target, ec);
        if (ec) return fail("Unable to move " + (root / relative).string() + " to " + target.string() + ": " + ec.message());
    }
    for (const std::string& path : readRemoved(pending + kRemovedName)) {
        if (!Manifest::isSafeRelativePath(path)) continue;
        const fs::path target = fs::path(storagePath) / path;
        const fs::file_status status = fs::symlink_status(target, ec);
        if (fs::is_regular_file(status) || fs::is_symlink(status)) fs::remove(target, ec);
    }
    fs::rename(pending + kManifestName, live, ec);
    if (ec) return fail("Unable to move " + pending + kManifestName + " to " + live + ": " + ec.message());
    discard(storagePath);
    return true;
}

void StagedUpdate::discard(const std::string& storagePath) {
    std::error_code ec;
    fs::remove_all(folder(storagePath), ec);
}

}  // namespace extension
}  // namespace mosaic
