/*
 * Turns the arguments of a console call into one line of text and writes it to the log in pieces
 * of limited size. ConsoleText walks each value recursively, with limits on nesting depth and on
 * the items shown per object, and keeps the containers it is currently inside on a stack to
 * recognise cycles. A part that cannot be converted becomes a marker and its exception is cleared,
 * so logging does not throw into the script that called it.
 */
#include "engine/scripting/js-bindings/manual/ScriptConsole.h"

#include <cmath>
#include <cstdio>

#include <js/Array.h>
#include <js/Date.h>
#include <js/Object.h>
#include <js/RegExp.h>

#include "engine/foundation/Log.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"

namespace mosaic {
namespace {

const char* const kConsoleUnreadable = "[unreadable]";

// On failure `out` is untouched and an exception may be pending; the callers clear it.
bool consoleUtf8(JSContext* cx, JS::HandleString str, std::string* out) {
    JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, str);
    if (!chars) return false;
    *out = chars.get();
    return true;
}

// A string inside an array or object: quoted and escaped as JSON writes it.
void consoleQuote(const std::string& s, std::string& out) {
    out += '"';
    // Read as unsigned so that the bytes of multi-byte UTF-8 characters stay above 0x20 and pass
    // through unchanged; as negative values they would be escaped as control characters.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

class ConsoleText {
public:
    // The ancestor list is rooted because a collection during printing may move objects, and the
    // cycle test compares their addresses.
    explicit ConsoleText(JSContext* cx) : _cx(cx), _ancestors(cx) {}

    // A value at the top of a call: strings as they are.
    void top(JS::HandleValue v, std::string& out) {
        // log("a") prints a without quotes, while log(["a"]) prints ["a"], because items go
        // through value() instead.
        if (v.isString()) {
            JS::RootedString str(_cx, v.toString());
            std::string text;
            if (consoleUtf8(_cx, str, &text)) out += text;
            else unreadable(out);
            return;
        }
        value(v, 0, true, out);
    }

private:
    void unreadable(std::string& out) {
        // An exception left pending would disturb the engine calls made for the next value.
        if (JS_IsExceptionPending(_cx)) JS_ClearPendingException(_cx);
        out += kConsoleUnreadable;
    }

    // Text through the script's own conversion (numbers, dates, regexps).
    void converted(JS::HandleValue v, std::string& out) {
        // The conversion can run script, such as an overridden toString, and gives null when that
        // throws.
        JS::RootedString str(_cx, JS::ToString(_cx, v));
        std::string text;
        if (str && consoleUtf8(_cx, str, &text)) out += text;
        else unreadable(out);
    }

    // Symbols and BigInts as their source ("Symbol(a)", "10n").
    void source(JS::HandleValue v, std::string& out) {
        // Ordinary string conversion throws for a symbol and drops the n of a BigInt.
        JS::RootedString str(_cx, JS_ValueToSource(_cx, v));
        std::string text;
        if (str && consoleUtf8(_cx, str, &text)) out += text;
        else unreadable(out);
    }

    // A missing property counts as success and leaves `out` empty; false means that reading or
    // converting it failed.
    bool stringProperty(JS::HandleObject obj, const char* name, std::string* out) {
        JS::RootedValue v(_cx);
        if (!JS_GetProperty(_cx, obj, name, &v)) return false;
        if (v.isUndefined()) return true;
        JS::RootedString str(_cx, JS::ToString(_cx, v));
        return str && consoleUtf8(_cx, str, out);
    }

    // Picks the text by type. The negative zero test has to come before the general number branch,
    // which would otherwise take it.
    void value(JS::HandleValue v, unsigned depth, bool atTop, std::string& out) {
        if (v.isString()) {
            JS::RootedString str(_cx, v.toString());
            std::string text;
            if (consoleUtf8(_cx, str, &text)) consoleQuote(text, out);
            else unreadable(out);
        } else if (v.isDouble() && v.toDouble() == 0 && std::signbit(v.toDouble())) {
            out += "-0";  // ToString says "0"
        } else if (v.isNumber() || v.isBoolean() || v.isNullOrUndefined()) {
            converted(v, out);
        } else if (v.isSymbol() || v.isBigInt()) {
            source(v, out);
        } else if (v.isObject()) {
            JS::RootedObject obj(_cx, &v.toObject());
            object(obj, depth, atTop, out);
        } else {
            out += kConsoleUnreadable;
        }
    }

    // A linear search is enough: an object is only added while the depth is below the limit, so
    // the list never holds more than kScriptConsoleDepth entries.
    bool isAncestor(JSObject* obj) const {
        for (size_t i = 0; i < _ancestors.length(); ++i)
            if (&_ancestors[i].toObject() == obj) return true;
        return false;
    }

    void object(JS::HandleObject obj, unsigned depth, bool atTop, std::string& out) {
        // Goes by the engine's own classification, so changing an object's prototype does not
        // disguise an array or a date.
        js::ESClass cls = js::ESClass::Other;
        if (!JS::GetBuiltinClass(_cx, obj, &cls)) return unreadable(out);
        switch (cls) {
            case js::ESClass::Function: return function(obj, out);
            case js::ESClass::Error: return error(obj, atTop, out);
            case js::ESClass::Date: return date(obj, out);
            case js::ESClass::RegExp: {
                JS::RootedValue v(_cx, JS::ObjectValue(*obj));
                return converted(v, out);
            }
            case js::ESClass::Number:
            case js::ESClass::String:
            case js::ESClass::Boolean: {
                // Wrapper objects are marked to tell them from primitives: new Number(5) prints
                // [Number: 5].
                out += cls == js::ESClass::Number ? "[Number: " : cls == js::ESClass::String ? "[String: " : "[Boolean: ";
                JS::RootedValue v(_cx, JS::ObjectValue(*obj));
                converted(v, out);
                out += "]";
                return;
            }
            default: break;
        }
        // Tested before the depth, so a cycle is reported as such even at the limit. Only
        // enclosing objects count: in [a, a] the second a is printed in full, since the first has
        // been popped by then.
        if (isAncestor(obj)) {
            out += "[Circular]";
            return;
        }
        const bool array = cls == js::ESClass::Array;
        // The argument itself has depth 0, so containers kScriptConsoleDepth levels below it are
        // only named.
        if (depth >= kScriptConsoleDepth) {
            out += array ? "[Array]" : "[Object]";
            return;
        }
        // The matching popBack is reached whenever this append succeeded, because the helpers'
        // early returns come back here.
        if (!_ancestors.append(JS::ObjectValue(*obj))) return unreadable(out);
        if (array) arrayItems(obj, depth, out);
        else properties(obj, depth, out);
        _ancestors.popBack();
    }

    void function(JS::HandleObject obj, std::string& out) {
        JSFunction* fun = JS_GetObjectFunction(obj);
        JS::RootedString id(_cx, fun ? JS_GetFunctionDisplayId(fun) : nullptr);
        std::string name;
        if (id && consoleUtf8(_cx, id, &name) && !name.empty()) out += "[Function: " + name + "]";
        else out += "[Function (anonymous)]";
    }

    // At the top "Name: message" and the stack below it; inside another
    // value "[Name: message]".
    void error(JS::HandleObject obj, bool atTop, std::string& out) {
        std::string name, message, stack;
        // These reads can run getters, so a failure in any one of the three gives the marker for
        // the whole error.
        if (!stringProperty(obj, "name", &name) || !stringProperty(obj, "message", &message) ||
            !stringProperty(obj, "stack", &stack))
            return unreadable(out);
        if (name.empty()) name = "Error";
        // A TypeError with the message "bad" gives "TypeError: bad"; with an empty message just
        // "TypeError".
        std::string head = message.empty() ? name : name + ": " + message;
        if (!atTop) {
            out += "[" + head + "]";
            return;
        }
        out += head;
        while (!stack.empty() && stack.back() == '\n') stack.pop_back();
        if (!stack.empty()) out += "\n" + stack;
    }

    void date(JS::HandleObject obj, std::string& out) {
        JS::RootedValue v(_cx);
        // Called as a method of the date, so the text is in UTC whatever the device's time zone.
        if (!JS_CallFunctionName(_cx, obj, "toISOString", JS::HandleValueArray::empty(), &v)) {
            // An invalid date has no ISO text.
            if (JS_IsExceptionPending(_cx)) JS_ClearPendingException(_cx);
            out += "Invalid Date";
            return;
        }
        converted(v, out);
    }

    void more(size_t left, std::string& out) {
        out += "... " + std::to_string(left) + (left == 1 ? " more item" : " more items");
    }

    void arrayItems(JS::HandleObject obj, unsigned depth, std::string& out) {
        uint32_t length = 0;
        if (!JS::GetArrayLength(_cx, obj, &length)) return unreadable(out);
        out += "[";
        JS::RootedValue item(_cx);
        for (uint32_t i = 0; i < length; ++i) {
            if (i) out += ", ";
            // The separator is already written at this point, so an array three longer than the
            // limit ends in ", ... 3 more items]".
            if (i == kScriptConsoleItems) {
                more(length - i, out);
                break;
            }
            // One failing element is marked and the rest still print. A hole in the array reads as
            // undefined.
            if (!JS_GetElement(_cx, obj, i, &item)) {
                unreadable(out);
                continue;
            }
            value(item, depth + 1, false, out);
        }
        out += "]";
    }

    // The class's name before a non-plain object ("Sprite {...}").
    void className(JS::HandleObject obj, std::string& out) {
        JS::RootedObject proto(_cx);
        if (!JS_GetPrototype(_cx, obj, &proto)) {
            if (JS_IsExceptionPending(_cx)) JS_ClearPendingException(_cx);
            return;
        }
        // An object made with Object.create(null) has no prototype and gets no prefix.
        if (!proto) return;
        JS::RootedValue ctor(_cx);
        JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> desc(_cx);
        // Looks at the descriptor instead of getting the property, so a constructor defined as an
        // accessor is skipped, not run.
        if (!JS_GetOwnPropertyDescriptor(_cx, proto, "constructor", &desc) || desc.isNothing() ||
            !desc->hasValue()) {
            if (JS_IsExceptionPending(_cx)) JS_ClearPendingException(_cx);
            return;
        }
        ctor = desc->value();
        if (!ctor.isObject()) return;
        JSFunction* fun = JS_GetObjectFunction(&ctor.toObject());
        JS::RootedString id(_cx, fun ? JS_GetFunctionDisplayId(fun) : nullptr);
        std::string name;
        // Plain objects have the constructor Object, and naming it would only add noise.
        if (id && consoleUtf8(_cx, id, &name) && !name.empty() && name != "Object") out += name + " ";
    }

    void properties(JS::HandleObject obj, unsigned depth, std::string& out) {
        className(obj, out);
        JS::Rooted<JS::IdVector> ids(_cx, JS::IdVector(_cx));
        // Collects the object's own enumerable keys; inherited and symbol keys are left out.
        if (!JS_Enumerate(_cx, obj, &ids)) return unreadable(out);
        out += "{";
        JS::RootedId id(_cx);
        JS::RootedValue key(_cx);
        JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> desc(_cx);
        for (size_t i = 0; i < ids.length(); ++i) {
            if (i) out += ", ";
            if (i == kScriptConsoleItems) {
                more(ids.length() - i, out);
                break;
            }
            id = ids[i];
            std::string name;
            JS::RootedString keyText(_cx);
            // Index keys arrive as integers, so they too are turned into strings: key 0 prints as
            // "0".
            if (JS_IdToValue(_cx, id, &key)) keyText = JS::ToString(_cx, key);
            if (!keyText || !consoleUtf8(_cx, keyText, &name)) {
                unreadable(out);
                continue;
            }
            consoleQuote(name, out);
            out += ": ";
            // Accessors are named, not called: printing runs no game code.
            if (!JS_GetOwnPropertyDescriptorById(_cx, obj, id, &desc)) {
                unreadable(out);
                continue;
            }
            if (desc.isSome() && desc->isAccessorDescriptor()) {
                const bool get = desc->hasGetter() && desc->getter();
                const bool set = desc->hasSetter() && desc->setter();
                out += get && set ? "[Getter/Setter]" : get ? "[Getter]" : "[Setter]";
                continue;
            }
            // Without a descriptor, as when the property vanished after the keys were listed,
            // undefined is shown.
            JS::RootedValue v(_cx, desc.isSome() ? desc->value() : JS::UndefinedValue());
            value(v, depth + 1, false, out);
        }
        out += "}";
    }

    JSContext* _cx;
    JS::RootedValueVector _ancestors;
};

}  // namespace

// Joins the arguments with single spaces: log("x", 1, ["y"]) gives x 1 ["y"].
std::string jsb_console_text(JSContext* cx, const JS::CallArgs& args) {
    std::string out;
    ConsoleText text(cx);
    for (unsigned i = 0; i < args.length(); ++i) {
        if (i) out += ' ';
        text.top(args[i], out);
    }
    // A last sweep, since the native reports success and must not do so with an exception pending.
    if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
    return out;
}

// Cuts long text into pieces of at most kScriptConsoleChunk bytes. The loop tests its condition at
// the end, so an empty text still writes one log entry.
void jsb_console_write(const std::string& text) {
    size_t start = 0;
    do {
        size_t end = text.size();
        size_t next = end;
        if (end - start > kScriptConsoleChunk) {
            // At the last line end of the piece, else before a UTF-8
            // continuation byte never splits a character.
            const size_t newline = text.rfind('\n', start + kScriptConsoleChunk);
            // The search may hit a newline exactly at the limit, because that newline is dropped
            // and not logged. Were the chunk 10, a newline at 7 would give bytes 0 to 6 and resume
            // at 8. Requiring it to lie beyond `start` rules out an empty piece.
            if (newline != std::string::npos && newline > start) {
                end = newline;
                next = newline + 1;
            } else {
                // Steps back to where a character begins: if a two-byte character sat at 9 and 10
                // with the cut at 10, the cut would move to 9 and the character go whole into the
                // next piece.
                end = start + kScriptConsoleChunk;
                while (end > start && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
                if (end == start) end = start + kScriptConsoleChunk;  // no character start: not UTF-8
                next = end;
            }
        }
        // Passed as an argument to "%s", so percent signs in a script's text are not taken as
        // formats.
        mosaic::log("%s", text.substr(start, end - start).c_str());
        start = next;
    } while (start < text.size());
}

bool js_console_log(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    jsb_console_write(jsb_console_text(cx, args));
    args.rval().setUndefined();
    return true;
}

}  // namespace mosaic
