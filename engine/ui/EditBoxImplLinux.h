#pragma once

#include "engine/ui/EditBoxImplCommon.h"

namespace mosaic {
namespace ui {

class EditBoxLinuxControl;

// The Linux edit box control: an engine-drawn text input over the box while
// it is edited. Desktop keyboards cover nothing, so moving the view for the
// keyboard does nothing here.
class EditBoxImplLinux : public EditBoxImplCommon {
public:
    explicit EditBoxImplLinux(EditBox* editBox);
    ~EditBoxImplLinux() override;

    bool isEditing() override;
    const char* getText() override;
    void updatePosition(float dt) override;

    EditBoxLinuxControl* getControl() const { return _control; }

protected:
    bool nativeCreate(const Rect& frame) override;
    void nativeSetFont(const char* fontName, int fontSize) override;
    void nativeSetFontColor(const Color4B& color) override;
    void nativeSetPlaceholderFont(const char* fontName, int fontSize) override {}
    void nativeSetPlaceholderFontColor(const Color4B& color) override {}
    void nativeSetInputMode(int inputMode) override;
    void nativeSetInputFlag(int inputFlag) override;
    void nativeSetReturnType(int returnType) override {}
    void nativeSetText(const char* text) override;
    void nativeSetPlaceHolder(const char* text) override;
    void nativeSetVisible(bool visible) override;
    void nativeUpdateFrame(const Rect& rect) override;
    const char* nativeDefaultFontName() override;
    void nativeOpenKeyboard() override;
    void nativeCloseKeyboard() override;

private:
    EditBoxLinuxControl* _control = nullptr;  // retained; also a child of the box
};

}  // namespace ui
}  // namespace mosaic
