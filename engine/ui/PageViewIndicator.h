#pragma once

#include "engine/foundation/Vector.h"
#include "engine/scene/ProtectedNode.h"
#include "engine/ui/ScrollView.h"

namespace mosaic {

class Sprite;

namespace ui {

// The row (or column) of dots under a page view, one per page, with a
// coloured dot on the current page.
class PageViewIndicator : public ProtectedNode {
public:
    static PageViewIndicator* create();

    bool init() override;

    void setDirection(ScrollView::Direction direction);
    void resetPageCount(ssize_t numberOfTotalPages);
    void markCurrentPage(ssize_t index);
    void setSpaceBetweenIndexNodes(float spaceBetweenIndexNodes);
    float getSpaceBetweenIndexNodes() const { return _spaceBetweenIndexNodes; }
    void setSelectedIndexColor(const Color3B& color);
    const Color3B& getSelectedIndexColor() const;

    const Vector<Sprite*>& getIndexNodes() const { return _indexNodes; }
    Sprite* getCurrentIndexNode() const { return _currentIndexNode; }

protected:
    PageViewIndicator() = default;

    void increaseNumberOfPages();
    void decreaseNumberOfPages();
    void rearrange();

    ScrollView::Direction _direction = ScrollView::Direction::HORIZONTAL;
    Vector<Sprite*> _indexNodes;
    Sprite* _currentIndexNode = nullptr;
    float _spaceBetweenIndexNodes = 23.0f;
};

}  // namespace ui
}  // namespace mosaic
