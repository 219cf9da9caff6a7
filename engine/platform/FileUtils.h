#pragma once

#include <sys/types.h>

#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/foundation/Data.h"
#include "engine/foundation/Value.h"

namespace mosaic {

// The one way the engine finds and reads files. A short resource name
// ("ui/button.png") becomes a full path by trying every search path with
// every resolution directory; answers are remembered in a full-path cache.
// Everything here is platform independent; the platform class supplies the
// existence test, the writable folder and the property-list reader.
//
// There is no lock: search paths are set up on the main thread before any
// loader thread runs, and loader threads read by absolute path only.
class FileUtils {
public:
    // The process-wide instance, created (and initialised) on first use by the
    // platform layer; null when that initialisation fails.
    static FileUtils* getInstance();
    // Deletes the instance; the next getInstance creates a fresh one.
    static void destroyInstance();
    // Deletes the current instance (if any) and installs the given one, which
    // must already be initialised. Null leaves no instance installed.
    static void setDelegate(FileUtils* delegate);

    virtual ~FileUtils();

    // Empties the full-path cache.
    virtual void purgeCachedEntries();

    // The file's text up to its first NUL byte; empty when it cannot be read.
    virtual std::string getStringFromFile(const std::string& filename);
    // The file's bytes; empty Data when it cannot be read.
    virtual Data getDataFromFile(const std::string& filename);
    // The file's bytes in a malloc'ed buffer the caller frees, or null.
    // *size receives the number of bytes read (0 on failure).
    virtual unsigned char* getFileData(const std::string& filename, const char* mode, ssize_t* size);
    // The one door every file the engine reads comes through (a test of the
    // tree holds every other read to a list with a reason each). Only a
    // regular file is opened: without blocking, so a FIFO never stalls it,
    // its kind and size read from the open descriptor; a folder, a device or
    // a FIFO is refused with one line. openRegularFile answers the descriptor
    // (close-on-exec, blocking again; the caller closes it) and the file's
    // size, or -1 (quietly for a file that is not there).
    static int openRegularFile(const std::string& path, size_t* size);
    // The whole file at a full path in a malloc'ed buffer (a NUL after it
    // when terminate), or null: past what one file may hold
    // (LoadBudget::fileLimit) or past what is left of the content account it
    // is refused in one line before a byte is read.
    static unsigned char* readRegularFile(const std::string& path, bool terminate, size_t* size);
    // Told every path the door opens, on the thread that opens it (null
    // removes it): the tests' watch of what a reader opened.
    using ReadObserver = void (*)(const std::string& path);
    static void setReadObserverForTesting(ReadObserver observer);

    // One entry of a ZIP archive (archive path used as given), malloc'ed, or
    // null. *size receives the number of bytes read (0 on failure).
    virtual unsigned char* getFileDataFromZip(const std::string& zipFilePath, const std::string& filename,
                                              ssize_t* size);

    // The full path of a resource name, or the empty string when it is found
    // nowhere. Absolute names are returned unchanged without a test.
    virtual std::string fullPathForFilename(const std::string& filename) const;
    // The lookup of a loader, for a file that is to be read: the full path,
    // or the empty string with one log line naming the file when it is found
    // nowhere (an absolute name that is no file too). Each name is named once
    // in a run, however often it is asked for. Lookups that only probe
    // (isFileExist, fullPathForFilename) stay quiet.
    std::string fullPathForLoading(const std::string& filename) const;
    // Every file the names find, in search order (search path, then
    // resolution, then the order of the names); the first full path of a
    // name is what fullPathForFilename gives for it. Each entry says which
    // name found it. An absolute name finds itself when it exists.
    struct FoundFile {
        size_t name;
        std::string fullPath;
    };
    std::vector<FoundFile> fullPathsForFilenames(const std::vector<std::string>& filenames) const;

    // Where the code that asked for a file stands ("main.js:12"), for the
    // missing-file line; empty when not known. The script host installs one
    // (null removes it); it is asked on the thread that asks for the file.
    using CallerLocationHook = std::string (*)();
    static void setCallerLocationHook(CallerLocationHook hook);
    // What the hook answers now; empty without one. For other loaders'
    // lines about what a script asked for.
    static std::string callerLocation();

