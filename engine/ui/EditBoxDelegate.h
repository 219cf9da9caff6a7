#pragma once

#include <string>

namespace mosaic {
namespace ui {

class EditBox;

// What an edit box reports while it is edited, in the order editing goes:
// begin, text changes, end, then return (sent at every end of editing, not
// only when the return key ends it).
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;

    virtual void editBoxEditingDidBegin(EditBox* editBox) {}
    virtual void editBoxTextChanged(EditBox* editBox, const std::string& text) {}
    virtual void editBoxEditingDidEnd(EditBox* editBox) {}
    virtual void editBoxReturn(EditBox* editBox) = 0;
};

}  // namespace ui
}  // namespace mosaic
