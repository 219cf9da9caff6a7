#pragma once

#include "engine/foundation/Geometry.h"

namespace mosaic {

class Label;

namespace ui {

// Fits an image-font text's label: with ignore size it keeps its own size,
// otherwise it is scaled to fill the content size; it sits at the centre.
void uiFitLabelToContentSize(Label* label, bool ignoreSize, const Size& contentSize);

}  // namespace ui
}  // namespace mosaic
