#pragma once

#include "engine/foundation/MathUtil.h"
#include "engine/foundation/Types.h"

namespace mosaic {

// Mat4::transformPoint written out (w = 1), copying colour and texture
// coordinates as it goes. A 2D node's (planar) model-view leaves out the
// products with its zeros, which only add zeros to the same sums.
template <bool Planar>
inline void copyTransformedVertices(const float* m, const V3F_C4B_T2F* src, V3F_C4B_T2F* dst, int count) {
    for (int i = 0; i < count; ++i) {
        const float x = src[i].vertices.x, y = src[i].vertices.y, z = src[i].vertices.z;
        if constexpr (Planar) {
            dst[i].vertices.x = x * m[0] + y * m[4] + m[12];
            dst[i].vertices.y = x * m[1] + y * m[5] + m[13];
            dst[i].vertices.z = z * m[10] + m[14];
        } else {
            dst[i].vertices.x = x * m[0] + y * m[4] + z * m[8] + m[12];
            dst[i].vertices.y = x * m[1] + y * m[5] + z * m[9] + m[13];
            dst[i].vertices.z = x * m[2] + y * m[6] + z * m[10] + m[14];
        }
        dst[i].colors = src[i].colors;
        dst[i].texCoords = src[i].texCoords;
    }
}

// The same, by the shape of the model-view `m` (16 floats, column-major).
inline void copyTransformedVertices(const float* m, const V3F_C4B_T2F* src, V3F_C4B_T2F* dst, int count) {
    if (MathUtil::isPlanarMatrix(m)) {
        copyTransformedVertices<true>(m, src, dst, count);
    } else {
        copyTransformedVertices<false>(m, src, dst, count);
    }
}

}  // namespace mosaic
