/*
 * Turns the names used by the game and its content into full paths, and reads, writes and manages
 * the files there. A relative name is mapped through the lookup dictionary, then tried in each
 * search path with each resolution folder; fullPathForFilename keeps its hits in _fullPathCache.
 * Loading resolves with fullPathForLoading and reads with readRegularFile, which opens through
 * openRegularFile. Names that one file gives for another start at referenceTarget, bypass the
 * cache and are checked with links followed. Complaints about missing or refused names are made
 * once, tracked in _missingFilesReported under _missingFilesMutex.
 */
#include "engine/platform/FileUtils.h"

#include "engine/foundation/MemoryRanOut.h"
#include "engine/foundation/ZipUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/ReleaseCaches.h"
#include "engine/platform/PropertyList.h"

namespace mosaic {

// The one shared instance. This class owns it: destroyInstance and setDelegate delete it, so
// pointers to it kept elsewhere die with either call.
FileUtils* FileUtils::s_sharedFileUtils = nullptr;

namespace {

// A popup-notify switch kept for callers that ask; it has no other effect.
bool fileUtilsPopupNotify = true;

// Installed by the script host; loader threads read it too.
std::atomic<FileUtils::CallerLocationHook> fileUtilsCallerLocation{nullptr};

// std::string may hold NUL bytes, which would silently shorten the path the C
// library sees; such names are refused everywhere.
bool fileUtilsHasNul(const std::string& s) {
    return s.find('\0') != std::string::npos;
}

bool fileUtilsEndsWithSlash(const std::string& s) {
    return !s.empty() && s.back() == '/';
}

// Told the path in openRegularFile just before each open; null means nobody is watching. Atomic,
// so it can be swapped while another thread reads a file.
std::atomic<FileUtils::ReadObserver> fileUtilsReadObserver{nullptr};

// One decimal is kept, so 1572864 bytes read as "1.5 MiB".
std::string fileUtilsMiB(size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1 << 20));
    return text;
}

// Writes the bytes with the C library's stdio; false unless every byte went
// out and the close succeeded (a full disk shows up only there).
bool fileUtilsWriteStream(FILE* fp, const unsigned char* bytes, size_t size) {
    // With size 0 fwrite is skipped, so bytes may be null then and the result is an empty file.
    bool ok = size == 0 || std::fwrite(bytes, 1, size, fp) == size;
    // A failed flush does not return early: the stream must still be closed, or its descriptor
    // would leak. The caller may not touch fp again, whatever the result.
    if (std::fflush(fp) != 0) ok = false;
    if (std::fclose(fp) != 0) ok = false;
    return ok;
}

// Makes temporary names differ between writes of one process; the process id in the name keeps
// processes apart.
std::atomic<unsigned> fileUtilsTempCounter{0};

