/*
 * Maps between screen pixels and design units, and turns platform finger reports into touch
 * events. A resolution policy yields two scales and a viewport rectangle, which
 * updateDesignResolutionSize() stores; viewport, scissor and touch conversions all use these, so
 * they are meaningful once a frame size and then a design size have been set. Touches live in
 * file-wide slots: a begin report claims one, moves look it up by finger id, and an end or cancel
 * frees it and drops the touch's reference.
 */
#include "engine/platform/GLView.h"

#include "engine/platform/GLCalls.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/foundation/Configuration.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventTouch.h"
#include "engine/foundation/Touch.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/scene/Camera.h"

namespace mosaic {

namespace {

// Touch bookkeeping shared by every view: the live touch of each slot, the
// slots in use, and which slot each platform finger occupies.
Touch* glViewTouchSlots[EventTouch::MAX_TOUCHES] = {nullptr};
// One bit per slot, set while the slot is taken. The mask, the slot array and the id map have to
// change together: handleTouchesBegin() fills all three and handleTouchesOfEndOrCancel() clears
// all three.
unsigned int glViewUsedSlots = 0;
std::map<intptr_t, int> glViewTouchIdToSlot;

// Marks the slot as taken before returning it, so the caller has to fill it. With slots 0 and 1 in
// use the mask is 3, the result is 2 and the mask becomes 7. When no slot is free it returns -1
// and leaves the mask alone.
int glViewTakeFreeSlot() {
    const int slot = lowestFreeTouchSlot(glViewUsedSlots, EventTouch::MAX_TOUCHES);
    if (slot >= 0) glViewUsedSlots |= 1u << slot;
    return slot;
}

// The event lives on the stack, so a listener must not keep a pointer to it after the dispatch.
void glViewDispatchTouches(EventTouch::EventCode code, const std::vector<Touch*>& touches) {
    EventTouch event;
    event.setEventCode(code);
    event.setTouches(touches);
    if (EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher()) dispatcher->dispatchEvent(&event);
}

// One axis of a scissor box, [start, start + length) truncated as GL would
// be given it, cut to [0, limit]. Anything not a number gives nothing.
void glViewClipSpan(double start, double length, double limit, GLint* outStart, GLsizei* outLength) {
    // Start and length are truncated separately, before the cut. A start of -10.5 with length
    // 100.7 and limit 1000 gives the edges -10 and 90, so the result is start 0, length 90.
    const double from = std::trunc(start);
    const double to = from + std::trunc(length);
    // A comparison with NaN is false, so such an edge becomes 0. Cutting to the limit first also
    // keeps the casts to GL integers in range, even for infinite edges.
    const auto inside = [limit](double edge) { return edge > 0 ? std::min(edge, limit) : 0.0; };
    const double low = inside(from);
    const double high = inside(to);
    *outStart = static_cast<GLint>(low);
    *outLength = high > low ? static_cast<GLsizei>(high - low) : 0;
}

}  // namespace

// Take a 1920x1080 frame and a 960x640 design, with raw scales 2 and 1.6875. NO_BORDER uses 2 for
// both, giving a 1920x1280 viewport at y -100. SHOW_ALL uses 1.6875, giving 1620x1080 at x 150.
// FIXED_HEIGHT keeps the height of 640 and widens the design to 1138, and FIXED_WIDTH keeps 960
// and sets the height to 540.
bool fitDesignResolution(const Size& frame, const Size& design, ResolutionPolicy policy, DesignResolutionFit* fit) {
    // Written as a negated test so that NaN sizes are refused along with zero and negative ones.
    if (!(frame.width > 0 && frame.height > 0 && design.width > 0 && design.height > 0)) return false;
    DesignResolutionFit out;
    out.designSize = design;
    out.scaleX = frame.width / design.width;
    out.scaleY = frame.height / design.height;
    switch (policy) {
        case ResolutionPolicy::NO_BORDER:
            out.scaleX = out.scaleY = std::max(out.scaleX, out.scaleY);
            break;
        case ResolutionPolicy::SHOW_ALL:
            out.scaleX = out.scaleY = std::min(out.scaleX, out.scaleY);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            out.scaleX = out.scaleY;
            // Rounding up keeps the design from falling short of the frame; the viewport may then
            // exceed it by less than one design unit, split between both sides.
            out.designSize.width = std::ceil(frame.width / out.scaleX);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            out.scaleY = out.scaleX;
            out.designSize.height = std::ceil(frame.height / out.scaleY);
            break;
        case ResolutionPolicy::EXACT_FIT:
        case ResolutionPolicy::UNKNOWN:
            break;
    }
    const float viewPortW = out.designSize.width * out.scaleX;
    const float viewPortH = out.designSize.height * out.scaleY;
    out.viewport.setRect((frame.width - viewPortW) / 2, (frame.height - viewPortH) / 2, viewPortW, viewPortH);
    // A null fit is allowed and turns the call into a plain check of the sizes.
    if (fit) *fit = out;
    return true;
}

// NO_BORDER is the policy that pushes part of the design off screen. For a 1920x1080 frame and a
// 960x640 design at scale 2, 960x540 units remain visible, starting at (0, 50).
Rect visibleDesignRect(const Size& frame, const Size& design, float scaleX, float scaleY, ResolutionPolicy policy) {
    if (policy == ResolutionPolicy::NO_BORDER) {
        const float w = frame.width / scaleX;
        const float h = frame.height / scaleY;
        return Rect((design.width - w) / 2, (design.height - h) / 2, w, h);
    }
    return Rect(0, 0, design.width, design.height);
}

int lowestFreeTouchSlot(unsigned int usedMask, int slotCount) {
    // The mask is treated as 32 bits wide, and shifting by the full width or more is undefined, so
    // larger slot counts are cut to 32.
    const int count = std::min(slotCount, 32);
    for (int i = 0; i < count; ++i) {
        if ((usedMask & (1u << i)) == 0) return i;
    }
    return -1;
}

// Both scales must be nonzero. With the viewport at (150, 0) and a scale of 1.6875, a touch at
// (960, 540) lands on (480, 320). Points in the border give coordinates outside the design and are
// not clamped.
Vec2 touchLocationInDesign(float x, float y, const Rect& viewport, float scaleX, float scaleY) {
    return Vec2((x - viewport.origin.x) / scaleX, (y - viewport.origin.y) / scaleY);
}

GLContextAttrs GLView::s_glContextAttrs = {5, 6, 5, 0, 16, 0};

GLView::GLView() = default;

GLView::~GLView() = default;

// Also resets the design size to the frame size, so it belongs before setDesignResolutionSize().
// Scales and viewport stay as they are until the next fit.
void GLView::setFrameSize(float width, float height) {
    _screenSize = Size(width, height);
    _designResolutionSize = _screenSize;
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy) {
    if (width == 0.0f || height == 0.0f) return;
    _designResolutionSize.setSize(width, height);
    _resolutionPolicy = resolutionPolicy;
    updateDesignResolutionSize();
}

// When the fit is refused, the previous scales, viewport and director state stay in place. The
// fitted design size overwrites the requested one, but running this again gives the same result,
// since FIXED_HEIGHT and FIXED_WIDTH work from the side they leave unchanged.
void GLView::updateDesignResolutionSize() {
    DesignResolutionFit fit;
    if (!fitDesignResolution(_screenSize, _designResolutionSize, _resolutionPolicy, &fit)) return;
    _scaleX = fit.scaleX;
    _scaleY = fit.scaleY;
    _designResolutionSize = fit.designSize;
    _viewPortRect = fit.viewport;

    Director* director = Director::getInstance();
    // Read after the fit is stored, so the director gets the size adjusted by the policy rather
    // than the requested one.
    director->_winSizeInPoints = getDesignResolutionSize();
    director->_isStatusLabelUpdated = true;
    director->setGLDefaultValues();
}

Size GLView::getVisibleSize() const { return getVisibleRect().size; }

Vec2 GLView::getVisibleOrigin() const { return getVisibleRect().origin; }

Rect GLView::getVisibleRect() const {
    return visibleDesignRect(_screenSize, _designResolutionSize, _scaleX, _scaleY, _resolutionPolicy);
}

// Changes the camera's default viewport and makes no GL call here. At a scale of 1.6875 and a
// viewport origin of x 150, an x of 0 and width of 960 become 150 and 1620.
void GLView::setViewPortInPoints(float x, float y, float w, float h) {
    experimental::Viewport viewport(x * _scaleX + _viewPortRect.origin.x, y * _scaleY + _viewPortRect.origin.y,
                                    w * _scaleX, h * _scaleY);
    Camera::setDefaultViewport(viewport);
}

void GLView::setScissorInPoints(float x, float y, float w, float h) {
    // A box from a file or a script may be anywhere: it is cut to the largest
    // framebuffer it can fall in (the screen, or a render texture, never
    // larger than a texture) before it becomes GL integers. Inside that the
    // box is what it always was: origin and size each truncated.
    const Configuration* configuration = Configuration::getInstance();
    // The cap of 2^30 keeps both edges within a 32-bit GLint, whatever the screen or texture size.
    const double largest = std::min(
        double(std::max({_screenSize.width, _screenSize.height, float(configuration->getMaxTextureSize())})),
        double(1 << 30));
    GLint left = 0, width = 0, bottom = 0, height = 0;
    // Computed in double, so that a very large float coordinate does not overflow when scaled.
    glViewClipSpan(double(x) * _scaleX + _viewPortRect.origin.x, double(w) * _scaleX, largest, &left, &width);
    glViewClipSpan(double(y) * _scaleY + _viewPortRect.origin.y, double(h) * _scaleY, largest, &bottom, &height);
    glScissor(left, bottom, width, height);
}

bool GLView::isScissorEnabled() { return glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE; }

// Inverts setScissorInPoints(), but from the truncated box, so values may come back smaller. At a
// scale of 1.6875 and origin 150, an x of 1 is set as pixel 151 and reads back as about 0.59. With
// a render thread active, the kept scissor box answers this without a wait.
Rect GLView::getScissorRect() const {
    GLfloat params[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glGetFloatv(GL_SCISSOR_BOX, params);
    const float x = (params[0] - _viewPortRect.origin.x) / _scaleX;
    const float y = (params[1] - _viewPortRect.origin.y) / _scaleY;
    const float w = params[2] / _scaleX;
    const float h = params[3] / _scaleY;
    return Rect(x, y, w, h);
}

void GLView::handleTouchesBegin(int num, intptr_t ids[], float xs[], float ys[]) {
    if (num <= 0 || !ids || !xs || !ys) return;
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i) {
        const intptr_t id = ids[i];
        // A finger that is already down keeps its touch. The map is filled inside the loop, so an
        // id repeated within one report is caught as well.
        if (glViewTouchIdToSlot.count(id)) continue;
        const int slot = glViewTakeFreeSlot();
        if (slot < 0) continue;  // every slot busy: this finger is dropped
        Touch* touch = new Touch();
        glViewTouchSlots[slot] = touch;  // the slot holds this first reference
        const Vec2 p = touchLocationInDesign(xs[i], ys[i], _viewPortRect, _scaleX, _scaleY);
        // Listeners see the slot number as the touch's id, not the platform's finger id.
        touch->setTouchInfo(slot, p.x, p.y);
        glViewTouchIdToSlot[id] = slot;
        touches.push_back(touch);
    }
    if (touches.empty()) return;
    glViewDispatchTouches(EventTouch::EventCode::BEGAN, touches);
}

void GLView::handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[]) {
    handleTouchesMove(num, ids, xs, ys, nullptr, nullptr);
}

