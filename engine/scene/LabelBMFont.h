#pragma once

#include <string>

#include "engine/foundation/Vec2.h"
#include "engine/scene/Node.h"
#include "engine/scene/Protocols.h"

namespace mosaic {

class Label;
class LabelLetter;

// The older bitmap-font text node: a plain node owning one inner Label (a
// child) that does the work.
class LabelBMFont : public Node, public LabelProtocol, public BlendProtocol {
public:
    static LabelBMFont* create();
    // Null when the ".fnt" file cannot be used.
    static LabelBMFont* create(const std::string& str, const std::string& fntFile, float width = 0,
                               TextHAlignment alignment = TextHAlignment::LEFT, const Vec2& imageOffset = Vec2::ZERO);

    bool initWithString(const std::string& str, const std::string& fntFile, float width = 0,
                        TextHAlignment alignment = TextHAlignment::LEFT, const Vec2& imageOffset = Vec2::ZERO);

    void setString(const std::string& newString) override;
    const std::string& getString() const override;
    virtual void setAlignment(TextHAlignment alignment);
    virtual void setWidth(float width);
    virtual void setLineBreakWithoutSpace(bool breakWithoutSpace);
    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override;
    // The inner label's letter sprite of that index.
    virtual LabelLetter* getLetter(int index);

    void setFntFile(const std::string& fntFile, const Vec2& imageOffset = Vec2::ZERO);
    const std::string& getFntFile() const { return _fntFile; }
    Label* getInnerLabel() const { return _label; }

    std::string getDescription() const override;
    const Size& getContentSize() const override;
    // Answers a letter: children of the wrapper are looked up as letters of
    // its text.
    Node* getChildByTag(int tag) const override;
    Rect getBoundingBox() const override;
    void setColor(const Color3B& color) override;
    void setOpacityModifyRGB(bool isOpacityModifyRGB) override;
    bool isOpacityModifyRGB() const override;

protected:
    LabelBMFont();
    ~LabelBMFont() override;

    std::string _fntFile;
    Label* _label = nullptr;
};

}  // namespace mosaic
