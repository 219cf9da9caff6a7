/*
 * Turns property-list XML into script values by writing JSON text while the SAX events arrive and
 * letting the script engine parse that text. js_PlistParser_parse passes its argument to parseText
 * on the one shared delegator, whose callbacks append to _result in document order. Because the
 * buffers belong to that shared object, parseText clears them before it starts. Mistakes in the
 * XML are not detected on the way: they surface when the finished text is not valid JSON, and the
 * script then gets undefined.
 */
#include "engine/scripting/js-bindings/manual/js_plist_parser.h"

#include <cstdio>
#include <cstring>

#include <js/CharacterEncoding.h>
#include <js/JSON.h>

#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_object_conversions.h"

namespace mosaic {

__JSPlistDelegator* __JSPlistDelegator::getInstance() {
    // Lives until the process ends; parses never overlap (script thread only).
    static __JSPlistDelegator* instance = new __JSPlistDelegator();
    return instance;
}

std::string __JSPlistDelegator::parseText(const std::string& text) {
    _result.clear();
    _currentValue.clear();
    _isStoringCharacters = false;
    SAXParser parser;
    if (parser.init()) {
        parser.setDelegator(this);
        parser.parse(text.data(), text.size());
    }
    return _result;
}

void __JSPlistDelegator::startElement(void*, const char* name, const char**) {
    _isStoringCharacters = true;
    _currentValue.clear();
    // Separators are derived from the last character written:
    // <key>a</key><integer>1</integer><key>b</key><true/> in a dict gives {"a":1,"b":true}. Text
    // ending in a brace or colon cannot mislead the test, since its closing quote comes last.
    if (!_result.empty()) {
        const char last = _result.back();
        if (last != '{' && last != '[' && last != ':') _result += ',';
    }
    if (std::strcmp(name, "dict") == 0) {
        _result += '{';
    } else if (std::strcmp(name, "array") == 0) {
        _result += '[';
    }
}

void __JSPlistDelegator::endElement(void*, const char* name) {
    // Stops the collecting of the whitespace between elements; what follows an opening tag is
    // cleared by the next startElement.
    _isStoringCharacters = false;
    if (std::strcmp(name, "dict") == 0) {
        _result += '}';
    } else if (std::strcmp(name, "array") == 0) {
        _result += ']';
    } else if (std::strcmp(name, "key") == 0) {
        appendQuoted(_currentValue);
        _result += ':';
    } else if (std::strcmp(name, "string") == 0) {
        appendQuoted(_currentValue);
    } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        _result += name;
    } else if (std::strcmp(name, "real") == 0 || std::strcmp(name, "integer") == 0) {
        _result += _currentValue;
    }
}

void __JSPlistDelegator::textHandler(void*, const char* s, int len) {
    if (!_isStoringCharacters || !s || len <= 0) return;
    // A SAX parser may deliver one text in several pieces, hence appending. The length is used
    // because the piece need not end in a NUL.
    _currentValue.append(s, static_cast<size_t>(len));
}

void __JSPlistDelegator::appendQuoted(const std::string& text) {
    _result += '"';
    // Unsigned, because the bytes of multi-byte UTF-8 characters could be negative as plain char
    // and would be escaped as control characters.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            _result += '\\';
            _result += static_cast<char>(c);
        } else if (c < 0x20 && c != '\n') {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            _result += escape;
        } else {
            _result += static_cast<char>(c);
        }
    }
    _result += '"';
}

bool js_PlistParser_getInstance(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SAXParser* parser = __JSPlistDelegator::getInstance()->getParser();
    args.rval().set(native_to_jsval(cx, parser));
    return true;
}

bool js_PlistParser_parse(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "js_PlistParser_parse : wrong number of arguments: %d, was expecting %d", int(argc), 1);
        return false;
    }
    std::string text;
    if (!jsval_to_std_string(cx, args[0], &text)) {
        return jsb_binding_report(cx, "engine/scripting/js-bindings/manual/mosaic_specifics", __LINE__,
                                  "js_PlistParser_parse", "Error processing arguments");
    }
    std::string json = __JSPlistDelegator::getInstance()->parseText(text);
    // JSON allows no raw newline inside a string, so a text of two lines reaches the script joined
    // by a space.
    for (char& c : json) {
        if (c == '\n') c = ' ';
    }
    JS::RootedString str(cx, JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(json.data(), json.size())));
    JS::RootedValue result(cx);
    if (str && JS_ParseJSON(cx, str, &result)) {
        args.rval().set(result);
        return true;
    }
    // Text that is no JSON (dates, data, numbers JSON does not write): the
    // error is reported here and the call completes with undefined; no
    // exception is left pending behind a success.
    if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
    ScriptingCore::getInstance()->reportError(cx, "js_PlistParser_parse : parse error", nullptr);
    args.rval().setUndefined();
    return true;
}

}  // namespace mosaic
