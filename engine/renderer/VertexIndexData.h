#pragma once

#include "engine/platform/GLCalls.h"

#include <map>

#include "engine/foundation/Ref.h"
#include "engine/renderer/VertexIndexBuffer.h"

namespace mosaic {

// Where one vertex attribute lives inside a vertex.
struct VertexStreamAttribute {
    VertexStreamAttribute() = default;
    VertexStreamAttribute(int offset, int semantic, int type, int size, bool normalize = false)
        : _normalize(normalize), _offset(offset), _semantic(semantic), _type(type), _size(size) {}

    bool _normalize = false;
    int _offset = 0;    // byte offset inside a vertex
    int _semantic = 0;  // the program's vertex attribute index
    int _type = 0;      // GL component type
    int _size = 0;      // number of components
};

// Vertex streams by semantic; each stream is a buffer plus the description of
// one attribute in it. Streams are bound in ascending semantic order.
class VertexData : public Ref {
public:
    static VertexData* create();

    // False for a null buffer; a stream with the same semantic is replaced.
    bool setStream(VertexBuffer* buffer, const VertexStreamAttribute& stream);
    void removeStream(int semantic);
    const VertexStreamAttribute* getStreamAttribute(int semantic) const;
    VertexBuffer* getStreamBuffer(int semantic) const;
    int getVertexStreamCount() const { return static_cast<int>(_vertexStreams.size()); }

    // Enables exactly the streams' attribute arrays and points them at
    // their buffers.
    void use();

    ~VertexData() override;

protected:
    VertexData() = default;

    struct BufferAttribute {
        VertexBuffer* _buffer = nullptr;
        VertexStreamAttribute _stream;
    };
    std::map<int, BufferAttribute> _vertexStreams;
};

}  // namespace mosaic
