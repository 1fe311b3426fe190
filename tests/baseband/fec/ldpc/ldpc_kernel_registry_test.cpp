// Every min-sum kernel set the processor runs against the generic kernel: the
// same decoded LLRs bit for bit, the same iteration counts and (within one
// codeword) the same parity results, on every code, for the normalised and
// offset rules, with early termination on and off, on noisy, all-zero,
// saturated and non-finite inputs, one codeword at a time and several across
// the lanes. A kernel set listed in the registry joins these tests by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <ostream>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "baseband/fec/ldpc/ldpc_codec_cache.h"
#include "baseband/fec/ldpc/ldpc_decode.h"
#include "baseband/fec/ldpc/ldpc_decoders.h"
#include "baseband/fec/ldpc/ldpc_kernel_registry.h"
#include "tests/baseband/fec/ldpc_test_channel.h"

namespace {

namespace ldpc = ZD::comm::internal::ldpc;
using namespace ZD::wlan::internal;
using KernelEntry = ldpc::LdpcMinSumRegistry::Entry;

struct Rule {
    const char* name;
    float scale;
    float offset;
};
// Beside the receive rules, scales that the vector kernels may not fold into
// the two magnitudes (0, infinite, NaN) and one of either sign with an offset.
constexpr Rule kRules[] = {{"normalised", 0.75f, 0.0f},
                           {"offset", 1.0f, 0.5f},
                           {"plain", 1.0f, 0.0f},
                           {"negative offset", 1.0f, -0.25f},
                           {"scaled offset", 0.75f, 0.5f},
                           {"negative scale", -0.5f, 0.25f},
                           {"zero scale", 0.0f, 0.0f},
                           {"infinite scale", __builtin_inff(), 0.0f},
                           {"NaN scale", __builtin_nanf(""), 0.0f}};

enum class Input { noisy, allZero, saturated, nonFinite };
constexpr Input kInputs[] = {Input::noisy, Input::allZero, Input::saturated, Input::nonFinite};

const char* nameOf(Input input)
{
    switch (input) {
    case Input::noisy:
        return "noisy";
    case Input::allZero:
        return "all-zero";
    case Input::saturated:
        return "saturated";
    case Input::nonFinite:
        return "non-finite";
    }
    return "";
}

// `count` codewords of one code as channel LLRs of the given kind; codeword c
// is seeded by c, so the codewords of one block differ.
std::vector<float> channel(LdpcCodecCache& cache, int code, Input input, int count)
{
    const auto& info = ldpcCode(code);
    const auto words = ldpc_test::randomCodewords(cache.encoder, info.rate(), info.codewordLength, count, 60 + code);
    std::vector<float> llr = ldpc_test::awgnLlrs(words, info.rate(), 1.5 + 0.25 * (code % 4), 70 + code);
    std::mt19937 rng(80 + code);
    switch (input) {
    case Input::noisy:
        for (int i = 0; i < 4 * count; ++i) llr[rng() % llr.size()] = 0.0f;  // the rule's zero branches
        break;
    case Input::allZero:
        std::fill(llr.begin(), llr.end(), 0.0f);
        break;
    case Input::saturated:
        for (std::size_t i = 0; i < llr.size(); ++i) llr[i] = words.bits[i] != 0 ? -FLT_MAX : FLT_MAX;
        for (int i = 0; i < 10 * count; ++i) llr[rng() % llr.size()] *= -1.0f;
        break;
    case Input::nonFinite:
        for (int i = 0; i < count; ++i) {
            llr[rng() % llr.size()] = NAN;
            llr[rng() % llr.size()] = INFINITY;
            llr[rng() % llr.size()] = -INFINITY;
            llr[rng() % llr.size()] = 3e10f;
        }
        break;
    }
    return llr;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

class LdpcMinSumKernel : public ::testing::TestWithParam<std::tuple<KernelEntry, int>> {
protected:
    const ldpc::LdpcMinSumKernels& kernels() const { return std::get<0>(GetParam()).function(); }
    int code() const { return std::get<1>(GetParam()); }
};

TEST_P(LdpcMinSumKernel, WithinOneCodewordMatchesTheGenericKernel)
{
    LdpcCodecCache cache;
    const auto& info = ldpcCode(code());
    const ZD::ldpcDecoderConfig& config = ldpcDecoderConfigFor(cache.decoder, info.rate(), info.codewordLength);
    const ldpc::DecoderTables withLayout = ldpc::DecoderTables::of(config);
    ASSERT_NE(withLayout.layout, nullptr);
    // The same tables without their layout: the edge-list path.
    const ldpc::DecoderTables edgeList = ldpc::DecoderTables::of(withLayout.n, withLayout.m, withLayout.e,
                                                                 config.nodeTable, config.edgeTable);
    ldpc::DecoderWorkspace wsGeneric;
    ldpc::DecoderWorkspace wsKernel;
    for (Input input : kInputs) {
        const std::vector<float> llr = channel(cache, code(), input, 1);
        for (const Rule& rule : kRules) {
            for (bool early : {false, true}) {
                for (const ldpc::DecoderTables* t : {&withLayout, &edgeList}) {
                    SCOPED_TRACE(std::string(nameOf(input)) + " " + rule.name + (early ? " early" : " max") +
                                 (t->layout != nullptr ? " layout" : " edge list"));
                    std::vector<float> generic = llr;
                    std::vector<float> vector = llr;
                    std::vector<double> parityGeneric(static_cast<std::size_t>(t->m), -1.0);
                    std::vector<double> parityVector(static_cast<std::size_t>(t->m), -1.0);
                    const double itGeneric = ldpc::layeredMinSumGeneric(generic.data(), 6, *t, early, rule.scale,
                                                                         rule.offset, parityGeneric.data(), wsGeneric);
                    const double itVector = kernels().withinCodeword(vector.data(), 6, *t, early, rule.scale,
                                                                     rule.offset, parityVector.data(), wsKernel);
                    EXPECT_EQ(itGeneric, itVector);
                    EXPECT_TRUE(sameBits(generic, vector));
                    EXPECT_EQ(parityGeneric, parityVector);
                }
            }
        }
    }
}

TEST_P(LdpcMinSumKernel, AcrossCodewordsMatchesTheGenericKernel)
{
    LdpcCodecCache cache;
    const auto& info = ldpcCode(code());
    const ldpc::DecoderTables t =
        ldpc::DecoderTables::of(ldpcDecoderConfigFor(cache.decoder, info.rate(), info.codewordLength));
    const int n = t.n;
    ldpc::DecoderWorkspace wsGeneric;
    ldpc::DecoderWorkspace wsKernel;
    // A full vector, a part of one, and more codewords than lanes (lanes
    // taking new codewords as theirs end); one codeword noiseless, so that
    // early termination ends the codewords after different iterations.
    const int lanes = kernels().lanes;
    for (int count : {lanes, lanes > 2 ? lanes - 3 : 1, 2 * lanes + 3}) {
        for (Input input : kInputs) {
            std::vector<float> llr = channel(cache, code(), input, count);
            if (input == Input::noisy && count > 1) {
                const auto words = ldpc_test::randomCodewords(cache.encoder, info.rate(), n, 1, 60 + code());
                const auto clean = ldpc_test::cleanLlrs(words);
                std::copy(clean.begin(), clean.end(), llr.begin() + n);
            }
            for (const Rule& rule : kRules) {
                for (bool early : {false, true}) {
                    SCOPED_TRACE(std::to_string(count) + " codewords " + nameOf(input) + " " + rule.name +
                                 (early ? " early" : " max"));
                    std::vector<float> generic = llr;
                    std::vector<double> itGeneric(static_cast<std::size_t>(count));
                    std::vector<double> parity(static_cast<std::size_t>(t.m));
                    for (int c = 0; c < count; ++c) {
                        itGeneric[c] = ldpc::layeredMinSumGeneric(generic.data() + c * n, 6, t, early, rule.scale,
                                                                  rule.offset, parity.data(), wsGeneric);
                    }
                    std::vector<float> vector(llr.size(), -1.0f);
                    std::vector<double> itVector(static_cast<std::size_t>(count), -1.0);
                    kernels().acrossCodewords(llr.data(), count, 6, t, early, rule.scale, rule.offset, vector.data(),
                                              itVector.data(), wsKernel);
                    EXPECT_EQ(itGeneric, itVector);
                    EXPECT_TRUE(sameBits(generic, vector));
                }
            }
        }
    }
}

std::vector<KernelEntry> kernelsToTest() { return ldpc::ldpcMinSumRegistry().available(); }

INSTANTIATE_TEST_SUITE_P(EveryKernelEveryCode, LdpcMinSumKernel,
                         ::testing::Combine(::testing::ValuesIn(kernelsToTest()), ::testing::Range(0, kLdpcCodeCount)),
                         [](const auto& info) {
                             return ZD::numeric::kernelTestName(std::get<0>(info.param)) + "_code" +
                                    std::to_string(std::get<1>(info.param));
                         });

TEST(LdpcQuasiCyclicLayout, EveryCodeHasItsBlockSizeAndAPerturbedMatrixNone)
{
    LdpcCodecCache cache;
    for (int code = 0; code < kLdpcCodeCount; ++code) {
        const auto& info = ldpcCode(code);
        const ZD::ldpcDecoderConfig& config = ldpcDecoderConfigFor(cache.decoder, info.rate(), info.codewordLength);
        const ldpc::QuasiCyclicLayout& layout = config.layeredLayout;
        EXPECT_EQ(layout.z, info.expansion) << code;
        EXPECT_EQ(layout.blockRows(), info.blockRows) << code;
        EXPECT_EQ(layout.blockCols, info.blockCols) << code;
        EXPECT_EQ(layout.circulants(), config.edgeCount() / info.expansion) << code;

        // The first edge moved to another variable of its block: no circulant there.
        const ldpc::DecoderTables t = ldpc::DecoderTables::of(config);
        std::vector<int> columns(t.edgeColumn, t.edgeColumn + t.e);
        const int z = info.expansion;
        columns[0] = columns[0] / z * z + (columns[0] % z + 1) % z;
        EXPECT_FALSE(ldpc::findQuasiCyclicLayout(t.n, t.m, t.checkStart, t.checkDegree, columns.data()).present())
            << code;
    }
}

// The dispatcher splits a block between the kernels (side by side, in runs of
// at most four vectors' worth, or one at a time); every block size decodes
// each codeword as the generic kernel does.
TEST(LdpcMinSumDispatch, EveryBlockSizeDecodesAsTheGenericKernel)
{
    LdpcCodecCache cache;
    const auto& info = ldpcCode(2);
    const ZD::ldpcDecoderConfig& config = ldpcDecoderConfigFor(cache.decoder, info.rate(), info.codewordLength);
    const ldpc::DecoderTables t = ldpc::DecoderTables::of(config);
    const int n = t.n;
    const int k = n - t.m;
    const std::vector<float> llr = channel(cache, 2, Input::noisy, 4 * ZD::comm::internal::ldpc::kMaxLanes + 3);
    const int most = static_cast<int>(llr.size()) / n;
    ldpc::DecoderWorkspace ws;
    for (bool early : {false, true}) {
        std::vector<signed char> expectedBits(static_cast<std::size_t>(k) * most);
        std::vector<double> expectedIterations(static_cast<std::size_t>(most));
        for (int c = 0; c < most; ++c) {
            std::vector<float> word(llr.begin() + c * n, llr.begin() + (c + 1) * n);
            std::vector<double> parity(static_cast<std::size_t>(t.m));
            expectedIterations[c] =
                ldpc::layeredMinSumGeneric(word.data(), 6, t, early, 0.75f, 0.0f, parity.data(), ws);
            for (int r = 0; r < k; ++r) expectedBits[static_cast<std::size_t>(c) * k + r] = word[r] <= 0.0f ? 1 : 0;
        }
        const ZD::LdpcDecodeOptions options = ZD::ldpcDecodeOptions(2, 6, early ? "early" : "max", 0.75, 0.75);
        for (int count = 1; count <= most; ++count) {
            std::vector<signed char> bits(static_cast<std::size_t>(k) * count);
            std::vector<double> iterations(static_cast<std::size_t>(count));
            ZD::decodeLdpcCodewords({llr.data(), static_cast<std::size_t>(n) * count}, config, options, bits,
                                    iterations, cache.decoderWork);
            EXPECT_TRUE(std::equal(bits.begin(), bits.end(), expectedBits.begin())) << count << " codewords";
            EXPECT_TRUE(std::equal(iterations.begin(), iterations.end(), expectedIterations.begin())) << count;
        }
    }
}

// Every layered belief-propagation kernel the processor runs against the
// generic one, on every code, with and without early termination, through the
// block layout and the edge list: the same decoded LLRs bit for bit, the same
// iteration counts and parity results. Beside the inputs above, codewords at a
// high and a middling signal-to-noise ratio: layers whose checks turn certain
// at different iterations (block rows of certain and uncertain checks mixed),
// and ones that mostly stay uncertain; strong values with erased ones; and
// values on either side of the certain magnitude.
class LdpcLayeredBPKernel
    : public ::testing::TestWithParam<std::tuple<ldpc::LayeredBPRegistry::Entry, int>> {};

TEST_P(LdpcLayeredBPKernel, MatchesTheGenericKernel)
{
    const auto& kernel = std::get<0>(GetParam());
    const int code = std::get<1>(GetParam());
    LdpcCodecCache cache;
    const auto& info = ldpcCode(code);
    const ZD::ldpcDecoderConfig& config = ldpcDecoderConfigFor(cache.decoder, info.rate(), info.codewordLength);
    const ldpc::DecoderTables withLayout = ldpc::DecoderTables::of(config);
    ASSERT_NE(withLayout.layout, nullptr);
    const ldpc::DecoderTables edgeList = ldpc::DecoderTables::of(withLayout.n, withLayout.m, withLayout.e,
                                                                 config.nodeTable, config.edgeTable);
    const auto words = ldpc_test::randomCodewords(cache.encoder, info.rate(), info.codewordLength, 1, 90 + code);
    std::vector<std::pair<std::string, std::vector<float>>> inputs;
    for (Input input : kInputs) inputs.emplace_back(nameOf(input), channel(cache, code, input, 1));
    for (double ebN0 : {2.5, 4.0, 7.0}) {
        inputs.emplace_back(std::to_string(ebN0) + " dB", ldpc_test::awgnLlrs(words, info.rate(), ebN0, 95 + code));
    }
    // Strong values with erased ones (zeros of either sign, the smallest
    // denormals), as punctured bits arrive: a run at the end and scattered
    // ones, so that checks meet one erased edge among certain ones, or several.
    {
        std::vector<float> erased = ldpc_test::awgnLlrs(words, info.rate(), 7.0, 97 + code);
        for (float& x : erased) x *= 12.0f;
        const std::size_t n = erased.size();
        const float zeros[] = {0.0f, -0.0f, 1e-45f, -1e-45f};
        for (std::size_t j = n - n / 16; j < n; ++j) erased[j] = zeros[j % 4];
        std::mt19937 rng(98 + code);
        for (int i = 0; i < 40; ++i) erased[rng() % n] = zeros[i % 4];
        inputs.emplace_back("erased", erased);
    }
    // Values of every magnitude, from the smallest denormals to beyond the
    // saturation, either sign (their bit patterns uniform): every branch of
    // the tanh and atanh evaluations in every lane.
    {
        std::vector<float> spread(static_cast<std::size_t>(withLayout.n));
        std::mt19937 rng(99 + code);
        for (float& x : spread) {
            const auto magnitude = rng() % 0x42200000u;  // drawn before the sign
            x = std::bit_cast<float>(static_cast<std::uint32_t>(magnitude | (rng() & 0x80000000u)));
        }
        inputs.emplace_back("every magnitude", spread);
    }
    // Values at the magnitude from which an edge counts as certain and one
    // step either side of it, either sign: checks whose edges are all just
    // certain, and ones with a single edge just short of it.
    {
        const float certain = 2.0f * ldpc::kTanhIsOne;
        const float near[] = {certain, std::nextafter(certain, 0.0f), std::nextafter(certain, INFINITY)};
        std::vector<float> edge(static_cast<std::size_t>(withLayout.n));
        std::mt19937 rng(100 + code);
        for (float& x : edge) {
            const float magnitude = rng() % 8 == 0 ? near[1 + rng() % 2] : near[rng() % 3 == 1 ? 2 : 0];  // before the sign
            x = magnitude * (rng() % 2 ? 1.0f : -1.0f);
        }
        inputs.emplace_back("at the certain edge", edge);
    }
    ldpc::DecoderWorkspace wsGeneric;
    ldpc::DecoderWorkspace wsKernel;
    for (const auto& [name, llr] : inputs) {
        for (bool early : {false, true}) {
            for (const ldpc::DecoderTables* t : {&withLayout, &edgeList}) {
                SCOPED_TRACE(name + (early ? " early" : " max") + (t->layout != nullptr ? " layout" : " edge list"));
                std::vector<float> generic = llr;
                std::vector<float> vector = llr;
                std::vector<double> parityGeneric(static_cast<std::size_t>(t->m), -1.0);
                std::vector<double> parityVector(static_cast<std::size_t>(t->m), -1.0);
                const double itGeneric =
                    ldpc::layeredBPGeneric(generic.data(), 8, *t, early, parityGeneric.data(), wsGeneric);
                const double itVector = kernel.function(vector.data(), 8, *t, early, parityVector.data(), wsKernel);
                EXPECT_EQ(itGeneric, itVector);
                EXPECT_TRUE(sameBits(generic, vector));
                EXPECT_EQ(parityGeneric, parityVector);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKernelEveryCode, LdpcLayeredBPKernel,
                         ::testing::Combine(::testing::ValuesIn(ldpc::layeredBPRegistry().available()),
                                            ::testing::Range(0, kLdpcCodeCount)),
                         [](const auto& info) {
                             return ZD::numeric::kernelTestName(std::get<0>(info.param)) + "_code" +
                                    std::to_string(std::get<1>(info.param));
                         });

TEST(LdpcMinSumRegistry, ListsTheGenericKernelAndChoosesARunnableOne)
{
    const auto& registry = ldpc::ldpcMinSumRegistry();
    EXPECT_EQ(registry.all()[0].isa, ZD::numeric::InstructionSet::generic);
    EXPECT_TRUE(ZD::numeric::instructionSetEnabled(registry.best().isa));
    EXPECT_EQ(&ldpc::ldpcMinSumKernels(), &registry.best().function());
}

}  // namespace

namespace ZD::numeric {

// Kernel parameters print as their names.
void PrintTo(const Kernel<ZD::comm::internal::ldpc::LdpcMinSumKernelSet>& kernel, std::ostream* out)
{
    *out << kernel.name;
}

void PrintTo(const Kernel<ZD::comm::internal::ldpc::LayeredBPKernel>& kernel, std::ostream* out)
{
    *out << kernel.name;
}

}  // namespace ZD::numeric
