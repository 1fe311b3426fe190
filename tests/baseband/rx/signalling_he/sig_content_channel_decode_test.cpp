// Content-channel decoding of HE-SIG-B and EHT-SIG: output lengths per rate,
// DCM copies in the upper half, and channel-state weighting that
// stays on when a tone's weight is exactly 1.
#include "baseband/rx/signalling_he/sig_content_channel_decode.h"

#include <gtest/gtest.h>

#include <random>

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "tests/baseband/rx/signalling_he/sig_reference_coding.h"

namespace {

using sig_ref::Bits;
using ZD::coder::array;
namespace wi = ZD::wlan::internal;

array<creal32_T, 2> tonesOf(const std::vector<creal32_T>& t)
{
    array<creal32_T, 2> a;
    a.set_size(52, static_cast<int>(t.size() / 52));
    for (int i = 0; i < a.numel(); ++i) a[i] = t[static_cast<std::size_t>(i)];
    return a;
}

array<float, 2> weights(float value)
{
    array<float, 2> w;
    w.set_size(52, 1);
    for (float& v : w) v = value;
    return w;
}

Bits randomBits(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    Bits b(static_cast<std::size_t>(n));
    for (signed char& v : b) v = static_cast<signed char>(rng() & 1u);
    return b;
}

TEST(SigContentChannelDecode, BPSKFieldsDecodeToTheirBits)
{
    ZuvevuriruZedudored engine;
    for (int symbols : {1, 4}) {
        const Bits bits = randomBits(26 * symbols, 3u + symbols);
        const array<creal32_T, 2> y = tonesOf(sig_ref::bpskContentChannel(bits));
        const array<creal32_T, 2> before = y;
        array<signed char, 1> out;
        wi::heSIGBDecode(&engine, y, weights(2.0f), 0.1f, 0.5, 1, 52, 52, 0, 0, out);
        ASSERT_EQ(out.numel(), 26 * symbols);
        for (int i = 0; i < out.numel(); ++i) EXPECT_EQ(out[i], bits[static_cast<std::size_t>(i)]) << i;
        // EHT-SIG MCS 0: the same code at rate 1/2.
        double unit[52];
        for (double& u : unit) u = 1.0;
        wi::heSIGBDecode(&engine, y, unit, 0.1f, 1, 52, 52, 0, out);
        for (int i = 0; i < out.numel(); ++i) EXPECT_EQ(out[i], bits[static_cast<std::size_t>(i)]) << i;
        for (int i = 0; i < y.numel(); ++i) EXPECT_EQ(y[i].re, before[i].re);
    }
}

TEST(SigContentChannelDecode, RateTwoThirdsLengths)
{
    // MCS 5: 64-QAM at rate 2/3, two symbols of 312 coded bits give 416 bits.
    ZuvevuriruZedudored engine;
    array<creal32_T, 2> y;
    y.set_size(52, 2);
    for (creal32_T& v : y) v = {0.3f, -0.1f};
    array<signed char, 1> out;
    wi::heSIGBDecode(&engine, y, weights(1.0f), 0.1f, 2.0 / 3.0, 6, 312, 52, 5, 0, out);
    EXPECT_EQ(out.numel(), 416);
}

TEST(SigContentChannelDecode, DCMCopiesAreCombined)
{
    // BPSK with DCM: 26 coded bits per symbol, the upper 26 tones repeat the
    // lower ones turned by (-1)^k. A lower half wiped out
    // is carried by its copy.
    ZuvevuriruZedudored engine;
    const Bits bits = randomBits(26, 9);  // 2 symbols of 13 bits
    const Bits coded = sig_ref::convolve(bits);
    array<creal32_T, 2> y;
    y.set_size(52, 2);
    for (int s = 0; s < 2; ++s) {
        // 13 columns, 2 rows with DCM.
        Bits block(26);
        for (int k = 0; k < 26; ++k)
            block[static_cast<std::size_t>(2 * (k % 13) + k / 13)] = coded[static_cast<std::size_t>(26 * s + k)];
        for (int k = 0; k < 26; ++k) {
            const float v = block[static_cast<std::size_t>(k)] ? 1.0f : -1.0f;
            y[k + 52 * s] = {k % 3 == 0 ? 0.0f : v, 0.0f};
            y[26 + k + 52 * s] = {(k % 2 == 0 ? v : -v), 0.0f};
        }
    }
    array<signed char, 1> out;
    wi::heSIGBDecode(&engine, y, weights(1.0f), 0.5f, 0.5, 1, 26, 26, 0, 1, out);
    ASSERT_EQ(out.numel(), 26);
    for (int i = 0; i < 26; ++i) EXPECT_EQ(out[i], bits[static_cast<std::size_t>(i)]) << i;
    // EHT-SIG MCS 15 is the same DCM field.
    double unit[52];
    for (double& u : unit) u = 1.0;
    wi::heSIGBDecode(&engine, y, unit, 0.5f, 1, 26, 26, 15, out);
    for (int i = 0; i < 26; ++i) EXPECT_EQ(out[i], bits[static_cast<std::size_t>(i)]) << i;
}

TEST(SigContentChannelDecode, WeightingStaysOnWhenOneToneWeighsExactlyOne)
{
    // Tones 0 .. 9 carry the wrong sign with large amplitude but no channel
    // state; the other tones weigh 1 (exactly) or 0.5. Weighting silences the
    // faded tones; without it the field would not decode.
    ZuvevuriruZedudored engine;
    const Bits bits = randomBits(52, 12);
    std::vector<creal32_T> t = sig_ref::bpskContentChannel(bits);
    array<float, 2> w = weights(0.5f);
    w[20] = 1.0f;
    for (int s = 0; s < 2; ++s) {
        for (int k = 0; k < 10; ++k) {
            creal32_T& v = t[static_cast<std::size_t>(52 * s + 4 * k)];
            v = {-20.0f * v.re, 0.0f};
            w[4 * k] = 0.0f;
        }
    }
    array<signed char, 1> out;
    wi::heSIGBDecode(&engine, tonesOf(t), w, 0.1f, 0.5, 1, 52, 52, 0, 0, out);
    ASSERT_EQ(out.numel(), 52);
    for (int i = 0; i < 52; ++i) EXPECT_EQ(out[i], bits[static_cast<std::size_t>(i)]) << i;
}

}  // namespace
