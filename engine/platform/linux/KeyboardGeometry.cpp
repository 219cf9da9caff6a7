/*
 * Pure arithmetic on rectangles that carries a keyboard's frames from view points to design units,
 * and a move of the view the other way. Incoming frames are turned to the interface's orientation,
 * scaled to pixels, adjusted for the viewport and divided by the view's scale, in that order,
 * because the viewport offset is in pixels. No state is kept between calls; each result depends on
 * the arguments alone.
 */
#include "engine/platform/linux/KeyboardGeometry.h"

#include <algorithm>
#include <utility>

namespace mosaic {

namespace {

// Works in points and changes the rectangle in place; viewSize is a copy, so swapping its sides
// stays inside this call. In portrait the y axis is flipped: in a view 480 high, a frame at y 264
// with height 216 lands at y 0.
void keyboardGeometryTurn(Rect& rect, Size viewSize, InterfaceOrientation orientation) {
    switch (orientation) {
        case InterfaceOrientation::PORTRAIT:
            rect.origin.y = viewSize.height - rect.origin.y - rect.size.height;
            break;
        case InterfaceOrientation::PORTRAIT_UPSIDE_DOWN:
            rect.origin.x = viewSize.width - (rect.origin.x + rect.size.width);
            break;
        case InterfaceOrientation::LANDSCAPE_LEFT: {
            std::swap(rect.size.width, rect.size.height);
            std::swap(viewSize.width, viewSize.height);
            // Both coordinates are worked out before either is stored, since each needs an old
            // one. With a 320 by 480 view, a frame at (158, 0) sized 162 by 480 becomes 480 by 162
            // at (0, 0), as 320 - 158 - 162 = 0.
            const float x = rect.origin.y;
            const float y = viewSize.height - rect.origin.x - rect.size.height;
            rect.origin.x = x;
            rect.origin.y = y;
            break;
        }
        case InterfaceOrientation::LANDSCAPE_RIGHT:
            std::swap(rect.size.width, rect.size.height);
            std::swap(rect.origin.x, rect.origin.y);
            break;
        case InterfaceOrientation::UNKNOWN:
            break;
    }
}

Rect keyboardGeometryScale(const Rect& rect, float sx, float sy) {
    return Rect(rect.origin.x * sx, rect.origin.y * sy, rect.size.width * sx, rect.size.height * sy);
}

}  // namespace

KeyboardNotificationInfo keyboardInfoInDesignUnits(Rect begin, Rect end, float duration,
                                                   const KeyboardViewGeometry& geometry) {
    if (!geometry.framesArePortrait) {
        // Landscape turns swap the view's sides; each rectangle sees the same view.
        keyboardGeometryTurn(begin, geometry.viewSize, geometry.orientation);
        keyboardGeometryTurn(end, geometry.viewSize, geometry.orientation);
    }
    const float cs = geometry.contentScaleFactor;
    begin = keyboardGeometryScale(begin, cs, cs);
    end = keyboardGeometryScale(end, cs, cs);

    const float offset = geometry.viewportY;
    // Subtracting a negative offset enlarges: at -20, a begin frame at y 0 with height 400 becomes
    // y -20 with height 420, its upper edge still at 400.
    if (offset < 0.0f) {
        begin.origin.y += offset;
        begin.size.height -= offset;
        end.size.height -= offset;
    }

    // A zero scale counts as 1, which avoids a division by zero.
    const float sx = geometry.scaleX != 0.0f ? 1.0f / geometry.scaleX : 1.0f;
    const float sy = geometry.scaleY != 0.0f ? 1.0f / geometry.scaleY : 1.0f;
    KeyboardNotificationInfo info;
    info.begin = keyboardGeometryScale(begin, sx, sy);
    info.end = keyboardGeometryScale(end, sx, sy);
    info.duration = duration;
    return info;
}

Rect caretRectAfterKeyboardShow(const Rect& end, float viewHeight, float smallSystemFontSize) {
    Rect caret = end;
    // The font size is cut to whole units first: with a view 480 high, an end frame at y 0 with
    // height 216 and a font size of 14.5, y is 480 - (0 + 216 + 14) = 250.
    caret.origin.y = viewHeight - (end.origin.y + end.size.height + static_cast<float>(static_cast<int>(smallSystemFontSize)));
    caret.size.height = 0.0f;
    return caret;
}

Rect frameForKeyboardMove(const Rect& original, float distance, const KeyboardViewGeometry& geometry) {
    const float cs = geometry.contentScaleFactor != 0.0f ? geometry.contentScaleFactor : 1.0f;
    // Design units to pixels to points: 100 units at scaleY 1.5 and content scale 2 move the frame
    // by 75. A negative distance becomes 0, so the original frame is returned.
    const float d = std::max(distance, 0.0f) * geometry.scaleY / cs;
    Rect frame = original;
    const InterfaceOrientation orientation =
        geometry.framesArePortrait ? InterfaceOrientation::PORTRAIT : geometry.orientation;
    switch (orientation) {
        case InterfaceOrientation::PORTRAIT:
            frame.origin.y -= d;
            break;
        case InterfaceOrientation::PORTRAIT_UPSIDE_DOWN:
            frame.origin.y += d;
            break;
        case InterfaceOrientation::LANDSCAPE_LEFT:
            frame.origin.x -= d;
            break;
        case InterfaceOrientation::LANDSCAPE_RIGHT:
            frame.origin.x += d;
            break;
        case InterfaceOrientation::UNKNOWN:
            break;
    }
    return frame;
}

}  // namespace mosaic
