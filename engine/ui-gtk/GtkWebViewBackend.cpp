#include "engine/ui-gtk/GtkWebViewBackend.h"

#include <webkit2/webkit2.h>

#include <GLFW/glfw3.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Scheduler.h"
#include "engine/platform/GLView.h"
#include "engine/platform/linux/ProcessStart.h"
#include "engine/ui-gtk/RoomlessWebViewBackend.h"
#include "engine/ui/WebViewBackend.h"
#include "engine/ui/WebViewUrls.h"

namespace mosaic {
namespace experimental {
namespace ui {

namespace {

const char* const kGtkWebViewPumpKey = "mosaic.gtkWebViewPump";
int gtkWebViewPumpTarget = 0;

class GtkWebViewBackend;

// WebKit starts its web and network processes from inside any call on a
// view and the main loop's work; they inherit the stack limit, and under
// the raised main stack each of their threads would reserve that much
// (under an address-space limit the web process then ends at its start).
void withWebKitChildren(const std::function<void()>& call) { withStartingStackLimit(call); }

// Once a WebKit view was made its reservations are held: later views need
// no more room.
bool webKitStarted = false;

std::vector<GtkWebViewBackend*>& gtkWebViewLive() {
    static std::vector<GtkWebViewBackend*> live;
    return live;
}

void gtkWebViewSchedulePump() {
    Director* director = Director::peekInstance();
    Scheduler* scheduler = director ? director->getScheduler() : nullptr;
    if (!scheduler || scheduler->isScheduled(kGtkWebViewPumpKey, &gtkWebViewPumpTarget)) return;
    scheduler->schedule([](float) { pumpGtkWebViews(); }, &gtkWebViewPumpTarget, 0.0f, false, kGtkWebViewPumpKey);
}

void gtkWebViewUnschedulePump() {
    Director* director = Director::peekInstance();
    Scheduler* scheduler = director ? director->getScheduler() : nullptr;
    if (scheduler) scheduler->unschedule(kGtkWebViewPumpKey, &gtkWebViewPumpTarget);
}

// Where the GL window's top left is on the screen; (0, 0) without a window.
void gtkWebViewGLWindowOrigin(int* x, int* y) {
    *x = 0;
    *y = 0;
    Director* director = Director::peekInstance();
    GLView* view = director ? director->getOpenGLView() : nullptr;
    auto* window = view ? static_cast<GLFWwindow*>(view->getEAGLView()) : nullptr;
    if (window) glfwGetWindowPos(window, x, y);
}

class GtkWebViewBackend final : public WebViewBackend {
public:
    explicit GtkWebViewBackend(WebViewBackendDelegate& delegate) : _delegate(delegate) {
        _window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_decorated(GTK_WINDOW(_window), FALSE);
        gtk_window_set_skip_taskbar_hint(GTK_WINDOW(_window), TRUE);
        gtk_window_set_skip_pager_hint(GTK_WINDOW(_window), TRUE);
        gtk_window_set_keep_above(GTK_WINDOW(_window), TRUE);
        // Closing it from the window manager only hides the page.
        g_signal_connect(_window, "delete-event", G_CALLBACK(gtk_widget_hide_on_delete), nullptr);
        withWebKitChildren([this] { _view = WEBKIT_WEB_VIEW(webkit_web_view_new()); });
        gtk_container_add(GTK_CONTAINER(_window), GTK_WIDGET(_view));
        g_signal_connect(_view, "decide-policy", G_CALLBACK(onDecidePolicy), this);
        g_signal_connect(_view, "load-changed", G_CALLBACK(onLoadChanged), this);
        g_signal_connect(_view, "load-failed", G_CALLBACK(onLoadFailed), this);
        g_signal_connect(_view, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), this);
        gtkWebViewLive().push_back(this);
        gtkWebViewSchedulePump();
    }

    ~GtkWebViewBackend() override {
        auto& live = gtkWebViewLive();
        live.erase(std::remove(live.begin(), live.end(), this), live.end());
        if (live.empty()) gtkWebViewUnschedulePump();
        g_signal_handlers_disconnect_by_data(_view, this);
        webkit_web_view_stop_loading(_view);
        gtk_widget_destroy(_window);
    }

    void loadURL(const std::string& url) override {
        withWebKitChildren([&] { webkit_web_view_load_uri(_view, url.c_str()); });
    }

    void loadHTMLString(const std::string& html, const std::string& baseURL) override {
        const std::string base = webViewBaseUri(baseURL);
        withWebKitChildren([&] {
            webkit_web_view_load_html(_view, html.c_str(), base.empty() ? nullptr : base.c_str());
        });
    }

