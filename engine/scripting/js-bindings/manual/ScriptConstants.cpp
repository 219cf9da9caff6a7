/*
 * Publishes the engine's native enumerators and a few C constants to scripts as numeric
 * properties, such as a label's overflow modes on cc.Label. The data path runs from a constant
 * table of raw rows, through a one-time expansion that builds the script names, to a loop that
 * defines each entry on the object found at its dotted path. The expanded list is shared by later
 * callers and is not rebuilt. Class objects have to be on the global before the definition step
 * runs, because a class that isn't there is passed over; plain holder objects are created on the
 * way. Script exceptions raised while defining are cleared here and not passed to the caller.
 */
#include "engine/scripting/js-bindings/manual/ScriptConstants.h"

#include <cctype>
#include <cstring>
#include <iterator>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <chipmunk/chipmunk.h>

#include "engine/3d/Animate3D.h"
#include "engine/3d/BillBoard.h"
#include "engine/3d/Terrain.h"
#include "engine/actions/ParticleSystem.h"
#include "engine/actions/TMXMapInfo.h"
#include "engine/actions/TransitionScene.h"
#include "engine/actions/TweenFunction.h"
#include "engine/audio/AudioEngine.h"
#include "engine/editor-support/skeletal/AnimationState.h"
#include "engine/editor-support/studio/ArmatureAnimation.h"
#include "engine/editor-support/studio/Datas.h"
#include "engine/foundation/AsyncTaskPool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Event.h"
#include "engine/foundation/EventListener.h"
#include "engine/foundation/EventMouse.h"
#include "engine/foundation/EventTouch.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Types.h"
#include "engine/navmesh/NavMeshAgent.h"
#include "engine/navmesh/NavMeshObstacle.h"
#include "engine/physics3d/Physics3DComponent.h"
#include "engine/physics3d/Physics3DConstraint.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/physics3d/Physics3DShape.h"
#include "engine/platform/ApplicationProtocol.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"
#include "engine/renderer/PixelFormat.h"
#include "engine/scene/Camera.h"
#include "engine/scene/CameraBackgroundBrush.h"
#include "engine/scene/FontFreeType.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Light.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RadioButton.h"
#include "engine/ui/RichElement.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TabControl.h"
#include "engine/ui/TabHeader.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/VideoPlayer.h"
#include "engine/ui/Widget.h"
#include "extensions/GUI/Control.h"
#include "extensions/GUI/ScrollView.h"
#include "extensions/GUI/TableView.h"
#include "extensions/assets-manager/AssetsManagerEx.h"
#include "extensions/assets-manager/EventAssetsManagerEx.h"

