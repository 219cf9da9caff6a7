/*
 * Draws a push button from a title label and a stretchable background, with titles, colours,
 * labels and backgrounds that can differ by control state. The setters store these in tables keyed
 * by state, and a state with no entry of its own falls back to the NORMAL one. needsLayout picks
 * the entries for _state, hides the pair shown before, shows the new pair and sizes the button
 * around it. Touches drive _isPushed and setHighlighted, which changes _state, lays out again and
 * runs the zoom, and they are reported as control events. Layout does nothing until the shared
 * init has set _parentInited.
 */
#include "extensions/GUI/ControlButton.h"

#include <cfloat>
#include <cmath>
#include <new>

#include "engine/actions/ActionTransform.h"
#include "engine/foundation/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Protocols.h"
#include "engine/ui/Scale9Sprite.h"
#include "extensions/GUI/ControlSupport.h"

namespace mosaic {
namespace extension {

// The value is above the largest 32-bit int, hence the cast. All that matters is that
// setHighlighted stops and starts the zoom under the same tag.
const int ControlButton::ZOOM_ACTION_TAG = static_cast<int>(0xCCCB0001u);

namespace {
// Handed out by const reference when a state has no Label, so it needs static storage and cannot
// be a local.
const std::string kNoText;

// The tables are keyed by int. Lookups and stores both go through this cast, so they agree on the
// key.
int stateKey(Control::State state) { return static_cast<int>(state); }

// Gives null for a null node as well as for a node that is no label, so callers need one check for
// both.
LabelProtocol* asLabel(Node* node) { return dynamic_cast<LabelProtocol*>(node); }
}  // namespace

// Shared path of the create overloads: each passes the init call to run on the new object. The
// bool result goes to initAutoreleased, and so does a null from the nothrow new.
template <class Create>
ControlButton* ControlButton::createWith(Create&& initialise) {
    // A half-built button is no use to the caller.
    return initAutoreleased(new (std::nothrow) ControlButton(),
                            [&](ControlButton& made) { return initialise(&made); });
}

ControlButton* ControlButton::create() {
    return createWith([](ControlButton* b) { return b->init(); });
}

ControlButton* ControlButton::create(Node* label, ui::Scale9Sprite* backgroundSprite) {
    return createWith([&](ControlButton* b) { return b->initWithLabelAndBackgroundSprite(label, backgroundSprite, true); });
}

ControlButton* ControlButton::create(Node* label, ui::Scale9Sprite* backgroundSprite, bool adjustBackGroundSize) {
    return createWith([&](ControlButton* b) {
        return b->initWithLabelAndBackgroundSprite(label, backgroundSprite, adjustBackGroundSize);
    });
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize) {
    return createWith([&](ControlButton* b) { return b->initWithTitleAndFontNameAndFontSize(title, fontName, fontSize); });
}

ControlButton* ControlButton::create(ui::Scale9Sprite* sprite) {
    return createWith([&](ControlButton* b) { return b->initWithBackgroundSprite(sprite); });
}

ControlButton::ControlButton() = default;

// The label and sprite on show are counted twice, once by their table and once by _titleLabel or
// _backgroundSprite. Both the pointers and the tables therefore give back a reference.
ControlButton::~ControlButton() {
    if (_titleLabel) _titleLabel->release();
    if (_backgroundSprite) _backgroundSprite->release();
    for (auto& entry : _titleLabelDispatchTable) {
        if (entry.second) entry.second->release();
    }
    for (auto& entry : _backgroundSpriteDispatchTable) {
        if (entry.second) entry.second->release();
    }
}

bool ControlButton::init() {
    return initWithLabelAndBackgroundSprite(Label::createWithSystemFont("", "Helvetica", 12), ui::Scale9Sprite::create(),
                                            true);
}

bool ControlButton::initWithTitleAndFontNameAndFontSize(const std::string& title, const std::string& fontName,
                                                        float fontSize) {
    return initWithLabelAndBackgroundSprite(Label::createWithSystemFont(title, fontName, fontSize),
                                            ui::Scale9Sprite::create(), true);
}

// Passes false for the adjust flag, so the background takes its own preferred size; with true it
// would shrink to the empty title plus margins.
bool ControlButton::initWithBackgroundSprite(ui::Scale9Sprite* sprite) {
    return initWithLabelAndBackgroundSprite(Label::createWithSystemFont("", "Arial", 30), sprite, false);
}

bool ControlButton::initWithLabelAndBackgroundSprite(Node* node, ui::Scale9Sprite* backgroundSprite,
                                                     bool adjustBackGroundSize) {
    // The title must be a label and the background present: both are read below.
    LabelProtocol* label = asLabel(node);
    if (!label || !backgroundSprite) return false;
    if (!Control::init()) return false;

    // Opens needsLayout, which returns at once while this is false. It has to follow Control::init
    // and come before the setters below, which rely on layout.
    _parentInited = true;
    _isPushed = false;

    setPreferredSize(Size::ZERO);
    // Must come after setPreferredSize: a zero size turns the flag on there and would overwrite a
    // false passed by the caller.
    _doesAdjustBackgroundImage = adjustBackGroundSize;
    needsLayout();

    _zoomOnTouchDown = true;
    _scaleRatio = 1.1f;

    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));

