/*
 * Turns plain record structs into the bytes of a builder document. Document::bytes runs one
 * CcbiWriter over the sequences and then over the node tree, parents before children, and a
 * property or keyframe value goes out through a Field, a closure stored in its record. Strings
 * become table indexes on the way, so finish has to come last, when the table is complete. No
 * value is written with its size or checked against its type number, so the writing order and the
 * pairing of type and Field must be right in the records themselves.
 */
#pragma once

// Writes builder documents (.ccbi) for the tests, by the format's own writing
// rule: variable-length integers as n zero bits and the n + 1 bits of m from
// the most significant down, padded to the next byte. Strings are interned
// while the body is written and the string table is put in front at the end.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace mosaic {
namespace ccbi_test {

class CcbiWriter {
public:
    using Field = std::function<void(CcbiWriter&)>;

    // Primitives.
    void u(uint32_t value) { bits(uint64_t(value) + 1); }
    // Signs are interleaved so that small numbers stay short: 0, -1, 1, -2 become m = 1, 2, 3, 4.
    // Widening before the negation keeps the lowest int32_t from overflowing.
    void s(int32_t value) { bits(value >= 0 ? 2 * uint64_t(value) + 1 : 2 * uint64_t(-int64_t(value))); }
    void byte(uint8_t value) { _body.push_back(char(value)); }
    void boolean(bool value) { byte(value ? 1 : 0); }
    // The compact float types where they apply, else the 4-byte form.
    void flt(float value) {
        if (value == 0.0f && !std::signbit(value)) return byte(0);
        if (value == 1.0f) return byte(1);
        if (value == -1.0f) return byte(2);
        if (value == 0.5f) return byte(3);
        // Whole numbers below a million go out as integers, which also keeps the cast in range: 24
        // takes three bytes here against five in the raw form. Infinity fails the limit and NaN
        // the comparison, so both use the raw form.
        if (value == std::floor(value) && std::fabs(value) < 1e6f) {
            byte(4);
            return s(int32_t(value));
        }
        byte(5);
        uint32_t raw;
        std::memcpy(&raw, &value, 4);
        // Lowest byte first whatever the host's order: 1.5f, 0x3fc00000, gives 00 00 c0 3f.
        for (int i = 0; i < 4; ++i) byte(uint8_t(raw >> (8 * i)));
    }
    void ref(const std::string& text) { u(intern(text)); }
    void raw(const std::string& bytes) { _body += bytes; }

    // Gives equal texts one index, counted from 0 in order of first use. The vector keeps that
    // order for the table, the map only finds repeats; both must grow together.
    uint32_t intern(const std::string& text) {
        auto it = _index.find(text);
        if (it != _index.end()) return it->second;
        const uint32_t index = uint32_t(_strings.size());
        _strings.push_back(text);
        _index.emplace(text, index);
        return index;
    }

    // The whole file: header, string table, then what was written.
    std::string finish(bool jsControlled, uint32_t version = 5, const std::string& magic = "ibcc") const {
        // The header needs a writer of its own because the body is already written. Only its bytes
        // are used, and this writer is left unchanged, so finish may be called again.
        CcbiWriter front;
        front.raw(magic);
        front.u(version);
        front.boolean(jsControlled);
        front.u(uint32_t(_strings.size()));
        for (const std::string& text : _strings) {
            // The length is two bytes, high one first, so a text may have at most 65535 bytes.
            front.byte(uint8_t(text.size() >> 8));
            front.byte(uint8_t(text.size()));
            front.raw(text);
        }
        return front._body + _body;
    }

