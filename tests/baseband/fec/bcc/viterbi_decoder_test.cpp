/*
 * Round-trips seeded random messages through the convolutional encoder and the hard and soft
 * Viterbi decoders, and checks edge behaviour with hand-built inputs. Coded bits come out of the
 * encoder as floats 0/1 for vitdec, or are mapped to +1/-1 for b_vitdec. The decoded column is
 * then compared exactly with the message. Other tests compare the register decoder with the
 * traceback decoder on inputs that need not decode correctly, and check output shapes, clipping,
 * tie-breaking and a single add-compare-select step. The fixed seeds make a failure repeatable.
 */
#include "baseband/fec/bcc/bcc_encoder.h"
#include "baseband/fec/bcc/viterbi_decoder.h"

#include "../fec_test_support.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <random>

namespace {

using fec_test::column;
using fec_test::values;

// The pattern runs over coded positions, two per message bit, and a 0 marks a position that is not
// sent. {1, 1, 1, 0} covers two message bits and sends three values, hence rate 2/3. The depth is
// the traceback length in decoder steps, one step per message bit.
struct RateCase {
    const char* name;
    double rate;
    std::vector<double> pattern;
    double depth;
};

const RateCase kRates[] = {
    {"1/2", 0.5, {1, 1}, 30},
    {"2/3", 2.0 / 3.0, {1, 1, 1, 0}, 45},
    {"3/4", 0.75, {1, 1, 1, 0, 0, 1}, 60},
    {"5/6", 5.0 / 6.0, {1, 1, 1, 0, 0, 1, 1, 0, 0, 1}, 90},
};

// Punctured positions are dropped, not zero-filled: 60 bits at rate 3/4 give 120 positions, of
// which 80 values remain. The decoder therefore has to be given the same pattern to line the
// values up again.
std::vector<float> encodeAsHard(const std::vector<signed char>& bits, const std::vector<double>& pattern)
{
    coder::array<signed char, 2> coded;
    ZD::convenc(column(bits), column(pattern), coded);
    std::vector<float> out;
    for (signed char b : values(coded)) out.push_back(static_cast<float>(b));
    return out;
}

// Bit 0 becomes +1 and bit 1 becomes -1, the sign convention b_vitdec expects.
std::vector<float> asSoft(const std::vector<float>& hard)
{
    std::vector<float> out;
    for (float b : hard) out.push_back(1.0f - 2.0f * b);
    return out;
}

std::vector<float> decodedAsBits(const coder::array<float, 2>& decoded) { return values(decoded); }

// Decisions come back as floats holding exactly 0 or 1, so widening the message allows comparison
// without a tolerance.
std::vector<float> asFloat(const std::vector<signed char>& bits)
{
    return std::vector<float>(bits.begin(), bits.end());
}

TEST(Viterbi, NoiselessStreamsDecodeToTheMessageAtEveryRate)
{
    for (const RateCase& r : kRates) {
        // Every length is a multiple of 30, so it fills whole pattern periods of 1, 2, 3 and 5
        // message bits and the decoder returns exactly one step per message bit.
        for (int length : {60, 90, 300, 3000}) {
            const std::vector<signed char> bits = fec_test::randomBits(length, static_cast<std::uint32_t>(length));
            const std::vector<float> hard = encodeAsHard(bits, r.pattern);
            coder::array<float, 2> decoded;
            ZD::vitdec(column(hard), r.depth, column(r.pattern), decoded);
            EXPECT_EQ(decodedAsBits(decoded), asFloat(bits)) << r.name << " hard, " << length << " bits";
            ZD::b_vitdec(column(asSoft(hard)), r.depth, column(r.pattern), decoded);
            EXPECT_EQ(decodedAsBits(decoded), asFloat(bits)) << r.name << " soft, " << length << " bits";
        }
    }
}

TEST(Viterbi, CorrectsScatteredErrors)
{
    const std::vector<signed char> bits = fec_test::randomBits(400, 5);
    std::vector<float> hard = encodeAsHard(bits, {1, 1});
    // Flips 20 of the 800 coded values, at 10, 50, ... 770. Neighbouring errors are 20 steps
    // apart, which leaves the code room to recover from each before the next.
    for (std::size_t i = 10; i < hard.size(); i += 40) hard[i] = 1.0f - hard[i];
    coder::array<float, 2> decoded;
    ZD::vitdec(column(hard), 30, column<double>({1, 1}), decoded);
    EXPECT_EQ(decodedAsBits(decoded), asFloat(bits));
}

// Streams with noise, odd lengths, tracebacks longer than the stream, and hard
// values other than 0/1 (which leave states unreached): the register decoder and
// the traceback decoder must decide every bit alike.
TEST(Viterbi, RegisterDecoderDecidesLikeTheTraceback)
{
    // One generator feeds all trials in turn, so changing the loops or their order changes the
    // noise of every later trial.
    std::mt19937 rng(1234);
    std::normal_distribution<float> noise(0.0f, 0.9f);
    std::uniform_int_distribution<int> wild(-3, 4);
    // 63 and 64, and 127 and 128, sit on either side of one and two 64-bit words, where a register
    // of decisions runs out of room.
    const double depths[] = {0, 1, 24, 30, 45, 60, 63, 64, 90, 127, 128, 150};
    int trial = 0;
    for (const RateCase& r : kRates) {
        for (double depth : depths) {
            for (int length : {1, 7, 36, 240, 1201}) {
                ++trial;
                const std::vector<signed char> bits = fec_test::randomBits(length, static_cast<std::uint32_t>(trial));
                const std::vector<float> hard = encodeAsHard(bits, r.pattern);
                std::vector<float> soft = asSoft(hard);
                std::vector<float> wildHard = hard;
                for (float& v : soft) v += noise(rng);
                for (std::size_t i = 0; i < wildHard.size(); i += 3) wildHard[i] = static_cast<float>(wild(rng));
                // The decoders get an output pointer without a length, so the buffers must be
                // sized first. Hard and soft streams have equally many values, and one count
                // serves both.
                const int steps = ZD::wlan::internal::viterbiStepCount(static_cast<int>(soft.size()),
                                                                       r.pattern.data(), static_cast<int>(r.pattern.size()));
                // The two fills differ from each other and from any decision, so a step left
                // unwritten by either soft decoder shows up as a mismatch.
                std::vector<float> fast(static_cast<std::size_t>(steps), -1.0f);
                std::vector<float> slow(static_cast<std::size_t>(steps), -2.0f);
                const int g = static_cast<int>(r.pattern.size());
                const int n = static_cast<int>(soft.size());
                ZD::wlan::internal::viterbiDecodeSoft(soft.data(), n, r.pattern.data(), g, depth, fast.data());
                ZD::wlan::internal::viterbiDecodeSoftTraceback(soft.data(), n, r.pattern.data(), g, depth, slow.data());
                EXPECT_EQ(fast, slow) << r.name << " soft, depth " << depth << ", " << length << " bits";
                ZD::wlan::internal::viterbiDecodeHard(wildHard.data(), n, r.pattern.data(), g, depth, fast.data());
                ZD::wlan::internal::viterbiDecodeHardTraceback(wildHard.data(), n, r.pattern.data(), g, depth,
                                                               slow.data());
                EXPECT_EQ(fast, slow) << r.name << " hard, depth " << depth << ", " << length << " bits";
            }
        }
    }
}

TEST(Viterbi, StreamShorterThanTheTracebackDecodesEveryStep)
{
    // One short symbol's worth of steps against a depth of 30 .. 90.
    for (const RateCase& r : kRates) {
        // Counts pattern periods, not bits: 12 at rate 5/6 is 60 message bits, still below that
        // rate's depth of 90.
        for (int length : {1, 5, 12, 29}) {
            // a whole number of pattern periods of message bits
            const int periodBits = static_cast<int>(r.pattern.size()) / 2;
            const std::vector<signed char> message = fec_test::randomBits(length * periodBits, 99);
            const std::vector<float> hard = encodeAsHard(message, r.pattern);
            coder::array<float, 2> decoded;
            ZD::vitdec(column(hard), r.depth, column(r.pattern), decoded);
            EXPECT_EQ(decodedAsBits(decoded), asFloat(message)) << r.name << " hard, " << message.size() << " bits";
            ZD::b_vitdec(column(asSoft(hard)), r.depth, column(r.pattern), decoded);
            EXPECT_EQ(decodedAsBits(decoded), asFloat(message)) << r.name << " soft, " << message.size() << " bits";
        }
    }
}

TEST(Viterbi, OutputShapes)
{
    coder::array<float, 2> decoded;
    // An empty stream must still give a 0 by 1 array, not a 0 by 0 one.
    ZD::vitdec(coder::array<float, 1>(), 30, column<double>({1, 1}), decoded);
    EXPECT_EQ(decoded.size(0), 0);
    EXPECT_EQ(decoded.size(1), 1);
    ZD::b_vitdec(coder::array<float, 1>(), 30, column<double>({1, 1}), decoded);
    EXPECT_EQ(decoded.size(0), 0);
    EXPECT_EQ(decoded.size(1), 1);

    // One value under a pattern of two kept positions: one step, held as a row.
    ZD::b_vitdec(column<float>({-1.0f}), 30, column<double>({1, 0}), decoded);
    EXPECT_EQ(decoded.size(0), 1);
    EXPECT_EQ(decoded.size(1), 1);
    // Four values with nothing punctured make two steps, returned as a column.
    ZD::vitdec(column<float>({1.0f, 0.0f, 1.0f, 1.0f}), 30, column<double>({1, 1}), decoded);
    EXPECT_EQ(decoded.size(0), 2);
    EXPECT_EQ(decoded.size(1), 1);
}

TEST(Viterbi, SoftValuesAreClippedAtTenToTheTwelve)
{
    const std::vector<signed char> bits = fec_test::randomBits(120, 8);
    const std::vector<float> soft = asSoft(encodeAsHard(bits, {1, 1}));
    std::vector<float> huge;
    std::vector<float> clipped;
    std::mt19937 rng(3);
    for (float v : soft) {
        // a few values with the wrong sign, so that the clipping shows in the metrics
        const float sign = (rng() % 9 == 0) ? -v : v;
        // Ten times beyond the clip, against exactly the clip below: the decisions can only be
        // relied on to agree if both reach the metrics as the same value.
        huge.push_back(sign * 1e13f);
        clipped.push_back(sign * 1e12f);
    }
    coder::array<float, 2> a;
    coder::array<float, 2> b;
    ZD::b_vitdec(column(huge), 30, column<double>({1, 1}), a);
    ZD::b_vitdec(column(clipped), 30, column<double>({1, 1}), b);
    EXPECT_EQ(values(a), values(b));
}

TEST(Viterbi, AllTiesKeepTheEvenPredecessorAndTheHighestState)
{
    // Soft zeros make every comparison a tie: 42 zeros, then six ones.
    coder::array<float, 2> decoded;
    // 96 values make 48 steps. Tracing from state 63 through even predecessors gives 63, 62, 60,
    // 56, 48, 32, 0. The six states from 32 up were entered with input 1, and state 0 repeats from
    // there on.
    ZD::b_vitdec(column(std::vector<float>(96, 0.0f)), 30, column<double>({1, 1}), decoded);
    std::vector<float> expected(48, 0.0f);
    for (int i = 42; i < 48; ++i) expected[static_cast<std::size_t>(i)] = 1.0f;
    EXPECT_EQ(values(decoded), expected);
}

TEST(Viterbi, AddCompareSelectStep)
{
    coder::array<double, 1> pm;
    pm.set_size(64);
    pm[0] = 0.0;
    // DBL_MAX marks a state as unreached, so only paths leaving state 0 compete.
    for (int s = 1; s < 64; ++s) pm[s] = DBL_MAX;
    coder::array<unsigned int, 1> dec;
    coder::array<unsigned int, 1> pred;
    dec.set_size(128);
    pred.set_size(128);
    // Soft zeros: every symbol costs (0-1)^2 + (0-1)^2 = 2 or the same with +1.
    const double bm[4] = {2, 2, 2, 2};
    // The last argument selects a row of 64 entries, so row 1 starts at index 64. States 0 and 32
    // both reach cost 2, the minimum is subtracted to leave 0, and the tie goes to the higher
    // state.
    const unsigned int best = ZD::ACS(bm, pm, dec, pred, 1);
    EXPECT_EQ(best, 32u);
    EXPECT_EQ(pm[0], 0.0);
    EXPECT_EQ(pm[32], 0.0);
    EXPECT_EQ(pm[1], DBL_MAX);
    EXPECT_EQ(pred[64 + 32], 0u);
    EXPECT_EQ(dec[64 + 32], 1u);
    EXPECT_EQ(dec[64 + 0], 0u);

    coder::array<int, 1> ipm;
    ipm.set_size(64);
    ipm[0] = 0;
    for (int s = 1; s < 64; ++s) ipm[s] = 32767;
    // Received A = 1, B = 1: symbol 3 costs 0, symbols 1 and 2 cost 1, symbol 0 costs 2.
    const int ibm[4] = {2, 1, 1, 0};
    const unsigned int ibest = ZD::ACS(ibm, ipm, dec, pred, 0);
    EXPECT_EQ(ibest, 32u);  // input 1 from state 0 emits symbol 3
    EXPECT_EQ(ipm[32], 0);
    EXPECT_EQ(ipm[0], 2);
    // State 5 has no reached predecessor and must stay at the integer marker, neither growing with
    // the branch cost nor shrinking with the normalisation.
    EXPECT_EQ(ipm[5], 32767);
}

}  // namespace