// Replaces the file at path with the given bytes. The bytes go to a sibling
// temporary file first, which is renamed over the target once complete, so a
// failed write never leaves a truncated file behind. When no sibling can be
// created (a read-only directory holding a writable file), or the target is
// not a regular file, it is written in place.
bool fileUtilsWriteWhole(const std::string& path, const unsigned char* bytes, size_t size) {
    // A trailing slash names a folder, which cannot be replaced by file contents.
    if (path.empty() || fileUtilsHasNul(path) || fileUtilsEndsWithSlash(path)) return false;

    // Write through a symbolic link rather than replacing the link itself.
    std::string target = path;
    struct stat lst;
    // lstat looks at the link itself, where stat would already report the file behind it.
    if (lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        std::unique_ptr<char, void (*)(void*)> real(realpath(path.c_str(), nullptr), std::free);
        if (real) target = real.get();
    }

    // Only a regular file (or a new one) is replaced; a device or a pipe is
    // written to, never renamed over.
    struct stat st;
    const bool exists = stat(target.c_str(), &st) == 0;
    // Refused here, before a temporary file is made that could never be renamed over a folder.
    if (exists && S_ISDIR(st.st_mode)) return false;
    const bool replace = !exists || S_ISREG(st.st_mode);

    int fd = -1;
    std::string temp;
    // Tries names such as "save.dat.tmp1234-0". O_EXCL makes open fail on a name already taken,
    // and only that failure is worth another number; any other error would repeat, so the loop
    // ends and the in-place write below takes over. For a device or a pipe the loop does not run
    // at all.
    for (int attempt = 0; replace && attempt < 16 && fd < 0; ++attempt) {
        temp = target + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(fileUtilsTempCounter++);
        // 0666 before the umask, as fopen "wb" would create it.
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }

    // No temporary file is open here. "wb" empties a regular target at once, so on this route a
    // failed write can leave it incomplete.
    if (fd < 0) {
        FILE* fp = std::fopen(target.c_str(), "wb");
        if (fp == nullptr) return false;
        return fileUtilsWriteStream(fp, bytes, size);
    }

    // Keep the permissions of a file being replaced.
    if (exists) fchmod(fd, st.st_mode & 07777);

    FILE* fp = fdopen(fd, "wb");
    // Only a successful fdopen passes the descriptor on to the stream; on failure it is still ours
    // to close.
    if (fp == nullptr) {
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    // The order matters: the rename runs only once the bytes are written and the stream closed. As
    // a sibling the temporary file is on the same file system, so the rename swaps the name in one
    // step. On failure the old target stays and only the temporary name needs removing, since the
    // stream is closed by then.
    if (!fileUtilsWriteStream(fp, bytes, size) || std::rename(temp.c_str(), target.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

// getInstance is defined by the platform layer (FileUtilsLinux.cpp).

void FileUtils::destroyInstance() {
    delete s_sharedFileUtils;
    s_sharedFileUtils = nullptr;
}

void FileUtils::setDelegate(FileUtils* delegate) {
    // Installing the current instance again must do nothing, or it would be deleted and then kept
    // as a dangling pointer. Any other delegate becomes owned here; null simply leaves no
    // instance.
    if (delegate == s_sharedFileUtils) return;
    delete s_sharedFileUtils;
    s_sharedFileUtils = delegate;
}

FileUtils::FileUtils() {
    _fullPathCache.max_load_factor(1.0f);
}

FileUtils::~FileUtils() = default;

bool FileUtils::init() {
    // Last: the found paths, and the names said missing, so a restarted game
    // looks every file up (and names a missing one) as a first start does.
    ReleaseCaches::add({"found paths",
                        [] {
                            // Looked up when the callback runs rather than captured in init, so
                            // the entry still works after the instance was replaced or destroyed.
                            FileUtils* files = s_sharedFileUtils;
                            if (!files) return;
                            files->purgeCachedEntries();
                            std::lock_guard<std::mutex> lock(files->_missingFilesMutex);
                            files->_missingFilesReported.clear();
                        },
                        [] {
                            FileUtils* files = s_sharedFileUtils;
                            if (!files) return size_t(0);
                            std::lock_guard<std::mutex> lock(files->_missingFilesMutex);
                            return files->_fullPathCache.size() +
                                   files->_missingFilesReported.size();
                        },
                        2});
    // The root is copied as it stands, so it has to be set, with its trailing slash, before init
    // runs.
    _searchPathArray.push_back(_defaultResRootPath);
    // The empty resolution stands for the searched folder itself, without a subfolder.
    _searchResolutionsOrderArray.push_back("");
    return true;
}

void FileUtils::purgeCachedEntries() {
    _fullPathCache.clear();
}

// ---------------------------------------------------------------------------
// Reading: the door

void FileUtils::setReadObserverForTesting(ReadObserver observer) {
    fileUtilsReadObserver.store(observer);
}

// Returns a descriptor the caller must close, or -1. The size is the one stated at opening and is
// 0 on each failure; pass null when it is not wanted.
int FileUtils::openRegularFile(const std::string& path, size_t* size) {
    if (size != nullptr) *size = 0;
    if (path.empty() || fileUtilsHasNul(path)) return -1;
    if (const ReadObserver observer = fileUtilsReadObserver.load()) observer(path);
    // Without blocking: a FIFO with no writer would hold the open forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // A file that is simply not there passes without a message, because the lookups do their
        // own reporting; other causes, such as missing permission, are worth a line here.
        if (errno != ENOENT && errno != ENOTDIR)
            log("FileUtils: cannot open %s: %s", path.c_str(), std::strerror(errno));
        return -1;
    }
    struct stat st;
    // The test is made on the open descriptor, so it concerns the very file that will be read,
    // even if the path is given to another file meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        log("FileUtils: refusing %s: not a regular file", path.c_str());
        ::close(fd);
        return -1;
    }
    // Non-blocking mode was needed only to get past the open; the caller receives an ordinary
    // blocking descriptor. Should the flags be unreadable, they are left alone.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (size != nullptr) *size = static_cast<size_t>(st.st_size);
    return fd;
}

// Returns a buffer to be released with std::free, or null on failure. With terminate a zero byte
// follows the contents but is not counted: a 10-byte file takes 11 bytes and reports 10. An empty
// file gives a non-null buffer and size 0, so callers must tell it from a failure by the pointer.
unsigned char* FileUtils::readRegularFile(const std::string& path, bool terminate, size_t* size) {
    *size = 0;
    size_t fileSize = 0;
    const int fd = openRegularFile(path, &fileSize);
    if (fd < 0) return nullptr;
    // Weighed before a byte is read: a sparse file states any size.
    const size_t limit = LoadBudget::fileLimit();
    if (fileSize > limit) {
        log("FileUtils: refusing %s: its %s are past the %s one file may hold", path.c_str(),
            fileUtilsMiB(fileSize).c_str(), fileUtilsMiB(limit).c_str());
        ::close(fd);
        return nullptr;
    }
    // Past what is left of the account: refused as the account refuses.
    if (fileSize > ContentAccount::process().room()) {
        ContentAccount::process().sayRefused(fileSize, path, "the file's bytes");
        ::close(fd);
        return nullptr;
    }
    const size_t capacity = fileSize + (terminate ? 1 : 0);
    // At least one byte is asked for, so that null can mean only that the allocation failed, never
    // that the file was empty.
    auto* buffer = static_cast<unsigned char*>(MemoryRanOut::allocate(capacity > 0 ? capacity : 1));
    if (buffer == nullptr) {
        ::close(fd);
        return nullptr;
    }
    // The size stated when it was opened: a file that grows meanwhile is
    // read no further.
    size_t got = 0;
    while (got < fileSize) {
        // read may deliver less than asked, so each round continues behind what has arrived. A
        // call interrupted by a signal is simply repeated.
        const ssize_t n = ::read(fd, buffer + got, fileSize - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            log("FileUtils: cannot read %s: %s", path.c_str(), std::strerror(errno));
            std::free(buffer);
            ::close(fd);
            return nullptr;
        }
        // The file ended before its stated size, as when it was cut short meanwhile. That is no
        // error: what was read is returned and the size tells how much.
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (terminate) buffer[got] = '\0';
    *size = got;
    return buffer;
}

namespace {

// The common route of getStringFromFile and getDataFromFile. fullPathForLoading reports a name
// that is not found, readRegularFile reports most refusals, and both end here as null Data.
// forString adds a zero byte behind the contents.
Data fileUtilsGetData(const FileUtils& utils, const std::string& filename, bool forString) {
    Data ret;
    if (filename.empty()) return ret;

    const std::string fullPath = utils.fullPathForLoading(filename);
    if (fullPath.empty()) return ret;
    size_t got = 0;
    unsigned char* buffer =
        FileUtils::readRegularFile(utils.getSuitableFOpen(fullPath), forString, &got);
    if (buffer == nullptr) return ret;
    // An empty file gives the same null Data as a missing one. The buffer has not been handed over
    // yet, so it is freed here.
    if (got == 0) {
        std::free(buffer);
        return ret;
    }
    // From here on the buffer belongs to ret. The size leaves out the terminator that forString
    // added.
    ret.fastSet(buffer, static_cast<ssize_t>(got));
    return ret;
}

}  // namespace

std::string FileUtils::getStringFromFile(const std::string& filename) {
    Data data = fileUtilsGetData(*this, filename, true);
    if (data.isNull()) return std::string();
    // Every byte read, a zero byte among them too: the text is the file's.
    return std::string(reinterpret_cast<const char*>(data.getBytes()),
                       static_cast<size_t>(data.getSize()));
}

Data FileUtils::getDataFromFile(const std::string& filename) {
    return fileUtilsGetData(*this, filename, false);
}

// Hands out the raw buffer, which the caller releases with std::free. Unlike getDataFromFile it
// tells an empty file (non-null, size 0) from a missing one (null).
unsigned char* FileUtils::getFileData(const std::string& filename, const char* mode, ssize_t* size) {
    if (size != nullptr) *size = 0;
    // The size is required: without it the caller could not know where the buffer ends.
    if (filename.empty() || mode == nullptr || size == nullptr) return nullptr;
    // A read and nothing else: "r", "rb", "rt".
    if (std::strcmp(mode, "r") != 0 && std::strcmp(mode, "rb") != 0 && std::strcmp(mode, "rt") != 0)
        return nullptr;

    const std::string fullPath = fullPathForLoading(filename);
    if (fullPath.empty()) return nullptr;
    size_t got = 0;
    unsigned char* buffer = readRegularFile(getSuitableFOpen(fullPath), false, &got);
    if (buffer != nullptr) *size = static_cast<ssize_t>(got);
    return buffer;
}

unsigned char* FileUtils::getFileDataFromZip(const std::string& zipFilePath, const std::string& filename,
                                             ssize_t* size) {
    if (size != nullptr) *size = 0;
    // The archive's own path is not looked up in the search paths; it has to be one that can be
    // opened as it stands. The entry name is passed on unmapped.
    if (zipFilePath.empty() || size == nullptr || fileUtilsHasNul(zipFilePath) || fileUtilsHasNul(filename)) {
        return nullptr;
    }
    // One reader for archive entries: it refuses short reads and bad checksums.
    return ZipUtils::getFileDataFromZip(getSuitableFOpen(zipFilePath), filename, size);
}

// ---------------------------------------------------------------------------
// Path resolution

bool FileUtils::isSafeRelativeName(const std::string& name) {
    // Walks the components and counts the depth, which may never fall below the start. "a/../b"
    // goes 1, 0, 1 and passes; "a/../../b" goes 1, 0, -1 and is refused at that point, even though
    // a later part climbs down again. Empty components and "." leave the depth alone.
    if (fileUtilsHasNul(name)) return false;
    long depth = 0;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const size_t len = end - start;
        if (len == 2 && name.compare(start, 2, "..") == 0) {
            if (--depth < 0) return false;
        } else if (len > 0 && !(len == 1 && name[start] == '.')) {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty() || fileUtilsHasNul(filename)) return std::string();
    if (isAbsolutePath(filename)) return filename;

    // A hit is returned without asking the disk again. Misses are not cached, so a file that
    // appears later is found by the next call.
    auto cached = _fullPathCache.find(filename);
    if (cached != _fullPathCache.end()) return cached->second;

    const std::string newFilename = getNewFilename(filename);
    // A name from a script or a manifest must not reach outside the search
    // paths through "..".
    if (!isSafeRelativeName(newFilename)) {
        log("FileUtils: refusing a name that leaves the search paths: %s", newFilename.c_str());
        return std::string();
    }

    // The search path is the outer loop: any version in an earlier path wins over a better-fitting
    // resolution in a later one. With paths A/ and B/ and resolutions "hd/" and "", x.png is tried
    // as A/hd/x.png, A/x.png, B/hd/x.png, B/x.png.
    for (const auto& searchPath : _searchPathArray) {
        for (const auto& resolution : _searchResolutionsOrderArray) {
            std::string fullPath = getPathForFilename(newFilename, resolution, searchPath);
            if (!fullPath.empty()) {
                // Cached under the name as asked, so the next ask skips the
                // lookup dictionary too.
                _fullPathCache.emplace(filename, fullPath);
                return fullPath;
            }
        }
    }
    return std::string();
}

// The lookup for code about to read: the result was found to exist, or is empty and the miss is
// logged. Each missing name is logged once until the found-paths entry of ReleaseCaches is
// cleared.
std::string FileUtils::fullPathForLoading(const std::string& filename) const {
    if (filename.empty()) return std::string();
    std::string fullPath = fullPathForFilename(filename);
    // An absolute name comes back untested.
    if (!fullPath.empty() && isAbsolutePath(filename) && !isFileExistInternal(fullPath)) fullPath.clear();
    if (!fullPath.empty()) return fullPath;
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(_missingFilesMutex);
        // insert tells whether the name is new. The lock covers no more than this, so neither the
        // caller-location hook nor the logging runs while it is held.
        first = _missingFilesReported.insert(filename).second;
    }
    if (!first) return std::string();
    const std::string caller = callerLocation();
    if (caller.empty())
        log("FileUtils: file not found: %s", filename.c_str());
    else
        log("FileUtils: file not found: %s (%s)", filename.c_str(), caller.c_str());
    return std::string();
}

void FileUtils::setCallerLocationHook(CallerLocationHook hook) { fileUtilsCallerLocation.store(hook); }

// The hook is loaded once into a local, so it cannot become null between the test and the call.
std::string FileUtils::callerLocation() {
    const CallerLocationHook hook = fileUtilsCallerLocation.load();
    return hook ? hook() : std::string();
}

// Finds every copy of every name in a single walk, where fullPathForFilename stops at the first.
// Each result carries the index of its name in filenames; a name can appear several times or not
// at all. Absolute names come first, then the others in search order. The cache is neither used
// nor filled.
std::vector<FileUtils::FoundFile> FileUtils::fullPathsForFilenames(const std::vector<std::string>& filenames) const {
    std::vector<FoundFile> found;
    // Kept parallel to filenames so that indices match; an entry left empty was absolute, unusable
    // or refused, and the walk skips it.
    std::vector<std::string> relative(filenames.size());
    for (size_t i = 0; i < filenames.size(); ++i) {
        const std::string& filename = filenames[i];
        if (filename.empty() || fileUtilsHasNul(filename)) continue;
        if (isAbsolutePath(filename)) {
            if (isFileExistInternal(filename)) found.push_back({i, filename});
            continue;
        }
        const std::string newFilename = getNewFilename(filename);
        if (isSafeRelativeName(newFilename)) relative[i] = newFilename;
    }
    for (const auto& searchPath : _searchPathArray) {
        for (const auto& resolution : _searchResolutionsOrderArray) {
            for (size_t i = 0; i < relative.size(); ++i) {
                if (relative[i].empty()) continue;
                std::string fullPath = getPathForFilename(relative[i], resolution, searchPath);
                if (!fullPath.empty()) found.push_back({i, std::move(fullPath)});
            }
        }
    }
    return found;
}

// The neighbour of relativeFile: "a.png" beside "ui/menu.plist" gives "ui/a.png". The text is only
// joined; ".." is not folded and nothing is checked on disk.
std::string FileUtils::fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile) {
    const size_t slash = relativeFile.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : relativeFile.substr(0, slash + 1);
    return directory + getNewFilename(filename);
}

namespace {

// The folder part of a path, up to and including its last "/"; empty without one.
std::string fileUtilsFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A relative name with its "." components dropped and each "x/.." folded, so
// it names the file whether or not the folders it passes exist in a given
// search path; empty when it climbs above its start.
std::string fileUtilsFoldedName(const std::string& name) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part == "..") {
            // "a/./b/../c.png" folds to "a/c.png", while "../c.png" stops here because nothing is
            // left to drop. A name that folds away entirely, like "a/..", also ends up empty, so
            // callers treat both alike.
            if (parts.empty()) return std::string();
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string folded;
    for (const auto& part : parts) folded += (folded.empty() ? "" : "/") + part;
    return folded;
}

}  // namespace