    const std::string& body() const { return _body; }

private:
    // Needs m of at least 1, which u and s ensure by their mappings. They reach 2^32 at most,
    // hence the 64-bit type. Example: u(5) gives m = 6, n = 2, the bits 0 0 1 1 0 and the byte
    // 0x0c.
    void bits(uint64_t m) {
        int n = 0;
        while ((m >> (n + 1)) != 0) ++n;
        std::vector<bool> out(size_t(n), false);
        for (int i = n; i >= 0; --i) out.push_back((m >> i) & 1);
        uint8_t current = 0;
        int bit = 0;
        for (bool b : out) {
            // The first bit of the sequence lands in the lowest bit of the byte.
            if (b) current |= uint8_t(1u << bit);
            if (++bit == 8) {
                byte(current);
                current = 0;
                bit = 0;
            }
        }
        // The 2n + 1 bits are an odd number, so the last byte is always a partial one and its
        // upper bits stay zero. Up to m = 15 one byte is enough; m = 16 needs nine bits and so
        // two.
        if (bit) byte(current);
    }

    std::string _body;
    std::vector<std::string> _strings;
    std::map<std::string, uint32_t> _index;
};

// Document records, written in the order the format gives.

struct CallbackKey {
    float time;
    std::string name;
    int targetType;
};

// The tests fill these structs by position, so new fields belong at the end, with a default:
// {0.25f, "hit.wav"} leaves the last three as they are here.
struct SoundKey {
    float time;
    std::string file;
    float pitch = 1.0f, pan = 0.0f, gain = 1.0f;
};

struct SequenceRecord {
    float duration = 1.0f;
    std::string name;
    int id = 0;
    int chainedId = -1;
    std::vector<CallbackKey> callbacks;
    std::vector<SoundKey> sounds;
};

struct KeyRecord {
    float time;
    int easing = 1;
    float easingOption = 0.0f;
    CcbiWriter::Field value;
};

struct TrackRecord {
    std::string name;
    int type;
    std::vector<KeyRecord> keyframes;
};

struct PropRecord {
    int type;
    std::string name;
    CcbiWriter::Field value;
    int platform = 0;
};

// Children are held by value, so copying a record copies its whole subtree and a node cannot
// contain itself.
struct NodeRecord {
    std::string className = "CCNode";
    std::string controllerName;
    int memberType = 0;
    std::string memberName;
    // Sequence id and its tracks; an id may repeat.
    std::vector<std::pair<int, std::vector<TrackRecord>>> sequences;
    std::vector<PropRecord> properties;
    std::vector<PropRecord> extraProperties;
    std::vector<NodeRecord> children;
};

// The chained and autoplay ids are signed because -1 is their default. A document without
// sequences and with autoPlayId -1 starts its body with 01 02.
inline void writeSequences(CcbiWriter& w, const std::vector<SequenceRecord>& sequences, int autoPlayId) {
    w.u(uint32_t(sequences.size()));
    for (const SequenceRecord& sequence : sequences) {
        w.flt(sequence.duration);
        w.ref(sequence.name);
        w.u(uint32_t(sequence.id));
        w.s(sequence.chainedId);
        w.u(uint32_t(sequence.callbacks.size()));
        for (const CallbackKey& key : sequence.callbacks) {
            w.flt(key.time);
            w.ref(key.name);
            w.u(uint32_t(key.targetType));
        }
        w.u(uint32_t(sequence.sounds.size()));
        for (const SoundKey& key : sequence.sounds) {
            w.flt(key.time);
            w.ref(key.file);
            w.flt(key.pitch);
            w.flt(key.pan);
            w.flt(key.gain);
        }
    }
    w.s(autoPlayId);
}

inline void writeProperty(CcbiWriter& w, const PropRecord& property) {
    w.u(uint32_t(property.type));
    w.ref(property.name);
    w.byte(uint8_t(property.platform));
    // An empty Field adds nothing, so the record then ends at the platform byte.
    if (property.value) property.value(w);
}

// Writes the node and then, by recursion, its children, each count ahead of its items. The flag
// must be the one given to finish, since it decides whether a controller name is present in each
// node.
inline void writeNode(CcbiWriter& w, const NodeRecord& node, bool jsControlled) {
    w.ref(node.className);
    if (jsControlled) w.ref(node.controllerName);
    w.u(uint32_t(node.memberType));
    if (node.memberType != 0) w.ref(node.memberName);
    w.u(uint32_t(node.sequences.size()));
    for (const auto& sequence : node.sequences) {
        w.u(uint32_t(sequence.first));
        w.u(uint32_t(sequence.second.size()));
        for (const TrackRecord& track : sequence.second) {
            w.ref(track.name);
            w.u(uint32_t(track.type));
            w.u(uint32_t(track.keyframes.size()));
            for (const KeyRecord& key : track.keyframes) {
                w.flt(key.time);
                w.u(uint32_t(key.easing));
                // The option exists in the file only for easings 2 to 7; for others a value set in
                // the record is ignored.
                if (key.easing >= 2 && key.easing <= 7) w.flt(key.easingOption);
                if (key.value) key.value(w);
            }
        }
    }
    // Both counts come before either list.
    w.u(uint32_t(node.properties.size()));
    w.u(uint32_t(node.extraProperties.size()));
    for (const PropRecord& property : node.properties) writeProperty(w, property);
    for (const PropRecord& property : node.extraProperties) writeProperty(w, property);
    w.u(uint32_t(node.children.size()));
    for (const NodeRecord& child : node.children) writeNode(w, child, jsControlled);
}

struct Document {
    bool jsControlled = false;
    std::vector<SequenceRecord> sequences;
    int autoPlayId = -1;
    NodeRecord root;