    // Loads a lookup dictionary property list ("metadata" with "version" 1,
    // and "filenames"); anything else leaves the current dictionary alone.
    virtual void loadFilenameLookupDictionaryFromFile(const std::string& filename);
    // Replaces the lookup dictionary and empties the full-path cache.
    virtual void setFilenameLookupDictionary(const ValueMap& filenameLookupDict);
    // The directory part of relativeFile followed by the (looked up) name.
    virtual std::string fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile);
    // The one rule of every reader that follows a reference out of a file it
    // read (a map's tile sets, a sheet's picture, a font's pages, ...). The
    // reference is joined to the folder of the referring file's name below the
    // search roots, "." and ".." folded, and that name is looked up through the
    // search paths in their order: a file of an update (whose folder stands
    // first) finds the neighbours the update did not carry in the game's
    // folder, and a neighbour the update did carry wins over the game's. A
    // referring file outside every search path (one the game named by its full
    // path) finds its neighbour in its own folder. A reference that leaves the
    // roots (a ".." above them, a full name outside them, a file that links out
    // of them; for a file outside them, anything but its own folder) is never
    // opened: it is refused with one line naming both files (once a run).
    // referringFile is the name the game gave or the full path it was found at.
    // Loader threads follow references too (a model read off the main thread):
    // the lookup reads the search paths and the disk and leaves the full-path
    // cache alone.
    // findReference answers the empty string when the reference is found
    // nowhere or refused; fullPathForReference says a miss in one line naming
    // both files (once a run) and answers referenceName, so the reader's own
    // refusal names what was missing, and answers the empty string for a
    // refused reference.
    std::string findReference(const std::string& reference, const std::string& referringFile) const;
    std::string fullPathForReference(const std::string& reference,
                                     const std::string& referringFile) const;
    // Whether the rule refuses the reference (quietly: the readers that reduce
    // a refused reference to its file name ask first).
    bool referenceLeavesRoots(const std::string& reference, const std::string& referringFile) const;
    // The name a reference gives by the same rule, for a reader that hands it
    // to a loader later (or reads on a loader thread): the joined name below
    // the search roots, which the loader looks up through the search paths;
    // beside the referring file when that is outside them; empty, with the
    // refusal's line, when the rule refuses it. The referring "file" may be a
    // folder ending in "/".
    std::string referenceName(const std::string& reference, const std::string& referringFile) const;
    // A path's name below the first search path that holds it (a relative
    // name as the lookup dictionary maps it); empty for an absolute path
    // outside every search path.
    std::string nameBelowSearchRoots(const std::string& path) const;
    // The same rule for a folder a file refers to (a particle script's
    // materials): every search path's copy of it, in search order, so what
    // is read first wins; for a referring file outside every search path,
    // the folder beside it. A folder that leaves the roots is refused.
    std::vector<std::string> foldersForReference(const std::string& reference,
                                                 const std::string& referringFile) const;

    virtual void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
    virtual void addSearchResolutionsOrder(const std::string& order, bool front = false);
    virtual const std::vector<std::string>& getSearchResolutionsOrder() const;

    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    virtual const std::vector<std::string>& getSearchPaths() const;
    // Prefix of every relative search path; does not touch the search paths.
    void setDefaultResourceRootPath(const std::string& path);
    const std::string& getDefaultResourceRootPath() const { return _defaultResRootPath; }
    void addSearchPath(const std::string& path, bool front = false);

    // The writable folder, ending with "/".
    virtual std::string getWritablePath() const = 0;
    virtual void setWritablePath(const std::string& writablePath);

    virtual void setPopupNotify(bool notify);
    virtual bool isPopupNotify() const;

    // Property lists. The base class reads nothing; the platform class reads.
    virtual ValueMap getValueMapFromFile(const std::string& filename);
    virtual ValueMap getValueMapFromData(const char* filedata, int filesize);
    virtual bool writeToFile(const ValueMap& dict, const std::string& fullPath);

    // Writes take a full path and do not resolve it. The file is replaced as a
    // whole: a failed write leaves the previous contents in place.
    virtual bool writeStringToFile(const std::string& dataStr, const std::string& fullPath);
    virtual bool writeDataToFile(const Data& data, const std::string& fullPath);
    virtual bool writeValueMapToFile(const ValueMap& dict, const std::string& fullPath);
    virtual bool writeValueVectorToFile(const ValueVector& vecData, const std::string& fullPath);

