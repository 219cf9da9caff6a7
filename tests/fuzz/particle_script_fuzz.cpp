// seeds: fixtures/particle3d
// dict: particle-script.dict
// Feeds arbitrary bytes to the particle-script lexer, parser and compiler,
// then to the material translators and a deep copy of the tree. Any outcome
// but a crash, a hang or a leak is fine.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/particle3d/script/PUScriptCompiler.h"
#include "engine/particle3d/script/PUScriptLexer.h"
#include "engine/particle3d/script/PUScriptParser.h"
#include "engine/particle3d/script/PUTranslateManager.h"
#include "engine/particle3d/system/PUMaterialCache.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool silenced = fuzz_support::silenceStandardOutput();
    (void)silenced;
    if (size > (1u << 20)) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);

    mosaic::PUScriptTokenList tokens;
    mosaic::PUScriptLexer().openLexer(text, "fuzz.pu", tokens);
    mosaic::PUConcreteNodeList concrete;
    mosaic::PUScriptParser().parse(concrete, tokens);
    mosaic::deleteConcreteNodes(concrete);
    mosaic::deleteTokens(tokens);

    bool first = false;
    mosaic::PUScriptCompiler* compiler = mosaic::PUScriptCompiler::Instance();
    if (const mosaic::PUAbstractNodeList* nodes = compiler->compileText(text, "fuzz.material", first)) {
        for (const mosaic::PUAbstractNode* node : *nodes) delete node->clone();
        mosaic::PUMaterialCache cache;
        mosaic::PUTranslateManager::Instance()->translateMaterialSystem(&cache, nodes);
        cache.clear();
    }
    // Every input is compiled afresh.
    compiler->clear();
    fuzz_support::endFrame();
    return 0;
}
