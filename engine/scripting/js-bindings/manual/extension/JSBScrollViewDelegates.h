#pragma once

// The native delegates and data source that forward a scroll view's and a
// table view's calls to the methods of a script object. The script object
// is the property "_delegate" (or "_dataSource") of the view's own script
// object, read at each call: that property keeps it alive, and nothing here
// holds a script pointer that a moving collection could leave stale. A view
// without a script object, or a property that is no object, calls nothing
// (the data source then answers its defaults). Main thread only.

#include <cstdint>

#include "engine/foundation/Geometry.h"
#include "engine/foundation/Ref.h"
#include "extensions/GUI/ScrollView.h"
#include "extensions/GUI/TableView.h"

namespace mosaic {

class JSB_ScrollViewDelegate : public Ref, public extension::ScrollViewDelegate {
public:
    void scrollViewDidScroll(extension::ScrollView* view) override;
    void scrollViewDidZoom(extension::ScrollView* view) override;
};

class JSB_TableViewDelegate : public Ref, public extension::TableViewDelegate {
public:
    void scrollViewDidScroll(extension::ScrollView* view) override;
    void scrollViewDidZoom(extension::ScrollView* view) override;
    void tableCellTouched(extension::TableView* table, extension::TableViewCell* cell) override;
    void tableCellHighlight(extension::TableView* table, extension::TableViewCell* cell) override;
    void tableCellUnhighlight(extension::TableView* table, extension::TableViewCell* cell) override;
    void tableCellWillRecycle(extension::TableView* table, extension::TableViewCell* cell) override;

private:
    void callJSDelegate(extension::ScrollView* view, const char* method);
    void callJSDelegate(extension::TableView* table, extension::TableViewCell* cell, const char* method);
};

class JSB_TableViewDataSource : public Ref, public extension::TableViewDataSource {
public:
    Size tableCellSizeForIndex(extension::TableView* table, int64_t idx) override;
    // Every index the table lays out needs a cell: a script that answers no
    // cell (null, a plain object, a node of another class) gets an empty one
    // in its place, and the fault is logged.
    extension::TableViewCell* tableCellAtIndex(extension::TableView* table, int64_t idx) override;
    int64_t numberOfCellsInTableView(extension::TableView* table) override;
};

}  // namespace mosaic