namespace mosaic {

// Turns a native enumerator's spelling into upper snake case in one pass, looking one character
// back and one ahead. TMXOrientationOrtho gives TMX_ORIENTATION_ORTHO, None gives NONE, and a
// spelling that is upper snake case already, such as LEFT_OVER, comes out unchanged. The argument
// must not be null, since a std::string is built from it; scriptConstantTable tests for that
// before it calls.
std::string scriptConstantName(const char* enumerator) {
    std::string in(enumerator);
    // Index of the first character that is kept. Leading underscores are there because a C++
    // identifier cannot begin with a digit, and the row's prefix brings its own separator:
    // PROJECTION_ with _2D has to give PROJECTION_2D, not PROJECTION__2D. A spelling made of
    // nothing but underscores leaves start at the end, so the loop below doesn't run and the
    // result is empty.
    size_t start = 0;
    while (start < in.size() && in[start] == '_') ++start;  // "_2D"
    std::string out;
    // The index runs over the input and not over the output, because the word-break test needs the
    // original case of the neighbours; out has been raised to capitals already and would tell
    // nothing.
    for (size_t i = start; i < in.size(); ++i) {
        // The cctype functions accept only values of unsigned char and EOF. A plain char may be
        // signed, and a negative one would be undefined behaviour, hence the casts on this and the
        // neighbouring characters.
        const unsigned char c = static_cast<unsigned char>(in[i]);
        // Only a capital can open a new word, so digits and small letters never get an underscore
        // before them: Base64 stays BASE64. The test against start keeps the first kept character
        // from getting one as well, and it also guarantees that the read of in[i - 1] below stays
        // inside the string.
        if (std::isupper(c) && i > start) {
            const unsigned char prev = static_cast<unsigned char>(in[i - 1]);
            // Whether a small letter follows, which tells the first letter of a capitalised word
            // from one more letter of an acronym. The length is tested first, so a capital at the
            // very end, such as the V of TMXLayerAttribCSV, counts as having no small letter after
            // it.
            const bool nextLower =
                i + 1 < in.size() && std::islower(static_cast<unsigned char>(in[i + 1]));
            // Two cases break a word. A capital after a small letter does: the C in AttribCSV
            // gives ATTRIB_CSV. A capital after another capital or a digit does only when a small
            // letter follows: the L in TMXLayer gives TMX_LAYER, while the T in S3TC has C after
            // it and stays joined. An underscore before the capital meets neither case, so the D
            // in S3TC_DXT1 doesn't get a second one.
            if (std::islower(prev) || ((std::isupper(prev) || std::isdigit(prev)) && nextLower))
                out += '_';
        }
        // Runs for each kept character, capital or not, after any separator has been added. Digits
        // and underscores have no upper case and pass through as they are.
        out += static_cast<char>(std::toupper(c));
    }
    return out;
}

namespace {

using ui::Widget;

// One row of the table as constant data: the name is made when the table
// is first read (a list of ~480 string-building initialisers was one
// function that took the optimiser half a minute).
struct ScriptConstantRow {
    // Dotted path, from the global object, of the object that receives the constant, for example
    // cc.Label. It points at a string literal, which lives as long as the program, so the expanded
    // table can keep the pointer without copying the text.
    const char* target;
    // Put before the converted enumerator without any separator being added, so a prefix that
    // needs one ends in its own underscore. It also keeps apart enumerations that share a target
    // and a spelling: SIZE_ABSOLUTE and POSITION_ABSOLUTE both stand on ccui.Widget.
    const char* prefix;
    // Converted to upper snake case after the prefix; null keeps `prefix`
    // as the whole name.
    const char* enumerator;
    // Held as a double because that is the form a JavaScript number takes; each int is represented
    // exactly, so nothing is rounded on the way from the enumerator to the script.
    double value;
    // True when the target is merely a holder of constants that may be created if it is absent;
    // false when it is a class or module object that must have been registered by other code.
    // scriptConstantTarget acts on the difference.
    bool ownObject;
};

// E: an enumerator under its own name after a prefix; N: a name of its own
// for an enumerator whose spelling carries its enumeration's prefix (C
// enumerations); C: a C enumerator under its own spelling converted. O
// marks a target that is an object of constants.
#define MOSAIC_E(target, prefix, Enum, X) \
    { target, prefix, #X, double(static_cast<int>(Enum::X)), false }
// Same as MOSAIC_E but for the last field. The script name comes from the spelling through #X and
// the number from the compiler, so they cannot drift apart, but renaming an enumerator in C++
// renames the constant that scripts see. Enum may be an enumeration or a class with an enumeration
// inside it, as in the Physics3DShape rows, because X is merely looked up within it. The value
// passes through int and has to fit there.
#define MOSAIC_EO(target, prefix, Enum, X) \
    { target, prefix, #X, double(static_cast<int>(Enum::X)), true }
// The null enumerator tells scriptConstantTable to take the name as it is written, without
// conversion. The script name is therefore independent of the C++ spelling: BUTTON_LEFT stays
// BUTTON_LEFT whatever the constant behind it is called.
#define MOSAIC_N(target, name, value) \
    { target, name, nullptr, double(value), false }
// MOSAIC_N for a target that may be created, such as ccs.DisplayType, whose SPRITE and NONE are
// written out by hand because the enumerators are found directly in the studio namespace.
#define MOSAIC_NO(target, name, value) \
    { target, name, nullptr, double(value), true }
// For enumerators that are visible without an enumeration's name in front. The whole spelling goes
// through scriptConstantName, so its leading TMX becomes part of the script name:
// TMXLayerAttribZlib is converted to TMX_LAYER_ATTRIB_ZLIB.
#define MOSAIC_C(target, X) \
    { target, "", #X, double(X), false }

// Rows with the same target stand next to each other, since jsb_define_script_constants looks a
// target up again whenever it changes from one row to the next. A target that returns later, as cc
// does for the map constants, still works and costs one more lookup. Rows in one run must agree on
// ownObject, because the flag of the first one decides for the run. Nothing checks for a name used
// twice on one target: the later row would replace the earlier value.
const ScriptConstantRow kScriptConstantRows[] = {
    // ---- cc: text, images, the view
    MOSAIC_E("cc", "TEXT_ALIGNMENT_", TextHAlignment, LEFT),
    MOSAIC_E("cc", "TEXT_ALIGNMENT_", TextHAlignment, CENTER),
    MOSAIC_E("cc", "TEXT_ALIGNMENT_", TextHAlignment, RIGHT),
    MOSAIC_E("cc", "VERTICAL_TEXT_ALIGNMENT_", TextVAlignment, TOP),
    MOSAIC_E("cc", "VERTICAL_TEXT_ALIGNMENT_", TextVAlignment, CENTER),
    MOSAIC_E("cc", "VERTICAL_TEXT_ALIGNMENT_", TextVAlignment, BOTTOM),
    MOSAIC_E("cc", "IMAGE_FORMAT_", Image::Format, JPG),
    MOSAIC_E("cc", "IMAGE_FORMAT_", Image::Format, PNG),
    MOSAIC_E("cc", "IMAGE_FORMAT_", Image::Format, TIFF),
    MOSAIC_E("cc", "IMAGE_FORMAT_", Image::Format, WEBP),
    MOSAIC_E("cc", "IMAGE_FORMAT_", Image::Format, PVR),
    MOSAIC_E("cc", "IMAGE_FORMAT_", Image::Format, ETC),
    MOSAIC_E("cc", "IMAGE_FORMAT_", Image::Format, S3TC),
    MOSAIC_E("cc", "IMAGE_FORMAT_", Image::Format, ATITC),
    MOSAIC_E("cc", "IMAGE_FORMAT_", Image::Format, TGA),
    MOSAIC_E("cc", "IMAGE_FORMAT_", Image::Format, RAW_DATA),
    MOSAIC_E("cc", "IMAGE_FORMAT_", Image::Format, UNKNOWN),
    MOSAIC_EO("cc.ResolutionPolicy", "", ResolutionPolicy, EXACT_FIT),
    MOSAIC_EO("cc.ResolutionPolicy", "", ResolutionPolicy, NO_BORDER),
    MOSAIC_EO("cc.ResolutionPolicy", "", ResolutionPolicy, SHOW_ALL),
    MOSAIC_EO("cc.ResolutionPolicy", "", ResolutionPolicy, FIXED_HEIGHT),
    MOSAIC_EO("cc.ResolutionPolicy", "", ResolutionPolicy, FIXED_WIDTH),
    MOSAIC_EO("cc.ResolutionPolicy", "", ResolutionPolicy, UNKNOWN),
    MOSAIC_EO("cc.LanguageType", "", LanguageType, ENGLISH),
    MOSAIC_EO("cc.LanguageType", "", LanguageType, CHINESE),
    MOSAIC_EO("cc.LanguageType", "", LanguageType, FRENCH),
    MOSAIC_EO("cc.LanguageType", "", LanguageType, ITALIAN),
    MOSAIC_EO("cc.LanguageType", "", LanguageType, GERMAN),
    MOSAIC_EO("cc.LanguageType", "", LanguageType, SPANISH),
    MOSAIC_EO("cc.LanguageType", "", LanguageType, DUTCH),
    MOSAIC_EO("cc.LanguageType", "", LanguageType, RUSSIAN),
    MOSAIC_EO("cc.LanguageType", "", LanguageType, KOREAN),
    MOSAIC_EO("cc.LanguageType", "", LanguageType, JAPANESE),
    MOSAIC_EO("cc.LanguageType", "", LanguageType, HUNGARIAN),
    MOSAIC_EO("cc.LanguageType", "", LanguageType, PORTUGUESE),
    MOSAIC_EO("cc.LanguageType", "", LanguageType, ARABIC),
    MOSAIC_EO("cc.LanguageType", "", LanguageType, NORWEGIAN),
    MOSAIC_EO("cc.LanguageType", "", LanguageType, POLISH),
    MOSAIC_EO("cc.LanguageType", "", LanguageType, TURKISH),
    MOSAIC_EO("cc.LanguageType", "", LanguageType, UKRAINIAN),
    MOSAIC_EO("cc.LanguageType", "", LanguageType, ROMANIAN),
    MOSAIC_EO("cc.LanguageType", "", LanguageType, BULGARIAN),
    MOSAIC_E("cc.Application", "", ApplicationProtocol::Platform, OS_WINDOWS),
    MOSAIC_E("cc.Application", "", ApplicationProtocol::Platform, OS_LINUX),
    MOSAIC_E("cc.Application", "", ApplicationProtocol::Platform, OS_MAC),
    MOSAIC_E("cc.Application", "", ApplicationProtocol::Platform, OS_ANDROID),
    MOSAIC_E("cc.Application", "", ApplicationProtocol::Platform, OS_IPHONE),
    MOSAIC_E("cc.Application", "", ApplicationProtocol::Platform, OS_IPAD),
    MOSAIC_E("cc.Director", "PROJECTION_", Director::Projection, _2D),
    MOSAIC_E("cc.Director", "PROJECTION_", Director::Projection, _3D),
    MOSAIC_E("cc.Director", "PROJECTION_", Director::Projection, CUSTOM),
    MOSAIC_E("cc.Director", "PROJECTION_", Director::Projection, DEFAULT),
    MOSAIC_E("cc.AsyncTaskPool", "", AsyncTaskPool::TaskType, TASK_IO),
    MOSAIC_E("cc.AsyncTaskPool", "", AsyncTaskPool::TaskType, TASK_NETWORK),
    MOSAIC_E("cc.AsyncTaskPool", "", AsyncTaskPool::TaskType, TASK_OTHER),

    // ---- cc: events
    MOSAIC_E("cc.Event", "", Event::Type, TOUCH),
    MOSAIC_E("cc.Event", "", Event::Type, KEYBOARD),
    MOSAIC_E("cc.Event", "", Event::Type, ACCELERATION),
    MOSAIC_E("cc.Event", "", Event::Type, MOUSE),
    MOSAIC_E("cc.Event", "", Event::Type, FOCUS),
    MOSAIC_E("cc.Event", "", Event::Type, CONTROLLER),
    MOSAIC_E("cc.Event", "", Event::Type, CUSTOM),
    MOSAIC_E("cc.EventListener", "", EventListener::Type, UNKNOWN),
    MOSAIC_E("cc.EventListener", "", EventListener::Type, TOUCH_ONE_BY_ONE),
    MOSAIC_E("cc.EventListener", "", EventListener::Type, TOUCH_ALL_AT_ONCE),
    MOSAIC_E("cc.EventListener", "", EventListener::Type, KEYBOARD),
    MOSAIC_E("cc.EventListener", "", EventListener::Type, MOUSE),
    MOSAIC_E("cc.EventListener", "", EventListener::Type, ACCELERATION),
    MOSAIC_E("cc.EventListener", "", EventListener::Type, FOCUS),
    MOSAIC_E("cc.EventListener", "", EventListener::Type, CONTROLLER),
    MOSAIC_E("cc.EventListener", "", EventListener::Type, CUSTOM),
    MOSAIC_E("cc.EventTouch", "", EventTouch::EventCode, BEGAN),
    MOSAIC_E("cc.EventTouch", "", EventTouch::EventCode, MOVED),
    MOSAIC_E("cc.EventTouch", "", EventTouch::EventCode, ENDED),
    MOSAIC_E("cc.EventTouch", "", EventTouch::EventCode, CANCELLED),
    MOSAIC_E("cc.EventMouse", "", EventMouse::MouseEventType, MOUSE_NONE),
    MOSAIC_E("cc.EventMouse", "", EventMouse::MouseEventType, MOUSE_DOWN),
    MOSAIC_E("cc.EventMouse", "", EventMouse::MouseEventType, MOUSE_UP),
    MOSAIC_E("cc.EventMouse", "", EventMouse::MouseEventType, MOUSE_MOVE),
    MOSAIC_E("cc.EventMouse", "", EventMouse::MouseEventType, MOUSE_SCROLL),
    // The window's button numbers, which getButton answers; -1 until set.
    MOSAIC_N("cc.EventMouse", "BUTTON_UNSET", -1),
    MOSAIC_N("cc.EventMouse", "BUTTON_LEFT", GLFW_MOUSE_BUTTON_LEFT),
    MOSAIC_N("cc.EventMouse", "BUTTON_RIGHT", GLFW_MOUSE_BUTTON_RIGHT),
    MOSAIC_N("cc.EventMouse", "BUTTON_MIDDLE", GLFW_MOUSE_BUTTON_MIDDLE),
    MOSAIC_N("cc.EventMouse", "BUTTON_4", GLFW_MOUSE_BUTTON_4),
    MOSAIC_N("cc.EventMouse", "BUTTON_5", GLFW_MOUSE_BUTTON_5),
    MOSAIC_N("cc.EventMouse", "BUTTON_6", GLFW_MOUSE_BUTTON_6),
    MOSAIC_N("cc.EventMouse", "BUTTON_7", GLFW_MOUSE_BUTTON_7),
    MOSAIC_N("cc.EventMouse", "BUTTON_8", GLFW_MOUSE_BUTTON_8),

    // ---- cc: cameras and lights
    MOSAIC_EO("cc.CameraFlag", "", CameraFlag, DEFAULT),
    MOSAIC_EO("cc.CameraFlag", "", CameraFlag, USER1),
    MOSAIC_EO("cc.CameraFlag", "", CameraFlag, USER2),
    MOSAIC_EO("cc.CameraFlag", "", CameraFlag, USER3),
    MOSAIC_EO("cc.CameraFlag", "", CameraFlag, USER4),
    MOSAIC_EO("cc.CameraFlag", "", CameraFlag, USER5),
    MOSAIC_EO("cc.CameraFlag", "", CameraFlag, USER6),
    MOSAIC_EO("cc.CameraFlag", "", CameraFlag, USER7),
    MOSAIC_EO("cc.CameraFlag", "", CameraFlag, USER8),
    MOSAIC_E("cc.Camera", "", Camera::Type, PERSPECTIVE),
    MOSAIC_E("cc.Camera", "", Camera::Type, ORTHOGRAPHIC),
    MOSAIC_E("cc.CameraBackgroundBrush", "", CameraBackgroundBrush::BrushType, NONE),
    MOSAIC_E("cc.CameraBackgroundBrush", "", CameraBackgroundBrush::BrushType, DEPTH),
    MOSAIC_E("cc.CameraBackgroundBrush", "", CameraBackgroundBrush::BrushType, COLOR),
    MOSAIC_E("cc.CameraBackgroundBrush", "", CameraBackgroundBrush::BrushType, SKYBOX),
    MOSAIC_EO("cc.LightType", "", LightType, DIRECTIONAL),
    MOSAIC_EO("cc.LightType", "", LightType, POINT),
    MOSAIC_EO("cc.LightType", "", LightType, SPOT),
    MOSAIC_EO("cc.LightType", "", LightType, AMBIENT),
    MOSAIC_EO("cc.LightFlag", "", LightFlag, LIGHT0),
    MOSAIC_EO("cc.LightFlag", "", LightFlag, LIGHT1),
    MOSAIC_EO("cc.LightFlag", "", LightFlag, LIGHT2),
    MOSAIC_EO("cc.LightFlag", "", LightFlag, LIGHT3),
    MOSAIC_EO("cc.LightFlag", "", LightFlag, LIGHT4),
    MOSAIC_EO("cc.LightFlag", "", LightFlag, LIGHT5),
    MOSAIC_EO("cc.LightFlag", "", LightFlag, LIGHT6),
    MOSAIC_EO("cc.LightFlag", "", LightFlag, LIGHT7),
    MOSAIC_EO("cc.LightFlag", "", LightFlag, LIGHT8),
    MOSAIC_EO("cc.LightFlag", "", LightFlag, LIGHT9),
    MOSAIC_EO("cc.LightFlag", "", LightFlag, LIGHT10),
    MOSAIC_EO("cc.LightFlag", "", LightFlag, LIGHT11),
    MOSAIC_EO("cc.LightFlag", "", LightFlag, LIGHT12),
    MOSAIC_EO("cc.LightFlag", "", LightFlag, LIGHT13),
    MOSAIC_EO("cc.LightFlag", "", LightFlag, LIGHT14),
    MOSAIC_EO("cc.LightFlag", "", LightFlag, LIGHT15),

    // ---- cc: textures, labels, progress, particles, transitions, maps
    MOSAIC_E("cc.Texture2D", "PIXEL_FORMAT_", PixelFormat, NONE),
    MOSAIC_E("cc.Texture2D", "PIXEL_FORMAT_", PixelFormat, AUTO),
    MOSAIC_E("cc.Texture2D", "PIXEL_FORMAT_", PixelFormat, BGRA8888),
    MOSAIC_E("cc.Texture2D", "PIXEL_FORMAT_", PixelFormat, RGBA8888),
    MOSAIC_E("cc.Texture2D", "PIXEL_FORMAT_", PixelFormat, RGB888),
    MOSAIC_E("cc.Texture2D", "PIXEL_FORMAT_", PixelFormat, RGB565),
    MOSAIC_E("cc.Texture2D", "PIXEL_FORMAT_", PixelFormat, A8),
    MOSAIC_E("cc.Texture2D", "PIXEL_FORMAT_", PixelFormat, I8),
    MOSAIC_E("cc.Texture2D", "PIXEL_FORMAT_", PixelFormat, AI88),
    MOSAIC_E("cc.Texture2D", "PIXEL_FORMAT_", PixelFormat, RGBA4444),
    MOSAIC_E("cc.Texture2D", "PIXEL_FORMAT_", PixelFormat, RGB5A1),
    MOSAIC_E("cc.Texture2D", "PIXEL_FORMAT_", PixelFormat, PVRTC4),
    MOSAIC_E("cc.Texture2D", "PIXEL_FORMAT_", PixelFormat, PVRTC4A),
    MOSAIC_E("cc.Texture2D", "PIXEL_FORMAT_", PixelFormat, PVRTC2),
    MOSAIC_E("cc.Texture2D", "PIXEL_FORMAT_", PixelFormat, PVRTC2A),
    MOSAIC_E("cc.Texture2D", "PIXEL_FORMAT_", PixelFormat, ETC),
    MOSAIC_E("cc.Texture2D", "PIXEL_FORMAT_", PixelFormat, S3TC_DXT1),
    MOSAIC_E("cc.Texture2D", "PIXEL_FORMAT_", PixelFormat, S3TC_DXT3),
    MOSAIC_E("cc.Texture2D", "PIXEL_FORMAT_", PixelFormat, S3TC_DXT5),
    MOSAIC_E("cc.Texture2D", "PIXEL_FORMAT_", PixelFormat, ATC_RGB),
    MOSAIC_E("cc.Texture2D", "PIXEL_FORMAT_", PixelFormat, ATC_EXPLICIT_ALPHA),
    MOSAIC_E("cc.Texture2D", "PIXEL_FORMAT_", PixelFormat, ATC_INTERPOLATED_ALPHA),
    MOSAIC_EO("cc.GlyphCollection", "", GlyphCollection, DYNAMIC),
    MOSAIC_EO("cc.GlyphCollection", "", GlyphCollection, PRINTABLE_ASCII),
    MOSAIC_EO("cc.GlyphCollection", "", GlyphCollection, LATIN1),
    MOSAIC_EO("cc.GlyphCollection", "", GlyphCollection, CUSTOM),
    MOSAIC_EO("cc.LabelEffect", "", LabelEffect, NORMAL),
    MOSAIC_EO("cc.LabelEffect", "", LabelEffect, OUTLINE),
    MOSAIC_EO("cc.LabelEffect", "", LabelEffect, SHADOW),
    MOSAIC_EO("cc.LabelEffect", "", LabelEffect, GLOW),
    MOSAIC_EO("cc.LabelEffect", "", LabelEffect, ITALICS),
    MOSAIC_EO("cc.LabelEffect", "", LabelEffect, BOLD),
    MOSAIC_EO("cc.LabelEffect", "", LabelEffect, UNDERLINE),
    MOSAIC_EO("cc.LabelEffect", "", LabelEffect, STRIKETHROUGH),
    MOSAIC_EO("cc.LabelEffect", "", LabelEffect, ALL),
    MOSAIC_E("cc.Label", "OVERFLOW_", Label::Overflow, NONE),
    MOSAIC_E("cc.Label", "OVERFLOW_", Label::Overflow, CLAMP),
    MOSAIC_E("cc.Label", "OVERFLOW_", Label::Overflow, SHRINK),
    MOSAIC_E("cc.Label", "OVERFLOW_", Label::Overflow, RESIZE_HEIGHT),
    MOSAIC_E("cc.Label", "FONT_", Label::FontKind, TTF),
    MOSAIC_E("cc.Label", "FONT_", Label::FontKind, BMFONT),
    MOSAIC_E("cc.Label", "FONT_", Label::FontKind, CHARMAP),
    MOSAIC_E("cc.Label", "FONT_", Label::FontKind, SYSTEM_FONT),
    MOSAIC_E("cc.ProgressTimer", "TYPE_", ProgressTimer::Type, RADIAL),
    MOSAIC_E("cc.ProgressTimer", "TYPE_", ProgressTimer::Type, BAR),
    MOSAIC_E("cc.ParticleSystem", "MODE_", ParticleSystem::Mode, GRAVITY),
    MOSAIC_E("cc.ParticleSystem", "MODE_", ParticleSystem::Mode, RADIUS),
    MOSAIC_E("cc.ParticleSystem", "TYPE_", ParticleSystem::PositionType, WORLD),
    MOSAIC_E("cc.ParticleSystem", "TYPE_", ParticleSystem::PositionType, PARENT),
    MOSAIC_E("cc.ParticleSystem", "TYPE_", ParticleSystem::PositionType, EMITTER),
    MOSAIC_E("cc.TransitionScene", "ORIENTATION_", TransitionScene::Orientation, LEFT_OVER),
    MOSAIC_E("cc.TransitionScene", "ORIENTATION_", TransitionScene::Orientation, RIGHT_OVER),
    MOSAIC_E("cc.TransitionScene", "ORIENTATION_", TransitionScene::Orientation, UP_OVER),
    MOSAIC_E("cc.TransitionScene", "ORIENTATION_", TransitionScene::Orientation, DOWN_OVER),
    MOSAIC_C("cc", TMXOrientationOrtho),
    MOSAIC_C("cc", TMXOrientationHex),
    MOSAIC_C("cc", TMXOrientationIso),
    MOSAIC_C("cc", TMXOrientationStaggered),
    MOSAIC_C("cc", TMXLayerAttribNone),
    MOSAIC_C("cc", TMXLayerAttribBase64),
    MOSAIC_C("cc", TMXLayerAttribGzip),
    MOSAIC_C("cc", TMXLayerAttribZlib),
    MOSAIC_C("cc", TMXLayerAttribCSV),
    MOSAIC_C("cc", TMXLayerAttribZstd),

    // ---- cc: extension controls and the asset manager
    MOSAIC_E("cc.Control", "EVENT_", extension::Control::EventType, TOUCH_DOWN),
    MOSAIC_E("cc.Control", "EVENT_", extension::Control::EventType, DRAG_INSIDE),
    MOSAIC_E("cc.Control", "EVENT_", extension::Control::EventType, DRAG_OUTSIDE),
    MOSAIC_E("cc.Control", "EVENT_", extension::Control::EventType, DRAG_ENTER),
    MOSAIC_E("cc.Control", "EVENT_", extension::Control::EventType, DRAG_EXIT),
    MOSAIC_E("cc.Control", "EVENT_", extension::Control::EventType, TOUCH_UP_INSIDE),
    MOSAIC_E("cc.Control", "EVENT_", extension::Control::EventType, TOUCH_UP_OUTSIDE),
    MOSAIC_E("cc.Control", "EVENT_", extension::Control::EventType, TOUCH_CANCEL),
    MOSAIC_E("cc.Control", "EVENT_", extension::Control::EventType, VALUE_CHANGED),
    MOSAIC_E("cc.Control", "STATE_", extension::Control::State, NORMAL),
    MOSAIC_E("cc.Control", "STATE_", extension::Control::State, HIGHLIGHTED),
    MOSAIC_E("cc.Control", "STATE_", extension::Control::State, DISABLED),
    MOSAIC_E("cc.Control", "STATE_", extension::Control::State, SELECTED),
    MOSAIC_E("cc.ScrollView", "DIRECTION_", extension::ScrollView::Direction, NONE),
    MOSAIC_E("cc.ScrollView", "DIRECTION_", extension::ScrollView::Direction, HORIZONTAL),
    MOSAIC_E("cc.ScrollView", "DIRECTION_", extension::ScrollView::Direction, VERTICAL),
    MOSAIC_E("cc.ScrollView", "DIRECTION_", extension::ScrollView::Direction, BOTH),
    MOSAIC_E("cc.TableView", "FILL_", extension::TableView::VerticalFillOrder, TOP_DOWN),
    MOSAIC_E("cc.TableView", "FILL_", extension::TableView::VerticalFillOrder, BOTTOM_UP),
    MOSAIC_E("cc.EventAssetsManager", "", extension::EventAssetsManagerEx::EventCode,
             LOCAL_MANIFEST_MISSING),
    MOSAIC_E("cc.EventAssetsManager", "", extension::EventAssetsManagerEx::EventCode,
             MANIFEST_DOWNLOAD_FAILED),
    MOSAIC_E("cc.EventAssetsManager", "", extension::EventAssetsManagerEx::EventCode,
             MANIFEST_PARSE_FAILED),
    MOSAIC_E("cc.EventAssetsManager", "", extension::EventAssetsManagerEx::EventCode,
             NEW_VERSION_AVAILABLE),
    MOSAIC_E("cc.EventAssetsManager", "", extension::EventAssetsManagerEx::EventCode,
             ALREADY_CURRENT),
    MOSAIC_E("cc.EventAssetsManager", "", extension::EventAssetsManagerEx::EventCode, PROGRESS),
    MOSAIC_E("cc.EventAssetsManager", "", extension::EventAssetsManagerEx::EventCode,
             ASSET_DOWNLOADED),
    MOSAIC_E("cc.EventAssetsManager", "", extension::EventAssetsManagerEx::EventCode,
             ASSET_DOWNLOAD_FAILED),
    MOSAIC_E("cc.EventAssetsManager", "", extension::EventAssetsManagerEx::EventCode, UPDATE_DONE),
    MOSAIC_E("cc.EventAssetsManager", "", extension::EventAssetsManagerEx::EventCode,
             UPDATE_INCOMPLETE),
    MOSAIC_E("cc.EventAssetsManager", "", extension::EventAssetsManagerEx::EventCode,
             UNPACK_FAILED),
    MOSAIC_E("cc.AssetsManager", "STATE_", extension::AssetsManagerEx::State, IDLE),
    MOSAIC_E("cc.AssetsManager", "STATE_", extension::AssetsManagerEx::State, VERSION_PENDING),
    MOSAIC_E("cc.AssetsManager", "STATE_", extension::AssetsManagerEx::State, VERSION_DOWNLOADING),
    MOSAIC_E("cc.AssetsManager", "STATE_", extension::AssetsManagerEx::State, VERSION_DOWNLOADED),
    MOSAIC_E("cc.AssetsManager", "STATE_", extension::AssetsManagerEx::State, MANIFEST_PENDING),
    MOSAIC_E("cc.AssetsManager", "STATE_", extension::AssetsManagerEx::State, MANIFEST_DOWNLOADING),
    MOSAIC_E("cc.AssetsManager", "STATE_", extension::AssetsManagerEx::State, MANIFEST_DOWNLOADED),
    MOSAIC_E("cc.AssetsManager", "STATE_", extension::AssetsManagerEx::State, UPDATE_AVAILABLE),
    MOSAIC_E("cc.AssetsManager", "STATE_", extension::AssetsManagerEx::State, DOWNLOADING_ASSETS),
    MOSAIC_E("cc.AssetsManager", "STATE_", extension::AssetsManagerEx::State, UNPACKING),
    MOSAIC_E("cc.AssetsManager", "STATE_", extension::AssetsManagerEx::State, CURRENT),
    MOSAIC_E("cc.AssetsManager", "STATE_", extension::AssetsManagerEx::State, FAILED),

    // ---- ccui
    MOSAIC_E("ccui.Widget", "TOUCH_", Widget::TouchEventType, BEGAN),
    MOSAIC_E("ccui.Widget", "TOUCH_", Widget::TouchEventType, MOVED),
    MOSAIC_E("ccui.Widget", "TOUCH_", Widget::TouchEventType, ENDED),
    MOSAIC_E("ccui.Widget", "TOUCH_", Widget::TouchEventType, CANCELED),
    MOSAIC_E("ccui.Widget", "SIZE_", Widget::SizeType, ABSOLUTE),
    MOSAIC_E("ccui.Widget", "SIZE_", Widget::SizeType, PERCENT),
    MOSAIC_E("ccui.Widget", "POSITION_", Widget::PositionType, ABSOLUTE),
    MOSAIC_E("ccui.Widget", "POSITION_", Widget::PositionType, PERCENT),
    MOSAIC_E("ccui.Widget", "TEXTURE_", Widget::TextureResType, LOCAL),
    MOSAIC_E("ccui.Widget", "TEXTURE_", Widget::TextureResType, PLIST),
    MOSAIC_E("ccui.Widget", "BRIGHT_STYLE_", Widget::BrightStyle, NONE),
    MOSAIC_E("ccui.Widget", "BRIGHT_STYLE_", Widget::BrightStyle, NORMAL),
    MOSAIC_E("ccui.Widget", "BRIGHT_STYLE_", Widget::BrightStyle, HIGHLIGHT),
    MOSAIC_E("ccui.Widget", "FOCUS_", Widget::FocusDirection, LEFT),
    MOSAIC_E("ccui.Widget", "FOCUS_", Widget::FocusDirection, RIGHT),
    MOSAIC_E("ccui.Widget", "FOCUS_", Widget::FocusDirection, UP),
    MOSAIC_E("ccui.Widget", "FOCUS_", Widget::FocusDirection, DOWN),
    MOSAIC_E("ccui.Layout", "", ui::Layout::Type, ABSOLUTE),
    MOSAIC_E("ccui.Layout", "", ui::Layout::Type, VERTICAL),
    MOSAIC_E("ccui.Layout", "", ui::Layout::Type, HORIZONTAL),
    MOSAIC_E("ccui.Layout", "", ui::Layout::Type, RELATIVE),
    MOSAIC_E("ccui.Layout", "CLIPPING_", ui::Layout::ClippingType, STENCIL),
    MOSAIC_E("ccui.Layout", "CLIPPING_", ui::Layout::ClippingType, SCISSOR),
    MOSAIC_E("ccui.Layout", "BG_COLOR_", ui::Layout::BackGroundColorType, NONE),
    MOSAIC_E("ccui.Layout", "BG_COLOR_", ui::Layout::BackGroundColorType, SOLID),
    MOSAIC_E("ccui.Layout", "BG_COLOR_", ui::Layout::BackGroundColorType, GRADIENT),
    MOSAIC_E("ccui.LayoutParameter", "", ui::LayoutParameter::Type, NONE),
    MOSAIC_E("ccui.LayoutParameter", "", ui::LayoutParameter::Type, LINEAR),
    MOSAIC_E("ccui.LayoutParameter", "", ui::LayoutParameter::Type, RELATIVE),
    MOSAIC_E("ccui.LinearLayoutParameter", "", ui::LinearLayoutParameter::LinearGravity, NONE),
    MOSAIC_E("ccui.LinearLayoutParameter", "", ui::LinearLayoutParameter::LinearGravity, LEFT),
    MOSAIC_E("ccui.LinearLayoutParameter", "", ui::LinearLayoutParameter::LinearGravity, TOP),
    MOSAIC_E("ccui.LinearLayoutParameter", "", ui::LinearLayoutParameter::LinearGravity, RIGHT),
    MOSAIC_E("ccui.LinearLayoutParameter", "", ui::LinearLayoutParameter::LinearGravity, BOTTOM),
    MOSAIC_E("ccui.LinearLayoutParameter", "", ui::LinearLayoutParameter::LinearGravity,
             CENTER_VERTICAL),
    MOSAIC_E("ccui.LinearLayoutParameter", "", ui::LinearLayoutParameter::LinearGravity,
             CENTER_HORIZONTAL),
    MOSAIC_E("ccui.RelativeLayoutParameter", "", ui::RelativeLayoutParameter::RelativeAlign, NONE),
    MOSAIC_E("ccui.RelativeLayoutParameter", "", ui::RelativeLayoutParameter::RelativeAlign,
             PARENT_TOP_LEFT),
    MOSAIC_E("ccui.RelativeLayoutParameter", "", ui::RelativeLayoutParameter::RelativeAlign,
             PARENT_TOP_CENTER_HORIZONTAL),
    MOSAIC_E("ccui.RelativeLayoutParameter", "", ui::RelativeLayoutParameter::RelativeAlign,
             PARENT_TOP_RIGHT),
    MOSAIC_E("ccui.RelativeLayoutParameter", "", ui::RelativeLayoutParameter::RelativeAlign,
             PARENT_LEFT_CENTER_VERTICAL),
    MOSAIC_E("ccui.RelativeLayoutParameter", "", ui::RelativeLayoutParameter::RelativeAlign,
             CENTER_IN_PARENT),
    MOSAIC_E("ccui.RelativeLayoutParameter", "", ui::RelativeLayoutParameter::RelativeAlign,
             PARENT_RIGHT_CENTER_VERTICAL),
    MOSAIC_E("ccui.RelativeLayoutParameter", "", ui::RelativeLayoutParameter::RelativeAlign,
             PARENT_LEFT_BOTTOM),
    MOSAIC_E("ccui.RelativeLayoutParameter", "", ui::RelativeLayoutParameter::RelativeAlign,
             PARENT_BOTTOM_CENTER_HORIZONTAL),
    MOSAIC_E("ccui.RelativeLayoutParameter", "", ui::RelativeLayoutParameter::RelativeAlign,
             PARENT_RIGHT_BOTTOM),
    MOSAIC_E("ccui.RelativeLayoutParameter", "", ui::RelativeLayoutParameter::RelativeAlign,
             LOCATION_ABOVE_LEFTALIGN),
    MOSAIC_E("ccui.RelativeLayoutParameter", "", ui::RelativeLayoutParameter::RelativeAlign,
             LOCATION_ABOVE_CENTER),
    MOSAIC_E("ccui.RelativeLayoutParameter", "", ui::RelativeLayoutParameter::RelativeAlign,
             LOCATION_ABOVE_RIGHTALIGN),
    MOSAIC_E("ccui.RelativeLayoutParameter", "", ui::RelativeLayoutParameter::RelativeAlign,
             LOCATION_LEFT_OF_TOPALIGN),
    MOSAIC_E("ccui.RelativeLayoutParameter", "", ui::RelativeLayoutParameter::RelativeAlign,
             LOCATION_LEFT_OF_CENTER),
    MOSAIC_E("ccui.RelativeLayoutParameter", "", ui::RelativeLayoutParameter::RelativeAlign,
             LOCATION_LEFT_OF_BOTTOMALIGN),
    MOSAIC_E("ccui.RelativeLayoutParameter", "", ui::RelativeLayoutParameter::RelativeAlign,
             LOCATION_RIGHT_OF_TOPALIGN),
    MOSAIC_E("ccui.RelativeLayoutParameter", "", ui::RelativeLayoutParameter::RelativeAlign,
             LOCATION_RIGHT_OF_CENTER),
    MOSAIC_E("ccui.RelativeLayoutParameter", "", ui::RelativeLayoutParameter::RelativeAlign,
             LOCATION_RIGHT_OF_BOTTOMALIGN),
    MOSAIC_E("ccui.RelativeLayoutParameter", "", ui::RelativeLayoutParameter::RelativeAlign,
             LOCATION_BELOW_LEFTALIGN),
    MOSAIC_E("ccui.RelativeLayoutParameter", "", ui::RelativeLayoutParameter::RelativeAlign,
             LOCATION_BELOW_CENTER),
    MOSAIC_E("ccui.RelativeLayoutParameter", "", ui::RelativeLayoutParameter::RelativeAlign,
             LOCATION_BELOW_RIGHTALIGN),
    MOSAIC_E("ccui.LayoutComponent", "HORIZONTAL_EDGE_", ui::LayoutComponent::HorizontalEdge, None),
    MOSAIC_E("ccui.LayoutComponent", "HORIZONTAL_EDGE_", ui::LayoutComponent::HorizontalEdge, Left),
    MOSAIC_E("ccui.LayoutComponent", "HORIZONTAL_EDGE_", ui::LayoutComponent::HorizontalEdge,
             Right),
    MOSAIC_E("ccui.LayoutComponent", "HORIZONTAL_EDGE_", ui::LayoutComponent::HorizontalEdge,
             Center),
    MOSAIC_E("ccui.LayoutComponent", "VERTICAL_EDGE_", ui::LayoutComponent::VerticalEdge, None),
    MOSAIC_E("ccui.LayoutComponent", "VERTICAL_EDGE_", ui::LayoutComponent::VerticalEdge, Bottom),
    MOSAIC_E("ccui.LayoutComponent", "VERTICAL_EDGE_", ui::LayoutComponent::VerticalEdge, Top),
    MOSAIC_E("ccui.LayoutComponent", "VERTICAL_EDGE_", ui::LayoutComponent::VerticalEdge, Center),
    MOSAIC_E("ccui.ScrollView", "DIR_", ui::ScrollView::Direction, NONE),
    MOSAIC_E("ccui.ScrollView", "DIR_", ui::ScrollView::Direction, VERTICAL),
    MOSAIC_E("ccui.ScrollView", "DIR_", ui::ScrollView::Direction, HORIZONTAL),
    MOSAIC_E("ccui.ScrollView", "DIR_", ui::ScrollView::Direction, BOTH),
    MOSAIC_E("ccui.ScrollView", "MOVE_DIR_", ui::ScrollView::MoveDirection, TOP),
    MOSAIC_E("ccui.ScrollView", "MOVE_DIR_", ui::ScrollView::MoveDirection, BOTTOM),
    MOSAIC_E("ccui.ScrollView", "MOVE_DIR_", ui::ScrollView::MoveDirection, LEFT),
    MOSAIC_E("ccui.ScrollView", "MOVE_DIR_", ui::ScrollView::MoveDirection, RIGHT),
    MOSAIC_E("ccui.ScrollView", "EVENT_", ui::ScrollView::EventType, SCROLL_TO_TOP),
    MOSAIC_E("ccui.ScrollView", "EVENT_", ui::ScrollView::EventType, SCROLL_TO_BOTTOM),
    MOSAIC_E("ccui.ScrollView", "EVENT_", ui::ScrollView::EventType, SCROLL_TO_LEFT),
    MOSAIC_E("ccui.ScrollView", "EVENT_", ui::ScrollView::EventType, SCROLL_TO_RIGHT),
    MOSAIC_E("ccui.ScrollView", "EVENT_", ui::ScrollView::EventType, SCROLLING),
    MOSAIC_E("ccui.ScrollView", "EVENT_", ui::ScrollView::EventType, BOUNCE_TOP),
    MOSAIC_E("ccui.ScrollView", "EVENT_", ui::ScrollView::EventType, BOUNCE_BOTTOM),
    MOSAIC_E("ccui.ScrollView", "EVENT_", ui::ScrollView::EventType, BOUNCE_LEFT),
    MOSAIC_E("ccui.ScrollView", "EVENT_", ui::ScrollView::EventType, BOUNCE_RIGHT),
    MOSAIC_E("ccui.ScrollView", "EVENT_", ui::ScrollView::EventType, CONTAINER_MOVED),
    MOSAIC_E("ccui.ScrollView", "EVENT_", ui::ScrollView::EventType, AUTOSCROLL_ENDED),
    MOSAIC_E("ccui.ListView", "GRAVITY_", ui::ListView::Gravity, LEFT),
    MOSAIC_E("ccui.ListView", "GRAVITY_", ui::ListView::Gravity, RIGHT),
    MOSAIC_E("ccui.ListView", "GRAVITY_", ui::ListView::Gravity, CENTER_HORIZONTAL),
    MOSAIC_E("ccui.ListView", "GRAVITY_", ui::ListView::Gravity, TOP),
    MOSAIC_E("ccui.ListView", "GRAVITY_", ui::ListView::Gravity, BOTTOM),
    MOSAIC_E("ccui.ListView", "GRAVITY_", ui::ListView::Gravity, CENTER_VERTICAL),
    MOSAIC_E("ccui.ListView", "EVENT_", ui::ListView::EventType, ON_SELECTED_ITEM_START),
    MOSAIC_E("ccui.ListView", "EVENT_", ui::ListView::EventType, ON_SELECTED_ITEM_END),
    MOSAIC_E("ccui.ListView", "MAGNETIC_", ui::ListView::MagneticType, NONE),
    MOSAIC_E("ccui.ListView", "MAGNETIC_", ui::ListView::MagneticType, CENTER),
    MOSAIC_E("ccui.ListView", "MAGNETIC_", ui::ListView::MagneticType, BOTH_END),
    MOSAIC_E("ccui.ListView", "MAGNETIC_", ui::ListView::MagneticType, LEFT),
    MOSAIC_E("ccui.ListView", "MAGNETIC_", ui::ListView::MagneticType, RIGHT),
    MOSAIC_E("ccui.ListView", "MAGNETIC_", ui::ListView::MagneticType, TOP),
    MOSAIC_E("ccui.ListView", "MAGNETIC_", ui::ListView::MagneticType, BOTTOM),
    MOSAIC_E("ccui.PageView", "EVENT_", ui::PageView::EventType, TURNING),
    MOSAIC_E("ccui.CheckBox", "EVENT_", ui::CheckBox::EventType, SELECTED),
    MOSAIC_E("ccui.CheckBox", "EVENT_", ui::CheckBox::EventType, UNSELECTED),
    MOSAIC_E("ccui.RadioButton", "EVENT_", ui::RadioButton::EventType, SELECTED),
    MOSAIC_E("ccui.RadioButton", "EVENT_", ui::RadioButton::EventType, UNSELECTED),
    MOSAIC_E("ccui.RadioButtonGroup", "EVENT_", ui::RadioButtonGroup::EventType, SELECT_CHANGED),
    MOSAIC_E("ccui.Slider", "EVENT_", ui::Slider::EventType, PERCENT_CHANGED),
    MOSAIC_E("ccui.Slider", "EVENT_", ui::Slider::EventType, BALL_DOWN),
    MOSAIC_E("ccui.Slider", "EVENT_", ui::Slider::EventType, BALL_UP),
    MOSAIC_E("ccui.Slider", "EVENT_", ui::Slider::EventType, BALL_CANCEL),
    MOSAIC_E("ccui.LoadingBar", "TYPE_", ui::LoadingBar::Direction, LEFT),
    MOSAIC_E("ccui.LoadingBar", "TYPE_", ui::LoadingBar::Direction, RIGHT),
    MOSAIC_E("ccui.TextField", "EVENT_", ui::TextField::EventType, ATTACH_WITH_IME),
    MOSAIC_E("ccui.TextField", "EVENT_", ui::TextField::EventType, DETACH_WITH_IME),
    MOSAIC_E("ccui.TextField", "EVENT_", ui::TextField::EventType, INSERT_TEXT),
    MOSAIC_E("ccui.TextField", "EVENT_", ui::TextField::EventType, DELETE_BACKWARD),
    MOSAIC_E("ccui.Text", "TYPE_", ui::Text::Type, SYSTEM),
    MOSAIC_E("ccui.Text", "TYPE_", ui::Text::Type, TTF),
    MOSAIC_E("ccui.Button", "FONT_", ui::Button::FontType, SYSTEM),
    MOSAIC_E("ccui.Button", "FONT_", ui::Button::FontType, TTF),
    MOSAIC_E("ccui.Button", "FONT_", ui::Button::FontType, BMFONT),
    MOSAIC_E("ccui.RichElement", "", ui::RichElement::Type, TEXT),
    MOSAIC_E("ccui.RichElement", "", ui::RichElement::Type, IMAGE),
    MOSAIC_E("ccui.RichElement", "", ui::RichElement::Type, CUSTOM),
    MOSAIC_E("ccui.RichElement", "", ui::RichElement::Type, NEWLINE),
    MOSAIC_E("ccui.Scale9Sprite", "STATE_", ui::Scale9Sprite::State, NORMAL),
    MOSAIC_E("ccui.Scale9Sprite", "STATE_", ui::Scale9Sprite::State, GRAY),
    MOSAIC_E("ccui.Scale9Sprite", "RENDERING_", ui::Scale9Sprite::RenderingType, SIMPLE),
    MOSAIC_E("ccui.Scale9Sprite", "RENDERING_", ui::Scale9Sprite::RenderingType, SLICE),
    MOSAIC_E("ccui.TabControl", "DOCK_", ui::TabControl::Dock, TOP),
    MOSAIC_E("ccui.TabControl", "DOCK_", ui::TabControl::Dock, LEFT),
    MOSAIC_E("ccui.TabControl", "DOCK_", ui::TabControl::Dock, BOTTOM),
    MOSAIC_E("ccui.TabControl", "DOCK_", ui::TabControl::Dock, RIGHT),
    MOSAIC_E("ccui.TabControl", "EVENT_", ui::TabControl::EventType, SELECT_CHANGED),
    MOSAIC_E("ccui.TabHeader", "EVENT_", ui::TabHeader::EventType, SELECTED),
    MOSAIC_E("ccui.TabHeader", "EVENT_", ui::TabHeader::EventType, UNSELECTED),
    MOSAIC_E("ccui.TabHeader", "FONT_", ui::TabHeader::FontType, SYSTEM),
    MOSAIC_E("ccui.TabHeader", "FONT_", ui::TabHeader::FontType, TTF),
    MOSAIC_E("ccui.TabHeader", "FONT_", ui::TabHeader::FontType, BMFONT),
    MOSAIC_E("ccui.EditBox", "KEYBOARD_RETURN_TYPE_", ui::EditBox::KeyboardReturnType, DEFAULT),
    MOSAIC_E("ccui.EditBox", "KEYBOARD_RETURN_TYPE_", ui::EditBox::KeyboardReturnType, DONE),
    MOSAIC_E("ccui.EditBox", "KEYBOARD_RETURN_TYPE_", ui::EditBox::KeyboardReturnType, SEND),
    MOSAIC_E("ccui.EditBox", "KEYBOARD_RETURN_TYPE_", ui::EditBox::KeyboardReturnType, SEARCH),
    MOSAIC_E("ccui.EditBox", "KEYBOARD_RETURN_TYPE_", ui::EditBox::KeyboardReturnType, GO),
    MOSAIC_E("ccui.EditBox", "INPUT_MODE_", ui::EditBox::InputMode, ANY),
    MOSAIC_E("ccui.EditBox", "INPUT_MODE_", ui::EditBox::InputMode, EMAIL_ADDRESS),
    MOSAIC_E("ccui.EditBox", "INPUT_MODE_", ui::EditBox::InputMode, NUMERIC),
    MOSAIC_E("ccui.EditBox", "INPUT_MODE_", ui::EditBox::InputMode, PHONE_NUMBER),
    MOSAIC_E("ccui.EditBox", "INPUT_MODE_", ui::EditBox::InputMode, URL),
    MOSAIC_E("ccui.EditBox", "INPUT_MODE_", ui::EditBox::InputMode, DECIMAL),
    MOSAIC_E("ccui.EditBox", "INPUT_MODE_", ui::EditBox::InputMode, SINGLE_LINE),
    MOSAIC_E("ccui.EditBox", "INPUT_FLAG_", ui::EditBox::InputFlag, PASSWORD),
    MOSAIC_E("ccui.EditBox", "INPUT_FLAG_", ui::EditBox::InputFlag, SENSITIVE),
    MOSAIC_E("ccui.EditBox", "INPUT_FLAG_", ui::EditBox::InputFlag, INITIAL_CAPS_WORD),
    MOSAIC_E("ccui.EditBox", "INPUT_FLAG_", ui::EditBox::InputFlag, INITIAL_CAPS_SENTENCE),
    MOSAIC_E("ccui.EditBox", "INPUT_FLAG_", ui::EditBox::InputFlag, INITIAL_CAPS_ALL_CHARACTERS),
    MOSAIC_E("ccui.EditBox", "INPUT_FLAG_", ui::EditBox::InputFlag, LOWERCASE_ALL_CHARACTERS),
    MOSAIC_E("ccui.VideoPlayer", "EVENT_", experimental::ui::VideoPlayer::EventType, PLAYING),
    MOSAIC_E("ccui.VideoPlayer", "EVENT_", experimental::ui::VideoPlayer::EventType, PAUSED),
    MOSAIC_E("ccui.VideoPlayer", "EVENT_", experimental::ui::VideoPlayer::EventType, STOPPED),
    MOSAIC_E("ccui.VideoPlayer", "EVENT_", experimental::ui::VideoPlayer::EventType, COMPLETED),

    // ---- ccs
    MOSAIC_NO("ccs.MovementEventType", "START", studio::MOVEMENT_START),
    MOSAIC_NO("ccs.MovementEventType", "COMPLETE", studio::MOVEMENT_COMPLETE),
    MOSAIC_NO("ccs.MovementEventType", "LOOP_COMPLETE", studio::MOVEMENT_LOOP_COMPLETE),
    MOSAIC_NO("ccs.DisplayType", "SPRITE", studio::SPRITE),
    MOSAIC_NO("ccs.DisplayType", "ARMATURE", studio::ARMATURE),
    MOSAIC_NO("ccs.DisplayType", "PARTICLE", studio::PARTICLE),
    MOSAIC_NO("ccs.DisplayType", "NONE", studio::NONE),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, CUSTOM),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, LINEAR),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, SINE_IN),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, SINE_OUT),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, SINE_IN_OUT),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, QUAD_IN),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, QUAD_OUT),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, QUAD_IN_OUT),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, CUBIC_IN),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, CUBIC_OUT),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, CUBIC_IN_OUT),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, QUART_IN),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, QUART_OUT),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, QUART_IN_OUT),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, QUINT_IN),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, QUINT_OUT),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, QUINT_IN_OUT),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, EXPO_IN),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, EXPO_OUT),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, EXPO_IN_OUT),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, CIRC_IN),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, CIRC_OUT),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, CIRC_IN_OUT),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, ELASTIC_IN),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, ELASTIC_OUT),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, ELASTIC_IN_OUT),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, BACK_IN),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, BACK_OUT),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, BACK_IN_OUT),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, BOUNCE_IN),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, BOUNCE_OUT),
    MOSAIC_EO("ccs.TweenType", "", easing::TweenType, BOUNCE_IN_OUT),
    MOSAIC_E("ccs.InputDelegate", "TOUCH_", Layer::TouchMode, ALL_AT_ONCE),
    MOSAIC_E("ccs.InputDelegate", "TOUCH_", Layer::TouchMode, ONE_BY_ONE),

    // ---- sp
    MOSAIC_NO("sp.ANIMATION_EVENT_TYPE", "START", SP_ANIMATION_START),
    MOSAIC_NO("sp.ANIMATION_EVENT_TYPE", "END", SP_ANIMATION_END),
    MOSAIC_NO("sp.ANIMATION_EVENT_TYPE", "COMPLETE", SP_ANIMATION_COMPLETE),
    MOSAIC_NO("sp.ANIMATION_EVENT_TYPE", "EVENT", SP_ANIMATION_EVENT),

    // ---- cp
    MOSAIC_N("cp", "BODY_TYPE_DYNAMIC", CP_BODY_TYPE_DYNAMIC),
    MOSAIC_N("cp", "BODY_TYPE_KINEMATIC", CP_BODY_TYPE_KINEMATIC),
    MOSAIC_N("cp", "BODY_TYPE_STATIC", CP_BODY_TYPE_STATIC),

    // ---- jsb: audio, 3D objects, 3D physics, navigation
    MOSAIC_EO("jsb.AudioEngine.AudioState", "", experimental::AudioInstanceState, Error),
    MOSAIC_EO("jsb.AudioEngine.AudioState", "", experimental::AudioInstanceState, Initializing),
    MOSAIC_EO("jsb.AudioEngine.AudioState", "", experimental::AudioInstanceState, Playing),
    MOSAIC_EO("jsb.AudioEngine.AudioState", "", experimental::AudioInstanceState, Paused),
    MOSAIC_E("jsb.BillBoard", "", BillBoard::Mode, VIEW_POINT_ORIENTED),
    MOSAIC_E("jsb.BillBoard", "", BillBoard::Mode, VIEW_PLANE_ORIENTED),
    MOSAIC_E("jsb.Terrain", "CRACK_FIX_", Terrain::CrackFixType, SKIRTS),
    MOSAIC_E("jsb.Terrain", "CRACK_FIX_", Terrain::CrackFixType, EDGE_STITCH),
    MOSAIC_E("jsb.Animate3D", "QUALITY_", Animate3D::Quality, NONE),
    MOSAIC_E("jsb.Animate3D", "QUALITY_", Animate3D::Quality, LOW),
    MOSAIC_E("jsb.Animate3D", "QUALITY_", Animate3D::Quality, HIGH),
    MOSAIC_E("jsb.Physics3DComponent", "", Physics3DComponent, NONE),
    MOSAIC_E("jsb.Physics3DComponent", "", Physics3DComponent, NODE_TO_PHYSICS),
    MOSAIC_E("jsb.Physics3DComponent", "", Physics3DComponent, PHYSICS_TO_NODE),
    MOSAIC_E("jsb.Physics3DComponent", "", Physics3DComponent, NODE_AND_PHYSICS),
    MOSAIC_E("jsb.Physics3DObject", "", Physics3DObject, UNKNOWN),
    MOSAIC_E("jsb.Physics3DObject", "", Physics3DObject, RIGID_BODY),
    MOSAIC_E("jsb.Physics3DObject", "", Physics3DObject, COLLIDER),
    MOSAIC_E("jsb.Physics3DShape", "", Physics3DShape, UNKNOWN),
    MOSAIC_E("jsb.Physics3DShape", "", Physics3DShape, BOX),
    MOSAIC_E("jsb.Physics3DShape", "", Physics3DShape, SPHERE),
    MOSAIC_E("jsb.Physics3DShape", "", Physics3DShape, CYLINDER),
    MOSAIC_E("jsb.Physics3DShape", "", Physics3DShape, CAPSULE),
    MOSAIC_E("jsb.Physics3DShape", "", Physics3DShape, CONVEX),
    MOSAIC_E("jsb.Physics3DShape", "", Physics3DShape, MESH),
    MOSAIC_E("jsb.Physics3DShape", "", Physics3DShape, HEIGHT_FIELD),
    MOSAIC_E("jsb.Physics3DConstraint", "", Physics3DConstraint, UNKNOWN),
    MOSAIC_E("jsb.Physics3DConstraint", "", Physics3DConstraint, POINT_TO_POINT),
    MOSAIC_E("jsb.Physics3DConstraint", "", Physics3DConstraint, HINGE),
    MOSAIC_E("jsb.Physics3DConstraint", "", Physics3DConstraint, SLIDER),
    MOSAIC_E("jsb.Physics3DConstraint", "", Physics3DConstraint, CONE_TWIST),
    MOSAIC_E("jsb.Physics3DConstraint", "", Physics3DConstraint, SIX_DOF),
    MOSAIC_E("jsb.NavMeshAgent", "", NavMeshAgent, NONE),
    MOSAIC_E("jsb.NavMeshAgent", "", NavMeshAgent, NODE_TO_AGENT),
    MOSAIC_E("jsb.NavMeshAgent", "", NavMeshAgent, AGENT_TO_NODE),
    MOSAIC_E("jsb.NavMeshAgent", "", NavMeshAgent, NODE_AND_AGENT),
    MOSAIC_E("jsb.NavMeshObstacle", "", NavMeshObstacle, NONE),
    MOSAIC_E("jsb.NavMeshObstacle", "", NavMeshObstacle, NODE_TO_OBSTACLE),
    MOSAIC_E("jsb.NavMeshObstacle", "", NavMeshObstacle, OBSTACLE_TO_NODE),
    MOSAIC_E("jsb.NavMeshObstacle", "", NavMeshObstacle, NODE_AND_OBSTACLE),
};

