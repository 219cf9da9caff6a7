#include "engine/editor-support/builder/CCBSequence.h"

namespace mosaic {
namespace builder {

CCBSequence::~CCBSequence() {
    safeRelease(_callbackChannel);
    safeRelease(_soundChannel);
}

}  // namespace builder
}  // namespace mosaic
