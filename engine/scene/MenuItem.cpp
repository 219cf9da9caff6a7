/*
 * Implements the menu items: each holds a callback with enabled and selected flags, and the
 * subclasses add a look made of a label, up to three images or a set of alternating items. A menu
 * drives them through selected(), unselected() and activate(), and each subclass adds its own
 * visual change before or after the base behaviour. The factories share one path: allocate,
 * initialise, then autorelease on success or delete on failure. Label and image pointers are plain
 * pointers to child nodes held by the node tree, so a new node is linked before the old one is
 * removed. Content sizes follow the visible node because the menu tests touches against them.
 */
#include "engine/scene/MenuItem.h"

#include <climits>
#include <new>

#include "engine/actions/ActionTransform.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/foundation/StringUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Protocols.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace mosaic {

namespace {

// These defaults are shared by all font items and copied when an item is initialised. Changing
// them later affects new items only.
int menuItemDefaultFontSize = 32;
// The name lives inside a function so that it is constructed on first use, even when other static
// initialisers ask for it. It is returned by reference because setFontName assigns through it.
std::string& menuItemDefaultFontName() {
    static std::string name = "Marker Felt";
    return name;
}

// A node that already sits in some tree cannot become an item's child; the
// item would keep a pointer to a node it does not own.
bool menuItemNodeIsFree(const Node* node, const char* what) {
    // Null counts as free, which lets the setters accept null as a way to clear a label or image.
    if (node == nullptr || node->getParent() == nullptr) return true;
    log("%s: the node already has a parent; it is not used", what);
    return false;
}

// Links an image below its item; false, and the item keeps the image it
// had, when the image is taken or the tree refused the link (its line said).
bool menuItemLinkImage(Node* item, Node* image, const char* what) {
    if (!menuItemNodeIsFree(image, what)) return false;
    if (!image) return true;
    item->addChild(image);
    // addChild returns nothing, so the parent pointer is the only sign here that the link was
    // made.
    if (image->getParent() != item) return false;
    // With the anchor at its lower left corner, an image left at position zero starts at the
    // item's own corner, where the touch rectangle starts too.
    image->setAnchorPoint(Vec2(0.0f, 0.0f));
    return true;
}

// Last step of the factories. `ok` is computed before the call with a null test in front, so a
// failed allocation arrives as null and false, and deleting null does nothing. A failed item has
// not been autoreleased yet, so deleting it directly is correct.
template <typename T>
T* menuItemFinish(T* item, bool ok) {
    if (item && ok) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- MenuItem

MenuItem* MenuItem::create() { return create(ccMenuCallback()); }

MenuItem* MenuItem::create(const ccMenuCallback& callback) {
    MenuItem* item = new (std::nothrow) MenuItem();
    return menuItemFinish(item, item && item->initWithCallback(callback));
}

MenuItem::~MenuItem() = default;

// Writes the flags directly and not through the virtual setEnabled(), so no override runs before
// the subclass has its nodes. Subclasses call this first in their own initialisers.
bool MenuItem::initWithCallback(const ccMenuCallback& callback) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _callback = callback;
    _enabled = true;
    _selected = false;
    return true;
}

// The item's box in its parent's space, without scale or rotation. At position (100, 50) with size
// 40 by 20 and a centred anchor, the corner is at (80, 40).
Rect MenuItem::rect() const {
    return Rect(_position.x - _contentSize.width * _anchorPoint.x, _position.y - _contentSize.height * _anchorPoint.y,
                _contentSize.width, _contentSize.height);
}

void MenuItem::activate() {
    if (!_enabled) return;
    // The native callback runs before the script event, and the item's fields are read again after
    // it. A caller whose callback may drop the last reference has to hold one of its own, as
    // Menu::onTouchEnded does.
    if (_callback) _callback(this);
    if (_scriptType == kScriptTypeLua) {
        ScriptEngineManager* manager = ScriptEngineManager::getInstance();
        // Without a manager or an engine the script event is skipped and the native callback has
        // still run.
        if (ScriptEngineProtocol* engine = manager ? manager->getScriptEngine() : nullptr) {
            BasicScriptData data(this);
            ScriptEvent event(kMenuClickedEvent, &data);
            engine->sendEvent(&event);
        }
    }
}

void MenuItem::selected() { _selected = true; }

void MenuItem::unselected() { _selected = false; }

void MenuItem::setEnabled(bool value) { _enabled = value; }

std::string MenuItem::getDescription() const { return StringUtils::format("<MenuItem | tag = %d>", _nodeTag); }

// ---------------------------------------------------------------- MenuItemLabel

const int MenuItemLabel::kZoomActionTag = static_cast<int>(0xC0C05002u);

MenuItemLabel* MenuItemLabel::create(Node* label, const ccMenuCallback& callback) {
    MenuItemLabel* item = new (std::nothrow) MenuItemLabel();
    return menuItemFinish(item, item && item->initWithLabel(label, callback));
}

MenuItemLabel* MenuItemLabel::create(Node* label) { return create(label, ccMenuCallback()); }

MenuItemLabel::~MenuItemLabel() = default;

// A label that setLabel refuses does not fail the initialisation: the item is created without a
// label and can be given one later.
bool MenuItemLabel::initWithLabel(Node* label, const ccMenuCallback& callback) {
    MenuItem::initWithCallback(callback);
    _originalScale = 1.0f;
    _colorBackup = Color3B(255, 255, 255);
    setDisabledColor(Color3B(126, 126, 126));
    setLabel(label);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    // Setting the current label again must not add it twice and then remove
    // (and free) the node that stays stored.
    if (label == _label) return;
    // The new label is linked first, so a refused one leaves the old label, its size and the
    // stored pointer untouched.
    if (!menuItemLinkImage(this, label, "MenuItemLabel::setLabel")) return;
    if (label) setContentSize(label->getContentSize());
    // The old label is removed while `_label` still names it. Nothing may use that pointer
    // afterwards, since the removal can free the node, and the next line replaces it.
    if (_label) removeChild(_label, true);
    _label = label;
}

void MenuItemLabel::setString(const std::string& text) {
    // The stored label is a plain Node and may not support text. The cast gives null both for such
    // a node and for a missing label, and the call then does nothing.
    LabelProtocol* protocol = dynamic_cast<LabelProtocol*>(_label);
    if (!protocol) return;
    protocol->setString(text);
    // New text usually changes the label's size. Without copying it, touches would still be tested
    // against the old text's box.
    setContentSize(_label->getContentSize());
}

std::string MenuItemLabel::getString() const {
    const LabelProtocol* protocol = dynamic_cast<const LabelProtocol*>(_label);
    return protocol ? protocol->getString() : std::string();
}

void MenuItemLabel::activate() {
    if (!_enabled) return;
    // Menu::onTouchEnded calls unselected() just before this, which starts the zoom back. Stopping
    // it and setting the scale at once lets the callback see the item at its resting size. All
    // actions on the item are stopped, not just the zoom.
    stopAllActions();
    setScale(_originalScale);
    MenuItem::activate();
}

void MenuItemLabel::selected() {
    if (!_enabled) return;
    MenuItem::selected();
    // A zoom still running means the current scale is on its way somewhere:
    // keep the resting scale stored before it started.
    if (Action* running = getActionByTag(kZoomActionTag)) {
        // Example: an item resting at 1.0 is selected again while it passes 1.1. Storing 1.1 would
        // make the next target 1.32, and the item would grow with each quick press; keeping 1.0
        // holds the target at 1.2.
        stopAction(running);
    } else {
        _originalScale = getScale();
    }
    if (Action* zoom = ScaleTo::create(0.1f, _originalScale * 1.2f)) {
        // The tag is how the next selected() or unselected() finds this zoom. Without it, two
        // zooms could drive the scale at the same time.
        zoom->setTag(kZoomActionTag);
        runAction(zoom);
    }
}

void MenuItemLabel::unselected() {
    if (!_enabled) return;
    MenuItem::unselected();
    // Any zoom in progress is stopped first, so the shrink starts from whatever scale the item has
    // reached.
    stopActionByTag(kZoomActionTag);
    if (Action* zoom = ScaleTo::create(0.1f, _originalScale)) {
        // The shrink carries the same tag as the growth. An item selected again during the shrink
        // is therefore recognised as still moving, and its resting scale is kept.
        zoom->setTag(kZoomActionTag);
        runAction(zoom);
    }
}

void MenuItemLabel::setEnabled(bool enabled) {
    // The colour is saved only when the flag really changes. Disabling twice would otherwise save
    // the disabled colour as the normal one, and enabling could not bring the real colour back.
    if (_enabled != enabled) {
        if (!enabled) {
            _colorBackup = getColor();
            setColor(_disabledColor);
        } else {
            setColor(_colorBackup);
        }
    }
    // Comes last because the test above needs the old value of the flag.
    MenuItem::setEnabled(enabled);
}

// ---------------------------------------------------------------- MenuItemAtlasFont

MenuItemAtlasFont* MenuItemAtlasFont::create(const std::string& value, const std::string& charMapFile, int itemWidth,
                                             int itemHeight, int startCharMap) {
    return create(value, charMapFile, itemWidth, itemHeight, startCharMap, ccMenuCallback());
}

MenuItemAtlasFont* MenuItemAtlasFont::create(const std::string& value, const std::string& charMapFile, int itemWidth,
                                             int itemHeight, int startCharMap, const ccMenuCallback& callback) {
    MenuItemAtlasFont* item = new (std::nothrow) MenuItemAtlasFont();
    return menuItemFinish(item, item && item->initWithString(value, charMapFile, itemWidth, itemHeight,
                                                             startCharMap, callback));
}

MenuItemAtlasFont::~MenuItemAtlasFont() = default;

bool MenuItemAtlasFont::initWithString(const std::string& value, const std::string& charMapFile, int itemWidth,
                                       int itemHeight, int startCharMap, const ccMenuCallback& callback) {
    // An image that does not load leaves no usable label: refuse the item.
    LabelAtlas* label = LabelAtlas::create();
    // The false result reaches menuItemFinish, which deletes the item, so the caller of create()
    // gets null and not an item without text.
    if (!label || !label->initWithString(value, charMapFile, itemWidth, itemHeight, startCharMap)) return false;
    return initWithLabel(label, callback);
}

// ---------------------------------------------------------------- MenuItemFont

void MenuItemFont::setFontSize(int size) { menuItemDefaultFontSize = size; }

int MenuItemFont::getFontSize() { return menuItemDefaultFontSize; }

void MenuItemFont::setFontName(const std::string& name) { menuItemDefaultFontName() = name; }

// Returns a reference to the shared string itself. A caller that keeps the reference sees later
// setFontName calls through it; copy the string to keep the present name.
const std::string& MenuItemFont::getFontName() { return menuItemDefaultFontName(); }

MenuItemFont* MenuItemFont::create() { return create("", ccMenuCallback()); }

MenuItemFont* MenuItemFont::create(const std::string& value) { return create(value, ccMenuCallback()); }

MenuItemFont* MenuItemFont::create(const std::string& value, const ccMenuCallback& callback) {
    MenuItemFont* item = new (std::nothrow) MenuItemFont();
    return menuItemFinish(item, item && item->initWithString(value, callback));
}

MenuItemFont::~MenuItemFont() = default;

// Takes its own copy of the defaults. If no label can be made, initWithLabel receives null and the
// item still initialises, just without text.
bool MenuItemFont::initWithString(const std::string& value, const ccMenuCallback& callback) {
    _fontName = menuItemDefaultFontName();
    _fontSize = menuItemDefaultFontSize;
    Label* label = Label::createWithSystemFont(value, _fontName, static_cast<float>(_fontSize), Size(0, 0),
                                               TextHAlignment::LEFT, TextVAlignment::TOP);
    return initWithLabel(label, callback);
}

void MenuItemFont::setFontSizeObj(int size) {
    _fontSize = size;
    // setLabel may have put in a node that is not a Label. In that case only the stored size
    // changes and the look stays as it is.
    if (Label* label = dynamic_cast<Label*>(_label)) {
        label->setSystemFontSize(static_cast<float>(size));
        setContentSize(label->getContentSize());
    }
}

void MenuItemFont::setFontNameObj(const std::string& name) {
    _fontName = name;
    // Same pattern as the size setter: the name is stored in any case, and the item's box is
    // measured again only when there is a Label to restyle.
    if (Label* label = dynamic_cast<Label*>(_label)) {
        label->setSystemFontName(name);
        setContentSize(label->getContentSize());
    }
}

// ---------------------------------------------------------------- MenuItemSprite

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite) {
    return create(normalSprite, selectedSprite, disabledSprite, ccMenuCallback());
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, const ccMenuCallback& callback) {
    return create(normalSprite, selectedSprite, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                       const ccMenuCallback& callback) {
    MenuItemSprite* item = new (std::nothrow) MenuItemSprite();
    return menuItemFinish(item,
                          item && item->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, callback));
}

