/*
 * Offers a Label through a plain node interface whose getters for text, font and alignment read
 * back from the inner label, so there is no second copy to keep equal. Constructor and destructor
 * are protected: objects are made with the static create functions and released by reference
 * count. The content size is the one value held twice, in this node and in the inner label, and
 * _contentDirty, visit and the two size queries exist to keep it current.
 */
#pragma once

#include <string>

#include "engine/foundation/Geometry.h"
#include "engine/scene/FontDefinition.h"
#include "engine/scene/Node.h"
#include "engine/scene/Protocols.h"

namespace mosaic {

class Label;

// The older system-font text node: a plain node owning one inner Label (a
// child) that renders the text through the device's text renderer.
class LabelTTF : public Node, public LabelProtocol, public BlendProtocol {
public:
    static LabelTTF* create();
    static LabelTTF* create(const std::string& string, const std::string& fontName, float fontSize,
                            const Size& dimensions = Size(0, 0), TextHAlignment hAlignment = TextHAlignment::CENTER,
                            TextVAlignment vAlignment = TextVAlignment::TOP);
    static LabelTTF* createWithFontDefinition(const std::string& string, FontDefinition& textDefinition);

    // The default horizontal alignment is LEFT here but CENTER in create, which passes its own
    // value on; the same text therefore lines up differently depending on which of the two is
    // called with defaults.
    bool initWithString(const std::string& string, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size(0, 0), TextHAlignment hAlignment = TextHAlignment::LEFT,
                        TextVAlignment vAlignment = TextVAlignment::TOP);
    bool initWithStringAndTextDefinition(const std::string& string, FontDefinition& textDefinition);

    void setTextDefinition(const FontDefinition& theDefinition);
    const FontDefinition& getTextDefinition();

    // mustUpdateTexture is accepted but ignored in this and the next four methods.
    void enableShadow(const Size& shadowOffset, float shadowOpacity, float shadowBlur, bool mustUpdateTexture = true);
    void disableShadow(bool mustUpdateTexture = true);
    void enableStroke(const Color3B& strokeColor, float strokeSize, bool mustUpdateTexture = true);
    void disableStroke(bool mustUpdateTexture = true);
    void setFontFillColor(const Color3B& tintColor, bool mustUpdateTexture = true);

    void setString(const std::string& label) override;
    const std::string& getString() const override;
    TextHAlignment getHorizontalAlignment() const;
    void setHorizontalAlignment(TextHAlignment alignment);
    TextVAlignment getVerticalAlignment() const;
    void setVerticalAlignment(TextVAlignment verticalAlignment);
    const Size& getDimensions() const;
    void setDimensions(const Size& dim);
    float getFontSize() const;
    void setFontSize(float fontSize);
    const std::string& getFontName() const;
    void setFontName(const std::string& fontName);
    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override;
    virtual void setFlippedX(bool flippedX);
    virtual void setFlippedY(bool flippedY);

    // Changes made directly on the inner label do not raise _contentDirty, so visit will not pick
    // up a size changed that way; getContentSize and getBoundingBox will.
    Label* getInnerLabel() const { return _renderLabel; }
    bool isContentDirty() const { return _contentDirty; }

    std::string getDescription() const override;
    const Size& getContentSize() const override;
    Rect getBoundingBox() const override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    LabelTTF();
    ~LabelTTF() override;

    // A plain pointer: the child list holds the reference, so removing this child would leave the
    // pointer behind. It is null only if the constructor could not make the label.
    Label* _renderLabel = nullptr;
    // Set when the inner label's size may have changed, cleared by visit after the copy.
    bool _contentDirty = false;
    // Storage behind the reference that getTextDefinition returns; the setters do not write it.
    FontDefinition _fontDef;
};

}  // namespace mosaic
