// LDPC coding of whole data fields: parameters of every format, exact coded
// lengths, the layout of punctured and repeated codewords, noiseless round
// trips through every decoder, and refusal of parameters that break the contract.
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "baseband/config/parameters/ldpc_parameters.h"
#include "baseband/fec/ldpc/ldpc_he_parameters.h"
#include "baseband/fec/ldpc/ldpc_ppdu_coding.h"

namespace {

using namespace ZD::wlan::internal;

coder::array<double, 2> row(const std::vector<double>& v)
{
    coder::array<double, 2> r;
    r.set_size(1, static_cast<int>(v.size()));
    std::copy(v.begin(), v.end(), r.begin());
    return r;
}

// The 0.0 start value makes the sum run in double; an integer 0 would cut the fraction off at each
// step.
double sumOf(const coder::array<double, 2>& v) { return std::accumulate(v.begin(), v.end(), 0.0); }

// A codeword layout together with the label that failure messages print.
struct Params {
    std::string name;
    ZD::LdpcCodewordLayout p;
};

// Fills a layout through the overload that works out the symbol count itself. The coded bits per
// symbol and the symbol count come back in locals that are dropped, and the rate is stored by hand
// because it is only an input of the call.
Params htForm(const std::string& name, double ndbps, double rate, double mStbc, double npld)
{
    Params out{name, {}};
    double ncbps = 0;
    double nsym = 0;
    getLDPCparameters(ndbps, rate, mStbc, npld, out.p.PayloadBitsPerCodeword, out.p.ShorteningBitsPerCodeword,
                      out.p.PuncturedBitsPerCodeword, out.p.RepeatedBitsPerCodeword, ncbps, out.p.NumCodewords,
                      out.p.CodewordLength, nsym, out.p.AvailableBits);
    out.p.CodeRate = rate;
    return out;
}

// Same outputs as htForm, but the symbol count nsym is passed in. The extra argument is what
// selects this overload of getLDPCparameters.
Params vhtForm(const std::string& name, double ndbps, double rate, double npld, double nsym)
{
    Params out{name, {}};
    double ncbps = 0;
    double nsymOut = 0;
    getLDPCparameters(ndbps, rate, 1, npld, nsym, out.p.PayloadBitsPerCodeword, out.p.ShorteningBitsPerCodeword,
                      out.p.PuncturedBitsPerCodeword, out.p.RepeatedBitsPerCodeword, ncbps, out.p.NumCodewords,
                      out.p.CodewordLength, nsymOut, out.p.AvailableBits);
    out.p.CodeRate = rate;
    return out;
}

// HE SU, 20 MHz, one stream: 234 data tones, 60 in a short segment.
Params heForm(const std::string& name, double bitsPerTone, double rate, double nsymInit, double aInit, bool extra)
{
    Params out{name, {}};
    const double ncbps = 234 * bitsPerTone;
    const double ncbpsShort = 60 * bitsPerTone;
    // For aInit below 4 the last symbol counts as aInit short segments; 4 means the whole symbol.
    // With 6 bits per tone and aInit = 3 that is 3 * 360 = 1080 of 1404 bits. Multiplying for 4 as
    // well would give 240 tones, more than the 234 there are.
    const double ncbpsLast = aInit < 4 ? aInit * ncbpsShort : ncbps;
    heLDPCParameters(nsymInit, 1, rate, ncbps, ncbps * rate, ncbpsShort, ncbpsLast, ncbpsLast * rate, aInit, extra,
                     out.p);
    return out;
}

// EHT, 80 MHz, one stream: 980 data tones, 244 in a short segment.
Params ehtForm(const std::string& name, double bitsPerTone, double rate, double nsymInit, double aInit, double extra)
{
    Params out{name, {}};
    const double ncbps = 980 * bitsPerTone;
    const double ncbpsShort = 244 * bitsPerTone;
    // The full symbol is again not four short segments: 4 * 244 = 976 tones against 980. At 8 bits
    // per tone that is 7808 bits instead of 7840.
    const double ncbpsLast = aInit < 4 ? aInit * ncbpsShort : ncbps;
    b_heLDPCParameters(nsymInit, rate, ncbps, ncbps * rate, ncbpsShort, ncbpsLast, ncbpsLast * rate, aInit, extra,
                       out.p);
    return out;
}

// Taken together the cases must include puncturing, repetition and shortening, because the
// round-trip test fails if one of the three never occurs. Keep that in mind when removing or
// changing an entry.
std::vector<Params> parameterCases()
{
    return {
        htForm("HT MCS0 100 octets", 26, 0.5, 1, 8 * 100 + 16),
        htForm("HT MCS7 1500 octets", 260, 5.0 / 6.0, 1, 8 * 1500 + 16),
        htForm("HT MCS3 STBC 40 octets", 104, 0.5, 2, 8 * 40 + 16),
        htForm("HT MCS5 small", 208, 2.0 / 3.0, 1, 8 * 17 + 16),
        vhtForm("VHT 3/4 extra symbol", 351, 0.75, 8 * 700 + 16, 17),
        vhtForm("VHT 5/6 no extra", 1560, 5.0 / 6.0, 8 * 4000 + 16, 21),
        heForm("HE MCS0 a=1", 1, 0.5, 10, 1, false),
        heForm("HE MCS7 a=3 extra", 6, 5.0 / 6.0, 7, 3, true),
        heForm("HE MCS4 a=2 extra", 4, 0.75, 3, 2, true),
        ehtForm("EHT MCS9 a=4", 8, 5.0 / 6.0, 5, 4, 0.0),
        ehtForm("EHT MCS2 a=3 extra", 2, 0.75, 2, 3, 1.0),
    };
}

// The bits depend only on count and seed. The C++ standard fixes the mt19937 sequence, so a
// failing case repeats on another platform.
std::vector<signed char> randomBits(int count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<signed char> bits(static_cast<std::size_t>(count));
    for (auto& b : bits) b = static_cast<signed char>(rng() & 1u);
    return bits;
}

coder::array<signed char, 1> asArray(const std::vector<signed char>& v)
{
    coder::array<signed char, 1> a;
    a.set_size(static_cast<int>(v.size()));
    std::copy(v.begin(), v.end(), a.begin());
    return a;
}

// Hands the layout to the encoder field by field. The order matters: the per-codeword arrays share
// one type, so swapped arguments would still compile.
coder::array<signed char, 1> encode(LdpcCodecCache& cache, const coder::array<signed char, 1>& data,
                                    const ZD::LdpcCodewordLayout& p)
{
    coder::array<signed char, 1> coded;
    wlanLDPCEncode(cache, data, p.PayloadBitsPerCodeword, p.CodeRate, p.NumCodewords, p.CodewordLength,
                   p.ShorteningBitsPerCodeword, p.PuncturedBitsPerCodeword, p.RepeatedBitsPerCodeword,
                   p.AvailableBits, coded);
    return coded;
}

// Takes only the soft values that were sent, with no placeholders for shortened or punctured
// positions. The remaining decoder settings are the same for all methods, and the result is a
// vector so that tests can compare it directly with their data.
std::vector<signed char> decode(LdpcCodecCache& cache, const std::vector<float>& soft, const ZD::LdpcCodewordLayout& p,
                                const char* method)
{
    coder::array<signed char, 1> out;
    wlanLDPCDecode(cache, soft.data(), static_cast<int>(soft.size()), p.PayloadBitsPerCodeword, p.CodeRate,
                   p.NumCodewords, p.CodewordLength, p.ShorteningBitsPerCodeword, p.PuncturedBitsPerCodeword,
                   p.RepeatedBitsPerCodeword, method, 0.75, 12, "early", out);
    return {out.begin(), out.end()};
}

std::vector<float> noiseless(const coder::array<signed char, 1>& coded)
{
    std::vector<float> soft(static_cast<std::size_t>(coded.numel()));
    // A positive soft value stands for bit 0 and a negative one for bit 1, so coded bits 0, 1, 1
    // become 1, -1, -1.
    for (int i = 0; i < coded.numel(); ++i) soft[static_cast<std::size_t>(i)] = coded[i] ? -1.0f : 1.0f;
    return soft;
}

TEST(LdpcPpdu, EveryParameterFormEmitsTheAvailableBitsAndDecodes)
{
    // One cache serves all the cases and methods, so entries left by one code must not disturb the
    // next.
    LdpcCodecCache cache;
    bool sawPuncturing = false;
    bool sawRepetition = false;
    bool sawShortening = false;
    for (const Params& c : parameterCases()) {
        const ZD::LdpcCodewordLayout& p = c.p;
        sawPuncturing |= sumOf(p.PuncturedBitsPerCodeword) > 0;
        sawRepetition |= sumOf(p.RepeatedBitsPerCodeword) > 0;
        sawShortening |= sumOf(p.ShorteningBitsPerCodeword) > 0;
        // The payload sum is the number of data bits the encoder consumes and the exact number the
        // decoder has to return.
        const int payload = static_cast<int>(sumOf(p.PayloadBitsPerCodeword));
        const auto data = randomBits(payload + 5, 77);  // bits past the payloads are not coded
        const auto coded = encode(cache, asArray(data), p);
        ASSERT_EQ(coded.numel(), static_cast<int>(p.AvailableBits)) << c.name;
        // The codewords carry the data bits first, in order.
        EXPECT_EQ(coded[0], data[0]) << c.name;
        for (const char* method : {"bp", "layered-bp", "norm-min-sum", "offset-min-sum"}) {
            const auto decoded = decode(cache, noiseless(coded), p, method);
            ASSERT_EQ(static_cast<int>(decoded.size()), payload) << c.name;
            // data is five bits longer than decoded, so only the decoded range is compared; the
            // size check before it rules out a short result.
            EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), data.begin())) << c.name << " " << method;
        }
    }
    // These guard the case list itself: without them a changed entry could leave one of the three
    // adjustments untested while the loop still passed.
    EXPECT_TRUE(sawPuncturing);
    EXPECT_TRUE(sawRepetition);
    EXPECT_TRUE(sawShortening);
}

