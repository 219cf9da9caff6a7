/*
 * Makes a table cell by handing a non-throwing allocation and the init() step to
 * initAutoreleased().
 */
#include "extensions/GUI/TableViewCell.h"

#include <new>

namespace mosaic {
namespace extension {

TableViewCell* TableViewCell::create() {
    return initAutoreleased(new (std::nothrow) TableViewCell(),
                            [&](TableViewCell& made) { return made.init(); });
}

}  // namespace extension
}  // namespace mosaic
