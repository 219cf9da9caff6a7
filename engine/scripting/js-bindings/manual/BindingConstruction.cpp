// `new X(args)` and the "ctor" row of the bound classes: the native a class
// makes for a script, and what a class without arguments of its own makes
// of the arguments it is given.

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/MemoryRanOut.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"

namespace mosaic {

namespace {

// Gives back a native that no script object holds: released, or deleted
// when it is not reference counted.
void constructionGiveBack(void* native, const JsbNativeOps& ops) {
    if (Ref* ref = ops.asRef(native))
        ref->release();
    else
        ops.destroy(native);
}

// The native `new` made, given back however the binding of its script
// object ends (out of memory in the proxy's tables as much as a null), until
// kept.
class MadeNative {
public:
    MadeNative(void* native, const JsbNativeOps& ops) : _native(native), _ops(ops) {}
    ~MadeNative() {
        if (_native) constructionGiveBack(_native, _ops);
    }
    MadeNative(const MadeNative&) = delete;
    MadeNative& operator=(const MadeNative&) = delete;
    // The script object holds it from here. A reference-counted native's
    // made reference goes to the pool as this lets go of it, last: the pool
    // releases it should its list find no memory, so it is not given back
    // here as well.
    void keep() {
        void* native = _native;
        _native = nullptr;
        if (Ref* ref = _ops.asRef(native)) ref->autorelease();
    }

private:
    void* _native;
    const JsbNativeOps& _ops;
};

// The native of `new` or "ctor": the factory's (a constructor with
// arguments), else the default constructor's; null after an error (the
// factory's, or no native at all: reported as out of memory).
void* jsbBindingMakeNative(JSContext* cx, JS::CallArgs& args, const JsbClassRecord* rec,
                           JsbNativeRecord* factory, const JsbNativeOps& ops) {
    void* native = nullptr;
    const char* name =
        factory ? (factory->scriptOwner ? factory->scriptOwner : factory->function.c_str())
                : rec->scriptName.c_str();
    const size_t refusals = ContentAccount::process().refusals();
    const size_t ranOut = MemoryRanOut::count();
    ScriptMaking making;
    try {
        if (!ContentAccount::process().watchMaking([&] { return std::string(name); })) {
            JS_ReportErrorUTF8(cx, "%s: %s", name, ContentAccount::process().refusedText());
            return nullptr;
        }
        if (factory) {
            jsbBindingFactoryOut().native = nullptr;
            if (!factory->call(cx, args)) {
                jsb_raise_if_silent(cx, name);
                return nullptr;
            }
            native = jsbBindingFactoryOut().native;
        } else if (ops.makeDefault) {
            native = ops.makeDefault();
        }
    } catch (const std::bad_alloc&) {
        // No exception may cross the script engine's frames: what the
        // constructor was making is refused, catchably.
        if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
        JS_ReportErrorUTF8(cx, "%s: out of memory", name);
        return nullptr;
    }
    // What the account refused (it said its line) is the script's to catch,
    // and a native made without a refused part is not made at all.
    if (ContentAccount::process().refusals() != refusals) {
        if (native) constructionGiveBack(native, ops);
        JS_ReportErrorUTF8(cx, "%s: %s", name, ContentAccount::process().refusedText());
        return nullptr;
    }
    // ... and so is one made while memory ran out for a part of it.
    if (MemoryRanOut::count() != ranOut) {
        if (native) constructionGiveBack(native, ops);
        if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
        JS_ReportErrorUTF8(cx, "%s: out of memory", name);
        return nullptr;
    }
    if (!native) JS_ReportOutOfMemory(cx);
    return native;
}

}  // namespace

namespace {

const JSErrorFormatString kBindingToolkitArguments = {"ConstructorArguments", "{0}", 1,
                                                      JSEXN_TYPEERR};

const JSErrorFormatString* bindingToolkitArgumentsFormat(void*, unsigned) {
    return &kBindingToolkitArguments;
}

// A catchable TypeError with the text as it stands. Returns false.
bool bindingToolkitTypeError(JSContext* cx, const std::string& text) {
    JS_ReportErrorNumberUTF8(cx, bindingToolkitArgumentsFormat, nullptr, 0, text.c_str());
    return false;
}

// "2", "2 or 3", "1 to 3", "0, 1 or 3" from one bit per count.
std::string bindingToolkitCountsText(uint32_t bits) {
    std::vector<unsigned> counts;
    for (unsigned n = 0; n < 32; ++n)
        if (bits & (uint32_t(1) << n)) counts.push_back(n);
    if (counts.empty()) return "";
    const bool run = counts.back() - counts.front() + 1 == counts.size();
    if (run && counts.size() > 2)
        return std::to_string(counts.front()) + " to " + std::to_string(counts.back());
    std::string text;
    for (size_t i = 0; i < counts.size(); ++i) {
        if (i > 0) text += i + 1 == counts.size() ? " or " : ", ";
        text += std::to_string(counts[i]);
    }
    return text;
}

// What a failed call raised, as text (an Error's message), cleared.
std::string bindingToolkitTakeError(JSContext* cx) {
    JS::RootedValue exc(cx);
    if (!JS_GetPendingException(cx, &exc)) return "";
    JS_ClearPendingException(cx);
    JS::RootedValue message(cx, exc);
    if (exc.isObject()) {
        JS::RootedObject object(cx, &exc.toObject());
        if (!JS_GetProperty(cx, object, "message", &message)) JS_ClearPendingException(cx);
    }
    JS::RootedString text(cx, JS::ToString(cx, message));
    JS::UniqueChars chars = text ? JS_EncodeStringToUTF8(cx, text) : nullptr;
    if (!chars) {
        JS_ClearPendingException(cx);
        return "";
    }
    return chars.get();
}

// The bound class's own create (a property of its constructor itself, not
// one a script subclass or a parent class brings), or undefined.
bool bindingToolkitOwnCreate(JSContext* cx, const JsbNativeOps& ops, JS::MutableHandleObject ctor,
                             JS::MutableHandleValue create) {
    create.setUndefined();
    js_type_class* typeClass = jsb_find_type_class(ops.type->name());
    if (!typeClass || !typeClass->proto) return true;
    JS::RootedObject proto(cx, typeClass->proto);
    JS::RootedValue ctorValue(cx);
    bool has = false;
    if (!JS_GetProperty(cx, proto, "constructor", &ctorValue)) return false;
    if (!ctorValue.isObject()) return true;
    ctor.set(&ctorValue.toObject());
    if (!JS_HasOwnProperty(cx, ctor, "create", &has)) return false;
    return !has || JS_GetProperty(cx, ctor, "create", create);
}

// new X(args), or this._super(args) in a script subclass's ctor, for a
// class whose constructor takes no arguments of its own: the native that
// X.create(args) makes, which the caller binds to the object being made
// (the object create answered is left without a native). Null after a
// TypeError that names the class: it has no create, create refused the
// arguments or made nothing, or it handed back an object that is not a
// new one of this class (a cached or shared one stays with its owner).
Ref* bindingToolkitNativeFromCreate(JSContext* cx, const JS::CallArgs& args,
                                    const JsbClassRecord* rec, const JsbNativeOps& ops,
                                    void** asClass) {
    const std::string& name = rec->scriptName;
    const std::string given = std::to_string(args.length());
    JS::RootedObject ctor(cx);
    JS::RootedValue create(cx);
    if (ops.isRef && !bindingToolkitOwnCreate(cx, ops, &ctor, &create)) return nullptr;
    if (!create.isObject() || !JS::IsCallable(&create.toObject())) {
        bindingToolkitTypeError(
            cx, name + ": takes no arguments (new " + name + "()), was given " + given);
        return nullptr;
    }
    JS::RootedValue made(cx);
    const size_t refusals = ContentAccount::process().refusals();
    const size_t ranOut = MemoryRanOut::count();
    if (!JS_CallFunctionValue(cx, ctor, create, JS::HandleValueArray(args), &made)) {
        std::string raised = bindingToolkitTakeError(cx);
        // The binding's own function name says nothing to a script: the
        // script class and function do.
        const size_t colon = raised.find(" : ");
        if (raised.compare(0, 3, "js_") == 0 && colon != std::string::npos)
            raised = raised.substr(colon + 3);
        // What the account refused (its line said) stays the account's.
        for (const char* refused : {ContentAccount::kRefusedText, ContentAccount::kRanOutText}) {
            if (raised.find(refused) == std::string::npos) continue;
            JS_ReportErrorUTF8(cx, "%s: %s", name.c_str(), refused);
            return nullptr;
        }
        // ... and memory that ran out is said as such, not as the arguments.
        if (MemoryRanOut::count() != ranOut) {
            JS_ReportErrorUTF8(cx, "%s: out of memory", name.c_str());
            return nullptr;
        }
        uint32_t counts = 0;
        if (!jsb_binding_accepted_counts(&create.toObject(), &counts)) counts = 0;
        const bool countFits = args.length() < 32 && (counts & (uint32_t(1) << args.length()));
        const bool countText = raised.compare(0, 25, "wrong number of arguments") == 0;
        if (counts == 1) {
            bindingToolkitTypeError(
                cx, name + ": takes no arguments (new " + name + "()), was given " + given);
        } else if (counts && countText && !countFits) {
            bindingToolkitTypeError(cx, name + ": takes the arguments of " + name + ".create (" +
                                            bindingToolkitCountsText(counts) + "), was given " +
                                            given);
        } else if (counts && countText) {
            // Every form that takes this many refused one of them.
            const int at = jsb_binding_first_undefined(args);
            bindingToolkitTypeError(
                cx, name + ": no form of " + name + ".create takes these arguments" +
                        (at >= 0 ? " (argument " + std::to_string(at + 1) + " is undefined)"
                                 : std::string()));
        } else {
            bindingToolkitTypeError(cx, name + ": " + name + ".create refused the arguments: " +
                                            (raised.empty() ? "no reason given" : raised));
        }
        return nullptr;
    }
    js_proxy* p = made.isObject() ? jsb_get_js_proxy(&made.toObject()) : nullptr;
    Ref* ref = p && p->isRef ? static_cast<Ref*>(p->native) : nullptr;
    if (!ref && ContentAccount::process().refusals() != refusals) {
        JS_ReportErrorUTF8(cx, "%s: %s", name.c_str(), ContentAccount::process().refusedText());
        return nullptr;
    }
    if (!ref && MemoryRanOut::count() != ranOut) {
        JS_ReportErrorUTF8(cx, "%s: out of memory", name.c_str());
        return nullptr;
    }
    if (!ref) {
        bindingToolkitTypeError(cx, name + ": " + name + ".create made nothing of these arguments");
        return nullptr;
    }
    void* native = ops.fromRef(ref);
    if (!native) {
        bindingToolkitTypeError(cx, name + ": " + name + ".create made an object of another class");
        return nullptr;
    }
    // A new object is held by the autorelease pool alone; more owners mean a
    // cache or a parent holds it, and its script object stays its own.
    if (ref->getReferenceCount() != 1) {
        bindingToolkitTypeError(cx, name + ": " + name +
                                        ".create hands back a shared object: use " + name +
                                        ".create(...) itself");
        return nullptr;
    }
    *asClass = native;
    return ref;
}

// Where the "_ctor" of an object comes from: none; a script class's own
// (below the bound class in the prototype chain), which takes the whole
// construction over; or a bound class's prototype (the start-up scripts'
// constructors with arguments, the class's or a base class's).
enum class ConstructionHook { None, Script, Bound };

// The hook of an object whose prototype chain starts at `start`.
bool constructionHookFrom(JSContext* cx, JS::HandleObject start, const JsbNativeOps& ops,
                          ConstructionHook* hook) {
    *hook = ConstructionHook::None;
    js_type_class* typeClass = jsb_find_type_class(ops.type->name());
    JSObject* classProto = typeClass ? typeClass->proto.get() : nullptr;
    bool bound = false;
    JS::RootedObject p(cx, start);
    while (p) {
        if (p == classProto) bound = true;
        bool has = false;
        if (!JS_HasOwnProperty(cx, p, "_ctor", &has)) return false;
        if (has) {
            *hook = bound ? ConstructionHook::Bound : ConstructionHook::Script;
            return true;
        }
        if (!JS_GetPrototype(cx, p, &p)) return false;
    }
    return true;
}

// The hook of the object `new` makes (new.target's prototype when a script
// class extends this one, else the class's own).
bool bindingToolkitConstructHook(JSContext* cx, const JS::CallArgs& args, const JsbNativeOps& ops,
                                 ConstructionHook* hook) {
    JS::RootedObject proto(cx);
    if (args.isConstructing() && args.newTarget().isObject() &&
        &args.newTarget().toObject() != &args.callee()) {
        JS::RootedObject target(cx, &args.newTarget().toObject());
        JS::RootedValue p(cx);
        if (!JS_GetProperty(cx, target, "prototype", &p)) return false;
        if (p.isObject()) proto = &p.toObject();
    }
    if (!proto) {
        js_type_class* typeClass = jsb_find_type_class(ops.type->name());
        if (typeClass) proto = typeClass->proto;
    }
    return constructionHookFrom(cx, proto, ops, hook);
}

// The hook of the object a "ctor" call binds: its own, else its chain's.
bool constructionCtorHook(JSContext* cx, JS::HandleObject self, const JsbNativeOps& ops,
                          ConstructionHook* hook) {
    bool own = false;
    if (!JS_HasOwnProperty(cx, self, "_ctor", &own)) return false;
    if (own) {
        *hook = ConstructionHook::Script;
        return true;
    }
    JS::RootedObject start(cx);
    return JS_GetPrototype(cx, self, &start) && constructionHookFrom(cx, start, ops, hook);
}

// Whether the class's own constructor takes arguments (a factory of the
// default constructor alone, for a protected one, takes none).
bool bindingToolkitTakesArguments(const JsbNativeRecord* factory) {
    return factory && (factory->acceptedCounts & ~uint32_t(1)) != 0;
}

// A bound initialiser of the class: a method of its own table whose name
// begins with "init", and the counts it takes. A base class's initialiser
// is not one: it sets up the base's part alone (FadeTo's
// initWithDuration(d, opacity) would make a cc.FadeIn that fades out).
struct ConstructionInitialiser {
    std::string name;
    uint32_t counts;
};

bool constructionInitialisers(JSContext* cx, const JsbNativeOps& ops,
                              std::vector<ConstructionInitialiser>* out) {
    js_type_class* typeClass = jsb_find_type_class(ops.type->name());
    if (!typeClass || !typeClass->proto) return true;
    JS::RootedObject proto(cx, typeClass->proto);
    JS::Rooted<JS::IdVector> ids(cx, JS::IdVector(cx));
    if (!JS_Enumerate(cx, proto, &ids)) return false;
    JS::RootedValue value(cx);
    JS::RootedId id(cx);
    JS::RootedString text(cx);
    for (size_t i = 0; i < ids.length(); ++i) {
        if (!ids[i].isString()) continue;
        text = ids[i].toString();
        JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, text);
        if (!chars) return false;
        if (std::strncmp(chars.get(), "init", 4) != 0) continue;
        id = ids[i];
        if (!JS_GetPropertyById(cx, proto, id, &value)) return false;
        uint32_t counts = 0;
        if (!value.isObject() || !jsb_binding_accepted_counts(&value.toObject(), &counts)) continue;
        out->push_back({chars.get(), counts});
    }
    return true;
}

bool constructionTakes(uint32_t counts, unsigned n) {
    return n < 32 && (counts & (uint32_t(1) << n)) != 0;
}

// "takes ..., was given N": what a class without arguments of its own
// accepts, through its create and its initialisers.
std::string constructionAcceptsText(const std::string& name, uint32_t createCounts,
                                    const std::vector<ConstructionInitialiser>& inits,
                                    unsigned given) {
    std::string initText;
    for (const ConstructionInitialiser& init : inits) {
        if ((init.counts & ~uint32_t(1)) == 0) continue;
        initText += (initText.empty() ? "" : ", ") + init.name + " (" +
                    bindingToolkitCountsText(init.counts) + ")";
    }
    std::string text = name + ": takes ";
    if (createCounts & ~uint32_t(1)) {
        text +=
            "the arguments of " + name + ".create (" + bindingToolkitCountsText(createCounts) + ")";
    } else {
        text += "no arguments (new " + name + "())";
    }
    text += ", was given " + std::to_string(given);
    if (!initText.empty()) text += "; its initialisers take " + initText;
    return text;
}

// Binds obj to a new native of the class made as `new X()` makes it (no
// initialiser run), autoreleased and rooted; any native it had is let go.
void* constructionBindPlain(JSContext* cx, JS::CallArgs& args, const JsbClassRecord* rec,
                            const JsbNativeOps& ops, JS::HandleObject obj) {
    void* native = jsbBindingMakeNative(cx, args, rec, rec->factory.get(), ops);
    if (!native) return nullptr;
    Ref* ref = ops.asRef(native);
    js_proxy* p = jsb_new_proxy(ref, obj);
    if (!p) {
        ref->release();
        JS_ReportOutOfMemory(cx);
        return nullptr;
    }
    jsb_ref_init(cx, &p->scriptObject, ref, rec->qualifiedName.c_str());
    return native;
}

enum class ConstructionRun { Done, Refused, Failed };

// obj.<init>(args) with the class's own initialiser of that name: Refused
// (with its reason) when it raised an error or answered false.
ConstructionRun constructionRunInitialiser(JSContext* cx, const JsbNativeOps& ops,
                                           JS::HandleObject obj, const JS::CallArgs& args,
                                           const std::string& init, std::string* reason) {
    js_type_class* typeClass = jsb_find_type_class(ops.type->name());
    if (!typeClass || !typeClass->proto) return ConstructionRun::Failed;
    JS::RootedObject proto(cx, typeClass->proto);
    JS::RootedValue fn(cx);
    if (!JS_GetProperty(cx, proto, init.c_str(), &fn)) return ConstructionRun::Failed;
    JS::RootedValue result(cx);
    bool called;
    {
        // A refusal here is one reason among the initialisers tried.
        JsbUnloggedReports unlogged;
        called = JS_CallFunctionValue(cx, obj, fn, JS::HandleValueArray(args), &result);
    }
    if (!called) {
        if (!JS_IsExceptionPending(cx)) return ConstructionRun::Failed;
        *reason = bindingToolkitTakeError(cx);
        const size_t colon = reason->find(" : ");
        if (reason->compare(0, 3, "js_") == 0 && colon != std::string::npos)
            *reason = reason->substr(colon + 3);
        return ConstructionRun::Refused;
    }
    if (result.isBoolean() && !result.toBoolean()) {
        *reason = "it answered false";
        return ConstructionRun::Refused;
    }
    return ConstructionRun::Done;
}

enum class ConstructionRule { NotApplied, Made, Failed };

// `new X(args)`, or this._super(args) in a script subclass's ctor, for a
// class whose constructor takes no arguments of its own: what
// X.create(args) makes (no arguments included), else what the first of its
// initialisers that takes them makes of a new X, else a TypeError that says
// what it takes. Objects with a "_ctor" give it the arguments instead.
// `self` is the ctor's object (null for `new`); `made` the object bound.
ConstructionRule constructionByRule(JSContext* cx, JS::CallArgs& args, const JsbClassRecord* rec,
                                    const JsbNativeOps& ops, ConstructionHook hook,
                                    JS::HandleObject self, JS::MutableHandleObject made) {
    const unsigned n = args.length();
    const std::string& name = rec->scriptName;
    JS::RootedObject ctor(cx);
    JS::RootedValue create(cx);
    if (ops.isRef && !bindingToolkitOwnCreate(cx, ops, &ctor, &create))
        return ConstructionRule::Failed;
    const bool callable = create.isObject() && JS::IsCallable(&create.toObject());
    uint32_t createCounts = 0;
    const bool known = callable && jsb_binding_accepted_counts(&create.toObject(), &createCounts);
    // A hand-written create says nothing of its counts: it is asked only
    // with arguments, as it always was.
    const bool createFits = callable && (known ? constructionTakes(createCounts, n) : n > 0);
    if (n == 0 && !createFits) return ConstructionRule::NotApplied;
    // A script class's "_ctor" makes the object its own way; a bound
    // class's takes the arguments, and without any runs after what the
    // create makes (cc.ParticleSystem's, which cc.ParticleFire inherits,
    // would leave a fire empty).
    if (hook == ConstructionHook::Script || (hook == ConstructionHook::Bound && n > 0))
        return ConstructionRule::NotApplied;

    if (createFits) {
        void* native = nullptr;
        if (Ref* ref = bindingToolkitNativeFromCreate(cx, args, rec, ops, &native)) {
            if (self) {
                // Already autoreleased by create: only bound and rooted here.
                js_proxy* p = jsb_new_proxy(ref, self);
                if (!p) {
                    JS_ReportOutOfMemory(cx);
                    return ConstructionRule::Failed;
                }
                jsb_root_proxy(p, rec->qualifiedName.c_str());
                made.set(self);
            } else {
                made.set(jsbBindingNewObjectFor(cx, args, ops.typeOf(native), ref, true, nullptr,
                                                rec->qualifiedName.c_str()));
                if (!made) {
                    JS_ReportOutOfMemory(cx);
                    return ConstructionRule::Failed;
                }
            }
            if (hook == ConstructionHook::Bound && !jsb_call_ctor_hook(cx, made, args))
                return ConstructionRule::Failed;
            return ConstructionRule::Made;
        }
        // A create that takes this many arguments and refused them has
        // said what is wrong with them.
        return ConstructionRule::Failed;
    }

    std::vector<ConstructionInitialiser> inits;
    if (!constructionInitialisers(cx, ops, &inits)) return ConstructionRule::Failed;
    std::vector<const ConstructionInitialiser*> fitting;
    for (const ConstructionInitialiser& init : inits)
        if (constructionTakes(init.counts, n)) fitting.push_back(&init);
    if (fitting.empty()) {
        bindingToolkitTypeError(cx,
                                constructionAcceptsText(name, known ? createCounts : 0, inits, n));
        return ConstructionRule::Failed;
    }

    // Each initialiser is tried on a native of its own, so that one that
    // failed half-way leaves nothing behind in the object kept.
    // (A native that is not reference counted belongs to its one object, so
    // it is tried by each initialiser in turn.)
    std::string reasons;
    for (size_t i = 0; i < fitting.size(); ++i) {
        if (i == 0 && !self) {
            void* native = jsbBindingMakeNative(cx, args, rec, rec->factory.get(), ops);
            if (!native) return ConstructionRule::Failed;
            MadeNative owned(native, ops);
            if (ops.isRef) {
                Ref* ref = ops.asRef(native);
                made.set(jsbBindingNewObjectFor(cx, args, ops.typeOf(native), ref, true, nullptr,
                                                rec->qualifiedName.c_str()));
            } else {
                made.set(jsbBindingNewObjectFor(cx, args, jsb_find_type_class(ops.type->name()),
                                                native, false, ops.type,
                                                rec->qualifiedName.c_str()));
                if (made) JS::SetReservedSlot(made, 1, JS::PrivateValue(native));
            }
            if (!made) {
                JS_ReportOutOfMemory(cx);
                return ConstructionRule::Failed;
            }
            owned.keep();
        } else if (ops.isRef) {
            if (i == 0) made.set(self);
            if (!constructionBindPlain(cx, args, rec, ops, made)) return ConstructionRule::Failed;
        }
        std::string reason;
        switch (constructionRunInitialiser(cx, ops, made, args, fitting[i]->name, &reason)) {
            case ConstructionRun::Done:
                return ConstructionRule::Made;
            case ConstructionRun::Failed:
                return ConstructionRule::Failed;
            case ConstructionRun::Refused:
                reasons += (reasons.empty() ? "" : "; ") + fitting[i]->name + ": " + reason;
                break;
        }
    }
    bindingToolkitTypeError(
        cx, name + ": no initialiser of " + name + " takes these arguments (" + reasons + ")");
    return ConstructionRule::Failed;
}

}  // namespace