std::string FileUtils::nameBelowSearchRoots(const std::string& path) const {
    // A relative name counts as lying below the roots already and is only mapped through the
    // lookup dictionary.
    if (!isAbsolutePath(path)) return getNewFilename(path);
    // Of nested search paths the first in search order, the one a lookup
    // tries first: what it gives the name finds the neighbour beside the
    // file before a namesake elsewhere in the nest.
    for (const auto& searchPath : _searchPathArray) {
        // With the search path "/game/res/", "/game/res/ui/a.plist" becomes "ui/a.plist". The path
        // is compared as text, with links and ".." left as they are; isWithinFolders does the
        // check against the disk.
        if (!searchPath.empty() && path.compare(0, searchPath.size(), searchPath) == 0)
            return path.substr(searchPath.size());
    }
    return std::string();
}

std::string FileUtils::referenceBelowRoots(const std::string& reference,
                                           const std::string& referringFile) const {
    // Without this test a file outside all roots would yield an empty folder, and its reference
    // would be taken for a name directly below the roots.
    if (isAbsolutePath(referringFile) && nameBelowSearchRoots(referringFile).empty())
        return std::string();
    return fileUtilsFoldedName(fileUtilsFolderOf(nameBelowSearchRoots(referringFile)) +
                               getNewFilename(reference));
}

