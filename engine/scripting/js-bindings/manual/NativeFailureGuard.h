#pragma once

// A native that returns false with no exception pending ends the calling
// script with no message and no line (SpiderMonkey treats it as an
// uncatchable stop). Every native the host defines goes through one of the
// guards here, which turn such a return into a catchable
// Error "<ns>.<Class>.<name>: failed (check the arguments)". A native that
// raised its own error keeps it.

#include <cstring>
#include <new>
#include <string>

#include <jsapi.h>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/MemoryRanOut.h"

namespace mosaic {

// Whether a function of this name makes something for the script (a
// "create...", an "init...", a "ctor", or one of them kept for the start-up
// scripts behind an underscore): where the account refuses a part, the
// making fails whole, and where the process's own use is past its share
// (ContentAccount::watchMaking) it is not begun.
inline bool jsb_names_a_making(const char* method) {
    if (*method == '_') ++method;
    return std::strncmp(method, "create", 6) == 0 || std::strncmp(method, "init", 4) == 0 ||
           std::strcmp(method, "ctor") == 0;
}

// A script's making, on whichever road it comes (the tables' `new`,
// create*, init* and ctor, the hand-written natives' constructors and
// makings): while it runs, the parts it charges as they are made are refused
// past the account (RefusableMaking), and a node it makes is charged at least
// what a plain node holds (ContentCosts::kScriptNodeBytes), whatever its
// class: one whose kind's charges (its sprite, its letters, its listener)
// came to less is charged as a node besides, so no node a script makes is
// outside the account; any other object it binds is charged as a script
// object where its kind charged less. Not a making (`making` false): nothing is done.
class JsbScriptMaking {
public:
    // Inline, and nothing read when it is no making: every bound call opens
    // one.
    explicit JsbScriptMaking(bool making)
        : _refusable(making),
          _making(making),
          _before(making ? ContentAccount::process().bytes() : 0),
          _partsRefused(making ? RefusableMaking::partsRefused() : 0) {}
    JsbScriptMaking(const JsbScriptMaking&) = delete;
    JsbScriptMaking& operator=(const JsbScriptMaking&) = delete;
    // Whether what the making made (the native a script object is bound
    // to, or an initialiser's answer) may be handed over: false when a part
    // charged as made (RefusableMaking), the node charge of it or the
    // script object's was refused (the account said its line, and counted
    // the refusal). An object bound to a native that is no node is charged
    // what a script object holds (ContentCosts::kScriptObjectBytes) where
    // its kind charged less, with its record. Anything else is kept as it is.
    bool keeps(const JS::Value& made) const;

private:
    bool lostAPart() const;
    size_t chargedSince() const;

    RefusableMaking _refusable;
    const bool _making;
    const size_t _before;
    const size_t _partsRefused;
};

// Whether a call during which the content account refused a charge gave
// the script something without its refused part: nothing (null, or no
// answer: a step that makes parts, as a layout's background), or the answer
// of a making (`making`: a create*, an init* or a ctor, jsb_names_a_making).
// An initialiser that
// answered false said so itself (a sprite whose picture was refused is an
// empty sprite, as one whose file is missing).
bool jsb_call_gave_refused_part(bool making, const JS::Value& result);

// Whether a call during which memory ran out (no line said it) failed for
// it: it gave nothing, or it was a making, whatever it answered (an
// initialiser's false would leave the script with no word of why).
bool jsb_call_ran_out_for(bool making, const JS::Value& result);

// Raises the guard's error for `name` (the script-facing "cc.Label.create")
// unless an exception is pending. Returns false.
bool jsb_raise_if_silent(JSContext* cx, const char* name);

// The native a guarded function calls (what jsb_define_native was given),
// or null for a function that is not guarded.
JSNative jsb_guarded_native(JSObject* function);

// The script name of a class constructor: the one given to
// jsb_name_script_class for its prototype's class, else its own name.
std::string jsb_constructor_script_name(JSContext* cx, JS::HandleObject ctor);

// Defines obj[name] as a guarded native; its errors name it "<owner>.<name>".
// Without an owner, a class prototype or constructor names its class
// (jsb_name_script_class); namespaces pass theirs ("cc.math", "gl").
JSFunction* jsb_define_native(JSContext* cx, JS::HandleObject obj, const char* name, JSNative native,
                              unsigned nargs, unsigned attrs, const char* owner = nullptr);
// JS_DefineFunctions with each native guarded (no self-hosted rows).
bool jsb_define_natives(JSContext* cx, JS::HandleObject obj, const JSFunctionSpec* fs,
                        const char* owner = nullptr);
// JS_DefineProperties with each native accessor guarded.
bool jsb_define_native_accessors(JSContext* cx, JS::HandleObject obj, const JSPropertySpec* ps,
                                 const char* owner = nullptr);

// JS_InitClass with every native guarded: the constructor must be a
// jsb_guarded_constructor; the class is named `scriptName` ("cc.GLNode",
// "WebSocket") for the errors. The prototype, or null with the failure
// pending.
JSObject* jsb_init_guarded_class(JSContext* cx, JS::HandleObject obj, JS::HandleObject parentProto,
                                 const JSClass* clasp, JSNative constructor, unsigned nargs,
                                 const JSPropertySpec* ps, const JSFunctionSpec* fs, const JSFunctionSpec* staticFs,
                                 const std::string& scriptName);

// The guard of a constructor handed to JS_InitClass, which cannot carry a
// name: the error names the class through jsb_constructor_script_name.
// What it makes is the script's (ScriptMaking): where the account refused
// it, the script is told in the account's words.
template <JSNative Native>
bool jsb_guarded_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    bool ranOut = false;
    const size_t refusals = ContentAccount::process().refusals();
    const size_t ranOutBefore = MemoryRanOut::count();
    // The answer takes the callee's place: its name is read from here.
    JS::RootedObject ctor(cx, &JS::CallArgsFromVp(argc, vp).callee());
    try {
        ScriptMaking making;
        JsbScriptMaking charges(true);
        const bool watched = ContentAccount::process().watchMaking(
            [&] { return jsb_constructor_script_name(cx, ctor); });
        if (watched && Native(cx, argc, vp) &&
            charges.keeps(JS::CallArgsFromVp(argc, vp).rval()))
            return true;
        ranOut = MemoryRanOut::count() != ranOutBefore;
    } catch (const std::bad_alloc&) {
        // No exception may cross the script engine's frames: what the
        // constructor was making is refused, catchably.
        ranOut = true;
    }
    const bool refused = ContentAccount::process().refusals() != refusals;
    if (JS_IsExceptionPending(cx) && !refused && !ranOut) return false;
    JS_ClearPendingException(cx);
    std::string name = "a constructor";
    try {
        name = jsb_constructor_script_name(cx, ctor);
    } catch (const std::bad_alloc&) {
    }
    if (refused) {
        JS_ReportErrorUTF8(cx, "%s: %s", name.c_str(), ContentAccount::kRefusedText);
        return false;
    }
    if (!ranOut) return jsb_raise_if_silent(cx, name.c_str());
    JS_ReportErrorUTF8(cx, "%s: out of memory", name.c_str());
    return false;
}

}  // namespace mosaic