bool jsbBindingConstructWith(JSContext* cx, JS::CallArgs& args, JsbClassRecord* rec,
                             const JsbNativeOps& ops) {
    // A class whose record went with an earlier host cannot make objects.
    if (!rec) return jsb_refuse_construction(cx, jsb_refused_class_name(cx, args).c_str());
    if (!bindingToolkitTakesArguments(rec->factory.get())) {
        // Arguments never go unread: a "_ctor" takes them, else the class's
        // create or initialisers make the object of them.
        ConstructionHook hook = ConstructionHook::None;
        if (!bindingToolkitConstructHook(cx, args, ops, &hook)) return false;
        JS::RootedObject made(cx);
        switch (constructionByRule(cx, args, rec, ops, hook, nullptr, &made)) {
            case ConstructionRule::Made:
                args.rval().setObject(*made);
                return true;
            case ConstructionRule::Failed:
                return false;
            case ConstructionRule::NotApplied:
                break;
        }
    }
    void* native = jsbBindingMakeNative(cx, args, rec, rec->factory.get(), ops);
    if (!native) return false;
    MadeNative owned(native, ops);
    JS::RootedObject obj(cx);
    if (ops.isRef) {
        Ref* ref = ops.asRef(native);
        obj = jsbBindingNewObjectFor(cx, args, ops.typeOf(native), ref, true, nullptr,
                                     rec->qualifiedName.c_str());
        if (!obj) {
            JS_ReportOutOfMemory(cx);
            return false;
        }
    } else {
        // The script object owns a native that is not reference counted: its
        // finalizer deletes it, so the record is not a root.
        obj = jsbBindingNewObjectFor(cx, args, jsb_find_type_class(ops.type->name()), native, false,
                                     ops.type, rec->qualifiedName.c_str());
        if (!obj) {
            JS_ReportOutOfMemory(cx);
            return false;
        }
        JS::SetReservedSlot(obj, 1, JS::PrivateValue(native));
    }
    owned.keep();
    args.rval().setObject(*obj);
    return jsb_finish_construction(cx, obj, args, rec, native);
}

