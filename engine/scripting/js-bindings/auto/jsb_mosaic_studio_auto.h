#pragma once

#include <jsapi.h>

namespace mosaic {

class BindingContext;

// The studio classes under "ccs", each a table over the binding toolkit.
// Timeline key frames, timelines and action timelines, bones and skeletons:
void js_mosaic_studio_BoneNode_register(BindingContext& ctx);
void js_mosaic_studio_SkeletonNode_register(BindingContext& ctx);
void js_mosaic_studio_Frame_register(BindingContext& ctx);
void js_mosaic_studio_ScaleFrame_register(BindingContext& ctx);
void js_mosaic_studio_InnerActionFrame_register(BindingContext& ctx);
void js_mosaic_studio_ColorFrame_register(BindingContext& ctx);
void js_mosaic_studio_ZOrderFrame_register(BindingContext& ctx);
void js_mosaic_studio_SkewFrame_register(BindingContext& ctx);
void js_mosaic_studio_RotationSkewFrame_register(BindingContext& ctx);
void js_mosaic_studio_VisibleFrame_register(BindingContext& ctx);
void js_mosaic_studio_PositionFrame_register(BindingContext& ctx);
void js_mosaic_studio_RotationFrame_register(BindingContext& ctx);
void js_mosaic_studio_EventFrame_register(BindingContext& ctx);
void js_mosaic_studio_BlendFuncFrame_register(BindingContext& ctx);
void js_mosaic_studio_AlphaFrame_register(BindingContext& ctx);
void js_mosaic_studio_AnchorPointFrame_register(BindingContext& ctx);
void js_mosaic_studio_TextureFrame_register(BindingContext& ctx);
void js_mosaic_studio_Timeline_register(BindingContext& ctx);
void js_mosaic_studio_ActionTimelineData_register(BindingContext& ctx);
void js_mosaic_studio_ActionTimeline_register(BindingContext& ctx);
// Node components, the input delegate and the UI actions:
void js_mosaic_studio_ComExtensionData_register(BindingContext& ctx);
void js_mosaic_studio_ComAudio_register(BindingContext& ctx);
void js_mosaic_studio_ComAttribute_register(BindingContext& ctx);
void js_mosaic_studio_InputDelegate_register(BindingContext& ctx);
void js_mosaic_studio_ComController_register(BindingContext& ctx);
void js_mosaic_studio_ComRender_register(BindingContext& ctx);
void js_mosaic_studio_ActionObject_register(BindingContext& ctx);
void js_mosaic_studio_ActionManagerEx_register(BindingContext& ctx);
// Armatures, their data records, processes, displays and colliders:
void js_mosaic_studio_ProcessBase_register(BindingContext& ctx);
void js_mosaic_studio_Tween_register(BindingContext& ctx);
void js_mosaic_studio_ContourData_register(BindingContext& ctx);
void js_mosaic_studio_MovementData_register(BindingContext& ctx);
void js_mosaic_studio_ArmatureDataManager_register(BindingContext& ctx);
void js_mosaic_studio_ColliderBody_register(BindingContext& ctx);
void js_mosaic_studio_DecorativeDisplay_register(BindingContext& ctx);
void js_mosaic_studio_ColliderFilter_register(BindingContext& ctx);
void js_mosaic_studio_ColliderDetector_register(BindingContext& ctx);
void js_mosaic_studio_BatchNode_register(BindingContext& ctx);
void js_mosaic_studio_Skin_register(BindingContext& ctx);
void js_mosaic_studio_DisplayManager_register(BindingContext& ctx);
void js_mosaic_studio_ArmatureAnimation_register(BindingContext& ctx);
void js_mosaic_studio_Armature_register(BindingContext& ctx);
void js_mosaic_studio_Bone_register(BindingContext& ctx);
void js_mosaic_studio_TextureData_register(BindingContext& ctx);
void js_mosaic_studio_AnimationData_register(BindingContext& ctx);
void js_mosaic_studio_BaseData_register(BindingContext& ctx);

// Creates (or reuses) global.ccs and registers the classes above in their
// fixed order, every parent before its subclasses. Needs the core classes
// (cc.Node, cc.Action, cc.Component, cc.Sprite) registered; the hand-written
// studio registration runs after it.
void js_mosaic_studio_register_all(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
