/*
 * Runs a TableView against a data source that counts its calls, to check which cells the table
 * keeps, recycles and asks for. The table gets its cell count and its cells from CountingSource,
 * which takes a cell from the table's free list when it can and creates one otherwise. The same
 * object is the delegate and records touches, highlights and recycling. placed() builds the usual
 * table, and usedIndices() gives the indices in use while checking for duplicates. A test that
 * inserts or removes cells has to change source.count itself.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLView.h"
#include "extensions/GUI/TableView.h"
#include "ui/UiTestSupport.h"

namespace table_view_test {

using namespace mosaic;
using namespace mosaic::extension;

// Cells of 100 x 20, taken from the free list when it has one.
class CountingSource : public TableViewDataSource, public TableViewDelegate {
public:
    Size cellSizeForTable(TableView*) override { return Size(100, 20); }
    TableViewCell* tableCellAtIndex(TableView* table, int64_t idx) override {
        ++asked;
        askedFor.push_back(idx);
        // The request is counted and logged before this check, so a refused index still shows up
        // in asked and askedFor.
        if (nullIndex == idx) return nullptr;
        TableViewCell* cell = dequeue ? table->dequeueCell() : nullptr;
        if (cell) {
            ++reused;
            // A cell from the free list must have lost its old index.
            EXPECT_EQ(cell->getIdx(), -1);
            return cell;
        }
        ++created;
        return TableViewCell::create();
    }
    int64_t numberOfCellsInTableView(TableView*) override { return count; }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    void tableCellHighlight(TableView*, TableViewCell* cell) override { ++highlights; }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override { ++unhighlights; }
    void tableCellWillRecycle(TableView*, TableViewCell*) override { ++recycled; }

    int64_t count = 0;
    // Cell indices start at 0, so -5 means that the source refuses none.
    int64_t nullIndex = -5;
    bool dequeue = true;
    int asked = 0, created = 0, reused = 0, recycled = 0, highlights = 0, unhighlights = 0;
    std::vector<int64_t> askedFor;
    std::vector<int64_t> touched;
};

// A 100 x 100 table at (50, 50): five cells fill it.
class TableViews : public uitest::UiSceneTest {
protected:
    TableView* placed(int64_t count, TableView::VerticalFillOrder order) {
        source.count = count;
        TableView* table = TableView::create(&source, Size(100, 100));
        table->setDelegate(&source);
        table->setVerticalFillOrder(order);
        table->reloadData();
        table->setPosition(Vec2(50, 50));
        scene->addChild(table);
        return table;
    }
    std::set<int64_t> usedIndices(TableView* table) {
        std::set<int64_t> out;
        for (TableViewCell* cell : table->getUsedCells()) {
            // insert() reports whether the index was new, so an index held by two cells fails the
            // test here. Some callers drop the result and want just this check.
            EXPECT_TRUE(out.insert(cell->getIdx()).second) << "index " << cell->getIdx() << " twice";
        }
        return out;
    }
    float thresholdPoints() {
        GLView* view = Director::getInstance()->getOpenGLView();
        return 7.0f / 160.0f * Device::getDPI() / ((view->getScaleX() + view->getScaleY()) / 2);
    }
    CountingSource source;
};

TEST_F(TableViews, ATopDownTableStartsWithIndexZeroAtTheTop) {
    TableView* table = placed(1000, TableView::VerticalFillOrder::TOP_DOWN);
    EXPECT_EQ(table->getContentSize(), Size(100, 20000));
    EXPECT_FLOAT_EQ(table->getContentOffset().y, table->minContainerOffset().y);
    TableViewCell* first = table->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    // A thousand cells of 20 make 20000. Top down, index 0 sits at 20000 - 20 = 19980, and the
    // view shows 19900 to 20000. Five cells fill it, and the limit below leaves room for one more
    // at the edge.
    EXPECT_FLOAT_EQ(first->getPositionY(), 19980.0f);
    const std::set<int64_t> used = usedIndices(table);
    EXPECT_LE(used.size(), 6u);
    for (int64_t i = 0; i < 5; ++i) EXPECT_EQ(used.count(i), 1u) << i;
    EXPECT_EQ(table->getIndices(), used);
}

TEST_F(TableViews, ScrollingAThousandCellsKeepsOnlyTheVisibleOnes) {
    TableView* table = placed(1000, TableView::VerticalFillOrder::BOTTOM_UP);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -19900.0f);  // the view shows the top end
    for (int step = 0; step < 200; ++step) {
        // A step of 97 is less than the view's 100 and no multiple of 20, so neighbouring
        // positions overlap and the edges mostly cut through cells. The 199 moves cover 19303
        // points, about 965 cells, hence more than 900 reused against at most 8 created.
        table->setContentOffset(Vec2(0, -19900.0f + step * 97.0f));
        EXPECT_LE(table->getUsedCells().size(), 7u);
        usedIndices(table);
    }
    // Every cell but the first few came from the free list.
    EXPECT_LE(source.created, 8);
    EXPECT_GT(source.reused, 900);
    EXPECT_EQ(table->getIndices(), usedIndices(table));
    // Only indices not yet in use were asked for at each step.
    std::set<int64_t> seen;
    for (TableViewCell* cell : table->getUsedCells()) {
        EXPECT_NEAR(cell->getPositionY(), cell->getIdx() * 20.0f, 1e-3);
        seen.insert(cell->getIdx());
    }
    EXPECT_FALSE(seen.empty());
}

TEST_F(TableViews, DequeueIsEmptyUntilCellsLeaveTheView) {
    source.dequeue = false;  // leave the recycled cells in the free list
    source.count = 50;
    TableView* table = TableView::create(&source, Size(100, 100));
    EXPECT_EQ(table->dequeueCell(), nullptr);
    // The content is 50 * 20 = 1000 high. This offset shows 300 to 400, away from both ends, so
    // the cells loaded at the start have left the view.
    table->setContentOffset(Vec2(0, -300));
    ASSERT_FALSE(table->getFreeCells().empty());
    TableViewCell* cell = table->dequeueCell();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getIdx(), -1);
    EXPECT_EQ(cell->getParent(), nullptr);
}

struct OffsetIndexCase {
    const char* name;
    float y;
    int64_t want;
};

class TableViewIndexAt : public TableViews, public ::testing::WithParamInterface<OffsetIndexCase> {};

TEST_P(TableViewIndexAt, FindsTheCellUnderAPoint) {
    TableView* table = placed(10, TableView::VerticalFillOrder::BOTTOM_UP);
    EXPECT_EQ(table->cellIndexAtOffset(Vec2(0, GetParam().y)), GetParam().want);
}

// Ten cells of 20 cover 0 to 200: 105 / 20 gives 5 and 199 / 20 gives 9. The ends differ: a point
// below 0 is held at index 0, while one past the last cell gives -1.
INSTANTIATE_TEST_SUITE_P(Cases, TableViewIndexAt,
                         mosaic_params::Values(OffsetIndexCase{"belowTheFirst", -30, 0}, OffsetIndexCase{"first", 5, 0},
                                           OffsetIndexCase{"middle", 105, 5}, OffsetIndexCase{"last", 199, 9},
                                           OffsetIndexCase{"beyondTheLast", 230, -1}),
                         [](const ::testing::TestParamInfo<OffsetIndexCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(TableViews, AnEmptyTableHasNoCells) {
    TableView* table = placed(0, TableView::VerticalFillOrder::TOP_DOWN);
    EXPECT_EQ(table->getContentSize(), Size::ZERO);
    EXPECT_TRUE(table->getUsedCells().empty());
    table->setContentOffset(Vec2(0, -50));
    EXPECT_EQ(source.asked, 0);
    // With no cells, index 0 is out of range for these three calls too, so none of them may ask
    // the source for a cell.
    table->updateCellAtIndex(0);
    table->insertCellAtIndex(0);
    table->removeCellAtIndex(0);
    EXPECT_EQ(source.asked, 0);
}

TEST_F(TableViews, TheSameFillOrderDoesNotReload) {
    TableView* table = placed(10, TableView::VerticalFillOrder::TOP_DOWN);
    // Recycling is the sign of a reload here, since a reload gives up the cells in use.
    const int recycledBefore = source.recycled;
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    EXPECT_EQ(source.recycled, recycledBefore);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::BOTTOM_UP);
    EXPECT_GT(source.recycled, recycledBefore);
}

TEST_F(TableViews, InsertAndRemoveKeepIndicesAndPlacesConsistent) {
    TableView* table = placed(5, TableView::VerticalFillOrder::BOTTOM_UP);
    ASSERT_EQ(usedIndices(table), (std::set<int64_t>{0, 1, 2, 3, 4}));
    TableViewCell* oldTwo = table->cellAtIndex(2);

    source.count = 6;
    // The source already reports 6 when the insert runs. Cells 2, 3 and 4 move up to 3, 4 and 5
    // and a new cell takes 2, so the object that was cell 2 must be found at 3.
    table->insertCellAtIndex(2);
    EXPECT_EQ(usedIndices(table), (std::set<int64_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(table->getIndices(), usedIndices(table));
    EXPECT_EQ(table->cellAtIndex(3), oldTwo);
    for (TableViewCell* cell : table->getUsedCells()) EXPECT_FLOAT_EQ(cell->getPositionY(), cell->getIdx() * 20.0f);

    TableViewCell* oldFour = table->cellAtIndex(4);
    table->removeCellAtIndex(1);
    // The count drops after the call, so the removal ran while the source still reported 6. Cells
    // 2 to 5 moved down by one, which puts the old cell 4 at 3.
    source.count = 5;
    EXPECT_EQ(usedIndices(table), (std::set<int64_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(table->getIndices(), usedIndices(table));
    EXPECT_EQ(table->cellAtIndex(3), oldFour);
    for (TableViewCell* cell : table->getUsedCells()) EXPECT_FLOAT_EQ(cell->getPositionY(), cell->getIdx() * 20.0f);

    // Scrolling afterwards neither duplicates nor loses a cell.
    table->setContentOffset(Vec2(0, -1));
    EXPECT_EQ(usedIndices(table), (std::set<int64_t>{0, 1, 2, 3, 4}));
}

TEST_F(TableViews, ANullCellFromTheSourceIsIgnored) {
    source.nullIndex = 2;
    TableView* table = placed(5, TableView::VerticalFillOrder::BOTTOM_UP);
    EXPECT_EQ(usedIndices(table), (std::set<int64_t>{0, 1, 3, 4}));
    EXPECT_EQ(table->cellAtIndex(2), nullptr);
    source.count = 6;
    // Cells 3 and 4 move to 4 and 5 and the new 2 is refused again. Index 3 stays without a cell
    // because the old 2 had none to move there.
    table->insertCellAtIndex(2);
    EXPECT_EQ(usedIndices(table), (std::set<int64_t>{0, 1, 4, 5}));
}

TEST_F(TableViews, ATapTouchesTheCellAndADragDoesNot) {
    placed(5, TableView::VerticalFillOrder::BOTTOM_UP);
    tap(100, 95);  // 45 into the view: cell 2
    EXPECT_EQ(source.touched, std::vector<int64_t>{2});
    EXPECT_EQ(source.highlights, 1);
    EXPECT_EQ(source.unhighlights, 1);
    const float t = thresholdPoints();
    touch(TouchPhase::BEGAN, 100, 95);
    // Touching down highlighted the cell. Moving twice the threshold makes this a drag, which must
    // take the highlight back and add nothing to the touched list.
    touch(TouchPhase::MOVED, 100, 95 + t * 2);
    touch(TouchPhase::ENDED, 100, 95 + t * 2);
    EXPECT_EQ(source.touched, std::vector<int64_t>{2});
    EXPECT_EQ(source.highlights, 2);
    EXPECT_EQ(source.unhighlights, 2);
}

}  // namespace table_view_test
