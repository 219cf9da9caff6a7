#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mosaic {
namespace studio {

class StudioBinaryLoader;

// The 88-byte head of a binary studio file.
struct StudioBinaryHeader {
    uint32_t bodySize = 0;
    uint32_t compressedSize = 0;
    uint32_t attributeOffset = 0;
    uint32_t nodeOffset = 0;
    uint32_t stringOffset = 0;
};

// One 16-byte node record inside a loaded body. Nodes are only ever reached
// through the loader, which checks every offset against the body.
class StudioBinaryNode {
public:
    int getType(const StudioBinaryLoader* loader) const;
    const char* getName(const StudioBinaryLoader* loader) const;
    const char* getValue(const StudioBinaryLoader* loader);
    int getChildCount() const { return _bytes[4]; }
    // The first child, or null when the children lie outside the node area
    // (then the node is treated as having none).
    StudioBinaryNode* getChildren(const StudioBinaryLoader* loader) const;
    // Child i, or null when i is out of range.
    StudioBinaryNode* getChild(const StudioBinaryLoader* loader, int i) const;

private:
    int16_t descriptorIndex() const;
    int16_t attributeIndex() const;
    uint32_t valueOffset() const;
    uint32_t childrenOffset() const;

    unsigned char _bytes[16];
};

// Holds one binary studio document: the header's areas and the (inflated)
// body. Every offset in the file is checked; a document that points outside
// its body is refused.
class StudioBinaryLoader {
public:
    static constexpr size_t kHeaderSize = 88;
    // Refuses bodies above this size: a hostile header could ask for gigabytes.
    static constexpr uint32_t kMaxBodySize = 64u * 1024u * 1024u;

    StudioBinaryLoader() = default;
    ~StudioBinaryLoader() = default;
    StudioBinaryLoader(const StudioBinaryLoader&) = delete;
    StudioBinaryLoader& operator=(const StudioBinaryLoader&) = delete;

    // Loads the document of `size` bytes; false (and nothing loaded) for a
    // buffer shorter than the header, bad offsets or a zlib stream that does
    // not inflate to the stated size. A loaded loader keeps its first body.
    bool readBinaryBuffer(const unsigned char* data, size_t size);

    bool isLoaded() const { return !_body.empty(); }
    StudioBinaryNode* getRootNode() const { return _root; }
    const StudioBinaryHeader& getHeader() const { return _header; }

    // Checked views into the body, for the nodes.
    const char* stringAt(uint32_t offset) const;
    char* mutableStringAt(uint32_t offset);
    StudioBinaryNode* nodeAt(uint32_t offsetInNodeArea, int count) const;
    bool attributeEntry(int descriptor, int attribute, unsigned char* typeLetter, uint32_t* nameOffset) const;
    bool descriptorName(int descriptor, uint32_t* nameOffset) const;

private:
    uint32_t readU32(size_t at) const;

    StudioBinaryHeader _header;
    // One byte longer than the body, always 0, so every string ends in it.
    std::vector<unsigned char> _body;
    StudioBinaryNode* _root = nullptr;
};

}  // namespace studio
}  // namespace mosaic
