// The tanh and atanh the tanh check rule evaluates (their accuracy and
// special values), and the rule's shortcuts against the rule as it reads:
// tanh(v/2) of every edge, the product over all edges, and to each edge
// 2 atanh(product / its tanh) (zeros and saturation as the decoder treats them).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "baseband/fec/ldpc/ldpc_decoders.h"
#include "baseband/fec/ldpc/ldpc_kernel_registry.h"
#include "baseband/numeric/float_hyperbolic.h"

namespace {

namespace ldpc = ZD::comm::internal::ldpc;
namespace hyperbolic = ZD::numeric::hyperbolic;

float tanhOf(float x) { return hyperbolic::tanhOf<hyperbolic::FloatOps>(x); }
float atanhOf(float x) { return hyperbolic::atanhOf<hyperbolic::FloatOps>(x); }
float logOf(float x) { return hyperbolic::logOf<hyperbolic::FloatOps>(x); }
float expOf(float x) { return hyperbolic::expOf<hyperbolic::FloatOps>(x); }

float twiceAtanh(float x)
{
    const float m = 2.0f * atanhOf(x);
    if (m == INFINITY) return 38.14f;
    if (m == -INFINITY) return -38.14f;
    return m;
}

std::vector<float> ruleAsItReads(const std::vector<float>& v)
{
    const int d = static_cast<int>(v.size());
    std::vector<float> m(v.size(), 0.0f);
    // An edge counts as zero when its half does (the smallest denormals too).
    const auto isZero = [](float x) { return 0.5f * x == 0.0f; };
    const int zeros = static_cast<int>(std::count_if(v.begin(), v.end(), isZero));
    if (zeros >= 2) return m;
    std::vector<float> th(v.size());
    for (int k = 0; k < d; ++k) th[k] = tanhOf(0.5f * v[k]);
    float product = 1.0f;
    if (zeros == 1) {
        const int at = static_cast<int>(std::find_if(v.begin(), v.end(), isZero) - v.begin());
        for (int k = 0; k < d; ++k) product *= k == at ? 1.0f : th[k];
        m[at] = twiceAtanh(product);
        return m;
    }
    for (int k = 0; k < d; ++k) product *= th[k];
    for (int k = 0; k < d; ++k) m[k] = twiceAtanh(product / th[k]);
    return m;
}

std::vector<std::uint32_t> bitsOf(const std::vector<float>& x)
{
    std::vector<std::uint32_t> b(x.size());
    std::transform(x.begin(), x.end(), b.begin(), [](float f) { return std::bit_cast<std::uint32_t>(f); });
    return b;
}

// The distance of `got` from the exact `want` in units of the last place of
// the float nearest `want` (the smallest denormal's below the normal range).
double ulpsFrom(float got, double want)
{
    const float near = static_cast<float>(want);
    const float next = std::nextafter(std::fabs(near), INFINITY);
    return std::fabs(static_cast<double>(got) - want) / (static_cast<double>(next) - std::fabs(near));
}

// Each function over the whole range the rule uses it on (log: 1 + t of
// atanh), every 251st positive float (the functions are odd or take positive
// arguments only), against the double-precision library: the largest error
// stays within the bound stated for it. A walk of every positive float of
// their stated ranges gives 1.33, 0.97, 0.83 and 2.85 ulp.
TEST(LdpcTanhRule, OwnFunctionsStayWithinTheirStatedError)
{
    struct Case {
        const char* name;
        float (*own)(float);
        double (*exact)(double);
        float from, to;
        double boundUlps;
    };
    const Case cases[] = {
        {"tanh", tanhOf, [](double x) { return std::tanh(x); }, 0.0f, hyperbolic::kTanhIsOne, 1.5},
        {"exp", expOf, [](double x) { return std::exp(x); }, 0.0f, 2.0f * hyperbolic::kTanhIsOne, 1.0},
        {"log", logOf, [](double x) { return std::log(x); }, 1.0f, 0x1p26f, 1.0},
        {"atanh", atanhOf, [](double x) { return std::atanh(x); }, 0.0f, std::nextafter(1.0f, 0.0f), 3.0},
    };
    for (const Case& c : cases) {
        double worst = 0.0;
        float worstAt = 0.0f;
        const std::uint32_t to = std::bit_cast<std::uint32_t>(c.to);
        for (std::uint32_t u = std::bit_cast<std::uint32_t>(c.from); u <= to; u += 251) {
            const float x = std::bit_cast<float>(u);
            const double e = ulpsFrom(c.own(x), c.exact(static_cast<double>(x)));
            if (e > worst) {
                worst = e;
                worstAt = x;
            }
        }
        EXPECT_LE(worst, c.boundUlps) << c.name << " at " << worstAt;
    }
}

// The special values: odd functions keep the sign of zero, tanh is exactly
// +-1 from the threshold on and below 1 just under it, atanh is infinite at
// +-1 and NaN beyond, NaN stays NaN everywhere.
TEST(LdpcTanhRule, OwnFunctionsSpecialValues)
{
    const float t = hyperbolic::kTanhIsOne;
    struct Case {
        const char* name;
        float (*f)(float);
        float x;
        float expected;  // NaN: a NaN is expected
    };
    const Case cases[] = {
        {"tanh", tanhOf, 0.0f, 0.0f},
        {"tanh", tanhOf, -0.0f, -0.0f},
        {"tanh", tanhOf, 1e-45f, 1e-45f},
        {"tanh", tanhOf, t, 1.0f},
        {"tanh", tanhOf, -t, -1.0f},
        {"tanh", tanhOf, std::nextafter(t, 0.0f), std::nextafter(1.0f, 0.0f)},
        {"tanh", tanhOf, 1e30f, 1.0f},
        {"tanh", tanhOf, INFINITY, 1.0f},
        {"tanh", tanhOf, -INFINITY, -1.0f},
        {"tanh", tanhOf, NAN, NAN},
        {"atanh", atanhOf, 1.0f, INFINITY},
        {"atanh", atanhOf, -1.0f, -INFINITY},
        {"atanh", atanhOf, 1.5f, NAN},
        {"atanh", atanhOf, -std::nextafter(1.0f, 2.0f), NAN},
        {"atanh", atanhOf, INFINITY, NAN},
        {"atanh", atanhOf, NAN, NAN},
        {"atanh", atanhOf, 1e-9f, 1e-9f},
        {"atanh", atanhOf, 0.0f, 0.0f},
        {"atanh", atanhOf, -0.0f, -0.0f},
        {"atanh", atanhOf, 0.5f, 0x1.193ea8p-1f},
        {"log", logOf, 1.0f, 0.0f},
        {"log", logOf, INFINITY, INFINITY},
        {"log", logOf, NAN, NAN},
    };
    for (const Case& c : cases) {
        const float got = c.f(c.x);
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(got)) << c.name << "(" << c.x << ") = " << got;
        } else {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(c.expected))
                << c.name << "(" << c.x << ") = " << got;
        }
    }
    // A product of exactly +-1 gives the saturated message, never an infinite one.
    EXPECT_EQ(ldpc::tanhRuleMessage(1.0f), 38.14f);
    EXPECT_EQ(ldpc::tanhRuleMessage(-1.0f), -38.14f);
}

