// The vector min-sum kernel against the generic one: the same LLRs bit for
// bit, iteration counts and parity results, on every code, with zeros, huge
// values and NaNs mixed into the channel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "baseband/fec/ldpc/ldpc_codec_cache.h"
#include "baseband/fec/ldpc/ldpc_decoders.h"
#include "tests/baseband/fec/ldpc_test_channel.h"

namespace {

namespace ldpc = ZD::comm::internal::ldpc;
using namespace ZD::wlan::internal;

// Runs the generic and the vector kernel on equal copies of one seeded noisy channel and compares
// the LLRs that each writes back in place. The first test gives every run a new workspace and
// crosses each code with four scale and offset pairs, with early termination off and on. The
// second keeps one workspace across codes for the vector kernel, while the generic one gets a new
// workspace each time. The seeds are fixed or follow from the code index, so a failure repeats.
// Both tests skip where the vector kernel cannot run.
TEST(LdpcVectorKernel, MatchesTheGenericKernelBitForBit)
{
    if (!ldpc::layeredVectorKernelAvailable()) GTEST_SKIP() << "no AVX2 on this processor";
    LdpcCodecCache cache;
    struct Variant {
        float scale;
        float offset;
    };
    // Scaling alone, offset alone, neither of the two, and an offset below zero.
    const Variant variants[] = {{0.75f, 0.0f}, {1.0f, 0.5f}, {1.0f, 0.0f}, {1.0f, -0.25f}};
    for (int code = 0; code < kLdpcCodeCount; ++code) {
        const auto& info = ldpcCode(code);
        const auto words = ldpc_test::randomCodewords(cache.encoder, info.rate(), info.codewordLength, 1, 60 + code);
        auto llr = ldpc_test::awgnLlrs(words, info.rate(), 1.5, 70 + code);
        // Exact zeros (the generic rule's zero branches), clamped magnitudes and a NaN.
        std::mt19937 rng(80 + code);
        // Positions are drawn with replacement, so there may be fewer than twelve zeros, and a
        // later write can land on an earlier one.
        for (int i = 0; i < 12; ++i) llr[rng() % llr.size()] = 0.0f;
        llr[rng() % llr.size()] = 3e10f;
        llr[rng() % llr.size()] = -3e10f;
        // Written last, so nothing replaces the NaN; the other codes run without one.
        if (code % 4 == 0) llr[rng() % llr.size()] = NAN;
        const auto tables = ldpc::DecoderTables::of(ldpcDecoderConfigFor(cache.decoder, info.rate(), info.codewordLength));
        for (const Variant& v : variants) {
            for (bool early : {false, true}) {
                std::vector<float> generic = llr;
                std::vector<float> vector = llr;
                std::vector<double> parityGeneric(static_cast<std::size_t>(tables.m));
                std::vector<double> parityVector(static_cast<std::size_t>(tables.m));
                // New for each run, so no state from an earlier variant can hide or cause a
                // difference.
                ldpc::DecoderWorkspace wsGeneric;
                ldpc::DecoderWorkspace wsVector;
                const double itGeneric = ldpc::layeredMinSumGeneric(generic.data(), 5, tables, early, v.scale, v.offset,
                                                                     parityGeneric.data(), wsGeneric);
                const double itVector = ldpc::layeredMinSumVector(vector.data(), 5, tables, early, v.scale, v.offset,
                                                                  parityVector.data(), wsVector);
                ASSERT_EQ(itGeneric, itVector) << "code " << code;
                // Comparing bytes lets a NaN match the same NaN, which == would reject, and tells
                // -0 from +0.
                ASSERT_EQ(std::memcmp(generic.data(), vector.data(), generic.size() * sizeof(float)), 0)
                    << "code " << code << " scale " << v.scale << " offset " << v.offset << " early " << early;
                ASSERT_EQ(parityGeneric, parityVector);
            }
        }
    }
}

TEST(LdpcVectorKernel, ReusedWorkspaceFollowsTheCode)
{
    if (!ldpc::layeredVectorKernelAvailable()) GTEST_SKIP() << "no AVX2 on this processor";
    LdpcCodecCache cache;
    ldpc::DecoderWorkspace shared;
    // Code 2 comes back after code 13, so anything the workspace still holds from another code
    // would show in the LLRs.
    for (int code : {2, 13, 2, 0}) {
        const auto& info = ldpcCode(code);
        const auto words = ldpc_test::randomCodewords(cache.encoder, info.rate(), info.codewordLength, 1, 5);
        const auto llr = ldpc_test::awgnLlrs(words, info.rate(), 2.0, 6);
        const auto tables = ldpc::DecoderTables::of(ldpcDecoderConfigFor(cache.decoder, info.rate(), info.codewordLength));
        std::vector<float> fresh = llr;
        std::vector<float> reused = llr;
        std::vector<double> parity(static_cast<std::size_t>(tables.m));
        ldpc::DecoderWorkspace own;
        // Both calls write to the same parity buffer, since only the LLRs are compared here.
        ldpc::layeredMinSumGeneric(fresh.data(), 4, tables, false, 0.75f, 0.0f, parity.data(), own);
        ldpc::layeredMinSumVector(reused.data(), 4, tables, false, 0.75f, 0.0f, parity.data(), shared);
        ASSERT_EQ(std::memcmp(fresh.data(), reused.data(), fresh.size() * sizeof(float)), 0) << "code " << code;
    }
}

}  // namespace
