/*
 * Turns parsed markup into rich-text elements by keeping a stack of styles. Entering a style
 * element pushes an entry holding just what that element sets, and leaving it pops the entry. When
 * text is visited, the getters combine the stack into one style: colour, size, face and URL come
 * from the innermost entry that sets them, while bold, italics, underline and strikethrough hold
 * if some entry turns them on. Images and line breaks are added directly and leave the stack
 * alone.
 */
#include "engine/ui/MyXMLVisitor.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/ui/RichElement.h"
#include "engine/ui/RichText.h"

namespace mosaic {
namespace ui {

namespace {
// Returns -1 for a character that is no hex digit, which parseColor tests for. For example, 'c'
// gives 2 + 10 = 12.
int xmlVisitorHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Must name exactly the elements for which VisitEnter pushes an entry. A name missing here would
// leave its style in force after the element ends, and an extra one would pop the style of an
// outer element.
bool isStyleElement(const char* name) {
    for (const char* style : {"font", "b", "i", "u", "del", "small", "big", "a"}) {
        if (std::strcmp(name, style) == 0) return true;
    }
    return false;
}
}  // namespace

Color3B MyXMLVisitor::parseColor(const char* value) {
    const Color3B white(255, 255, 255);
    if (!value || std::strlen(value) != 7) return white;
    unsigned int channels[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // Channel i takes the digits at 1 + 2i and 2 + 2i. For "#ff8000" that gives 15 * 16 + 15 =
        // 255, then 8 * 16 + 0 = 128, then 0.
        const int high = xmlVisitorHexDigit(value[1 + 2 * i]);
        const int low = xmlVisitorHexDigit(value[2 + 2 * i]);
        if (high < 0 || low < 0) return white;
        channels[i] = static_cast<unsigned int>(high * 16 + low);
    }
    return Color3B(static_cast<uint8_t>(channels[0]), static_cast<uint8_t>(channels[1]),
                   static_cast<uint8_t>(channels[2]));
}

Color3B MyXMLVisitor::getColor() const {
    for (auto it = _fontElements.rbegin(); it != _fontElements.rend(); ++it) {
        // Every colour is a valid value, white and black included, so a separate flag tells
        // whether the entry sets one.
        if (it->hasColor) return it->color;
    }
    return Color3B(255, 255, 255);
}

float MyXMLVisitor::getFontSize() const {
    for (auto it = _fontElements.rbegin(); it != _fontElements.rend(); ++it) {
        // -1 marks an entry that sets no size. It is assigned and compared unchanged, so the exact
        // float comparison is reliable.
        if (it->fontSize != -1.0f) return it->fontSize;
    }
    return 12.0f;
}

std::string MyXMLVisitor::getFace() const {
    for (auto it = _fontElements.rbegin(); it != _fontElements.rend(); ++it) {
        if (!it->face.empty()) return it->face;
    }
    return "fonts/Marker Felt.ttf";
}

std::string MyXMLVisitor::getURL() const {
    for (auto it = _fontElements.rbegin(); it != _fontElements.rend(); ++it) {
        // An a element without href has an empty URL here, so the link of an enclosing a stays in
        // force.
        if (!it->url.empty()) return it->url;
    }
    return "";
}

// The style flags add up: an inner element cannot switch off what an outer one turned on, so the
// search order does not matter. The three getters that follow work the same way.
bool MyXMLVisitor::getBold() const {
    for (const FontAttributes& entry : _fontElements)
        if (entry.bold) return true;
    return false;
}

bool MyXMLVisitor::getItalics() const {
    for (const FontAttributes& entry : _fontElements)
        if (entry.italics) return true;
    return false;
}

bool MyXMLVisitor::getUnderline() const {
    for (const FontAttributes& entry : _fontElements)
        if (entry.underline) return true;
    return false;
}

bool MyXMLVisitor::getStrikethrough() const {
    for (const FontAttributes& entry : _fontElements)
        if (entry.strikethrough) return true;
    return false;
}

void MyXMLVisitor::popBackFontElement() {
    if (!_fontElements.empty()) _fontElements.pop_back();
}

// The new entry is pushed at the very end, so getFontSize() and getColor() still answer for the
// surrounding style while the element is being read. Returning true tells tinyxml2 to go on into
// the children.
bool MyXMLVisitor::VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute*) {
    const char* name = element.Name();
    FontAttributes attributes;
    if (std::strcmp(name, "font") == 0) {
        if (const char* size = element.Attribute("size")) {
            // strtod stops at the first character that does not fit, so "18px" gives 18, while
            // "abc" gives 0 and is passed over.
            const double value = std::strtod(size, nullptr);
            // A size that is no size at all leaves the outer one in force.
            if (std::isfinite(value) && value > 0.0) attributes.fontSize = static_cast<float>(value);
        }
        if (const char* color = element.Attribute("color")) {
            // A colour that cannot be read comes back as white and is still marked as set, so it
            // replaces the outer colour.
            attributes.color = parseColor(color);
            attributes.hasColor = true;
        }
        if (const char* face = element.Attribute("face")) attributes.face = face;
    } else if (std::strcmp(name, "b") == 0) {
        attributes.bold = true;
    } else if (std::strcmp(name, "i") == 0) {
        attributes.italics = true;
    } else if (std::strcmp(name, "u") == 0) {
        attributes.underline = true;
    } else if (std::strcmp(name, "del") == 0) {
        attributes.strikethrough = true;
    } else if (std::strcmp(name, "small") == 0) {
        // Relative to the surrounding size, so nesting multiplies: from the default 12, one small
        // gives about 9.6 and a second about 7.68.
        attributes.fontSize = static_cast<float>(static_cast<double>(getFontSize()) * 0.8);
    } else if (std::strcmp(name, "big") == 0) {
        attributes.fontSize = static_cast<float>(static_cast<double>(getFontSize()) * 1.25);
    } else if (std::strcmp(name, "a") == 0) {
        // A font element inside the link can still change the blue, since the innermost colour
        // wins, but the underline cannot be removed.
        attributes.color = Color3B(0, 0, 255);
        attributes.hasColor = true;
        attributes.underline = true;
        if (const char* href = element.Attribute("href")) attributes.url = href;
    } else if (std::strcmp(name, "img") == 0) {
        const char* src = element.Attribute("src");
        if (src && _richText) {
            RichElementImage* image = RichElementImage::create(0, getColor(), 255, src);
            if (image) {
                // Each dimension is set only if its attribute is present. atoi gives 0 for text
                // that does not start with a number.
                if (const char* height = element.Attribute("height")) image->setHeight(std::atoi(height));
                if (const char* width = element.Attribute("width")) image->setWidth(std::atoi(width));
                _richText->pushBackElement(image);
            }
        }
        return true;
    } else if (std::strcmp(name, "br") == 0) {
        if (_richText) _richText->pushBackElement(RichElementNewLine::create(0, getColor(), 255));
        return true;
    } else {
        // An unknown element pushes nothing, so its text is still shown in the surrounding style.
        return true;
    }
    pushBackFontElement(attributes);
    return true;
}

bool MyXMLVisitor::VisitExit(const tinyxml2::XMLElement& element) {
    if (isStyleElement(element.Name())) popBackFontElement();
    return true;
}

// Each run of text becomes one element carrying the style in force at that point, so text within
// both b and i gets both flags. The URL flag is set just when some enclosing link supplies an
// address.
bool MyXMLVisitor::Visit(const tinyxml2::XMLText& text) {
    if (!_richText) return true;
    const char* value = text.Value();
    uint32_t flags = 0;
    if (getItalics()) flags |= RichElementText::ITALICS_FLAG;
    if (getBold()) flags |= RichElementText::BOLD_FLAG;
    if (getUnderline()) flags |= RichElementText::UNDERLINE_FLAG;
    if (getStrikethrough()) flags |= RichElementText::STRIKETHROUGH_FLAG;
    const std::string url = getURL();
    if (!url.empty()) flags |= RichElementText::URL_FLAG;
    _richText->pushBackElement(
        RichElementText::create(0, getColor(), 255, value ? value : "", getFace(), getFontSize(), flags, url));
    return true;
}

}  // namespace ui
}  // namespace mosaic
