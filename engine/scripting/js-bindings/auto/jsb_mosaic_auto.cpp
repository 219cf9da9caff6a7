#include "engine/scripting/js-bindings/auto/jsb_mosaic_auto.h"

#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"

// One include per bound class family, in the order of the list below.
#include "engine/scripting/js-bindings/auto/AnimationBindings.h"
#include "engine/scripting/js-bindings/auto/AnimationCacheBindings.h"
#include "engine/scripting/js-bindings/auto/ComponentBindings.h"
#include "engine/scripting/js-bindings/auto/DirectorBindings.h"
#include "engine/scripting/js-bindings/auto/EventBindings.h"
#include "engine/scripting/js-bindings/auto/GLProgramStateBindings.h"
#include "engine/scripting/js-bindings/auto/GLViewBindings.h"
#include "engine/scripting/js-bindings/auto/ImageBindings.h"
#include "engine/scripting/js-bindings/auto/NodeBindings.h"
#include "engine/scripting/js-bindings/auto/CameraBindings.h"
#include "engine/scripting/js-bindings/auto/SceneBindings.h"
#include "engine/scripting/js-bindings/auto/SpriteBindings.h"
#include "engine/scripting/js-bindings/auto/SpriteFrameBindings.h"
#include "engine/scripting/js-bindings/auto/SpriteFrameCacheBindings.h"
#include "engine/scripting/js-bindings/auto/SchedulerBindings.h"
#include "engine/scripting/js-bindings/auto/ActionBindings.h"
#include "engine/scripting/js-bindings/auto/ActionIntervalBindings.h"
#include "engine/scripting/js-bindings/auto/ActionCameraBindings.h"
#include "engine/scripting/js-bindings/auto/ConfigurationBindings.h"
#include "engine/scripting/js-bindings/auto/EventListenerBindings.h"
#include "engine/scripting/js-bindings/auto/FileUtilsBindings.h"
#include "engine/scripting/js-bindings/auto/PlistParserBindings.h"
#include "engine/scripting/js-bindings/auto/PropertiesBindings.h"
#include "engine/scripting/js-bindings/auto/Texture2DBindings.h"
#include "engine/scripting/js-bindings/auto/TouchBindings.h"
#include "engine/scripting/js-bindings/auto/ActionInstantBindings.h"
#include "engine/scripting/js-bindings/auto/ActionEaseBindings.h"
#include "engine/scripting/js-bindings/auto/ActionCatmullRomBindings.h"
#include "engine/scripting/js-bindings/auto/ActionManagerBindings.h"
#include "engine/scripting/js-bindings/auto/ActionGridBindings.h"
#include "engine/scripting/js-bindings/auto/LabelBindings.h"
#include "engine/scripting/js-bindings/auto/AtlasNodeBindings.h"
#include "engine/scripting/js-bindings/auto/ClippingNodeBindings.h"
#include "engine/scripting/js-bindings/auto/DrawNodeBindings.h"
#include "engine/scripting/js-bindings/auto/LabelAtlasBindings.h"
#include "engine/scripting/js-bindings/auto/LayerBindings.h"
#include "engine/scripting/js-bindings/auto/LabelTTFBindings.h"
#include "engine/scripting/js-bindings/auto/MenuItemBindings.h"
#include "engine/scripting/js-bindings/auto/MenuBindings.h"
#include "engine/scripting/js-bindings/auto/MotionStreakBindings.h"
#include "engine/scripting/js-bindings/auto/ActionProgressBindings.h"
#include "engine/scripting/js-bindings/auto/SpriteBatchNodeBindings.h"
#include "engine/scripting/js-bindings/auto/TileMapAtlasBindings.h"
#include "engine/scripting/js-bindings/auto/TMXInfoBindings.h"
#include "engine/scripting/js-bindings/auto/TMXLayerBindings.h"
#include "engine/scripting/js-bindings/auto/SimpleAudioEngineBindings.h"
#include "engine/scripting/js-bindings/auto/ProgressTimerBindings.h"
#include "engine/scripting/js-bindings/auto/ProtectedNodeBindings.h"
#include "engine/scripting/js-bindings/auto/RenderTextureBindings.h"
#include "engine/scripting/js-bindings/auto/ParallaxNodeBindings.h"
#include "engine/scripting/js-bindings/auto/TextFieldTTFBindings.h"
#include "engine/scripting/js-bindings/auto/LightBindings.h"
#include "engine/scripting/js-bindings/auto/CameraBackgroundBrushBindings.h"
#include "engine/scripting/js-bindings/auto/TextureCacheBindings.h"
#include "engine/scripting/js-bindings/auto/DeviceBindings.h"
#include "engine/scripting/js-bindings/auto/MaterialBindings.h"
#include "engine/scripting/js-bindings/auto/GridBindings.h"
#include "engine/scripting/js-bindings/auto/ApplicationBindings.h"
#include "engine/scripting/js-bindings/auto/GLProgramBindings.h"
#include "engine/scripting/js-bindings/auto/TransitionBindings.h"
#include "engine/scripting/js-bindings/auto/ParticleSystemBindings.h"

