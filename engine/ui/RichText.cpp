/*
 * Lays out a list of rich elements as rows of child nodes. Edits to the list and changes of wrap
 * or size mode only raise _formatTextDirty; formatText later drops the old children, walks the
 * elements to fill _elementRenders with labels, sprites and custom nodes, and formatRenderers
 * positions them and adds them to the widget. When wrapping, _leftSpaceWidth carries the room left
 * in the current row from one element to the next, so elements must be handled in order and a row
 * must be open first. The rows hold references of their own only while a layout runs.
 */
#include "engine/ui/RichText.h"

#include <tinyxml2.h>

#include <algorithm>
#include <new>

#include "engine/foundation/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ListenerComponent.h"
#include "engine/ui/MyXMLVisitor.h"

namespace mosaic {
namespace ui {

namespace {
// Byte offset of each character start of UTF-8 text, then the text's size.
std::vector<std::size_t> richTextCharOffsets(const std::string& text) {
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character; every other byte starts one. The bytes
        // 61 C3 A9 are two characters, so the result is {0, 1, 3}.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) offsets.push_back(i);
    }
    // This closing entry lets offsets[k] be the byte length of the first k characters for every k
    // up to the count, and makes the count the size minus one. Empty text gives {0}.
    offsets.push_back(text.size());
    return offsets;
}


// The first `count` characters, cut on character boundaries.
std::string richTextPrefix(const std::string& text, const std::vector<std::size_t>& offsets, int count) {
    if (count <= 0) return "";
    const std::size_t last = offsets.size() - 1;
    // With offsets {0, 1, 3}, a count of 1 yields one byte, 2 yields all three, and 9 is clamped
    // to 2.
    const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(count), last);
    return text.substr(0, offsets[index]);
}

// Whatever is not an ASCII letter or digit is a break: spaces, punctuation and the lead byte of
// every multi-byte character. Text in a non-Latin script can therefore be cut at each of its
// characters.
bool richTextIsBreakChar(const std::string& text, std::size_t byteOffset) {
    const unsigned char c = static_cast<unsigned char>(text[byteOffset]);
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return !alnum;
}

// Unlike isspace, this does not depend on the locale and takes negative char values.
bool richTextIsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Only A to Z change; the bytes of multi-byte characters pass through as they are.
std::string richTextLower(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}
}  // namespace

RichText::~RichText() {
    // Each entry was retained by pushToContainer, so anything still in the rows is given back
    // here. After a finished layout they are empty.
    for (auto& row : _elementRenders) {
        for (Node* node : row) node->release();
    }
    _elementRenders.clear();
    _richElements.clear();
}

RichText* RichText::create() {
    return initAutoreleased(new (std::nothrow) RichText(), [](RichText& text) { return text.init(); });
}

RichText* RichText::createWithXML(const std::string& xml) {
    return initAutoreleased(new (std::nothrow) RichText(), [&](RichText& text) { return text.initWithXML(xml); });
}

bool RichText::init() { return Widget::init(); }

bool RichText::initWithXML(const std::string& xml) {
    if (!Widget::init()) return false;
    // The wrapper gives the document a single root element and carries a default face, size and
    // color. The markup goes in unescaped because its tags have to be parsed.
    const std::string document = "<font face=\"Verdana\" size=\"12\" color=\"#ffffff\">" + xml + "</font>";
    // The first argument has the parser turn entities into their characters. Whitespace inside
    // text is kept rather than collapsed, so runs of spaces reach the layout.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(document.c_str(), document.size()) != tinyxml2::XML_SUCCESS) {
        log("RichText: markup refused: %s", doc.ErrorStr());
        return false;
    }
    // The walk starts only after the whole document has parsed, so refused markup adds no
    // elements.
    MyXMLVisitor visitor(this);
    doc.Accept(&visitor);
    return true;
}

