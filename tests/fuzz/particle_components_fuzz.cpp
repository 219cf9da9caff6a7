// seeds: fixtures/particle3d-components
// Feeds arbitrary bytes, as a particle script, to the translators of emitters,
// affectors, observers, event handlers, behaviours and dynamic attributes, then
// runs the resulting system for a few fixed steps. Any outcome but a crash, a
// hang or a leak is fine.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene/Node.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/particle3d/script/PUScriptCompiler.h"
#include "engine/particle3d/script/PUTranslateManager.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool silenced = fuzz_support::silenceStandardOutput();
    (void)silenced;
    if (size > (1u << 16)) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);

    bool first = false;
    mosaic::PUScriptCompiler* compiler = mosaic::PUScriptCompiler::Instance();
    if (const mosaic::PUAbstractNodeList* nodes = compiler->compileText(text, "fuzz.pu", first)) {
        mosaic::PUParticleSystem3D* root = mosaic::PUParticleSystem3D::create();
        root->retain();
        mosaic::PUTranslateManager::Instance()->translateParticleSystem(root, nodes);
        root->startParticleSystem();
        for (int frame = 0; frame < 4; ++frame) {
            for (mosaic::Node* child : root->getChildren()) {
                if (auto* technique = dynamic_cast<mosaic::PUParticleSystem3D*>(child)) technique->update(0.1f);
            }
        }
        root->stopParticleSystem();
        root->release();
    }
    compiler->clear();
    fuzz_support::endFrame();
    return 0;
}