MenuItemSprite::~MenuItemSprite() = default;

// Each role needs a node of its own. If one node is passed as both normal and selected image, the
// first setter makes it a child of this item and the second refuses it because it now has a
// parent. The selected role then stays empty, and the item shows its normal image while pressed.
bool MenuItemSprite::initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                          const ccMenuCallback& callback) {
    MenuItem::initWithCallback(callback);
    setNormalImage(normalSprite);
    setSelectedImage(selectedSprite);
    setDisabledImage(disabledSprite);
    if (_normalImage) setContentSize(_normalImage->getContentSize());
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItemSprite::setNormalImage(Node* image) {
    if (image == _normalImage) return;
    // A refused image ends the call before anything changes. Null passes this step, so it removes
    // the current image and leaves the role empty.
    if (!menuItemLinkImage(this, image, "MenuItemSprite::setNormalImage")) return;
    if (_normalImage) removeChild(_normalImage, true);
    _normalImage = image;
    // Only the normal image sets the item's size; the selected and disabled images do not change
    // the touch area. Clearing the normal image keeps the last size.
    if (_normalImage) setContentSize(_normalImage->getContentSize());
    // A newly linked image is visible or hidden as it came, so visibility is settled again after
    // each change to keep two roles from showing at once.
    refreshImageVisibility();
}

// The selected and disabled setters compare with the image of their own
// role: comparing with the normal one would add the current node again and
// then remove and free it while it stays stored.
void MenuItemSprite::setSelectedImage(Node* image) {
    if (image == _selectedImage) return;
    if (!menuItemLinkImage(this, image, "MenuItemSprite::setSelectedImage")) return;
    // The previous node leaves the tree only after its replacement is in, and the pointer is
    // overwritten straight after, before the refresh reads it.
    if (_selectedImage) removeChild(_selectedImage, true);
    _selectedImage = image;
    refreshImageVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    if (image == _disabledImage) return;
    if (!menuItemLinkImage(this, image, "MenuItemSprite::setDisabledImage")) return;
    if (_disabledImage) removeChild(_disabledImage, true);
    _disabledImage = image;
    refreshImageVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    // Without a normal image just the flag changes, and the other images keep their visibility.
    if (!_normalImage) return;
    if (_disabledImage) _disabledImage->setVisible(false);
    if (_selectedImage) {
        _normalImage->setVisible(false);
        _selectedImage->setVisible(true);
    } else {
        // With no selected image there is nothing to swap to, so the normal one stays up and the
        // item is never blank while pressed.
        _normalImage->setVisible(true);
    }
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    if (!_normalImage) return;
    _normalImage->setVisible(true);
    if (_selectedImage) _selectedImage->setVisible(false);
    if (_disabledImage) _disabledImage->setVisible(false);
}

void MenuItemSprite::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // The flag is stored before the refresh, because refreshImageVisibility() reads `_enabled` to
    // choose the image.
    MenuItem::setEnabled(enabled);
    refreshImageVisibility();
}

