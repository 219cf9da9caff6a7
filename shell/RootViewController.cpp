/*
 * Holds a reference to the GL view for its own lifetime, answers orientation queries from
 * constants, and turns a reported rotation into a size change on the engine application, using the
 * view's frame size at that moment.
 */
#include "shell/RootViewController.h"

#include "engine/foundation/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/linux/GLViewImpl.h"

namespace mosaic {

RootViewController::RootViewController(GLViewImpl* view) : _view(view) {
    // A null view is accepted; otherwise this retain is balanced by the release in the destructor.
    if (_view) _view->retain();
}

RootViewController::~RootViewController() {
    if (_view) _view->release();
}

bool RootViewController::shouldAutorotateToInterfaceOrientation(int orientation) const {
    return orientation == kLandscapeLeft || orientation == kLandscapeRight;
}

unsigned RootViewController::supportedInterfaceOrientations() const {
    return (1u << kPortrait) | (1u << kLandscapeLeft) | (1u << kLandscapeRight);
}

void RootViewController::didRotateFromInterfaceOrientation(int) {
    if (!_view || _view->getEAGLView() == nullptr) return;  // headless: nothing turns
    const Size size = _view->getFrameSize();
    if (Application* app = Application::getInstance())
        app->applicationScreenSizeChanged(static_cast<int>(size.width), static_cast<int>(size.height));
}

}  // namespace mosaic
