// The AVX2 and AVX-512 scaling of modulated symbols against the generic form's
// operations on each part, over parts that test every step: zeros of both
// signs (made +0), subnormals, infinities, NaN, and quotients that round.
#include "baseband/tx/data/ofdm_symbol_scaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "baseband/numeric/kernel_registry.h"

namespace {

using ZD::numeric::InstructionSet;

using ScaleForm = void(creal_T*, int, int, std::ptrdiff_t, double, bool, const double*);
struct Form {
    const char* name;
    InstructionSet isa;
    ScaleForm* scale;
    int lengthStep;  // the lengths the form takes are multiples of it
};
const Form kForms[] = {
    {"avx2", InstructionSet::avx2, &ZD::wlan::internal::scaleEvenSymbolsAvx2, 2},
    {"avx512", InstructionSet::avx512, &ZD::wlan::internal::scaleEvenSymbolsAvx512, 4},
};

// Part j of sample i as the generic form scales it.
double scaledPart(double v, int i, double factor, bool multiply, const double* gain)
{
    double q = multiply ? v * factor : v / factor;
    if (i % 2 == 1) q = -q;
    if (q == 0.0) q = 0.0;
    return gain ? q * *gain : q;
}

std::vector<creal_T> testSamples(std::size_t n)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double edges[] = {0.0,  -0.0, std::numeric_limits<double>::denorm_min(), -1e-310, inf, -inf,
                            std::numeric_limits<double>::quiet_NaN(), 1e308, -3.0, 1.0 / 3.0};
    std::vector<creal_T> s(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double a = edges[(2 * i) % std::size(edges)];
        const double b = i < std::size(edges) ? edges[(2 * i + 1) % std::size(edges)] : std::sin(0.77 * static_cast<double>(i));
        s[i] = {a, b};
    }
    return s;
}

TEST(OfdmSymbolScaling, EveryPartAsTheGenericForm)
{
    struct Case {
        int n, count, gap;  // gap: samples between one symbol's end and the next one's start
    };
    const Case cases[] = {{64, 3, 16}, {12, 2, 3}, {4, 5, 0}, {1024, 2, 256}, {8, 0, 1}, {6, 3, 1}, {2, 4, 2}};
    const double gains[] = {0.7310585786300049, -2.5, 0.0};
    int formsRun = 0;
    for (const Form& form : kForms) {
        if (!ZD::numeric::instructionSetEnabled(form.isa)) continue;
        ++formsRun;
        for (const Case& c : cases) {
            if (c.n % form.lengthStep != 0) continue;
            const bool powerOfTwo = (c.n & (c.n - 1)) == 0;
            const double factor = powerOfTwo ? 1.0 / c.n : static_cast<double>(c.n);
            const std::ptrdiff_t stride = c.n + c.gap;
            const std::vector<creal_T> input = testSamples(static_cast<std::size_t>(c.gap + stride * c.count + 1));
            for (const double* gain : {static_cast<const double*>(nullptr), &gains[0], &gains[1], &gains[2]}) {
                SCOPED_TRACE(::testing::Message() << form.name << " n " << c.n << " count " << c.count << " gain "
                                                  << (gain ? *gain : 1.0) << (gain ? "" : " (none)"));
                std::vector<creal_T> expected = input;
                for (int m = 0; m < c.count; ++m) {
                    creal_T* s = expected.data() + c.gap + m * stride;
                    for (int i = 0; i < c.n; ++i) {
                        s[i].re = scaledPart(s[i].re, i, factor, powerOfTwo, gain);
                        s[i].im = scaledPart(s[i].im, i, factor, powerOfTwo, gain);
                    }
                }
                std::vector<creal_T> got = input;
                form.scale(got.data() + c.gap, c.n, c.count, stride, factor, powerOfTwo, gain);
                // Bit for bit, the gaps between the symbols untouched.
                for (std::size_t k = 0; k < got.size(); ++k) {
                    ASSERT_EQ(std::memcmp(&got[k], &expected[k], sizeof(creal_T)), 0) << "sample " << k;
                }
            }
        }
    }
    if (formsRun == 0) GTEST_SKIP() << "no vector form runs here (or the level is capped below them)";
}

}  // namespace
