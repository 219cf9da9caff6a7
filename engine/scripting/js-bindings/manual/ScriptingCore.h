#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <jsapi.h>

#include "engine/foundation/EventKeyboard.h"
#include "engine/foundation/EventMouse.h"
#include "engine/foundation/EventTouch.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/scripting/js-bindings/manual/ScriptErrorRepeats.h"

class JSAutoRealm;

namespace mosaic {

class ScriptJobQueue;
class Touch;
struct js_proxy;
namespace ui {
class Widget;
}

// A registration function: defines classes and functions on the global object.
using sc_register_sth = void (*)(JSContext* cx, JS::HandleObject global);

// The one script host: owns the SpiderMonkey context, the global object, the
// registration list and the compiled-script cache.
class ScriptingCore : public ScriptEngineProtocol {
public:
    static ScriptingCore* getInstance();

    ~ScriptingCore() override;

    // Registration list: run in this order at every start, after
    // "script/jsb_prepare.js". Duplicates stay.
    void initRegister();
    void addRegisterCallback(sc_register_sth callback);
    size_t getRegisterCallbackCount() const { return _registerCallbacks.size(); }

    void start();
    void createGlobalContext();
    // Starts SpiderMonkey and makes the script context ahead of start(),
    // which then only adds the global and the registrations, so that
    // start-up can do it while another thread loads the GL driver.
    // `contextMade` runs once the context (and SpiderMonkey's own threads)
    // exist, before the self-hosted code loads: work started there on other
    // threads no longer holds up the context, whose making looks up symbols
    // and starts threads, both of which wait while a library loads. Nothing
    // while the host runs or a context is already prepared (`contextMade`
    // still runs); cleanup drops an unused one.
    void prepareEngine(const std::function<void()>& contextMade = nullptr);
    bool hasPreparedEngine() const { return _preparedCx != nullptr; }
    // Drops every script value, the context and all tables; the next start
    // registers only what is added again (after initRegister).
    void cleanup();
    // cleanup, initRegister, then the application's launch again.
    void reset();
    bool isRunning() const { return _cx != nullptr; }
    // True while cleanup runs: holders of script values then let go of them
    // without calling into the runtime.
    bool isCleaningUp() const { return _cleaningUp; }
    // Whether the script's run ended because it ran out of memory with too
    // little of the process left for its heap's collector (a line said so):
    // no script runs again until the host starts again.
    // Lowers the script heap's limit to its share of what the process has
    // left once the engine has started (the GL driver's threads and the
    // rest of start-up took their room after the limit was first set), on
    // top of what the heap holds then; a limit already below stays.
    void fitHeapToProcess();
    bool runEndedForMemory() const { return _runEndedForMemory; }
    // The line that said so (empty while the run goes on).
    const std::string& runEndedLine() const { return _runEndedLine; }
    // What the engine does once such a run has stopped, at the end of that
    // frame, with the line: the shell cleans the host up and shows the line.
    // Without a handler the host is cleaned up.
    void setRunEndedHandler(std::function<void(const std::string&)> handler) {
        _runEndedHandler = std::move(handler);
    }
    // Ends the run so: says the line, stops the script running now and hands
    // over to the handler at the end of the frame.
    void endRunForMemory(const std::string& line);

    // Script cache and loading. A null cx means the host's context; a null
    // global the host's global object.
    void compileScript(const std::string& path, JS::HandleObject global = nullptr, JSContext* cx = nullptr);
    JSScript* getScript(const std::string& path);
    bool runScript(const std::string& path);
    bool runScript(const std::string& path, JS::HandleObject global, JSContext* cx = nullptr);
    bool requireScript(const std::string& path, JS::MutableHandleValue result);
    bool requireScript(const std::string& path, JS::HandleObject global, JSContext* cx,
                       JS::MutableHandleValue result);
    void cleanScript(const std::string& path);
    size_t getScriptCacheSize() const { return _scriptCache.size(); }
    // Source texts the program carries, by script name ("script/jsb_boot.js"):
    // a script found in no search path (as source or bytecode) is compiled
    // from its text here, named builtInScriptName(path) in errors and stacks.
    // The texts are not copied: they must outlive the host. Replaces the
    // earlier set; an empty one carries none. Kept across cleanup and reset.
    struct BuiltInScript {
        const char* bytes;
        size_t size;
    };
    void setBuiltInScripts(std::unordered_map<std::string, BuiltInScript> scripts);
    bool hasBuiltInScript(const std::string& path) const { return _builtInScripts.count(path) != 0; }
    static std::string builtInScriptName(const std::string& path) { return "(built in)/" + path; }
    // How many times a script was compiled or decoded since start (diagnostics).
    unsigned getCompileCount() const { return _compileCount; }

