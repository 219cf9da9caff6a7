// seeds: fixtures/builder
// Builder documents (.ccbi): any bytes must build a node tree or be refused,
// never read outside the data, recurse without bound or crash. The input is
// also the file "doc.ccbi" in the root path, so a document that embeds "doc"
// meets itself.
#include <cstddef>
#include <cstdint>

#include "engine/actions/ActionManager.h"
#include "engine/editor-support/builder/CCBAnimationManager.h"
#include "engine/editor-support/builder/CCBReader.h"
#include "engine/editor-support/builder/NodeLoaderLibrary.h"
#include "engine/foundation/Director.h"
#include "engine/scene/Node.h"
#include "tests/fuzz/FuzzSupport.h"

static const bool ccbiFuzzQuiet = fuzz_support::silenceStandardOutput();

// Labels of system fonts reach fontconfig, whose caches live as long as the
// process (the test binaries suppress them the same way).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mosaic;
    const std::string path = fuzz_support::writeScratch("doc.ccbi", data, size);
    auto* reader = new builder::CCBReader(builder::NodeLoaderLibrary::getInstance());
    reader->setCCBRootPath(fuzz_support::scratchFolder().c_str());
    if (Node* root = reader->readNodeGraphFromFile(path.c_str(), nullptr, Size(480, 320))) {
        // On stage, every sequence plays a little.
        root->onEnter();
        for (builder::CCBSequence* sequence : reader->getAnimationManager()->getSequences()) {
            reader->getAnimationManager()->runAnimationsForSequenceIdTweenDuration(sequence->getSequenceId(), 0.1f);
            Director::getInstance()->getScheduler()->update(0.05f);
        }
        root->onExit();
        // As a script controller does once it has wired them: a document
        // root listed as its own outlet or callback node would otherwise
        // keep itself and its manager alive.
        for (builder::CCBAnimationManager* manager : reader->getAnimationManagersForNodes()) {
            manager->getDocumentOutletNodes().clear();
            manager->getDocumentCallbackNodes().clear();
        }
    }
    // Embedded documents play on their own roots too.
    Director::getInstance()->getActionManager()->removeAllActions();
    reader->release();
    fuzz_support::endFrame();
    return 0;
}
