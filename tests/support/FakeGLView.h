#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/GLView.h"

namespace mosaic {
namespace testing {

// A GL view without a surface: it counts what the director asks of it and
// can write the calls into a shared log.
class FakeGLView : public GLView {
public:
    static FakeGLView* create(float width, float height) {
        auto* view = new FakeGLView();
        view->setFrameSize(width, height);
        view->autorelease();
        return view;
    }

    void end() override {
        ++endCount;
        note("view.end");
    }
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {
        ++swapCount;
        note("view.swap");
    }
    void setIMEKeyboardState(bool open) override {}
    void pollEvents() override {
        ++pollCount;
        note("view.poll");
    }

    void setLog(std::vector<std::string>* log) { _log = log; }

    int endCount = 0;
    int swapCount = 0;
    int pollCount = 0;

private:
    void note(const char* what) {
        if (_log) _log->push_back(what);
    }
    std::vector<std::string>* _log = nullptr;
};

}  // namespace testing
}  // namespace mosaic
