#pragma once

#include <string>

#include "engine/foundation/Clonable.h"
#include "engine/foundation/Ref.h"

namespace mosaic {

class DataVisitor;

// The reference-counted string object of the older container family.
class __String : public Ref, public Clonable {
public:
    __String() = default;
    explicit __String(const std::string& text) : _string(text) {}
    ~__String() override;

    // Autoreleased; null when memory runs out.
    static __String* create(const std::string& text);
    // printf-style; the text is cut at 102399 characters.
    static __String* createWithFormat(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 1, 2)))
#endif
        ;

    const char* getCString() const { return _string.c_str(); }
    const std::string& getString() const { return _string; }
    std::size_t length() const { return _string.size(); }
    // strcmp of the text with the argument (a null argument compares as "").
    int compare(const char* text) const;

    // False for null and for objects that are not strings.
    virtual bool isEqual(const Ref* object) const;
    virtual void acceptVisitor(DataVisitor& visitor) const;
    __String* clone() const override;

    std::string _string;
};

}  // namespace mosaic