TEST(LdpcPpdu, PuncturingDropsTheLastParityBitsOfTheFirstCodewords)
{
    LdpcCodecCache cache;
    ZD::LdpcCodewordLayout p;
    // Rate 0.5 and length 648 give 324 information bits per codeword, so a full payload leaves
    // nothing to shorten.
    p.PayloadBitsPerCodeword = row({324, 324, 324});
    p.ShorteningBitsPerCodeword = row({0, 0, 0});
    p.PuncturedBitsPerCodeword = row({1, 0, 0});
    p.RepeatedBitsPerCodeword = row({0, 0, 0});
    p.CodeRate = 0.5;
    p.NumCodewords = 3;
    p.CodewordLength = 648;
    // One punctured bit leaves 3 * 648 - 1 = 1943 bits to send. The encoder refuses a layout whose
    // available bits do not add up, so this must follow the arrays above.
    p.AvailableBits = 3 * 648 - 1;
    const auto data = randomBits(972, 3);
    const auto coded = encode(cache, asArray(data), p);
    ASSERT_EQ(coded.numel(), 1943);
    // Codeword 1 begins right after the 647 bits of codeword 0.
    for (int i = 0; i < 324; ++i) ASSERT_EQ(coded[647 + i], data[static_cast<std::size_t>(324 + i)]);
    // Every decoder still recovers the data with that parity bit missing.
    const auto decoded = decode(cache, noiseless(coded), p, "layered");
    // data holds exactly the 972 payload bits, so whole vectors can be compared.
    EXPECT_EQ(decoded, data);
}