// Case does not matter, but something must follow the scheme: "MAILTO:x" passes, "mailto:" alone
// does not. A leading space or any other scheme fails too, and pushTextLabel then leaves the label
// without a listener.
bool RichText::isOpenableLinkURL(const std::string& url) {
    const std::string lower = richTextLower(url);
    for (const char* scheme : {"http://", "https://", "mailto:"}) {
        const std::string prefix(scheme);
        if (lower.size() > prefix.size() && lower.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

// ---------------------------------------------------------------- elements

bool RichText::chargeUnplaced(const RichElement* element) {
    if (element->_type != RichElement::Type::TEXT) return true;
    const auto* text = static_cast<const RichElementText*>(element);
    // As makeTextLabel makes it: a font file's quads, else the system font.
    const bool quads = FileUtils::getInstance()->isFileExist(text->_fontName);
    // The font kind changes the estimate, so the file test above has to stay the same as the one
    // in makeTextLabel.
    const size_t bytes = Label::contentBytesFor(
        text->_text, quads ? Label::FontKind::TTF : Label::FontKind::SYSTEM_FONT);
    // An estimate of zero skips the account. On a refusal the callers leave the element out of the
    // list.
    return bytes == 0 || _unplacedCharge.charge(bytes, "a rich text", "its element's label");
}

void RichText::insertElement(RichElement* element, int index) {
    if (!element || index < 0 || static_cast<std::size_t>(index) > _richElements.size()) return;
    // Charged after the other checks, so a call rejected for its index costs nothing. An index
    // equal to the list size is valid and appends.
    if (!chargeUnplaced(element)) return;
    _richElements.insert(static_cast<std::size_t>(index), element);
    _formatTextDirty = true;
}

void RichText::pushBackElement(RichElement* element) {
    if (!element || !chargeUnplaced(element)) return;
    _richElements.pushBack(element);
    _formatTextDirty = true;
}

// The bytes charged for a removed text stay counted until the next layout resets the whole charge.
void RichText::removeElement(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _richElements.size()) return;
    _richElements.erase(_richElements.begin() + index);
    _formatTextDirty = true;
}

// The layout becomes stale even if the element was not in the list.
void RichText::removeElement(RichElement* element) {
    _richElements.eraseObject(element);
    _formatTextDirty = true;
}

void RichText::setWrapMode(WrapMode wrapMode) {
    if (_wrapMode == wrapMode) return;
    _wrapMode = wrapMode;
    _formatTextDirty = true;
}

void RichText::ignoreContentAdaptWithSize(bool ignore) {
    if (_ignoreSize == ignore) return;
    // formatText does nothing while this flag is down, so it goes up before the base class call: a
    // layout run from within that call would otherwise be skipped.
    _formatTextDirty = true;
    Widget::ignoreContentAdaptWithSize(ignore);
}

void RichText::adaptRenderers() { formatText(); }

// ---------------------------------------------------------------- layout

Label* RichText::makeTextLabel(const std::string& text, const std::string& fontName, float fontSize,
                               uint32_t flags) {
    Label* label = nullptr;
    if (FileUtils::getInstance()->isFileExist(fontName)) {
        label = Label::createWithTTF(text, fontName, fontSize, Size(0, 0), TextHAlignment::LEFT, TextVAlignment::TOP);
    }
    // A font file that cannot be loaded falls back to the system font.
    if (!label) {
        label = Label::createWithSystemFont(text, fontName, fontSize, Size(0, 0), TextHAlignment::LEFT,
                                            TextVAlignment::TOP);
    }
    if (!label) return nullptr;
    // Styles go on here, not when the label is placed, so a label made for measuring has the same
    // look as the one finally shown.
    if (flags & RichElementText::ITALICS_FLAG) label->enableItalics();
    if (flags & RichElementText::BOLD_FLAG) label->enableBold();
    if (flags & RichElementText::UNDERLINE_FLAG) label->enableUnderline();
    if (flags & RichElementText::STRIKETHROUGH_FLAG) label->enableStrikethrough();
    return label;
}

void RichText::pushTextLabel(Label* label, const Color3B& color, uint8_t opacity, uint32_t flags,
                             const std::string& url) {
    // Color and opacity wait until now because labels that only measure text never get here.
    label->setColor(color);
    label->setOpacity(opacity);
    // Only placed labels listen for touches; measuring labels never do.
    if ((flags & RichElementText::URL_FLAG) && isOpenableLinkURL(url)) {
        label->addComponent(ListenerComponent::create(label, url));
    }
    pushToContainer(label);
}

// There is no partial update: one changed element rebuilds every row. An unchanged text returns at
// once, so calling this often is cheap.
void RichText::formatText() {
    if (!_formatTextDirty) return;
    // Given back before the first label is made; any later, the same text would count twice for a
    // time.
    _unplacedCharge.reset();
    // A custom node is the same object in every layout, so it must leave its old place before
    // formatRenderers adds it again.
    removeAllProtectedChildren();
    for (auto& row : _elementRenders) {
        for (Node* node : row) node->release();
    }
    _elementRenders.clear();

    // Opens the first row and loads _leftSpaceWidth with the full width. Without a row,
    // pushToContainer would drop nodes and handleTextRenderer would call back() on an empty
    // vector.
    addNewLine();
    for (RichElement* element : _richElements) {
        switch (element->_type) {
            case RichElement::Type::TEXT: {
                auto* text = static_cast<RichElementText*>(element);
                if (_ignoreSize) {
                    Label* label = makeTextLabel(text->_text, text->_fontName, text->_fontSize, text->_flags);
                    // This leaves the switch, not the loop: an element whose label can't be made
                    // is skipped and the rest is still laid out.
                    if (!label) break;
                    pushTextLabel(label, text->_color, text->_opacity, text->_flags, text->_url);
                } else {
                    handleTextRenderer(text->_text, text->_fontName, text->_fontSize, text->_color, text->_opacity,
                                       text->_flags, text->_url);
                }
                break;
            }
            case RichElement::Type::IMAGE: {
                auto* image = static_cast<RichElementImage*>(element);
                if (_ignoreSize) {
                    Sprite* sprite = Sprite::create(image->_filePath);
                    if (!sprite) break;
                    if (image->_width != -1 || image->_height != -1) {
                        const Size size = sprite->getContentSize();
                        float scaleX = 1.0f;
                        float scaleY = 1.0f;
                        if (image->_width != -1 && size.width > 0) scaleX = image->_width / size.width;
                        if (image->_height != -1 && size.height > 0) scaleY = image->_height / size.height;
                        sprite->setScaleX(scaleX);
                        sprite->setScaleY(scaleY);
                        // Rows advance by the content size, which does not include a node's scale,
                        // so the scaled size is written there as well. A 40 x 40 image with _width
                        // 20 and _height -1 gets scales 0.5 and 1 and takes 20 x 40 in its row.
                        sprite->setContentSize(Size(size.width * scaleX, size.height * scaleY));
                    }
                    sprite->setColor(image->_color);
                    sprite->setOpacity(image->_opacity);
                    pushToContainer(sprite);
                } else {
                    handleImageRenderer(image->_filePath, image->_color, image->_opacity, image->_width,
                                        image->_height);
                }
                break;
            }
            case RichElement::Type::CUSTOM: {
                auto* custom = static_cast<RichElementCustomNode*>(element);
                Node* node = custom->_customNode;
                if (!node) break;
                if (_ignoreSize) {
                    node->setColor(custom->_color);
                    node->setOpacity(custom->_opacity);
                    pushToContainer(node);
                } else {
                    handleCustomRenderer(node);
                }
                break;
            }
            case RichElement::Type::NEWLINE:
                // Two breaks in a row leave an empty row of height 0; when wrapping, it moves the
                // following text down by _verticalSpace alone.
                addNewLine();
                break;
        }
    }
    formatRenderers();
    _formatTextDirty = false;
}

// Opening a row and restoring the room belong together: otherwise the new row would start with the
// overdrawn width of the last one.
void RichText::addNewLine() {
    _leftSpaceWidth = _customSize.width;
    _elementRenders.emplace_back();
}

void RichText::pushToContainer(Node* renderer) {
    if (_elementRenders.empty() || !renderer) return;
    // The row's reference is taken once the row has room for it.
    _elementRenders.back().push_back(renderer);
    renderer->retain();
}

// Also places the images of wrapped text. A node that fits exactly stays in the row, since only a
// negative remainder wraps. With 30 left, a node 50 wide gives -20 and opens a new row; if rows
// are 200 wide, 150 is left there.
void RichText::handleCustomRenderer(Node* renderer) {
    const float width = renderer->getContentSize().width;
    _leftSpaceWidth -= width;
    if (_leftSpaceWidth < 0.0f) {
        addNewLine();
        pushToContainer(renderer);
        // addNewLine has restored the full width, so the node's width comes off again. A node
        // wider than a whole row leaves this negative, which sends the next node to a new row.
        _leftSpaceWidth -= width;
        return;
    }
    pushToContainer(renderer);
}

void RichText::handleImageRenderer(const std::string& filePath, const Color3B&, uint8_t, int width, int height) {
    Sprite* sprite = Sprite::create(filePath);
    if (!sprite) return;
    const Size size = sprite->getContentSize();
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    if (width != -1 && size.width > 0) scaleX = width / size.width;
    if (height != -1 && size.height > 0) scaleY = height / size.height;
    sprite->setScaleX(scaleX);
    sprite->setScaleY(scaleY);
    // Must be set before the call below, which decides on wrapping by content width.
    sprite->setContentSize(Size(size.width * scaleX, size.height * scaleY));
    handleCustomRenderer(sprite);
}

void RichText::handleTextRenderer(const std::string& text, const std::string& fontName, float fontSize,
                                  const Color3B& color, uint8_t opacity, uint32_t flags, const std::string& url) {
    // A loop rather than a call per row: long text in narrow rows must not
    // grow the stack.
    std::string rest = text;
    // Each pass measures all the remaining text in one label. If it fits, that label is placed and
    // the work is done; if not, the part that fits goes into this row, a new row opens and the
    // remainder is tried there.
    for (;;) {
        Label* label = makeTextLabel(rest, fontName, fontSize, flags);
        if (!label) return;
        // The splitters need the room as it was before the label. _leftSpaceWidth itself goes
        // negative and then tells splitPositionByChar how far the text runs over.
        const float originalLeftSpaceWidth = _leftSpaceWidth;
        _leftSpaceWidth -= label->getContentSize().width;
        // Empty text can't be split, so it is placed even with no room left.
        if (_leftSpaceWidth >= 0.0f || rest.empty()) {
            pushTextLabel(label, color, opacity, flags, url);
            return;
        }

        const bool emptyRow = _elementRenders.back().empty();
        int split = _wrapMode == WRAP_PER_WORD ? splitPositionByWord(label, rest, originalLeftSpaceWidth)
                                               : splitPositionByChar(label, rest, originalLeftSpaceWidth);
        const std::vector<std::size_t> offsets = richTextCharOffsets(rest);
        const int count = static_cast<int>(offsets.size()) - 1;
        // An empty row takes at least one character, or the same text would
        // come back on every following row.
        if (split <= 0 && emptyRow) split = 1;
        // From here on split is a count of characters within 0..count. Zero means that nothing
        // fits beside what the row already holds, so the whole text moves on.
        split = std::max(0, std::min(split, count));

        const std::string left = richTextPrefix(rest, offsets, split);
        std::string right = rest.substr(left.size());
        // The space at the break would otherwise indent the next row. Just one is dropped, so
        // further spaces stay.
        if (!right.empty() && richTextIsAsciiSpace(right[0])) right.erase(0, 1);

        if (split > 0) {
            // The measuring label may hold a trial string by now, so the row gets a label of its
            // own.
            Label* leftLabel = makeTextLabel(left, fontName, fontSize, flags);
            if (leftLabel) pushTextLabel(leftLabel, color, opacity, flags, url);
        }
        addNewLine();
        rest = right;
    }
}

// Returns how many characters stay in this row. It walks back from break to break until the text
// before one fits: for "one two three" with room for "one two", the break at 7 is tried first,
// fits, and 7 is returned.
int RichText::splitPositionByWord(Label* label, const std::string& text, float originalLeftSpaceWidth) {
    const std::vector<std::size_t> offsets = richTextCharOffsets(text);
    const int length = static_cast<int>(offsets.size()) - 1;
    const float available = originalLeftSpaceWidth;
    // An exact comparison works because addNewLine copies this very value; a placed node of some
    // width makes the two differ.
    const bool fresh = available == _customSize.width;

    bool hasBreak = false;
    for (int i = 0; i < length && !hasBreak; ++i) hasBreak = richTextIsBreakChar(text, offsets[i]);
    // A single unbroken word is not cut. In a fresh row it is placed whole and may stick out;
    // elsewhere 0 sends it to the next row.
    if (!hasBreak) return fresh ? length : 0;

    int idx = length - 1;
    while (idx >= 0) {
        int found = -1;
        for (int p = idx - 1; p >= 0; --p) {
            if (richTextIsBreakChar(text, offsets[p])) {
                found = p;
                break;
            }
        }
        // No break is left to the left. A fresh row takes the text up to idx even if that is too
        // wide, as a new row would offer no more room; a row in use passes everything on.
        if (found < 0) return fresh ? idx : 0;
        idx = found;
        label->setString(richTextPrefix(text, offsets, found));
        if (label->getContentSize().width <= available) return found;
    }
    label->setString(text);
    return length;
}

int RichText::splitPositionByChar(Label* label, const std::string& text, float originalLeftSpaceWidth) {
    const std::vector<std::size_t> offsets = richTextCharOffsets(text);
    const int count = static_cast<int>(offsets.size()) - 1;
    const float textWidth = label->getContentSize().width;
    const float available = originalLeftSpaceWidth;
    if (textWidth <= 0.0f || count <= 0) return 0;
    // The caller has already taken the label's width off, so this is negative when the text is too
    // wide.
    const float overflow = _leftSpaceWidth;

    auto widthOf = [&](int k) {
        label->setString(richTextPrefix(text, offsets, k));
        return label->getContentSize().width;
    };

    // Guesses from the average character width. For 20 characters 100 wide and 30 of room,
    // overflow is -70 and the guess is 20 * (-0.7 + 1) = 6.
    const double guess = static_cast<double>(count) * (overflow / textWidth + 1.0);
    int n = guess <= 0.0 ? 0 : static_cast<int>(std::min<double>(guess, count));
    const float measured = widthOf(n);
    int answer = n;
    // The guess is then corrected one character at a time, down while the prefix is too wide or up
    // until one more would not fit. Every step sets and measures the label again, so a close guess
    // saves work.
    if (measured > available) {
        for (int k = n - 1;; --k) {
            if (k <= 0 || widthOf(k) <= available) {
                answer = k;
                break;
            }
        }
    } else if (measured < available) {
        for (int k = n + 1;; ++k) {
            if (k > count) {
                answer = count;
                break;
            }
            if (widthOf(k) > available) {
                answer = k - 1;
                break;
            }
            if (k == count) {
                answer = k;
                break;
            }
        }
    }
    return answer < 0 ? count - 1 : answer;
}

void RichText::formatRenderers() {
    if (_ignoreSize) {
        float y = 0.0f;
        float totalWidth = 0.0f;
        for (auto& row : _elementRenders) {
            float x = 0.0f;
            float rowHeight = 0.0f;
            for (Node* node : row) {
                const Size& size = node->getContentSize();
                node->setAnchorPoint(Vec2::ZERO);
                node->setPosition(x, y);
                addProtectedChild(node, 1);
                totalWidth += size.width;
                x += size.width;
                rowHeight = std::max(rowHeight, size.height);
            }
            y -= rowHeight;
        }
        // The rows let go only after every node has become a protected child, so no node loses its
        // last reference in between.
        for (auto& row : _elementRenders) {
            for (Node* node : row) node->release();
        }
        _elementRenders.clear();
        // y has run down from 0, so -y is the sum of the row heights: rows of 20 and 12 leave y at
        // -32.
        updateContentSizeWithTextureSize(Size(totalWidth, -y));
        return;
    }

    // y will be the bottom edge of a row, so a row's height has to be known before its first node
    // is placed.
    std::vector<float> rowHeights;
    rowHeights.reserve(_elementRenders.size());
    for (auto& row : _elementRenders) {
        float rowHeight = 0.0f;
        for (Node* node : row) rowHeight = std::max(rowHeight, node->getContentSize().height);
        rowHeights.push_back(rowHeight);
    }
    float y = _customSize.height;
    for (std::size_t i = 0; i < _elementRenders.size(); ++i) {
        // Rows run down from the top edge. With a height of 100, rows of 20 and 12 and a space of
        // 4, the bottoms lie at 76 and 60; the space is taken above the first row too.
        y -= rowHeights[i] + _verticalSpace;
        float x = 0.0f;
        for (Node* node : _elementRenders[i]) {
            node->setAnchorPoint(Vec2::ZERO);
            node->setPosition(x, y);
            addProtectedChild(node, 1);
            x += node->getContentSize().width;
        }
    }
    for (auto& row : _elementRenders) {
        for (Node* node : row) node->release();
    }
    _elementRenders.clear();
    // The widget keeps its given size even when the rows run past its bottom edge.
    updateContentSizeWithTextureSize(_customSize);
}

}  // namespace ui
}  // namespace mosaic
