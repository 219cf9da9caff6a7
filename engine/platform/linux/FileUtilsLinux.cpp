/*
 * Finds, reads and removes files for the engine on Linux. Relative names are looked up under a
 * resource root, which create makes absolute and slash-terminated so that paths can be joined by
 * plain concatenation. Saves go to a separate writable folder, either set explicitly or derived
 * from the user's environment. Property lists are loaded by resolving the name, reading the bytes
 * and passing them to PropertyList, with an empty container as the answer when a step before
 * parsing fails.
 */
#include "engine/platform/linux/FileUtilsLinux.h"
#include "engine/platform/linux/ProgramFolder.h"

#include <ftw.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "engine/foundation/Log.h"
#include "engine/platform/PropertyList.h"

namespace mosaic {

namespace {

// An empty path stays empty: turning it into "/" would make a relative name joined to it absolute.
std::string fileUtilsLinuxWithSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::string fileUtilsLinuxCurrentDirectory() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof(buffer)) == nullptr) return "/";
    return fileUtilsLinuxWithSlash(buffer);
}

// Uses the working directory at the time of the call, so a later chdir does not move the result.
// Parts such as ".." are kept as they are.
std::string fileUtilsLinuxAbsolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    return fileUtilsLinuxCurrentDirectory() + path;
}

// stat follows links, so a link to a regular file counts, while a directory does not.
bool fileUtilsLinuxIsRegular(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// std::remove deletes files and empty directories alike. A non-zero return stops the nftw walk and
// becomes its result; what was removed before stays removed.
int fileUtilsLinuxRemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    if (std::remove(path) != 0) {
        log("Fail to remove: %s ", path);
        return -1;
    }
    return 0;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    // If create fails the pointer stays null, so the caller gets null and the next call tries
    // again.
    if (s_sharedFileUtils == nullptr) s_sharedFileUtils = FileUtilsLinux::create();
    return s_sharedFileUtils;
}

// An empty resourceRoot selects the default one. With the working directory /home/u, "data"
// becomes "/home/u/data/". Returns null when allocation or init fails; otherwise the caller holds
// a raw pointer to the new object.
FileUtilsLinux* FileUtilsLinux::create(const std::string& resourceRoot, const std::string& writablePath) {
    const std::string root = resourceRoot.empty() ? getDefaultResourceRoot() : resourceRoot;
    auto* utils = new (std::nothrow) FileUtilsLinux(fileUtilsLinuxWithSlash(fileUtilsLinuxAbsolute(root)));
    if (utils == nullptr) return nullptr;
    if (!utils->init()) {
        delete utils;
        return nullptr;
    }
    if (!writablePath.empty()) utils->setWritablePath(fileUtilsLinuxAbsolute(writablePath));
    return utils;
}

std::string FileUtilsLinux::getDefaultResourceRoot() {
    const std::string program = runningProgramFolder();
    // "res/" is appended directly, so the folder before it has to end in a slash, as the current
    // directory's does here.
    return (program.empty() ? fileUtilsLinuxCurrentDirectory() : program) + "res/";
}

std::string FileUtilsLinux::getDefaultWritablePath() {
    // Relative XDG locations are invalid by the XDG rules and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return fileUtilsLinuxWithSlash(xdg) + "tessaro/";
    std::string home;
    // HOME comes first if it is absolute, then the user's password entry, then /tmp. With
    // HOME=/home/u the result lies under "/home/u/.local/share/".
    const char* env = std::getenv("HOME");
    if (env != nullptr && env[0] == '/') {
        home = env;
    } else if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        home = pw->pw_dir;
    } else {
        home = "/tmp";
    }
    return fileUtilsLinuxWithSlash(home) + ".local/share/tessaro/";
}

FileUtilsLinux::FileUtilsLinux(const std::string& resourceRoot) : _resourceRoot(resourceRoot) {}

FileUtilsLinux::~FileUtilsLinux() = default;

bool FileUtilsLinux::init() {
    if (_resourceRoot.empty()) return false;
    setDefaultResourceRootPath(_resourceRoot);
    return FileUtils::init();
}

