#include "engine/editor-support/builder/CCBKeyframe.h"

namespace mosaic {
namespace builder {

CCBKeyframe::~CCBKeyframe() { safeRelease(_object); }

}  // namespace builder
}  // namespace mosaic
