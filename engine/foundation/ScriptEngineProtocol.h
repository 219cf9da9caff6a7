#pragma once

#include <cstdint>
#include <string>

namespace mosaic {

class Ref;
class Node;
class Touch;
class Event;

enum ScriptType { kScriptTypeNone = 0, kScriptTypeLua = 1, kScriptTypeJavascript = 2 };

// Kinds of the events the engine sends to the script side.
enum ScriptEventType {
    kNodeEvent = 0,
    kMenuClickedEvent = 1,
    kCallFuncEvent = 2,
    kScheduleEvent = 3,
    kTouchEvent = 4,
    kTouchesEvent = 5,
    kKeypadEvent = 6,
    kAccelerometerEvent = 7,
    kControlEvent = 8,
    kCommonEvent = 9,
    kComponentEvent = 10,
    kRestartGame = 11,
    kScriptActionEvent = 12,
};

// Node life-cycle steps carried by kNodeEvent.
enum {
    kNodeOnEnter = 0,
    kNodeOnExit = 1,
    kNodeOnEnterTransitionDidFinish = 2,
    kNodeOnExitTransitionDidStart = 3,
    kNodeOnCleanup = 4,
};

// Component life-cycle steps carried by kComponentEvent.
enum {
    kComponentOnEnter = 0,
    kComponentOnExit = 1,
    kComponentOnAdd = 2,
    kComponentOnRemove = 3,
    kComponentOnUpdate = 4,
};

enum { kActionUpdate = 0 };

struct ScriptEvent {
    int type;
    void* data;
    ScriptEvent(int eventType, void* eventData) : type(eventType), data(eventData) {}
};

struct BasicScriptData {
    void* nativeObject;
    void* value;
    BasicScriptData(void* object, void* v = nullptr) : nativeObject(object), value(v) {}
};

struct ActionObjectScriptData {
    void* nativeObject;
    int* eventType;
    void* param;
    ActionObjectScriptData(void* object, int* type, void* p)
        : nativeObject(object), eventType(type), param(p) {}
};

struct TouchScriptData {
    int actionType;
    void* nativeObject;
    Touch* touch;
    Event* event;
    TouchScriptData(int type, void* object, Touch* t, Event* e)
        : actionType(type), nativeObject(object), touch(t), event(e) {}
};

struct TouchesScriptData {
    int actionType;
    void* nativeObject;
    const void* touches;  // const std::vector<Touch*>*
    Event* event;
    TouchesScriptData(int type, void* object, const void* t, Event* e)
        : actionType(type), nativeObject(object), touches(t), event(e) {}
};

using ScriptEngineEvent = ScriptEvent;
using ObjectEventData = BasicScriptData;
using ActionEventData = ActionObjectScriptData;
using TouchEventData = TouchScriptData;
using TouchesEventData = TouchesScriptData;

// What the engine needs of a script host. The engine never depends on the
// host directly; the host installs itself through ScriptEngineManager.
class ScriptEngineProtocol {
public:
    virtual ~ScriptEngineProtocol() = default;

    virtual int getScriptType() { return kScriptTypeNone; }
    virtual void retainScriptObject(Ref* owner, Ref* target) {}
    virtual void rootScriptObject(Ref* target) {}
    virtual void releaseScriptObject(Ref* owner, Ref* target) {}
    virtual void unrootScriptObject(Ref* target) {}
    virtual void releaseAllChildrenRecursive(Node* node) {}
    virtual void releaseAllNativeRefs(Ref* owner) {}
    virtual void removeScriptObjectByObject(Ref* object) = 0;
    virtual void removeScriptHandler(int handler) {}
    virtual int reallocateScriptHandler(int handler) { return 0; }
    virtual int executeString(const char* codes) = 0;
    virtual int executeScriptFile(const char* filename) = 0;
    virtual int executeGlobalFunction(const char* functionName) = 0;
    virtual int sendEvent(ScriptEvent* event) = 0;
    virtual bool handleAssert(const char* message) = 0;
    virtual void setCalledFromScript(bool callFromScript) {}
    virtual bool isCalledFromScript() { return false; }

    enum class ConfigType { NONE, STUDIO };
    virtual bool parseConfig(ConfigType type, const std::string& str) = 0;

    virtual void rootObject(Ref* object) {}
    virtual void unrootObject(Ref* object) {}
    virtual void garbageCollect() {}
};

// Holds the installed script engine (owned). No engine until the shell sets one.
class ScriptEngineManager {
public:
    static ScriptEngineManager* getInstance();
    // The manager if it exists, without creating it (for destructors).
    static ScriptEngineManager* peekInstance();
    static void destroyInstance();

    ScriptEngineProtocol* getScriptEngine() const { return _scriptEngine; }
    void setScriptEngine(ScriptEngineProtocol* engine);
    void removeScriptEngine();
    // Forgets the engine without deleting it and hands it back (the script
    // host is a process singleton that others still reach).
    ScriptEngineProtocol* releaseScriptEngine();

    // Sends a node life-cycle step to the script side; true when the script
    // side handled it, so the node skips its native work.
    static bool sendNodeEventToJS(Node* node, int action);
    // As above, but leaves the called-from-script flag as it found it.
    static bool sendNodeEventToJSExtended(Node* node, int action);
    static bool sendActionEventToJS(Ref* action, int eventType, void* param);
    static bool sendComponentEventToScript(Ref* component, int action);

private:
    ScriptEngineManager() = default;
    ~ScriptEngineManager();

    ScriptEngineProtocol* _scriptEngine = nullptr;
};

}  // namespace mosaic
