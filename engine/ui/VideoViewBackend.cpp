#include "engine/ui/VideoViewBackend.h"

#include "engine/platform/linux/PluginLibrary.h"
#include "engine/ui/UnavailableVideoView.h"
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
    // GStreamer's view is a library of its own, opened by the first video
    // player: start-ups without one never load GStreamer.
    using Make = VideoViewBackend* (*)(VideoPlayer*);
    static const Make make = plugin::pluginFunction<Make>("mosaic_ui_gst", "mosaic_ui_gst_make_video_view");
    if (make) {
        if (VideoViewBackend* view = make(player)) return std::unique_ptr<VideoViewBackend>(view);
    }
    return std::make_unique<UnavailableVideoView>(player);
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
