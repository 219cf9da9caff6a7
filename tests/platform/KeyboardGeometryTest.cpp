/*
 * Feeds hand-computed rectangles through the keyboard geometry functions and compares the results
 * within a small tolerance. The tests cover turning reported keyboard frames to the interface's
 * orientation, taking them on through pixels, viewport offset and design units, placing the caret,
 * and moving the view's frame out of the keyboard's way. A test that needs a KeyboardViewGeometry
 * builds its own and leaves the fields it does not set at their defaults, so the tests share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/platform/linux/KeyboardGeometry.h"

namespace mosaic {
namespace keyboard_geometry_test {

// Checks the four parts one by one, so a failure shows which of them is off, and the text in what
// tells begin from end. The tolerance of 1e-3 absorbs float rounding; a slip of a whole unit still
// fails.
void expectRectNear(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3f) << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3f) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3f) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3f) << what;
}

struct KeyboardTurnCase {
    const char* name;
    InterfaceOrientation orientation;
    Rect begin;  // as reported, view points
    // Holds for begin and end alike, since the test passes the same rectangle for both.
    Rect expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyboardTurnCase; otherwise a row would be printed as raw bytes.
void PrintTo(const KeyboardTurnCase& c, std::ostream* os) { *os << c.name; }

class KeyboardGeometryTurnTest : public ::testing::TestWithParam<KeyboardTurnCase> {};

// A 320 × 480 view, scale 1 everywhere: only the turn shows.
TEST_P(KeyboardGeometryTurnTest, TurnsFramesToTheInterface) {
    const KeyboardTurnCase& c = GetParam();
    KeyboardViewGeometry geometry;
    geometry.viewSize = Size(320, 480);
    geometry.orientation = c.orientation;
    // LandscapeLeft traced: (0, 0, 162, 480) swaps to a size of 480 × 162 in a view of 480 × 320,
    // x takes the old y, 0, and y becomes 320 − 0 − 162 = 158.
    const KeyboardNotificationInfo info = keyboardInfoInDesignUnits(c.begin, c.begin, 0.25f, geometry);
    expectRectNear(info.begin, c.expected, "begin");
    expectRectNear(info.end, c.expected, "end");
    EXPECT_FLOAT_EQ(info.duration, 0.25f);
}

// The lambda at the end makes each row's name part of the test's name, so names must be unique and
// hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyboardGeometryTurnTest,
    mosaic_params::Values(
        // y := view height − y − height
        KeyboardTurnCase{"Portrait", InterfaceOrientation::PORTRAIT, Rect(0, 264, 320, 216), Rect(0, 0, 320, 216)},
        // x := view width − (x + width)
        KeyboardTurnCase{"UpsideDown", InterfaceOrientation::PORTRAIT_UPSIDE_DOWN, Rect(10, 0, 300, 216),
                         Rect(10, 0, 300, 216)},
        // sizes swap (view 480 × 320), then (y, 320 − x − height)
        KeyboardTurnCase{"LandscapeLeft", InterfaceOrientation::LANDSCAPE_LEFT, Rect(0, 0, 162, 480),
                         Rect(0, 158, 480, 162)},
        // sizes swap, then (y, x)
        KeyboardTurnCase{"LandscapeRight", InterfaceOrientation::LANDSCAPE_RIGHT, Rect(158, 0, 162, 480),
                         Rect(0, 158, 480, 162)},
        KeyboardTurnCase{"Unknown", InterfaceOrientation::UNKNOWN, Rect(1, 2, 3, 4), Rect(1, 2, 3, 4)}),
    [](const ::testing::TestParamInfo<KeyboardTurnCase>& info) { return info.param.name; });

TEST(KeyboardGeometryTest, FramesAlreadyInTheInterfaceAreNotTurned) {
    KeyboardViewGeometry geometry;
    geometry.viewSize = Size(320, 480);
    geometry.orientation = InterfaceOrientation::LANDSCAPE_LEFT;
    // This flag alone keeps the frame as it is. Turned as LANDSCAPE_LEFT it would come out as
    // (264, 0, 216, 320).
    geometry.framesArePortrait = true;
    const KeyboardNotificationInfo info =
        keyboardInfoInDesignUnits(Rect(0, 264, 320, 216), Rect(0, 264, 320, 216), 0, geometry);
    expectRectNear(info.begin, Rect(0, 264, 320, 216), "begin");
}

TEST(KeyboardGeometryTest, PixelsThenNegativeViewportThenDesignUnits) {
    // 2× screen, viewport 58 pixels below the frame (a NO_BORDER fit), 2 pixels per unit.
    KeyboardViewGeometry geometry;
    geometry.viewSize = Size(320, 480);
    // With no turn to apply, the numbers below come from the scales and the viewport alone.
    geometry.orientation = InterfaceOrientation::UNKNOWN;
    geometry.contentScaleFactor = 2.0f;
    geometry.viewportY = -58.0f;
    geometry.scaleX = 2.0f;
    geometry.scaleY = 2.0f;
    const KeyboardNotificationInfo info =
        keyboardInfoInDesignUnits(Rect(0, 10, 320, 216), Rect(0, 10, 320, 216), 0, geometry);
    // begin: (0, 20 − 58, 640, 432 + 58) / 2; end keeps its y.
    expectRectNear(info.begin, Rect(0, -19, 320, 245), "begin lowered and enlarged");
    // Equal inputs come out 29 units apart in y, 58 pixels over 2, so swapping begin and end would
    // fail here.
    expectRectNear(info.end, Rect(0, 10, 320, 245), "end enlarged only");
}

TEST(KeyboardGeometryTest, NonNegativeViewportLeavesFramesAlone) {
    KeyboardViewGeometry geometry;
    geometry.orientation = InterfaceOrientation::UNKNOWN;
    // A positive offset must neither shift nor enlarge the frame; the negative one in the test
    // above does both to begin.
    geometry.viewportY = 30.0f;
    const KeyboardNotificationInfo info = keyboardInfoInDesignUnits(Rect(0, 10, 5, 5), Rect(0, 10, 5, 5), 0, geometry);
    expectRectNear(info.begin, Rect(0, 10, 5, 5), "begin");
}

TEST(KeyboardGeometryTest, CaretSitsAboveTheKeyboardWithNoHeight) {
    // The fraction of 12.9 is dropped, not rounded: y is 480 − (216 + 12) = 252, where 13 would
    // give 251. The width is the keyboard's.
    const Rect caret = caretRectAfterKeyboardShow(Rect(0, 0, 320, 216), 480, 12.9f);
    expectRectNear(caret, Rect(0, 480 - (216 + 12), 320, 0), "caret");
}

struct KeyboardMoveCase {
    const char* name;
    InterfaceOrientation orientation;
    // In design units, while the expected frame is in points. A negative distance gives back the
    // original frame instead of moving it the other way.
    float distance;
    Rect expected;
};

void PrintTo(const KeyboardMoveCase& c, std::ostream* os) { *os << c.name; }

class KeyboardGeometryMoveTest : public ::testing::TestWithParam<KeyboardMoveCase> {};

TEST_P(KeyboardGeometryMoveTest, MovesTheViewOutOfTheWay) {
    KeyboardViewGeometry geometry;
    geometry.orientation = GetParam().orientation;
    geometry.scaleY = 3.0f;  // 30 units × 3 px / 2 px per point = 45 points
    geometry.contentScaleFactor = 2.0f;
    // The 45 points come off y in portrait (200 to 155) and are added upside down (245); in
    // landscape they move x, to 55 or 145. Only scaleY is set above, so the vertical scale
    // converts the distance even where x moves.
    const Rect original(100, 200, 320, 480);
    expectRectNear(frameForKeyboardMove(original, GetParam().distance, geometry), GetParam().expected, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyboardGeometryMoveTest,
    mosaic_params::Values(KeyboardMoveCase{"Portrait", InterfaceOrientation::PORTRAIT, 30, Rect(100, 155, 320, 480)},
                      KeyboardMoveCase{"UpsideDown", InterfaceOrientation::PORTRAIT_UPSIDE_DOWN, 30,
                                       Rect(100, 245, 320, 480)},
                      KeyboardMoveCase{"LandscapeLeft", InterfaceOrientation::LANDSCAPE_LEFT, 30,
                                       Rect(55, 200, 320, 480)},
                      KeyboardMoveCase{"LandscapeRight", InterfaceOrientation::LANDSCAPE_RIGHT, 30,
                                       Rect(145, 200, 320, 480)},
                      KeyboardMoveCase{"NegativeGoesBack", InterfaceOrientation::PORTRAIT, -30,
                                       Rect(100, 200, 320, 480)},
                      KeyboardMoveCase{"UnknownStays", InterfaceOrientation::UNKNOWN, 30, Rect(100, 200, 320, 480)}),
    [](const ::testing::TestParamInfo<KeyboardMoveCase>& info) { return info.param.name; });

}  // namespace keyboard_geometry_test
}  // namespace mosaic