// Force arrays are optional, and a missing one counts as 0. Fingers without a slot, such as those
// dropped at begin, are skipped, and a report with no known finger sends no event.
void GLView::handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[], float fs[], float ms[]) {
    if (num <= 0 || !ids || !xs || !ys) return;
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i) {
        const float force = fs ? fs[i] : 0.0f;
        const float maxForce = ms ? ms[i] : 0.0f;
        auto found = glViewTouchIdToSlot.find(ids[i]);
        if (found == glViewTouchIdToSlot.end()) continue;
        Touch* touch = glViewTouchSlots[found->second];
        if (!touch) return;
        const Vec2 p = touchLocationInDesign(xs[i], ys[i], _viewPortRect, _scaleX, _scaleY);
        touch->setTouchInfo(found->second, p.x, p.y, force, maxForce);
        touches.push_back(touch);
    }
    if (touches.empty()) return;
    glViewDispatchTouches(EventTouch::EventCode::MOVED, touches);
}

// The code is the numeric value of an EventCode, cast back for the dispatch. Slots are freed
// before listeners run, so a touch begun during the dispatch can reuse them, while the ended
// touches stay alive until the release loop.
void GLView::handleTouchesOfEndOrCancel(int code, int num, intptr_t ids[], float xs[], float ys[]) {
    if (num <= 0 || !ids || !xs || !ys) return;
    std::vector<Touch*> touches;
    bool broken = false;
    for (int i = 0; i < num; ++i) {
        auto found = glViewTouchIdToSlot.find(ids[i]);
        if (found == glViewTouchIdToSlot.end()) continue;
        const int slot = found->second;
        Touch* touch = glViewTouchSlots[slot];
        if (!touch) {
            broken = true;
            break;
        }
        const Vec2 p = touchLocationInDesign(xs[i], ys[i], _viewPortRect, _scaleX, _scaleY);
        touch->setTouchInfo(slot, p.x, p.y);
        touches.push_back(touch);
        glViewTouchSlots[slot] = nullptr;
        glViewUsedSlots &= ~(1u << slot);
        // Erasing here means an id repeated in the same report is no longer found, so its touch is
        // listed and released once.
        glViewTouchIdToSlot.erase(found);
    }
    if (!broken && !touches.empty()) {
        glViewDispatchTouches(static_cast<EventTouch::EventCode>(code), touches);
    }
    // The slots gave up these touches above: their references end here even
    // when the report was cut short, so no touch is leaked.
    for (Touch* touch : touches) touch->release();
}

void GLView::handleTouchesEnd(int num, intptr_t ids[], float xs[], float ys[]) {
    handleTouchesOfEndOrCancel(static_cast<int>(EventTouch::EventCode::ENDED), num, ids, xs, ys);
}

void GLView::handleTouchesCancel(int num, intptr_t ids[], float xs[], float ys[]) {
    handleTouchesOfEndOrCancel(static_cast<int>(EventTouch::EventCode::CANCELLED), num, ids, xs, ys);
}

}  // namespace mosaic
