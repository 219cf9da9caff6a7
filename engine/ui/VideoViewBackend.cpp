#include "engine/ui/VideoViewBackend.h"

#include "engine/ui/GstVideoView.h"
#include "engine/ui/VideoPlayer.h"

namespace mosaic {
namespace experimental {
namespace ui {

namespace {

VideoViewBackend::Factory& videoViewFactory() {
    static VideoViewBackend::Factory factory;
    return factory;
}

}  // namespace

void VideoViewBackend::setFactory(Factory factory) { videoViewFactory() = std::move(factory); }

std::unique_ptr<VideoViewBackend> VideoViewBackend::create(VideoPlayer* player) {
    if (videoViewFactory()) return videoViewFactory()(player);
    return std::make_unique<GstVideoView>(player);
}

void VideoViewBackend::resume() {
    if (playbackState() == VideoPlaybackState::PAUSED) play();
}

void VideoViewBackend::playStateChange() {
    const int event = videoEventForState(playbackState());
    if (_player && event != kVideoNoEvent) _player->onPlayEvent(event);
}

void VideoViewBackend::videoFinished() {
    const int event = videoEventForFinish(playbackState());
    if (_player && event != kVideoNoEvent) _player->onPlayEvent(event);
}

}  // namespace ui
}  // namespace experimental
}  // namespace mosaic
