#pragma once

// A component whose behaviour is a script class: the script file's
// completion value is a constructor; the component makes one instance of
// it, binds the instance to itself and forwards update(dt), onEnter() and
// onExit() (the latter two with the argument 1) to the instance's methods.
//
//   ComponentJS* c = ComponentJS::create("script/Mover.js");   // autoreleased
//   node->addComponent(c);
//   JSObject* instance = c->getScriptObject();                // null when the script failed
//
// A file that is missing, does not compile, throws, or whose completion value
// is not a constructor gives an inert component. The instance lives exactly
// as long as the component (traced by the host; freed at host cleanup).

#include <memory>
#include <string>

#include "engine/scene/Component.h"

class JSObject;

namespace mosaic {

class ComponentJS : public Component {
public:
    static ComponentJS* create(const std::string& scriptFileName);

    explicit ComponentJS(const std::string& scriptFileName);
    ~ComponentJS() override;

    // The script instance, or null when the script did not load.
    JSObject* getScriptObject() const;
    const std::string& getScriptFileName() const { return _scriptFileName; }
    bool isLoaded() const { return _succeedLoadingScript; }

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    // Host cleanup: every component forgets its instance (no script call).
    static void detachAllFromRuntime();

    // The traced holder of the instance (defined in the .cpp).
    struct Holder;

private:
    void callInstance(const char* name, double arg);

    std::string _scriptFileName;
    std::unique_ptr<Holder> _jsObj;
    bool _succeedLoadingScript = false;
};

}  // namespace mosaic
