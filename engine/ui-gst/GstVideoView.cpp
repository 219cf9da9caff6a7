/*
 * Plays a video through GStreamer and draws its newest frame as a sprite inside the player widget.
 * Setting a source builds a new pipeline; play, pause and stop only ask it for a state, and what
 * it really reached comes back over its bus. A per-frame pump reads that bus, then hands queued
 * notices to the player, then uploads the newest frame and lays the sprite out. Streaming threads
 * touch nothing but the locked frame slot in the pipeline struct, so the playback state, notices,
 * texture and sprite need no lock.
 */
#include "engine/ui-gst/GstVideoView.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/VideoPlayer.h"

namespace mosaic {
namespace experimental {
namespace ui {

namespace {

// The static runs the initialisation once per process and keeps its answer, so a failed start is
// not tried again and every later source is refused too.
bool gstVideoViewInitGStreamer() {
    static const bool ok = [] {
        GError* error = nullptr;
        const bool started = gst_init_check(nullptr, nullptr, &error);
        if (error) g_error_free(error);
        return started;
    }();
    return ok;
}

// The URI playbin opens: a file path made absolute, or a stream URL as the
// script gave it (refused when it is not a URI at all).
std::string gstVideoViewUri(int source, const std::string& url) {
    if (url.empty()) return std::string();
    if (source == 1) return gst_uri_is_valid(url.c_str()) ? url : std::string();
    GError* error = nullptr;
    gchar* uri = gst_filename_to_uri(url.c_str(), &error);
    if (error) g_error_free(error);
    if (!uri) return std::string();
    std::string out(uri);
    g_free(uri);
    return out;
}

}  // namespace

// What the pipeline's threads share with the main thread: the newest frame,
// tightly packed RGBA, behind a lock.
struct GstVideoView::Pipeline {
    GstElement* playbin = nullptr;
    GstElement* sink = nullptr;
    GstBus* bus = nullptr;

    // Guards the five fields below it, which a streaming thread writes in keep() and the main
    // thread takes in showNewestFrame().
    std::mutex lock;
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    float aspect = 1.0f;
    bool fresh = false;

    ~Pipeline() {
        if (playbin) {
            // Joins the streaming threads: no callback runs after this.
            gst_element_set_state(playbin, GST_STATE_NULL);
            gst_object_unref(playbin);
        }
        if (sink) gst_object_unref(sink);
        if (bus) gst_object_unref(bus);
    }

    // Runs on a streaming thread. The preroll frame is taken as well as the playing ones, so a
    // video paused from rest still shows a picture. No sample, as when the stream is flushing or
    // has ended, is answered with OK and does not count as a stream error.
    static GstFlowReturn onSample(GstAppSink* appsink, gpointer data, bool preroll) {
        GstSample* sample = preroll ? gst_app_sink_pull_preroll(appsink) : gst_app_sink_pull_sample(appsink);
        if (!sample) return GST_FLOW_OK;
        static_cast<Pipeline*>(data)->keep(sample);
        gst_sample_unref(sample);
        return GST_FLOW_OK;
    }
    static GstFlowReturn onNewSample(GstAppSink* appsink, gpointer data) { return onSample(appsink, data, false); }
    static GstFlowReturn onNewPreroll(GstAppSink* appsink, gpointer data) { return onSample(appsink, data, true); }