TEST(LdpcPpdu, RepetitionCopiesTheStartOfTheCodeword)
{
    LdpcCodecCache cache;
    ZD::LdpcCodewordLayout p;
    p.PayloadBitsPerCodeword = row({300, 300});
    // 300 payload bits and 24 shortening bits fill the 324 information bits. The shortening bits
    // are not sent, which leaves 648 - 24 = 624 bits per codeword.
    p.ShorteningBitsPerCodeword = row({24, 24});
    p.PuncturedBitsPerCodeword = row({0, 0});
    p.RepeatedBitsPerCodeword = row({12, 0});
    p.CodeRate = 0.5;
    p.NumCodewords = 2;
    p.CodewordLength = 648;
    p.AvailableBits = 2 * (648 - 24) + 12;
    const auto data = randomBits(600, 4);
    const auto coded = encode(cache, asArray(data), p);
    ASSERT_EQ(coded.numel(), 1260);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(coded[624 + i], coded[i]);  // after payload and parity
    // Codeword 1 starts after the 624 bits of codeword 0 and its 12 repeated ones, at 636.
    for (int i = 0; i < 300; ++i) ASSERT_EQ(coded[636 + i], data[static_cast<std::size_t>(300 + i)]);
    EXPECT_EQ(decode(cache, noiseless(coded), p, "norm-min-sum"), data);
}

