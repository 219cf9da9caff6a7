#include "engine/scripting/js-bindings/auto/FileUtilsBindings.h"

#include <string>
#include <vector>

#include "engine/foundation/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"

namespace mosaic {

// The byte count of getValueMapFromData: a negative count is refused as a
// failed conversion; a count beyond the text is clamped by the row itself.
struct FileUtilsBindingsSize {
    int value = 0;
};

template <>
struct JsbArg<FileUtilsBindingsSize> {
    using Storage = FileUtilsBindingsSize;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        int32_t n = 0;
        if (!jsval_to_int32(c.cx, v, &n) || n < 0) return JsbConv::Failed;
        out.value = n;
        return JsbConv::Ok;
    }
    static Storage& pass(Storage& s) { return s; }
};

namespace {

// The engine deletes the instance it replaces. FileUtils is not reference
// counted, so nothing else would unbind the script object of the old
// instance: its record and root go first, and later calls through it report
// an invalid native instead of reaching freed memory.
void fileUtilsBindingsSetDelegate(FileUtils* delegate) {
    FileUtils* current = FileUtils::getInstance();
    if (delegate == current) return;
    if (current) {
        if (jsb_get_native_proxy(static_cast<void*>(current)))
            jsb_unroot_and_remove_proxy(ScriptingCore::getInstance()->getGlobalContext(), current);
    }
    FileUtils::setDelegate(delegate);
}

}  // namespace

void js_mosaic_FileUtils_register(BindingContext& ctx) {
    ctx.cls<FileUtils>("cc", "FileUtils")
        .noConstructor()
        .method("fullPathForFilename", &FileUtils::fullPathForFilename)
        .method("getStringFromFile", &FileUtils::getStringFromFile)
        .method("removeFile", &FileUtils::removeFile)
        .method("isAbsolutePath", &FileUtils::isAbsolutePath)
        .method("renameFile",
                overloads([](FileUtils& f, const std::string& dir, const std::string& oldName,
                             const std::string& newName) { return f.renameFile(dir, oldName, newName); },
                          [](FileUtils& f, const std::string& oldPath, const std::string& newPath) {
                              return f.renameFile(oldPath, newPath);
                          }))
        .method("loadFilenameLookup", "loadFilenameLookupDictionaryFromFile",
                &FileUtils::loadFilenameLookupDictionaryFromFile)
        .method("isPopupNotify", &FileUtils::isPopupNotify)
        .method("getValueVectorFromFile", &FileUtils::getValueVectorFromFile)
        .method("writeToFile", &FileUtils::writeToFile)
        .method("getValueMapFromFile", &FileUtils::getValueMapFromFile)
        // The size crosses as its decimal text.
        .method("getFileSize", [](FileUtils& f, const std::string& path) { return std::to_string(f.getFileSize(path)); })
        // Never more bytes than the text holds.
        .method("getValueMapFromData",
                [](FileUtils& f, const std::string& text, FileUtilsBindingsSize size) {
                    const int length = size.value > static_cast<int>(text.size()) ? static_cast<int>(text.size())
                                                                                  : size.value;
                    return f.getValueMapFromData(text.data(), length);
                })
        .method("removeDirectory", &FileUtils::removeDirectory)
        .method("writeStringToFile", &FileUtils::writeStringToFile)
        .method("addSearchResolutionsOrder", defaults(&FileUtils::addSearchResolutionsOrder, false))
        .method("addSearchPath", defaults(&FileUtils::addSearchPath, false))
        .method("writeValueVectorToFile", &FileUtils::writeValueVectorToFile)
        .method("isFileExist", &FileUtils::isFileExist)
        .method("purgeCachedEntries", &FileUtils::purgeCachedEntries)
        .method("fullPathFromRelativeFile", &FileUtils::fullPathFromRelativeFile)
        .method("getSuitableFOpen", &FileUtils::getSuitableFOpen)
        .method("writeValueMapToFile", &FileUtils::writeValueMapToFile)
        .method("getFileExtension", &FileUtils::getFileExtension)
        .method("setWritablePath", &FileUtils::setWritablePath)
        .method("setPopupNotify", &FileUtils::setPopupNotify)
        .method("isDirectoryExist", &FileUtils::isDirectoryExist)
        .method("setDefaultResourceRootPath", &FileUtils::setDefaultResourceRootPath)
        .method("createDirectory", &FileUtils::createDirectory)
        .method("getWritablePath", &FileUtils::getWritablePath)
        // The search-path lists are hand-written functions of the core
        // registration (string arrays that skip other elements).
        .staticMethod("setDelegate", &fileUtilsBindingsSetDelegate)
        .staticMethod("getInstance", &FileUtils::getInstance);
}

}  // namespace mosaic
