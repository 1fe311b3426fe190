// Every max-log kernel the processor runs gives the generic kernel's floats to
// the bit, for every square order and both labellings (Gray, natural), over
// symbols that hit the edges of the cell computation: NaN, infinities, values
// far off the grid, coordinates on and beside the cell borders, every cell,
// and lengths around the vector blocks. The kernels of the per-axis records
// give the floats of the generic kernel of the nearest-point tables, also for
// a labelling of shuffled lines with the column and row bits interleaved; a
// labelling whose tables do not separate keeps the nearest-point tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "baseband/rx/demod/approx_llr_tables.h"
#include "baseband/rx/demod/constellation_demap.h"

namespace {

using namespace ZD::comm::internal::qam;
using Kernel = ZD::numeric::Kernel<ApproxLlrKernel>;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Symbols for an order of sqrtM points per axis at grid scale `scale`.
struct SymbolCase {
    const char* name;
    std::vector<creal32_T> (*make)(int sqrtM, float scale);
};

std::vector<creal32_T> gaussian(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::normal_distribution<float> g(0.0F, 0.7F);
    std::vector<creal32_T> y(n);
    for (creal32_T& v : y) v = {g(rng), g(rng)};
    return y;
}

// Random symbols with the special values strewn over both parts.
std::vector<creal32_T> withSpecials(int, float)
{
    std::vector<creal32_T> y = gaussian(157, 7);
    const float specials[] = {kNaN, -kNaN, kInf, -kInf, 1e30F, -1e30F, std::numeric_limits<float>::max(),
                              -std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(), -0.0F};
    std::mt19937 rng(3);
    for (std::size_t k = 0; k < y.size(); k += 3) {
        const float s = specials[rng() % std::size(specials)];
        (rng() % 2 == 0 ? y[k].re : y[k].im) = s;
    }
    return y;
}

// Coordinates on every cell border (integers on the odd-integer grid, two
// cells per point spacing) and one float to either side, paired with borders
// of the other axis.
std::vector<creal32_T> cellBorders(int sqrtM, float scale)
{
    std::vector<float> coordinates;
    for (int j = -sqrtM - 2; j <= sqrtM + 2; ++j) {
        const float c = static_cast<float>(j) / scale;
        coordinates.insert(coordinates.end(), {c, std::nextafter(c, -kInf), std::nextafter(c, kInf)});
    }
    std::vector<creal32_T> y;
    for (std::size_t i = 0; i < coordinates.size(); ++i) {
        y.push_back({coordinates[i], coordinates[(i * 7 + 3) % coordinates.size()]});
    }
    return y;
}

// The centre of every cell of the grid (two cells per point spacing, one
// beyond the outer points on either side).
std::vector<creal32_T> everyCell(int sqrtM, float scale)
{
    std::vector<creal32_T> y;
    for (int c = 0; c < 2 * sqrtM; ++c) {
        for (int r = 0; r < 2 * sqrtM; ++r) {
            y.push_back({(static_cast<float>(c) - static_cast<float>(sqrtM) + 0.5F) / scale,
                         (static_cast<float>(r) - static_cast<float>(sqrtM) + 0.5F) / scale});
        }
    }
    return y;
}

template <std::size_t N>
std::vector<creal32_T> length(int, float)
{
    return gaussian(N, static_cast<unsigned>(N) + 11);
}

const std::vector<SymbolCase>& symbolCases()
{
    static const std::vector<SymbolCase> cases{
        {"special_values", &withSpecials}, {"cell_borders", &cellBorders}, {"every_cell", &everyCell},
        {"empty", &length<0>},
        {"one", &length<1>},           {"block_less_one", &length<15>}, {"block", &length<16>},
        {"block_and_one", &length<17>}, {"blocks_and_tail", &length<83>},
        // The same classes for blocks of 8, and the data tones of 20 MHz HT and HE fields.
        {"eight_less_one", &length<7>}, {"eight", &length<8>}, {"eight_and_one", &length<9>},
        {"ht20_tones", &length<52>},    {"he20_tones", &length<234>},
    };
    return cases;
}

std::vector<double> naturalOrder(int bits)
{
    std::vector<double> order(static_cast<std::size_t>(1) << bits);
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<double>(k);
    return order;
}

// Lines shuffled on both axes and labelled with the column's bits in the even
// places and the row's in the odd ones (most significant first): every bit
// follows one axis, but neither a Gray nor a natural order of the lines.
std::vector<double> shuffledLines(int bits)
{
    const int side = 1 << (bits / 2);
    std::vector<int> columns(static_cast<std::size_t>(side)), rows(static_cast<std::size_t>(side));
    for (int i = 0; i < side; ++i) columns[static_cast<std::size_t>(i)] = rows[static_cast<std::size_t>(i)] = i;
    std::mt19937 rng(static_cast<unsigned>(bits));
    std::shuffle(columns.begin(), columns.end(), rng);
    std::shuffle(rows.begin(), rows.end(), rng);
    std::vector<double> order(static_cast<std::size_t>(side) * side);
    for (int k = 0; k < side * side; ++k) {
        const int c = columns[static_cast<std::size_t>(k / side)], r = rows[static_cast<std::size_t>(k % side)];
        int label = 0;
        for (int i = bits / 2 - 1; i >= 0; --i) label = label << 2 | ((c >> i) & 1) << 1 | ((r >> i) & 1);
        order[static_cast<std::size_t>(k)] = label;
    }
    return order;
}

bool sameFloat(float a, float b)
{
    std::uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

using Values = std::function<void(const SoftDemodTables&, std::span<const creal32_T>, std::span<float>)>;

// The kernel's values of the case's symbols against the reference's, bit for
// bit, and nothing written past them.
void expectSameFloats(const Values& reference, const Values& kernel, const SoftDemodTables& t,
                      const SymbolCase& symbolCase, const std::string& what)
{
    const int bits = t.nBits;
    const std::vector<creal32_T> y = symbolCase.make(static_cast<int>(t.sqrtOrder), static_cast<float>(t.gridScale));
    // One value past the end shows a write beyond the symbols' values.
    const float guard = -12345.0F;
    std::vector<float> expected(y.size() * bits), got(y.size() * bits + 1, guard);
    reference(t, y, expected);
    kernel(t, y, std::span<float>(got).first(expected.size()));
    EXPECT_EQ(got.back(), guard) << what;
    int differing = 0;
    std::string first;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (sameFloat(got[i], expected[i])) continue;
        if (differing++ == 0) {
            const creal32_T s = y[i / bits];
            std::ostringstream text;
            text << std::hexfloat << "symbol " << i / bits << " (" << s.re << ", " << s.im << ") bit " << i % bits
                 << ": " << got[i] << " for " << expected[i];
            first = text.str();
        }
    }
    EXPECT_EQ(differing, 0) << what << "; first: " << first;
}

class ApproxLlrKernels : public testing::TestWithParam<std::tuple<Kernel, std::size_t>> {};

TEST_P(ApproxLlrKernels, GiveTheGenericFloats)
{
    const Kernel& kernel = std::get<0>(GetParam());
    const SymbolCase& symbolCase = symbolCases()[std::get<1>(GetParam())];
    for (int bits = 2; bits <= 12; bits += 2) {
        const std::span<const double> gray = ZD::wlan::internal::symbolOrderOf(bits);
        const std::vector<double> natural = naturalOrder(bits);
        for (const std::span<const double> order : {gray, std::span<const double>(natural)}) {
            ApproxLlrCache cache;
            const SoftDemodTables& t = softDemodTables(cache, 1 << bits, order, true);
            expectSameFloats(&approxLlrFromTablesGeneric, kernel.function, t, symbolCase,
                             std::to_string(bits) + " bits, " + (order.data() == gray.data() ? "Gray" : "natural") +
                                 " labels");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKernel, ApproxLlrKernels,
                         testing::Combine(testing::ValuesIn(approxLlrKernels().available()),
                                          testing::Range<std::size_t>(0, symbolCases().size())),
                         [](const testing::TestParamInfo<ApproxLlrKernels::ParamType>& info) {
                             return ZD::numeric::kernelTestName(std::get<0>(info.param)) + "_" +
                                    symbolCases()[std::get<1>(info.param)].name;
                         });

// The nearest-point tables' generic values, each divided by `divisor`.
Values dividedGeneric(float divisor)
{
    return [divisor](const SoftDemodTables& t, std::span<const creal32_T> y, std::span<float> out) {
        approxLlrFromTablesGeneric(t, y, out);
        for (float& v : out) v /= divisor;
    };
}

class ApproxLlrAxisKernels
    : public testing::TestWithParam<std::tuple<ZD::numeric::Kernel<ApproxLlrAxisKernel>, std::size_t>> {};

// Unscaled (divided by 1) and divided by a noise variance.
TEST_P(ApproxLlrAxisKernels, GiveTheFloatsOfTheNearestPointTables)
{
    const auto& kernel = std::get<0>(GetParam());
    const SymbolCase& symbolCase = symbolCases()[std::get<1>(GetParam())];
    for (int bits = 2; bits <= 12; bits += 2) {
        const std::span<const double> gray = ZD::wlan::internal::symbolOrderOf(bits);
        const std::vector<double> natural = naturalOrder(bits), shuffled = shuffledLines(bits);
        const std::pair<const char*, std::span<const double>> orders[] = {
            {"Gray", gray}, {"natural", natural}, {"shuffled", shuffled}};
        for (const auto& [name, order] : orders) {
            const std::string what = std::to_string(bits) + " bits, " + name + " labels";
            ApproxLlrCache cache;
            const SoftDemodTables& t = softDemodTables(cache, 1 << bits, order, true);
            ASSERT_TRUE(t.separable) << what;
            for (const float divisor : {1.0F, 0.0173F}) {
                const Values divided = [&](const SoftDemodTables& tables, std::span<const creal32_T> y,
                                           std::span<float> out) { kernel.function(tables, y, divisor, out); };
                expectSameFloats(dividedGeneric(divisor), divided, t, symbolCase,
                                 what + ", divided by " + std::to_string(divisor));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKernel, ApproxLlrAxisKernels,
                         testing::Combine(testing::ValuesIn(approxLlrAxisKernels().available()),
                                          testing::Range<std::size_t>(0, symbolCases().size())),
                         [](const testing::TestParamInfo<ApproxLlrAxisKernels::ParamType>& info) {
                             return ZD::numeric::kernelTestName(std::get<0>(info.param)) + "_" +
                                    symbolCases()[std::get<1>(info.param)].name;
                         });

// A labelling with two labels swapped across both axes: the search's tables
// choose points off the lines of the cell's column or row, so they stay as
// they are and the dispatcher reads them.
TEST(ApproxLlrSeparation, TablesThatDoNotSeparateKeepTheNearestPoints)
{
    for (const int bits : {4, 6}) {
        std::vector<double> order = naturalOrder(bits);
        std::swap(order[0], order[static_cast<std::size_t>(1 << (bits / 2)) + 1]);
        ApproxLlrCache cache;
        const SoftDemodTables& t = softDemodTables(cache, 1 << bits, order, true);
        EXPECT_FALSE(t.separable) << bits << " bits";
        EXPECT_EQ(t.axisLevels.numel(), 0) << bits << " bits";
        const Values divided = [](const SoftDemodTables& tables, std::span<const creal32_T> y, std::span<float> out) {
            approxLlrFromTables(tables, y, 0.0173F, out);
        };
        for (const SymbolCase& symbolCase : symbolCases()) {
            const std::string what = std::to_string(bits) + " bits, " + symbolCase.name;
            expectSameFloats(&approxLlrFromTablesGeneric, static_cast<ApproxLlrKernel*>(&approxLlrFromTables), t, symbolCase,
                             what);
            expectSameFloats(dividedGeneric(0.0173F), divided, t, symbolCase, what + ", divided");
        }
    }
}

TEST(ApproxLlrKernelChoice, ListsTheGenericKernelFirstAndPrefersTheWidest)
{
    const auto& registry = approxLlrKernels();
    EXPECT_EQ(registry.all()[0].function, &approxLlrFromTablesGeneric);
    EXPECT_EQ(registry.best().isa, registry.available().back().isa);
    const auto& axes = approxLlrAxisKernels();
    EXPECT_EQ(axes.all()[0].function, &approxLlrFromAxesGeneric);
    EXPECT_EQ(axes.best().isa, axes.available().back().isa);
}

}  // namespace