bool jsbBindingCtorWith(JSContext* cx, JS::CallArgs& args, JsbClassRecord* rec,
                        const JsbNativeOps& ops) {
    if (!rec || !args.thisv().isObject()) {
        return jsb_binding_report_suffix(cx, rec ? rec->sourceFile : "", __LINE__,
                                         rec ? rec->ctorFunction.c_str() : "ctor",
                                         " : Invalid Native Object");
    }
    JS::RootedObject self(cx, &args.thisv().toObject());
    if (!bindingToolkitTakesArguments(rec->ctorFactory ? rec->ctorFactory.get()
                                                       : rec->factory.get())) {
        ConstructionHook hook = ConstructionHook::None;
        if (!constructionCtorHook(cx, self, ops, &hook)) return false;
        {
            JS::RootedObject made(cx);
            switch (constructionByRule(cx, args, rec, ops, hook, self, &made)) {
                case ConstructionRule::Made:
                    args.rval().setUndefined();
                    if (rec->ctorReturnsThis) args.rval().setObject(*self);
                    return true;
                case ConstructionRule::Failed: {
                    // A subclass may catch its _super's error and go on: the
                    // object it keeps is still bound, to a plain (initialised)
                    // native, never left without one.
                    js_proxy* bound = jsb_get_js_proxy(self);
                    if (!bound || !bound->native) {
                        JS::RootedValue raised(cx);
                        if (!JS_GetPendingException(cx, &raised)) return false;
                        JS_ClearPendingException(cx);
                        void* plain = constructionBindPlain(cx, args, rec, ops, self);
                        JS_ClearPendingException(cx);
                        JS_SetPendingException(cx, raised);
                        if (plain && rec->initialise) rec->initialise(plain);
                    }
                    return false;
                }
                case ConstructionRule::NotApplied:
                    break;
            }
        }
    }
    void* native = jsbBindingMakeNative(
        cx, args, rec, rec->ctorFactory ? rec->ctorFactory.get() : rec->factory.get(), ops);
    if (!native) return false;
    Ref* ref = ops.asRef(native);
    js_proxy* p = jsb_new_proxy(ref, self);
    if (!p) {
        ref->release();
        JS_ReportOutOfMemory(cx);
        return false;
    }
    jsb_ref_init(cx, &p->scriptObject, ref, rec->qualifiedName.c_str());
    args.rval().setUndefined();
    if (!jsb_finish_construction(cx, self, args, rec, native)) return false;
    if (rec->ctorReturnsThis) args.rval().setObject(*self);
    return true;
}