// Layers of every mix: saturated edges (at, just above and below the
// threshold of v/2), infinities, NaN, zeros of either sign, denormals, and
// plain values; the shortcuts must give the same bits on each.
TEST(LdpcTanhRule, SameBitsAsTheRuleAsItReads)
{
    const float t2 = 2.0f * ldpc::kTanhIsOne;
    const float special[] = {t2,
                             -t2,
                             std::nextafter(t2, 0.0f),
                             -std::nextafter(t2, 0.0f),
                             std::nextafter(t2, INFINITY),
                             40.0f,
                             -75.5f,
                             1e30f,
                             -3.4e38f,
                             INFINITY,
                             -INFINITY,
                             NAN,
                             0.0f,
                             -0.0f,
                             1e-45f,
                             -3e-39f,
                             1e-7f};
    struct Mix {
        const char* name;
        double specialShare;  // chance of an edge taking a special value
        double certainShare;  // chance of a value beyond the threshold of v/2
    };
    const Mix mixes[] = {
        {"plain values", 0.0, 0.0},     {"mostly certain", 0.0, 0.9}, {"all certain", 0.0, 1.0},
        {"half certain", 0.0, 0.5},     {"a few specials", 0.05, 0.3}, {"many specials", 0.4, 0.3},
        {"specials only", 1.0, 0.0},
    };
    std::mt19937 rng(97);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::normal_distribution<float> plain(1.5f, 6.0f);
    for (const Mix& mix : mixes) {
        int mismatches = 0;
        for (int trial = 0; trial < 3000; ++trial) {
            const int d = 1 + static_cast<int>(rng() % 24);
            std::vector<float> v(static_cast<std::size_t>(d));
            for (float& x : v) {
                if (unit(rng) < mix.specialShare) {
                    x = special[rng() % std::size(special)];
                } else if (unit(rng) < mix.certainShare) {
                    const float sign = rng() & 1u ? 1.0f : -1.0f;  // drawn before the magnitude
                    x = sign * (t2 + 40.0f * unit(rng));
                } else {
                    x = plain(rng);
                }
            }
            std::vector<float> m(v.size());
            std::vector<float> scratch(v.size());
            ldpc::tanhCheckRule(v.data(), m.data(), scratch.data(), d);
            if (bitsOf(m) != bitsOf(ruleAsItReads(v)) && mismatches++ == 0) {
                ADD_FAILURE() << mix.name << ": first differing layer at trial " << trial;
            }
        }
        EXPECT_EQ(mismatches, 0) << mix.name;
    }
}

