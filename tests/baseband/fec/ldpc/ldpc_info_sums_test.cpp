// The block encoder's information-part sums: every kernel the processor runs,
// for each of the sixteen codes, against the sums worked out element by
// element from the prototype (check j of block row r adds information bit
// c * Z + (j + p) mod Z for every block of shift p in block column c), over
// random bits, all ones, and lone ones at the first and last bit of blocks,
// and over payloads shorter than K followed by ones the kernels must not read
// as information bits.
#include "baseband/fec/ldpc/ldpc_info_sums.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

namespace wi = ZD::wlan::internal;

std::vector<wi::LdpcBlock> sumsByElement(const wi::LdpcCode& code, const std::vector<signed char>& bits)
{
    const int z = code.expansion;
    const int mb = code.blockRows;
    std::vector<wi::LdpcBlock> sums(static_cast<std::size_t>(mb), 0);
    for (int c = 0; c < code.blockCols - mb; ++c) {
        for (int r = 0; r < mb; ++r) {
            const int p = code.table[c * mb + r];
            if (p < 0) continue;
            for (int j = 0; j < z; ++j) {
                if (bits[static_cast<std::size_t>(c * z + (j + p) % z)] != 0) {
                    sums[static_cast<std::size_t>(r)] ^= wi::LdpcBlock{1} << j;
                }
            }
        }
    }
    return sums;
}

TEST(LdpcInfoSums, KernelsGiveTheSumsOfEveryCodeElementByElement)
{
    std::mt19937 rng(17);
    for (int index = 0; index < wi::kLdpcCodeCount; ++index) {
        const wi::LdpcCode& code = wi::ldpcCode(index);
        const int k = code.infoBits();
        const int z = code.expansion;
        wi::LdpcInfoPart part;
        wi::describeLdpcInfoPart(code, part);
        std::vector<std::vector<signed char>> patterns;
        std::vector<signed char> random(static_cast<std::size_t>(k));
        for (signed char& b : random) b = static_cast<signed char>(rng() % 3 == 0 ? 0 : (rng() % 2 ? 1 : -5));
        patterns.push_back(random);
        patterns.push_back(std::vector<signed char>(static_cast<std::size_t>(k), 1));
        for (int at : {0, z - 1, z, k - z, k - 1}) {
            std::vector<signed char> lone(static_cast<std::size_t>(k), 0);
            lone[static_cast<std::size_t>(at)] = 1;
            patterns.push_back(lone);
        }
        for (const std::vector<signed char>& full : patterns) {
            for (int payload : {k, k - 1, k - z, k / 2 + 1, 64, 1, 0}) {
                std::vector<signed char> bits = full;
                std::fill(bits.begin() + payload, bits.end(), 0);
                const std::vector<wi::LdpcBlock> expected = sumsByElement(code, bits);
                std::vector<signed char> data(full.begin(), full.begin() + payload);
                data.resize(static_cast<std::size_t>(k) + 64, 1);  // the next codeword's bits
                for (const auto& kernel : wi::ldpcInfoSumKernels().available()) {
                    std::vector<std::uint64_t> words(static_cast<std::size_t>(k / 64 + 3), ~0ULL);
                    std::vector<wi::LdpcBlock> sums(wi::kLdpcMaxBlockRows, ~wi::LdpcBlock{0});
                    kernel.function(part, data.data(), payload, words.data(), sums.data());
                    for (int r = 0; r < code.blockRows; ++r) {
                        ASSERT_TRUE(sums[static_cast<std::size_t>(r)] == expected[static_cast<std::size_t>(r)])
                            << kernel.name << " code " << index << " payload " << payload << " block row " << r;
                    }
                    for (int r = code.blockRows; r < wi::kLdpcMaxBlockRows; ++r) {
                        ASSERT_TRUE(sums[static_cast<std::size_t>(r)] == ~wi::LdpcBlock{0}) << kernel.name << " past mb";
                    }
                }
            }
        }
    }
}

}  // namespace
