#pragma once

// A scratch folder for the tests that boot a real script host.

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/platform/FileUtils.h"
#include "support/SharedState.h"

namespace mosaic {
namespace testing {

// A new folder `<base>/<kind>_<pid>_<n>/` whose script/jsb_prepare.js holds
// `prepare`, made the resource root, the writable path and the only search
// path; the folder's path, ending in "/".
inline std::string makeScriptRoot(const std::string& base, const std::string& kind, const std::string& prepare) {
    static int counter = 0;
    const std::string root = base + "/" + kind + "_" + std::to_string(getpid()) + "_" + std::to_string(++counter) + "/";
    mkdir(root.c_str(), 0755);
    mkdir((root + "script").c_str(), 0755);
    std::ofstream(root + "script/jsb_prepare.js") << prepare;
    FileUtils* fu = FileUtils::getInstance();
    fu->setDefaultResourceRootPath(root);
    fu->setWritablePath(root);
    fu->setSearchPaths({root});
    fu->purgeCachedEntries();
    return root;
}

}  // namespace testing
}  // namespace mosaic