namespace {

// The path with every link followed; empty when some part of it is missing.
std::string fileUtilsRealPath(const std::string& path) {
    // Freed however the copy ends: it may run out of memory.
    std::unique_ptr<char, void (*)(void*)> real(realpath(path.c_str(), nullptr), std::free);
    if (!real) return std::string();
    std::string resolved = real.get();
    // The slash goes on files and folders alike, so a prefix comparison ends at a whole component:
    // "/game/res/" is no prefix of "/game/resold/a.png/".
    if (resolved.back() != '/') resolved += '/';
    return resolved;
}

}  // namespace

bool FileUtils::isWithinFolders(const std::string& path,
                                const std::vector<std::string>& folders) const {
    // A name found relative to the resource root is opened there.
    const std::string full = isAbsolutePath(path) ? path : _defaultResRootPath + path;
    // Resolved on disk, so a link is judged by where it leads. A path that does not exist is
    // within nothing and gives false.
    const std::string real = fileUtilsRealPath(full);
    if (real.empty()) return false;
    for (const auto& folder : folders) {
        if (folder.empty()) continue;
        const std::string root = fileUtilsRealPath(folder);
        // The folder's links are followed too, or a root reached through a link would never match.
        // The strictly greater size means a folder does not lie within itself.
        if (!root.empty() && real.size() > root.size() && real.compare(0, root.size(), root) == 0)
            return true;
    }
    return false;
}

