// The screen capture of utils: a render command ordered after everything
// else of the frame reads the back buffer, a worker thread saves the file.

#include "engine/platform/GLCalls.h"

#include <atomic>
#include <cfloat>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/foundation/AsyncTaskPool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerCustom.h"
#include "engine/foundation/Utils.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/Renderer.h"

namespace mosaic {
namespace utils {

namespace {

// A capture runs from its command to its callback; a second command in that
// time answers false at once.
bool captureScreenStarted = false;
EventListenerCustom* captureScreenListener = nullptr;

CustomCommand& captureScreenCommand() {
    static CustomCommand command;
    return command;
}

// A dropped task (its queue stopped) must still free the image.
void captureScreenReleaseImage(Image* image) { image->release(); }

}  // namespace

void captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured, const std::string& filename) {
    if (captureScreenListener) return;  // one request per frame; later ones are dropped

    CustomCommand& command = captureScreenCommand();
    command.init(FLT_MAX);
    command.func = [afterCaptured, filename]() { onCaptureScreen(afterCaptured, filename); };

    Director* director = Director::getInstance();
    EventDispatcher* dispatcher = director->getEventDispatcher();
    captureScreenListener = dispatcher->addCustomEventListener(Director::EVENT_AFTER_DRAW, [](EventCustom*) {
        Director* d = Director::getInstance();
        d->getEventDispatcher()->removeEventListener(captureScreenListener);
        captureScreenListener = nullptr;
        Renderer* renderer = d->getRenderer();
        renderer->addCommand(&captureScreenCommand());
        renderer->render();  // the frame is still in the back buffer
    });
}

void onCaptureScreen(const std::function<void(bool, const std::string&)>& afterCaptured, const std::string& filename) {
    if (captureScreenStarted) {
        if (afterCaptured) afterCaptured(false, filename);
        return;
    }
    captureScreenStarted = true;

    GLView* view = Director::getInstance()->getOpenGLView();
    const Size frame = view ? view->getFrameSize() : Size::ZERO;
    const int width = static_cast<int>(frame.width);
    const int height = static_cast<int>(frame.height);

    Image* image = nullptr;
    if (width > 0 && height > 0) {
        const size_t rowBytes = static_cast<size_t>(width) * 4;
        std::vector<unsigned char> pixels(rowBytes * static_cast<size_t>(height));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

        // GL's bottom row comes first; image files start with the top row.
        std::vector<unsigned char> flipped(pixels.size());
        for (int row = 0; row < height; ++row)
            std::memcpy(&flipped[static_cast<size_t>(row) * rowBytes],
                        &pixels[static_cast<size_t>(height - 1 - row) * rowBytes], rowBytes);

        image = new (std::nothrow) Image();
        if (image && !image->initWithRawData(flipped.data(), static_cast<ssize_t>(flipped.size()), width, height, 8,
                                             false)) {
            image->release();
            image = nullptr;
        }
    }

    if (!image) {
        if (afterCaptured) afterCaptured(false, "");
        captureScreenStarted = false;
        return;
    }

    FileUtils* files = FileUtils::getInstance();
    const std::string outputFile = files->isAbsolutePath(filename) ? filename : files->getWritablePath() + filename;

    // One flag per capture: the worker writes it, the engine thread reads it
    // only after the task has finished.
    auto succeeded = std::make_shared<std::atomic<bool>>(false);
    AsyncTaskPool::getInstance()->enqueue(
        AsyncTaskPool::TaskType::TASK_IO,
        [afterCaptured, outputFile, succeeded](void*) {
            if (afterCaptured) afterCaptured(succeeded->load(), outputFile);
            captureScreenStarted = false;
        },
        nullptr,
        [owned = std::shared_ptr<Image>(image, captureScreenReleaseImage), outputFile, succeeded]() {
            succeeded->store(owned->saveToFile(outputFile, true));
        });
}

}  // namespace utils
}  // namespace mosaic
