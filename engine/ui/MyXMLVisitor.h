#pragma once

#include <tinyxml2.h>

#include <string>
#include <vector>

#include "engine/foundation/Color.h"

namespace mosaic {
namespace ui {

class RichText;

// Walks rich-text markup and adds the elements it describes to a RichText:
// font, b, i, u, del, small, big and a change the style of the text inside
// them; img and br make an image and a line break.
class MyXMLVisitor : public tinyxml2::XMLVisitor {
public:
    struct FontAttributes {
        std::string face;
        std::string url;
        float fontSize = -1.0f;
        Color3B color;
        bool hasColor = false;
        bool bold = false;
        bool italics = false;
        bool underline = false;
        bool strikethrough = false;
    };

    explicit MyXMLVisitor(RichText* richText) : _richText(richText) {}

    bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* firstAttribute) override;
    bool VisitExit(const tinyxml2::XMLElement& element) override;
    bool Visit(const tinyxml2::XMLText& text) override;

    // What the innermost style says, or the defaults.
    Color3B getColor() const;
    float getFontSize() const;
    std::string getFace() const;
    std::string getURL() const;
    bool getBold() const;
    bool getItalics() const;
    bool getUnderline() const;
    bool getStrikethrough() const;

    // "#rrggbb"; anything else is white.
    static Color3B parseColor(const char* value);

private:
    void pushBackFontElement(const FontAttributes& attributes) { _fontElements.push_back(attributes); }
    void popBackFontElement();

    std::vector<FontAttributes> _fontElements;
    RichText* _richText = nullptr;
};

}  // namespace ui
}  // namespace mosaic
