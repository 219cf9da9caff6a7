#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "engine/foundation/Vector.h"
#include "extensions/GUI/ScrollView.h"
#include "extensions/GUI/TableViewCell.h"

namespace mosaic {
namespace extension {

class TableView;

// Hears touches, highlight changes and recycling of a table's cells.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {}
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {}
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) {}
};

// Tells a table how many cells it has, how big each is, and hands them out.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() {}
    virtual Size tableCellSizeForIndex(TableView* table, int64_t idx) { return cellSizeForTable(table); }
    virtual Size cellSizeForTable(TableView* table) { return Size::ZERO; }
    virtual TableViewCell* tableCellAtIndex(TableView* table, int64_t idx) = 0;
    virtual int64_t numberOfCellsInTableView(TableView* table) = 0;
};

// A scroll view over a long list of cells that keeps only the visible ones
// as nodes, recycling the others through a free list.
class TableView : public ScrollView, public ScrollViewDelegate {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    static TableView* create(TableViewDataSource* dataSource, Size size, Node* container = nullptr);

    bool initWithViewSize(Size size, Node* container = nullptr);

    TableViewDataSource* getDataSource() { return _dataSource; }
    void setDataSource(TableViewDataSource* source) { _dataSource = source; }
    TableViewDelegate* getDelegate() { return _tableViewDelegate; }
    void setDelegate(TableViewDelegate* delegate) { _tableViewDelegate = delegate; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() { return _vordering; }

    void updateCellAtIndex(int64_t idx);
    void insertCellAtIndex(int64_t idx);
    void removeCellAtIndex(int64_t idx);
    void reloadData();
    TableViewCell* dequeueCell();
    TableViewCell* cellAtIndex(int64_t idx);
    void _updateContentSize();
    // The cell index under a point of the container; -1 beyond the last.
    int64_t cellIndexAtOffset(Vec2 offset);

    // The cells in use and the free list (for callers that count reuse).
    const Vector<TableViewCell*>& getUsedCells() const { return _cellsUsed; }
    const Vector<TableViewCell*>& getFreeCells() const { return _cellsFreed; }
    const std::set<int64_t>& getIndices() const { return _indices; }

    void scrollViewDidScroll(ScrollView* view) override;
    void scrollViewDidZoom(ScrollView* view) override {}

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    TableView();
    ~TableView() override;

protected:
    int64_t indexFromOffset(Vec2 offset);
    Vec2 offsetFromIndex(int64_t index);
    Vec2 cellOffsetForIndex(int64_t index);
    void moveCellOutOfSight(TableViewCell* cell);
    void setIndexForCell(int64_t index, TableViewCell* cell);
    void addCellIfNecessary(TableViewCell* cell);
    void computeCellPositions();
    void sortUsedCells();
    void rebuildIndices();

    TableViewCell* _touchedCell = nullptr;
    VerticalFillOrder _vordering = VerticalFillOrder::BOTTOM_UP;
    std::set<int64_t> _indices;
    std::vector<float> _cellsPositions;
    Vector<TableViewCell*> _cellsUsed;
    Vector<TableViewCell*> _cellsFreed;
    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _tableViewDelegate = nullptr;
    Direction _oldDirection = Direction::NONE;
    bool _isUsedCellsDirty = false;
};

}  // namespace extension
}  // namespace mosaic
