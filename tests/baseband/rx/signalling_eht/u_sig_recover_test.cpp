// U-SIG: subchannel copies folded per 80 MHz subblock, and the bits of every
// subblock with its own check flag, soft and hard, from fields encoded with
// the standard's code, interleaver and BPSK.
#include "baseband/rx/signalling_eht/u_sig_recover.h"

#include <gtest/gtest.h>

#include <random>

#include "baseband/config/formats/config_text.h"
#include "tests/baseband/rx/signalling_he/sig_reference_coding.h"

namespace {

using sig_ref::Bits;
using ZD::coder::array;

// Reads exactly four characters, so the text must have at least that many; the remaining settings
// stay zero.
trackingRecoveryConfig decision(const char* text)
{
    trackingRecoveryConfig o{};
    for (int i = 0; i < 4; ++i) o.DemapperDecision[static_cast<std::size_t>(i)] = text[i];
    return o;
}

TEST(USIGRecover, MergingFoldsEverySubblockOnItsOwn)
{
    // Sixteen subchannels of 52 tones make 832 rows. Each input carries its own linear index as
    // real part, so a merged value names the row it came from; the indices stay below 2^24 and are
    // exact in float.
    array<creal32_T, 3> x, h, mx, mh;
    x.set_size(832, 2, 1);
    h.set_size(832, 1, 1);
    for (int i = 0; i < x.numel(); ++i) x[i] = {static_cast<float>(i), 0.0f};
    for (int i = 0; i < h.numel(); ++i) h[i] = {static_cast<float>(i), 1.0f};
    ZD::wlan::internal::ehtMergeUSIGSubchannels(x, h, ZD::config::makeText("CBW320"), mx, mh);
    ASSERT_EQ(mx.size(0), 208);
    ASSERT_EQ(mx.size(1), 2);
    ASSERT_EQ(mx.size(2), 4);
    // Subblock 1 (rows 52 .. 103 of the result), its third subchannel copy.
    EXPECT_EQ(mx.at(52, 0, 2).re, 208.0f + 2 * 52.0f);
    // Result row 52 is the first tone of subblock 1, whose input begins at row 208; its third copy
    // lies two subchannels on, at 208 + 104 = 312.
    EXPECT_EQ(mh.at(52, 0, 2).re, 208.0f + 2 * 52.0f);

    // Copies and antennas share the third dimension: 4 copies x 2 antennas = 8.
    x.set_size(208, 2, 2);
    h.set_size(208, 1, 2);
    ZD::wlan::internal::ehtMergeUSIGSubchannels(x, h, ZD::config::makeText("CBW80"), mx, mh);
    EXPECT_EQ(mx.size(0), 52);
    EXPECT_EQ(mx.size(2), 8);

    x.set_size(52, 2, 1);
    h.set_size(52, 1, 1);
    for (int i = 0; i < x.numel(); ++i) x[i] = {static_cast<float>(i), 0.0f};
    ZD::wlan::internal::ehtMergeUSIGSubchannels(x, h, ZD::config::makeText("CBW20"), mx, mh);
    ASSERT_EQ(mx.numel(), x.numel());
    for (int i = 0; i < x.numel(); ++i) EXPECT_EQ(mx[i].re, x[i].re);
}

TEST(USIGRecover, EverySubblockDecodedAndCheckedApart)
{
    std::mt19937 rng(5);
    std::vector<Bits> contents;
    array<creal32_T, 3> y;
    y.set_size(208, 2, 1);
    for (int b = 0; b < 4; ++b) {
        Bits c(52, 0);
        for (int i = 0; i < 42; ++i) c[static_cast<std::size_t>(i)] = static_cast<signed char>(rng() & 1u);
        sig_ref::closeBlock(c, 0, 42);
        contents.push_back(c);
        Bits sent = c;
        // Flipped after the reference is stored but before the coding, so the tones still form a
        // valid codeword and the failure can come from the check alone.
        if (b == 1) sent[10] ^= 1;  // the second subblock's content no longer matches its check
        const std::vector<creal32_T> t = sig_ref::bpsk(sig_ref::interleave52(sig_ref::convolve(sent)));
        for (int s = 0; s < 2; ++s) {
            // Column-major: tone k of subblock b in symbol s lies at 52b + k + 208s, while t holds
            // 52 points per symbol.
            for (int k = 0; k < 52; ++k) y[52 * b + k + 208 * s] = t[static_cast<std::size_t>(52 * s + k)];
        }
    }
    for (const char* text : {"soft", "hard", "HARD"}) {
        SCOPED_TRACE(text);
        array<signed char, 2> bits;
        array<bool, 2> failed;
        ehtUSIGBitRecover_mod(y, 0.1f, decision(text), bits, failed);
        ASSERT_EQ(bits.size(0), 52);
        ASSERT_EQ(bits.size(1), 4);
        ASSERT_EQ(failed.numel(), 4);
        for (int b = 0; b < 4; ++b) {
            EXPECT_EQ(failed[b], b == 1) << b;
            // The stored contents lack the flip at bit 10, so this subblock is judged by its flag
            // alone.
            if (b == 1) continue;
            for (int i = 0; i < 52; ++i)
                EXPECT_EQ(bits.at(i, b), contents[static_cast<std::size_t>(b)][static_cast<std::size_t>(i)]);
        }
    }
}

}  // namespace