// Chooses which image shows from the enabled flag and the images present. A disabled item without
// a disabled image falls through to the lower part and looks like an enabled one. Each role is
// tested for null, because the initialiser calls this between setters, when some are still empty.
void MenuItemSprite::refreshImageVisibility() {
    if (!_enabled && _disabledImage) {
        if (_normalImage) _normalImage->setVisible(false);
        if (_selectedImage) _selectedImage->setVisible(false);
        _disabledImage->setVisible(true);
        return;
    }
    if (_normalImage) _normalImage->setVisible(true);
    if (_selectedImage) _selectedImage->setVisible(false);
    if (_disabledImage) _disabledImage->setVisible(false);
}

// ---------------------------------------------------------------- MenuItemImage

MenuItemImage* MenuItemImage::create() {
    MenuItemImage* item = new (std::nothrow) MenuItemImage();
    return menuItemFinish(item, item && item->init());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage) {
    return create(normalImage, selectedImage, "", ccMenuCallback());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage) {
    return create(normalImage, selectedImage, disabledImage, ccMenuCallback());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const ccMenuCallback& callback) {
    return create(normalImage, selectedImage, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const ccMenuCallback& callback) {
    MenuItemImage* item = new (std::nothrow) MenuItemImage();
    return menuItemFinish(item,
                          item && item->initWithNormalImage(normalImage, selectedImage, disabledImage, callback));
}

MenuItemImage::~MenuItemImage() = default;

bool MenuItemImage::init() { return initWithNormalImage("", "", "", ccMenuCallback()); }

bool MenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, const ccMenuCallback& callback) {
    // A role with an empty file name gets null without a load being tried, and the setters accept
    // null as no image for that role.
    Node* normal = normalImage.empty() ? nullptr : Sprite::create(normalImage);
    Node* selected = selectedImage.empty() ? nullptr : Sprite::create(selectedImage);
    Node* disabled = disabledImage.empty() ? nullptr : Sprite::create(disabledImage);
    return initWithNormalSprite(normal, selected, disabled, callback);
}

