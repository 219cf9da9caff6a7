/*
 * Turns JSON text into container bytes, puts test files on disk, and drops the shared engine state
 * around each case. In CsbWriter, fromJson parses the text and hands the tree to fromValue, which
 * flattens it breadth first into 16-byte records and a string pool; withHeader then puts an
 * 88-byte header in front and can compress what follows. ArmatureStateTest calls
 * resetArmatureState before and after a case, so armature data held by the singletons does not
 * pass from one test to the next.
 */
#pragma once

// Shared by the armature tests: the fixture folder, a writer of the binary
// (.csb) container built from the same JSON records as the JSON fixtures, a
// scratch folder, and the reset of the armature singletons between cases.

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "engine/editor-support/studio/ArmatureDataManager.h"
#include "engine/editor-support/studio/DataReaderHelper.h"
#include "engine/editor-support/studio/Datas.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/PythonTool.h"

namespace mosaic {
namespace armature_test {

inline std::string fixturePath(const std::string& name) {
    return std::string(MOSAIC_FIXTURES_DIR) + "/studio/armature/" + name;
}

// A path that cannot be opened gives an empty string, the same result as an empty file.
inline std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces any earlier content. The stream closes on return, so a loader called next sees all the
// bytes. The folder must exist already, as ofstream makes none.
inline void writeWhole(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The path ends in a slash, so callers append file names directly. An earlier folder of the same
// name is wiped, which means two users of one name cannot keep files side by side. A failed
// command marks the test as failed but the path is still returned.
inline std::string scratchDir(const std::string& name) {
    const std::string dir = std::string(MOSAIC_TEST_TMP_DIR) + "/armature_" + name + "/";
    std::string command = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "cannot make " << dir;
    return dir;
}

// Writes the binary container: one descriptor, objects as described nodes
// named by their key, arrays as array nodes, every leaf as an undescribed
// value carrying its JSON type. Members keep their JSON order, so positional
// reads see what the JSON text lists.
class CsbWriter {
public:
    // Text that does not parse fails the test and gives an empty string. The document stays alive
    // for the whole of fromValue, whose queue points into it.
    std::string fromJson(const std::string& json, bool compress = false) {
        rapidjson::Document document;
        document.Parse(json.c_str());
        if (document.HasParseError()) {
            ADD_FAILURE() << "fixture JSON does not parse";
            return std::string();
        }
        return fromValue(document, compress);
    }

    // Walks breadth first so that the children of one node fill consecutive records and a parent
    // needs only the first one's position and a count. For {"a": 1, "b": [2]} the root is record
    // 0, a is 1, b is 2 and the element is 3, so the root's children field is 16 and b's is 48.
    std::string fromValue(const rapidjson::Value& root, bool compress = false) {
        // All three are reset so one writer can encode several documents. Offset 0 holds a lone
        // terminator, which puts "obj" at offset 1.
        _strings.assign(1, '\0');
        _offsets.clear();
        _nodes.clear();
        const uint32_t descriptorName = intern("obj");

        struct Pending {
            const rapidjson::Value* value;
            std::string name;
            size_t index;
        };
        std::deque<Pending> queue;
        _nodes.emplace_back();
        queue.push_back({&root, "", 0});
        while (!queue.empty()) {
            Pending p = queue.front();
            queue.pop_front();
            const rapidjson::Value& v = *p.value;
            // This reference may dangle after the resize below, so a container's other fields are
            // set before it and the loop goes on without touching it again.
            Record& r = _nodes[p.index];
            if (v.IsObject() || v.IsArray()) {
                r.descriptor = v.IsObject() ? 0 : -1;
                r.attribute = -1;
                r.value = intern(p.name);
                const size_t count = v.IsObject() ? v.MemberCount() : v.Size();
                // The field is one byte wide, so a fixture may give a node at most 255 children.
                r.count = static_cast<uint8_t>(count);
                const size_t first = _nodes.size();
                // A byte offset from the start of the node table, 16 for each record.
                _nodes[p.index].children = static_cast<uint32_t>(first * 16);
                _nodes.resize(first + count);
                size_t i = 0;
                if (v.IsObject()) {
                    for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it, ++i)
                        queue.push_back({&it->value, it->name.GetString(), first + i});
                } else {
                    for (auto it = v.Begin(); it != v.End(); ++it, ++i) queue.push_back({&*it, "", first + i});
                }
                continue;
            }
            r.descriptor = -1;
            r.attribute = 0;
            r.children = intern(p.name);
            // For a leaf the count field holds rapidjson's type number: 0 null, 1 false, 2 true, 5
            // string, 6 number. The value itself is stored as text.
            if (v.IsNull()) {
                r.count = 0;
                r.value = intern("null");
            } else if (v.IsBool()) {
                r.count = v.GetBool() ? 2 : 1;
                r.value = intern(v.GetBool() ? "1" : "0");
            } else if (v.IsString()) {
                r.count = 5;
                r.value = intern(v.GetString());
            } else {
                r.count = 6;
                char text[64];
                // Whole numbers print without a fraction. Nine significant digits are enough to
                // bring any float back exactly, and %g drops trailing zeros, so 1.1 is stored as
                // "1.1".
                if (v.IsInt64())
                    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v.GetInt64()));
                else
                    std::snprintf(text, sizeof text, "%.9g", v.GetDouble());
                r.value = intern(text);
            }
        }

