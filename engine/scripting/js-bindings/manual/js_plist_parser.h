#pragma once

#include <string>

#include <jsapi.h>

#include "engine/platform/SAXParser.h"

namespace mosaic {

// cc.PlistParser.getInstance().parse(text): the text of an XML property list
// becomes a plain script value. A SAX delegate writes JSON while the engine's
// SAX parser walks the XML; the script runtime's JSON parser then builds the
// objects. Dates and data have no JSON form: a list holding them does not
// parse (the result is undefined and the error is reported).
class __JSPlistDelegator : public SAXDelegator {
public:
    static __JSPlistDelegator* getInstance();

    // The JSON text of the property-list text (whatever was built before a
    // malformed spot, too).
    std::string parseText(const std::string& text);

    // The object cc.PlistParser.getInstance() binds.
    SAXParser* getParser() { return &_parser; }

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* s, int len) override;

private:
    __JSPlistDelegator() = default;
    void appendQuoted(const std::string& text);

    SAXParser _parser;
    std::string _result;
    std::string _currentValue;
    bool _isStoringCharacters = false;
};

bool js_PlistParser_getInstance(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_PlistParser_parse(JSContext* cx, unsigned argc, JS::Value* vp);

}  // namespace mosaic