// The frame is wrapped in a sprite and handed to the ordinary setter, so the same rules for
// replacing and sizing apply. If no sprite comes back, the setter receives null and clears the
// normal image.
void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) { setNormalImage(Sprite::createWithSpriteFrame(frame)); }

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    setSelectedImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    setDisabledImage(Sprite::createWithSpriteFrame(frame));
}

// ---------------------------------------------------------------- MenuItemToggle

MenuItemToggle* MenuItemToggle::create() { return create(nullptr); }

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
    MenuItemToggle* toggle = new (std::nothrow) MenuItemToggle();
    return menuItemFinish(toggle, toggle && toggle->initWithItem(item));
}

MenuItemToggle* MenuItemToggle::createWithCallback(const ccMenuCallback& callback, MenuItem* item, ...) {
    va_list args;
    va_start(args, item);
    MenuItemToggle* toggle = new (std::nothrow) MenuItemToggle();
    // The result is stored so that va_end runs whether initialisation works or not. When the
    // allocation failed, the null test skips the initialiser, and the caller still gets null.
    const bool ok = toggle && toggle->initWithCallback(callback, item, args);
    va_end(args);
    return menuItemFinish(toggle, ok);
}

MenuItemToggle* MenuItemToggle::createWithCallback(const ccMenuCallback& callback,
                                                   const Vector<MenuItem*>& menuItems) {
    MenuItemToggle* toggle = new (std::nothrow) MenuItemToggle();
    return menuItemFinish(toggle, toggle && toggle->initWithCallback(callback, menuItems));
}

