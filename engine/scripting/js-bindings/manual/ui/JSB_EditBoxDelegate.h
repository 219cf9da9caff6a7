#pragma once

#include <cstddef>
#include <string>

#include <jsapi.h>

#include "engine/foundation/Ref.h"
#include "engine/ui/EditBoxDelegate.h"

namespace mosaic {

class JSCallbackWrapper;

// An edit box's delegate that forwards the editing notifications to a script
// object's methods of the same names (a method the object lacks is skipped).
// The script object is kept traced; after a host cleanup nothing is called.
class JSB_EditBoxDelegate : public Ref, public ui::EditBoxDelegate {
public:
    // `owner`: the edit box's script object, which keeps the delegate
    // reachable for the collector.
    JSB_EditBoxDelegate(JS::HandleValue owner, JS::HandleValue delegate);
    ~JSB_EditBoxDelegate() override;

    JSB_EditBoxDelegate(const JSB_EditBoxDelegate&) = delete;
    JSB_EditBoxDelegate& operator=(const JSB_EditBoxDelegate&) = delete;

    void editBoxEditingDidBegin(ui::EditBox* editBox) override;
    void editBoxEditingDidEnd(ui::EditBox* editBox) override;
    void editBoxTextChanged(ui::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(ui::EditBox* editBox) override;

    JS::Value getScriptDelegate() const;

    static size_t getLiveCount();

private:
    void notify(ui::EditBox* editBox, const char* method, const std::string* text);

    JSCallbackWrapper* _holder = nullptr;
};

}  // namespace mosaic
