#pragma once

#include <cstdint>

#include "engine/scene/Node.h"

namespace mosaic {
namespace extension {

// A row (or column) of a table view; it carries the index it shows.
class TableViewCell : public Node {
public:
    static TableViewCell* create();

    int64_t getIdx() const { return _idx; }
    void setIdx(int64_t idx) { _idx = idx; }
    // No index: the cell is free.
    void reset() { _idx = -1; }

private:
    int64_t _idx = -1;
};

}  // namespace extension
}  // namespace mosaic