// Decides from the text alone, without touching the disk, what a reference names (name), which
// folders the file must lie in (within) and whether it climbs out (leaves). The callers pass the
// name to findTarget and then check the file found with isWithinFolders, since a link can still
// lead elsewhere.
FileUtils::ReferenceTarget FileUtils::referenceTarget(const std::string& reference,
                                                      const std::string& referringFile) const {
    ReferenceTarget target;
    if (reference.empty() || fileUtilsHasNul(reference) || fileUtilsHasNul(referringFile))
        return target;
    if (isAbsolutePath(reference)) {
        // A full name stands only inside a search root.
        const std::string below = nameBelowSearchRoots(reference);
        // The prefix alone is not enough: "/game/res/../x" begins with a root yet leaves it.
        if (below.empty() || !isSafeRelativeName(below)) {
            target.leaves = true;
            return target;
        }
        target.name = reference;
        target.within = _searchPathArray;
        return target;
    }
    // This has to come before the general case, since referenceBelowRoots returns nothing for such
    // a file and the reference would count as leaving.
    if (isAbsolutePath(referringFile) && nameBelowSearchRoots(referringFile).empty()) {
        // A file the game named outside every root: its neighbour stays in
        // its folder.
        const std::string folded = fileUtilsFoldedName(getNewFilename(reference));
        if (folded.empty()) {
            target.leaves = true;
            return target;
        }
        target.name = fileUtilsFolderOf(referringFile) + folded;
        target.within = {fileUtilsFolderOf(referringFile)};
        return target;
    }
    // "../img/a.png" named by "ui/menu.plist" becomes "img/a.png", a name that can be found in any
    // search path and not only in the one holding menu.plist.
    target.name = referenceBelowRoots(reference, referringFile);
    target.leaves = target.name.empty();
    target.within = _searchPathArray;
    return target;
}

void FileUtils::sayReferenceRefused(const std::string& reference,
                                    const std::string& referringFile) const {
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(_missingFilesMutex);
        // The line breaks set these entries apart from the plain file names in the same set, so a
        // refusal does not silence a later "not found" for that name, nor the other way round.
        first = _missingFilesReported.insert("\n" + reference + "\n" + referringFile).second;
    }
    if (first) {
        log("FileUtils: refusing a name that leaves the search paths: %s, named by %s",
            reference.c_str(), referringFile.c_str());
    }
}

// Gives the existing file for a target, or nothing. It does not test target.within, so the callers
// must do so before using the path.
std::string FileUtils::findTarget(const ReferenceTarget& target) const {
    if (target.name.empty()) return std::string();
    const std::string fullPath = isAbsolutePath(target.name)
                                     ? (isFileExistInternal(target.name) ? target.name : "")
                                     : lookUpWithoutCache(target.name);
    return fullPath;
}

// Returns the name to load by, not a full path. A file that is merely missing still gives its
// name, so that the later load can report it; an empty result for a non-empty reference means it
// was refused.
std::string FileUtils::referenceName(const std::string& reference,
                                     const std::string& referringFile) const {
    if (reference.empty()) return reference;
    const ReferenceTarget target = referenceTarget(reference, referringFile);
    const std::string fullPath = findTarget(target);
    // A name that leaves the roots, or a file there that links out of them.
    if (target.leaves || (!fullPath.empty() && !isWithinFolders(fullPath, target.within))) {
        sayReferenceRefused(reference, referringFile);
        return std::string();
    }
    return target.name;
}

// The same search as fullPathForFilename, except that absolute names are tested for existence,
// refusals are silent and _fullPathCache, which has no lock of its own, is left alone.
std::string FileUtils::lookUpWithoutCache(const std::string& name) const {
    if (isAbsolutePath(name)) return isFileExistInternal(name) ? name : std::string();
    const std::string mapped = getNewFilename(name);
    if (!isSafeRelativeName(mapped)) return std::string();
    for (const auto& searchPath : _searchPathArray) {
        for (const auto& resolution : _searchResolutionsOrderArray) {
            std::string fullPath = getPathForFilename(mapped, resolution, searchPath);
            if (!fullPath.empty()) return fullPath;
        }
    }
    return std::string();
}

// The empty result covers both a refused reference and a missing file; resolveReference tells them
// apart through its flag.
std::string FileUtils::findReference(const std::string& reference,
                                     const std::string& referringFile) const {
    bool refused = false;
    return resolveReference(reference, referringFile, &refused);
}