MenuItemToggle::~MenuItemToggle() = default;

// A null item is accepted and gives a toggle with an empty list, to be filled later through
// addSubItem() or setSubItems().
bool MenuItemToggle::initWithItem(MenuItem* item) {
    Vector<MenuItem*> items;
    if (item) items.pushBack(item);
    return initWithCallback(ccMenuCallback(), items);
}

bool MenuItemToggle::initWithCallback(const ccMenuCallback& callback, MenuItem* item, va_list args) {
    Vector<MenuItem*> items;
    // Reads pointers until the first null, so the caller's argument list has to end with one.
    for (MenuItem* next = item; next != nullptr; next = va_arg(args, MenuItem*)) items.pushBack(next);
    return initWithCallback(callback, items);
}

bool MenuItemToggle::initWithCallback(const ccMenuCallback& callback, const Vector<MenuItem*>& menuItems) {
    MenuItem::initWithCallback(callback);
    _subItems = menuItems;
    _selectedItem = nullptr;
    // UINT_MAX stands for no choice yet. It differs from 0, so the next call is not dropped as a
    // repeat and the first item really gets shown. With an empty list that call does nothing and
    // the marker stays.
    _selectedIndex = UINT_MAX;
    setSelectedIndex(0);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    // Adding only extends the list. The item is not linked as a child until setSelectedIndex()
    // picks it.
    if (item) _subItems.pushBack(item);
}

