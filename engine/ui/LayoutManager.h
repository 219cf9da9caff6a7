/*
 * Splits layout between a container and the object that arranges its children. The container, seen
 * as a LayoutProtocol, makes its manager through createLayoutManager and supplies its size and
 * elements; the manager's doLayout receives that container as its argument. The relative manager
 * also declares members that carry state between its private steps.
 */
#pragma once

#include "engine/foundation/Geometry.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vector.h"

namespace mosaic {

class Node;

namespace ui {

class LayoutManager;
class RelativeLayoutParameter;
class Widget;

// What a layout manager sees of a container.
class LayoutProtocol {
public:
    virtual ~LayoutProtocol() = default;
    virtual LayoutManager* createLayoutManager() = 0;
    virtual Size getLayoutContentSize() const = 0;
    virtual const Vector<Node*>& getLayoutElements() const = 0;
    virtual void doLayout() = 0;
};

// Places a container's children by their layout parameters; never resizes.
class LayoutManager : public Ref {
public:
    ~LayoutManager() override = default;
    virtual void doLayout(LayoutProtocol* layout) = 0;
};

class LinearHorizontalLayoutManager : public LayoutManager {
public:
    static LinearHorizontalLayoutManager* create();
    void doLayout(LayoutProtocol* layout) override;
};

class LinearVerticalLayoutManager : public LayoutManager {
public:
    static LinearVerticalLayoutManager* create();
    void doLayout(LayoutProtocol* layout) override;
};

class RelativeLayoutManager : public LayoutManager {
public:
    static RelativeLayoutManager* create();
    void doLayout(LayoutProtocol* layout) override;

private:
    Vector<Widget*> getAllWidgets(LayoutProtocol* layout);
    Widget* getRelativeWidget(Widget* widget);
    bool calculateFinalPositionWithRelativeWidget(LayoutProtocol* layout);
    // Takes no arguments and returns nothing, so it has to exchange its inputs and result through
    // members such as _widget and the two final coordinates; passes on one manager must not
    // overlap.
    void calculateFinalPositionWithRelativeAlign();

    long _unlayoutChildCount = 0;
    Vector<Widget*> _widgetChildren;
    Widget* _widget = nullptr;
    float _finalPositionX = 0.0f;
    float _finalPositionY = 0.0f;
    RelativeLayoutParameter* _relativeWidgetLP = nullptr;
};

}  // namespace ui
}  // namespace mosaic