std::string FileUtils::resolveReference(const std::string& reference,
                                        const std::string& referringFile, bool* refused) const {
    *refused = false;
    const ReferenceTarget target = referenceTarget(reference, referringFile);
    const std::string fullPath = findTarget(target);
    // Either the text climbs out, or the file found lies elsewhere once links are followed. A file
    // that is not found is no refusal: the flag stays false and the result is empty.
    if (target.leaves || (!fullPath.empty() && !isWithinFolders(fullPath, target.within))) {
        *refused = true;
        sayReferenceRefused(reference, referringFile);
        return std::string();
    }
    return fullPath;
}

// Makes the same decision as resolveReference but logs nothing, so it can be asked without using
// up the one message a refusal gets.
bool FileUtils::referenceLeavesRoots(const std::string& reference,
                                     const std::string& referringFile) const {
    if (reference.empty()) return false;
    const ReferenceTarget target = referenceTarget(reference, referringFile);
    if (target.leaves) return true;
    const std::string fullPath = findTarget(target);
    return !fullPath.empty() && !isWithinFolders(fullPath, target.within);
}

// Gives each existing folder the reference can mean, in search order, as the name may exist below
// several search paths. Resolution folders are not tried.
std::vector<std::string> FileUtils::foldersForReference(const std::string& reference,
                                                        const std::string& referringFile) const {
    std::vector<std::string> folders;
    const ReferenceTarget target = referenceTarget(reference, referringFile);
    if (target.leaves) sayReferenceRefused(reference, referringFile);
    if (target.name.empty()) return folders;
    std::vector<std::string> candidates;
    if (isAbsolutePath(target.name)) {
        candidates.push_back(target.name + "/");
    } else {
        for (const auto& searchPath : _searchPathArray)
            candidates.push_back(searchPath + target.name + "/");
    }
    for (const auto& folder : candidates) {
        if (!isDirectoryExistInternal(folder)) continue;
        // Each folder is judged by itself: one that links out of the roots is dropped and
        // reported, while the others stay in the result.
        if (isWithinFolders(folder, target.within))
            folders.push_back(folder);
        else
            sayReferenceRefused(reference, referringFile);
    }
    return folders;
}

std::string FileUtils::fullPathForReference(const std::string& reference,
                                            const std::string& referringFile) const {
    bool refused = false;
    std::string fullPath = resolveReference(reference, referringFile, &refused);
    // Done when the file was found, when resolveReference has already reported a refusal, or when
    // there was no reference at all. What remains is a name that is allowed but missing.
    if (!fullPath.empty() || refused || reference.empty()) return fullPath;
    // The name it was looked for under is returned instead of nothing, so the reader fails on a
    // meaningful name.
    fullPath = referenceTarget(reference, referringFile).name;
    bool first = false;
    {
        // The reader's later lookup of the path is this same miss: said once.
        std::lock_guard<std::mutex> lock(_missingFilesMutex);
        // Stored as the bare name, the same key fullPathForLoading uses; that is what keeps the
        // later miss quiet.
        first = _missingFilesReported.insert(fullPath).second;
    }
    if (first) {
        log("FileUtils: %s, named by %s, is found nowhere in the search paths", reference.c_str(),
            referringFile.c_str());
    }
    return fullPath;
}

std::string FileUtils::getNewFilename(const std::string& filename) const {
    // The whole name must match an entry, and the result is not looked up again, so entries do not
    // chain.
    auto it = _filenameLookupDict.find(filename);
    if (it == _filenameLookupDict.end()) return filename;
    return it->second.asString();
}

std::string FileUtils::getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                          const std::string& searchPath) const {
    std::string file = filename;
    std::string filePath;
    // The resolution folder goes between the name's own folder and the file: "ui/a.png" with "hd/"
    // below "/game/res/" is tried as "/game/res/ui/hd/a.png".
    const size_t slash = filename.rfind('/');
    if (slash != std::string::npos) {
        filePath = filename.substr(0, slash + 1);
        file = filename.substr(slash + 1);
    }
    const std::string directory = searchPath + filePath + resolutionDirectory;
    return getFullPathForDirectoryAndFilename(directory, file);
}

// Joins the two with exactly one added slash where the folder lacks it, and returns the path only
// if a file is there; empty means the search should go on.
std::string FileUtils::getFullPathForDirectoryAndFilename(const std::string& directory,
                                                          const std::string& filename) const {
    std::string ret = directory;
    if (!directory.empty() && directory.back() != '/') ret += '/';
    ret += filename;
    if (!isFileExistInternal(ret)) return std::string();
    return ret;
}

bool FileUtils::isAbsolutePath(const std::string& path) const {
    return !path.empty() && path[0] == '/';
}

std::string FileUtils::getSuitableFOpen(const std::string& filenameUtf8) const {
    return filenameUtf8;
}

// ---------------------------------------------------------------------------
// Search paths and resolution directories

void FileUtils::setFilenameLookupDictionary(const ValueMap& filenameLookupDict) {
    // Cached paths were found through the old dictionary but are stored under the name as asked,
    // so they would hide the new mapping.
    _fullPathCache.clear();
    _filenameLookupDict = filenameLookupDict;
}

