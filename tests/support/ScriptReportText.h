#pragma once

// Reading the engine's error reports back in tests: where a test script
// marks the line that throws, and how often a report appears in a log.

#include <cstddef>
#include <string>

namespace mosaic {
namespace script_report_text {

// The line of the script (counted from 1) where `what` first stands; 0
// when it is nowhere.
inline int lineOf(const std::string& text, const std::string& what) {
    const size_t at = text.find(what);
    if (at == std::string::npos) return 0;
    int line = 1;
    for (size_t i = 0; i < at; ++i)
        if (text[i] == '\n') ++line;
    return line;
}

// The line that holds "// throws here"; 0 when none does.
inline int markedLine(const std::string& text) { return lineOf(text, "// throws here"); }

inline size_t occurrences(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
    return count;
}

}  // namespace script_report_text
}  // namespace mosaic
