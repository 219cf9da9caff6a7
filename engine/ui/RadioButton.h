/*
 * Declares a button that can be switched on by touch but not off, and the group that makes such
 * buttons exclusive. The two classes are friends because each drives the other's protected part:
 * the button reports a selection to the group, and the group switches off the previous button and
 * maintains the back pointers. Callers normally fill a group with addRadioButton and then listen
 * on the group, on single buttons or on both.
 */
#pragma once

#include <functional>

#include "engine/foundation/Vector.h"
#include "engine/ui/AbstractCheckButton.h"

namespace mosaic {
namespace ui {

class RadioButtonGroup;

// A check button that only turns itself on.
class RadioButton : public AbstractCheckButton {
public:
    // The numbers matter: they are also passed as plain integers to the generic widget event
    // callback.
    enum class EventType : int { SELECTED = 0, UNSELECTED = 1 };
    using ccRadioButtonCallback = std::function<void(RadioButton*, EventType)>;

    static RadioButton* create();
    static RadioButton* create(const std::string& backGround, const std::string& backGroundSelected,
                               const std::string& cross, const std::string& backGroundDisabled,
                               const std::string& frontCrossDisabled, TextureResType texType = TextureResType::LOCAL);
    static RadioButton* create(const std::string& backGround, const std::string& cross,
                               TextureResType texType = TextureResType::LOCAL);
    static Ref* createInstance();
    ~RadioButton() override;

    void addEventListener(const ccRadioButtonCallback& callback) { _radioButtonEventCallback = callback; }
    std::string getDescription() const override { return "RadioButton"; }
    RadioButtonGroup* getGroup() const { return _group; }

protected:
    RadioButton() = default;

    void releaseUpEvent() override;
    void notifySelectChanged(bool selected) override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    ccRadioButtonCallback _radioButtonEventCallback;
    // A plain pointer without ownership, null outside a group. The group clears it on removal and
    // in its destructor.
    RadioButtonGroup* _group = nullptr;

    // The group needs this to set _group and to call notifySelectChanged() when it turns a button
    // off.
    friend class RadioButtonGroup;
};

// Keeps at most one of its radio buttons selected, and reports changes.
class RadioButtonGroup : public Widget {
public:
    enum class EventType : int { SELECT_CHANGED = 0 };
    using ccRadioButtonGroupCallback = std::function<void(RadioButton*, int, EventType)>;

    static RadioButtonGroup* create();
    ~RadioButtonGroup() override;

    void addEventListener(const ccRadioButtonGroupCallback& callback) { _radioButtonGroupEventCallback = callback; }
    virtual int getSelectedButtonIndex() const;
    virtual void setSelectedButton(int index);
    // Sends the group event even if the selection stays the same.
    virtual void setSelectedButton(RadioButton* radioButton);
    virtual void setSelectedButtonWithoutEvent(int index);
    // Skips the group event, but a button that loses the selection still notifies its own
    // listeners.
    virtual void setSelectedButtonWithoutEvent(RadioButton* radioButton);
    virtual void addRadioButton(RadioButton* radioButton);
    virtual void removeRadioButton(RadioButton* radioButton);
    virtual void removeAllRadioButtons();
    long getNumberOfRadioButtons() const { return static_cast<long>(_radioButtons.size()); }
    RadioButton* getRadioButtonByIndex(int index) const;
    void setAllowedNoSelection(bool allowedNoSelection);
    bool isAllowedNoSelection() const { return _allowedNoSelection; }
    std::string getDescription() const override { return "RadioButtonGroup"; }

protected:
    RadioButtonGroup() = default;

    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void onChangedRadioButtonSelect(RadioButton* radioButton);
    void deselect();

    Vector<RadioButton*> _radioButtons;
    ccRadioButtonGroupCallback _radioButtonGroupEventCallback;
    // Null while nothing is selected. Otherwise the setters take only buttons found in
    // _radioButtons.
    RadioButton* _selectedRadioButton = nullptr;
    // By default a group that has buttons picks one itself, starting with the first one added.
    bool _allowedNoSelection = false;

    // Lets a button call onChangedRadioButtonSelect() after a tap.
    friend class RadioButton;
};

}  // namespace ui
}  // namespace mosaic