        std::string body;
        // The descriptor takes 12 bytes, so the attribute entry starts at 12 and the nodes at 20.
        // These offsets count from the start of the body, not of the file.
        appendU32(&body, 0);
        appendU32(&body, descriptorName);
        appendU32(&body, 0);
        const uint32_t attributeOffset = static_cast<uint32_t>(body.size());
        body.append(8, '\0');  // one unused attribute entry
        const uint32_t nodeOffset = static_cast<uint32_t>(body.size());
        for (const Record& r : _nodes) {
            appendU16(&body, static_cast<uint16_t>(r.descriptor));
            appendU16(&body, static_cast<uint16_t>(r.attribute));
            body.push_back(static_cast<char>(r.count));
            // Padding after the one-byte count brings the record to 2 + 2 + 1 + 3 + 4 + 4 = 16
            // bytes, the size the children offsets are computed with.
            body.append(3, '\0');
            appendU32(&body, r.value);
            appendU32(&body, r.children);
        }
        const uint32_t stringOffset = static_cast<uint32_t>(body.size());
        body += _strings;
        return withHeader(body, attributeOffset, nodeOffset, stringOffset, compress);
    }

    // The header is 64 zero bytes and six 32-bit words. A compressed size of 0 goes with a plain
    // body; the first word is the unpacked size in both cases. The offsets are written as given
    // and refer to the unpacked body.
    static std::string withHeader(const std::string& body, uint32_t attributeOffset, uint32_t nodeOffset,
                                  uint32_t stringOffset, bool compress) {
        std::string payload = body;
        uint32_t compressedSize = 0;
        if (compress) {
            // compressBound gives the worst-case size, so the output buffer is large enough.
            // compress2 then overwrites length with the real size, and the resize cuts off the
            // rest.
            uLongf length = compressBound(body.size());
            std::string out(length, '\0');
            compress2(reinterpret_cast<Bytef*>(&out[0]), &length, reinterpret_cast<const Bytef*>(body.data()),
                      body.size(), 9);
            out.resize(length);
            payload = out;
            compressedSize = static_cast<uint32_t>(length);
        }
        std::string file(64, '\0');
        appendU32(&file, static_cast<uint32_t>(body.size()));
        appendU32(&file, compressedSize);
        appendU32(&file, 0);
        appendU32(&file, attributeOffset);
        appendU32(&file, nodeOffset);
        appendU32(&file, stringOffset);
        return file + payload;
    }