    // A temporary hold: a layout that runs before the tables are filled finds nothing there and
    // clears both pointers. Until the NORMAL setters below store them, node and backgroundSprite
    // must also be held by the caller or an autorelease pool.
    setTitleLabel(node);
    setBackgroundSprite(backgroundSprite);

    // Done while the tables are still empty, so the white does not reach node. Its own colour is
    // still there to be read as the NORMAL title colour below.
    setColor(Color3B::WHITE);
    setOpacity(255);
    setOpacityModifyRGB(true);

    setTitleForState(label->getString(), State::NORMAL);
    setTitleColorForState(node->getColor(), State::NORMAL);
    setTitleLabelForState(node, State::NORMAL);
    setBackgroundSpriteForState(backgroundSprite, State::NORMAL);

    setLabelAnchorPoint(Vec2(0.5f, 0.5f));
    needsLayout();
    return true;
}

// Margins count on both sides and only while the background adjusts to the title. A title of 80 x
// 20 with margins 10 and 5 gives a background of 100 x 30.
void ControlButton::setMargins(int marginH, int marginV) {
    _marginV = marginV;
    _marginH = marginH;
    needsLayout();
}

void ControlButton::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    needsLayout();
}

void ControlButton::setSelected(bool selected) {
    Control::setSelected(selected);
    needsLayout();
}

// _state is set first because needsLayout chooses the title and background by it. The button grows
// only when highlighted, enabled and not selected; otherwise it returns to scale 1.
void ControlButton::setHighlighted(bool highlighted) {
    _state = highlighted ? State::HIGHLIGHTED : State::NORMAL;
    Control::setHighlighted(highlighted);
    // A quick press and release would otherwise leave two zooms running on the same scale. It is
    // stopped even when zooming has since been turned off.
    stopActionByTag(ZOOM_ACTION_TAG);
    needsLayout();
    if (!_zoomOnTouchDown) return;
    const float scale = (isHighlighted() && isEnabled() && !isSelected()) ? _scaleRatio : 1.0f;
    Action* zoom = ScaleTo::create(0.05f, scale);
    zoom->setTag(ZOOM_ACTION_TAG);
    runAction(zoom);
}

// Zero in both directions means the background follows the title; anything else fixes its size. A
// size such as 120 x 0 counts as fixed, and needsLayout then takes the title's height if the
// sprite reports no preferred height.
void ControlButton::setPreferredSize(const Size& size) {
    if (size.width == 0 && size.height == 0) {
        _doesAdjustBackgroundImage = true;
    } else {
        _doesAdjustBackgroundImage = false;
        // Sprites of the states not on show are resized too, so a change of state keeps the size.
        // Sprites added later get it in setBackgroundSpriteForState.
        for (auto& entry : _backgroundSpriteDispatchTable) {
            if (entry.second) entry.second->setPreferredSize(size);
        }
    }
    _preferredSize = size;
    needsLayout();
}

// setPreferredSize writes the same flag, so the later of the two calls decides.
void ControlButton::setAdjustBackgroundImage(bool adjust) {
    _doesAdjustBackgroundImage = adjust;
    needsLayout();
}

void ControlButton::setLabelAnchorPoint(const Vec2& point) {
    _labelAnchorPoint = point;
    if (_titleLabel) _titleLabel->setAnchorPoint(point);
}

// Retains before releasing, so passing the label already held cannot destroy it in between. This
// sets only the current label; needsLayout replaces it with the table's entry for _state.
void ControlButton::setTitleLabel(Node* label) {
    if (label) label->retain();
    if (_titleLabel) _titleLabel->release();
    _titleLabel = label;
}

void ControlButton::setBackgroundSprite(ui::Scale9Sprite* sprite) {
    if (sprite) sprite->retain();
    if (_backgroundSprite) _backgroundSprite->release();
    _backgroundSprite = sprite;
}