// The certain-layer kernels against the generic one on the same layers: the
// values written, the messages stored, the LLRs and the answer all the same.
// Degrees up to 40 take several vectors and a partial one; the layers mix
// certain edges with ones at and just below the threshold, NaN and infinities.
TEST(LdpcTanhRule, CertainLayerKernelsAgree)
{
    const float t2 = 2.0f * ldpc::kTanhIsOne;
    const float edgeValues[] = {t2, -t2, std::nextafter(t2, 0.0f), -std::nextafter(t2, 0.0f), 20.0f, -55.0f,
                                1e30f, INFINITY, -INFINITY, NAN, 0.0f, 3.0f};
    constexpr int kN = 96;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (const auto& kernel : ldpc::certainLayerRegistry().available()) {
        int certainLayers = 0;
        for (int trial = 0; trial < 4000; ++trial) {
            const int d = 1 + static_cast<int>(rng() % 40);
            std::vector<int> columns(kN);
            for (int j = 0; j < kN; ++j) columns[j] = j;
            std::shuffle(columns.begin(), columns.end(), rng);
            columns.resize(static_cast<std::size_t>(d));
            std::vector<float> llr(kN);
            std::vector<float> stored(static_cast<std::size_t>(d));
            const bool settled = trial % 2 == 0;  // every edge certain unless a special value lands
            // Each value's sign is drawn before its magnitude.
            for (float& x : llr) {
                const float sign = rng() & 1u ? 1.0f : -1.0f;
                x = sign * (settled ? t2 + 10.0f + 50.0f * unit(rng) : 30.0f * unit(rng));
            }
            for (float& x : stored) {
                const float sign = rng() & 1u ? 1.0f : -1.0f;
                x = sign * 10.0f * unit(rng);
            }
            if (trial % 3 == 0) llr[columns[rng() % d]] = edgeValues[rng() % std::size(edgeValues)];
            std::vector<float> llrGeneric = llr, storedGeneric = stored, vGeneric(stored.size(), -1.0f);
            std::vector<float> vKernel(stored.size(), -1.0f);
            const bool generic =
                ldpc::certainLayerGeneric(llrGeneric.data(), columns.data(), storedGeneric.data(), vGeneric.data(), d);
            const bool vector = kernel.function(llr.data(), columns.data(), stored.data(), vKernel.data(), d);
            certainLayers += generic ? 1 : 0;
            ASSERT_EQ(vector, generic) << kernel.name << " trial " << trial;
            ASSERT_EQ(bitsOf(vKernel), bitsOf(vGeneric)) << kernel.name << " trial " << trial;
            ASSERT_EQ(bitsOf(stored), bitsOf(storedGeneric)) << kernel.name << " trial " << trial;
            ASSERT_EQ(bitsOf(llr), bitsOf(llrGeneric)) << kernel.name << " trial " << trial;
        }
        // Both outcomes are exercised.
        EXPECT_GT(certainLayers, 1000) << kernel.name;
        EXPECT_LT(certainLayers, 3000) << kernel.name;
    }
}

// A certain layer's messages are what the rule gives on its values.
TEST(LdpcTanhRule, CertainLayerStoresTheRulesMessages)
{
    const std::vector<int> columns = {4, 0, 2};
    std::vector<float> llr = {30.0f, 7.0f, -25.0f, 1.0f, -40.0f};
    std::vector<float> stored = {2.0f, -1.0f, 5.0f};
    std::vector<float> v(3);
    ASSERT_TRUE(ldpc::certainLayerGeneric(llr.data(), columns.data(), stored.data(), v.data(), 3));
    EXPECT_EQ(v, (std::vector<float>{-42.0f, 31.0f, -30.0f}));
    const std::vector<float> expected = ruleAsItReads(v);
    EXPECT_EQ(expected, (std::vector<float>{-38.14f, 38.14f, -38.14f}));
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(llr, (std::vector<float>{31.0f + 38.14f, 7.0f, -30.0f - 38.14f, 1.0f, -42.0f - 38.14f}));
    // One edge below the threshold: nothing but the values is written.
    std::vector<float> llr2 = {30.0f, 7.0f, -25.0f, 1.0f, -15.0f};
    std::vector<float> stored2 = {2.0f, -1.0f, 5.0f};
    EXPECT_FALSE(ldpc::certainLayerGeneric(llr2.data(), columns.data(), stored2.data(), v.data(), 3));
    EXPECT_EQ(v, (std::vector<float>{-17.0f, 31.0f, -30.0f}));
    EXPECT_EQ(llr2, (std::vector<float>{30.0f, 7.0f, -25.0f, 1.0f, -15.0f}));
    EXPECT_EQ(stored2, (std::vector<float>{2.0f, -1.0f, 5.0f}));
}

}  // namespace
