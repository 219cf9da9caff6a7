#pragma once

#include "engine/editor-support/studio/NodeReaderProtocol.h"
#include "engine/editor-support/studio/WidgetReader.h"
#include "engine/foundation/Ref.h"

namespace mosaic {
namespace studio {

// The base of the readers of the newer editor format's node tables (a plain
// node, a sprite, a particle system, a tile map): the object factory hands
// out the reader's one instance by its class name.
template <class Reader>
class NodeTableReader : public Ref, public NodeReaderProtocol {
public:
    static Reader* getInstance() { return readerInstance<Reader>(); }
    static Ref* createInstance() { return getInstance(); }
};

}  // namespace studio
}  // namespace mosaic
