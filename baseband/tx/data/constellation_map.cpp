#include "baseband/tx/data/constellation_map.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "baseband/dsp/qam_constellation.h"
#include "baseband/numeric/byte_flags.h"

namespace ZD {

namespace wlan::internal {

namespace {

constexpr int kOrders = 6;  // Nbpscs 2, 4, ..., 12

int gray(int i) { return i ^ (i >> 1); }

// Label tables and, per order, the point that carries each label; built once.
struct QamTables {
    std::array<std::vector<double>, kOrders> labels;
    std::array<std::vector<creal_T>, kOrders> pointByLabel;

    QamTables()
    {
        for (int o = 0; o < kOrders; ++o) {
            const int nbpscs = 2 * (o + 1);
            const int m = 1 << nbpscs;
            const int side = 1 << (nbpscs / 2);
            coder::array<creal_T, 2> constellation;
            comm::internal::qam::getConstellation(m, constellation);
            labels[o].resize(m);
            pointByLabel[o].resize(m);
            for (int k = 0; k < m; ++k) {
                const int label = gray(k / side) * side + gray(side - 1 - k % side);
                labels[o][k] = label;
                pointByLabel[o][label] = constellation[k];
            }
        }
    }
};

const QamTables& qamTables()
{
    static const QamTables tables;
    return tables;
}

// The table of an order: 2, 4, 6, 8 and 10 select their own, any other value
// the 4096-point one.
int orderIndex(int nbpscs)
{
    return nbpscs >= 2 && nbpscs <= 10 && nbpscs % 2 == 0 ? nbpscs / 2 - 1 : kOrders - 1;
}

template <int N>
void mapArray(const coder::array<signed char, N>& bits, double nbpscs,
              coder::array<creal_T, N>& points)
{
    const int n = static_cast<int>(nbpscs);
    std::array<int, N> dims{};
    for (int d = 0; d < N; ++d) dims[d] = bits.size(d);
    dims[0] = n > 0 ? dims[0] / n : 0;
    if constexpr (N == 3) {
        points.set_size(dims[0], dims[1], dims[2]);
    } else {
        points.set_size(dims[0], dims[1], dims[2], dims[3]);
    }
    if (points.numel() == 0) return;
    mapConstellation(std::span<const signed char>(bits.data(), bits.numel()), n,
                     std::span<creal_T>(points.data(), points.numel()));
}

// The label of `width` bits, first bit most significant, any
// non-zero element counting as 1.
inline unsigned labelOf(const signed char* b, int width)
{
    unsigned label = 0;
    for (int i = 0; i < width; ++i) label = (label << 1) | (b[i] != 0 ? 1U : 0U);
    return label;
}


// points[j] = byLabel[label of bits j*n .. j*n+n-1, first bit most significant];
// the standard orders (N > 0) with the bit count fixed when compiled. Points
// whose bits leave eight elements to read past them take the word form.
template <int N>
void mapLabels(const signed char* b, std::size_t count, const creal_T* byLabel, creal_T* points, int n = N)
{
    const int width = N > 0 ? N : n;
    std::size_t j = 0;
    if constexpr (N > 0) {
        const std::size_t fast = count * N >= 8 + N ? (count * N - 8) / N : 0;
        for (; j < fast; ++j, b += N) {
            const unsigned top = numeric::eightBitsFirstHigh(b);
            if constexpr (N > 8) {
                // The last N - 8 bits are the low bits of the eight that end the group.
                const unsigned low = numeric::eightBitsFirstHigh(b + N - 8) & ((1U << (N - 8)) - 1U);
                points[j] = byLabel[(top << (N - 8)) | low];
            } else if constexpr (N == 8) {
                points[j] = byLabel[top];
            } else {
                points[j] = byLabel[top >> (8 - N)];
            }
        }
    }
    for (; j < count; ++j, b += width) points[j] = byLabel[labelOf(b, width)];
}

// The blocks of one column through their sources: W (1 to 8) the group
// width fixed when compiled, W = 0 the width `width`.
template <int W>
void mapBlocks(const signed char* column, int blocks, int n, const int* source, const creal_T* byLabel,
               creal_T* points, int width = W)
{
    const int groups = n / (W > 0 ? W : width);
    for (int t = 0; t < blocks; ++t, column += n) {
        const int* from = source;
        for (int j = 0; j < groups; ++j) {
            unsigned label = 0;
            if constexpr (W > 0) {
                // The group's bytes gathered into one word, then read as bits at once.
                std::uint64_t bytes = 0;
#pragma GCC unroll 8
                for (int b = 0; b < W; ++b) {
                    bytes |= std::uint64_t{static_cast<unsigned char>(column[from[b]])} << (8 * b);
                }
                label = numeric::eightBitsFirstHigh(bytes) >> (8 - W);
                from += W;
            } else {
                for (int b = 0; b < width; ++b) label = (label << 1) | (column[from[b]] != 0 ? 1U : 0U);
                from += width;
            }
            *points++ = byLabel[label];
        }
    }
}

}  // namespace

bool mapInterleavedConstellation(std::span<const signed char> bits, int rows, int columns,
                                 std::span<const int> sources, int nbpscs, std::span<creal_T> points)
{
    if (columns <= 0 || nbpscs <= 0 || sources.empty() || sources.size() % static_cast<std::size_t>(columns) != 0) {
        return false;
    }
    const int n = static_cast<int>(sources.size() / static_cast<std::size_t>(columns));
    if (rows % n != 0 || n % nbpscs != 0) return false;
    const int blocks = rows / n;
    const int perColumn = blocks * (n / nbpscs);
    if (bits.size() < static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns) ||
        points.size() < static_cast<std::size_t>(perColumn) * static_cast<std::size_t>(columns)) {
        return false;
    }
    for (int m = 0; m < columns; ++m) {
        const signed char* column = bits.data() + static_cast<std::ptrdiff_t>(m) * rows;
        const int* source = sources.data() + static_cast<std::ptrdiff_t>(m) * n;
        creal_T* out = points.data() + static_cast<std::ptrdiff_t>(m) * perColumn;
        if (nbpscs == 1) {
            for (int t = 0; t < blocks; ++t, column += n) {
                for (int k = 0; k < n; ++k) *out++ = creal_T{column[source[k]] != 0 ? 1.0 : -1.0, 0.0};
            }
            continue;
        }
        const creal_T* byLabel = qamTables().pointByLabel[orderIndex(nbpscs)].data();
        switch (nbpscs) {
            case 2: mapBlocks<2>(column, blocks, n, source, byLabel, out); break;
            case 4: mapBlocks<4>(column, blocks, n, source, byLabel, out); break;
            case 6: mapBlocks<6>(column, blocks, n, source, byLabel, out); break;
            case 8: mapBlocks<8>(column, blocks, n, source, byLabel, out); break;
            default: mapBlocks<0>(column, blocks, n, source, byLabel, out, nbpscs); break;
        }
    }
    return true;
}

std::span<const double> qamLabelTable(int nbpscs)
{
    const std::vector<double>& t = qamTables().labels[orderIndex(nbpscs)];
    return std::span<const double>(t.data(), t.size());
}

std::span<const creal_T> pointsByLabel(int nbpscs)
{
    static const creal_T bpsk[2] = {{-1.0, 0.0}, {1.0, 0.0}};
    if (nbpscs == 1) return std::span<const creal_T>(bpsk, 2);
    const std::vector<creal_T>& t = qamTables().pointByLabel[orderIndex(nbpscs)];
    return std::span<const creal_T>(t.data(), t.size());
}

void mapConstellation(std::span<const signed char> bits, int nbpscs, std::span<creal_T> points)
{
    const std::size_t count = bits.size() / static_cast<std::size_t>(nbpscs);
    if (nbpscs == 1) {
        for (std::size_t j = 0; j < count; ++j) points[j] = creal_T{bits[j] != 0 ? 1.0 : -1.0, 0.0};
        return;
    }
    const creal_T* byLabel = qamTables().pointByLabel[orderIndex(nbpscs)].data();
    switch (nbpscs) {
        case 2: return mapLabels<2>(bits.data(), count, byLabel, points.data());
        case 4: return mapLabels<4>(bits.data(), count, byLabel, points.data());
        case 6: return mapLabels<6>(bits.data(), count, byLabel, points.data());
        case 8: return mapLabels<8>(bits.data(), count, byLabel, points.data());
        case 10: return mapLabels<10>(bits.data(), count, byLabel, points.data());
        case 12: return mapLabels<12>(bits.data(), count, byLabel, points.data());
        default: return mapLabels<0>(bits.data(), count, byLabel, points.data(), nbpscs);
    }
}

}  // namespace wlan::internal

