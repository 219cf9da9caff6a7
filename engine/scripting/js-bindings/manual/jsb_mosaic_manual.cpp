/*
 * Completes the script API of the core classes by attaching hand-written native functions to
 * constructors, prototypes, namespaces and the global object. The work is driven by static tables:
 * each row names a target object by its dotted path, and one loop looks that object up from the
 * global and defines the function on it. Control enters at the registration function at the end,
 * which first makes sure the namespace objects exist and then feeds the tables through the loop in
 * a fixed order. The lookup finds objects but does not create them, so classes must be registered
 * and namespaces created before their rows are applied. A missing target or a failed definition is
 * logged and skipped, and the remaining rows still run.
 */
#include "engine/scripting/js-bindings/manual/jsb_mosaic_manual.h"

#include <string>

#include "engine/foundation/Log.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"

// The hand-written natives, one header per topic.
#include "engine/scripting/js-bindings/manual/mosaic_specifics.h"
#include "engine/scripting/js-bindings/manual/mosaic_specifics_nodes.h"
#include "engine/scripting/js-bindings/manual/mosaic_specifics_camera.h"
#include "engine/scripting/js-bindings/manual/mosaic_specifics_render_texture.h"
#include "engine/scripting/js-bindings/manual/mosaic_specifics_files_programs.h"
#include "engine/scripting/js-bindings/manual/mosaic_specifics_label.h"
#include "engine/scripting/js-bindings/manual/mosaic_specifics_tmx.h"
#include "engine/scripting/js-bindings/manual/ScriptClassBindings.h"
#include "engine/scripting/js-bindings/manual/ScriptConsole.h"
#include "engine/scripting/js-bindings/manual/MenuCompositionBindings.h"
#include "engine/scripting/js-bindings/manual/ActionCompositionBindings.h"
#include "engine/scripting/js-bindings/manual/js_plist_parser.h"
#include "engine/scripting/js-bindings/manual/js_point_math_functions.h"
#include "engine/scripting/js-bindings/manual/js_schedule_bindings.h"
#include "engine/scripting/js-bindings/manual/JSTouchDelegate.h"
#include "engine/scripting/js-bindings/manual/js_event_listener_bindings.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"

