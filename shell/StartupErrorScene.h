#pragma once

// What a window shows in place of the game when a start-up script failed:
// the error's report, as the log got it (file:line:message, then the stack),
// in plain text on a plain colour, until the player closes the window. It is
// made by the shell itself, so it needs no script.

#include <cstddef>
#include <string>

#include "engine/foundation/Geometry.h"
#include "engine/foundation/Vec2.h"

namespace mosaic {

class Scene;

// The colours and sizes of the screen, in one place.
struct StartupErrorStyle {
    static constexpr unsigned char kBackgroundRed = 38;
    static constexpr unsigned char kBackgroundGreen = 76;
    static constexpr unsigned char kBackgroundBlue = 132;
    static constexpr const char* kFont = "DejaVu Sans Mono";
    static constexpr const char* kHeading = "Error";
    static constexpr float kHeadingFontSize = 24.0f;
    // The report's text gets smaller down to the last size before any of
    // it is cut.
    static constexpr float kLargestFontSize = 16.0f;
    static constexpr float kSmallestFontSize = 10.0f;
    static constexpr float kFontSizeStep = 2.0f;
    // Points kept free at the edges and between the heading and the report.
    static constexpr float kMargin = 16.0f;
    // A longer line of the report (a message of a whole data file) shows
    // this many bytes and says that the rest is in the log.
    static constexpr size_t kLongestLine = 600;
};

// The report's text as it fits the room: the font size it is drawn at and
// the lines that show. A report taller than the room at the smallest size
// keeps its first lines and ends with one naming how many more the log has;
// an overlong line is cut and says so.
struct StartupErrorText {
    float fontSize = StartupErrorStyle::kLargestFontSize;
    std::string text;
    size_t linesCut = 0;
    size_t longLinesCut = 0;
};

// Fits the report into a column of that width and height (points): the
// largest font size at which all of it shows, else the smallest with the
// lines that fit. Needs a GL context (the text is measured as drawn).
StartupErrorText fitStartupErrorText(const std::string& report, const Size& room);

// The scene: the background over the visible rectangle, the heading and the
// fitted report, wrapped to its width. Autoreleased.
Scene* createStartupErrorScene(const std::string& report, const Vec2& visibleOrigin, const Size& visibleSize);

}  // namespace mosaic
