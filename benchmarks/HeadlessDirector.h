#pragma once

// The director of a benchmark program over a headless view, made on the
// first call (of the size asked then); null where there is no headless GL.

#include "engine/foundation/Director.h"
#include "engine/platform/linux/GLViewImpl.h"

inline mosaic::Director* benchHeadlessDirector(const char* name, const mosaic::Size& size) {
    static mosaic::Director* director = [&] {
        mosaic::GLViewImpl* view = mosaic::GLViewImpl::createHeadless(name, size);
        if (!view) return static_cast<mosaic::Director*>(nullptr);
        mosaic::Director* made = mosaic::Director::getInstance();
        made->setOpenGLView(view);
        made->setDisplayStats(false);
        return made;
    }();
    return director;
}
