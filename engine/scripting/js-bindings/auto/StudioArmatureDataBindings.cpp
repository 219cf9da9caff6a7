#include "engine/editor-support/studio/Datas.h"
#include "engine/scripting/js-bindings/auto/StudioArmatureBindingArgs.h"

namespace mosaic {

using studio::AnimationData;
using studio::BaseData;
using studio::ContourData;
using studio::MovementBoneData;
using studio::MovementData;
using studio::TextureData;

// The armature data records. Their fields are script properties added by
// the hand-written studio registration; the add functions take the record
// they keep, so null is refused rather than passed to a native that names
// or retains it.

void js_mosaic_studio_BaseData_register(BindingContext& ctx) {
    ctx.cls<BaseData>("ccs", "BaseData")
        .constructor()
        .method("getColor", &BaseData::getColor)
        .method("setColor", &BaseData::setColor)
        .staticMethod("create", &BaseData::create);
}

void js_mosaic_studio_MovementData_register(BindingContext& ctx) {
    ctx.cls<MovementData>("ccs", "MovementData")
        .constructor()
        // Movement-bone data has no script class: a found record reads as null.
        .method("getMovementBoneData", &MovementData::getMovementBoneData)
        .method("addMovementBoneData", [](MovementData& m, const StudioRequired<MovementBoneData>& data) {
            m.addMovementBoneData(data.native);
        })
        .staticMethod("create", &MovementData::create);
}

void js_mosaic_studio_AnimationData_register(BindingContext& ctx) {
    ctx.cls<AnimationData>("ccs", "AnimationData")
        .constructor()
        .method("getMovement", &AnimationData::getMovement)
        .method("getMovementCount", &AnimationData::getMovementCount)
        .method("addMovement", [](AnimationData& a, const StudioRequired<MovementData>& movement) {
            a.addMovement(movement.native);
        })
        .staticMethod("create", &AnimationData::create);
}

void js_mosaic_studio_ContourData_register(BindingContext& ctx) {
    ctx.cls<ContourData>("ccs", "ContourData")
        .constructor()
        .method("init", &ContourData::init)
        .method("addVertex", &ContourData::addVertex)
        .staticMethod("create", &ContourData::create);
}

void js_mosaic_studio_TextureData_register(BindingContext& ctx) {
    ctx.cls<TextureData>("ccs", "TextureData")
        .constructor()
        // An index outside the list answers null (the engine checks it).
        .method("getContourData", &TextureData::getContourData)
        .method("init", &TextureData::init)
        .method("addContourData", [](TextureData& t, const StudioRequired<ContourData>& contour) {
            t.addContourData(contour.native);
        })
        .staticMethod("create", &TextureData::create);
}

}  // namespace mosaic
