// Once the codec state is warm (its codes built, its work storage grown), the
// LDPC encoder and every decoding method allocate nothing: the second call of
// each is counted by the test program's counting allocator.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "baseband/config/parameters/ldpc_parameters.h"
#include "baseband/fec/ldpc/ldpc_he_parameters.h"
#include "baseband/fec/ldpc/ldpc_ppdu_coding.h"
#include "../../support/allocation_count.h"

namespace {

using namespace ZD::wlan::internal;

// HT, 260 data bits per symbol at rate 5/6, 1500 octets: eight 1944-bit codewords.
struct Packet {
    ZD::LdpcCodewordLayout p;
    coder::array<signed char, 1> data;
    coder::array<float, 1> soft;
};

Packet packet()
{
    Packet out;
    double ncbps = 0;
    double nsym = 0;
    ZD::LdpcCodewordLayout& p = out.p;
    getLDPCparameters(260, 5.0 / 6.0, 1, 8 * 1500 + 16, p.PayloadBitsPerCodeword, p.ShorteningBitsPerCodeword,
                      p.PuncturedBitsPerCodeword, p.RepeatedBitsPerCodeword, ncbps, p.NumCodewords, p.CodewordLength,
                      nsym, p.AvailableBits);
    p.CodeRate = 5.0 / 6.0;
    double payload = 0;
    for (double b : p.PayloadBitsPerCodeword) payload += b;
    out.data.set_size(static_cast<int>(payload));
    std::mt19937 rng(3);
    for (signed char& b : out.data) b = static_cast<signed char>(rng() & 1u);
    return out;
}

void encode(LdpcCodecCache& cache, const Packet& k, coder::array<signed char, 1>& coded)
{
    wlanLDPCEncode(cache, k.data, k.p.PayloadBitsPerCodeword, k.p.CodeRate, k.p.NumCodewords, k.p.CodewordLength,
                   k.p.ShorteningBitsPerCodeword, k.p.PuncturedBitsPerCodeword, k.p.RepeatedBitsPerCodeword,
                   k.p.AvailableBits, coded);
}

// Both terminations: the min-sum decoders take the eight codewords side by side
// in the vector lanes (max) and, with early termination, side by side on
// eight-float vectors or one at a time on sixteen-float ones.
void decode(LdpcCodecCache& cache, const Packet& k, const coder::array<char, 2>& method,
            coder::array<signed char, 1>& decoded)
{
    for (const char* termination : {"max", "early"}) {
        wlanLDPCDecode(cache, k.soft, k.p.PayloadBitsPerCodeword, k.p.CodeRate, k.p.NumCodewords,
                       k.p.CodewordLength, k.p.ShorteningBitsPerCodeword, k.p.PuncturedBitsPerCodeword,
                       k.p.RepeatedBitsPerCodeword, method, 0.75, 6, termination, decoded);
    }
}

coder::array<char, 2> text(const char* s)
{
    coder::array<char, 2> t;
    t.set_size(1, static_cast<int>(std::char_traits<char>::length(s)));
    for (int i = 0; i < t.numel(); ++i) t[i] = s[i];
    return t;
}

TEST(LdpcAllocation, SecondEncodeAllocatesNothing)
{
    LdpcCodecCache cache;
    const Packet k = packet();
    coder::array<signed char, 1> coded;
    long count = 0;
    {
        const zdtest::AllocationCount counting;  // the count sees the first call build its code
        encode(cache, k, coded);
        count = counting.value();
    }
    EXPECT_GT(count, 0);
    const std::vector<signed char> first(coded.begin(), coded.end());
    {
        const zdtest::AllocationCount counting;
        encode(cache, k, coded);
        count = counting.value();
    }
    EXPECT_EQ(count, 0);
    EXPECT_EQ(std::vector<signed char>(coded.begin(), coded.end()), first);
}

class LdpcDecodingAllocation : public ::testing::TestWithParam<const char*> {};

TEST_P(LdpcDecodingAllocation, SecondDecodeAllocatesNothing)
{
    LdpcCodecCache cache;
    Packet k = packet();
    coder::array<signed char, 1> coded;
    encode(cache, k, coded);
    k.soft.set_size(coded.numel());
    std::mt19937 rng(9);
    std::normal_distribution<float> noise(0.0f, 0.4f);
    for (int i = 0; i < coded.numel(); ++i) k.soft[i] = 4.0f * ((coded[i] != 0 ? -1.0f : 1.0f) + noise(rng));
    const coder::array<char, 2> method = text(GetParam());
    coder::array<signed char, 1> decoded;
    decode(cache, k, method, decoded);
    long count = 0;
    {
        const zdtest::AllocationCount counting;
        decode(cache, k, method, decoded);
        count = counting.value();
    }
    EXPECT_EQ(count, 0);
    ASSERT_EQ(decoded.numel(), k.data.numel());
    EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), k.data.begin()));
}

INSTANTIATE_TEST_SUITE_P(EveryMethod, LdpcDecodingAllocation,
                         ::testing::Values("bp", "layered-bp", "norm-min-sum", "offset-min-sum"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name) c = c == '-' ? '_' : c;
                             return name;
                         });

}  // namespace
