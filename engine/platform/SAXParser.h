#pragma once

#include <cstddef>
#include <string>

namespace mosaic {

// Receives the events of a SAXParser walk. ctx is the delegator itself; name
// and text are NUL-terminated UTF-8; atts holds attribute names and values
// alternately, in document order, and ends with a null pointer. Neither the
// array nor the texts outlive the call.
class SAXDelegator {
public:
    virtual ~SAXDelegator() {}

    virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    virtual void textHandler(void* ctx, const char* s, int len) = 0;
};

// An event-style XML reader: the document is parsed whole (entities decoded,
// whitespace inside text kept, indentation-only text between elements
// dropped) and then walked depth first, element starts, ends and text
// (CDATA included) going to the delegator. A document that does not parse
// delivers nothing.
class SAXParser {
public:
    SAXParser();
    ~SAXParser();

    // Nothing to set up; always true.
    bool init();

    // The delegator is not owned. Without one, parse still checks the
    // document and answers whether it is well formed.
    void setDelegator(SAXDelegator* delegator);
    SAXDelegator* getDelegator() const { return _delegator; }

    // Parses dataLength bytes of xmlData. False for malformed or empty input.
    bool parse(const char* xmlData, size_t dataLength);
    // Reads the file whole through FileUtils; false when it has no data.
    bool parse(const std::string& filename);

    // Why the last parse failed, with the line where the parser stopped
    // ("no data", "mismatched element at line 12: ..."); empty after a
    // parse that succeeded. Callers name their file and say it.
    const std::string& error() const { return _error; }

private:
    SAXDelegator* _delegator;
    std::string _error;
};

}  // namespace mosaic