// The state's own title, then the NORMAL one, then an empty string.
std::string ControlButton::getTitleForState(State state) {
    auto found = _titleDispatchTable.find(stateKey(state));
    if (found != _titleDispatchTable.end()) return found->second;
    found = _titleDispatchTable.find(stateKey(State::NORMAL));
    if (found != _titleDispatchTable.end()) return found->second;
    return "";
}

// An empty title is stored as no entry at all, so the state goes back to showing the NORMAL title,
// not a blank one.
void ControlButton::setTitleForState(const std::string& title, State state) {
    _titleDispatchTable.erase(stateKey(state));
    if (!title.empty()) _titleDispatchTable[stateKey(state)] = title;
    // Other states need no layout now: their entries are read when the button enters them.
    if (getState() == state) needsLayout();
}

Color3B ControlButton::getTitleColorForState(State state) const {
    auto found = _titleColorDispatchTable.find(stateKey(state));
    if (found != _titleColorDispatchTable.end()) return found->second;
    found = _titleColorDispatchTable.find(stateKey(State::NORMAL));
    if (found != _titleColorDispatchTable.end()) return found->second;
    return Color3B::WHITE;
}

void ControlButton::setTitleColorForState(const Color3B& color, State state) {
    _titleColorDispatchTable[stateKey(state)] = color;
    if (getState() == state) needsLayout();
}

// A null entry counts as missing and falls back too. The result is null only when NORMAL has no
// label either, and the caller gets no reference of its own.
Node* ControlButton::getTitleLabelForState(State state) {
    auto found = _titleLabelDispatchTable.find(stateKey(state));
    if (found != _titleLabelDispatchTable.end() && found->second) return found->second;
    found = _titleLabelDispatchTable.find(stateKey(State::NORMAL));
    if (found != _titleLabelDispatchTable.end()) return found->second;
    return nullptr;
}

// A null titleLabel just removes the state's entry, after which lookups fall back to NORMAL.
void ControlButton::setTitleLabelForState(Node* titleLabel, State state) {
    // Held while the old entry goes, in case it is the same node, and given
    // back should the table find no memory for the new one.
    if (titleLabel) titleLabel->retain();
    MadeRef<Node> held(titleLabel);
    auto found = _titleLabelDispatchTable.find(stateKey(state));
    if (found != _titleLabelDispatchTable.end()) {
        if (Node* previous = found->second) {
            // The table's reference is given back after the node has left the children, so
            // previous is still alive during the removal.
            removeChild(previous, true);
            previous->release();
        }
        _titleLabelDispatchTable.erase(found);
    }
    if (titleLabel) {
        Node*& entry = _titleLabelDispatchTable[stateKey(state)];  // first: it may find no memory
        // From here the table owns the reference taken above, and held no longer gives it back.
        entry = held.release();
        // Labels of all states are children at once. Each starts hidden and needsLayout shows the
        // one in use; order 1 draws it over the background.
        titleLabel->setVisible(false);
        titleLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        addChild(titleLabel, 1);
    }
    if (getState() == state) needsLayout();
}

// Replaces the state's label with a new one of size 12, so a size set earlier is lost. Call
// setTitleTTFSizeForState after this, not before.
void ControlButton::setTitleTTFForState(const std::string& fontName, State state) {
    setTitleLabelForState(Label::createWithSystemFont(getTitleForState(state), fontName, 12), state);
}

const std::string& ControlButton::getTitleTTFForState(State state) {
    auto* label = dynamic_cast<Label*>(getTitleLabelForState(state));
    return label ? label->getSystemFontName() : kNoText;
}

// Where the state has no label of its own, the fallback returns the NORMAL label, and that shared
// label is the one resized.
void ControlButton::setTitleTTFSizeForState(float size, State state) {
    if (auto* label = dynamic_cast<Label*>(getTitleLabelForState(state))) label->setSystemFontSize(size);
}

float ControlButton::getTitleTTFSizeForState(State state) {
    auto* label = dynamic_cast<Label*>(getTitleLabelForState(state));
    return label ? label->getSystemFontSize() : 0.0f;
}

void ControlButton::setTitleBMFontForState(const std::string& fntFile, State state) {
    setTitleLabelForState(Label::createWithBMFont(fntFile, getTitleForState(state)), state);
}

const std::string& ControlButton::getTitleBMFontForState(State state) {
    auto* label = dynamic_cast<Label*>(getTitleLabelForState(state));
    return label ? label->getBMFontFilePath() : kNoText;
}