#undef MOSAIC_E
#undef MOSAIC_EO
#undef MOSAIC_N
#undef MOSAIC_NO
#undef MOSAIC_C

// Expands the constant rows into entries with finished names, keeping their order, which the
// definition loop relies on for its grouping. It does the whole work on each call; scriptConstants
// is what limits that to one.
std::vector<ScriptConstant> scriptConstantTable() {
    std::vector<ScriptConstant> table;
    // The final size is known from the array, so the vector allocates its storage once and the
    // strings already built are not moved about while it grows.
    table.reserve(std::size(kScriptConstantRows));
    for (const ScriptConstantRow& row : kScriptConstantRows) {
        // For a MOSAIC_N or MOSAIC_NO row this is the finished name already; for the others it is
        // the beginning of it.
        std::string name(row.prefix);
        // The null test chooses between the two kinds of row and also keeps null away from
        // scriptConstantName. For example HORIZONTAL_EDGE_ and Left give HORIZONTAL_EDGE_LEFT,
        // while the BUTTON_UNSET row skips this step.
        if (row.enumerator) name += scriptConstantName(row.enumerator);
        // The name is moved because it is a local that ends with this iteration. The target is
        // handed on as the row's pointer, and the order in the braces is target, name, value,
        // ownObject.
        table.push_back(ScriptConstant{row.target, std::move(name), row.value, row.ownObject});
    }
    return table;
}

