#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Vector.h"
#include "engine/ui/RichElement.h"
#include "engine/ui/Widget.h"

namespace mosaic {

class Label;

namespace ui {

// A widget showing rich elements in rows. In ignore-size mode rows break only
// at new-line elements; otherwise they wrap to the widget's width at word
// breaks or at any character.
class RichText : public Widget {
public:
    enum WrapMode : int { WRAP_PER_WORD = 0, WRAP_PER_CHAR = 1 };

    ~RichText() override;

    static RichText* create();
    // Null when the markup does not parse.
    static RichText* createWithXML(const std::string& xml);

    bool init() override;
    bool initWithXML(const std::string& xml);
    std::string getDescription() const override { return "RichText"; }

    // Out-of-range indices and null elements are ignored.
    void insertElement(RichElement* element, int index);
    void pushBackElement(RichElement* element);
    void removeElement(int index);
    void removeElement(RichElement* element);
    const Vector<RichElement*>& getElements() const { return _richElements; }

    void setVerticalSpace(float space) { _verticalSpace = space; }
    void setWrapMode(WrapMode wrapMode);
    WrapMode getWrapMode() const { return _wrapMode; }

    void formatText();
    void ignoreContentAdaptWithSize(bool ignore) override;

    // Only these links are opened: a web page or a mail address.
    static bool isOpenableLinkURL(const std::string& url);

protected:
    RichText() = default;

    void initRenderer() override {}
    size_t ownContentBytes() const override { return ContentCosts::kRichTextBytes; }
    void adaptRenderers() override;

    void handleTextRenderer(const std::string& text, const std::string& fontName, float fontSize,
                            const Color3B& color, uint8_t opacity, uint32_t flags, const std::string& url);
    void handleImageRenderer(const std::string& filePath, const Color3B& color, uint8_t opacity, int width,
                             int height);
    void handleCustomRenderer(Node* renderer);
    void formatRenderers();
    void addNewLine();
    void pushToContainer(Node* renderer);

    Label* makeTextLabel(const std::string& text, const std::string& fontName, float fontSize, uint32_t flags);
    void pushTextLabel(Label* label, const Color3B& color, uint8_t opacity, uint32_t flags, const std::string& url);
    int splitPositionByWord(Label* label, const std::string& text, float originalLeftSpaceWidth);
    int splitPositionByChar(Label* label, const std::string& text, float originalLeftSpaceWidth);

    // Charges what the labels of a text element will hold once laid out;
    // false (the account said its line) past the account's limit.
    bool chargeUnplaced(const RichElement* element);

    bool _formatTextDirty = true;
    Vector<RichElement*> _richElements;
    // What the labels of the text elements added since the last layout will
    // hold, charged where each is added: they are made when the text is laid
    // out, at its first draw, where no one could be told of a refusal and
    // the process's use is not watched. Given back as the layout makes them
    // (each label charges itself).
    ContentCharge _unplacedCharge;
    std::vector<std::vector<Node*>> _elementRenders;
    float _leftSpaceWidth = 0.0f;
    float _verticalSpace = 0.0f;
    WrapMode _wrapMode = WRAP_PER_WORD;
};

}  // namespace ui
}  // namespace mosaic
