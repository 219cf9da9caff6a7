/*
 * Finds widgets in a tree, cuts UTF-8 strings by character, runs the layout-component pass and
 * converts rectangles. The three searches share one depth-first template and differ in the test
 * they hand it. The methods are static, and the one piece of state is a switch that turns the
 * layout pass off.
 */
#include "engine/ui/Helper.h"

#include "engine/foundation/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Node.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/Widget.h"

namespace mosaic {
namespace ui {

bool Helper::_activeLayout = true;

namespace {
// The root is tested before its children, and the first match wins. A child that is not a Widget
// is skipped with everything below it, so widgets under a plain node are not found.
template <typename Match>
Widget* helperSeekWidget(Widget* root, const Match& match) {
    if (!root) return nullptr;
    if (match(root)) return root;
    for (Node* child : root->getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (!widget) continue;
        if (Widget* found = helperSeekWidget(widget, match)) return found;
    }
    return nullptr;
}

// Bytes of the character whose lead byte is `c`, 0 for a byte that cannot lead.
std::size_t helperUtf8SequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 0;
}
}  // namespace

Widget* Helper::seekWidgetByTag(Widget* root, int tag) {
    return helperSeekWidget(root, [tag](Widget* w) { return w->getTag() == tag; });
}

Widget* Helper::seekWidgetByName(Widget* root, const std::string& name) {
    return helperSeekWidget(root, [&name](Widget* w) { return w->getName() == name; });
}

Widget* Helper::seekActionWidgetByActionTag(Widget* root, int tag) {
    return helperSeekWidget(root, [tag](Widget* w) { return w->getActionTag() == tag; });
}

// Walks whole characters and notes the byte offsets of the cut. For "aéb" with start 1 and length
// 1 the bytes are 61 C3 A9 62: begin becomes 1, end becomes 3, and the two bytes of é are
// returned. Bytes after the cut are not examined; a start at or past the end gives an empty
// string.
std::string Helper::getSubStringOfUTF8String(const std::string& str, std::string::size_type start,
                                             std::string::size_type length) {
    if (length == 0) return "";
    const std::size_t size = str.size();
    std::size_t pos = 0;
    std::size_t index = 0;
    std::size_t begin = std::string::npos;
    std::size_t end = size;
    // No string has more characters than bytes; a longer length (a script's
    // -1, say) reaches the end, and start + length cannot wrap around.
    const bool toEnd = length == std::string::npos || length > size;
    const std::size_t last = toEnd ? std::string::npos : start + length;
    while (pos < size) {
        if (index == start) begin = pos;
        if (!toEnd && index == last) {
            end = pos;
            break;
        }
        const std::size_t n = helperUtf8SequenceLength(static_cast<unsigned char>(str[pos]));
        // A stray continuation byte, or a sequence cut off by the end of the
        // string, makes the whole string unreadable.
        if (n == 0 || n > size - pos) return "";
        pos += n;
        ++index;
    }
    if (begin == std::string::npos) return "";
    return str.substr(begin, end - begin);
}

void Helper::doLayout(Node* rootNode) {
    if (!_activeLayout || !rootNode) return;
    // Iterates over a copy, since a refresh may change the child list; the parent test then skips
    // a node that an earlier refresh took out.
    for (Node* node : Vector<Node*>(rootNode->getChildren())) {
        auto* component = dynamic_cast<LayoutComponent*>(node->getComponent(LayoutComponent::COMPONENT_NAME));
        if (component && node->getParent()) component->refreshLayout();
    }
}

// Each axis is handled alone: insets wider than the texture shrink to one pixel at its middle. A
// texture 20 wide with insets 30 wide gives x = 10 and width 1.
Rect Helper::restrictCapInsetRect(const Rect& capInsets, const Size& textureSize) {
    float x = capInsets.origin.x;
    float y = capInsets.origin.y;
    float width = capInsets.size.width;
    float height = capInsets.size.height;
    if (textureSize.width < width) {
        x = textureSize.width / 2.0f;
        width = textureSize.width > 0.0f ? 1.0f : 0.0f;
    }
    if (textureSize.height < height) {
        y = textureSize.height / 2.0f;
        height = textureSize.height > 0.0f ? 1.0f : 0.0f;
    }
    return Rect(x, y, width, height);
}

Rect Helper::convertBoundingBoxToScreen(Node* node) {
    if (!node) return Rect::ZERO;
    Director* director = Director::getInstance();
    GLView* glView = director->getOpenGLView();
    if (!glView) return Rect::ZERO;
    const Size frameSize = glView->getFrameSize();
    const Size winSize = director->getWinSize();
    const float scaleX = glView->getScaleX();
    const float scaleY = glView->getScaleY();
    const Size& contentSize = node->getContentSize();
    Vec2 leftBottom = node->convertToWorldSpace(Vec2::ZERO);
    Vec2 rightTop = node->convertToWorldSpace(Vec2(contentSize.width, contentSize.height));
    float left = frameSize.width / 2.0f + (leftBottom.x - winSize.width / 2.0f) * scaleX;
    // View y grows downwards while world y grows upwards, so the top edge comes from the upper
    // corner and is subtracted. With a window 640 high, scale 2 and a frame 1280 high, world y 640
    // gives 640 - 320 * 2 = 0.
    float top = frameSize.height / 2.0f - (rightTop.y - winSize.height / 2.0f) * scaleY;
    float width = (rightTop.x - leftBottom.x) * scaleX;
    float height = (rightTop.y - leftBottom.y) * scaleY;
    return Rect(left, top, width, height);
}

}  // namespace ui
}  // namespace mosaic