namespace mosaic {

void js_mosaic_register_all(JSContext* cx, JS::HandleObject global) {
    // An existing "cc" (the host's start-up makes one) keeps its properties.
    JS::RootedObject ns(cx);
    get_or_create_js_obj(cx, global, "cc", &ns);
    BindingContext ctx(cx, global);

    // The fixed order of the module: a class always comes after the class
    // whose prototype it inherits. A commented entry is a class that is not
    // bound yet: bind it in place, never move an entry. Nothing is tested
    // between two calls and nothing stops the list.
    js_mosaic_RenderState_register(ctx);  // 1 cc.RenderState
    js_mosaic_Material_register(ctx);  // 2 cc.Material
    js_mosaic_Action_register(ctx);  // 3 cc.Action
    js_mosaic_FiniteTimeAction_register(ctx);  // 4 cc.FiniteTimeAction
    js_mosaic_ActionInstant_register(ctx);  // 5 cc.ActionInstant
    js_mosaic_Hide_register(ctx);  // 6 cc.Hide
    js_mosaic_Node_register(ctx);  // 7 cc.Node
    js_mosaic_Scene_register(ctx);  // 8 cc.Scene
    js_mosaic_TransitionScene_register(ctx);  // 9 cc.TransitionScene
    js_mosaic_TransitionEaseScene_register(ctx);  // 10 cc.TransitionEaseScene
    js_mosaic_TransitionMoveInL_register(ctx);  // 11 cc.TransitionMoveInL
    js_mosaic_TransitionMoveInB_register(ctx);  // 12 cc.TransitionMoveInB
    js_mosaic_Layer_register(ctx);  // 13 cc.Layer
    js_mosaic___LayerRGBA_register(ctx);  // 14 cc.LayerRGBA
    js_mosaic_AtlasNode_register(ctx);  // 15 cc.AtlasNode
    js_mosaic_TileMapAtlas_register(ctx);  // 16 cc.TileMapAtlas
    js_mosaic_TransitionMoveInT_register(ctx);  // 17 cc.TransitionMoveInT
    js_mosaic_TMXTilesetInfo_register(ctx);  // 18 cc.TMXTilesetInfo
    js_mosaic_TransitionMoveInR_register(ctx);  // 19 cc.TransitionMoveInR
    js_mosaic_ParticleSystem_register(ctx);  // 20 cc.ParticleSystem
    js_mosaic_ParticleSystemQuad_register(ctx);  // 21 cc.ParticleSystem
    js_mosaic_ParticleSpiral_register(ctx);  // 22 cc.ParticleSpiral
    js_mosaic_GridBase_register(ctx);  // 23 cc.GridBase
    js_mosaic_AnimationCache_register(ctx);  // 24 cc.AnimationCache
    js_mosaic_ActionInterval_register(ctx);  // 25 cc.ActionInterval
    js_mosaic_ActionCamera_register(ctx);  // 26 cc.ActionCamera
    js_mosaic_ProgressFromTo_register(ctx);  // 27 cc.ProgressFromTo
    js_mosaic_MoveBy_register(ctx);  // 28 cc.MoveBy
    js_mosaic_MoveTo_register(ctx);  // 29 cc.MoveTo
    js_mosaic_JumpBy_register(ctx);  // 30 cc.JumpBy
    js_mosaic_EventListener_register(ctx);  // 31 cc.EventListener
    js_mosaic_EventListenerKeyboard_register(ctx);  // 32 cc.EventListenerKeyboard
    js_mosaic_EventListenerMouse_register(ctx);  // 33 cc.EventListenerMouse
    js_mosaic_ComponentContainer_register(ctx);  // 34 cc.ComponentContainer
    js_mosaic_Director_register(ctx);  // 35 cc.Director
    js_mosaic_Scheduler_register(ctx);  // 36 cc.Scheduler
    js_mosaic_ActionEase_register(ctx);  // 37 cc.ActionEase
    js_mosaic_EaseElastic_register(ctx);  // 38 cc.EaseElastic
    js_mosaic_EaseElasticOut_register(ctx);  // 39 cc.EaseElasticOut
    js_mosaic_EaseQuadraticActionInOut_register(ctx);  // 40 cc.EaseQuadraticActionInOut
    js_mosaic_EaseBackOut_register(ctx);  // 41 cc.EaseBackOut
    js_mosaic_Texture2D_register(ctx);  // 42 cc.Texture2D
    js_mosaic_TransitionSceneOriented_register(ctx);  // 43 cc.TransitionSceneOriented
    js_mosaic_TransitionFlipX_register(ctx);  // 44 cc.TransitionFlipX
    js_mosaic_CameraBackgroundBrush_register(ctx);  // 45 cc.CameraBackgroundBrush
    js_mosaic_CameraBackgroundDepthBrush_register(ctx);  // 46 cc.CameraBackgroundDepthBrush
    js_mosaic_CameraBackgroundColorBrush_register(ctx);  // 47 cc.CameraBackgroundColorBrush
    js_mosaic_GridAction_register(ctx);  // 48 cc.GridAction
    js_mosaic_TiledGrid3DAction_register(ctx);  // 49 cc.TiledGrid3DAction
    js_mosaic_FadeOutTRTiles_register(ctx);  // 50 cc.FadeOutTRTiles
    js_mosaic_FadeOutUpTiles_register(ctx);  // 51 cc.FadeOutUpTiles
    js_mosaic_FadeOutDownTiles_register(ctx);  // 52 cc.FadeOutDownTiles
    js_mosaic_StopGrid_register(ctx);  // 53 cc.StopGrid
    js_mosaic_Technique_register(ctx);  // 54 cc.Technique
    js_mosaic_SkewTo_register(ctx);  // 55 cc.SkewTo
    js_mosaic_SkewBy_register(ctx);  // 56 cc.SkewBy
    js_mosaic_EaseQuadraticActionOut_register(ctx);  // 57 cc.EaseQuadraticActionOut
    js_mosaic_TransitionProgress_register(ctx);  // 58 cc.TransitionProgress
    js_mosaic_TransitionProgressVertical_register(ctx);  // 59 cc.TransitionProgressVertical
    js_mosaic_TMXTiledMap_register(ctx);  // 60 cc.TMXTiledMap
    js_mosaic_Grid3DAction_register(ctx);  // 61 cc.Grid3DAction
    js_mosaic_BaseLight_register(ctx);  // 62 cc.BaseLight
    js_mosaic_SpotLight_register(ctx);  // 63 cc.SpotLight
    js_mosaic_FadeTo_register(ctx);  // 64 cc.FadeTo
    js_mosaic_FadeIn_register(ctx);  // 65 cc.FadeIn
    js_mosaic_DirectionLight_register(ctx);  // 66 cc.DirectionLight
    js_mosaic_ShakyTiles3D_register(ctx);  // 67 cc.ShakyTiles3D
    js_mosaic_EventListenerCustom_register(ctx);  // 68 cc.EventListenerCustom
    js_mosaic_FlipX3D_register(ctx);  // 69 cc.FlipX3D
    js_mosaic_FlipY3D_register(ctx);  // 70 cc.FlipY3D
    js_mosaic_EaseSineInOut_register(ctx);  // 71 cc.EaseSineInOut
    js_mosaic_TransitionFlipAngular_register(ctx);  // 72 cc.TransitionFlipAngular
    js_mosaic_SimpleAudioEngine_register(ctx);  // 73 cc.AudioEngine
    js_mosaic_EaseElasticInOut_register(ctx);  // 74 cc.EaseElasticInOut
    js_mosaic_EaseBounce_register(ctx);  // 75 cc.EaseBounce
    js_mosaic_Show_register(ctx);  // 76 cc.Show
    js_mosaic_FadeOut_register(ctx);  // 77 cc.FadeOut
    js_mosaic_CallFunc_register(ctx);  // 78 cc._CallFunc
    js_mosaic_Event_register(ctx);  // 79 cc.Event
    js_mosaic_EventMouse_register(ctx);  // 80 cc.EventMouse
    js_mosaic_GLView_register(ctx);  // 81 cc.GLView
    js_mosaic_EaseBezierAction_register(ctx);  // 82 cc.EaseBezierAction
    js_mosaic_ParticleFireworks_register(ctx);  // 83 cc.ParticleFireworks
    js_mosaic_MenuItem_register(ctx);  // 84 cc.MenuItem
    js_mosaic_MenuItemSprite_register(ctx);  // 85 cc.MenuItemSprite
    js_mosaic_MenuItemImage_register(ctx);  // 86 cc.MenuItemImage
    js_mosaic_ParticleFire_register(ctx);  // 87 cc.ParticleFire
    js_mosaic_ProgressTo_register(ctx);  // 88 cc.ProgressTo
    js_mosaic_ParticleSmoke_register(ctx);  // 89 cc.ParticleSmoke
    js_mosaic_TransitionZoomFlipAngular_register(ctx);  // 90 cc.TransitionZoomFlipAngular
    js_mosaic_EaseRateAction_register(ctx);  // 91 cc.EaseRateAction
    js_mosaic_EaseIn_register(ctx);  // 92 cc.EaseIn
    js_mosaic_EaseExponentialInOut_register(ctx);  // 93 cc.EaseExponentialInOut
    js_mosaic_CardinalSplineTo_register(ctx);  // 94 cc.CardinalSplineTo
    js_mosaic_CatmullRomTo_register(ctx);  // 95 cc.CatmullRomTo
    js_mosaic_Waves3D_register(ctx);  // 96 cc.Waves3D
    js_mosaic_EaseExponentialOut_register(ctx);  // 97 cc.EaseExponentialOut
    js_mosaic_Label_register(ctx);  // 98 cc.Label
    js_mosaic_Application_register(ctx);  // 99 cc.Application
    js_mosaic_DelayTime_register(ctx);  // 100 cc.DelayTime
    js_mosaic_LabelAtlas_register(ctx);  // 101 cc.LabelAtlas
    js_mosaic_LabelBMFont_register(ctx);  // 102 cc.LabelBMFont
    js_mosaic_AsyncTaskPool_register(ctx);  // 103 cc.AsyncTaskPool
    js_mosaic_ParticleSnow_register(ctx);  // 104 cc.ParticleSnow
    js_mosaic_EaseElasticIn_register(ctx);  // 105 cc.EaseElasticIn
    js_mosaic_EaseCircleActionInOut_register(ctx);  // 106 cc.EaseCircleActionInOut
    js_mosaic_TransitionFadeTR_register(ctx);  // 107 cc.TransitionFadeTR
    js_mosaic_EaseQuarticActionOut_register(ctx);  // 108 cc.EaseQuarticActionOut
    js_mosaic_EventAcceleration_register(ctx);  // 109 cc.EventAcceleration
    js_mosaic_EaseCubicActionIn_register(ctx);  // 110 cc.EaseCubicActionIn
    js_mosaic_TextureCache_register(ctx);  // 111 cc.TextureCache
    js_mosaic_SpriteBatchNode_register(ctx);  // 112 cc.SpriteBatchNode
    js_mosaic_TMXLayer_register(ctx);  // 113 cc.TMXLayer
    js_mosaic_Configuration_register(ctx);  // 114 cc.Configuration
    js_mosaic_ActionTween_register(ctx);  // 115 cc.ActionTween
    js_mosaic_TransitionFadeDown_register(ctx);  // 116 cc.TransitionFadeDown
    js_mosaic_ParticleSun_register(ctx);  // 117 cc.ParticleSun
    js_mosaic_TransitionProgressHorizontal_register(ctx);  // 118 cc.TransitionProgressHorizontal
    js_mosaic_TMXObjectGroup_register(ctx);  // 119 cc.TMXObjectGroup
    js_mosaic_CameraBackgroundSkyBoxBrush_register(ctx);  // 120 cc.CameraBackgroundSkyBoxBrush
    js_mosaic_FlipX_register(ctx);  // 121 cc.FlipX
    js_mosaic_FlipY_register(ctx);  // 122 cc.FlipY
    js_mosaic_TransitionSplitCols_register(ctx);  // 123 cc.TransitionSplitCols
    js_mosaic_RepeatForever_register(ctx);  // 124 cc.RepeatForever
    js_mosaic_Place_register(ctx);  // 125 cc.Place
    js_mosaic_EventListenerAcceleration_register(ctx);  // 126 cc.EventListenerAcceleration
    js_mosaic_TiledGrid3D_register(ctx);  // 127 cc.TiledGrid3D
    js_mosaic_EaseBounceOut_register(ctx);  // 128 cc.EaseBounceOut
    js_mosaic_RenderTexture_register(ctx);  // 129 cc.RenderTexture
    js_mosaic_TintBy_register(ctx);  // 130 cc.TintBy
    js_mosaic_TransitionShrinkGrow_register(ctx);  // 131 cc.TransitionShrinkGrow
    js_mosaic_LabelTTF_register(ctx);  // 132 cc.LabelTTF
    js_mosaic_ClippingNode_register(ctx);  // 133 cc.ClippingNode
    js_mosaic_ActionFloat_register(ctx);  // 134 cc.ActionFloat
    js_mosaic_ParticleFlower_register(ctx);  // 135 cc.ParticleFlower
    js_mosaic_EaseCircleActionIn_register(ctx);  // 136 cc.EaseCircleActionIn
    js_mosaic_Image_register(ctx);  // 137 cc.Image
    js_mosaic_LayerMultiplex_register(ctx);  // 138 cc.LayerMultiplex
    js_mosaic_Blink_register(ctx);  // 139 cc.Blink
    js_mosaic_JumpTo_register(ctx);  // 140 cc.JumpTo
    js_mosaic_ParticleExplosion_register(ctx);  // 141 cc.ParticleExplosion
    js_mosaic_TransitionJumpZoom_register(ctx);  // 142 cc.TransitionJumpZoom
    js_mosaic_Pass_register(ctx);  // 143 cc.Pass
    js_mosaic_Touch_register(ctx);  // 144 cc.Touch
    js_mosaic_SAXParser_register(ctx);  // 145 cc.PlistParser
    js_mosaic_CardinalSplineBy_register(ctx);  // 146 cc.CardinalSplineBy
    js_mosaic_CatmullRomBy_register(ctx);  // 147 cc.CatmullRomBy
    js_mosaic_NodeGrid_register(ctx);  // 148 cc.NodeGrid
    js_mosaic_TMXLayerInfo_register(ctx);  // 149 cc.TMXLayerInfo
    js_mosaic_EaseSineIn_register(ctx);  // 150 cc.EaseSineIn
    js_mosaic_EaseBounceIn_register(ctx);  // 151 cc.EaseBounceIn
    js_mosaic_Camera_register(ctx);  // 152 cc.Camera
    js_mosaic_GLProgram_register(ctx);  // 153 cc.GLProgram
    js_mosaic_ParticleGalaxy_register(ctx);  // 154 cc.ParticleGalaxy
    js_mosaic_Twirl_register(ctx);  // 155 cc.Twirl
    js_mosaic_MenuItemLabel_register(ctx);  // 156 cc.MenuItemLabel
    js_mosaic_EaseQuinticActionIn_register(ctx);  // 157 cc.EaseQuinticActionIn
    js_mosaic_LayerColor_register(ctx);  // 158 cc.LayerColor
    js_mosaic_FadeOutBLTiles_register(ctx);  // 159 cc.FadeOutBLTiles
    js_mosaic_LayerGradient_register(ctx);  // 160 cc.LayerGradient
    js_mosaic_EventListenerTouchAllAtOnce_register(ctx);  // 161 cc.EventListenerTouchAllAtOnce
    js_mosaic_ToggleVisibility_register(ctx);  // 162 cc.ToggleVisibility
    js_mosaic_Repeat_register(ctx);  // 163 cc.Repeat
    js_mosaic_TransitionFlipY_register(ctx);  // 164 cc.TransitionFlipY
    js_mosaic_TurnOffTiles_register(ctx);  // 165 cc.TurnOffTiles
    js_mosaic_TintTo_register(ctx);  // 166 cc.TintTo
    js_mosaic_EaseBackInOut_register(ctx);  // 167 cc.EaseBackInOut
    js_mosaic_TransitionFadeBL_register(ctx);  // 168 cc.TransitionFadeBL
    js_mosaic_TargetedAction_register(ctx);  // 169 cc.TargetedAction
    js_mosaic_DrawNode_register(ctx);  // 170 cc.DrawNode
    js_mosaic_TransitionTurnOffTiles_register(ctx);  // 171 cc.TransitionTurnOffTiles
    js_mosaic_RotateTo_register(ctx);  // 172 cc.RotateTo
    js_mosaic_TransitionSplitRows_register(ctx);  // 173 cc.TransitionSplitRows
    js_mosaic_Device_register(ctx);  // 174 cc.Device
    js_mosaic_TransitionProgressRadialCCW_register(ctx);  // 175 cc.TransitionProgressRadialCCW
    js_mosaic_EventListenerFocus_register(ctx);  // 176 cc.EventListenerFocus
    js_mosaic_TransitionPageTurn_register(ctx);  // 177 cc.TransitionPageTurn
    js_mosaic_Properties_register(ctx);  // 178 cc.Properties
    js_mosaic_BezierBy_register(ctx);  // 179 cc.BezierBy
    js_mosaic_BezierTo_register(ctx);  // 180 cc.BezierTo
    js_mosaic_ParticleMeteor_register(ctx);  // 181 cc.ParticleMeteor
    js_mosaic_SpriteFrame_register(ctx);  // 182 cc.SpriteFrame
    js_mosaic_Liquid_register(ctx);  // 183 cc.Liquid
    js_mosaic_ParticleBatchNode_register(ctx);  // 184 cc.ParticleBatchNode
    js_mosaic_TransitionZoomFlipX_register(ctx);  // 185 cc.TransitionZoomFlipX
    js_mosaic_EventFocus_register(ctx);  // 186 cc.EventFocus
    js_mosaic_Component_register(ctx);  // 187 cc.Component
    js_mosaic_ComponentJS_register(ctx);  // 188 cc.ComponentJS
    js_mosaic_EaseQuinticActionInOut_register(ctx);  // 189 cc.EaseQuinticActionInOut
    js_mosaic_TransitionRotoZoom_register(ctx);  // 190 cc.TransitionRotoZoom
    js_mosaic_SpriteFrameCache_register(ctx);  // 191 cc.SpriteFrameCache
    js_mosaic_PointLight_register(ctx);  // 192 cc.PointLight
    js_mosaic_TransitionCrossFade_register(ctx);  // 193 cc.TransitionCrossFade
    js_mosaic_Ripple3D_register(ctx);  // 194 cc.Ripple3D
    js_mosaic_Lens3D_register(ctx);  // 195 cc.Lens3D
    js_mosaic_ScaleTo_register(ctx);  // 196 cc.ScaleTo
    js_mosaic_Spawn_register(ctx);  // 197 cc.Spawn
    js_mosaic_EaseQuarticActionInOut_register(ctx);  // 198 cc.EaseQuarticActionInOut
    js_mosaic_GLProgramState_register(ctx);  // 199 cc.GLProgramState
    js_mosaic_PageTurn3D_register(ctx);  // 200 cc.PageTurn3D
    js_mosaic_TransitionSlideInL_register(ctx);  // 201 cc.TransitionSlideInL
    js_mosaic_TransitionSlideInT_register(ctx);  // 202 cc.TransitionSlideInT
    js_mosaic_Grid3D_register(ctx);  // 203 cc.Grid3D
    js_mosaic_EaseCircleActionOut_register(ctx);  // 204 cc.EaseCircleActionOut
    js_mosaic_TransitionProgressInOut_register(ctx);  // 205 cc.TransitionProgressInOut
    js_mosaic_EaseCubicActionInOut_register(ctx);  // 206 cc.EaseCubicActionInOut
    js_mosaic_ParticleData_register(ctx);  // 207 cc.ParticleData
    js_mosaic_EaseBackIn_register(ctx);  // 208 cc.EaseBackIn
    js_mosaic_SplitRows_register(ctx);  // 209 cc.SplitRows
    js_mosaic_Follow_register(ctx);  // 210 cc.Follow
    js_mosaic_Animate_register(ctx);  // 211 cc.Animate
    js_mosaic_ShuffleTiles_register(ctx);  // 212 cc.ShuffleTiles
    js_mosaic_ReverseTime_register(ctx);  // 213 cc.ReverseTime
    js_mosaic_ProgressTimer_register(ctx);  // 214 cc.ProgressTimer
    js_mosaic_EaseQuarticActionIn_register(ctx);  // 215 cc.EaseQuarticActionIn
    js_mosaic_Menu_register(ctx);  // 216 cc.Menu
    js_mosaic_EaseInOut_register(ctx);  // 217 cc.EaseInOut
    js_mosaic_TransitionZoomFlipY_register(ctx);  // 218 cc.TransitionZoomFlipY
    js_mosaic_ScaleBy_register(ctx);  // 219 cc.ScaleBy
    js_mosaic_EventTouch_register(ctx);  // 220 cc.EventTouch
    js_mosaic_Animation_register(ctx);  // 221 cc.Animation
    js_mosaic_TMXMapInfo_register(ctx);  // 222 cc.TMXMapInfo
    js_mosaic_EaseExponentialIn_register(ctx);  // 223 cc.EaseExponentialIn
    js_mosaic_ReuseGrid_register(ctx);  // 224 cc.ReuseGrid
    js_mosaic_EaseQuinticActionOut_register(ctx);  // 225 cc.EaseQuinticActionOut
    js_mosaic_EventDispatcher_register(ctx);  // 226 cc.EventDispatcher
    js_mosaic_MenuItemAtlasFont_register(ctx);  // 227 cc.MenuItemAtlasFont
    js_mosaic_ActionManager_register(ctx);  // 228 cc.ActionManager
    js_mosaic_OrbitCamera_register(ctx);  // 229 cc.OrbitCamera
    js_mosaic_ParallaxNode_register(ctx);  // 230 cc.ParallaxNode
    js_mosaic_TransitionFade_register(ctx);  // 231 cc.TransitionFade
    js_mosaic_EaseCubicActionOut_register(ctx);  // 232 cc.EaseCubicActionOut
    js_mosaic_EventListenerTouchOneByOne_register(ctx);  // 233 cc.EventListenerTouchOneByOne
    js_mosaic_TextFieldTTF_register(ctx);  // 234 cc.TextFieldTTF
    js_mosaic_ParticleRain_register(ctx);  // 235 cc.ParticleRain
    js_mosaic_Waves_register(ctx);  // 236 cc.Waves
    js_mosaic_EaseOut_register(ctx);  // 237 cc.EaseOut
    js_mosaic_MenuItemFont_register(ctx);  // 238 cc.MenuItemFont
    js_mosaic_TransitionFadeUp_register(ctx);  // 239 cc.TransitionFadeUp
    js_mosaic_EaseSineOut_register(ctx);  // 240 cc.EaseSineOut
    js_mosaic_JumpTiles3D_register(ctx);  // 241 cc.JumpTiles3D
    js_mosaic_MenuItemToggle_register(ctx);  // 242 cc.MenuItemToggle
    js_mosaic_RemoveSelf_register(ctx);  // 243 cc.RemoveSelf
    js_mosaic_SplitCols_register(ctx);  // 244 cc.SplitCols
    js_mosaic_ProtectedNode_register(ctx);  // 245 cc.ProtectedNode
    js_mosaic_MotionStreak_register(ctx);  // 246 cc.MotionStreak
    js_mosaic_RotateBy_register(ctx);  // 247 cc.RotateBy
    js_mosaic_FileUtils_register(ctx);  // 248 cc.FileUtils
    js_mosaic_Sprite_register(ctx);  // 249 cc.Sprite
    js_mosaic_CallFuncN_register(ctx);  // 250 cc.CallFunc
    js_mosaic_TransitionProgressOutIn_register(ctx);  // 251 cc.TransitionProgressOutIn
    js_mosaic_AnimationFrame_register(ctx);  // 252 cc.AnimationFrame
    js_mosaic_Sequence_register(ctx);  // 253 cc.Sequence
    js_mosaic_Shaky3D_register(ctx);  // 254 cc.Shaky3D
    js_mosaic_TransitionProgressRadialCW_register(ctx);  // 255 cc.TransitionProgressRadialCW
    js_mosaic_EaseBounceInOut_register(ctx);  // 256 cc.EaseBounceInOut
    js_mosaic_TransitionSlideInR_register(ctx);  // 257 cc.TransitionSlideInR
    js_mosaic___NodeRGBA_register(ctx);  // 258 cc.NodeRGBA
    js_mosaic_AmbientLight_register(ctx);  // 259 cc.AmbientLight
    js_mosaic_GLProgramCache_register(ctx);  // 260 cc.ShaderCache
    js_mosaic_EaseQuadraticActionIn_register(ctx);  // 261 cc.EaseQuadraticActionIn
    js_mosaic_WavesTiles3D_register(ctx);  // 262 cc.WavesTiles3D
    js_mosaic_TransitionSlideInB_register(ctx);  // 263 cc.TransitionSlideInB
    js_mosaic_Speed_register(ctx);  // 264 cc.Speed
    js_mosaic_EventCustom_register(ctx);  // 265 cc.EventCustom
    js_mosaic_ShatteredTiles3D_register(ctx);  // 266 cc.ShatteredTiles3D
}

}  // namespace mosaic
