// The early-termination test on the hard decisions: a codeword passes, and a
// word with flipped decisions fails first at the lowest check that sees an
// odd number of them. Codes with a block layout take the packed check; the
// same tables without the layout walk the edges, and both must agree, with
// every kernel the processor runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "baseband/fec/ldpc/ldpc_codec_cache.h"
#include "baseband/fec/ldpc/ldpc_decoders.h"
#include "baseband/fec/ldpc/ldpc_kernel_registry.h"
#include "tests/baseband/fec/ldpc_test_channel.h"

namespace {

namespace ldpc = ZD::comm::internal::ldpc;
using namespace ZD::wlan::internal;

// The lowest check whose variables among `flipped` are odd in number, from the edge lists.
int lowestOddCheck(const ldpc::DecoderTables& t, const std::vector<int>& flipped)
{
    for (int i = 0; i < t.m; ++i) {
        int count = 0;
        for (int k = 0; k < t.checkDegree[i]; ++k)
            count += static_cast<int>(std::count(flipped.begin(), flipped.end(), t.edgeColumn[t.checkStart[i] + k]));
        if (count % 2 != 0) return i;
    }
    return -1;
}

TEST(LdpcFirstFailingCheck, PackedBlocksAndEdgeWalkFindTheLowestOddCheck)
{
    LdpcCodecCache cache;
    for (int code = 0; code < kLdpcCodeCount; ++code) {
        const auto& info = ldpcCode(code);
        const auto words = ldpc_test::randomCodewords(cache.encoder, info.rate(), info.codewordLength, 1, 30 + code);
        const std::vector<float> clean = ldpc_test::cleanLlrs(words);
        const auto packed = ldpc::DecoderTables::of(ldpcDecoderConfigFor(cache.decoder, info.rate(), info.codewordLength));
        ASSERT_NE(packed.layout, nullptr) << "code " << code;
        ldpc::DecoderTables walked = packed;
        walked.layout = nullptr;
        const int n = packed.n;
        const int z = packed.layout->z;
        std::mt19937 rng(90 + code);
        // Flips at the ends of the word and of a block (the rotation's wrap), random
        // pairs and triples, and flips that cancel in every check.
        std::vector<std::vector<int>> cases = {{}, {0}, {n - 1}, {z - 1}, {z}, {n - z}, {0, z - 1}, {3, 3}};
        for (int i = 0; i < 40; ++i) {
            std::vector<int> f(1 + i % 3);
            for (int& j : f) j = static_cast<int>(rng() % static_cast<unsigned>(n));
            cases.push_back(f);
        }
        for (const auto& flipped : cases) {
            std::vector<float> llr = clean;
            for (int j : flipped) llr[j] = -llr[j];
            // Decisions also from zeros (bit 1 either sign) and NaN (bit 0), magnitudes unchanged otherwise.
            for (int j = 0; j < n; j += 97) llr[j] = llr[j] > 0.0f ? NAN : (j % 2 ? -0.0f : 0.0f);
            const int expected = lowestOddCheck(packed, flipped);
            EXPECT_EQ(ldpc::firstFailingCheck(llr.data(), packed), expected) << "code " << code;
            EXPECT_EQ(ldpc::firstFailingCheck(llr.data(), walked), expected) << "code " << code;
            for (const auto& kernel : ldpc::firstFailingCheckRegistry().available()) {
                EXPECT_EQ(kernel.function(llr.data(), packed), expected) << kernel.name << " code " << code;
                EXPECT_EQ(kernel.function(llr.data(), walked), expected) << kernel.name << " code " << code;
            }
            std::vector<double> parity(static_cast<std::size_t>(packed.m), 7.0);
            EXPECT_EQ(ldpc::parityFails(llr.data(), packed, parity.data()), expected >= 0);
            std::vector<double> marked(parity.size(), 0.0);
            if (expected >= 0) marked[expected] = 1.0;
            EXPECT_EQ(parity, marked) << "code " << code;
        }
    }
}

}  // namespace
