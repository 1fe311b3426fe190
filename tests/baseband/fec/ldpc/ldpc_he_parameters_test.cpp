// HE and EHT LDPC codeword parameters against the 802.11 LDPC PPDU encoding
// steps, computed here from their formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "baseband/fec/generated_names.h"
#include "baseband/fec/ldpc/ldpc_he_parameters.h"

namespace {

using ZD::LdpcCodewordLayout;
using ZD::wlan::internal::b_heLDPCParameters;
using ZD::wlan::internal::heLDPCParameters;

struct Input {
    const char* name;
    // Bits per full symbol are `ncbps`, and `ncbpsShort` is the size of one segment. `aInit` runs
    // from 1 to 4 and says how many segments the last symbol fills; `mStbc` is how many symbols
    // count as last, 2 in the STBC row.
    double nsymInit, mStbc, rate, ncbps, ncbpsShort, aInit;
    bool extra;
};

// The standard's steps for one user, written out independently.
struct Expected {
    // `navbits` already includes the extra segment when there is one; the last three are totals
    // over all codewords, not per-codeword values.
    double navbits, ncw, length, nshrt, npunc, nrep;
};

Expected expectedFor(const Input& in)
{
    // Four segments mean the whole symbol, which can exceed 4 * ncbpsShort: 3920 against 4 * 976 =
    // 3904.
    const double ncbpsLast = in.aInit < 4 ? in.aInit * in.ncbpsShort : in.ncbps;
    const double npld = (in.nsymInit - in.mStbc) * in.ncbps * in.rate + in.mStbc * ncbpsLast * in.rate;
    double navbits = (in.nsymInit - in.mStbc) * in.ncbps + in.mStbc * ncbpsLast;
    double ncw = 0;
    double length = 0;
    const double r = in.rate;
    if (navbits <= 648) {
        ncw = 1;
        // The longer codeword is taken only with enough room beyond the payload. For the first row
        // navbits is 3 * 234 + 60 = 762 and npld is 381; in the next branch 762 is below 381 +
        // 732, so the length stays 1296.
        length = navbits >= npld + 912 * (1 - r) ? 1296 : 648;
    } else if (navbits <= 1296) {
        ncw = 1;
        length = navbits >= npld + 1464 * (1 - r) ? 1944 : 1296;
    } else if (navbits <= 1944) {
        ncw = 1;
        length = 1944;
    } else if (navbits <= 2592) {
        ncw = 2;
        length = navbits >= npld + 2916 * (1 - r) ? 1944 : 1296;
    } else {
        ncw = std::ceil(npld / (1944 * r));
        length = 1944;
    }
    // npld can be fractional: 40 * 3920 * 5/6 = 130666.67 bits need 81 codewords, and 131220 -
    // 130666.67 rounds to 553. Without the rounding the total could not be split into whole bits.
    const double nshrt = std::max(0.0, std::round(ncw * length * r - npld));
    // The extra segment is added only after ncw and length are settled. In the a=2 row 2352 bits
    // select two codewords of 1296; the extended 2592 would pass the 2493 threshold and select
    // 1944 instead. Going from three segments to four adds whatever remains of the full symbol.
    if (in.extra) navbits += in.aInit == 3 ? in.mStbc * (in.ncbps - 3 * in.ncbpsShort) : in.mStbc * in.ncbpsShort;
    const double npunc = std::max(0.0, ncw * length - navbits - nshrt);
    // Repetition fills what is left after payload and parity, so it excludes puncturing. In the
    // a=3 row 9828 - 1620 - 7920 leaves 288 bits.
    const double nrep = npunc > 0 ? 0 : std::max(0.0, std::round(navbits - ncw * length * (1 - r)) - npld);
    return {navbits, ncw, length, nshrt, npunc, nrep};
}

// Checks that a total is shared evenly, with the remainder going one bit each to the first
// codewords: 288 over 5 gives 58, 58, 58, 57, 57. A failed ASSERT leaves only this helper, and the
// caller carries on.
void expectSpread(const coder::array<double, 2>& v, double total, double ncw, const std::string& what)
{
    ASSERT_EQ(v.numel(), static_cast<int>(ncw)) << what;
    double sum = 0;
    for (int i = 0; i < v.numel(); ++i) {
        sum += v[i];
        EXPECT_EQ(v[i], std::floor(total / ncw) + (i < std::fmod(total, ncw) ? 1 : 0)) << what << " codeword " << i;
    }
    EXPECT_EQ(sum, total) << what;
}

TEST(LdpcHeParameters, TransmitFormFollowsTheEncodingSteps)
{
    const Input inputs[] = {
        {"one codeword, a=1", 4, 1, 0.5, 234, 60, 1, false},
        {"a=3 extra symbol", 7, 1, 5.0 / 6.0, 1404, 360, 3, true},
        {"a=2 extra symbol", 3, 1, 0.75, 936, 240, 2, true},
        {"a=4 extra symbol", 6, 1, 2.0 / 3.0, 468, 120, 4, true},
        {"STBC a=1 extra symbol", 8, 2, 0.5, 468, 120, 1, true},
        {"many codewords", 40, 1, 5.0 / 6.0, 3920, 976, 4, false},
    };
    bool punctured = false;
    bool repeated = false;
    bool extended = false;
    for (const Input& in : inputs) {
        LdpcCodewordLayout p;
        const double ncbpsLast = in.aInit < 4 ? in.aInit * in.ncbpsShort : in.ncbps;
        heLDPCParameters(in.nsymInit, in.mStbc, in.rate, in.ncbps, in.ncbps * in.rate, in.ncbpsShort, ncbpsLast,
                         ncbpsLast * in.rate, in.aInit, in.extra, p);
        const Expected e = expectedFor(in);
        // Taken from the expected values, so the coverage check at the end does not depend on the
        // function under test.
        punctured |= e.npunc > 0;
        repeated |= e.nrep > 0;
        extended |= in.extra && e.ncw > 1;
        EXPECT_EQ(p.AvailableBits, e.navbits) << in.name;
        EXPECT_EQ(p.NumCodewords, e.ncw) << in.name;
        EXPECT_EQ(p.CodewordLength, e.length) << in.name;
        EXPECT_EQ(p.CodeRate, in.rate);
        EXPECT_EQ(p.CodedBitsPerSymbol, in.ncbps);
        expectSpread(p.ShorteningBitsPerCodeword, e.nshrt, e.ncw, std::string(in.name) + " shortening");
        expectSpread(p.PuncturedBitsPerCodeword, e.npunc, e.ncw, std::string(in.name) + " puncturing");
        expectSpread(p.RepeatedBitsPerCodeword, e.nrep, e.ncw, std::string(in.name) + " repetition");
        for (int i = 0; i < p.PayloadBitsPerCodeword.numel(); ++i) {
            // Shortened positions take up information bits, so each codeword carries length * rate
            // less its own share: 648 - 267 = 381 in the first row.
            EXPECT_EQ(p.PayloadBitsPerCodeword[i], e.length * in.rate - p.ShorteningBitsPerCodeword[i]) << in.name;
        }
    }
    // Guards the table itself: editing the rows must not lose puncturing, repetition, or an extra
    // segment over several codewords.
    EXPECT_TRUE(punctured && repeated && extended);
}

TEST(LdpcHeParameters, ReceiveFormsAgreeWithTheTransmitForm)
{
    const double ncbps = 980 * 4;
    const double ncbpsShort = 244 * 4;
    for (double aInit : {1.0, 2.0, 3.0, 4.0}) {
        for (bool extra : {false, true}) {
            const double last = aInit < 4 ? aInit * ncbpsShort : ncbps;
            LdpcCodewordLayout tx;
            LdpcCodewordLayout he;
            LdpcCodewordLayout eht;
            heLDPCParameters(5, 1, 0.75, ncbps, ncbps * 0.75, ncbpsShort, last, last * 0.75, aInit, extra, tx);
            // The receive forms take the extra-symbol flag as a number, and 0 means none.
            b_heLDPCParameters(5, 1, 0.75, ncbps, ncbps * 0.75, ncbpsShort, last, last * 0.75, aInit, extra ? 1.0 : 0.0,
                               he);
            // This overload has no STBC argument, so it is comparable only because the other two
            // calls pass 1.
            b_heLDPCParameters(5, 0.75, ncbps, ncbps * 0.75, ncbpsShort, last, last * 0.75, aInit, extra ? 2.0 : 0.0,
                               eht);
            for (const LdpcCodewordLayout* r : {&he, &eht}) {
                EXPECT_EQ(r->AvailableBits, tx.AvailableBits) << aInit << extra;
                EXPECT_EQ(r->NumCodewords, tx.NumCodewords);
                // Must hold before the loop, which indexes the receive arrays by the transmit
                // count.
                ASSERT_EQ(r->PuncturedBitsPerCodeword.numel(), tx.PuncturedBitsPerCodeword.numel());
                for (int i = 0; i < tx.PuncturedBitsPerCodeword.numel(); ++i) {
                    EXPECT_EQ(r->PuncturedBitsPerCodeword[i], tx.PuncturedBitsPerCodeword[i]);
                    EXPECT_EQ(r->RepeatedBitsPerCodeword[i], tx.RepeatedBitsPerCodeword[i]);
                }
            }
        }
    }
}

}  // namespace

// The generated record names still reach the records they stand for.
static_assert(std::is_same_v<ZD::cb_struct_T, ZD::LdpcCodewordLayout>);
// Needs the very same type, so a separate struct with identical fields would stop the build.
static_assert(std::is_same_v<ZD::e_struct_T, ZD::LdpcEncoderFactors>);
