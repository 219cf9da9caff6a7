/*
 * Imitates a web view in memory by writing each command to a log and playing page loads through
 * the delegate. loadURL and loadHTMLString go through navigate(), which edits the history, while
 * reload, goBack and goForward call startLoad() directly and only move within it. An accepted load
 * waits in a pending list until a function queued on the scheduler, or a direct completeLoads(),
 * reports it finished. A shared flag records whether the object still exists, because both the
 * queued function and the delegate's callbacks can outlast it.
 */
#include "engine/ui/RecordingWebViewBackend.h"

#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"
#include "engine/ui/WebViewUrls.h"

namespace mosaic {
namespace experimental {
namespace ui {

namespace {

// std::to_string writes six decimals, so the stripping stops at the point at the latest and zeros
// of the whole part survive: "100.000000" becomes "100." and then "100".
std::string recordingWebViewNumber(float v) {
    std::string text = std::to_string(v);
    // "12.500000" -> "12.5", "3.000000" -> "3".
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

RecordingWebViewBackend::RecordingWebViewBackend(WebViewBackendDelegate& delegate)
    : _delegate(delegate), _alive(std::make_shared<bool>(true)) {}

// Tells a queued completion, or a completeLoads() still on the stack, not to touch this object
// again.
RecordingWebViewBackend::~RecordingWebViewBackend() { *_alive = false; }

void RecordingWebViewBackend::loadURL(const std::string& url) {
    // The call is logged before the delegate is asked, so refused loads appear in calls() but not
    // in loaded().
    _calls.push_back("loadURL " + url);
    navigate(url);
}

void RecordingWebViewBackend::loadHTMLString(const std::string& html, const std::string& baseURL) {
    _calls.push_back("loadHTMLString " + html + " " + baseURL);
    _html = html;
    navigate(webViewBaseUri(baseURL));
}

void RecordingWebViewBackend::evaluateJS(const std::string& js) { _calls.push_back("evaluateJS " + js); }

void RecordingWebViewBackend::setScalesPageToFit(bool scales) {
    _calls.push_back(std::string("setScalesPageToFit ") + (scales ? "1" : "0"));
    _scalesPageToFit = scales;
}

void RecordingWebViewBackend::stopLoading() {
    _calls.push_back("stopLoading");
    // Dropped loads never report a finish; a completion already queued simply finds nothing to do.
    _pending.clear();
}

void RecordingWebViewBackend::reload() {
    _calls.push_back("reload");
    if (_current < 0) return;
    startLoad(_history[_current]);
}

bool RecordingWebViewBackend::canGoBack() const { return _current > 0; }

bool RecordingWebViewBackend::canGoForward() const {
    return _current >= 0 && _current + 1 < static_cast<int>(_history.size());
}

void RecordingWebViewBackend::goBack() {
    _calls.push_back("goBack");
    if (!canGoBack()) return;
    // With history a, b, c and _current at 2, going back asks for b and moves to 1 only if the
    // delegate agrees.
    if (startLoad(_history[_current - 1])) --_current;
}

void RecordingWebViewBackend::goForward() {
    _calls.push_back("goForward");
    if (!canGoForward()) return;
    if (startLoad(_history[_current + 1])) ++_current;
}

void RecordingWebViewBackend::setVisible(bool visible) {
    _calls.push_back(std::string("setVisible ") + (visible ? "1" : "0"));
    _visible = visible;
}

void RecordingWebViewBackend::setFrame(const Rect& frame) {
    _calls.push_back("setFrame " + recordingWebViewNumber(frame.origin.x) + "," +
                     recordingWebViewNumber(frame.origin.y) + "," + recordingWebViewNumber(frame.size.width) +
                     "," + recordingWebViewNumber(frame.size.height));
    _frame = frame;
}

bool RecordingWebViewBackend::navigate(const std::string& url) {
    if (!startLoad(url)) return false;
    // A new page discards the forward entries: with a, b, c and _current at 0, loading d leaves a,
    // d and _current at 1.
    if (_current + 1 < static_cast<int>(_history.size())) _history.resize(_current + 1);
    _history.push_back(url);
    _current = static_cast<int>(_history.size()) - 1;
    return true;
}

void RecordingWebViewBackend::fail(const std::string* failingUrl) {
    // Cleared before the delegate is told, so a load it starts in response stays pending.
    _pending.clear();
    _delegate.webViewDidFailLoad(failingUrl);
}

void RecordingWebViewBackend::completeLoads() {
    // A finish callback may start the next load: report only what was
    // pending on entry.
    std::vector<std::string> done;
    done.swap(_pending);
    // The delegate may destroy this object in a callback; the local copy keeps the flag readable
    // for the next check.
    std::shared_ptr<bool> alive = _alive;
    for (const std::string& url : done) {
        if (!*alive) return;
        _delegate.webViewDidFinishLoad(url);
    }
}

bool RecordingWebViewBackend::startLoad(const std::string& url) {
    if (!_delegate.webViewShouldStartLoad(url)) return false;
    _loaded.push_back(url);
    _pending.push_back(url);
    scheduleCompletion();
    return true;
}

void RecordingWebViewBackend::scheduleCompletion() {
    // One queued function serves all loads that start before it runs.
    if (_completionScheduled) return;
    Director* director = Director::peekInstance();
    Scheduler* scheduler = director ? director->getScheduler() : nullptr;
    // Without a scheduler the loads stay pending until completeLoads() is called directly.
    if (!scheduler) return;
    _completionScheduled = true;
    std::weak_ptr<bool> alive = _alive;
    scheduler->performFunctionInMainThread([this, alive] {
        std::shared_ptr<bool> live = alive.lock();
        if (!live || !*live) return;
        // Reset before reporting, so a load started from a finish callback can queue its own
        // completion.
        _completionScheduled = false;
        completeLoads();
    });
}

}  // namespace ui
}  // namespace experimental
}  // namespace mosaic
