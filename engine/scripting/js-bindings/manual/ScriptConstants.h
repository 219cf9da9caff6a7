#pragma once

// The named constants of the script surface: every engine enumeration that
// the bindings take or return as a number, under the enumerator's name in
// upper snake case on its script class (ccui.Widget.TOUCH_ENDED) or, for an
// enumeration of a namespace, on an object of its own (cc.CameraFlag.USER1)
// or the namespace itself (cc.TEXT_ALIGNMENT_CENTER). The values are the
// engine's own, taken from its enumerations.

#include <string>
#include <vector>

#include <jsapi.h>

namespace mosaic {

struct ScriptConstant {
    const char* target;  // "ccui.Widget", "cc", "cc.CameraFlag"
    std::string name;    // "TOUCH_ENDED"
    double value;
    // The target is an object made for the constants (cc.CameraFlag), not
    // a bound class or namespace that must exist already.
    bool ownObject;
};

// The whole table, in definition order.
const std::vector<ScriptConstant>& scriptConstants();

// Upper snake case of an enumerator: "TMXOrientationOrtho" ->
// "TMX_ORIENTATION_ORTHO", "_2D" -> "2D", "S3TC" -> "S3TC", "Left" -> "LEFT".
std::string scriptConstantName(const char* enumerator);

// Defines every constant whose class or namespace this host registered
// (plain data properties, as a script assignment makes them). Run by the
// host after the last registration function.
void jsb_define_script_constants(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