    // Writes the low byte first by shifting, whatever the host's byte order: 0x01020304 becomes 04
    // 03 02 01.
    static void appendU32(std::string* s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s->push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
    static void appendU16(std::string* s, uint16_t v) {
        s->push_back(static_cast<char>(v & 0xff));
        s->push_back(static_cast<char>(v >> 8));
    }

private:
    // Fields change meaning with the kind of node. A container keeps its name's offset in value,
    // its first child's offset in children and the number of children in count. A leaf keeps its
    // text's offset in value, its name's offset in children and its type in count.
    struct Record {
        int16_t descriptor = -1;
        int16_t attribute = 0;
        uint8_t count = 0;
        uint32_t value = 0;
        uint32_t children = 0;
    };

    // Equal texts share one entry, so the value true and the number 1 both point at the same "1".
    // "obj" fills bytes 1 to 4 with its terminator, so the next new text begins at 5.
    uint32_t intern(const std::string& text) {
        auto it = _offsets.find(text);
        if (it != _offsets.end()) return it->second;
        const uint32_t offset = static_cast<uint32_t>(_strings.size());
        _strings += text;
        _strings.push_back('\0');
        _offsets[text] = offset;
        return offset;
    }

    std::string _strings;
    std::map<std::string, uint32_t> _offsets;
    std::vector<Record> _nodes;
};

// Clears every armature singleton and the caches the armature code fills.
// A sprite sheet of one 8 x 8 frame "piece.png": the list through plistlib,
// the image as a real PNG.
inline const char* const kSheetTool = R"PY(
import plistlib, struct, sys, zlib
base = sys.argv[1]
with open(base + '.plist', 'wb') as f:
    plistlib.dump({'frames': {'piece.png': {'frame': '{{0,0},{8,8}}', 'offset': '{0,0}', 'sourceSize': '{8,8}'}},
                   'metadata': {'format': 1}}, f)
raw = (b'\x00' + bytes([255, 255, 0, 255]) * 8) * 8
def chunk(tag, data):
    return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 8, 8, 8, 6, 0, 0, 0))
png += chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')
with open(base + '.png', 'wb') as f:
    f.write(png)
)PY";

// Leaves name.plist and name.png in dir, which must end in a slash. The assertion returns from
// this function only; the calling test runs on after a failure.
inline void writeSheet(const std::string& dir, const std::string& name) {
    writeWhole(dir + "sheet_tool.py", kSheetTool);
    const std::string command = test_python::shell() + " '" + dir + "sheet_tool.py' '" + dir + name + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The pool is cleared last, so objects the two steps before may have left in it are released as
// well.
inline void resetArmatureState() {
    studio::ArmatureDataManager::destroyInstance();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// A fixture that overrides SetUp or TearDown must call these versions too, or the reset is lost.
class ArmatureStateTest : public ::testing::Test {
protected:
    void SetUp() override { resetArmatureState(); }
    void TearDown() override { resetArmatureState(); }

    // Asked for anew on each call, because a reset destroys the instance and a kept pointer would
    // dangle.
    studio::ArmatureDataManager* manager() { return studio::ArmatureDataManager::getInstance(); }
};

// A decoding run of `content` in the given form, without storing anything.
inline void decodeContent(const std::string& content, studio::DataReaderHelper::ConfigFormat format,
                          studio::DataReaderHelper::DataInfo* info) {
    using studio::DataReaderHelper;
    // The binary form goes by pointer and size, since its bytes contain zeros that do not end the
    // content.
    switch (format) {
    case DataReaderHelper::XML_FORMAT: DataReaderHelper::addDataFromCache(content, info); break;
    case DataReaderHelper::JSON_FORMAT: DataReaderHelper::addDataFromJsonCache(content, info); break;
    case DataReaderHelper::BINARY_FORMAT:
        DataReaderHelper::addDataFromBinaryCache(content.data(), content.size(), info);
        break;
    }
}

}  // namespace armature_test
}  // namespace mosaic