    bool evalString(const char* string, JS::MutableHandleValue outVal, const char* filename = nullptr,
                    JSContext* cx = nullptr, JS::HandleObject global = nullptr);
    bool evalString(const char* string);

    // Compiles the source file to a precompiled ".jsc" (a SpiderMonkey
    // stencil in our own checked container) at outputPath. The name baked
    // into the bytecode for error messages is the source's full path, as
    // when the source itself runs. Needs a running host.
    bool precompileScript(const std::string& sourcePath, const std::string& outputPath);
    // The same, for source text already in memory.
    bool precompileSource(const std::string& source, const std::string& scriptName, const std::string& outputPath);

    // Reports the pending exception (if any) and clears it: "file:line:message"
    // into the host's log (getLastError) and the engine's, then the stack the
    // runtime recorded with it, when there is one.
    void reportPendingException(JSContext* cx = nullptr);
    // The error reporter: formats "%s:%u:%s\n" into the host's log and the
    // same line into the engine's.
    void reportError(JSContext* cx, const char* message, JSErrorReport* report);
    // Prints the counts of the repeated errors not printed yet; the next
    // report of any error is printed in full (cleanup does this at the end
    // of a run).
    void flushErrorRepeats();
    // The one way native code calls into a script: fn(args) with thisv as
    // `this`. An exception the call throws is reported once
    // (reportPendingException) and cleared, so the engine's work goes on;
    // false then. A null cx is the host's context.
    bool callScriptFunction(JSContext* cx, JS::HandleValue thisv, JS::HandleValue fn,
                            const JS::HandleValueArray& args, JS::MutableHandleValue rval);
    bool callScriptFunction(JSContext* cx, JS::HandleValue thisv, JS::HandleValue fn,
                            const JS::HandleValueArray& args);

    // An engine-made call into scripts (a start script, a callback) for its
    // lifetime. When the outermost one ends, the promise jobs it queued run:
    // a then-callback runs after the code that queued it, before the engine
    // goes on. Calls made from inside a script drain nothing.
    class ScriptCall {
    public:
        explicit ScriptCall(ScriptingCore* core);
        ~ScriptCall();
        ScriptCall(const ScriptCall&) = delete;
        ScriptCall& operator=(const ScriptCall&) = delete;

    private:
        ScriptingCore* _core;
    };
    // Runs the queued promise jobs now, unless a script call is under way.
    void runPendingJobs();
    bool hasPendingJobs() const;
    // The last text the host's log received (its log writes nowhere else).
    void jsLog(const char* format, ...);
    const std::string& getLastLog() const { return _lastLog; }
    const std::string& getLastError() const { return _lastError; }
    // The last error's whole report as the engine's log got it: the
    // "file:line:message" line, then "stack:" and the stack when there was one.
    const std::string& getLastErrorReport() const { return _lastErrorReport; }
    void clearLastError() {
        _lastError.clear();
        _lastErrorReport.clear();
    }

    JSContext* getGlobalContext() const { return _cx; }
    JS::HandleObject getGlobalObject() const;

    // Hooks that later parts (proxies, local storage, callback tables) use to
    // drop their script values before the context goes away. Run in reverse
    // order of addition at every cleanup; kept across resets.
    void addCleanupHook(std::function<void()> hook);
    void clearCleanupHooks() { _cleanupHooks.clear(); }
    // Replaces the proxy lookup behind __isObjectValid (tests); null restores it.
    void setObjectValidHook(std::function<bool(JSContext*, JS::HandleObject)> hook);
    bool isObjectValid(JSContext* cx, JS::HandleObject obj) const;
    // Replaces the process exit of the script function close (tests).
    void setCloseHandler(std::function<void()> handler) { _closeHandler = std::move(handler); }
    const std::function<void()>& getCloseHandler() const { return _closeHandler; }

