/*
 * Draws one dot sprite for each page, centred on the node's origin along the chosen axis, and a
 * separate marker sprite that is moved onto the dot of the current page. resetPageCount grows or
 * shrinks the dot list and then lays it out, and markCurrentPage copies a dot's position to the
 * marker. Layout moves only the dots, so call markCurrentPage after a change of count, direction
 * or spacing to line the marker up again.
 */
#include "engine/ui/PageViewIndicator.h"

#include <new>

#include "engine/foundation/Utils.h"
#include "engine/scene/Sprite.h"

namespace mosaic {
namespace ui {

namespace {
// A white disc of 32 x 32 pixels with an anti-aliased edge (PNG, grey and alpha).
const char* kPageViewIndicatorCircleImage = "iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAQAAADZc7J/AAAAu0lEQVR42q2V6xGEIAyEUwGdpIMrxY4ogZZohRKYNercnJ44Apvlj4PhG/IgEUhjBSxIyCiotop9JdsJLdv7lppxRUvV/ugbIOJN8RmgdtUe5fM9fsc/5muviln/AXTg+IHQKyBjVPkMiJhR/AIUs9IDkKYBaQOEh7LpUUUQK1FGC+PA7sRMAi/JlMECuhWUECHcw+gAoF2gg0inkS4kupTpx+TwnOmG4tDSHJoq3dYdBovDaHMZrsPjfQVQTB3+tfxX4wAAAABJRU5ErkJggg==";
}  // namespace

PageViewIndicator* PageViewIndicator::create() {
    return initAutoreleased(new (std::nothrow) PageViewIndicator(),
                            [](PageViewIndicator& indicator) { return indicator.init(); });
}

bool PageViewIndicator::init() {
    _currentIndexNode = utils::createSpriteFromBase64(kPageViewIndicatorCircleImage);
    if (!_currentIndexNode) return false;
    // Hidden at first because there is no page to mark; resetPageCount shows it once the dot list
    // is not empty.
    _currentIndexNode->setVisible(false);
    addProtectedChild(_currentIndexNode, 1);
    return true;
}

void PageViewIndicator::setDirection(ScrollView::Direction direction) {
    _direction = direction;
    rearrange();
}

void PageViewIndicator::resetPageCount(ssize_t numberOfTotalPages) {
    // A negative count is treated as zero, which empties the list and hides the marker.
    if (numberOfTotalPages < 0) numberOfTotalPages = 0;
    while (static_cast<ssize_t>(_indexNodes.size()) < numberOfTotalPages) increaseNumberOfPages();
    while (static_cast<ssize_t>(_indexNodes.size()) > numberOfTotalPages) decreaseNumberOfPages();
    rearrange();
    _currentIndexNode->setVisible(!_indexNodes.empty());
}

void PageViewIndicator::markCurrentPage(ssize_t index) {
    // An index outside the dot list leaves the marker where it was.
    if (index < 0 || index >= static_cast<ssize_t>(_indexNodes.size())) return;
    _currentIndexNode->setPosition(_indexNodes.at(static_cast<std::size_t>(index))->getPosition());
}

void PageViewIndicator::setSpaceBetweenIndexNodes(float spaceBetweenIndexNodes) {
    if (_spaceBetweenIndexNodes == spaceBetweenIndexNodes) return;
    _spaceBetweenIndexNodes = spaceBetweenIndexNodes;
    rearrange();
}

void PageViewIndicator::setSelectedIndexColor(const Color3B& color) { _currentIndexNode->setColor(color); }

const Color3B& PageViewIndicator::getSelectedIndexColor() const { return _currentIndexNode->getColor(); }

void PageViewIndicator::increaseNumberOfPages() {
    Sprite* indexNode = utils::createSpriteFromBase64(kPageViewIndicatorCircleImage);
    if (!indexNode) return;
    addProtectedChild(indexNode);
    _indexNodes.pushBack(indexNode);
}

void PageViewIndicator::decreaseNumberOfPages() {
    if (_indexNodes.empty()) return;
    // The dots share one image, so it does not matter which one goes. The node is detached while
    // the list still holds it, and the caller's rearrange() closes the gap.
    removeProtectedChild(_indexNodes.at(0));
    _indexNodes.erase(0);
}

void PageViewIndicator::rearrange() {
    if (_indexNodes.empty()) return;
    const bool horizontal = _direction == ScrollView::Direction::HORIZONTAL;
    const Size indexNodeSize = _indexNodes.at(0)->getContentSize();
    const float sizeValue = horizontal ? indexNodeSize.width : indexNodeSize.height;
    const ssize_t numberOfItems = static_cast<ssize_t>(_indexNodes.size());
    // Three dots of size 32 with a gap of 23 span 3 * 32 + 2 * 23 = 142. The first centre is then
    // at -71 + 16 = -55, and the next ones follow at 0 and 55.
    const float totalSizeValue = sizeValue * numberOfItems + _spaceBetweenIndexNodes * (numberOfItems - 1);
    float posValue = -(totalSizeValue / 2) + (sizeValue / 2);
    for (Sprite* indexNode : _indexNodes) {
        // The vertical case negates the value because y grows upwards: the first dot gets the
        // largest y and so sits at the top.
        const Vec2 position = horizontal ? Vec2(posValue, indexNodeSize.height / 2.0f)
                                         : Vec2(indexNodeSize.width / 2.0f, -posValue);
        indexNode->setPosition(position);
        posValue += sizeValue + _spaceBetweenIndexNodes;
    }
}

}  // namespace ui
}  // namespace mosaic