    // Copies one frame into the slot. A frame the main thread has not taken yet is simply
    // overwritten, so a slow main thread skips frames and never builds up a queue.
    void keep(GstSample* sample) {
        GstVideoInfo info;
        GstCaps* caps = gst_sample_get_caps(sample);
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        if (!caps || !buffer || !gst_video_info_from_caps(&info, caps)) return;
        GstVideoFrame frame;
        if (!gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ)) return;
        const int w = GST_VIDEO_FRAME_WIDTH(&frame);
        const int h = GST_VIDEO_FRAME_HEIGHT(&frame);
        const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
        const auto* src = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
        {
            std::lock_guard<std::mutex> guard(lock);
            const size_t row = size_t(w) * 4;
            pixels.resize(row * size_t(h));
            // Rows are copied one at a time because the source may pad them: with w = 100 a row is
            // 400 bytes, and if the stride is 512, row 2 is read at offset 1024 and written at
            // 800. One copy of the whole block would shear the picture.
            for (int y = 0; y < h; ++y) std::memcpy(pixels.data() + row * size_t(y), src + size_t(stride) * y, row);
            width = w;
            height = h;
            // The sink's caps filter asks for square pixels, which gives 1.0 here; a ratio with a
            // zero or negative part also falls back to 1.0.
            aspect = info.par_d > 0 && info.par_n > 0 ? float(info.par_n) / float(info.par_d) : 1.0f;
            fresh = true;
        }
        gst_video_frame_unmap(&frame);
    }
};

GstVideoView::GstVideoView(VideoPlayer* player) : VideoViewBackend(player) {
    // The scheduler is retained so that the destructor can still unschedule this view from the
    // same object.
    _scheduler = Director::getInstance()->getScheduler();
    _scheduler->retain();
    _scheduler->schedulePerFrame([this](float) { pump(); }, this, 0, false);
}

// The pump is unscheduled first, so it cannot run on a half-destroyed view. The pipeline closes
// before the sprite is released because closePipeline() still hides the sprite.
GstVideoView::~GstVideoView() {
    _scheduler->unscheduleUpdate(this);
    _scheduler->release();
    closePipeline();
    safeRelease(_sprite);
    safeRelease(_texture);
}

bool GstVideoView::hasPipeline() const { return _pipeline != nullptr; }

// Returns the view to having no source. Undelivered notices are dropped, so the old source's
// events are not reported for the next one; the texture and sprite stay for reuse.
void GstVideoView::closePipeline() {
    _pipeline.reset();
    // The old source's last frame goes with it.
    _hasFrame = false;
    if (_sprite) _sprite->setVisible(false);
    _notices.clear();
    _state = VideoPlaybackState::STOPPED;
    _target = GST_STATE_NULL;
    _hasPendingSeek = false;
}

// The pipeline is built in a local pointer and becomes a member only at the end. Any earlier
// return destroys the partial one and leaves none, and then play, pause, stop and seekTo do
// nothing.
void GstVideoView::setURL(int source, const std::string& url) {
    closePipeline();
    if (!gstVideoViewInitGStreamer()) return;
    const std::string uri = gstVideoViewUri(source, url);
    if (uri.empty()) return;

    auto pipeline = std::make_unique<Pipeline>();
    pipeline->playbin = gst_element_factory_make("playbin", nullptr);
    GError* error = nullptr;
    // The sink bin converts whatever the decoder gives to the texture's format.
    GstElement* sinkBin = gst_parse_bin_from_description(
        "videoconvert ! videoscale ! video/x-raw,format=RGBA,pixel-aspect-ratio=1/1 ! appsink name=frames", TRUE,
        &error);
    if (error) g_error_free(error);
    // Both are held here until playbin owns the sink bin.
    if (sinkBin) gst_object_ref_sink(sinkBin);
    if (!pipeline->playbin || !sinkBin) {
        if (sinkBin) gst_object_unref(sinkBin);
        return;
    }
    // Turns the floating reference of a new element into one held here, which ~Pipeline gives
    // back.
    gst_object_ref_sink(pipeline->playbin);
    pipeline->sink = gst_bin_get_by_name(GST_BIN(sinkBin), "frames");
    if (!pipeline->sink) {
        gst_object_unref(sinkBin);
        return;
    }
    // With room for one buffer and dropping on, a full sink discards the old frame and does not
    // block the streaming thread.
    g_object_set(pipeline->sink, "max-buffers", 1u, "drop", TRUE, "emit-signals", FALSE, nullptr);
    GstAppSinkCallbacks callbacks;
    std::memset(&callbacks, 0, sizeof(callbacks));
    callbacks.new_sample = &Pipeline::onNewSample;
    callbacks.new_preroll = &Pipeline::onNewPreroll;
    // The callbacks keep the struct's raw address. Moving the unique_ptr later does not change it,
    // and ~Pipeline stops the threads before the struct goes.
    gst_app_sink_set_callbacks(GST_APP_SINK(pipeline->sink), &callbacks, pipeline.get(), nullptr);
    g_object_set(pipeline->playbin, "uri", uri.c_str(), "video-sink", sinkBin, nullptr);
    gst_object_unref(sinkBin);
    pipeline->bus = gst_element_get_bus(pipeline->playbin);
    if (gst_element_set_state(pipeline->playbin, GST_STATE_READY) == GST_STATE_CHANGE_FAILURE) return;
    _target = GST_STATE_READY;
    _pipeline = std::move(pipeline);
    layoutFrame();
}

void GstVideoView::play() {
    if (!_pipeline) return;
    // From rest (stopped, ended, failed) the player starts over as stopped,
    // so reaching the playing state is reported again.
    if (_target == GST_STATE_READY) _state = VideoPlaybackState::STOPPED;
    _target = GST_STATE_PLAYING;
    // The change usually completes later, so PLAYING is not set here; handleBus() sets it once
    // playbin reports arrival. Only an immediate refusal ends playback at once.
    if (gst_element_set_state(_pipeline->playbin, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) endPlayback(false);
}

void GstVideoView::pause() {
    if (!_pipeline) return;
    if (_target == GST_STATE_READY) _state = VideoPlaybackState::STOPPED;
    _target = GST_STATE_PAUSED;
    if (gst_element_set_state(_pipeline->playbin, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) endPlayback(false);
}

void GstVideoView::stop() {
    if (!_pipeline) return;
    // Moving the target first makes handleBus() ignore a late report of PLAYING or PAUSED still
    // waiting on the bus.
    _target = GST_STATE_READY;
    _hasPendingSeek = false;
    gst_element_set_state(_pipeline->playbin, GST_STATE_READY);
    // As the movie player does: a state change, then the end of playback,
    // which the stop keeps from counting as a completion.
    if (_state != VideoPlaybackState::STOPPED) setState(VideoPlaybackState::STOPPED, true);
    _notices.push_back(Notice::Finished);
}

void GstVideoView::seekTo(float seconds) {
    if (!_pipeline) return;
    // Written as a negated comparison so that NaN, like a negative time, becomes 0.
    if (!(seconds >= 0)) seconds = 0;
    if (_state == VideoPlaybackState::STOPPED) {
        // Nothing is prerolled yet: seek once the pipeline gets there.
        _hasPendingSeek = true;
        _pendingSeek = seconds;
        return;
    }
    // Flushing discards data already queued so the jump takes effect at once, and the key-unit
    // flag lands on a keyframe, which may lie off the exact time. 2.5 seconds is passed as
    // 2500000000 nanoseconds.
    gst_element_seek_simple(_pipeline->playbin, GST_FORMAT_TIME,
                            GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT),
                            gint64(double(seconds) * GST_SECOND));
}

void GstVideoView::setVisible(bool visible) {
    _visible = visible;
    // The wish is remembered, but the sprite shows only with a frame of the current source;
    // otherwise the previous source's last picture would reappear.
    if (_sprite) _sprite->setVisible(visible && _hasFrame);
}

void GstVideoView::setKeepRatioEnabled(bool enabled) {
    _keepRatio = enabled;
    layoutFrame();
}

void GstVideoView::setFullScreenEnabled(bool enabled) {
    // The rectangle from setFrame() is left untouched, so leaving full screen returns to it.
    _fullScreen = enabled;
    layoutFrame();
}

void GstVideoView::setFrame(int left, int top, int width, int height) {
    _frame = VideoViewFrame{left, top, width, height};
    layoutFrame();
}

// The listener is not called from here; the notice waits for pump(). It carries no state of its
// own, so a state changed again before delivery is the one playbackState() then gives.
void GstVideoView::setState(VideoPlaybackState state, bool notify) {
    _state = state;
    if (notify) _notices.push_back(Notice::StateChanged);
}

// Reaching the end queues only Finished and leaves the state as it was until pump() has delivered
// it. Any other ending sets STOPPED first and queues StateChanged before Finished.
void GstVideoView::endPlayback(bool reachedEnd) {
    // The end is reported while the state still says how playback ended.
    if (!reachedEnd && _state != VideoPlaybackState::STOPPED) setState(VideoPlaybackState::STOPPED, true);
    _notices.push_back(Notice::Finished);
    if (reachedEnd) {
        // Back to the start: a later play begins again.
        _target = GST_STATE_READY;
        if (_pipeline) gst_element_set_state(_pipeline->playbin, GST_STATE_READY);
    }
}

void GstVideoView::pump() {
    if (_pipeline) handleBus();
    // Delivered one by one: a listener may call back into this view.
    while (!_notices.empty()) {
        // Copied and erased before the call, because a listener that calls stop() or setURL()
        // appends to or clears this vector.
        const Notice notice = _notices.front();
        _notices.erase(_notices.begin());
        if (notice == Notice::StateChanged) {
            playStateChange();
        } else {
            videoFinished();
            // Finished at the end: the player rests, with no event of its own.
            if (_target == GST_STATE_READY) _state = VideoPlaybackState::STOPPED;
        }
    }
    // Tested again because a listener may have closed the pipeline by setting another source.
    if (_pipeline) showNewestFrame();
}

void GstVideoView::handleBus() {
    while (_pipeline) {
        GstMessage* message = gst_bus_pop(_pipeline->bus);
        if (!message) return;
        switch (GST_MESSAGE_TYPE(message)) {
            case GST_MESSAGE_STATE_CHANGED: {
                // Elements inside playbin post their own state changes to this bus; only playbin's
                // own speaks for the whole pipeline.
                if (GST_MESSAGE_SRC(message) != GST_OBJECT(_pipeline->playbin)) break;
                GstState from, to, pending;
                gst_message_parse_state_changed(message, &from, &to, &pending);
                // Skips steps on the way. Playing from READY first reports PAUSED with PLAYING
                // pending, which is ignored, then PLAYING with nothing pending, which counts.
                if (pending != GST_STATE_VOID_PENDING || int(to) != _target) break;
                if (to >= GST_STATE_PAUSED && _hasPendingSeek) {
                    _hasPendingSeek = false;
                    gst_element_seek_simple(_pipeline->playbin, GST_FORMAT_TIME,
                                            GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT),
                                            gint64(double(_pendingSeek) * GST_SECOND));
                }
                // A flushing seek can make the pipeline report the same state again; comparing
                // with _state keeps the listener from hearing it twice.
                if (to == GST_STATE_PLAYING && _state != VideoPlaybackState::PLAYING)
                    setState(VideoPlaybackState::PLAYING, true);
                else if (to == GST_STATE_PAUSED && _state != VideoPlaybackState::PAUSED)
                    setState(VideoPlaybackState::PAUSED, true);
                break;
            }
            case GST_MESSAGE_EOS:
                // An end of stream still queued when stop() was called is ignored, so it cannot
                // pass for a completion.
                if (_state != VideoPlaybackState::STOPPED) endPlayback(true);
                break;
            case GST_MESSAGE_ERROR:
                // A source that cannot be read ends playback as a stop would.
                _target = GST_STATE_READY;
                gst_element_set_state(_pipeline->playbin, GST_STATE_READY);
                endPlayback(false);
                break;
            default:
                break;
        }
        // The popped message is owned here, so each case must break to this line and not return.
        gst_message_unref(message);
    }
}

void GstVideoView::showNewestFrame() {
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    float aspect = 1.0f;
    {
        std::lock_guard<std::mutex> guard(_pipeline->lock);
        if (!_pipeline->fresh) return;
        _pipeline->fresh = false;
        // Swapping takes the pixels without copying and leaves an empty vector behind, so the lock
        // is not held during the texture upload.
        pixels.swap(_pipeline->pixels);
        width = _pipeline->width;
        height = _pipeline->height;
        aspect = _pipeline->aspect;
    }
    if (width <= 0 || height <= 0) return;
    // A texture has a fixed size: going from 640x360 to 1280x720 makes a new one, while frames of
    // equal size update it in place. The old texture is released only after the new one is ready,
    // so a failed upload keeps the last picture.
    if (!_texture || width != _videoWidth || height != _videoHeight) {
        auto* texture = new (std::nothrow) Texture2D();
        if (!texture) return;
        if (!texture->initWithData(pixels.data(), ssize_t(pixels.size()), PixelFormat::RGBA8888, width, height,
                                   Size(float(width), float(height)))) {
            texture->release();
            return;
        }
        safeRelease(_texture);
        _texture = texture;
        _videoWidth = width;
        _videoHeight = height;
        if (!_sprite) {
            if (!player()) return;
            _sprite = Sprite::createWithTexture(_texture);
            if (!_sprite) return;
            _sprite->retain();
            _sprite->setAnchorPoint(Vec2(0, 0));
            player()->addProtectedChild(_sprite, 0);
        } else {
            _sprite->setTexture(_texture);
            // The sprite would otherwise keep the old frame's rectangle, and the scales in
            // layoutFrame() count on its size being the video's.
            _sprite->setTextureRect(Rect(0, 0, float(width), float(height)));
        }
    } else {
        _texture->updateWithData(pixels.data(), 0, 0, width, height);
    }
    _displayAspect = aspect;
    _hasFrame = true;
    _sprite->setVisible(_visible);
    layoutFrame();
}

void GstVideoView::layoutFrame() {
    // A positive width also means a positive height, since both are stored together after a check;
    // the scales below divide by them.
    if (!_sprite || !player() || _videoWidth <= 0) return;
    GLView* glView = Director::getInstance()->getOpenGLView();
    if (!glView) return;
    const VideoWindowMetrics window = videoWindowMetrics(*glView, Director::getInstance()->getWinSize());
    VideoViewFrame frame = _frame;
    if (_fullScreen) {
        // Full screen is given in the same units as setFrame(): a 1920x1080 window at content
        // scale 2 becomes a 960x540 rectangle.
        const float c = window.contentScale > 0 ? window.contentScale : 1.0f;
        frame = VideoViewFrame{0, 0, int(window.frameSize.width / c), int(window.frameSize.height / c)};
    }
    const Rect world = videoWorldRectOfFrame(window, frame);
    // The sprite is a child of the player, so both corners are brought into the player's own space
    // before its position and scale are worked out.
    const Vec2 a = player()->convertToNodeSpace(world.origin);
    const Vec2 b = player()->convertToNodeSpace(Vec2(world.getMaxX(), world.getMaxY()));
    const Rect bounds(a.x, a.y, b.x - a.x, b.y - a.y);
    const Size video(float(_videoWidth) * _displayAspect, float(_videoHeight));
    const Rect shown = videoDisplayRect(bounds, video, videoScalingModeFor(_keepRatio));
    _sprite->setPosition(shown.origin);
    // Divides by the raw pixel width, so the pixel aspect ends up in the scale: 640x480 at aspect
    // 1.5 counts as 960x480, and shown at that size gets scales 1.5 and 1.
    _sprite->setScaleX(shown.size.width / float(_videoWidth));
    _sprite->setScaleY(shown.size.height / float(_videoHeight));
}

}  // namespace ui
}  // namespace experimental
}  // namespace mosaic

// What the engine looks up when it opens this library for its first video
// player.
extern "C" mosaic::experimental::ui::VideoViewBackend* mosaic_ui_gst_make_video_view(
    mosaic::experimental::ui::VideoPlayer* player) {
    // Gives null when memory runs out. Nothing here keeps the pointer, so the caller must delete
    // it, which also ends the per-frame callback.
    return new (std::nothrow) mosaic::experimental::ui::GstVideoView(player);
}
