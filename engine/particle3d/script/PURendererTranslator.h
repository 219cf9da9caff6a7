#pragma once

#include <string>
#include <vector>

#include "engine/particle3d/script/PUScriptTranslator.h"

namespace mosaic {

class PURender;

// Makes the renderer a "renderer" object names and installs it in its technique.
class PURendererTranslator : public PUScriptTranslator {
public:
    bool translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;

    // The renderer type words, in the order translate() tries them.
    static std::vector<std::string> types();
    // The textures folder for a script at `scriptPath`.
    static std::string textureFolderFor(const std::string& scriptPath);
    // "mesh_name" with its extension replaced by "c3b".
    static std::string modelFileFor(const std::string& meshName);

private:
    PURender* _render = nullptr;
};

}  // namespace mosaic
