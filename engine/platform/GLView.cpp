#include "engine/platform/GLView.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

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
unsigned int glViewUsedSlots = 0;
std::map<intptr_t, int> glViewTouchIdToSlot;

int glViewTakeFreeSlot() {
    for (int i = 0; i < EventTouch::MAX_TOUCHES; ++i) {
        const unsigned int bit = 1u << i;
        if ((glViewUsedSlots & bit) == 0) {
            glViewUsedSlots |= bit;
            return i;
        }
    }
    return -1;
}

void glViewDispatchTouches(EventTouch::EventCode code, const std::vector<Touch*>& touches) {
    EventTouch event;
    event.setEventCode(code);
    event.setTouches(touches);
    if (EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher()) dispatcher->dispatchEvent(&event);
}

}  // namespace

GLContextAttrs GLView::s_glContextAttrs = {5, 6, 5, 0, 16, 0};

GLView::GLView() = default;

GLView::~GLView() = default;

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

void GLView::updateDesignResolutionSize() {
    if (!(_screenSize.width > 0 && _screenSize.height > 0 && _designResolutionSize.width > 0 &&
          _designResolutionSize.height > 0)) {
        return;
    }
    _scaleX = _screenSize.width / _designResolutionSize.width;
    _scaleY = _screenSize.height / _designResolutionSize.height;

    switch (_resolutionPolicy) {
        case ResolutionPolicy::NO_BORDER:
            _scaleX = _scaleY = std::max(_scaleX, _scaleY);
            break;
        case ResolutionPolicy::SHOW_ALL:
            _scaleX = _scaleY = std::min(_scaleX, _scaleY);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            _scaleX = _scaleY;
            _designResolutionSize.width = std::ceil(_screenSize.width / _scaleX);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            _scaleY = _scaleX;
            _designResolutionSize.height = std::ceil(_screenSize.height / _scaleY);
            break;
        case ResolutionPolicy::EXACT_FIT:
        case ResolutionPolicy::UNKNOWN:
            break;
    }

    const float viewPortW = _designResolutionSize.width * _scaleX;
    const float viewPortH = _designResolutionSize.height * _scaleY;
    _viewPortRect.setRect((_screenSize.width - viewPortW) / 2, (_screenSize.height - viewPortH) / 2, viewPortW,
                          viewPortH);

    Director* director = Director::getInstance();
    director->_winSizeInPoints = getDesignResolutionSize();
    director->_isStatusLabelUpdated = true;
    director->setGLDefaultValues();
}

Size GLView::getVisibleSize() const {
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER) {
        return Size(_screenSize.width / _scaleX, _screenSize.height / _scaleY);
    }
    return _designResolutionSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER) {
        return Vec2((_designResolutionSize.width - _screenSize.width / _scaleX) / 2,
                    (_designResolutionSize.height - _screenSize.height / _scaleY) / 2);
    }
    return Vec2(0.0f, 0.0f);
}

Rect GLView::getVisibleRect() const { return Rect(getVisibleOrigin(), getVisibleSize()); }

void GLView::setViewPortInPoints(float x, float y, float w, float h) {
    experimental::Viewport viewport(x * _scaleX + _viewPortRect.origin.x, y * _scaleY + _viewPortRect.origin.y,
                                    w * _scaleX, h * _scaleY);
    Camera::setDefaultViewport(viewport);
}

void GLView::setScissorInPoints(float x, float y, float w, float h) {
    glScissor(static_cast<GLint>(x * _scaleX + _viewPortRect.origin.x),
              static_cast<GLint>(y * _scaleY + _viewPortRect.origin.y), static_cast<GLsizei>(w * _scaleX),
              static_cast<GLsizei>(h * _scaleY));
}

bool GLView::isScissorEnabled() { return glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE; }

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
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i) {
        const intptr_t id = ids[i];
        if (glViewTouchIdToSlot.count(id)) continue;
        const int slot = glViewTakeFreeSlot();
        if (slot < 0) continue;  // every slot busy: this finger is dropped
        Touch* touch = new Touch();
        glViewTouchSlots[slot] = touch;  // the slot holds this first reference
        touch->setTouchInfo(slot, (xs[i] - _viewPortRect.origin.x) / _scaleX,
                            (ys[i] - _viewPortRect.origin.y) / _scaleY);
        glViewTouchIdToSlot[id] = slot;
        touches.push_back(touch);
    }
    if (touches.empty()) return;
    glViewDispatchTouches(EventTouch::EventCode::BEGAN, touches);
}

void GLView::handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[]) {
    handleTouchesMove(num, ids, xs, ys, nullptr, nullptr);
}

void GLView::handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[], float fs[], float ms[]) {
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i) {
        const float force = fs ? fs[i] : 0.0f;
        const float maxForce = ms ? ms[i] : 0.0f;
        auto found = glViewTouchIdToSlot.find(ids[i]);
        if (found == glViewTouchIdToSlot.end()) continue;
        Touch* touch = glViewTouchSlots[found->second];
        if (!touch) return;
        touch->setTouchInfo(found->second, (xs[i] - _viewPortRect.origin.x) / _scaleX,
                            (ys[i] - _viewPortRect.origin.y) / _scaleY, force, maxForce);
        touches.push_back(touch);
    }
    if (touches.empty()) return;
    glViewDispatchTouches(EventTouch::EventCode::MOVED, touches);
}

void GLView::handleTouchesOfEndOrCancel(int code, int num, intptr_t ids[], float xs[], float ys[]) {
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
        touch->setTouchInfo(slot, (xs[i] - _viewPortRect.origin.x) / _scaleX,
                            (ys[i] - _viewPortRect.origin.y) / _scaleY);
        touches.push_back(touch);
        glViewTouchSlots[slot] = nullptr;
        glViewUsedSlots &= ~(1u << slot);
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
