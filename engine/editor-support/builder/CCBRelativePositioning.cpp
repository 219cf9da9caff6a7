#include "engine/editor-support/builder/CCBRelativePositioning.h"

#include <cmath>

#include "engine/editor-support/builder/CCBReader.h"
#include "engine/scene/Node.h"

namespace mosaic {
namespace builder {

Vec2 toAbsolutePosition(const Vec2& point, int positionType, const Size& containerSize,
                        const char* propertyName) {
    (void)propertyName;
    const float cw = containerSize.width;
    const float ch = containerSize.height;
    switch (positionType) {
    case 0: return point;
    case 1: return Vec2(point.x, ch - point.y);
    case 2: return Vec2(cw - point.x, ch - point.y);
    case 3: return Vec2(cw - point.x, point.y);
    case 4:
        // Percent positions land on whole points, as the editor shows them.
        return Vec2(std::trunc(cw * point.x / 100.0f), std::trunc(ch * point.y / 100.0f));
    case 5: {
        const float scale = CCBReader::getResolutionScale();
        return Vec2(point.x * scale, point.y * scale);
    }
    default: return Vec2(0.0f, 0.0f);
    }
}

void applyRelativeScale(Node* node, float scaleX, float scaleY, int scaleType, const char* propertyName) {
    (void)propertyName;
    if (!node) return;
    if (scaleType == 1) {
        const float scale = CCBReader::getResolutionScale();
        scaleX *= scale;
        scaleY *= scale;
    }
    node->setScaleX(scaleX);
    node->setScaleY(scaleY);
}

}  // namespace builder
}  // namespace mosaic