void FileUtils::loadFilenameLookupDictionaryFromFile(const std::string& filename) {
    const std::string fullPath = fullPathForFilename(filename);
    if (fullPath.empty()) return;

    ValueMap dict = getValueMapFromFile(fullPath);
    // Nothing usable was read, so the dictionary in force stays.
    if (dict.empty()) return;

    // A missing or mistyped entry reads as an empty dictionary.
    auto metaIt = dict.find("metadata");
    const ValueMap& metadata = metaIt == dict.end() ? ValueMapNull : metaIt->second.asValueMap();
    auto versionIt = metadata.find("version");
    const int version = versionIt == metadata.end() ? 0 : versionIt->second.asInt();
    if (version != 1) {
        log("FileUtils: lookup dictionary %s has version %d, expected 1; ignored", fullPath.c_str(), version);
        return;
    }
    auto namesIt = dict.find("filenames");
    const ValueMap& names = namesIt == dict.end() ? ValueMapNull : namesIt->second.asValueMap();
    // This replaces the earlier dictionary rather than adding to it; a version 1 file without
    // "filenames" therefore removes all mappings.
    setFilenameLookupDictionary(names);
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder) {
    bool existDefault = false;
    _fullPathCache.clear();
    _searchResolutionsOrderArray.clear();
    for (const auto& entry : searchResolutionsOrder) {
        std::string resolution = entry;
        if (!existDefault && resolution.empty()) existDefault = true;
        if (!resolution.empty() && resolution.back() != '/') resolution += '/';
        _searchResolutionsOrderArray.push_back(resolution);
    }
    // The plain folder has to be tried at some point, or files without a resolution variant would
    // never be found. {"hd"} becomes "hd/", ""; a caller who lists "" keeps it at the chosen
    // place.
    if (!existDefault) _searchResolutionsOrderArray.push_back("");
}

void FileUtils::addSearchResolutionsOrder(const std::string& order, bool front) {
    std::string resolution = order;
    if (!resolution.empty() && resolution.back() != '/') resolution += '/';
    // At the front it is tried before the other resolutions, though still only within one search
    // path at a time.
    if (front) {
        _searchResolutionsOrderArray.insert(_searchResolutionsOrderArray.begin(), resolution);
    } else {
        _searchResolutionsOrderArray.push_back(resolution);
    }
}

const std::vector<std::string>& FileUtils::getSearchResolutionsOrder() const {
    return _searchResolutionsOrderArray;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& searchPaths) {
    bool existDefaultRootPath = false;
    _fullPathCache.clear();
    _searchPathArray.clear();
    for (const auto& entry : searchPaths) {
        // Relative entries hang below the resource root: with the root "res/", {"dlc", "/data/x"}
        // becomes "res/dlc/", "/data/x/" and finally "res/". An empty entry stands for the root
        // itself and so sets its rank.
        std::string path = isAbsolutePath(entry) ? entry : _defaultResRootPath + entry;
        if (!path.empty() && path.back() != '/') path += '/';
        if (!existDefaultRootPath && path == _defaultResRootPath) existDefaultRootPath = true;
        _searchPathArray.push_back(path);
    }
    // The root comes last unless listed, so the files shipped with the game remain the fallback
    // behind each path given.
    if (!existDefaultRootPath) _searchPathArray.push_back(_defaultResRootPath);
}

void FileUtils::addSearchPath(const std::string& searchpath, bool front) {
    std::string path = isAbsolutePath(searchpath) ? searchpath : _defaultResRootPath + searchpath;
    if (!path.empty() && path.back() != '/') path += '/';
    // A path at the front overrides files of the same name in those behind it.
    if (front) {
        _searchPathArray.insert(_searchPathArray.begin(), path);
    } else {
        _searchPathArray.push_back(path);
    }
}

const std::vector<std::string>& FileUtils::getSearchPaths() const {
    return _searchPathArray;
}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    // Search paths built from the earlier root keep it; the new one counts for later calls that
    // complete a relative path.
    _defaultResRootPath = path;
}

void FileUtils::setWritablePath(const std::string& writablePath) {
    _writablePath = writablePath;
}

void FileUtils::setPopupNotify(bool notify) {
    fileUtilsPopupNotify = notify;
}

bool FileUtils::isPopupNotify() const {
    return fileUtilsPopupNotify;
}

// ---------------------------------------------------------------------------
// Property lists and writing

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) {
    return ValueMap();
}

ValueMap FileUtils::getValueMapFromData(const char* filedata, int filesize) {
    return ValueMap();
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) {
    return ValueVector();
}

bool FileUtils::writeToFile(const ValueMap& dict, const std::string& fullPath) {
    return false;
}

bool FileUtils::writeStringToFile(const std::string& dataStr, const std::string& fullPath) {
    return fileUtilsWriteWhole(fullPath, reinterpret_cast<const unsigned char*>(dataStr.data()), dataStr.size());
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath) {
    const ssize_t size = data.getSize();
    // A size of 0 or less writes an empty file rather than failing.
    return fileUtilsWriteWhole(fullPath, data.getBytes(), size > 0 ? static_cast<size_t>(size) : 0);
}

