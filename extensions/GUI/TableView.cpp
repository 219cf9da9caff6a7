/*
 * Shows a long list through a few recycled cell nodes. computeCellPositions() turns the data
 * source's sizes into running start positions; a scroll searches them for the first and last index
 * in view, moves used cells outside that range to the free list and asks the data source for the
 * missing ones, which can take a freed cell back through dequeueCell(). _cellsUsed and _indices
 * must describe the same cells, and the used list must be in index order before its ends are
 * trimmed.
 */
#include "extensions/GUI/TableView.h"

#include <algorithm>
#include <new>

#include "engine/foundation/Touch.h"

namespace mosaic {
namespace extension {

TableView* TableView::create(TableViewDataSource* dataSource, Size size, Node* container) {
    auto* table = new (std::nothrow) TableView();
    if (!table) return nullptr;
    table->autorelease();
    // Set before initialising, since the content size and the first layout ask the source for
    // counts and sizes.
    table->setDataSource(dataSource);
    if (!table->initWithViewSize(size, container)) return nullptr;
    table->_updateContentSize();
    table->reloadData();
    return table;
}

TableView::TableView() = default;

TableView::~TableView() = default;

bool TableView::initWithViewSize(Size size, Node* container) {
    if (!ScrollView::initWithViewSize(size, container)) return false;
    _indices.clear();
    _vordering = VerticalFillOrder::BOTTOM_UP;
    setDirection(Direction::VERTICAL);
    // The base class reports scrolls to this delegate, and scrollViewDidScroll() passes them on to
    // _tableViewDelegate. The qualifier matters: the table's own setDelegate() sets that other
    // pointer.
    ScrollView::setDelegate(this);
    return true;
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (_vordering == order) return;
    _vordering = order;
    if (!_cellsUsed.empty()) reloadData();
}

// Frees the used cells, measures the list afresh and lays out what is in view. Forgetting
// _oldDirection makes _updateContentSize() reset the offset, so the scroll position is not kept.
void TableView::reloadData() {
    _oldDirection = Direction::NONE;
    // The used list is cleared after the loop, not shrunk inside it, so the iteration stays valid.
    // The delegate hears of each cell before reset() wipes its index.
    for (TableViewCell* cell : _cellsUsed) {
        if (_tableViewDelegate) _tableViewDelegate->tableCellWillRecycle(this, cell);
        _cellsFreed.pushBack(cell);
        cell->reset();
        if (cell->getParent() == _container) _container->removeChild(cell, true);
    }
    _indices.clear();
    _cellsUsed.clear();
    computeCellPositions();
    _updateContentSize();
    if (_dataSource && _dataSource->numberOfCellsInTableView(this) > 0) scrollViewDidScroll(this);
}

// Finds a cell only while it is in use; for an index out of view the set gives the answer without
// a walk over the cells.
TableViewCell* TableView::cellAtIndex(int64_t idx) {
    if (_indices.find(idx) == _indices.end()) return nullptr;
    for (TableViewCell* cell : _cellsUsed) {
        if (cell->getIdx() == idx) return cell;
    }
    return nullptr;
}

void TableView::updateCellAtIndex(int64_t idx) {
    if (idx < 0 || !_dataSource) return;
    const int64_t count = _dataSource->numberOfCellsInTableView(this);
    if (count == 0 || idx > count - 1) return;
    // The old cell is freed before the data source is asked, so a source that calls dequeueCell()
    // may get this very cell back.
    if (TableViewCell* old = cellAtIndex(idx)) moveCellOutOfSight(old);
    TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
    if (!cell) return;
    setIndexForCell(idx, cell);
    addCellIfNecessary(cell);
}

// The data source must already count the new cell, since positions come from it. With cells 3, 4
// and 5 in use, inserting at 4 renumbers 4 and 5 to 5 and 6, leaving index 4 for the new cell.
void TableView::insertCellAtIndex(int64_t idx) {
    if (idx < 0 || !_dataSource) return;
    const int64_t count = _dataSource->numberOfCellsInTableView(this);
    if (count == 0 || idx > count - 1) return;
    // The new positions first, so that the shifted cells land where they now belong.
    computeCellPositions();
    sortUsedCells();
    for (TableViewCell* cell : _cellsUsed) {
        if (cell->getIdx() >= idx) setIndexForCell(cell->getIdx() + 1, cell);
    }
    rebuildIndices();
    if (TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx)) {
        setIndexForCell(idx, cell);
        addCellIfNecessary(cell);
    }
    _updateContentSize();
}

void TableView::removeCellAtIndex(int64_t idx) {
    if (idx < 0 || !_dataSource) return;
    const int64_t count = _dataSource->numberOfCellsInTableView(this);
    if (count == 0 || idx > count - 1) return;
    TableViewCell* cell = cellAtIndex(idx);
    if (!cell) return;
    // Freed before the renumbering so that the shift skips it. With 3, 4 and 5 in use, removing 4
    // leaves 3 and turns 5 into 4.
    moveCellOutOfSight(cell);
    computeCellPositions();
    sortUsedCells();
    // Every cell behind the removed one moves up one place and one index.
    for (TableViewCell* used : _cellsUsed) {
        if (used->getIdx() > idx) setIndexForCell(used->getIdx() - 1, used);
    }
    rebuildIndices();
}

// Hands out the cell that has been free the longest, or null when there is none. The extra
// reference carries it past its removal from the list, and autorelease() gives that reference up
// later.
TableViewCell* TableView::dequeueCell() {
    if (_cellsFreed.empty()) return nullptr;
    TableViewCell* cell = _cellsFreed.front();
    cell->retain();
    _cellsFreed.erase(_cellsFreed.begin());
    cell->autorelease();
    return cell;
}

// The cell's index must be set first, as it goes into _indices here. The cell is appended whatever
// its index, hence the dirty flag that makes the next scroll sort the list.
void TableView::addCellIfNecessary(TableViewCell* cell) {
    if (cell->getParent() != _container) _container->addChild(cell);
    _cellsUsed.pushBack(cell);
    _indices.insert(cell->getIdx());
    _isUsedCellsDirty = true;
}

void TableView::_updateContentSize() {
    Size size = Size::ZERO;
    const int64_t count = _dataSource ? _dataSource->numberOfCellsInTableView(this) : 0;
    if (count > 0 && static_cast<int64_t>(_cellsPositions.size()) > count) {
        const float length = _cellsPositions[static_cast<size_t>(count)];
        size = _direction == Direction::HORIZONTAL ? Size(length, _viewSize.height) : Size(_viewSize.width, length);
    }
    setContentSize(size);
    // A direction other than the one last laid out resets the offset: to zero for a horizontal
    // list, to the minimum offset for a vertical one. Otherwise the offset is left alone.
    if (_oldDirection != _direction) {
        if (_direction == Direction::HORIZONTAL) {
            setContentOffset(Vec2::ZERO);
        } else {
            setContentOffset(Vec2(0, minContainerOffset().y));
        }
        _oldDirection = _direction;
    }
}

// A cell is placed by its lower corner, so TOP_DOWN subtracts the cell's own height too: in a
// container 120 high with cells of 40, index 0 lands at 120 - 0 - 40 = 80 and index 2 at 0. That
// order needs a data source.
Vec2 TableView::offsetFromIndex(int64_t index) {
    Vec2 offset = cellOffsetForIndex(index);
    if (_vordering == VerticalFillOrder::TOP_DOWN) {
        const Size cellSize = _dataSource->tableCellSizeForIndex(this, index);
        offset.y = _container->getContentSize().height - offset.y - cellSize.height;
    }
    return offset;
}

Vec2 TableView::cellOffsetForIndex(int64_t index) {
    const float start = (index >= 0 && static_cast<size_t>(index) < _cellsPositions.size())
                            ? _cellsPositions[static_cast<size_t>(index)]
                            : 0.0f;
    return _direction == Direction::HORIZONTAL ? Vec2(start, 0.0f) : Vec2(0.0f, start);
}

int64_t TableView::cellIndexAtOffset(Vec2 offset) { return indexFromOffset(offset); }

// Binary search over the running positions. Three cells of 40 have the positions 0, 40, 80, 120:
// 50 gives 1, 130 gives -1, and -10 gives 0, as a point before the start counts as the first cell.
int64_t TableView::indexFromOffset(Vec2 offset) {
    const int64_t maxIdx = (_dataSource ? _dataSource->numberOfCellsInTableView(this) : 0) - 1;
    // Positions not computed for this count yet (before the first reload).
    if (maxIdx < 0 || static_cast<int64_t>(_cellsPositions.size()) < maxIdx + 2) return -1;
    if (_vordering == VerticalFillOrder::TOP_DOWN) offset.y = _container->getContentSize().height - offset.y;
    const float search = _direction == Direction::HORIZONTAL ? offset.x : offset.y;
    int64_t low = 0;
    int64_t high = maxIdx;
    int64_t index = -2;
    while (high >= low) {
        const int64_t mid = low + (high - low) / 2;
        const float cellStart = _cellsPositions[static_cast<size_t>(mid)];
        const float cellEnd = _cellsPositions[static_cast<size_t>(mid + 1)];
        // Both ends count as inside, so a point on a shared edge goes to whichever cell the search
        // tests first.
        if (search >= cellStart && search <= cellEnd) {
            index = mid;
            break;
        }
        if (search < cellStart) {
            high = mid - 1;
        } else {
            low = mid + 1;
        }
    }
    // low is still 0 if the search ran off the front; otherwise it ran off the end.
    if (index == -2) index = low <= 0 ? 0 : -1;
    if (index == -1) return -1;
    index = std::max<int64_t>(0, index);
    if (index > maxIdx) index = -1;
    return index;
}

void TableView::moveCellOutOfSight(TableViewCell* cell) {
    if (_tableViewDelegate) _tableViewDelegate->tableCellWillRecycle(this, cell);
    _cellsFreed.pushBack(cell);
    cell->retain();  // held while it leaves the used list and its parent
    _cellsUsed.eraseObject(cell);
    _isUsedCellsDirty = true;
    // The index must leave the set before reset() turns it into -1.
    _indices.erase(cell->getIdx());
    cell->reset();
    if (cell->getParent() == _container) _container->removeChild(cell, true);
    cell->release();
}

void TableView::setIndexForCell(int64_t index, TableViewCell* cell) {
    cell->setAnchorPoint(Vec2::ZERO);
    cell->setPosition(offsetFromIndex(index));
    cell->setIdx(index);
}

// Fills count + 1 entries, each cell's start and then the total length, so that entry i + 1 is the
// end of cell i. Cells of 30, 50 and 20 give 0, 30, 80, 100.
void TableView::computeCellPositions() {
    const int64_t count = _dataSource ? _dataSource->numberOfCellsInTableView(this) : 0;
    _cellsPositions.assign(static_cast<size_t>(std::max<int64_t>(count, 0) + 1), 0.0f);
    if (count <= 0) return;
    float position = 0.0f;
    for (int64_t i = 0; i < count; ++i) {
        _cellsPositions[static_cast<size_t>(i)] = position;
        const Size cellSize = _dataSource->tableCellSizeForIndex(this, i);
        position += _direction == Direction::HORIZONTAL ? cellSize.width : cellSize.height;
    }
    _cellsPositions[static_cast<size_t>(count)] = position;
}

// scrollViewDidScroll() frees cells from the front and the back of the list, which works only in
// index order.
void TableView::sortUsedCells() {
    std::stable_sort(_cellsUsed.begin(), _cellsUsed.end(),
                     [](TableViewCell* a, TableViewCell* b) { return a->getIdx() < b->getIdx(); });
    _isUsedCellsDirty = false;
}

void TableView::rebuildIndices() {
    _indices.clear();
    for (TableViewCell* cell : _cellsUsed) _indices.insert(cell->getIdx());
}

void TableView::scrollViewDidScroll(ScrollView* view) {
    if (!_dataSource) return;
    const int64_t count = _dataSource->numberOfCellsInTableView(this);
    if (count <= 0) return;
    // Nothing is laid out before the first reload.
    if (static_cast<int64_t>(_cellsPositions.size()) < count + 1) return;
    if (_isUsedCellsDirty) sortUsedCells();
    if (_tableViewDelegate) _tableViewDelegate->scrollViewDidScroll(this);

    // The negated offset is the view's lower corner in the content. With ten cells of 40, a view
    // 100 high, scale 1 and offset -130, the span is 130 to 230: cells 3 to 5 for BOTTOM_UP.
    // TOP_DOWN starts from the upper edge, 400 - 230 = 170, and ends at 400 - 130 = 270: cells 4
    // to 6.
    Vec2 offset = getContentOffset() * -1;
    const int64_t maxIdx = std::max<int64_t>(count - 1, 0);
    if (_vordering == VerticalFillOrder::TOP_DOWN) offset.y = offset.y + _viewSize.height / _container->getScaleY();
    int64_t startIdx = indexFromOffset(offset);
    // -1 means past the end, so the last cell is used instead.
    if (startIdx == -1) startIdx = count - 1;

    if (_vordering == VerticalFillOrder::TOP_DOWN) {
        offset.y -= _viewSize.height / _container->getScaleY();
    } else {
        offset.y += _viewSize.height / _container->getScaleY();
    }
    // Dividing by the scale gives the content the view covers: at scale 2, a view 100 wide spans
    // 50.
    offset.x += _viewSize.width / _container->getScaleX();
    int64_t endIdx = indexFromOffset(offset);
    if (endIdx == -1) endIdx = count - 1;

    while (!_cellsUsed.empty() && _cellsUsed.front()->getIdx() < startIdx) moveCellOutOfSight(_cellsUsed.front());
    while (!_cellsUsed.empty() && _cellsUsed.back()->getIdx() <= maxIdx && _cellsUsed.back()->getIdx() > endIdx) {
        moveCellOutOfSight(_cellsUsed.back());
    }
    for (int64_t i = startIdx; i <= endIdx; ++i) {
        if (_indices.find(i) != _indices.end()) continue;
        updateCellAtIndex(i);
    }
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    for (Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    const bool claimed = ScrollView::onTouchBegan(touch, event);
    // One finger may be a tap; a second one rules that out and clears the highlight. The point is
    // taken in container space, where cell positions are measured.
    if (_touches.size() == 1) {
        const Vec2 point = _container->convertTouchToNodeSpace(touch);
        const int64_t index = indexFromOffset(point);
        _touchedCell = index == -1 ? nullptr : cellAtIndex(index);
        if (_touchedCell && _tableViewDelegate) _tableViewDelegate->tableCellHighlight(this, _touchedCell);
    } else if (_touchedCell) {
        if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, _touchedCell);
        _touchedCell = nullptr;
    }
    return claimed;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    // Dropping the cell here keeps onTouchEnded() from reporting a drag as a tap.
    if (_touchedCell && isTouchMoved()) {
        if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, _touchedCell);
        _touchedCell = nullptr;
    }
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    if (!isVisible()) return;
    if (_touchedCell) {
        // The box is in the parent's space while the touch is in world space, so its origin is
        // converted before the test.
        Rect box = getBoundingBox();
        if (_parent) box.origin = _parent->convertToWorldSpace(box.origin);
        if (box.containsPoint(touch->getLocation()) && _tableViewDelegate) {
            _tableViewDelegate->tableCellUnhighlight(this, _touchedCell);
            _tableViewDelegate->tableCellTouched(this, _touchedCell);
        }
        _touchedCell = nullptr;
    }
    ScrollView::onTouchEnded(touch, event);
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    ScrollView::onTouchCancelled(touch, event);
    if (_touchedCell) {
        if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, _touchedCell);
        _touchedCell = nullptr;
    }
}

}  // namespace extension
}  // namespace mosaic
