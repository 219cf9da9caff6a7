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

// How often an error was reported in a log: its full reports (the line
// `located`, "file:line:message") and the repeats counted after them
// ("LOCATED ... repeated N times").
inline size_t timesReported(const std::string& log, const std::string& located) {
    size_t count = 0;
    size_t start = 0;
    const std::string counted = located + " ... repeated ";
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(start, end - start);
        if (line == located) {
            ++count;
        } else if (line.compare(0, counted.size(), counted) == 0) {
            count += std::stoul(line.substr(counted.size()));
        }
        start = end + 1;
    }
    return count;
}

}  // namespace script_report_text
}  // namespace mosaic
