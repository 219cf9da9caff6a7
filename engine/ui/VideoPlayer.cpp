#include "engine/ui/VideoPlayer.h"

#include <new>

#include "engine/foundation/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/ui/VideoViewBackend.h"

namespace mosaic {
namespace experimental {
namespace ui {

VideoPlayer::VideoPlayer() : _videoView(VideoViewBackend::create(this)) {}

VideoPlayer::~VideoPlayer() {
    // The view may still hold notifications; none reaches a dying widget.
    if (_videoView) _videoView->detachPlayer();
    _videoView.reset();
}

VideoPlayer* VideoPlayer::create() {
    return initAutoreleased(new (std::nothrow) VideoPlayer(),
                            [](VideoPlayer& player) { return player._videoView && player.init(); });
}

void VideoPlayer::setFileName(const std::string& videoPath) {
    _videoURL = FileUtils::getInstance()->fullPathForFilename(videoPath);
    _videoSource = Source::FILENAME;
    _videoView->setURL(int(Source::FILENAME), _videoURL);
}

void VideoPlayer::setURL(const std::string& videoURL) {
    _videoURL = videoURL;
    _videoSource = Source::URL;
    _videoView->setURL(int(Source::URL), _videoURL);
}

void VideoPlayer::play() {
    if (!_videoURL.empty()) _videoView->play();
}

void VideoPlayer::stop() {
    if (!_videoURL.empty()) _videoView->stop();
}

void VideoPlayer::seekTo(float sec) {
    if (!_videoURL.empty()) _videoView->seekTo(sec);
}

void VideoPlayer::pause() {
    if (!_videoURL.empty()) _videoView->pause();
}

void VideoPlayer::resume() {
    if (!_videoURL.empty()) _videoView->resume();
}

void VideoPlayer::setKeepAspectRatioEnabled(bool enable) {
    if (_keepAspectRatioEnabled == enable) return;
    _keepAspectRatioEnabled = enable;
    _videoView->setKeepRatioEnabled(enable);
}

void VideoPlayer::setFullScreenEnabled(bool enabled) { _videoView->setFullScreenEnabled(enabled); }

bool VideoPlayer::isFullScreenEnabled() const { return _videoView->isFullScreenEnabled(); }

void VideoPlayer::onPlayEvent(int event) {
    _isPlaying = event == int(EventType::PLAYING);
    if (!_eventCallback) return;
    // The listener may drop the last reference to this widget.
    retain();
    _eventCallback(this, EventType(event));
    release();
}

void VideoPlayer::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    Widget::draw(renderer, transform, flags);
    if (!(flags & (FLAG_TRANSFORM_DIRTY | FLAG_CONTENT_SIZE_DIRTY))) return;
    GLView* glView = _director ? _director->getOpenGLView() : nullptr;
    if (!glView) return;
    const VideoWindowMetrics window = videoWindowMetrics(*glView, _director->getWinSize());
    const Vec2 lb = convertToWorldSpace(Vec2(0, 0));
    const Vec2 rt = convertToWorldSpace(Vec2(_contentSize.width, _contentSize.height));
    const VideoViewFrame frame = videoViewFrame(window, lb, rt);
    _videoView->setFrame(frame.left, frame.top, frame.width, frame.height);
}

void VideoPlayer::setVisible(bool visible) {
    Widget::setVisible(visible);
    if (!_videoURL.empty()) _videoView->setVisible(visible);
}

// The stage still pauses and resumes the node itself: pause() and resume()
// act on the video only, and without this the actions, timers and touch
// listener set up before the widget went on stage would stay paused.
void VideoPlayer::onEnter() {
    Widget::onEnter();
    Node::resume();
    _videoView->setVisible(true);
}

void VideoPlayer::onExit() {
    Widget::onExit();
    Node::pause();
    _videoView->setVisible(false);
}

mosaic::ui::Widget* VideoPlayer::createCloneInstance() { return VideoPlayer::create(); }

void VideoPlayer::copySpecialProperties(mosaic::ui::Widget* widget) {
    auto* model = dynamic_cast<VideoPlayer*>(widget);
    if (!model) return;
    _isPlaying = model->_isPlaying;
    _fullScreenEnabled = model->_fullScreenEnabled;
    _fullScreenDirty = model->_fullScreenDirty;
    _videoURL = model->_videoURL;
    _keepAspectRatioEnabled = model->_keepAspectRatioEnabled;
    _videoSource = model->_videoSource;
    _videoPlayerIndex = model->_videoPlayerIndex;
    _eventCallback = model->_eventCallback;
}

}  // namespace ui
}  // namespace experimental
}  // namespace mosaic
