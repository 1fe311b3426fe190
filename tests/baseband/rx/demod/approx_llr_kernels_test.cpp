// Every max-log kernel the processor runs gives the generic kernel's floats to
// the bit, for every square order and both labellings (Gray, natural), over
// symbols that hit the edges of the cell computation: NaN, infinities, values
// far off the grid, coordinates on and beside the cell borders, and lengths
// around the vector blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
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

template <std::size_t N>
std::vector<creal32_T> length(int, float)
{
    return gaussian(N, static_cast<unsigned>(N) + 11);
}

const std::vector<SymbolCase>& symbolCases()
{
    static const std::vector<SymbolCase> cases{
        {"special_values", &withSpecials}, {"cell_borders", &cellBorders}, {"empty", &length<0>},
        {"one", &length<1>},           {"block_less_one", &length<15>}, {"block", &length<16>},
        {"block_and_one", &length<17>}, {"blocks_and_tail", &length<83>},
    };
    return cases;
}

std::vector<double> naturalOrder(int bits)
{
    std::vector<double> order(static_cast<std::size_t>(1) << bits);
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<double>(k);
    return order;
}

bool sameFloat(float a, float b)
{
    std::uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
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
            const std::vector<creal32_T> y =
                symbolCase.make(static_cast<int>(t.sqrtOrder), static_cast<float>(t.gridScale));
            // One value past the end shows a write beyond the symbols' values.
            const float guard = -12345.0F;
            std::vector<float> expected(y.size() * bits), got(y.size() * bits + 1, guard);
            approxLlrFromTablesGeneric(t, y, expected);
            kernel.function(t, y, std::span<float>(got).first(expected.size()));
            EXPECT_EQ(got.back(), guard) << bits << " bits";
            int differing = 0;
            std::string first;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                if (sameFloat(got[i], expected[i])) continue;
                if (differing++ == 0) {
                    const creal32_T s = y[i / bits];
                    std::ostringstream text;
                    text << std::hexfloat << "symbol " << i / bits << " (" << s.re << ", " << s.im << ") bit "
                         << i % bits << ": " << got[i] << " for " << expected[i];
                    first = text.str();
                }
            }
            EXPECT_EQ(differing, 0) << bits << " bits, " << (order.data() == gray.data() ? "Gray" : "natural")
                                    << " labels; first: " << first;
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

TEST(ApproxLlrKernelChoice, ListsTheGenericKernelFirstAndPrefersTheWidest)
{
    const auto& registry = approxLlrKernels();
    EXPECT_EQ(registry.all()[0].function, &approxLlrFromTablesGeneric);
    EXPECT_EQ(registry.best().isa, registry.available().back().isa);
}

}  // namespace
