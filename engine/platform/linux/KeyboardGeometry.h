#pragma once

#include "engine/foundation/Geometry.h"
#include "engine/foundation/IMEDelegate.h"
#include "engine/platform/Device.h"

namespace mosaic {

// The geometry the keyboard arithmetic works on.
struct KeyboardViewGeometry {
    Size viewSize;                    // the view's frame in points
    InterfaceOrientation orientation = InterfaceOrientation::PORTRAIT;
    bool framesArePortrait = false;   // the system already reports frames in the interface's orientation
    float contentScaleFactor = 1.0f;  // points to pixels
    float viewportY = 0.0f;           // the GL view's viewport y in pixels
    float scaleX = 1.0f;              // the GL view's pixels per design unit
    float scaleY = 1.0f;
};

// The keyboard's begin and end frames, given in view points, as the IME
// delegates receive them: turned to the interface's orientation, in pixels,
// lowered and enlarged by a negative viewport offset, then in design units.
KeyboardNotificationInfo keyboardInfoInDesignUnits(Rect begin, Rect end, float duration,
                                                   const KeyboardViewGeometry& geometry);

// The caret rectangle reported once the keyboard has appeared: on the line
// above the keyboard's end frame, with height 0.
Rect caretRectAfterKeyboardShow(const Rect& end, float viewHeight, float smallSystemFontSize);

// The view's frame when it moves `distance` design units out of the
// keyboard's way (negative distances put it back at `original`).
Rect frameForKeyboardMove(const Rect& original, float distance, const KeyboardViewGeometry& geometry);

}  // namespace mosaic
