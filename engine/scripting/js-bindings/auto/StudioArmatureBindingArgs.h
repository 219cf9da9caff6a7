#pragma once

// What the armature-side "ccs" tables share: their registration functions,
// the refusal of `new` on the classes scripts only get from creators, and
// the argument kinds the toolkit's defaults do not cover.

#include "engine/scripting/js-bindings/auto/UiBindingArgs.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

// The armature data records, the processes, the collider and display
// classes, the bone, the animation and data manager, and the armature nodes,
// each a table over the binding toolkit. The studio registration runs them in
// its fixed order (parents first: ProcessBase before Tween and
// ArmatureAnimation; the core cc.Node and cc.Sprite before Bone, Armature,
// BatchNode and Skin).
void js_mosaic_studio_BaseData_register(BindingContext& ctx);
void js_mosaic_studio_MovementData_register(BindingContext& ctx);
void js_mosaic_studio_AnimationData_register(BindingContext& ctx);
void js_mosaic_studio_ContourData_register(BindingContext& ctx);
void js_mosaic_studio_TextureData_register(BindingContext& ctx);
void js_mosaic_studio_ProcessBase_register(BindingContext& ctx);
void js_mosaic_studio_Tween_register(BindingContext& ctx);
void js_mosaic_studio_ColliderFilter_register(BindingContext& ctx);
void js_mosaic_studio_ColliderBody_register(BindingContext& ctx);
void js_mosaic_studio_ColliderDetector_register(BindingContext& ctx);
void js_mosaic_studio_DecorativeDisplay_register(BindingContext& ctx);
void js_mosaic_studio_DisplayManager_register(BindingContext& ctx);
void js_mosaic_studio_Bone_register(BindingContext& ctx);
void js_mosaic_studio_ArmatureAnimation_register(BindingContext& ctx);
void js_mosaic_studio_ArmatureDataManager_register(BindingContext& ctx);
void js_mosaic_studio_Armature_register(BindingContext& ctx);
void js_mosaic_studio_BatchNode_register(BindingContext& ctx);
void js_mosaic_studio_Skin_register(BindingContext& ctx);

// An object argument the engine call cannot do without (a bone to attach
// to, a record to add): UiBoundObject<E>, where null is a failed conversion
// ("Error processing arguments") instead of a null pointer.
template <class E>
using StudioRequired = UiBoundObject<E>;

}  // namespace mosaic
