// seeds: fixtures/builder
// Builder documents (.ccbi) the way a game uses them: read, put on a running
// scene in a headless view, the auto-play sequence (and whatever it chains
// to) played and drawn, then every sequence started in turn and drawn a few
// frames. The input is also "doc.ccbi" in the root path, so a document that
// embeds "doc" meets itself.
#include <cstddef>
#include <cstdint>

#include "engine/editor-support/builder/CCBAnimationManager.h"
#include "engine/editor-support/builder/CCBReader.h"
#include "engine/editor-support/builder/NodeLoaderLibrary.h"
#include "engine/scene/Node.h"
#include "tests/fuzz/FuzzStage.h"

// Labels of system fonts reach fontconfig, whose caches live as long as the
// process (the test binaries suppress them the same way).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mosaic;
    if (size > (1u << 16)) return 0;
    fuzz_watchdog::Input watched;
    fuzz_stage::scene();
    const std::string path = fuzz_support::writeScratch("doc.ccbi", data, size);
    auto* reader = new builder::CCBReader(builder::NodeLoaderLibrary::getInstance());
    reader->setCCBRootPath(fuzz_support::scratchFolder().c_str());
    if (Node* root = reader->readNodeGraphFromFile(path.c_str(), nullptr, Size(64, 48))) {
        fuzz_stage::show(root);
        // The auto-play sequence started when the document was read; two
        // seconds of it, so that a short one reaches the one it chains to.
        fuzz_stage::runFrames(60);
        builder::CCBAnimationManager* manager = reader->getAnimationManager();
        int started = 0;
        for (builder::CCBSequence* sequence : manager->getSequences()) {
            if (++started > 8) break;
            manager->runAnimationsForSequenceIdTweenDuration(sequence->getSequenceId(), 0.1f);
            fuzz_stage::runFrames(6);
        }
        // As a script controller does once it has wired them: a document
        // root listed as its own outlet or callback node would otherwise
        // keep itself and its manager alive.
        for (builder::CCBAnimationManager* each : reader->getAnimationManagersForNodes()) {
            each->getDocumentOutletNodes().clear();
            each->getDocumentCallbackNodes().clear();
        }
    }
    fuzz_stage::clear();
    reader->release();
    fuzz_support::endFrame();
    return 0;
}
