#pragma once

#include <string>

#include "engine/platform/FileUtils.h"

namespace mosaic {

// The Linux file layer. Resources live under a resource root (by default
// "res/" beside the executable, or the shell's --resources DIR); the
// writable folder defaults to $XDG_DATA_HOME/tessaro/ (or the shell's
// --writable DIR). Both are absolute and end with "/".
class FileUtilsLinux : public FileUtils {
public:
    // A new, initialised instance; null when initialisation fails. An empty
    // resourceRoot means the default; a relative one is taken from the
    // current directory. An empty writablePath means the default.
    static FileUtilsLinux* create(const std::string& resourceRoot = std::string(),
                                  const std::string& writablePath = std::string());

    // "res/" beside the running executable (or beside the current directory
    // when the executable cannot be located).
    static std::string getDefaultResourceRoot();
    // $XDG_DATA_HOME/tessaro/, falling back to ~/.local/share/tessaro/ when
    // XDG_DATA_HOME is unset or not absolute.
    static std::string getDefaultWritablePath();

    ~FileUtilsLinux() override;

    const std::string& getResourceRoot() const { return _resourceRoot; }

    // The path set with setWritablePath (with "/" appended when missing), or
    // the default, which is created when it does not exist yet.
    std::string getWritablePath() const override;

    ValueMap getValueMapFromFile(const std::string& filename) override;
    ValueMap getValueMapFromData(const char* filedata, int filesize) override;
    bool writeToFile(const ValueMap& dict, const std::string& fullPath) override;
    ValueVector getValueVectorFromFile(const std::string& filename) override;
    // Removes the tree under path, children first, without following symbolic
    // links. The path must end with "/"; the file-system root is refused.
    bool removeDirectory(const std::string& path) override;

    bool init() override;

protected:
    explicit FileUtilsLinux(const std::string& resourceRoot);

    // Regular files only. A relative path is looked up under the resource root.
    bool isFileExistInternal(const std::string& path) const override;
    // An absolute directory is joined and tested; any other one is looked up
    // under the resource root, and the answer is then the absolute path.
    std::string getFullPathForDirectoryAndFilename(const std::string& directory,
                                                   const std::string& filename) const override;

private:
    std::string _resourceRoot;
};

}  // namespace mosaic