void wlanConstellationMap(const coder::array<signed char, 3>& bits, double nbpscs,
                          coder::array<creal_T, 3>& points)
{
    wlan::internal::mapArray(bits, nbpscs, points);
}

void wlanConstellationMap(const coder::array<signed char, 4>& bits, double nbpscs,
                          coder::array<creal_T, 4>& points)
{
    wlan::internal::mapArray(bits, nbpscs, points);
}

namespace comm::internal::qam {

namespace {

// inverse[table[i]] = i.
std::vector<int> invert(const coder::array<double, 1>& labelTable, int m)
{
    std::vector<int> inverse(m, 0);
    for (int i = 0; i < m && i < labelTable.size(0); ++i) {
        const int label = static_cast<int>(labelTable[i]);
        if (label >= 0 && label < m) inverse[label] = i;
    }
    return inverse;
}

}  // namespace

void modulate(const coder::array<signed char, 1>& bits, double M,
              const coder::array<double, 1>& labelTable, coder::array<creal_T, 1>& points)
{
    const int m = static_cast<int>(M);
    int n = 0;
    while ((1 << n) < m) ++n;
    const int count = n > 0 ? bits.size(0) / n : 0;
    points.set_size(count);
    if (count == 0) return;
    coder::array<creal_T, 2> constellation;
    getConstellation(M, constellation);
    const std::vector<int> inverse = invert(labelTable, m);
    for (int j = 0; j < count; ++j) {
        int label = 0;
        for (int i = 0; i < n; ++i) label = (label << 1) | (bits[j * n + i] != 0 ? 1 : 0);
        points[j] = constellation[inverse[label]];
    }
}

void processSymbols(const coder::array<unsigned int, 3>& labels, double M,
                    const coder::array<double, 1>& labelTable,
                    coder::array<unsigned int, 3>& positions)
{
    const int m = static_cast<int>(M);
    positions.set_size(labels.size(0), labels.size(1), labels.size(2));
    const std::vector<int> inverse = invert(labelTable, m);
    for (int i = 0; i < labels.numel(); ++i) {
        const unsigned int label = labels[i];
        positions[i] = label < static_cast<unsigned int>(m) ? static_cast<unsigned int>(inverse[label]) : 0u;
    }
}

}  // namespace comm::internal::qam

}  // namespace ZD
