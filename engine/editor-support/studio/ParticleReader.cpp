/*
 * Builds a ParticleSystemQuad from the definition file named in an options table, or a plain Node
 * when that file cannot be used. The blend function is set here, and everything in the nested node
 * table goes through NodeReader.
 */
#include "engine/editor-support/studio/ParticleReader.h"

#include "engine/actions/ParticleSystemQuad.h"
#include "engine/editor-support/studio/FlatBuffersSerialize.h"
#include "engine/editor-support/studio/NodeReader.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {
namespace studio {

static ObjectFactory::TypeEntry particleReaderTypeEntry("ParticleReader",
                                                        &ParticleReader::createInstance);

// The editor's particle files are always local: the type is not read.
flatbuffers::Offset<flatbuffers::Table> ParticleReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* objectData, flatbuffers::FlatBufferBuilder* builder) {
    return flat::fileAndBlendOptions(builder, objectData, false);
}

void ParticleReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) {
    auto* particles = dynamic_cast<ParticleSystemQuad*>(node);
    const flat::Blend* blend = flat::structure<flat::Blend>(options, 2);
    if (particles && blend)
        particles->setBlendFunc(
            BlendFunc{static_cast<unsigned>(blend->src), static_cast<unsigned>(blend->dst)});
    NodeReader::getInstance()->setPropsWithFlatBuffers(node, flat::table(options, 0));
}

Node* ParticleReader::createNodeWithFlatBuffers(const flatbuffers::Table* options) {
    const flat::Resource file = flat::resourceOf(options, 1);
    // Without a usable file the code falls through to a plain node, which keeps the entry's name
    // and transform in the scene.
    if (file.type == 0 && !file.path.empty() && FileUtils::getInstance()->isFileExist(file.path)) {
        ParticleSystemQuad* particles = ParticleSystemQuad::create(file.path);
        // A file that exists but yields no particle system gives null, not the plain node.
        if (!particles) return nullptr;
        setPropsWithFlatBuffers(particles, options);
        particles->setPositionType(ParticleSystem::PositionType::EMITTER);
        return particles;
    }
    Node* node = Node::create();
    if (node) setPropsWithFlatBuffers(node, options);
    return node;
}

}  // namespace studio
}  // namespace mosaic
