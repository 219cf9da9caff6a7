/*
 * Builds the scene that shows a start-up error, and fits the report's text into the space it has.
 * createStartupErrorScene lays things out from the top down: background, heading, then the report
 * in the height that is left. fitStartupErrorText shortens overlong lines, tries the font sizes
 * from large to small, and drops trailing lines only when the smallest size is still too tall.
 * Measuring and drawing share one label helper, so the text wraps the same way in both.
 */
#include "shell/StartupErrorScene.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/foundation/Color.h"
#include "engine/foundation/Types.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace mosaic {

namespace {

Label* startupErrorLabel(const std::string& text, float fontSize, float width) {
    // The width makes the text wrap; the height of 0 sets no limit, so the content size tells how
    // tall the wrapped text is.
    Label* label = Label::createWithSystemFont(text, StartupErrorStyle::kFont, fontSize, Size(width, 0),
                                               TextHAlignment::LEFT, TextVAlignment::TOP);
    if (!label) return nullptr;
    label->setTextColor(Color4B::WHITE);
    // Anchored at the top left corner, so a position names where the text starts and the lines run
    // down from it.
    label->setAnchorPoint(Vec2(0.0f, 1.0f));
    return label;
}

// The height the text takes wrapped to the width, as the label draws it.
float startupErrorHeight(const std::string& text, float fontSize, float width) {
    Label* label = startupErrorLabel(text, fontSize, width);
    // A label that cannot be made measures 0 and so counts as fitting.
    return label ? label->getContentSize().height : 0.0f;
}

std::vector<std::string> startupErrorLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t begin = 0;
    // The "<=" keeps the empty line after a final newline: "a\n" gives "a" and "". Empty text
    // gives one empty line, so the result has at least one entry, which fitStartupErrorText relies
    // on.
    while (begin <= text.size()) {
        const size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            lines.push_back(text.substr(begin));
            break;
        }
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

// The line held to kLongestLine bytes, cut before a UTF-8 character; true
// when it was cut.
bool startupErrorCutLine(std::string* line) {
    if (line->size() <= StartupErrorStyle::kLongestLine) return false;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to the byte
    // that starts it. With a three-byte character at bytes 599 to 601, end goes from 600 to 599
    // and the whole character is dropped.
    size_t end = StartupErrorStyle::kLongestLine;
    while (end > 0 && (static_cast<unsigned char>((*line)[end]) & 0xC0) == 0x80) --end;
    line->resize(end);
    *line += " ... (the rest of the line is in the log)";
    return true;
}

std::string startupErrorJoin(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += '\n';
        text += lines[i];
    }
    return text;
}

// The first `count` lines, then the line saying how many more there are.
std::string startupErrorFirstLines(const std::vector<std::string>& lines, size_t count) {
    std::string text;
    for (size_t i = 0; i < count && i < lines.size(); ++i) {
        if (i) text += '\n';
        text += lines[i];
    }
    // With 40 lines and a count of 12 the note says 28 more lines; when nothing is left out there
    // is no note.
    if (count < lines.size()) {
        char note[96];
        std::snprintf(note, sizeof note, "\n... %zu more line%s of the report in the log", lines.size() - count,
                      lines.size() - count == 1 ? "" : "s");
        text += note;
    }
    return text;
}

}  // namespace

StartupErrorText fitStartupErrorText(const std::string& report, const Size& room) {
    StartupErrorText fitted;
    std::vector<std::string> lines = startupErrorLines(report);
    // Long lines are shortened before any measuring, so the sizes are tried on the text that will
    // really show.
    for (std::string& line : lines) {
        if (startupErrorCutLine(&line)) ++fitted.longLinesCut;
    }
    fitted.text = startupErrorJoin(lines);
    // The sizes tried are 16, 14, 12 and 10. When none fits, fontSize stays at 10 for the search
    // below.
    for (float size = StartupErrorStyle::kLargestFontSize; size >= StartupErrorStyle::kSmallestFontSize;
         size -= StartupErrorStyle::kFontSizeStep) {
        fitted.fontSize = size;
        if (startupErrorHeight(fitted.text, size, room.width) <= room.height) return fitted;
    }
    // Too long even small: the most leading lines that fit with the note.
    // The located message, the first line, shows whatever its height.
    size_t fits = 1;
    // A binary search, which works because more lines never take less height. One line is accepted
    // unmeasured, and the full count has just failed, so counts from 2 to size - 1 remain. With 9
    // lines it tries 5 first; if 5 fits and then 7 and 6 do not, 5 lines stay and linesCut is 4. A
    // single line makes high 0 and skips the loop.
    size_t low = 2;
    size_t high = lines.size() - 1;
    while (low <= high) {
        const size_t middle = low + (high - low) / 2;
        if (startupErrorHeight(startupErrorFirstLines(lines, middle), fitted.fontSize, room.width) <= room.height) {
            fits = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    fitted.text = startupErrorFirstLines(lines, fits);
    fitted.linesCut = lines.size() - fits;
    return fitted;
}

Scene* createStartupErrorScene(const std::string& report, const Vec2& visibleOrigin, const Size& visibleSize) {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    LayerColor* background = LayerColor::create(
        Color4B(StartupErrorStyle::kBackgroundRed, StartupErrorStyle::kBackgroundGreen,
                StartupErrorStyle::kBackgroundBlue, 255),
        visibleSize.width, visibleSize.height);
    if (background) {
        background->setPosition(visibleOrigin);
        scene->addChild(background);
    }
    const float margin = StartupErrorStyle::kMargin;
    // The floor of 1 keeps the width positive when the visible area is narrower than its two
    // margins.
    const float width = std::max(visibleSize.width - 2.0f * margin, 1.0f);
    const float left = visibleOrigin.x + margin;
    float top = visibleOrigin.y + visibleSize.height - margin;
    if (Label* heading = startupErrorLabel(StartupErrorStyle::kHeading, StartupErrorStyle::kHeadingFontSize, width)) {
        heading->setPosition(Vec2(left, top));
        scene->addChild(heading);
        top -= heading->getContentSize().height + margin;
    }
    // The report gets what lies between top and the lower margin. In a 640-point height from
    // origin 0 with a heading 28 tall, top goes from 624 to 580 and the room is 564 high.
    const Size room(width, std::max(top - visibleOrigin.y - margin, 1.0f));
    const StartupErrorText fitted = fitStartupErrorText(report, room);
    if (Label* text = startupErrorLabel(fitted.text, fitted.fontSize, width)) {
        text->setPosition(Vec2(left, top));
        scene->addChild(text);
    }
    return scene;
}

}  // namespace mosaic
