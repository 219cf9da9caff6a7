#pragma once

#include "engine/scene/Node.h"

namespace mosaic {
namespace builder {

// The placeholder of an embedded document while its record is read; the
// reader puts the embedded root in its place.
class CCBFile : public Node {
public:
    static CCBFile* create();
    ~CCBFile() override;

    Node* getCCBFileNode() const { return _ccbFileNode; }
    void setCCBFileNode(Node* node) { setRetained(_ccbFileNode, node); }

protected:
    CCBFile() = default;

private:
    Node* _ccbFileNode = nullptr;
};

}  // namespace builder
}  // namespace mosaic
