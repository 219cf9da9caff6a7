/*
 * Creates the placeholder autoreleased and, on destruction, drops the embedded node retained
 * through setCCBFileNode.
 */
#include "engine/editor-support/builder/CCBFile.h"

#include <new>

namespace mosaic {
namespace builder {

CCBFile* CCBFile::create() {
    return initAutoreleased(new (std::nothrow) CCBFile(), [](CCBFile& file) { return file.init(); });
}

CCBFile::~CCBFile() { safeRelease(_ccbFileNode); }

}  // namespace builder
}  // namespace mosaic
