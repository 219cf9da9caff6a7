#pragma once

namespace mosaic {

class __String;
class __Array;
class __Dictionary;

// Double dispatch over the legacy containers: each container's acceptVisitor
// calls the operation for its own kind.
class DataVisitor {
public:
    virtual ~DataVisitor() = default;

    virtual void visit(const __String* value) = 0;
    virtual void visit(const __Array* value) = 0;
    virtual void visit(const __Dictionary* value) = 0;
};

}  // namespace mosaic
