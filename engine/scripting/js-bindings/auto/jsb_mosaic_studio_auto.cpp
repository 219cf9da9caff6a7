/*
 * Registers the studio classes for scripts by walking one fixed table.
 * js_mosaic_studio_register_all first makes sure the "ccs" object exists on the global, then
 * builds a single BindingContext and hands it to each row's register function in turn. The table's
 * order is therefore the order of registration, and moving a row can place a subclass ahead of its
 * parent. The core classes have to be registered before this runs.
 */
#include "engine/scripting/js-bindings/auto/jsb_mosaic_studio_auto.h"

#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"

namespace mosaic {

namespace {

// Objects made by `new` without a "_ctor" run their plain init(): an
// uninitialised bone, skeleton or component would otherwise answer calls
// with missing parts.
const BindingModule kJsbStudioModule = {"js_mosaic_studio_", "engine/scripting/js-bindings/auto/jsb_mosaic_studio_auto",
                                        "mosaic::studio::", true};

using StudioRegister = void (*)(BindingContext&);

// Pairs a class's script name with the function that registers it. The two names can differ:
// "ActionManager" goes with js_mosaic_studio_ActionManagerEx_register.
struct StudioClassRow {
    const char* scriptName;
    StudioRegister registerClass;
};

// The fixed order of registration: every parent within "ccs" comes before
// its subclasses, and the hand-written registration reads these prototypes.
const StudioClassRow kStudioClasses[] = {
    {"BoneNode", js_mosaic_studio_BoneNode_register},
    {"SkeletonNode", js_mosaic_studio_SkeletonNode_register},
    {"Frame", js_mosaic_studio_Frame_register},
    {"ScaleFrame", js_mosaic_studio_ScaleFrame_register},
    {"ProcessBase", js_mosaic_studio_ProcessBase_register},
    {"Tween", js_mosaic_studio_Tween_register},
    {"ContourData", js_mosaic_studio_ContourData_register},
    {"ComAudio", js_mosaic_studio_ComAudio_register},
    {"ActionTimeline", js_mosaic_studio_ActionTimeline_register},
    {"InnerActionFrame", js_mosaic_studio_InnerActionFrame_register},
    {"ActionTimelineData", js_mosaic_studio_ActionTimelineData_register},
    {"MovementData", js_mosaic_studio_MovementData_register},
    {"ArmatureDataManager", js_mosaic_studio_ArmatureDataManager_register},
    {"ColorFrame", js_mosaic_studio_ColorFrame_register},
    {"ZOrderFrame", js_mosaic_studio_ZOrderFrame_register},
    {"Timeline", js_mosaic_studio_Timeline_register},
    {"ColliderBody", js_mosaic_studio_ColliderBody_register},
    {"InputDelegate", js_mosaic_studio_InputDelegate_register},
    {"ComController", js_mosaic_studio_ComController_register},
    {"DecorativeDisplay", js_mosaic_studio_DecorativeDisplay_register},
    {"SkewFrame", js_mosaic_studio_SkewFrame_register},
    {"RotationSkewFrame", js_mosaic_studio_RotationSkewFrame_register},
    {"ColliderFilter", js_mosaic_studio_ColliderFilter_register},
    {"VisibleFrame", js_mosaic_studio_VisibleFrame_register},
    {"PositionFrame", js_mosaic_studio_PositionFrame_register},
    {"RotationFrame", js_mosaic_studio_RotationFrame_register},
    {"ColliderDetector", js_mosaic_studio_ColliderDetector_register},
    {"BatchNode", js_mosaic_studio_BatchNode_register},
    {"ActionObject", js_mosaic_studio_ActionObject_register},
    {"Skin", js_mosaic_studio_Skin_register},
    {"EventFrame", js_mosaic_studio_EventFrame_register},
    {"ComRender", js_mosaic_studio_ComRender_register},
    {"DisplayManager", js_mosaic_studio_DisplayManager_register},
    {"ArmatureAnimation", js_mosaic_studio_ArmatureAnimation_register},
    {"Armature", js_mosaic_studio_Armature_register},
    {"ActionManager", js_mosaic_studio_ActionManagerEx_register},
    {"Bone", js_mosaic_studio_Bone_register},
    {"ComAttribute", js_mosaic_studio_ComAttribute_register},
    {"TextureData", js_mosaic_studio_TextureData_register},
    {"BlendFuncFrame", js_mosaic_studio_BlendFuncFrame_register},
    {"AlphaFrame", js_mosaic_studio_AlphaFrame_register},
    {"ComExtensionData", js_mosaic_studio_ComExtensionData_register},
    {"AnimationData", js_mosaic_studio_AnimationData_register},
    {"AnchorPointFrame", js_mosaic_studio_AnchorPointFrame_register},
    {"TextureFrame", js_mosaic_studio_TextureFrame_register},
    {"BaseData", js_mosaic_studio_BaseData_register},
};

// Stops the build when a row is added or dropped without updating the count: one more row makes 47
// and the assertion fails. It checks the number only, not the order or repeated rows, so a new
// class also needs its place after its parent.
static_assert(sizeof(kStudioClasses) / sizeof(kStudioClasses[0]) == 46, "the 46 studio classes");

}  // namespace

// The namespace object is created before the context and ahead of the first class, and it stays
// rooted for the whole call, since registering classes allocates and can start a garbage
// collection.
void js_mosaic_studio_register_all(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    get_or_create_js_obj(cx, global, "ccs", &ns);
    BindingContext ctx(cx, global, kJsbStudioModule);
    // Runs from BoneNode down to BaseData with the same context. The register functions return
    // nothing, so the loop cannot tell whether a row succeeded and goes on to the next one.
    for (const StudioClassRow& row : kStudioClasses) row.registerClass(ctx);
}

}  // namespace mosaic