ui::Scale9Sprite* ControlButton::getBackgroundSpriteForState(State state) {
    auto found = _backgroundSpriteDispatchTable.find(stateKey(state));
    if (found != _backgroundSpriteDispatchTable.end() && found->second) return found->second;
    found = _backgroundSpriteDispatchTable.find(stateKey(State::NORMAL));
    if (found != _backgroundSpriteDispatchTable.end()) return found->second;
    return nullptr;
}

// Works as setTitleLabelForState does, and also brings the new sprite to the button's preferred
// size when one is set.
void ControlButton::setBackgroundSpriteForState(ui::Scale9Sprite* sprite, State state) {
    // As a title's: held until the table has its entry.
    if (sprite) sprite->retain();
    MadeRef<ui::Scale9Sprite> held(sprite);
    auto found = _backgroundSpriteDispatchTable.find(stateKey(state));
    if (found != _backgroundSpriteDispatchTable.end()) {
        if (ui::Scale9Sprite* previous = found->second) {
            removeChild(previous, true);
            previous->release();
        }
        _backgroundSpriteDispatchTable.erase(found);
    }
    if (sprite) {
        const Size oldPreferredSize = sprite->getPreferredSize();
        ui::Scale9Sprite*& entry =
            _backgroundSpriteDispatchTable[stateKey(state)];  // first: it may find no memory
        entry = held.release();
        sprite->setVisible(false);
        sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        addChild(sprite);
        if (_preferredSize.width != 0 || _preferredSize.height != 0) {
            // Nudge first so that setting an equal size still takes effect.
            if (std::fabs(oldPreferredSize.width - _preferredSize.width) < FLT_EPSILON &&
                std::fabs(oldPreferredSize.height - _preferredSize.height) < FLT_EPSILON) {
                // With both sizes at 100 x 40, the sprite goes to 101 x 41 here and back to 100 x
                // 40 below.
                sprite->setPreferredSize(Size(oldPreferredSize.width + 1, oldPreferredSize.height + 1));
            }
            sprite->setPreferredSize(_preferredSize);
        }
    }
    if (getState() == state) needsLayout();
}

// A null frame changes nothing. To remove a state's background, pass null to
// setBackgroundSpriteForState.
void ControlButton::setBackgroundSpriteFrameForState(SpriteFrame* spriteFrame, State state) {
    if (!spriteFrame) return;
    setBackgroundSpriteForState(ui::Scale9Sprite::createWithSpriteFrame(spriteFrame), state);
}

// Rebuilds the visible button from the tables. It changes position, size and visibility but not
// _state, so whoever changes _state or the current entries calls it afterwards.
void ControlButton::needsLayout() {
    if (!_parentInited) return;
    // These still point at the pair of the last layout. They must be hidden before the pointers
    // move on, or the old state's nodes would stay on screen under the new ones.
    if (_titleLabel) _titleLabel->setVisible(false);
    if (_backgroundSprite) _backgroundSprite->setVisible(false);

    setLabelAnchorPoint(_labelAnchorPoint);

    _currentTitle = getTitleForState(_state);
    _currentTitleColor = getTitleColorForState(_state);
    setTitleLabel(getTitleLabelForState(_state));

    const Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    if (_titleLabel) {
        LabelProtocol* label = asLabel(_titleLabel);
        // With no title in the tables the label keeps the string it was made with.
        if (label && !_currentTitle.empty()) label->setString(_currentTitle);
        _titleLabel->setColor(_currentTitleColor);
        _titleLabel->setPosition(centre);
    }

    setBackgroundSprite(getBackgroundSpriteForState(_state));
    if (_backgroundSprite) _backgroundSprite->setPosition(centre);

    // Measured after the string is set, since the background's size below depends on the new text.
    const Size titleSize = _titleLabel ? _titleLabel->getBoundingBox().size : Size::ZERO;
    if (_backgroundSprite) {
        if (_doesAdjustBackgroundImage) {
            _backgroundSprite->setContentSize(
                Size(titleSize.width + _marginH * 2, titleSize.height + _marginV * 2));
        } else {
            // A preferred side of zero or less takes the title's: 120 x 0 with a title 20 high
            // gives 120 x 20.
            Size preferred = _backgroundSprite->getPreferredSize();
            if (preferred.width <= 0) preferred.width = titleSize.width;
            if (preferred.height <= 0) preferred.height = titleSize.height;
            _backgroundSprite->setContentSize(preferred);
        }
    }

    const Rect titleBox = _titleLabel ? _titleLabel->getBoundingBox() : Rect::ZERO;
    const Rect backgroundBox = _backgroundSprite ? _backgroundSprite->getBoundingBox() : Rect::ZERO;
    // Both boxes were centred on the same point, so with centred anchors the union is the larger
    // of each side: a title of 80 x 20 on a background of 100 x 16 makes the button 100 x 20.
    const Rect both = ControlSupport::unionOfRects(titleBox, backgroundBox);
    setContentSize(Size(both.size.width, both.size.height));

    // The content size may just have changed, so the centre used for measuring is out of date and
    // both nodes are placed again.
    const Vec2 newCentre(getContentSize().width / 2, getContentSize().height / 2);
    if (_titleLabel) {
        _titleLabel->setPosition(newCentre);
        _titleLabel->setVisible(true);
    }
    if (_backgroundSprite) {
        _backgroundSprite->setPosition(newCentre);
        _backgroundSprite->setVisible(true);
    }
}

