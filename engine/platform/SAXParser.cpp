#include "engine/platform/SAXParser.h"

#include <cstring>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "engine/foundation/Data.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {

// Turns the walk over a parsed tinyxml2 tree into delegator calls. Every
// other node kind (declarations, comments, unknown nodes) keeps the base
// visitor's answer, which continues the walk.
class XmlSaxHander : public tinyxml2::XMLVisitor {
public:
    explicit XmlSaxHander(SAXDelegator* delegator) : _delegator(delegator) {}

    bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* firstAttribute) override {
        if (_delegator == nullptr) return true;
        // Reused between elements; it only has to live for the call.
        _attributes.clear();
        for (const tinyxml2::XMLAttribute* attr = firstAttribute; attr != nullptr; attr = attr->Next()) {
            _attributes.push_back(attr->Name());
            _attributes.push_back(attr->Value());
        }
        _attributes.push_back(nullptr);
        _delegator->startElement(_delegator, element.Value(), _attributes.data());
        return true;
    }

    bool VisitExit(const tinyxml2::XMLElement& element) override {
        if (_delegator != nullptr) _delegator->endElement(_delegator, element.Value());
        return true;
    }

    bool Visit(const tinyxml2::XMLText& text) override {
        if (_delegator == nullptr) return true;
        const char* value = text.Value();
        if (value == nullptr) value = "";
        _delegator->textHandler(_delegator, value, static_cast<int>(std::strlen(value)));
        return true;
    }

private:
    SAXDelegator* _delegator;
    std::vector<const char*> _attributes;
};

SAXParser::SAXParser() : _delegator(nullptr) {}

SAXParser::~SAXParser() = default;

bool SAXParser::init() {
    return true;
}

void SAXParser::setDelegator(SAXDelegator* delegator) {
    _delegator = delegator;
}

bool SAXParser::parse(const char* xmlData, size_t dataLength) {
    _error.clear();
    if (xmlData == nullptr || dataLength == 0) {
        _error = "no data";
        return false;
    }
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(xmlData, dataLength) != tinyxml2::XML_SUCCESS) {
        // The error's kind and the line the parser stopped at, as a person
        // fixing the file in an editor needs them.
        const char* kind = document.ErrorName();
        _error = std::string(kind && *kind ? kind : "not well-formed XML") + " at line " +
                 std::to_string(document.ErrorLineNum());
        return false;
    }
    XmlSaxHander handler(_delegator);
    return document.Accept(&handler);
}

bool SAXParser::parse(const std::string& filename) {
    _error.clear();
    FileUtils* files = FileUtils::getInstance();
    if (files == nullptr) {
        _error = "no file system";
        return false;
    }
    Data data = files->getDataFromFile(filename);
    if (data.isNull() || data.getSize() <= 0) {
        _error = "no data";
        return false;
    }
    return parse(reinterpret_cast<const char*>(data.getBytes()), static_cast<size_t>(data.getSize()));
}

}  // namespace mosaic