namespace mosaic {
namespace {

// Attributes: R read-only and permanent; E enumerable and permanent; P
// permanent only (writable, not enumerable).
constexpr unsigned kJsbCoreR = JSPROP_READONLY | JSPROP_PERMANENT;
// Without the read-only flag a script can still assign its own function over the native. This
// matters on prototypes: in JavaScript, an inherited read-only property also blocks plain
// assignment on every object that inherits it, so marking cc.Node.prototype.onEnter with R would
// stop a script from overriding it by assigning node.onEnter. Permanent means that the property
// cannot be deleted or made configurable again.
constexpr unsigned kJsbCoreE = JSPROP_ENUMERATE | JSPROP_PERMANENT;
// Not enumerable, so a for-in loop over console does not list log, info, warn and error. It stays
// writable, so a script may put its own function in place of console.log.
constexpr unsigned kJsbCoreP = JSPROP_PERMANENT;

// One definition: the target object ("" the global object, "cc", "cc.math",
// "console", a class constructor "cc.Node" or its prototype
// "cc.Node.prototype"), the script name, the native, the declared argument
// count (the function's length) and the attributes.
struct JsbCoreRow {
    // Rows with the same target should stand next to each other, because the lookup is reused only
    // from one row to the next. A target that comes back later, as cc.TMXLayer.prototype does in
    // rows 58 and 99, is looked up again.
    const char* target;
    // A null name is what ends a table. The loop tests this field and no other, so a row without a
    // name cuts off everything after it.
    const char* name;
    // One native may serve many rows. js_mosaic_retain stands under cc.Node, cc.Touch,
    // cc.Texture2D and others, so a change to such a function reaches all of those classes.
    JSNative native;
    // This is only what a script reads as the function's length; it does not limit the call.
    // js_console_log is declared with 0 and still prints any number of values, so a native has to
    // look at its own argument count.
    unsigned nargs;
    unsigned attrs;
};

// The rows stand in definition order; a definition replaces a function of the
// same name that a class table put there (the four search-path functions of
// cc.FileUtils.prototype and cc.MenuItem.prototype.setCallback). A commented
// row is a native that is not written yet: write it and enable the row in
// place, never move a row. Every table ends with a null row.

// On class constructors and prototypes.
const JsbCoreRow kJsbCoreClassRows[] = {
    {"cc.PlistParser", "getInstance", js_PlistParser_getInstance, 0, kJsbCoreR},  // 1
    {"cc.PlistParser.prototype", "parse", js_PlistParser_parse, 1, kJsbCoreR},  // 2
    {"cc.Label", "createWithTTF", js_mosaic_Label_createWithTTF, 4, kJsbCoreR},  // 3
    {"cc.Label.prototype", "setTTFConfig", js_mosaic_Label_setTTFConfig, 1, kJsbCoreE},  // 4
    {"cc.NodeGrid.prototype", "setGrid", js_mosaic_NodeGrid_setGrid, 1, kJsbCoreE},  // 5
    {"cc.Node.prototype", "retain", js_mosaic_retain, 0, kJsbCoreE},  // 6
    {"cc.Node.prototype", "release", js_mosaic_release, 0, kJsbCoreE},  // 7
    {"cc.Node.prototype", "onEnter", js_mosaic_Node_onEnter, 0, kJsbCoreE},  // 8
    {"cc.Node.prototype", "onExit", js_mosaic_Node_onExit, 0, kJsbCoreE},  // 9
    {"cc.Node.prototype", "onEnterTransitionDidFinish", js_mosaic_Node_onEnterTransitionDidFinish, 0, kJsbCoreE},  // 10
    {"cc.Node.prototype", "onExitTransitionDidStart", js_mosaic_Node_onExitTransitionDidStart, 0, kJsbCoreE},  // 11
    {"cc.Node.prototype", "cleanup", js_mosaic_Node_cleanup, 0, kJsbCoreE},  // 12
    {"cc.Node.prototype", "schedule", js_CCNode_schedule, 1, kJsbCoreE},  // 13
    {"cc.Node.prototype", "scheduleOnce", js_CCNode_scheduleOnce, 1, kJsbCoreE},  // 14
    {"cc.Node.prototype", "scheduleUpdateWithPriority", js_mosaic_CCNode_scheduleUpdateWithPriority, 1, kJsbCoreE},  // 15
    {"cc.Node.prototype", "unscheduleUpdate", js_mosaic_CCNode_unscheduleUpdate, 0, kJsbCoreE},  // 16
    {"cc.Node.prototype", "scheduleUpdate", js_mosaic_CCNode_scheduleUpdate, 0, kJsbCoreE},  // 17
    {"cc.Node.prototype", "unschedule", js_CCNode_unschedule, 1, kJsbCoreE},  // 18
    {"cc.Node.prototype", "unscheduleAllCallbacks", js_mosaic_CCNode_unscheduleAllCallbacks, 0, kJsbCoreE},  // 19
    {"cc.Node.prototype", "setPosition", js_mosaic_CCNode_setPosition, 1, kJsbCoreE},  // 20
    {"cc.Node.prototype", "setContentSize", js_mosaic_CCNode_setContentSize, 1, kJsbCoreE},  // 21
    {"cc.Node.prototype", "setAnchorPoint", js_mosaic_CCNode_setAnchorPoint, 1, kJsbCoreE},  // 22
    {"cc.Node.prototype", "setColor", js_mosaic_CCNode_setColor, 1, kJsbCoreE},  // 23
    {"cc.Node.prototype", "pause", js_mosaic_CCNode_pause, 0, kJsbCoreE},  // 24
    {"cc.Node.prototype", "resume", js_mosaic_CCNode_resume, 0, kJsbCoreE},  // 25
    {"cc.Node.prototype", "convertToWorldSpace", js_mosaic_CCNode_convertToWorldSpace, 0, kJsbCoreE},  // 26
    {"cc.Node.prototype", "convertToWorldSpaceAR", js_mosaic_CCNode_convertToWorldSpaceAR, 0, kJsbCoreE},  // 27
    {"cc.Node.prototype", "setAdditionalTransform", js_mosaic_Node_setAdditionalTransform, 1, kJsbCoreE},  // 28
    {"cc.EventListener.prototype", "retain", js_mosaic_retain, 0, kJsbCoreE},  // 29
    {"cc.EventListener.prototype", "release", js_mosaic_release, 0, kJsbCoreE},  // 30
    {"cc.Touch.prototype", "retain", js_mosaic_retain, 0, kJsbCoreE},  // 31
    {"cc.Touch.prototype", "release", js_mosaic_release, 0, kJsbCoreE},  // 32
    {"cc.EventTouch.prototype", "getTouches", js_mosaic_EventTouch_getTouches, 0, kJsbCoreE},  // 33
    {"cc.EventTouch.prototype", "setTouches", js_mosaic_EventTouch_setTouches, 0, kJsbCoreE},  // 34
    {"cc.GLProgram.prototype", "retain", js_mosaic_retain, 0, kJsbCoreE},  // 35
    {"cc.GLProgram.prototype", "release", js_mosaic_release, 0, kJsbCoreE},  // 36
    {"cc.GLProgram.prototype", "setUniformLocationF32", js_mosaic_CCGLProgram_setUniformLocationWith4f, 1, kJsbCoreE},  // 37
    {"cc.GLProgram.prototype", "getProgram", js_mosaic_CCGLProgram_getProgram, 1, kJsbCoreE},  // 38
    {"cc.GLProgram.prototype", "setUniformLocationWithMatrixfvUnion", js_mosaic_CCGLProgram_setUniformLocationWithMatrixfvUnion, 4, kJsbCoreE},  // 39
    {"cc.GLProgramState.prototype", "setVertexAttribPointer", js_mosaic_GLProgramState_setVertexAttribPointer, 6, kJsbCoreE},  // 40
    {"cc.GLProgramState.prototype", "setUniformVec4", js_mosaic_GLProgramState_setUniformVec4, 2, kJsbCoreE},  // 41
    {"cc.Scheduler.prototype", "retain", js_mosaic_retain, 0, kJsbCoreE},  // 42
    {"cc.Scheduler.prototype", "release", js_mosaic_release, 0, kJsbCoreE},  // 43
    {"cc.Scheduler.prototype", "resumeTarget", js_mosaic_CCScheduler_resumeTarget, 1, kJsbCoreE},  // 44
    {"cc.Scheduler.prototype", "pauseTarget", js_mosaic_CCScheduler_pauseTarget, 1, kJsbCoreE},  // 45
    {"cc.Scheduler.prototype", "scheduleUpdateForTarget", js_CCScheduler_scheduleUpdateForTarget, 1, kJsbCoreE},  // 46
    {"cc.Scheduler.prototype", "unscheduleUpdate", js_mosaic_CCScheduler_unscheduleUpdate, 1, kJsbCoreE},  // 47
    {"cc.Scheduler.prototype", "schedule", js_CCScheduler_schedule, 2, kJsbCoreE},  // 48
    {"cc.Scheduler.prototype", "scheduleCallbackForTarget", js_CCScheduler_scheduleCallbackForTarget, 2, kJsbCoreE},  // 49
    {"cc.Scheduler.prototype", "unschedule", js_CCScheduler_unscheduleCallbackForTarget, 2, kJsbCoreE},  // 50
    {"cc.Scheduler.prototype", "unscheduleCallbackForTarget", js_CCScheduler_unscheduleCallbackForTarget, 2, kJsbCoreE},  // 51
    {"cc.Scheduler.prototype", "unscheduleAllForTarget", js_mosaic_CCScheduler_unscheduleAllForTarget, 1, kJsbCoreE},  // 52
    {"cc.Scheduler.prototype", "unscheduleAllCallbacks", js_mosaic_CCScheduler_unscheduleAll, 1, kJsbCoreE},  // 53
    {"cc.Scheduler.prototype", "unscheduleAllCallbacksWithMinPriority", js_mosaic_CCScheduler_unscheduleAllCallbacksWithMinPriority, 1, kJsbCoreE},  // 54
    {"cc.Scheduler.prototype", "isTargetPaused", js_mosaic_CCScheduler_isTargetPaused, 1, kJsbCoreE},  // 55
    {"cc.ActionManager.prototype", "retain", js_mosaic_retain, 0, kJsbCoreE},  // 56
    {"cc.ActionManager.prototype", "release", js_mosaic_release, 0, kJsbCoreE},  // 57
    {"cc.TMXLayer.prototype", "getTileFlagsAt", js_mosaic_CCTMXLayer_getTileFlagsAt, 1, kJsbCoreE},  // 58
    {"cc.Texture2D.prototype", "retain", js_mosaic_retain, 0, kJsbCoreE},  // 59
    {"cc.Texture2D.prototype", "release", js_mosaic_release, 0, kJsbCoreE},  // 60
    {"cc.Texture2D.prototype", "setTexParameters", js_mosaic_CCTexture2D_setTexParameters, 4, kJsbCoreE},  // 61
    {"cc.Menu.prototype", "alignItemsInRows", js_mosaic_CCMenu_alignItemsInRows, 1, kJsbCoreE},  // 62
    {"cc.Menu.prototype", "alignItemsInColumns", js_mosaic_CCMenu_alignItemsInColumns, 1, kJsbCoreE},  // 63
    {"cc.Layer.prototype", "init", js_mosaic_CCLayer_init, 0, kJsbCoreE},  // 64
    {"cc.FileUtils.prototype", "setSearchResolutionsOrder", js_mosaic_CCFileUtils_setSearchResolutionsOrder, 1, kJsbCoreP},  // 65
    {"cc.FileUtils.prototype", "setSearchPaths", js_mosaic_CCFileUtils_setSearchPaths, 1, kJsbCoreP},  // 66
    {"cc.FileUtils.prototype", "getSearchPaths", js_mosaic_CCFileUtils_getSearchPaths, 0, kJsbCoreP},  // 67
    {"cc.FileUtils.prototype", "getSearchResolutionsOrder", js_mosaic_CCFileUtils_getSearchResolutionsOrder, 0, kJsbCoreP},  // 68
    {"cc.FileUtils.prototype", "createDictionaryWithContentsOfFile", js_mosaic_FileUtils_createDictionaryWithContentsOfFile, 1, kJsbCoreE},  // 69
    {"cc.FileUtils.prototype", "getDataFromFile", js_mosaic_CCFileUtils_getDataFromFile, 1, kJsbCoreE},  // 70
    {"cc.FileUtils.prototype", "writeDataToFile", js_mosaic_CCFileUtils_writeDataToFile, 2, kJsbCoreE},  // 71
    {"cc.EventListenerTouchOneByOne", "create", js_EventListenerTouchOneByOne_create, 0, kJsbCoreR},  // 72
    {"cc.EventListenerTouchAllAtOnce", "create", js_EventListenerTouchAllAtOnce_create, 0, kJsbCoreR},  // 73
    {"cc.EventListenerMouse", "create", js_EventListenerMouse_create, 0, kJsbCoreR},  // 74
    {"cc.EventListenerKeyboard", "create", js_EventListenerKeyboard_create, 0, kJsbCoreR},  // 75
    {"cc.EventListenerFocus", "create", js_EventListenerFocus_create, 0, kJsbCoreR},  // 76
    {"cc.BezierBy", "create", js_BezierActions_create<mosaic::BezierBy>, 2, kJsbCoreR},  // 77
    {"cc.BezierBy.prototype", "initWithDuration", js_BezierActions_initWithDuration<mosaic::BezierBy>, 2, kJsbCoreE},  // 78
    {"cc.BezierTo", "create", js_BezierActions_create<mosaic::BezierTo>, 2, kJsbCoreR},  // 79
    {"cc.BezierTo.prototype", "initWithDuration", js_BezierActions_initWithDuration<mosaic::BezierTo>, 2, kJsbCoreE},  // 80
    {"cc.CardinalSplineBy", "create", js_CardinalSplineActions_create<mosaic::CardinalSplineBy>, 2, kJsbCoreR},  // 81
    {"cc.CardinalSplineTo", "create", js_CardinalSplineActions_create<mosaic::CardinalSplineTo>, 2, kJsbCoreR},  // 82
    {"cc.CardinalSplineTo.prototype", "initWithDuration", js_mosaic_CardinalSplineTo_initWithDuration, 3, kJsbCoreE},  // 83
    {"cc.CatmullRomBy", "create", js_CatmullRomActions_create<mosaic::CatmullRomBy>, 2, kJsbCoreR},  // 84
    {"cc.CatmullRomBy.prototype", "initWithDuration", js_CatmullRomActions_initWithDuration<mosaic::CatmullRomBy>, 2, kJsbCoreE},  // 85
    {"cc.CatmullRomTo", "create", js_CatmullRomActions_create<mosaic::CatmullRomTo>, 2, kJsbCoreR},  // 86
    {"cc.CatmullRomTo.prototype", "initWithDuration", js_CatmullRomActions_initWithDuration<mosaic::CatmullRomBy>, 2, kJsbCoreE},  // 87
    {"cc.Sprite.prototype", "initWithPolygon", js_mosaic_Sprite_initWithPolygon, 1, kJsbCoreE},  // 88
    {"cc.Sprite.prototype", "setPolygonInfo", js_mosaic_Sprite_setPolygonInfo, 1, kJsbCoreE},  // 89
    {"cc.Sprite.prototype", "textureLoaded", js_mosaic_Sprite_textureLoaded, 0, kJsbCoreE},  // 90
    {"cc.SpriteBatchNode.prototype", "getDescendants", js_mosaic_SpriteBatchNode_getDescendants, 0, kJsbCoreE},  // 91
    {"cc.Action.prototype", "retain", js_mosaic_retain, 0, kJsbCoreE},  // 92
    {"cc.Action.prototype", "release", js_mosaic_release, 0, kJsbCoreE},  // 93
    {"cc.Animation.prototype", "retain", js_mosaic_retain, 0, kJsbCoreE},  // 94
    {"cc.Animation.prototype", "release", js_mosaic_release, 0, kJsbCoreE},  // 95
    {"cc.SpriteFrame.prototype", "retain", js_mosaic_retain, 0, kJsbCoreE},  // 96
    {"cc.SpriteFrame.prototype", "release", js_mosaic_release, 0, kJsbCoreE},  // 97
    {"cc.MenuItem.prototype", "setCallback", js_mosaic_MenuItem_setCallback, 2, kJsbCoreE},  // 98
    {"cc.TMXLayer.prototype", "getTiles", js_mosaic_CCTMXLayer_getTiles, 0, kJsbCoreE},  // 99
    {"cc.ActionInterval.prototype", "repeat", js_mosaic_ActionInterval_repeat, 1, kJsbCoreE},  // 100
    {"cc.ActionInterval.prototype", "repeatForever", js_mosaic_ActionInterval_repeatForever, 0, kJsbCoreE},  // 101
    {"cc.ActionInterval.prototype", "_speed", js_mosaic_ActionInterval_speed, 1, kJsbCoreE},  // 102
    {"cc.ActionInterval.prototype", "easing", js_mosaic_ActionInterval_easing, 0, kJsbCoreE},  // 103
    {"cc.RenderTexture.prototype", "saveToFile", js_mosaic_RenderTexture_saveToFile, 4, kJsbCoreE},  // 104
    {"cc.Menu", "_create", js_mosaic_Menu_createWithItems, 0, kJsbCoreR},  // 105
    {"cc.MenuItemToggle", "_create", js_mosaic_MenuItemToggle_createWithItems, 1, kJsbCoreR},  // 106
    {"cc.Sequence", "create", js_mosaic_CCSequence_create, 0, kJsbCoreR},  // 107
    {"cc.Spawn", "create", js_mosaic_CCSpawn_create, 0, kJsbCoreR},  // 108
    {"cc.Scene.prototype", "init", js_mosaic_CCScene_init, 0, kJsbCoreE},  // 109
    {"cc.CallFunc", "create", js_callFunc, 1, kJsbCoreR},  // 110
    {"cc.CallFunc.prototype", "initWithFunction", js_mosaic_CallFunc_initWithFunction, 1, kJsbCoreE},  // 111
    {"cc.Camera.prototype", "unproject", js_mosaic_Camera_unproject, 1, kJsbCoreE},  // 112
    {"cc.Camera.prototype", "isVisibleInFrustum", js_mosaic_Camera_isVisibleInFrustum, 1, kJsbCoreE},  // 113
    {"cc.ClippingNode.prototype", "init", js_mosaic_ClippingNode_init, 0, kJsbCoreE},  // 114
    {"cc.ComponentJS", "create", js_mosaic_ComponentJS_create, 1, kJsbCoreR},  // 115
    {"cc.ComponentJS.prototype", "getScriptObject", js_mosaic_ComponentJS_getScriptObject, 0, kJsbCoreE},  // 116
    {"cc.ComponentJS.prototype", "ctor", js_mosaic_ComponentJS_ctor, 1, kJsbCoreE},  // 117
    {nullptr, nullptr, nullptr, 0, 0},
};

// On cc.
const JsbCoreRow kJsbCoreNamespaceRows[] = {
    {"cc", "glEnableVertexAttribs", js_mosaic_ccGLEnableVertexAttribs, 1, kJsbCoreR},  // 118
    {"cc", "pAdd", js_mosaic_ccpAdd, 1, kJsbCoreR},  // 119
    {"cc", "pDistanceSQ", js_mosaic_ccpDistanceSQ, 1, kJsbCoreR},  // 120
    {"cc", "pDistance", js_mosaic_ccpDistance, 1, kJsbCoreR},  // 121
    {"cc", "pSub", js_mosaic_ccpSub, 0, kJsbCoreR},  // 122
    {"cc", "pNeg", js_mosaic_ccpNeg, 0, kJsbCoreR},  // 123
    {"cc", "pMult", js_mosaic_ccpMult, 0, kJsbCoreR},  // 124
    {"cc", "pMidpoint", js_mosaic_ccpMidpoint, 0, kJsbCoreR},  // 125
    {"cc", "pDot", js_mosaic_ccpDot, 0, kJsbCoreR},  // 126
    {"cc", "pCross", js_mosaic_ccpCross, 0, kJsbCoreR},  // 127
    {"cc", "pPerp", js_mosaic_ccpPerp, 0, kJsbCoreR},  // 128
    {"cc", "pRPerp", js_mosaic_ccpRPerp, 0, kJsbCoreR},  // 129
    {"cc", "pProject", js_mosaic_ccpProject, 0, kJsbCoreR},  // 130
    {"cc", "pRotate", js_mosaic_ccpRotate, 0, kJsbCoreR},  // 131
    {"cc", "pNormalize", js_mosaic_ccpNormalize, 0, kJsbCoreR},  // 132
    {"cc", "pClamp", js_mosaic_ccpClamp, 2, kJsbCoreR},  // 133
    {"cc", "pLengthSQ", js_mosaic_ccpLengthSQ, 1, kJsbCoreR},  // 134
    {"cc", "pLength", js_mosaic_ccpLength, 1, kJsbCoreR},  // 135
    {"cc", "registerTargetedDelegate", js_registerTargetedTouchDelegate, 1, kJsbCoreR},  // 136
    {"cc", "registerStandardDelegate", js_registerStandardTouchDelegate, 1, kJsbCoreR},  // 137
    {"cc", "unregisterTouchDelegate", js_unregisterTouchDelegate, 1, kJsbCoreR},  // 138
    {nullptr, nullptr, nullptr, 0, 0},
};

// On cc.math.
const JsbCoreRow kJsbCoreMathRows[] = {
    {"cc.math", "obbGetCorners", js_mosaic_ccobbGetCorners, 1, kJsbCoreR},  // 139
    {"cc.math", "obbIntersectsObb", js_mosaic_ccobbIntersects, 1, kJsbCoreR},  // 140
    {"cc.math", "rayIntersectsObb", js_mosaic_ccrayIntersectsObb, 1, kJsbCoreR},  // 141
    {"cc.math", "mat4CreateTranslation", js_mosaic_ccmat4CreateTranslation, 1, kJsbCoreR},  // 142
    {"cc.math", "mat4CreateRotation", js_mosaic_ccmat4CreateRotation, 1, kJsbCoreR},  // 143
    {"cc.math", "mat4Multiply", js_mosaic_ccmat4Multiply, 2, kJsbCoreR},  // 144
    {"cc.math", "mat4MultiplyVec3", js_mosaic_ccmat4MultiplyVec3, 2, kJsbCoreR},  // 145
    {"cc.math", "mat4GetInversed", js_mosaic_ccmat4GetInversed, 1, kJsbCoreR},  // 146
    {"cc.math", "mat4TransformVector", js_mosaic_ccmat4TransformVector, 3, kJsbCoreR},  // 147
    {"cc.math", "mat4TransformPoint", js_mosaic_ccmat4TransformPoint, 3, kJsbCoreR},  // 148
    {"cc.math", "quatMultiply", js_mosaic_ccquatMultiply, 2, kJsbCoreR},  // 149
    {nullptr, nullptr, nullptr, 0, 0},
};

// On console, then on the global object. console.log, its three siblings
// and cc.log print any number of values the same way.
const JsbCoreRow kJsbCoreConsoleRows[] = {
    {"console", "log", js_console_log, 0, kJsbCoreP},  // 150
    {"console", "info", js_console_log, 0, kJsbCoreP},
    {"console", "warn", js_console_log, 0, kJsbCoreP},
    {"console", "error", js_console_log, 0, kJsbCoreP},
    {"cc", "log", js_console_log, 0, kJsbCoreP},
    {"", "garbageCollect", js_mosaic_garbageCollect, 1, kJsbCoreR},  // 151
    {nullptr, nullptr, nullptr, 0, 0},
};

// On cc.Scene.prototype, last.
const JsbCoreRow kJsbCoreSceneRows[] = {
    {"cc.Scene.prototype", "setPhysics3DDebugCamera", js_mosaic_Scene_setPhysics3DDebugCamera, 1, kJsbCoreE},  // 152
    {"cc.Scene.prototype", "initWithPhysics", js_mosaic_Scene_initWithPhysics, 0, kJsbCoreE},  // 153
    {"cc.Scene.prototype", "getPhysics3DWorld", js_mosaic_Scene_getPhysics3DWorld, 0, kJsbCoreE},  // 154
    {"cc.Scene.prototype", "getNavMesh", js_mosaic_Scene_getNavMesh, 0, kJsbCoreE},  // 155
    {"cc.Scene.prototype", "setNavMeshDebugCamera", js_mosaic_Scene_setNavMeshDebugCamera, 1, kJsbCoreE},  // 156
    {"cc.Scene.prototype", "setNavMesh", js_mosaic_Scene_setNavMesh, 1, kJsbCoreE},  // 157
    {nullptr, nullptr, nullptr, 0, 0},
};

// The object a row names, walked from the global object; "X.prototype" is
// the constructor's prototype. False (and logged) when a class is missing.
bool jsbCoreResolveTarget(JSContext* cx, JS::HandleObject global, const char* target, JS::MutableHandleObject out) {
    // The out handle is both the current position of the walk and the result. It starts at the
    // global object, so an empty path returns the global without entering the loop. After a
    // failure it holds the last object reached: if cc.Node were missing, it would be left at cc.
    // Callers must therefore check the return value before they use it.
    out.set(global);
    const std::string path(target);
    size_t start = 0;
    // Each pass takes one part of the path. For "cc.Node.prototype", 17 characters long, the dots
    // are at 2 and 7, so the parts are "cc", "Node" and "prototype", and start moves from 0 to 3,
    // 8 and 18, where the loop ends.
    while (start < path.size()) {
        size_t dot = path.find('.', start);
        // The last part has no dot after it. Taking the end of the string as its dot gives substr
        // the right length and moves start past the end, which stops the loop.
        if (dot == std::string::npos) dot = path.size();
        const std::string part = path.substr(start, dot - start);
        // Rooted because a property read can run script code and trigger a garbage collection,
        // which may move or free an object held only by a bare pointer.
        JS::RootedValue v(cx);
        // Reading a property that does not exist is not an error in JavaScript: the call succeeds
        // and yields undefined. The isObject test is what catches a class that was not registered.
        // Constructors pass it, since functions are objects too.
        if (!JS_GetProperty(cx, out, part.c_str(), &v) || !v.isObject()) {
            // An exception is pending only if the read itself failed, for example in a getter that
            // threw. It is cleared here because registration goes on with other targets, and an
            // exception left on the context would surface in some later, unrelated call.
            if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
            mosaic::log("jsb: %s is not registered; its hand-written functions are skipped", target);
            return false;
        }
        // Steps down one level, so the next part is looked up on this object and no longer on the
        // global.
        out.set(&v.toObject());
        start = dot + 1;
    }
    return true;
}

// Applies one table from top to bottom. Nothing is returned to the caller: problems show up only
// in the log, and one bad row does not stop those after it. Consecutive rows with the same target
// share a single lookup, so the 23 rows of cc.Node.prototype, 6 to 28, walk the path once.
void jsbCoreDefineRows(JSContext* cx, JS::HandleObject global, const JsbCoreRow* rows) {
    JS::RootedObject target(cx);
    // Starts as null and not as "", because "" is a real target, the global object. With "" as the
    // start, a table that opened with a global row would seem to be resolved already and, with
    // have still false, the row would be skipped.
    const char* resolved = nullptr;
    bool have = false;
    for (const JsbCoreRow* row = rows; row->name; ++row) {
        // The text is compared, not the pointers, since C++ does not promise that equal string
        // literals share one address. The null test comes first because a std::string must not be
        // built from a null pointer.
        if (!resolved || std::string(resolved) != row->target) {
            // Remembered before the outcome is known, so a failure is kept as well. The other rows
            // of a missing class then match this name, find have false and are skipped without
            // another lookup or another log line.
            resolved = row->target;
            have = jsbCoreResolveTarget(cx, global, row->target, &target);
        }
        if (!have) continue;
        // Errors name methods "cc.Scene.initWithPhysics", not "cc.Scene.prototype.".
        std::string owner = row->target;
        // For "cc.Node.prototype" the suffix is found at 7, and 7 + 10, the length of
        // ".prototype", equals the full 17, so owner is cut to "cc.Node". A constructor such as
        // "cc.Label" has no suffix and stays whole.
        const size_t proto = owner.rfind(".prototype");
        // The npos test has to come first. npos is the largest size_t, so npos + 10 wraps round to
        // 9, and a target of nine characters without the suffix would pass the length test and ask
        // for an impossible resize.
        if (proto != std::string::npos && proto + 10 == owner.size()) owner.resize(proto);
        // The function goes on the resolved target, while the shortened owner is passed only as
        // the name for errors. The two differ for every prototype row.
        if (!jsb_define_native(cx, target, row->name, row->native, row->nargs, row->attrs, owner.c_str())) {
            mosaic::log("jsb: could not define %s.%s", row->target, row->name);
            // The next row must start without a pending exception, or it could be taken for a
            // failure of its own.
            if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
        }
    }
}

}  // namespace

// The order of the steps matters. Namespace objects come before the rows that name them, and the
// core classes must already be on cc when the class rows run. If they are not, registration still
// finishes, but each run of rows for a missing class leaves a log line and its functions are
// absent from scripts.
void register_mosaic_js_core(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject cc(cx);
    JS::RootedObject jsb(cx);
    // Both objects are rooted for the whole function, because every registration below allocates
    // and may start a collection. The handles go to the hand-registered classes; the row tables do
    // not use them and find cc again by its name on the global.
    get_or_create_js_obj(cx, global, "cc", &cc);
    get_or_create_js_obj(cx, global, "jsb", &jsb);

    // Script classes of their own in jsb.
    js_register_mosaic_FinalizeHook(cx, jsb);
    js_register_mosaic_PolygonInfo(cx, jsb);
    js_register_mosaic_AutoPolygon(cx, jsb);

    // These rows extend existing constructors and prototypes, so a class that registers itself
    // further down in this function cannot have rows in this table.
    jsbCoreDefineRows(cx, global, kJsbCoreClassRows);
    jsbCoreDefineRows(cx, global, kJsbCoreNamespaceRows);

    JS::RootedObject math(cx);
    // The lookup does not create objects, so cc.math has to exist before its table is applied.
    // Otherwise rows 139 to 149 would all be dropped with a single log line.
    get_or_create_js_obj(cx, cc, "math", &math);
    jsbCoreDefineRows(cx, global, kJsbCoreMathRows);

    // This class goes on cc, next to the core classes, unlike the three above that go on jsb.
    js_register_mosaic_EventKeyboard(cx, cc);

    JS::RootedObject console(cx);
    // Ensures that console is there for the first four rows of the next table. That table then
    // moves on to cc and to the global object, so it makes three lookups in all.
    get_or_create_js_obj(cx, global, "console", &console);
    jsbCoreDefineRows(cx, global, kJsbCoreConsoleRows);

    // A separate call starts with no remembered target, so cc.Scene.prototype is resolved again
    // although the class table already visited it for init. If cc.Scene were missing, it would be
    // logged once for each of the two tables.
    jsbCoreDefineRows(cx, global, kJsbCoreSceneRows);
}

}  // namespace mosaic
