// seeds: fixtures/xml
// The SAX parser and its walk of a document.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/platform/SAXParser.h"
#include "tests/fuzz/FuzzSupport.h"

static const bool saxFuzzQuiet = fuzz_support::silenceStandardOutput();

namespace {

// Touches every text the parser hands over, so a bad pointer or length shows.
class SaxFuzzDelegator : public mosaic::SAXDelegator {
public:
    void startElement(void*, const char* name, const char** atts) override {
        sum += std::strlen(name);
        for (const char** a = atts; a && *a; ++a) sum += std::strlen(*a);
    }
    void endElement(void*, const char* name) override { sum += std::strlen(name); }
    void textHandler(void*, const char* s, int len) override {
        for (int i = 0; i < len; ++i) sum += static_cast<unsigned char>(s[i]);
    }
    size_t sum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SaxFuzzDelegator delegator;
    mosaic::SAXParser parser;
    parser.init();
    parser.setDelegator(&delegator);
    parser.parse(reinterpret_cast<const char*>(data), size);
    return 0;
}
