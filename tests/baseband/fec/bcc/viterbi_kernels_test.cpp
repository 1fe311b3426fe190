// Every Viterbi kernel this processor runs decides every bit as the generic
// kernel does, and the generic kernel as the per-step traceback: every rate,
// register and traceback depths, noisy and extreme inputs, soft and hard
// metrics, int8 and float decisions.
#include "baseband/fec/bcc/bcc_encoder.h"
#include "baseband/fec/bcc/viterbi_decoder.h"
#include "baseband/fec/bcc/viterbi_kernels.h"

#include "../fec_test_support.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace ZD::numeric {

// Kernels print as their names in the test reports.
template <class Signature>
void PrintTo(const Kernel<Signature>& kernel, std::ostream* os)
{
    *os << kernel.name;
}

}  // namespace ZD::numeric

namespace {

using ZD::wlan::internal::ViterbiKernel;
using ZD::wlan::internal::ViterbiMetric;
using ZD::wlan::internal::ViterbiStream;
using ZD::wlan::internal::ViterbiWorkspace;
using Kernel = ZD::numeric::Kernel<ViterbiKernel>;

struct Rate {
    const char* name;
    std::vector<double> pattern;
};

const Rate kRates[] = {
    {"r12", {1, 1}},
    {"r23", {1, 1, 1, 0}},
    {"r34", {1, 1, 1, 0, 0, 1}},
    {"r56", {1, 1, 1, 0, 0, 1, 1, 0, 0, 1}},
    // A period of odd length, so that groups of positions start at every
    // phase of it, and one longer than the tabled periods.
    {"odd7", {1, 1, 0, 1, 1, 1, 0}},
    {"long18", {1, 1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1}},
};

// 32-bit registers of the vector kernels (down to depths as short as the
// blocks of steps the registers' agreement on the bits put out lets go without
// their best states), one-word registers, two-word registers and the traceback
// beyond them; the stored sets of one word from depth 64 (a lookup reaching
// the first bits an older set holds, the last it holds, and past them).
const double kDepths[] = {0, 1, 7, 8, 9, 24, 30, 31, 32, 45, 58, 60, 63, 64, 65, 71, 72, 90, 120, 121, 122, 127, 128, 150};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Coded values of a seeded message at a rate, as soft values (+1 for bit 0)
// with Gaussian noise, or as hard values 0/1 with some bits flipped.
std::vector<float> noisy(const Rate& r, int bits, std::uint32_t seed, bool soft, float sigma = 0.8f)
{
    const std::vector<signed char> message = fec_test::randomBits(bits, seed);
    coder::array<signed char, 2> coded;
    ZD::convenc(fec_test::column(message), fec_test::column(r.pattern), coded);
    std::mt19937 rng(seed + 1);
    std::normal_distribution<float> noise(0.0f, sigma);
    std::vector<float> out;
    for (signed char b : fec_test::values(coded)) {
        const float v = (b ? -1.0f : 1.0f) + noise(rng);
        out.push_back(soft ? v : (v < 0.0f ? 1.0f : 0.0f));
    }
    return out;
}

struct Input {
    std::string name;
    std::function<std::vector<float>(const Rate&, bool soft)> make;
};

std::vector<float> withEvery(std::vector<float> v, std::size_t stride, std::size_t from, float value)
{
    for (std::size_t i = from; i < v.size(); i += stride) v[i] = value;
    return v;
}

const std::vector<Input>& inputs()
{
    static const std::vector<Input> all = {
        {"noisy", [](const Rate& r, bool soft) { return noisy(r, 1500, 11, soft); }},
        {"noisyShort", [](const Rate& r, bool soft) { return noisy(r, 20, 12, soft); }},
        // The count classes of the metric kernels' blocks of four steps: one
        // step, one short of a block, a whole one, one over, several and a leftover.
        {"oneStep", [](const Rate& r, bool soft) { return noisy(r, 1, 28, soft); }},
        {"threeSteps", [](const Rate& r, bool soft) { return noisy(r, 3, 29, soft); }},
        {"fourSteps", [](const Rate& r, bool soft) { return noisy(r, 4, 30, soft); }},
        {"fiveSteps", [](const Rate& r, bool soft) { return noisy(r, 5, 31, soft); }},
        {"elevenSteps", [](const Rate& r, bool soft) { return noisy(r, 11, 32, soft); }},
        // Streams of about the depths' lengths: the truncated end reaches back
        // into the first steps, whose registers do not all name their states.
        {"noisyNearDepth66", [](const Rate& r, bool soft) { return noisy(r, 66, 25, soft); }},
        {"noisyNearDepth95", [](const Rate& r, bool soft) { return noisy(r, 95, 26, soft); }},
        // No state reached for the first steps: their registers take other
        // states' paths, which the bits put out much later still pass.
        {"nanHead",
         [](const Rate& r, bool soft) {
             std::vector<float> v = noisy(r, 900, 27, soft);
             for (std::size_t i = 0; i < 150 && i < v.size(); ++i) v[i] = kNaN;
             return v;
         }},
        // Whole runs of the vector steps' calls and a last run of odd length:
        // the lane orders the steps alternate between end on either one.
        {"runPlusOne", [](const Rate& r, bool soft) { return noisy(r, 257, 33, soft); }},
        {"runsOddEnd", [](const Rate& r, bool soft) { return noisy(r, 767, 34, soft); }},
        // Below the waterfall: the best state jumps between survivors that part
        // far back, often.
        {"noisyLowSnr", [](const Rate& r, bool soft) { return noisy(r, 3000, 19, soft, 1.6f); }},
        {"allZero", [](const Rate&, bool) { return std::vector<float>(2400, 0.0f); }},
        {"saturatedHigh", [](const Rate&, bool) { return std::vector<float>(1200, 1.0e30f); }},
        {"saturatedMixed",
         [](const Rate& r, bool) {
             std::vector<float> v = noisy(r, 600, 13, true);
             for (float& x : v) x = x < 0 ? -FLT_MAX : FLT_MAX;
             return v;
         }},
        {"hardExtremes",
         [](const Rate& r, bool soft) {
             std::vector<float> v = noisy(r, 600, 14, soft);
             v = withEvery(v, 5, 0, 40000.0f);
             return withEvery(v, 7, 3, -40000.0f);
         }},
        {"nanInside", [](const Rate& r, bool soft) { return withEvery(noisy(r, 800, 15, soft), 97, 40, kNaN); }},
        // A NaN every 64 values: at rate 1/2 runs of 31 vector steps, one
        // step each way of the survivor columns of depths 30 and 31, between
        // steps with unreached states, which read the columns the runs left.
        {"nanEvery64", [](const Rate& r, bool soft) { return withEvery(noisy(r, 900, 35, soft), 64, 63, kNaN); }},
        {"nanRun",
         [](const Rate& r, bool soft) {
             std::vector<float> v = noisy(r, 800, 16, soft);
             for (std::size_t i = 300; i < 340 && i < v.size(); ++i) v[i] = kNaN;
             return v;
         }},
        {"infinities",
         [](const Rate& r, bool soft) {
             std::vector<float> v = withEvery(noisy(r, 800, 17, soft), 89, 10, kInf);
             return withEvery(v, 131, 50, -kInf);
         }},
        {"allNaN", [](const Rate&, bool) { return std::vector<float>(300, kNaN); }},
        // Halves, the rounding bounds of hard values and values just inside
        // them, negative zero and a subnormal, among noisy values.
        {"roundingEdges",
         [](const Rate& r, bool soft) {
             static const float edges[] = {0.5f,     -0.5f,     1.5f,     -1.5f,     2.5f,     0.49999997f,
                                           -0.0f,    1.0e-40f,  32766.5f, -32766.5f, 32767.0f, 32767.49f,
                                           32767.5f, -32767.5f, -32767.49f, 8388607.5f, -3.5f, 1.0f};
             std::vector<float> v = noisy(r, 700, 18, soft);
             for (std::size_t i = 0; i < v.size(); i += 3) v[i] = edges[(i / 3) % std::size(edges)];
             return v;
         }},
    };
    return all;
}

template <class Out>
std::vector<Out> decode(const Kernel& kernel, ViterbiMetric metric, const std::vector<float>& coded,
                        const std::vector<double>& pattern, double depth, ViterbiWorkspace& ws)
{
    const int steps = ZD::wlan::internal::viterbiStepCount(static_cast<int>(coded.size()), pattern.data(),
                                                           static_cast<int>(pattern.size()));
    std::vector<Out> out(static_cast<std::size_t>(steps), static_cast<Out>(7));
    kernel.function(metric, ViterbiStream{coded, pattern, depth}, ws, std::span<Out>(out));
    return out;
}

const Kernel& genericKernel() { return *ZD::wlan::internal::viterbiKernels().find("generic"); }

// One case per kernel, input and rate; every depth and both metrics inside.
class ViterbiKernelCases : public testing::TestWithParam<std::tuple<Kernel, std::size_t, std::size_t>> {};

TEST_P(ViterbiKernelCases, DecideAsTheGenericKernel)
{
    const auto& [kernel, inputIndex, rateIndex] = GetParam();
    const Input& in = inputs()[inputIndex];
    const Rate& r = kRates[rateIndex];
    ViterbiWorkspace ws;
    ViterbiWorkspace wsGeneric;
    for (ViterbiMetric metric : {ViterbiMetric::soft, ViterbiMetric::hard}) {
        const std::vector<float> coded = in.make(r, metric == ViterbiMetric::soft);
        for (double depth : kDepths) {
            const auto expected = decode<signed char>(genericKernel(), metric, coded, r.pattern, depth, wsGeneric);
            const auto got = decode<signed char>(kernel, metric, coded, r.pattern, depth, ws);
            ASSERT_EQ(got, expected) << "depth " << depth << (metric == ViterbiMetric::soft ? " soft" : " hard");
            if (kernel.isa == ZD::numeric::InstructionSet::generic) {
                // The generic kernel itself against the per-step traceback.
                std::vector<float> traced(expected.size(), -1.0f);
                const auto trace = metric == ViterbiMetric::soft ? ZD::wlan::internal::viterbiDecodeSoftTraceback
                                                                 : ZD::wlan::internal::viterbiDecodeHardTraceback;
                trace(coded.data(), static_cast<int>(coded.size()), r.pattern.data(), static_cast<int>(r.pattern.size()),
                      depth, traced.data());
                ASSERT_EQ(std::vector<float>(expected.begin(), expected.end()), traced)
                    << "traceback, depth " << depth << (metric == ViterbiMetric::soft ? " soft" : " hard");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Available, ViterbiKernelCases,
    testing::Combine(testing::ValuesIn(ZD::wlan::internal::viterbiKernels().available()),
                     testing::Range<std::size_t>(0, inputs().size()), testing::Range<std::size_t>(0, std::size(kRates))),
    [](const testing::TestParamInfo<ViterbiKernelCases::ParamType>& info) {
        return ZD::numeric::kernelTestName(std::get<0>(info.param)) + "_" + inputs()[std::get<1>(info.param)].name +
               "_" + kRates[std::get<2>(info.param)].name;
    });

class ViterbiKernels : public testing::TestWithParam<Kernel> {};

TEST_P(ViterbiKernels, FloatDecisionsMatchTheInt8Ones)
{
    const Kernel& kernel = GetParam();
    ViterbiWorkspace ws;
    const Rate& r = kRates[3];
    for (double depth : {30.0, 90.0, 150.0}) {
        const std::vector<float> coded = noisy(r, 900, 21, true);
        const auto bits = decode<signed char>(kernel, ViterbiMetric::soft, coded, r.pattern, depth, ws);
        const auto values = decode<float>(kernel, ViterbiMetric::soft, coded, r.pattern, depth, ws);
        ASSERT_EQ(std::vector<float>(bits.begin(), bits.end()), values) << "depth " << depth;
    }
}

TEST_P(ViterbiKernels, ShortOutputKeepsTheFirstDecisions)
{
    const Kernel& kernel = GetParam();
    ViterbiWorkspace ws;
    const Rate& r = kRates[0];
    const std::vector<float> coded = noisy(r, 200, 22, true);
    for (double depth : {30.0, 150.0}) {
        const auto full = decode<signed char>(kernel, ViterbiMetric::soft, coded, r.pattern, depth, ws);
        std::vector<signed char> part(150, 9);
        kernel.function(ViterbiMetric::soft, ViterbiStream{coded, r.pattern, depth}, ws, std::span<signed char>(part));
        EXPECT_EQ(part, std::vector<signed char>(full.begin(), full.begin() + 150)) << "depth " << depth;
    }
}

INSTANTIATE_TEST_SUITE_P(Available, ViterbiKernels,
                         testing::ValuesIn(ZD::wlan::internal::viterbiKernels().available()),
                         [](const testing::TestParamInfo<Kernel>& info) { return ZD::numeric::kernelTestName(info.param); });

TEST(ViterbiKernelChoice, TheDispatcherUsesTheBestAvailableKernel)
{
    const auto& family = ZD::wlan::internal::viterbiKernels();
    const Rate& r = kRates[2];
    const std::vector<float> coded = noisy(r, 700, 23, true);
    ViterbiWorkspace ws;
    std::vector<signed char> viaDispatcher(
        static_cast<std::size_t>(ZD::wlan::internal::viterbiStepCount(static_cast<int>(coded.size()), r.pattern.data(),
                                                                      static_cast<int>(r.pattern.size()))),
        5);
    ZD::wlan::internal::viterbiDecode(ViterbiMetric::soft, ViterbiStream{coded, r.pattern, 60.0}, ws,
                                      std::span<signed char>(viaDispatcher));
    EXPECT_EQ(viaDispatcher, decode<signed char>(family.best(), ViterbiMetric::soft, coded, r.pattern, 60.0, ws));
    EXPECT_EQ(family.all().front().isa, ZD::numeric::InstructionSet::generic);
}

}  // namespace