    // ScriptEngineProtocol
    int getScriptType() override { return kScriptTypeJavascript; }
    // Proxies and their roots (defined with the proxy tables, js_proxy.cpp).
    void retainScriptObject(Ref* owner, Ref* target) override;
    void rootScriptObject(Ref* target) override;
    void releaseScriptObject(Ref* owner, Ref* target) override;
    void unrootScriptObject(Ref* target) override;
    void releaseAllChildrenRecursive(Node* node) override;
    void releaseAllNativeRefs(Ref* owner) override;
    void removeScriptObjectByObject(Ref* object) override;
    void rootObject(Ref* object) override;
    void unrootObject(Ref* object) override;
    // Unroots and frees every proxy record and empties both proxy maps.
    void removeAllRoots(JSContext* cx);
    int executeString(const char* codes) override;
    int executeScriptFile(const char* filename) override;
    int executeGlobalFunction(const char* functionName) override;
    int sendEvent(ScriptEvent* event) override;
    bool handleAssert(const char* message) override { return false; }
    // Calls the global "__onParseConfig"(type, text) when the scripts define it.
    bool parseConfig(ConfigType type, const std::string& str) override;
    void setCalledFromScript(bool callFromScript) override { _calledFromScript = callFromScript; }
    bool isCalledFromScript() override { return _calledFromScript; }
    void garbageCollect() override;

    // --- Native-to-script event delivery ---------------------------------
    // Calls owner[name](args...) with owner as `this`. False (nothing called)
    // when owner is not an object or has no such property, or the value is
    // undefined; a script error in the call is reported and gives false.
    bool executeFunctionWithOwner(JS::HandleValue owner, const char* name, const JS::HandleValueArray& args,
                                  JS::MutableHandleValue retVal);
    bool executeFunctionWithOwner(JS::HandleValue owner, const char* name, const JS::HandleValueArray& args);
    bool executeFunctionWithOwner(JS::HandleValue owner, const char* name, uint32_t argc, JS::Value* vp,
                                  JS::MutableHandleValue retVal);
    bool executeFunctionWithOwner(JS::HandleValue owner, const char* name, uint32_t argc = 0,
                                  JS::Value* vp = nullptr);
    // True when obj[name] is set and is not the native function `native`
    // (a script subclass's own method overrides; the bound one does not).
    bool isFunctionOverriddenInJS(JS::HandleObject obj, const char* name, JSNative native);

    // data is a BasicScriptData {node, int* action}.
    bool handleNodeEvent(void* data);
    bool handleComponentEvent(void* data);
    // data is an ActionObjectScriptData {action, int* eventType, float* param}.
    bool handleActionEvent(void* data);

    // The temporary touch/event objects lose their proxies when the call
    // returns. jsvalRet receives the method's result (undefined if none).
    bool handleTouchesEvent(void* nativeObj, EventTouch::EventCode eventCode, const std::vector<Touch*>& touches,
                            Event* event);
    bool handleTouchesEvent(void* nativeObj, EventTouch::EventCode eventCode, const std::vector<Touch*>& touches,
                            Event* event, JS::MutableHandleValue jsvalRet);
    bool handleTouchEvent(void* nativeObj, EventTouch::EventCode eventCode, Touch* touch, Event* event);
    bool handleTouchEvent(void* nativeObj, EventTouch::EventCode eventCode, Touch* touch, Event* event,
                          JS::MutableHandleValue jsvalRet);
    bool handleMouseEvent(void* nativeObj, EventMouse::MouseEventType eventType, Event* event);
    bool handleMouseEvent(void* nativeObj, EventMouse::MouseEventType eventType, Event* event,
                          JS::MutableHandleValue jsvalRet);
    bool handleKeyboardEvent(void* nativeObj, EventKeyboard::KeyCode keyCode, bool isPressed, Event* event);
    // An absent widget reaches the script as null. Widgets are passed only
    // when they already have a script object (else null).
    bool handleFocusEvent(void* nativeObj, ui::Widget* widgetLoseFocus, ui::Widget* widgetGetFocus);

    // For script-defined touch delegates (plain script objects). Always true.
    bool executeCustomTouchesEvent(EventTouch::EventCode eventType, const std::vector<Touch*>& touches,
                                   JSObject* obj);
    bool executeCustomTouchEvent(EventTouch::EventCode eventType, Touch* touch, JSObject* obj);
    bool executeCustomTouchEvent(EventTouch::EventCode eventType, Touch* touch, JSObject* obj,
                                 JS::MutableHandleValue retval);

