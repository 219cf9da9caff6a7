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

struct StudioClassRow {
    const char* scriptName;
    StudioRegister registerClass;
};

// The fixed order of registration: every parent within "ccs" comes before
// its subclasses, and the hand-written registration reads these prototypes.
// A row whose function is null is a class whose bindings are not built yet.
const StudioClassRow kStudioClasses[] = {
    {"BoneNode", js_mosaic_studio_BoneNode_register},
    {"SkeletonNode", js_mosaic_studio_SkeletonNode_register},
    {"Frame", js_mosaic_studio_Frame_register},
    {"ScaleFrame", js_mosaic_studio_ScaleFrame_register},
    {"ProcessBase", nullptr},
    {"Tween", nullptr},
    {"ContourData", nullptr},
    {"ComAudio", js_mosaic_studio_ComAudio_register},
    {"ActionTimeline", js_mosaic_studio_ActionTimeline_register},
    {"InnerActionFrame", js_mosaic_studio_InnerActionFrame_register},
    {"ActionTimelineData", js_mosaic_studio_ActionTimelineData_register},
    {"MovementData", nullptr},
    {"ArmatureDataManager", nullptr},
    {"ColorFrame", js_mosaic_studio_ColorFrame_register},
    {"ZOrderFrame", js_mosaic_studio_ZOrderFrame_register},
    {"Timeline", js_mosaic_studio_Timeline_register},
    {"ColliderBody", nullptr},
    {"InputDelegate", js_mosaic_studio_InputDelegate_register},
    {"ComController", js_mosaic_studio_ComController_register},
    {"DecorativeDisplay", nullptr},
    {"SkewFrame", js_mosaic_studio_SkewFrame_register},
    {"RotationSkewFrame", js_mosaic_studio_RotationSkewFrame_register},
    {"ColliderFilter", nullptr},
    {"VisibleFrame", js_mosaic_studio_VisibleFrame_register},
    {"PositionFrame", js_mosaic_studio_PositionFrame_register},
    {"RotationFrame", js_mosaic_studio_RotationFrame_register},
    {"ColliderDetector", nullptr},
    {"BatchNode", nullptr},
    {"ActionObject", js_mosaic_studio_ActionObject_register},
    {"Skin", nullptr},
    {"EventFrame", js_mosaic_studio_EventFrame_register},
    {"ComRender", js_mosaic_studio_ComRender_register},
    {"DisplayManager", nullptr},
    {"ArmatureAnimation", nullptr},
    {"Armature", nullptr},
    {"ActionManager", js_mosaic_studio_ActionManagerEx_register},
    {"Bone", nullptr},
    {"ComAttribute", js_mosaic_studio_ComAttribute_register},
    {"TextureData", nullptr},
    {"BlendFuncFrame", js_mosaic_studio_BlendFuncFrame_register},
    {"AlphaFrame", js_mosaic_studio_AlphaFrame_register},
    {"ComExtensionData", js_mosaic_studio_ComExtensionData_register},
    {"AnimationData", nullptr},
    {"AnchorPointFrame", js_mosaic_studio_AnchorPointFrame_register},
    {"TextureFrame", js_mosaic_studio_TextureFrame_register},
    {"BaseData", nullptr},
};

static_assert(sizeof(kStudioClasses) / sizeof(kStudioClasses[0]) == 46, "the 46 studio classes");

}  // namespace

void js_mosaic_studio_register_all(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    get_or_create_js_obj(cx, global, "ccs", &ns);
    BindingContext ctx(cx, global, kJsbStudioModule);
    for (const StudioClassRow& row : kStudioClasses) {
        if (row.registerClass) row.registerClass(ctx);
    }
}

}  // namespace mosaic
