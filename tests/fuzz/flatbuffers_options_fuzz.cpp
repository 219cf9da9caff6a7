// seeds: fixtures/studio/flatbuffers
// Feeds any bytes, as an editor XML element, to every reader of the newer
// editor format: each builds its options table and a node from it, never
// crashing whatever the attributes and child elements say.
#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/editor-support/studio/FlatBuffersSerialize.h"
#include "engine/editor-support/studio/GUIReader.h"
#include "engine/editor-support/studio/NodeReaderProtocol.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/ObjectFactory.h"
#include "tests/fuzz/FuzzSupport.h"

// Parses the input as XML and hands the root element to each reader in a fixed list. A reader is
// made by name through the object factory, writes its options into a FlatBuffers buffer, then
// builds a node from that buffer, so the second step sees only what the first wrote. Input over
// 16384 bytes, malformed XML or a missing root ends the run early.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = fuzz_support::silenceStandardOutput();
    (void)quiet;
    if (size > (1u << 14)) return 0;
    mosaic::Director::getInstance();
    mosaic::studio::GUIReader::getInstance();
    mosaic::studio::FlatBuffersSerialize::getInstance();
    tinyxml2::XMLDocument document;
    if (document.Parse(reinterpret_cast<const char*>(data), size) != tinyxml2::XML_SUCCESS)
        return 0;
    const tinyxml2::XMLElement* element = document.RootElement();
    if (!element) return 0;
    static const char* const kReaders[] = {
        "WidgetReader",     "NodeReader",       "SingleNodeReader", "SpriteReader",
        "ParticleReader",   "GameMapReader",    "ButtonReader",     "CheckBoxReader",
        "ImageViewReader",  "TextBMFontReader", "TextReader",       "TextAtlasReader",
        "LoadingBarReader", "SliderReader",     "ListViewReader",   "LayoutReader",
        "ScrollViewReader", "PageViewReader",   "TextFieldReader"};
    for (const char* name : kReaders) {
        auto* reader = dynamic_cast<mosaic::studio::NodeReaderProtocol*>(
            mosaic::ObjectFactory::getInstance()->createObject(name));
        // The cast gives null both when no object was made and when it is of another type.
        if (!reader) continue;
        // A builder holds one finished buffer, so each reader gets its own, alive until its node
        // is built.
        flatbuffers::FlatBufferBuilder builder;
        builder.Finish(reader->createOptionsWithFlatBuffers(element, &builder));
        reader->createNodeWithFlatBuffers(
            flatbuffers::GetRoot<flatbuffers::Table>(builder.GetBufferPointer()));
    }
    // The singleton outlives this input, so its texture list must not carry over to the next.
    mosaic::studio::FlatBuffersSerialize::getInstance()->textures().clear();
    fuzz_support::endFrame();
    return 0;
}