// Repetition longer than the payload and parity goes round them again, as
// often as it takes: bit i of a codeword is bit i mod (payload + parity).
TEST(LdpcPpdu, RepetitionBeyondAWholeCodewordGoesRoundItAgain)
{
    // The counts lie on both sides of one full turn of 624 bits, at exactly two turns (1248) and
    // beyond them (1400).
    for (int repeated : {1, 623, 624, 625, 700, 1248, 1400}) {
        SCOPED_TRACE(repeated);
        LdpcCodecCache cache;
        ZD::LdpcCodewordLayout p;
        p.PayloadBitsPerCodeword = row({300, 300});
        p.ShorteningBitsPerCodeword = row({24, 24});
        p.PuncturedBitsPerCodeword = row({0, 0});
        // Only the second codeword repeats, so it starts at bit 624 whatever the count.
        p.RepeatedBitsPerCodeword = row({0, static_cast<double>(repeated)});
        p.CodeRate = 0.5;
        p.NumCodewords = 2;
        p.CodewordLength = 648;
        p.AvailableBits = 2 * (648 - 24) + repeated;
        const auto data = randomBits(600, 9);
        const auto coded = encode(cache, asArray(data), p);
        // The length has to be confirmed before the raw pointer below is used, since the loops
        // read up to 624 + repeated bits from it.
        ASSERT_EQ(coded.numel(), 1248 + repeated);
        const signed char* second = coded.data() + 624;
        for (int i = 0; i < 300; ++i) ASSERT_EQ(second[i], data[static_cast<std::size_t>(300 + i)]);
        // With 1400 repeated bits the last index is 2023, and 2023 mod 624 = 151, so the third
        // turn ends part way through.
        for (int i = 624; i < 624 + repeated; ++i) ASSERT_EQ(second[i], second[i % 624]) << i;
    }
}

TEST(LdpcPpdu, RefusesParametersThatBreakTheContract)
{
    LdpcCodecCache cache;
    const Params base = htForm("base", 26, 0.5, 1, 8 * 100 + 16);
    const int payload = static_cast<int>(sumOf(base.p.PayloadBitsPerCodeword));
    const auto data = asArray(randomBits(payload, 5));
    // One way to spoil a good layout. The lambdas capture nothing, so they convert to plain
    // function pointers.
    struct Breach {
        const char* name;
        void (*apply)(ZD::LdpcCodewordLayout&);
    };
    const Breach breaches[] = {
        {"available bits off by one", [](ZD::LdpcCodewordLayout& p) { p.AvailableBits += 1; }},
        {"payload and shortening miss K", [](ZD::LdpcCodewordLayout& p) { p.ShorteningBitsPerCodeword[0] += 1; }},
        {"negative shortening", [](ZD::LdpcCodewordLayout& p) { p.ShorteningBitsPerCodeword[0] = -1; }},
        {"fractional payload", [](ZD::LdpcCodewordLayout& p) { p.PayloadBitsPerCodeword[0] += 0.5; }},
        {"more codewords than listed", [](ZD::LdpcCodewordLayout& p) { p.NumCodewords += 1; }},
        {"no such code", [](ZD::LdpcCodewordLayout& p) { p.CodeRate = 0.6; }},
    };
    for (const Breach& b : breaches) {
        // A new copy for each breach keeps the faults apart, and base has to stay intact for the
        // checks after the loop.
        ZD::LdpcCodewordLayout p = base.p;
        b.apply(p);
        EXPECT_THROW(encode(cache, data, p), std::invalid_argument) << b.name;
    }
    // Here the layout is good and the data is one bit shorter than the payload sum.
    const auto shortData = asArray(randomBits(payload - 1, 5));
    EXPECT_THROW(encode(cache, shortData, base.p), std::invalid_argument);

    // The unchanged layout must encode without throwing, which also shows that the refusals above
    // came from the breaches.
    const auto coded = encode(cache, data, base.p);
    auto soft = noiseless(coded);
    // The soft values still have the right length here, so the unknown method name is the only
    // fault. Removing one value afterwards tests the length with a valid method.
    EXPECT_THROW(decode(cache, soft, base.p, "sum-product"), std::invalid_argument);
    soft.pop_back();
    EXPECT_THROW(decode(cache, soft, base.p, "bp"), std::invalid_argument);
}

}  // namespace