    // The path to hand to fopen; unchanged on this platform.
    virtual std::string getSuitableFOpen(const std::string& filenameUtf8) const;

    virtual ValueVector getValueVectorFromFile(const std::string& filename);

    virtual bool isFileExist(const std::string& filename) const;
    // From the last "." on, lower case, or empty.
    virtual std::string getFileExtension(const std::string& filePath) const;
    virtual bool isAbsolutePath(const std::string& path) const;
    virtual bool isDirectoryExist(const std::string& dirPath) const;
    // Creates every missing directory along the path (permissions 0777 before
    // the umask). True when the whole path is a directory afterwards.
    virtual bool createDirectory(const std::string& dirPath);
    // Removes a directory tree; the path must end with "/".
    virtual bool removeDirectory(const std::string& dirPath);
    virtual bool removeFile(const std::string& filepath);
    // Joins path + oldname and path + name by plain concatenation.
    virtual bool renameFile(const std::string& path, const std::string& oldname, const std::string& name);
    virtual bool renameFile(const std::string& oldfullpath, const std::string& newfullpath);
    // 0 for a relative name found nowhere, -1 when the status cannot be read.
    virtual long getFileSize(const std::string& filepath);

    // Read-only views for diagnostics (the console's "fileutils" command).
    const ValueMap& getFilenameLookupDictionary() const { return _filenameLookupDict; }
    const std::unordered_map<std::string, std::string>& getFullPathCache() const { return _fullPathCache; }

    // Adds the default resource root as search path and the empty resolution
    // directory.
    virtual bool init();

protected:
    FileUtils();

    // The name the lookup dictionary maps filename to, or filename itself.
    virtual std::string getNewFilename(const std::string& filename) const;
    virtual bool isFileExistInternal(const std::string& filename) const = 0;
    virtual bool isDirectoryExistInternal(const std::string& dirPath) const;
    virtual std::string getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                           const std::string& searchPath) const;
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& directory,
                                                           const std::string& filename) const;

    // Whether a relative resource name stays below the directory it is looked
    // up in: ".." components must not climb out of it, and the name holds no
    // NUL byte (which would cut the path handed to the C library).
    static bool isSafeRelativeName(const std::string& name);

    // A relative reference joined to the folder of the referring file's name
    // below the search roots, "." and ".." folded; empty when the referring
    // file is outside them or the name climbs out.
    std::string referenceBelowRoots(const std::string& reference,
                                    const std::string& referringFile) const;
    // The first full path of a name through the search paths and
    // resolutions, as fullPathForFilename finds it, without its cache (which
    // only the main thread writes).
    std::string lookUpWithoutCache(const std::string& name) const;

    // Where a reference leads by the rule: a relative name to look up through
    // the search paths, or a full path beside a referring file outside them;
    // empty with leaves set when it leaves the roots. A file found for it must
    // lie, its links followed, inside one of the folders of within.
    struct ReferenceTarget {
        std::string name;
        std::vector<std::string> within;
        bool leaves = false;
    };
    ReferenceTarget referenceTarget(const std::string& reference,
                                    const std::string& referringFile) const;
    // The file a target names, or empty.
    std::string findTarget(const ReferenceTarget& target) const;
    std::string resolveReference(const std::string& reference, const std::string& referringFile,
                                 bool* refused) const;
    // Whether the path, every link followed, lies inside one of the folders.
    bool isWithinFolders(const std::string& path, const std::vector<std::string>& folders) const;
    void sayReferenceRefused(const std::string& reference, const std::string& referringFile) const;

    ValueMap _filenameLookupDict;
    std::vector<std::string> _searchResolutionsOrderArray;
    std::vector<std::string> _searchPathArray;
    std::string _defaultResRootPath;
    mutable std::unordered_map<std::string, std::string> _fullPathCache;
    // The names fullPathForLoading has reported missing. Loader threads
    // ask too (by absolute path), hence the lock.
    mutable std::mutex _missingFilesMutex;
    mutable std::unordered_set<std::string> _missingFilesReported;
    std::string _writablePath;

    static FileUtils* s_sharedFileUtils;
};

}  // namespace mosaic