    void evaluateJS(const std::string& js) override {
        withWebKitChildren([&] {
            webkit_web_view_evaluate_javascript(_view, js.c_str(), static_cast<gssize>(js.size()),
                                                nullptr, nullptr, nullptr, nullptr, nullptr);
        });
    }

    void setScalesPageToFit(bool scales) override {
        _scalesPageToFit = scales;
        withWebKitChildren([&] {
            if (scales) {
                fitPage();
            } else {
                webkit_web_view_set_zoom_level(_view, 1.0);
            }
        });
    }

    void stopLoading() override {
        withWebKitChildren([&] { webkit_web_view_stop_loading(_view); });
    }
    void reload() override {
        withWebKitChildren([&] { webkit_web_view_reload(_view); });
    }
    bool canGoBack() const override { return webkit_web_view_can_go_back(_view); }
    bool canGoForward() const override { return webkit_web_view_can_go_forward(_view); }
    void goBack() override {
        withWebKitChildren([&] { webkit_web_view_go_back(_view); });
    }
    void goForward() override {
        withWebKitChildren([&] { webkit_web_view_go_forward(_view); });
    }

    void setVisible(bool visible) override {
        _visible = visible;
        place();
    }

    void setFrame(const Rect& frame) override {
        _frame = frame;
        place();
    }

    // Follows the GL window when it moved.
    void place() {
        const int width = static_cast<int>(_frame.size.width + 0.5f);
        const int height = static_cast<int>(_frame.size.height + 0.5f);
        if (!_visible || width <= 0 || height <= 0) {
            gtk_widget_hide(_window);
            return;
        }
        int originX = 0;
        int originY = 0;
        gtkWebViewGLWindowOrigin(&originX, &originY);
        const int x = originX + static_cast<int>(_frame.origin.x);
        const int y = originY + static_cast<int>(_frame.origin.y);
        if (x != _placedX || y != _placedY) {
            gtk_window_move(GTK_WINDOW(_window), x, y);
            _placedX = x;
            _placedY = y;
        }
        if (width != _placedWidth || height != _placedHeight) {
            gtk_widget_set_size_request(GTK_WIDGET(_view), width, height);
            gtk_window_resize(GTK_WINDOW(_window), width, height);
            _placedWidth = width;
            _placedHeight = height;
        }
        if (!gtk_widget_get_visible(_window)) gtk_widget_show_all(_window);
    }

private:
    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer data) {
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
            type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
            return FALSE;
        auto* self = static_cast<GtkWebViewBackend*>(data);
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        WebKitURIRequest* request = action ? webkit_navigation_action_get_request(action) : nullptr;
        const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
        const std::string url = uri ? uri : "";
        // The delegate may destroy this back end (a callback that removes
        // the widget): keep the decision alive, touch nothing of self after.
        g_object_ref(decision);
        if (self->_delegate.webViewShouldStartLoad(url)) {
            webkit_policy_decision_use(decision);
        } else {
            webkit_policy_decision_ignore(decision);
        }
        g_object_unref(decision);
        return TRUE;
    }

    static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
        auto* self = static_cast<GtkWebViewBackend*>(data);
        if (event == WEBKIT_LOAD_STARTED) {
            self->_failed = false;
            return;
        }
        if (event != WEBKIT_LOAD_FINISHED) return;
        // A failed load finishes too; it was reported as a failure.
        if (self->_failed) return;
        if (self->_scalesPageToFit) self->fitPage();
        const char* uri = webkit_web_view_get_uri(view);
        self->_delegate.webViewDidFinishLoad(uri ? uri : "");
    }

    static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* failingUri, GError* error, gpointer data) {
        auto* self = static_cast<GtkWebViewBackend*>(data);
        self->_failed = true;
        // A navigation the delegate refused is no failure of the page.
        if (error && error->domain == WEBKIT_POLICY_ERROR &&
            error->code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)
            return TRUE;
        if (failingUri) {
            const std::string url = failingUri;
            self->_delegate.webViewDidFailLoad(&url);
        } else {
            self->_delegate.webViewDidFailLoad(nullptr);
        }
        // No WebKit error page: the game decides what to show.
        return TRUE;
    }