namespace {
// `new` and "ctor" are entered from the script engine's frames, which no
// exception may cross: an allocation that failed anywhere in them refuses
// the object being made, catchably.
template <typename Construct>
bool constructionRanOutCaught(JSContext* cx, const JsbClassRecord* rec, Construct&& construct) {
    try {
        return construct();
    } catch (const std::bad_alloc&) {
        if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
        JS_ReportErrorUTF8(cx, "%s: out of memory",
                           rec ? rec->scriptName.c_str() : "a constructor");
        return false;
    }
}

// The object a whole construction made (its initialisers and hooks run),
// charged as a script's making: false with the account's refusal raised.
bool constructionCharged(JSContext* cx, const JsbClassRecord* rec, const JsbScriptMaking& charges,
                         const JS::Value& made) {
    if (charges.keeps(made)) return true;
    JS_ReportErrorUTF8(cx, "%s: %s", rec ? rec->scriptName.c_str() : "a constructor",
                       ContentAccount::process().refusedText());
    return false;
}
}  // namespace

bool jsbBindingConstructFrom(JSContext* cx, unsigned argc, JS::Value* vp, JsbClassRecord* slot,
                             const JsbNativeOps& ops) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JsbClassRecord* rec = slot && slot->generation == jsbBindingGeneration() ? slot : nullptr;
    JsbScriptMaking charges(true);
    return constructionRanOutCaught(cx, rec, [&] {
        return jsbBindingConstructWith(cx, args, rec, ops) &&
               constructionCharged(cx, rec, charges, args.rval());
    });
}

bool jsbBindingCtorFrom(JSContext* cx, unsigned argc, JS::Value* vp, JsbClassRecord* slot,
                        const JsbNativeOps& ops) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JsbClassRecord* rec = slot && slot->generation == jsbBindingGeneration() ? slot : nullptr;
    JsbScriptMaking charges(true);
    return constructionRanOutCaught(cx, rec, [&] {
        return jsbBindingCtorWith(cx, args, rec, ops) &&
               constructionCharged(cx, rec, charges, args.thisv());
    });
}

}  // namespace mosaic