// A path that was set is returned with its slash and is not created here; only the default folder
// is made on demand. The const_cast is there because this const getter has to call
// createDirectory.
std::string FileUtilsLinux::getWritablePath() const {
    if (!_writablePath.empty()) return fileUtilsLinuxWithSlash(_writablePath);
    const std::string path = getDefaultWritablePath();
    // Saves land here, so the folder has to exist; a failure shows up at the
    // first write.
    if (!isDirectoryExistInternal(path)) const_cast<FileUtilsLinux*>(this)->createDirectory(path);
    return path;
}

bool FileUtilsLinux::isFileExistInternal(const std::string& path) const {
    // The system call would stop at an embedded NUL and test a different, shorter name, so such
    // paths are refused.
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    if (path[0] == '/') return fileUtilsLinuxIsRegular(path);
    return fileUtilsLinuxIsRegular(_resourceRoot + path);
}

// An empty string means no such regular file. With the root "/opt/res/", "img" and "a.png" are
// tried as "/opt/res/img/a.png"; an absolute directory bypasses the root.
std::string FileUtilsLinux::getFullPathForDirectoryAndFilename(const std::string& directory,
                                                               const std::string& filename) const {
    std::string joined = fileUtilsLinuxWithSlash(directory) + filename;
    if (joined.find('\0') != std::string::npos) return std::string();
    if (!joined.empty() && joined[0] == '/') return fileUtilsLinuxIsRegular(joined) ? joined : std::string();
    joined = _resourceRoot + joined;
    return fileUtilsLinuxIsRegular(joined) ? joined : std::string();
}

// A missing or unreadable file gives an empty map, which callers cannot tell from a file holding
// an empty one.
ValueMap FileUtilsLinux::getValueMapFromFile(const std::string& filename) {
    const std::string fullPath = fullPathForLoading(filename);
    if (fullPath.empty()) return ValueMap();
    Data data = getDataFromFile(fullPath);
    if (data.isNull()) return ValueMap();
    return PropertyList::valueMapFromData(data.getBytes(), static_cast<size_t>(data.getSize()), fullPath);
}

ValueMap FileUtilsLinux::getValueMapFromData(const char* filedata, int filesize) {
    // The size is checked before the cast, since a negative int would turn into a huge size_t.
    if (filedata == nullptr || filesize <= 0) return ValueMap();
    return PropertyList::valueMapFromData(reinterpret_cast<const unsigned char*>(filedata),
                                          static_cast<size_t>(filesize), "memory");
}

bool FileUtilsLinux::writeToFile(const ValueMap& dict, const std::string& fullPath) {
    return writeValueMapToFile(dict, fullPath);
}

ValueVector FileUtilsLinux::getValueVectorFromFile(const std::string& filename) {
    const std::string fullPath = fullPathForLoading(filename);
    if (fullPath.empty()) return ValueVector();
    Data data = getDataFromFile(fullPath);
    if (data.isNull()) return ValueVector();
    return PropertyList::valueVectorFromData(data.getBytes(), static_cast<size_t>(data.getSize()), fullPath);
}

// The path has to end in a slash: "saves/" is accepted, "saves" is refused. False can also mean
// that the tree was removed only in part.
bool FileUtilsLinux::removeDirectory(const std::string& path) {
    if (path.empty() || path.back() != '/' || path.find('\0') != std::string::npos) return false;
    // Removing "/" (however many slashes spell it) would wipe the machine.
    if (path.find_first_not_of('/') == std::string::npos) return false;
    // Catches paths that reach the root indirectly, such as "/usr/../". realpath allocates the
    // result with malloc, hence std::free as deleter; for a path that does not exist it returns
    // null and nftw then reports the failure.
    std::unique_ptr<char, void (*)(void*)> real(realpath(path.c_str(), nullptr), std::free);
    if (real && std::strcmp(real.get(), "/") == 0) return false;
    // 64 directories open at once at most; FTW_DEPTH visits children before
    // their directory, FTW_PHYS removes links instead of their targets.
    return nftw(path.c_str(), fileUtilsLinuxRemoveEntry, 64, FTW_DEPTH | FTW_PHYS) == 0;
}

}  // namespace mosaic
