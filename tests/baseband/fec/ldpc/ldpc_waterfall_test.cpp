// Each decoder's waterfall sits where LDPC codes of this length and rate have
// it: at the receive defaults (6 iterations, early termination, scaling 0.75,
// offset 0.5) most frames fail below it and almost none above it. A small,
// seeded version of the frame-error-rate sweep of the waterfall benchmark.
#include <gtest/gtest.h>

#include <vector>

#include "baseband/fec/ldpc/ldpc_codec_cache.h"
#include "baseband/fec/ldpc/ldpc_decode.h"
#include "tests/baseband/fec/ldpc_test_channel.h"

namespace {

using namespace ZD::wlan::internal;

double frameErrorRate(LdpcCodecCache& cache, int algorithm, double rate, double ebN0Db, int codewords)
{
    const auto words = ldpc_test::randomCodewords(cache.encoder, rate, 1944, codewords, 404);
    const auto llr = ldpc_test::awgnLlrs(words, rate, ebN0Db, 505);
    const auto& config = ldpcDecoderConfigFor(cache.decoder, rate, 1944);
    std::vector<signed char> bits(static_cast<std::size_t>(words.k) * codewords);
    const double parameter = algorithm == 2 ? 0.75 : algorithm == 3 ? 0.5 : 0.0;
    ZD::decodeLdpcCodewords(llr.data(), codewords, config, algorithm, 6, true, parameter, bits.data(), nullptr,
                            cache.decoderWork);
    int errors = 0;
    for (int c = 0; c < codewords; ++c) {
        for (int i = 0; i < words.k; ++i) {
            if (bits[static_cast<std::size_t>(c) * words.k + i] != words.bits[static_cast<std::size_t>(c) * 1944 + i]) {
                ++errors;
                break;
            }
        }
    }
    return static_cast<double>(errors) / codewords;
}

TEST(LdpcWaterfall, EachDecoderFailsBelowAndSucceedsAboveItsWaterfall)
{
    struct Case {
        const char* name;
        int algorithm;
        double rate;
        double below;  // Eb/N0 in dB
        double above;
    };
    const Case cases[] = {
        {"bp 1/2", 0, 0.5, 2.25, 3.75},           {"layered-bp 1/2", 1, 0.5, 1.25, 2.5},
        {"norm-min-sum 1/2", 2, 0.5, 1.5, 2.75},  {"offset-min-sum 1/2", 3, 0.5, 1.5, 2.75},
        {"bp 5/6", 0, 5.0 / 6.0, 3.25, 4.5},      {"layered-bp 5/6", 1, 5.0 / 6.0, 2.5, 4.0},
        {"norm-min-sum 5/6", 2, 5.0 / 6.0, 2.75, 4.0}, {"offset-min-sum 5/6", 3, 5.0 / 6.0, 2.75, 4.0},
    };
    LdpcCodecCache cache;
    for (const Case& c : cases) {
        EXPECT_GE(frameErrorRate(cache, c.algorithm, c.rate, c.below, 40), 0.5) << c.name << " at " << c.below;
        EXPECT_LE(frameErrorRate(cache, c.algorithm, c.rate, c.above, 40), 0.05) << c.name << " at " << c.above;
    }
}

}  // namespace