// The object at a dotted path from the global object, or null. Objects of
// constants are made where missing, under a parent that exists.
JSObject* scriptConstantTarget(JSContext* cx, JS::HandleObject global, const std::string& path,
                               bool ownObject) {
    // Rooted because the lookups and definitions below can run script getters and allocate, and
    // either may start a garbage collection that frees or moves an object held by a bare pointer.
    // It begins at the global, so an empty path would return the global itself.
    JS::RootedObject current(cx, global);
    size_t start = 0;
    // Takes one name of the path per turn. For jsb.AudioEngine.AudioState, 26 characters long, the
    // parts begin at 0, 4 and 16; after the third, start becomes 27 and the loop ends.
    while (start < path.size()) {
        size_t dot = path.find('.', start);
        // Makes the end of the path act as the closing dot. Left at npos, the last part would not
        // be recognised as last, and dot + 1 would wrap round to 0 and start the path again from
        // its beginning.
        if (dot == std::string::npos) dot = path.size();
        const std::string part = path.substr(start, dot - start);
        // Marks the part that names the target itself and not one of its parents. It is taken from
        // dot after the adjustment above, so it holds only for the part that reaches the end of
        // the path.
        const bool last = dot == path.size();
        JS::RootedValue v(cx);
        // Sees inherited properties too, and may run a getter. False means the lookup itself
        // failed, normally with an exception left pending; that is different from a missing
        // property, which succeeds with undefined. The exception is left for
        // jsb_define_script_constants to clear.
        if (!JS_GetProperty(cx, current, part.c_str(), &v)) return nullptr;
        // Creates an object only if all three hold: nothing is there, this is the end of the path,
        // and the row allows it. So cc.LightType is made when cc exists, but cc itself is not, and
        // a missing class such as cc.Label isn't replaced by an empty object. A holder that exists
        // already is not undefined, so it is reused with whatever it contains.
        if (v.isUndefined() && last && ownObject) {
            JS::RootedObject made(cx, JS_NewPlainObject(cx));
            // The new object is tested first, because creating it can fail when memory runs out.
            // Defining it on the parent is what makes it reachable from scripts and keeps it alive
            // after this function's root is gone; enumerable means that a loop over the parent's
            // properties lists it.
            if (!made || !JS_DefineProperty(cx, current, part.c_str(), made, JSPROP_ENUMERATE))
                return nullptr;
            // Leaves as a bare pointer, so the caller has to root it before doing anything that
            // might collect. jsb_define_script_constants assigns it straight to its rooted target.
            return made;
        }
        // Stops at a missing parent, a missing class, and at null, numbers or strings, none of
        // which can hold the constants. No exception is raised for this, so the caller gets plain
        // null. Functions count as objects here, which lets a class constructor serve as a target.
        if (!v.isObject()) return nullptr;
        // The object found becomes the parent for the next part, or the answer if this was the
        // last. It moves into the rooted variable before v goes out of scope at the end of the
        // turn.
        current = &v.toObject();
        // Steps over the dot. After the last part this is one past the path's length, which ends
        // the loop.
        start = dot + 1;
    }
    return current;
}

}  // namespace

