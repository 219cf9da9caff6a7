/*
 * Implements a single choice among several buttons. A tap selects a button, runs its callbacks and
 * then tells its group, which turns off the previous button and reports the change; code can also
 * select through the group directly. The group lists its buttons and each button points back at
 * its group, so both sides have to be updated together on adding, removal and destruction. Whether
 * the group may be left without a selection is decided by one flag, checked wherever buttons are
 * added, removed or selected.
 */
#include "engine/ui/RadioButton.h"

#include <new>

#include "engine/foundation/ObjectFactory.h"

namespace mosaic {
namespace ui {

// Constructed during static initialisation, this hands the object factory the type name together
// with the function that creates an instance.
static ObjectFactory::TypeEntry radioButtonTypeEntry("RadioButton", &RadioButton::createInstance);

RadioButton* RadioButton::create() {
    return initAutoreleased(new (std::nothrow) RadioButton(), [](RadioButton& button) { return button.init(); });
}

RadioButton* RadioButton::create(const std::string& backGround, const std::string& backGroundSelected,
                                 const std::string& cross, const std::string& backGroundDisabled,
                                 const std::string& frontCrossDisabled, TextureResType texType) {
    return initAutoreleased(new (std::nothrow) RadioButton(), [&](RadioButton& button) {
        return button.init(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled, texType);
    });
}

RadioButton* RadioButton::create(const std::string& backGround, const std::string& cross, TextureResType texType) {
    return create(backGround, "", cross, "", "", texType);
}

Ref* RadioButton::createInstance() { return create(); }

RadioButton::~RadioButton() {
    _radioButtonEventCallback = nullptr;
    _group = nullptr;
}

void RadioButton::releaseUpEvent() {
    Widget::releaseUpEvent();
    // A tap on a button that is already selected does nothing more, so the user cannot turn it
    // off. The state is set before the notice goes out, so callbacks already see the button as
    // selected.
    if (!_isSelected) {
        setSelected(true);
        notifySelectChanged(true);
    }
}

void RadioButton::notifySelectChanged(bool selected) {
    // A callback may drop the last outside reference to this button; the extra reference keeps it
    // alive until the group has been told.
    retain();
    const EventType type = selected ? EventType::SELECTED : EventType::UNSELECTED;
    if (_radioButtonEventCallback) _radioButtonEventCallback(this, type);
    if (_ccEventCallback) _ccEventCallback(this, static_cast<int>(type));
    // Only selections are passed on. The unselect notice comes from the group's own deselect(), so
    // passing it back would re-enter the group in the middle of a change.
    if (selected && _group) _group->onChangedRadioButtonSelect(this);
    release();
}

Widget* RadioButton::createCloneInstance() { return RadioButton::create(); }

void RadioButton::copySpecialProperties(Widget* widget) {
    // A widget of another type is ignored and nothing is copied from it.
    auto* button = dynamic_cast<RadioButton*>(widget);
    if (!button) return;
    AbstractCheckButton::copySpecialProperties(widget);
    _radioButtonEventCallback = button->_radioButtonEventCallback;
    _ccEventCallback = button->_ccEventCallback;
    // A clone is in no group's list, so it must not point at one: the group
    // would never clear the pointer when it goes away.
    _group = nullptr;
}

// ---------------------------------------------------------------- group

RadioButtonGroup* RadioButtonGroup::create() {
    return initAutoreleased(new (std::nothrow) RadioButtonGroup(),
                            [](RadioButtonGroup& group) { return group.Widget::init(); });
}

RadioButtonGroup::~RadioButtonGroup() {
    // The buttons may outlive the group: none may keep pointing at it.
    for (RadioButton* button : _radioButtons)
        if (button->_group == this) button->_group = nullptr;
    _radioButtonGroupEventCallback = nullptr;
    _selectedRadioButton = nullptr;
    _radioButtons.clear();
}

// Suppose A is selected and the user taps B. B has already run its own callbacks when this is
// called; A is then turned off and sends UNSELECTED, B becomes the selection, and the group
// callback gets B with its list index. If the button is the current selection, nothing is turned
// off but the event is still reported.
void RadioButtonGroup::onChangedRadioButtonSelect(RadioButton* radioButton) {
    if (_selectedRadioButton != radioButton) {
        deselect();
        _selectedRadioButton = radioButton;
    }
    // Keeps the group alive while its callbacks run, since the first may release it and the second
    // is read afterwards.
    retain();
    if (_radioButtonGroupEventCallback) {
        const long index = _radioButtons.getIndex(radioButton);
        _radioButtonGroupEventCallback(_selectedRadioButton, static_cast<int>(index), EventType::SELECT_CHANGED);
    }
    if (_ccEventCallback) _ccEventCallback(this, static_cast<int>(EventType::SELECT_CHANGED));
    release();
}

// The pointer is cleared last, so during the UNSELECTED callbacks the group still names the
// outgoing button as its selection.
void RadioButtonGroup::deselect() {
    if (!_selectedRadioButton) return;
    RadioButton* previous = _selectedRadioButton;
    previous->setSelected(false);
    previous->notifySelectChanged(false);
    _selectedRadioButton = nullptr;
}

int RadioButtonGroup::getSelectedButtonIndex() const {
    return static_cast<int>(_radioButtons.getIndex(_selectedRadioButton));
}

RadioButton* RadioButtonGroup::getRadioButtonByIndex(int index) const {
    // A negative or too large index gives null, which the index-based setters treat as nothing to
    // do.
    if (index < 0 || index >= static_cast<int>(_radioButtons.size())) return nullptr;
    return _radioButtons.at(static_cast<std::size_t>(index));
}

void RadioButtonGroup::setSelectedButton(int index) {
    // An index outside the list selects nothing and reports nothing.
    RadioButton* button = getRadioButtonByIndex(index);
    if (!button) return;
    setSelectedButton(button);
}

void RadioButtonGroup::setSelectedButton(RadioButton* radioButton) {
    // The event reports whichever button is selected after this call, so it is also sent when the
    // request was refused or changed nothing.
    setSelectedButtonWithoutEvent(radioButton);
    onChangedRadioButtonSelect(_selectedRadioButton);
}

void RadioButtonGroup::setSelectedButtonWithoutEvent(int index) {
    RadioButton* button = getRadioButtonByIndex(index);
    if (!button) return;
    setSelectedButtonWithoutEvent(button);
}

void RadioButtonGroup::setSelectedButtonWithoutEvent(RadioButton* radioButton) {
    // Null means clearing the selection and is accepted only when the group allows that. A button
    // that is not in the list is refused further down.
    if (!_allowedNoSelection && !radioButton) return;
    if (_selectedRadioButton == radioButton) return;
    if (radioButton && !_radioButtons.contains(radioButton)) return;
    // The outgoing button still sends its UNSELECTED notice from here; what is left out is the
    // SELECTED notice of the new button and the group event.
    deselect();
    _selectedRadioButton = radioButton;
    if (_selectedRadioButton) _selectedRadioButton->setSelected(true);
}

void RadioButtonGroup::addRadioButton(RadioButton* radioButton) {
    if (!radioButton) return;
    radioButton->_group = this;
    _radioButtons.pushBack(radioButton);
    // When a selection is required, the first button added takes it, without a group event.
    if (!_allowedNoSelection && !_selectedRadioButton) setSelectedButtonWithoutEvent(radioButton);
}

void RadioButtonGroup::removeRadioButton(RadioButton* radioButton) {
    if (!radioButton || !_radioButtons.contains(radioButton)) return;
    // The back pointer goes first, so the removed button no longer reaches the group if a callback
    // selects it again.
    radioButton->_group = nullptr;
    if (radioButton == _selectedRadioButton) deselect();
    _radioButtons.eraseObject(radioButton);
    // With A, B and C in the list and A selected, removing A turns it off and selects B, which is
    // now at index 0. This runs after the erase so that the removed button cannot be picked.
    if (!_allowedNoSelection && !_selectedRadioButton && !_radioButtons.empty()) setSelectedButtonWithoutEvent(0);
}

// If a selection is required, it moves to the new first button whenever the selected one goes, so
// several buttons can be selected in turn before the list is empty.
void RadioButtonGroup::removeAllRadioButtons() {
    while (!_radioButtons.empty()) removeRadioButton(_radioButtons.at(0));
}

void RadioButtonGroup::setAllowedNoSelection(bool allowedNoSelection) {
    _allowedNoSelection = allowedNoSelection;
    // Requiring a selection while there is none picks the first button, and here, unlike in adding
    // or removing, the group event is sent.
    if (!_allowedNoSelection && !_selectedRadioButton && !_radioButtons.empty())
        setSelectedButton(_radioButtons.at(0));
}

Widget* RadioButtonGroup::createCloneInstance() { return RadioButtonGroup::create(); }

void RadioButtonGroup::copySpecialProperties(Widget* widget) {
    auto* group = dynamic_cast<RadioButtonGroup*>(widget);
    if (!group) return;
    _radioButtonGroupEventCallback = group->_radioButtonGroupEventCallback;
    _ccEventCallback = group->_ccEventCallback;
    _selectedRadioButton = group->_selectedRadioButton;
    _allowedNoSelection = group->_allowedNoSelection;
    _radioButtons.clear();
    for (RadioButton* button : group->_radioButtons) _radioButtons.pushBack(button);
}

}  // namespace ui
}  // namespace mosaic
