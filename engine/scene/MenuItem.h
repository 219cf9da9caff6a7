#pragma once

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/foundation/Color.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Vector.h"
#include "engine/scene/Node.h"

namespace mosaic {

class LabelAtlas;
class SpriteFrame;

// What an item calls when it is activated; the argument is the item.
using ccMenuCallback = std::function<void(Ref*)>;

// The touchable child of a Menu. The menu decides which item a touch hits
// and calls selected / unselected / activate; the item shows its state and
// runs its callback on activation.
class MenuItem : public Node {
public:
    static MenuItem* create();
    static MenuItem* create(const ccMenuCallback& callback);

    ~MenuItem() override;

    bool initWithCallback(const ccMenuCallback& callback);

    // The item's rectangle in its parent's space.
    Rect rect() const;

    // Runs the callback (and tells a Lua host) when enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool value);
    virtual bool isSelected() const { return _selected; }

    void setCallback(const ccMenuCallback& callback) { _callback = callback; }
    const ccMenuCallback& getCallback() const { return _callback; }

    std::string getDescription() const override;

protected:
    MenuItem() = default;

    bool _selected = false;
    bool _enabled = false;
    ccMenuCallback _callback;
};

// An item that shows a label node (any node implementing LabelProtocol),
// zooms to 1.2 times its resting scale while selected and takes the disabled
// colour while disabled.
class MenuItemLabel : public MenuItem {
public:
    // The tag of the zoom action.
    static const int kZoomActionTag;

    static MenuItemLabel* create(Node* label, const ccMenuCallback& callback);
    static MenuItemLabel* create(Node* label);

    ~MenuItemLabel() override;

    bool initWithLabel(Node* label, const ccMenuCallback& callback);

    // Text through the label's LabelProtocol; the item takes the label's size.
    void setString(const std::string& text);
    std::string getString() const;

    const Color3B& getDisabledColor() const { return _disabledColor; }
    void setDisabledColor(const Color3B& color) { _disabledColor = color; }
    Node* getLabel() const { return _label; }
    // Replaces the label child; setting the current label again changes nothing.
    void setLabel(Node* label);

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemLabel() = default;

    Color3B _colorBackup{0, 0, 0};
    float _originalScale = 0.0f;
    Color3B _disabledColor{0, 0, 0};
    Node* _label = nullptr;  // a child
};

// A label item showing a LabelAtlas (a char-map label).
class MenuItemAtlasFont : public MenuItemLabel {
public:
    static MenuItemAtlasFont* create(const std::string& value, const std::string& charMapFile, int itemWidth,
                                     int itemHeight, int startCharMap);
    static MenuItemAtlasFont* create(const std::string& value, const std::string& charMapFile, int itemWidth,
                                     int itemHeight, int startCharMap, const ccMenuCallback& callback);

    ~MenuItemAtlasFont() override;

    bool initWithString(const std::string& value, const std::string& charMapFile, int itemWidth, int itemHeight,
                        int startCharMap, const ccMenuCallback& callback);

protected:
    MenuItemAtlasFont() = default;
};

// A label item showing a system-font Label. New items copy the class-wide
// default font name and size; items made earlier keep theirs.
class MenuItemFont : public MenuItemLabel {
public:
    static MenuItemFont* create();
    static MenuItemFont* create(const std::string& value);
    static MenuItemFont* create(const std::string& value, const ccMenuCallback& callback);

    ~MenuItemFont() override;

    static void setFontSize(int size);
    static int getFontSize();
    static void setFontName(const std::string& name);
    static const std::string& getFontName();

    bool initWithString(const std::string& value, const ccMenuCallback& callback);

    void setFontSizeObj(int size);
    int getFontSizeObj() const { return _fontSize; }
    void setFontNameObj(const std::string& name);
    const std::string& getFontNameObj() const { return _fontName; }

protected:
    MenuItemFont() = default;

    int _fontSize = 0;
    std::string _fontName;
};

// An item showing one of three nodes: normal, selected (while the finger is
// on it) and disabled. A missing selected or disabled node leaves the normal
// one showing.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite = nullptr);
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, const ccMenuCallback& callback);
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                  const ccMenuCallback& callback);

    ~MenuItemSprite() override;

    bool initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                              const ccMenuCallback& callback);

    Node* getNormalImage() const { return _normalImage; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabledImage; }
    // Each setter does nothing when the node already holds that role.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    // Shows the image that fits the enabled flag, hides the others.
    virtual void refreshImageVisibility();

protected:
    MenuItemSprite() = default;

    Node* _normalImage = nullptr;    // children
    Node* _selectedImage = nullptr;
    Node* _disabledImage = nullptr;
};

// A sprite item whose three images are sprites made from image files or
// sprite frames.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const ccMenuCallback& callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const ccMenuCallback& callback);

    ~MenuItemImage() override;

    bool init() override;
    // An empty file name gives no image for that role.
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, const ccMenuCallback& callback);

    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);

protected:
    MenuItemImage() = default;
};

// An item that shows one of several sub-items and moves to the next on
// every activation (its callback then sees the new index).
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* create();
    static MenuItemToggle* create(MenuItem* item);
    // Sub-items up to the first null pointer.
    static MenuItemToggle* createWithCallback(const ccMenuCallback& callback, MenuItem* item, ...);
    static MenuItemToggle* createWithCallback(const ccMenuCallback& callback, const Vector<MenuItem*>& menuItems);

    ~MenuItemToggle() override;

    bool initWithItem(MenuItem* item);
    bool initWithCallback(const ccMenuCallback& callback, MenuItem* item, va_list args);
    bool initWithCallback(const ccMenuCallback& callback, const Vector<MenuItem*>& menuItems);

    void addSubItem(MenuItem* item);
    const Vector<MenuItem*>& getSubItems() const { return _subItems; }
    Vector<MenuItem*>& getSubItems() { return _subItems; }
    // Replaces the list; the index and the shown item stay as they were.
    void setSubItems(const Vector<MenuItem*>& items);

    unsigned int getSelectedIndex() const { return _selectedIndex; }
    // Ignored when out of range, unchanged, or without sub-items.
    void setSelectedIndex(unsigned int index);
    // The sub-item at the index, or null when there is none.
    MenuItem* getSelectedItem();

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void cleanup() override;

protected:
    MenuItemToggle() = default;

    unsigned int _selectedIndex = 0;
    MenuItem* _selectedItem = nullptr;  // the shown sub-item (a child)
    Vector<MenuItem*> _subItems;
};

}  // namespace mosaic
