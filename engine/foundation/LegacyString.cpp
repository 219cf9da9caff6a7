/*
 * Holds a std::string in a reference-counted object; formatting and cloning both go through
 * create, so their results are autoreleased too.
 */
#include "engine/foundation/LegacyString.h"

#include <cstdarg>
#include <cstring>
#include <new>

#include "engine/foundation/DataVisitor.h"
#include "engine/foundation/StringUtils.h"

namespace mosaic {

__String::~__String() {
    _string.clear();
}

__String* __String::create(const std::string& text) {
    auto* result = new (std::nothrow) __String(text);
    if (result != nullptr) result->autorelease();
    return result;
}

__String* __String::createWithFormat(const char* format, ...) {
    __String* result = create("");
    if (result == nullptr) return nullptr;
    va_list args;
    va_start(args, format);
    result->_string = StringUtils::vformat(format, args);
    // Must follow vformat, which reads the arguments, and come before the return.
    va_end(args);
    return result;
}

int __String::compare(const char* text) const {
    // Stops at the first zero byte, so a text of "ab", a zero byte and "c" compares equal to "ab";
    // isEqual compares the full length.
    return std::strcmp(_string.c_str(), text != nullptr ? text : "");
}

bool __String::isEqual(const Ref* object) const {
    const auto* other = dynamic_cast<const __String*>(object);
    return other != nullptr && other->_string == _string;
}

void __String::acceptVisitor(DataVisitor& visitor) const {
    visitor.visit(this);
}

__String* __String::clone() const {
    return create(_string);
}

}  // namespace mosaic
