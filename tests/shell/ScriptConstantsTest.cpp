/*
 * Compares the table behind scriptConstants() with what a running game sees, then checks that the
 * values mean the right thing there. Expected values come from two sources kept apart from that
 * table: text rows that writtenValues() parses, and enumerators that engineValues() reads, both
 * keyed by the full script path, such as cc.Event.TOUCH. The fixture tests call launch() before
 * their first eval(), and those that feed input through the view also require glReady(). Scripts
 * leave what they heard in globalThis arrays, which later eval() calls read through heardAs(). The
 * ScriptConstantsTable and ScriptConstantNames tests start no game.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <chipmunk/chipmunk.h>

#include "engine/3d/BillBoard.h"
#include "engine/actions/TMXMapInfo.h"
#include "engine/actions/TransitionScene.h"
#include "engine/editor-support/skeletal/SkeletonAnimation.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/platform/ApplicationProtocol.h"
#include "engine/platform/linux/GLViewImpl.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Light.h"
#include "engine/scripting/js-bindings/manual/ScriptConstants.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/RichElement.h"
#include "engine/ui/TextField.h"
#include "shell/ShellTestSupport.h"

namespace mosaic {
namespace script_constants_test {

// The game's host as the shell starts it: every row of the table is on its
// class or namespace, with the engine's value.
class ScriptConstantsTest : public ShellStartupTest {
protected:
    // What a script's listeners heard, each value named by the constants of
    // `names` that equal it ("began", or "movedended" when two constants
    // share the value, or the bare number when none has it).
    std::string heardAs(const std::string& heard, const std::vector<std::pair<std::string, std::string>>& names) {
        // Builds a script array of [constant, 'name'] pairs. The constant goes in unquoted, so the
        // game itself looks it up, while the name is quoted and so must hold no quote of its own.
        // `heard` is also a script expression, usually the name of a global array.
        std::string table = "[";
        for (const auto& [constant, name] : names) table += "[" + constant + ", '" + name + "'],";
        table += "]";
        // Each heard value is matched against all the pairs with ===, so a constant that is
        // undefined in the game matches no number and the value shows up bare. With BEGAN as 0 and
        // MOVED as 1, a heard [0, 1, 7] comes back as "began,moved,7". An empty list comes back as
        // an empty string.
        return eval("(function () { var names = " + table + "; return " + heard +
                    ".map(function (v) { var n = names.filter(function (e) { return e[0] === v; })"
                    ".map(function (e) { return e[1]; }).join(''); return n || String(v); }).join(); })()");
    }
};

// Defined below: the values written out, and the engine's own enumerators.
std::map<std::string, long long> writtenValues();
std::map<std::string, long long> engineValues();

// Every constant of the game has the value its engine enumeration gives,
// taken from the enumeration itself (or from the written values), never
// from the table the constants are made from: a row of that table that
// names the wrong enumerator shows.
TEST_F(ScriptConstantsTest, EveryConstantHasTheEnginesValueInTheGame) {
    ASSERT_TRUE(launch());
    // With an empty table the loop below would run no check and the test would pass.
    ASSERT_GT(scriptConstants().size(), 0u);
    const std::map<std::string, long long> written = writtenValues();
    const std::map<std::string, long long> engine = engineValues();
    for (const ScriptConstant& c : scriptConstants()) {
        const std::string path = std::string(c.target) + "." + c.name;
        // The value is cut to a whole number and compared with itself: 2 stays 2, while 1.5 would
        // become 1 and fail. The checks after this one compare as long long, where a lost fraction
        // would not show.
        ASSERT_EQ(c.value, static_cast<double>(static_cast<long long>(c.value)))
            << path << ": enumerators are integers";
        const auto w = written.find(path);
        const auto e = engine.find(path);
        // A name may stand in both sources, as cc.Application.OS_IPHONE does. The two must then
        // agree, or the written row no longer matches the engine's enumerator.
        if (w != written.end() && e != engine.end()) {
            EXPECT_EQ(w->second, e->second) << path;
        }
        // Fatal, because the next line reads e->second whenever there is no written value, and
        // that iterator must not be the end of the map.
        ASSERT_TRUE(w != written.end() || e != engine.end())
            << path << " has neither a written value nor an enumerator of the engine's listed";
        const long long expected = w != written.end() ? w->second : e->second;
        // A missing constant comes back as "undefined" and one of the wrong type as its type's
        // name, such as "string", so the failure message tells these apart from a wrong number.
        // Negative values compare as text too: String(-1) and std::to_string(-1) are both "-1".
        EXPECT_EQ(eval("(function () { var v = " + path +
                       "; return typeof v === 'number' ? String(v) : typeof v; })()"),
                  std::to_string(expected))
            << path;
    }
}

// The enumerations' values as the engine's classes define them, written
// out here and never taken from the constants' table: a row of the table
// that gives a name another value shows. "NAME=V" is V; a bare "NAME" is one
// more than the name before it, as in a C enumeration.
struct WrittenEnumeration {
    // The object that holds the constants, as a script names it. The full path is target, a dot,
    // prefix and word: "cc.Label", "OVERFLOW_" and "CLAMP" make cc.Label.OVERFLOW_CLAMP.
    const char* target;
    // Put before each word of the row, and empty when the script's names carry no common
    // beginning. It has to bring its own final underscore, since none is added.
    const char* prefix;
    // Words parted by spaces. A list split over several literals needs a space at the end of each
    // piece but the last, because the compiler joins them with nothing between and two names would
    // melt into one.
    const char* values;
};

// One target may have several rows, each with its own prefix and its own count. Values may repeat
// or go back: DEFAULT=1 under PROJECTION_ is the same value as 3D, and BUTTON_UNSET=-1 follows
// MOUSE_SCROLL, which is 4. A row may also leave names out: ccui.LinearLayoutParameter jumps from
// NONE=0 to RIGHT=3, and its LEFT and TOP are listed in engineValues() instead. When a name is
// added in the middle of a row, the bare names after it all move up by one.
const WrittenEnumeration kWrittenEnumerations[] = {
    {"cc", "TEXT_ALIGNMENT_", "LEFT=0 CENTER RIGHT"},
    {"cc", "VERTICAL_TEXT_ALIGNMENT_", "TOP=0 CENTER BOTTOM"},
    {"cc", "IMAGE_FORMAT_", "JPG=0 PNG TIFF WEBP PVR ETC S3TC ATITC TGA RAW_DATA UNKNOWN"},
    {"cc.ResolutionPolicy", "", "EXACT_FIT=0 NO_BORDER SHOW_ALL FIXED_HEIGHT FIXED_WIDTH UNKNOWN"},
    {"cc.Application", "", "OS_IPHONE=4 OS_IPAD"},
    {"cc.Director", "PROJECTION_", "2D=0 3D CUSTOM DEFAULT=1"},
    {"cc.LanguageType", "",
     "ENGLISH=0 CHINESE FRENCH ITALIAN GERMAN SPANISH DUTCH RUSSIAN KOREAN JAPANESE HUNGARIAN "
     "PORTUGUESE ARABIC NORWEGIAN POLISH TURKISH UKRAINIAN ROMANIAN BULGARIAN"},
    {"cc.AsyncTaskPool", "", "TASK_IO=0 TASK_NETWORK TASK_OTHER"},
    {"cc.EventListener", "",
     "UNKNOWN=0 TOUCH_ONE_BY_ONE TOUCH_ALL_AT_ONCE KEYBOARD MOUSE ACCELERATION FOCUS "
     "CONTROLLER CUSTOM"},
    {"cc.Event", "", "TOUCH=0 KEYBOARD ACCELERATION MOUSE FOCUS CONTROLLER CUSTOM"},
    {"cc.EventTouch", "", "BEGAN=0 MOVED ENDED CANCELLED"},
    {"cc.EventMouse", "",
     "MOUSE_NONE=0 MOUSE_DOWN MOUSE_UP MOUSE_MOVE MOUSE_SCROLL BUTTON_UNSET=-1"},
    {"cc.CameraBackgroundBrush", "", "NONE=0 DEPTH COLOR SKYBOX"},
    {"cc.LightType", "", "DIRECTIONAL=0 POINT SPOT AMBIENT"},
    {"cc.Texture2D", "PIXEL_FORMAT_",
     "NONE=-1 AUTO BGRA8888 RGBA8888 RGB888 RGB565 A8 I8 AI88 RGBA4444 RGB5A1 PVRTC4 PVRTC4A "
     "PVRTC2 PVRTC2A ETC "
     "S3TC_DXT1 S3TC_DXT3 S3TC_DXT5 ATC_RGB ATC_EXPLICIT_ALPHA ATC_INTERPOLATED_ALPHA"},
    {"cc.GlyphCollection", "", "DYNAMIC=0 PRINTABLE_ASCII LATIN1 CUSTOM"},
    {"cc.LabelEffect", "", "NORMAL=0 OUTLINE SHADOW GLOW ITALICS BOLD UNDERLINE STRIKETHROUGH ALL"},
    {"cc.Label", "OVERFLOW_", "NONE=0 CLAMP SHRINK RESIZE_HEIGHT"},
    {"cc.Label", "FONT_", "TTF=0 BMFONT CHARMAP SYSTEM_FONT"},
    {"cc.ProgressTimer", "TYPE_", "RADIAL=0 BAR"},
    {"cc.ParticleSystem", "MODE_", "GRAVITY=0 RADIUS"},
    {"cc.ParticleSystem", "TYPE_", "WORLD=0 PARENT EMITTER"},
    {"cc", "TMX_ORIENTATION_", "ORTHO=0 HEX ISO STAGGERED"},
    {"cc", "TMX_LAYER_ATTRIB_", "NONE=1 BASE64=2 GZIP=4 ZLIB=8"},
    {"cc.Control", "EVENT_",
     "TOUCH_DOWN=1 DRAG_INSIDE=2 DRAG_OUTSIDE=4 DRAG_ENTER=8 DRAG_EXIT=16 TOUCH_UP_INSIDE=32 "
     "TOUCH_UP_OUTSIDE=64 "
     "TOUCH_CANCEL=128 VALUE_CHANGED=256"},
    {"cc.Control", "STATE_", "NORMAL=1 HIGHLIGHTED=2 DISABLED=4 SELECTED=8"},
    {"cc.ScrollView", "DIRECTION_", "NONE=-1 HORIZONTAL VERTICAL BOTH"},
    {"cc.TableView", "FILL_", "TOP_DOWN=0 BOTTOM_UP"},
    {"cc.EventAssetsManager", "",
     "LOCAL_MANIFEST_MISSING=0 MANIFEST_DOWNLOAD_FAILED MANIFEST_PARSE_FAILED "
     "NEW_VERSION_AVAILABLE ALREADY_CURRENT "
     "PROGRESS ASSET_DOWNLOADED ASSET_DOWNLOAD_FAILED UPDATE_DONE UPDATE_INCOMPLETE UNPACK_FAILED"},
    {"cc.AssetsManager", "STATE_",
     "IDLE=0 VERSION_PENDING VERSION_DOWNLOADING VERSION_DOWNLOADED MANIFEST_PENDING "
     "MANIFEST_DOWNLOADING "
     "MANIFEST_DOWNLOADED UPDATE_AVAILABLE DOWNLOADING_ASSETS UNPACKING CURRENT FAILED"},
    {"ccui.Widget", "TOUCH_", "BEGAN=0 MOVED ENDED CANCELED"},
    {"ccui.Widget", "SIZE_", "ABSOLUTE=0 PERCENT"},
    {"ccui.Widget", "POSITION_", "ABSOLUTE=0 PERCENT"},
    {"ccui.Widget", "TEXTURE_", "LOCAL=0 PLIST"},
    {"ccui.Widget", "BRIGHT_STYLE_", "NONE=-1 NORMAL HIGHLIGHT"},
    {"ccui.Widget", "FOCUS_", "LEFT=0 RIGHT UP DOWN"},
    {"ccui.Layout", "", "ABSOLUTE=0 VERTICAL HORIZONTAL RELATIVE"},
    {"ccui.Layout", "CLIPPING_", "STENCIL=0 SCISSOR"},
    {"ccui.Layout", "BG_COLOR_", "NONE=0 SOLID GRADIENT"},
    {"ccui.LayoutParameter", "", "NONE=0 LINEAR RELATIVE"},
    {"ccui.LinearLayoutParameter", "", "NONE=0 RIGHT=3 BOTTOM CENTER_VERTICAL CENTER_HORIZONTAL"},
    {"ccui.RelativeLayoutParameter", "",
     "NONE=0 PARENT_TOP_LEFT PARENT_TOP_CENTER_HORIZONTAL PARENT_TOP_RIGHT "
     "PARENT_LEFT_CENTER_VERTICAL CENTER_IN_PARENT PARENT_RIGHT_CENTER_VERTICAL "
     "PARENT_LEFT_BOTTOM PARENT_BOTTOM_CENTER_HORIZONTAL PARENT_RIGHT_BOTTOM "
     "LOCATION_ABOVE_LEFTALIGN LOCATION_ABOVE_CENTER LOCATION_ABOVE_RIGHTALIGN "
     "LOCATION_LEFT_OF_TOPALIGN LOCATION_LEFT_OF_CENTER LOCATION_LEFT_OF_BOTTOMALIGN "
     "LOCATION_RIGHT_OF_TOPALIGN LOCATION_RIGHT_OF_CENTER LOCATION_RIGHT_OF_BOTTOMALIGN "
     "LOCATION_BELOW_LEFTALIGN LOCATION_BELOW_CENTER LOCATION_BELOW_RIGHTALIGN"},
    {"ccui.LayoutComponent", "HORIZONTAL_EDGE_", "NONE=0 LEFT RIGHT CENTER"},
    {"ccui.LayoutComponent", "VERTICAL_EDGE_", "NONE=0 BOTTOM TOP CENTER"},
    {"ccui.ScrollView", "DIR_", "NONE=0 VERTICAL HORIZONTAL BOTH"},
    {"ccui.ScrollView", "MOVE_DIR_", "TOP=0 BOTTOM LEFT RIGHT"},
    {"ccui.ScrollView", "EVENT_",
     "SCROLL_TO_TOP=0 SCROLL_TO_BOTTOM SCROLL_TO_LEFT SCROLL_TO_RIGHT SCROLLING BOUNCE_TOP "
     "BOUNCE_BOTTOM BOUNCE_LEFT "
     "BOUNCE_RIGHT CONTAINER_MOVED AUTOSCROLL_ENDED"},
    {"ccui.ListView", "GRAVITY_", "LEFT=0 RIGHT CENTER_HORIZONTAL TOP BOTTOM CENTER_VERTICAL"},
    {"ccui.ListView", "EVENT_", "ON_SELECTED_ITEM_START=0 ON_SELECTED_ITEM_END"},
    {"ccui.ListView", "MAGNETIC_", "NONE=0 CENTER BOTH_END LEFT RIGHT TOP BOTTOM"},
    {"ccui.PageView", "EVENT_", "TURNING=0"},
    {"ccui.CheckBox", "EVENT_", "SELECTED=0 UNSELECTED"},
    {"ccui.RadioButton", "EVENT_", "SELECTED=0 UNSELECTED"},
    {"ccui.RadioButtonGroup", "EVENT_", "SELECT_CHANGED=0"},
    {"ccui.Slider", "EVENT_", "PERCENT_CHANGED=0 BALL_DOWN BALL_UP BALL_CANCEL"},
    {"ccui.LoadingBar", "TYPE_", "LEFT=0 RIGHT"},
    {"ccui.Text", "TYPE_", "SYSTEM=0 TTF"},
    {"ccui.Button", "FONT_", "SYSTEM=0 TTF BMFONT"},
    {"ccui.Scale9Sprite", "STATE_", "NORMAL=0 GRAY"},
    {"ccui.Scale9Sprite", "RENDERING_", "SIMPLE=0 SLICE"},
    {"ccui.TabControl", "DOCK_", "TOP=0 LEFT BOTTOM RIGHT"},
    {"ccui.TabControl", "EVENT_", "SELECT_CHANGED=0"},
    {"ccui.TabHeader", "EVENT_", "SELECTED=0 UNSELECTED"},
    {"ccui.TabHeader", "FONT_", "SYSTEM=0 TTF BMFONT"},
    {"ccui.VideoPlayer", "EVENT_", "PLAYING=0 PAUSED STOPPED COMPLETED"},
    {"ccs.MovementEventType", "", "START=0 COMPLETE LOOP_COMPLETE"},
    {"ccs.DisplayType", "", "SPRITE=0 ARMATURE PARTICLE NONE"},
    {"ccs.TweenType", "",
     "CUSTOM=-1 LINEAR SINE_IN SINE_OUT SINE_IN_OUT QUAD_IN QUAD_OUT QUAD_IN_OUT CUBIC_IN "
     "CUBIC_OUT CUBIC_IN_OUT "
     "QUART_IN QUART_OUT QUART_IN_OUT QUINT_IN QUINT_OUT QUINT_IN_OUT EXPO_IN EXPO_OUT EXPO_IN_OUT "
     "CIRC_IN CIRC_OUT "
     "CIRC_IN_OUT ELASTIC_IN ELASTIC_OUT ELASTIC_IN_OUT BACK_IN BACK_OUT BACK_IN_OUT BOUNCE_IN "
     "BOUNCE_OUT "
     "BOUNCE_IN_OUT"},
    {"ccs.InputDelegate", "TOUCH_", "ALL_AT_ONCE=0 ONE_BY_ONE"},
    {"jsb.AudioEngine.AudioState", "", "ERROR=-1 INITIALIZING PLAYING PAUSED"},
    {"jsb.Terrain", "CRACK_FIX_", "SKIRTS=0 EDGE_STITCH"},
    {"jsb.Animate3D", "QUALITY_", "NONE=0 LOW HIGH"},
    {"jsb.Physics3DShape", "", "UNKNOWN=0 BOX SPHERE CYLINDER CAPSULE CONVEX MESH HEIGHT_FIELD"},
    {"jsb.Physics3DConstraint", "", "UNKNOWN=0 POINT_TO_POINT HINGE SLIDER CONE_TWIST SIX_DOF"},
    // Sync flags: bit 1 node to simulation, bit 2 simulation to node.
    {"jsb.Physics3DComponent", "", "NONE=0 NODE_TO_PHYSICS PHYSICS_TO_NODE NODE_AND_PHYSICS"},
    {"jsb.NavMeshAgent", "", "NONE=0 NODE_TO_AGENT AGENT_TO_NODE NODE_AND_AGENT"},
    {"jsb.NavMeshObstacle", "", "NONE=0 NODE_TO_OBSTACLE OBSTACLE_TO_NODE NODE_AND_OBSTACLE"},
};

// Groups of constants whose values are not written above, the classes not
// giving them (or giving only some): their values come from the engine's
// own enumerators (engineValues), and behaviour tests here and in the
// script tests check those the engine takes or gives back. Listed so that
// a new constant is either written or named here.
const std::pair<const char*, const char*> kUnwrittenGroups[] = {
    {"cc.Application", "OS_"},
    {"cc.EventMouse", "BUTTON_"},
    {"cc.CameraFlag", ""},
    {"cc.Camera", ""},
    {"cc.LightFlag", ""},
    {"cc", "TMX_LAYER_ATTRIB_"},
    {"cc.TransitionScene", "ORIENTATION_"},
    {"ccui.LinearLayoutParameter", ""},
    {"ccui.RichElement", ""},
    {"ccui.TextField", "EVENT_"},
    {"ccui.EditBox", ""},
    {"sp.ANIMATION_EVENT_TYPE", ""},
    {"cp", "BODY_TYPE_"},
    {"jsb.BillBoard", ""},
    {"jsb.Physics3DObject", ""},
};

// Every written name with its value: "ccui.Widget.TOUCH_ENDED" -> 2.
std::map<std::string, long long> writtenValues() {
    std::map<std::string, long long> out;
    for (const WrittenEnumeration& e : kWrittenEnumerations) {
        std::istringstream words(e.values);
        std::string word;
        // Starts again for each row, so no row depends on the one before it. A row whose first
        // word has no "=" would begin at 0.
        long long next = 0;
        while (words >> word) {
            const size_t equals = word.find('=');
            if (equals != std::string::npos) {
                // Reads the sign as well, so "NONE=-1" sets -1. std::stoll throws when no number
                // follows the "=", which ends the calling test with a failure.
                next = std::stoll(word.substr(equals + 1));
                // Cuts "=V" off so that the path holds the bare name. This has to come after the
                // number is read, as both work on the same string.
                word.resize(equals);
            }
            const std::string path = std::string(e.target) + "." + e.prefix + word;
            // emplace leaves an existing entry alone and reports false, so a name written twice
            // keeps its first value and is reported. The check is the non-fatal kind because the
            // fatal one can only be used in a function that returns void.
            EXPECT_TRUE(out.emplace(path, next).second) << path << " is written twice";
            // Counts on from a set value too: "NONE=-1 HORIZONTAL VERTICAL BOTH" gives -1, 0, 1
            // and 2.
            ++next;
        }
    }
    return out;
}

// The unwritten groups' values from the engine's enumerators themselves
// (and from the libraries' headers that define them): "cc.Camera.PERSPECTIVE"
// -> Camera::Type::PERSPECTIVE.
std::map<std::string, long long> engineValues() {
    using Orientation = TransitionScene::Orientation;
    using Gravity = ui::LinearLayoutParameter::LinearGravity;
    using FieldEvent = ui::TextField::EventType;
    using ReturnType = ui::EditBox::KeyboardReturnType;
    using InputMode = ui::EditBox::InputMode;
    using InputFlag = ui::EditBox::InputFlag;
// Makes one map entry. The cast is spelt out because a scoped enumeration does not turn into an
// integer by itself, and it lets enumerators, library macros and the plain -1 of BUTTON_UNSET
// share one list.
#define MOSAIC_ENGINE(path, value) \
    { path, static_cast<long long>(value) }
    // The strings are typed by hand next to their enumerators, so each line must name the same
    // thing twice. A path listed again would be dropped without a word, as a map built from a list
    // keeps one entry per key. Some names here have a written value as well, among them
    // cc.Application.OS_IPHONE and four of the TMX_LAYER_ATTRIB_ names, and those are the ones
    // compared across both sources.
    return {
        MOSAIC_ENGINE("cc.Application.OS_WINDOWS", ApplicationProtocol::Platform::OS_WINDOWS),
        MOSAIC_ENGINE("cc.Application.OS_LINUX", ApplicationProtocol::Platform::OS_LINUX),
        MOSAIC_ENGINE("cc.Application.OS_MAC", ApplicationProtocol::Platform::OS_MAC),
        MOSAIC_ENGINE("cc.Application.OS_ANDROID", ApplicationProtocol::Platform::OS_ANDROID),
        MOSAIC_ENGINE("cc.Application.OS_IPHONE", ApplicationProtocol::Platform::OS_IPHONE),
        MOSAIC_ENGINE("cc.Application.OS_IPAD", ApplicationProtocol::Platform::OS_IPAD),
        MOSAIC_ENGINE("cc.EventMouse.BUTTON_UNSET", -1),
        MOSAIC_ENGINE("cc.EventMouse.BUTTON_LEFT", GLFW_MOUSE_BUTTON_LEFT),
        MOSAIC_ENGINE("cc.EventMouse.BUTTON_RIGHT", GLFW_MOUSE_BUTTON_RIGHT),
        MOSAIC_ENGINE("cc.EventMouse.BUTTON_MIDDLE", GLFW_MOUSE_BUTTON_MIDDLE),
        MOSAIC_ENGINE("cc.EventMouse.BUTTON_4", GLFW_MOUSE_BUTTON_4),
        MOSAIC_ENGINE("cc.EventMouse.BUTTON_5", GLFW_MOUSE_BUTTON_5),
        MOSAIC_ENGINE("cc.EventMouse.BUTTON_6", GLFW_MOUSE_BUTTON_6),
        MOSAIC_ENGINE("cc.EventMouse.BUTTON_7", GLFW_MOUSE_BUTTON_7),
        MOSAIC_ENGINE("cc.EventMouse.BUTTON_8", GLFW_MOUSE_BUTTON_8),
        MOSAIC_ENGINE("cc.CameraFlag.DEFAULT", CameraFlag::DEFAULT),
        MOSAIC_ENGINE("cc.CameraFlag.USER1", CameraFlag::USER1),
        MOSAIC_ENGINE("cc.CameraFlag.USER2", CameraFlag::USER2),
        MOSAIC_ENGINE("cc.CameraFlag.USER3", CameraFlag::USER3),
        MOSAIC_ENGINE("cc.CameraFlag.USER4", CameraFlag::USER4),
        MOSAIC_ENGINE("cc.CameraFlag.USER5", CameraFlag::USER5),
        MOSAIC_ENGINE("cc.CameraFlag.USER6", CameraFlag::USER6),
        MOSAIC_ENGINE("cc.CameraFlag.USER7", CameraFlag::USER7),
        MOSAIC_ENGINE("cc.CameraFlag.USER8", CameraFlag::USER8),
        MOSAIC_ENGINE("cc.Camera.PERSPECTIVE", Camera::Type::PERSPECTIVE),
        MOSAIC_ENGINE("cc.Camera.ORTHOGRAPHIC", Camera::Type::ORTHOGRAPHIC),
        MOSAIC_ENGINE("cc.LightFlag.LIGHT0", LightFlag::LIGHT0),
        MOSAIC_ENGINE("cc.LightFlag.LIGHT1", LightFlag::LIGHT1),
        MOSAIC_ENGINE("cc.LightFlag.LIGHT2", LightFlag::LIGHT2),
        MOSAIC_ENGINE("cc.LightFlag.LIGHT3", LightFlag::LIGHT3),
        MOSAIC_ENGINE("cc.LightFlag.LIGHT4", LightFlag::LIGHT4),
        MOSAIC_ENGINE("cc.LightFlag.LIGHT5", LightFlag::LIGHT5),
        MOSAIC_ENGINE("cc.LightFlag.LIGHT6", LightFlag::LIGHT6),
        MOSAIC_ENGINE("cc.LightFlag.LIGHT7", LightFlag::LIGHT7),
        MOSAIC_ENGINE("cc.LightFlag.LIGHT8", LightFlag::LIGHT8),
        MOSAIC_ENGINE("cc.LightFlag.LIGHT9", LightFlag::LIGHT9),
        MOSAIC_ENGINE("cc.LightFlag.LIGHT10", LightFlag::LIGHT10),
        MOSAIC_ENGINE("cc.LightFlag.LIGHT11", LightFlag::LIGHT11),
        MOSAIC_ENGINE("cc.LightFlag.LIGHT12", LightFlag::LIGHT12),
        MOSAIC_ENGINE("cc.LightFlag.LIGHT13", LightFlag::LIGHT13),
        MOSAIC_ENGINE("cc.LightFlag.LIGHT14", LightFlag::LIGHT14),
        MOSAIC_ENGINE("cc.LightFlag.LIGHT15", LightFlag::LIGHT15),
        MOSAIC_ENGINE("cc.TMX_LAYER_ATTRIB_NONE", TMXLayerAttribNone),
        MOSAIC_ENGINE("cc.TMX_LAYER_ATTRIB_BASE64", TMXLayerAttribBase64),
        MOSAIC_ENGINE("cc.TMX_LAYER_ATTRIB_GZIP", TMXLayerAttribGzip),
        MOSAIC_ENGINE("cc.TMX_LAYER_ATTRIB_ZLIB", TMXLayerAttribZlib),
        MOSAIC_ENGINE("cc.TMX_LAYER_ATTRIB_CSV", TMXLayerAttribCSV),
        MOSAIC_ENGINE("cc.TMX_LAYER_ATTRIB_ZSTD", TMXLayerAttribZstd),
        MOSAIC_ENGINE("cc.TransitionScene.ORIENTATION_LEFT_OVER", Orientation::LEFT_OVER),
        MOSAIC_ENGINE("cc.TransitionScene.ORIENTATION_RIGHT_OVER", Orientation::RIGHT_OVER),
        MOSAIC_ENGINE("cc.TransitionScene.ORIENTATION_UP_OVER", Orientation::UP_OVER),
        MOSAIC_ENGINE("cc.TransitionScene.ORIENTATION_DOWN_OVER", Orientation::DOWN_OVER),
        MOSAIC_ENGINE("ccui.LinearLayoutParameter.LEFT", Gravity::LEFT),
        MOSAIC_ENGINE("ccui.LinearLayoutParameter.TOP", Gravity::TOP),
        MOSAIC_ENGINE("ccui.RichElement.TEXT", ui::RichElement::Type::TEXT),
        MOSAIC_ENGINE("ccui.RichElement.IMAGE", ui::RichElement::Type::IMAGE),
        MOSAIC_ENGINE("ccui.RichElement.CUSTOM", ui::RichElement::Type::CUSTOM),
        MOSAIC_ENGINE("ccui.RichElement.NEWLINE", ui::RichElement::Type::NEWLINE),
        MOSAIC_ENGINE("ccui.TextField.EVENT_ATTACH_WITH_IME", FieldEvent::ATTACH_WITH_IME),
        MOSAIC_ENGINE("ccui.TextField.EVENT_DETACH_WITH_IME", FieldEvent::DETACH_WITH_IME),
        MOSAIC_ENGINE("ccui.TextField.EVENT_INSERT_TEXT", FieldEvent::INSERT_TEXT),
        MOSAIC_ENGINE("ccui.TextField.EVENT_DELETE_BACKWARD", FieldEvent::DELETE_BACKWARD),
        MOSAIC_ENGINE("ccui.EditBox.KEYBOARD_RETURN_TYPE_DEFAULT", ReturnType::DEFAULT),
        MOSAIC_ENGINE("ccui.EditBox.KEYBOARD_RETURN_TYPE_DONE", ReturnType::DONE),
        MOSAIC_ENGINE("ccui.EditBox.KEYBOARD_RETURN_TYPE_SEND", ReturnType::SEND),
        MOSAIC_ENGINE("ccui.EditBox.KEYBOARD_RETURN_TYPE_SEARCH", ReturnType::SEARCH),
        MOSAIC_ENGINE("ccui.EditBox.KEYBOARD_RETURN_TYPE_GO", ReturnType::GO),
        MOSAIC_ENGINE("ccui.EditBox.INPUT_MODE_ANY", InputMode::ANY),
        MOSAIC_ENGINE("ccui.EditBox.INPUT_MODE_EMAIL_ADDRESS", InputMode::EMAIL_ADDRESS),
        MOSAIC_ENGINE("ccui.EditBox.INPUT_MODE_NUMERIC", InputMode::NUMERIC),
        MOSAIC_ENGINE("ccui.EditBox.INPUT_MODE_PHONE_NUMBER", InputMode::PHONE_NUMBER),
        MOSAIC_ENGINE("ccui.EditBox.INPUT_MODE_URL", InputMode::URL),
        MOSAIC_ENGINE("ccui.EditBox.INPUT_MODE_DECIMAL", InputMode::DECIMAL),
        MOSAIC_ENGINE("ccui.EditBox.INPUT_MODE_SINGLE_LINE", InputMode::SINGLE_LINE),
        MOSAIC_ENGINE("ccui.EditBox.INPUT_FLAG_PASSWORD", InputFlag::PASSWORD),
        MOSAIC_ENGINE("ccui.EditBox.INPUT_FLAG_SENSITIVE", InputFlag::SENSITIVE),
        MOSAIC_ENGINE("ccui.EditBox.INPUT_FLAG_INITIAL_CAPS_WORD", InputFlag::INITIAL_CAPS_WORD),
        MOSAIC_ENGINE("ccui.EditBox.INPUT_FLAG_INITIAL_CAPS_SENTENCE",
                      InputFlag::INITIAL_CAPS_SENTENCE),
        MOSAIC_ENGINE("ccui.EditBox.INPUT_FLAG_INITIAL_CAPS_ALL_CHARACTERS",
                      InputFlag::INITIAL_CAPS_ALL_CHARACTERS),
        MOSAIC_ENGINE("ccui.EditBox.INPUT_FLAG_LOWERCASE_ALL_CHARACTERS",
                      InputFlag::LOWERCASE_ALL_CHARACTERS),
        MOSAIC_ENGINE("sp.ANIMATION_EVENT_TYPE.START", SP_ANIMATION_START),
        MOSAIC_ENGINE("sp.ANIMATION_EVENT_TYPE.END", SP_ANIMATION_END),
        MOSAIC_ENGINE("sp.ANIMATION_EVENT_TYPE.COMPLETE", SP_ANIMATION_COMPLETE),
        MOSAIC_ENGINE("sp.ANIMATION_EVENT_TYPE.EVENT", SP_ANIMATION_EVENT),
        MOSAIC_ENGINE("cp.BODY_TYPE_DYNAMIC", CP_BODY_TYPE_DYNAMIC),
        MOSAIC_ENGINE("cp.BODY_TYPE_KINEMATIC", CP_BODY_TYPE_KINEMATIC),
        MOSAIC_ENGINE("cp.BODY_TYPE_STATIC", CP_BODY_TYPE_STATIC),
        MOSAIC_ENGINE("jsb.BillBoard.VIEW_POINT_ORIENTED", BillBoard::Mode::VIEW_POINT_ORIENTED),
        MOSAIC_ENGINE("jsb.BillBoard.VIEW_PLANE_ORIENTED", BillBoard::Mode::VIEW_PLANE_ORIENTED),
        MOSAIC_ENGINE("jsb.Physics3DObject.UNKNOWN", Physics3DObject::UNKNOWN),
        MOSAIC_ENGINE("jsb.Physics3DObject.RIGID_BODY", Physics3DObject::RIGID_BODY),
        MOSAIC_ENGINE("jsb.Physics3DObject.COLLIDER", Physics3DObject::COLLIDER),
    };
#undef MOSAIC_ENGINE
}

// Goes the other way from the test above: it starts from the written names and not from
// scriptConstants(). A constant that was dropped from the table would never be visited there, but
// here its path is still looked up and fails as "undefined".
TEST_F(ScriptConstantsTest, EveryWrittenValueIsTheGamesValue) {
    ASSERT_TRUE(launch());
    const std::map<std::string, long long> written = writtenValues();
    std::string paths = "[";
    // Leaves a comma after the last path, which a script array literal allows without adding an
    // element.
    for (const auto& [path, value] : written) paths += "'" + path + "',";
    paths += "]";
    // All in one evaluation: the names and values the game has, one a line.
    const std::string got =
        eval("(function () { return " + paths +
             ".map(function (p) { var v = p.split('.').reduce(function (o, k) {"
             " return o === undefined || o === null ? undefined : o[k]; }, globalThis);"
             " return p + '=' + v; }).join('\\n'); })()");
    std::istringstream lines(got);
    std::string line;
    size_t seen = 0;
    // The request was built by walking this same map, and map() keeps the order, so line n of the
    // answer belongs to entry n.
    for (const auto& [path, value] : written) {
        // Fatal with the whole answer printed: when lines run out, each later comparison would
        // only repeat the last line read.
        ASSERT_TRUE(std::getline(lines, line)) << got;
        EXPECT_EQ(line, path + "=" + std::to_string(value));
        ++seen;
    }
    EXPECT_EQ(seen, written.size());
}

// No constant goes unchecked: each is written above or in a group named as
// not written.
TEST(ScriptConstantsTable, EveryConstantIsWrittenOrInAnUnwrittenGroup) {
    // No game is needed to compare two tables, so this is a plain TEST. It sits in a suite of its
    // own name because googletest does not let TEST and TEST_F share a suite.
    const std::map<std::string, long long> written = writtenValues();
    for (const ScriptConstant& c : scriptConstants()) {
        const std::string path = std::string(c.target) + "." + c.name;
        // A written value settles it. The groups are asked only for the rest, so a group such as
        // cc with TMX_LAYER_ATTRIB_ may be partly written: NONE to ZLIB have rows, CSV and ZSTD do
        // not.
        if (written.count(path)) continue;
        bool grouped = false;
        // The target must be equal and the name must begin with the prefix; rfind with position 0
        // looks at the start alone. An empty prefix fits any name, so {"cc.Camera", ""} covers
        // whatever is put on cc.Camera, and a new constant there passes here without being
        // written.
        for (const auto& [target, prefix] : kUnwrittenGroups)
            grouped = grouped || (std::string(c.target) == target && c.name.rfind(prefix, 0) == 0);
        // Not fatal, so one run lists all the constants that still need a row or a group.
        EXPECT_TRUE(grouped) << path << " has no written value and is in no group named as unwritten";
    }
}

// A touch of each phase on a widget: its script callback is told the phase
// by the constant of that name, and so is a one-by-one listener.
TEST_F(ScriptConstantsTest, EachTouchPhaseReachesTheScriptAsItsConstant) {
    ASSERT_TRUE(launch());
    ASSERT_TRUE(glReady());
    // The widget is anchored at its lower left corner and is as large as the window, so a touch at
    // the centre lands on it. Swallowing is off so that the listener hears the touch the widget
    // has taken. The listener's callback returns true because a one-by-one listener claims a touch
    // that way when it begins, and gets the later phases only for a touch it claimed.
    ASSERT_EQ(eval("(function () {"
                   "  var scene = new cc.Scene();"
                   "  var widget = new ccui.Widget();"
                   "  widget.setAnchorPoint(0, 0);"
                   "  widget.setContentSize(cc.director.getWinSize());"
                   "  widget.setTouchEnabled(true);"
                   "  widget.setSwallowTouches(false);"
                   "  scene.addChild(widget);"
                   "  globalThis.widgetHeard = [];"
                   "  globalThis.listenerHeard = [];"
                   "  widget.addTouchEventListener(function (sender, type) { widgetHeard.push(type); });"
                   "  var code = function (touch, event) { listenerHeard.push(event.getEventCode()); return true; };"
                   "  var listener = cc.EventListener.create({event: cc.EventListener.TOUCH_ONE_BY_ONE,"
                   "      onTouchBegan: code, onTouchMoved: code, onTouchEnded: code, onTouchCancelled: code});"
                   "  cc.eventManager.addListener(listener, 1);"
                   "  cc.director.runWithScene(scene);"
                   "  return 'ready';"
                   "})()"),
              "ready");
    // The scene is only handed over by runWithScene. A pass of the main loop makes it the running
    // one before the first touch is sent.
    Director::getInstance()->mainLoop();
    GLViewImpl* view = harness->view();
    const Size frame = view->getFrameSize();
    // Both touches use this one id, which works because the first has ended before the second
    // begins.
    const intptr_t id = 1;
    float x = frame.width / 2, y = frame.height / 2;
    // Captures by reference, so each call sends x and y as they are at that moment. The addresses
    // stand for arrays of one element, to go with the count of 1.
    auto touch = [&](TouchPhase phase) { view->injectTouches(phase, 1, &id, &x, &y); };
    touch(TouchPhase::BEGAN);
    // Shifts the point so that MOVED reports a real change of place, while staying well inside a
    // widget of the window's size.
    x += 20;
    touch(TouchPhase::MOVED);
    touch(TouchPhase::ENDED);
    // A touch either ends or is cancelled, so hearing the last phase takes a second touch. That is
    // why "began" is expected twice.
    touch(TouchPhase::BEGAN);
    touch(TouchPhase::CANCELLED);

    // The widget's constant is spelt CANCELED and the listener's, further down, CANCELLED. A wrong
    // spelling would be undefined in the game, and the value would then appear as a number in
    // place of the name.
    EXPECT_EQ(heardAs("widgetHeard",
                      {{"ccui.Widget.TOUCH_BEGAN", "began"},
                       {"ccui.Widget.TOUCH_MOVED", "moved"},
                       {"ccui.Widget.TOUCH_ENDED", "ended"},
                       {"ccui.Widget.TOUCH_CANCELED", "canceled"}}),
              "began,moved,ended,began,canceled");
    EXPECT_EQ(heardAs("listenerHeard",
                      {{"cc.EventTouch.BEGAN", "began"},
                       {"cc.EventTouch.MOVED", "moved"},
                       {"cc.EventTouch.ENDED", "ended"},
                       {"cc.EventTouch.CANCELLED", "cancelled"}}),
              "began,moved,ended,began,cancelled");
}

// A text field typed into through the view tells its script callback each
// step by the constant of that step's name.
TEST_F(ScriptConstantsTest, EachTextFieldEventReachesTheScriptAsItsConstant) {
    ASSERT_TRUE(launch());
    ASSERT_TRUE(glReady());
    // The field and the list are put on globalThis because the steps below are separate eval()
    // calls, which could not reach a variable local to this function.
    ASSERT_EQ(eval("(function () {"
                   "  var scene = new cc.Scene();"
                   "  globalThis.field = ccui.TextField.create('name', 'DejaVu Sans', 12);"
                   "  globalThis.fieldHeard = [];"
                   "  field.addEventListener(function (sender, type) { fieldHeard.push(type); });"
                   "  scene.addChild(field);"
                   "  cc.director.runWithScene(scene);"
                   "  return 'ready';"
                   "})()"),
              "ready");
    Director* director = Director::getInstance();
    GLViewImpl* view = harness->view();
    director->mainLoop();
    // From here on a main loop pass follows each step, so its event is in the list before the next
    // step starts. The order matters: typing needs the field attached, and deleting needs the "a"
    // that was typed.
    eval("field.attachWithIME()");
    director->mainLoop();
    view->injectText("a");
    director->mainLoop();
    view->injectDeleteBackward();
    director->mainLoop();
    // Stands for the field losing its selection, which is expected to detach it and so to give the
    // last event, "detach".
    eval("field.didNotSelectSelf()");
    director->mainLoop();
    EXPECT_EQ(heardAs("fieldHeard",
                      {{"ccui.TextField.EVENT_ATTACH_WITH_IME", "attach"},
                       {"ccui.TextField.EVENT_DETACH_WITH_IME", "detach"},
                       {"ccui.TextField.EVENT_INSERT_TEXT", "insert"},
                       {"ccui.TextField.EVENT_DELETE_BACKWARD", "delete"}}),
              "attach,insert,delete,detach");
}

// Each of the window's mouse buttons, pressed and released, reaches a
// script's mouse listener as the constant of its name, and a move or a
// scroll with none held as unset.
TEST_F(ScriptConstantsTest, EachMouseButtonReachesTheScriptAsItsConstant) {
    ASSERT_TRUE(launch());
    ASSERT_TRUE(glReady());
    // One function serves all four kinds of mouse event and notes only the button, so the list
    // shows the order of events and not their kind. A press and a release of one button therefore
    // look alike and come as a pair.
    ASSERT_EQ(eval("(function () {"
                   "  globalThis.buttons = [];"
                   "  var heard = function (event) { buttons.push(event.getButton()); };"
                   "  var listener = cc.EventListener.create({event: cc.EventListener.MOUSE,"
                   "      onMouseDown: heard, onMouseUp: heard, onMouseMove: heard, onMouseScroll: heard});"
                   "  cc.eventManager.addListener(listener, 1);"
                   "  return 'ready';"
                   "})()"),
              "ready");
    GLViewImpl* view = harness->view();
    // Sent before any button is pressed, which gives the "unset" at the head of the list.
    view->injectCursorPosition(10, 10);
    // The window's buttons by their places on a mouse: left, right, middle,
    // then the side buttons.
    for (int button = GLFW_MOUSE_BUTTON_1; button <= GLFW_MOUSE_BUTTON_8; ++button) {
        // The release comes before the next press, so just one button is down at a time and none
        // is left when the wheel turns. GLFW counts from 0: left is 0, right 1, middle 2, and
        // GLFW_MOUSE_BUTTON_4 is 3, so the name's digit is one more than its value.
        view->injectMouseButton(button, GLFW_PRESS, 10, 10);
        view->injectMouseButton(button, GLFW_RELEASE, 10, 10);
    }
    view->injectScroll(0, 1, 10, 10);

    // One move, eight buttons with two events each and one scroll make 18 entries. Right comes
    // before middle because the loop follows GLFW's numbering.
    EXPECT_EQ(heardAs("buttons",
                      {{"cc.EventMouse.BUTTON_UNSET", "unset"},
                       {"cc.EventMouse.BUTTON_LEFT", "left"},
                       {"cc.EventMouse.BUTTON_RIGHT", "right"},
                       {"cc.EventMouse.BUTTON_MIDDLE", "middle"},
                       {"cc.EventMouse.BUTTON_4", "4"},
                       {"cc.EventMouse.BUTTON_5", "5"},
                       {"cc.EventMouse.BUTTON_6", "6"},
                       {"cc.EventMouse.BUTTON_7", "7"},
                       {"cc.EventMouse.BUTTON_8", "8"}}),
              "unset,left,left,right,right,middle,middle,4,4,5,5,6,6,7,7,8,8,unset");
}

// The skeleton's event kinds as a script names them are the kinds the
// animation node tells apart: each reaches the listener of its name.
TEST_F(ScriptConstantsTest, EachSkeletonEventTypeReachesItsListener) {
    ASSERT_TRUE(launch());
    // Never added to a scene or drawn, so the test has no need of glReady(). The node is counted
    // by references, and the one that comes with new is given back by release() at the end.
    auto* animation = new skeletal::SkeletonAnimation();
    std::string heard;
    // The listeners hold `heard` by reference and each adds its own word, so a kind sent to the
    // wrong listener changes the text, and so does one that reaches none or several.
    animation->setStartListener([&](int) { heard += "start,"; });
    animation->setEndListener([&](int) { heard += "end,"; });
    animation->setCompleteListener([&](int, int) { heard += "complete,"; });
    animation->setEventListener([&](int, spEvent*) { heard += "event,"; });
    for (const char* name : {"START", "END", "COMPLETE", "EVENT"}) {
        // The number comes from the game and not from the C header, which is the point of the
        // test. std::stoi throws on "undefined", so a missing constant fails here.
        const std::string value = eval(std::string("sp.ANIMATION_EVENT_TYPE.") + name);
        // Calls the node's handler directly, so no skeleton has to be loaded and no animation
        // played. The listeners above ignore their arguments, which is why a null event and a loop
        // count of 1 will do.
        animation->onAnimationStateEvent(0, static_cast<spEventType>(std::stoi(value)), nullptr, 1);
    }
    // The words stand in the order of the loop's names, each with its own comma, so the last one
    // leaves a comma at the end.
    EXPECT_EQ(heard, "start,end,complete,event,");
    animation->release();
}

// A constant handed to the engine, or compared with what the engine hands
// back, does what its name says: each expression is true in the game.
struct ConstantBehaviourCase {
    // Becomes the end of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    // A single script expression, since it is placed inside String(...). A case that needs several
    // statements wraps them in a function that it calls at once.
    const char* expression;
};

// googletest finds this by the type of its argument when it prints a parameter. Without it the
// struct would be shown as raw bytes, here two pointers, which say nothing and can change from run
// to run.
void PrintTo(const ConstantBehaviourCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the launching fixture and adds only the parameter interface. TestWithParam would bring in
// ::testing::Test a second time and make the base ambiguous.
class ScriptConstantBehaviour : public ScriptConstantsTest,
                                public ::testing::WithParamInterface<ConstantBehaviourCase> {};

TEST_P(ScriptConstantBehaviour, DoesWhatItsNameSays) {
    ASSERT_TRUE(launch());
    ASSERT_TRUE(glReady());
    const std::string expression = GetParam().expression;
    // The result must be the boolean true: an expression that gives 1 or a non-empty string
    // becomes "1" or that string, and fails. The expression is printed because the case's name
    // alone does not tell what was evaluated.
    EXPECT_EQ(eval("(function () { return String(" + expression + "); })()"), "true") << expression;
}

// Each flag of a group is one bit of its own.
#define MOSAIC_ONE_BIT_EACH(group)                                                     \
    "(function (g) { var seen = 0; return Object.keys(g).every(function (k) {"         \
    " var v = g[k]; var one = v > 0 && (v & (v - 1)) === 0 && !(seen & v); seen |= v;" \
    " return one; }); })(" group ")"

// In the one-bit check a value passes when v & (v - 1) is 0 and no earlier flag had its bit: 4 & 3
// is 0, so 4 passes, while 6 & 5 is 4, so 6 fails, and a second 4 fails against `seen`. In a
// column-major matrix the entries 3, 7, 11 and 15 are the bottom row, which is 0, 0, 0, 1 unless
// there is perspective. The custom projection case sets 2D first, so that it has a known matrix to
// keep, and goes back to 3D before it returns.
const ConstantBehaviourCase kConstantBehaviourCases[] = {
    // The director's projection kinds, each set and seen in the projection
    // matrix it gives (the director's stack 1, column-major): 2D is
    // orthographic (no perspective row), 3D a perspective, the default the
    // 3D one, and custom keeps whatever was loaded before.
    {"Projection2DIsOrthographic",
     "(function () { cc.director.setProjection(cc.Director.PROJECTION_2D);"
     " var m = cc.director.getMatrix(1);"
     " return m[3] === 0 && m[7] === 0 && m[11] === 0 && m[15] === 1; })()"},
    {"Projection3DIsAPerspective",
     "(function () { cc.director.setProjection(cc.Director.PROJECTION_3D);"
     " return cc.director.getMatrix(1)[11] !== 0; })()"},
    {"ProjectionDefaultIsThe3DOne",
     "(function () { cc.director.setProjection(cc.Director.PROJECTION_3D);"
     " var wanted = cc.director.getMatrix(1);"
     " cc.director.setProjection(cc.Director.PROJECTION_2D);"
     " cc.director.setProjection(cc.Director.PROJECTION_DEFAULT);"
     " var m = cc.director.getMatrix(1);"
     " return wanted.every(function (v, i) { return v === m[i]; }); })()"},
    {"ProjectionCustomKeepsTheLoadedMatrix",
     "(function () { cc.director.setProjection(cc.Director.PROJECTION_2D);"
     " var before = cc.director.getMatrix(1);"
     " cc.director.setProjection(cc.Director.PROJECTION_CUSTOM);"
     " var after = cc.director.getMatrix(1);"
     " cc.director.setProjection(cc.Director.PROJECTION_3D);"
     " return before.every(function (v, i) { return v === after[i]; }); })()"},
    {"CameraKindsAreWhatTheFactoriesMake",
     "cc.Camera.createPerspective(60, 1, 1, 100).getType() === cc.Camera.PERSPECTIVE &&"
     " cc.Camera.createOrthographic(10, 10, 1, 100).getType() === cc.Camera.ORTHOGRAPHIC"},
    {"ANewNodeIsSeenByTheDefaultCamera",
     "new cc.Node().getCameraMask() === cc.CameraFlag.DEFAULT &&"
     " cc.Camera.createPerspective(60, 1, 1, 100).getCameraFlag() === cc.CameraFlag.DEFAULT"},
    {"CameraFlagsAreOneBitEach", MOSAIC_ONE_BIT_EACH("cc.CameraFlag")},
    {"LightFlagsAreOneBitEach", MOSAIC_ONE_BIT_EACH("cc.LightFlag")},
    {"ANewLightIsLightZero",
     "cc.DirectionLight.create({x: 0, y: 0, z: -1}, cc.color(255, 255, 255)).getLightFlag()"
     " === cc.LightFlag.LIGHT0"},
    // A body is made dynamic, a space's own body is static, and a body made
    // kinematic has no finite mass.
    {"ChipmunkBodyKinds",
     "(function () { var b = new cp.Body(1, 1);"
     " var dynamic = b.getType() === cp.BODY_TYPE_DYNAMIC;"
     " b.setType(cp.BODY_TYPE_KINEMATIC);"
     " return dynamic && b.getMass() === Infinity &&"
     " new cp.Space().getStaticBody().getType() === cp.BODY_TYPE_STATIC; })()"},
    {"ThisMachineIsLinux",
     "cc.Application.getInstance().getTargetPlatform() === cc.Application.OS_LINUX"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ScriptConstantBehaviour,
                         mosaic_params::ValuesIn(kConstantBehaviourCases),
                         [](const ::testing::TestParamInfo<ConstantBehaviourCase>& info) {
                             // Names the test after its case, as in
                             // DoesWhatItsNameSays/ChipmunkBodyKinds, so one case can be picked
                             // out with a filter. The default would be a bare index that shifts
                             // when a case is put in.
                             return std::string(info.param.name);
                         });

#undef MOSAIC_ONE_BIT_EACH

TEST(ScriptConstantsTable, NamesAreUpperSnakeAndUniquePerTarget) {
    // The second choice lets a name begin with a digit, as PROJECTION_ has no part in a bare "2D".
    // Neither choice allows a leading underscore or a small letter, and regex_match wants the
    // whole name to fit, not a piece of it.
    const std::regex upperSnake("[A-Z][A-Z0-9_]*|[0-9][A-Z0-9_]*");
    std::set<std::string> seen;
    for (const ScriptConstant& c : scriptConstants()) {
        const std::string path = std::string(c.target) + "." + c.name;
        EXPECT_TRUE(std::regex_match(c.name, upperSnake)) << path;
        // The key is the full path, so the same name on two targets is no clash: cc.Label.FONT_TTF
        // and ccui.Button.FONT_TTF are different entries.
        EXPECT_TRUE(seen.insert(path).second) << path << " is defined twice: the second row would replace the first";
    }
}

// Shares its name with a struct in the save folder test. Each lies in its own inner namespace,
// which keeps them two different types even when both tests are linked into one program.
struct NameCase {
    const char* enumerator;
    const char* name;
};

// Checks a conversion from text to text, so it derives from the plain parameter fixture and starts
// no game.
class ScriptConstantNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ScriptConstantNames, UpperSnakeCase) {
    EXPECT_EQ(scriptConstantName(GetParam().enumerator), GetParam().name);
}

// Each row pins one rule of the conversion. A run of capitals is split before the one that starts
// a word, so TMXOrientationOrtho gives TMX_ORIENTATION_ORTHO, but a run at the end stays whole, as
// CSV does. Digits stay with the word before them, as in BASE64, and S3TC is not split after its
// 3. The underscore of _2D is dropped: C++ needs it because an identifier cannot begin with a
// digit, and a script's constant does not carry it. Names already in upper case come out
// unchanged.
INSTANTIATE_TEST_SUITE_P(Table, ScriptConstantNames,
                         mosaic_params::Values(NameCase{"ENDED", "ENDED"}, NameCase{"Left", "LEFT"},
                                           NameCase{"TMXOrientationOrtho", "TMX_ORIENTATION_ORTHO"},
                                           NameCase{"TMXLayerAttribCSV", "TMX_LAYER_ATTRIB_CSV"},
                                           NameCase{"_2D", "2D"}, NameCase{"S3TC_DXT1", "S3TC_DXT1"},
                                           NameCase{"USER1", "USER1"}, NameCase{"Initializing", "INITIALIZING"},
                                           NameCase{"TMXLayerAttribBase64", "TMX_LAYER_ATTRIB_BASE64"}));

}  // namespace script_constants_test
}  // namespace mosaic
