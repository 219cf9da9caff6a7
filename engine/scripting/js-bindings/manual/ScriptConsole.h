#pragma once

// How the scripts' console, log and cc.log print their values: any number
// of them on one line, separated by spaces; strings as they are, other
// values as a JavaScript programmer reads them (numbers as numbers, arrays
// and objects as JSON-like text that marks cycles, errors with their message
// and stack).

#include <cstddef>
#include <string>

#include <jsapi.h>

namespace mosaic {

// Nested arrays and objects shown before one is given as "[Array]" or
// "[Object]".
constexpr unsigned kScriptConsoleDepth = 6;
// Elements of an array, or properties of an object, shown before the rest
// is counted ("... 5 more items").
constexpr unsigned kScriptConsoleItems = 100;
// Longest piece of text handed to the engine log at once (its line limit is
// 16380 bytes): longer text goes out in several lines, nothing cut.
constexpr size_t kScriptConsoleChunk = 16000;

// The text of the call's arguments. Never fails: a value that cannot be
// read (a throwing getter, a revoked proxy) is shown as "[unreadable]" and
// the exception it raised is cleared.
std::string jsb_console_text(JSContext* cx, const JS::CallArgs& args);

// Writes the text through the engine log, split as kScriptConsoleChunk says.
void jsb_console_write(const std::string& text);

// console.log, console.info, console.warn, console.error and cc.log.
bool js_console_log(JSContext* cx, unsigned argc, JS::Value* vp);

}  // namespace mosaic
