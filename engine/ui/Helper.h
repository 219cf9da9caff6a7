#pragma once

#include <cstddef>
#include <string>

#include "engine/foundation/Geometry.h"

namespace mosaic {

class Node;

namespace ui {

class Widget;

// Searches of widget trees, UTF-8 cutting, and the layout-component pass.
class Helper {
public:
    static Widget* seekWidgetByTag(Widget* root, int tag);
    static Widget* seekWidgetByName(Widget* root, const std::string& name);
    static Widget* seekActionWidgetByActionTag(Widget* root, int tag);

    // `length` characters from character `start`; std::string::npos means
    // to the end. A malformed or truncated sequence gives "".
    static std::string getSubStringOfUTF8String(const std::string& str, std::string::size_type start,
                                                std::string::size_type length);

    static void changeLayoutSystemActiveState(bool active) { _activeLayout = active; }
    static void doLayout(Node* rootNode);

    static Rect restrictCapInsetRect(const Rect& capInsets, const Size& textureSize);
    // The node's box in view coordinates, origin top left, device pixels.
    static Rect convertBoundingBoxToScreen(Node* node);

private:
    static bool _activeLayout;
};

}  // namespace ui
}  // namespace mosaic
