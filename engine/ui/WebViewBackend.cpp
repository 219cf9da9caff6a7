/*
 * Chooses the back end behind a new native web view: one factory shared by the whole process is
 * asked first, and the recording back end steps in when no factory is set or it returns null.
 */
#include "engine/ui/WebViewBackend.h"

#include "engine/ui/RecordingWebViewBackend.h"

namespace mosaic {
namespace experimental {
namespace ui {

namespace {

WebViewBackend::Factory& webViewBackendFactory() {
    static WebViewBackend::Factory factory;
    return factory;
}

}  // namespace

void WebViewBackend::setFactory(Factory factory) { webViewBackendFactory() = std::move(factory); }

std::unique_ptr<WebViewBackend> WebViewBackend::create(WebViewBackendDelegate& delegate) {
    const Factory& factory = webViewBackendFactory();
    if (factory) {
        if (std::unique_ptr<WebViewBackend> made = factory(delegate)) return made;
    }
    return std::make_unique<RecordingWebViewBackend>(delegate);
}

}  // namespace ui
}  // namespace experimental
}  // namespace mosaic
