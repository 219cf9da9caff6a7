#pragma once

#include <jsapi.h>

namespace mosaic {

// The fields of the armature data records (ccs.BaseData, AnimationData,
// MovementData, ContourData, TextureData) as accessor properties on their
// prototypes. A class that is not registered is skipped.
void studio_register_data_accessors(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
