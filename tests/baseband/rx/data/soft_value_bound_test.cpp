// Where the demapper's values meet the decoders: a few bits demapped wrong with
// the same certainty as every right one (values of a thousand, as at high SNR
// over a spoiled tone) come back right through every LDPC method and the BCC
// decoder once bounded, while the decoders given the raw values keep them
// wrong. The data is known, so each decode is checked bit for bit.
#include "baseband/rx/data/data_bit_decode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "baseband/config/parameters/ldpc_parameters.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/fec/bcc/bcc_decode.h"
#include "baseband/fec/bcc/bcc_encoder.h"
#include "baseband/fec/ldpc/ldpc_codec_cache.h"
#include "baseband/fec/ldpc/ldpc_ppdu_coding.h"

namespace {

using ZD::coder::array;
using ZD::wlan::internal::getLDPCparameters;
using ZD::wlan::internal::kDecoderSoftValueBound;
using ZD::wlan::internal::LdpcCodecCache;
using ZD::wlan::internal::wlanLDPCDecode;
using ZD::wlan::internal::wlanLDPCEncode;

constexpr float kSure = 1000.0f;

array<signed char, 1> randomBits(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    array<signed char, 1> bits;
    bits.set_size(n);
    for (int i = 0; i < n; ++i) bits[i] = static_cast<signed char>(rng() & 1u);
    return bits;
}

// Every coded bit sure (positive for 0), the listed ones sure and wrong.
std::vector<float> sureValues(const array<signed char, 1>& coded, const std::vector<int>& wrong)
{
    std::vector<float> v(static_cast<std::size_t>(coded.numel()));
    for (int i = 0; i < coded.numel(); ++i) v[static_cast<std::size_t>(i)] = coded[i] != 0 ? -kSure : kSure;
    for (int i : wrong) v[static_cast<std::size_t>(i)] = -v[static_cast<std::size_t>(i)];
    return v;
}

std::vector<signed char> asVector(const array<signed char, 1>& a)
{
    return {a.begin(), a.end()};
}

TEST(SoftValueBound, ValuesBeyondTheBoundAreHeldAtItAndTheRestPass)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> v = {0.0f, -3.5f, 57.0f, -57.0f, 58.0f, -1e6f, inf, -inf, nan};
    ZD::wlan::internal::boundSoftValues(v);
    const float b = kDecoderSoftValueBound;
    const std::vector<float> expected = {0.0f, -3.5f, 57.0f, -57.0f, b, -b, b, -b};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(v[i], expected[i]) << i;
    EXPECT_TRUE(std::isnan(v.back()));
}

// One shortened codeword of rate 5/6 (1944 bits, 1560 sent) whose every 97th
// coded bit from the 41st on is sure and wrong: 16 of them, spread over the
// checks.
TEST(SoftValueBound, EveryLdpcMethodOverturnsSureWrongValues)
{
    ZD::coder::array<double, 2> payload, shortening, punctured, repeated;
    double ncbps = 0, numCodewords = 0, length = 0, nsym = 0, available = 0;
    const double rate = 5.0 / 6.0;
    getLDPCparameters(260, rate, 1, 8 * 150 + 16, payload, shortening, punctured, repeated, ncbps, numCodewords,
                      length, nsym, available);
    ASSERT_EQ(numCodewords, 1.0);
    ASSERT_EQ(length, 1944.0);
    const array<signed char, 1> data = randomBits(static_cast<int>(payload[0]), 5);
    LdpcCodecCache cache;
    array<signed char, 1> coded;
    wlanLDPCEncode(cache, data, payload, rate, numCodewords, length, shortening, punctured, repeated, available, coded);
    std::vector<int> wrong;
    for (int i = 40; i < coded.numel(); i += 97) wrong.push_back(i);
    ASSERT_GE(wrong.size(), 15u);
    const std::vector<float> values = sureValues(coded, wrong);

    ZuvevuriruZedudored engine;
    for (const char* method : {"bp", "layered-bp", "norm-min-sum", "offset-min-sum"}) {
        std::vector<float> bounded = values;
        array<signed char, 1> bits;
        ZD::wlan::internal::decodeLdpcValues(&engine, bounded, payload, rate, numCodewords, length, shortening,
                                             punctured, repeated, {method, method[0] == 'o' ? 0.5 : 0.75, 12, "early"},
                                             bits);
        EXPECT_EQ(asVector(bits), asVector(data)) << method;
        EXPECT_EQ(bounded[static_cast<std::size_t>(wrong[0])], coded[wrong[0]] != 0 ? kDecoderSoftValueBound
                                                                                      : -kDecoderSoftValueBound);
    }
    // Unbounded, no capped check message outweighs a value of a thousand.
    for (const char* method : {"bp", "layered-bp"}) {
        array<signed char, 1> bits;
        wlanLDPCDecode(cache, values.data(), static_cast<int>(values.size()), payload, rate, numCodewords, length,
                       shortening, punctured, repeated, method, 0.75, 12, "early", bits);
        EXPECT_NE(asVector(bits), asVector(data)) << method;
    }
}

// Rate 1/2, both coded bits of a step sure and wrong at a few steps far apart:
// the error event that starts there differs from the right path in those two
// and eight more sure bits.
TEST(SoftValueBound, TheBccDecoderOverturnsSureWrongValues)
{
    array<signed char, 1> message = randomBits(300, 9);
    for (int k = 294; k < 300; ++k) message[k] = 0;  // the tail
    array<signed char, 1> coded;
    ZD::wlanBCCEncode(message, coded);
    ASSERT_EQ(coded.numel(), 600);
    std::vector<int> wrong;
    for (int step : {20, 90, 160, 230}) {
        wrong.push_back(2 * step);
        wrong.push_back(2 * step + 1);
    }
    std::vector<float> values = sureValues(coded, wrong);
    // A sure wrong value dwarfs the right ones as a tone's largest bits do.
    for (int i : wrong) values[static_cast<std::size_t>(i)] *= 20.0f;
    const std::vector<signed char> sent(message.begin(), message.begin() + 294);

    array<float, 1> raw;
    raw.set_size(600);
    std::copy(values.begin(), values.end(), raw.begin());
    array<signed char, 1> unbounded;
    ZD::b_wlanBCCDecode(raw, 0.5, unbounded);
    EXPECT_NE(std::vector<signed char>(unbounded.begin(), unbounded.begin() + 294), sent);

    array<float, 2> encoder;
    encoder.set_size(600, 1);
    std::copy(values.begin(), values.end(), encoder.begin());
    ZD::wlan::internal::BccDecodeWork work;
    array<signed char, 1> bits;
    ZD::wlan::internal::decodeBccEncoders(encoder, 0.5, false, 6, work, bits);
    EXPECT_EQ(asVector(bits), sent);
}

}  // namespace