// Returning false leaves the touch unclaimed. The highlight is set before TOUCH_DOWN goes out, so
// targets see the button already pressed.
bool ControlButton::onTouchBegan(Touch* touch, Event* event) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    _isPushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(EventType::TOUCH_DOWN);
    return true;
}

// The highlight doubles as the memory of whether the last move was inside. Comparing it with the
// present position tells ENTER and EXIT, sent once per crossing, from INSIDE and OUTSIDE, sent on
// each further move.
void ControlButton::onTouchMoved(Touch* touch, Event* event) {
    // A button disabled or selected in the middle of a drag drops its highlight and sends no drag
    // events.
    if (!isEnabled() || !isPushed() || isSelected()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    const bool inside = isTouchInside(touch);
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActionsForControlEvents(EventType::DRAG_ENTER);
    } else if (inside && isHighlighted()) {
        sendActionsForControlEvents(EventType::DRAG_INSIDE);
    } else if (!inside && isHighlighted()) {
        setHighlighted(false);
        sendActionsForControlEvents(EventType::DRAG_EXIT);
    } else {
        sendActionsForControlEvents(EventType::DRAG_OUTSIDE);
    }
}

// The pushed flag and highlight are cleared first, so targets of the event find the button
// released.
void ControlButton::onTouchEnded(Touch* touch, Event* event) {
    _isPushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(touch) ? EventType::TOUCH_UP_INSIDE : EventType::TOUCH_UP_OUTSIDE);
}

void ControlButton::onTouchCancelled(Touch* touch, Event* event) {
    _isPushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(EventType::TOUCH_CANCEL);
}

// Reaches the hidden states' nodes as well, so a later change of state does not bring up an old
// opacity.
void ControlButton::setOpacity(uint8_t opacity) {
    Control::setOpacity(opacity);
    for (auto& entry : _backgroundSpriteDispatchTable) {
        if (entry.second) entry.second->setOpacity(opacity);
    }
    for (auto& entry : _titleLabelDispatchTable) {
        if (entry.second) entry.second->setOpacity(opacity);
    }
}

// The parts receive parentOpacity itself, not the value the button works out for its own display.
void ControlButton::updateDisplayedOpacity(uint8_t parentOpacity) {
    Control::updateDisplayedOpacity(parentOpacity);
    for (auto& entry : _backgroundSpriteDispatchTable) {
        if (entry.second) entry.second->updateDisplayedOpacity(parentOpacity);
    }
    for (auto& entry : _titleLabelDispatchTable) {
        if (entry.second) entry.second->updateDisplayedOpacity(parentOpacity);
    }
}

// Tints labels as well as backgrounds, but the next needsLayout sets the shown label back to its
// state's title colour. Use setTitleColorForState for a title colour that lasts.
void ControlButton::setColor(const Color3B& color) {
    Control::setColor(color);
    for (auto& entry : _backgroundSpriteDispatchTable) {
        if (entry.second) entry.second->setColor(color);
    }
    for (auto& entry : _titleLabelDispatchTable) {
        if (entry.second) entry.second->setColor(color);
    }
}

void ControlButton::updateDisplayedColor(const Color3B& parentColor) {
    Control::updateDisplayedColor(parentColor);
    for (auto& entry : _backgroundSpriteDispatchTable) {
        if (entry.second) entry.second->updateDisplayedColor(parentColor);
    }
    for (auto& entry : _titleLabelDispatchTable) {
        if (entry.second) entry.second->updateDisplayedColor(parentColor);
    }
}

}  // namespace extension
}  // namespace mosaic