    // The page's process ended (it crashed, or passed its memory limit): the
    // page is gone, told as a failed load of it.
    static void onWebProcessTerminated(WebKitWebView* view,
                                       WebKitWebProcessTerminationReason reason, gpointer data) {
        auto* self = static_cast<GtkWebViewBackend*>(data);
        const char* uri = webkit_web_view_get_uri(view);
        mosaic::log("WebView: WebKit's web process %s; the page %s failed",
                    reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "passed its memory limit"
                                                                       : "ended",
                    uri ? uri : "");
        self->_failed = true;
        if (uri) {
            const std::string url = uri;
            self->_delegate.webViewDidFailLoad(&url);
        } else {
            self->_delegate.webViewDidFailLoad(nullptr);
        }
    }

    // Zooms so that the page's width fits the view's.
    void fitPage() {
        static const char kWidth[] = "Math.max(document.documentElement.scrollWidth, document.body ? "
                                     "document.body.scrollWidth : 0)";
        auto* alive = new std::weak_ptr<bool>(_alive);
        webkit_web_view_evaluate_javascript(_view, kWidth, -1, nullptr, nullptr, nullptr, onPageWidth, alive);
    }

    static void onPageWidth(GObject* object, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::weak_ptr<bool>> alive(static_cast<std::weak_ptr<bool>*>(data));
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(object), result, nullptr);
        if (!value) return;
        const double pageWidth = jsc_value_is_number(value) ? jsc_value_to_double(value) : 0.0;
        g_object_unref(value);
        if (alive->expired() || pageWidth <= 0.0) return;
        const int viewWidth = gtk_widget_get_allocated_width(GTK_WIDGET(object));
        if (viewWidth <= 0) return;
        // Only shrinks: a narrow page keeps its size.
        webkit_web_view_set_zoom_level(WEBKIT_WEB_VIEW(object), std::min(1.0, viewWidth / pageWidth));
    }

    WebViewBackendDelegate& _delegate;
    GtkWidget* _window = nullptr;
    WebKitWebView* _view = nullptr;
    Rect _frame;
    bool _visible = true;
    bool _failed = false;
    bool _scalesPageToFit = false;
    int _placedX = -1;
    int _placedY = -1;
    int _placedWidth = -1;
    int _placedHeight = -1;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

bool gtkWebViewOpened() {
    static const bool opened = gtk_init_check(nullptr, nullptr);
    return opened;
}

// A WebKit view, or where the process has no room for WebKit to start a
// view whose every page fails, with a line for each such view.
std::unique_ptr<WebViewBackend> makeGtkWebView(WebViewBackendDelegate& delegate) {
    if (!webKitStarted) {
        const std::string shortOf = webKitShortOfRoom(ProcessRoom::read().addressSpace);
        if (!shortOf.empty()) {
            mosaic::log(
                "WebView: no room to start WebKit: %s it reserves; the view's pages fail to load",
                shortOf.c_str());
            return std::make_unique<RoomlessWebViewBackend>(delegate);
        }
    }
    auto made = std::make_unique<GtkWebViewBackend>(delegate);
    webKitStarted = true;
    return made;
}

}  // namespace

bool installGtkWebViewBackend() {
    if (!gtkWebViewOpened()) {
        mosaic::log("WebView: GTK cannot open a display; web views stay in process");
        return false;
    }
    WebViewBackend::setFactory(
        [](WebViewBackendDelegate& delegate) { return makeGtkWebView(delegate); });
    return true;
}

void uninstallGtkWebViewBackend() { WebViewBackend::setFactory(nullptr); }

int pumpGtkWebViews() {
    // Bounded: a page that keeps GTK busy must not stall the frame.
    withWebKitChildren([] {
        for (int i = 0; i < 200 && g_main_context_iteration(nullptr, FALSE); ++i) {
        }
    });
    // A copy: placing never destroys, but stay safe against re-entry.
    const std::vector<GtkWebViewBackend*> live = gtkWebViewLive();
    for (GtkWebViewBackend* backend : live) backend->place();
    return static_cast<int>(live.size());
}

}  // namespace ui
}  // namespace experimental
}  // namespace mosaic

// What the shell looks up when it opens this library for its first web view
// in a window: a WebKit view, or null when GTK cannot open the display.
extern "C" mosaic::experimental::ui::WebViewBackend* mosaic_ui_gtk_make_web_view(
    mosaic::experimental::ui::WebViewBackendDelegate& delegate) {
    using namespace mosaic::experimental::ui;
    if (!gtkWebViewOpened()) {
        static bool told = false;
        if (!told) mosaic::log("WebView: GTK cannot open a display; web views stay in process");
        told = true;
        return nullptr;
    }
    return makeGtkWebView(delegate).release();
}
