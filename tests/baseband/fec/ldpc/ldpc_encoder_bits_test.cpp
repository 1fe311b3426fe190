// The encoder's packing of information bits and writing out of parity
// blocks (every kernel the processor runs against the generic one) over
// lengths around whole words and blocks of every expansion, with elements
// of any non-zero value, and nothing written past the last element.
#include "baseband/fec/ldpc/ldpc_encoder_bits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

namespace wi = ZD::wlan::internal;

TEST(LdpcEncoderBits, PackingGivesEveryElementItsBitAndZerosAfter)
{
    // -128 has only its top bit set, while 1 and 7 have theirs clear. A kernel that looked at the
    // lowest bit or at the sign alone would miss one or the other.
    const signed char kValues[] = {0, 1, 0, -128, 0, 7, 1, 127};
    std::mt19937 rng(11);
    for (const auto& kernel : wi::ldpcBitPackKernels().available()) {
        for (int k : {1, 7, 15, 16, 31, 32, 33, 47, 48, 63, 64, 65, 80, 112, 127, 128, 129, 324, 1620, 1944}) {
            std::vector<signed char> x(static_cast<std::size_t>(k));
            for (signed char& b : x) b = kValues[rng() % 8];
            // The words start with all bits set, so any bit the kernel leaves untouched shows as a
            // wrong 1. It has to clear everything up to word k / 64 + 2: for k = 129 that is five
            // words, with bits 129 to 319 zero.
            std::vector<std::uint64_t> words(static_cast<std::size_t>(k / 64 + 3), ~0ULL);
            kernel.function(x.data(), k, words.data());
            for (int i = 0; i < 64 * static_cast<int>(words.size()); ++i) {
                // The test on i comes first, so x is not read past its end.
                const bool one = i < k && x[static_cast<std::size_t>(i)] != 0;
                ASSERT_EQ((words[static_cast<std::size_t>(i / 64)] >> (i % 64)) & 1U, one ? 1U : 0U)
                    << kernel.name << " " << k << " " << i;
            }
        }
    }
}

TEST(LdpcEncoderBits, BlockKernelsWriteTheGenericElementsAndNoMore)
{
    std::mt19937_64 rng(5);
    for (const auto& kernel : wi::ldpcBlockUnpackKernels().available()) {
        for (int z : {27, 31, 32, 33, 42, 54, 64, 81, 96, 100, 128}) {
            for (int count : {1, 4, 12}) {
                std::vector<wi::LdpcBlock> blocks(static_cast<std::size_t>(count));
                for (wi::LdpcBlock& b : blocks) {
                    const auto high = static_cast<wi::LdpcBlock>(rng());  // drawn before the low half
                    b = (high << 64) | rng();
                    // A shift by the full 128 bits is undefined, so the mask is skipped there. For
                    // smaller z the bits above the block are cleared.
                    if (z < 128) b &= (wi::LdpcBlock(1) << z) - 1;
                }
                const std::size_t n = static_cast<std::size_t>(count) * static_cast<std::size_t>(z);
                // The 64 extra bytes hold a value that is neither 0 nor 1, so a write past element
                // n - 1 shows up when the whole vectors are compared.
                std::vector<unsigned char> expected(n + 64, 0xA5), out(n + 64, 0xA5);
                wi::unpackLdpcBlocksGeneric(blocks.data(), count, z, expected.data());
                kernel.function(blocks.data(), count, z, out.data());
                EXPECT_EQ(out, expected) << kernel.name << " " << z << " " << count;
                // The generic kernel is held to the definition too, because agreement between
                // kernels would not reveal an error they share. With z = 27, element 30 is bit 3
                // of block 1.
                for (std::size_t i = 0; i < n; ++i) {
                    const wi::LdpcBlock b = blocks[i / static_cast<std::size_t>(z)];
                    ASSERT_EQ(expected[i], static_cast<unsigned char>((b >> (i % static_cast<std::size_t>(z))) & 1U));
                }
                for (std::size_t i = n; i < n + 64; ++i) ASSERT_EQ(expected[i], 0xA5);
            }
        }
    }
}

}  // namespace
