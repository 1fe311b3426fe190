// The block permutations shared by every BCC interleaver and deinterleaver:
// write by rows / read by columns, the rotation inside groups of s positions, and
// the frequency rotation per spatial stream.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

#include "baseband/fec/bcc/interleaver_column_transpose.h"

namespace ZD {

// Rotation factors of the streams when five to eight streams are present.
inline constexpr std::array<signed char, 8> bccStreamRotationTable = {0, 5, 2, 7, 3, 6, 1, 4};

}  // namespace ZD

namespace ZD::wlan::internal::interleave {

// Interleaver numbers as whole numbers. A geometry that does not describe a
// permutation of N positions (C x R != N, N not a multiple of s, values that are
// not whole numbers) is not valid, and the operations then move nothing.
struct Geometry {
    int n = 0;
    int columns = 0;
    int rows = 0;
    int s = 1;
    double rotationStep = 0.0;  // Q x B; a non-finite value applies no rotation
    bool valid = false;
};

Geometry makeGeometry(double bitsPerSubcarrier, double n, double columns, double rows, double rotation);

// Rotation factor J of stream m (1-based) when `streams` streams are present.
int streamRotation(int stream, int streams);

// Output position of every input position of a block (transmit order).
void interleavedPositions(const Geometry& g, int rotationFactor, int* dest);
// Encoder-order position of every received position of a block.
void deinterleavedPositions(const Geometry& g, int rotationFactor, int* dest);

// Memory the block permutation reuses between calls: the position lists of
// every stream's block, kept for the geometry they were made for, and, for an
// in-place call, a copy of the input.
struct InterleaverWorkspace {
    Geometry geometry;
    int streams = 0;
    bool inverse = false;
    // N per stream; then, when every list is a permutation of 0 .. N - 1,
    // for each stream's block the input position every output position takes.
    std::vector<int> positions;
    bool permutations = false;
    // One stream deinterleaved: its block as a transposition, when it is one.
    ColumnTranspose transpose;
    std::vector<std::byte> copy;

    // The position lists of `streams` streams for g, made only when they differ
    // from the ones kept.
    const int* positionsFor(const Geometry& g, int streamCount, bool inverseOrder)
    {
        const bool same = !positions.empty() && streams == streamCount && inverse == inverseOrder &&
                          geometry.n == g.n && geometry.columns == g.columns && geometry.rows == g.rows &&
                          geometry.s == g.s &&
                          (geometry.rotationStep == g.rotationStep ||
                           (geometry.rotationStep != geometry.rotationStep && g.rotationStep != g.rotationStep));
        if (!same) {
            const std::size_t listed = static_cast<std::size_t>(g.n) * static_cast<std::size_t>(streamCount);
            positions.resize(2 * listed);
            for (int m = 0; m < streamCount; ++m) {
                int* dest = positions.data() + static_cast<std::size_t>(m) * static_cast<std::size_t>(g.n);
                const int j = streamRotation(m + 1, streamCount);
                if (inverseOrder) {
                    deinterleavedPositions(g, j, dest);
                } else {
                    interleavedPositions(g, j, dest);
                }
            }
            geometry = g;
            streams = streamCount;
            inverse = inverseOrder;
            invert(listed);
            transpose = inverseOrder && streamCount == 1 && permutations
                            ? columnTransposeOf(g.n, g.columns, g.s, sources())
                            : ColumnTranspose{};
        }
        return positions.data();
    }

    // The sources of the blocks, kept after the position lists.
    const int* sources() const { return positions.data() + positions.size() / 2; }

    // The sources of the first `listed` positions, if each block's list is a
    // permutation.
    void invert(std::size_t listed)
    {
        const std::size_t n = static_cast<std::size_t>(geometry.n);
        int* from = positions.data() + listed;
        std::fill(from, from + listed, -1);
        permutations = true;
        for (std::size_t at = 0; at < listed && permutations; ++at) {
            const std::size_t block = at - at % n;
            const int d = positions[at];
            permutations = d >= 0 && static_cast<std::size_t>(d) < n && from[block + static_cast<std::size_t>(d)] < 0;
            if (permutations) from[block + static_cast<std::size_t>(d)] = static_cast<int>(at - block);
        }
    }
};

// Permutes every block of N values of an (rows x streams x segments) array:
// out[block + dest[k]] = in[block + k]. Rows past the last whole block, and the
// whole array when the geometry is not valid, are copied unchanged. With
// `factors` (N per stream and segment, in the array's column order) every
// value of a whole block is first multiplied by the factor of its position k
// in the block.
template <class T>
void permuteBlocks(InterleaverWorkspace& ws, const T* in, T* out, int rows, int streams, int segments,
                   const Geometry& g, bool inverse, const T* factors = nullptr)
{
    static_assert(std::is_trivially_copyable_v<T>);
    const long long total = static_cast<long long>(rows) * streams * segments;
    if (in == out && total > 0) {
        // In-place call: permute from a copy of the input.
        ws.copy.resize(static_cast<std::size_t>(total) * sizeof(T));
        std::memcpy(ws.copy.data(), in, static_cast<std::size_t>(total) * sizeof(T));
        in = reinterpret_cast<const T*>(ws.copy.data());
    }
    if (!g.valid || rows <= 0 || streams <= 0) {
        std::copy(in, in + total, out);
        return;
    }
    const int symbols = rows / g.n;
    const long long whole = static_cast<long long>(symbols) * g.n;
    const int* all = ws.positionsFor(g, streams, inverse);
    for (int m = 0; m < streams; ++m) {
        const int* dest = all + static_cast<std::size_t>(m) * static_cast<std::size_t>(g.n);
        const int* from = ws.sources() + static_cast<std::size_t>(m) * static_cast<std::size_t>(g.n);
        for (int seg = 0; seg < segments; ++seg) {
            const long long group = m + static_cast<long long>(streams) * seg;
            const long long column = static_cast<long long>(rows) * group;
            const T* f = factors == nullptr ? nullptr : factors + group * g.n;
            // Each whole block is a permutation of itself: only the rows past
            // the last one are copied as they stand.
            std::copy(in + column + whole, in + column + rows, out + column + whole);
            if constexpr (std::is_same_v<T, float>) {
                if (ws.transpose.usable) {
                    bestColumnTranspose()(ws.transpose, in + column, f, out + column, symbols);
                    continue;
                }
            }
            for (int t = 0; t < symbols; ++t) {
                const T* src = in + column + static_cast<long long>(t) * g.n;
                T* dst = out + column + static_cast<long long>(t) * g.n;
                // Reading each output's source writes the block in order.
                if (f != nullptr) {
                    if (ws.permutations) {
                        for (int k = 0; k < g.n; ++k) dst[k] = static_cast<T>(src[from[k]] * f[from[k]]);
                    } else {
                        for (int k = 0; k < g.n; ++k) dst[dest[k]] = static_cast<T>(src[k] * f[k]);
                    }
                } else if (ws.permutations) {
                    for (int k = 0; k < g.n; ++k) dst[k] = src[from[k]];
                } else {
                    for (int k = 0; k < g.n; ++k) dst[dest[k]] = src[k];
                }
            }
        }
    }
}

// The same with a workspace of its own for the call.
template <class T>
void permuteBlocks(const T* in, T* out, int rows, int streams, int segments, const Geometry& g, bool inverse)
{
    InterleaverWorkspace ws;
    permuteBlocks(ws, in, out, rows, streams, segments, g, inverse);
}

}  // namespace ZD::wlan::internal::interleave