    // Starts a fresh writer on each call, so the same document gives the same bytes every time.
    std::string bytes(uint32_t version = 5, const std::string& magic = "ibcc") const {
        CcbiWriter w;
        writeSequences(w, sequences, autoPlayId);
        writeNode(w, root, jsControlled);
        return w.finish(jsControlled, version, magic);
    }
};

// Value layouts, by property type.
namespace value {
using Field = CcbiWriter::Field;
// The closures capture their arguments by copy, as they run only when the document is written,
// long after the arguments are gone. Strings are interned at that moment too.
inline Field pair(float x, float y) {
    return [=](CcbiWriter& w) {
        w.flt(x);
        w.flt(y);
    };
}
inline Field position(float x, float y, int type) {
    return [=](CcbiWriter& w) {
        w.flt(x);
        w.flt(y);
        w.u(uint32_t(type));
    };
}
// Same layout as a position: two floats, then the type as an unsigned number.
inline Field size(float width, float height, int type) { return position(width, height, type); }
inline Field scale(float x, float y, int type) { return position(x, y, type); }
inline Field number(float v) {
    return [=](CcbiWriter& w) { w.flt(v); };
}
inline Field integer(int v) {
    return [=](CcbiWriter& w) { w.s(v); };
}
inline Field boolean(bool v) {
    return [=](CcbiWriter& w) { w.boolean(v); };
}
// One raw byte, unlike integer, whose length varies with the value.
inline Field byte(uint8_t v) {
    return [=](CcbiWriter& w) { w.byte(v); };
}
inline Field color(uint8_t r, uint8_t g, uint8_t b) {
    return [=](CcbiWriter& w) {
        w.byte(r);
        w.byte(g);
        w.byte(b);
    };
}
inline Field text(const std::string& t) {
    return [=](CcbiWriter& w) { w.ref(t); };
}
inline Field frame(const std::string& sheet, const std::string& file) {
    return [=](CcbiWriter& w) {
        w.ref(sheet);
        w.ref(file);
    };
}
inline Field callback(const std::string& name, int targetType) {
    return [=](CcbiWriter& w) {
        w.ref(name);
        w.u(uint32_t(targetType));
    };
}
inline Field controlCallback(const std::string& name, int targetType, int events) {
    return [=](CcbiWriter& w) {
        w.ref(name);
        w.u(uint32_t(targetType));
        w.u(uint32_t(events));
    };
}
inline Field scaledFloat(float v, int type) {
    return [=](CcbiWriter& w) {
        w.flt(v);
        w.u(uint32_t(type));
    };
}
}  // namespace value

}  // namespace ccbi_test
}  // namespace mosaic
