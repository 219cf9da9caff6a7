#pragma once

#include <functional>

#include "engine/ui/AbstractCheckButton.h"

namespace mosaic {
namespace ui {

// Toggles its selection at the end of every touch it claimed.
class CheckBox : public AbstractCheckButton {
public:
    enum class EventType : int { SELECTED = 0, UNSELECTED = 1 };
    using ccCheckBoxCallback = std::function<void(Ref*, EventType)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& backGround, const std::string& backGroundSelected,
                            const std::string& cross, const std::string& backGroundDisabled,
                            const std::string& frontCrossDisabled, TextureResType texType = TextureResType::LOCAL);
    static CheckBox* create(const std::string& backGround, const std::string& cross,
                            TextureResType texType = TextureResType::LOCAL);
    static Ref* createInstance();

    void addEventListener(const ccCheckBoxCallback& callback) { _checkBoxEventCallback = callback; }
    std::string getDescription() const override { return "CheckBox"; }

    void onTouchEnded(Touch* touch, Event* unusedEvent) override;

protected:
    CheckBox() = default;

    void notifySelectChanged(bool selected) override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    ccCheckBoxCallback _checkBoxEventCallback;
};

}  // namespace ui
}  // namespace mosaic