bool FileUtils::writeValueMapToFile(const ValueMap& dict, const std::string& fullPath) {
    std::string xml;
    // Converted in full before the file is touched, so a value that cannot be expressed leaves an
    // existing file as it was.
    if (!PropertyList::toXml(Value(dict), &xml)) return false;
    if (!fileUtilsWriteWhole(fullPath, reinterpret_cast<const unsigned char*>(xml.data()), xml.size())) {
        log("FileUtils: cannot write %s", fullPath.c_str());
        return false;
    }
    return true;
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vecData, const std::string& fullPath) {
    std::string xml;
    // Same order as in writeValueMapToFile: no conversion, no change on disk.
    if (!PropertyList::toXml(Value(vecData), &xml)) return false;
    if (!fileUtilsWriteWhole(fullPath, reinterpret_cast<const unsigned char*>(xml.data()), xml.size())) {
        log("FileUtils: cannot write %s", fullPath.c_str());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Files and directories

bool FileUtils::isFileExist(const std::string& filename) const {
    if (isAbsolutePath(filename)) return isFileExistInternal(filename);
    return !fullPathForFilename(filename).empty();
}

std::string FileUtils::getFileExtension(const std::string& filePath) const {
    // The result keeps its dot and is in lower case: "ui/Hero.PNG" gives ".png" and "a.tar.gz"
    // gives ".gz".
    const size_t dot = filePath.rfind('.');
    if (dot == std::string::npos) return std::string();
    // A dot in a directory name is not an extension of the file.
    const size_t slash = filePath.rfind('/');
    if (slash != std::string::npos && slash > dot) return std::string();
    std::string ext = filePath.substr(dot);
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 may be.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

bool FileUtils::isDirectoryExistInternal(const std::string& dirPath) const {
    if (dirPath.empty() || fileUtilsHasNul(dirPath)) return false;
    struct stat st;
    // stat follows links, so a link to a folder counts as one.
    return stat(getSuitableFOpen(dirPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    if (dirPath.empty() || fileUtilsHasNul(dirPath)) return false;
    if (isAbsolutePath(dirPath)) return isDirectoryExistInternal(dirPath);

    auto cached = _fullPathCache.find(dirPath);
    if (cached != _fullPathCache.end()) return isDirectoryExistInternal(cached->second);

    if (!isSafeRelativeName(dirPath)) return false;
    for (const auto& searchPath : _searchPathArray) {
        for (const auto& resolution : _searchResolutionsOrderArray) {
            const std::string candidate = searchPath + dirPath + resolution;
            if (isDirectoryExistInternal(candidate)) {
                _fullPathCache.emplace(dirPath, candidate);
                return true;
            }
        }
    }
    return false;
}

bool FileUtils::createDirectory(const std::string& path) {
    if (path.empty() || fileUtilsHasNul(path)) return false;
    // A relative path found below any search path counts as existing, so nothing is created then.
    // What is created below goes relative to the working directory, as mkdir takes it.
    if (isDirectoryExist(path)) return true;

    // Components keep their trailing separator; a rest after the last one is
    // a last component (so a bare name is created too).
    std::vector<std::string> dirs;
    // "a/b/c" becomes "a/", "b/", "c", and "/x/y" becomes "/", "x/", "y". Joined one by one they
    // give each parent in turn, since mkdir creates a single level only.
    size_t start = 0;
    while (start < path.size()) {
        size_t found = path.find('/', start);
        if (found == std::string::npos) {
            dirs.push_back(path.substr(start));
            break;
        }
        if (found + 1 > start) dirs.push_back(path.substr(start, found + 1 - start));
        start = found + 1;
    }

    std::string subpath;
    for (const auto& dir : dirs) {
        subpath += dir;
        const std::string native = getSuitableFOpen(subpath);
        // A folder that exists but may not be listed fails here too. mkdir then reports EEXIST and
        // the check below lets it pass.
        DIR* handle = opendir(native.c_str());
        if (handle != nullptr) {
            closedir(handle);
            continue;
        }
        if (mkdir(native.c_str(), 0777) != 0) {
            // An entry that appeared meanwhile is fine only if it is a
            // directory; a plain file in the way is a failure.
            if (errno != EEXIST || !isDirectoryExistInternal(subpath)) return false;
        }
    }
    return isDirectoryExistInternal(path);
}

bool FileUtils::removeDirectory(const std::string& path) {
    return false;
}

bool FileUtils::removeFile(const std::string& filepath) {
    if (filepath.empty() || fileUtilsHasNul(filepath)) return false;
    // The path is used as given, without the search paths. On POSIX systems remove also deletes an
    // empty folder.
    return std::remove(getSuitableFOpen(filepath).c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& path, const std::string& oldname, const std::string& name) {
    // The parts are simply joined, so path must bring its own trailing slash.
    return renameFile(path + oldname, path + name);
}

bool FileUtils::renameFile(const std::string& oldfullpath, const std::string& newfullpath) {
    if (oldfullpath.empty() || newfullpath.empty() || fileUtilsHasNul(oldfullpath) || fileUtilsHasNul(newfullpath)) {
        return false;
    }
    // On POSIX an existing file at the new name is replaced. A move to another file system fails
    // and gives false.
    return std::rename(getSuitableFOpen(oldfullpath).c_str(), getSuitableFOpen(newfullpath).c_str()) == 0;
}

long FileUtils::getFileSize(const std::string& filepath) {
    if (filepath.empty() || fileUtilsHasNul(filepath)) return 0;
    std::string fullpath = filepath;
    if (!isAbsolutePath(filepath)) {
        fullpath = fullPathForFilename(filepath);
        // A relative name that is not found gives 0, like an empty file, while a full path that
        // cannot be examined gives -1.
        if (fullpath.empty()) return 0;
    }
    struct stat st;
    if (stat(getSuitableFOpen(fullpath).c_str(), &st) != 0) return -1;
    return static_cast<long>(st.st_size);
}

}  // namespace mosaic