void MenuItemToggle::setSubItems(const Vector<MenuItem*>& items) { _subItems = items; }

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    // An index past the list would read outside it; ignore it.
    if (index == _selectedIndex || _subItems.empty() || index >= _subItems.size()) return;
    _selectedIndex = index;
    // Looked up by identity first: the shown item may have been removed by other means.
    if (_selectedItem && _children.contains(_selectedItem)) removeChild(_selectedItem, false);
    _selectedItem = _subItems.at(index);
    // An item that already has a parent is not added a second time.
    if (_selectedItem->getParent() == nullptr) addChild(_selectedItem, 0);
    const Size& size = _selectedItem->getContentSize();
    // The toggle takes the size of the item on show, so the touch area changes with each switch.
    // Placing the item at half that size centres it, given the centred anchor of menu items.
    setContentSize(size);
    _selectedItem->setPosition(size.width / 2, size.height / 2);
}

MenuItem* MenuItemToggle::getSelectedItem() {
    // This one test covers both the UINT_MAX marker and an index left over from a longer list.
    if (_selectedIndex >= _subItems.size()) return nullptr;
    return _subItems.at(_selectedIndex);
}

void MenuItemToggle::activate() {
    if (!_enabled) return;
    if (!_subItems.empty()) {
        const unsigned int count = static_cast<unsigned int>(_subItems.size());
        // Steps to the next item and wraps: with three items, index 2 gives (2 + 1) % 3 = 0. From
        // the UINT_MAX marker the unsigned sum wraps to 0, so the first activation after filling
        // an empty toggle shows the first item.
        setSelectedIndex((_selectedIndex + 1) % count);
    }
    // The callback runs after the switch, so code that asks for the selected item or index from
    // inside it gets the new choice.
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    // The toggle has no look of its own, so the highlight is passed on to the item on show. With
    // nothing on show only the toggle's flag changes.
    if (MenuItem* shown = getSelectedItem()) shown->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* shown = getSelectedItem()) shown->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    MenuItem::setEnabled(enabled);
    // Every item in the list gets the flag, not just the one on show, so an item that appears
    // later matches the toggle. An item added afterwards keeps its own setting until the next
    // change.
    for (MenuItem* item : _subItems) item->setEnabled(enabled);
}

void MenuItemToggle::cleanup() {
    // An item above this one is cleaned up by its own parent's walk, which
    // reached this one from it.
    for (MenuItem* item : _subItems) {
        // Items not on show are outside the toggle's children, so a walk over the children alone
        // would miss them.
        if (!item->isAncestorOrSelfOf(this)) item->cleanup();
    }
    MenuItem::cleanup();
}

}  // namespace mosaic