    // The script schedules (JSScheduleWrapper) of the record's script
    // object, on the scheduler of the record's node.
    void pauseSchedulesAndActions(js_proxy* p);
    void resumeSchedulesAndActions(js_proxy* p);
    void cleanupSchedulesAndActions(js_proxy* p);

    static const char* getTouchFuncName(EventTouch::EventCode eventCode);
    static const char* getTouchesFuncName(EventTouch::EventCode eventCode);

    // The precompiled-script name of a path: the extension of its last path
    // component replaced by ".jsc" (a dot in a folder name does not count).
    static std::string bytecodePathFor(const std::string& path);

private:
    ScriptingCore();
    bool executeCached(const std::string& path, JS::HandleObject global, JSContext* cx,
                       JS::MutableHandleValue result, bool fromScript, bool logWithPath);
    JSScript* decodeBytecode(JSContext* cx, const std::string& jscPath, const std::string& fullPath);
    bool isTrustedBytecodeLocation(const std::string& fullPath) const;
    // A file of the update folder that the completed update's manifest lists
    // with a matching MD5.
    bool isVerifiedUpdateBytecode(const std::string& fullPath) const;

    // SpiderMonkey started (once per process) and a new context with the
    // host's settings and the self-hosted code; null, logged, on failure.
    JSContext* newScriptContext();
    // Its two steps: the context with the host's settings (null, logged, on
    // failure), then the self-hosted code (false, logged, with the context
    // destroyed, on failure).
    JSContext* makeScriptContext();
    bool loadSelfHostedCode(JSContext* cx);
    // The error line into both logs; false when it was a repeat, counted
    // instead of printed.
    bool printErrorReport(const char* message, JSErrorReport* report);
    // The per-frame check of the repeat counts, while errors are followed.
    void watchErrorRepeats();

    friend bool scriptingCoreRequire(JSContext* cx, const std::string& path, JS::MutableHandleValue result);

    JSContext* _cx = nullptr;
    JSContext* _preparedCx = nullptr;
    std::unique_ptr<JS::PersistentRootedObject> _global;
    std::unique_ptr<JSAutoRealm> _realm;
    std::unique_ptr<ScriptJobQueue> _jobQueue;
    unsigned _scriptCallDepth = 0;
    std::vector<sc_register_sth> _registerCallbacks;
    std::unordered_map<std::string, std::unique_ptr<JS::PersistentRootedScript>> _scriptCache;
    std::unordered_map<std::string, BuiltInScript> _builtInScripts;
    std::vector<std::function<void()>> _cleanupHooks;
    std::function<bool(JSContext*, JS::HandleObject)> _objectValidHook;
    std::function<void()> _closeHandler;
    std::string _lastLog;
    std::string _lastError;
    std::string _lastErrorReport;
    ScriptErrorRepeats _errorRepeats;
    unsigned _compileCount = 0;
    bool _needsCleanup = false;
    bool _calledFromScript = false;
    bool _cleaningUp = false;
    bool _runEndedForMemory = false;
    std::string _runEndedLine;
    std::function<void(const std::string&)> _runEndedHandler;
};

// The host's printf-style log. It writes nowhere visible; see getLastLog.
void js_log(const char* format, ...);

// The first registration function: the host's global functions.
void registerDefaultClasses(JSContext* cx, JS::HandleObject global);

// Script references: native holders keep script values reachable through
// the start-up scripts' registry (jsb.registerNativeRef /
// jsb.unregisterNativeRef). Non-objects are ignored; without a running host
// or without the registry functions nothing happens. A removal always
// reaches the registry for an object target, so every record that was added
// can be taken away again (bound or not).
void js_add_object_reference(JS::HandleValue owner, JS::HandleValue target);
void js_remove_object_reference(JS::HandleValue owner, JS::HandleValue target);
// The same with "jsb._root" as the owner.
void js_add_object_root(JS::HandleValue target);
void js_remove_object_root(JS::HandleValue target);

// Namespace objects and snippets.
bool get_or_create_js_obj(JSContext* cx, JS::HandleObject parent, const std::string& name,
                          JS::MutableHandleObject out);
bool get_or_create_js_obj_by_path(const std::string& path, JS::MutableHandleObject out);
// The completion value of text in scope, or undefined when it fails.
void jsb_evaluate_string(JSContext* cx, JS::HandleObject scope, const char* text, JS::MutableHandleValue out);

}  // namespace mosaic
