#include "engine/editor-support/studio/StudioBinaryLoader.h"

#include <zlib.h>

#include <cstring>

namespace mosaic {
namespace studio {

namespace {

uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

constexpr size_t kNodeSize = 16;
constexpr size_t kDescriptorSize = 12;
constexpr size_t kAttributeSize = 8;

bool isBooleanFromText(const char* text) { return text && text[0] != '0'; }

}  // namespace

bool StudioBinaryLoader::readBinaryBuffer(const unsigned char* data, size_t size) {
    if (isLoaded()) return true;
    if (!data || size < kHeaderSize) return false;

    StudioBinaryHeader header;
    header.bodySize = le32(data + 64);
    header.compressedSize = le32(data + 68);
    header.attributeOffset = le32(data + 76);
    header.nodeOffset = le32(data + 80);
    header.stringOffset = le32(data + 84);
    if (header.bodySize == 0 || header.bodySize > kMaxBodySize) return false;
    if (header.nodeOffset > header.bodySize || header.bodySize - header.nodeOffset < kNodeSize) return false;
    if (header.stringOffset > header.bodySize || header.attributeOffset > header.bodySize) return false;

    std::vector<unsigned char> body(size_t(header.bodySize) + 1, 0);
    const size_t available = size - kHeaderSize;
    if (header.compressedSize != 0) {
        if (header.compressedSize > available) return false;
        uLongf destLen = header.bodySize;
        const int rc = uncompress(body.data(), &destLen, data + kHeaderSize, header.compressedSize);
        if (rc != Z_OK || destLen != header.bodySize) return false;
    } else {
        if (header.bodySize > available) return false;
        std::memcpy(body.data(), data + kHeaderSize, header.bodySize);
    }

    _header = header;
    _body.swap(body);
    _root = reinterpret_cast<StudioBinaryNode*>(_body.data() + _header.nodeOffset);
    return true;
}

uint32_t StudioBinaryLoader::readU32(size_t at) const { return le32(_body.data() + at); }

const char* StudioBinaryLoader::stringAt(uint32_t offset) const {
    const size_t at = size_t(_header.stringOffset) + offset;
    if (at >= _header.bodySize) return "";
    return reinterpret_cast<const char*>(_body.data() + at);
}

char* StudioBinaryLoader::mutableStringAt(uint32_t offset) {
    const size_t at = size_t(_header.stringOffset) + offset;
    if (at >= _header.bodySize) return nullptr;
    return reinterpret_cast<char*>(_body.data() + at);
}

StudioBinaryNode* StudioBinaryLoader::nodeAt(uint32_t offsetInNodeArea, int count) const {
    const size_t start = size_t(_header.nodeOffset) + offsetInNodeArea;
    const size_t bytes = size_t(count > 0 ? count : 1) * kNodeSize;
    if (start > _header.bodySize || _header.bodySize - start < bytes) return nullptr;
    return reinterpret_cast<StudioBinaryNode*>(const_cast<unsigned char*>(_body.data()) + start);
}

bool StudioBinaryLoader::descriptorName(int descriptor, uint32_t* nameOffset) const {
    const size_t at = size_t(descriptor) * kDescriptorSize;
    if (descriptor < 0 || at + kDescriptorSize > _header.bodySize) return false;
    *nameOffset = readU32(at + 4);
    return true;
}

bool StudioBinaryLoader::attributeEntry(int descriptor, int attribute, unsigned char* typeLetter,
                                        uint32_t* nameOffset) const {
    const size_t at = size_t(descriptor) * kDescriptorSize;
    if (descriptor < 0 || attribute < 0 || at + kDescriptorSize > _header.bodySize) return false;
    const size_t entry = size_t(_header.attributeOffset) + readU32(at + 8) + size_t(attribute) * kAttributeSize;
    if (entry + kAttributeSize > _header.bodySize) return false;
    *typeLetter = _body[entry];
    *nameOffset = readU32(entry + 4);
    return true;
}

int16_t StudioBinaryNode::descriptorIndex() const { return int16_t(uint16_t(_bytes[0] | (_bytes[1] << 8))); }
int16_t StudioBinaryNode::attributeIndex() const { return int16_t(uint16_t(_bytes[2] | (_bytes[3] << 8))); }
uint32_t StudioBinaryNode::valueOffset() const { return le32(_bytes + 8); }
uint32_t StudioBinaryNode::childrenOffset() const { return le32(_bytes + 12); }

int StudioBinaryNode::getType(const StudioBinaryLoader* loader) const {
    const int d = descriptorIndex();
    const int a = attributeIndex();
    if (d >= 0 && a >= 0) {
        unsigned char letter = 0;
        uint32_t name = 0;
        if (!loader->attributeEntry(d, a, &letter, &name)) return 0;
        if (letter == 'O' || letter == 'P') return isBooleanFromText(loader->stringAt(valueOffset())) ? 2 : 1;
        return int(letter) - int('N');
    }
    if (d >= 0) return 3;
    if (a < 0) return 4;
    const int type = _bytes[4];
    if (type == 1 || type == 2) return isBooleanFromText(loader->stringAt(valueOffset())) ? 2 : 1;
    return type;
}

const char* StudioBinaryNode::getValue(const StudioBinaryLoader* loader) {
    char* text = const_cast<StudioBinaryLoader*>(loader)->mutableStringAt(valueOffset());
    if (!text) return "";
    if (std::strcmp(text, "null") == 0 && getType(loader) == 5) text[0] = '\0';
    return text;
}

const char* StudioBinaryNode::getName(const StudioBinaryLoader* loader) const {
    const int d = descriptorIndex();
    const int a = attributeIndex();
    if (d >= 0 && a >= 0) {
        unsigned char letter = 0;
        uint32_t name = 0;
        if (!loader->attributeEntry(d, a, &letter, &name)) return "";
        return loader->stringAt(name);
    }
    if (d >= 0) {
        const char* value = const_cast<StudioBinaryNode*>(this)->getValue(loader);
        if (value[0] != '\0') return value;
        uint32_t name = 0;
        return loader->descriptorName(d, &name) ? loader->stringAt(name) : "";
    }
    if (a < 0) return const_cast<StudioBinaryNode*>(this)->getValue(loader);
    return loader->stringAt(childrenOffset());
}

StudioBinaryNode* StudioBinaryNode::getChildren(const StudioBinaryLoader* loader) const {
    // An undescribed value keeps its name in the children field: no children.
    if (descriptorIndex() < 0 && attributeIndex() >= 0) return nullptr;
    if (getChildCount() == 0) return nullptr;
    return loader->nodeAt(childrenOffset(), getChildCount());
}

StudioBinaryNode* StudioBinaryNode::getChild(const StudioBinaryLoader* loader, int i) const {
    if (i < 0 || i >= getChildCount()) return nullptr;
    StudioBinaryNode* first = getChildren(loader);
    return first ? first + i : nullptr;
}

}  // namespace studio
}  // namespace mosaic