// Gives access to the expanded table. The reference stays valid for the rest of the program and
// the contents are constant, so callers may hold on to it and to the target and name text inside
// it.
const std::vector<ScriptConstant>& scriptConstants() {
    // Built by the first call and kept, so defining constants on a second global doesn't build the
    // names again. C++ guarantees that the initialisation runs once even if two threads arrive
    // together.
    static const std::vector<ScriptConstant> table = scriptConstantTable();
    return table;
}

// Walks the table in order and defines what it can, with no result to report: a target that isn't
// there loses its constants quietly, and a definition that fails is logged, and in both cases the
// walk goes on. Call it after the classes are registered on this global, because a class added
// later doesn't get its constants until this runs again. Running it twice is harmless to the
// holder objects, which are found and filled again.
void jsb_define_script_constants(JSContext* cx, JS::HandleObject global) {
    // Declared outside the loop because one lookup serves a whole run of rows, and it must stay
    // rooted while the definitions in between allocate.
    JS::RootedObject target(cx);
    // Path of the latest lookup, whether or not that lookup found anything; null until the first
    // row. It borrows the table's pointer, which stays valid since the table is static.
    const char* resolved = nullptr;
    for (const ScriptConstant& c : scriptConstants()) {
        // The null test has to come first, as strcmp must not be given null. The text is compared
        // and not the address, because two equal string literals need not share storage. The rows
        // of cc.LightFlag, LIGHT0 to LIGHT15, thus need one lookup between them.
        if (!resolved || std::strcmp(resolved, c.target) != 0) {
            // Recorded before the lookup and regardless of its outcome, so a missing target is
            // tried once per run and not again for each of its rows.
            resolved = c.target;
            // A host without the class's module (a test's) has none of its
            // constants either.
            target = scriptConstantTarget(cx, global, c.target, c.ownObject);
            // A null target may or may not come with an exception: a failed property read leaves
            // one, a property that isn't there does not. It is cleared at once, since a pending
            // exception would disturb the engine calls that follow and could surface later in a
            // script that has nothing to do with it.
            if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
        }
        // Skips the row without a log line, as an absent module is an expected case. The null
        // target is kept for the remaining rows of the run, which all end here too.
        if (!target) continue;
        // The definition call takes a handle, so even a plain number needs a rooted value. Scripts
        // see an ordinary number, so it compares equal to what native calls hand them for the same
        // enumerator.
        JS::RootedValue value(cx, JS::NumberValue(c.value));
        // Enumerable is the only attribute asked for, so the property is neither read-only nor
        // permanent: scripts can list these constants and can also overwrite them. It is also why
        // a repeated definition replaces the value and doesn't fail.
        if (!JS_DefineProperty(cx, target, c.name.c_str(), value, JSPROP_ENUMERATE)) {
            // A refused definition costs this one constant. Clearing its exception lets the next
            // row start from a clean context, and the test comes first because a failure doesn't
            // have to leave an exception behind.
            if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
            // The log line gives the full script path, for example cc.Label.OVERFLOW_CLAMP, and is
            // the only trace of the failure, since the function returns nothing.
            mosaic::log("jsb: could not define the constant %s.%s", c.target, c.name.c_str());
        }
    }
}

}  // namespace mosaic
