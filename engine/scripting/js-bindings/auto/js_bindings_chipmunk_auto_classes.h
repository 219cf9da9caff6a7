#pragma once

// The 18 generated cp classes (cp.Constraint to cp.PolyShape): their method
// tables, constructors and registration, in registration order.

#include <jsapi.h>

namespace mosaic {
namespace cpjs {

// Registers the classes from cp.Constraint to cp.PolyShape on "cp" (cp.Base
// must exist).
void cpRegisterGeneratedClasses(JSContext* cx, JS::HandleObject cp);

}  // namespace cpjs
}  // namespace mosaic
